/*
 * Drives dungeon generation, an avatar and a debug GUI from one scene component. OnStart fills the
 * list of looks, starts the master data loading and runs the generator set in the scene; the GUI
 * stays blank until that data is in. A floor's press runs Generate, which swaps in a new generator
 * and starts it, and the generator's status callback then finishes the job by building the nav
 * mesh and showing or making the avatar. MakeChara replaces the avatar over several frames.
 * m_bGenerating and the two routine handles carry the progress between these parts, so whichever
 * path ends the work has to clear them.
 */
#include "game/field/player/viewers/dungeon_viewer.h"

#include <fmt/format.h>

#include <charconv>
#include <exception>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/device/screen.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/net/schema/chara.h"
#include "game/ui/system_sound.h"

COMPONENT(DungeonViewer, DebugGuiBehaviour,
          FIELDS(m_scrDungeonGenerator, m_scrNavmeshSurface, m_scrErrorLabel, m_iSeed, m_iDebugButtonHeight,
                 m_iDebugButtonWidth))

namespace {

// The largest 32-bit signed int. Drawn seeds start from 0, so they never fall among the negative
// values that stand for "random".
constexpr int kLargestSeed = 2147483647;
// The column of buttons at the right edge of the screen.
constexpr float kSideButtonWidth = 100, kSideButtonHeight = 20;
// The avatar is given another look after this long without a finished model.
constexpr float kLookPatience = 1;
const Color kSelected = Color::FromRgb(0xffff00);

}  // namespace

// Rows fill from the top and the last one touches the bottom edge. With 25 floors, floor 13 has i
// = 12 and rows = 3, so it stands 8 buttons left of the right edge and 2 up from the bottom: on a
// 1280x720 screen with 47x17 buttons, at (904, 686).
Rect DungeonViewer::FloorButton(int floor, int maxFloor, Vec2 screen, Vec2 button) {
    const int i = floor - 1;
    const int rows = (maxFloor - 1) / kFloorsPerRow + 1;
    return {screen.x + button.x * static_cast<float>(i % kFloorsPerRow - kFloorsPerRow),
            screen.y - button.y * static_cast<float>(rows - i / kFloorsPerRow), button.x, button.y};
}

int DungeonViewer::SeedFor(int seed) {
    return seed >= 0 ? seed : Random::Range(0, kLargestSeed);
}

// The whole text must be consumed, so "12a" gives -1, and so does a number too large for an int. A
// negative number such as "-5" is returned as it is, and SeedFor treats it like -1. The blank that
// SeedText shows for a random seed also comes back as -1.
int DungeonViewer::ParseSeed(const std::string& text) {
    int seed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    return error == std::errc() && stop == end && !text.empty() ? seed : -1;
}

// The looks are listed before anything else starts, because the scene's generator may complete,
// and MakeChara draw a look, before the master data has arrived.
void DungeonViewer::OnStart() {
    // The two player looks the viewer always has, a man's and a woman's, each with a mace.
    m_vCharaList = {MakeRef<MakeCharaData>(1, "主人公♂", eRaceKind::Human_Male, EWeaponKind::eMACE, 1, 0, 1, 0, 0, 0, 0,
                                           ERollKind::ePLAYABLE, MakeRef<AppearanceInfo>(1, 2, 1, 1, 1, 1)),
                    MakeRef<MakeCharaData>(2, "主人公♀", eRaceKind::Human_Female, EWeaponKind::eMACE, 1, 0, 2, 0, 0, 0,
                                           0, ERollKind::ePLAYABLE, MakeRef<AppearanceInfo>(2, 1, 1, 1, 1, 1))};
    if (const Handle<SceneObject> root = Resources::Instantiate(kFieldRoot, Object())) {
        // Inactive children are included, so a button that is switched on later is disabled too.
        for (const Handle<Button>& button : root->GetAllInChildren<Button>(Inactive::Include))
            button->SetEnabled(false);
    }
    DispError(false, "");
    StartRoutine(LoadMasterData());
    if (m_scrDungeonGenerator) StartGenerator(m_scrDungeonGenerator);
}

// Shared by the scene's own generator and those that Generate creates. The seed is fixed here and
// the generator's own randomizing turned off, so it keeps the seed it was given. The callback is
// added before Generate is called, so no status raised during that call is missed.
void DungeonViewer::StartGenerator(Handle<DungeonGenerator> generator) {
    generator->seed = SeedFor(m_iSeed);
    generator->shouldRandomizeSeed = false;
    generator->onStatusChanged.Add({this, &DungeonViewer::OnGenerationStatusChanged});
    generator->Generate();
}

void DungeonViewer::OnUpdate() {
    if (m_scrErrorLabel && m_scrErrorLabel->Object()->IsActive()) {
        // The time is tested before this frame's share is added, so the message goes on the first
        // frame after the sum has passed s_fErrorTime. DispError does not reset the timer;
        // Generate zeroes it before it can show an error.
        if (m_fErrorTime > s_fErrorTime) DispError(false, "");
        m_fErrorTime += Time::Delta();
    }
    if (m_scrPlayer && m_scrPlayer->Object()->IsActive()) m_scrPlayer->MoverUpdate_Viewer();
}

// Hiding leaves the text as it was and plays nothing. Without a label nothing happens at all, the
// sound included.
void DungeonViewer::DispError(bool bActive, const std::string& strMessage) {
    if (!m_scrErrorLabel) return;
    m_scrErrorLabel->Object()->SetActive(bActive);
    if (!bActive) return;
    m_scrErrorLabel->text = strMessage;
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::field_032, 0);
}

Routine DungeonViewer::LoadMasterData() {
    m_bLoadedMaster = false;
    MasterData::LoadAssetBundle();
    while (!AssetBundleManager::IsLoadAll()) co_await NextFrame{};
    // OnGui draws from here on. AddDefaultLooks follows without a wait, so no frame passes between
    // the two.
    m_bLoadedMaster = true;
    AddDefaultLooks();
}

// Adds a default look for each character of the master data that the list lacks. The check runs
// against the growing list, so the two looks from OnStart are kept and an id that occurs twice in
// the table is added once. Rows with an empty FDM are passed over.
void DungeonViewer::AddDefaultLooks() {
    if (!MasterData::Chara) return;
    for (const Ref<MasterChara>& row : MasterData::Chara->List()) {
        const bool listed =
            m_vCharaList.Exists([&](const Ref<MakeCharaData>& look) { return look->charaId == row->DF; });
        if (!listed && !row->FDM.empty()) m_vCharaList.Add(MakeCharaData::MakeDefaultData(row->DF, ""));
    }
}

// ---- The GUI

void DungeonViewer::OnGui() {
    if (!m_bLoadedMaster) return;
    const float right = static_cast<float>(Screen::DisplayWidth()) - kSideButtonWidth;
    // While the handle is set the button is not even drawn, so a second change cannot be started
    // from here until MakeChara clears it.
    if (!m_cCharaCoroutine && DebugGui::Button({right, 210, kSideButtonWidth, kSideButtonHeight}, "キャラ変更"))
        m_cCharaCoroutine = StartRoutine(MakeChara(false));
    if (DebugGui::Button({right, 230, kSideButtonWidth, kSideButtonHeight}, "BGM変更")) PlayRandomMusic();
    if (DebugGui::Button({right, 250, kSideButtonWidth, kSideButtonHeight}, "SEボタン")) PlayRandomSound();

    DebugGui::Begin("", {0, 0, 0, 0});
    DebugGui::BeginHorizontal();
    DebugGui::PushStyle({.text = Color::White(), .background = Color{0, 0, 0, 1}, .fontSize = 15});
    if (DebugGui::Button(std::string(m_bDispDebug ? "▲" : "▼") + "Dungeon選択")) {
        // Flipped before the list is drawn below, so the list opens or closes in the same pass.
        m_bDispDebug = !m_bDispDebug;
        SystemSound::Play(m_bDispDebug ? eSoundID::system_005 : eSoundID::system_003);
    }
    DebugGui::PopStyle();
    DebugGui::Label("  Seed指定 : ");
    std::string seed = SeedText(m_iSeed);
    // The new seed is only stored; it takes effect when StartGenerator next runs.
    if (DebugGui::TextField("seed", seed, 80)) m_iSeed = ParseSeed(seed);
    DebugGui::EndHorizontal();
    if (m_bDispDebug) DungeonList();
    DebugGui::End();
    // The grid places its buttons by screen rectangles, so it is drawn after the layout area has
    // ended.
    if (m_bDispDebug && m_clsDispDungeon) FloorGrid();
}

void DungeonViewer::DungeonList() {
    if (!MasterData::DungeonInfo) return;
    int listed = 0;
    DebugGui::BeginHorizontal();
    for (const Ref<DungeonInfo>& dungeon : MasterData::DungeonInfo->List) {
        if (dungeon->IsFieldDungeon()) continue;
        // Starts a new row after each full group: the 16th dungeon finds listed = 15, closes the
        // row and opens another. The test for 0 avoids an empty first row. Field dungeons are
        // skipped before the count and take up no place.
        if (listed > 0 && listed % kDungeonsPerGroup == 0) {
            DebugGui::EndHorizontal();
            DebugGui::BeginHorizontal();
        }
        ++listed;
        const bool selected = m_clsDispDungeon && m_clsDispDungeon->iDungeonId == dungeon->iDungeonId;
        const Ref<FieldName> name = dungeon->GetFieldName();
        const std::string text =
            fmt::format("{}{} {}", selected ? "★" : "   ", dungeon->iDungeonId, name ? name->strAreaName.c_str() : "");
        DebugGui::PushStyle({.text = selected ? kSelected : Color::White(), .fontSize = 12});
        const bool pressed = DebugGui::Button(text);
        // The style is popped before the early continue below, so each push keeps its pop.
        DebugGui::PopStyle();
        if (!pressed) continue;
        // Pressing the selected dungeon again deselects it, which also takes the floor grid away.
        if (selected) {
            m_clsDispDungeon = nullptr;
            SystemSound::Play(eSoundID::system_003);
        } else {
            m_clsDispDungeon = dungeon;
            SystemSound::Play(eSoundID::system_001);
        }
    }
    DebugGui::EndHorizontal();
}

void DungeonViewer::FloorGrid() {
    const Vec2 screen(static_cast<float>(Screen::DisplayWidth()), static_cast<float>(Screen::DisplayHeight()));
    const Vec2 button(static_cast<float>(m_iDebugButtonWidth), static_cast<float>(m_iDebugButtonHeight));
    const Ref<DungeonInfo> dungeon = m_clsDispDungeon;
    for (int floor = 1; floor <= dungeon->iMaxFloor; ++floor) {
        // Both numbers must match, since every dungeon has a floor 1. Generate sets them as soon
        // as it has a generator, so the mark moves before the floor is finished.
        const bool now = m_iNowDungeonId == dungeon->iDungeonId && m_iNowFloor == floor;
        const std::string name = UIDefine::GetFloorName(floor);
        DebugGui::PushStyle({.text = now ? kSelected : Color::White()});
        const bool pressed =
            DebugGui::Button(FloorButton(floor, dungeon->iMaxFloor, screen, button), now ? "†" + name + "†" : name);
        DebugGui::PopStyle();
        if (pressed) PressFloor(dungeon, floor);
    }
}

void DungeonViewer::PressFloor(Ref<DungeonInfo> dungeon, int floor) {
    // Raised before the routine starts, so that when Generate fails early and clears the flag,
    // this line cannot raise it again afterwards.
    m_bGenerating = true;
    m_cGenerateCoroutine = StartRoutine(Generate(std::move(dungeon), floor));
    SystemSound::Play(eSoundID::system_000);
}

void DungeonViewer::PlayRandomMusic() {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        sound->PlayMusic(Util::GetEnumRondom<eMusicID>(), true, 0, false);
}

void DungeonViewer::PlayRandomSound() {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        sound->PlaySound(Util::GetEnumRondom<eSoundID>(), 0);
}

// ---- Floors

Routine DungeonViewer::Generate(Ref<DungeonInfo> clsDungeon, int iFloor) {
    DispError(false, "");
    m_fErrorTime = 0;
    const std::string head = fmt::format("DID : {}, {}", clsDungeon->iDungeonId, UIDefine::GetFloorName(iFloor));
    // Floors count from 1 and the flow list from 0, so floor 3 needs index 2. A floor without a
    // flow ends here, with the current floor and avatar untouched.
    if (!clsDungeon->iFlowIdList.HasIndex(iFloor - 1)) {
        DispError(true, "配列外参照\n" + head + " \nこれのフローがありません。");
        m_cGenerateCoroutine = nullptr;
        m_bGenerating = false;
        co_return;
    }
    const int flow = clsDungeon->iFlowIdList[iFloor - 1];
    if (m_scrPlayer) {
        // The avatar is hidden and put at the origin while the floor changes; OnUpdate does not
        // move it while it is inactive. The failure path below and a completed generation show it
        // again.
        m_scrPlayer->Object()->SetActive(false);
        m_scrPlayer->Object()->SetPosition(Vec3(0));
    }
    const std::string path = KEL::DungeonManager::GetDungeonGeneratorPath(clsDungeon->iDungeonId, flow);
    // The wait also ends when no load is pending any more, so a path that cannot be loaded does
    // not hold the routine forever. Get may then give an empty list, which leads to the error
    // below.
    if (!AssetBundleManager::IsLoad(path)) {
        AssetBundleManager::Load(path);
        while (!AssetBundleManager::IsLoad(path) && !AssetBundleManager::IsLoadAll()) co_await NextFrame{};
    }
    const List<BundleObject> objects = AssetBundleManager::Get(path);
    const Handle<SceneObject> model = objects.empty() ? nullptr : objects[0].AsTemplate();
    const Handle<SceneObject> parent = m_scrNavmeshSurface ? m_scrNavmeshSurface->Object() : Object();
    const Handle<SceneObject> made = model ? Instantiate(model, parent) : nullptr;
    const Handle<DungeonGenerator> generator = made ? made->Get<DungeonGenerator>() : nullptr;
    // Catches a missing bundle, an empty one and a model without a generator alike. The previous
    // generator and the current floor numbers are left as they were.
    if (!generator) {
        if (made) Destroy(made);
        if (m_scrPlayer) m_scrPlayer->Object()->SetActive(true);
        DispError(true, fmt::format("ダンジョンが存在しません\n{} Flow: {}\nパス : {}", head, flow, path));
        m_cGenerateCoroutine = nullptr;
        m_bGenerating = false;
        co_return;
    }
    // The old generator goes only now that its successor exists.
    if (m_scrDungeonGenerator) Destroy(m_scrDungeonGenerator->Object());
    m_scrDungeonGenerator = generator;
    generator->root = parent;
    m_iNowDungeonId = clsDungeon->iDungeonId;
    m_iNowFloor = iFloor;
    // The handle is cleared once the floor stands.
    StartGenerator(generator);
}

// Ends what PressFloor began, and also serves the scene's generator started by OnStart. Statuses
// other than Failed and Complete are passed over, so intermediate steps change nothing.
void DungeonViewer::OnGenerationStatusChanged(Handle<DungeonGenerator>, GenerationStatus eStatus) {
    if (eStatus == GenerationStatus::Failed) {
        // Nothing stands to walk on; the avatar waits hidden for the next floor.
        m_cGenerateCoroutine = nullptr;
        m_bGenerating = false;
        return;
    }
    if (eStatus != GenerationStatus::Complete) return;
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    // A track that is already playing carries on from floor to floor; a random one starts only out
    // of silence.
    if (sound && sound->GetPlayMusicID() == Sound_Manager::sc_eMusicID_None) PlayRandomMusic();
    PlayRandomSound();
    // The mesh is built before the avatar is shown or made, so that its agent finds the new floor
    // to walk on.
    if (m_scrNavmeshSurface) m_scrNavmeshSurface->BuildNavMesh();
    if (!m_scrPlayer) {
        StartRoutine(MakeChara(true));
    } else {
        m_scrPlayer->Object()->SetActive(true);
    }
    m_cGenerateCoroutine = nullptr;
    m_bGenerating = false;
}

// ---- The avatar

void DungeonViewer::BuildRandomLook(Handle<Game_Chara_MA_Player> avatar) {
    if (m_vCharaList.empty()) return;
    for (int tries = 0; tries < 2; ++tries) {
        // A clone is changed, so the role set below does not reach the entry in the list.
        const Ref<MakeCharaData> look = m_vCharaList[Random::Range(0, m_vCharaList.Count())]->Clone();
        look->rollKind = ERollKind::ePLAYABLE;
        // Stored before the build, because MakeChara later takes the voice from it. After a failed
        // build it names the look tried last.
        m_buildingLook = look;
        try {
            avatar->MakeCharaObject(look, false, true, look->animKind);
            return;
        } catch (const std::exception& error) {
            Log::Warning("{}", error.what());
        }
    }
}

Routine DungeonViewer::MakeChara(bool bResetPosition) {
    Vec3 position(0);
    float yaw = 0;
    if (m_scrPlayer) {
        if (!bResetPosition) {
            // Read before the old avatar is destroyed, so a change of look keeps its place and
            // heading. With bResetPosition the new one starts at the origin with yaw 0.
            position = m_scrPlayer->Object()->Position();
            yaw = m_scrPlayer->GetRotateY();
        }
        Destroy(m_scrPlayer->Object());
        m_scrPlayer = nullptr;
    }
    const Handle<SceneObject> object = Resources::Instantiate(kAvatar, Object());
    if (!object) {
        m_cCharaCoroutine = nullptr;
        co_return;
    }
    object->SetPosition(position);
    // With the collider and gravity off, physics does not make the avatar fall or push it;
    // OnUpdate moves it through MoverUpdate_Viewer.
    if (const Handle<Collider> collider = object->Get<Collider>()) collider->SetEnabled(false);
    if (const Handle<RigidBody> body = object->Get<RigidBody>()) {
        body->isKinematic = false;
        body->useGravity = false;
    }
    const Handle<Game_Chara_MA_Player> avatar = object->Get<Game_Chara_MA_Player>();
    if (avatar) {
        BuildRandomLook(avatar);
        float waited = 0;
        // The handle is tested on each pass, since the object may be destroyed while the routine
        // waits.
        while (avatar && !avatar->IsLoaded()) {
            co_await NextFrame{};
            waited += Time::Delta();
            // With frames of 0.25 seconds the sum reaches 1.0 on the fourth, which is not yet over
            // the limit, so the fifth draws another look and the count starts again.
            if (waited > kLookPatience) {
                BuildRandomLook(avatar);
                waited = 0;
            }
        }
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst(); sound && m_buildingLook)
            sound->PlayVoice(m_buildingLook->charaId, EOtherVoice::eTITLE);
    }
    // Set only when the build is over, so OnUpdate never moves a half-built avatar.
    m_scrPlayer = avatar;
    if (m_scrPlayer) {
        object->SetActive(true);
        m_scrPlayer->SetAgent(true);
        m_scrPlayer->SetRotationY(yaw);
        while (m_scrPlayer && !m_scrPlayer->IsEndRotate()) co_await NextFrame{};
    }
    // Held until the turn to the kept yaw has ended; clearing it brings the look button back.
    m_cCharaCoroutine = nullptr;
}
