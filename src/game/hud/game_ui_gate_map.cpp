/*
 * Drives the full-screen travel map: it gathers gates, room counts, friend requests and banners,
 * shows the map, and reports the chosen destination to whoever opened it. A state machine in Step
 * advances once per update; Init steps start something, and several of the matching Wait steps
 * poll a flag, an animation or a window. Buttons and pinches write m_eButton or m_ePinch, which
 * ControlNext turns into the next step. Init arms the machine through m_bUpdateOK, and Finish
 * hands the result to the callback and disarms it. The requests the machine waits for share one
 * flag, m_bAPIEnd, so they run one after another. The HUD's button opens the map and requests the
 * jump that the callback brings back.
 */
#include "game/hud/game_ui_gate_map.h"

#include <algorithm>
#include <utility>

#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/all_asset_download_manager.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/boot/title_windows.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_input_manager.h"
#include "game/core/system/system_pinch_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_gate_map_gate_list.h"
#include "game/hud/game_ui_gate_map_layers.h"
#include "game/hud/game_ui_status.h"
#include "game/messages/explore/gate_open_info.h"
#include "game/messages/explore/room.h"
#include "game/messages/social/friends.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/replies.h"
#include "game/net/schema/banner.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/quest_order_list_window.h"
#include "game/scripts/adv_manager.h"
#include "game/social/friend_list_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "game/ui/loading_manager.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_UI_GateMap, Component,
          FIELDS(m_scrWarpPointMng, m_scrAreaNameMng, m_scrPlayerInfoMng, m_scrRouteMng, m_scrFacilityMng,
                 m_scrGateList, m_scrBanner, m_scrAnimAry, m_scrTweenResetScl, m_goMapContent, m_scrModeLabel,
                 m_goModeReason, m_scrModeReason, m_goMultiModeMark, m_goActiveRootList, m_scrMagnify,
                 m_scrFriendRoomToggleBtn, m_scrFriendRoomToggle, m_scrFriendBadgeNum, m_scrModeChangeBtn,
                 m_scrFriendBtn, m_clsFriendWindow, m_cMultiNotifyColor, m_scrStatusUI, m_trStatusUIRoot,
                 m_goStatusUIPrefab, m_goMapFit, m_scrMapPlace, m_scrListFrame))
COMPONENT(Game_UI_GateMap_Button, NGUI_ClickButton, FIELDS(m_eButton))
COMPONENT(Game_UI_GateMap_GateButton_Base, NGUI_ClickButton)
COMPONENT(Game_UI_GateMap_OpenButton, NGUI_ClickButton)

namespace {

using Step = Game_UI_GateMap::eMainStep;
// Indexed by the numeric value of eMapScale, so the order here has to follow that enum.
constexpr const char* kMagnify[] = {"scale_mark_B", "scale_mark_S"};
// The map's size before scaling. AreaScroll multiplies it by the current scale: at 0.8 the map
// measures 800 by 416.
constexpr Vec2 kMapSize{1000, 520};
// The two scales a zoom runs between: kPartScale is the close view, in which gate names show, and
// kOverAllScale the whole map.
constexpr float kPartScale = 0.8f;
constexpr float kOverAllScale = 0.55f;
constexpr float kZoomSec = 0.3f;
constexpr float kListGap = 8;      // between the map's frame and the gate list's, while the list is up
constexpr int kReadMapMotion = 2;  // the avatar's menu motion while the map is open
constexpr const char* kAcademyQuestion = "アカデミーに戻りますか？";
// Until the practice wood's lessons are over, the academy sends the student straight back to the wood's start.
constexpr const char* kLessonUnderWay = "実習林の授業がまだ終わっていません。\n授業を終えてから学院に戻りましょう。";
constexpr const char* kRuckFull = "リュックの中身が上限を超えています。\nアカデミーにのみ移動できます。";
constexpr const char* kOnlineAfterChapter = "第1章を終えると\n「みんなで」が解放されます";
constexpr const char* kModeAtAcademy = "モードはアカデミーの\nゲートで切り替えます";
constexpr const char* kOnlineDownload =
    "みんなであそぶ（オンラインプレイ）\nを実施するには、\n追加データのDLが必要です";

void PlaySound(eSoundID id) {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(id);
}

// Strictly more than the limit: 50 of 50 is not over, 51 of 50 is. A missing box counts as not
// over.
bool IsOver(const Ref<InventoryList::Have>& box) {
    return box && box->CNT > box->SZ;
}

Ref<InventoryList::Info> InfoOf(const Ref<InventoryList>& inventory) {
    return inventory ? inventory->INFO : nullptr;
}

// Despite the name, a ruck filled exactly to its limit gives false, because IsOver wants the count
// above the size. An inventory that is not known yet also gives false, so it blocks no travel.
bool IsRuckFull() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<InventoryList::Info> info = InfoOf(state ? state->Inventory() : nullptr);
    return info && IsOver(info->RCK);
}

// False in the field whatever the progress, so neither the offer after the map comes in nor the
// lesson in Control_Init starts there.
bool IsUnlockMultiTiming() {
    return Tutorial::IsDone(eTutorial::First_UnlockChapter) && !System_MenuManager::IsField();
}

// Online play at home needs its extra data, a supported device, and its lesson done or under way.
bool IsMultiReadyAtHome() {
    // A lesson still running counts as given. Control_Init depends on this: it switches to online
    // play when the lesson starts and then calls ForceSingleWhileOffline, which would otherwise
    // switch straight back.
    const Handle<TutorialManager> tutorial = TutorialManager::Instance();
    const bool lesson = Tutorial::IsDone(eTutorial::First_Unlock_MultiPlay) ||
                        (tutorial && tutorial->GetNowTutorial() == eTutorial::First_Unlock_MultiPlay);
    return GameDefine::IsAllAssetDL() && lesson && !GameDefine::IsUnsupportedDevice();
}

bool IsMapAttribute(const Ref<ShopBanner::Attribute>& attribute) {
    return attribute && attribute->TYPE == BannerAttributeType::MAP;
}

}  // namespace

// ---- Opening and closing

void Game_UI_GateMap::OnWake() {
    // The layers are initialised before they are hidden, and the object itself is switched off
    // last, once the status display exists. From here on the map stays dormant until Init.
    SingletonBase::OnWake();
    if (m_scrWarpPointMng) m_scrWarpPointMng->Init();
    if (m_scrAreaNameMng) m_scrAreaNameMng->Init();
    if (m_scrRouteMng) m_scrRouteMng->Init();
    if (m_scrFacilityMng) m_scrFacilityMng->Init();
    if (m_scrPlayerInfoMng) m_scrPlayerInfoMng->Init();
    if (m_scrTweenResetScl) {
        m_scrTweenResetScl->FindTweener();
        m_scrTweenResetScl->SetOnFinish({this, [this] { m_bIconDisp = true; }});
    }
    ShowLayers(false);
    if (m_scrPlayerInfoMng) m_scrPlayerInfoMng->SetActive(false);
    if (m_scrGateList) {
        m_scrGateList->KillChild();
        m_scrGateList->Close(true);
    }
    if (m_scrBanner) m_scrBanner->SetActive(false);
    if (m_scrFriendRoomToggleBtn) m_scrFriendRoomToggleBtn->SetActive(false);
    m_scrStatusUI =
        Util::GetInstance(m_scrStatusUI, m_goStatusUIPrefab, m_trStatusUIRoot ? m_trStatusUIRoot : Object());
    SetActive(false);
}

// Prepares one opening and arms the state machine; nothing is requested or shown yet. The callback
// is kept until Finish, which calls it once with the result.
void Game_UI_GateMap::Init(GateMapCallback dEndCallback) {
    System_InputManager::SetMultiTouch(true);
    m_bMultiMode = Game_MA_GateManager::s_bMultiModePrefs();
    m_ePrivateRoom = Game_MA_GateManager::s_ePrivateRoomPrefs();
    // Every opening starts close up, at the middle, whatever the last one was left at.
    m_eMapScale = eMapScale::Part;
    if (m_goMapContent) {
        m_goMapContent->SetLocalScale(Vec3(kPartScale));
        m_goMapContent->SetLocalPosition(Vec3(0));
    }
    // Both setters are called even if the values are unchanged, because they also bring the
    // labels, the toggle and the pins in line with the stored choice.
    ModeChange(m_bMultiMode);
    FriendRoomChange(m_ePrivateRoom);
    if (m_scrMagnify) m_scrMagnify->sprite = kMagnify[static_cast<int>(m_eMapScale)];
    m_dEndCallback = std::move(dEndCallback);
    if (m_scrStatusUI) m_scrStatusUI->Init(true, true, false, true);
    // EnumMax stands for no button pressed. If it survives until Finish, the callback reports that
    // no jump was chosen.
    m_eButton = eButton::EnumMax;
    m_bBackWhileBringingIn = false;
    m_iNowAreaId =
        System_MenuManager::IsField() ? Game_MA_GateManager::s_iLatestAreaId : Game_MA_GateManager::sc_iAcademyAreaId;
    // At home the offer of online play comes first, which a forced single play would skip.
    if (System_MenuManager::IsField()) ForceSingleWhileOffline();
    UpdateOnlineButtons();
    // Stays true unless MakeSure_Wait imposes an area's own mode, in which case the mode reported
    // to the callback must not replace the player's stored choice.
    m_bStoreMulti = true;
    // The signal that lets Step leave Wait. It comes after the fields above are set, since the
    // opening steps read them.
    m_bUpdateOK = true;
    // Switches on just this object and not the roots in m_goActiveRootList. Those follow in
    // BringIn_Init through SetActive, so the map's contents do not appear while the replies are
    // still awaited.
    Object()->SetActive(true);
}

void Game_UI_GateMap::SetActive(bool active) {
    for (const Handle<SceneObject>& root : m_goActiveRootList)
        if (root) root->SetActive(active);
    Object()->SetActive(active);
    // In a map area the avatar reads a map while this is open, for everyone in the room to see.
    if (System_MenuManager::IsMapArea())
        if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
            own->SetMotionID(active ? kReadMapMotion : 0);
}

// Ends the map without the closing animation. The layers vanish at once, but Finish, and with it
// the callback, runs on the next OnUpdate. A call while the map is not open does nothing, so no
// stray callback follows.
void Game_UI_GateMap::ForceExit() {
    if (!m_bUpdateOK) return;
    m_bForceExit = true;
    ShowLayers(false);
    if (m_scrPlayerInfoMng) m_scrPlayerInfoMng->SetActive(false);
    for (const Handle<AnimationController>& anim : m_scrAnimAry)
        if (anim) anim->SetOutAnimEnd();
}

// Sets the mode and what depends on it on screen. UpdatePlayerInfo gets false, so no room counts
// are requested and m_bAPIEnd ends up true, which lets ModeChange_Wait pass on its first check.
void Game_UI_GateMap::ModeChange(bool bMultiMode) {
    m_bMultiMode = bMultiMode;
    if (m_scrFriendRoomToggleBtn) m_scrFriendRoomToggleBtn->SetActive(bMultiMode);
    UpdatePlayerInfo(false);
    if (m_scrAreaNameMng) m_scrAreaNameMng->SetActivePin(m_bMultiMode);
}

void Game_UI_GateMap::FriendRoomChange(EPrivateRoom room) {
    m_ePrivateRoom = room;
    // The value is set with Notify::No because the choice comes from code here, not from a tap on
    // the toggle.
    if (m_scrFriendRoomToggle) m_scrFriendRoomToggle->SetValue(room == EPrivateRoom::Friend, Notify::No);
}

void Game_UI_GateMap::UpdatePlayerInfo(bool bAPI) {
    if (m_scrModeLabel) m_scrModeLabel->text = m_bMultiMode ? "みんなで" : "ひとりで";
    if (m_goMultiModeMark) m_goMultiModeMark->SetActive(m_bMultiMode);
    // With online play and bAPI both true the flag falls and the room request raises it again. In
    // every other case it is true at once: opening in single play, for example, passes
    // API_RoomInfo_Wait without a request.
    m_bAPIEnd = !(m_bMultiMode && bAPI);
    if (m_bMultiMode && bAPI) NetworkManager::RoomInfo({this, &Game_UI_GateMap::OnAPI_RoomInfo});
}

void Game_UI_GateMap::OnAPI_RoomInfo(Ref<ExploreRoomInfoResponse> res) {
    // Raised before the reply is examined, so a refused reply cannot leave the machine stuck in
    // API_RoomInfo_Wait; the counts then simply stay as they were.
    m_bAPIEnd = true;
    if (res->ERR != 0 || !res->API || !m_scrAreaNameMng) return;
    std::map<int, int> counts;
    // Entries without a positive DF are dropped and negative counts become 0. When a DF comes
    // twice the later entry wins: (3, 5) followed by (3, -1) leaves 0 for 3.
    for (const Ref<DfCntInfo>& field : res->API->FD)
        if (field && field->DF > 0) counts[field->DF] = std::max(field->CNT, 0);
    m_scrAreaNameMng->SetRoomCounts(std::move(counts));
}

void Game_UI_GateMap::UpdateGateNameActive() {
    // Names are shown in the close view and hidden over the whole map.
    if (m_scrWarpPointMng) m_scrWarpPointMng->SetActiveName(m_eMapScale == eMapScale::Part);
}

void Game_UI_GateMap::ShowLayers(bool shown) {
    if (m_scrWarpPointMng) m_scrWarpPointMng->SetActive(shown);
    if (m_scrAreaNameMng) m_scrAreaNameMng->SetActive(shown);
    if (m_scrRouteMng) m_scrRouteMng->SetActive(shown);
    if (m_scrFacilityMng) m_scrFacilityMng->SetActive(shown);
}

// Fills the layers once the gate list has been refreshed. The order matters: the warp points come
// first because the area names ask them whether a face is shown, and the scroll comes last because
// it reads a position from the names.
void Game_UI_GateMap::BuildLayers() {
    if (m_scrWarpPointMng) m_scrWarpPointMng->MakeObject();
    if (m_scrAreaNameMng)
        m_scrAreaNameMng->MakeObjectList(m_iNowAreaId, m_scrWarpPointMng && m_scrWarpPointMng->ShowsFace());
    if (m_scrRouteMng) m_scrRouteMng->UpdateObject();
    if (m_scrFacilityMng) m_scrFacilityMng->MakeObjectList();
    ShowLayers(true);
    UpdateGateNameActive();
    if (m_scrAreaNameMng) m_scrAreaNameMng->SetActivePin(m_bMultiMode);
    if (m_goMapContent) m_goMapContent->SetLocalPosition(AreaScroll(m_iNowAreaId));
}

// The map is moved so that the area's name stands in the middle, as far as the map still covers the screen: the
// sample world is smaller than the screen, so it stays where it is.
Vec3 Game_UI_GateMap::AreaScroll(int areaId) const {
    // Without names or content there is nothing to centre on, and the map goes to the middle.
    if (!m_scrAreaNameMng || !m_goMapContent) return Vec3(0);
    const float scale = m_goMapContent->LocalScale().x;
    // Moving the content by the negated, scaled position brings the name to the centre: a name at
    // x = 300 with scale 0.8 asks for x = -240.
    const Vec3 wanted = -m_scrAreaNameMng->GetNamePos(areaId) * scale;
    // Half of what the scaled map has beyond the screen on each axis. Cutting it off at 0 matters:
    // a negative value would turn the limits of the clamp below upside down, which std::clamp does
    // not allow. With 0 the wanted shift, such as -240, becomes 0.
    const Vec2 room =
        glm::max(Vec2(kMapSize) * scale - Vec2(Screen::kDesignWidth, Screen::kDesignHeight), Vec2(0)) / 2.0f;
    return {std::clamp(wanted.x, -room.x, room.x), std::clamp(wanted.y, -room.y, room.y), 0};
}

// ---- Buttons

void Game_UI_GateMap::OnQuestClose(List<Ref<QuestDetail>> /*update*/) {
    // Orders may have changed in the quest window, so the banner's effect is worked out again.
    if (m_scrBanner) m_scrBanner->SetActiveEffect(GameStateManager::Instance()->IsOrderAdventQuest());
}

void Game_UI_GateMap::ClickedButton(eButton eKind, int iArea, int iStage, int iSpawnNo,
                                    const std::string& strGateName) {
    // Taps count only while the machine waits for input; during a zoom, a dialog or the slide in
    // and out they are dropped. This also keeps m_eButton and the requested destination unchanged
    // between MakeSure_Init and Finish.
    if (m_eStep != Step::Control_Wait) return;
    m_eButton = eKind;
    // Back, WarpPoint and Pinch are silent here because their sounds come later: in Dismiss_Init,
    // in OnFinishedGateUI and in Pinch_Init.
    switch (eKind) {
        case eButton::Back:
        case eButton::WarpPoint:
        case eButton::Pinch: break;
        case eButton::ModeChange:
        case eButton::FriendRoom: PlaySound(eSoundID::system_001); break;
        case eButton::GateList:
        case eButton::FriendList: PlaySound(eSoundID::system_005); break;
        default: PlaySound(eSoundID::system_000); break;
    }
    // Stored for other buttons too, which pass zeros. That does no harm, since the callback's
    // receiver reads the destination only when the button was WarpPoint.
    m_iReqArea = iArea;
    m_iReqStage = iStage;
    m_iReqSpawnNo = iSpawnNo;
    m_strGateName = strGateName;
}

Step Game_UI_GateMap::ControlNext() {
    // A pinch wins over a button tapped in the same frame; the tap is lost, because Control_Init
    // clears m_eButton after the zoom.
    if (m_ePinch != ePinch::None) return Step::Pinch_Init;
    switch (m_eButton) {
        case eButton::Back: return Step::Dismiss_Init;
        // Leaving online play needs no checks. Entering it goes through the device and the extra
        // data first, and AssetCheck or AssetDL_Wait then leads on to ModeChange_Init.
        case eButton::ModeChange: return m_bMultiMode ? Step::ModeChange_Init : Step::DeviceCheck;
        case eButton::WarpPoint: return Step::MakeSure_Init;
        case eButton::GateList: return Step::GateList_Init;
        case eButton::Pinch: return Step::Pinch_Init;
        case eButton::QuestList: return Step::QuestList_Init;
        case eButton::FriendRoom: return Step::CreateFriendRoom_Init;
        // The friend window has no step of its own: the request is sent and the map goes back to
        // waiting without its reply.
        case eButton::FriendList: OnFriendList(); return Step::Control_Init;
        default: return Step::Control_Init;
    }
}

// ---- Playing with others

// Online play is offered once; until then the mode, the friends-only rooms and the friends stay out of reach. In the
// field the mode is the room's and cannot change here. A mode button out of reach says why.
void Game_UI_GateMap::UpdateOnlineButtons() {
    // The presence of the key is what counts, not its value. BringIn_Wait writes it when the offer
    // is made.
    const bool offered = Preferences::HasKey(sc_strExpedOnlineKey);
    const bool home = !System_MenuManager::IsField();
    if (m_scrModeChangeBtn) m_scrModeChangeBtn->SetEnableTouch(offered && home);
    if (m_scrFriendRoomToggleBtn)
        if (const Handle<NGUI_ClickButton> toggle = m_scrFriendRoomToggleBtn->Get<NGUI_ClickButton>())
            toggle->SetEnableTouch(offered && home);
    if (m_scrFriendBtn) m_scrFriendBtn->SetEnableTouch(offered);
    if (!m_goModeReason || !m_scrModeReason) return;
    const char* reason = nullptr;
    // The chapter comes first, so a player in the field who has not finished it is told about the
    // chapter rather than about the academy's gate.
    if (!Tutorial::IsDone(eTutorial::First_UnlockChapter))
        reason = kOnlineAfterChapter;
    else if (!home)
        reason = kModeAtAcademy;
    m_scrModeReason->text = reason ? reason : "";
    m_goModeReason->SetActive(reason != nullptr);
}

// The room goes online only once its lesson has been given, whatever the stored choice says.
void Game_UI_GateMap::ForceSingleWhileOffline() {
    // In the field the finished lesson is enough. At home the extra data and a supported device
    // are needed as well, but there a lesson under way also counts.
    const bool online =
        System_MenuManager::IsField() ? Tutorial::IsDone(eTutorial::First_Unlock_MultiPlay) : IsMultiReadyAtHome();
    if (online) return;
    // The mode and the room choice fall back together, so no friends-only choice is left behind in
    // single play.
    ModeChange(false);
    FriendRoomChange(EPrivateRoom::All);
}

void Game_UI_GateMap::OnFriendList() {
    // Leaves m_bAPIEnd alone, unlike the friend request made while the map opens, because no step
    // waits for this one. A refused or empty reply opens no window.
    NetworkManager::FriendList({this, [this](Ref<FriendInfoResponse> res) {
                                    if (res->ERR != 0 || !res->API) return;
                                    const Handle<FriendListManager> friends =
                                        m_clsFriendWindow.GetObject<FriendListManager>();
                                    if (!friends) return;
                                    // The window gets CountFriendRequests as its callback, so the
                                    // badge can follow what the player does with the requests
                                    // there.
                                    friends->Init(res->API, {this, &Game_UI_GateMap::CountFriendRequests});
                                }});
}

void Game_UI_GateMap::CountFriendRequests(List<Ref<FriendData>> list) {
    if (!m_scrFriendBadgeNum) return;
    // Counts just the rows in the received state. Of three rows with two received the badge reads
    // 2; at 0 both the number and its disc are hidden.
    int received = 0;
    for (const Ref<FriendData>& row : list)
        if (row && row->FRD == EFriendState::eRECEIVED) ++received;
    m_scrFriendBadgeNum->text = std::to_string(received);
    m_scrFriendBadgeNum->Object()->SetActive(received > 0);
    // The count is written on the badge's disc, which shows and hides with it.
    if (const Handle<SceneObject> disc = m_scrFriendBadgeNum->Object()->Parent()) disc->SetActive(received > 0);
}

// ---- The step machine

void Game_UI_GateMap::OnUpdate() {
    // A forced exit is handled before the machine moves. m_eButton is cleared first, so a
    // destination already picked is not reported as a jump. The back key test further down
    // compares steps by their order in eMainStep, so a step added to the opening has to be
    // declared between First_Init and BringIn_Wait.
    if (m_bForceExit) {
        m_bForceExit = false;
        m_eButton = eButton::EnumMax;
        Finish();
        m_eStep = Step::Wait;
        return;
    }
    // The back key pressed while the map still comes in, before its back button takes it, closes the map once it is
    // in, rather than being lost while the gate list slides in with it.
    if (m_eStep >= Step::First_Init && m_eStep <= Step::BringIn_Wait && Input::WasKeyPressed(Key::Back))
        m_bBackWhileBringingIn = true;
    // One step per update: an Init step and its Wait step run in different frames, even when
    // nothing has to be waited for.
    m_eStep = Step(m_eStep);
    FitMapAboveList();
}

// While the gate list is up the map shrinks into the room above it, its top staying under the buttons, so that the list
// covers none of it. It follows the list as it slides in and out.
void Game_UI_GateMap::FitMapAboveList() {
    if (!m_goMapFit || !m_scrMapPlace || !m_scrListFrame) return;
    // Scale and position are computed afresh in each update rather than adjusted, so a closed list
    // brings the map back to scale 1 and offset 0 with no further reset.
    float scale = 1;
    const float height = m_scrMapPlace->Height();
    if (m_scrGateList && m_scrGateList->IsOpen() && height > 0) {
        // The highest corner of the list's frame, in the coordinates of the map's place, where y =
        // height / 2 is the top edge. It starts at the lowest float so that the first corner
        // replaces it.
        float listTop = -std::numeric_limits<float>::max();
        for (const Vec3& corner : m_scrListFrame->WorldCorners())
            listTop = std::max(listTop, m_scrMapPlace->Object()->ToLocal(corner).y);
        // What remains between the place's top and the list, less the gap, as a share of the
        // height. With height 520 and listTop -60 it is (260 + 60 - 8) / 520 = 0.6. The clamp
        // keeps a low list from enlarging the map and a high one from mirroring it.
        scale = std::clamp((height / 2 - listTop - kListGap) / height, 0.0f, 1.0f);
    }
    m_goMapFit->SetLocalScale(Vec3(scale));
    // Scaling works around the centre, so the map is raised by what its upper half lost. For scale
    // 0.6 and height 520 that is 260 * 0.4 = 104, and 104 + 260 * 0.6 = 260 is the old top edge.
    m_goMapFit->SetLocalPosition({0, height / 2 * (1 - scale), 0});
}

// Carries out one step and returns the next; returning the same step means waiting. Steps that
// wait for a reply poll m_bAPIEnd, the others an animation, a dialog or a window.
Step Game_UI_GateMap::Step(eMainStep step) {
    switch (step) {
        case Step::Wait: return m_bUpdateOK ? Step::First_Init : Step::Wait;
        case Step::First_Init:
            for (const Handle<AnimationController>& anim : m_scrAnimAry)
                if (anim) anim->StopAnimation();
            return Step::First_Wait;
        case Step::First_Wait: return Step::API_QuestSummary_Init;
        case Step::API_QuestSummary_Init:
            // The flag is cleared before the request, here and in the requests below. Cleared
            // afterwards, it would wipe out a reply delivered within the call, and the wait would
            // not end.
            m_bAPIEnd = false;
            // The machine needs only the arrival of this reply; its contents and its errors are
            // not looked at here.
            NetworkManager::QuestSummary({this, [this](Ref<QuestSummaryResponse>) { m_bAPIEnd = true; }}, true, true);
            return Step::API_QuestSummary_Wait;
        case Step::API_QuestSummary_Wait: return m_bAPIEnd ? Step::API_GateInfo_Init : step;
        case Step::API_GateInfo_Init:
            m_bAPIEnd = false;
            // Reset before the request because OnAPI_GateInfo sets it when something is over its
            // limit, and the next step takes any other value as a reason not to show the map.
            m_eADV = eADV::EnumMax;
            NetworkManager::HomeGateInfo({this, [this](Ref<GateInfoResponse> res) { OnAPI_GateInfo(std::move(res)); }});
            return Step::API_GateInfo_Wait;
        case Step::API_GateInfo_Wait:
            if (!m_bAPIEnd) return step;
            // Too much in the container or the ruck plays a scene in place of the map: the layers
            // are not built, and after the scene the machine goes straight to Dismiss_Init with no
            // jump chosen.
            if (m_eADV != eADV::EnumMax) return Step::Adventure_Init;
            BuildLayers();
            return Step::API_RoomInfo_Init;
        case Step::API_RoomInfo_Init: UpdatePlayerInfo(true); return Step::API_RoomInfo_Wait;
        case Step::API_RoomInfo_Wait: return m_bAPIEnd ? Step::API_FriendList_Init : step;
        case Step::API_FriendList_Init:
            m_bAPIEnd = false;
            NetworkManager::FriendList({this, [this](Ref<FriendInfoResponse> res) {
                                            // Raised ahead of the error check, so a failed reply
                                            // costs just the badge's update and the opening goes
                                            // on.
                                            m_bAPIEnd = true;
                                            if (!res || res->ERR != 0) return;
                                            CountFriendRequests(res->API ? res->API->APLD : nullptr);
                                        }});
            return Step::API_FriendList_Wait;
        case Step::API_FriendList_Wait: return m_bAPIEnd ? Step::API_BannerInfo_Init : step;
        case Step::API_BannerInfo_Init:
            m_bAPIEnd = false;
            NetworkManager::BannerInfo(BannerCategory::WORLDMAP, {this, &Game_UI_GateMap::OnAPI_BannerInfo});
            return Step::API_BannerInfo_Wait;
        case Step::API_BannerInfo_Wait:
            if (!m_bAPIEnd) return step;
            SetUpBanner();
            return Step::BringIn_Init;
        case Step::BringIn_Init:
            // The list opens by default: without a stored value GetInt gives 1. Dismiss_Init
            // stores how the player left it.
            if (m_scrGateList && Preferences::GetInt(sc_strGateListDispKey, 1) > 0) m_scrGateList->Open(nullptr);
            SetActive(true);
            for (const Handle<AnimationController>& anim : m_scrAnimAry)
                if (anim) anim->PlayInAnimation();
            m_bIconDisp = false;
            PlaySound(eSoundID::system_005);
            return Step::BringIn_Wait;
        case Step::BringIn_Wait:
            for (const Handle<AnimationController>& anim : m_scrAnimAry)
                if (anim && !anim->IsInAnimationEnd()) return step;
            // Reads and clears the remembered key press. It is handled before the offer of online
            // play, so closing this early leaves the offer's key unwritten and the offer is made
            // at a later opening.
            if (std::exchange(m_bBackWhileBringingIn, false)) {
                m_eButton = eButton::Back;
                return Step::Dismiss_Init;
            }
            // At home, once the chapter is done, the checks run on the first opening as the offer,
            // and again on each opening in online mode. m_eButton is still EnumMax here, which
            // later tells AssetCheck not to switch the mode.
            if (IsUnlockMultiTiming() && (m_bMultiMode || !Preferences::HasKey(sc_strExpedOnlineKey))) {
                Preferences::SetInt(sc_strExpedOnlineKey, 1);
                return Step::DeviceCheck;
            }
            return Step::Control_Init;
        case Step::DeviceCheck: return DeviceCheck();
        case Step::DeviceCheck_Wait: return IsDeviceDialogGone() ? Step::Control_Init : step;
        case Step::AssetCheck: return AssetCheck();
        case Step::AssetDL_Init: AssetDL_Init(); return Step::AssetDL_Wait;
        case Step::AssetDL_Wait: return AssetDL_Wait();
        case Step::Control_Init: Control_Init(); return Step::Control_Wait;
        case Step::Control_Wait: {
            if (System_PinchManager::IsExist() && System_PinchManager::Instance()->IsPinch()) {
                // Ratio of the fingers' distance to that at the start of the pinch: above 1.1 they
                // have spread, below 0.9 they have closed, and between the two nothing happens.
                const float r = System_PinchManager::Instance()->GetPinchPer_Began();
                // A pinch on past the scale it reached starts counting again from where the fingers are.
                const Handle<System_PinchManager> pinch = System_PinchManager::Instance();
                // Without the reset, fingers spread to 1.5 in the close view would have to come
                // back below 0.9 of the starting distance before the map zoomed out. With it,
                // closing them by a little over a tenth from where they are is enough.
                if (r > 1.1f) {
                    if (m_eMapScale == eMapScale::OverAll)
                        m_ePinch = ePinch::Out;
                    else
                        pinch->ResetBeganDist();
                }
                if (r < 0.9f) {
                    if (m_eMapScale == eMapScale::Part)
                        m_ePinch = ePinch::In;
                    else
                        pinch->ResetBeganDist();
                }
            }
            if (m_ePinch == ePinch::None && m_eButton == eButton::EnumMax) return step;
            // The zoom button has no direction of its own, so it takes the one leading away from
            // the present scale.
            if (m_eButton == eButton::Pinch) m_ePinch = m_eMapScale == eMapScale::Part ? ePinch::In : ePinch::Out;
            return ControlNext();
        }
        case Step::Pinch_Init:
            if (m_ePinch == ePinch::Out) {
                m_eMapScale = eMapScale::Part;
                PlaySound(eSoundID::system_005);
            } else {
                m_eMapScale = eMapScale::OverAll;
                PlaySound(eSoundID::system_003);
                UpdateGateNameActive();  // the names go at once; coming closer they come back as the zoom starts
            }
            m_fZoomSec = 0;
            m_bIconDisp = false;
            if (m_goMapContent) {
                // The zoom starts from the scale and position the content has now, so it begins
                // without a jump.
                m_fZoomFromScale = m_goMapContent->LocalScale().x;
                m_v3ZoomFromPos = m_goMapContent->LocalPosition();
            }
            return Step::Pinch_Wait;
        case Step::Pinch_Wait: {
            // Unscaled time, so the zoom keeps its length when the game's time is slowed or
            // stopped.
            m_fZoomSec += Time::UnscaledDelta();
            const float t = std::clamp(m_fZoomSec / kZoomSec, 0.0f, 1.0f);
            const bool close = m_eMapScale == eMapScale::Part;
            if (m_goMapContent) {
                const float to = close ? kPartScale : kOverAllScale;
                // Linear between the two scales. Going out, after 0.15 of 0.3 seconds t is 0.5 and
                // the scale 0.8 - 0.25 * 0.5 = 0.675.
                m_goMapContent->SetLocalScale(Vec3(m_fZoomFromScale + (to - m_fZoomFromScale) * t));
                // Out to the whole map it comes back to the middle; in, it stays where it was.
                if (!close) m_goMapContent->SetLocalPosition(m_v3ZoomFromPos * (1 - t));
            }
            // m_bIconDisp makes this happen once per zoom: Pinch_Init cleared it, and the first
            // update with some progress sets it and brings the names back.
            if (close && t > 0 && !m_bIconDisp) {
                m_bIconDisp = true;
                UpdateGateNameActive();
            }
            if (t < 1) return step;
            if (m_scrMagnify) m_scrMagnify->sprite = kMagnify[static_cast<int>(m_eMapScale)];
            return Step::Control_Init;
        }
        case Step::ModeChange_Init: ModeChange(!m_bMultiMode); return Step::ModeChange_Wait;
        case Step::ModeChange_Wait: return m_bAPIEnd ? Step::Control_Init : step;
        case Step::CreateFriendRoom_Init:
            // Friends-only rooms belong to online play, so choosing one in single play goes on to
            // ModeChange_Init and turns online play on. Going back to open rooms leaves the mode
            // as it is.
            FriendRoomChange(m_ePrivateRoom == EPrivateRoom::All ? EPrivateRoom::Friend : EPrivateRoom::All);
            return m_ePrivateRoom == EPrivateRoom::Friend && !m_bMultiMode ? Step::ModeChange_Init : Step::Control_Init;
        case Step::GateList_Init:
            // One button for both directions. The machine does not wait for the slide, so the map
            // takes input again soon after.
            if (m_scrGateList) {
                if (m_scrGateList->IsOpen())
                    m_scrGateList->Close(false);
                else
                    m_scrGateList->Open(nullptr);
            }
            return Step::GateList_Wait;
        case Step::GateList_Wait: return Step::Control_Init;
        case Step::QuestList_Init:
            // Created at the first use and kept in m_scrQuestList; later openings only initialise
            // it again.
            if (!m_scrQuestList)
                m_scrQuestList = Util::InstantiateInChildren<QuestOrderListWindow>(
                    Resources::LoadTemplate("UI/UI_Quest/UI_QuestRunning_Wid"), Object(), false, false, true);
            m_scrQuestList->Init(List<Ref<QuestDetail>>(GameStateManager::Instance()->sQuestStatusList),
                                 {this, &Game_UI_GateMap::OnQuestClose}, false, true);
            return Step::QuestList_Wait;
        case Step::QuestList_Wait: return Step::Control_Init;
        case Step::MakeSure_Init: MakeSure_Init(); return Step::MakeSure_Wait;
        case Step::MakeSure_Wait: return MakeSure_Wait();
        case Step::Adventure_Init:
            ADVManager::Instance()->Load(m_eADV == eADV::RuckMax ? "full_ruck" : "full_container");
            return Step::Adventure_Wait;
        case Step::Adventure_Wait: return ADVManager::Instance()->IsEnd() ? Step::Dismiss_Init : step;
        case Step::FadeIn_Init:
            // The steps reach this point from a confirmed destination, so the fade starts here.
            // FadeIn_Wait lets a warp pass without waiting for the black screen, and the map
            // slides out while the fade runs.
            if (m_eButton == eButton::WarpPoint) LoadingManager::Enable(0.5f);
            return Step::FadeIn_Wait;
        case Step::FadeIn_Wait:
            return LoadingManager::IsBlackOut() || m_eButton == eButton::WarpPoint ? Step::Dismiss_Init : step;
        case Step::Dismiss_Init:
            if (m_scrGateList) {
                // Stored before Close, since afterwards the list might no longer count as open and
                // the player's preference would be lost.
                Preferences::SetInt(sc_strGateListDispKey, m_scrGateList->IsOpen() ? 1 : 0);
                Preferences::Save();
                m_scrGateList->Close(false);
            }
            for (const Handle<AnimationController>& anim : m_scrAnimAry)
                if (anim) anim->PlayOutAnimation();
            m_bIconDisp = true;
            PlaySound(eSoundID::system_003);
            return Step::Dismiss_Wait;
        case Step::Dismiss_Wait:
            for (const Handle<AnimationController>& anim : m_scrAnimAry)
                if (anim && !anim->IsOutAnimationEnd()) return step;
            // The list has its own slide and may outlast the other animations. The layers go only
            // when both are finished.
            if (m_scrGateList && m_scrGateList->IsOpen()) return step;
            ShowLayers(false);
            return Step::Finish;
        case Step::Finish: Finish(); return Step::Wait;
    }
    return step;
}

// Ends an opening for both the normal close and ForceExit. The built objects are removed, the
// callback is told the result, and the map is disarmed and hidden.
void Game_UI_GateMap::Finish() {
    if (m_scrWarpPointMng) m_scrWarpPointMng->KillChild();
    if (m_scrAreaNameMng) m_scrAreaNameMng->KillChild();
    if (m_scrFacilityMng) m_scrFacilityMng->KillChild();
    if (m_scrGateList) {
        m_scrGateList->KillChild();
        m_scrGateList->Close(true);
    }
    // The member is emptied before the call, so the callback cannot be called twice for one
    // opening.
    const GateMapCallback callback = m_dEndCallback;
    m_dEndCallback = nullptr;
    // The callback must not call Init on this map: the lines after it clear m_bUpdateOK, hide the
    // map and turn multi-touch off, which would undo the new opening. The first argument is true
    // only for a confirmed destination.
    if (callback)
        callback(m_eButton == eButton::WarpPoint, m_bMultiMode, m_iReqArea, m_iReqStage, m_iReqSpawnNo, m_ePrivateRoom,
                 m_bStoreMulti);
    m_bUpdateOK = false;
    SetActive(false);
    System_InputManager::SetMultiTouch(false);
}

// ---- The unlocked gates

// A refused reply, or one without a gate list, leaves the gates the field knows.
void Game_UI_GateMap::OnAPI_GateInfo(Ref<ResponseDataCommon> res) {
    m_bAPIEnd = true;
    if (!res || res->ERR != 0) return;
    if (res->GT) Game_MA_GateManager::UpdateGateList(res->GT);
    // The limits are checked at home only; in the field MakeSure_Init looks at the ruck when a
    // destination is picked.
    if (System_MenuManager::IsField()) return;
    const Ref<InventoryList::Info> info = InfoOf(res->INV);
    if (!info) return;
    // The container comes first, so when both are over their limits the container's scene is the
    // one that plays.
    if (IsOver(info->CON))
        m_eADV = eADV::ContainerMax;
    else if (IsOver(info->RCK))
        m_eADV = eADV::RuckMax;
}

// ---- Offering online play

// An unsupported device is told so and goes back to the map; any other goes on to the extra data.
Step Game_UI_GateMap::DeviceCheck() {
    if (!GameDefine::IsUnsupportedDevice()) return Step::AssetCheck;
    m_scrUnsupportedDevice = DialogUnsupportedDevice::Create();
    m_scrUnsupportedDevice->Init(nullptr);
    return Step::DeviceCheck_Wait;
}

bool Game_UI_GateMap::IsDeviceDialogGone() const {
    // Both have to be gone: the notice of this class and whatever common dialog may be on screen.
    return !m_scrUnsupportedDevice && !DialogCommon::IsDisp();
}

Step Game_UI_GateMap::AssetCheck() const {
    if (!GameDefine::IsAllAssetDL()) return Step::AssetDL_Init;
    // m_eButton tells the two ways in apart. After a tap on the mode button the mode changes now;
    // after the offer at opening the map goes back to waiting.
    return m_eButton == eButton::ModeChange ? Step::ModeChange_Init : Step::Control_Init;
}

// Starts the download window. m_scrAssetDLer doubles as the sign that it is running: OnEndAssetDL
// empties it, and AssetDL_Wait watches for that.
void Game_UI_GateMap::AssetDL_Init() {
    // Set to false beforehand, so an earlier success cannot be taken for this one.
    m_bSuccessAssetDL = false;
    m_scrAssetDLer = AllAssetDownloadManager::Create(Object());
    m_scrAssetDLer->Init(kOnlineDownload, AssetBundleManager::GetRequireList(), {this, &Game_UI_GateMap::OnEndAssetDL});
}

void Game_UI_GateMap::OnEndAssetDL(bool bSuccess) {
    m_bSuccessAssetDL = bSuccess;
    m_scrAssetDLer = nullptr;
}

// Once the window and its last message are gone: online play if the player asked for it and the data came, else
// back to the map, which then stays in single play.
Step Game_UI_GateMap::AssetDL_Wait() const {
    if (m_scrAssetDLer || DialogCommon::IsDisp()) return Step::AssetDL_Wait;
    return m_bSuccessAssetDL && m_eButton == eButton::ModeChange ? Step::ModeChange_Init : Step::Control_Init;
}

// Runs at each return to waiting for input. It clears the last choice, so steps that need
// m_eButton, such as AssetDL_Wait, have to read it before coming here.
void Game_UI_GateMap::Control_Init() {
    m_eButton = eButton::EnumMax;
    m_ePinch = ePinch::None;
    // Restarts the pinch's count, so fingers still down from the last zoom do not set off the next
    // one immediately.
    if (System_PinchManager::IsExist()) System_PinchManager::Instance()->ResetBeganDist();
    if (m_scrGateList) m_scrGateList->ClearClickedButton();
    // Starting the lesson turns online play on by itself. ForceSingleWhileOffline below leaves
    // that alone, since a running lesson counts as ready; in other cases it puts back a mode that
    // is not available.
    if (GameDefine::IsAllAssetDL() && IsUnlockMultiTiming() &&
        TutorialManager::Instance()->ExecTutorial(eTutorial::First_Unlock_MultiPlay))
        ModeChange(true);
    UpdateOnlineButtons();
    ForceSingleWhileOffline();
}

// ---- The banner

List<Ref<ShopBanner>> Game_UI_GateMap::MapBanners(const List<Ref<ShopBanner>>& banners) {
    // Keeps banners with at least one map attribute and drops null entries, so SetUpBanner can use
    // the first one without a null check.
    return banners.FindAll(
        [](const Ref<ShopBanner>& banner) { return banner && banner->ATTRS.Exists(&IsMapAttribute); });
}

// A refused reply, or one without banners, leaves the banner hidden.
void Game_UI_GateMap::OnAPI_BannerInfo(Ref<BannerInfoResponse> res) {
    // Emptied first, so a failed reply does not leave the banner of the previous opening on show.
    m_clsBannerList = List<Ref<ShopBanner>>::Empty();
    m_bAPIEnd = true;
    if (res && res->ERR == 0 && res->API) m_clsBannerList = MapBanners(res->API->bannerList);
}

// The first banner shows once the chapters are open; it leads to the area of its first map attribute.
void Game_UI_GateMap::SetUpBanner() {
    if (!m_scrBanner) return;
    const bool shown = !m_clsBannerList.empty() && (Tutorial::IsDone(eTutorial::First_UnlockChapter) ||
                                                    Preferences::HasKey(GameDefine::sKEY_IGNORE_TUTORIAL));
    m_scrBanner->SetActive(shown);
    if (!shown) return;
    const Ref<ShopBanner>& banner = m_clsBannerList[0];
    m_scrBanner->SetTexture(banner->IMG);
    // Locked until an area is found below; without a known area the banner is only a picture.
    m_scrBanner->SetButtonEnable(false);
    m_scrBanner->SetActiveEffect(GameStateManager::Instance()->IsOrderAdventQuest());
    // A banner whose area the tables do not know stays untappable rather than lead nowhere.
    if (const Ref<ShopBanner::Attribute> map = banner->ATTRS.Find(&IsMapAttribute))
        m_scrBanner->SetButtonEnable(m_scrBanner->SetArea(map->ID));
}

// ---- Confirming a destination

std::string Game_UI_GateMap::MakeSureText(bool academy, bool inField, const std::string& gateName) {
    if (academy) return kAcademyQuestion;
    if (inField) return "現在の部屋を抜けて、\n「" + gateName + "」に移動しますか？";
    return "「" + gateName + "」に移動しますか？";
}

// Decides whether travel needs a question, a refusal or neither. Whichever way is taken ends with
// m_bDialogEnd true and a result in m_eDialogResult, which MakeSure_Wait polls.
void Game_UI_GateMap::MakeSure_Init() {
    const bool academy = m_iReqArea == Game_MA_GateManager::sc_iAcademyAreaId;
    const bool inField = System_MenuManager::IsField();
    // Cleared before a dialog is made; a leftover true would let MakeSure_Wait act on the previous
    // answer.
    m_bDialogEnd = false;
    if (academy && inField && !Tutorial::IsDone(eTutorial::Main04_Battle011)) {
        DialogCommon::CreateOKDialog(kLessonUnderWay,
                                     {this, [this](EButtonKind) { OnMakeSureEnd(EButtonKind::eCANCEL); }});
        return;
    }
    if (!academy && inField) {
        const bool sameArea = m_iReqArea == Game_MA_GateManager::s_iLatestAreaId;
        const bool sameMode = m_bMultiMode == PhotonView_MultiPlay::IsMultiMode();
        // Moving within the same area in the same mode is allowed with an overfull ruck. A change
        // of area or mode is refused, and the academy does not come through here, so it stays
        // reachable.
        if ((!sameArea || !sameMode) && IsRuckFull()) {
            DialogCommon::CreateDialog(kRuckFull, {this, [this](EButtonKind) { OnMakeSureEnd(EButtonKind::eCANCEL); }});
            return;
        }
        // No question for a gate of the same area, nor when the present room is a single one. The
        // answer is filled in directly. From an online room to another area the question appears,
        // as the player would leave the others.
        if (sameArea || !PhotonView_MultiPlay::IsMultiMode()) {
            m_bDialogEnd = true;
            m_eDialogResult = EButtonKind::eDECIDE;
            return;
        }
    }
    std::string text = MakeSureText(academy, inField, m_strGateName);
    const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(m_iReqArea) : nullptr;
    // Set only when the area's kind and the current mode disagree. An online-only area chosen in
    // single play adds a line naming the online mode; chosen in online play, it gets just the
    // plain question.
    const char* only = nullptr;
    if (area && area->eMultiKind == eAreaMulti::Multi && !m_bMultiMode) only = "みんなで";
    if (area && area->eMultiKind == eAreaMulti::Single && m_bMultiMode) only = "ひとりで";
    if (only) {
        const std::string word = Util::MakeColorText(only, m_cMultiNotifyColor);
        text += "\n\n「" + m_strGateName + "」は\n『" + word + "』でのみ参加可能です\n\n『" + word +
                "』に切り替えて\n移動しますか？";
    }
    DialogCommon::CreateYesNODialog(text, {this, &Game_UI_GateMap::OnMakeSureEnd});
}

void Game_UI_GateMap::OnMakeSureEnd(EButtonKind result) {
    m_eDialogResult = result;
    m_bDialogEnd = true;
}

Step Game_UI_GateMap::MakeSure_Wait() {
    if (!m_bDialogEnd) return Step::MakeSure_Wait;
    if (m_eDialogResult != EButtonKind::eDECIDE) return Step::Control_Init;
    const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(m_iReqArea) : nullptr;
    // An area missing from the tables imposes no mode, so the journey goes on with the current
    // one.
    if (!area) return Step::FadeIn_Init;
    if (area->eMultiKind == eAreaMulti::Multi || area->eMultiKind == eAreaMulti::Single) {
        // The travel is dropped; the map goes back to waiting once the notice has gone.
        if (area->eMultiKind == eAreaMulti::Multi && GameDefine::IsUnsupportedDevice()) return DeviceCheck();
        // The player's own choice is stored before ModeChange overwrites it. In single play with
        // an online-only area, single play is stored, then the callback reports online play with
        // storeMulti false. This happens even when the mode already fits.
        Game_MA_GateManager::StoreMultiStatus(m_bMultiMode, m_ePrivateRoom);
        ModeChange(area->eMultiKind == eAreaMulti::Multi);
        m_bStoreMulti = false;
    }
    return Step::FadeIn_Init;
}

// ---- Buttons of the map

void Game_UI_GateMap_Button::DecideButton() {
    NGUI_ClickButton::DecideButton();
    // Carries no destination, hence the zeros and the empty name. With no map in existence the tap
    // has no further effect.
    if (Game_UI_GateMap::IsExist()) Game_UI_GateMap::Instance()->ClickedButton(m_eButton, 0, 0, 0, "");
}

// Has to be called before the button can be tapped, as DecideButton passes these values on
// unchanged. The name is the one shown in the confirmation.
void Game_UI_GateMap_GateButton_Base::SetInfo(int iArea, int iStage, int iSpawnNo, const std::string& strGateName) {
    m_iArea = iArea;
    m_iStage = iStage;
    m_iSpawnNo = iSpawnNo;
    m_strDialogName = strGateName;
}

void Game_UI_GateMap_GateButton_Base::DecideButton() {
    NGUI_ClickButton::DecideButton();
    if (Game_UI_GateMap::IsExist())
        Game_UI_GateMap::Instance()->ClickedButton(Game_UI_GateMap::eButton::WarpPoint, m_iArea, m_iStage, m_iSpawnNo,
                                                   m_strDialogName);
}

// ---- The HUD's button

bool Game_UI_GateMap_OpenButton::IsOpenOK() const {
    // Refuses while the map is already up. Without a player character it may open; with one, the
    // field has to exist and allow a battle.
    if (isOpen) return false;
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    return !Game_Chara_MA_Player::GetInst() || (field && field->IsBattleOK(false));
}

void Game_UI_GateMap_OpenButton::OnEnable_Sub() {
    // Done on enabling as well as late in the frame, so the button does not show an outdated state
    // until the first OnLateUpdate.
    ShowWhetherTheMapOpens();
    if (m_targetUIButton) m_targetUIButton->SnapLook();
}

// Late, once the field has moved on this frame.
void Game_UI_GateMap_OpenButton::OnLateUpdate() {
    ShowWhetherTheMapOpens();
}

void Game_UI_GateMap_OpenButton::ShowWhetherTheMapOpens() {
    // While the map is up it covers the button, which keeps its look for when the map closes.
    if (m_targetUIButton && !isOpen) m_targetUIButton->interactable = IsOpenOK();
}

void Game_UI_GateMap_OpenButton::DecideButton() {
    // Asked again at the tap, because the field may have changed since the look was last
    // refreshed.
    if (!IsOpenOK()) return;
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (player) player->ForceAddPos(0);
    Game_UI_GateMap::Instance()->Init({this, &Game_UI_GateMap_OpenButton::OnFinishedGateUI});
    // May follow Init because Init does not call the callback; that comes from Finish in an update
    // of the map, so it cannot be overwritten here.
    isOpen = true;
    PlaySound(eSoundID::system_001);
}

// Receives the map's result. The button is released in either case, and travel follows only when
// isJump is true; otherwise the remaining values are ignored.
void Game_UI_GateMap_OpenButton::OnFinishedGateUI(bool isJump, bool isMulti, int area, int stage, int spawnNo,
                                                  EPrivateRoom ePrivateRoom, bool storeMulti) {
    isOpen = false;
    if (!isJump) return;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (PhotonView_MultiPlay::IsEnabled() && own) own->SetInvisibleTime(2);
    PlaySound(eSoundID::menu_002);
    // Leaving a dungeon hands over the destination and the mode in one call. The return keeps the
    // ordinary jump from being requested on top of it.
    if (PhotonView_MultiPlay::IsEnabled() && own && own->IsDungeon()) {
        PhotonView_MultiPlay::ExitDungeon(area, stage, spawnNo, isMulti, storeMulti);
        return;
    }
    // The mode and the kind of room are set before the jump is requested, so they are in place
    // when it is.
    Game_MA_GateManager::SetMultiRequest(isMulti, ePrivateRoom, storeMulti);
    Game_MA_GateManager::RequestJump(area, stage, spawnNo);
}
