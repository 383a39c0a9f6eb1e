/*
 * Replaces the trait of one target item with the trait of a chosen feed item. Init takes the
 * candidates and their prices from a server response, and choosing or removing a feed redraws the
 * feed, the price and the execute button together. OnExecute leads through a chain of questions,
 * each step going on only after a yes, to the final dialog and the request. A successful reply
 * swaps in the rewritten target and opens the result, whose OK closes this window. The exit
 * callback then gets the current target and the IDs of the feeds used up.
 */
#include "game/alchemy/overwrite_skill_window.h"

#include <charconv>

#include "engine/base/format.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/alchemy/skill_search_window.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/picker/dialog_fav_warning.h"
#include "game/items/row/item_marks.h"
#include "game/net/api/network_manager.h"
#include "game/party/limit_break_mark.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_widget_update_color.h"

// The animation calls below take their end methods as strings, such as "OnAnimationEnd" and
// "OnCloseEnd", so those names must match the registered ones exactly.
COMPONENT(OverwriteSkillInfo, Component, FIELDS(m_sInfo, m_goNone))
COMPONENT(OverwriteConfrimDialog, Component, FIELDS(m_sNowSkill, m_sNextSkill), METHODS(OnDecide, OnCancel))
COMPONENT(OverwriteResult, Component, FIELDS(m_sAnim, m_trItemDetailRoot, m_sOKButton),
          METHODS(OnDecide, OnAnimationEnd, OnEndAnimationEnd))
COMPONENT(OverwriteSkillWindow, Component,
          FIELDS(m_asAnim, m_sSkillSearchWindow, m_sExecuteButton, m_sConfirmDialog, m_sResultWindow,
                 m_sTargetInventoryName, m_txTargetInventoryPic, m_sTargetLimitbreakMark, m_sTargetSkill, m_sNextSkill,
                 m_sWarningCheck, m_trDetailRoot, m_sFeed, m_sNeedEther, m_sNeedSpoon),
          METHODS(OnSwitchWarning, OnDetail, OnChangeFeed, OnRemove, OnExecute, OnClose, OnCloseEnd))

namespace {

// The colours of the check mark while the invalid trait warning is on and while it is off.
constexpr Color WARNING_COLOR = Color::FromRgb(0x04ffc0);
constexpr Color NOT_WARNING_COLOR = Color::FromRgb(0xa1726b);

int Wealth(EWealthKind kind) {
    return GameStateManager::Instance()->GetWealth(static_cast<int>(kind));
}

}  // namespace

// Prices.

void OverwriteEquipCostInfo::Init(const Ref<AlchemyOverwritePickTraitResponse>& res) {
    // A missing response empties both tables, so prices from an earlier opening don't linger.
    m_mWthCosts = res ? res->WTH_COSTS : decltype(m_mWthCosts){};
    m_vEnabledTrt = res ? res->ENABLED_TRT : List<int>::Empty();
}

// Prices are keyed by the inventory ID written in decimal, so item 1234 is looked up as "1234".
// The result is -1 when the item or the kind of wealth isn't listed, which keeps an unknown price
// apart from a price of 0.
int OverwriteEquipCostInfo::ReferDictionary(int64_t itemID, EWealthKind type) const {
    const auto* costs = m_mWthCosts.Find(std::to_string(itemID));
    if (!costs) return -1;
    const auto amount = costs->Find([type](const auto& cost) { return cost && cost->TYPE == static_cast<int>(type); });
    return amount ? amount->AMOUNT : -1;
}

int OverwriteEquipCostInfo::GetEtherCost(int64_t itemID) const {
    return ReferDictionary(itemID, EWealthKind::eETHER);
}

int OverwriteEquipCostInfo::GetFairySpoonCost(int64_t itemID) const {
    return ReferDictionary(itemID, EWealthKind::eSPOON);
}

// A key that is not an id in decimal names no item: it is skipped rather than read as a number it is not.
std::map<int64_t, int> OverwriteEquipCostInfo::ToFairySpoonCostDictionary() const {
    std::map<int64_t, int> spoons;
    for (const auto& [key, costs] : m_mWthCosts) {
        int64_t id = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
        // Parsing must also reach the end of the key: "12a" reads as 12 without an error but stops
        // at the letter. An empty key or a number too large for 64 bits reports an error.
        if (error != std::errc() || end != key.data() + key.size()) continue;
        const auto spoon =
            costs.Find([](const auto& cost) { return cost && cost->TYPE == static_cast<int>(EWealthKind::eSPOON); });
        // An item without a spoon price is left out of the map, where GetFairySpoonCost would give
        // -1 for it.
        if (spoon) spoons[id] = spoon->AMOUNT;
    }
    return spoons;
}

// Pieces.

void OverwriteSkillInfo::Init(int skillID, bool disp) {
    // An ID below 1 means no skill. The piece then shows its m_goNone mark if disp is true and
    // disappears entirely if it is false. With a real ID disp has no effect, and the piece is
    // shown.
    if (skillID < 1) {
        if (m_goNone) m_goNone->SetActive(true);
        m_sInfo->Object()->SetActive(false);
        Object()->SetActive(disp);
        return;
    }
    if (m_goNone) m_goNone->SetActive(false);
    m_sInfo->Object()->SetActive(true);
    m_sInfo->Init(FindSkill(skillID));
    Object()->SetActive(true);
}

void OverwriteConfrimDialog::Init(int now, int next, Callback<EButtonKind> onResult) {
    m_sNowSkill->Init(now, true);
    m_sNextSkill->Init(next, true);
    m_sOnResult = std::move(onResult);
    Object()->SetActive(true);
}

// The dialog hides itself before it passes the answer on, as OnCancel does too, so whatever the
// callback opens doesn't share the screen with it.
void OverwriteConfrimDialog::OnDecide() {
    SystemSound::Play(SystemSound::kDecide);
    Object()->SetActive(false);
    m_sOnResult(EButtonKind::eDECIDE);
}

void OverwriteConfrimDialog::OnCancel() {
    SystemSound::Play(SystemSound::kClose);
    Object()->SetActive(false);
    m_sOnResult(EButtonKind::eCANCEL);
}

// OK comes once the card is in; without a motion at once.
void OverwriteResult::Init(Ref<InventoryInfo> result, Callback<> callback) {
    m_sCallback = std::move(callback);
    Object()->SetActive(true);
    // The card is made once and filled anew for later results.
    if (!m_sDetailWindow) m_sDetailWindow = ItemDetailWindow::Create(m_trItemDetailRoot);
    m_sDetailWindow->InitAlterResult(std::move(result));
    m_sOKButton->Object()->SetActive(!m_sAnim);
    if (!m_sAnim) return;
    m_sAnim->SetInEndMethod(Object(), "OnAnimationEnd");
    m_sAnim->PlayInAnimation();
}

void OverwriteResult::OnAnimationEnd() {
    m_sOKButton->Object()->SetActive(true);
}

// The window starts closing while the card goes out.
void OverwriteResult::OnDecide() {
    SystemSound::Play(SystemSound::kDecide);
    // Hidden at once, so a second press during the out motion can't run the callback again.
    m_sOKButton->Object()->SetActive(false);
    m_sCallback();
    if (!m_sAnim) return OnEndAnimationEnd();
    m_sAnim->SetOnEndMethod(Object(), "OnEndAnimationEnd");
    m_sAnim->PlayOutAnimation();
}

void OverwriteResult::OnEndAnimationEnd() {
    Object()->SetActive(false);
}

// Builds the question with the trait's name in the warning colour. The colour is closed after the
// name, so the question below it isn't coloured. Without a feed, or with a trait that isn't found,
// the name is empty and the question is still asked.
std::string DialogInvalidTrait::CreateDialogMessage(const Ref<InventoryInfo>& feedInventory) {
    const Ref<ActiveSkill> skill = feedInventory ? FindSkill(feedInventory->TRT) : nullptr;
    return std::string("効果が発生しない特性がつきます。\n\n[c]") + UIDefine::scWarningColorRed +
           (skill ? std::string(skill->name) : std::string()) + "[/c][-]\n\nこのまま特性変更を行いますか？";
}

void DialogInvalidTrait::Create(const Ref<InventoryInfo>& feedInventory, Callback<EButtonKind> callback) {
    DialogCommon::CreateYesNODialog(CreateDialogMessage(feedInventory), std::move(callback));
}

// The window.

void OverwriteSkillWindow::FeedInfo::SetEmpty() {
    goInventoryInfoRoot->SetActive(false);
    sSkillNone->Object()->SetActive(true);
    // The bar doesn't exist until a first feed has been chosen. After that it is hidden rather
    // than destroyed, and SetInventory uses it again.
    if (sItembar) sItembar->Object()->SetActive(false);
}

void OverwriteSkillWindow::FeedInfo::SetInventory(const Ref<InventoryInfo>& inv) {
    goInventoryInfoRoot->SetActive(true);
    sSkillNone->Object()->SetActive(false);
    if (!sItembar) sItembar = ItemBar::Create(trItemBarRoot);
    sItembar->Object()->SetActive(true);
    sItembar->Init(inv);
    sSkillMark->Init(FindSkill(inv->TRT));
    const Ref<MasterItem> row = MasterData::Item->Load(inv->DF);
    sItemName->text = row ? std::string(row->NAME) : std::string();
}

// The order matters: the target and the prices are stored before the parts that read them, and
// InitFeed clears the old feed before InitCost and UpdateExecuteButton look at it. A window opened
// a second time thus starts with no feed, a price of zero and a disabled button.
void OverwriteSkillWindow::Init(Ref<PickTraitResponse> res, Ref<InventoryInfo> target, ExitCallback onExit,
                                Callback<Ref<InventoryInfo>> onDetail) {
    m_sTargetInventory = std::move(target);
    m_sOnExit = std::move(onExit);
    m_sOnDetail = std::move(onDetail);
    m_vTraitList = res->INV ? res->INV->AllAndContainerConditional() : InventoryList::Items::Empty();
    m_OverwriteEquipCostInfo.Init(res->API);
    // The list covers one opening; IDs kept from an earlier one would be reported again on exit.
    m_vRemoveInventoryList.Clear();
    m_sConfirmDialog->Object()->SetActive(false);
    InitFeed();
    InitTarget();
    InitCost();
    // The default of 1 means the warning is on until the player has switched it off.
    SetWarningCheck(Preferences::GetInt(csWARNING_KEY, 1) > 0);
    UpdateExecuteButton();
    UIWidgetUpdateColor::Regist(m_sExecuteButton->Object());
    Object()->SetActive(true);
    for (const Handle<AnimationController>& anim : m_asAnim)
        if (anim) anim->PlayInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

// Clears the feed and the next trait but not the price or the button. Init, OnSelectFeed and
// OnRemove follow it with InitCost and UpdateExecuteButton to bring those into line.
void OverwriteSkillWindow::InitFeed() {
    m_sFeedInventory = nullptr;
    m_sFeed.SetEmpty();
    m_sNextSkill->Object()->SetActive(false);
}

void OverwriteSkillWindow::InitTarget() {
    UIAssetBundleTexture::Regist(UIDefine::GetItemPicturePath(m_sTargetInventory->DF), m_txTargetInventoryPic, true);
    const Ref<MasterItem> row = MasterData::Item->Load(m_sTargetInventory->DF);
    m_sTargetInventoryName->text = row ? std::string(row->NAME) : std::string();
    m_sTargetSkill->Init(m_sTargetInventory->TRT, true);
    m_sTargetLimitbreakMark->Init(GameUtil::GetQualityRank(m_sTargetInventory->QTY));
}

void OverwriteSkillWindow::InitCost() {
    if (!m_sFeedInventory) {
        m_sNeedEther->text = csZERO;
        m_sNeedSpoon->text = csZERO;
        return;
    }
    const int ether = m_OverwriteEquipCostInfo.GetEtherCost(m_sFeedInventory->ID);
    const std::string price = Format::Number(ether, "N0");
    // The ether price turns red when the player owns less than it: with a price of 1200, owning
    // 1199 marks it and owning 1200 doesn't. UpdateExecuteButton draws the line at the same place.
    m_sNeedEther->text = Wealth(EWealthKind::eETHER) < ether ? UIDefine::scWarningColorRed + price : price;
    m_sNeedSpoon->text = Format::Number(m_OverwriteEquipCostInfo.GetFairySpoonCost(m_sFeedInventory->ID), "N0");
}

// Needs a feed and enough ether; owning exactly the price is enough. The feed is tested first
// because the price is looked up by its ID.
void OverwriteSkillWindow::UpdateExecuteButton() {
    m_sExecuteButton->interactable =
        m_sFeedInventory && Wealth(EWealthKind::eETHER) >= m_OverwriteEquipCostInfo.GetEtherCost(m_sFeedInventory->ID);
}

// Keeps the flag, the mark's colour and the stored preference in step. The choice is saved at
// once, so it holds for the next opening even if nothing is executed.
void OverwriteSkillWindow::SetWarningCheck(bool sw) {
    m_bDispWarning = sw;
    if (m_sWarningCheck) m_sWarningCheck->color = sw ? WARNING_COLOR : NOT_WARNING_COLOR;
    Preferences::SetInt(csWARNING_KEY, sw ? 1 : 0);
    Preferences::Save();
}

void OverwriteSkillWindow::OnSwitchWarning() {
    SetWarningCheck(!m_bDispWarning);
    SystemSound::Play(SystemSound::kSwitch);
}

void OverwriteSkillWindow::OnDetail() {
    m_sOnDetail(m_sTargetInventory);
}

// The search window gets the present feed along with the candidates, and spoon prices as a map by
// inventory ID. Its choice comes back through OnSelectFeed.
void OverwriteSkillWindow::OnChangeFeed() {
    m_sSkillSearchWindow.GetObject<SkillSearchWindow>()->Init(
        m_vTraitList, m_sFeedInventory, {this, &OverwriteSkillWindow::OnSelectFeed}, m_trDetailRoot,
        m_OverwriteEquipCostInfo.ToFairySpoonCostDictionary());
}

// A null selection means no feed and empties the panel. Either way the price and the button are
// worked out again, since both depend on the feed.
void OverwriteSkillWindow::OnSelectFeed(Ref<InventoryInfo> select) {
    m_sFeedInventory = std::move(select);
    if (m_sFeedInventory) {
        m_sFeed.SetInventory(m_sFeedInventory);
        m_sNextSkill->Init(m_sFeedInventory->TRT, true);
    } else {
        InitFeed();
    }
    InitCost();
    UpdateExecuteButton();
}

void OverwriteSkillWindow::OnRemove() {
    InitFeed();
    InitCost();
    UpdateExecuteButton();
    SystemSound::Play(SystemSound::kClose);
}

// First link of the chain: favourite warning, level question, invalid trait question, final
// dialog. A feed with HLD below 1 skips the favourite warning. A no at any link ends the chain
// with the feed still chosen, so the player can try again or pick another.
void OverwriteSkillWindow::OnExecute() {
    if (!m_sFeedInventory) return;
    SystemSound::Play(SystemSound::kPress);
    if (m_sFeedInventory->HLD < 1) return ConfirmLevelDown();
    DialogFavWarning::Create(Object())->Init({m_sFeedInventory}, {this, [this](EButtonKind button) {
                                                                      if (button == EButtonKind::eDECIDE)
                                                                          ConfirmLevelDown();
                                                                  }});
}

void OverwriteSkillWindow::ConfirmLevelDown() {
    const Ref<ActiveSkill> now = FindSkill(m_sTargetInventory->TRT);
    const Ref<ActiveSkill> next = FindSkill(m_sFeedInventory->TRT);
    // Asks only when both traits are found, are of the same kind and the new level isn't higher.
    // Going from level 3 to 2 of one kind asks about the loss, and the identical trait gets its
    // own wording. Going from 3 to 4, or to another kind, passes straight on.
    if (!now || !next || !now->IsSameKind(next) || next->skillLV > now->skillLV) return ConfirmInvalidOverwrite();
    const std::string content = now->id == next->id ? "特性が現在と同じです。\r\n\r\nよろしいですか？"
                                                    : "特性LVがダウンします。\r\n\r\nよろしいですか？";
    DialogCommon::CreateYesNODialog("確認", content, {this, [this](EButtonKind button) {
                                                          if (button == EButtonKind::eDECIDE) ConfirmInvalidOverwrite();
                                                      }});
}

void OverwriteSkillWindow::ConfirmInvalidOverwrite() {
    // Skipped when the player has switched the warning off or the server's response lists the
    // trait as enabled. The final dialog follows in either case.
    if (!m_bDispWarning || m_OverwriteEquipCostInfo.GetEnabledTrt(m_sFeedInventory->TRT)) return ConfirmFinal();
    DialogInvalidTrait::Create(m_sFeedInventory, {this, [this](EButtonKind button) {
                                                      if (button == EButtonKind::eDECIDE) ConfirmFinal();
                                                  }});
}

void OverwriteSkillWindow::ConfirmFinal() {
    m_sConfirmDialog->Init(m_sTargetInventory->TRT, m_sFeedInventory->TRT,
                           {this, &OverwriteSkillWindow::OnExecuteConfirmResult});
}

void OverwriteSkillWindow::OnExecuteConfirmResult(EButtonKind result) {
    if (result != EButtonKind::eDECIDE || !m_sFeedInventory) return;
    NetworkManager::OverwriteExecute(m_sTargetInventory->ID, m_sFeedInventory->ID,
                                     {this, [this](Ref<OverwriteExecuteResponse> res) {
                                          // The reply counts only with no error and a rewritten
                                          // item in it. Otherwise the target and the feed stay as
                                          // they were.
                                          if (res->ERR == 0 && res->API && res->API->OVERWRITTEN)
                                              UpdateDirection(res->API);
                                      }});
}

void OverwriteSkillWindow::UpdateDirection(Ref<AlchemyOverwriteExecuteResult> result) {
    // The ID must be noted before InitFeed below drops the feed.
    m_vRemoveInventoryList.Add(m_sFeedInventory->ID);
    // From here on the target is the item as the server returned it, which both the result card
    // and the exit callback receive.
    m_sTargetInventory = result->OVERWRITTEN;
    InitFeed();
    m_sResultWindow.GetObject<OverwriteResult>()->Init(m_sTargetInventory, {this, &OverwriteSkillWindow::OnClose});
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::menu_017);
}

// The window goes with its motion; the menu hears of it once the motion has ended.
void OverwriteSkillWindow::OnClose() {
    // The buttons are off during the out motion so that nothing can be pressed in a closing
    // window. OnCloseEnd turns them on again, because the same object is shown at the next
    // opening.
    Util::SetEnableButton(Object(), false);
    SystemSound::Play(SystemSound::kClose);
    // PlayOutAll returns false when there is no motion to wait for, and the closing is then
    // finished directly.
    if (!AnimationController::PlayOutAll(m_asAnim, Object(), "OnCloseEnd")) OnCloseEnd();
}

void OverwriteSkillWindow::OnCloseEnd() {
    Util::SetEnableButton(Object(), true);
    // Leaving without an overwrite reports the target passed to Init and an empty list.
    m_sOnExit(m_sTargetInventory, m_vRemoveInventoryList);
    Object()->SetActive(false);
}

void OverwriteSkillWindow::OnDisable() {
    // Lets go of the result window when this one is disabled; UpdateDirection gets it again
    // through GetObject when there is a result to show.
    m_sResultWindow.ReleaseInstance();
}
