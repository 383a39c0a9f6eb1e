#include "game/ui/ngui_wrapper_tween.h"

#include "engine/animation/tween.h"

Handle<SceneObject> NGUI_Wrapper_Base::GetChildObject(Handle<SceneObject> parent, std::string_view name) {
    if (parent->Name() == name) return parent;
    const Handle<SceneObject> child =
        parent->Children().Find([&](const auto& object) { return object->Name() == name; });
    if (!child) Log::Error("stNGUI_WrapperBase : この名前の子供はいない {}", name);
    return child;
}

void NGUI_Wrapper_Tween::SetScript(Handle<SceneObject> parent, std::string_view childName, bool includeChilds,
                                   int groupID) {
    Initialize(GetChildObject(parent, childName), includeChilds, groupID);
}

void NGUI_Wrapper_Tween::SetScript(Handle<SceneObject> parent, bool includeChilds, int groupID) {
    Initialize(parent, includeChilds, groupID);
}

void NGUI_Wrapper_Tween::Initialize(Handle<SceneObject> parent, bool includeChilds, int groupID) {
    m_scrTweenerList.Clear();
    if (!parent) return;
    m_scrTweenerList = includeChilds ? parent->GetAllInChildren<Tween>(Inactive::Include) : parent->GetAll<Tween>();
    if (groupID >= 0) m_scrTweenerList.RemoveAll([&](const Handle<Tween>& tween) { return tween->group != groupID; });
    StopTween();
}

void NGUI_Wrapper_Tween::StopTween() {
    for (const Handle<Tween>& tween : m_scrTweenerList) {
        if (!tween) continue;
        tween->SetForward(false);
        tween->SetFactor(0);
        tween->SetEnabled(false);
    }
}

void NGUI_Wrapper_Tween::PlayTween(bool forward) {
    if (!IsTweenFinished()) Log::Warning("NGUI_Wrapper_Tween : まだ前のTween終わってない");
    for (const Handle<Tween>& tween : m_scrTweenerList)
        if (tween) tween->Restart(forward);
}

bool NGUI_Wrapper_Tween::IsTweenFinished() const {
    return !m_scrTweenerList.Exists([](const Handle<Tween>& tween) { return tween && tween->IsEnabled(); });
}
