/*
 * Builds one box for each pick and opens the boxes in turn, each starting its item icons one after
 * another. The window's Init plays the in motion and builds the boxes a frame later; the end of
 * that motion calls OnOpenStart, which starts Execute. Execute centres a box, calls its OpenStart
 * and waits for the box's m_bAnimEnd, which AnimEnd or Skip sets. OnSkip stops this sequence and
 * puts the boxes straight into their final state.
 */
#include "game/shop/fairy_pick_result.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/center_on_child.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/master/master_item.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/messages/explore/fairy.h"
#include "game/net/schema/inventory.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

COMPONENT(FairyPickResultOnce, UIListView, FIELDS(m_sTitle, m_goFairy, m_sAnim), METHODS(OnBoxOpen, AnimEnd))
COMPONENT(FairyPickResultWindow, UIListView, FIELDS(m_sAnim, m_sCenter, m_goOKButton, m_sSkipButton),
          METHODS(OnOpenStart, OnSkip, OnClose, OnCloseEnd))

// --- One pick's box

void FairyPickResultOnce::Init(Ref<FairyPickResult> result) {
    InitOne(std::move(result));
}

void FairyPickResultOnce::InitOne(Ref<FairyPickResult> result) {
    CreateItem(std::move(result));
}

void FairyPickResultOnce::CreateItem(Ref<FairyPickResult> result) {
    Clear();
    // Both flags are cleared because a box can be filled again. A leftover m_bAnimEnd would let
    // Execute move on before the box has opened.
    m_bAnimEnd = false;
    m_bRare = false;
    if (m_goFairy) m_goFairy->SetActive(false);
    Object()->SetName(Format::Number(result->NO, "D2"));
    Object()->SetActive(true);
    for (const Ref<FairyPickResult::GetItem>& got : result->ITM) {
        if (!got) continue;
        const Ref<MasterItem> row = MasterData::Item ? MasterData::Item->Load(got->DF) : nullptr;
        // An item without a master row counts as rarity 1: it is still shown but cannot make the
        // box rare.
        const int rarity = row ? row->RAR : 1;
        GetObject()->Init(MakeRef(InventoryInfo{.DF = got->DF, .QTY = got->QTY, .TRT = got->TRT}), rarity, 1);
        // The test is strict: rarity 2 leaves the box ordinary, 3 makes it rare, and one such item
        // is enough.
        if (rarity > kRareRarity) m_bRare = true;
    }
    Reposition();
}

void FairyPickResultOnce::OpenStart() {
    if (m_goFairy) m_goFairy->SetActive(true);
    if (m_sAnim) m_sAnim->PlayInAnimation();
}

void FairyPickResultOnce::OnBoxOpen() {
    // Ends a run of Open that is still under way, so that two routines do not start the same
    // icons.
    StopAllRoutines();
    StartRoutine(Open());
}

Routine FairyPickResultOnce::Open() {
    for (int i = 0; i < UseCount(); ++i) {
        if (const Handle<BattleResultItemIcon> icon = Get(i)) icon->AnimStart();
        // The icons start 0.1 seconds apart, so the third follows the first by about 0.2 seconds.
        co_await WaitSeconds{kIconInterval};
    }
}

void FairyPickResultOnce::AnimEnd() {
    m_bAnimEnd = true;
}

void FairyPickResultOnce::Skip() {
    // Open has to end first, or it would go on starting icons after the loop below has started
    // them all.
    StopAllRoutines();
    if (m_sAnim) m_sAnim->StopAnimation();
    if (m_goFairy) m_goFairy->SetActive(false);
    for (int i = 0; i < UseCount(); ++i)
        if (const Handle<BattleResultItemIcon> icon = Get(i)) icon->AnimStart();
    // With the motion stopped its AnimEnd event cannot be counted on, so the flag is set here.
    m_bAnimEnd = true;
}

// --- The page

void FairyPickResultWindow::Init(List<Ref<FairyPickResult>> result) {
    Object()->SetActive(true);
    if (m_sSkipButton) m_sSkipButton->SetActive(true);
    if (m_goOKButton) m_goOKButton->SetActive(false);
    Clear();
    SystemSound::Play(SystemSound::kOpen);
    if (m_sAnim) {
        // The method is passed by name, so renaming it means changing this string and the METHODS
        // list as well. The same holds for OnCloseEnd.
        m_sAnim->SetInEndMethod(Object(), "OnOpenStart");
        m_sAnim->PlayInAnimation();
    }
    StartRoutine(InitList(std::move(result)));
}

// The list is taken by value because the routine outlives the call from Init; a reference could
// dangle after the first co_await.
Routine FairyPickResultWindow::InitList(List<Ref<FairyPickResult>> result) {
    co_await NextFrame{};
    const bool several = result.Count() > 1;
    for (const Ref<FairyPickResult>& pick : result) {
        if (!pick) continue;
        const Handle<FairyPickResultOnce> box = GetObject();
        box->Init(pick);
        // A lone pick is titled 結果. With several, the number comes from the pick itself and not
        // from its place in the list: NO 2 reads 結果2回目.
        if (box->m_sTitle) box->m_sTitle->text = several ? fmt::format("結果{0}回目", pick->NO) : std::string("結果");
    }
    Reposition();
    if (Scroll()) Scroll()->ResetPosition();
    if (m_sCenter && UseCount() > 0) m_sCenter->CenterOn(Get(0)->Object(), true);
}

void FairyPickResultWindow::OnOpenStart() {
    StartRoutine(Execute());
}

bool FairyPickResultWindow::IsGliding() const {
    return Scroll() && Scroll()->IsSpringing();
}

Routine FairyPickResultWindow::Execute() {
    // The loop covers the boxes in use at that time, so InitList must have built them before the
    // in motion ends. With no box the OK button appears at once.
    if (m_goOKButton) m_goOKButton->SetActive(false);
    // Scrolling is off during the run, so the player cannot drag the list away from the centred
    // box.
    SetEnableScroll(false);
    for (int i = 0; i < UseCount(); ++i) {
        const Handle<FairyPickResultOnce> box = Get(i);
        if (m_sCenter) m_sCenter->CenterOn(box->Object(), i == 0);
        while (IsGliding()) co_await NextFrame{};
        SystemSound::Play(box->IsRare() ? eSoundID::menu_006 : eSoundID::menu_004);
        box->OpenStart();
        while (!box->IsAnimEnd()) co_await NextFrame{};
        // The pause follows the last box too, so the OK button appears half a second after the
        // final motion ends.
        co_await WaitSeconds{kBoxPause};
    }
    SetEnableScroll(true);
    if (m_goOKButton) m_goOKButton->SetActive(true);
    if (m_sSkipButton) m_sSkipButton->SetActive(false);
}

void FairyPickResultWindow::OnSkip() {
    // Stops Execute, which would otherwise go on to open boxes that have already been put into
    // their final state.
    StopAllRoutines();
    for (int i = 0; i < UseCount(); ++i) Get(i)->Skip();
    SetEnableScroll(true);
    // The list ends on the last box, just where a full run of Execute would have left it.
    if (m_sCenter && UseCount() > 0) m_sCenter->CenterOn(Get(UseCount() - 1)->Object());
    if (m_goOKButton) m_goOKButton->SetActive(true);
    if (m_sSkipButton) m_sSkipButton->SetActive(false);
    SystemSound::Play(SystemSound::kClose);
}

void FairyPickResultWindow::OnClose() {
    if (m_goOKButton) m_goOKButton->SetActive(false);
    if (m_sSkipButton) m_sSkipButton->SetActive(false);
    SystemSound::Play(SystemSound::kDecide);
    SystemSound::Play(SystemSound::kClose);
    // Without an animation nothing would call OnCloseEnd later, so it is called directly.
    if (!m_sAnim) return OnCloseEnd();
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
}

void FairyPickResultWindow::OnCloseEnd() {
    // The page is hidden and not destroyed, so Init can show it again.
    Object()->SetActive(false);
}

// Sends made-up picks through the same Init as real ones, so the boxes are named 01 to 03 and the
// titles run from 結果1回目 to 結果3回目.
void FairyPickResultWindow::Test() {
    const auto pick = [](int no, std::initializer_list<int> items) {
        Ref<FairyPickResult> result = MakeRef(FairyPickResult{.NO = no});
        for (const int df : items) result->ITM.Add(MakeRef(FairyPickResult::GetItem{.DF = df, .QTY = 40, .TRT = 0}));
        return result;
    };
    // The lakeside's herbs and flowers, and once the starlight crystal, the only item rarer than 2.
    Init({pick(1, {10710001, 10090001}), pick(2, {10060001}), pick(3, {10730001, 10020001, 10150001})});
}
