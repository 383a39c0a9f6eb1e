/*
 * Keeps one bar for each player in the room and opens a player's profile from it. UpdateList
 * matches the bars to the given records, and OnUpdate swaps them between two views on one timer. A
 * tap goes through OnBarDetail to DispDetail, which locks movement, asks for the profile and opens
 * the window; however that ends, RestoreMove must put the flag back as it was. The player's own
 * profile needs one server reply, another's also waits for data requested through the room.
 */
#include "game/hud/chara_info_bar_manager.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "game/alchemy/free_alter_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_input_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/chara_info_bar.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/messages/social/friends.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_profile.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/replies.h"
#include "game/social/player_detail_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/dialog_common.h"

COMPONENT(CharaInfoBarManager, Component, FIELDS(m_scrTable, m_goBarPrefab))

namespace {

void StopAvatar() {
    if (const Handle<System_InputManager> input = System_InputManager::GetInst()) input->SetIgnoreAllTouch();
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) player->ForceAddPos(0);
}

}  // namespace

void CharaInfoBarManager::OnWake() {
    s_Instance = this;
    m_bInited = false;
}

void CharaInfoBarManager::OnDestroy() {
    // Cleared only by the registered manager, so one that woke later keeps its place.
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

Handle<CharaInfoBar> CharaInfoBarManager::Bar(int playerId) const {
    const auto found = m_scrBarDic.find(playerId);
    return found == m_scrBarDic.end() ? nullptr : found->second;
}

void CharaInfoBarManager::UpdateList(const OrderedMap<int, Ref<MultiPlay_CharaData>>& charaList) {
    bool changed = false;
    // Marks are cleared first and set again for each record that passes the checks below; a bar
    // left unmarked, such as that of a player who turned inactive, is removed at the end.
    for (auto& [id, bar] : m_scrBarDic)
        if (bar) bar->SetRef(false);
    for (const auto& [key, chara] : charaList) {
        if (!chara || chara->ID() < 1 || !chara->IsActive() || !chara->HasPlace()) continue;
        Handle<CharaInfoBar> bar = Bar(chara->ID());
        if (!bar && m_goBarPrefab) {
            const Handle<SceneObject> made = Instantiate(m_goBarPrefab, m_scrTable ? m_scrTable->Object() : Object());
            made->SetActive(false);
            // The table sorts by name, hence the eight digits: 9 becomes 00000009 and stands
            // before 00000010, where plain 10 would come before 9. The owner gets 0 and so comes
            // first.
            made->SetName(fmt::format("{:08d}", chara->IsOwner() ? 0 : chara->ID()));
            bar = made->Get<CharaInfoBar>();
            m_scrBarDic[chara->ID()] = bar;
            changed = true;
        }
        if (!bar) continue;
        // Until the first pass is over, the whole bar is forced to fill. m_iModeNow gives a new
        // bar the view the others are on.
        bar->UpdateData(chara, !m_bInited, m_iModeNow);
        if (!bar->Object()->IsActive()) bar->Object()->SetActive(true);
        bar->SetRef(true);
    }
    for (auto it = m_scrBarDic.begin(); it != m_scrBarDic.end();) {
        if (it->second && it->second->IsRef()) {
            ++it;
            continue;
        }
        if (it->second) {
            // Taken out of the table before it is destroyed, so the layout below does not count
            // it.
            it->second->Object()->SetParent(nullptr);
            Destroy(it->second->Object());
        }
        it = m_scrBarDic.erase(it);
        changed = true;
    }
    if (changed && m_scrTable) {
        m_scrTable->sortByName = true;
        m_scrTable->LayOut();
    }
    m_bInited = true;
}

void CharaInfoBarManager::OnUpdate() {
    m_fWaitTime += Time::Delta();
    // Each view has its own display time, looked up by the view shown now; the index goes 0, 1, 0.
    if (m_fWaitTime < sr_fModeDispTime[static_cast<size_t>(m_iModeNow)]) return;
    m_iModeNow = (m_iModeNow + 1) % 2;
    for (auto& [id, bar] : m_scrBarDic)
        if (bar) bar->ChangeMode(m_iModeNow, false);
    m_fWaitTime = 0;
}

void CharaInfoBarManager::OnBarDetail(int playerId, int64_t userId) {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    // The battle check needs both avatar and field; without a field DispDetail refuses the tap
    // itself.
    if (Game_Chara_MA_Player::GetInst() && field && !field->IsBattleOK(false)) return;
    DispDetail(playerId, userId);
}

void CharaInfoBarManager::RestoreMove(bool saveMoveFlag) {
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(saveMoveFlag);
}

Handle<SceneObject> CharaInfoBarManager::WindowRoot() const {
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) return hud->Object();
    return nullptr;
}

void CharaInfoBarManager::DispDetail(int playerId, int64_t userId) {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    // One request at a time, and none during a tutorial, another network call, a movement lock or
    // a forced walk.
    if (IsProfileRequest() || TutorialManager::Instance()->IsExec() || NetworkManager::IsExec() || !field ||
        !field->IsMoveOK() || (player && player->GetNowAction() == Game_Chara_MA_Player::eActionKind::ForceWalk))
        return;
    // The old flag is remembered and handed to each later step, so that the end brings back the
    // former state instead of simply allowing movement.
    const bool saved = field->GetMoveOKFlag();
    field->SetMoveOKFlag(false);
    StopAvatar();
    if (playerId != PhotonView_MultiPlay::PlayerID()) {
        m_profileRequest = StartRoutine(RequestOthersProfile(playerId, userId, saved));
        return;
    }
    m_bOwnProfileRequest = true;
    // The reply may arrive after this method has returned, so saved is captured by value.
    NetworkManager::GetMyProfile({this, [this, saved](Ref<ProfileInfoResponse> res) {
                                      m_bOwnProfileRequest = false;
                                      // A reply without the profile is refused like an error.
                                      if (res->ERR != 0 || !res->API || !Game_UI_Common::IsExist()) {
                                          RestoreMove(saved);
                                          return;
                                      }
                                      if (!m_scrDetailWindow)
                                          m_scrDetailWindow =
                                              PlayerDetailManager::Create(Game_UI_Common::Instance()->Object());
                                      m_scrDetailWindow->Init(res->API, {this, [this, saved] { RestoreMove(saved); }});
                                  }});
}

Routine CharaInfoBarManager::RequestOthersProfile(int playerId, int64_t userId, bool saveMoveFlag) {
    Ref<FriendProfileResponse> reply;
    bool answered = false;
    // The handler writes into locals of the routine, which live on in its frame while the loop
    // below waits.
    NetworkManager::FriendProfile(userId, {this, [&reply, &answered](Ref<FriendProfileResponse> res) {
                                               reply = res;
                                               answered = true;
                                           }});
    while (!answered) co_await NextFrame{};
    if (!reply || reply->ERR != 0 || !reply->API) {
        // A failed reply unlocks movement, marks the request as done and drops what is held for
        // the player; each early way out has to do all three.
        RestoreMove(saveMoveFlag);
        m_profileRequest = nullptr;
        MultiPlayProfile::Remove(playerId);
        co_return;
    }
    PhotonView_MultiPlay::Send_RequestProfile(playerId, PhotonView_MultiPlay::PlayerID());
    float waited = 0;
    // Running out of kProfileWait is no failure: the window then opens with whatever Get returns.
    // The icon is not asked for while a dialog is up.
    while (!MultiPlayProfile::Has(playerId) && waited <= kProfileWait) {
        if (!DialogCommon::IsDisp()) ConnectingIcon::DispRequest("Syncing");
        waited += Time::Delta();
        co_await NextFrame{};
    }
    const Ref<MultiPlayProfile::Profile> profile = MultiPlayProfile::Get(playerId);
    if (!m_scrDetailWindow && WindowRoot()) m_scrDetailWindow = PlayerDetailManager::Create(WindowRoot());
    if (!m_scrDetailWindow) {
        // Without a window to open, the request ends here, or the field would stay locked.
        RestoreMove(saveMoveFlag);
        m_profileRequest = nullptr;
        MultiPlayProfile::Remove(playerId);
        co_return;
    }
    const Ref<FriendDetail> detail = reply->API;
    // The routine ends after this call, but m_profileRequest stays set and movement locked until
    // the window calls the handler.
    m_scrDetailWindow->Init(detail, profile,
                            {this, [this, detail, playerId, saveMoveFlag](int mute, int relation) {
                                 // The friend list and the field name are touched only if mute or
                                 // relation differs from the reply. The new values go into detail
                                 // first, because the friend list is updated from it.
                                 if (mute != detail->IGN || relation != static_cast<int>(detail->FRD)) {
                                     detail->IGN = mute;
                                     detail->FRD = static_cast<EFriendState>(relation);
                                     const Ref<FriendList>& friends = GameStateManager::Instance()->sFriend;
                                     if (friends) {
                                         auto recent = List<int64_t>::Empty();
                                         for (const Ref<FriendData>& row : friends->Get(EFriendState::eSTRANGER))
                                             if (row) recent.Add(row->UID);
                                         friends->Update(*detail, recent);
                                     }
                                     PhotonView_MultiPlay::UpdateFieldName();
                                 }
                                 RestoreMove(saveMoveFlag);
                                 m_profileRequest = nullptr;
                                 MultiPlayProfile::Remove(playerId);
                             }});
}

void CharaInfoBarManager::JoinAlchemy(const Ref<MultiPlay_CharaData>& chara) {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    // IsAlchemy is asked again because the synthesis may have ended since the button was shown.
    if (!chara || TutorialManager::Instance()->IsExec() || NetworkManager::IsExec() || !field ||
        !field->IsBattleOK(false) || !chara->IsAlchemy())
        return;
    Log::Info("{}さんの錬金に参加", std::string(chara->DispName()));
    FreeAlterManager::Open(chara->ID());
}
