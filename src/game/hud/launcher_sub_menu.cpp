/*
 * Slides a launcher's sub-menu in and out, wires its buttons to the callbacks its owner supplies
 * and locks them by tutorial progress. Each Init attaches handlers, removes the buttons that do
 * not belong in that place, and finishes with FinishInit, which lays out the rest and applies the
 * locks through the virtual UpdateState. The button helpers skip empty handles, so a removed
 * button can still be named in later calls.
 */
#include "game/hud/launcher_sub_menu.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/sprite.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

COMPONENT(Game_UI_Launcher_SubMenu, Component, FIELDS(m_eKind, m_sAnim, m_sGrid, m_asBackground),
          METHODS(Dismiss, OnClose))
COMPONENT(Game_UI_Launcher_Alter, Game_UI_Launcher_SubMenu, FIELDS(m_sNormalButton, m_sRespireButton))
COMPONENT(Game_UI_Launcher_Equip, Game_UI_Launcher_SubMenu,
          FIELDS(m_sList, m_sForge, m_sEquip, m_sDispose, m_sRestore, m_sDrop))
COMPONENT(Game_UI_Launcher_Inventory, Game_UI_Launcher_SubMenu,
          FIELDS(m_sItemButton, m_sEquipButton, m_sDisposeButton, m_sDropButton))
COMPONENT(Game_UI_Launcher_Party, Game_UI_Launcher_SubMenu, FIELDS(m_sPartyEdit, m_sTraning, m_sEquip))

namespace {

// By the number of buttons; 0 leaves the width as it is.
const List<float> kBackgroundWidths{0, 0, 280, 402, 524, 650};

using Tutorial::IsDone;

bool IsAcademy() {
    return System_MenuManager::GetInst()->GetNowMenu() == eSystemMenuKind::Academy;
}

// Adds to the handlers already on the button, so running the same Init twice would make one press
// call its callback twice. SetClick replaces them instead.
void AddClick(Handle<Button> button, Callback<> handler) {
    if (button) button->onClick.Add(std::move(handler));
}

void SetClick(Handle<Button> button, Callback<> handler) {
    if (button) button->onClick.Set(std::move(handler));
}

void SetUnlocked(Handle<Button> button, bool unlocked) {
    if (button) button->interactable = unlocked;
}

}  // namespace

void Game_UI_Launcher_SubMenu::Bringin() {
    // Read before SetActive, because afterwards it could no longer tell a hidden sub-menu from one
    // that was already out.
    const bool shown = Object()->IsActive();
    if (shown && m_sAnim->IsInAnimationPlay()) return;
    Object()->SetActive(true);
    // One that was hidden at once is still in its in-state, perhaps half-way there.
    m_sAnim->PlayInAnimation(!shown);
    SystemSound::Play(SystemSound::kPress);
}

void Game_UI_Launcher_SubMenu::Dismiss() {
    // LauncherBase::CloseSubMenu calls this on any active sub-menu, including one already sliding
    // out; returning here keeps the animation and its sound from restarting.
    if (m_sAnim->IsOutAnimationPlay()) return;
    // Hiding waits for the end of the animation. The name has to match the entry under METHODS.
    m_sAnim->SetOnEndMethod(Object(), "OnClose");
    m_sAnim->PlayOutAnimation(false);
    SystemSound::Play(SystemSound::kClose);
}

bool Game_UI_Launcher_SubMenu::IsEndAnimation() {
    // A sub-menu without an animation counts as finished, so it never holds up
    // LauncherBase::IsEndAnimation.
    return !m_sAnim || m_sAnim->IsAnimationEnd();
}

// The caller states the number of buttons; it is not counted here. A change to the buttons an Init
// leaves must change its number too: 2 gives a background 280 wide, 3 gives 402 and 4 gives 524.
void Game_UI_Launcher_SubMenu::Resize(int count) {
    m_sGrid->skipInactive = true;
    m_sGrid->LayOut();
    if (const float width = kBackgroundWidths.At(count); width > 0)
        for (const Handle<Sprite>& background : m_asBackground) background->size.x = width;
}

// Takes the handle by reference so that the caller's own field is emptied along with the object.
void Game_UI_Launcher_SubMenu::RemoveButton(Handle<Button>& button) {
    if (button) Destroy(button->Object());
    button = nullptr;
}

void Game_UI_Launcher_SubMenu::FinishInit(int count) {
    Resize(count);
    UpdateState();
}

void Game_UI_Launcher_SubMenu::OnEnable() {
    if (m_sGrid) m_sGrid->LayOut();
}

void Game_UI_Launcher_SubMenu::OnLateUpdate() {
    if (!m_bUpdateState) return;
    for (const Handle<Button>& button : GetAllInChildren<Button>()) button->SnapLook();
}

void Game_UI_Launcher_Alter::Init(Callback<> normal, Callback<> respire) {
    AddClick(m_sNormalButton, normal);
    AddClick(m_sRespireButton, respire);
    // Until the alchemy lesson is done the button also carries a TutorialButton. GetOrAdd keeps a
    // repeated call from attaching a second one.
    if (!IsDone(eTutorial::Main06_Alter001)) m_sNormalButton->Object()->GetOrAdd<TutorialButton>();
    FinishInit(2);
}

void Game_UI_Launcher_Alter::UpdateState() {
    Game_UI_Launcher_SubMenu::UpdateState();
    // Open for the alchemy lesson, then closed until the opening tutorials are over.
    SetUnlocked(m_sNormalButton, IsDone(eTutorial::Main12_QuestClear) || !IsDone(eTutorial::Main06_Alter001));
    SetUnlocked(m_sRespireButton, false);
}

void Game_UI_Launcher_Equip::InitField(Callback<> list, Callback<> forge, Callback<> equip, Callback<> restore,
                                       Callback<> drop) {
    // Removed before InitAcademy runs, so the empty dispose callback passed below finds no button
    // to be added to.
    RemoveButton(m_sDispose);
    if (m_sDrop) m_sDrop->Object()->SetActive(true);
    InitAcademy(list, forge, equip, nullptr, restore, drop);
}

void Game_UI_Launcher_Equip::InitAcademy(Callback<> list, Callback<> forge, Callback<> equip, Callback<> dispose,
                                         Callback<> restore, Callback<> drop) {
    AddClick(m_sList, list);
    AddClick(m_sForge, forge);
    AddClick(m_sEquip, equip);
    AddClick(m_sDispose, dispose);
    AddClick(m_sRestore, restore);
    AddClick(m_sDrop, drop);
    RemoveButton(m_sRestore);
    // In the field, list, forge, equip and drop remain once dispose and restore are gone, which
    // makes the four counted here.
    FinishInit(4);
}

void Game_UI_Launcher_Equip::UpdateState() {
    Game_UI_Launcher_SubMenu::UpdateState();
    SetUnlocked(m_sRestore, false);
}

void Game_UI_Launcher_Inventory::InitField(Callback<> item, Callback<> equip, Callback<> drop) {
    AddClick(m_sItemButton, item);
    AddClick(m_sEquipButton, equip);
    AddClick(m_sDropButton, drop);
    // Disposal belongs to the academy and dropping to the field. Each Init removes the other's
    // button, so both end with three.
    RemoveButton(m_sDisposeButton);
    FinishInit(3);
}

void Game_UI_Launcher_Inventory::InitAcademy(Callback<> item, Callback<> equip, Callback<> dispose) {
    AddClick(m_sItemButton, item);
    AddClick(m_sEquipButton, equip);
    AddClick(m_sDisposeButton, dispose);
    RemoveButton(m_sDropButton);
    FinishInit(3);
}

void Game_UI_Launcher_Party::Init(Callback<> edit, Callback<> traning, Callback<> equip) {
    SetClick(m_sPartyEdit, edit);
    // Outside the academy this button gets no handler, and UpdateState keeps it locked there as
    // well.
    if (IsAcademy()) SetClick(m_sTraning, traning);
    SetClick(m_sEquip, equip);
    // Leaves party edit and training, the two that FinishInit is told of.
    RemoveButton(m_sEquip);
    FinishInit(2);
}

void Game_UI_Launcher_Party::UpdateState() {
    Game_UI_Launcher_SubMenu::UpdateState();
    const bool unlocked = IsDone(eTutorial::Main12_QuestClear);
    // The current menu is looked up on each refresh, so the lock follows a move into or out of the
    // academy the next time UpdateState runs.
    SetUnlocked(m_sTraning, unlocked && IsAcademy());
    SetUnlocked(m_sPartyEdit, unlocked);
}
