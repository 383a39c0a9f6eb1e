// Game_UI_GotItemBalloon: the popup of item rows that comes in over the avatar after a gathering or a bomb, stays a
// moment and goes. A new list replaces what is shown; walking closes it early.
#pragma once

#include "engine/scene/component.h"

class Grid;
class ItemBar;
class Panel;
class UITweenReset;
struct InventoryInfo;

class Game_UI_GotItemBalloonItem : public Component {
public:
    void Init(Ref<InventoryInfo> info);

    Handle<SceneObject> m_goRareEffect;
    Handle<SceneObject> m_trItemRoot;
    Handle<ItemBar> m_sDetail;
};

class Game_UI_GotItemBalloon : public Component {
public:
    enum class EStep { eWAIT, eBRINGIN, eDISP_WAIT, eDISMISS, eEND };
    static constexpr float cfWAIT_TIME = 0.5f;
    static constexpr float cfLIMIT_TIME = 3.0f;
    // Tween groups of a row.
    static constexpr int kGroupBringin = 1;
    static constexpr int kGroupDismiss = 2;

    void SetItemList(List<Ref<InventoryInfo>> items);
    void CloseRequest() { m_bClose = true; }
    EStep Step() const { return m_eStep; }
    int ShownRows() const;

    // Moves a popup at (x, y) with half extents (w, h) back inside a screen of that size.
    static Vec2 KeepInside(Vec2 pos, Vec2 halfExtent, Vec2 screen);

    Handle<Grid> m_grid;
    Vec3 m_drawOffset{0};
    Handle<SceneObject> m_goPrefab;
    List<Handle<SceneObject>> m_atrRootList;
    Vec2 m_designSize{1136, 640};
    Handle<Panel> m_uiPanel;

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    struct Item {
        Handle<SceneObject> goBody;
        Handle<UITweenReset> sAnim;
        Handle<Game_UI_GotItemBalloonItem> sDetail;
    };
    void Place();
    // Aside from a guide arrow that the rows would cover, to the side away from it where the screen has room.
    Vec2 ClearOfGuideArrows(Vec2 pos, Vec2 half) const;
    void Bringin();
    void Dismiss();
    bool IsRowTweenEnd() const;

    std::vector<Item> m_asItemList;
    EStep m_eStep = EStep::eWAIT;
    List<Ref<InventoryInfo>> m_vMaterialList = List<Ref<InventoryInfo>>::Empty();
    bool m_bClose = false;
    float m_fWaitTime = 0;
};
