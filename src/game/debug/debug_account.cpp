#include "game/debug/debug_account.h"

#include <fmt/format.h>

#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "game/assets/master/master_data.h"
#include "game/core/util/game_define.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/response.h"
#include "game/platform/orv_manager.h"
#include "game/ui/dialog_common.h"

COMPONENT(DebugLogin, Component)
COMPONENT(DebugLogout, Component, FIELDS(m_sUserID), METHODS(OnStartButton, OnUserDelete))
COMPONENT(DebugUserDelete, Component, FIELDS(m_sUserID), METHODS(OnStartButton))
COMPONENT(DebugStart2, Component, FIELDS(m_sUserID, m_sGUID), METHODS(OnStartButton))
COMPONENT(DebugStartButton, Component, FIELDS(m_sButton, m_sGUID, m_sID, m_sCOM))
COMPONENT(DebugStart, Component, FIELDS(m_trRoot, m_goPrefab))
COMPONENT(DebugManagerBattle, Component)
COMPONENT(DebugManagerTemp, Component)

namespace {

constexpr const char* kTitleScene = "Title";

// Waits while the request queue is busy.
Routine WaitForQueue() {
    while (NetworkManager::IsExec()) co_await NextFrame{};
}

void ShowStoredUser(const Handle<Label>& label) {
    if (label) label->text = Preferences::GetString(GameDefine::sKEY_USERID);
}

}  // namespace

void DebugLogin::OnStart() {
    StartRoutine(Login());
}

// No step passes a callback: the request layer handles a failure alone, and the routine goes on once the queue is
// empty.
Routine DebugLogin::Login() {
    NetworkManager::ServerInfo(nullptr);
    co_await WaitForQueue();
    NetworkManager::ServerStatus(nullptr);
    co_await WaitForQueue();
    if (const Handle<ORVManager> orv = ORVManager::GetInstance()) {
        orv->Login();
        while (orv && orv->IsInProcess) co_await NextFrame{};
    }
    NetworkManager::AuthTicket(nullptr);
    co_await WaitForQueue();
    if (!Preferences::HasKey(GameDefine::sKEY_USERID))
        NetworkManager::UserCreate(Text(Settings::Get("debug_user_name")), eRaceKind::Human_Male, nullptr);
    NetworkManager::Login(nullptr);
    co_await WaitForQueue();
    MasterData::LoadLocalAssetBundle();
    MasterData::LoadAssetBundle();
    NetworkManager::HomeEnter(nullptr);
}

void DebugLogout::OnWake() {
    ShowStoredUser(m_sUserID);
}

void DebugLogout::OnStartButton() {
    NetworkManager::Logout({this, [](Ref<ResponseDataCommon> reply) {
                                if (reply && reply->ERR == 0) DialogCommon::CreateOKDialog("ログアウトしました");
                            }});
}

void DebugLogout::OnUserDelete() {
    Preferences::DeleteAll();
    Preferences::Save();
    DialogCommon::CreateOKDialog("ユーザを削除しました");
}

void DebugUserDelete::OnWake() {
    ShowStoredUser(m_sUserID);
}

void DebugUserDelete::OnStartButton() {
    NetworkManager::Logout({this, [](Ref<ResponseDataCommon> reply) {
                                if (!reply || reply->ERR != 0) return;
                                Preferences::DeleteKey(GameDefine::sKEY_USERID);
                                Preferences::DeleteKey(GameDefine::sKEY_UUID);
                                Preferences::DeleteKey(GameDefine::sKEY_USERNAME);
                                DialogCommon::CreateOKDialog("削除しました");
                            }});
}

void DebugStart2::OnWake() {
    if (m_sUserID) m_sUserID->SetValue(Preferences::GetString(GameDefine::sKEY_USERID), Notify::No);
    if (m_sGUID) m_sGUID->SetValue(Preferences::GetString(GameDefine::sKEY_UUID), Notify::No);
}

void DebugStart2::OnStartButton() {
    Preferences::SetString(GameDefine::sKEY_USERID, m_sUserID ? m_sUserID->Value() : std::string());
    Preferences::SetString(GameDefine::sKEY_UUID, m_sGUID ? m_sGUID->Value() : std::string());
    Scenes::Load(kTitleScene);
}

void DebugStartButton::Init(std::string userName, std::string id, std::string guid, std::string com) {
    if (m_sButton) m_sButton->text = fmt::format("{0} ( ID : {1} )", userName, id);
    m_sGUID = std::move(guid);
    m_sID = std::move(id);
    m_sCOM = std::move(com);
}
