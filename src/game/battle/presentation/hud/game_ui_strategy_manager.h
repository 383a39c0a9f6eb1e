// The tactics menu: a button that shows the chosen tactics and slides open a list of the other four. The choice is kept
// in the preferences and sent to the player's battle record, where the engine and the skill gauges read it.
#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"
#include "game/core/state/game_state_manager.h"
#include "game/ui/widgets/ngui_click_button.h"

class Label;
class UITweenReset;

class Game_UI_Strategy_Button : public NGUI_ClickButton {
public:
    void DecideButton() override;
    void SetData(eStrategyKind kind);
    void SetText(eStrategyKind kind);
    void ChangeArrow(bool reset);
    eStrategyKind Kind() const { return m_strategyKind_Now; }

    Handle<Label> m_textLabel_StrategyName;
    Handle<SceneObject> m_Arrow;

private:
    bool m_UpArrow = true;
    eStrategyKind m_strategyKind_Now = eStrategyKind::OpenList;
};

class Game_UI_Strategy_Manager : public Component {
public:
    enum class eMainStep { Wait, Slide_I, Visible, Slide_O };
    static constexpr std::array<const char*, 5> m_strategyNameArray = {
        "全力で行こう！", "攻撃だけだよ！", "アイテムＮＧ！", "スキル使わないで！", "いのちを大事に！"};

    // Empty for a kind past the five tactics.
    static std::string GetStrategyName(eStrategyKind kind);
    static std::string GetStrategyName(int kind) { return GetStrategyName(static_cast<eStrategyKind>(kind)); }
    // The HUD's menu; empty outside a battle.
    static Handle<Game_UI_Strategy_Manager> GetInst();

    void Reset();
    void SetDraw(bool enableFlag);
    void BattleEnd();
    void SetStrategyKind(eStrategyKind kind, bool isReset);
    eStrategyKind GetStrategyKind() const;
    void OpenList();
    eMainStep Step() const { return m_mainStep; }
    bool IsOpenRequested() const { return m_menuOpenReqFlag; }

    Handle<UITweenReset> m_uiTween;
    Handle<SceneObject> m_tweenAnim_Parent;
    Handle<SceneObject> m_listitem_Child;
    Handle<Game_UI_Strategy_Button> m_mainButton;

protected:
    void OnUpdate() override;

private:
    bool m_menuOpenReqFlag = false;
    eMainStep m_mainStep = eMainStep::Wait;
};
