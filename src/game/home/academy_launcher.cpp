/*
 * Runs the home menu: it fills in the player's name, level, face and badges, opens the sub-menus
 * and leads out to the field. Many handlers first ask the server and open their window in the
 * reply, doing nothing more if ERR is set. The windows live in prefab slots, and ReleaseMenu frees
 * the others before a new one opens. Closing callbacks write changed counts to GameStateManager,
 * refresh the badges that read them and have Academy_Manager bring the hall up to date.
 */
#include "game/home/academy_launcher.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/alchemy/alter_manager.h"
#include "game/alchemy/composite_manager.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/other_menu_manager.h"
#include "game/core/system/web_view_window.h"
#include "game/core/util/ui_define.h"
#include "game/expeditions/treasure_manager.h"
#include "game/home/academy_define.h"
#include "game/home/academy_manager.h"
#include "game/home/home_banner_manager.h"
#include "game/home/present_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/items/container/container_manager.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/messages/battle/hunt.h"
#include "game/messages/explore/fairy.h"
#include "game/messages/explore/gate_open_info.h"
#include "game/messages/home/home_enter.h"
#include "game/net/api/network_define.h"
#include "game/net/api/network_manager.h"
#include "game/party/party_top_manager.h"
#include "game/scripts/adv_manager.h"
#include "game/shop/fairy_pick_window.h"
#include "game/shop/product_manager.h"
#include "game/shop/shop_home_manager.h"
#include "game/social/ranking_ui_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

// Dismiss names DismissEnd as text, so the name there and the one in this list have to agree.
COMPONENT(AcademyLauncher, LauncherBase,
          FIELDS(m_sShop, m_sPresent, m_sCharaEdit, m_sOtherMenu, m_sFairyPick, m_sRanking, m_sTreasure, m_sContainer,
                 m_sPlayerName, m_sPlayerLevel, m_txPlayerFace, m_sAnimInOut, m_goMoveUIRoot, m_sBanner, m_sPresentNum,
                 m_goEventQuest, m_goGachaBadge, m_sTreasureCompleteNum, m_goTreasureComplete),
          METHODS(DismissEnd, OnInventory, OnContainer, OnComposite, OnAlchemy, OnPartyMenu, OnEventQuest, OnOpenShop,
                  OnOpenGacha, OnOpenPresent, OnOpenNews, OnRanking, OnTreasure, OnOtherMenu, OnGotoField,
                  OnFloorChange))

namespace {

using Tutorial::IsDone;

constexpr int kExpeditionFinished = 2;

bool IsTutorialRunning() {
    return TutorialManager::Instance()->IsExec();
}

// Called after windows that may have changed the quests or the party; without a hub there is no
// hall to update.
void UpdateHall() {
    if (const Handle<Academy_Manager> hub = Academy_Manager::GetInst()) hub->UpdateNPC();
}

// The destination is requested before the hub is told to act on the gate.
void LeaveForField(int areaId) {
    Academy::RequestJump(areaId);
    Academy_Manager::GetInst()->SetGateData();
}

// A limited offer that the player could draw right now.
bool IsWorthABadge(const Ref<GachaInfo::SellInfo>& sell) {
    if (!sell || !sell->IsLimited() || !sell->IsEnableLottery()) return false;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    // An offer with PAYONLY above 0 is measured against the compensation balance alone, any other
    // against the ordinary one. Holding exactly the price is enough: 300 held for a price of 300
    // lights the badge.
    const int held = sell->PAYONLY > 0 ? state->GetWealthCompensation(sell->WTHDF) : state->GetWealth(sell->WTHDF);
    return held >= sell->WTHCNT;
}

bool IsGachaBadge(const Ref<HomeEnter::GachaBadgeInfo>& badge) {
    if (!badge) return false;
    // An update lights the badge by itself, without a look at the offers.
    if (badge->IS_UPDT > 0) return true;
    for (const auto& [gacha, sells] : badge->GI)
        if (sells.Exists(IsWorthABadge)) return true;
    return false;
}

// The scenario that tells why the player may not leave; null when nothing is over its capacity.
const char* OverCapacityScenario(const Ref<InventoryList>& inventory) {
    if (!inventory || !inventory->INFO) return nullptr;
    // A box that is exactly full still lets the player leave: 100 of 100 passes, 101 of 100 does
    // not. The container is tested first, so its scenario wins when both boxes are over.
    const auto isOver = [](const Ref<InventoryList::Have>& box) { return box && box->CNT > box->SZ; };
    if (isOver(inventory->INFO->CON)) return "full_container";
    return isOver(inventory->INFO->RCK) ? "full_ruck" : nullptr;
}

}  // namespace

void AcademyLauncher::Init(const Ref<ResponseDataCommon>& common, const Ref<HomeEnter>& res,
                           const Ref<HuntStatus>& hunt) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    m_sPlayerName->text = common->USER ? common->USER->NA : state->UserName();
    // The party in the reply takes precedence, and the one in the game state stands in when the
    // reply has none.
    ShowLevel(Academy::AvatarLevel(common->PTY ? common->PTY : state->sParty));
    ShowFace();
    m_sBanner->Init(res->BNRS);

    InitSubMenu();
    UpdateUIActive();
    UpdateGrowBadge();
    UpdateMissionBadge();
    UpdateQuestBadge();
    UpdatePresentBadge();
    UpdateTreasureBadge(hunt);
    m_goGachaBadge->SetActive(IsGachaBadge(res->GB));
}

// AvatarLevel gives 0 when the player's character is not in the party, and that shows as a dash.
void AcademyLauncher::ShowLevel(int level) {
    m_sPlayerLevel->text = level > 0 ? std::to_string(level) : "-";
}

// The face is loaded only once the party holds the player's character; until then the picture is
// left as it is.
void AcademyLauncher::ShowFace() {
    if (Academy::AvatarLevel(GameStateManager::Instance()->sParty) > 0)
        UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(GameUtil::kPlayerDF), m_txPlayerFace);
}

void AcademyLauncher::OnDestroy() {
    LauncherBase::OnDestroy();
    for (SpawnPrefabData* slot :
         {&m_sShop, &m_sPresent, &m_sCharaEdit, &m_sOtherMenu, &m_sRanking, &m_sContainer, &m_sTreasure})
        slot->ReleaseInstance();
}

// Slots are compared by address, so the caller must pass the member itself and not a copy. A slot
// outside this list, such as m_sFairyPick, frees all five.
void AcademyLauncher::ReleaseMenu(const SpawnPrefabData& current) {
    for (SpawnPrefabData* slot : {&m_sShop, &m_sPresent, &m_sCharaEdit, &m_sOtherMenu, &m_sRanking})
        if (slot != &current) slot->ReleaseInstance();
}

// --- Coming and going

void AcademyLauncher::Bringin() {
    Object()->SetActive(true);
    m_sAnimInOut->PlayInAnimation();
}

void AcademyLauncher::Dismiss() {
    // The end method is set before the animation starts, so that its end cannot be missed.
    m_sAnimInOut->SetOnEndMethod(Object(), "DismissEnd");
    m_sAnimInOut->PlayOutAnimation();
}

void AcademyLauncher::Open() {
    LauncherBase::Open();
    // During a tutorial the music is left alone and nothing is remembered.
    if (IsTutorialRunning()) return;
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    // A second Open would otherwise remember the menu's own music as the hall's.
    if (sound->GetPlayMusicID() == eMusicID::MyRoom) return;
    // Track and position must be read before PlayMusic replaces them; Close uses both to resume
    // the hall's music where it stopped.
    m_ePrevBGMKind = sound->GetPlayMusicID();
    m_fPrevBGMTime = sound->GetNowMusicTime();
    sound->PlayMusic(eMusicID::MyRoom, true, 0);
}

void AcademyLauncher::Close() {
    LauncherBase::Close();
    // m_bOpen is read after the base call, so the move controls follow the new state and show only
    // while the menu is closed.
    m_goMoveUIRoot->SetActive(!m_bOpen);
    // A menu that was opened during a tutorial has remembered nothing.
    if (!IsTutorialRunning() && m_ePrevBGMKind != eMusicID::None)
        Sound_Manager::GetInst()->PlayMusic(m_ePrevBGMKind, true, m_fPrevBGMTime);
}

void AcademyLauncher::ForceAllClose() {
    LauncherBase::ForceAllClose();
    m_goMoveUIRoot->SetActive(!m_bOpen);
}

// --- Badges

void AcademyLauncher::UpdateQuestBadge() {
    LauncherBase::UpdateQuestBadge();
    m_goEventQuest->SetActive(GameStateManager::Instance()->IsExistEventQuest());
}

// Until the tutorial quest is cleared the badge is given 0, whatever number of presents is
// waiting.
void AcademyLauncher::UpdatePresentBadge() {
    SetCountBadge(m_sPresentNum, IsDone(eTutorial::Main12_QuestClear) ? GameStateManager::Instance()->iPresentNum : 0);
}

// Counts the expeditions whose STS is 2: states 2, 1 and 2 give a badge of 2. A null status counts
// as none finished.
void AcademyLauncher::UpdateTreasureBadge(const Ref<HuntStatus>& stat) {
    const auto isFinished = [](const Ref<HuntInfo>& hunt) { return hunt && hunt->STS == kExpeditionFinished; };
    const int finished = stat ? stat->STS.FindAll(isFinished).Count() : 0;
    SetCountBadge(m_sTreasureCompleteNum, finished);
    m_goTreasureComplete->SetActive(finished > 0);
}

// --- Items, alchemy and the party

void AcademyLauncher::OnInventory() {
    SystemSound::Play(SystemSound::kPress);
    // The window opens from the reply, so it starts with the inventory the server has just sent.
    const auto onReply = [](Ref<ResponseDataCommon> res) {
        if (res->ERR == 0) Game_UI_Common::Inventory()->Init(res->INV, EInventoryEditKind::eLIST, true);
    };
    NetworkManager::InventorySummary({this, onReply});
}

void AcademyLauncher::OnContainer() {
    const auto onReply = [this](Ref<ResponseDataCommon> res) {
        if (res->ERR == 0) m_sContainer.GetObject<ContainerManager>()->Init();
    };
    NetworkManager::InventorySummary({this, onReply});
}

void AcademyLauncher::OnComposite() {
    Game_UI_Common::Composite()->Init(nullptr);
}

void AcademyLauncher::OnAlchemy() {
    // Before this tutorial step is done, the menu is closed completely before the alchemy screen
    // comes up.
    if (!IsDone(eTutorial::Main06_Alter001)) ForceAllClose();
    const auto onExit = [this] {
        UpdateUIActive();
        UpdateHall();
    };
    Game_UI_Common::Alter()->Disp({this, onExit});
}

void AcademyLauncher::OnPartyMenu() {
    Game_UI_Common::Party()->Init({this, &AcademyLauncher::OnCloseParty}, EPartyMode::eEDIT);
}

// A new party can change who has to stand in the hall. If the quest givers no longer fit, the
// whole cast is updated; otherwise respawning the party is enough.
void AcademyLauncher::OnCloseParty() {
    UpdateGrowBadge();
    const Handle<Academy_Manager> hub = Academy_Manager::GetInst();
    if (hub->IsNeedUpdateNPC())
        hub->UpdateNPC();
    else
        hub->RespawnParty();
    ShowLevel(Academy::AvatarLevel(GameStateManager::Instance()->sParty));
}

// --- Quests and expeditions

void AcademyLauncher::OnEventQuest() {
    const auto onReply = [this](Ref<QuestSummaryResponse> res) {
        if (res->ERR == 0) LoadEventQuest(res->API, true);
    };
    NetworkManager::QuestSummary({this, onReply}, true, true);
}

void AcademyLauncher::OnCloseQuest(bool update, int presentNum, bool gotoShop) {
    // Remembered for OnCloseShop, which brings the player back to the quests after a visit to the
    // shop that began there.
    m_bGotoShop = gotoShop;
    // Stored before the badge is refreshed, because UpdatePresentBadge reads the count from the
    // game state.
    GameStateManager::Instance()->iPresentNum = presentNum;
    LauncherBase::OnCloseQuest(update, presentNum, gotoShop);
    if (update) UpdatePresentBadge();
    if (m_bGotoShop) OnOpenShop();
    UpdateHall();
}

void AcademyLauncher::OnTreasure() {
    const auto onReply = [this](Ref<HuntStatusResponse> res) {
        if (res->ERR != 0) return;
        m_sTreasure.GetObject<TreasureManager>()->Init(res->API, {this, &AcademyLauncher::OnCloseTreasure});
    };
    NetworkManager::HuntStatus({this, onReply});
}

// The status handed back on closing is used for the badge directly, without another request.
void AcademyLauncher::OnCloseTreasure(Ref<HuntStatus> stat) {
    GameStateManager::Instance()->DispAllNotice(true);
    UpdateTreasureBadge(stat);
}

// --- Shops

void AcademyLauncher::OnOpenShop() {
    ReleaseMenu(m_sShop);
    m_sShop.GetObject<ShopHomeManager>()->Init(ShopMenuBase::EKind::eSHOP, {this, &AcademyLauncher::OnCloseShop},
                                               false);
}

void AcademyLauncher::OnCloseShop() {
    // The flag is read and cleared in one step, so the quest list reopens once, on the tab last
    // used. A shop opened from the menu finds it false and just closes.
    if (!std::exchange(m_bGotoShop, false)) return;
    m_eQuestTab = QuestListWindow::GetLastTabKind();
    OnQuest();
}

void AcademyLauncher::OnOpenGacha() {
    // A running tutorial blocks the gacha until its own gacha step is done; outside a tutorial it
    // opens freely.
    if (IsTutorialRunning() && !IsDone(eTutorial::Main07_Gacha000)) return;
    OpenGacha(false);
}

void AcademyLauncher::RestartGachaDirection() {
    OpenGacha(true);
}

// Uses the same slot and window as the shop, opened as another kind. On closing, the window's
// answer goes straight to the badge's SetActive, so OnCloseShop and its way back to the quests are
// not involved.
void AcademyLauncher::OpenGacha(bool restart) {
    ReleaseMenu(m_sShop);
    m_sShop.GetObject<ShopHomeManager>()->Init(ShopMenuBase::EKind::eGACHA, {m_goGachaBadge, &SceneObject::SetActive},
                                               restart);
}

// Hands over both ways on, so that the product window can lead to the shop or to the gacha.
void AcademyLauncher::OnProduct() {
    ProductManager::Request({this, &AcademyLauncher::OnOpenShop}, {this, &AcademyLauncher::OnOpenGacha});
}

void AcademyLauncher::OnFairyPick(Callback<Ref<InventoryList>> onClose) {
    // onClose is captured by value because the reply arrives after this call has returned.
    const auto onReply = [this, onClose](Ref<FairyAreaResponse> res) {
        if (res->ERR != 0) return;
        ReleaseMenu(m_sFairyPick);
        m_sFairyPick.GetObject<FairyPickWindow>()->Init(res->API, onClose);
    };
    NetworkManager::FairyArea({this, onReply});
}

// --- Presents, news and the rest

void AcademyLauncher::OnOpenPresent() {
    const auto onReply = [this](Ref<ResponseDataCommon> res) {
        // The other menus are released only after this check, so a failed request leaves them as
        // they were.
        if (res->ERR != 0) return;
        ReleaseMenu(m_sPresent);
        m_sPresent.GetObject<PresentManager>()->Init(res, {this, &AcademyLauncher::OnClosePresent});
    };
    NetworkManager::PresentSummary({this, onReply});
}

void AcademyLauncher::OnClosePresent(int presentNum) {
    // The count has to be stored first, since the badge is drawn from it.
    GameStateManager::Instance()->iPresentNum = presentNum;
    UpdatePresentBadge();
    UpdateHall();
}

void AcademyLauncher::OnOpenNews() {
    WebViewWindow::Create()->Init(URLDefine::csINFO());
}

void AcademyLauncher::OnRanking() {
    ReleaseMenu(m_sRanking);
    m_sRanking.GetObject<RankingUIManager>()->Init();
}

void AcademyLauncher::OnOtherMenu() {
    ReleaseMenu(m_sOtherMenu);
    m_sOtherMenu.GetObject<OtherMenuManager>()->Init({this, &AcademyLauncher::OnCharaEditExit});
}

void AcademyLauncher::OnCharaEditExit(bool update) {
    // Without a change there is nothing to redo; with one, the models, the name and the face may
    // all be out of date.
    if (!update) return;
    Academy_Manager::GetInst()->RespawnParty();
    m_sPlayerName->text = GameStateManager::Instance()->UserName();
    ShowFace();
}

// --- Ways out

void AcademyLauncher::OnFloorChange() {
    Academy_Manager::GetInst()->SetMove();
}

void AcademyLauncher::OnGotoField() {
    // While m_cAPI holds a routine, a second press does nothing, so two gate requests cannot run
    // side by side.
    if (m_cAPI) return;
    // Until the tutorial quest is cleared the way leads to the training area, without asking the
    // server or checking the capacity.
    if (IsDone(eTutorial::Main12_QuestClear))
        m_cAPI = StartRoutine(API_GateInfo());
    else
        LeaveForField(Academy::kTrainingArea);
}

Routine AcademyLauncher::API_GateInfo() {
    // The holder is shared by the routine and the reply callback, so it stays valid for whichever
    // of them ends last.
    const auto reply = MakeRef<Ref<GateInfoResponse>>();
    NetworkManager::HomeGateInfo({this, [reply](Ref<GateInfoResponse> res) { *reply = res; }});
    co_await WaitUntil{[reply] { return static_cast<bool>(*reply); }};

    // Capacity is checked before ERR, so an overfull inventory in the reply plays its scenario in
    // either case. The player leaves for the first area only when no box is over and ERR is 0.
    if (const char* scenario = OverCapacityScenario((*reply)->INV))
        ADVManager::Instance()->Load(scenario);
    else if ((*reply)->ERR == 0)
        LeaveForField(Academy::kFirstArea);
}
