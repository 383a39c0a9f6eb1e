/*
 * Runs the queue of server requests, one exchange at a time. Regist sets the notice flags and
 * queues, Request starts Exec when nothing runs, and ConnectFinish either moves on to the next
 * request or drops them all after a fatal reply. A set m_sReq marks a running exchange and is what
 * holds back a second one.
 */
#include "game/net/api/network_manager.h"

#include "engine/scene/component_type.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/net/api/api_base.h"
#include "game/net/api/network_request.h"
#include "game/ui/dialog_common.h"

COMPONENT(NetworkManager, Component)

Handle<NetworkManager> NetworkManager::Instance() {
    // OnWake of the new component sets s_sInstance, which the return below relies on.
    if (!s_sInstance || s_sInstance->IsBeingDestroyed()) SceneObject::Create("NetworkManager")->Add<NetworkManager>();
    return s_sInstance;
}

void NetworkManager::Regist(Ref<APIBase> api, bool autoDispPop, bool autoDispAcheive) {
    // Combined by AND, so a request that has switched its notices off keeps them off even when
    // true is passed.
    api->m_bAutoDispPop &= autoDispPop;
    api->m_bAutoDispQuestAcheive &= autoDispAcheive;
    Instance()->Add(std::move(api));
}

void NetworkManager::Add(Ref<APIBase> api) {
    const APIBase& request = *api;
    Log::Info("通信リクエスト -> {}", ReadableTypeName(typeid(request)));
    m_vRequestQueue.Add(std::move(api));
    Request();
}

void NetworkManager::_Cancel() {
    // During an exchange the request in flight and the one behind it stay: of 5 entries 2 remain.
    // Otherwise all go.
    const int kept = m_sReq ? 2 : 0;
    if (m_vRequestQueue.Count() > kept) m_vRequestQueue.resize(kept);
}

void NetworkManager::Request() {
    if (!m_sReq && !m_vRequestQueue.empty()) StartRoutine(Exec());
}

Routine NetworkManager::Exec() {
    m_sReq = Object()->Add<NetworkRequest>();
    co_await m_sReq->Post(m_vRequestQueue.front());

    // Guarded, because a fault in one action must not leave the queue stuck behind it.
    const Ref<ResponseDataCommon> response = m_sReq->Response();
    if (response->ERR == 0) Log::Guard("post-processing", [&] { m_sReq->PostProcess(); });
    if (response->ERR >= 0) {
        Log::Guard("reply notices", [&] { m_sReq->Notify(); });
    } else if (const auto popup =
                   response->GetPopup().Find([](const auto& entry) { return entry && entry->IsDialog(); })) {
        const Handle<DialogCommon> dialog = DialogCommon::CreateDialog(popup, nullptr);
        // Holds back the return to the title until the player has closed the dialog.
        co_await WaitUntil{[&] { return !dialog; }};
    }
    ConnectFinish();
}

void NetworkManager::ConnectFinish() {
    // A refusal above 0 ends only its own request; the queue goes on.
    if (m_sReq->Response()->ERR >= 0) return RemoveRequest();
    if (!m_sReq->TitleOnItsWay())
        System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
    PhotonManager::SetIsTimeOut(false);
    PhotonManager::SetIsTimeOut_Log(false);
    EndExchange();
    m_vRequestQueue.Clear();
}

void NetworkManager::RemoveRequest() {
    // The finished request must go and m_sReq must be empty before Request, or the same request
    // would be sent again or none at all.
    m_vRequestQueue.RemoveAt(0);
    EndExchange();
    Request();
}

void NetworkManager::EndExchange() {
    Destroy(std::exchange(m_sReq, nullptr));
}
