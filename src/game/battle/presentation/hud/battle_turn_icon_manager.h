// The turn-order bar: six icons, the next to act first, each with a face or an enemy mark on a base coloured by side,
// and the counter of the battle's turns.
#pragma once

#include <array>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/battle/engine/records/multi_play_battle_data.h"

class Label;
class Picture;
class Sprite;
class UITweenReset;
struct BattleCharaData;

// One place in the bar, reused for whichever member comes up there. InitData must run before
// animations can play.
class BattleTurnIcon_MultiPlay : public Component {
public:
    // The values serve as tween group numbers and as indices into m_vsAnimList, so reordering them
    // would play the wrong tweens.
    enum class EAnimKind { eUP, eDOWN, eSLIDEIN, eSLIDEOUT, eLIGHT, EnumMax };

    void InitData(Handle<SceneObject> rootObj);
    void UpdateIcon(Ref<MultiPlay_BattleMemberData> member, float actionWait, int iconNum);
    void SetSkillReserve(bool enable);
    void StartAnim(EAnimKind kind);
    void StartAnim_UP() { StartAnim(EAnimKind::eUP); }
    void StartAnim_Light() { StartAnim(EAnimKind::eLIGHT); }
    void StartAnim_In();
    void StartAnim_Out();
    void IconReset(Vec3 nowPos);
    Ref<MultiPlay_BattleMemberData> Member() const { return m_member; }

    // Set up in the template.
    Handle<SceneObject> m_goSkillReserve;
    Handle<Picture> m_sCharaIcon;
    Handle<Sprite> m_sEnemyIcon;
    // Indexed by formation slot, 0 to 4.
    List<Color> enemyIconColor = List<Color>::Empty();

private:
    Handle<Sprite> m_CharaActionTurnBase;
    Handle<SceneObject> m_CharaActionTurnLab;
    Handle<Label> m_CharaActionTurnLabLabel;
    Handle<SceneObject> m_CharaColorMark;
    Handle<Sprite> m_CharaColorMarkSprite;
    Handle<SceneObject> m_CharaMyMark;
    // The player started last, one of those in m_vsAnimList.
    Handle<UITweenReset> m_sAnim;
    List<Handle<UITweenReset>> m_vsAnimList = List<Handle<UITweenReset>>::Empty();
    // True from a slide-in until the next slide-out; it starts false, so a slide-out before any
    // slide-in is ignored.
    bool m_bInOut_InFlag = false;
    Ref<MultiPlay_BattleMemberData> m_member;
    // The face last requested. -1 matches no character yet, so the first one, even face 0, loads
    // its picture.
    int m_faceID = -1;
};

// Owns the row of icons and the colour table they read through the HUD manager.
class BattleTurnIconManger : public Component {
public:
    // Indexes m_acBackgroundColor, so that list must run party, enemy, leader: a leader takes
    // entry 2.
    enum class ECharaKind { ePARTY, eENEMY, eLEADER, eEnumMax };
    static constexpr int playerNum = 5;
    static constexpr int kIcons = 6;

    static ECharaKind GetColorIndex(const BattleCharaData& data);
    void Move(const List<MultiPlay_BattleData::MultiPlay_BattleActionTurnData>& BattleActionTurnList);
    void SetDrawEnable(bool enableFlag);
    void UpdateCount(int count);
    static void UpdateCountRPC(int id, int count);
    const List<Handle<BattleTurnIcon_MultiPlay>>& Icons() const { return m_targetIconList_Multi; }

    // Set up in the template.
    List<Handle<SceneObject>> m_atrIconRoot = List<Handle<SceneObject>>::Empty();
    Handle<SceneObject> m_goIconPrefab;
    Handle<SceneObject> m_countPrefab;
    List<Color> m_acBackgroundColor = List<Color>::Empty();
    List<Color> m_acMarkColor = List<Color>::Empty();

protected:
    void OnWake() override;

private:
    // In the order of m_atrIconRoot, so index 0 is the member who acts next.
    List<Handle<BattleTurnIcon_MultiPlay>> m_targetIconList_Multi = List<Handle<BattleTurnIcon_MultiPlay>>::Empty();
};
