// The life gauges: one small panel over each combatant with its name, level, a fast and a lagging life bar, the marks
// of the players' avatars, a lock-on mark, the state icons, the weak element and speech balloons.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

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
    // Stands where its combatant's node is on the screen now.
    void FollowTarget();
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
    friend class Game_UI_LifeGauge_Manager;

    static void SetSerifWidth(Handle<SceneObject> line, const std::string& text);
    void FitName();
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
    // Where the gauge was last set down beside its anchor, to be kept while that place stays clear.
    Vec2 m_placeOffset{0};
    // How far over its anchor the top of its combatant's head was last found, for a model without a node for it.
    std::optional<float> m_headLift;
    // The template's place of the lock-on mark, which marks the combatant where the gauge hangs from it, not where the
    // gauge was set down.
    std::optional<Vec3> m_lockOnAt;
    // The template's width of the name and place of the level, before a long name widened and moved them.
    float m_nameField = 0;
    std::optional<Vec3> m_levelAt;
};

class Game_UI_LifeGauge_Manager : public Component {
public:
    // How far from its anchor a gauge may be set down, in steps of this many design units.
    static constexpr float kPlaceStep = 8;
    static constexpr int kPlaceStepsUpright = 18;
    static constexpr int kPlaceStepsAside = 12;
    // The size of a party member's name and bar, against the template's, in a battle of more than two parties.
    static constexpr float kCrowdedSize = 0.8f;

    Handle<SceneObject> m_lifeGauge_Player;
    Handle<SceneObject> m_lifeGauge_Enemy;

    // Empty for a member that is neither a character nor an enemy.
    Handle<SceneObject> MakeLifeGauge(Ref<MultiPlay_BattleMemberData> data);
    // Once the gauges have followed their models: each is set down at the nearest place to its anchor where it covers
    // no other, no combatant's body and none of the HUD's pieces over the stage.
    void KeepClear();
    // Lifts each of these boxes, from the lowest up, above any lower one that it would cover, keeping its x, and
    // leaves `gap` design units between the two.
    static void Unstack(const List<Handle<UiRect>>& gauges, float gap = 0);
    // The HUD's pieces that are shown over the stage, in this object's units: the turn order, the chain's bar and
    // cut-in, the skill banners, the tactics, the buttons at the top right, the targets, the queue and the skill
    // gauges.
    List<Rect> HudPieces() const;

protected:
    void OnLateUpdate() override;

private:
    static constexpr float kAsideCost = 1.5f;

    static const std::vector<Vec2>& PlaceOffsets();
    // Around each part that the combatant's model draws, in this object's units.
    List<Rect> BodyOf(const BattleCharaData& target) const;
    Rect LocalBox(const SceneObject& piece) const;
    Rect DrawnAround(const Game_UI_LifeGauge_Base& gauge, Vec2 anchor) const;
};
