// Game_UI_GateMap_GateList: the gate map's panel that lists the world by area: one bar an area, holding the gates of
// that area that the player has unlocked, a button for the area's details (its level, items and enemies) and, outside
// the academy, a button straight back to it. A tap on a gate asks the map to travel there.
#pragma once

#include "game/core/boot/singleton_base.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/ui/widgets/ui_list_view_base.h"

class ItemBar;
class ItemDetailWindow;
class Label;
class Picture;
class QuestCategoryMark;
class Sprite;
class UITweenReset;
struct GateInfo;
struct InventoryList;
struct QuestDetail;

using GateListQuests = List<Ref<QuestDetail>>;

class Game_UI_GateMap_GateListGateBar : public Game_UI_GateMap_GateButton_Base {
public:
    void SetInfo(int iArea, int iStage, int iSpawnNo, const std::string& strGateName) override;
    void SetActiveQuestMark(bool bActive);
    // The mark of a quest that leads to this gate; nothing for none.
    void SetQuestInfo(const Ref<QuestDetail>& quest);

    Handle<Label> m_scrGateName;
    Handle<QuestCategoryMark> m_scrQuestMark;
};

class Game_UI_GateMap_GateListGateBarList : public UIListViewBase<Game_UI_GateMap_GateListGateBar> {
public:
    // The academy's front gate first in area 1, then the unlocked gates of the area, each with the mark of a quest
    // under way that leads there; the number of bars.
    int MakeObject(int iArea, const GateListQuests& quests);

private:
    Handle<Game_UI_GateMap_GateListGateBar> AddBar(const GateInfo& gate, const std::string& name, int index,
                                                   const GateListQuests& quests);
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
    void SetInfo(int iArea, const GateListQuests& quests);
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

class Game_UI_GateMap_GateListAreaBarList : public UIListViewBase<Game_UI_GateMap_GateListAreaBar> {
public:
    // Lays the bars out and then scrolls the one at that index to the start of the list.
    void RepositionLookingAt(int index);
    int LookingBarIndex() const { return m_iLookingBarIndex; }

private:
    void ScrollToLookingBar();

    int m_iLookingBarIndex = 0;
    float m_fGridWidth = 0;
};

// An enemy of the area in the detail panel.
class EnemyDetailMini : public Component {
public:
    static constexpr const char* sc_strPrefab = "UI/Enemy_Bar";

    void Init(int iDF, const std::string& strName, const std::string& strTexPath,
              Callback<Handle<EnemyDetailMini>> onSelect);
    void OnSelect() { m_sSelectEvent(this); }
    int DF() const { return m_iDF; }

    Handle<Label> m_sName;
    Handle<Picture> m_sTex;

private:
    int m_iDF = 0;
    Callback<Handle<EnemyDetailMini>> m_sSelectEvent;
};

class Game_UI_GateMap_GateListAreaDetailEnemyList : public UIListViewBase<EnemyDetailMini> {
public:
    // Without a row of its own, the list takes the game's enemy row.
    void LoadDefaultRow();
};
class Game_UI_GateMap_GateListAreaDetailItemList : public UIListViewBase<class ItemBarWithDetail> {};

class Game_UI_GateMap_GateListAreaDetail : public Component {
public:
    void SetData(const std::string& strAreaName, int iLevel, const List<int>& items, const List<int>& enemies,
                 Callback<> onEnd, Callback<Handle<ItemBar>> onItem, Callback<Handle<EnemyDetailMini>> onEnemy);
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
    // A tap on an item asks the server how it is found and shows that; a tap on an enemy shows its card.
    void OnItemDetail(Handle<ItemBar> sItem);
    void OnEnemyDetail(Handle<EnemyDetailMini> sDetail);
    void OnCloseItemDetail(Ref<InventoryList> updateInventory, int updateFav, int gotoAlter);
    void OnCloseEnemyDetail() { m_bItemDetail = false; }
    bool IsItemDetail() const { return m_bItemDetail; }
    // The areas of the gate table in their order, each once.
    static List<int> Areas();

    Handle<UITweenReset> m_scrTween;
    Handle<SceneObject> m_goRoot;
    Handle<Game_UI_GateMap_GateListAreaBarList> m_scrAreaList;
    Handle<SceneObject> m_goDetailRoot;
    Handle<SceneObject> m_goDetailPrefab;
    Handle<SceneObject> m_goAcademyButton;
    Handle<SceneObject> m_goItemDetailRoot;

private:
    void MakeObject();
    Handle<ItemDetailWindow> DetailWindow();

    eButton m_eClickedButton = eButton::EnumMax;
    Handle<Game_UI_GateMap_GateListAreaDetail> m_scrDetail;
    Handle<ItemDetailWindow> m_scrItemDetail;
    bool m_bItemDetail = false;
    Callback<> m_dCloseCB;
};

// A button of the panel that needs no values: close, or back to the academy.
class Game_UI_GateMap_GateListButton : public NGUI_ClickButton {
public:
    void DecideButton() override;
    Game_UI_GateMap_GateList::eButton m_eButton = Game_UI_GateMap_GateList::eButton::EnumMax;
};
