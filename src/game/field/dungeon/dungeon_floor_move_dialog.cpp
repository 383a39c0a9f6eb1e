/*
 * Asks the player where to go in a dungeon and hands the choice to a callback. A caller sets the
 * text, then Init fills the rows, shows the root and stores the callback; InitEnter does both for
 * an entrance and adds the way points. Clicks come back through Instance to ClickedButton, which
 * records the kind and floor. The closing tween then leads to OnClosed, which hides the root and
 * gives the recorded answer.
 */
#include "game/field/dungeon/dungeon_floor_move_dialog.h"

#include <algorithm>

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/ui/dialog_common.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(DungeonFloorMoveDialog, Component,
          FIELDS(m_goRoot, m_scrTweenReset, m_scrWayPointBarList, m_scrBarList, m_goChildBase, m_goNoneChildObj,
                 m_scrText, m_goWayPointRoot, m_goNoneWayPointObj))
COMPONENT(DungeonFloorBarList, UIListView)
COMPONENT(DungeonFloorMoveDialogBar, Component, FIELDS(m_eButton, m_scrLabelAry, m_scrPlayerMark), METHODS(OnClick))
COMPONENT(DungeonFloorMoveDialogButton, Component, FIELDS(m_eButton), METHODS(OnClick))
ENUM_NAMES(DungeonFloorMoveDialog::eButton, Yes, No, Player, WayPoint, EnumMax)

namespace {

using eButton = DungeonFloorMoveDialog::eButton;

constexpr const char* kRed = "[D62E2EFF]";
constexpr const char* kDark = "[6D413BFF]";
constexpr int kLastRoomIndex = 3;

Handle<DungeonFloorMoveDialog> s_ownDialog;

void Play(eSoundID sound) {
    if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) sounds->PlaySound(sound);
}

}  // namespace

Handle<DungeonFloorMoveDialog> DungeonFloorMoveDialog::Instance() {
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst(); hud && hud->m_dungeonFloorDialog)
        return hud->m_dungeonFloorDialog;
    if (!s_ownDialog) s_ownDialog = Resources::Instantiate<DungeonFloorMoveDialog>(sc_strTemplate);
    return s_ownDialog;
}

void DungeonFloorMoveDialog::OnWake() {
    if (m_goRoot) m_goRoot->SetActive(false);
}

// Lists the other active players in the given dungeon whose floor lies between iNextFloorId and
// the deepest floor this player has reached, both included. With iNextFloorId 3 and s_reachedMax
// 5, friends on floors 3, 4 and 5 get a row, while those on 2 or 6 don't. Outside multiplayer the
// list is empty.
List<DungeonFloorMoveDialog::FloorInfo> DungeonFloorMoveDialog::PlayerRows(int iNextDungeonId, int iNextFloorId) {
    auto rows = List<FloorInfo>::Empty();
    if (!PhotonView_MultiPlay::IsEnabled()) return rows;
    // The first floor is open to a player who has never been down, as the entrance's yes takes one there: a friend
    // on it is offered too, where nobody showed while friends stood inside.
    const int deepest = std::max(KEL::DungeonManager::s_reachedMax, 1);
    for (const auto& [id, chara] : PhotonView_MultiPlay::CharaList()) {
        if (!chara || !chara->IsActive() || id == PhotonView_MultiPlay::PlayerID()) continue;
        if (chara->DungeonID() != iNextDungeonId) continue;
        const int floor = chara->FloorID();
        if (floor < iNextFloorId || floor > deepest) continue;
        rows.Add(FloorInfo{.iFloor = floor,
                           .strFloor = UIDefine::GetFloorName(floor),
                           .strName = std::string(chara->DispName()),
                           .iLv = chara->Level(),
                           .iRoomIndex = std::clamp(chara->RoomIndex(), 0, kLastRoomIndex)});
    }
    return rows;
}

List<DungeonFloorMoveDialog::FloorInfo> DungeonFloorMoveDialog::WayPointRows(int iMaxFloor) {
    auto rows = List<FloorInfo>::Empty();
    // The last floor is left out: with iMaxFloor 5, floors 1 to 4 are tested.
    for (int floor = 1; floor < iMaxFloor; ++floor)
        if (KEL::DungeonManager::IsUnlockWayPoint(floor))
            rows.Add(FloorInfo{.iFloor = floor, .strFloor = UIDefine::GetFloorName(floor)});
    return rows;
}

void DungeonFloorMoveDialog::Fill(const Handle<UIListViewBase<DungeonFloorMoveDialogBar>>& list,
                                  const List<FloorInfo>& rows) {
    if (!list) return;
    list->Clear();
    for (int i = 0; i < rows.Count(); ++i) {
        const Handle<DungeonFloorMoveDialogBar> bar = list->GetObject();
        bar->Init(rows[i]);
        // Zero-padded names keep the row order when compared as text: "002" comes before "010",
        // where "2" would come after "10".
        bar->Object()->SetName(fmt::format("{:03}", i));
    }
    list->Reposition();
    // From the first row: a list that was shown empty before stood where no row begins.
    if (const Handle<ScrollView> scroll = list->Scroll()) scroll->ResetPosition();
}

void DungeonFloorMoveDialog::Init(int iNextDungeonId, int iNextFloorId, Answer callback, bool bWayPoint) {
    // An opening that replaces an unanswered one answers it No, so that its caller does not wait for ever.
    if (Answer pending = std::exchange(m_acCallBack, nullptr)) pending(eButton::No, 0);
    const List<FloorInfo> rows = PlayerRows(iNextDungeonId, iNextFloorId);
    // The object comes first and the root second: OnWake hides the root, so a wake set off by this
    // activation can't undo the showing.
    Object()->SetActive(true);
    if (m_goRoot) m_goRoot->SetActive(true);
    if (m_scrTweenReset) {
        // Drops an OnClosed left by a close still under way, as the end of the opening tween would
        // otherwise hide the dialog and answer at once.
        m_scrTweenReset->ResetOnFinish();
        m_scrTweenReset->ResetTweenForward();
    }
    if (m_goChildBase) m_goChildBase->SetActive(!rows.empty());
    Fill(m_scrBarList, rows);
    if (m_goNoneChildObj) m_goNoneChildObj->SetActive(rows.empty());
    if (m_goWayPointRoot) m_goWayPointRoot->SetActive(bWayPoint);
    Play(eSoundID::system_005);
    m_eClickedButton = eButton::EnumMax;
    m_acCallBack = std::move(callback);
}

void DungeonFloorMoveDialog::InitEnter(int iNextDungeonId, int iNextFloorId, Answer callback) {
    const Ref<DungeonInfo> row = MasterData::DungeonInfo ? MasterData::DungeonInfo->Find(iNextDungeonId) : nullptr;
    // An unknown dungeon, or a table that isn't there, opens nothing and answers No at once, so
    // the callback has to be callable here.
    if (!row) {
        callback(eButton::No, 0);
        return;
    }
    const Ref<FieldName> name = row->GetFieldName();
    SetText(kDark + std::string(name ? name->strAreaName : "") + "\nに入りますか？");
    const List<FloorInfo> wayPoints = WayPointRows(row->iMaxFloor);
    Fill(m_scrWayPointBarList, wayPoints);
    if (m_goNoneWayPointObj) m_goNoneWayPointObj->SetActive(wayPoints.Count() == 0);
    Init(iNextDungeonId, iNextFloorId, std::move(callback), true);
}

void DungeonFloorMoveDialog::SetText(const std::string& red, const std::string& dark) {
    SetText(kRed + red + kDark + dark);
}

void DungeonFloorMoveDialog::SetText(const std::string& text) {
    if (m_scrText) m_scrText->text = text;
}

bool DungeonFloorMoveDialog::IsOpen() const {
    return m_goRoot && m_goRoot->IsActiveInHierarchy();
}

// Hides the dialog without the tween and without an answer. A callback still waiting stays stored
// and gets its No from the next Init.
void DungeonFloorMoveDialog::Close() {
    if (m_goRoot) m_goRoot->SetActive(false);
}

// Yes and No close the dialog directly with floor 1. A row first asks a second question and closes
// on its yes; any other answer leaves this dialog open for another choice, which overwrites the
// kind and floor kept here. A row for floor 4 thus ends as (Player, 4) or (WayPoint, 4).
void DungeonFloorMoveDialog::ClickedButton(eButton eKind, const FloorInfo* info) {
    m_eClickedButton = eKind;
    switch (eKind) {
        case eButton::Yes:
        case eButton::No:
            m_iOtherFloor = 1;
            Play(eKind == eButton::Yes ? eSoundID::system_002 : eSoundID::system_003);
            StartClose();
            return;
        case eButton::Player:
        case eButton::WayPoint: {
            if (!info) return;
            m_iOtherFloor = info->iFloor;
            Play(eSoundID::system_000);
            const std::string question = eKind == eButton::Player
                                             ? info->strName + "さんのいる\n" + info->strFloor + "に移動しますか？"
                                             : info->strFloor + "の中間ポイントに移動しますか？";
            // The floor is already stored and the lambda keeps only this, so info need not outlive
            // the call.
            DialogCommon::CreateYesNODialog(question, {this, [this](EButtonKind answer) {
                                                           if (answer == EButtonKind::eDECIDE) StartClose();
                                                       }});
            return;
        }
        default: return;
    }
}

void DungeonFloorMoveDialog::StartClose() {
    Play(eSoundID::system_003);
    // No button may be pressed during the closing tween, or a late click would change the answer
    // already recorded.
    Util::SetEnableButton(Object(), false);
    if (!m_scrTweenReset) return OnClosed();
    m_scrTweenReset->SetOnFinish({this, &DungeonFloorMoveDialog::OnClosed});
    m_scrTweenReset->ResetTweenReverse();
}

// Ends a close: buttons work again, the root is hidden, then the answer goes out. That comes last
// because the callback may open the dialog again; hiding the root or emptying the callback
// afterwards would undo the new opening.
void DungeonFloorMoveDialog::OnClosed() {
    if (m_scrTweenReset) m_scrTweenReset->ResetOnFinish();
    Util::SetEnableButton(Object(), true);
    if (m_goRoot) m_goRoot->SetActive(false);
    if (Answer answer = std::exchange(m_acCallBack, nullptr)) answer(m_eClickedButton, m_iOtherFloor);
}

// Keeps a copy of the row, so a click can still pass it on after the list it came from is gone.
void DungeonFloorMoveDialogBar::Init(const DungeonFloorMoveDialog::FloorInfo& info) {
    m_clsInfo = info;
    const std::string texts[] = {"Lv" + std::to_string(info.iLv), info.strName, info.strFloor};
    for (int i = 0; i < static_cast<int>(eLabel::EnumMax) && i < m_scrLabelAry.Count(); ++i)
        if (m_scrLabelAry[i]) m_scrLabelAry[i]->text = texts[i];
    // The room index comes from a peer's record: an index past the table takes the last colour.
    const int colour = std::clamp(info.iRoomIndex, 0, static_cast<int>(UIDefine::asPLAYERMARK_COLOR.size()) - 1);
    if (m_scrPlayerMark) m_scrPlayerMark->color = UIDefine::asPLAYERMARK_COLOR[colour];
}

void DungeonFloorMoveDialogBar::OnClick() {
    if (const Handle<DungeonFloorMoveDialog> dialog = DungeonFloorMoveDialog::Instance())
        dialog->ClickedButton(m_eButton, &m_clsInfo);
}

// Passes no row, so this suits Yes and No; ClickedButton returns early when a row kind comes with
// null.
void DungeonFloorMoveDialogButton::OnClick() {
    if (const Handle<DungeonFloorMoveDialog> dialog = DungeonFloorMoveDialog::Instance())
        dialog->ClickedButton(m_eButton, nullptr);
}
