// Catalog: what the sandbox has on offer for everybody, read from content/sandbox/catalog.yaml.
#pragma once

#include <string>

#include "game/messages/battle/hunt.h"
#include "game/messages/home/gacha.h"
#include "game/messages/home/item_shop.h"
#include "game/messages/home/product.h"
#include "game/messages/home/salon.h"
#include "game/messages/level_limit.h"
#include "game/messages/social/ranking.h"

namespace sandbox {

// What one gacha can give, and how often against the others.
struct GachaPrize {
    int DF = 0;  // an item, or a character when CHR is 1
    int QTY = 0;
    int WEIGHT = 0;
    int TRT = 0;  // the item's trait
    int CHR = 0;
    FIELDS(DF, QTY, WEIGHT, TRT, CHR)
};

// What each purchase of a sell of the group brings besides its draws, sent to the present box.
struct GachaBenefit {
    int SELLGRPID = 0;
    Text TTL;  // the present's title
    List<Ref<PresentItemInfo>> ITEM;
    List<Ref<PresentWealthInfo>> WTH;
    FIELDS(SELLGRPID, TTL, ITEM, WTH)
};

struct GachaPool {
    int DF = 0;  // the gacha
    List<Ref<GachaPrize>> PRIZES;
    List<Ref<ShopGachaShow::Coordinate>> CRD;  // outfits that the gacha's pages show on a mannequin
    List<Ref<GachaBenefit>> BEN;
    FIELDS(DF, PRIZES, CRD, BEN)
};

// A resident's best score in the newest season of an event's advent ranking.
struct AdventRival {
    int64_t ID = 0;  // the resident
    int64_t SCORE = 0;
    FIELDS(ID, SCORE)
};

// The ranking of an event's advent battle, in seasons of DAYS days from the event's start: the rewards of the rank
// bands (their BD_SCORE is the standings') and of the scores reached, and the residents who compete.
struct AdventRanking {
    Text NA;
    int DAYS = 7;
    List<Ref<RankingRewardInfo>> ranks;
    List<Ref<RankingScoreRewardInfo>> scores;
    List<Ref<AdventRival>> rivals;
    FIELDS(NA, DAYS, ranks, scores, rivals)
};

// A quest event: its quests are on offer from its start to its end, which is their time limit.
struct QuestEvent {
    int ID = 0;
    Text IMG;  // the banner's picture; an asset name stands for the event's own banner in the bundles
    Text START;
    Text END;
    Ref<AdventRanking> advent;  // null for an event without an advent battle
    FIELDS(ID, IMG, START, END, advent)

    bool IsRunning() const;
};

struct Catalog {
    // Throws ContentError.
    static Catalog Load();

    List<Ref<NoticeInfo>> notices;
    List<Ref<ShopBanner>> homeBanners;      // their links are paths on the sandbox
    List<Ref<ShopBanner>> worldMapBanners;  // the gate map's; each leads to the area of its MAP attribute
    List<Ref<QuestEvent>> events;
    Ref<SalonInfo::AppearanceDatabase> looks;
    Ref<LevelLimit> limitBreaks;
    Ref<Formula> limitBreakCost;
    List<Ref<ProductInfo>> products;
    List<Ref<ProductInfoList::AgeRange4Product>> ageRanges;
    // The item shop's tabs with their products and prices; the USD of their limits stay 0 here.
    List<Ref<ShopComInfo>> shopCategories;
    // What each product of the item shop gives, by its DF.
    List<Ref<ShopComDetailInfo>> shopContents;
    // The gachas with their sells; the counters of their limits stay 0 here.
    List<Ref<GachaInfo>> gachaCategories;
    List<Ref<GachaPool>> gachaPools;
    // Where parties may be sent. HRT holds the weights of the grades before any bonus; RATEBNS moves weight upwards.
    List<Ref<HuntInfo>> huntTargets;
    // Forging: the level curve of equipment, its quality curve and the highest quality that forging reaches.
    Ref<Formula> forgeLevelCurve;
    Ref<Formula> forgeQualityCurve;
    Ref<LevelLimit> forgeQualityLimit;
    // Enhancing materials: their quality curve and the highest quality.
    Ref<Formula> respireCurve;
    Ref<LevelLimit> respireLimit;
    FIELDS(notices, homeBanners, worldMapBanners, events, looks, limitBreaks, limitBreakCost, products, ageRanges,
           shopCategories, shopContents, gachaCategories, gachaPools, huntTargets, forgeLevelCurve, forgeQualityCurve,
           forgeQualityLimit, respireCurve, respireLimit)

    // The event that runs now under that id; null when none does.
    Ref<QuestEvent> RunningEvent(int id) const;
    // The banners of a screen, with links that lead to the sandbox at `address`.
    List<Ref<ShopBanner>> Banners(BannerCategory category, const std::string& address) const;
};

}  // namespace sandbox
