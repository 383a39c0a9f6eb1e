#include "game/field/maps/game_town_map_manager.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/environment/map_music_manager.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/hud/game_ui_town_manager.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/banner.h"
#include "game/party/inn/inn_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_window.h"
#include "game/scripts/talk/game_town_map_talk.h"
#include "game/shop/shop_home_manager.h"
#include "game/ui/dialog_common.h"

COMPONENT(Game_TownMap_Manager, Component, FIELDS(m_uiManager, m_sShop))
COMPONENT(Game_PaperMap_SpotData, Component, FIELDS(m_linkSpotId, m_spotKind, m_NpcId, m_advName, m_npcScale, m_button))
COMPONENT(TownButton, Component, FIELDS(m_iSpotId, m_eSpotKind), METHODS(DecideButton))

namespace {

using eMainStep = Game_TownMap_Manager::eMainStep;

// A picture that will not load is asked for this often before the town gives up and is left.
constexpr int kLoadAttempts = 3;
constexpr const char* kInventoryOver =
    "荷物がいっぱいです。\nアカデミーに戻るか、コンテナを整理してください。\n\nアカデミーに戻りますか？";
constexpr const char* kTownLoadFailed = "町の読込みに失敗しました。";

bool IsOver(const Ref<InventoryList::Have>& have) {
    return have && have->CNT > have->SZ;
}

}  // namespace

// --- Spots -------------------------------------------------------------------------------------------------------

bool Game_PaperMap_SpotData::IsDisp() const {
    return m_spotKind != Town::eSpot::NPC || !m_advName.empty();
}

void Game_PaperMap_SpotData::SetActive(bool active, bool onlyButton) {
    const bool shown = active && IsDisp();
    if (m_button) m_button->SetActive(shown);
    if (!onlyButton) Object()->SetActive(IsDisp());
}

void TownButton::DecideButton() {
    Game_TownMap_Manager::SetJumpSpotId(m_iSpotId, m_eSpotKind);
}

// --- The manager -------------------------------------------------------------------------------------------------

void Game_TownMap_Manager::OnWake() {
    s_Instance = this;
}

void Game_TownMap_Manager::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

void Game_TownMap_Manager::SetJumpSpotId(int spotId, Town::eSpot kind) {
    m_clickedSpotId_Req = spotId;
    m_clickedSpotKind_Req = kind;
}

std::string Game_TownMap_Manager::GetBGAssetPath(int townId) {
    return fmt::format("Game/TownMap/TownMap_Map_{:02}", townId);
}

std::string Game_TownMap_Manager::GetSpotDataAssetPath(int townId) {
    return fmt::format("Game/TownMap/Data/TownMap_SpotData_{:02}", townId);
}

void Game_TownMap_Manager::ClearTownMap(bool /*withQuestList*/) {
    if (m_townMapObj) Destroy(m_townMapObj);
    for (const Handle<SceneObject>& mark : m_nguiMarkArray)
        if (mark) Destroy(mark);
    m_nguiMarkArray.clear();
    if (m_spotRoot) Destroy(m_spotRoot);
    m_townMapObj = m_nguiRoot = m_spotRoot = nullptr;
    m_spotList.clear();
}

void Game_TownMap_Manager::Init() {
    ClearTownMap(true);
    m_mainStep = eMainStep::Wait;
}

void Game_TownMap_Manager::End() {
    ClearTownMap(true);
    m_townMapId_Req = m_townMapId_None;
}

void Game_TownMap_Manager::OnUpdate() {
    const eMainStep next = RunStep(m_mainStep);
    if (next != m_mainStep) m_mainStep = next;
}

eMainStep Game_TownMap_Manager::RunStep(eMainStep step) {
    const auto after = static_cast<eMainStep>(static_cast<int>(step) + 1);
    switch (step) {
        case eMainStep::Wait:
            if (m_townMapId_Req == m_townMapId_None) return step;
            Wait();
            return after;
        case eMainStep::TownInfo_Init:
            m_villageInfo = nullptr;
            m_apiEnd = false;
            NetworkManager::VillageInfo(m_townMapId_Req,
                                        {this,
                                         [this](Ref<VillageInfoResponse> reply) {
                                             if (reply->ERR == 0) m_villageInfo = reply->API;
                                             m_apiEnd = true;
                                         }},
                                        false, false);
            return after;
        case eMainStep::TownInfo_Wait:
        case eMainStep::QuestSummary_Wait:
        case eMainStep::GateInfo_Wait:
            if (!m_apiEnd) return step;
            if (step == eMainStep::GateInfo_Wait)
                return m_inventoryOver ? eMainStep::InventoryOver_Init : eMainStep::Out_Init;
            return after;
        case eMainStep::QuestFill_Init:
        case eMainStep::QuestFill_Wait: return after;
        case eMainStep::QuestSummary_Init:
            m_apiEnd = false;
            NetworkManager::QuestSummary({this, [this](Ref<QuestSummaryResponse>) { m_apiEnd = true; }}, false, false);
            return after;
        case eMainStep::LoadAsset_Init: LoadAsset_Init(); return after;
        case eMainStep::LoadAsset_Wait: return LoadAsset_Wait();
        case eMainStep::MakeTown: MakeTownMap(); return after;
        case eMainStep::QuestAchieve_Init:
        case eMainStep::QuestAchieve_Wait: return after;
        case eMainStep::Controll_Init:
            m_waitSec_Now -= System_Mover_Base::GetDeltaTime_Real();
            if (m_waitSec_Now >= 0) return step;
            Controll_Init();
            return after;
        case eMainStep::Controll_Wait: return Controll_Wait();
        case eMainStep::GateInfo_Init: GateInfo_Init(); return after;
        case eMainStep::InventoryOver_Init:
            m_dialogEnd = false;
            DialogCommon::CreateYesNODialog(kInventoryOver, {this, [this](EButtonKind button) {
                                                                 m_academyAccepted = button == EButtonKind::eDECIDE;
                                                                 m_dialogEnd = true;
                                                             }});
            return after;
        case eMainStep::InventoryOver_Wait:
            if (!m_dialogEnd) return step;
            if (!m_academyAccepted) return eMainStep::Controll_Init;
            Game_MA_GateManager::RequestAcademy();
            return eMainStep::Out_Init;
        case eMainStep::Out_Init:
        case eMainStep::Out_Wait: return after;
        case eMainStep::Last_Init:
            Last_Init();
            m_waitSec_Now = m_waitSec_Out;
            return after;
        case eMainStep::Last_Wait:
            m_waitSec_Now -= System_Mover_Base::GetDeltaTime_Real();
            if (m_waitSec_Now >= 0) return step;
            if (const Handle<MapMusicManager> music = MapMusicManager::Instance()) music->ClearLog();
            End();
            return eMainStep::Wait;
        case eMainStep::Talk_Init: {
            Handle<Game_PaperMap_SpotData> spot;
            for (const Handle<Game_PaperMap_SpotData>& candidate : m_spotList)
                if (candidate && candidate->m_linkSpotId == m_clickedSpotId_Req) spot = candidate;
            m_talk = Object()->Add<Game_TownMap_Talk>();
            m_talk->Init(this, spot, nullptr);
            return after;
        }
        case eMainStep::Talk_Wait:
            if (m_talk && !m_talk->IsEnd()) return step;
            if (m_talk) Destroy(std::exchange(m_talk, nullptr));
            return eMainStep::Controll_Init;
        case eMainStep::Shop_Init:
            m_openShop = true;
            m_sShop.GetObject<ShopHomeManager>()->Init(ShopMenuBase::EKind::eSHOP,
                                                       {this, [this](bool) { m_openShop = false; }}, false);
            return after;
        case eMainStep::Shop_Wait:
            if (m_openShop) return step;
            m_sShop.ReleaseInstance();
            return m_goShopFromQuest ? eMainStep::QuestBoard_Init : eMainStep::Controll_Init;
        case eMainStep::QuestBoard_Init: QuestBoard_Init(); return after;
        case eMainStep::QuestBoard_Init_Wait: return m_apiEnd ? after : step;
        case eMainStep::QuestBoard_Wait: return m_questBoard ? step : after;
        case eMainStep::QuestBoard_TownInfo_Init:
            m_villageInfo = nullptr;
            m_apiEnd = false;
            NetworkManager::VillageInfo(m_townMapId_Req,
                                        {this,
                                         [this](Ref<VillageInfoResponse> reply) {
                                             if (reply->ERR == 0) m_villageInfo = reply->API;
                                             m_apiEnd = true;
                                         }},
                                        false, true);
            return after;
        case eMainStep::QuestBoard_TownInfo_Wait:
            return m_apiEnd && QuestAcheiveManager::IsEnd() ? eMainStep::QuestSummaryUpdate_Init : step;
        case eMainStep::QuestSummaryUpdate_Init:
            m_apiEnd = false;
            NetworkManager::QuestSummary({this, [this](Ref<QuestSummaryResponse>) { m_apiEnd = true; }}, false, false);
            return after;
        case eMainStep::QuestSummaryUpdate_Wait:
            if (!m_apiEnd) return step;
            GameStateManager::Instance()->UpdateQuestGuide();
            return m_goShopFromQuest ? eMainStep::Shop_Init : eMainStep::Controll_Init;
        case eMainStep::INN_Init: {
            // Without the price, which the village's reply gives, there is no stay to offer.
            const Handle<INNManager> inn = Inn();
            if (!inn || !m_villageInfo) return eMainStep::Controll_Init;
            inn->Init(m_villageInfo->CNT);
            return after;
        }
        case eMainStep::INN_Wait: {
            const Handle<INNManager> inn = Inn();
            return !inn || inn->IsEnd() ? eMainStep::Controll_Init : step;
        }
        default: return eMainStep::Controll_Init;
    }
}

Handle<INNManager> Game_TownMap_Manager::Inn() const {
    if (m_uiManager)
        if (const Handle<Game_UI_Town_Manager> hud = m_uiManager->Get<Game_UI_Town_Manager>(); hud && hud->m_scrINN)
            return hud->m_scrINN;
    return Object()->GetInChildren<INNManager>(Inactive::Include);
}

void Game_TownMap_Manager::Wait() {
    if (Game_UI_GateMap::IsExist() && Game_UI_GateMap::Instance()->IsOpen()) Game_UI_GateMap::Instance()->ForceExit();
    m_townMaster = MasterData::TownInfo ? MasterData::TownInfo->Find(m_townMapId_Req) : nullptr;
    m_waitSec_Now = m_waitSec_In;
    m_academyAccepted = false;
}

void Game_TownMap_Manager::LoadAsset_Init() {
    m_assetList = {GetBGAssetPath(m_townMapId_Req), GetSpotDataAssetPath(m_townMapId_Req)};
    if (m_townMaster) m_assetList.AddRange(m_townMaster->GetMusicAssetNameList());
    for (const std::string& path : m_assetList)
        if (!AssetBundleManager::IsLoad(path)) AssetBundleManager::Load(path);
}

eMainStep Game_TownMap_Manager::LoadAsset_Wait() {
    static int attempts = 0;
    if (!AssetBundleManager::IsLoadAll()) return eMainStep::LoadAsset_Wait;
    if (AssetBundleManager::IsLoad(GetBGAssetPath(m_townMapId_Req))) {
        attempts = 0;
        return eMainStep::MakeTown;
    }
    if (++attempts < kLoadAttempts) return eMainStep::LoadAsset_Init;
    attempts = 0;
    Log::Problem(fmt::format("町の絵が読めません: {}", GetBGAssetPath(m_townMapId_Req)));
    DialogCommon::CreateOKDialog(kTownLoadFailed);
    return eMainStep::Last_Init;
}

void Game_TownMap_Manager::MakeTownMap() {
    ClearTownMap(false);
    const List<BundleObject> picture = AssetBundleManager::Get(GetBGAssetPath(m_townMapId_Req));
    const Handle<SceneObject> model = picture.empty() ? nullptr : picture[0].AsTemplate();
    if (!model) return;
    m_townMapObj = Instantiate(model, Object());
    m_townMapObj->SetLocalPosition(Vec3{0});
    for (const Handle<SceneObject>& child : m_townMapObj->Children())
        if (child->Name().find("Root") != std::string::npos) {
            m_nguiRoot = child;
            break;
        }
    // The picture of the hour: day, evening or night.
    const int variant = m_atlasIndex[static_cast<int>(Game_Sunlight_TimeManager::GetTimeKind())];
    static constexpr std::array<const char*, 3> kVariants = {"Day", "Evening", "Night"};
    for (int i = 0; i < 3; ++i)
        if (const Handle<SceneObject> art = m_townMapObj->FindDescendant(kVariants[i])) art->SetActive(i == variant);

    const List<BundleObject> spots = AssetBundleManager::Get(GetSpotDataAssetPath(m_townMapId_Req));
    const Handle<SceneObject> spotModel = spots.empty() ? nullptr : spots[0].AsTemplate();
    if (spotModel) m_spotRoot = Instantiate(spotModel, m_townMapObj);
    if (m_spotRoot)
        for (const Handle<SceneObject>& child : m_spotRoot->Children())
            if (const Handle<Game_PaperMap_SpotData> spot = child->Get<Game_PaperMap_SpotData>()) m_spotList.Add(spot);
    SetDrawNgui(false);
}

void Game_TownMap_Manager::SetDrawNgui(bool flag) {
    for (const Handle<Game_PaperMap_SpotData>& spot : m_spotList)
        if (spot) spot->SetActive(flag, true);
}

void Game_TownMap_Manager::Controll_Init() {
    SetDrawNgui(true);
    m_clickedSpotId_Req = m_clickedSpotId_None;
    m_clickedSpotKind_Req = Town::eSpot::None;
}

eMainStep Game_TownMap_Manager::Controll_Wait() {
    if (m_clickedSpotKind_Req == Town::eSpot::None) return eMainStep::Controll_Wait;
    SetDrawNgui(false);
    switch (m_clickedSpotKind_Req) {
        case Town::eSpot::NPC: return eMainStep::Talk_Init;
        case Town::eSpot::Inn: return eMainStep::INN_Init;
        case Town::eSpot::QuestBoard: return eMainStep::QuestBoard_Init;
        case Town::eSpot::Back: return eMainStep::GateInfo_Init;
        case Town::eSpot::Shop: return eMainStep::Shop_Init;
        default: return eMainStep::Controll_Init;
    }
}

// The board opens after the quests, the title missions and, back from the shop that it sent the player to, the event
// banners have arrived; a refusal on the way opens nothing and the town goes on.
void Game_TownMap_Manager::QuestBoard_Init() {
    m_apiEnd = false;
    NetworkManager::QuestSummary(
        {this,
         [this](Ref<QuestSummaryResponse> summary) {
             if (summary->ERR != 0) return EndQuestBoardChain(false);
             NetworkManager::TitleMissionInfo({this, [this, summary](Ref<MissionTitleResponse> titles) {
                                                   if (titles->ERR != 0) return EndQuestBoardChain(false);
                                                   RequestBanners(summary->API, titles->API);
                                               }});
         }},
        true, true);
}

void Game_TownMap_Manager::RequestBanners(Ref<QuestSummary> summary, List<Ref<DegreeMissionInfo>> titles) {
    if (!m_goShopFromQuest) return OpenQuestBoard(summary, nullptr, titles, QuestListWindow::ETabKind::eAUTO);
    NetworkManager::BannerInfo(BannerCategory::EVENT, {this, [this, summary, titles](Ref<BannerInfoResponse> banners) {
                                                           if (banners->ERR != 0) return EndQuestBoardChain(true);
                                                           OpenQuestBoard(summary, banners->API, titles,
                                                                          QuestListWindow::GetLastTabKind());
                                                       }});
}

void Game_TownMap_Manager::OpenQuestBoard(Ref<QuestSummary> summary, Ref<BannerInfo> banners,
                                          List<Ref<DegreeMissionInfo>> titles, QuestListWindow::ETabKind tab) {
    m_questBoard = QuestWindow::Create(Game_UI_Common::Instance()->m_trCancelEnableRoot);
    m_questBoard->Init(summary, banners, titles,
                       {this,
                        [this](bool, int, bool toShop) {
                            m_goShopFromQuest = toShop;
                            m_questBoard = nullptr;
                        }},
                       tab);
    m_goShopFromQuest = false;
    m_apiEnd = true;
}

void Game_TownMap_Manager::EndQuestBoardChain(bool keepShop) {
    if (!keepShop) m_goShopFromQuest = false;
    m_apiEnd = true;
}

void Game_TownMap_Manager::GateInfo_Init() {
    m_apiEnd = false;
    NetworkManager::HomeGateInfo({this, [this](Ref<GateInfoResponse> reply) {
                                      // Each reply decides afresh: a rucksack that was emptied no longer bars the way.
                                      const Ref<InventoryList::Info> info = reply->INV ? reply->INV->INFO : nullptr;
                                      m_inventoryOver = info && (IsOver(info->CON) || IsOver(info->RCK));
                                      m_apiEnd = true;
                                  }});
}

void Game_TownMap_Manager::Last_Init() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    const Ref<TownExit> exit = m_townMaster ? m_townMaster->clsExitList.At(0) : nullptr;
    if (exit) {
        if (exit->eExit == eTownExit::Field && !m_academyAccepted)
            Game_MA_GateManager::RequestJump(exit->iExitArea, exit->iExitStage, exit->iExitSpawn);
        if (field) field->SetAreaChangeReq(eAreaKind::MapArea);
        return;
    }
    if (field) field->SetAreaChangeReq(eAreaKind::MapArea);
    const Handle<Game_Field_Manager> manager = Game_Field_Manager::GetInst();
    const Handle<Game_MapArea_Base> area = manager ? manager->GetCurrentMapArea() : nullptr;
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (area && player) {
        player->SetWarp_Pos(area->GetSpawnPos(sc_iNoExitSpawn)->Position());
        player->Object()->SetEuler(Vec3{0, 270, 0});
    }
}
