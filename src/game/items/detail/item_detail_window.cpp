/*
 * Shows an item or an enemy on one of three cards and reports the outcome on closing. Most item
 * forms follow one path: CardFor switches on the popup and the card for the category, the card is
 * filled, and Open arranges the parts, brings them in and resets the report. The enemy and alchemy
 * result forms carry out their own variant of these steps. Dismiss starts the closing animation,
 * whose end calls OnExit to report and destroy the popup. In between, the window gathers the
 * chosen recipe and the items from the fairy for that report.
 */
#include "game/items/detail/item_detail_window.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_cards.h"
#include "game/items/detail/item_detail_lists.h"
#include "game/items/row/item_look.h"
#include "game/messages/explore/fairy.h"
#include "game/net/api/network_manager.h"
#include "game/shop/fairy_pick_window.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(ItemDetailWindow, Component,
          FIELDS(m_sFairyPickWindow, m_atrItemRoot, m_sAlterButton, m_sItemInfo, m_sEquipInfo, m_sEnemyInfo, m_sHowto,
                 m_sAlterList, m_sSurround),
          METHODS(Dismiss, OnExit, OnAlter, OnGotoAlter, OnFairy))

namespace {

constexpr int kSampleLevel = ItemDetailBase::kSampleLevel;
constexpr int kSampleQuality = ItemDetailBase::kSampleQuality;

// Walks the whole item master on each call and keeps the items whose material list names df.
Rows<MasterItem> RecipesUsing(int df) {
    return MasterData::Item->List().FindAll([&](const Ref<MasterItem>& recipe) {
        return recipe->RSP.Exists([&](const Ref<MasterItem::RecipeInfo>& material) { return material->DF == df; });
    });
}

}  // namespace

Handle<ItemDetailWindow> ItemDetailWindow::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<ItemDetailWindow>(Resources::LoadTemplate("UI/Dialog/UI_ItemDetails"), root,
                                                         false, false, true);
}

void ItemDetailWindow::Init(Ref<InventoryInfo> item, CloseEvent callback, bool alter) {
    ShowRecord(std::move(item), Lock::Shown);
    Open(Side::None, std::move(callback));
    // Must follow Open, since Arrange switches this button off for every form.
    m_sAlterButton->Object()->SetActive(alter);
}

void ItemDetailWindow::InitAlterList(Ref<InventoryInfo> inv, CloseEvent callback) {
    const Rows<MasterItem> recipes = RecipesUsing(inv->DF);
    // Decided before anything is shown. The plain form is then opened with `alter` at its default
    // of false, so the button that leads here is not offered.
    if (recipes.empty()) return Init(std::move(inv), std::move(callback));
    ShowRecord(std::move(inv), Lock::Shown);
    Open(Side::Recipes, std::move(callback));
    m_sAlterList->Init(recipes);
}

void ItemDetailWindow::InitHowto(int df, Ref<FairyItemInfo> item, CloseEvent callback) {
    ShowValues(df, kSampleLevel, kSampleQuality, 0);
    Open(Side::Howto, std::move(callback));
    // Filled after Open, when Arrange has already switched the list's object on.
    m_sHowto->Init(df, std::move(item));
}

void ItemDetailWindow::InitRecipe(int recipeID) {
    CardFor(recipeID)->InitRecipe(recipeID);
    Open(Side::None);
}

void ItemDetailWindow::Init(int df, int lv, int quality, int trt) {
    ShowValues(df, lv, quality, trt);
    Open(Side::None);
}

void ItemDetailWindow::Init(int df) {
    Init(df, kSampleLevel, kSampleQuality, 0);
}

void ItemDetailWindow::InitSample(Ref<InventoryInfo> item) {
    ShowRecord(std::move(item), Lock::Hidden);
    Open(Side::None);
}

void ItemDetailWindow::InitSample(int itemDF) {
    // The record is made up for display and belongs to nobody, which is why it goes through the
    // form that hides the lock.
    InitSample(MakeRef(InventoryInfo{.DF = itemDF, .QTY = kSampleQuality}));
}

void ItemDetailWindow::InitAlterResult(Ref<InventoryInfo> item) {
    ShowRecord(std::move(item), Lock::Hidden);
    // Arrange is called instead of Open because Open would also bring the card in. It turns the
    // close button on for a lone card, so the next line has to come after it.
    Arrange(Side::None);
    m_sActiveWindow->SetEnableCloseButton(false);
    m_sSurround->Object()->SetActive(false);
    InitEvent(nullptr, nullptr);
}

void ItemDetailWindow::Init(const Ref<AlchemyConfirm::Item>& expectation) {
    const auto& traits = expectation->TRC;
    Init(expectation->DF, kSampleLevel, expectation->QTY, traits.empty() ? 0 : traits[0]->DF);
    // With several possible traits the first one only fills the place, and the card then marks it
    // as undecided. This needs the card to be active and filled, so it follows Init.
    if (traits.Count() > 1) m_sActiveWindow->SetPendingSkill();
}

void ItemDetailWindow::Init(const Ref<EnemyInfo>& enemy, SimpleCloseEvent onClose) {
    Object()->SetActive(true);
    m_sHowto->Object()->SetActive(false);
    m_sAlterList->Object()->SetActive(false);
    m_sAlterButton->Object()->SetActive(false);
    const Handle<ItemDetailEnemy> card = GetEnemyWindow();
    card->Init(enemy);
    card->SetEnableCloseButton(true);
    // Only the card comes in, where it stands; the shade and the rest stay as they are.
    card->Bringin();
    InitEvent(nullptr, std::move(onClose));
}

void ItemDetailWindow::InitEvent(CloseEvent onCloseEvent, SimpleCloseEvent onSimpleClose) {
    // Begins a new report. Earlier callbacks are replaced without being called, and a chosen
    // recipe or items gathered under the former form are dropped.
    m_sOnCloseEvent = std::move(onCloseEvent);
    m_sOnSimpleClose = std::move(onSimpleClose);
    m_iGotoAlter = 0;
    m_sInventoryList = MakeRef<InventoryList>();
}

Handle<ItemDetailBase> ItemDetailWindow::GetWindow(const Ref<MasterItem>& master) {
    return GetWindow(master->CATEG);
}

Handle<ItemDetailBase> ItemDetailWindow::GetWindow(ECategory category) {
    Activate(GameUtil::IsEquip(category) ? Handle<ItemDetailBase>(m_sEquipInfo) : m_sItemInfo);
    return m_sActiveWindow;
}

Handle<ItemDetailEnemy> ItemDetailWindow::GetEnemyWindow() {
    Activate(m_sEnemyInfo);
    return m_sEnemyInfo;
}

void ItemDetailWindow::Bringin() {
    m_sActiveWindow->Bringin();
    m_sSurround->ResetTweenForward();
    // Undoes the lock that Dismiss puts on the buttons, in case the popup is shown again.
    Util::SetEnableButton(Object(), true);
}

void ItemDetailWindow::Dismiss() {
    // Registered before the animation starts, because its end is what leads to OnExit; without it
    // the popup would neither report nor go away.
    m_sActiveWindow->Get<AnimationController>()->SetOnEndMethod(Object(), "OnExit");
    m_sActiveWindow->Dismiss();
    // The surround is off in the alchemy result form, and then there is nothing to fade back.
    if (m_sSurround->Object()->IsActive()) m_sSurround->ResetTweenReverse();
    // Keeps a second tap during the animation from starting another close.
    Util::SetEnableButton(Object(), false);
    SystemSound::Play(SystemSound::kClose);
}

void ItemDetailWindow::OnExit() {
    const Ref<InventoryInfo> shown = m_sActiveWindow ? m_sActiveWindow->Info() : nullptr;
    // Both callbacks are taken out of the members before either is called, so a repeated OnExit
    // finds them empty and reports nothing twice. The forms set at most one of them, so calling an
    // empty one has to be harmless.
    const CloseEvent report = std::exchange(m_sOnCloseEvent, nullptr);
    const SimpleCloseEvent notice = std::exchange(m_sOnSimpleClose, nullptr);
    // HLD is read from the record at this moment, so a lock changed while the popup was open is
    // reported. Closing a card without a record, and without choosing a recipe, reports 0 and 0.
    report(m_sInventoryList, shown ? shown->HLD : 0, m_iGotoAlter);
    notice();
    Destroy(Object());
}

void ItemDetailWindow::Activate(Handle<ItemDetailBase> card) {
    m_sActiveWindow = card;
    for (const Handle<ItemDetailBase> other : List<Handle<ItemDetailBase>>{m_sItemInfo, m_sEquipInfo, m_sEnemyInfo})
        other->Object()->SetActive(other == card);
}

Handle<ItemDetailBase> ItemDetailWindow::CardFor(int df) {
    // The item forms all pass through here, so the popup is switched on before its card is filled.
    Object()->SetActive(true);
    return GetWindow(ItemLook::Master(df));
}

void ItemDetailWindow::ShowRecord(Ref<InventoryInfo> item, Lock lock) {
    CardFor(item->DF)->Init(item, lock == Lock::Shown);
}

void ItemDetailWindow::ShowValues(int df, int lv, int quality, int trt) {
    CardFor(df)->Init(df, lv, quality, trt, false);
}

void ItemDetailWindow::Arrange(Side side) {
    const bool alone = side == Side::None;
    // Entry 0 is the place for a lone card and entry 1 the place beside a list, so the list must
    // hold both.
    m_sActiveWindow->Object()->SetParent(m_atrItemRoot[alone ? 0 : 1]);
    m_sActiveWindow->SetEnableCloseButton(alone);
    m_sAlterButton->Object()->SetActive(false);
    m_sHowto->Object()->SetActive(side == Side::Howto);
    m_sAlterList->Object()->SetActive(side == Side::Recipes);
}

void ItemDetailWindow::Open(Side side, CloseEvent callback) {
    Arrange(side);
    Bringin();
    InitEvent(std::move(callback), nullptr);
}

void ItemDetailWindow::OnAlter() {
    // The callback is passed by value, so it survives InitEvent overwriting the member.
    // InitAlterList reads the record at once, so the active card must have one.
    InitAlterList(m_sActiveWindow->Info(), m_sOnCloseEvent);
}

void ItemDetailWindow::OnGotoAlter(int recipeID) {
    // Stored before closing, as OnExit reads it when the animation has ended.
    m_iGotoAlter = recipeID;
    Dismiss();
}

void ItemDetailWindow::OnFairy() {
    NetworkManager::FairyArea({this, [this](Ref<FairyAreaResponse> reply) {
                                   // An error reply opens nothing and leaves the popup as it was.
                                   if (reply->ERR != 0) return;
                                   m_sFairyPickWindow.GetObject<FairyPickWindow>()->Init(
                                       reply->API, {this, &ItemDetailWindow::OnExitFairyWindow});
                               }});
}

void ItemDetailWindow::OnExitFairyWindow(Ref<InventoryList> add) {
    if (!add) return;
    // Added to the list rather than replacing it, so several trips are reported together on
    // closing.
    m_sInventoryList->Add(add);
    // The ticket counts are read anew, because the trip may have used some.
    m_sHowto->UpdateInfo();
}
