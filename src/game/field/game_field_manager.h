// Game_Field_Manager: owns what the field shows: the roots of the map area, the battle area and the town map, the
// loaded map scene, the battle stages of the area and the navigation of the map.
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/assets/asset_loader.h"
#include "game/field/game_manager.h"

class FieldSceneLoader;
class Game_BattleArea_Base;
class Game_MapArea_Base;

// Where a tap on the field hit the ground.
struct FieldTouchData {
    bool hitFlag = false;
    Vec3 touchPos{0};
};

class Game_Field_Manager : public Component {
public:
    static constexpr int sc_iBattleAreaKindMax = 4;

    // Empty outside the field scene.
    static Handle<Game_Field_Manager> GetInst() { return m_inst; }

    // Builds the three roots; again after ClearField, before another map is loaded in the same scene.
    void Initialize();

    Handle<SceneObject> GetFieldRootTransform(eAreaKind kind) const;
    Handle<SceneObject> GetMapSceneRoot() const { return m_fieldMainObj[0]; }
    Handle<Game_MapArea_Base> GetCurrentMapArea() const;
    // The stage of that kind, else the first there is.
    Handle<Game_BattleArea_Base> GetCurrentBattleArea(int areaKind) const;

    void CreateField_MapArea(int areaId, int stageId);
    void ChangeField_MapArea(int areaId, int stageId) { CreateField_MapArea(areaId, stageId); }
    bool IsEndCreateField() const { return m_isEndCreate; }
    float GetCreateFieldProgress() const;
    void MakeField_BattleArea();
    // A battle can be shown: a stage stands, or the stages are still loading.
    bool CanShowBattle() const { return m_isLoadingBattleArea || GetCurrentBattleArea(1); }

    // Shows the root of that kind alone.
    void SetEnableField(eAreaKind kind, int areaKind);
    void ClearField();
    bool IsEndClearField() const { return m_isEndClear; }

    static std::string GetAreaTitleAssetPath(int areaId);
    static List<std::string> GetAssetPathList(int areaId);
    static std::string GetBattleAreaPath(int areaId, int kind);

    static void FailedCallback();
    static void RetryCallback(Callback<AssetLoader::eRetry> answer);

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    Routine LoadMapArea(int areaId, int stageId);
    Routine LoadBattleArea();
    Routine LoadBattleAreaStages();
    Routine UnloadField();
    void BuildNavMesh();
    void AddBAPathDic(std::map<int, std::string>& wanted, int kind, const std::string& path);

    static inline Handle<Game_Field_Manager> m_inst;

    std::array<Handle<SceneObject>, 3> m_fieldRootObj;
    std::array<Handle<SceneObject>, 3> m_fieldMainObj;
    std::map<int, Handle<Game_BattleArea_Base>> m_battleMainObj;
    Handle<SceneObject> m_navmeshObj;
    Handle<SceneObject> m_spawnerMng;
    Handle<FieldSceneLoader> m_fieldLoader;
    bool m_isEndCreate = true;
    bool m_isEndClear = true;
    bool m_isLoadingBattleArea = false;
};
