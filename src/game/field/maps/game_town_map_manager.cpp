/*
 * Runs a town shown as a picture with tappable spots, as a step machine that moves at most one
 * step an update. A requested town id starts it; it then fetches village and quest data, loads the
 * assets, builds the picture and its spots, and waits for a tap. A tap leaves the spot's id and
 * kind in the manager's request fields, and the control step turns the kind into a branch. Talks
 * and the quest board come back through a fresh quest summary, which may change the townspeople
 * behind a curtain. The network requests share one reply flag, so they must run one after another.
 */
#include "game/field/maps/game_town_map_manager.h"

#include "engine/base/copy.h"
#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/environment/map_music_manager.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_chara_variants.h"
#include "game/hud/game_ui_area_change_button.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/hud/game_ui_town_manager.h"
#include "game/hud/game_ui_town_map_return_button.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/replies.h"
#include "game/net/schema/banner.h"
#include "game/net/schema/quest.h"
#include "game/party/inn/inn_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_window.h"
#include "game/scripts/talk/game_town_map_talk.h"
#include "game/shop/shop_home_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/loading_manager.h"

COMPONENT(Game_TownMap_Manager, Component, FIELDS(m_uiManager, m_sShop))
COMPONENT(Game_PaperMap_SpotData, Component, FIELDS(m_linkSpotId, m_spotKind, m_NpcId, m_advName, m_npcScale, m_button))
COMPONENT(TownButton, Component, FIELDS(m_iSpotId, m_eSpotKind, m_goQuestMarkRoot), METHODS(DecideButton))

namespace {

using eMainStep = Game_TownMap_Manager::eMainStep;

// A picture that will not load is asked for this often before the town gives up and is left.
constexpr int kLoadAttempts = 3;
constexpr const char* kInventoryOver =
    "荷物がいっぱいです。\nアカデミーに戻るか、コンテナを整理してください。\n\nアカデミーに戻りますか？";
constexpr const char* kTownLoadFailed = "町の読込みに失敗しました。";
constexpr float kCurtainSec = 0.5f;

bool IsOver(const Ref<InventoryList::Have>& have) {
    // A store filled exactly to its size still passes: 50 of 50 is not over, 51 of 50 is. A
    // missing entry counts as not over.
    return have && have->CNT > have->SZ;
}

}  // namespace

// --- Spots -------------------------------------------------------------------------------------------------------

namespace {

// The quest types that can put a character on a spot; UpdateQuest passes over the others.
bool IsTalkQuest(EQuestType type) {
    return type == EQuestType::TalkItem || type == EQuestType::Talk || type == EQuestType::TalkDelivery;
}

Ref<MasterQuestInfo> QuestRow(int df) {
    return MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
}

}  // namespace

// Builds the spot with its default character. Quests come later through AddQuest and show at the
// next UpdateSpot, which needs the root and layer kept here when it has to build another model.
void Game_PaperMap_SpotData::Init(Handle<SceneObject> rootObj, int layer) {
    ClearQuestList();
    m_rootObj = rootObj;
    m_layer = layer;
    MakeSpot(rootObj, layer, m_NpcId);
}

// Also reserves the default character again, so a spot whose quests have gone gets its usual
// townsperson back at the next UpdateSpot. The standing model is not touched here.
void Game_PaperMap_SpotData::ClearQuestList() {
    m_questDFList = List<int>::Empty();
    m_reservNpcId = m_NpcId;
}

// A quest is listed once, but every call reserves its character. After quest 11 with character 5
// and quest 12 with character 8, the list holds 11 and 12 and character 8 is the one to stand
// here.
void Game_PaperMap_SpotData::AddQuest(int df, int charaId) {
    if (!m_questDFList.Contains(df)) m_questDFList.Add(df);
    m_reservNpcId = charaId;
}

void Game_PaperMap_SpotData::UpdateSpot() {
    // m_nowNpcId is the character last built, m_reservNpcId the one the quests now ask for. While
    // they agree the model is kept, which spares a reload.
    if (m_npc && m_nowNpcId == m_reservNpcId) {
        // The same character stays, though whether it shows and which quest its button marks may change.
        const bool shown = IsDisp();
        m_npc->Object()->SetActive(shown);
        if (m_button) m_button->SetActive(shown);
        // The button is set again because its quest mark depends on the quest list, which may have
        // changed while the character did not.
        if (shown) OnMakeNPC();
        return;
    }
    // Reached when the character differs and also when there is no model yet, as for a townsperson
    // who was hidden at Init and has now been given a quest.
    MakeSpot(m_rootObj, m_layer, m_reservNpcId);
}

bool Game_PaperMap_SpotData::IsDisp() const {
    // A townsperson with neither a default talk nor a quest has nothing to say and is hidden. The
    // other kinds show regardless.
    return m_spotKind != Town::eSpot::NPC || !m_advName.empty() || !m_questDFList.empty();
}

void Game_PaperMap_SpotData::SetActive(bool active, bool onlyButton) {
    // Asking for an active spot does not override IsDisp. With onlyButton the model is left alone,
    // so people stay in the picture while their buttons are away.
    const bool shown = active && IsDisp();
    if (m_button) m_button->SetActive(shown);
    if (!onlyButton && m_npc) m_npc->Object()->SetActive(shown);
}

std::string Game_PaperMap_SpotData::GetTalkFile(bool bDefault, int questDF) const {
    if (bDefault) return m_advName;
    // The quest must be listed on this very spot; an id that belongs elsewhere gives an empty
    // name, as does a quest without a "try the target" entry.
    const Ref<MasterQuestInfo> row = m_questDFList.Contains(questDF) ? QuestRow(questDF) : nullptr;
    if (!row) return "";
    for (const Ref<MasterQuestInfo::Npc_fd>& npc : row->NPC_FD)
        if (npc && npc->STEP == EQuestSTP::TryTarget) return npc->ADV;
    return "";
}

void Game_PaperMap_SpotData::MakeSpot(Handle<SceneObject> rootObj, int layer, int charaId) {
    const bool shown = IsDisp();
    if (m_npc) m_npc->Object()->SetActive(shown);
    if (m_button) m_button->SetActive(shown);
    // A hidden spot leaves before a model is built and before m_nowNpcId changes, so UpdateSpot
    // can still build one once the spot has something to show.
    if (!shown) return;
    if (m_spotKind == Town::eSpot::NPC || m_spotKind == Town::eSpot::Shop) {
        MakeNPC(rootObj, layer, charaId);
        return;
    }
    // Kinds without a character have no head to hang the button on, so it goes to the spot's own
    // position, with no quest.
    SetButton(Object()->Position(), 0);
}

void Game_PaperMap_SpotData::MakeNPC(Handle<SceneObject> rootObj, int layer, int charaId) {
    // The old id has to be read before the next line overwrites it, since it decides below whether
    // the standing model can stay.
    const int shownId = m_nowNpcId;
    m_nowNpcId = m_reservNpcId = charaId;
    // Ids below 1 stand for nobody: the model is hidden rather than destroyed, and the button goes
    // with it.
    if (charaId < 1) {
        if (m_npc) m_npc->Object()->SetActive(false);
        if (m_button) m_button->SetActive(false);
        return;
    }
    if (m_npc && shownId != charaId) {
        Destroy(m_npc->Object());
        m_npc = nullptr;
    }
    if (!m_npc) {
        m_npc = Resources::Instantiate<Game_Chara_TM_Base>(sc_strNpcTemplate, rootObj ? rootObj : Object());
        // m_nowNpcId already holds the new id here, but m_npc stays null, so the next UpdateSpot
        // tries to build the model again.
        if (!m_npc) {
            if (m_button) m_button->SetActive(false);
            return;
        }
        m_npc->Object()->SetPosition(Object()->Position());
        m_npc->Object()->SetRotation(Object()->Rotation());
        m_npc->Object()->SetLocalScale(Vec3(static_cast<float>(m_npcScale)));
        // The model's parts take its layer, so that the map's camera draws them.
        if (layer >= 0) m_npc->Object()->SetLayerRecursively(layer);
        // Comes after position, rotation, scale and layer, so that OnMakeNPC, which measures the
        // head, finds the model already in its place.
        m_npc->Init(charaId, {this, &Game_PaperMap_SpotData::OnMakeNPC});
    }
    m_npc->Object()->SetActive(true);
    if (m_button) m_button->SetActive(true);
}

// The button goes over the head once the model stands.
void Game_PaperMap_SpotData::OnMakeNPC() {
    if (!m_npc) return;
    const Handle<SceneObject> head = m_npc->GetNode_Head();
    // Without a head node the offset is counted from the model's own origin.
    const Vec3 anchor = (head ? head : m_npc->Object())->Position();
    SetButton(anchor + s_buttonOffset, m_spotKind == Town::eSpot::NPC ? m_questDFList.At(0) : 0);
}

void Game_PaperMap_SpotData::SetButton(Vec3 position, int questDF) {
    // A button that carries no TownButton is still moved into place, but it receives no spot id or
    // kind.
    if (!m_button) return;
    if (const Handle<TownButton> button = m_button->Get<TownButton>())
        button->SetData(position, m_linkSpotId, m_spotKind, questDF);
    else
        m_button->SetPosition(position);
}

void TownButton::OnWake() {
    if (m_goQuestMarkRoot) m_goQuestMarkRoot->SetActive(false);
}

void TownButton::SetData(Vec3 position, int spotId, Town::eSpot kind, int questDF) {
    Object()->SetPosition(position);
    m_iSpotId = spotId;
    m_eSpotKind = kind;
    // The mark needs both a townsperson and a quest that the master table knows; shops and other
    // kinds show none.
    if (m_goQuestMarkRoot) m_goQuestMarkRoot->SetActive(kind == Town::eSpot::NPC && QuestRow(questDF));
}

void TownButton::DecideButton() {
    // The tap is merely recorded. Controll_Wait acts on it at an update, and Controll_Init wipes
    // it, so a tap recorded before control begins has no effect.
    Game_TownMap_Manager::SetJumpSpotId(m_iSpotId, m_eSpotKind);
}

// --- The manager -------------------------------------------------------------------------------------------------

void Game_TownMap_Manager::OnWake() {
    s_Instance = this;
}

void Game_TownMap_Manager::OnDestroy() {
    // Another manager may have woken since and taken the slot; its entry must survive this one's
    // end.
    if (s_Instance == this) s_Instance = nullptr;
}

void Game_TownMap_Manager::SetJumpSpotId(int spotId, Town::eSpot kind) {
    m_clickedSpotId_Req = spotId;
    m_clickedSpotKind_Req = kind;
}

std::string Game_TownMap_Manager::GetBGAssetPath(int townId) {
    // The id is padded to two digits: town 3 gives "TownMap_Map_03", town 12 "TownMap_Map_12".
    return fmt::format("Game/TownMap/TownMap_Map_{:02}", townId);
}

std::string Game_TownMap_Manager::GetSpotDataAssetPath(int townId) {
    return fmt::format("Game/TownMap/Data/TownMap_SpotData_{:02}", townId);
}

// MakeTownMap passes false because the quest summary arrives before the picture is built and must
// outlive the clearing; Init and End pass true.
void Game_TownMap_Manager::ClearTownMap(bool withQuestList) {
    if (withQuestList) {
        m_questList = List<Ref<QuestDetail>>::Empty();
        m_questList_Log = List<Ref<QuestDetail>>::Empty();
    }
    if (m_townMapObj) Destroy(m_townMapObj);
    for (const Handle<SceneObject>& mark : m_nguiMarkArray)
        if (mark) Destroy(mark);
    m_nguiMarkArray.clear();
    if (m_spotRoot) Destroy(m_spotRoot);
    // m_nguiRoot is a child of the picture and goes with it, so its handle is just dropped. The
    // spot list is emptied too, as its spots lived under the destroyed root.
    m_townMapObj = m_nguiRoot = m_spotRoot = nullptr;
    m_spotList.clear();
}

// The requested town id is left as it is, so a town asked for beforehand starts from the Wait
// step.
void Game_TownMap_Manager::Init() {
    ClearTownMap(true);
    DismissHud(true);
    m_mainStep = eMainStep::Wait;
}

void Game_TownMap_Manager::End() {
    ClearTownMap(true);
    DismissHud(true);
    // Without this, the Wait step would find the old id at the next update and open the same town
    // again.
    m_townMapId_Req = m_townMapId_None;
}

void Game_TownMap_Manager::OnUpdate() {
    const eMainStep next = RunStep(m_mainStep);
    if (next != m_mainStep) m_mainStep = next;
}

eMainStep Game_TownMap_Manager::RunStep(eMainStep step) {
    // Most branches return this next enumerator, so the flow follows the order in which eMainStep
    // is declared. Moving or inserting a step there changes what comes after its neighbour.
    const auto after = static_cast<eMainStep>(static_cast<int>(step) + 1);
    switch (step) {
        case eMainStep::Wait:
            if (m_townMapId_Req == m_townMapId_None) return step;
            Wait();
            return after;
        case eMainStep::TownInfo_Init:
            // Cleared before the request, so a refused reply leaves it null, which INN_Init takes
            // as no stay to offer.
            m_villageInfo = nullptr;
            // Lowered before the request goes out; done afterwards, it could wipe the mark of a
            // reply that came during the call, and the wait step would hang.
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
            // This wait does not simply step on: an overfull store leads to the question about the
            // academy, otherwise the town is left directly.
            if (step == eMainStep::GateInfo_Wait)
                return m_inventoryOver ? eMainStep::InventoryOver_Init : eMainStep::Out_Init;
            return after;
        case eMainStep::QuestFill_Init:
        case eMainStep::QuestFill_Wait: return after;
        case eMainStep::QuestSummary_Init:
        case eMainStep::QuestSummaryUpdate_Init:
            m_apiEnd = false;
            NetworkManager::QuestSummary({this,
                                          [this](Ref<QuestSummaryResponse> reply) {
                                              // A missing reply becomes error -1, which
                                              // TakeSummary turns into an empty quest list, so the
                                              // town opens without quests rather than stopping.
                                              TakeSummary(reply ? reply->ERR : -1, reply ? reply->API : nullptr);
                                              m_apiEnd = true;
                                          }},
                                         false, false);
            return after;
        case eMainStep::LoadAsset_Init: LoadAsset_Init(); return after;
        case eMainStep::LoadAsset_Wait: return LoadAsset_Wait();
        case eMainStep::MakeTown: MakeTownMap(); return after;
        case eMainStep::QuestAchieve_Init:
        case eMainStep::QuestAchieve_Wait: return after;
        case eMainStep::Controll_Init:
            // Counts down the entry delay set in Wait. With 0.5 s left and frames of 0.2 s the
            // rest is 0.3, 0.1, then -0.1, and control starts in that third frame. On later
            // returns the rest is already below zero, so nothing is waited for.
            m_waitSec_Now -= System_Mover_Base::GetDeltaTime_Real();
            if (m_waitSec_Now >= 0) return step;
            Controll_Init();
            return after;
        case eMainStep::Controll_Wait: return Controll_Wait();
        case eMainStep::GateInfo_Init: GateInfo_Init(); return after;
        case eMainStep::InventoryOver_Init:
            m_dialogEnd = false;
            DialogCommon::CreateYesNODialog(kInventoryOver, {this, [this](EButtonKind button) {
                                                                 // Any button but the deciding one counts as a no,
                                                                 // and the town then goes on under control.
                                                                 m_academyAccepted = button == EButtonKind::eDECIDE;
                                                                 m_dialogEnd = true;
                                                             }});
            return after;
        case eMainStep::InventoryOver_Wait:
            if (!m_dialogEnd) return step;
            if (!m_academyAccepted) return eMainStep::Controll_Init;
            Game_MA_GateManager::RequestAcademy();
            return eMainStep::Out_Init;
        case eMainStep::Out_Init: DismissHud(false); return after;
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
            // The loop does not stop at a match, so of several spots with the same id the last one
            // talks. With no match, Init receives a null spot.
            for (const Handle<Game_PaperMap_SpotData>& candidate : m_spotList)
                if (candidate && candidate->m_linkSpotId == m_clickedSpotId_Req) spot = candidate;
            m_talk = Object()->Add<Game_TownMap_Talk>();
            m_talk->Init(this, spot, m_uiManager ? m_uiManager->Object() : nullptr);
            return after;
        }
        case eMainStep::Talk_Wait:
            if (m_talk && !m_talk->IsEnd()) return step;
            if (m_talk) Destroy(std::exchange(m_talk, nullptr));
            // The talk may have moved a quest on, so the summary is fetched anew and the
            // townspeople are compared with it before control returns.
            return eMainStep::QuestSummaryUpdate_Init;
        case eMainStep::Shop_Init:
            m_openShop = true;
            m_sShop.GetObject<ShopHomeManager>()->Init(ShopMenuBase::EKind::eSHOP,
                                                       {this, [this](bool) { m_openShop = false; }}, false);
            return after;
        case eMainStep::Shop_Wait:
            if (m_openShop) return step;
            m_sShop.ReleaseInstance();
            // A shop reached from the quest board leads back to the board. The flag stays set
            // here, as RequestBanners still needs it to choose the banners and the tab.
            return m_goShopFromQuest ? eMainStep::QuestBoard_Init : eMainStep::Controll_Init;
        case eMainStep::QuestBoard_Init: QuestBoard_Init(); return after;
        case eMainStep::QuestBoard_Init_Wait: return m_apiEnd ? after : step;
        // The handle is null both after the window has closed and when a refusal kept it from
        // opening, so either way the flow goes on.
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
            // Waits for the village reply and for the quest achievement display to end, so that
            // neither the summary update nor the curtain cuts into it.
            return m_apiEnd && QuestAcheiveManager::IsEnd() ? eMainStep::QuestSummaryUpdate_Init : step;
        case eMainStep::QuestSummaryUpdate_Wait: return QuestSummaryUpdate_Wait();
        case eMainStep::FadeO_Init: LoadingManager::Enable(kCurtainSec); return after;
        case eMainStep::FadeO_Wait: return LoadingManager::IsBlackOut() ? after : step;
        case eMainStep::UpdateNPC:
            // Runs while the screen is black, so the change of models is not seen. UpdateSpot
            // switches the buttons on, hence the hiding right after the loop.
            for (const Handle<Game_PaperMap_SpotData>& spot : m_spotList)
                if (spot && spot->m_spotKind == Town::eSpot::NPC) spot->UpdateSpot();
            SetDrawNgui(false);
            return after;
        case eMainStep::FadeI_Init: LoadingManager::Disable(kCurtainSec); return after;
        case eMainStep::FadeI_Wait:
            if (!LoadingManager::IsEnd()) return step;
            GameStateManager::Instance()->DispAllNotice(false);
            // The board may have sent the player to the shop; the request is honoured here after
            // the townspeople have changed, and in QuestSummaryUpdate_Wait when they have not.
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
    return m_uiManager ? m_uiManager->m_scrINN : nullptr;
}

void Game_TownMap_Manager::BringinHud() {
    // Control is taken up again after each branch, so a HUD that is already up is left alone
    // instead of being brought in anew.
    if (m_uiManager && !m_uiManager->Object()->IsActive()) m_uiManager->Bringin();
}

void Game_TownMap_Manager::DismissHud(bool immediate) {
    if (!m_uiManager || !m_uiManager->Object()->IsActive()) return;
    if (m_uiManager->IsOpenLauncher()) m_uiManager->CloseLauncher();
    if (immediate)
        m_uiManager->OnDismiss();
    else
        m_uiManager->Dismiss();
}

void Game_TownMap_Manager::Wait() {
    if (Game_UI_GateMap::IsExist() && Game_UI_GateMap::Instance()->IsOpen()) Game_UI_GateMap::Instance()->ForceExit();
    m_townMaster = MasterData::TownInfo ? MasterData::TownInfo->Find(m_townMapId_Req) : nullptr;
    // Starts the delay that Controll_Init counts down. The academy answer is cleared with it,
    // since one left from an earlier visit would keep Last_Init from asking for the town's exit.
    m_waitSec_Now = m_waitSec_In;
    m_academyAccepted = false;
}

void Game_TownMap_Manager::LoadAsset_Init() {
    m_assetList = {GetBGAssetPath(m_townMapId_Req), GetSpotDataAssetPath(m_townMapId_Req)};
    if (m_townMaster) m_assetList.AddRange(m_townMaster->GetMusicAssetNameList());
    // Paths already loaded are skipped, so a retry asks just for what is still absent.
    for (const std::string& path : m_assetList)
        if (!AssetBundleManager::IsLoad(path)) AssetBundleManager::Load(path);
}

eMainStep Game_TownMap_Manager::LoadAsset_Wait() {
    static int attempts = 0;
    if (!AssetBundleManager::IsLoadAll()) return eMainStep::LoadAsset_Wait;
    // The picture alone decides whether the town can open; spot data or music that failed to load
    // does not hold it back.
    if (AssetBundleManager::IsLoad(GetBGAssetPath(m_townMapId_Req))) {
        attempts = 0;
        return eMainStep::MakeTown;
    }
    // The first failure makes the count 1 and the second 2, both leading to another load; the
    // third makes it 3 and the town is left. The count is static, so each way out sets it back to
    // 0 for the next town.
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
    // The first child whose name contains "Root" becomes the parent for the characters and the
    // place where the leaving buttons are looked for.
    for (const Handle<SceneObject>& child : m_townMapObj->Children())
        if (child->Name().find("Root") != std::string::npos) {
            m_nguiRoot = child;
            break;
        }
    // The picture's own buttons that leave the town come and go with the spots, so that none is tapped in a talk.
    if (m_nguiRoot) {
        for (const Handle<Game_UI_TownMap_ReturnButton>& button :
             m_nguiRoot->GetAllInChildren<Game_UI_TownMap_ReturnButton>(Inactive::Include))
            m_nguiMarkArray.Add(button->Object());
        for (const Handle<Game_UI_AreaChangeButton>& button :
             m_nguiRoot->GetAllInChildren<Game_UI_AreaChangeButton>(Inactive::Include))
            m_nguiMarkArray.Add(button->Object());
    }
    // The picture of the hour: day, evening or night.
    const int variant = m_atlasIndex[static_cast<int>(Game_Sunlight_TimeManager::GetTimeKind())];
    static constexpr std::array<const char*, 3> kVariants = {"Day", "Evening", "Night"};
    // The time of day is mapped through m_atlasIndex to a place in this list: 1 keeps "Evening" on
    // and turns "Day" and "Night" off. A picture that lacks one of these names is simply passed
    // over.
    for (int i = 0; i < 3; ++i)
        if (const Handle<SceneObject> art = m_townMapObj->FindDescendant(kVariants[i])) art->SetActive(i == variant);

    const List<BundleObject> spots = AssetBundleManager::Get(GetSpotDataAssetPath(m_townMapId_Req));
    const Handle<SceneObject> spotModel = spots.empty() ? nullptr : spots[0].AsTemplate();
    if (spotModel) m_spotRoot = Instantiate(spotModel, m_townMapObj);
    MakeSpot(m_spotRoot, m_questList);
    // Everything tappable stays hidden until Controll_Init, after the entry delay.
    SetDrawNgui(false);
}

void Game_TownMap_Manager::MakeSpot(Handle<SceneObject> spotRoot, const List<Ref<QuestDetail>>& questList) {
    m_spotRoot = spotRoot;
    m_questList = questList;
    m_spotList.clear();
    if (!m_spotRoot) return;
    // Characters are placed under the picture's root and take its layer; without such a root the
    // spot data's own root serves for both.
    const Handle<SceneObject> root = m_nguiRoot ? m_nguiRoot : m_spotRoot;
    for (const Handle<SceneObject>& child : m_spotRoot->Children())
        if (const Handle<Game_PaperMap_SpotData> spot = child->Get<Game_PaperMap_SpotData>()) {
            m_spotList.Add(spot);
            spot->Init(root, root->Layer());
            if (spot->m_button) spot->m_button->SetActive(false);
        }
    // The default characters stand by now; this puts in those that the quests call for. With an
    // empty log, each talk quest placed at a townsperson here counts as new, so the first pass
    // refreshes them.
    if (UpdateQuest(questList, m_questList_Log))
        for (const Handle<Game_PaperMap_SpotData>& spot : m_spotList)
            if (spot->m_spotKind == Town::eSpot::NPC) spot->UpdateSpot();
}

void Game_TownMap_Manager::TakeSummary(int err, const Ref<QuestSummary>& summary) {
    // An error or an absent list leaves an empty list, not the former one, so quests no longer
    // confirmed disappear from the spots.
    m_questList = err == 0 && summary && !summary->LIST.IsNull() ? summary->LIST : List<Ref<QuestDetail>>::Empty();
}

eMainStep Game_TownMap_Manager::QuestSummaryUpdate_Wait() {
    if (!m_apiEnd) return eMainStep::QuestSummaryUpdate_Wait;
    GameStateManager::Instance()->UpdateQuestGuide();
    // The curtain falls just when something visible at a townsperson may have changed; otherwise
    // the town goes straight on.
    if (UpdateQuest(m_questList, m_questList_Log)) return eMainStep::FadeO_Init;
    return m_goShopFromQuest ? eMainStep::Shop_Init : eMainStep::Controll_Init;
}

// Hands the quests out to the townspeople and tells whether their spots need a refresh, by
// comparing with the log of the previous call. The models are left to the caller, which may first
// darken the screen.
bool Game_TownMap_Manager::UpdateQuest(const List<Ref<QuestDetail>>& questList, List<Ref<QuestDetail>>& questList_Log) {
    const int town = m_townMaster ? m_townMaster->iTownId : m_townMapId_Req;
    // The spots must be emptied before the quests are handed out again, or finished ones would
    // keep their character and mark.
    for (const Handle<Game_PaperMap_SpotData>& spot : m_spotList)
        if (spot && spot->m_spotKind == Town::eSpot::NPC) spot->ClearQuestList();
    // The spot of this town where a talk quest's "try the target" step stands, if any.
    const auto spotOf = [&](const Ref<MasterQuestInfo>& row) -> Handle<Game_PaperMap_SpotData> {
        if (!row || !IsTalkQuest(row->TYPE)) return nullptr;
        const Ref<MasterQuestInfo::Npc_fd> npc = row->GetNpcFD(EQuestSTP::TryTarget);
        if (!npc || !npc->IsTown(town)) return nullptr;
        const Handle<Game_PaperMap_SpotData> spot = m_spotList.Find(
            [&](const Handle<Game_PaperMap_SpotData>& each) { return each && each->m_linkSpotId == npc->POS; });
        return spot && spot->m_spotKind == Town::eSpot::NPC ? spot : nullptr;
    };
    bool changed = false;
    auto log = List<Ref<QuestDetail>>::Empty();
    // Works on a copy without null entries, from which matched quests are struck out; what remains
    // at the end are the quests that have left the list.
    for (const Ref<QuestDetail>& entry : questList_Log)
        if (entry) log.Add(entry);
    for (const Ref<QuestDetail>& quest : questList) {
        if (!quest) continue;
        const Ref<MasterQuestInfo> row = QuestRow(quest->DF);
        const Handle<Game_PaperMap_SpotData> spot = spotOf(row);
        if (!spot) continue;
        // A quest in another state places nobody, yet is still compared with the log below, as its
        // change of state may be what removes a character.
        if (quest->STT == static_cast<int>(EQuestSTT::Ordering))
            spot->AddQuest(quest->DF, row->GetNpcFD(EQuestSTP::TryTarget)->CHA_ID);
        const int seen = log.FindIndex([&](const Ref<QuestDetail>& entry) { return entry->DF == quest->DF; });
        if (seen < 0) {
            changed = true;
            continue;
        }
        const Ref<QuestDetail> before = log[seen];
        log.RemoveAt(seen);
        const bool moved = before->STT != quest->STT || before->STP != quest->STP;
        // A move from state 1 to 2 needs no refresh by this test, while 2 to 3 does, and so does a
        // new step within state 2, because the state before was above 1.
        if (moved && (quest->STT > 2 || before->STT > 1)) changed = true;
    }
    // A quest that was under way at a townsperson here and has left the list.
    if (!changed)
        for (const Ref<QuestDetail>& gone : log)
            if (gone->STT == static_cast<int>(EQuestSTT::Ordering) && spotOf(QuestRow(gone->DF))) changed = true;
    // The log takes deep copies, so a later change to the live entries cannot alter the state that
    // the next call compares with.
    questList_Log = List<Ref<QuestDetail>>::Empty();
    for (const Ref<QuestDetail>& quest : m_questList)
        if (quest) questList_Log.Add(DeepCopy(quest));
    return changed;
}

void Game_TownMap_Manager::SetDrawNgui(bool flag) {
    for (const Handle<SceneObject>& mark : m_nguiMarkArray)
        if (mark) mark->SetActive(flag);
    // Passes onlyButton, so the characters remain in the picture during talks and menus. Showing
    // still goes through IsDisp, so a spot with nothing to offer gets no button.
    for (const Handle<Game_PaperMap_SpotData>& spot : m_spotList)
        if (spot) spot->SetActive(flag, true);
}

void Game_TownMap_Manager::Controll_Init() {
    SetDrawNgui(true);
    BringinHud();
    // Forgets the tap that led into the last branch; left standing, it would start the same branch
    // again at once.
    m_clickedSpotId_Req = m_clickedSpotId_None;
    m_clickedSpotKind_Req = Town::eSpot::None;
}

eMainStep Game_TownMap_Manager::Controll_Wait() {
    // The field may be asked for the map area from the town's picture itself (its area-change button): the town
    // then closes as it does after its own way out, while the field fades, and leads nowhere else.
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (field && field->GetAreaKindReq() != eAreaKind::TownMap) {
        SetDrawNgui(false);
        DismissHud(false);
        // Last_Init, which normally precedes this wait, is skipped because it would make an area
        // request of its own; the delay it goes with must therefore be set here.
        m_waitSec_Now = m_waitSec_Out;
        return eMainStep::Last_Wait;
    }
    if (m_clickedSpotKind_Req == Town::eSpot::None) return eMainStep::Controll_Wait;
    SetDrawNgui(false);
    if (m_uiManager && m_uiManager->IsOpenLauncher()) m_uiManager->CloseLauncher();
    switch (m_clickedSpotKind_Req) {
        case Town::eSpot::NPC: return eMainStep::Talk_Init;
        case Town::eSpot::Inn: return eMainStep::INN_Init;
        case Town::eSpot::QuestBoard: return eMainStep::QuestBoard_Init;
        case Town::eSpot::Back: return eMainStep::GateInfo_Init;
        case Town::eSpot::Shop: return eMainStep::Shop_Init;
        // An unhandled kind goes back through Controll_Init, which clears the tap and shows the
        // buttons again.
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
             // The requests are nested, so m_apiEnd rises at the end of the whole chain, either
             // here on a refusal or once the board is open.
             if (summary->ERR != 0) return EndQuestBoardChain(false);
             NetworkManager::TitleMissionInfo({this, [this, summary](Ref<MissionTitleResponse> titles) {
                                                   if (titles->ERR != 0) return EndQuestBoardChain(false);
                                                   RequestBanners(summary->API, titles->API);
                                               }});
         }},
        true, true);
}

void Game_TownMap_Manager::RequestBanners(Ref<QuestSummary> summary, List<Ref<DegreeMissionInfo>> titles) {
    // Opened from the town, the board gets no banners and chooses its tab itself; back from the
    // shop, it fetches the banners and returns to the tab last used.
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
                            // Runs when the board closes. The null handle releases
                            // QuestBoard_Wait, and toShop is remembered until the summary update
                            // has passed, where it selects the shop.
                            m_goShopFromQuest = toShop;
                            m_questBoard = nullptr;
                        }},
                       tab);
    // The return from the shop has been used up by now, so the flag is free to carry the board's
    // own answer when it closes.
    m_goShopFromQuest = false;
    m_apiEnd = true;
}

void Game_TownMap_Manager::EndQuestBoardChain(bool keepShop) {
    // A refusal of the banners keeps the flag, so the steps that follow lead to the shop again; an
    // earlier refusal clears it, and they end in control.
    if (!keepShop) m_goShopFromQuest = false;
    m_apiEnd = true;
}

void Game_TownMap_Manager::GateInfo_Init() {
    m_apiEnd = false;
    NetworkManager::HomeGateInfo({this, [this](Ref<GateInfoResponse> reply) {
                                      // Each reply decides afresh: a rucksack that was emptied no longer bars the way.
                                      const Ref<InventoryList::Info> info = reply->INV ? reply->INV->INFO : nullptr;
                                      // One overfull store of the two is enough to bar the way;
                                      // without inventory info the way is open.
                                      m_inventoryOver = info && (IsOver(info->CON) || IsOver(info->RCK));
                                      m_apiEnd = true;
                                  }});
}

void Game_TownMap_Manager::Last_Init() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    const Ref<TownExit> exit = m_townMaster ? m_townMaster->clsExitList.At(0) : nullptr;
    if (exit) {
        // The first exit listed counts. If the academy was accepted, its request has already been
        // made, and a jump to the town's exit must not be added to it.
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
        // With no exit listed there is no jump to place the player, so they are moved to a fixed
        // spawn point of the current map area and turned to a yaw of 270 degrees.
        player->SetWarp_Pos(area->GetSpawnPos(sc_iNoExitSpawn)->Position());
        player->Object()->SetEuler(Vec3{0, 270, 0});
    }
}
