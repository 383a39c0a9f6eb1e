// Game_TownMap_Manager: a town is a picture with spots rather than a walked map. Entering fetches the village and the
// quest state, builds the picture for the hour, and waits for the player to tap a spot; the way back leaves the town
// by its exit.
#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"
#include "game/assets/master/master_world.h"
#include "game/messages/explore/village.h"
#include "game/quests/quest_list_window.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class Game_Chara_TM_Base;
class Game_PaperMap_SpotData;
class Game_TownMap_Talk;
class Game_UI_Town_Manager;
class INNManager;
class QuestWindow;
struct BannerInfo;
struct DegreeMissionInfo;
struct QuestDetail;
struct QuestSummary;

namespace Town {
NAMED_ENUM(eSpot, None = -1, NPC, Inn, QuestBoard, Back, Shop)
}

class Game_TownMap_Manager : public Component {
public:
    enum class eMainStep {
        Wait,
        TownInfo_Init,
        TownInfo_Wait,
        QuestFill_Init,
        QuestFill_Wait,
        QuestSummary_Init,
        QuestSummary_Wait,
        LoadAsset_Init,
        LoadAsset_Wait,
        MakeTown,
        QuestAchieve_Init,
        QuestAchieve_Wait,
        Controll_Init,
        Controll_Wait,
        Talk_Init,
        Talk_Wait,
        QuestBoard_Init,
        QuestBoard_Init_Wait,
        QuestBoard_Wait,
        QuestBoard_TownInfo_Init,
        QuestBoard_TownInfo_Wait,
        QuestSummaryUpdate_Init,
        QuestSummaryUpdate_Wait,
        FadeO_Init,
        FadeO_Wait,
        UpdateNPC,
        FadeI_Init,
        FadeI_Wait,
        Shop_Init,
        Shop_Wait,
        INN_Init,
        INN_Wait,
        GateInfo_Init,
        GateInfo_Wait,
        InventoryOver_Init,
        InventoryOver_Wait,
        Out_Init,
        Out_Wait,
        Last_Init,
        Last_Wait,
        EnumMax,
    };

    static constexpr int m_townMapId_None = -1;
    static constexpr int m_clickedSpotId_None = 0;
    // Day 0, evening 1, night 2, by the two-hour slot.
    static constexpr std::array<int, 12> m_atlasIndex = {2, 2, 2, 0, 0, 0, 0, 0, 1, 2, 2, 2};
    static constexpr float m_waitSec_In = 0.7f;
    static constexpr float m_waitSec_Out = 0.4f;
    // The spot where the player stands after a town without exits.
    static constexpr int sc_iNoExitSpawn = 4;

    static Handle<Game_TownMap_Manager> GetInst() { return s_Instance; }

    static void SetTownId(int id) { m_townMapId_Req = id; }
    static int GetTownId() { return m_townMapId_Req; }
    static void SetCurrentTownId(int id) { m_townMapId_Req = id; }
    static void SetJumpSpotId(int spotId, Town::eSpot kind);
    static std::string GetBGAssetPath(int townId);
    static std::string GetSpotDataAssetPath(int townId);
    static Ref<VillageInfo> GetAPIRes() { return m_villageInfo; }
    // The inn of the town HUD.
    Handle<INNManager> Inn() const;

    void ClearTownMap(bool withQuestList);
    void Init();
    // Starts the machine again for the town that is set.
    void Restart() { Init(); }
    void End();
    eMainStep GetStep() const { return m_mainStep; }
    // The picture is loaded and the field may lift its curtain.
    bool IsReadyToFadeIn() const { return m_mainStep > eMainStep::LoadAsset_Wait; }
    bool IsFadeInOK() const { return IsReadyToFadeIn(); }
    const List<Handle<Game_PaperMap_SpotData>>& Spots() const { return m_spotList; }
    // Gives the town's townspeople the quests of questList that they serve; true when what they show must change
    // since the quests seen last (questList_Log, which then becomes a copy of questList).
    bool UpdateQuest(const List<Ref<QuestDetail>>& questList, List<Ref<QuestDetail>>& questList_Log);
    // Sets up the spots below spotRoot with the quests of questList.
    void MakeSpot(Handle<SceneObject> spotRoot, const List<Ref<QuestDetail>>& questList);

    Handle<Game_UI_Town_Manager> m_uiManager;
    // The shop's screen, made when the shop is opened.
    SpawnPrefabData m_sShop;

protected:
    void OnWake() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    eMainStep RunStep(eMainStep step);
    void Wait();
    void LoadAsset_Init();
    eMainStep LoadAsset_Wait();
    void MakeTownMap();
    void Controll_Init();
    eMainStep Controll_Wait();
    void QuestBoard_Init();
    void RequestBanners(Ref<QuestSummary> summary, List<Ref<DegreeMissionInfo>> titles);
    void OpenQuestBoard(Ref<QuestSummary> summary, Ref<BannerInfo> banners, List<Ref<DegreeMissionInfo>> titles,
                        QuestListWindow::ETabKind tab);
    void EndQuestBoardChain(bool keepShop);
    void GateInfo_Init();
    void Last_Init();
    void SetDrawNgui(bool flag);
    // The town's HUD goes with the player: in once the spots take taps, away on the way out.
    void BringinHud();
    void DismissHud(bool immediate);
    // An error reply leaves the quests empty, so that no quest spot shows.
    void TakeSummary(int err, const Ref<QuestSummary>& summary);
    eMainStep QuestSummaryUpdate_Wait();

    static inline Handle<Game_TownMap_Manager> s_Instance;
    static inline Ref<VillageInfo> m_villageInfo;
    static inline int m_townMapId_Req = m_townMapId_None;
    static inline int m_clickedSpotId_Req = m_clickedSpotId_None;
    static inline Town::eSpot m_clickedSpotKind_Req = Town::eSpot::None;

    eMainStep m_mainStep = eMainStep::Wait;
    float m_waitSec_Now = 0;
    Handle<SceneObject> m_townMapObj;
    Handle<SceneObject> m_nguiRoot;
    Handle<SceneObject> m_spotRoot;
    List<Handle<SceneObject>> m_nguiMarkArray;
    Ref<TownInfo> m_townMaster;
    bool m_apiEnd = true;
    List<Handle<Game_PaperMap_SpotData>> m_spotList;
    List<Ref<QuestDetail>> m_questList = List<Ref<QuestDetail>>::Empty();
    List<Ref<QuestDetail>> m_questList_Log = List<Ref<QuestDetail>>::Empty();
    List<std::string> m_assetList;
    bool m_inventoryOver = false;
    bool m_dialogEnd = true;
    bool m_openShop = false;
    bool m_goShopFromQuest = false;
    Handle<QuestWindow> m_questBoard;
    bool m_academyAccepted = false;
    Handle<Game_TownMap_Talk> m_talk;
};

// One spot of a town's picture: who stands there, or what it opens. A townsperson is drawn as a model in the picture
// with the spot's button over its head; a townsperson without a talk of its own stands only while a quest of this town
// names it, and then as the character that the quest gives.
class Game_PaperMap_SpotData : public Component {
public:
    static constexpr Vec3 s_buttonOffset{0, 0.25f, 0};
    static constexpr const char* sc_strNpcTemplate = "Game/Chara/Chara_TM_Base";

    void Init(Handle<SceneObject> rootObj, int layer);
    void ClearQuestList();
    void AddQuest(int df, int charaId);
    // Builds the spot again for the character to come, unless that one already stands.
    void UpdateSpot();
    bool IsDisp() const;
    void SetActive(bool active, bool onlyButton);
    const List<int>& GetQuestDFList() const { return m_questDFList; }
    Handle<Game_Chara_TM_Base> GetNPC() const { return m_npc; }
    Handle<SceneObject> GetNGUIMark() const { return m_button; }
    // The spot's own talk, or the scenario of the quest's "try the target" step.
    std::string GetTalkFile(bool bDefault, int questDF) const;
    int NowNpcId() const { return m_nowNpcId; }

    int m_linkSpotId = -1;
    Town::eSpot m_spotKind = Town::eSpot::None;
    int m_NpcId = -1;
    std::string m_advName;
    int m_npcScale = 140;
    Handle<SceneObject> m_button;

private:
    void MakeSpot(Handle<SceneObject> rootObj, int layer, int charaId);
    void MakeNPC(Handle<SceneObject> rootObj, int layer, int charaId);
    void OnMakeNPC();
    void SetButton(Vec3 position, int questDF);

    int m_nowNpcId = -1;
    int m_reservNpcId = -1;
    Handle<Game_Chara_TM_Base> m_npc;
    List<int> m_questDFList = List<int>::Empty();
    Handle<SceneObject> m_rootObj;
    int m_layer = -1;
};

// The button of a spot; a tap registers the spot with the town map.
class TownButton : public Component {
public:
    // Puts the button there for that spot; the quest mark shows when the quest exists.
    void SetData(Vec3 position, int spotId, Town::eSpot kind, int questDF);
    void DecideButton();

    int m_iSpotId = -1;
    Town::eSpot m_eSpotKind = Town::eSpot::None;
    Handle<SceneObject> m_goQuestMarkRoot;

protected:
    void OnWake() override;
};
