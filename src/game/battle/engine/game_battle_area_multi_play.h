// Game_BattleArea_MultiPlay: the stage on which a battle is shown.
#pragma once

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "game/battle/presentation/game_battle_area_base.h"

class MultiPlay_BattleData;
class MultiPlay_BattleMemberData;

class Game_BattleArea_MultiPlay : public Game_BattleArea_Base {
public:
    // Empty outside a battle.
    static Handle<Game_BattleArea_MultiPlay> GetInst();

    // The battle's cinema bundles are loaded; asking starts their load.
    bool IsLoadCinemaAssets();
    // The combatant's body, if there is such a combatant.
    Handle<SceneObject> CharaModel(int charaID) const;
    Handle<SceneObject> EnemyModel(int index) const;

    // The battle that the stage shows; null before it is set up.
    Ref<MultiPlay_BattleData> BattleData() const { return m_battleData; }
    void SetBattleData(Ref<MultiPlay_BattleData> battle) { m_battleData = std::move(battle); }
    // Hides and shows the stage's objects.
    void DisplayOff();
    void DisplayOn();
    // Idle at once, or after the current motion.
    void BattleMemberSetIdle(Ref<MultiPlay_BattleMemberData> member, bool bQueued);
    void SkillStart(Ref<MultiPlay_BattleMemberData> member);
    // Where the stage places that member.
    Vec3 GetBattlePosition(Ref<MultiPlay_BattleMemberData> member) const;
    // The party's formation points.
    List<Vec3> PositionListPlayer() const;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    static inline Handle<Game_BattleArea_MultiPlay> s_instance;
    Ref<MultiPlay_BattleData> m_battleData;
};
