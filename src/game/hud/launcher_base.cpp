/*
 * Runs the open state of a main menu together with its sub-menus, badges, quest board and unlock
 * tutorials. Launchers enter themselves in the shared sLIST, through which UpdateBadge reaches
 * them all. InitSubMenu has to fill m_vsSubMenuList before sub-menus can be opened, closed or
 * refreshed. The quest board is reached through a chain of server replies, each starting the next
 * request, until LoadQuest builds the window. Closing the launcher hands control to
 * OnCloseTutorial, which holds back field movement while an unlock tutorial runs.
 */
#include "game/hud/launcher_base.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/option_window.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/banner.h"
#include "game/quests/mission_manager.h"
#include "game/quests/quest_window.h"
#include "game/shop/product_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

COMPONENT(LauncherBase, Component,
          FIELDS(m_sAnim, m_goBlockCollision, m_goGrowBadge, m_sMissionBadge, m_trMissionRoot, m_goQuestBadge,
                 m_sAlterBadge),
          METHODS(OnOpenClose, Close, OpenSubMenu, OnQuest, OnProduct, OnOption))

namespace {

using ETabKind = QuestListWindow::ETabKind;

struct Unlock {
    int alchemyLevel;
    eTutorial tutorial;
};
// Keep these in ascending order of level: OnCloseTutorial stops at the first level not yet reached
// and would miss a lower one placed after it.
constexpr Unlock kUnlocks[] = {{5, eTutorial::First_Unlock_Cooking},
                               {7, eTutorial::First_Unlock_CompositeForge},
                               {10, eTutorial::First_Unlock_CompositeItem}};

// Does nothing where no Game_Manager exists, so launchers outside the field can share the same
// tutorial code.
void AllowFieldMovement(bool allow) {
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(allow);
}

}  // namespace

void LauncherBase::OnWake() {
    Log::Info("Launcherリストに登録 {}", Name());
    sLIST.Add(this);
}

void LauncherBase::OnEnable() {
    UpdateQuestBadge();
    UpdateGrowBadge();
    UpdateMissionBadge();
}

// Pairs with OnWake. A launcher left in sLIST would still be called by UpdateBadge after its
// destruction.
void LauncherBase::OnDestroy() {
    Log::Info("Launcherリストから削除 {}", Name());
    sLIST.Remove(this);
}

// --- Opening and closing

bool LauncherBase::IsEndAnimation() {
    // One sub-menu still moving is enough to make this false, even when the launcher's own
    // animation has ended.
    return !m_vsSubMenuList.Exists([](const auto& menu) { return !menu->IsEndAnimation(); }) &&
           m_sAnim->IsAnimationEnd();
}

void LauncherBase::OnOpenClose() {
    if (m_bOpen)
        Close();
    else
        Open();
}

// Calling this on an open launcher replays neither animation nor sound, but still puts the
// blocking collision back in step with m_bOpen.
void LauncherBase::Open() {
    if (!m_bOpen) {
        m_bOpen = true;
        m_sAnim->PlayInAnimation();
        SystemSound::Play(eSoundID::menu_011);
    }
    m_goBlockCollision->SetActive(m_bOpen);
}

void LauncherBase::Close() {
    // CloseSubMenu acts as well as answers: if it dismissed something, the launcher stays open and
    // a later call closes it. With one sub-menu out, the first Close slides that away, and a
    // second one, once it is hidden, closes the launcher.
    if (m_bOpen && !CloseSubMenu()) {
        m_bOpen = false;
        m_sAnim->PlayOutAnimation();
        SystemSound::Play(eSoundID::menu_012);
        OnCloseTutorial();
    }
    m_goBlockCollision->SetActive(m_bOpen);
}

// Bypasses Dismiss, so sub-menus vanish without their out animation, and OnCloseTutorial is not
// run either.
void LauncherBase::ForceAllClose() {
    m_bOpen = false;
    m_goBlockCollision->SetActive(false);
    for (const auto& menu : m_vsSubMenuList) menu->OnClose();
    m_sAnim->SetOutAnimEnd();
}

// --- Sub-menus

void LauncherBase::OpenSubMenu(ELauncherKind kind) {
    // The buttons still take taps while the launcher slides out.
    if (m_bOpen) GetSubMenu(kind)->Bringin();
}

bool LauncherBase::CloseSubMenu() {
    // A sub-menu remains active while it slides out, so it still counts as shown until its
    // OnClose, and Close keeps the launcher open for that long.
    const auto shown = m_vsSubMenuList.FindAll([](const auto& menu) { return menu->Object()->IsActive(); });
    for (const auto& menu : shown) menu->Dismiss();
    return !shown.empty();
}

void LauncherBase::InitSubMenu() {
    // Inactive objects are included because a sub-menu is normally hidden, and one left out here
    // could not be found by GetSubMenu later.
    m_vsSubMenuList = GetAllInChildren<Game_UI_Launcher_SubMenu>(Inactive::Include);
    for (const auto& menu : m_vsSubMenuList) menu->OnClose();
}

// OpenSubMenu calls straight into the result, so each kind that a button passes needs a sub-menu
// in the list.
Handle<Game_UI_Launcher_SubMenu> LauncherBase::GetSubMenu(ELauncherKind kind) const {
    return m_vsSubMenuList.Find([kind](const auto& menu) { return menu->Kind() == kind; });
}

void LauncherBase::UpdateUIActive() {
    for (const auto& menu : m_vsSubMenuList) menu->UpdateState();
}

// --- The quest board

void LauncherBase::OnQuest() {
    const auto onReply = [this](Ref<ResponseDataCommon> res) {
        // An error reply ends the chain here, and no board is opened. The later steps test ERR in
        // the same way.
        if (res->ERR == 0) OnQuestSummary();
    };
    NetworkManager::QuestFill({this, onReply}, true, true);
}

void LauncherBase::OnQuestSummary() {
    const auto onReply = [this](Ref<QuestSummaryResponse> res) {
        if (res->ERR == 0) RequestTitleMissions(res->API);
    };
    NetworkManager::QuestSummary({this, onReply}, true, true);
}

void LauncherBase::RequestTitleMissions(Ref<QuestSummary> summary) {
    const auto onReply = [this, summary](Ref<MissionTitleResponse> res) {
        if (res->ERR != 0) return;
        // The event tabs need banners, so they take one more request and pass no degree missions.
        // The other tabs go straight to LoadQuest with the missions just received and no banners.
        if (m_eQuestTab == ETabKind::eEVENT || m_eQuestTab == ETabKind::eEVENT_SELECT)
            LoadEventQuest(summary, false);
        else
            m_sCorotine = StartRoutine(LoadQuest(summary, nullptr, res->API, false));
    };
    NetworkManager::TitleMissionInfo({this, onReply});
}

void LauncherBase::LoadEventQuest(Ref<QuestSummary> summary, bool ev) {
    // The reply arrives later, so summary and ev are captured by value. With ev true the board
    // opens on eEVENT_SELECT, otherwise on m_eQuestTab.
    const auto onReply = [this, summary, ev](Ref<BannerInfoResponse> res) {
        if (res->ERR == 0) m_sCorotine = StartRoutine(LoadQuest(summary, res->API, nullptr, ev));
    };
    NetworkManager::BannerInfo(BannerCategory::EVENT, {this, onReply});
}

Routine LauncherBase::LoadQuest(Ref<QuestSummary> summary, Ref<BannerInfo> bannerInfo,
                                List<Ref<DegreeMissionInfo>> degree, bool ev) {
    // The board is large, so it is not built in the frame that decoded the reply.
    co_await NextFrame{};
    const Handle<QuestWindow> board = QuestWindow::Create(Game_UI_Common::Instance()->m_trCancelEnableRoot);
    m_goQuestWnd = board->Object();
    board->Init(summary, bannerInfo, degree, {this, &LauncherBase::OnCloseQuest},
                ev ? ETabKind::eEVENT_SELECT : m_eQuestTab);
    m_sCorotine = {};
    // The tab choice serves one opening. The first board uses the initial eMAIN, the next one
    // eAUTO unless m_eQuestTab has been set in between. The reset must follow Init, which reads
    // the value.
    m_eQuestTab = ETabKind::eAUTO;
}

void LauncherBase::OnCloseQuest(bool, int, bool) {
    m_goQuestWnd = nullptr;
    UpdateQuestBadge();
}

// --- Badges

void LauncherBase::UpdateBadge(bool grow, bool mission, bool present, bool quest, bool alter) {
    for (const Handle<LauncherBase>& launcher : sLIST) {
        if (grow) launcher->UpdateGrowBadge();
        if (mission) launcher->UpdateMissionBadge();
        if (present) launcher->UpdatePresentBadge();
        if (quest) launcher->UpdateQuestBadge();
        if (alter) launcher->UpdateAlterBadge();
    }
}

void LauncherBase::SetCountBadge(Handle<Label> badge, int count) {
    if (!badge) return;
    badge->text = std::to_string(count);
    badge->Object()->SetActive(count > 0);
}

void LauncherBase::UpdateAlterBadge() {
    const Ref<AlchemyUserInfo> alchemy = GameStateManager::Instance()->sAlchemyInfo;
    // Without alchemy data the count is 0, which hides the badge.
    SetCountBadge(m_sAlterBadge, alchemy ? alchemy->NRC : 0);
}

void LauncherBase::UpdateQuestBadge() {
    // Only the presence of the key matters, not the value stored under it.
    if (m_goQuestBadge) m_goQuestBadge->SetActive(Preferences::HasKey(QuestListWindow::kBadgeKey));
}

void LauncherBase::UpdateGrowBadge() {
    if (m_goGrowBadge) m_goGrowBadge->SetActive(GameUtil::IsGrowBadge());
}

void LauncherBase::UpdateMissionBadge() {
    const Ref<DailyMissionInfo> daily = GameStateManager::Instance()->sDailyMission;
    // Empty entries and completed missions are left out: five missions with two complete give a
    // badge of 3.
    const auto isOpen = [](const Ref<DailyMissionInfo::Info>& mission) { return mission && !mission->IsComplete(); };
    SetCountBadge(m_sMissionBadge, daily ? daily->LST.FindAll(isOpen).Count() : 0);
}

// --- Other windows

void LauncherBase::OnProduct() {
    ProductManager::Request();
}

void LauncherBase::OnOption() {
    OptionWindow::Create(Object())->Bringin();
}

void LauncherBase::OnMission(Callback<> onClose) {
    // An existing window is reused, but Init runs every time, so each call supplies its own
    // onClose.
    if (!m_sMissionWindow) m_sMissionWindow = MissionManager::Create(m_trMissionRoot);
    m_sMissionWindow->Init(Mission::eMode::Daily, std::move(onClose));
}

// --- Unlock tutorials

void LauncherBase::OnCloseTutorial() {
    // Movement is stopped before the search and stays stopped if a tutorial starts, since that
    // path returns early; EndTutorial then allows it again. At alchemy level 8 the entries for 5
    // and 7 are tried, the one for 10 ends the loop, and movement is restored if neither started.
    AllowFieldMovement(false);
    const Ref<AlchemyUserInfo> alchemy = GameStateManager::Instance()->sAlchemyInfo;
    for (const Unlock& unlock : kUnlocks) {
        if (!alchemy || alchemy->LV < unlock.alchemyLevel) break;
        if (TutorialManager::Instance()->ExecTutorial(unlock.tutorial, {this, &LauncherBase::EndTutorial})) return;
    }
    AllowFieldMovement(true);
}

void LauncherBase::EndTutorial(eTutorial, bool success, bool) {
    if (!success) return;
    AllowFieldMovement(true);
    // The finished tutorial may have changed what is unlocked, so the menus are refreshed before
    // the search for the next one begins.
    UpdateUIActive();
    OnCloseTutorial();
}
