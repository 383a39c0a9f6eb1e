// The gacha. A draw is paid, its prizes are chosen by weight from the sandbox's random source (so a seed repeats
// them) and put into the inventory; the draw stays pending until its receipt says which prizes are broken down.
#include "engine/base/copy.h"
#include "engine/base/random.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/net/api/shop_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"
#include "sandbox/server/purchases.h"

namespace sandbox {
namespace {

using Sell = GachaInfo::SellInfo;

void Count(const Account& account, Sell& sell) {
    sell.DAY_CNT = sell.DAY_LMT > 0 ? CountPurchases(account.gachaPurchases, sell.SELLID, Period::kDay) : 0;
    sell.WL_CNT = sell.WL_LMT > 0 ? CountPurchases(account.gachaPurchases, sell.SELLID, Period::kEver) : 0;
}

void ShowGachas(Call& call, GachaInfoResponse& reply) {
    reply.API = MakeRef(GachaInfoList{OfferedGachas(call.catalog, *call.account)});
}

Ref<GachaPool> PoolOf(const Catalog& catalog, int df) {
    const Ref<GachaPool> pool = catalog.gachaPools.Find([df](const auto& entry) { return entry->DF == df; });
    if (!pool || pool->PRIZES.empty()) throw Refusal{"そのガチャは販売されていません。"};
    return pool;
}

// The featured outfits, then the prizes, most likely first: characters apart from items, each item at the level
// its page shows.
void ShowPickup(Call& call, const ResponseBase& request, ShopGachaShowResponse& reply) {
    constexpr int kShownLevel = 60;
    const Ref<GachaPool> pool = PoolOf(call.catalog, request.DF);
    auto prizes = pool->PRIZES;
    prizes.Sort([](const auto& a, const auto& b) { return a->WEIGHT > b->WEIGHT; });
    reply.API = MakeRef<ShopGachaShow>();
    reply.API->PKU = MakeRef<ShopGachaShow::PickupInfo>();
    reply.API->PKU->CRD = NeverNull(DeepCopy(pool->CRD));
    for (const Ref<GachaPrize>& prize : prizes) {
        if (prize->CHR > 0) {
            reply.API->PKU->CHR.Add(MakeRef(ShopGachaShow::Chara{prize->DF}));
            continue;
        }
        auto item = MakeRef(ShopGachaShow::Item{.DF = prize->DF, .QTY = prize->QTY, .LV = kShownLevel});
        if (prize->TRT > 0) item->TRT = {prize->TRT};
        reply.API->PKU->ITM.Add(item);
    }
}

const GachaPrize& Choose(const GachaPool& pool) {
    int total = 0;
    for (const Ref<GachaPrize>& prize : pool.PRIZES) total += std::max(prize->WEIGHT, 0);
    int roll = Random::Source().Range(0, total);
    for (const Ref<GachaPrize>& prize : pool.PRIZES) {
        roll -= std::max(prize->WEIGHT, 0);
        if (roll < 0) return *prize;
    }
    return *pool.PRIZES.back();
}

// What an item breaks down into; null when it cannot be.
List<Ref<ShopGachaLot::LotGetItem>> MaterialsOf(int df) {
    const Ref<MasterItem> row = MasterData::Item->Load(df);
    List<Ref<ShopGachaLot::LotGetItem>> materials;
    if (!row || !row->RST) return materials;
    for (const auto& line : row->RST->ITEM)
        for (int i = 0; i < line->CNT; ++i) materials.Add(MakeRef(ShopGachaLot::LotGetItem{.DF = line->DF}));
    return materials;
}

// A character new to the party joins it; one that the party has comes as candies for its limit break, in the
// currency that its master row names.
Ref<ShopGachaLot::LotResult> DrawCharacter(Account& account, const GachaPrize& prize, int no) {
    constexpr int kCandies = 5;
    auto result = MakeRef(ShopGachaLot::LotResult{.NO = no, .DF = prize.DF, .ID = 0, .QTY = prize.QTY});
    const Ref<MasterChara> row = MasterData::Chara->Load(prize.DF);
    if (!row || row->CATEG != static_cast<int>(ERollKind::ePLAYABLE))
        throw Refusal{"そのキャラクターは仲間にできません。"};
    if (!account.party.GetMember(prize.DF)) {
        Recruit(account, *row);
        result->NEW = 1;
        return result;
    }
    account.Earn(row->EXC, kCandies);
    result->WTH = kCandies;
    return result;
}

// The benefits of the sell's group go to the present box, and the reply names their presents.
void GrantBenefits(Account& account, const GachaPool& pool, const Sell& sell, ShopGachaLotResponse& reply) {
    constexpr const char* kMessage = "ガチャの購入特典です。";
    for (const Ref<GachaBenefit>& benefit : pool.BEN) {
        if (!benefit || benefit->SELLGRPID != sell.SELLGRPID) continue;
        PresentInfo& present = SendPresent(account, benefit->TTL, kMessage);
        present.ITEM = DeepCopy(NeverNull(benefit->ITEM));
        present.WTH = DeepCopy(NeverNull(benefit->WTH));
        reply.API->BEN.Add(MakeRef(
            ShopGachaLot::BeneInfo{.SELLGRPID = sell.SELLGRPID, .GACHACNT = sell.LOTCNT, .REWARDLIST = {present.ID}}));
    }
    if (!reply.API->BEN.empty()) reply.PNT = account.PresentBlock();
}

void Draw(Call& call, const PurchaseRequest& request, ShopGachaLotResponse& reply) {
    Account& account = *call.account;
    if (account.pendingDraw) throw Refusal{"受取方法が確定していないアイテムがあります。"};
    Ref<GachaInfo::Data> gacha;
    for (const Ref<GachaInfo>& category : call.catalog.gachaCategories)
        if (!gacha) gacha = category->LIST.Find([&](const auto& entry) { return entry->DF == request.DF; });
    const auto sell =
        gacha ? gacha->SELL.Find([&](const auto& entry) { return entry->SELLID == request.SELLID; }) : nullptr;
    if (!sell) throw Refusal{"そのガチャは販売されていません。"};
    if (HasEnded(gacha->PRD)) throw Refusal{"開催期間が終了しました。"};
    Sell counted = *sell;
    Count(account, counted);
    if ((counted.DAY_LMT > 0 && counted.DAY_CNT >= counted.DAY_LMT) ||
        (counted.WL_LMT > 0 && counted.WL_CNT >= counted.WL_LMT))
        throw Refusal{"購入できる回数の上限に達しています。"};
    PayPrice(account, sell->WTHDF, sell->WTHCNT, sell->PAYONLY > 0);

    const Ref<GachaPool> pool = PoolOf(call.catalog, gacha->DF);
    reply.INV_ADD = MakeRef<InventoryList>();
    reply.API = MakeRef<ShopGachaLot>();
    reply.API->PRC = {MakeRef(PriceInfo{sell->WTHDF, sell->WTHCNT})};
    for (int i = 0; i < sell->LOTCNT; ++i) {
        const GachaPrize& prize = Choose(*pool);
        if (prize.CHR > 0) {
            const Ref<ShopGachaLot::LotResult> result = DrawCharacter(account, prize, i + 1);
            reply.API->LOT.Add(result);
            if (result->NEW < 1) continue;
            // The new member, and what it came wearing.
            reply.PTY = MakeRef(account.party);
            for (const Ref<InventoryInfo>& item : account.inventory.EQU)
                if (item->EC == prize.DF) reply.INV_ADD->EQU.Add(item);
            continue;
        }
        // New until the player has held one of the kind.
        const bool held =
            account.inventory.AllAndContainer().Exists([&](const auto& item) { return item->DF == prize.DF; });
        const Ref<InventoryInfo> item = account.MakeItem(prize.DF, prize.QTY, prize.TRT);
        account.Obtain(item, *reply.INV_ADD);
        reply.API->LOT.Add(MakeRef(ShopGachaLot::LotResult{.NO = i + 1,
                                                           .DF = prize.DF,
                                                           .NEW = held ? 0 : 1,
                                                           .ID = item->ID,
                                                           .QTY = prize.QTY,
                                                           .TRT = prize.TRT,
                                                           .LV = item->STT->LV,
                                                           .MAT = MaterialsOf(prize.DF)}));
    }
    GrantBenefits(account, *pool, *sell, reply);
    account.gachaPurchases.Add(MakeRef(ShopPurchase{sell->SELLID, Today()}));
    account.pendingDraw = reply.API;
    reply.WTH = account.WealthBlock();
}

// Breaks down the results that the receipt names, and settles the draw.
void Settle(Call& call, const APIHomeShopGachaDisassemble::Request& request, ShopGachaDisassembleResponse& reply) {
    Account& account = *call.account;
    reply.INV_ADD = MakeRef<InventoryList>();
    reply.API = List<Ref<ShopGachaDisassemble>>::Empty();
    // Settled already, perhaps by a receipt whose reply was lost: the client stores it and sends it again at its next
    // start, and a refusal would keep it stored for ever.
    if (!account.pendingDraw) return;
    for (const Ref<GachaLotInfo>& chosen : request.LOT) {
        const auto result = account.pendingDraw->LOT.Find(
            [&](const auto& entry) { return chosen && entry->NO == chosen->NO && entry->ID == chosen->ID; });
        if (!result || result->MAT.empty()) throw Refusal{"分解できないアイテムが含まれています。"};
        const Ref<InventoryInfo> item = account.inventory.Find(result->ID, true);
        if (!item) throw Refusal{"分解できないアイテムが含まれています。"};
        account.inventory.Remove(result->ID);
        const auto broken = MakeRef(ShopGachaDisassemble{.NO = result->NO, .GET = List<Ref<IdRecord>>::Empty()});
        for (const Ref<ShopGachaLot::LotGetItem>& material : result->MAT) {
            const Ref<InventoryInfo> got = account.MakeItem(material->DF, result->QTY, material->TRT);
            account.Obtain(got, *reply.INV_ADD);
            broken->GET.Add(MakeRef(IdRecord{got->ID}));
        }
        reply.API.Add(broken);
    }
    account.pendingDraw = nullptr;
}

const ActionTable kGachaActions{
    Serve<APIHomeShopGachaInfo>(ShowGachas),
    Serve<APIHomeShopGachaShow>(ShowPickup),
    Serve<APIHomeShopGachaLot>(Draw),
    Serve<APIHomeShopGachaDisassemble>(Settle),
};

}  // namespace

List<Ref<GachaInfo>> OfferedGachas(const Catalog& catalog, const Account& account) {
    auto categories = DeepCopy(catalog.gachaCategories);
    for (const Ref<GachaInfo>& category : categories) {
        category->LIST.RemoveAll([](const auto& gacha) { return HasEnded(gacha->PRD); });
        for (const Ref<GachaInfo::Data>& gacha : category->LIST)
            for (const Ref<Sell>& sell : gacha->SELL) Count(account, *sell);
    }
    return NeverNull(categories);
}

}  // namespace sandbox
