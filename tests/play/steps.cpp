#include "play/steps.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <utility>

#include "apps/quillmere/client.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/format.h"
#include "engine/base/time.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/dungeon/dungeon_generator.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_root.h"
#include "game/assets/master/master_skill.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_escape_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/core/system/system_input_manager.h"
#include "game/core/util/game_define.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/hud/chara_info_bar.h"
#include "game/hud/chara_info_bar_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_ma_player_info.h"
#include "game/hud/hud_text.h"
#include "game/messages/battle/battle_finish.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/ui/loading_manager.h"
#include "play/player.h"
#include "play/script.h"
#include "play/ui_driver.h"
#include "play/way_home.h"

namespace {

void Frames(Player& player, const ScriptLine& line) {
    player.Step(line.Int(0));
}

void Seconds(Player& player, const ScriptLine& line) {
    player.StepSeconds(line.Float(0));
}

// The calendar jumps while nothing runs, as for a player who comes back days later; the game's timers stand still.
void Days(Player& player, const ScriptLine& line) {
    constexpr double kDay = 24 * 60 * 60;
    Time::Simulate(Time::UnixSeconds() + line.Int(0) * kDay);
    player.Step();
}

float PatienceOf(const ScriptLine& line, int index = 1) {
    return line.Has(index) ? line.Float(index) : Player::kPatience;
}

void Scene(Player& player, const ScriptLine& line) {
    player.WaitUntil([&] { return Scenes::ActiveName() == line.Word(0); }, "the scene " + line.Word(0),
                     PatienceOf(line));
}

// The map area is on the screen with its curtain lifted, and the field lets the avatar walk.
void Walkable(Player& player, const ScriptLine& line) {
    player.WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
            return LoadingManager::IsEnd() && field && avatar && field->GetNowAreaKind() == eAreaKind::MapArea &&
                   field->IsMoveOK() && avatar->GetMainStep() == Game_Chara_MA_Player::eMainStep::Move;
        },
        "the field letting the avatar walk", line.Has(0) ? line.Float(0) : Player::kPatience);
}

void RealTime(Player& player, const ScriptLine&) {
    player.SetRealTime(true);
}

// Prints that this player has come to NAME, then lets frames pass until a file of that name stands beside the player's
// data folder. A test that runs several clients makes it once every one of them has come, so that they go on together.
void Together(Player& player, const ScriptLine& line) {
    const std::string name = line.Word(0);
    if (!Files::IsSafeRelativePath(name)) throw PlayError(fmt::format("'{}' is not a file name", name));
    const std::filesystem::path signal = player.Ground().DataFolder().parent_path() / name;
    fmt::print("together {}\n", name);
    std::fflush(stdout);
    player.WaitUntil([&] { return std::filesystem::exists(signal); }, "the others to come to " + name,
                     PatienceOf(line));
}

// Each active player of the room holds a room index of its own.
bool HasPlayersWithOwnIndices(int count) {
    std::set<int> indices;
    int active = 0;
    for (const RoomPlayer& member : RoomClient::Players()) {
        if (member.isInactive) continue;
        ++active;
        const Value* index = RoomClient::RoomProperties().Find(GameDefine::GetRoomIndexHashKey(member.actorNumber));
        if (!index || !index->ToInt() || !indices.insert(*index->ToInt()).second) return false;
    }
    return active == count;
}

void Players(Player& player, const ScriptLine& line) {
    const int count = line.Int(0);
    player.WaitUntil([&] { return RoomClient::IsInRoom() && HasPlayersWithOwnIndices(count); },
                     fmt::format("{} players in the room, each with a room index", count), PatienceOf(line));
}

// This client holds the synced records of that many active players of the room.
void Records(Player& player, const ScriptLine& line) {
    const int count = line.Int(0);
    player.WaitUntil(
        [&] {
            int active = 0;
            for (const auto& [id, chara] : SyncData_MultiPlay::m_charaList)
                if (chara && id > 0 && chara->IsActive()) ++active;
            return active == count;
        },
        fmt::format("the records of {} players", count), PatienceOf(line));
}

// The master is a player who is still in the room, not one who has dropped.
void Master(Player& player, const ScriptLine& line) {
    player.WaitUntil(
        [] {
            const RoomPlayer* master = RoomClient::Player(RoomClient::MasterActorNumber());
            return RoomClient::IsInRoom() && master && !master->isInactive;
        },
        "an active player to be the room's master", line.Has(0) ? line.Float(0) : Player::kPatience);
}

// Lines of the room's chat that end with the text.
int ChatLinesEndingWith(const std::string& text) {
    return static_cast<int>(std::ranges::count_if(SyncData_MultiPlay::m_chatList, [&](const auto& line) {
        return line.Text.size() >= text.size() &&
               line.Text.compare(line.Text.size() - text.size(), text.size(), text) == 0;
    }));
}

void Chat(Player& player, const ScriptLine& line) {
    const std::string& text = line.Word(0);
    player.WaitUntil([&] { return ChatLinesEndingWith(text) > 0; }, "a chat line ending with " + text,
                     PatienceOf(line));
    if (ChatLinesEndingWith(text) > 1) throw PlayError("more than one chat line ends with " + text);
}

// Every other active player of the room has an avatar named after its user, marked with its room index on the
// radar, standing where its record says.
constexpr float kAvatarReach = 0.5f;

bool AvatarsStandWhereTheirRecordsSay(int count, std::string* why) {
    int standing = 0;
    for (const auto& [key, chara] : PhotonView_MultiPlay::CharaList()) {
        if (!chara || chara->IsOwner() || !chara->IsActive()) continue;
        const Handle<Game_Chara_MA_MultiPlay> avatar = chara->CharaMA;
        if (!avatar) {
            *why = fmt::format("player {} has no avatar", key);
            return false;
        }
        const Vec3 gap = avatar->Object()->Position() - chara->Position();
        if (glm::length(Vec2(gap.x, gap.z)) > kAvatarReach) {
            *why = fmt::format("player {} stands {:.2f} from its record", key, glm::length(gap));
            return false;
        }
        const std::string name = fmt::format("{}_{}", "Chara_MA_MultiPlay", chara->UserID());
        if (avatar->Object()->Name() != name || avatar->GetRoomIndex() != chara->RoomIndex()) {
            *why = fmt::format("player {} is {} with index {}, not {} with {}", key, avatar->Object()->Name(),
                               avatar->GetRoomIndex(), name, chara->RoomIndex());
            return false;
        }
        ++standing;
    }
    *why = fmt::format("{} avatars stand where their records say", standing);
    return standing == count;
}

void Avatars(Player& player, const ScriptLine& line) {
    std::string why;
    player.WaitUntil([&] { return AvatarsStandWhereTheirRecordsSay(line.Int(0), &why); },
                     fmt::format("{} other players' avatars where their records say", line.Int(0)), PatienceOf(line));
}

// Every other active player's avatar carries a plate with its name over its head, and the list at the side holds a
// bar for each active player, named as its record says.
constexpr float kPlateReach = 40.0f;

// The list at the side shows a bar for that player, named as its record says.
bool HasNamedBar(const MultiPlay_CharaData& chara, const Handle<CharaInfoBarManager>& bars) {
    const std::string name = HudText::Cap(std::string(chara.DispName()), Game_UI_MA_PlayerInfo::kNameLength);
    const Handle<CharaInfoBar> bar = bars ? bars->Bar(chara.ID()) : nullptr;
    const Handle<Label> barName = bar ? bar->m_scrLabelAry[static_cast<int>(CharaInfoBar::eLabel::Name)] : nullptr;
    return barName && barName->text == name && bar->Object()->IsActiveInHierarchy();
}

bool PlatesAndBarsShow(int count, std::string* why) {
    int plates = 0;
    int active = 0;
    const Handle<CharaInfoBarManager> bars = CharaInfoBarManager::Instance();
    for (const auto& [key, chara] : PhotonView_MultiPlay::CharaList()) {
        if (!chara || !chara->IsActive()) continue;
        ++active;
        const std::string name = HudText::Cap(std::string(chara->DispName()), Game_UI_MA_PlayerInfo::kNameLength);
        if (!HasNamedBar(*chara, bars)) {
            *why = fmt::format("player {} has no bar named {}", key, name);
            return false;
        }
        if (chara->IsOwner()) continue;
        const Handle<Game_Chara_MA_MultiPlay> avatar = chara->CharaMA;
        const Handle<Game_UI_MA_PlayerInfo> plate = avatar ? avatar->GetInfo() : nullptr;
        if (!plate || !plate->Object()->IsActiveInHierarchy() || plate->m_scrLabelArray[0]->text != name) {
            *why = fmt::format("player {} has no plate named {}", key, name);
            return false;
        }
        const Handle<SceneObject> head = avatar->GetNode_Head();
        const Vec3 over = Game_UI_MA_Manager::WorldToUi((head ? head : avatar->Object())->Position());
        const Vec3 gap = plate->Object()->Position() - over;
        const float design = glm::length(Vec2(gap.x, gap.y)) / UiRoot::Scale();
        if (design > kPlateReach) {
            *why = fmt::format("player {}'s plate lies {:.0f} from its head", key, design);
            return false;
        }
        ++plates;
    }
    *why = fmt::format("{} plates over {} players, {} bars", plates, active, bars ? bars->BarCount() : 0);
    return plates == count && bars && bars->BarCount() == active;
}

void Plates(Player& player, const ScriptLine& line) {
    std::string why;
    player.WaitUntil([&] { return PlatesAndBarsShow(line.Int(0), &why); },
                     fmt::format("{} other players' plates and a bar for each player", line.Int(0)), PatienceOf(line));
}

// The list at the side shows a named bar for that many active players of the room; prints how long, in real time, it
// took from the step's start, and the machine's clock then, for a test that times a newcomer's bar against the room's
// line that it came in, or on one client against another.
void Bars(Player& player, const ScriptLine& line) {
    const int count = line.Int(0);
    const auto start = std::chrono::steady_clock::now();
    player.WaitUntil(
        [&] {
            const Handle<CharaInfoBarManager> bars = CharaInfoBarManager::Instance();
            int shown = 0;
            for (const auto& [key, chara] : PhotonView_MultiPlay::CharaList())
                if (chara && chara->IsActive() && HasNamedBar(*chara, bars)) ++shown;
            return shown == count;
        },
        fmt::format("a named bar for {} players", count), PatienceOf(line));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const auto at =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    fmt::print("bars {} after {:.2f} s at {} ms\n", count, took.count(), at.count());
    std::fflush(stdout);
}

// The room connection drops and comes back into the same room, as after a silence that the server took for a lost
// connection.
void Rejoined(Player& player, const ScriptLine& line) {
    const int before = RoomClient::LocalActorNumber();
    bool dropped = false;
    player.WaitUntil(
        [&] {
            dropped = dropped || !RoomClient::IsInRoom();
            return dropped && RoomClient::IsInRoom();
        },
        "the room connection to drop and the player to come back into a room", PatienceOf(line, 0));
    fmt::print("rejoined as {}, {} before the drop\n", RoomClient::LocalActorNumber(), before);
    std::fflush(stdout);
}

// Nobody in the room is taken for gone.
void NoneLeaving(Player& player, const ScriptLine& line) {
    player.WaitUntil(
        [] {
            for (const RoomPlayer& member : RoomClient::Players()) {
                const Ref<MultiPlay_CharaData> chara = PhotonView_MultiPlay::GetCharaDataFromID(member.actorNumber);
                if (member.isInactive || !chara || chara->IsLeaving()) return false;
            }
            return RoomClient::IsInRoom();
        },
        "every player of the room with a record that is not leaving", line.Has(0) ? line.Float(0) : Player::kPatience);
}

// A text on one line of the log, its line breaks written as \\n.
std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

// The bombs of every kind that the player carries in the rucksack.
int BombsInTheRucksack() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr;
    if (!inventory) return 0;
    int bombs = 0;
    for (const auto& levels : Game_Gimmick_UseBombBase::sr_iNeedBombDFAry)
        for (const int df : levels) bombs += static_cast<int>(inventory->FindRck(df).Count());
    return bombs;
}

// One line a shared enemy, for the test that compares the clients: its id, owner, whether it is dead, and where it is.
void Report(Player&, const ScriptLine& line) {
    for (const auto& [id, enemy] : PhotonView_MultiPlay::EnemyList())
        if (enemy)
            fmt::print("report {} enemy {} owner {} dead {} at {:.2f} {:.2f}\n", line.Word(0), id, enemy->OwnerPlayer(),
                       enemy->IsDead() ? 1 : 0, enemy->Position().x, enemy->Position().z);
    // Each player's record, and whether the screen shows it as a player: a bar at the side and an avatar.
    const Handle<CharaInfoBarManager> bars = CharaInfoBarManager::Instance();
    for (const auto& [id, chara] : PhotonView_MultiPlay::CharaList())
        if (chara && chara->IsActive())
            fmt::print("report {} chara {} user {} at {:.2f} {:.2f} leader {} area {} menu {} bar {} avatar {}\n",
                       line.Word(0), id, chara->UserID(), chara->Position().x, chara->Position().z, chara->LeaderDF(),
                       chara->AreaKind(), chara->MotionID(), bars && bars->Bar(chara->ID()) ? 1 : 0,
                       chara->HasAvatar() ? 1 : 0);
    // How the screen names each player, on its avatar's plate and its bar, and its leader's name, level and HP.
    for (const auto& [id, chara] : PhotonView_MultiPlay::CharaList()) {
        if (!chara || !chara->IsActive()) continue;
        const Handle<CharaInfoBar> bar = bars ? bars->Bar(chara->ID()) : Handle<CharaInfoBar>();
        const auto label = [&](CharaInfoBar::eLabel kind) {
            const int at = static_cast<int>(kind);
            return bar && at < bar->m_scrLabelAry.Count() && bar->m_scrLabelAry[at] ? bar->m_scrLabelAry[at]->text
                                                                                    : std::string();
        };
        const Ref<MultiPlay_CharaMemberData> leader = chara->GetLeaderCharaMemberData();
        fmt::print("report {} shown {} plate \"{}\" bar \"{}\" \"{}\" leader \"{}\" level {} hp {} of {}\n",
                   line.Word(0), id, std::string(chara->DispName()), label(CharaInfoBar::eLabel::Name),
                   label(CharaInfoBar::eLabel::Level), leader ? std::string(leader->Name()) : std::string(),
                   chara->Level(), leader ? leader->HP() : 0, leader ? leader->HPMax() : 0);
    }
    fmt::print("report {} clock {:.2f}\n", line.Word(0), Game_Sunlight_TimeManager::DayTime());
    // What the room object cost so far, the longest frame since the last report, and when, so that a test can take
    // the figures of the time between two reports.
    PhotonView_MultiPlay::Figures& figures = PhotonView_MultiPlay::GetFigures();
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    fmt::print("report {} me {} master {} frames {} logic-ms {:.4f} max-ms {:.4f} deltas {} bytes {} at {:.3f}\n",
               line.Word(0), PhotonView_MultiPlay::PlayerID(), RoomClient::MasterActorNumber(), figures.frames,
               figures.frames ? figures.logicSeconds * 1000 / static_cast<double>(figures.frames) : 0,
               figures.logicMaxSeconds * 1000, figures.deltas, figures.deltaBytes, now);
    figures.logicMaxSeconds = 0;
    for (const auto& [id, gimmick] : SyncData_MultiPlay::m_gimmickList)
        if (gimmick)
            fmt::print("report {} gimmick {} enable {} exec {} holder {}\n", line.Word(0), id,
                       gimmick->IsEnable() ? 1 : 0, gimmick->IsExec() ? 1 : 0, gimmick->ExecCharaID());
    fmt::print("report {} bombs {} grants {}\n", line.Word(0), BombsInTheRucksack(), figures.gimmickGrants);
    // The chat as this client holds it, oldest first, for a test that compares the order on every client.
    for (const SyncData_MultiPlay::ChatLine& chat : SyncData_MultiPlay::m_chatList)
        fmt::print("report {} chat {} {} {}\n", line.Word(0), chat.PlayerID, chat.Type, OneLine(chat.Text));
    std::fflush(stdout);
}

// The co-op syntheses that this client holds, as its screen shows them, for the test that checks the server's books:
// the own user, then each synthesis's host and result, and the member and item of each slot.
void CoopReport(Player&, const ScriptLine&) {
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
        fmt::print("coop me {}\n", own->UserID());
    for (const auto& [host, data] : PhotonView_MultiPlay::AlchemyList()) {
        if (!data) continue;
        const Ref<MultiPlay_CharaData> chara = data->CharaData();
        const Ref<MultiPlay_AlchemyResultData> result = data->Result();
        fmt::print("coop host {} result {} {}\n", chara ? chara->UserID() : 0, result ? result->ItemID() : 0,
                   result ? result->Quality() : 0);
        for (int i = 0; i < MultiPlay_AlchemyData::kSlotCount; ++i)
            if (const Ref<MultiPlay_AlchemyMaterialData> slot = data->GetAlchemyMaterialDataFromIndex(i))
                fmt::print("coop slot {} user {} item {} quality {}\n", i,
                           slot->CharaData() ? slot->CharaData()->UserID() : 0, slot->InventoryID(), slot->Quality());
    }
    std::fflush(stdout);
}

void Preference(Player&, const ScriptLine& line) {
    if (const auto number = Parse::Int(line.Word(1))) {
        Preferences::SetInt(line.Word(0), *number);
    } else {
        Preferences::SetString(line.Word(0), line.Word(1));
    }
}

void Background(Player&, const ScriptLine&) {
    Client::SetPaused(true);
    Client::SetPaused(false);
}

// Whether a message with the text stands on the screen; when it does, it is closed with its OK button.
void Told(Player&, const ScriptLine& line) {
    const bool shown = UiDriver::IsShown(line.Word(0));
    fmt::print("told {} {}\n", OneLine(line.Word(0)), shown ? "yes" : "no");
    std::fflush(stdout);
    if (shown) UiDriver::Tap("OK");
}

// Every executed gimmick of the room has been given back by its holder, as this client holds it.
void Released(Player& player, const ScriptLine& line) {
    player.WaitUntil(
        [] {
            int executed = 0;
            for (const auto& [id, gimmick] : SyncData_MultiPlay::m_gimmickList) {
                if (!gimmick || !gimmick->IsExec()) continue;
                if (gimmick->ExecCharaID() != 0) return false;
                ++executed;
            }
            return executed > 0;
        },
        "an executed gimmick that nobody holds", PatienceOf(line));
}

void Wait(Player&, const ScriptLine& line) {
    UiDriver::Wait(line.Word(0), PatienceOf(line));
}

void Gone(Player&, const ScriptLine& line) {
    UiDriver::Gone(line.Word(0), PatienceOf(line));
}

void Reads(Player&, const ScriptLine& line) {
    UiDriver::WaitReads(line.Word(0), line.Word(1), PatienceOf(line, 2));
}

void Tap(Player&, const ScriptLine& line) {
    UiDriver::Tap(line.Word(0), PatienceOf(line));
}

// What a lesson's mask keeps from the player's touch, such as the button where its window's OK had been: for a second
// from when it shows, since a screen is often covered for a moment as it comes in.
void Untouchable(Player& player, const ScriptLine& line) {
    constexpr float kWatched = 1;
    constexpr float kEvery = 0.1f;
    UiDriver::Wait(line.Word(0), PatienceOf(line));
    for (float watched = 0; watched < kWatched; watched += kEvery) {
        if (UiDriver::CanTap(line.Word(0))) throw PlayError(fmt::format("\"{}\" takes a tap", line.Word(0)));
        player.StepSeconds(kEvery);
    }
}

// The field lets the avatar walk the map area.
bool FieldLetsWalk() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    return field && field->IsMoveOK() && field->GetNowAreaKind() == eAreaKind::MapArea;
}

// Walks the avatar to a point of the map area as a player would: taps the ground on the way there, a few units at a
// time so that each tap lands on the screen, and waits at each until the avatar stands again.
void Walk(Player& player, const ScriptLine& line) {
    constexpr float kHop = 5;
    constexpr float kThere = 0.8f;
    // Hops may be shorter or lead a little aside where something covers the ground on the way.
    constexpr int kMostHops = 20;
    constexpr std::array kHops = {kHop, 3.0f, 1.5f};
    constexpr std::array kAsides = {0.0f, 25.0f, -25.0f, 50.0f, -50.0f};
    const Vec3 target{line.Float(0), 0, line.Float(1)};
    const float patience = PatienceOf(line, 2);
    // Where the avatar stood before each hop, and where that hop tapped, for a walk that fails.
    std::string hops;
    for (int hop = 0; hop < kMostHops; ++hop) {
        const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
        if (!avatar) throw PlayError("walk: there is no avatar");
        const Vec3 from = avatar->Object()->Position();
        hops += fmt::format(" {:.2f},{:.2f}", from.x, from.z);
        Vec3 way = target - from;
        way.y = 0;
        const float left = glm::length(way);
        if (left < kThere) return;
        // The camera eases after the avatar: a player taps once the view has come to rest.
        player.WaitUntil(
            [] {
                const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst();
                return !rig || !rig->IsUpdate();
            },
            "the field camera at rest", patience);
        Handle<Camera> camera = System_CameraResizer_3D::GetCamera();
        if (!camera) camera = Camera::Main();
        if (!camera) throw PlayError("walk: there is no field camera");
        // Nor while the field holds the avatar. Where something covers the ground of the hop, such as the connecting
        // mark of a download or the plate over another player's avatar, which may stand there for as long as that
        // player reads, a person taps the ground beside it: a shorter hop, or one a little aside. A tap that the field
        // did not take all the same is made again at the next hop.
        Vec3 pixels{};
        player.WaitUntil(
            [&] {
                if (!FieldLetsWalk()) return false;
                const Handle<System_InputManager> input = System_InputManager::GetInst();
                for (const float length : kHops)
                    for (const float aside : kAsides) {
                        const float turn = glm::radians(aside);
                        const Vec3 heading = way / left;
                        const Vec3 turned{heading.x * std::cos(turn) - heading.z * std::sin(turn), 0,
                                          heading.x * std::sin(turn) + heading.z * std::cos(turn)};
                        const Vec3 step = from + turned * std::min(length, left);
                        pixels = camera->WorldToScreen({step.x, 0, step.z});
                        if (input && !input->IsTouchLogOK({pixels.x, pixels.y})) continue;
                        if (length != kHop || aside != 0) {
                            fmt::print("walk: the ground of the hop is covered; tapping beside it, at {:.1f},{:.1f}\n",
                                       step.x, step.z);
                            std::fflush(stdout);
                        }
                        return true;
                    }
                return false;
            },
            "the ground there to take a touch", patience);
        const float perUnit = Screen::Height() / UiRoot::ScreenSize().y;
        const Vec2 design = (Vec2(pixels.x, pixels.y) - Screen::Size() / 2.0f) / perUnit;
        hops += fmt::format(" tap({:.0f},{:.0f})", design.x, design.y);
        if (UiDriver::IsRealTime())
            UiDriver::ClickPixels({pixels.x, pixels.y});
        else
            UiDriver::Tap(fmt::format("{},{}", Format::Number(design.x, "F1"), Format::Number(design.y, "F1")));
        player.Step(2);
        player.WaitUntil(
            [] {
                const Handle<Game_Chara_MA_Player> now = Game_Chara_MA_Player::GetInst();
                return now && !now->IsAutoMove();
            },
            fmt::format("the avatar on its way to {},{}", line.Word(0), line.Word(1)), patience);
    }
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    const Vec3 at = avatar ? avatar->Object()->Position() : Vec3{};
    std::string others;
    for (const auto& [key, chara] : PhotonView_MultiPlay::CharaList())
        if (chara && !chara->IsOwner() && chara->CharaMA)
            others += fmt::format("; player {} at {:.2f},{:.2f}", key, chara->CharaMA->Object()->Position().x,
                                  chara->CharaMA->Object()->Position().z);
    throw PlayError(fmt::format("walk: the avatar did not get to {},{}: it stands at {:.2f},{:.2f}{}; hops:{}",
                                line.Word(0), line.Word(1), at.x, at.z, others, hops));
}

void Hold(Player&, const ScriptLine& line) {
    UiDriver::Hold(line.Word(0), line.Has(1) ? line.Float(1) : 1);
}

void Drag(Player&, const ScriptLine& line) {
    UiDriver::Drag(line.Word(0), {line.Float(1), line.Float(2)}, line.Has(3) ? line.Float(3) : UiDriver::kDragSeconds);
}

void Fling(Player&, const ScriptLine& line) {
    UiDriver::Fling(line.Word(0), {line.Float(1), line.Float(2)});
}

void Type(Player&, const ScriptLine& line) {
    UiDriver::Type(line.Word(0));
}

void Erase(Player&, const ScriptLine& line) {
    UiDriver::Type(std::string(std::max(line.Int(0), 0), '\b'));
}

void Back(Player&, const ScriptLine&) {
    UiDriver::Back();
}

void Monkey(Player&, const ScriptLine& line) {
    UiDriver::Monkey(line.Int(0), line.Int(1));
}

void Home(Player& player, const ScriptLine&) {
    FindWayHome(player);
}

void ResizeScreen(Player& player, const ScriptLine& line) {
    Screen::SetDisplaySize(line.Int(0), line.Int(1));
    player.Step();
}

void Shot(Player&, const ScriptLine& line) {
    Screenshot::Save(line.Word(0));
}

// The first active object below this one, itself included, whose name begins so.
Handle<SceneObject> ActiveNamedLike(const Handle<SceneObject>& object, std::string_view prefix) {
    if (!object->IsActiveInHierarchy()) return nullptr;
    if (object->Name().starts_with(prefix)) return object;
    for (const Handle<SceneObject>& child : object->Children())
        if (const Handle<SceneObject> found = ActiveNamedLike(child, prefix)) return found;
    return nullptr;
}

// The first active object of that name in the world; a name that ends in * stands for any that begin so.
Handle<SceneObject> WorldObjectNamed(const std::string& name) {
    if (name.ends_with('*')) {
        for (const Handle<SceneObject> root : SceneObject::Roots())
            if (const Handle<SceneObject> found =
                    ActiveNamedLike(root, std::string_view(name).substr(0, name.size() - 1)))
                return found;
        return nullptr;
    }
    for (const Handle<SceneObject> root : SceneObject::Roots())
        if (root->IsActiveInHierarchy())
            if (const Handle<SceneObject> found = root->Name() == name ? root : root->FindDescendant(name))
                if (found->IsActiveInHierarchy()) return found;
    return nullptr;
}

// Whether any renderer of the object or below it draws.
bool Draws(const Handle<SceneObject>& object) {
    return object->GetAllInChildren<Renderer>().Exists(
        [](const Handle<Renderer>& renderer) { return renderer->IsActiveAndEnabled(); });
}

void Drawn(Player& player, const ScriptLine& line) {
    player.WaitUntil(
        [&] {
            const Handle<SceneObject> object = WorldObjectNamed(line.Word(0));
            return object && Draws(object);
        },
        line.Word(0) + " drawn", PatienceOf(line));
}

void Undrawn(Player& player, const ScriptLine& line) {
    player.WaitUntil(
        [&] {
            const Handle<SceneObject> object = WorldObjectNamed(line.Word(0));
            return object && !Draws(object);
        },
        line.Word(0) + " there and not drawn", PatienceOf(line));
}

// The object stands, turns or is scaled otherwise than when the step began.
void Moved(Player& player, const ScriptLine& line) {
    constexpr float kFar = 0.01f;
    const Handle<SceneObject> first = WorldObjectNamed(line.Word(0));
    if (!first) throw PlayError(fmt::format("no object {} in the world", line.Word(0)));
    const Mat4 from = first->LocalToWorld();
    player.WaitUntil(
        [&] {
            if (!first || !first->IsActiveInHierarchy()) return false;
            const Mat4 now = first->LocalToWorld();
            for (int column = 0; column < 4; ++column)
                if (glm::length(now[column] - from[column]) > kFar) return true;
            return false;
        },
        line.Word(0) + " moved", PatienceOf(line));
}

// Some active object below this one, itself included, named so (a name that ends in * for any that begin so) carries
// a component of that kind.
bool CarriesBelow(const Handle<SceneObject>& object, std::string_view name, const ComponentType* kind) {
    if (!object->IsActiveInHierarchy()) return false;
    const bool named =
        name.ends_with('*') ? object->Name().starts_with(name.substr(0, name.size() - 1)) : object->Name() == name;
    if (named && object->GetAll<Component>().Exists(
                     [&](const Handle<Component>& component) { return ComponentType::Of(*component) == kind; }))
        return true;
    for (const Handle<SceneObject>& child : object->Children())
        if (CarriesBelow(child, name, kind)) return true;
    return false;
}

void Carries(Player& player, const ScriptLine& line) {
    const ComponentType* kind = ComponentType::Named(line.Word(1));
    if (!kind) throw PlayError(fmt::format("there is no component {}", line.Word(1)));
    player.WaitUntil(
        [&] {
            for (const Handle<SceneObject> root : SceneObject::Roots())
                if (CarriesBelow(root, line.Word(0), kind)) return true;
            return false;
        },
        fmt::format("{} with a {}", line.Word(0), line.Word(1)), PatienceOf(line, 2));
}

// The object stands or turns otherwise against its parent than when the step began, as a bone swings.
void Swung(Player& player, const ScriptLine& line) {
    constexpr float kFar = 0.001f;
    // About half a degree.
    constexpr float kTurned = 0.00002f;
    const Handle<SceneObject> first = WorldObjectNamed(line.Word(0));
    if (!first) throw PlayError(fmt::format("no object {} in the world", line.Word(0)));
    const Vec3 at = first->LocalPosition();
    const Quat turn = first->LocalRotation();
    player.WaitUntil(
        [&] {
            return first && first->IsActiveInHierarchy() &&
                   (glm::length(first->LocalPosition() - at) > kFar ||
                    1 - std::abs(glm::dot(first->LocalRotation(), turn)) > kTurned);
        },
        line.Word(0) + " swung", PatienceOf(line));
}

// A sound of that name plays, and with `echoed` only one whose reverb and echo are on.
bool SoundPlays(const std::string& name, bool echoed) {
    return SceneObject::FindAll<AudioSource>().Exists([&](const Handle<AudioSource>& source) {
        if (!source->clip || !source->IsPlaying()) return false;
        const bool named = name.ends_with('*') ? source->clip->name.starts_with(name.substr(0, name.size() - 1))
                                               : source->clip->name == name;
        if (!named) return false;
        if (!echoed) return true;
        const Handle<ReverbFilter> reverb = source->Get<ReverbFilter>();
        const Handle<EchoFilter> echo = source->Get<EchoFilter>();
        return reverb && reverb->IsEnabled() && echo && echo->IsEnabled();
    });
}

void Sound(Player& player, const ScriptLine& line) {
    player.WaitUntil([&] { return SoundPlays(line.Word(0), false); }, "the sound " + line.Word(0), PatienceOf(line));
}

// A sound of that name plays as loud as its fall-off lets it be, where the listener stands: near enough to its speaker,
// or to the nearest of the lines that the speaker's sound follows.
void Heard(Player& player, const ScriptLine& line) {
    constexpr float kNearlyFull = 0.9f;
    const std::string name = line.Word(0);
    player.WaitUntil(
        [&] {
            return SceneObject::FindAll<Sound_OneShot>().Exists([&](const Handle<Sound_OneShot>& sound) {
                const Handle<AudioSource> source = sound->Object()->Get<AudioSource>();
                return source && source->clip && source->IsPlaying() && source->clip->name == name &&
                       sound->GetVolumePercent() >= kNearlyFull;
            });
        },
        "the sound " + name + " at full volume", PatienceOf(line));
}

void Echo(Player& player, const ScriptLine& line) {
    player.WaitUntil([&] { return SoundPlays(line.Word(0), true); }, "the sound " + line.Word(0) + " with reverb",
                     PatienceOf(line));
}

// The farthest point of the way there that the screen shows, in pixels; what a player would tap next.
std::optional<Vec2> NextTapOnTheWay(Vec3 from, Vec3 to) {
    const Handle<Camera> camera = Camera::Main();
    if (!camera) return std::nullopt;
    const NavMeshPath path = NavMesh::CalculatePath(from, to);
    List<Vec3> points = path.corners;
    if (points.empty()) points.Add(to);
    const Vec2 size = Screen::Size();
    const float margin = 0.08f * size.y;
    for (int i = points.Count() - 1; i >= 0; --i) {
        // Along each leg, from its far end back towards the avatar.
        const Vec3 start = i > 0 ? points[i - 1] : from;
        for (float t = 1; t > 0; t -= 0.1f) {
            const Vec3 at = glm::mix(start, points[i], t);
            const Vec3 screen = camera->WorldToScreen(at);
            if (screen.z <= 0 || screen.x < margin || screen.x > size.x - margin || screen.y < 2 * margin ||
                screen.y > size.y - 2 * margin)
                continue;
            // Not where the HUD would take the touch.
            const Handle<System_InputManager> input = System_InputManager::GetInst();
            if (input && !input->IsTouchLogOK({screen.x, screen.y})) continue;
            return Vec2(screen.x, screen.y);
        }
    }
    return std::nullopt;
}

// This player has run into an enemy, and the field is still on the map: its claim is on its way to the room, or the
// game server is opening its battle. The avatar stands meanwhile, and the screen takes no touch.
bool MeetingAnEnemy() {
    const Ref<MultiPlay_CharaData> self = PhotonView_MultiPlay::CurrentCharaData();
    if (!self) return false;
    if (self->IsBattleClaim()) return true;
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromChara(self);
    return battle && !battle->IsFinish();
}

// For that long the player stands where it is, and nothing of that name is drawn in the world nor runs into it.
void Absent(Player& player, const ScriptLine& line) {
    constexpr float kLook = 0.1f;
    for (float left = line.Float(1); left > 0; left -= kLook) {
        const Handle<SceneObject> object = WorldObjectNamed(line.Word(0));
        if (object && Draws(object))
            throw PlayError(fmt::format("{} is drawn with {:.1f} s to go", line.Word(0), left));
        if (MeetingAnEnemy()) throw PlayError(fmt::format("an enemy was met with {:.1f} s to go", left));
        player.StepSeconds(kLook);
    }
}

// Taps the ground along the way to a named object until the avatar stands by it or the field stops it there.
void WalkTo(Player& player, const ScriptLine& line) {
    constexpr float kNear = 1.0f;
    constexpr float kTapEvery = 1.5f;
    const float patience = PatienceOf(line);
    bool walking = false;
    for (float waited = 0; waited < patience; waited += kTapEvery) {
        // An enemy met on the way ends the walk once its battle opens, or the walk goes on if none comes of it.
        if (MeetingAnEnemy())
            player.WaitUntil([] { return !FieldLetsWalk() || !MeetingAnEnemy(); }, "the battle of the enemy met",
                             patience);
        const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
        const Handle<SceneObject> target = WorldObjectNamed(line.Word(0));
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        // A battle or another area met on the way ends the walk, as the field stopping the avatar does, and so does
        // an action that the avatar began on reaching a place, such as an entrance that asks where to go.
        if (field && !FieldLetsWalk()) return;
        if (avatar && avatar->GetMainStep() == Game_Chara_MA_Player::eMainStep::Action) return;
        // A way into another stage of the same area asks nothing: the stage that the walk set out in is gone.
        if (walking && (!avatar || !target)) return;
        if (!avatar || !target || !field) throw PlayError("no avatar, or nothing called " + line.Word(0));
        walking = true;
        Vec3 gap = target->Position() - avatar->Object()->Position();
        gap.y = 0;
        if (glm::length(gap) < kNear) return;
        const std::optional<Vec2> point = NextTapOnTheWay(avatar->Object()->Position(), target->Position());
        if (!point) throw PlayError("no way to " + line.Word(0) + " on the screen");
        UiDriver::TapPixels(*point);
        player.StepSeconds(kTapEvery);
    }
    throw PlayError("the avatar did not reach " + line.Word(0));
}

// Walks to that object as walkto does, and fights out each battle met on the way as a player would: the party fights on
// its own, the result is closed, and once the field lets the avatar move again the walk goes on.
void WalkThrough(Player& player, const ScriptLine& line) {
    constexpr float kBattlePatience = 240;
    constexpr int kMostBattles = 8;
    const auto inBattle = [] {
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        return field && field->GetNowAreaKind() == eAreaKind::BattleArea;
    };
    for (int battles = 0; battles <= kMostBattles; ++battles) {
        WalkTo(player, line);
        if (!inBattle()) return;
        UiDriver::Tap("戦闘を終える", kBattlePatience);
        player.WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return field && field->GetNowAreaKind() == eAreaKind::MapArea && field->IsMoveOK();
            },
            "the floor again after the battle", PatienceOf(line));
    }
    throw PlayError("more battles than a walk meets on the way to " + line.Word(0));
}

// --- Battles that players share

// Its participants who are in the room and have not escaped.
int FightingPlayers(const MultiPlay_BattleData& battle) {
    int count = 0;
    for (const auto& [id, chara] : battle.CharaList)
        if (chara && chara->IsActive() && RoomClient::Player(id) && !RoomClient::Player(id)->isInactive) ++count;
    return count;
}

void Battle(Player& player, const ScriptLine& line) {
    const int count = line.Int(0);
    player.WaitUntil(
        [&] {
            const Ref<MultiPlay_BattleData> battle =
                PhotonView_MultiPlay::GetBattleDataFromCharaID(PhotonView_MultiPlay::PlayerID(), false);
            return battle && FightingPlayers(*battle) == count;
        },
        fmt::format("a battle of this player's with {} players fighting", count), PatienceOf(line));
}

// This player's own party on the stage of its battle: each of its members stands there with its body and its plate.
void OwnParty(Player& player, const ScriptLine& line) {
    player.WaitUntil(
        [] {
            const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
            const Ref<MultiPlay_BattleData> battle = stage ? stage->BattleData() : nullptr;
            if (!battle) return false;
            int own = 0;
            for (const auto& [key, member] : battle->MemberList) {
                if (!member->IsChara() || !member->IsOwner()) continue;
                if (!member->BattleObject || !member->BattleCharaData || !member->BattleCharaData->lifeGaugeBase)
                    return false;
                ++own;
            }
            return own > 0;
        },
        "this player's own party on its battle's stage", PatienceOf(line, 0));
}

// This player's own battle, once it has one.
Ref<MultiPlay_BattleData> OwnBattle(Player& player, float patience) {
    Ref<MultiPlay_BattleData> battle;
    player.WaitUntil(
        [&] {
            return static_cast<bool>(
                battle = PhotonView_MultiPlay::GetBattleDataFromCharaID(PhotonView_MultiPlay::PlayerID(), false));
        },
        "a battle of this player's", patience);
    return battle;
}

// Holds this player's battle before the next turn that it would play, as a paused player does (the master builds no
// turn that a participant has not caught up with), until that many players fight in it and every other one has played
// as far as it has gone; then lets it go on. A player who walks up to join then finds the battle where it was.
void HoldBattle(Player& player, const ScriptLine& line) {
    const int count = line.Int(0);
    const float patience = PatienceOf(line);
    const Ref<MultiPlay_BattleData> battle = OwnBattle(player, patience);
    battle->IsAdventBattleStop = true;
    const struct Release {
        Ref<MultiPlay_BattleData> battle;
        ~Release() { battle->IsAdventBattleStop = false; }
    } release{battle};
    const int self = PhotonView_MultiPlay::PlayerID();
    player.WaitUntil(
        [&] {
            if (FightingPlayers(*battle) != count) return false;
            for (const auto& [id, chara] : battle->CharaList)
                if (id != self && chara->IsActive() && chara->BattleLogTurn() != battle->BattleLogTurn()) return false;
            return true;
        },
        fmt::format("{} players in this player's held battle, each caught up with it", count), patience);
}

// Holds this player's battle before its next turn, as a paused player does, until `lastblow` lets it go on.
void PauseBattle(Player& player, const ScriptLine& line) {
    OwnBattle(player, line.Has(0) ? line.Float(0) : Player::kPatience)->IsAdventBattleStop = true;
}

// Waits until the master has written a turn that this player's paused battle holds: one after the last that it played.
void HeldTurn(Player& player, const ScriptLine& line) {
    const Ref<MultiPlay_BattleData> battle = OwnBattle(player, line.Has(0) ? line.Float(0) : Player::kPatience);
    const int self = PhotonView_MultiPlay::PlayerID();
    player.WaitUntil(
        [&] {
            const Ref<MultiPlay_BattleCharaData> own = battle->GetBattleCharaDataFromID(self);
            return battle->IsAdventBattleStop && own && own->BattleLogTurn() > 0 &&
                   battle->BattleLogTurn() > own->BattleLogTurn();
        },
        "a turn that this player's paused battle holds", line.Has(0) ? line.Float(0) : Player::kPatience);
}

// Leaves each standing enemy of this player's held battle one point of life and lets the battle go on, until the room's
// master has written the turn in which the last of them falls.
void LastBlow(Player& player, const ScriptLine& line) {
    const Ref<MultiPlay_BattleData> battle = OwnBattle(player, line.Has(0) ? line.Float(0) : Player::kPatience);
    for (const auto& [key, member] : battle->MemberList)
        if (member->IsEnemy() && member->IsActive()) {
            member->SetHP(1);
            if (member->BattleCharaData) member->BattleCharaData->life_Now = 1;
        }
    battle->IsAdventBattleStop = false;
    player.WaitUntil(
        [&] {
            return std::ranges::none_of(battle->MemberList.Values(), [](const Ref<MultiPlay_BattleMemberData>& member) {
                return member->IsEnemy() && member->IsActive();
            });
        },
        "the turn in which the last enemy falls", line.Has(0) ? line.Float(0) : Player::kPatience);
}

// What this player sends to the room waits from `mute` until `unmute`, as on a link that has stalled one way.
void Mute(Player&, const ScriptLine&) {
    RoomClient::HoldSending(true);
}
void Unmute(Player&, const ScriptLine&) {
    RoomClient::HoldSending(false);
}

// Another player's battle under way that this client holds and has not joined.
Ref<MultiPlay_BattleData> OthersBattle() {
    for (const Ref<MultiPlay_BattleData>& battle : SyncData_MultiPlay::m_battleList.Values())
        if (battle && battle->IsActive() && battle->OwnerCharaData() && !battle->OwnerCharaData()->IsOwner() &&
            !battle->GetBattleCharaDataFromID(PhotonView_MultiPlay::PlayerID()))
            return battle;
    return nullptr;
}

void OtherBattle(Player& player, const ScriptLine& line) {
    player.WaitUntil([] { return static_cast<bool>(OthersBattle()); }, "another player's battle",
                     line.Has(0) ? line.Float(0) : Player::kPatience);
}

void OtherBattleOver(Player& player, const ScriptLine& line) {
    player.WaitUntil([] { return !OthersBattle(); }, "no other player's battle under way",
                     line.Has(0) ? line.Float(0) : Player::kPatience);
}

// Another player's battle under way shows its dust on this player's field, drawn where that player stands.
void Dust(Player& player, const ScriptLine& line) {
    constexpr float kBesideOwner = 1.5f;
    player.WaitUntil(
        [] {
            const Ref<MultiPlay_BattleData> battle = OthersBattle();
            const Handle<SceneObject> dust = battle ? battle->SmokeEffect : nullptr;
            if (!dust || !dust->IsActiveInHierarchy() || !Draws(dust)) return false;
            return glm::distance(dust->LocalPosition(), battle->OwnerCharaData()->Position()) < kBesideOwner;
        },
        "the dust of another player's battle drawn where that player stands",
        line.Has(0) ? line.Float(0) : Player::kPatience);
}

// Another player's battle under way, once at most that many of its enemies stand: a friend who sets out then comes
// as the battle draws to its end.
void OtherEnemies(Player& player, const ScriptLine& line) {
    const int most = line.Int(0);
    player.WaitUntil(
        [&] {
            const Ref<MultiPlay_BattleData> battle = OthersBattle();
            if (!battle || battle->EnemyMemberList.empty()) return false;
            const auto standing = std::ranges::count_if(battle->EnemyMemberList.Values(),
                                                        [](const auto& enemy) { return enemy && enemy->HP() > 0; });
            return standing <= most;
        },
        fmt::format("another player's battle with at most {} enemies standing", most), PatienceOf(line));
}

// Taps the ground on the way to the player who fights that battle until the field stops the avatar there, as it does
// when it asks whether to join. While the screen takes no touch, as while the game waits for its server, it waits as
// a person does.
void WalkToBattle(Player& player, const ScriptLine& line) {
    constexpr float kTapEvery = 1.0f;
    const float patience = line.Has(0) ? line.Float(0) : Player::kPatience;
    bool way = true;
    for (float waited = 0; waited < patience; waited += kTapEvery) {
        const Ref<MultiPlay_BattleData> battle = OthersBattle();
        const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        if (!battle || !avatar || !field) throw PlayError("no avatar, or no other player's battle");
        if (!field->IsMoveOK()) return;
        const Vec3 there = battle->OwnerCharaData()->Position();
        const std::optional<Vec2> point = NextTapOnTheWay(avatar->Object()->Position(), there);
        way = point.has_value();
        if (point) UiDriver::TapPixels(*point);
        player.StepSeconds(kTapEvery);
    }
    throw PlayError(way ? "the avatar did not reach the player in battle"
                        : "no way on the screen to the player in battle");
}

// Waits until the escape gauge has emptied, as a player would before the button takes the touch, and taps it.
void Escape(Player& player, const ScriptLine& line) {
    player.WaitUntil(
        [] {
            const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
            return hud && hud->m_escapeManager && hud->m_escapeManager->Gauge() <= 0;
        },
        "the escape gauge to empty", line.Has(0) ? line.Float(0) : Player::kPatience);
    UiDriver::Tap("Battle_Btn00_Escape");
}

// Leaves this player's battle: by the escape button once its gauge has emptied, or not at all when the battle has
// ended for this player meanwhile, as it does for every player once its owner has escaped.
void LeaveBattle(Player& player, const ScriptLine& line) {
    bool over = false;
    player.WaitUntil(
        [&] {
            const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
            over = !hud || !PhotonView_MultiPlay::GetBattleDataFromCharaID(PhotonView_MultiPlay::PlayerID(), false);
            if (over) return true;
            return hud && hud->m_escapeManager && hud->m_escapeManager->Gauge() <= 0 &&
                   UiDriver::CanTap("Battle_Btn00_Escape");
        },
        "the escape gauge to empty, or the battle's end", line.Has(0) ? line.Float(0) : Player::kPatience);
    if (!over) UiDriver::Tap("Battle_Btn00_Escape");
}

// A skill of this player's members that the HUD would reserve now: its gauge is full and it waits for a tap.
Handle<BattleSkillGaugeListItem> ReservableSkill(const MultiPlay_BattleData& battle) {
    const Handle<BattleSkillGaugeManager> gauges = BattleSkillGaugeManager::GetInst();
    if (!gauges || battle.StartSkillFlag()) return nullptr;
    for (const Handle<BattleSkillGaugeListItem>& item : gauges->Items()) {
        const Ref<MultiPlay_BattleMemberData> member = item ? item->GetMember() : nullptr;
        if (member && member->IsOwner() && member->IsActive() && item->m_button && item->Skill() &&
            item->GetStep() == BattleSkillGaugeListItem::ESkillGaugeStep::Accept && member->IsUseSkill(item->Index()) &&
            UiDriver::CanTap(item->m_button->Path()))
            return item;
    }
    return nullptr;
}

// Waits until a skill of this player's members can be reserved, taps it, and once every client holds the reservation
// prints which member reserved which skill in which turn, for the test that looks for the turn that uses it; then
// waits until the master has served it. A tap that the gauge did not take is given again once a skill can be reserved,
// as a player would: a turn can come in under the finger, or the sign that the battle waits for a player cover it.
void Reserve(Player& player, const ScriptLine& line) {
    constexpr int kMostTaps = 5;
    const float patience = line.Has(0) ? line.Float(0) : Player::kPatience;
    Ref<MultiPlay_BattleData> battle;
    Handle<BattleSkillGaugeListItem> skill;
    int member = 0, slot = -1, key = -1;
    std::string name;
    const auto queued = [&] {
        if (!battle) return false;
        for (const auto& [at, entry] : battle->InterruptSkillList)
            if (entry.member == member && entry.skillNO == slot && !entry.cancel) key = at;
        return key >= 0;
    };
    for (int taps = 0; !queued(); ++taps) {
        if (taps == kMostTaps) throw PlayError(fmt::format("the skill gauge took none of {} taps", kMostTaps));
        player.WaitUntil(
            [&] {
                battle = PhotonView_MultiPlay::GetBattleDataFromCharaID(PhotonView_MultiPlay::PlayerID(), false);
                skill = battle ? ReservableSkill(*battle) : nullptr;
                return static_cast<bool>(skill);
            },
            "a full skill gauge of this player's members", patience);
        member = skill->GetMember()->UniqueID();
        slot = skill->Index();
        name = skill->Skill()->name;
        UiDriver::Tap(skill->m_button->Path());
        // A gauge that took the tap waits for the room to confirm the reservation.
        if (queued() || !skill || skill->GetStep() != BattleSkillGaugeListItem::ESkillGaugeStep::Accept)
            player.WaitUntil(queued, "the reservation in the battle's queue", patience);
    }
    fmt::print("battle {} reserve member {} slot {} turn {} skill {}\n", battle->Index(), member, slot,
               battle->BattleLogTurn(), name);
    std::fflush(stdout);
    player.WaitUntil([&] { return battle->SkillCount() > key; }, "the master to serve the reservation", patience);
}

// --- One shared enemy that two players run into at once

// The room's shared enemy on this player's floor that stands and shows; null when there is none.
Ref<MultiPlay_EnemyData> SharedEnemyHere() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (!own) return nullptr;
    for (const auto& [id, enemy] : PhotonView_MultiPlay::EnemyList())
        if (enemy && !enemy->IsDead() && enemy->EnemyMA && own->IsSameArea(enemy->DungeonID(), enemy->FloorID()))
            return enemy;
    return nullptr;
}

Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

// Taps the way to the point that `goal` gives for the avatar and the shared enemy, again every half second, until
// `done` holds for their distance. The enemy's model may stand up anew meanwhile, as when the room's copy of it takes
// the place of this client's own: a moment without it is waited out.
void WalkUntil(Player& player, const std::function<Vec3(Vec3 avatar, Vec3 enemy)>& goal,
               const std::function<bool(float apart)>& done, float patience, std::string_view what) {
    constexpr float kTapEvery = 0.5f;
    bool seen = false;
    for (float waited = 0; waited < patience; waited += kTapEvery) {
        const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
        const Ref<MultiPlay_EnemyData> enemy = SharedEnemyHere();
        seen = avatar && enemy;
        const Vec3 at = seen ? avatar->Object()->Position() : Vec3(0);
        const Vec3 there = seen ? enemy->EnemyMA->Object()->Position() : Vec3(0);
        if (done(seen ? glm::length(Flat(there - at)) : std::numeric_limits<float>::infinity())) return;
        if (const std::optional<Vec2> point = seen ? NextTapOnTheWay(at, goal(at, there)) : std::nullopt)
            UiDriver::TapPixels(*point);
        player.StepSeconds(kTapEvery);
    }
    throw PlayError(fmt::format("{} took longer than {} s{}", what, patience,
                                seen ? "" : ": no avatar, or no shared enemy on this floor"));
}

// Says that this player has come to `name` and waits until the test has seen every player come there, as a file of
// that name beside the players' data folders tells.
void Gather(Player& player, std::string_view name, float patience) {
    fmt::print("claim {}\n", name);
    std::fflush(stdout);
    const std::filesystem::path signal = player.Ground().DataFolder().parent_path() / name;
    player.WaitUntil([&] { return std::filesystem::exists(signal); }, fmt::format("every player to be {}", name),
                     patience);
}

// What the room sends waits while it lives, as on a slow link.
class HeldRoom {
public:
    HeldRoom() { RoomClient::HoldDispatch(true); }
    ~HeldRoom() { Release(); }
    HeldRoom(const HeldRoom&) = delete;
    HeldRoom& operator=(const HeldRoom&) = delete;
    void Release() {
        if (std::exchange(m_held, false)) RoomClient::HoldDispatch(false);
    }

private:
    bool m_held = true;
};

// Walks into the room's shared enemy with what the room sends kept waiting, so that this player claims the enemy for
// a battle before it can hear of another player's claim; then waits for the room's answer, and takes the offer to
// join the winner's battle when the claim lost. First it stops outside the enemy's sight until another player stands
// there too, and every player holds its room before any walks in: the test lets them on once all stand there ("near"),
// and again once all hold ("held"), so that no claim can come before another's is made, however much slower a loaded
// machine runs one of them. The room is held for a few seconds at most, well within the heartbeat's patience.
void Claim(Player& player, const ScriptLine& line) {
    constexpr float kOutOfSight = 8.0f;
    constexpr float kTogether = 10.0f;
    constexpr float kMostHeld = 6.0f;
    const float patience = line.Has(0) ? line.Float(0) : Player::kPatience;
    // The master's record of the enemy comes through the room, and its model stands up a few frames after that.
    player.WaitUntil([] { return bool(SharedEnemyHere()); }, "a shared enemy on this floor", patience);
    WalkUntil(
        player,
        [](Vec3 at, Vec3 enemy) {
            const Vec3 away = Flat(at - enemy);
            const float length = glm::length(away);
            return enemy + (length > 0 ? away / length : Vec3(0, 0, -1)) * kOutOfSight;
        },
        [](float apart) { return apart <= kOutOfSight + 1; }, patience, "the way to the shared enemy");
    player.WaitUntil(
        [] {
            const Ref<MultiPlay_EnemyData> enemy = SharedEnemyHere();
            for (const auto& [key, chara] : PhotonView_MultiPlay::CharaList())
                if (enemy && chara && !chara->IsOwner() && chara->IsActive() &&
                    glm::length(Flat(chara->Position() - enemy->Position())) <= kTogether)
                    return true;
            return false;
        },
        "another player by the shared enemy", patience);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (!own) throw PlayError("no record of this player");
    Gather(player, "near", patience);
    HeldRoom held;
    Gather(player, "held", kMostHeld / 2);
    WalkUntil(
        player, [](Vec3, Vec3 enemy) { return enemy; }, [&](float) { return own->IsBattleClaim(); }, kMostHeld,
        "the claim of the shared enemy");
    const int64_t claimed = own->ClaimEnemyID;
    fmt::print("claim sent enemy {}\n", claimed);
    std::fflush(stdout);
    held.Release();
    bool won = false;
    player.WaitUntil(
        [&] {
            const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromChara(own);
            won = battle && battle->IsOwner() && battle->EnemyID() == claimed;
            return won || own->IsTryJoinBattle();
        },
        "the room's answer to the claim", patience);
    fmt::print("claim {} enemy {} user {}\n", won ? "won" : "lost", claimed, own->UserID());
    std::fflush(stdout);
    if (!won) UiDriver::Tap("はい", patience);
}

// Walks into the room's shared enemy on this floor until the field opens this player's battle against it, and prints
// the enemy, the player who runs it and this player, for a test that needs it run by another.
void Meet(Player& player, const ScriptLine& line) {
    const float patience = line.Has(0) ? line.Float(0) : Player::kPatience;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (!own) throw PlayError("no record of this player");
    // The master's record of the enemy comes through the room, and its model stands up a few frames after that.
    Ref<MultiPlay_EnemyData> enemy;
    player.WaitUntil([&] { return bool(enemy = SharedEnemyHere()); }, "a shared enemy on this floor", patience);
    fmt::print("meet enemy {} run by {} player {}\n", enemy->ID(), enemy->OwnerPlayer(),
               PhotonView_MultiPlay::PlayerID());
    std::fflush(stdout);
    WalkUntil(
        player, [](Vec3, Vec3 there) { return there; }, [&](float) { return own->IsBattleClaim() || own->IsBattle(); },
        patience, "the way into the shared enemy");
    player.WaitUntil(
        [&] {
            const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromChara(own);
            return battle && battle->IsOwner() && battle->EnemyID() == enemy->ID();
        },
        "this player's battle against the shared enemy", patience);
}

// Waits until the field enemy that another player's battle was fought against is dead on this client and no longer
// stands in its field.
void Beaten(Player& player, const ScriptLine& line) {
    const float patience = line.Has(0) ? line.Float(0) : Player::kPatience;
    const Ref<MultiPlay_BattleData> battle = OthersBattle();
    if (!battle) throw PlayError("no other player's battle under way");
    const int64_t id = battle->EnemyID();
    player.WaitUntil(
        [id] {
            const Ref<MultiPlay_EnemyData>* enemy = PhotonView_MultiPlay::EnemyList().Find(id);
            return enemy && *enemy && (*enemy)->IsDead() && !(*enemy)->EnemyMA;
        },
        "the other's enemy beaten and gone", patience);
    fmt::print("beaten enemy {}\n", id);
    std::fflush(stdout);
}

// --- The floors of a dungeon that players share

// This player stands on a generated floor that is built and shown, and may move.
bool OnBuiltFloor() {
    const Handle<KEL::DungeonManager> floor = KEL::DungeonManager::SharedInstance();
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    return PhotonView_MultiPlay::IsDungeon() && floor && floor->DungeonRoot() && !floor->IsGenerate() &&
           LoadingManager::IsEnd() && field && field->IsMoveOK();
}

// The active players of the room on this player's floor, itself included, each with its floor built.
int PlayersOnThisFloor() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    int count = 0;
    for (const auto& [key, chara] : PhotonView_MultiPlay::CharaList())
        if (own && chara && chara->IsActive() && chara->IsDungeonReady &&
            chara->IsSameArea(own->DungeonID(), own->FloorID()))
            ++count;
    return count;
}

// What a dungeon's entrance does once the player has chosen the floor.
void EnterDungeon(Player&, const ScriptLine& line) {
    const Handle<KEL::DungeonManager> dungeons = KEL::DungeonManager::SharedInstance();
    if (!dungeons) throw PlayError("no dungeon manager");
    dungeons->EnterDungeon(line.Int(0), line.Int(1));
}

// Where each player of the room stands, as this client knows it.
std::string FloorsOfThePlayers() {
    std::string where;
    for (const auto& [key, chara] : PhotonView_MultiPlay::CharaList())
        if (chara)
            where += fmt::format(" player {} dungeon {} floor {} ready {} leaving {};", key, chara->DungeonID(),
                                 chara->FloorID(), chara->IsDungeonReady, chara->IsLeaving());
    return where;
}

// What the floor's stair does when the avatar reaches it: the question whether to go down.
void Stairs(Player&, const ScriptLine&) {
    const Handle<KEL::DungeonManager> dungeons = KEL::DungeonManager::SharedInstance();
    if (!dungeons || !PhotonView_MultiPlay::IsDungeon()) throw PlayError("not on a floor of a dungeon");
    dungeons->GoNextFloor();
}

void FloorWith(Player& player, const ScriptLine& line) {
    const int count = line.Int(0);
    try {
        player.WaitUntil([&] { return OnBuiltFloor() && PlayersOnThisFloor() == count; },
                         fmt::format("a built floor with {} players on it", count), PatienceOf(line));
    } catch (const PlayError& error) {
        throw PlayError(fmt::format("{}; built {},{}", error.what(), OnBuiltFloor(), FloorsOfThePlayers()));
    }
}

// The enemies placed on this player's floor, each with its master id and the place it was made at, in order.
std::vector<std::string> EnemiesOnThisFloor() {
    std::vector<std::string> enemies;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (!own) return enemies;
    for (const auto* table : {&SyncData_MultiPlay::m_enemyList, &SyncData_MultiPlay::m_enemyLocalList})
        for (const auto& [id, enemy] : *table)
            if (enemy && own->IsSameArea(enemy->DungeonID(), enemy->FloorID()))
                enemies.push_back(fmt::format("{}:{}@{:.1f},{:.1f}", id, enemy->DF(), enemy->MakePosition().x,
                                              enemy->MakePosition().z));
    std::ranges::sort(enemies);
    return enemies;
}

// One line of the floor this player stands on, for a test that compares clients: the dungeon and floor, the seed the
// room keeps for it and the one the floor was built from, its layout's hash, and its enemies, once they have stood
// unchanged for a few seconds (those the room shares come from the player who placed them; a layout may have no
// place for one).
void FloorReport(Player& player, const ScriptLine& line) {
    constexpr float kSettled = 3.0f;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
    const Handle<KEL::DungeonManager> manager = KEL::DungeonManager::SharedInstance();
    const Handle<DungeonGenerator> generator =
        manager && manager->DungeonRoot() ? manager->DungeonRoot()->Get<DungeonGenerator>() : nullptr;
    if (!own || !dungeon || !generator) throw PlayError("this player stands on no built floor");
    std::vector<std::string> enemies;
    float unchanged = 0;
    player.WaitUntil(
        [&] {
            std::vector<std::string> now = EnemiesOnThisFloor();
            unchanged = now == enemies ? unchanged + Time::UnscaledDelta() : 0;
            enemies = std::move(now);
            return unchanged >= kSettled;
        },
        "the floor's enemies", Player::kPatience);
    fmt::print("floor {} dungeon {} floor {} seed {} built {} layout {} enemies {}\n", line.Word(0), own->DungeonID(),
               own->FloorID(), dungeon->GetSeed(own->FloorID()), generator->UsedSeed(), generator->LayoutHash(),
               fmt::join(enemies, " "));
    std::fflush(stdout);
}

// The seeds that this client holds for the floors of the dungeon this player stands in, once they have stood
// unchanged for a few seconds, for a test that compares clients: " FLOOR:SEED" for each floor.
void SeedReport(Player& player, const ScriptLine& line) {
    constexpr float kSettled = 3.0f;
    std::string seeds;
    float unchanged = 0;
    player.WaitUntil(
        [&] {
            const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
            std::string now;
            for (int floor = 1; dungeon && floor <= dungeon->MaxFloor(); ++floor)
                now += fmt::format(" {}:{}", floor, dungeon->GetSeed(floor));
            unchanged = now == seeds ? unchanged + Time::UnscaledDelta() : 0;
            seeds = std::move(now);
            return !seeds.empty() && unchanged >= kSettled;
        },
        "the floors' seeds", Player::kPatience);
    fmt::print("seeds {}{}\n", line.Word(0), seeds);
    std::fflush(stdout);
}

void PrintTurn(MultiPlay_BattleData& battle) {
    const int turn = battle.BattleLogTurn();
    fmt::print("battle {} turn {} log {}\n", battle.Index(), turn, OneLine(battle.BattleLogData()));
    std::vector<std::pair<int, Ref<MultiPlay_BattleMemberData>>> members;
    for (const auto& [id, member] : battle.MemberList)
        if (member) members.emplace_back(member->UniqueID(), member);
    std::ranges::sort(members, {}, &std::pair<int, Ref<MultiPlay_BattleMemberData>>::first);
    for (const auto& [id, member] : members) {
        std::string states;
        for (const auto& [key, value] : member->ToDictionary(false))
            if (key.starts_with("SL") && value.ToInt().value_or(0) != 0)
                states += fmt::format("{}:{},", key.substr(2), *value.ToInt());
        fmt::print("battle {} turn {} member {} hp {} states {}\n", battle.Index(), turn, id, member->HP(),
                   states.empty() ? "-" : states);
    }
    std::fflush(stdout);
}

// From now on, each turn of the battle on the stage prints its log and every combatant's HP and states once this
// client has played it, for the test that compares the clients turn by turn. The master computes the next turn only
// after every player has played this one, so HP and states stand still at that moment on every client. SP grows in
// real time between turns on the client that owns the member; the log carries what each turn computed of it. It also
// prints when the field has taken the player out of a battle.
void BattleWatch(Player&, const ScriptLine&) {
    // The player's own record can still be on its way on a busy machine: the user is printed once it has come.
    const auto printUser = [printed = std::make_shared<bool>(false)] {
        if (*printed) return;
        const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
        if (!own || own->UserID() == 0) return;
        fmt::print("user {} player {}\n", own->UserID(), PhotonView_MultiPlay::PlayerID());
        std::fflush(stdout);
        *printed = true;
    };
    printUser();
    UiDriver::SetFrameWatch([printUser, playing = std::make_shared<bool>(false),
                             result = std::make_shared<Ref<BattleFinish>>(), fighting = std::make_shared<int>(0)] {
        printUser();
        const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
        const Ref<MultiPlay_BattleData> battle = stage ? stage->BattleData() : nullptr;
        // Each time the field takes the player out of a battle, however it ended.
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        if (field && field->IsBattleNowOrWill()) {
            if (battle) *fighting = battle->Index();
        } else if (*fighting != 0) {
            fmt::print("battle {} over\n", std::exchange(*fighting, 0));
            std::fflush(stdout);
        }
        const bool wasPlaying = std::exchange(*playing, stage && stage->IsBattleLog());
        // The victory's turn ends on the result screen; what the game server gave follows it.
        const bool won = stage && stage->m_resultInfo && stage->m_resultInfo != *result;
        if (battle && battle->GetBattleCharaDataFromID(PhotonView_MultiPlay::PlayerID()) &&
            ((wasPlaying && !*playing) || won))
            PrintTurn(*battle);
        if (won) {
            *result = stage->m_resultInfo;
            std::string drops;
            for (const Ref<DropItemInfo>& drop : (*result)->DR)
                if (drop) drops += fmt::format(" {}", drop->ID);
            fmt::print("battle result exp {} ether {} drops{}\n", (*result)->EXP, (*result)->AET, drops);
            std::fflush(stdout);
        }
    });
}

void Dump(Player&, const ScriptLine&) {
    fmt::print("{}", UiDriver::Dump());
    std::fflush(stdout);
}

// Read by the play-through's driver before the sandbox starts.
void BeforeStart(Player&, const ScriptLine&) {}

constexpr PlayStep kSteps[] = {
    {"wait", "TARGET [SECONDS]", Wait, "wait for a visible label's text (* for any text) or an active object's name"},
    {"reads", "NAME TEXT [SECONDS]", Reads,
     "wait until a visible label of the object with that name, or one inside it, has the text: a value that other "
     "labels may show too"},
    {"gone", "TARGET [SECONDS]", Gone, "wait until that is no longer there"},
    {"tap", "TARGET [SECONDS]", Tap, "touch it once it is within reach and at rest; X,Y is a point"},
    {"untouchable", "TARGET [SECONDS]", Untouchable,
     "wait until that is shown, and fail if a tap reaches it within a second"},
    {"walk", "X Z [SECONDS]", Walk,
     "tap the ground on the way to that point of the map area once it takes a touch, until the avatar stands there"},
    {"hold", "TARGET [SECONDS]", Hold, "keep a finger on it, for one second unless told otherwise"},
    {"drag", "TARGET DX DY [SECONDS]", Drag, "drag from it by that many design units, y up"},
    {"fling", "TARGET DX DY", Fling, "the same, letting go at full speed"},
    {"type", "TEXT", Type, "type into the field that has the focus; \\n is the return key"},
    {"erase", "COUNT", Erase, "press the backspace key"},
    {"back", "", Back, "press the back key"},
    {"monkey", "FRAMES SEED", Monkey, "touch and type at random"},
    {"home", "", Home, "get home from anywhere, agreeing to everything and backing out of the rest"},
    {"screen", "WIDTH HEIGHT", ResizeScreen, "give the display that size"},
    {"shot", "FILE", Shot, "save this frame as a PNG file"},
    {"dump", "", Dump, "print the visible labels and what can be tapped"},
    {"drawn", "NAME [SECONDS]", Drawn,
     "wait until an object of the world with that name (NAME* for any whose name begins so) is drawn"},
    {"undrawn", "NAME [SECONDS]", Undrawn, "wait until such an object is there, and nothing of it is drawn"},
    {"absent", "NAME SECONDS", Absent,
     "stand that long, failing if an object of the world of that name is drawn or this player meets an enemy"},
    {"moved", "NAME [SECONDS]", Moved,
     "wait until that object of the world stands, turns or is scaled otherwise than when the step began"},
    {"carries", "NAME COMPONENT [SECONDS]", Carries,
     "wait until an object of the world with that name (NAME* for any whose name begins so) carries a component of "
     "that kind"},
    {"swung", "NAME [SECONDS]", Swung,
     "wait until that object of the world stands or turns otherwise against its parent than when the step began"},
    {"sound", "NAME [SECONDS]", Sound, "wait until a sound of that name (NAME* for any whose name begins so) plays"},
    {"echo", "NAME [SECONDS]", Echo, "wait until a sound of that name plays with its reverb and echo on"},
    {"heard", "NAME [SECONDS]", Heard,
     "wait until a sound of that name plays as loud as its distance from the player lets it"},
    {"walkto", "NAME [SECONDS]", WalkTo,
     "tap the ground along the way to that object of the world (NAME* for any whose name begins so) until the avatar "
     "is there, or the field stops it or takes it to another stage"},
    {"walkthrough", "NAME [SECONDS]", WalkThrough,
     "walkto, fighting out each battle met on the way and walking on once the field lets the avatar move"},
    {"walkable", "[SECONDS]", Walkable, "wait until the map area is on the screen and the field lets the avatar walk"},
    {"frames", "COUNT", Frames, "let that many frames pass"},
    {"seconds", "SECONDS", Seconds, "let that much time pass"},
    {"days", "COUNT", Days, "move the calendar that many days on at once, for the game and the sandbox"},
    {"scene", "NAME [SECONDS]", Scene, "wait until that scene is loaded"},
    {"preference", "KEY VALUE", Preference, "set a preference to an integer, or else to a text"},
    {"realtime", "", RealTime, "from now on let each frame take its length in real time, as shared rooms need"},
    {"together", "NAME [SECONDS]", Together,
     "print that this player has come to NAME and wait until the test that runs the clients lets them all go on"},
    {"players", "COUNT [SECONDS]", Players, "wait until the room has that many active players, each with its index"},
    {"records", "COUNT [SECONDS]", Records, "wait until this client holds the records of that many active players"},
    {"master", "[SECONDS]", Master, "wait until a player who is still in the room is its master"},
    {"avatars", "COUNT [SECONDS]", Avatars,
     "wait until that many other players' avatars stand where their records say"},
    {"bars", "COUNT [SECONDS]", Bars,
     "wait until the list at the side shows a bar for that many active players, each named as its record says, and "
     "print how long that took"},
    {"plates", "COUNT [SECONDS]", Plates,
     "wait until that many other players' plates stand over their heads, with a bar at the side for each player"},
    {"rejoined", "[SECONDS]", Rejoined,
     "wait until the room connection has dropped and this player is in a room again, and print its number"},
    {"unleaving", "[SECONDS]", NoneLeaving, "wait until no player of the room is taken for gone"},
    {"battle", "COUNT [SECONDS]", Battle, "wait until this player fights a battle with that many players in it"},
    {"ownparty", "[SECONDS]", OwnParty,
     "wait until each member of this player's own party stands on its battle's stage with its body and its plate"},
    {"holdbattle", "COUNT [SECONDS]", HoldBattle,
     "hold this player's battle before its next turn until that many players fight in it, each caught up"},
    {"pausebattle", "[SECONDS]", PauseBattle, "hold this player's battle before its next turn until lastblow"},
    {"heldturn", "[SECONDS]", HeldTurn,
     "wait until the master has written a turn that this player's battle, paused, holds before playing it"},
    {"lastblow", "[SECONDS]", LastBlow,
     "leave each enemy of this player's held battle one point of life, let the battle go on, and wait until the "
     "master has written the turn in which the last one falls"},
    {"mute", "", Mute, "from now on let what this player sends to the room wait, until unmute"},
    {"unmute", "", Unmute, "send what waited, in its order, and all from now on at once"},
    {"otherbattle", "[SECONDS]", OtherBattle, "wait until this client knows of another player's battle under way"},
    {"otherbattleover", "[SECONDS]", OtherBattleOver,
     "wait until this client knows of no other player's battle under way"},
    {"dust", "[SECONDS]", Dust,
     "wait until another player's battle under way shows its dust on this player's field, where that player stands"},
    {"otherenemies", "COUNT [SECONDS]", OtherEnemies,
     "wait until another player's battle under way has at most that many enemies standing"},
    {"walktobattle", "[SECONDS]", WalkToBattle, "walk up to the player who fights that battle, until the field stops"},
    {"meet", "[SECONDS]", Meet,
     "walk into the room's shared enemy on this floor until this player's battle against it opens"},
    {"beaten", "[SECONDS]", Beaten,
     "wait until the enemy of another player's battle under way is beaten and gone from this player's field"},
    {"escape", "[SECONDS]", Escape, "tap the escape button once its gauge has emptied"},
    {"leavebattle", "[SECONDS]", LeaveBattle,
     "escape as above, unless this player's battle has ended meanwhile, as another player's escape can end it"},
    {"claim", "[SECONDS]", Claim,
     "walk into the room's shared enemy once another player stands by it too and the test has let every player on "
     "(files near and held), hearing nothing from the room until this player has claimed it; print the claim and the "
     "room's answer, and join the winner's battle when it lost"},
    {"reserve", "[SECONDS]", Reserve,
     "tap a skill of this player's members once its gauge is full, print it, and wait until it is served"},
    {"battlewatch", "", BattleWatch, "from now on print each turn's log and combatants, for comparing clients"},
    {"dungeon", "ID FLOOR", EnterDungeon, "go down to that floor of a dungeon, as its entrance does"},
    {"stairs", "", Stairs, "reach the floor's stair down, which asks whether to go down"},
    {"floorwith", "COUNT [SECONDS]", FloorWith,
     "wait until this player stands on a built floor of a dungeon with that many players of the room, itself included"},
    {"floor", "NAME", FloorReport,
     "print the floor this player stands on under that name: its seed, layout and enemies, for a test that compares "
     "clients"},
    {"seeds", "NAME", SeedReport,
     "print the seeds that this client holds for the floors of this player's dungeon under that name, for a test that "
     "compares clients"},
    {"report", "NAME", Report,
     "print the room's shared enemies, players' records, clock, chat and the room object's costs under that name, for "
     "a test that compares clients"},
    {"coop", "", CoopReport,
     "print the co-op syntheses that this client holds, for a test that checks the server's books"},
    {"told", "TEXT", Told, "print whether a message with the text stands on the screen, and close it when it does"},
    {"released", "[SECONDS]", Released,
     "wait until this client holds an executed gimmick, and every executed one is held by nobody"},
    {"chat", "TEXT [SECONDS]", Chat, "wait until one line of the room's chat ends with the text; two fail"},
    {"background", "", Background, "switch to another application and come back"},
    {"restart", "", nullptr, "quit the game and start it again on the same device"},
    {"tutorials", "none|field|later|all", BeforeStart,
     "where the sandbox's new players start in the tutorial, read before anything runs; later leaves the lessons of "
     "the later unlocks to come, with the alchemy at the forge's level; all when a script says nothing"},
    {"story", "CHAPTER", BeforeStart,
     "the last main chapter that the sandbox's new players have cleared, read before anything runs; 0 when a script "
     "says nothing"},
    {"enemies", "LEVEL", BeforeStart,
     "the lowest level at which the sandbox draws enemies, read before anything runs; the content's levels when a "
     "script says nothing"},
    {"device", "NAME", nullptr, "quit and go on with that device, empty at first; a script starts on `first`"},
    {"include", "FILE", nullptr, "the steps of another file, found from this one's folder"},
};

}  // namespace

std::span<const PlayStep> AllSteps() {
    return kSteps;
}

const PlayStep* FindStep(std::string_view name) {
    const auto found = std::ranges::find(kSteps, name, &PlayStep::name);
    return found == std::end(kSteps) ? nullptr : found;
}
