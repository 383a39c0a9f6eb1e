/*
 * Fills one player row from a FriendData and runs the window that finds a player by id and shows
 * the answer in such a row. FriendListItem::Init writes the labels, chooses between the room block
 * and the last login, and leaves the choice of menus to SetState. The row keeps its FriendData,
 * which button handlers read back through Data(). In the window, Init resets everything, OnDecide
 * sends the search and ShowResult fills the row; m_bClosing ties OnClose to OnCloseEnd, so that
 * the closing work runs once.
 */
#include "game/social/friend_list_item.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/device/clipboard.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_world.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/net/api/network_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

COMPONENT(FriendListTab, TabItemBase, FIELDS(m_eKind))
COMPONENT(FriendListItem, Component,
          FIELDS(m_sName, m_sLevel, m_sComment, m_sLastLoginTime, m_sOnlineMark, m_sOnlineText, m_goFriendMark,
                 m_goRoomInfoRoot, m_sRoomAreaName, m_sRoomAccessTime, m_sDetailButton, m_goFriendMenu, m_goRequestMenu,
                 m_goRequestCancelMenu, m_goAcceptMenu, m_goMuteCancelMenu, m_sDegreeName, m_sJoinRoomButton))
COMPONENT(FriendListSearchWindow, Component, FIELDS(m_sAnim, m_sMyID, m_sTargetID, m_sDecideButton, m_sResult),
          METHODS(OnInputValue, OnDecide, OnCopyText, OnClose, OnCloseEnd))

namespace {

// With both menus shown, one sits at y 28 and the other at y -28.
constexpr float kStackedOffset = 28;
constexpr Color kOnlineColor = Color::FromRgb(0x00e8ae);

// Ages are measured against the game state's server time, not against the device clock.
DateTime Now() {
    return GameStateManager::Instance()->sServerTime();
}

// The table, the area and its name may each be missing; all three cases end in an empty label.
std::string AreaName(int areaId) {
    if (!MasterData::AreaInfo) return "";
    const Ref<AreaInfo> area = MasterData::AreaInfo->Find(areaId);
    const Ref<FieldName> name = area ? area->GetAreaName() : nullptr;
    return name ? std::string(name->strAreaName) : "";
}

}  // namespace

// A text that does not parse raises no error, so such a player sorts as the oldest and counts as
// offline.
DateTime FriendListItem::ParseTime(const Text& time) {
    return DateTime::Parse(time).value_or(DateTime());
}

// The largest unit that has passed wins and the rest is dropped: 90 minutes give "1時間前", 45
// minutes "45分前", 30 seconds "さっき". A time ahead of `now` gives a negative span and also ends as
// "さっき".
std::string FriendListItem::RelativeTime(const Text& time, DateTime now) {
    if (time.empty()) return "不明";
    const TimeSpan span = now - ParseTime(time);
    if (span.Days() >= 1) return fmt::format("{}日前", span.Days());
    if (span.Hours() < 1 && span.Minutes() < 1) return "さっき";
    if (span.Hours() < 1) return fmt::format("{}分前", span.Minutes());
    return fmt::format("{}時間前", span.Hours());
}

// `data` must not be null. A row can be filled again for another player, so both branches set the
// room block, the login label and the join button; otherwise the previous player's state would
// stay.
void FriendListItem::Init(Ref<FriendData> data) {
    m_sData = std::move(data);
    // Read through m_sData, because the move above has emptied `data`.
    const FriendData& row = *m_sData;
    m_sName->text = row.NA;
    m_sLevel->text = std::to_string(row.LV);
    m_sComment->text = row.CMT;

    // Only a player who is online in a room of several players is shown with the room.
    if (InitOnlineMark(row.LAD) && GameUtil::IsMultiplayRoom(row.LAP)) {
        m_goRoomInfoRoot->SetActive(true);
        m_sLastLoginTime->Object()->SetActive(false);
        InitLastLogin(m_sRoomAccessTime, row.LAD);
        m_sRoomAreaName->text = AreaName(row.LAA);
        if (m_sJoinRoomButton)
            m_sJoinRoomButton->interactable =
                GameStateManager::Instance()->IsUnlockArea(row.LAA) && !Game_Manager::GetInst();
    } else {
        m_goRoomInfoRoot->SetActive(false);
        if (m_sJoinRoomButton) m_sJoinRoomButton->interactable = false;
        m_sLastLoginTime->Object()->SetActive(true);
        InitLastLogin(m_sLastLoginTime, row.LLD);
        // InitLastLogin has just written the bare age, so the prefix has to be added after it, as
        // in "最終ログイン:3日前".
        m_sLastLoginTime->text = "最終ログイン:" + m_sLastLoginTime->text;
    }
    InitDegree(row.TTL);
    SetState(row.FRD, row.IGN);
}

// Sets the mark as well as answering, so Init must call it first in its condition: behind the room
// test it could be skipped, leaving the previous player's mark.
bool FriendListItem::InitOnlineMark(const Text& last) {
    const double minutes = (Now() - ParseTime(last)).TotalMinutes();
    // Exactly five minutes still counts. A time ahead of the server's gives a negative number and
    // counts as online too.
    const bool online = minutes <= kOnlineMinutes;
    m_sOnlineMark->Object()->SetActive(online);
    if (online) m_sOnlineMark->color = kOnlineColor;
    m_sOnlineText->text = online ? "✓" : "";
    return online;
}

void FriendListItem::InitLastLogin(Handle<Label> target, const Text& loginTime) {
    target->text = RelativeTime(loginTime, Now());
}

// The title's name stands in for its plate.
void FriendListItem::InitDegree(const Ref<DegreeInfo>& degree) {
    // A missing degree, a DF of 0 or less, or an unloaded table all give a null row, which hides
    // the label below.
    const Ref<MasterDegreeInfo> row =
        degree && degree->DF > 0 && MasterData::Degree ? MasterData::Degree->Find(degree) : nullptr;
    m_sDegreeName->Object()->SetActive(row != nullptr);
    if (row) m_sDegreeName->text = row->NAME;
}

// The relation and the block are independent inputs: at most one relation menu shows, and the
// unblock menu joins it whenever `ignore` is above 0.
void FriendListItem::SetState(EFriendState state, int ignore) {
    m_goFriendMenu->SetActive(state == EFriendState::eFRIEND);
    m_goFriendMark->SetActive(state == EFriendState::eFRIEND);
    m_goAcceptMenu->SetActive(state == EFriendState::eRECEIVED);
    m_goMuteCancelMenu->SetActive(ignore > 0);
    // Alone, either menu keeps to the line of the other buttons; together they stack.
    const bool stacked = state == EFriendState::eRECEIVED && ignore > 0;
    // Both positions are written on each call, so a row that was stacked before returns to the
    // line.
    m_goAcceptMenu->SetLocalPosition(Vec3(0, stacked ? kStackedOffset : 0, 0));
    m_goMuteCancelMenu->SetLocalPosition(Vec3(0, stacked ? -kStackedOffset : 0, 0));
    m_goRequestCancelMenu->SetActive(state == EFriendState::eREQUESTED);
    // A blocked stranger gets no request menu and has to be unblocked first.
    m_goRequestMenu->SetActive(state == EFriendState::eSTRANGER && ignore == 0);
}

void FriendListSearchWindow::Init() {
    Object()->SetActive(true);
    m_bClosing = false;
    m_sMyID->text = Preferences::GetString(GameDefine::sKEY_USERID);
    m_sTargetID->placeholder.clear();
    m_sTargetID->digitsOnly = true;
    // Nine digits reach 999999999 at most, which fits the 32-bit int that OnDecide parses into.
    m_sTargetID->characterLimit = kIdDigits;
    m_sTargetID->multiline = false;
    // The text is cleared without a notification, so the decide button is switched off by hand.
    m_sTargetID->SetValue("", Notify::No);
    m_sDecideButton->interactable = false;
    // The row's parent is what gets hidden, so no result of an earlier search shows on opening.
    if (const Handle<FriendListItem> row = ResultRow()) row->Object()->Parent()->SetActive(false);
    m_sAnim->PlayInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

bool FriendListSearchWindow::IsOpen() const {
    return Object()->IsActiveInHierarchy() && !m_bClosing;
}

// Looked up on first use and then kept. Inactive children are included because the row's parent is
// hidden until a search succeeds. The answer can be null, so callers test it.
Handle<FriendListItem> FriendListSearchWindow::ResultRow() {
    if (!m_sResult) m_sResult = GetInChildren<FriendListItem>(Inactive::Include);
    return m_sResult;
}

void FriendListSearchWindow::OnInputValue() {
    m_sDecideButton->interactable = !m_sTargetID->Value().empty();
}

// The old result is hidden before anything can fail, so a bad id or an unsuccessful search leaves
// no row on show.
void FriendListSearchWindow::OnDecide() {
    if (const Handle<FriendListItem> row = ResultRow()) row->Object()->Parent()->SetActive(false);
    SystemSound::Play(SystemSound::kDecide);
    int target = 0;
    const std::string& text = m_sTargetID->Value();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), target);
    // The whole text must be a number: "12a" parses as 12 but stops at the "a", so no search is
    // sent.
    if (error != std::errc() || end != text.data() + text.size()) return;
    NetworkManager::FriendSearch(target, {this, [this](Ref<FriendSearchResponse> res) {
                                              if (res->ERR != 0 || !res->API || res->API->UID <= 0) return;
                                              ShowResult(res->API);
                                          }});
}

void FriendListSearchWindow::ShowResult(const Ref<FriendData>& data) {
    const Handle<FriendListItem> row = ResultRow();
    if (!row) return;
    row->Object()->Parent()->SetActive(true);
    row->Init(data);
}

void FriendListSearchWindow::OnCopyText() {
    Clipboard::SetText(m_sMyID->text);
}

void FriendListSearchWindow::OnClose() {
    if (m_bClosing) return;
    m_bClosing = true;
    // The end method is given by name, so renaming OnCloseEnd means changing this string as well.
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
    Util::SetEnableButton(Object(), false);
    SystemSound::Play(SystemSound::kClose);
}

// The exchange tests and clears the flag in one step, so an end notice without a closing under way
// does nothing. The buttons are switched on again for the next opening.
void FriendListSearchWindow::OnCloseEnd() {
    if (!std::exchange(m_bClosing, false)) return;
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
}

void FriendListSearchWindow::UpdateResultInfo(const Ref<FriendData>& data) {
    const Handle<FriendListItem> row = ResultRow();
    // Before the first search the row has no data, and then nothing is redrawn.
    if (row && row->Data() && data && row->Data()->UID == data->UID) row->Init(data);
}
