/*
 * Lists the locked items among those about to be used and holds the action back until the player
 * answers. Guard wraps the action in a callback, OnOK and OnNG set the answer, and Close hands it
 * over.
 */
#include "game/items/picker/dialog_fav_warning.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/core/util/util.h"
#include "game/ui/system_sound.h"

COMPONENT(DialogFavWarning, ItemWrapList, METHODS(OnOK, OnNG))

void DialogFavWarning::Guard(Handle<SceneObject> root, const Items& consumed, Callback<> action) {
    // Of 5 items, 2 with HLD above 0, the dialog lists just those 2.
    Items locked = consumed.FindAll([](const Ref<InventoryInfo>& item) { return item->HLD > 0; });
    if (locked.empty()) return action();
    const auto onAnswer = [action](EButtonKind answer) {
        if (answer == EButtonKind::eDECIDE) action();
    };
    Create(root)->Init(std::move(locked), {root, onAnswer});
}

Handle<DialogFavWarning> DialogFavWarning::Create(Handle<SceneObject> root) {
    const Handle<SceneObject> prefab = Resources::LoadTemplate("UI/Dialog/Dialog_Lock_Warning");
    return Util::InstantiateInChildren<DialogFavWarning>(prefab, root, false, false, true);
}

void DialogFavWarning::Init(Items inv, Callback<EButtonKind> result) {
    m_sResultEvent = std::move(result);
    Show(std::move(inv));
    SystemSound::Play(SystemSound::kWarning);
}

void DialogFavWarning::OnOK() {
    m_eResult = EButtonKind::eDECIDE;
    SystemSound::Play(SystemSound::kDecide);
    Close();
}

void DialogFavWarning::OnNG() {
    m_eResult = EButtonKind::eCANCEL;
    SystemSound::Play(SystemSound::kClose);
    Close();
}

void DialogFavWarning::Close() {
    // The event is emptied before the call, so a handler that comes back here cannot report the
    // answer twice.
    std::exchange(m_sResultEvent, nullptr)(m_eResult);
    Destroy(Object());
}
