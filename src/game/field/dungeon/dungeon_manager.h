// KEL::DungeonManager: the field's dungeons. It asks the floor-move, clear and exit questions and hands the moves to
// the room, keeps what the server says of the dungeon being played, and for generated floors loads the generator,
// builds the floor from a seed, tests that its goal can be reached and removes it again.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/messages/explore/dungeon.h"
#include "game/ui/button_kind.h"

namespace KEL {

class DungeonManager : public Component {
public:
    static Handle<DungeonManager> SharedInstance() { return s_sharedInstance; }

    // A seed from 1 to 2147483646; the room treats one below 1 as not chosen yet.
    static int MakeSeed(int dungeonId, int flowId, bool useDebug);
    static std::string GetDungeonGeneratorPath(int dungeonId, int flowId);

    Vec3 RestartPos() const { return m_restartPos; }
    void SetRestartPos(Vec3 pos) { m_restartPos = pos; }

    void EnterDungeon(int dungeonID, int floor);
    void EnterDungeon(int areaId, int stageId, int spawnId, int dungeonID, int floor);
    // The floor-move question, or on the last floor the clear question.
    void GoNextFloor();
    // To the dungeon's return point, asking first.
    void ExitDungeon();
    void ExitDungeon(int areaId, int stageId, int spawnId, bool dialog);

    static void SetDifficultyInfo(const List<Ref<DungeonDifficulty>>& list);
    static Ref<DungeonDifficulty> GetDifficulty(int no);
    static void SetUnlockDifficulty(const List<Ref<DungeonUnlock>>& list);
    static bool IsUnlockDifficulty(int no);
    static void SetUnlockWayPoint(const List<Ref<DungeonWayPoint>>& list);
    static void SetUnlockWayPoint(const Ref<DungeonWayPoint>& point);
    static bool IsUnlockWayPoint(int floor);
    static inline int s_reachedMax = 0;
    static inline int s_nowDifficulty = 1;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    void OnExitAnswer(EButtonKind button);
    void LeaveNow();

    static inline Handle<DungeonManager> s_sharedInstance;
    static inline List<Ref<DungeonDifficulty>> s_difficultyList = List<Ref<DungeonDifficulty>>::Empty();
    static inline List<Ref<DungeonWayPoint>> s_wayPointList = List<Ref<DungeonWayPoint>>::Empty();

    int m_areaId = 0;
    int m_stageId = 0;
    int m_spawnId = 0;
    Vec3 m_restartPos{0};
    Handle<SceneObject> m_dialog;
};

}  // namespace KEL
