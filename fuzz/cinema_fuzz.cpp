// Any text as a battle cinema that came with the assets, played for a second and a half of frames in the booted game,
// and for every other input on the stage of FuzzBattle with its members named as a battle's log names them: whatever
// it says, no frame takes longer than the game may spend on one, and nothing faults.
#include <filesystem>
#include <string>

#include "engine/base/files.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "fuzz/fuzz_battle.h"
#include "fuzz/fuzz_support.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/scripts/cinema/cinema_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 45;
// The built-in content is read again from time to time, which forgets the cinemas written so far.
constexpr int kCinemasPerReading = 500;
constexpr const char* kOwnFolder = "Cinema/Direction/Others";

// The built-in content, with a folder of the fuzzer's own where the game looks for a cinema that no bundle holds:
// links to the real files, and the cinemas that it writes beside them.
fs::path MirrorOfBuiltIn() {
    static TemporaryFolder mirror;
    fs::path from = Files::ContentFolder() / "builtin", to = mirror.Path();
    const auto link = [&](const fs::path& skipped) {
        fs::create_directories(to);
        if (!fs::exists(from)) return;
        for (const fs::directory_entry& entry : fs::directory_iterator(from))
            if (entry.path().filename() != skipped) fs::create_symlink(entry.path(), to / entry.path().filename());
    };
    for (const fs::path& step : fs::path(kOwnFolder)) {
        link(step);
        from /= step;
        to /= step;
    }
    link({});
    return mirror.Path();
}

// The cinema as the packer writes it: its script as a block of text.
std::string AsFile(std::string_view script) {
    std::string yaml = "script: |\n";
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        yaml += "  ";
        yaml += script.substr(start, end - start);
        yaml += '\n';
        start = end + 1;
    }
    return yaml;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::BootGame();
    // What the fuzzer sets up is done before the input's time starts: the file, and the battle of every other input.
    const bool inBattle = size > 0 && data[0] % 2 == 1;
    const std::string_view script =
        size > 0 ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string_view();
    static const fs::path mirror = MirrorOfBuiltIn();
    static int count = 0;
    if (count % kCinemasPerReading == 0) Resources::SetFolder(mirror.string());
    // Each under a name of its own, as a cinema read once is kept.
    const std::string name = "Fuzz" + std::to_string(count++);
    const fs::path file = mirror / kOwnFolder / (name + ".yaml");
    if (Files::Write(file, AsFile(script))) return 0;
    const Handle<Game_BattleArea_MultiPlay> battle = inBattle ? FuzzBattle::Start() : nullptr;

    FuzzInput input(data, size);
    const Handle<SceneObject> stage = battle ? battle->Object() : SceneObject::Create("Stage");
    const Handle<CinemaManager> cinema = CinemaManager::Create(stage);
    cinema->SetRegister("@ActionMember0", std::to_string(FuzzBattle::kFirstMember));
    cinema->SetRegister("@TargetCount", "1");
    cinema->SetRegister("@TargetMember0", std::to_string(FuzzBattle::kFirstEnemy));
    cinema->Init(name, nullptr, nullptr);
    for (int frame = 0; frame < kFrames && cinema; ++frame) input.Step();
    if (battle)
        FuzzBattle::End(battle);
    else
        Destroy(stage);
    input.Step();
    fs::remove(file);
    return 0;
}
