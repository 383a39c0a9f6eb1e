/*
 * Queues the requests of the shop, the gacha and the paid products, and answers the gacha locally
 * while its tutorial step is open. The item shop calls offer a village and a home class to
 * VillageOrHome, while the other calls name one fixed class. During the tutorial step the gacha
 * list, its details and the draw go straight to the callback without a request. Disassembling also
 * leaves a copy of its request in the preferences, which PostProcess of that request removes
 * again.
 */
#include "game/net/api/shop_api.h"

#include "engine/base/json.h"
#include "engine/device/preferences.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/dummy_response.h"
#include "game/core/rules/lookup.h"
#include "game/core/util/game_define.h"
#include "game/net/api/api_support.h"
#include "game/net/api/network_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

// Asked anew by the gacha list, the details and the draw, so they turn to the server as soon as
// the step counts as done.
bool IsTutorialGacha() {
    return !Tutorial::IsDone(eTutorial::Main07_Gacha001);
}

// Loads a stored reply of the wanted type. The path has to yield one, as the result is used
// without a check.
template <class Reply>
Ref<Reply> CannedReply(std::string_view path) {
    const Ref<Reply> reply = GameUtil::GetDummyResponse2<Reply>(path);
    // Marks the reply as a success whatever code the stored data holds, since callbacks expect an
    // ERR that is not below 0.
    reply->ERR = 0;
    return reply;
}

// Builds the reply of the tutorial draw in memory: a single result for a fixed prize, with the
// materials that its master row lists.
Ref<ShopGachaLotResponse> TutorialDraw() {
    constexpr int kPrize = 20090001;
    // Any ID but 0 makes the result an item. Its card shows the stats at the level of a new item, which the mace that
    // the lesson books has.
    ShopGachaLot::LotResult result{.NO = 1, .DF = kPrize, .ID = 1, .QTY = 60, .LV = InventoryInfo().STT->LV};
    // Gives MAT an empty list to start with, which stays when the prize has no row in the item
    // master. With a row, MAT is replaced by one entry for each part in RSP, carrying just the DF
    // of that part.
    result.MAT.Clear();
    if (const Ref<MasterItem> item = FindRow(MasterData::Item, kPrize))
        result.MAT = item->RSP.Map([](const auto& part) { return MakeRef(ShopGachaLot::LotGetItem{.DF = part->DF}); });

    const auto reply = APISupport::LocalReply<ShopGachaLotResponse>();
    // Comes last because the result has to hold its materials before it is wrapped. LOT gets
    // exactly one entry.
    reply->API = MakeRef(ShopGachaLot{.LOT = {MakeRef(result)}});
    return reply;
}

}  // namespace

void NetworkManager::ShopInfo(MsgPackResponse<ShopInfoResponse> callback) {
    Regist(MakeAPI<APIHomeShopInfo>(callback));
}

void NetworkManager::ShopComInfo(MsgPackResponse<ShopComInfoResponse> callback) {
    // No body is passed, so m_sRequest stays nil and the request covers every category. Both
    // classes share the base APIShopComInfo, so the callback gets the same reply type from either.
    Regist(VillageOrHome<APIExploreVillageShopComInfo, APIHomeShopComInfo>(callback));
}

void NetworkManager::ShopComShow(int id, MsgPackResponse<ShopComShowResponse> callback) {
    Regist(VillageOrHome<APIExploreVillageShopComShow, APIHomeShopComShow>(callback, {id}));
}

void NetworkManager::ShopComSummary(const List<int>& shopDFList, MsgPackResponse<ShopComSummaryResponse> callback) {
    // The inner braces build a Request whose SHPDF is the given list.
    Regist(VillageOrHome<APIExploreVillageShopComSummary, APIHomeShopComSummary>(callback, {shopDFList}));
}

void NetworkManager::ShopComBuy(int id, int sellID, MsgPackResponse<BuyResponse> callback) {
    // Fills PurchaseRequest by position: id becomes DF, sellID becomes SELLID. Both are ints, so
    // the compiler would not notice a swap.
    Regist(VillageOrHome<APIExploreVillageShopComBuy, APIHomeShopComBuy>(callback, {id, sellID}));
}

// In the tutorial the callback runs before this method returns, and otherwise the request is
// queued. Callers must have their own state ready before the call.
void NetworkManager::GachaInfo(MsgPackResponse<GachaInfoResponse> callback) {
    if (IsTutorialGacha())
        callback(CannedReply<GachaInfoResponse>("TutorialServerData/GachaInfo"));
    else
        Regist(MakeAPI<APIHomeShopGachaInfo>(callback));
}

// The tutorial answer is one fixed reply, so id has no effect until the step is done.
void NetworkManager::GachaShow(int id, MsgPackResponse<ShopGachaShowResponse> callback) {
    if (IsTutorialGacha())
        callback(CannedReply<ShopGachaShowResponse>("TutorialServerData/GachaShow"));
    else
        Regist(MakeAPI<APIHomeShopGachaShow>(callback, {id}));
}

// Neither id nor sellid affects the tutorial draw. The real draw turns off the two flags that the
// ranking methods pass on as autoDispPop and autoDispAcheive.
void NetworkManager::GachaLot(int id, int sellid, MsgPackResponse<ShopGachaLotResponse> callback) {
    if (IsTutorialGacha())
        callback(TutorialDraw());
    else
        Regist(MakeAPI<APIHomeShopGachaLot>(callback, {id, sellid}), false, false);
}

// Sends the drawn results to break down and notes the same request in the preferences until
// PostProcess clears it.
void NetworkManager::GachaDisassemble(int df, const List<Ref<GachaLotInfo>>& lot,
                                      MsgPackResponse<ShopGachaDisassembleResponse> callback) {
    APIHomeShopGachaDisassemble::Request request{.DF = df};
    request.LOT.AddRange(lot);  // an array, also when nothing is broken down
    Regist(MakeAPI<APIHomeShopGachaDisassemble>(callback, request), false, false);
    // Keeps the request as JSON on the device, so the note outlasts the running program if it ends
    // before PostProcess deletes the key. It holds the same DF and LOT that were sent.
    Preferences::SetString(GameDefine::sKEY_DISASSEMBLE_VALUE, Json::Write(request));
    Preferences::Save();
}

// Takes the items out of the inventory by the list that was sent, not by the reply. Empty entries
// in LOT are skipped. The note is deleted after the removal, since it stands for a request that is
// still open.
void APIHomeShopGachaDisassemble::PostProcess() {
    for (const Ref<GachaLotInfo>& result : m_sRequest.LOT)
        if (result) APISupport::Inventory()->Remove(result->ID);
    Preferences::DeleteKey(GameDefine::sKEY_DISASSEMBLE_VALUE);
    // Writes the deletion out at once, as GachaDisassemble does with the note itself.
    Preferences::Save();
}

void NetworkManager::ProductInfo(MsgPackResponse<ProductInfoResponse> callback) {
    Regist(MakeAPI<APIComProductInfo>(callback));
}

void NetworkManager::PurchaseProduct(Text productId, MsgPackResponse<ProductPurchaseResponse> callback) {
    Regist(MakeAPI<APIComProductPurchase>(callback, {productId}));
}

void NetworkManager::RegisterAge(int age, bool never_again, Response callback) {
    // The flag travels as a number: never_again set gives IS_CHECKED 1, otherwise 0. The age
    // argument goes into AGE_CLASS unchanged.
    Regist(MakeAPI<APIComProductRegisterAge>(callback, {age, never_again ? 1 : 0}));
}
