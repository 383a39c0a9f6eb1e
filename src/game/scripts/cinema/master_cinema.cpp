/*
 * Turns the text of a cinema script into sections of numbered commands. Compile cuts the script
 * into lines, SplitLine cuts each line into a word and its arguments, and the ValueList
 * constructor looks the word up in the keyword table to get its number. Section headers open a new
 * Method and the lines after them are collected there until the matching end. MasterCinema runs
 * this once, on the first request for its sections, and keeps the result. The keyword table and
 * ECinemaCommand must stay in the same order, because a number is nothing but a table index plus
 * one.
 */
#include "game/scripts/cinema/master_cinema.h"

#include <fmt/format.h>

#include "engine/animation/clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace {

// clang-format off
constexpr std::string_view kWords[kCinemaCommandCount] = {
    "●Main",
    "●Call",
    "●Task",
    "●If",
    "●Loop",
    "●End",
    "■AnimeCameraEnd",
    "■AnimeCameraStart",
    "■BattleActionMember",
    "■BattleActionMemberWeapon",
    "■BattleBG",
    "■BattleBossMember",
    "■BattleCameraFOV",
    "■BattleCameraRepositionNow",
    "■BattleCameraShake",
    "■BattleCameraUpdateOff",
    "■BattleCameraUpdateOn",
    "■BattleCoveredMember",
    "■BattleCoveredNum",
    "■BattleCoverMember",
    "■BattleDamageProcess",
    "■BattleDamageProcessPursuit",
    "■BattleDamageResult",
    "■BattleMemberDispOff",
    "■BattleMemberDispOffAll",
    "■BattleMemberDispOn",
    "■BattleMemberDispOnAll",
    "■BattleMemberFace",
    "■BattleMemberHUDOff",
    "■BattleMemberHUDOffAll",
    "■BattleMemberHUDOn",
    "■BattleMemberHUDOnAll",
    "■BattleMemberIdle",
    "■BattleMemberIdleQueued",
    "■BattleMemberLockOff",
    "■BattleMemberLockOffAll",
    "■BattleMemberLockOn",
    "■BattleMemberWeaponOff",
    "■BattleMemberWeaponOn",
    "■BattleRecoveryProcess",
    "■BattleReviveProcess",
    "■BattleTargetCount",
    "■BattleTargetDamage",
    "■BattleTargetMember",
    "■BattleUIDispOff",
    "■BattleUIDispOn",
    "■BossName",
    "■Call",
    "■CameraMotionBlurOff",
    "■CameraMotionBlurOn",
    "■CinemaPlay",
    "■DisplayOff",
    "■DisplayOn",
    "■EffectPlay",
    "■EscapeEnemy",
    "■EscapeEnemyProcess",
    "■EscapeGuest",
    "■Finish",
    "■Include",
    "■JoinEnemy",
    "■NormalAttack_DamageDelete",
    "■ObjectAddPosition",
    "■ObjectAnimationLoad",
    "■ObjectAnimationPlay",
    "■ObjectAnimationWait",
    "■ObjectAnimationWaitTime",
    "■ObjectAnimationWaitPlay",
    "■ObjectAnimeCameraLock",
    "■ObjectBusyOff",
    "■ObjectBusyOn",
    "■ObjectBusyWait",
    "■ObjectCreate",
    "■ObjectChildrenDispOff",
    "■ObjectChildrenDispOn",
    "■ObjectDispOff",
    "■ObjectDispOffScale",
    "■ObjectDispOn",
    "■ObjectDispOnScale",
    "■ObjectFree",
    "■ObjectLink",
    "■ObjectLoad",
    "■ObjectLookAt",
    "■ObjectLookAtLink",
    "■ObjectLookAtLock",
    "■ObjectMoveTo",
    "■ObjectMoveToCover",
    "■ObjectMoveWait",
    "■ObjectMoveToZero",
    "■ObjectParallelMoveTo",
    "■ObjectPositionLock",
    "■ObjectPositionRemove",
    "■ObjectRotationTo",
    "■ObjectRotationRemove",
    "■Pursuit",
    "■SEPlay",
    "■SkillStart",
    "■StateIcon",
    "■Steal",
    "■StrategyChange",
    "■Task",
    "■TimeScale",
    "■TimeScaleOff",
    "■TimeScaleOn",
    "■UIInformation",
    "■UISkillNameEnemyOff",
    "■UISkillNameEnemyOn",
    "■UISkillNameOff",
    "■UISkillNameOn",
    "■WaitTime",
    "■BattleMultiDamageProcess",
    "■IsRevive",
    "■BattleSPRecoveryProcess",
    "■VoicePlay",
    "■BattleMemberShieldOff",
    "■BattleMemberShieldOn",
    "■ItemEffect",
    "■ItemEffectCount",
    "■CinemaTelop",
    "■BattleSPDamageProcess",
    "■EffectSerif",
    "■BattleStateDamageProcess",
};
// clang-format on

constexpr std::string_view kBlank = " \t\r";

// The result is a view into `text`, so it lives only as long as that text does. Carriage returns
// count as blank, which lets scripts with Windows line endings compile alike.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    // Text of blanks alone must return here, since substr throws when given npos as its start.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// The word and its arguments; runs of tabs count as one.
List<std::string> SplitLine(std::string_view line) {
    auto fields = List<std::string>::Empty();
    std::size_t start = 0;
    // The bound includes size() so that a last field without a tab after it is still taken; start
    // then becomes size() + 1 and the loop ends.
    while (start <= line.size()) {
        std::size_t end = line.find('\t', start);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view field = Trim(line.substr(start, end - start));
        // Empty fields are dropped, so "■SEPlay", two tabs and "3" give two fields. An argument
        // therefore cannot be left blank to keep a place: the ones after it would move forward.
        if (!field.empty()) fields.Add(std::string(field));
        start = end + 1;
    }
    return fields;
}

// Only the ● forms of Call and Task open a section; ■Call and ■Task are ordinary commands and fall
// to None, as do ●If, ●Loop, ●End and unknown words.
eMethodType SectionOf(ECinemaCommand command) {
    switch (command) {
        case ECinemaCommand::eMAIN_CIRCLE: return eMethodType::Main;
        case ECinemaCommand::eCALL_CIRCLE: return eMethodType::Call;
        case ECinemaCommand::eTASK_CIRCLE: return eMethodType::Task;
        case ECinemaCommand::eINCLUDE: return eMethodType::Include;
        default: return eMethodType::None;
    }
}

}  // namespace

namespace CinemaText {

const List<std::string_view>& Keywords() {
    // Built on the first call and kept for the life of the program, so the returned reference and
    // the views into the constant table stay valid.
    static const List<std::string_view> words = [] {
        auto all = List<std::string_view>::Empty();
        for (const std::string_view word : kWords) all.Add(word);
        return all;
    }();
    return words;
}

// Needs an exact match, mark included. "●Main" gives 0 and "■AnimeCameraEnd" gives 6, which become
// commands 1 and 7.
int Find(std::string_view word) {
    for (int i = 0; i < kCinemaCommandCount; ++i)
        if (kWords[i] == word) return i;
    return -1;
}

List<Method> Compile(std::string_view path, std::string_view script) {
    auto methods = List<Method>::Empty();
    int open = -1;  // the section that takes the next lines
    int depth = 0;  // of ●If and ●Loop blocks inside it
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        const std::string_view line = Trim(script.substr(start, end - start));
        start = end + 1;
        // Counted before blank lines and notes are passed over, so the logged numbers agree with
        // the script as written.
        ++lineNumber;
        if (line.empty() || line.starts_with("//")) continue;

        const List<std::string> fields = SplitLine(line);
        // The -1 keeps the effect and sound indexes as they are written.
        Cinema::ValueList command(fields, -1);
        command.sourceLine = lineNumber;
        if (command.Number() == 0) {
            Log::Problem(fmt::format("{}:{}: {}の定義が存在しません", path, lineNumber, fields[0]));
        }
        const eMethodType section = SectionOf(command.Command);
        // Headers count only outside blocks. While an ●If or ●Loop is open, a header word is
        // stored as an ordinary line of the current section, so a missing ●End draws the following
        // sections into it.
        if (depth == 0 && section != eMethodType::None) {
            std::string name = section == eMethodType::Main ? "Main" : command.ArgList.At(0);
            // The path makes names distinct between cinemas: "●Call" with argument Hit in cinema
            // a/b becomes "a/b/Hit".
            methods.Add(Method(section, fmt::format("{}/{}", path, name)));
            methods[methods.size() - 1].commandList.Add(command);
            // An include is a section of its one line, and leaves the section it stands in open.
            if (section != eMethodType::Include) open = methods.Count() - 1;
            continue;
        }
        if (open < 0) {
            Log::Problem(fmt::format("{}:{}: {} stands outside any section", path, lineNumber, fields[0]));
            continue;
        }
        // The ●End lines are stored too, both those of blocks and the section's own.
        methods[open].commandList.Add(command);
        if (command.Command == ECinemaCommand::eIF_CIRCLE || command.Command == ECinemaCommand::eLOOP_CIRCLE) {
            ++depth;
        } else if (command.Command == ECinemaCommand::eEND_CIRCLE) {
            // In ●Main, ●If, ●End, ●End the depth goes 0, 1, 0, and the second ●End finds it at 0
            // and closes the section. Lines after that are logged and dropped until another header
            // comes.
            if (depth == 0)
                open = -1;  // the section's own end
            else
                --depth;
        }
    }
    // The sections are returned even so, with the unclosed block as it stands.
    if (depth > 0) Log::Problem(fmt::format("{}: a block is not closed at the end of the script", path));
    return methods;
}

}  // namespace CinemaText

// An empty line or an unknown word leaves Command at 0 and ArgList empty, so the arguments of an
// unknown word are not kept.
Cinema::ValueList::ValueList(const List<std::string>& array, int number) {
    if (array.empty()) {
        Log::Info("の定義が存在しません");
        return;
    }
    const int index = CinemaText::Find(array[0]);
    if (index < 0) {
        Log::Info("{}の定義が存在しません", array[0]);
        return;
    }
    Command = static_cast<ECinemaCommand>(index + 1);
    List<std::string> words = array;
    if (number >= 0) {
        // Position 0 is the word itself, so words[2] is the second argument of ■EffectPlay and
        // words[1] the first of ■SEPlay. Only an index that was written is replaced: ■EffectPlay
        // with Fx and 0 and a `number` of 3 yields Fx and 3.
        if (Command == ECinemaCommand::eEFFECTPLAY && words.size() > 2) words[2] = std::to_string(number);
        if (Command == ECinemaCommand::eSEPLAY && words.size() > 1) words[1] = std::to_string(number);
    }
    for (std::size_t i = 1; i < words.size(); ++i) ArgList.Add(words[i]);
}

// Only the first call compiles, and its path is the one built into the section names; later calls
// return the same list whatever path they give. A script changed afterwards is not compiled again.
const List<Method>& MasterCinema::methodList(std::string_view path) {
    if (!m_compiled) {
        m_compiled = true;
        m_methods = CinemaText::Compile(path, script);
    }
    return m_methods;
}

Ref<MasterCinema> MasterCinema::FromScript(std::string_view path, std::string_view text) {
    auto cinema = MakeRef<MasterCinema>();
    cinema->script = std::string(text);
    // Compiled at once so that the names carry this path, rather than that of whoever first asks
    // for the sections.
    cinema->methodList(path);
    return cinema;
}
