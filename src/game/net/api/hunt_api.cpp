/*
 * Queues the expedition requests and keeps the notification of a party's return in step with them.
 * Each callback is wrapped by ShowingRefusal, which lets the screen answer first and then shows
 * the server's message. HuntStart schedules the notification and HuntResult cancels it, both in
 * PostProcess, so a refused request leaves the notifications alone.
 */
#include "game/net/api/hunt_api.h"

#include "engine/device/notifications.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/api/network_manager.h"

namespace {

// The expedition's actions show no notices after their callbacks, but the screens leave a refusal to this layer:
// the server's message comes up once the screen has had its answer, also when the screen has gone meanwhile.
template <class Reply>
MsgPackResponse<Reply> ShowingRefusal(MsgPackResponse<Reply> callback) {
    // The wrapper must not belong to the screen, or it would go with the screen and the message
    // would not come up.
    return Unowned([callback](Ref<Reply> reply) {
        callback(reply);
        // 0 is success, and after a value below 0 no callback runs, so only a refusal above 0 is
        // left to show.
        if (reply && reply->ERR > 0)
            if (const Handle<GameStateManager> state = GameStateManager::Instance()) state->DispAnyPopup();
    });
}

}  // namespace

void NetworkManager::HuntSummary(MsgPackResponse<HuntSummaryResponse> callback) {
    Regist(MakeAPI<APIComHuntSummary>(ShowingRefusal(callback)), false, false);
}

void NetworkManager::HuntStatus(MsgPackResponse<HuntStatusResponse> callback) {
    Regist(MakeAPI<APIComHuntStatus>(ShowingRefusal(callback)), false, false);
}

void NetworkManager::HuntMemberChoose(int huntID, int formID, const List<Ref<FormationInfo>>& party,
                                      MsgPackResponse<HuntMemberChooseResponse> callback) {
    Regist(MakeAPI<APIComHuntMemberChoose>(ShowingRefusal(callback), {huntID, MakeRef(HuntForm{formID, party})}), false,
           false);
}

void NetworkManager::HuntRecommend(int huntID, int formID, const List<Ref<FormationInfo>>& party,
                                   MsgPackResponse<HuntRecommendResponse> callback) {
    Regist(MakeAPI<APIComHuntRecommend>(ShowingRefusal(callback), {huntID, MakeRef(HuntForm{formID, party})}), false,
           false);
}

void NetworkManager::HuntStart(int huntID, int formID, eHuntReturnType returnType, int wealthDF, int leaderID,
                               int clearSec, MsgPackResponse<HuntStartResponse> callback) {
    const auto api = MakeAPI<APIComHuntStart>(ShowingRefusal(callback), {huntID, formID, returnType, wealthDF});
    // Both must be set before Regist, which can start the exchange at once; PostProcess reads them
    // when the reply is there.
    api->m_iLeaderID = leaderID;
    api->m_iClearSec = clearSec;
    Regist(api, false, false);
}

void APIComHuntStart::PostProcess() {
    // Only a party that comes back by elapsed time needs a reminder.
    if (m_sRequest.RTN != eHuntReturnType::TimeElapsed) return;
    // The formation's id is the key of the notification, so HuntResult can cancel it without
    // knowing the hunt or the leader.
    Notifications::Schedule(m_sRequest.FID, m_iClearSec, "探索が終わった仲間がいます",
                            GameUtil::GetCharacterName(m_iLeaderID) + "たちが採取してきたアイテムを受け取りに行こう");
}

void NetworkManager::HuntResult(int formID, eHuntReturnType returnType, int wealthDF,
                                MsgPackResponse<HuntResultResponse> callback) {
    Regist(MakeAPI<APIComHuntResult>(ShowingRefusal(callback), {formID, returnType, wealthDF}), false, false);
}

void APIComHuntResult::PostProcess() {
    // Does not look at RTN: a party fetched early loses its pending reminder too.
    Notifications::Cancel(m_sRequest.FID);
}
