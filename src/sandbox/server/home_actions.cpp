// Entering the home hub, and the reads around it. No expeditions are on offer yet.
#include "engine/base/date_time.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_world.h"
#include "game/net/api/field_api.h"
#include "game/net/api/home_api.h"
#include "game/net/api/quest_api.h"
#include "game/net/api/title_api.h"
#include "game/tutorial/tutorial_define.h"
#include "sandbox/server/action.h"
#include "sandbox/server/advent.h"
#include "sandbox/server/catalog.h"
#include "sandbox/server/purchases.h"

namespace sandbox {
namespace {

// The login bonus: a card of seven days that starts again after the seventh, for days in a row. Currencies are paid at
// once; items wait in the present box.
constexpr int kDaysPerSheet = 7;
constexpr int kBonusId = 1;
constexpr int kNormalBonus = 1;
constexpr int kBonusGiver = 3;
constexpr const char* kBonusDate = "yyyy-MM-dd";
constexpr int kItemReward = 1;
constexpr int kWealthReward = 2;

struct DailyReward {
    int type;
    int df;
    int count;
    int quality = 0;
};

constexpr DailyReward kDailyRewards[kDaysPerSheet]{
    {kWealthReward, static_cast<int>(EWealthKind::eSPOON), 1},
    {kWealthReward, static_cast<int>(EWealthKind::eETHER), 1000},
    {kItemReward, 10010001, 3, 60},
    {kWealthReward, static_cast<int>(EWealthKind::eTICKET), 1},
    {kWealthReward, static_cast<int>(EWealthKind::eETHER), 2000},
    {kWealthReward, static_cast<int>(EWealthKind::eREVIVETICKET), 1},
    {kWealthReward, static_cast<int>(EWealthKind::eCALL), 50},
};

const DailyReward& RewardOf(int dayCnt) {
    return kDailyRewards[(dayCnt - 1) % kDaysPerSheet];
}

Ref<HomeEnter::LoginBonusSheetInfo> BonusSheet(int sheetId) {
    auto sheet = MakeRef(HomeEnter::LoginBonusSheetInfo{.sheetId = sheetId});
    sheet->dailyInfos.Clear();
    for (int i = 0; i < kDaysPerSheet; ++i) {
        const int dayCnt = (sheetId - 1) * kDaysPerSheet + i + 1;
        const DailyReward& reward = RewardOf(dayCnt);
        auto day = MakeRef(HomeEnter::LoginBonusDailyInfo{.adv = "", .charaDf = kBonusGiver});
        day->dayCnt = dayCnt;
        auto info = MakeRef<RewardInfoExt>();
        info->TYPE = reward.type;
        info->DF = reward.df;
        info->CNT = reward.count;
        info->QTY = reward.quality;
        day->rewards = {info};
        sheet->dailyInfos.Add(day);
    }
    return sheet;
}

void Give(Account& account, const DailyReward& reward) {
    if (reward.type == kWealthReward) return account.Earn(reward.df, reward.count);
    const Ref<MasterItem> item = MasterData::Item->Load(reward.df);
    if (!item) return;
    SendPresent(account, item->NAME, "ログインボーナスです。")
        .ITEM.Add(MakeRef(PresentItemInfo{reward.df, reward.count, reward.quality}));
}

// The first entry of a day hands out that day's reward; null on any later one.
Ref<HomeEnter::LoginBonusResponse> GiveLoginBonus(Account& account) {
    const DateTime now = DateTime::Now();
    const std::string today = now.ToString(kBonusDate);
    if (account.loginDate == today) return nullptr;
    const bool inARow = account.loginDate == now.AddDays(-1).ToString(kBonusDate);
    account.loginDays = inARow ? account.loginDays + 1 : 1;
    account.loginDate = today;
    const int dayCnt = account.loginDays;
    Give(account, RewardOf(dayCnt));

    const int sheetId = (dayCnt - 1) / kDaysPerSheet + 1;
    auto bonus = MakeRef(HomeEnter::LoginBonus{.bonusId = kBonusId, .type = kNormalBonus, .isRepeat = 1});
    bonus->open = "";
    bonus->close = "";
    bonus->sheetIdNow = sheetId;
    bonus->dayCntNow = dayCnt;
    bonus->banner = MakeRef<ShopBanner>();
    bonus->sheetInfos = {BonusSheet(sheetId)};
    // On the last day of a card the client shows the next one.
    if (dayCnt % kDaysPerSheet == 0) bonus->sheetInfos.Add(BonusSheet(sheetId + 1));
    auto response = MakeRef<HomeEnter::LoginBonusResponse>();
    response->loginBonusList = {bonus};
    return response;
}

// Every sell on offer, by gacha: the client lights the gacha button's mark when one of them is limited and can still be
// drawn and paid for, as the gacha menu does when it closes.
Ref<HomeEnter::GachaBadgeInfo> GachaBadge(const Call& call) {
    auto badge = MakeRef<HomeEnter::GachaBadgeInfo>();
    for (const Ref<GachaInfo>& category : OfferedGachas(call.catalog, *call.account))
        for (const Ref<GachaInfo::Data>& gacha : category->LIST) badge->GI[std::to_string(gacha->DF)] = gacha->SELL;
    return badge;
}

// The client replaces its inventory with this reply's, so it is the whole of it, capacities included.
void EnterHome(Call& call, HomeEnterResponse& reply) {
    Account& account = *call.account;
    const Ref<HomeEnter::LoginBonusResponse> loginBonus = GiveLoginBonus(account);
    SendAdventRewards(call);
    reply.PTY = MakeRef(account.party);
    reply.INV = account.InventoryBlock();
    reply.WTH = account.WealthBlock();
    reply.PNT = account.PresentBlock();
    reply.ALC = account.AlchemyBlock();
    reply.GT = MakeRef(UnlockGateList{NeverNull(account.gates)});
    reply.REG = MakeRef(UnlockAreaList{NeverNull(account.areas)});
    // The day's missions come with every entry, so that the menu counts them after a restart too, and not only once
    // the day's first entry has shown them.
    reply.DMS = MakeRef(DailyMissionsOf(account));
    reply.API = MakeRef(HomeEnter{
        .PNT = MakeRef(HomeEnter::PresetnInfo{account.presents.Count()}),
        .EXP_COEF = call.catalog.limitBreakCost,
        .LV_LIMIT = call.catalog.limitBreaks,
        .LOGIN_BONUS = loginBonus,
        .BNRS = call.catalog.Banners(BannerCategory::HOME, call.address),
        .GB = GachaBadge(call),
        .GACHA_RESULT = account.pendingDraw,
    });
}

void ShowTutorials(Call& call, ResponseDataCommon& reply) {
    const auto finished = [](int df) { return MakeRef(TutorialStatus{.DF = df, .FIN = 1}); };
    reply.TUTO = MakeRef(TutorialStatusList{call.account->finishedTutorials.Map(finished)});
}

// What a lesson hands over the first time it is finished. The welcome back brings what the first synthesis needs,
// since the practice wood's gathering is the tutorial's own and books nothing; the gacha lesson's free pull is drawn on
// the device, and its prize is booked here, once.
struct LessonGift {
    eTutorial lesson;
    int item;
    int quality;
};

constexpr LessonGift kLessonGifts[]{
    {eTutorial::Main05_Academy002, 10710001, 50},  // ミズハ草, for いやしの軟膏
    {eTutorial::Main05_Academy002, 10220001, 50},  // あかねリンゴ
    {eTutorial::Main07_Gacha001, 20090001, 60},    // 見習いのメイス, as the free pull shows it
};

void HandOverGifts(Account& account, eTutorial lesson, ResponseDataCommon& reply) {
    for (const LessonGift& gift : kLessonGifts) {
        if (gift.lesson != lesson) continue;
        const Ref<InventoryInfo> item = account.MakeItem(gift.item, gift.quality);
        if (account.RoomIn(EStorageKind::eRUCK) > 0 || account.RoomIn(EStorageKind::eCONTAINER) > 0) {
            if (!reply.INV_ADD) reply.INV_ADD = MakeRef<InventoryList>();
            account.Obtain(item, *reply.INV_ADD);
            continue;
        }
        SendPresent(account, MasterData::Item->Load(gift.item)->NAME, "リュックとコンテナがいっぱいでした。")
            .ITEM.Add(MakeRef(PresentItemInfo{gift.item, 1, gift.quality}));
        reply.PNT = account.PresentBlock();
    }
}

void FinishTutorial(Call& call, const APIComTutoFinish::Request& request, TutorialFinishResponse& reply) {
    Account& account = *call.account;
    const bool first = !account.finishedTutorials.Contains(request.DF);
    account.FinishTutorial(request.DF);
    if (first) HandOverGifts(account, Tutorial::Define::GetTutorialKind(request.DF), reply);
    reply.API = MakeRef<TutorialFinish>();
}

void ShowGates(Call& call, const APIHomeGateInfo::Request&, GateInfoResponse& reply) {
    reply.GT = MakeRef(UnlockGateList{NeverNull(call.account->gates)});
    reply.INV = call.account->InventoryBlock();  // the way out is barred while it is over capacity
    reply.API = MakeRef(GateOpenInfo{.GT = reply.GT});
}

void ShowWealth(Call& call, ResponseDataCommon& reply) {
    reply.WTH = call.account->WealthBlock();
}

void ShowBanners(Call& call, const APIComBannerInfo::Request& request, BannerInfoResponse& reply) {
    reply.API = MakeRef(BannerInfo{call.catalog.Banners(request.category, call.address)});
}

void ShowFairyAreas(Call& call, FairyAreaResponse& reply) {
    reply.API.Clear();
    for (const Ref<UnlockAreaInfo>& area : call.account->areas)
        reply.API.Add(MakeRef(FairyItemInfo{.FLD = area->DF, .ABL = 1}));
}

// An area that the player has unlocked if one has the item, else any that has it, else none.
void ShowWhereItemGrows(Call& call, const ResponseBase& request, FairyItemResponse& reply) {
    reply.API = MakeRef<FairyItemInfo>();
    for (const Ref<AreaDetail>& area : MasterData::AreaDetail->List) {
        if (!area->iItemIDList.Contains(request.DF)) continue;
        const bool unlocked = call.account->areas.Exists([&](const auto& open) { return open->DF == area->iAreaID; });
        if (unlocked || !reply.API->IsPickOK()) *reply.API = {.FLD = area->iAreaID, .ABL = unlocked ? 1 : 0};
    }
}

const ActionTable kHomeActions{
    Serve<APIHomeEnter>(EnterHome),          Serve<APIComTutoSummary>(ShowTutorials),
    Serve<APIComTutoFinish>(FinishTutorial), Serve<APIHomeGateInfo>(ShowGates),
    Serve<APIComWealthInfo>(ShowWealth),     Serve<APIComBannerInfo>(ShowBanners),
    Serve<APIComFairyArea>(ShowFairyAreas),  Serve<APIComFairyItem>(ShowWhereItemGrows),
};

}  // namespace
}  // namespace sandbox
