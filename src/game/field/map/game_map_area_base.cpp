/*
 * Unpacks a flat baked list of walkable cells into m_navGridArray on wake and answers floor,
 * distance and direction queries from it. World x and z become a column and a row through the
 * offset and scale; GetNavGridResult spreads distances outward from the target, and
 * GetNavGridMoveDir reads a direction from the nine cells around the searcher. The index helpers
 * clamp by the size fields while the search is bounded by the array, so UpdateNavGrid must run
 * again after a size or the baked list changes.
 */
#include "game/field/map/game_map_area_base.h"

#include <charconv>

#include "engine/base/strings.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_MapArea_Base, System_Mover_Base,
          FIELDS(m_playerSpawnPosList, m_cameraLimitPos_Min, m_cameraLimitPos_Max, m_navGridCheckArea,
                 m_navGridFloorCollision, m_navGridDebugDraw, m_navGridSizeX, m_navGridSizeY, m_navGridScale,
                 m_navGridOffset, m_navGridArrayBake))

void Game_MapArea_Base::OnWake() {
    System_Mover_Base::OnWake();
    UpdateNavGrid();
    if (m_navGridCheckArea) m_navGridCheckArea->SetActive(false);
}

// An id out of range or an empty slot falls back to the first spawn point that is set.
Handle<SceneObject> Game_MapArea_Base::GetSpawnPos(int id) const {
    if (id >= 0 && id < m_playerSpawnPosList.Count() && m_playerSpawnPosList[id]) return m_playerSpawnPosList[id];
    for (const Handle<SceneObject>& spawn : m_playerSpawnPosList)
        if (spawn) return spawn;
    return Object();
}

// The normal limits stay untouched, so RemoveCameraLimitEx only has to clear the flag to bring
// them back.
void Game_MapArea_Base::SetCameraLimitEx(Vec2 min, Vec2 max) {
    m_cameraLimitPosEx_Min = min;
    m_cameraLimitPosEx_Max = max;
    m_isCameraLimitEx = true;
}

void Game_MapArea_Base::UpdateNavGrid() {
    const int columns = std::max(m_navGridSizeX, 0);
    const int rows = std::max(m_navGridSizeY, 0);
    m_navGridArray.assign(columns, std::vector<bool>(rows, false));
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            // The baked list runs row by row: with 4 columns, column 1 of row 2 is entry 1 + 2 * 4
            // = 9. Cells past the end of a short list count as blocked.
            const int index = c + r * columns;
            m_navGridArray[c][r] = index < m_navGridArrayBake.Count() && m_navGridArrayBake[index];
        }
}

int Game_MapArea_Base::GetGridX(float x) const {
    // With offset 0 and scale 0.25, x = 1.1 gives 4.4 and so column 4. Positions outside the grid
    // land on its border cells, and the inner max keeps the upper bound at 0 for an empty grid.
    return std::clamp(static_cast<int>((x - m_navGridOffset.x) / m_navGridScale), 0, std::max(m_navGridSizeX - 1, 0));
}

int Game_MapArea_Base::GetGridY(float z) const {
    return std::clamp(static_cast<int>((z - m_navGridOffset.z) / m_navGridScale), 0, std::max(m_navGridSizeY - 1, 0));
}

Vec3 Game_MapArea_Base::GetGridPos(int iX, int iY) const {
    return {iX * m_navGridScale + m_navGridOffset.x, 0, iY * m_navGridScale + m_navGridOffset.z};
}

bool Game_MapArea_Base::IsNavGridEnableFloor(Vec3 pos) const {
    if (m_navGridArray.empty() || m_navGridArray[0].empty()) return false;
    return IsWalkable(GetGridX(pos.x), GetGridY(pos.z));
}

NavGridResult Game_MapArea_Base::GetNavGridResult(Vec3 myPos, Vec3 targetPos) const {
    NavGridResult result;
    const int columns = static_cast<int>(m_navGridArray.size());
    const int rows = columns > 0 ? static_cast<int>(m_navGridArray[0].size()) : 0;
    // A path visits each cell at most once and the target counts as 1, so no real distance can
    // exceed the number of cells; one more means unreached.
    const int inf = m_navGridSizeX * m_navGridSizeY + 1;
    for (auto& column : result.prioTable) column.fill(inf);
    if (columns == 0 || rows == 0) return result;

    std::vector<std::vector<int>> distance(columns, std::vector<int>(rows, inf));
    distance[GetGridX(targetPos.x)][GetGridY(targetPos.z)] = 1;
    const int myX = GetGridX(myPos.x);
    const int myY = GetGridY(myPos.z);
    // Each pass extends the cells at distance d to their four neighbours. The check comes after
    // the whole pass, so cells as near to the target as the searcher are filled in, while farther
    // ones may still read as unreached.
    for (int d = 1;; ++d) {
        bool changed = false;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                if (distance[c][r] != d) continue;
                for (const auto& [dx, dy] : m_checkDirArray) {
                    const int x = c + dx;
                    const int y = r + dy;
                    if (x < 0 || y < 0 || x >= columns || y >= rows || !IsWalkable(x, y)) continue;
                    if (distance[x][y] > d + 1) {
                        distance[x][y] = d + 1;
                        changed = true;
                    }
                }
            }
        if (distance[myX][myY] < inf || !changed) break;
    }
    result.moveOK = distance[myX][myY] < inf;
    for (int i = 0; i < NavGridResult::prioTableX; ++i)
        for (int j = 0; j < NavGridResult::prioTableY; ++j) {
            const int x = myX - 1 + i;
            const int y = myY - 1 + j;
            result.prioTable[i][j] = x < 0 || y < 0 || x >= columns || y >= rows ? inf : distance[x][y];
        }
    return result;
}

// On an open 3 × 3 grid with the searcher at (0, 0) and the target at (2, 2), the searcher's cell
// has 5 and the diagonal cell (1, 1) has 3, the smallest, which gives (1, 0, 1). If all nine
// values are unreached they tie, and their offsets cancel to zero.
Vec3 Game_MapArea_Base::GetNavGridMoveDir(Vec3 myPos, Vec3 targetPos) const {
    const NavGridResult result = GetNavGridResult(myPos, targetPos);
    int smallest = m_navGridSizeX * m_navGridSizeY + 1;
    for (const auto& column : result.prioTable)
        for (const int value : column) smallest = std::min(smallest, value);
    Vec3 direction{0};
    for (int i = 0; i < NavGridResult::prioTableX; ++i)
        for (int j = 0; j < NavGridResult::prioTableY; ++j)
            if (result.prioTable[i][j] == smallest)
                direction += Vec3{static_cast<float>(i - 1), 0, static_cast<float>(j - 1)};
    return direction;
}

void Game_MapArea_Base::SetNavGridTouchLog(Vec3 pos) {
    m_navGridTouchLogDraw = true;
    m_navGridTouchLogPos = pos;
}

int Game_MapArea_Base::NamePiece(int index) const {
    const std::vector<std::string> pieces = Strings::Split(Object()->Name(), '_');
    if (index >= static_cast<int>(pieces.size())) return 0;
    int value = 0;
    // Leading zeros are accepted, and a piece that does not start with a number leaves the value
    // at 0.
    std::from_chars(pieces[index].data(), pieces[index].data() + pieces[index].size(), value);
    return value;
}

int Game_MapArea_Base::GetAreaID() const {
    return NamePiece(1);
}

int Game_MapArea_Base::GetStageID() const {
    return NamePiece(2);
}
