// DungeonFloorMoveDialog: where to go in a dungeon. A text with Yes and No, the other players of the room who stand
// deeper in the same dungeon (each a way to their floor), and in its entrance form the floors whose way points are
// open. One opening gives one answer, after the dialog has closed.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/ui/button_kind.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Label;
class Sprite;
class UITweenReset;
class DungeonFloorMoveDialogBar;
class DungeonFloorBarList;

class DungeonFloorMoveDialog : public Component {
public:
    enum class eButton { Yes, No, Player, WayPoint, EnumMax };

    struct FloorInfo {
        int iFloor = 0;
        std::string strFloor;
        std::string strName;
        int iLv = 0;
        int iRoomIndex = 0;
    };

    using Answer = Callback<eButton, int>;

    static constexpr const char* sc_strTemplate = "UI/Field/DungeonFloorMoveDialog";
    // The HUD's dialog, or one of its own while the HUD has none.
    static Handle<DungeonFloorMoveDialog> Instance();

    void Init(int iNextDungeonId, int iNextFloorId, Answer callback, bool bWayPoint);
    void InitEnter(int iNextDungeonId, int iNextFloorId, Answer callback);
    void SetText(const std::string& red, const std::string& dark);
    void SetText(const std::string& text);
    bool IsOpen() const;
    void Close();
    void ClickedButton(eButton eKind, const FloorInfo* info);
    // The rows of the room's players deeper in that dungeon, and of its open way points.
    static List<FloorInfo> PlayerRows(int iNextDungeonId, int iNextFloorId);
    static List<FloorInfo> WayPointRows(int iMaxFloor);

    Handle<SceneObject> m_goRoot;
    Handle<UITweenReset> m_scrTweenReset;
    Handle<DungeonFloorBarList> m_scrWayPointBarList;
    Handle<DungeonFloorBarList> m_scrBarList;
    Handle<SceneObject> m_goChildBase;
    Handle<SceneObject> m_goNoneChildObj;
    Handle<Label> m_scrText;
    Handle<SceneObject> m_goWayPointRoot;
    // Shown in the way-point block while no way point of the dungeon is open.
    Handle<SceneObject> m_goNoneWayPointObj;

protected:
    void OnWake() override;

private:
    void Fill(const Handle<UIListViewBase<DungeonFloorMoveDialogBar>>& list, const List<FloorInfo>& rows);
    void StartClose();
    void OnClosed();

    eButton m_eClickedButton = eButton::EnumMax;
    int m_iOtherFloor = 0;
    Answer m_acCallBack;
};

class DungeonFloorBarList : public UIListViewBase<DungeonFloorMoveDialogBar> {};

// A row: a player on a deeper floor, or an open way point.
class DungeonFloorMoveDialogBar : public Component {
public:
    enum class eLabel { Lv, Name, Floor, EnumMax };

    void Init(const DungeonFloorMoveDialog::FloorInfo& info);
    void OnClick();

    DungeonFloorMoveDialog::eButton m_eButton = DungeonFloorMoveDialog::eButton::Player;
    List<Handle<Label>> m_scrLabelAry = List<Handle<Label>>::Empty();
    Handle<Sprite> m_scrPlayerMark;

private:
    DungeonFloorMoveDialog::FloorInfo m_clsInfo;
};

class DungeonFloorMoveDialogButton : public Component {
public:
    void OnClick();

    DungeonFloorMoveDialog::eButton m_eButton = DungeonFloorMoveDialog::eButton::EnumMax;
};
