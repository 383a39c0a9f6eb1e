// The handlers of the scenario orders, made by group; each gives nothing for a type that is not its own.
#pragma once

#include "game/scripts/scenario/adv_script_base.h"

namespace ADV {

Handle<ScriptBase> MakeTalkOrder(Handle<SceneObject> host, EOrderType type);
Handle<ScriptBase> MakePresentationOrder(Handle<SceneObject> host, EOrderType type);
Handle<ScriptBase> MakeFairyOrder(Handle<SceneObject> host, EOrderType type);
Handle<ScriptBase> MakeRequestOrder(Handle<SceneObject> host, EOrderType type);
Handle<ScriptBase> MakeActorOrder(Handle<SceneObject> host, EOrderType type);

}  // namespace ADV
