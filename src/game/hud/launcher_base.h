// LauncherBase: what the main menus of the academy, the field and the towns share: opening and closing, the sub-menus,
// the way to the quest board, the badges, and the tutorials that announce what a new alchemy level unlocks.
#pragma once

#include "game/hud/launcher_sub_menu.h"
#include "game/quests/quest_list_window.h"

class Label;
class MissionManager;
struct BannerInfo;
struct DegreeMissionInfo;
struct QuestSummary;
enum class eTutorial;

class LauncherBase : public Component {
public:
    // Refreshes the flagged badges on every launcher.
    static void UpdateBadge(bool grow, bool mission, bool present, bool quest, bool alter);

    bool IsOpen() const { return m_bOpen; }
    bool IsEndAnimation();
    virtual void OnOpenClose();
    virtual void Open();
    // While a sub-menu is out, it closes only that.
    virtual void Close();
    // At once and silently.
    virtual void ForceAllClose();

    virtual void OpenSubMenu(ELauncherKind kind);
    // False when none was out.
    virtual bool CloseSubMenu();
    // Finds the sub-menus below the launcher and hides them.
    virtual void InitSubMenu();
    Handle<Game_UI_Launcher_SubMenu> GetSubMenu(ELauncherKind kind) const;
    // Applies the unlock rules.
    virtual void UpdateUIActive();

    // The quest board: each of these leads to the next, unless the server refuses.
    virtual void OnQuest();
    virtual void OnQuestSummary();
    virtual Routine LoadQuest(Ref<QuestSummary> summary, Ref<BannerInfo> bannerInfo,
                              List<Ref<DegreeMissionInfo>> degree, bool ev);
    virtual void OnCloseQuest(bool update, int presentNum, bool gotoShop);

    virtual void UpdateAlterBadge();
    virtual void UpdateQuestBadge();
    virtual void UpdateGrowBadge();
    virtual void UpdateMissionBadge();
    virtual void UpdatePresentBadge() {}

    virtual void OnProduct();
    void OnOption();
    void OnMission(Callback<> onClose);
    bool IsDispMission() const { return static_cast<bool>(m_sMissionWindow); }

    // Starts the first unlock tutorial that is due; its end comes back here for the next.
    virtual void OnCloseTutorial();
    virtual void EndTutorial(eTutorial kind, bool success, bool skip);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Fetches the event banners and opens the board with them.
    void LoadEventQuest(Ref<QuestSummary> summary, bool ev);
    // A count badge is a label whose object is the whole badge. It is hidden for 0.
    static void SetCountBadge(Handle<Label> badge, int count);

    // Every badge is optional.
    Handle<AnimationController> m_sAnim;
    Handle<SceneObject> m_goBlockCollision;
    Handle<SceneObject> m_goGrowBadge;
    Handle<Label> m_sMissionBadge;
    Handle<SceneObject> m_trMissionRoot;
    Handle<SceneObject> m_goQuestBadge;
    Handle<Label> m_sAlterBadge;
    bool m_bOpen = false;
    List<Handle<Game_UI_Launcher_SubMenu>> m_vsSubMenuList;
    Handle<MissionManager> m_sMissionWindow;
    RoutineHandle m_sCorotine;
    Handle<SceneObject> m_goQuestWnd;
    QuestListWindow::ETabKind m_eQuestTab = QuestListWindow::ETabKind::eMAIN;

private:
    void RequestTitleMissions(Ref<QuestSummary> summary);

    static inline List<Handle<LauncherBase>> sLIST;
};
