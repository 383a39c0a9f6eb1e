// NGUI_Wrapper_Tween: collects the tweens below an object, and plays, stops or tests them together.
#pragma once

#include <string_view>

#include "engine/scene/scene_object.h"

class Tween;

class NGUI_Wrapper_Base {
public:
    // The object itself if it has that name, or else its first direct child of that name.
    static Handle<SceneObject> GetChildObject(Handle<SceneObject> parent, std::string_view name);
};

class NGUI_Wrapper_Tween : public NGUI_Wrapper_Base {
public:
    static constexpr int kAllGroups = -1;

    // What is collected is stopped at its start.
    void SetScript(Handle<SceneObject> parent, std::string_view childName, bool includeChilds, int groupID);
    void SetScript(Handle<SceneObject> parent, bool includeChilds, int groupID);
    void Initialize(Handle<SceneObject> parent, bool includeChilds, int groupID);

    void StopTween();
    void PlayTween(bool forward);
    bool IsTweenFinished() const;

private:
    List<Handle<Tween>> m_scrTweenerList;
};
