// GameStateManager: the player's state for one login session. It is a passive store: every server reply is merged into
// it, features query it, and screens drain its queues of news at calm moments.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/date_time.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

struct AlchemyUserInfo;
struct CharaDetail;
struct DailyMissionInfo;
struct EXPTable;
struct Formula;
struct FriendList;
struct InventoryList;
struct LevelLimit;
struct MakeCharaData;
struct NoticeInfo;
struct PartyCharaData;
struct PartyInfo;
struct PopupInfo;
struct QuestDetail;
struct ResponseDataCommon;
struct ShopGachaLot;
struct UnlockAreaInfo;
struct WealthList;
enum class EButtonKind;
enum class EQuestGroup;
enum class EQuestSTT;
enum class EWealthKind;

enum class EResolutionLevel { eNONE, eHIGH, eMIDDLE, eLOW };
enum class EControler { OnlyPad = 1, OnlyTouch, Both };
// How the party fights on its own.
enum class eStrategyKind { eFullPower, eNormalAttack, eItemBan, eSkillBan, eInochiDaiji, eEnumMax, OpenList, eNone };
// Sets of small numbers that are remembered on the device.
enum class EFlag { eVISIT_AREA, eMAX };

class GameStateManager : public Component {
public:
    // Empty until the system root is built.
    static Handle<GameStateManager> Instance() { return sInstance; }

    // Forgets the session, on a return to the title.
    void Init();

    // --- Kept by Init

    Text sUserCode;
    int64_t iUserID = 0;
    // The display's size at start-up.
    int iScreenWidth = 0;
    int iScreenHeight = 0;
    EResolutionLevel eResolution = EResolutionLevel::eNONE;
    int iLEVEL_CAP = 0;
    // By character.
    OrderedMap<int, List<Ref<EXPTable>>> sCharaEXPTable;
    // A draw whose presentation has not been seen to its end.
    Ref<ShopGachaLot> sGachaLotResult;
    List<Ref<NoticeInfo>> NoticeInfoList;
    // A companion's join notice has been shown.
    bool IsMemberIn = false;

    // --- Reset by Init

    Ref<FriendList> sFriend;
    Ref<AlchemyUserInfo> sAlchemyInfo;
    Ref<PartyInfo> sParty;
    Ref<DailyMissionInfo> sDailyMission;
    List<Ref<QuestDetail>> sQuestStatusList;
    int iPresentNum = 0;
    List<Ref<UnlockAreaInfo>> sUnlockAreaList;
    Ref<LevelLimit> sLimitbreakLimit;
    Ref<Formula> sLimitbreakEXPCoef;

    // News that waits to be shown: dialogs, guide notices, ticker lines, quests that moved on, companions that joined.
    List<Ref<PopupInfo>> vPopupList;
    List<Ref<PopupInfo>> vGuideList;
    List<Ref<PopupInfo>> vInformationList;
    List<Ref<QuestDetail>> sUpdateQuestList;
    List<int> sMemberDFList;

    // --- Identity, items and currencies

    const Text& UserName() const { return sUserName; }
    void SetUserName(Text name);
    // Never null.
    Ref<InventoryList> Inventory();
    void SetInventory(Ref<InventoryList> inventory) { sInventory = std::move(inventory); }

    int Call() const;
    int Mana() const;
    int Spoon() const;
    int ReviveTicket() const;
    int GetWealth(int kind) const { return adWealth.At(kind); }
    int GetWealth(EWealthKind kind) const { return GetWealth(static_cast<int>(kind)); }
    // The amounts by kind, in the order in which the server first reported them.
    const OrderedMap<int, int>& WealthTable() const { return adWealth; }
    // The part of the amount that was paid for.
    int GetWealthCompensation(int kind) const { return adWealthCompensation.At(kind); }

    // --- Settings, saved as they are set

    void SetResolution(EResolutionLevel level);
    EControler ControlType();
    void SetControlType(EControler type);
    // Battles run fast.
    bool TimeScale() const;
    void SetTimeScale(bool fast);
    eStrategyKind Strategy() const;
    void SetStrategy(eStrategyKind strategy);
    bool RareItemAnim();
    void SetRareItemAnim(bool on);
    bool AutoPickBomb();
    void SetAutoPickBomb(bool on);
    bool UseContainerItem();
    void SetUseContainerItem(bool on);

    // --- The server's clock

    // An empty text changes nothing; one that is no date gives the device's time.
    void SetServerTime(std::string_view time);
    DateTime sServerTime() const;
    bool IsOverServerTime(DateTime time) const;
    // The day of the month on which the field was last entered.
    void UpdateFieldDate();
    int GetNowFieldDate() const { return iServerDay; }
    bool IsChangedFieldDate() const;

    // --- Merging replies (game_state_merge.cpp). The store takes over the reply's records.

    void ModifyResponseData(const Ref<ResponseDataCommon>& res);
    void ModifyPartyInfo(const Ref<ResponseDataCommon>& common);
    void ModifyPartyMember(const Ref<CharaDetail>& detail, const Ref<InventoryList>& inv);

    // --- Showing news (game_state_notices.cpp). Each DispAny tells whether it had something to show.

    void RegistPopup(const Ref<ResponseDataCommon>& res);
    bool IsExistDispAnyPopup() const { return !vPopupList.empty(); }
    bool IsExistDispAnyGuide() const { return !vGuideList.empty(); }
    bool IsExistDispAnyInformation() const { return !vInformationList.empty(); }
    // One dialog for each call.
    bool DispAnyPopup(Callback<EButtonKind> onExit = nullptr);
    bool DispAnyGuide();
    bool DispAnyInformation();
    bool DispAnyQuestAcheive();
    bool DispAnyMemberIn();
    // One kind after the other, the quests only with `achieve`. Ignored while it is already under way.
    void DispAllNotice(bool achieve);
    bool IsDispAllNotice() const { return static_cast<bool>(sNoticeCoroutine); }

    void UpdateQuestGuide();
    void SetActiveQuestGuide(bool active);
    void SetQuestGuideText(EQuestGroup group, std::string_view text);
    // How often a server notice has been shown since the program started.
    void PlusCntNoticeInfo(int id) { ++cntNoticeInfo[id]; }
    int GetCntNoticeInfo(int id) { return cntNoticeInfo[id]; }

    // --- Queries (game_state_queries.cpp)

    // The battle party, in formation order.
    static List<Ref<PartyCharaData>>& GetPartyCharaDataList();
    // The battle member's own model description, or null.
    static Ref<MakeCharaData> GetPartyCharaMakeData(int df);
    // A new description of any member, or null.
    static Ref<MakeCharaData> GetMemberCharaMakeData(int df);
    static Ref<MakeCharaData> GetPlayerCharaMakeData();
    // Null while there is no battle party.
    Ref<PartyCharaData> GetLeader() const;
    static void ApplyEquipID(const Ref<MakeCharaData>& chara, const Ref<InventoryList>& inventoryList);

    bool IsUnlockArea(int areaId) const;
    bool IsUnlockArea(const List<int>& areaIdList) const;
    bool IsAllAreaUnlockDebug() const { return false; }

    // A quest that the server never reported is Impossible.
    bool IsQuestStatus(int questDf, EQuestSTT stt) const;
    bool IsQuestStatus(const List<int>& questDfList, EQuestSTT stt) const;
    bool IsQuestChapterStatus(int chapter, EQuestSTT stt) const;
    bool IsOrderAdventQuest() const;
    bool IsExistEventQuest() const;

    bool GetFlag(EFlag kind, uint8_t value);
    void SetFlag(EFlag kind, uint8_t value);
    void RemoveFlag(EFlag kind, uint8_t value);

protected:
    void OnWake() override;

private:
    static constexpr int kNotLoaded = -1;

    void MergeAlchemy(const Ref<AlchemyUserInfo>& received);
    void MergeWealth(const WealthList& received);
    void MergeQuests(const List<Ref<QuestDetail>>& received);
    void MergeDailyMissions(const Ref<DailyMissionInfo>& received);
    void MergeParty(const PartyInfo& received);
    void BuildScriptedParty();
    // False when the queue holds that message already.
    static bool Enqueue(List<Ref<PopupInfo>>& queue, const Ref<PopupInfo>& popup);
    Ref<QuestDetail> FindQuest(int df) const;
    Routine ShowAllNotices(bool achieve);
    // Loads the kind on first use.
    List<uint8_t>& AddElement(EFlag kind);
    void SaveFlag(EFlag kind);

    static inline Handle<GameStateManager> sInstance;

    Text sUserName;
    Ref<InventoryList> sInventory;
    OrderedMap<int, int> adWealth;
    OrderedMap<int, int> adWealthCompensation;
    List<Ref<PartyCharaData>> partyCharaDataList_Player = List<Ref<PartyCharaData>>::Empty();
    int iLeaderID = 0;

    EControler eControl{};
    int iRareAnim = kNotLoaded;
    int iAutoPickBomb = kNotLoaded;
    int iUseContainerItem = kNotLoaded;
    OrderedMap<EFlag, List<uint8_t>> sFlagDic;

    RoutineHandle sNoticeCoroutine;
    OrderedMap<int, int> cntNoticeInfo;

    int iServerDay = 0;
    // The server's time as last received, and the real-time clock at that moment.
    DateTime sReceiveServerTime;
    double fLocalTimeSec = 0;
};
