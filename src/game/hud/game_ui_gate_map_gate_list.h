// Game_UI_GateMap_GateList: the gate map's panel that lists the world by area: one bar an area, holding the gates of
// that area that the player has unlocked, a button for the area's details (its level, items and enemies) and, outside
// the academy, a button straight back to it. A tap on a gate asks the map to travel there.
#pragma once

#include "game/core/boot/singleton_base.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Label;
class Picture;
class Sprite;
class UITweenReset;

class Game_UI_GateMap_GateListGateBar : public Game_UI_GateMap_GateButton_Base {
public:
    void SetInfo(int iArea, int iStage, int iSpawnNo, const std::string& strGateName) override;
    Handle<Label> m_scrGateName;
};

class Game_UI_GateMap_GateListGateBarList : public UIListViewBase<Game_UI_GateMap_GateListGateBar> {
public:
    // The academy's front gate first in area 1, then the unlocked gates of the area; the number of bars.
    int MakeObject(int iArea);
};

class Game_UI_GateMap_GateListAreaDetailButton : public NGUI_ClickButton {
public:
    void SetInfo(int iArea, bool bUnlock);
    void DecideButton() override;

    int m_iArea = 0;
    bool m_bUnlock = true;

protected:
    void AwakeSub() override;
};

class Game_UI_GateMap_GateListAreaBar : public Component {
public:
    void SetInfo(int iArea);
    int Area() const { return m_iArea; }

    Handle<Label> m_scrAreaName;
    Handle<Sprite> m_scrAreaSprite;
    Handle<Game_UI_GateMap_GateListGateBarList> m_scrGateList;
    Handle<Game_UI_GateMap_GateListAreaDetailButton> m_scrDetailButton;
    Handle<SceneObject> m_goNoneObj;
    Handle<Picture> m_scrMyFace;

private:
    int m_iArea = 0;
};

class Game_UI_GateMap_GateListAreaBarList : public UIListViewBase<Game_UI_GateMap_GateListAreaBar> {};

// An enemy of the area in the detail panel.
class EnemyDetailMini : public Component {
public:
    void Init(int iDF, const std::string& strName, Callback<Handle<EnemyDetailMini>> onSelect);
    void OnSelect() { m_sSelectEvent(this); }
    int DF() const { return m_iDF; }

    Handle<Label> m_sName;

private:
    int m_iDF = 0;
    Callback<Handle<EnemyDetailMini>> m_sSelectEvent;
};

class Game_UI_GateMap_GateListAreaDetailEnemyList : public UIListViewBase<EnemyDetailMini> {};
class Game_UI_GateMap_GateListAreaDetailItemList : public UIListViewBase<class ItemBarWithDetail> {};

class Game_UI_GateMap_GateListAreaDetail : public Component {
public:
    void SetData(const std::string& strAreaName, int iLevel, const List<int>& items, const List<int>& enemies,
                 Callback<> onEnd);
    void Close(bool bImmidiate);
    void OnClicekedClose();
    void OnEndDismiss();

    Handle<Label> m_scrAreaName;
    Handle<Label> m_scrLvLabel;
    Handle<Game_UI_GateMap_GateListAreaDetailItemList> m_scrItemList;
    Handle<Game_UI_GateMap_GateListAreaDetailEnemyList> m_scrEnemyList;
    Handle<UITweenReset> m_scrTween;

private:
    bool m_bClose = false;
    Callback<> m_acCallback;
};

class Game_UI_GateMap_GateList : public SingletonBase<Game_UI_GateMap_GateList> {
public:
    enum class eButton { Bar, Close, Detail, Academy, EnumMax };

    void Open(Callback<> dCloseCB);
    void Close(bool bImmidiate);
    void OnEndDismiss();
    bool IsOpen() const { return m_goRoot && m_goRoot->IsActive(); }
    void KillChild();
    void ClearClickedButton() { m_eClickedButton = eButton::EnumMax; }
    void ClickedButton(eButton eKind, const List<int>& iParam);
    void OnEndDetail() { ClearClickedButton(); }
    // The areas of the gate table in their order, each once.
    static List<int> Areas();

    Handle<UITweenReset> m_scrTween;
    Handle<SceneObject> m_goRoot;
    Handle<Game_UI_GateMap_GateListAreaBarList> m_scrAreaList;
    Handle<SceneObject> m_goDetailRoot;
    Handle<SceneObject> m_goDetailPrefab;
    Handle<SceneObject> m_goAcademyButton;

private:
    void MakeObject();

    eButton m_eClickedButton = eButton::EnumMax;
    Handle<Game_UI_GateMap_GateListAreaDetail> m_scrDetail;
    Callback<> m_dCloseCB;
};

// A button of the panel that needs no values: close, or back to the academy.
class Game_UI_GateMap_GateListButton : public NGUI_ClickButton {
public:
    void DecideButton() override;
    Game_UI_GateMap_GateList::eButton m_eButton = Game_UI_GateMap_GateList::eButton::EnumMax;
};
