// HomeEnter: what the academy hub needs on arrival beyond the common block.
#pragma once

#include "engine/base/ordered_map.h"
#include "game/messages/home/gacha.h"
#include "game/messages/home/gacha_lot.h"
#include "game/messages/level_limit.h"
#include "game/net/schema/banner.h"
#include "game/net/schema/response.h"
#include "game/net/schema/stats.h"

struct HomeEnter {
    struct EnableState {
        int NO = 0;
        Text NA;
        FIELDS(NO, NA)
    };
    struct PresetnInfo {
        int CNT = 0;
        FIELDS(CNT)
    };
    using LevelLimit = ::LevelLimit;

    struct LoginBonusDailyInfo {
        int dayCnt = 0;
        List<Ref<RewardInfoExt>> rewards;  // the first is the one presented
        Text adv;                          // scenario script; empty for the character's usual one
        int charaDf = 0;                   // who hands the reward over
        FIELDS(dayCnt, rewards, adv, charaDf)
    };
    struct LoginBonusSheetInfo {
        int sheetId = 0;
        List<Ref<LoginBonusDailyInfo>> dailyInfos;
        FIELDS(sheetId, dailyInfos)
    };
    struct LoginBonus {
        int bonusId = 0;
        int type = 0;  // 1 is the regular bonus, anything else an event
        int isRepeat = 0;
        Text open;
        Text close;
        List<Ref<LoginBonusSheetInfo>> sheetInfos;
        int sheetIdNow = 0;
        int dayCntNow = 0;  // the day handed out now
        Ref<ShopBanner> banner;
        FIELDS(bonusId, type, isRepeat, open, close, sheetInfos, sheetIdNow, dayCntNow, banner)
    };
    struct LoginBonusResponse {
        List<Ref<LoginBonus>> loginBonusList;
        FIELDS(loginBonusList)

        // The JSON that waits in the preferences until the bonuses are presented. It reads back without empty
        // Refs, and without the banners' attributes.
        std::string ToStoredText() const;
    };
    struct GachaBadgeInfo {
        int IS_UPDT = 0;  // above 0: the offer changed, which lights the badge by itself
        OrderedMap<std::string, List<Ref<GachaInfo::SellInfo>>> GI;
        FIELDS(IS_UPDT, GI)
    };

    List<Ref<EnableState>> MIN;
    Ref<PresetnInfo> PNT;
    int MVD = 0;               // above 0: gathered materials were moved to the container
    Ref<Formula> EXP_COEF;     // limit-break cost curve
    Ref<LevelLimit> LV_LIMIT;  // in limit-break grades
    Ref<LoginBonusResponse> LOGIN_BONUS;
    List<Ref<ShopBanner>> BNRS;
    Ref<GachaBadgeInfo> GB;
    Ref<ShopGachaLot> GACHA_RESULT;  // an earlier draw that the player has not settled
    FIELDS(MIN, PNT, MVD, EXP_COEF, LV_LIMIT, LOGIN_BONUS, BNRS, GB, GACHA_RESULT)
};

using HomeEnterResponse = ResponseData<HomeEnter>;
