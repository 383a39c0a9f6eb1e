// Game_MapArea_Base: the root of a loaded map area. It knows the player's spawn points, the rectangle within which the
// field camera may move, and a coarse walkability grid of the ground that is searched breadth first.
#pragma once

#include <array>
#include <vector>

#include "engine/base/math.h"
#include "game/core/boot/system_mover_base.h"

// The answer of a grid search: whether the searcher is connected to the target, and the search distance of each cell
// of its 3 × 3 neighbourhood, [column offset + 1][row offset + 1].
struct NavGridResult {
    static constexpr int prioTableX = 3;
    static constexpr int prioTableY = 3;
    bool moveOK = false;
    std::array<std::array<int, prioTableY>, prioTableX> prioTable{};
};

class Game_MapArea_Base : public System_Mover_Base {
public:
    // Also the root itself when no spawn point is set.
    Handle<SceneObject> GetSpawnPos(int id) const;

    Vec2 CameraLimitNowMin() const { return m_isCameraLimitEx ? m_cameraLimitPosEx_Min : m_cameraLimitPos_Min; }
    Vec2 CameraLimitNowMax() const { return m_isCameraLimitEx ? m_cameraLimitPosEx_Max : m_cameraLimitPos_Max; }
    void SetCameraLimitEx(Vec2 min, Vec2 max);
    void RemoveCameraLimitEx() { m_isCameraLimitEx = false; }

    void UpdateNavGrid();
    int GetGridX(float x) const;
    int GetGridY(float z) const;
    // The cell's lower corner.
    Vec3 GetGridPos(int iX, int iY) const;
    bool IsNavGridEnableFloor(Vec3 pos) const;
    NavGridResult GetNavGridResult(Vec3 myPos, Vec3 targetPos) const;
    // Not normalised: ties add up, and a searcher on the target gets zero.
    Vec3 GetNavGridMoveDir(Vec3 myPos, Vec3 targetPos) const;
    void SetNavGridTouchLog(Vec3 pos);

    // From the root's name, "MapArea_01_003": 1 and 3.
    int GetAreaID() const;
    int GetStageID() const;

    List<Handle<SceneObject>> m_playerSpawnPosList;
    Vec2 m_cameraLimitPos_Min{-100, -100};
    Vec2 m_cameraLimitPos_Max{100, 100};
    Vec2 m_cameraLimitPosEx_Min{0, 0};
    Vec2 m_cameraLimitPosEx_Max{0, 0};
    bool m_isCameraLimitEx = false;
    Handle<SceneObject> m_navGridCheckArea;
    Handle<SceneObject> m_navGridFloorCollision;
    bool m_navGridDebugDraw = true;
    int m_navGridSizeX = 0;
    int m_navGridSizeY = 0;
    float m_navGridScale = 0.25f;
    Vec3 m_navGridOffset{0};
    List<bool> m_navGridArrayBake;
    bool m_navGridTouchLogDraw = false;
    Vec3 m_navGridTouchLogPos{0};

protected:
    void OnWake() override;

private:
    static constexpr std::array<std::array<int, 2>, 4> m_checkDirArray = {{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};

    bool IsWalkable(int x, int y) const { return m_navGridArray[x][y]; }
    int NamePiece(int index) const;

    std::vector<std::vector<bool>> m_navGridArray;
};
