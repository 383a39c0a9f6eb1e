// The dungeon viewer, a development tool in a scene of its own: it generates any floor of any generated dungeon with
// a chosen or a random seed, lets a developer walk it with an avatar of a random look, and tries music and sounds. Its
// controls are drawn in the immediate-mode GUI. No feature of the game opens it.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/debug_gui/debug_gui.h"
#include "engine/dungeon/dungeon_generator.h"
#include "engine/scene/routine.h"
#include "game/net/schema/make_chara_data.h"

class Game_Chara_MA_Player;
class Label;
class NavMeshSurface;
struct DungeonInfo;

// A saved floor: its seed and each placed room with its pose and doorways. Nothing reads or writes it yet.
struct DungeonLocInfo {
    std::string sPrefabName;
    Vec3 vPosition{0};
    Vec3 vRotaion{0};
    Vec3 vScale{1};
    List<bool> vbDoor = List<bool>::Empty();
    FIELDS(sPrefabName, vPosition, vRotaion, vScale, vbDoor)
};

struct DungeonLocData {
    int iSeed = 0;
    List<Ref<DungeonLocInfo>> vList = List<Ref<DungeonLocInfo>>::Empty();
    FIELDS(iSeed, vList)
};

class DungeonViewer : public DebugGuiBehaviour {
public:
    static constexpr float s_fErrorTime = 3.0f;
    static constexpr int kFloorsPerRow = 10;
    static constexpr int kDungeonsPerGroup = 15;
    static constexpr const char* kFieldRoot = "Game/Game/FieldRoot_MapArea";
    static constexpr const char* kAvatar = "Game/Chara/Chara_MA_Player";

    // Where floor f (from 1) of a dungeon of `maxFloor` floors has its button: ten a row, the block's lower right
    // corner on the screen's, in pixels from the top left.
    static Rect FloorButton(int floor, int maxFloor, Vec2 screen, Vec2 button);
    // The seed a generation takes: the field's when it is 0 or more, else a random one.
    static int SeedFor(int seed);
    // The field's text of a seed, and the seed of a text: anything but an integer is -1.
    static std::string SeedText(int seed) { return seed < 0 ? " " : std::to_string(seed); }
    static int ParseSeed(const std::string& text);

    // What a floor's button does.
    void PressFloor(Ref<DungeonInfo> dungeon, int floor);
    void DispError(bool bActive, const std::string& strMessage);
    Routine LoadMasterData();
    Routine Generate(Ref<DungeonInfo> clsDungeon, int iFloor);
    Routine MakeChara(bool bResetPosition);
    void OnGenerationStatusChanged(Handle<DungeonGenerator> scrGenerator, GenerationStatus eStatus);
    void PlayRandomMusic();
    void PlayRandomSound();

    const List<Ref<MakeCharaData>>& Looks() const { return m_vCharaList; }
    Handle<Game_Chara_MA_Player> Avatar() const { return m_scrPlayer; }
    bool IsLoadedMaster() const { return m_bLoadedMaster; }
    // From a floor's press until its floor stands, or fails.
    bool IsGenerating() const { return m_bGenerating; }
    bool IsMakingChara() const { return static_cast<bool>(m_cCharaCoroutine); }
    int NowDungeonId() const { return m_iNowDungeonId; }
    int NowFloor() const { return m_iNowFloor; }
    Handle<DungeonGenerator> Generator() const { return m_scrDungeonGenerator; }

    // Set in the scene.
    Handle<DungeonGenerator> m_scrDungeonGenerator;
    Handle<NavMeshSurface> m_scrNavmeshSurface;
    Handle<Label> m_scrErrorLabel;
    int m_iSeed = -1;
    int m_iDebugButtonHeight = 17;
    int m_iDebugButtonWidth = 47;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnGui() override;

private:
    void StartGenerator(Handle<DungeonGenerator> generator);
    void DungeonList();
    void FloorGrid();
    void AddDefaultLooks();
    // A random look of the list, as a player's, built on the avatar.
    void BuildRandomLook(Handle<Game_Chara_MA_Player> avatar);

    List<Ref<MakeCharaData>> m_vCharaList = List<Ref<MakeCharaData>>::Empty();
    Handle<Game_Chara_MA_Player> m_scrPlayer;
    bool m_bDispDebugLog = false;
    bool m_bLoadedMaster = false;
    bool m_bDispDebug = false;
    float m_fErrorTime = 0;
    RoutineHandle m_cGenerateCoroutine;
    bool m_bGenerating = false;
    RoutineHandle m_cCharaCoroutine;
    int m_iNowDungeonId = 0;
    int m_iNowFloor = 0;
    Ref<DungeonInfo> m_clsDispDungeon;
    Ref<MakeCharaData> m_buildingLook;
};
