// QuestListView: the quests of one tab of the board, the quest under way or the next to order selected, and the
// selected one shown in the detail pane beside it.
#pragma once

#include "engine/base/date_time.h"
#include "game/items/sort/sort_define.h"
#include "game/net/schema/quest.h"
#include "game/quests/quest_list_window.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Button;
class Label;
class FreeQuestListSortFilterDialog;
class Picture;
class QuestTargetIcon;
class Sprite;
enum class EFreeQuestSort;
struct MasterQuestInfo;

// One quest of the list.
class QuestBar : public Component {
public:
    void Init(Ref<MasterQuestInfo> master, Ref<QuestDetail> quest, bool select);
    // A quest line: its steps' masters, in any order, and the records the player has of them (maybe none).
    void Init(List<Ref<MasterQuestInfo>> masters, List<Ref<QuestDetail>> details, bool select, int root);
    void Select(bool select);
    void UpdateInfo(Ref<QuestDetail> quest);
    void UpdateBadge();
    // Whether one of the records it stands for is of that quest.
    bool IsInclude(int df) const;

    // The time left that the bar shows for a record at `now`; empty for none. A date that does not read is none.
    static std::string LimitText(const QuestDetail& quest, DateTime now);

    const Ref<QuestDetail>& Info() const { return m_sInfo; }
    const Ref<MasterQuestInfo>& Master() const { return m_sMaster; }
    // The folder that holds it; 0 outside folders.
    int RootID() const { return m_iRootID; }
    void SetFolder(int root) { m_iRootID = root; }

    // What the row says of the quest's state.
    static std::string StateText(QuestDetail& quest);

    // The stamp of a finished quest: what the quest brought.
    void OnClickedClear();

private:
    void Refresh();
    void InitUnlockInfo();
    void InitKindMark();
    void InitKeyQuest(int chapter);
    // The face of the character who joins the party through the quest; none for 0.
    void InitPartyin(int partyIn);
    void InitLimit();

    Handle<Label> m_sName;
    Handle<Label> m_sState;
    Handle<Sprite> m_sKindIcon;
    Handle<QuestTargetIcon> m_sTargetIcon;
    Handle<SceneObject> m_goSelect;
    Handle<SceneObject> m_goBadge;
    Handle<SceneObject> m_goExtraMark;
    Handle<SceneObject> m_goExtraMark2;
    Handle<SceneObject> m_goSpecialMark;
    Handle<SceneObject> m_goAcademyMark;
    Handle<Label> m_sNotes;
    Handle<Picture> m_txGetChara;
    Handle<SceneObject> m_goClearMark;
    Handle<Label> m_sClearText;
    Handle<SceneObject> m_goLockMark;
    Handle<Label> m_sUnlockInfo;
    Handle<Label> m_sUnlockInfo2;
    Handle<SceneObject> m_goProgressMark;
    Handle<SceneObject> m_goBlackFilter;
    Handle<SceneObject> m_goPartsRoot;
    Handle<Label> m_sLimit;
    Handle<SceneObject> m_goCharangeMark;
    Handle<Label> m_sKeyQuest;

    Ref<MasterQuestInfo> m_sMaster;
    Ref<QuestDetail> m_sInfo;
    List<Ref<QuestDetail>> m_vInfo;
    int m_iRootID = 0;
};

// A folder of the side or character quests: one chapter and how many of its side quests are cleared, or one character
// with its face and level.
class QuestBarRoot : public Component {
public:
    struct Chara {
        Handle<SceneObject> goRoot;
        Handle<Picture> txFaceIcon;
        Handle<Label> sName;
        Handle<Label> sLV;
        FIELDS(goRoot, txFaceIcon, sName, sLV)
    };
    struct Side {
        Handle<SceneObject> goRoot;
        Handle<Label> sName;
        Handle<Label> sProgress;
        FIELDS(goRoot, sName, sProgress)
    };

    // The frame behind the folder and its open bars: it grows down over them as the folder opens, and its arrow
    // turns to say which way a tap goes.
    struct Folder {
        // A bar's step in the list, and what the frame keeps below the last bar.
        static constexpr int kBarHeight = 96;
        static constexpr int kBottomMargin = 5;
        static constexpr float kResizeSec = 0.1f;

        Handle<SceneObject> goOpenArrow;
        Handle<Label> sOpenCloseText;
        Handle<Sprite> sFrame;
        Handle<Sprite> sBase;
        Handle<SceneObject> goOpen;
        Handle<SceneObject> goClose;
        int iLength = 0;
        int iBaseHeight = 0;  // the closed height, taken from the frame the first time it is sized
        FIELDS(goOpenArrow, sOpenCloseText, sFrame, sBase, goOpen, goClose)

        void Open(int len);
        void Close();
        void Set(int len, bool immidiate);
        // The height of the frame around that many bars.
        int TargetHeight(int len) const;
    };

    void Init(int id, QuestListWindow::ETabKind kind, const List<Ref<QuestDetail>>& playList);
    void UpdateInfo(QuestListWindow::ETabKind kind, const List<Ref<QuestDetail>>& playList);
    void Open(int len) { m_sFolder.Open(len); }
    void Close() { m_sFolder.Close(); }
    // The bars shown under it; 0 while it is closed.
    int GetElementNum() const { return m_sFolder.iLength; }
    void Select(bool sw);
    int ID() const { return m_iID; }
    Handle<Button> OpenButton() const { return m_sOpenButton; }

    // The level of a character's folder: the party member's level and cap, or "1/--" for one not in the party.
    static std::string LevelText(int charaId);

private:
    Handle<Button> m_sOpenButton;
    Folder m_sFolder;
    Chara m_sChara;
    Side m_sSide;
    Handle<SceneObject> m_goSelect;
    int m_iID = 0;
};

class QuestListView : public UIListViewBase<QuestBar> {
public:
    void Init(QuestListWindow::ETabKind kind, List<Ref<QuestDetail>> list, List<Ref<DegreeMissionInfo>> degree);
    // After the detail pane changed a quest: the rows and the pane follow the player's state.
    void UpdateInfo();
    void UpdateBadge();
    void OnSelectQuest(Handle<QuestBar> target);
    void OnSelectRoot(Handle<QuestBarRoot> target, bool force);
    // The chapter whose key quest the side tab selects when it is next built, once; 0 for none.
    void HotChapter(int chapter) { m_iHotChapter = chapter; }

    // The quest that the tab selects when it opens; null when none is under way or orderable. On the side tab a hot
    // chapter's key quest under way, or else on offer, goes before the others.
    static Ref<QuestDetail> GetActiveQuest(QuestListWindow::ETabKind kind, const List<Ref<QuestDetail>>& list,
                                           int hotChapter = 0);
    // The order of the tab's rows, as a text that sorts.
    static std::string SortKey(QuestListWindow::ETabKind kind, const QuestDetail& quest, const MasterQuestInfo& master);
    // The free list's order for a sort kind: quests under way, then by state; then by the kind's value and the reading.
    static bool FreeListLess(const QuestDetail& a, const QuestDetail& b, EFreeQuestSort sort, EOrder order);
    // Whether a free quest passes the dialog's three filters.
    static bool PassesFilters(const MasterQuestInfo& master, ERewardTypeKind reward, EQuestTypeFilterKind type,
                              EQuestConditionKind condition);

    void OnSortFilter();
    void ExecuteSortFilter();

protected:
    void OnDisable() override;

private:
    Handle<QuestDetailWindow> LoadDetailWindow();
    void ShowDetail(Handle<QuestBar> row);

    void Build(const List<Ref<QuestDetail>>& shown, Ref<QuestDetail> active);
    void BuildFolders(Ref<QuestDetail> active);
    // The folder that a quest of the side or character tab belongs to.
    int FolderOf(const MasterQuestInfo& master) const;
    Handle<QuestBarRoot> GetFolder(int index);
    Handle<QuestBar> GetFreeRow();
    void ChangeButtonLabel(std::string sort, std::string filter);
    void SetFilterButtonColor(bool highlight);
    void SetActiveSortFilterButton(bool isFreeQuest);

    Handle<SceneObject> m_goNoneText;
    Handle<SceneObject> m_goEnableQuestNoneText;
    Handle<FreeQuestListSortFilterDialog> m_sSortFilterDialog;
    Handle<SceneObject> m_sFreeQuestSortButtonOrderSprite;
    Handle<SceneObject> m_sFreeQuestSortButton;
    Handle<SceneObject> m_sFreeQuestFilterButton;
    Vec4 m_vFreeQuestScrollViewSize{0};  // the list's margins under the free list's buttons
    Vec4 m_vNomalScrollViewSize{0};      // and on the other tabs
    Handle<SceneObject> m_goTitleListItemPrefab;
    List<Handle<QuestBarRoot>> m_vRootList;
    Handle<QuestBarRoot> m_sSelectQuestRoot;

    Handle<QuestDetailWindow> m_sDetail;
    Handle<QuestBar> m_sSelectQuest;
    int m_iSelectID = 0;
    List<Ref<DegreeMissionInfo>> m_asDegreeList;
    List<Ref<QuestDetail>> m_vList;
    // The side or character quests of the tab's folders, from the table.
    List<Ref<MasterQuestInfo>> m_vMasterList = List<Ref<MasterQuestInfo>>::Empty();
    QuestListWindow::ETabKind m_eKind = QuestListWindow::ETabKind::eMAIN;
    int m_iHotChapter = 0;
};
