/*
 * Orders dialogs by the depths of their panels. SetFrontDepth compares the highest depths of the
 * enabled dialogs and shifts this dialog's panels by one common offset, which keeps their spacing.
 * CreateBackground takes the shared background from wherever it hangs, puts it one below the
 * rearmost panel and makes it a child, so that later shifts move it along.
 */
#include "game/ui/dialog_base.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/ui_root.h"
#include "game/core/util/util.h"
#include "game/ui/ui_layer.h"

COMPONENT(DialogBase, Component, METHODS(Bringin, Dismiss))

namespace {

constexpr const char* kBackgroundName = "Black_BoxC";
constexpr const char* kBackgroundPath = "Menu/Black_BoxC";

}  // namespace

int DialogBase::GetFrontDepth() const {
    int depth = 0;
    for (const Handle<Panel>& panel : GetAllInChildren<Panel>(Inactive::Include)) depth = std::max(depth, panel->depth);
    return depth;
}

int DialogBase::GetBackDepth() const {
    std::optional<int> lowest;
    for (const Handle<SceneObject>& child : Object()->Children())
        if (const Handle<Panel> panel = child->Get<Panel>())
            lowest = std::min(lowest.value_or(panel->depth), panel->depth);
    return lowest.value_or(-1);
}

void DialogBase::AddDepth(int offset) {
    for (const Handle<Panel>& panel : GetAllInChildren<Panel>(Inactive::Include)) panel->depth += offset;
}

void DialogBase::SetFrontDepth() {
    const int own = GetFrontDepth();
    int front = own;
    // The dialog itself is not skipped and counts as own + 1, so it can rise by one even when it
    // is alone.
    for (const Handle<DialogBase>& dialog : SceneObject::FindAll<DialogBase>())
        if (dialog->IsEnabled()) front = std::max(front, dialog->GetFrontDepth() + 1);
    // With own at 5 and another dialog at 12, front is 13 and each panel moves up by 8.
    AddDepth(front - own);
    m_iFrontDepth = GetFrontDepth();
}

void DialogBase::SetLayer(int layer) {
    if (const Handle<UiRoot> root = UiRoot::OnLayer(layer)) Object()->SetParent(root->Object(), Keep::World);
}

void DialogBase::SetLayer(std::string_view layerName) {
    if (const std::optional<int> layer = UILayer::FromName(layerName)) SetLayer(*layer);
}

void DialogBase::CreateBackground() {
    Handle<SceneObject> background = SceneObject::Find(kBackgroundName);
    if (!background) background = Instantiate(Resources::LoadTemplate(kBackgroundPath));
    if (!background) return;

    background->SetName(kBackgroundName);
    Util::SetLayerRecursively(background, Object()->Layer());
    // Its own panel must not count as the dialog's rearmost one.
    background->SetParent(nullptr);
    // A rearmost panel at 10 gives 9, and a repeated call gives 9 again; without any panel it is
    // -2.
    const int depth = GetBackDepth() - 1;
    background->SetParent(Object());
    background->SetSiblingIndex(0);
    background->SetLocalPosition(Vec3(0));
    background->SetLocalScale(Vec3(1));
    if (const Handle<Panel> panel = background->GetInChildren<Panel>()) panel->depth = depth;
}
