// NetworkManager: the game's only way to its server. Each action is a static function that queues one request, and
// one request is exchanged at a time. A reply is merged into the player state before the callback runs; after a
// fatal one (ERR below 0) no callback runs, the queue is dropped and the game returns to the title.
//
// The actions' bodies and request classes are in the *_api files, a pair for each family.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "game/net/api/replies.h"

class APIBase;
class NetworkRequest;
struct AppearanceInfo;
enum class BannerCategory;
enum class eRaceKind;

class NetworkManager : public Component {
public:
    // Made on demand when the system root has none.
    static Handle<NetworkManager> Instance();

    // Queues a request. The flags can switch off what is shown after its callback.
    static void Regist(Ref<APIBase> api, bool autoDispPop = true, bool autoDispAcheive = true);
    void Add(Ref<APIBase> api);
    // A request waits or is being exchanged.
    static bool IsExec() { return Instance()->RequestNum() > 0; }
    int RequestNum() const { return m_vRequestQueue.Count(); }
    // Drops what waits, except the request right behind the one in flight.
    static void Cancel() { Instance()->_Cancel(); }
    // Starts the next exchange, if one waits and none runs.
    void Request();
    static bool IsLogined() { return false; }

    // --- Title and account (title_api)

    static void AuthTicket(Response callback);
    static void ServerInfo(MsgPackResponse<ServerInfoResponse> callback);
    static void ServerStatus(MsgPackResponse<ServerStatusResponse> callback);
    static void UserCreate(Text userName, eRaceKind gender, MsgPackResponse<TitleUserCreateResponse> callback);
    static void Login(Response callback);
    static void Logout(Response callback);
    // Only logs out: the server has no action that deletes an account.
    static void UserDelete(Response callback);
    static void GetUserMapping(Text sno, Response callback);
    static void SaveUserMapping(Text sno, Response callback);
    static void ForceMapping(Text sno, int64_t userid, Response callback);
    static void TutorialSummary(Response callback);
    static void TutorialFinish(int id, MsgPackResponse<TutorialFinishResponse> callback);

    // --- Home (home_api)

    static void HomeEnter(MsgPackResponse<HomeEnterResponse> callback);
    static void PresentSummary(Response callback);
    static void PresentReceive(const List<int64_t>& list, MsgPackResponse<PresentReceiveResponse> callback);
    static void HomeGateInfo(MsgPackResponse<GateInfoResponse> callback);
    static void SalonInfo(MsgPackResponse<SalonInfoResponse> callback);
    static void SalonChoose(int characterID, Ref<AppearanceInfo> appearance,
                            MsgPackResponse<SalonChooseResponse> callback);
    static void BannerInfo(BannerCategory category, MsgPackResponse<BannerInfoResponse> callback);
    static void WealthInfo(Response callback);

protected:
    void OnWake() override { s_sInstance = this; }

private:
    void _Cancel();
    Routine Exec();
    void ConnectFinish();
    void RemoveRequest();
    void EndExchange();

    static inline Handle<NetworkManager> s_sInstance;

    // Oldest first; while an exchange runs, the first is the one in flight.
    List<Ref<APIBase>> m_vRequestQueue;
    Handle<NetworkRequest> m_sReq;
};
