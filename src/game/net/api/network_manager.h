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
struct BattleUseSkill;
struct DegreeInfo;
struct EquipData;
struct FloorPosInfo;
struct FreeAlterSlot;
struct FormationInfo;
struct GachaLotInfo;
struct SubEquip;
enum class BannerCategory;
enum class ECategory;
enum class eHuntReturnType;
enum class eRaceKind;
namespace Ranking {
enum class eRankingType;
}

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

    // --- Inventory and storage (inventory_api)

    // The reply's items replace the player's inventory.
    static void InventorySummary(Response callback);
    static void InventorySummary(const List<ECategory>& categoryList, Response callback);
    // Throws items away.
    static void InventoryDrop(const List<int64_t>& inventoryID, Response callback);
    // Sells items.
    static void InventoryDispose(const List<int64_t>& inventoryID, Response callback);
    // Breaks items down into materials.
    static void InventoryRestore(const List<int64_t>& list, MsgPackResponse<RestoreResponse> callback);
    // Into the container, and out of it. In the field both do nothing and never call back.
    static void InventoryReposit(const List<int64_t>& inventoryID, Response callback);
    static void InventoryBring(const List<int64_t>& inventoryID, Response callback);
    // The favourite lock.
    static void InventoryHold(int64_t id, Response callback);
    static void InventoryUnhold(int64_t id, Response callback);
    static void ExpandStrageStatus(bool ruck, MsgPackResponse<StrageShowResponse> callback);
    // The caller writes the new capacity into the inventory.
    static void ExpandStrage(bool ruck, MsgPackResponse<InventoryEnlargeResponse> callback);

    // --- Party and equipment (party_api)

    static void PartyInfo(Response callback);
    static void PartyMemberInfo(Response callback);
    static void PartyMemberDetail(int charaID, MsgPackResponse<PartyMemberShowResponse> callback);
    static void PartyMemberChoose(const List<Ref<FormationInfo>>& form, Response callback);
    static void PartyEquipInfo(int charaID, int category, Response callback);
    static void PartyEquipChoose(int charaID, Ref<EquipData> equip, Response callback);
    static void PartyVisualEquipChoose(int charaID, Ref<EquipData> equip, const List<int>& disp, Response callback);
    static void PartyEquipRecommend(int charaID, int equipKind, int statusPriority,
                                    MsgPackResponse<EquipRecommendResponse> callback);
    static void PartyEquipSubInfo(int charaID, MsgPackResponse<SubEquipInfoResponse> callback);
    static void PartyEquipSubChoose(int charaID, const List<Ref<SubEquip>>& sub, Response callback);
    static void PartyItemInfo(MsgPackResponse<PartyItemResponse> callback);
    static void PartyItemChoose(const Ref<::PartyItemInfo>& item, MsgPackResponse<PartyItemChooseResponse> callback);
    static void PartyFavoriteInfo(int charaDF, MsgPackResponse<PartyEquipFavoListResponse> callback);
    // Takes `sub` for the sub-equipment kind and `equ` for the others; the other one is null.
    static void PartyFavoriteRegister(int charaDF, int no, Text name, Ref<EquipData> equ,
                                      const List<Ref<SubEquip>>& sub, int kind,
                                      MsgPackResponse<PartyEquipFavoRegisterResponse> callback);
    static void PartyFavoriteErase(int charaDF, int no, int kind,
                                   MsgPackResponse<PartyEquipFavoEraseResponse> callback);

    // --- Friends, profile, account transfer and chat (social_api)

    // The reply's lists become GameStateManager::sFriend.
    static void FriendList(MsgPackResponse<FriendInfoResponse> callback);
    static void FriendSearch(int64_t targetID, MsgPackResponse<FriendSearchResponse> callback);
    static void FriendProfile(int64_t target, MsgPackResponse<FriendProfileResponse> callback);
    static void FriendRequest(int64_t targetID, Response callback);
    static void FriendRequest(const List<int64_t>& targets, Response callback);
    static void FriendAccept(int64_t targetID, Response callback);
    static void FriendAccept(const List<int64_t>& targets, Response callback);
    // Also withdraws a sent request and refuses a received one.
    static void FriendDelete(int64_t targetID, Response callback);
    static void FriendDelete(const List<int64_t>& targets, Response callback);
    // Blocks.
    static void FriendMute(int64_t targetID, Response callback);
    static void FriendMute(const List<int64_t>& targets, Response callback);
    static void FriendMuteCancel(int64_t targetID, Response callback);
    static void FriendMuteCancel(const List<int64_t>& targets, Response callback);
    static void GetMyProfile(MsgPackResponse<ProfileInfoResponse> callback);
    static void SetProfileTitle(Ref<DegreeInfo> degree, Response callback);
    static void SetProfileComment(Text comment, Response callback);
    static void UpdateTakeoverCode(MsgPackResponse<TakeoverCodeResponse> callback);
    static void ExecTakeover(int64_t userId, Text takeoverCode, Text sno, Response callback);
    static void SendChat(Text message, Response callback);

    // --- Expeditions (hunt_api). None shows notices afterwards.

    static void HuntSummary(MsgPackResponse<HuntSummaryResponse> callback);
    static void HuntStatus(MsgPackResponse<HuntStatusResponse> callback);
    static void HuntMemberChoose(int huntID, int formID, const List<Ref<FormationInfo>>& party,
                                 MsgPackResponse<HuntMemberChooseResponse> callback);
    static void HuntRecommend(int huntID, int formID, const List<Ref<FormationInfo>>& party,
                              MsgPackResponse<HuntRecommendResponse> callback);
    // Schedules a notification of the return, which HuntResult cancels.
    static void HuntStart(int huntID, int formID, eHuntReturnType returnType, int wealthDF, int leaderID, int clearSec,
                          MsgPackResponse<HuntStartResponse> callback);
    static void HuntResult(int formID, eHuntReturnType returnType, int wealthDF,
                           MsgPackResponse<HuntResultResponse> callback);

    // --- Quests and missions (quest_api)

    static void QuestSummary(MsgPackResponse<QuestSummaryResponse> callback, bool autoDispPop, bool autoDispAcheive);
    static void QuestShow(int questID, MsgPackResponse<QuestShowResponse> callback, bool autoDispPop,
                          bool autoDispAcheive);
    // Accepts a quest.
    static void QuestReceive(int questID, MsgPackResponse<QuestStartResponse> callback, bool autoDispPop,
                             bool autoDispAcheive);
    static void QuestDeliver(int questID, const List<int64_t>& inventoryList,
                             MsgPackResponse<QuestDeliverResponse> callback, bool autoDispPop, bool autoDispAcheive);
    static void QuestGiveup(int questID, MsgPackResponse<QuestGiveupResponse> callback, bool autoDispPop,
                            bool autoDispAcheive);
    // The player reached the quest's area.
    static void QuestAchieve(int DF, Response callback, bool autoDispPop, bool autoDispAcheive);
    // Restocks the quest board.
    static void QuestFill(Response callback, bool autoDispPop, bool autoDispAcheive);
    static void QuestTalk(int DF, MsgPackResponse<QuestTalkResponse> callback, bool autoDispPop, bool autoDispAcheive);
    static void DailyMissionInfo(MsgPackResponse<MissionDailyResponse> callback);
    static void TitleMissionInfo(MsgPackResponse<MissionTitleResponse> callback);

    // --- Field, rooms and towns (field_api)

    static void FieldEnter(int fieldID, MsgPackResponse<FieldEnterResponse> callback);
    // During the early tutorial this, RoomCreate, RoomLeave and SpotPick answer by themselves, possibly inside the
    // call.
    static void FieldEnter2(int64_t roomID, int roomIndex, MsgPackResponse<FieldEnter2Response> callback);
    static Routine TutorialFieldEnter2(MsgPackResponse<FieldEnter2Response> callback);
    static void FieldReload(int64_t roomId, MsgPackResponse<FieldReloadResponse> callback, bool autoDispPop,
                            bool autoDispAcheive);
    static void RoomCreate(Text roomName, int fieldID, MsgPackResponse<ExploreRoomCreateResponse> callback);
    static void RoomInfo(MsgPackResponse<ExploreRoomInfoResponse> callback);
    static void RoomLeave(Response callback);
    static void VillageInfo(int townId, MsgPackResponse<VillageInfoResponse> callback, bool autoDispPop,
                            bool autoDispAcheive);
    static void VillageHeal(int townId, MsgPackResponse<VillageHealResponse> callback);
    static void FieldGateInfo(int gateID, MsgPackResponse<GateInfoResponse> callback);
    static void GateStamp(int gateID, Response callback);
    static void GateJump(int gateID, Response callback);
    // `item` is the tool; 0 or less for none.
    static void SpotPick(int spotID, int64_t item, MsgPackResponse<APISpotPickResponse> callback);
    static void GimmickActivate(int no, int64_t useItemID, MsgPackResponse<GimmickActivateResponse> callback);
    static void ItemHeal(const List<int64_t>& itemIdList, Response callback);
    static void ItemCure(const List<int64_t>& itemIdList, Response callback);
    static void ItemSprinkle(const List<int64_t>& itemIdList, MsgPackResponse<ItemSprinkleResponse> callback);
    static void FairyArea(MsgPackResponse<FairyAreaResponse> callback);
    static void FairyItem(int df, MsgPackResponse<FairyItemResponse> callback);
    static void FairyPick(int ticket, int area, int dungeon, MsgPackResponse<FairyPickResponse> callback);

    // --- Dungeons (dungeon_api)

    static void DungeonInfo(int dangeonID, MsgPackResponse<DungeonInfoResponse> callback);
    static void DungeonCreate(int dangeonID, Response callback);
    static void DungeonLeave(int dangeonID, Response callback);
    static void DungeonFloorInfo(int dangeonID, int floor, MsgPackResponse<DungeonFloorInfoResponse> callback);
    static void DungeonFloorCreate(int dangeonID, int floor, Ref<FloorPosInfo> posInfo, Response callback);
    static void DungeonFloorEnter(int dangeonID, int floor, MsgPackResponse<DungeonFieldDataResponse> callback);
    static void DungeonFloorReload(int dangeonID, int floor, MsgPackResponse<DungeonFieldDataResponse> callback,
                                   bool autoDispPop, bool autoDispAcheive);
    // Opens the floor's way point.
    static void DungeonFloorStamp(int dangeonID, int floor, Response callback);
    static void DungeonFloorLeave(int dangeonID, int floor, MsgPackResponse<FieldDataResponse> callback);

    // --- Battles (battle_api)

    static void BattleStart(int battleID, MsgPackResponse<BattleStartResponse> callback);
    static void BattleJoin(int64_t user, MsgPackResponse<BattleJoinResponse> callback);
    // `score` is null, or for a raid battle its ranking id and its score.
    static void BattleFinish(int battleID, const List<int64_t>& useItem, const List<int>& killEnemy, int skillCount,
                             int skillChainCount, const List<Ref<BattleUseSkill>>& useSkillList, const List<int>& score,
                             MsgPackResponse<BattleFinishResponse> callback);
    static void BattleEscape(int battleID, const List<int64_t>& useItem, Response callback);
    static void BattleAnnihilated(int battleID, const List<int64_t>& useItem, Response callback);
    static void BattleRevive(int wealthKind, Response callback);

    // --- Forging and respiring (enhancement_api)

    static void ForgeSummary(Response callback);
    static void ForgeInfo(int64_t target, MsgPackResponse<ForgeInfoResponse> callback);
    static void ForgeEnforce(int64_t target, const List<int64_t>& feeds, MsgPackResponse<ForgeResultResponse> callback);
    static void RespireSummary(Response callback);
    static void RespireInfo(int64_t target, MsgPackResponse<RespireInfoResponse> callback);
    static void RespireFusion(int64_t target, const List<int64_t>& feeds,
                              MsgPackResponse<RespireResultResponse> callback);

    // --- Alchemy and trait overwrite (alchemy_api)

    static void AlchemyRecipeList(MsgPackResponse<AlchemyInfoResponse> callback);
    static void AlchemyRecipeInfo(int recipeID, Response callback);
    // The preview; nothing is used up.
    static void AlchemyConfirm(int recipeID, const List<int64_t>& ingredients, int64_t free,
                               MsgPackResponse<AlchemyConfirmResponse> callback);
    // The ingredients leave the player's inventory; the `free` item stays in it.
    static void AlchemyAlter(int recipeID, const List<int64_t>& ingredients, int64_t free,
                             MsgPackResponse<AlchemyAlterResponse> callback);
    static void AlchemyPickTrait(Response callback);
    static void OverwriteSummary(Response callback);
    static void OverwritePickTrait(int64_t target, MsgPackResponse<PickTraitResponse> callback);
    // Leaves the player's inventory to the caller.
    static void OverwriteExecute(int64_t targetID, int64_t feedID, MsgPackResponse<OverwriteExecuteResponse> callback);
    // A co-op synthesis in the field: a member's item into a slot of the host's synthesis, and the host's synthesis
    // made from what is in it.
    static void FreeAlterPut(int64_t host, int slot, int64_t itemID, Response callback);
    static void FreeAlterExecute(int k1, int k2, int k3, int item, int quality, const List<Ref<FreeAlterSlot>>& slots,
                                 Response callback);

    // --- Shop, gacha and paid products (shop_api)

    static void ShopInfo(MsgPackResponse<ShopInfoResponse> callback);
    static void ShopComInfo(MsgPackResponse<ShopComInfoResponse> callback);
    static void ShopComShow(int id, MsgPackResponse<ShopComShowResponse> callback);
    static void ShopComSummary(const List<int>& shopDFList, MsgPackResponse<ShopComSummaryResponse> callback);
    static void ShopComBuy(int id, int sellID, MsgPackResponse<BuyResponse> callback);
    // Until the gacha tutorial is done, these three answer by themselves, inside the call.
    static void GachaInfo(MsgPackResponse<GachaInfoResponse> callback);
    static void GachaShow(int id, MsgPackResponse<ShopGachaShowResponse> callback);
    static void GachaLot(int id, int sellid, MsgPackResponse<ShopGachaLotResponse> callback);
    // Settles a draw. The request stays in the preferences until it succeeds, so that the title can send it again.
    static void GachaDisassemble(int df, const List<Ref<GachaLotInfo>>& lot,
                                 MsgPackResponse<ShopGachaDisassembleResponse> callback);
    static void ProductInfo(MsgPackResponse<ProductInfoResponse> callback);
    // Reports a purchase that the store has completed.
    static void PurchaseProduct(Text productId, MsgPackResponse<ProductPurchaseResponse> callback);
    static void RegisterAge(int age, bool never_again, Response callback);

    // --- Character training (growth_api)

    static void GrowInfo(Response callback);
    static void GrowCharaShow(int chara, MsgPackResponse<GrowCharaShowResponse> callback);
    // The limit break.
    static void ExceedInfo(int chara, MsgPackResponse<ExceedInfoResponse> callback);
    static void ExceedApply(int chara, MsgPackResponse<ExceedResultResponse> callback);
    static void FoodInfo(int chara, MsgPackResponse<FoodInfoResponse> callback);
    static void FoodApply(int chara, const List<int64_t>& foods, MsgPackResponse<FoodResultResponse> callback);
    static void PotionInfo(int chara, MsgPackResponse<GrowPotionResponse> callback);
    static void PotionApply(int chara, const List<int64_t>& potion, MsgPackResponse<PotionResultResponse> callback);

    // --- Rankings (ranking_api)

    static void RankingSummary(MsgPackResponse<RankingSummaryResponse> callback, bool autoDispPop,
                               bool autoDispAcheive);
    static void RankingTopShow(int cycle, Ranking::eRankingType type, MsgPackResponse<RankingTopShowResponse> callback,
                               bool autoDispPop, bool autoDispAcheive);
    static void RankingFriendShow(int cycle, Ranking::eRankingType type,
                                  MsgPackResponse<RankingFriendShowResponse> callback, bool autoDispPop,
                                  bool autoDispAcheive);
    static void RankingTopRewardShow(int cycle, Ranking::eRankingType type,
                                     MsgPackResponse<RankingTopRewardShowResponse> callback, bool autoDispPop,
                                     bool autoDispAcheive);
    static void RankingScoreRewardShow(int cycle, Ranking::eRankingType type,
                                       MsgPackResponse<RankingScoreRewardShowResponse> callback, bool autoDispPop,
                                       bool autoDispAcheive);
    static void RankingPartyInfoShow(int64_t targetID, int factor,
                                     MsgPackResponse<RankingPartyInfoShowResponse> callback, bool autoDispPop,
                                     bool autoDispAcheive);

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
