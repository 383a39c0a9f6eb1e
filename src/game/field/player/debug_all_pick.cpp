/*
 * Walks the avatar around the map area to pick up items and set off bomb targets without input.
 * GetAll collects the targets and closes off warps and entrances; then Exec loops, with SeachNext
 * planning a walk and Action using the target once the walk has ended. While the avatar walks,
 * PrioritySearch plans ahead from the walk's end, and the next SeachNext tries those targets
 * first. The routines share the list of remaining targets and the list of planned walks, where an
 * empty plan makes Exec search again. Kill undoes the changes to the scene and reports the end.
 */
#include "game/field/player/debug_all_pick.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/device/screen.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/render/box_collider.h"
#include "engine/scene/component_type.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_manager.h"
#include "game/field/map/game_ma_area_colls.h"
#include "game/field/map/game_ma_hit_coll_base.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/navmesh_util.h"
#include "game/field/population/game_animal_mover.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(DebugAllPick, Component)

namespace {

bool IsItem(const Handle<Game_Gimmick_Base>& g) {
    return g && g->GetKind() == EGimmickKind::ePICKUP;
}

// GetAll and MakePathList cast gimmicks of these kinds to Game_Gimmick_UseBombBase and use the
// result directly, so a kind added here must belong to that class.
bool IsBombKind(EGimmickKind kind) {
    return kind == EGimmickKind::eBREAK || kind == EGimmickKind::eFREEZE || kind == EGimmickKind::eGROW ||
           kind == EGimmickKind::eWIND;
}

Handle<Game_Animal_ItemDrop> AnimalOf(const Handle<Game_Gimmick_Base>& g) {
    const Handle<Game_Item_PickUp_Base> item = g ? g.As<Game_Item_PickUp_Base>() : nullptr;
    return item ? item->Animal() : nullptr;
}

// A carrier counts while it is both active in the scene and drawn. MakePathList then walks to the
// animal rather than to the item, and Action leaves the item alone.
bool AnimalShown(const Handle<Game_Animal_ItemDrop>& animal) {
    return animal && animal->Object()->IsActiveInHierarchy() && animal->IsDrawing();
}

// Rounds halves to even, as the sort's comparison does.
int RoundEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

// ---- Planned walks

DebugAllPick::PathData::PathData(NavMeshPath path, Handle<Game_Gimmick_Base> gimmick,
                                 Handle<Game_Animal_ItemDrop> animal, Vec3 start)
    : cPath(std::move(path)), sGimmick(std::move(gimmick)), sAnimal(std::move(animal)) {
    // Without corners the way keeps its default length. Otherwise the gap from the start to the
    // first corner counts too: start (0,0,0) with corners (0,0,0), (3,0,0), (3,0,4) gives 0 + 3 +
    // 4 = 7.
    if (cPath.corners.empty()) return;
    fWay = glm::distance(start, cPath.corners[0]);
    for (int i = 1; i < cPath.corners.Count(); ++i) fWay += glm::distance(cPath.corners[i - 1], cPath.corners[i]);
}

Vec3 DebugAllPick::PathData::vDestination() const {
    return cPath.corners.empty() ? Vec3(0) : cPath.corners[cPath.corners.Count() - 1];
}

std::string DebugAllPick::PathData::DebugString() const {
    return (sGimmick ? sGimmick->Object()->Name() : "") + " \t" + (sAnimal ? sAnimal->Object()->Name() : "NoAnimal") +
           " \t" + std::to_string(fWay);
}

int DebugAllPick::DistSort(Vec3 vA, Vec3 vB) {
    // Compares squared lengths, which needs no root, and scales by 100 so that small differences
    // survive the rounding: lengths 1 and 1.1 give (1 - 1.21) * 100, or -21, which puts the first
    // one ahead.
    return RoundEven((glm::dot(vA, vA) - glm::dot(vB, vB)) * 100);
}

int DebugAllPick::PathSort(const PathData& cA, const PathData& cB) {
    // Works in whole units of length: 12.0 against 10.0 gives 2, while 10.4 against 10.0 gives 0
    // and counts as equal.
    return RoundEven(cA.fWay - cB.fWay);
}

void DebugAllPick::SortPaths(PathList& paths) {
    std::stable_sort(paths.begin(), paths.end(),
                     [](const Ref<PathData>& a, const Ref<PathData>& b) { return PathSort(*a, *b) < 0; });
}

Handle<Game_Gimmick_Base> DebugAllPick::sNowDestination() const {
    const Ref<PathData> now = sNowData();
    return now ? now->sGimmick : nullptr;
}

Handle<Game_Animal_ItemDrop> DebugAllPick::sNowAnimal() const {
    const Ref<PathData> now = sNowData();
    return now ? now->sAnimal : nullptr;
}

std::string DebugAllPick::GetDestinationName() const {
    const Handle<Game_Gimmick_Base> now = sNowDestination();
    return now ? now->Object()->Name() : "Null";
}

// ---- Life

void DebugAllPick::Init(Callback<> dEndCB) {
    // Stored before the checks, so that the caller is told of the end even when Kill is called
    // right below.
    m_dEndCB = std::move(dEndCB);
    m_sGM = Game_Manager::GetInst();
    m_sPL = Game_Chara_MA_Player::GetInst();
    if (!m_sGM || !m_sPL) {
        Kill();
        return;
    }
    // The earlier setting is remembered here and put back in OnDestroy.
    m_bKeepAwakeLog = Screen::KeepAwake();
    Screen::SetKeepAwake(true);
    StartRoutine(Exec());
}

void DebugAllPick::SetUseBomb(bool bUseBomb) {
    // Counts with the new value, as the member changes one line later. The target list itself
    // stays as it is, so bomb targets count again when the switch is turned back on.
    if (bUseBomb != m_bUseBomb) CountRestNum(bUseBomb);
    m_bUseBomb = bUseBomb;
}

void DebugAllPick::CountRestNum(bool bUseBomb) {
    m_iRestNum = 0;
    for (const Handle<Game_Gimmick_Base>& g : m_sGimmickList)
        if (g && (bUseBomb || !IsBombKind(g->GetKind()))) ++m_iRestNum;
}

void DebugAllPick::Kill() {
    // Kill destroys the component and OnDestroy calls Kill, so the flag keeps the cleanup and the
    // callback to a single run.
    if (m_bKilled) return;
    m_bKilled = true;
    Log::Warning("End AllPick");
    // The carved holes and the switched-off triggers belong to the scene's objects and would
    // outlast this component, leaving warps and entrances dead for the player.
    for (const Handle<NavMeshObstacle>& obstacle : m_sObstacleList)
        if (obstacle) Destroy(obstacle);
    for (const Handle<Collider>& collider : m_sDisableList)
        if (collider) collider->SetEnabled(true);
    m_sObstacleList = List<Handle<NavMeshObstacle>>::Empty();
    m_sDisableList = List<Handle<Collider>>::Empty();
    m_sGimmickList = GimmickList::Empty();
    m_sPriGimmickList = GimmickList::Empty();
    m_sPathDataList = PathList::Empty();
    if (m_sPL) m_sPL->ForceAddPos(0);
    m_sGM = nullptr;
    m_sPL = nullptr;
    StopAllRoutines();
    // The callback is moved out and the member cleared before the call, so nothing that the
    // callback does can reach it a second time through this object.
    const Callback<> end = std::move(m_dEndCB);
    m_dEndCB = nullptr;
    if (end) end();
    Destroy(this);
}

void DebugAllPick::OnDestroy() {
    if (!m_bKilled) Kill();
    Screen::SetKeepAwake(m_bKeepAwakeLog);
}

bool DebugAllPick::IsActionOK() const {
    if (!m_sGM || !m_sPL) return false;
    if (m_sGM->IsBattleNowOrWill()) return false;
    const Handle<TutorialManager> tutorial = TutorialManager::Instance();
    const Handle<ADVManager> adv = ADVManager::IsExist() ? ADVManager::Instance() : nullptr;
    // A running automatic walk also makes this false. Exec relies on that: a true result while a
    // plan exists means that the walk is over and Action may run. A missing tutorial or story
    // manager does not block.
    return m_sGM->GetNowAreaKind() == eAreaKind::MapArea && m_sGM->IsBattleOK(false) && !m_sPL->IsAutoMove() &&
           (!tutorial || !tutorial->IsExec()) && (!adv || adv->IsEnd()) && m_sPL->IsOnNavmesh();
}

bool DebugAllPick::IsBombTarget(const Handle<Game_Gimmick_Base>& gimmick) const {
    return gimmick && IsBombKind(gimmick->GetKind());
}

// ---- The run

Routine DebugAllPick::Exec() {
    // GetAll may already end the run, which is why the loop tests the killed flag before its first
    // pass.
    co_await GetAll();
    while (!m_bKilled) {
        if (!m_sGM || !m_sPL) {
            Kill();
            co_return;
        }
        if (IsActionOK()) {
            if (sNowData()) {
                co_await Action();
            } else {
                // The look-ahead writes the priority list that SeachNext is about to read, so an
                // unfinished one is stopped first.
                if (m_cPriSearchCor) StopRoutine(m_cPriSearchCor);
                m_cPriSearchCor = nullptr;
                co_await SeachNext();
            }
        } else {
            StopBesideTheTarget();
        }
        co_await NextFrame{};
    }
}

void DebugAllPick::StopBesideTheTarget() {
    const Ref<PathData> now = sNowData();
    // An animal that carries the item walks on: the walk goes to where it stands.
    if (!now || !now->sGimmick || now->sAnimal || !m_sPL->IsAutoMove()) return;
    if (!m_sPL->IsExistExecutableGimmickReq(now->sGimmick)) return;
    const Vec3 apart = m_sPL->Object()->Position() - now->sGimmick->Object()->Position();
    // Height is left out: an offset of (3, 10, 4) counts as 5. Stopping the walk lets IsActionOK
    // become true, and Exec then goes on to Action.
    if (glm::length(Vec2(apart.x, apart.z)) <= kBeside) m_sPL->StopAutoMove();
}

Routine DebugAllPick::GetAll() {
    m_sPL->ForceAddPos(0);
    m_sGimmickList = GimmickList::Empty();
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    const Handle<SceneObject> root = field ? field->GetFieldRootTransform(eAreaKind::MapArea) : nullptr;
    // With no map root the target list stays empty, and SeachNext ends the run on an empty list.
    if (!root) co_return;
    // Spawning comes before the collection, with a frame in between, so that the spawned gimmicks
    // can be found below.
    if (const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst()) spawners->AllSpawn();
    co_await NextFrame{};

    bool bombAtHand = false;
    bool item = false;
    // Inactive gimmicks are collected too, since one may be switched on later; MakePathList checks
    // the state anew on each pass.
    for (const Handle<Game_Gimmick_Base>& g : root->GetAllInChildren<Game_Gimmick_Base>(Inactive::Include)) {
        if (IsItem(g)) {
            m_sGimmickList.Add(g);
            item = true;
        } else if (IsBombTarget(g)) {
            m_sGimmickList.Add(g);
            if (g.As<Game_Gimmick_UseBombBase>()->GetBestBomb() > 0) bombAtHand = true;
        }
    }
    // With no item on the map and no bomb for any of the targets there is nothing to walk for.
    if (!item && !bombAtHand) {
        Kill();
        co_return;
    }
    CountRestNum(m_bUseBomb);
    m_sObstacleList = List<Handle<NavMeshObstacle>>::Empty();
    // The area's triggers are the scene's, which the map-area root need not hold.
    const auto warps = SceneObject::FindAll<Game_MA_WarpColl>();
    co_await NextFrame{};

    // Warp triggers become holes in the navigation, so that no walk runs into one.
    for (const Handle<Game_MA_WarpColl>& warp : warps) {
        const Handle<BoxCollider> box = warp->Object()->Get<BoxCollider>();
        if (!box) continue;
        const Handle<NavMeshObstacle> obstacle = warp->Object()->Add<NavMeshObstacle>();
        // The hole copies the trigger's own box, so paths lead around exactly the area that would
        // set off the warp.
        obstacle->center = box->center;
        obstacle->size = box->size;
        obstacle->carving = true;
        m_sObstacleList.Add(obstacle);
    }
    m_sDisableList = List<Handle<Collider>>::Empty();
    const auto disable = [this](const Handle<SceneObject>& object) {
        const Handle<BoxCollider> box = object->Get<BoxCollider>();
        // A collider that is already off is not recorded; otherwise Kill would switch on a trigger
        // that the scene had disabled.
        if (!box || !box->IsEnabled()) return;
        box->SetEnabled(false);
        m_sDisableList.Add(box);
    };
    const auto changers = SceneObject::FindAll<Game_MA_AreaChanger_Warp>();
    co_await NextFrame{};
    for (const auto& changer : changers) disable(changer->Object());
    co_await NextFrame{};
    for (const auto& entrance : SceneObject::FindAll<Game_Gimmick_DungeonEnter>()) disable(entrance->Object());
    co_await NextFrame{};
    for (const auto& entrance : SceneObject::FindAll<Game_MA_FieldDungeonEnter>()) disable(entrance->Object());
}

Routine DebugAllPick::SeachNext() {
    if (m_sGimmickList.empty()) {
        Kill();
        co_return;
    }
    m_sGimmickList.RemoveAll([](const Handle<Game_Gimmick_Base>& g) { return !g; });
    const Vec3 at = m_sPL->Object()->Position();
    const auto result = MakeRef<PlanResult>();
    // Targets found during the last walk come first. If none of them gives a path, the whole list
    // is tried, nearest in a straight line first, because a pass stops after kPathsPerPass paths.
    co_await MakePathList(m_sPriGimmickList, result, nullptr, Vec3(0));
    if (result->paths.empty()) {
        std::stable_sort(m_sGimmickList.begin(), m_sGimmickList.end(),
                         [at](const Handle<Game_Gimmick_Base>& a, const Handle<Game_Gimmick_Base>& b) {
                             return DistSort(at - a->Object()->Position(), at - b->Object()->Position()) < 0;
                         });
        *result = PlanResult{};
        co_await MakePathList(m_sGimmickList, result, nullptr, Vec3(0));
    }
    co_await WaitSeconds{kSearchWait};
    // A battle, a scene or a tutorial may have begun during the waits. The plan is then dropped,
    // and Exec searches again when the avatar is free.
    if (m_bKilled || !IsActionOK()) co_return;
    if (result->paths.empty()) {
        m_sGimmickList = GimmickList::Empty();
        Kill();
        co_return;
    }
    // The candidates were gathered by straight distance; now the length of the walk decides, so a
    // near target behind a long detour can lose to a farther one.
    SortPaths(result->paths);
    m_sPL->SetAutoMove(result->paths[0]->cPath, 0, true, false);
    m_sPathDataList = result->paths;
    // Targets judged hopeless are removed after planning, not while MakePathList goes through the
    // candidates.
    for (const Handle<Game_Gimmick_Base>& removed : result->removals) m_sGimmickList.Remove(removed);
    CountRestNum(m_bUseBomb);
    // Started after the plan is stored, because the look-ahead begins at the end of the current
    // walk.
    m_cPriSearchCor = StartRoutine(PrioritySearch());
}

Routine DebugAllPick::MakePathList(GimmickList sGimList, Ref<PlanResult> result, Handle<Game_Gimmick_Base> sIgnore,
                                   Vec3 vStartPos) {
    // A zero vector means "from where the avatar stands", here as in TryPath.
    const Vec3 start = vStartPos == Vec3(0) && m_sPL ? m_sPL->Object()->Position() : vStartPos;
    for (const Handle<Game_Gimmick_Base>& g : sGimList) {
        if (!g || g == sIgnore) continue;
        const bool enabled = g->IsEnable() && g->Object()->IsActiveInHierarchy();
        // One frame per candidate spreads the path queries out. The gimmick or the player may
        // vanish in that time, hence the second check.
        co_await NextFrame{};
        if (!g || !m_sPL) continue;
        Vec3 goal{0};
        Handle<Game_Animal_ItemDrop> animal;
        bool toItem = false;
        if (IsItem(g)) {
            animal = AnimalOf(g);
            // A shown carrier is a goal even while the item itself is disabled. An item with
            // neither is skipped but stays in the list for a later pass.
            if (AnimalShown(animal)) {
                goal = animal->Object()->Position();
            } else if (enabled) {
                goal = g->Object()->Position();
                toItem = true;
            } else {
                continue;
            }
        } else if (IsBombTarget(g)) {
            // With bombs switched off the target is passed over, not removed, so it is still there
            // when they are switched on again. A target with no usable bomb is removed below.
            if (!m_bUseBomb || !enabled) continue;
            if (g.As<Game_Gimmick_UseBombBase>()->GetBestBomb() < 1) {
                result->removals.Add(g);
                continue;
            }
            goal = g->Object()->Position();
        } else {
            continue;
        }
        const auto found = MakeRef<PathResult>();
        co_await CalcPath(goal, found, vStartPos, kSearchRadius);
        if (!found->path || !g) continue;
        // An item whose path ends far from it cannot be reached.
        if (toItem && found->path->status == NavMeshPathStatus::Complete && !found->path->corners.empty() &&
            glm::distance(found->path->corners[found->path->corners.Count() - 1], goal) > sr_fFarDist) {
            result->removals.Add(g);
            continue;
        }
        // An unfinished path just skips the target this time; it is not marked for removal.
        if (found->path->status != NavMeshPathStatus::Complete) continue;
        result->paths.Add(MakeRef<PathData>(*found->path, g, animal, start));
        if (result->paths.Count() >= kPathsPerPass) break;
    }
}

NavMeshPath DebugAllPick::TryPath(Vec3 goal, Vec3 vStartPos) {
    ++m_iPathQueries;
    if (vStartPos == Vec3(0)) {
        const Ref<NavMeshPath> path = m_sPL ? m_sPL->CalcNevmeshPath(goal) : nullptr;
        return path ? *path : NavMeshPath{};
    }
    return NavmeshUtil::CalcPath(vStartPos, goal, NavmeshUtil::EAgentType::Humanoid);
}

// Tries ever looser goals: the point itself, the nearest walkable point, then walkable points near
// four spots around it. The first complete path wins, and a null path means that none was found.
// Frames are given up between attempts to spread the cost.
Routine DebugAllPick::CalcPath(Vec3 vPos, Ref<PathResult> result, Vec3 vStartPos, float fSearchRadius) {
    const auto complete = [](const NavMeshPath& path) { return path.status == NavMeshPathStatus::Complete; };
    NavMeshPath path = TryPath(vPos, vStartPos);
    if (complete(path)) {
        result->path = MakeRef(path);
        co_return;
    }
    co_await NextFrame{};
    const NavMeshHit closest = NavmeshUtil::GetClosestPoint(vPos, NavmeshUtil::EAgentType::Humanoid);
    if (closest.hit) {
        path = TryPath(closest.position, vStartPos);
        if (complete(path)) {
            result->path = MakeRef(path);
            co_return;
        }
    }
    for (int ring = 0; ring < 4; ++ring) {
        if (ring > 0) co_await NextFrame{};
        // Quarter turns: rings 0 to 3 probe at +Z, +X, -Z and -X from the goal, each fSearchRadius
        // away.
        const float a = 3.14159265f / 2 * static_cast<float>(ring);
        const NavMeshHit near =
            NavmeshUtil::GetClosestPoint(vPos + Vec3(std::sin(a) * fSearchRadius, 0, std::cos(a) * fSearchRadius),
                                         NavmeshUtil::EAgentType::Humanoid);
        if (!near.hit) continue;
        path = TryPath(near.position, vStartPos);
        if (complete(path)) {
            result->path = MakeRef(path);
            co_return;
        }
    }
    co_await NextFrame{};
    result->path = nullptr;
}

Routine DebugAllPick::PrioritySearch() {
    m_sPriGimmickList = GimmickList::Empty();
    const Ref<PathData> now = sNowData();
    if (!now) co_return;
    const Vec3 from = now->vDestination();
    // Sorting works on a copy, so the order of the shared list does not change under the other
    // routines.
    GimmickList targets = m_sGimmickList;
    std::stable_sort(targets.begin(), targets.end(),
                     [from](const Handle<Game_Gimmick_Base>& a, const Handle<Game_Gimmick_Base>& b) {
                         // Gimmicks may have been destroyed since the list was made; such handles
                         // go to the end, before any position is read.
                         if (!a || !b) return static_cast<bool>(a) && !b;
                         return DistSort(from - a->Object()->Position(), from - b->Object()->Position()) < 0;
                     });
    co_await NextFrame{};
    const auto result = MakeRef<PlanResult>();
    co_await MakePathList(targets, result, now->sGimmick, from);
    SortPaths(result->paths);
    // The gimmicks are kept in order of walking length but without their paths, as SeachNext plans
    // anew from where the avatar really stops.
    for (const Ref<PathData>& path : result->paths) m_sPriGimmickList.Add(path->sGimmick);
    // Cleared at the end so that Exec does not try to stop a routine that has already finished.
    m_cPriSearchCor = nullptr;
}

Routine DebugAllPick::Action() {
    const Ref<PathData> now = sNowData();
    const Handle<Game_Gimmick_Base> gimmick = now ? now->sGimmick : nullptr;
    if (!gimmick) {
        m_sPathDataList = PathList::Empty();
        co_return;
    }
    const Handle<Game_Animal_ItemDrop> animal = now->sAnimal;
    // While the animal is shown, the item is not on the ground yet. The plan is dropped but the
    // target stays in the list, so the next search can follow the animal to its new place.
    if ((animal && AnimalShown(animal)) || (animal && !gimmick->IsEnable())) {
        m_sPathDataList = PathList::Empty();
        co_return;
    }
    const float away = glm::distance(m_sPL->Object()->Position(), gimmick->Object()->Position());
    // Being close enough or having the gimmick ready to execute is sufficient; failing both, the
    // avatar gets a new walk to the same destination.
    if (!m_sPL->IsExistExecutableGimmickReq(gimmick) && away >= kReach) {
        // A target that a new walk brought no nearer is given up, rather than planned again every half second for
        // ever.
        if (m_retryTarget == gimmick && away > m_fRetryAway - kProgress) {
            m_sPathDataList = PathList::Empty();
            m_sGimmickList.Remove(gimmick);
            CountRestNum(m_bUseBomb);
            co_return;
        }
        m_retryTarget = gimmick;
        // Sets the bar for the next attempt: if this walk started 9 away, the next one has to
        // leave the avatar no farther than 9 - kProgress, or the target is dropped.
        m_fRetryAway = away;
        const auto found = MakeRef<PathResult>();
        const Vec3 destination = now->vDestination();
        co_await CalcPath(destination, found, Vec3(0), kSearchRadius);
        co_await WaitSeconds{kSearchWait};
        // The search and the pause take several frames, so the state is checked again before the
        // avatar is sent off.
        if (m_bKilled || !IsActionOK()) co_return;
        m_sPathDataList = PathList::Empty();
        if (found->path && found->path->status == NavMeshPathStatus::Complete && gimmick) {
            const auto again = MakeRef<PathData>(*found->path, gimmick, animal, m_sPL->Object()->Position());
            m_sPathDataList.Add(again);
            m_sPL->SetAutoMove(again->cPath, 0, true, false);
        } else {
            // A target that the avatar cannot get nearer to is given up, rather than planned again for ever.
            m_sGimmickList.Remove(gimmick);
            CountRestNum(m_bUseBomb);
        }
        co_return;
    }
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst())
        if (hud->m_actionShortcutManager) hud->m_actionShortcutManager->SetNotify(true, gimmick, false);
    m_sPL->SetActionButtonFlag(gimmick);
    // The target leaves the list as soon as the action is requested, without waiting for its
    // outcome, so the run does not come back to it. The emptied plan sends Exec on to the next
    // search.
    m_sGimmickList.Remove(gimmick);
    m_sPathDataList = PathList::Empty();
    CountRestNum(m_bUseBomb);
}
