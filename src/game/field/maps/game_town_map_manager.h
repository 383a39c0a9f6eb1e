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

class Game_PaperMap_SpotData;
class Game_TownMap_Talk;
class INNManager;
class QuestWindow;
struct BannerInfo;
struct DegreeMissionInfo;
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
    // The inn of the town HUD, or the one below the map.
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

    Handle<SceneObject> m_uiManager;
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
    List<std::string> m_assetList;
    bool m_inventoryOver = false;
    bool m_dialogEnd = true;
    bool m_openShop = false;
    bool m_goShopFromQuest = false;
    Handle<QuestWindow> m_questBoard;
    bool m_academyAccepted = false;
    Handle<Game_TownMap_Talk> m_talk;
};

// One spot of a town's picture: who stands there, or what it opens.
class Game_PaperMap_SpotData : public Component {
public:
    bool IsDisp() const;
    void SetActive(bool active, bool onlyButton);

    int m_linkSpotId = -1;
    Town::eSpot m_spotKind = Town::eSpot::None;
    int m_NpcId = -1;
    std::string m_advName;
    int m_npcScale = 140;
    Handle<SceneObject> m_button;
};

// The button of a spot; a tap registers the spot with the town map.
class TownButton : public Component {
public:
    void DecideButton();

    int m_iSpotId = -1;
    Town::eSpot m_eSpotKind = Town::eSpot::None;
};
