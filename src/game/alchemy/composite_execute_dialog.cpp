/*
 * Lets the player choose feeds for one target item and carries the choice through to the server's
 * reply. The filtered and sorted m_vFeeds is derived from m_vFeedsAll, while the choice is held
 * apart as ids in m_vSelect; after each change to it, CalcEXP has the info panel preview the feeds
 * and brings cost, button and lines up to date. Executing leads past a warning for locked feeds
 * and a confirmation to the request, and the reply is written into the target before the spent
 * feeds leave the list. On closing, the exit callback receives the target and the ids to remove.
 */
#include "game/alchemy/composite_execute_dialog.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/alchemy/composite_info.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/web_view_window.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/items/picker/dialog_fav_warning.h"
#include "game/items/sort/respire_filter.h"
#include "game/items/sort/sort_bar.h"
#include "game/items/sort/sort_filter_window.h"
#include "game/items/sort/sort_util.h"
#include "game/messages/party/enhancement.h"
#include "game/net/api/network_define.h"
#include "game/net/api/network_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(CompositeConfirmDialog, Component, FIELDS(m_sSelectNum, m_vList), METHODS(OnDecide, OnCancel))
COMPONENT(CompositeExecuteEffect, Component, FIELDS(m_sExecAnim, m_sucParticle, m_greatSucParticle))
COMPONENT(CompositeExecuteDialog, UIWrapListBase,
          FIELDS(m_asAnim, m_sCost, m_sExecuteEffect, m_sExecuteIcon, m_sMaterialInfo, m_sEquipInfo, m_sConfirm,
                 m_goLackEther, m_sSelectNum, m_sCategoryIcon, m_sItemName, m_sExecuteButton, m_sSortState,
                 m_trFilterWindowRoot, m_sFilterName),
          METHODS(OnReset, OnRecommend, OnExecute, OnHelp, OnOpenSortWindow, OnOpenFilterWindow, OnClose, OnCloseEnd))

namespace {

using Feeds = List<Ref<CompositeMaterial>>;

constexpr int kMostQuality = 100;
constexpr Color kLackColor = Color::FromRgb(0xee3c3c);

int Ether() {
    return GameStateManager::Instance()->GetWealth(static_cast<int>(EWealthKind::eETHER));
}

// The player's own record of a feed: a lock set in the feed's popup lands there.
Ref<InventoryInfo> Owned(int64_t id) {
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    return inventory ? inventory->Find(id, true) : nullptr;
}

}  // namespace

// The confirmation.

void CompositeConfirmDialog::Init(Callback<EButtonKind> onResult, List<Ref<CompositeMaterial>> mat) {
    Object()->SetActive(true);
    m_vFeeds = std::move(mat);
    m_sOnResult = std::move(onResult);
    m_sSelectNum->text = std::to_string(m_vFeeds.Count()) + "[F4D6AAFF]/20";
    constexpr int kPerLine = CompositeListItem::ciITEM_MAX;
    for (int line = 0; line < m_vList.Count(); ++line) {
        List<Ref<CompositeMaterial>> part = List<Ref<CompositeMaterial>>::Empty();
        // Line n takes the feeds from n * kPerLine up to, but not including, (n + 1) * kPerLine.
        // The last line in use may be short, and a line that gets no feed is hidden.
        for (int i = line * kPerLine; i < (line + 1) * kPerLine && i < m_vFeeds.Count(); ++i) part.Add(m_vFeeds[i]);
        m_vList[line]->Object()->SetActive(!part.empty());
        m_vList[line]->InitInventory(part, nullptr, nullptr);
    }
}

void CompositeConfirmDialog::OnDecide() {
    Object()->SetActive(false);
    m_sOnResult(EButtonKind::eDECIDE);
}

void CompositeConfirmDialog::OnCancel() {
    Object()->SetActive(false);
    m_sOnResult(EButtonKind::eCANCEL);
}

// The effect.

void CompositeExecuteEffect::Play(int SUC) {
    // A SUC of 1 shows the plain particles, 2 or more the great ones. The choice is stored because
    // it has to be made before the object is switched on.
    m_bGreat = SUC > 1;
    if (m_sucParticle) m_sucParticle->SetActive(!m_bGreat);
    if (m_greatSucParticle) m_greatSucParticle->SetActive(m_bGreat);
    Object()->SetActive(true);
    if (m_sExecAnim) m_sExecAnim->ResetTweenForward();
    m_bPlay = true;
}

void CompositeExecuteEffect::OnUpdate() {
    // The end of the motion is polled here. Without an animation the effect ends at the first
    // update after Play, and clearing m_bPlay makes the ending run once for each Play.
    if (!m_bPlay || (m_sExecAnim && !m_sExecAnim->IsAnimEnd())) return;
    m_bPlay = false;
    Object()->SetActive(false);
    if (TutorialManager::Instance()->IsExec()) TutorialManager::Instance()->ClickedButton("CompositeDirFinish");
}

// The dialog.

void CompositeExecuteDialog::Init(EKind kind, Ref<CompositeInfoResponse> res,
                                  Callback<Ref<InventoryInfo>, List<int64_t>> onExit, ItemBarEvent onDetail) {
    Object()->SetActive(true);
    m_sOnExit = std::move(onExit);
    m_sOnDetail = std::move(onDetail);
    // The target is held by reference: UpdateDirection writes the new values into this record, and
    // OnCloseEnd hands the same one to the exit callback.
    m_sTarget = res->TAR;
    m_eKind = kind;
    m_bWeapon = m_sTarget->CATEG == static_cast<int>(ECategory::eWEAPON);
    m_vFeedsAll = res->MAT.IsNull() ? Feeds::Empty() : res->MAT;
    // In the field, or while container items are not in use, feeds whose id is found in the
    // inventory's CON are not offered. Without an inventory nothing is dropped.
    if (System_MenuManager::IsField() || !GameStateManager::Instance()->UseContainerItem()) {
        const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
        m_vFeedsAll.RemoveAll([&](const Ref<CompositeMaterial>& feed) {
            return inventory && inventory->CON.Exists([&](const auto& item) { return item->ID == feed->ID; });
        });
    }
    m_vRemoveInventoryList.Clear();
    m_sExecuteEffect->Object()->SetActive(false);
    // A first pass with the sort settings held so far, so that the line refresh inside CalcEXP
    // finds this target's feeds and not those of an earlier one. It is repeated once LoadSort has
    // read the saved settings.
    MakeDispList();
    const bool material = m_eKind == EKind::eRESPIRE;
    m_sMaterialInfo->Object()->SetActive(material);
    m_sEquipInfo->Object()->SetActive(!material);
    // From here on the dialog speaks to whichever panel fits the kind through their common base.
    // This has to be set before CalcEXP and InitItem, which both use it unchecked.
    m_sInfo = material ? Handle<CompositeInfoBase>(m_sMaterialInfo) : Handle<CompositeInfoBase>(m_sEquipInfo);
    m_sInfo->Init(m_sTarget);
    m_vSelect.Clear();
    SetSelectNum();
    CalcEXP();
    UIWidgetUpdateColor::Regist(m_sExecuteButton->Object());
    const Ref<MasterItem> master = MasterData::Item->Load(m_sTarget->DF);
    // Without a master the setup ends here: the saved sort is not read, the list is not built and
    // the opening motion is not played.
    if (!master) {
        Log::Problem("強化対象のマスターがありません " + std::to_string(m_sTarget->DF));
        return;
    }
    for (const Handle<Sprite>& icon : {m_sCategoryIcon, m_sExecuteIcon})
        if (icon) icon->sprite = UIDefine::GetCategoryIconName(master->ICON);
    m_sItemName->text = master->NAME;
    LoadSort();
    MakeDispList();
    MakeList();
    for (const Handle<AnimationController>& anim : m_asAnim)
        if (anim) anim->PlayInAnimation();
}

std::string CompositeExecuteDialog::SortKey() const {
    // Forging and respiring, for weapons and for other items, each keep their own sort settings.
    // Forging a weapon gives "CompositeExecuteDialogeFORGETrue"; a change to these strings would
    // cut the player off from settings already saved.
    return std::string("CompositeExecuteDialog") + (m_eKind == EKind::eFORGE ? "eFORGE" : "eRESPIRE") +
           (m_bWeapon ? "True" : "False");
}

void CompositeExecuteDialog::LoadSort() {
    SortUtil::Load(SortKey(), m_eSortKind, m_eFilterKind, m_eOrderKind, ESortKind::eNO);
    m_sFilterName->text = SortDefine::GetFilterName(m_eFilterKind);
    m_sSortState->Init(m_eOrderKind, m_eSortKind);
}

void CompositeExecuteDialog::MakeDispList() {
    // The filter is applied to the full list first and the sort to what is left. Starting from
    // m_vFeedsAll each time lets a wider filter bring feeds back.
    m_vFeeds = RespireFilter::GetSortingItemList(
        m_sTarget->DF, m_eSortKind, RespireFilter::GetFilteringItemList(m_eFilterKind, m_vFeedsAll), m_eOrderKind);
}

void CompositeExecuteDialog::MakeList() {
    // Rounds up, so that feeds left over after the full lines still get a line; no feeds give no
    // lines.
    m_iItemNum = (m_vFeeds.Count() + ciLINE_ITEMS - 1) / ciLINE_ITEMS;
    if (m_goNoneText) m_goNoneText->SetActive(m_vFeeds.empty());
    CreateList();
}

void CompositeExecuteDialog::InitItem(int index, Handle<SceneObject> target) {
    const Handle<CompositeListItem> line = target->Get<CompositeListItem>();
    const int first = std::abs(index) * ciLINE_ITEMS;
    target->SetName(Format::Number(std::abs(index), "D3"));
    line->Reset();
    const bool level = m_sInfo->IsEnableAddEXP(), quality = m_sInfo->IsEnableAddLimitbreak();
    for (int i = 0; i < ciLINE_ITEMS && first + i < m_vFeeds.Count(); ++i) {
        const Ref<CompositeMaterial>& feed = m_vFeeds[first + i];
        const Handle<CompositeInventoryItem> cell = line->Cells()[i];
        cell->Object()->SetActive(true);
        cell->Init(feed, {this, &CompositeExecuteDialog::OnSelect}, m_sOnDetail);
        // The popup of a feed shows the player's own record, so that a lock set there is the one that counts.
        if (const Ref<InventoryInfo> owned = Owned(feed->ID)) cell->Item()->InitDetailDisplayStorage(owned, false);
        const bool chosen = m_vSelect.Contains(feed->ID);
        cell->Item()->SetSelect(chosen);
        // A feed with the target's own DF can serve for level or quality, any other for level
        // alone. When only quality can still grow, the former stays bright and the latter goes
        // dark. A chosen feed is not darkened.
        const bool useless = feed->DF == m_sTarget->DF ? !level && !quality : !level;
        cell->Item()->SetBlackFilter(!chosen && useless);
    }
}

void CompositeExecuteDialog::RefreshLines() {
    UpdateList();
}

Feeds CompositeExecuteDialog::Chosen() const {
    // The result follows the order of the shown list, not the order of the taps, and an id whose
    // feed the filter hides is left out. That is why a change of filter has to clear m_vSelect.
    return m_vFeeds.FindAll([this](const auto& feed) { return m_vSelect.Contains(feed->ID); });
}

void CompositeExecuteDialog::OnSelect(Handle<ItemBar> item) {
    const Ref<InventoryInfo> info = item->Info();
    if (!info) return;
    const Ref<CompositeMaterial> feed = m_vFeeds.Find([&](const auto& f) { return f->ID == info->ID; });
    if (!feed) return;
    // Taking a feed back is handled before the limits below, so it works even with a full choice
    // or a target that can take nothing more.
    if (m_vSelect.Contains(feed->ID)) {
        m_vSelect.Remove(feed->ID);
        SystemSound::Play(SystemSound::kClose);
    } else {
        if (m_vSelect.Count() >= ciSELECT_MAX) return;
        const bool sameKind = feed->DF == m_sTarget->DF;
        // The same rule that darkens cells in InitItem. A tap refused here or by the limit changes
        // nothing and makes no sound.
        if (!m_sInfo->IsEnableAddEXP() && !(sameKind && m_sInfo->IsEnableAddLimitbreak())) return;
        m_vSelect.Add(feed->ID);
        SystemSound::Play(SystemSound::kPress);
    }
    SetSelectNum();
    CalcEXP();
}

void CompositeExecuteDialog::SetSelectNum() {
    m_sSelectNum->text = fmt::format("[04FFC0FF][c]{}[-][/c]/{}", m_vSelect.Count(), ciSELECT_MAX);
}

void CompositeExecuteDialog::CalcEXP() {
    // SetFeed does two things at once: it previews the chosen feeds on the panel and returns their
    // cost.
    m_iCost = m_sInfo->SetFeed(Chosen());
    // Having exactly the cost is enough: with 500 ether a cost of 500 passes, while 501 turns the
    // figure red and disables the button.
    const bool lack = Ether() < m_iCost;
    m_sCost->text = Format::Number(m_iCost, "N0");
    m_sCost->color = lack ? kLackColor : Color::White();
    m_sExecuteButton->interactable = !lack && !m_vSelect.empty() && !m_sInfo->IsPresenting();
    if (m_goLackEther) m_goLackEther->SetActive(lack);
    // The cells ask the panel what it can still take, so they are redrawn after SetFeed, not
    // before.
    RefreshLines();
}

// The execute button waits for the panel to have shown its last result; the panel then shows its own record
// again, and the feeds chosen meanwhile are previewed on it anew.
void CompositeExecuteDialog::OnUpdate() {
    if (!m_sInfo) return;
    const bool presenting = m_sInfo->IsPresenting();
    // Only the step from presenting to not presenting counts, so the preview is recalculated once
    // for each showing and not on every frame.
    if (m_bPresenting && !presenting) CalcEXP();
    m_bPresenting = presenting;
}

void CompositeExecuteDialog::OnReset() {
    m_vSelect.Clear();
    SetSelectNum();
    CalcEXP();
    SystemSound::Play(SystemSound::kClose);
}

void CompositeExecuteDialog::OnRecommend() {
    // The recommendation replaces the current choice, and it picks from the feeds shown under the
    // present filter, not from all of them.
    m_vSelect = m_sInfo->GetRecommend(m_vFeeds).Map([](const auto& feed) { return feed->ID; });
    SetSelectNum();
    CalcEXP();
    SystemSound::Play(SystemSound::kPress);
}

void CompositeExecuteDialog::OpenSortWindow(bool sort) {
    // The window is created at the first use and kept; Setup decides at each opening whether it
    // offers sorts or filters.
    if (!m_sSortFilterWindow) m_sSortFilterWindow = SortFilterWindow::Create(m_trFilterWindowRoot);
    using enum ESortKind;
    if (sort) {
        List<ESortKind> sorts{eNO, eNAME, eQUALITY};
        if (m_eKind == EKind::eFORGE) {
            sorts.Add(eLEVEL);
            sorts.AddRange(m_bWeapon ? List<ESortKind>{eATK, eATK_M} : List<ESortKind>{eDEF, eDEF_M});
        } else {
            sorts.Add(eHAVE);
        }
        m_sSortFilterWindow->Setup(sorts, {});
    } else {
        m_sSortFilterWindow->Setup({EFilterKind::eALL, EFilterKind::eSPECIAL_SKILL, EFilterKind::eSPECIAL_SKILL_NONE});
    }
    m_sSortFilterWindow->Init(m_eSortKind, m_eOrderKind, m_eFilterKind, {this, &CompositeExecuteDialog::OnSortDecide});
}

void CompositeExecuteDialog::OnOpenSortWindow() {
    OpenSortWindow(true);
}

void CompositeExecuteDialog::OnOpenFilterWindow() {
    OpenSortWindow(false);
}

// A new order drops the whole choice, and so the count of it.
void CompositeExecuteDialog::OnSortDecide(bool update) {
    if (!update) return;
    m_eSortKind = m_sSortFilterWindow->Sort();
    m_eFilterKind = m_sSortFilterWindow->Filter();
    m_eOrderKind = m_sSortFilterWindow->Order();
    SortUtil::Save(SortKey(), m_eSortKind, m_eFilterKind, m_eOrderKind);
    m_sFilterName->text = SortDefine::GetFilterName(m_eFilterKind);
    m_sSortState->Init(m_eOrderKind, m_eSortKind);
    m_vSelect.Clear();
    SetSelectNum();
    // The shown list comes first, since CalcEXP reads it through Chosen and the cells. MakeList
    // follows because the number of lines may have changed.
    MakeDispList();
    CalcEXP();
    MakeList();
}

void CompositeExecuteDialog::OnExecute() {
    if (m_vSelect.empty() || m_sInfo->IsPresenting()) return;
    // A lock set in a feed's popup is on the player's own record; the feed record takes it over before it counts.
    const List<Ref<CompositeMaterial>> chosen = Chosen();
    InventoryList::Items favourites;
    for (const Ref<CompositeMaterial>& feed : chosen) {
        if (const Ref<InventoryInfo> owned = Owned(feed->ID)) feed->HLD = owned->HLD;
        if (feed->HLD <= 0) continue;
        const Ref<InventoryInfo> owned = Owned(feed->ID);
        // The warning takes inventory records, so a locked feed that the player's inventory does
        // not hold gets one built from its id, DF and quantity.
        favourites.Add(owned ? owned : MakeRef(InventoryInfo{.ID = feed->ID, .DF = feed->DF, .QTY = feed->QTY}));
    }
    if (favourites.empty()) return OpenConfirm();
    DialogFavWarning::Create(Object())->Init(favourites, {this, [this](EButtonKind button) {
                                                              // Any other answer leaves the choice as it was, and
                                                              // no request is made.
                                                              if (button == EButtonKind::eDECIDE) OpenConfirm();
                                                          }});
}

void CompositeExecuteDialog::OpenConfirm() {
    m_sConfirm->Init({this, &CompositeExecuteDialog::OnConfirmResult}, Chosen());
    SystemSound::Play(SystemSound::kPress);
}

void CompositeExecuteDialog::OnConfirmResult(EButtonKind result) {
    if (result != EButtonKind::eDECIDE) return;
    SystemSound::Play(SystemSound::kDecide);
    const List<int64_t> ids = Chosen().Map([](const auto& feed) { return feed->ID; });
    // One handler serves both reply types. A reply with an error, or without its INFO, changes
    // nothing here: the target, the list and the choice stay as they are.
    const auto onReply = [this](auto res) {
        if (res->ERR == 0 && res->API && res->API->INFO) UpdateDirection(res->API);
    };
    if (m_eKind == EKind::eFORGE)
        NetworkManager::ForgeEnforce(m_sTarget->ID, ids, {this, [onReply](Ref<ForgeResultResponse> r) { onReply(r); }});
    else
        NetworkManager::RespireFusion(m_sTarget->ID, ids,
                                      {this, [onReply](Ref<RespireResultResponse> r) { onReply(r); }});
}

void CompositeExecuteDialog::UpdateDirection(Ref<RespireResult> result) {
    m_sExecuteEffect->Play(result->INFO->SUC);
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) {
        // A great success plays its own sound on top of the common one.
        if (result->INFO->SUC > 1) sound->PlaySound(eSoundID::menu_006);
        sound->PlaySound(eSoundID::menu_017);
    }
    const auto& after = *result->INFO->AF;
    // The new values are copied from the reply, not computed here, and they must be in the target
    // before UpdateInfo passes it to the panel.
    m_sTarget->STT->LV = after.LV;
    m_sTarget->STT->EXP = after.EXP;
    m_sTarget->STT->LVCAP = after.LVCAP;
    m_sTarget->STT->LVBRK = after.LVBRK;
    m_sTarget->QTEXP = after.QTEXP;
    if (result->GET) m_sTarget->QTY = result->GET->QTY;
    m_sInfo->UpdateInfo(m_sTarget, result);
    // The feeds spent may have been the field's healing items.
    if (System_MenuManager::IsField())
        if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->UpdateHealItemCount();
    const List<int64_t> used = m_vSelect;
    // Spent feeds leave the full list, so that no later sort or filter can bring them back. Their
    // ids gather over all executions until the dialog closes.
    m_vFeedsAll.RemoveAll([&](const auto& feed) { return used.Contains(feed->ID); });
    m_vRemoveInventoryList.AddRange(used);
    // A respired target that reaches quality 100 is reported for removal as well, while one at 99
    // is not. The check for its id keeps it from being added twice when the dialog is used again;
    // a forged target is not added here.
    if (m_eKind == EKind::eRESPIRE && m_sTarget->QTY >= kMostQuality && !m_vRemoveInventoryList.Contains(m_sTarget->ID))
        m_vRemoveInventoryList.Add(m_sTarget->ID);
    m_vSelect.Clear();
    SetSelectNum();
    MakeDispList();
    CalcEXP();
    MakeList();
}

void CompositeExecuteDialog::OnHelp() {
    SystemSound::Play(SystemSound::kPress);
    WebViewWindow::Create()->Init(URLDefine::csENHANCEMENT());
}

// The dialog goes with its motion; the menu hears of it once the motion has ended.
void CompositeExecuteDialog::OnClose() {
    // The buttons stay off during the closing motion, so that a second press cannot start another
    // close. OnCloseEnd turns them on again for the next opening.
    Util::SetEnableButton(Object(), false);
    SystemSound::Play(SystemSound::kClose);
    // The motion's end calls OnCloseEnd by its registered name, so the string has to match the
    // METHODS entry. If no motion was started, the dialog closes at once.
    if (!AnimationController::PlayOutAll(m_asAnim, Object(), "OnCloseEnd")) OnCloseEnd();
}

void CompositeExecuteDialog::OnCloseEnd() {
    Util::SetEnableButton(Object(), true);
    m_sOnExit(m_sTarget, m_vRemoveInventoryList);
    Object()->SetActive(false);
}
