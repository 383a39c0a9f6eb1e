// DebugAllPick: the player's automatic gathering of a map area. Once switched on it collects every gatherable item and
// every object a bomb can open, then walks the avatar along navigation paths to the nearest reachable one and presses
// the action button for it, so that the ordinary gathering and bomb actions run. It plans the next targets while the
// avatar walks, keeps the walk inside the area, and ends by itself when nothing reachable is left. Planning is spread
// over frames: one target examined a frame, at most two path queries in one.
#pragma once

#include "engine/base/callback.h"
#include "engine/base/list.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Game_Gimmick_Base;
class Game_Animal_ItemDrop;
class Game_Chara_MA_Player;
class Game_Manager;
class NavMeshObstacle;
class Collider;

class DebugAllPick : public Component {
public:
    static constexpr float sr_fFarDist = 5.0f;
    static constexpr float kSearchRadius = 0.2f;
    static constexpr float kSearchWait = 0.5f;
    static constexpr float kReach = 1.5f;
    static constexpr int kPathsPerPass = 3;
    // How much nearer a new walk to the same target must bring the avatar.
    static constexpr float kProgress = 0.1f;
    // A walk to a point ends once the point is in reach and this near, on the ground beside it: its middle lies
    // inside the stone or the plant.
    static constexpr float kBeside = 1.0f;

    struct PathData {
        NavMeshPath cPath;
        Handle<Game_Gimmick_Base> sGimmick;
        Handle<Game_Animal_ItemDrop> sAnimal;
        float fWay = 0;

        PathData(NavMeshPath path, Handle<Game_Gimmick_Base> gimmick, Handle<Game_Animal_ItemDrop> animal, Vec3 start);
        Vec3 vDestination() const;
        std::string DebugString() const;
    };
    using PathList = List<Ref<PathData>>;
    using GimmickList = List<Handle<Game_Gimmick_Base>>;

    static int DistSort(Vec3 vA, Vec3 vB);
    static int PathSort(const PathData& cA, const PathData& cB);

    void Init(Callback<> dEndCB);
    void SetUseBomb(bool bUseBomb);
    void Kill();
    void CountRestNum(bool bUseBomb);
    int GetRestNum() const { return m_iRestNum; }
    std::string GetDestinationName() const;
    bool IsActionOK() const;

    Ref<PathData> sNowData() const { return m_sPathDataList.Count() > 0 ? m_sPathDataList[0] : nullptr; }
    Handle<Game_Gimmick_Base> sNowDestination() const;
    Handle<Game_Animal_ItemDrop> sNowAnimal() const;
    const GimmickList& Targets() const { return m_sGimmickList; }
    // Path queries made so far, for the budget of a frame.
    int PathQueries() const { return m_iPathQueries; }

protected:
    void OnDestroy() override;

private:
    struct PathResult {
        Ref<NavMeshPath> path;
    };
    struct PlanResult {
        PathList paths = PathList::Empty();
        GimmickList removals = GimmickList::Empty();
    };

    Routine Exec();
    Routine GetAll();
    Routine SeachNext();
    Routine MakePathList(GimmickList sGimList, Ref<PlanResult> result, Handle<Game_Gimmick_Base> sIgnore,
                         Vec3 vStartPos);
    Routine CalcPath(Vec3 vPos, Ref<PathResult> result, Vec3 vStartPos, float fSearchRadius);
    Routine PrioritySearch();
    Routine Action();
    void StopBesideTheTarget();
    NavMeshPath TryPath(Vec3 goal, Vec3 vStartPos);
    bool IsBombTarget(const Handle<Game_Gimmick_Base>& gimmick) const;
    static void SortPaths(PathList& paths);

    Handle<Game_Manager> m_sGM;
    Handle<Game_Chara_MA_Player> m_sPL;
    GimmickList m_sGimmickList = GimmickList::Empty();
    PathList m_sPathDataList = PathList::Empty();
    RoutineHandle m_cPriSearchCor;
    GimmickList m_sPriGimmickList = GimmickList::Empty();
    bool m_bUseBomb = false;
    int m_iRestNum = 0;
    List<Handle<NavMeshObstacle>> m_sObstacleList = List<Handle<NavMeshObstacle>>::Empty();
    List<Handle<Collider>> m_sDisableList = List<Handle<Collider>>::Empty();
    Callback<> m_dEndCB;
    bool m_bKilled = false;
    bool m_bKeepAwakeLog = false;
    int m_iPathQueries = 0;
    Handle<Game_Gimmick_Base> m_retryTarget;
    float m_fRetryAway = 0;
};
