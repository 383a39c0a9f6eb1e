#include "engine/base/strings.h"
#include "engine/device/input.h"
#include "engine/widgets/button.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/ui_root.h"
#include "game/core/util/util.h"

namespace Util {

Handle<SceneObject> FindOfName(Handle<SceneObject> parent, std::string_view name) {
    return parent->FindDescendant(name);
}

List<Handle<SceneObject>> MultiFindOfName(Handle<SceneObject> parent, std::string_view name) {
    auto found = List<Handle<SceneObject>>::Empty();
    for (const Handle<SceneObject> child : parent->Children()) {
        if (child->Name() == name) found.Add(child);
        found.AddRange(MultiFindOfName(child, name));
    }
    return found;
}

Handle<SceneObject> FindOfNameEx(Handle<SceneObject> parent, std::string_view path) {
    Handle<SceneObject> found = parent;
    for (const std::string& name : Strings::Split(path, '/'))
        if (found) found = found->FindDescendant(name);
    return found;
}

std::string GetObjectPath(Handle<SceneObject> obj) {
    return obj->Path();
}

Handle<SceneObject> InstantiateInChildren(Handle<SceneObject> obj, Handle<SceneObject> parent, bool orgSize,
                                          bool orgPosition, bool changeLayer) {
    const Handle<SceneObject> copy = Instantiate(obj, parent);
    if (!copy) return nullptr;

    copy->SetLocalPosition(orgPosition ? obj->LocalPosition() : Vec3(0));
    copy->SetLocalScale(orgSize ? obj->LocalScale() : Vec3(1));
    copy->SetLocalRotation(Math::kNoRotation);
    // A screen without a parent needs the scale that it gave itself as it woke.
    if (const Handle<UiScreen> screen = copy->Get<UiScreen>(); screen && !parent) screen->Fit();
    copy->SetActive(true);
    if (changeLayer && parent) copy->SetLayerRecursively(parent->Layer());
    return copy;
}

void SetEnableButton(Handle<SceneObject> root, bool sw) {
    std::string report = root->Name() + "以下の子供のUIButtonを" + (sw ? "有効に設定" : "無効に設定");
    const auto apply = [&](const auto& controls) {
        for (const auto control : controls) {
            report += "\r\n" + control->Name();
            control->SetEnabled(sw);
        }
    };
    apply(root->GetAllInChildren<Button>(Inactive::Include));
    apply(root->GetAllInChildren<Toggle>(Inactive::Include));
    Log::Info("{}", report);
}

void SetLayerRecursively(Handle<SceneObject> obj, int newLayer) {
    obj->SetLayerRecursively(newLayer);
}

void AddUIDepth(Handle<SceneObject> root, int depth) {
    for (const Handle<Panel> panel : root->GetAllInChildren<Panel>(Inactive::Include)) panel->depth += depth;
}

bool IsTapScreen() {
    return !Input::Touches().empty() && Input::Touches().front().phase == TouchPhase::Began;
}

// An asset goes with its last user, and destroyed users go at the frame's end.
Routine UnusedAssets() {
    co_await NextFrame{};
}

}  // namespace Util
