// The life gauges: one small panel over each combatant with its name, level, a fast and a lagging life bar, the marks
// of the players' avatars, a lock-on mark, the state icons, the weak element and speech balloons.
#pragma once

#include <array>
#include <string>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Label;
class UiRect;
class ProgressBar;
class Sprite;
class Widget;
class WeakIcon;
class MultiPlay_BattleMemberData;
struct AbnormalState;
struct BattleCharaData;

class Game_UI_LifeGauge_Base : public Component {
public:
    static constexpr int playerNum = 5;
    static constexpr int kSerifLetterWidth = 23;
    static constexpr int kSerifPadding = 40;

    void SetData(Ref<MultiPlay_BattleMemberData> data);
    void SetDrawUI(bool drawFlag_Now);
    void SetSerif(const std::string& text);
    void SetSerif(const List<std::string>& textList);
    void SetSerifOff();
    void Serif00Off();
    void SetLockOnMark(bool drawFlag);
    // The icons follow the list, or the member's own states when it is null.
    void SetAbnormalStateIcon(Ref<MultiPlay_BattleMemberData> member, List<Ref<AbnormalState>> stateList);
    void SetAbnormalStateIcon(bool drawFlag, int id);
    bool IsIcon(int id) const;
    Routine DeathMethod(float waitTime);
    const Ref<BattleCharaData>& Target() const { return m_targetBattleCharaData; }
    float FrontPercent() const { return m_percent_Front; }
    float BackPercent() const { return m_percent_Back; }
    // False while its member's drawing is switched off, as a cinema does.
    bool IsDrawn() const { return m_drawFlag_Log; }

    // Set up in the template.
    List<Color> m_acMarkColor = List<Color>::Empty();
    Vec3 m_offset3D{0};
    Handle<Label> m_textLabel_CharaName;
    Handle<Label> m_textLabel_Serif;
    Handle<Label> m_textLabel_Level;
    Handle<Sprite> m_uiSprite_TurnNum;
    Handle<SceneObject> m_serifObject;
    Handle<SceneObject> m_serif00Object;
    Handle<SceneObject> m_serif00RootObject;
    Handle<ProgressBar> m_lifeGauge_Fast;
    Handle<ProgressBar> m_lifeGauge_Log;
    Handle<SceneObject> m_lockOnMark;
    Handle<SceneObject> m_abnormalStateIcon;
    Handle<Sprite> m_iconColor;
    Handle<WeakIcon> m_weakIcon;
    float m_waitSec_Max = 1.0f;
    float m_serifSec_Max = 0.8f;
    float m_multiSerifSec_Max = 2.0f;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    static void SetSerifWidth(Handle<SceneObject> line, const std::string& text);
    void LayOutStates();

    List<int> m_StateIconList = List<int>::Empty();
    Ref<BattleCharaData> m_targetBattleCharaData;
    Ref<MultiPlay_BattleMemberData> m_member;
    bool m_drawFlag_Log = true;
    bool m_drawFlag_LockOnMark = false;
    bool m_drawFlag_AbnormalStateIcon = false;
    int m_life_Log = -1;
    float m_percent_Front = 0;
    float m_percent_Back = 0;
    float m_waitSec_Now = 0;
    float m_serifSec_Now = 0;
    float m_serifSec00_Now = 0;
    Handle<SceneObject> m_lifeGaugeObj;
    Handle<SceneObject> m_bodyObj;
};

class Game_UI_LifeGauge_Manager : public Component {
public:
    Handle<SceneObject> m_lifeGauge_Player;
    Handle<SceneObject> m_lifeGauge_Enemy;

    // Empty for a member that is neither a character nor an enemy.
    Handle<SceneObject> MakeLifeGauge(Ref<MultiPlay_BattleMemberData> data);
    // Once the gauges have followed their models: none covers another, nor the HUD's pieces at the top.
    void KeepClear();
    // Lifts each of these boxes, from the lowest up, above any lower one that it would cover, keeping its x.
    static void Unstack(const List<Handle<UiRect>>& gauges);
    // Moves each of these boxes that reaches into or above one of `above` (in their parent's units) side by side with
    // it down below it, and then each that this brought onto another, from the highest down, below that one.
    static void KeepBelow(const List<Handle<UiRect>>& gauges, const List<Rect>& above);

protected:
    void OnLateUpdate() override;

private:
    // The HUD's pieces at the top that are shown: the turn order and the chain's bar and cut-in.
    List<Rect> HudAbove() const;
};
