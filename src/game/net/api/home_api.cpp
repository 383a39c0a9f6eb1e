/*
 * Queues the requests of the home screen and stores what the home reply brings for later use. The
 * reply to HomeEnter is spread in PostProcess over the inventory, GameStateManager and the
 * preferences, each part only if present. The other actions just queue a request, with no
 * processing of their own here.
 */
#include "game/net/api/home_api.h"

#include "engine/device/preferences.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/net/api/api_support.h"
#include "game/net/api/network_manager.h"

void NetworkManager::HomeEnter(MsgPackResponse<HomeEnterResponse> callback) {
    Regist(MakeAPI<APIHomeEnter>(callback));
}

void APIHomeEnter::PostProcess() {
    constexpr int kLevelsPerLimitBreak = 10;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    // The inventory sits beside the API part of the response, so it is applied even if the
    // function returns below for want of home data.
    if (m_sResponse->INV) APISupport::ReplaceInventory(m_sResponse->INV);

    const Ref<HomeEnter> home = m_sResponse->API;
    if (!home) return;
    if (home->LV_LIMIT) {
        state->sLimitbreakLimit = home->LV_LIMIT;
        // Turns a count of limit breaks into a character level: MAX_LV 8 gives a cap of 80.
        // Without LV_LIMIT the earlier cap stays.
        state->iLEVEL_CAP = home->LV_LIMIT->MAX_LV * kLevelsPerLimitBreak;
    }
    if (home->EXP_COEF) state->sLimitbreakEXPCoef = home->EXP_COEF;
    // An empty list must not overwrite a login bonus stored by an earlier reply.
    if (home->LOGIN_BONUS && !home->LOGIN_BONUS->loginBonusList.empty()) {
        Preferences::SetString(GameDefine::sKEY_LOGINBONUS_INFO, home->LOGIN_BONUS->ToStoredText());
        Preferences::Save();
    }
    if (home->GACHA_RESULT) state->sGachaLotResult = home->GACHA_RESULT;
}

void NetworkManager::PresentSummary(Response callback) {
    Regist(MakeAPI<APIHomePresentSummary>(callback));
}

void NetworkManager::PresentReceive(const List<int64_t>& list, MsgPackResponse<PresentReceiveResponse> callback) {
    Regist(MakeAPI<APIHomePresentReceive>(callback, {IdRecord::ListOf(list)}), false, false);
}

void NetworkManager::HomeGateInfo(MsgPackResponse<GateInfoResponse> callback) {
    Regist(MakeAPI<APIHomeGateInfo>(callback));
}

void NetworkManager::SalonInfo(MsgPackResponse<SalonInfoResponse> callback) {
    Regist(MakeAPI<APIHomeSalonInfo>(callback));
}

void NetworkManager::SalonChoose(int characterID, Ref<AppearanceInfo> appearance,
                                 MsgPackResponse<SalonChooseResponse> callback) {
    Regist(MakeAPI<APIHomeSalonChoose>(callback, {characterID, appearance}));
}

void NetworkManager::BannerInfo(BannerCategory category, MsgPackResponse<BannerInfoResponse> callback) {
    Regist(MakeAPI<APIComBannerInfo>(callback, {category}));
}

void NetworkManager::WealthInfo(Response callback) {
    Regist(MakeAPI<APIComWealthInfo>(callback));
}
