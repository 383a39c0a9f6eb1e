#include "game/field/population/local_npc_spawner.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/population/game_spawner_npc.h"

COMPONENT(LocalNPCSpawner, Component, FIELDS(m_iNPCID))

void LocalNPCSpawner::OnStart() {
    if (m_iNPCID < 1) return;
    const Handle<SceneObject> made = Resources::Instantiate(Game_Spawner_NPC::kTemplate, Object()->Parent());
    const Handle<Game_Chara_MA_NPC> npc = made ? made->Get<Game_Chara_MA_NPC>() : nullptr;
    if (!npc) return;
    made->SetPosition(Object()->Position());
    // The character took its facing when it was made; the model holds this one.
    npc->SetRotationY(Object()->Euler().y);
    npc->MakeCharaObject(m_iNPCID);
}
