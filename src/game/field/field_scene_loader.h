// FieldSceneLoader: loads the scene of one map area or dungeon floor from its bundle, additively, and unloads it again.
// MapAreaSceneRoot is the component that every such scene holds, through which the loader finds its content.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/assets/asset_loader.h"

class Bundle;

class MapAreaSceneRoot : public Component {
public:
    static Handle<MapAreaSceneRoot> Instance() { return s_Instance; }

    // Holds the scene's navigation surfaces.
    Handle<SceneObject> m_goNavmeshRoot;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    static inline Handle<MapAreaSceneRoot> s_Instance;
};

class FieldSceneLoader : public Component {
public:
    // A scene that never shows its root is given up after this many frames.
    static constexpr int sc_iRootWaitFrames = 90;

    static Handle<FieldSceneLoader> Instance() { return s_instance; }

    // "MapArea_01_001", and "_Dun" after it for a dungeon floor.
    static std::string GetFieldSceneName(int areaId, int stageId, bool isDungeon);
    static std::string GetFieldAssetPath(int areaId, int stageId, bool isDungeon);
    static const std::string& LoadedFieldPath() { return s_fieldPath; }

    // `failedCb` runs when the bundle cannot be had; `retryCb` asks the player whether to try again.
    void CreateField(int areaId, int stageId, Callback<> failedCb, AssetLoader::FailedCallback retryCb);
    bool IsEndCreateField() const { return m_isEndCreateFiled; }
    float GetCreateFieldProgress() const { return m_isEndCreateFiled ? 1 : m_makeFieldProgress; }
    Handle<SceneObject> GetFieldRootObj() const { return m_fieldRootObj; }
    void ClearField();
    bool IsEndClearField() const { return m_isEndClearField; }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    Routine LoadRoutine(int areaId, int stageId, Callback<> failedCb, AssetLoader::FailedCallback retryCb);
    Routine UnloadRoutine();
    // The map cannot be shown: the player goes home, or to the title before the home is open.
    void ShowLoadFailure();
    static void UnloadSceneBundle();

    static inline Handle<FieldSceneLoader> s_instance;
    static inline std::string s_sceneName;
    static inline Ref<Bundle> s_sceneBudnle;
    static inline std::string s_fieldPath;

    bool m_isEndCreateFiled = true;
    bool m_isEndClearField = false;
    float m_makeFieldProgress = 0;
    Handle<SceneObject> m_fieldRootObj;
};
