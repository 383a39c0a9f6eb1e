// KEL::DungeonManager: the field's dungeons. It asks the floor-move, clear and exit questions and hands the moves to
// the room, keeps what the server says of the dungeon being played, and for generated floors loads the generator,
// builds the floor from a seed, tests that its goal can be reached and removes it again.
#pragma once

#include "engine/base/math.h"
#include "engine/dungeon/dungeon_generator.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/messages/explore/dungeon.h"
#include "game/ui/button_kind.h"

namespace KEL {

class DungeonManager : public Component {
public:
    // A floor whose goal cannot be reached is drawn again with another seed this many times, then given up.
    static constexpr int sc_iPathAttempts = 8;

    static Handle<DungeonManager> SharedInstance() { return s_sharedInstance; }

    // A seed from 1 to 2147483646; the room treats one below 1 as not chosen yet.
    static int MakeSeed(int dungeonId, int flowId, bool useDebug);
    static std::string GetDungeonGeneratorPath(int dungeonId, int flowId);

    // Loads the floor's generator and starts it with the seed; the floor is built over the next frames.
    Routine Generate(int dungeonId, int flowId, int seed);
    // Starts a generator template that is at hand.
    void StartGeneration(Handle<SceneObject> generatorTemplate, int seed);
    // From the start, the floor's goal is reached: a complete path from the origin to it.
    bool IsPathOK() const;
    Vec3 GetGoalPos(bool edge) const;
    void KillDungeon();
    // Generates until a floor's goal can be reached, at most sc_iPathAttempts times; false when none could be. A
    // floor that the room has already keeps its seed whatever the path test says.
    Routine GenerateTested(int dungeonId, int flowId, int seed, bool existing, Ref<int> usedSeed);
    bool IsGenerate() const { return m_bGenerate; }
    // The last generation failed, and no floor stands.
    bool IsGenerateFailed() const { return m_bGenerateFailed; }
    Handle<SceneObject> DungeonRoot() const { return m_generator ? m_generator->Object() : nullptr; }
    // Where the generator puts the floor's rooms, beside itself.
    Handle<SceneObject> DungeonRoomRoot() const { return m_generator ? m_generator->root : nullptr; }

    Handle<NavMeshSurface> NavMeshRoot;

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
    void OnStatus(Handle<DungeonGenerator> generator, GenerationStatus status);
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
    Handle<DungeonGenerator> m_generator;
    bool m_bGenerate = false;
    bool m_bGenerateFailed = false;
};

}  // namespace KEL
