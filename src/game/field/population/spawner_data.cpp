/*
 * Reads the text of a spawn list into rows and later tells whether a row's visibility rule holds.
 * Parse checks a line step by step, reports problems with the list's name and line number, and
 * either drops the line or fills a new SpawnerData from it. TestControl picks a question by
 * ctrlKind and puts it to GameStateManager with the ids in ctrlFlag. The answer stays in isUnlock,
 * which the row repeats while isUpdateControl is off.
 */
#include "game/field/population/spawner_data.h"

#include <fmt/format.h>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/population/spawner_option.h"
#include "game/quests/quest_kinds.h"

namespace {

constexpr int kColumns = 10;
// Lines shorter than this are no rows.
constexpr size_t kShortestRow = 8;
// The text holds positions ten times enlarged, so 125 there becomes 12.5.
constexpr float kPosScale = 10;

// A signed decimal integer, white space around it allowed; anything else reads as 0.
int ReadInt(std::string_view field, bool* ok = nullptr) {
    // A blank field counts as a proper 0, so only text that is neither blank nor a number sets ok
    // to false.
    const std::optional<int> value = Parse::Int(field);
    if (ok) *ok = value || Strings::IsBlank(field);
    return value.value_or(0);
}

void Report(std::string_view listName, int line, std::string_view why) {
    Log::Problem(fmt::format("spawn list {} line {}: {}", listName, line, why));
}

}  // namespace

// Area 1, stage 2 ends in SpawnList_01_002, and in SpawnList_01_002_Dun for a dungeon.
std::string SpawnerData::GetSpawnTextAssetPath(int areaId, int stageId, bool dungeon) {
    return fmt::format("Game/Field/MapArea/Data/SpawnList_{:02}_{:03}{}", areaId, stageId, dungeon ? "_Dun" : "");
}

List<Ref<SpawnerData>> SpawnerData::Parse(std::string_view text, std::string_view listName) {
    auto rows = List<Ref<SpawnerData>>::Empty();
    const std::vector<std::string> lines = Strings::Split(text, '\n');
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        const int lineNo = static_cast<int>(index) + 1;
        if (line.empty() || Strings::IsBlank(line)) continue;
        if (line.size() < kShortestRow) {
            Report(listName, lineNo, "too short for a row");
            continue;
        }
        if (line.find(',') == std::string::npos) {
            Report(listName, lineNo, "no columns");
            continue;
        }
        // The line has a comma here, hence at least two fields, and the eight added commas bring
        // it to ten, so fields[9] exists however many columns were left out at the end.
        const std::vector<std::string> fields = Strings::Split(line + ",,,,,,,,", ',');
        if (fields[0].empty()) {
            Report(listName, lineNo, "no position number");
            continue;
        }
        int values[kColumns]{};
        bool numbersOk = true;
        for (int i = 0; i < kColumns - 1; ++i) {
            bool ok = true;
            // Column 8 is a backslash list, not one number, and is taken apart below.
            if (i != 8) values[i] = ReadInt(fields[i], &ok);
            numbersOk = numbersOk && ok;
        }
        if (values[0] < 1) {
            Report(listName, lineNo, "position number below 1");
            continue;
        }
        if (!numbersOk) Report(listName, lineNo, "a number that does not parse reads as 0");
        if (values[1] < 0 || values[1] >= static_cast<int>(eSpawnerKind::EnumMax))
            Report(listName, lineNo, fmt::format("kind {} is unknown; the row places nothing", values[1]));

        // Option text that does not fit its kind drops the row, whereas an unknown kind or a bad
        // number is only reported and the row is kept.
        if (const std::string why = SpawnerOption::Problem(values[1], fields[9]); !why.empty()) {
            Report(listName, lineNo, why);
            continue;
        }
        const auto row = MakeRef<SpawnerData>();
        row->pos = values[0];
        row->makeKind = static_cast<eSpawnerKind>(values[1]);
        row->makePos = Vec3(values[2], values[3], values[4]) / kPosScale;
        row->makeRot = Vec3(values[5], values[6], values[7]);
        row->optionData = fields[9];
        // The parts are the rule's kind, its action, then any number of ids: 3\1\12\15 is
        // QuestOrder, Appear and the ids 12 and 15.
        const std::vector<std::string> control = Strings::Split(fields[8], '\\');
        if (!control.empty()) row->ctrlKind = static_cast<eSpawnControlKind>(ReadInt(control[0]));
        if (control.size() > 1) row->ctrlExec = static_cast<eSpawnControlExec>(ReadInt(control[1]));
        for (size_t i = 2; i < control.size(); ++i) row->ctrlFlag.Add(ReadInt(control[i]));
        rows.Add(row);
    }
    return rows;
}

// With updates off this gives the last answer, or true when nothing has been asked yet.
bool SpawnerData::IsUnlockArea() {
    if (!isUpdateControl) return isUnlock;
    isUnlock = GameStateManager::Instance()->IsUnlockArea(ctrlFlag);
    return isUnlock;
}

bool SpawnerData::IsQuestStatus(EQuestSTT stt) {
    if (!isUpdateControl) return isUnlock;
    isUnlock = GameStateManager::Instance()->IsQuestStatus(ctrlFlag, stt);
    return isUnlock;
}

// Tells only whether the condition holds; ctrlExec, the action to take on it, is not looked at. A
// row without a rule gives false and leaves isUnlock unchanged.
bool SpawnerData::TestControl() {
    switch (ctrlKind) {
        case eSpawnControlKind::QuestOrder: return IsQuestStatus(EQuestSTT::Ordering);
        case eSpawnControlKind::QuestClear: return IsQuestStatus(EQuestSTT::Acheive);
        case eSpawnControlKind::AreaUnlock: return IsUnlockArea();
        default: return false;
    }
}

bool SpawnerData::IsSyncGimmick() const {
    return makeKind == eSpawnerKind::Gimmick || makeKind == eSpawnerKind::WindObject;
}

bool SpawnerData::IsPrefabGimmick() const {
    switch (makeKind) {
        case eSpawnerKind::Prefab:
        case eSpawnerKind::Gimmick:
        case eSpawnerKind::LocalGimmick:
        case eSpawnerKind::WindObject:
        case eSpawnerKind::SuperFairyCircle: return true;
        default: return false;
    }
}
