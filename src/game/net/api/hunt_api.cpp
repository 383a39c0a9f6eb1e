#include "game/net/api/hunt_api.h"

#include "engine/device/notifications.h"
#include "game/core/rules/game_util.h"
#include "game/net/api/network_manager.h"

void NetworkManager::HuntSummary(MsgPackResponse<HuntSummaryResponse> callback) {
    Regist(MakeAPI<APIComHuntSummary>(callback), false, false);
}

void NetworkManager::HuntStatus(MsgPackResponse<HuntStatusResponse> callback) {
    Regist(MakeAPI<APIComHuntStatus>(callback), false, false);
}

void NetworkManager::HuntMemberChoose(int huntID, int formID, const List<Ref<FormationInfo>>& party,
                                      MsgPackResponse<HuntMemberChooseResponse> callback) {
    Regist(MakeAPI<APIComHuntMemberChoose>(callback, {huntID, MakeRef(HuntForm{formID, party})}), false, false);
}

void NetworkManager::HuntRecommend(int huntID, int formID, const List<Ref<FormationInfo>>& party,
                                   MsgPackResponse<HuntRecommendResponse> callback) {
    Regist(MakeAPI<APIComHuntRecommend>(callback, {huntID, MakeRef(HuntForm{formID, party})}), false, false);
}

void NetworkManager::HuntStart(int huntID, int formID, eHuntReturnType returnType, int wealthDF, int leaderID,
                               int clearSec, MsgPackResponse<HuntStartResponse> callback) {
    const auto api = MakeAPI<APIComHuntStart>(callback, {huntID, formID, returnType, wealthDF});
    api->m_iLeaderID = leaderID;
    api->m_iClearSec = clearSec;
    Regist(api, false, false);
}

void APIComHuntStart::PostProcess() {
    if (m_sRequest.RTN != eHuntReturnType::TimeElapsed) return;
    Notifications::Schedule(m_sRequest.FID, m_iClearSec, "探索が終わった仲間がいます",
                            GameUtil::GetCharacterName(m_iLeaderID) + "たちが採取してきたアイテムを受け取りに行こう");
}

void NetworkManager::HuntResult(int formID, eHuntReturnType returnType, int wealthDF,
                                MsgPackResponse<HuntResultResponse> callback) {
    Regist(MakeAPI<APIComHuntResult>(callback, {formID, returnType, wealthDF}), false, false);
}

void APIComHuntResult::PostProcess() {
    Notifications::Cancel(m_sRequest.FID);
}
