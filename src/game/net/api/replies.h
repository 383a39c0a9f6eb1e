// The callback types of the server actions, and the names of their replies without the records behind them.
// To read a reply, include the header of its record.
#pragma once

#include "engine/base/callback.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"

// A bare name is enough here, because the callback types mention the record through Ref and this
// header never looks inside it. Code that reads a field such as ERR needs the full definition.
struct ResponseDataCommon;
// Declared without a body, so the aliases below name incomplete types and cost their users no
// message headers. Writing struct inside the angle brackets declares the record on the spot, in
// the global namespace, so its definition has to live there as well. Aliases over one record are
// one and the same type: FieldEnterResponse, FieldEnter2Response, FieldReloadResponse and
// FieldDataResponse are all ResponseData<FieldData>, so functions cannot be overloaded on them.
// Another header may repeat an alias, as banner.h does with BannerInfoResponse, as long as both
// name the same type; otherwise the compiler rejects it.
template <class T>
struct ResponseData;

// Called with the reply unless its ERR is below 0.
template <class T>
using MsgPackResponse = Callback<Ref<T>>;
using Response = MsgPackResponse<ResponseDataCommon>;

// Title and account
struct ServerStatusResponse;
using ServerInfoResponse = ResponseData<struct TitleServerInfo>;
using TitleUserCreateResponse = ResponseData<struct CreateUser>;
using TutorialFinishResponse = ResponseData<struct TutorialFinish>;

// Home
using BannerInfoResponse = ResponseData<struct BannerInfo>;
using GateInfoResponse = ResponseData<struct GateOpenInfo>;
using HomeEnterResponse = ResponseData<struct HomeEnter>;
using PresentReceiveResponse = ResponseData<struct PresentReceive>;
using SalonChooseResponse = ResponseData<struct SalonChoose>;
using SalonInfoResponse = ResponseData<struct SalonInfo>;

// Inventory and storage
using InventoryEnlargeResponse = ResponseData<struct StrageExpandInfo>;
using RestoreResponse = ResponseData<struct Restore>;
using StrageShowResponse = ResponseData<struct StrageExpandInfo>;

// Party and equipment
using EquipRecommendResponse = ResponseData<struct EquipRecommend>;
using PartyEquipFavoEraseResponse = ResponseData<struct EquipFavoList>;
using PartyEquipFavoListResponse = ResponseData<struct EquipFavoList>;
using PartyEquipFavoRegisterResponse = ResponseData<struct EquipFavoList>;
using PartyItemChooseResponse = ResponseData<struct PartyItemInfo>;
using PartyItemResponse = ResponseData<struct PartyItemInfo>;
using PartyMemberShowResponse = ResponseData<struct PartyMemberShow>;
using SubEquipInfoResponse = ResponseData<struct SubEquipInfo>;

// Friends, profile, account transfer and chat
using FriendInfoResponse = ResponseData<struct FriendList>;
using FriendProfileResponse = ResponseData<struct FriendDetail>;
using FriendSearchResponse = ResponseData<struct FriendData>;
using ProfileInfoResponse = ResponseData<struct PlayerInfo>;
using TakeoverCodeResponse = ResponseData<struct TakeoverCode>;

// Expeditions
using HuntMemberChooseResponse = ResponseData<struct HuntMemberChoose>;
using HuntRecommendResponse = ResponseData<struct HuntRecommend>;
using HuntResultResponse = ResponseData<struct HuntResultInfo>;
using HuntStartResponse = ResponseData<struct HuntStart>;
using HuntStatusResponse = ResponseData<struct HuntStatus>;
using HuntSummaryResponse = ResponseData<struct HuntSummary>;

// Quests and missions
using MissionDailyResponse = ResponseData<struct DailyMissionInfo>;
using MissionTitleResponse = ResponseData<List<Ref<struct DegreeMissionInfo>>>;
using QuestDeliverResponse = ResponseData<struct QuestDeliver>;
using QuestGiveupResponse = ResponseData<struct QuestGiveup>;
using QuestShowResponse = ResponseData<struct QuestShow>;
using QuestStartResponse = ResponseData<struct QuestStart>;
using QuestSummaryResponse = ResponseData<struct QuestSummary>;
using QuestTalkResponse = ResponseData<struct QuestTalk>;

// Field, rooms and towns
using APISpotPickResponse = ResponseData<struct APISpotPickData>;
using ExploreRoomCreateResponse = ResponseData<struct ExploreRoomCreate>;
using ExploreRoomInfoResponse = ResponseData<struct ExploreRoomInfo>;
using FairyAreaResponse = ResponseData<List<Ref<struct FairyItemInfo>>>;
using FairyItemResponse = ResponseData<struct FairyItemInfo>;
using FairyPickResponse = ResponseData<List<Ref<struct FairyPickResult>>>;
using FieldEnter2Response = ResponseData<struct FieldData>;
using FieldEnterResponse = ResponseData<struct FieldData>;
using FieldReloadResponse = ResponseData<struct FieldData>;
using GimmickActivateResponse = ResponseData<struct Activate>;
using ItemSprinkleResponse = ResponseData<struct Sprinkle>;
using VillageHealResponse = ResponseData<struct VillageHeal>;
using VillageInfoResponse = ResponseData<struct VillageInfo>;

// Dungeons
using DungeonFieldDataResponse = ResponseData<struct DungeonFieldData>;
using DungeonFloorInfoResponse = ResponseData<struct DungeonFloorInfoData>;
using DungeonInfoResponse = ResponseData<struct DungeonInfoData>;
using FieldDataResponse = ResponseData<struct FieldData>;

// Battles
using BattleFinishResponse = ResponseData<struct BattleFinish>;
using BattleJoinResponse = ResponseData<struct BattleJoin>;
using BattleStartResponse = ResponseData<struct BattleStart>;

// Forging and respiring
using ForgeInfoResponse = ResponseData<struct CompositeInfoResponse>;
using ForgeResultResponse = ResponseData<struct RespireResult>;
using RespireInfoResponse = ResponseData<struct CompositeInfoResponse>;
using RespireResultResponse = ResponseData<struct RespireResult>;

// Alchemy and trait overwrite
using AlchemyAlterResponse = ResponseData<struct AlchemyAlter>;
using AlchemyConfirmResponse = ResponseData<struct AlchemyConfirm>;
using AlchemyInfoResponse = ResponseData<struct RecipeList>;
using OverwriteExecuteResponse = ResponseData<struct AlchemyOverwriteExecuteResult>;
using PickTraitResponse = ResponseData<struct AlchemyOverwritePickTraitResponse>;

// Shop, gacha and paid products
using BuyResponse = ResponseData<struct ShopBuy>;
using GachaInfoResponse = ResponseData<struct GachaInfoList>;
using ProductInfoResponse = ResponseData<struct ProductInfoList>;
using ProductPurchaseResponse = ResponseData<struct ProductInfoList>;
using ShopComInfoResponse = ResponseData<struct ShopComInfoList>;
using ShopComShowResponse = ResponseData<struct ShopComDetail>;
using ShopComSummaryResponse = ResponseData<struct ShopComDetailInfoList>;
using ShopGachaDisassembleResponse = ResponseData<List<Ref<struct ShopGachaDisassemble>>>;
using ShopGachaLotResponse = ResponseData<struct ShopGachaLot>;
using ShopGachaShowResponse = ResponseData<struct ShopGachaShow>;
using ShopInfoResponse = ResponseData<struct ShopInfo>;

// Character training
using ExceedInfoResponse = ResponseData<struct ExceedPrice>;
using ExceedResultResponse = ResponseData<struct ExceedResult>;
using FoodInfoResponse = ResponseData<struct FoodInfo>;
using FoodResultResponse = ResponseData<struct FoodResult>;
using GrowCharaShowResponse = ResponseData<struct GrowCharaData>;
using GrowPotionResponse = ResponseData<struct GrowPotion>;
using PotionResultResponse = ResponseData<struct PotionResult>;

// Rankings
using RankingFriendShowResponse = ResponseData<struct FriendRankingData>;
using RankingPartyInfoShowResponse = ResponseData<struct RankingPartyInfoData>;
using RankingScoreRewardShowResponse = ResponseData<struct RankingScoreRewardData>;
using RankingSummaryResponse = ResponseData<struct RankingInfoList>;
using RankingTopRewardShowResponse = ResponseData<struct RankingTopRewardData>;
using RankingTopShowResponse = ResponseData<struct TopRankingData>;
