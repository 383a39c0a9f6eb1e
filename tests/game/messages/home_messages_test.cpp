// The home, shop, growth and present messages as the game server writes and reads them: each record's keys in the
// server's order. The sandbox shares these records, so only this table would see a swapped or missing key.
#include <gtest/gtest.h>

#include "game/messages/home/gacha.h"
#include "game/messages/home/gacha_lot.h"
#include "game/messages/home/growth.h"
#include "game/messages/home/home_enter.h"
#include "game/messages/home/item_shop.h"
#include "game/messages/home/present_receive.h"
#include "game/messages/home/product.h"
#include "game/messages/home/restore.h"
#include "game/messages/home/salon.h"
#include "game/messages/home/sub_equip_info.h"
#include "game/net/api/growth_api.h"
#include "game/net/api/home_api.h"
#include "game/net/api/inventory_api.h"
#include "game/net/api/party_api.h"
#include "game/net/api/shop_api.h"
#include "game/net/schema/reward.h"
#include "support/records.h"

namespace {

// Keys gives a record's key names as one string with spaces between them, so a single comparison
// covers spelling, case, number and order. Records that look alike still differ: ShopComInfo::Data
// has KANA after NAME, while GachaInfo::Data goes straight on to DESC and ends with DISPORDER.
// ShopComDetail::Item puts CNT second, ShopBuy::GetItem puts it last. ProductInfo changes from
// short capitals to camel case after CLDT, and both halves must stay as they are. A key added to
// one of these records, or moved in it, needs the same change in its row here.
TEST(HomeMessages, EveryRecordHasTheServersKeysInItsOrder) {
    // On the left stands what the record yields, on the right the literal it must equal. Both are
    // std::string, so they compare by content; two char pointers would compare by address in
    // EXPECT_EQ. A row stops at the record's own keys: LoginBonusResponse shows only
    // loginBonusList, and the sheetInfos and banner of its entries are checked in the row of
    // LoginBonus. A nested record therefore needs a row of its own. The same expected text may
    // stand in several rows, as LIST does for Bring, Reposit and Restore.
    const std::pair<std::string, std::string> records[] = {
        // The home entry and its login bonuses.
        {Keys<HomeEnter>(), "MIN PNT MVD EXP_COEF LV_LIMIT LOGIN_BONUS BNRS GB GACHA_RESULT"},
        {Keys<HomeEnter::EnableState>(), "NO NA"},
        {Keys<HomeEnter::PresetnInfo>(), "CNT"},
        {Keys<HomeEnter::LevelLimit>(), "MIN_LV MAX_LV"},
        {Keys<HomeEnter::LoginBonusResponse>(), "loginBonusList"},
        {Keys<HomeEnter::LoginBonus>(), "bonusId type isRepeat open close sheetInfos sheetIdNow dayCntNow banner"},
        {Keys<HomeEnter::LoginBonusSheetInfo>(), "sheetId dailyInfos"},
        {Keys<HomeEnter::LoginBonusDailyInfo>(), "dayCnt rewards adv charaDf"},
        {Keys<HomeEnter::GachaBadgeInfo>(), "IS_UPDT GI"},
        // A purchase in the item shop.
        {Keys<PurchaseRequest>(), "DF SELLID"},
        {Keys<ShopInfo>(), "COM GAC"},
        {Keys<ShopComInfoList>(), "CTG"},
        {Keys<ShopComInfo>(), "NO NAME LIST"},
        {Keys<ShopComInfo::Data>(), "DF CATEG ICON IMG NAME KANA DESC BNR BNR_L MRK PRD LMT PRC SELL"},
        {Keys<ShopComInfo::ShopSellInfo>(), "SELLID SELLGRPID WTHDF PAYONLY WTHCNT LMT"},
        {Keys<ShopComInfo::LimitTypeInfo>(), "TYPE INFO"},
        {Keys<ShopComInfo::LimitInfo>(), "NUM USD"},
        {Keys<ShopComDetail>(), "ITM WTH"},
        {Keys<ShopComDetail::Item>(), "DF CNT QTY TRT LV"},
        {Keys<ShopComDetailInfoList>(), "SDIL"},
        {Keys<ShopComDetailInfo>(), "DF SCD"},
        {Keys<ShopBuy>(), "GET"},
        {Keys<ShopBuy::GetItem>(), "ID DF QTY TRT CNT"},
        // A gacha's draw and the break-down of its results.
        {Keys<GachaInfoList>(), "CTG"},
        {Keys<GachaInfo>(), "NO NAME LIST"},
        {Keys<GachaInfo::Data>(), "DF CATEG ICON IMG NAME DESC BNR BNR_L MRK PRD LMT PRC SELL DISPORDER"},
        {Keys<GachaInfo::SellInfo>(), "SELLID SELLGRPID WTHDF PAYONLY WTHCNT LOTCNT WL_LMT WL_CNT DAY_LMT DAY_CNT"},
        {Keys<ShopGachaShow>(), "PKU BENEINFO"},
        {Keys<ShopGachaShow::PickupInfo>(), "CRD CHR ITM"},
        {Keys<ShopGachaShow::Item>(), "DF QTY TRT LV"},
        {Keys<ShopGachaShow::Coordinate>(), "GEN HD BD WR WL AC"},
        {Keys<ShopGachaShow::Benefit>(), "BENE INFO"},
        {Keys<ShopGachaLot>(), "PRC LOT BEN"},
        {Keys<ShopGachaLot::LotResult>(), "NO DF NEW GRD WTH ID QTY TRT LV MAT"},
        {Keys<ShopGachaLot::LotGetItem>(), "DF TRT"},
        {Keys<ShopGachaLot::BeneInfo>(), "SELLGRPID GACHACNT REWARDLIST"},
        {Keys<ShopGachaDisassemble>(), "NO GET"},
        {Keys<ShopGachaDisassemble::Item>(), "ID"},
        {Keys<APIHomeShopGachaDisassemble::Request>(), "DF LOT"},
        {Keys<APIHomeShopGachaDisassemble::Request::LotInfo>(), "NO ID"},
        // Paid products.
        {Keys<ProductInfo>(),
         "PLAT PRD NM PRC RWD DSP ICON LMT OPDT CLDT rewards limitType limitStart limitEnd buyCnt"},
        {Keys<ProductInfoList>(), "productList ageRangeList monthlyPay bannerList ageClass isRegisterAge"},
        {Keys<ProductInfoList::AgeRange4Product>(), "ageClass ageLowerLimit ageUpperLimit purchaseLimit"},
        {Keys<ProductionInfo>(), "STA END"},
        {Keys<PurchaseBenefit>(), "SELL_ID PUR_CNT REWARD_ID"},
        {Keys<APIComProductPurchase::Request>(), "PID"},
        // Food and potions.
        {Keys<APIHomeGrowFoodApply::Request>(), "DF FOOD"},
        {Keys<APIHomeGrowPotionApply::Request>(), "DF USE"},
        {Keys<GrowCharaData>(), "CH INFO EXP_COEF LV_LIMIT"},
        {Keys<GrowCharaData::Info>(), "EXC"},
        {Keys<ExceedPrice>(), "EXP_COEF LV_LIMIT"},
        {Keys<ExceedResult>(), "CH INFO EXP_COEF LV_LIMIT SUC"},
        {Keys<SalonInfo>(), "MAKE PARTS"},
        {Keys<SalonInfo::AppearanceDatabase>(), "GEN HAI HAI_C SKI FAC EYE"},
        {Keys<SalonChoose>(), "CH"},
        {Keys<FoodInfo>(), "FDM"},
        {Keys<FoodInfo::Food>(), "NO RQ"},
        {Keys<FoodInfo::RequestInfo>(), "DF QTY IS_UNLOCK_RCP"},
        {Keys<FoodResult>(), "FDM INFO CH"},
        {Keys<FoodResult::Result>(), "SUC"},
        {Keys<GrowPotion>(), "CH"},
        {Keys<GrowPotion::Info>(), "LV"},
        {Keys<GrowPotion::Status>(), "LV EXP LVCAP"},
        {Keys<PotionResult>(), "INFO CH"},
        {Keys<PotionResult::Data>(), "EXP BF AF"},
        // Presents.
        {Keys<PresentReceive>(), "PRD"},
        {Keys<PresentReceiveData>(), "ID REASON"},
        {Keys<APIHomePresentReceive::Request>(), "LIST"},
        {Keys<APIHomePresentReceive::Request::IDData>(), "ID"},
        {Keys<PresentDetail>(), "ITEM WTH"},
        // Sub-equipment, and items taken from the container, put into it or broken down.
        {Keys<APIHomePartyEquipSubInfo::Request>(), "DF"},
        {Keys<SubEquipInfo>(), "SUB"},
        {Keys<APIHomePartyEquipSubChoose::Request>(), "DF SUB"},
        {Keys<APIHomeInventoryBring::Request>(), "LIST"},
        {Keys<APIHomeInventoryReposit::Request>(), "LIST"},
        {Keys<APIHomeInventoryRestore::Request>(), "LIST"},
        {Keys<IdRecord>(), "ID"},
        {Keys<Restore>(), "GET"},
        {Keys<Restore::GetItem>(), "ID DF"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch where ASSERT_EQ would end the test, so one
    // run reports every row that differs. The message prints the two strings but not the record's
    // type, and texts such as ID, CH, GET and CTG stand in more than one row.
    for (const auto& [keys, expected] : records) EXPECT_EQ(keys, expected);
}

// The requests of Bring, Reposit and Restore have the same single key, LIST, so their key rows
// would still pass if two of these actions traded places. The path is what tells them apart, and
// this table ties each of the three types to its own.
TEST(HomeMessages, SubEquipmentAndInventoryMovesGoToTheHomePaths) {
    // The whole path is compared, with its case: the folders are in small letters, the action at
    // the end starts with a capital, and there is no slash in front. For example,
    // home/inventory/bring would fail against home/inventory/Bring.
    const std::pair<std::string, std::string> paths[] = {
        {ActionPath<APIHomePartyEquipSubInfo>(), "home/party/equip/sub/Info"},
        {ActionPath<APIHomePartyEquipSubChoose>(), "home/party/equip/sub/Choose"},
        {ActionPath<APIHomeInventoryBring>(), "home/inventory/Bring"},
        {ActionPath<APIHomeInventoryReposit>(), "home/inventory/Reposit"},
        {ActionPath<APIHomeInventoryRestore>(), "home/inventory/Restore"},
    };
    // As with the keys, a wrong path does not keep the remaining ones from being checked.
    for (const auto& [path, expected] : paths) EXPECT_EQ(path, expected);
}

}  // namespace
