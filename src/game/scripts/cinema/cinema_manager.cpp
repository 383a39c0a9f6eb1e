/*
 * Turns a cinema's name into assets and plays its script as a tree of coroutines. Init looks the
 * name up and starts PlayMain, which flattens the sections of the cinema and its includes into one
 * list, binds the arguments to registers and runs Main through PlayCommand. PlayCommand reads a
 * section line by line and hands each command to its handler; handlers steer by moving the run's
 * section or by starting further runs. Registers carry values between lines, so a caller's own
 * must be set before Init. A budget shared with nested cinemas limits lines, runs and objects.
 */
#include "game/scripts/cinema/cinema_manager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/animation/clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/scripts/cinema/cinema_battle.h"
#include "game/scripts/cinema/cinema_commands.h"

COMPONENT(CinemaManager, UIBase)

namespace {

// The order matters: hits are listed in this order, and FindCinema takes the third entry as the
// one that decides whether the built-in folder is tried.
constexpr const char* kFolders[] = {"Direction/Others/", "Direction/Skill/", "Direction/Item/"};
constexpr const char* kBuiltInFolder = "Cinema/Direction/Others/";
// An include that names this register takes its cinema from the register's text, so the caller can
// choose the include at run time.
constexpr const char* kIncludeRegister = "@IncludeCinema";

// The text of a value; nothing for a value that has none.
std::optional<std::string> TextOf(const CinemaValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<int>(&value)) return std::to_string(*number);
    if (const auto* number = std::get_if<float>(&value)) return Format::Number(*number);
    // GetRegisterBool reads a truth back by parsing this text.
    if (const auto* flag = std::get_if<bool>(&value)) return std::string(*flag ? "True" : "False");
    return std::nullopt;
}

}  // namespace

// Unlike Play, this takes over nothing from a cinema above it: nesting starts at 0 and the budget
// is its own.
Handle<CinemaManager> CinemaManager::Create(Handle<SceneObject> parent) {
    return SceneObject::Create("CinemaManager", parent)->Add<CinemaManager>();
}

Handle<CinemaManager> CinemaManager::Play(Handle<SceneObject> parent, std::string path, List<CinemaValue> list,
                                          Callback<Handle<CinemaManager>> didEnd) {
    const Handle<CinemaManager> manager = SceneObject::Create(path, parent)->Add<CinemaManager>();
    // The depth and budget must be in place before Init, which tests the depth and starts the
    // routine that spends the budget. The search starts at the parent, so the new manager cannot
    // find itself. An outer cinema at depth 2 gives 3 here, and both then draw on the same counts.
    if (const Handle<CinemaManager> outer = parent ? parent->GetInParents<CinemaManager>(Inactive::Include) : nullptr) {
        manager->m_nesting = outer->m_nesting + 1;
        manager->m_budget = outer->m_budget;
    }
    manager->Init(std::move(path), std::move(list), std::move(didEnd));
    return manager;
}

void CinemaManager::Init(std::string path, List<CinemaValue> list, Callback<Handle<CinemaManager>> didEnd) {
    m_path = std::move(path);
    m_list = std::move(list);
    m_cinemaMasterList.clear();
    m_cinemaPathList.clear();
    // Depth 16 still plays and 17 is refused.
    const bool tooDeep = m_nesting > kDeepestNesting;
    if (tooDeep) Log::Problem(fmt::format("{}: cinemas play one another too deeply; this one is left out", m_path));
    if (tooDeep || FindCinema(m_path) == 0) {
        if (!tooDeep) Log::Problem(fmt::format("***CinemaLoadError:{}", m_path));
        // On failure the callback runs inside Init, so with Play it comes before the caller has
        // the returned handle. It goes before Destroy because it is handed this manager.
        if (didEnd) didEnd(this);
        Destroy(Object());
        return;
    }
    StartRoutine(PlayMain(std::move(didEnd)));
}

// One name can hit in several folders and every hit is kept, so the result may exceed 1. The
// built-in folder is tried unless the item folder gave an object, even when the other two folders
// had hits: a cinema found under Others and Skill but not Item can still gain a third entry.
int CinemaManager::FindCinema(const std::string& name) {
    const int before = m_cinemaMasterList.Count();
    bool itemFound = false;
    for (const char* folder : kFolders) {
        const std::string path = folder + name;
        const List<BundleObject> objects = AssetBundleManager::IsLoad(path) ? AssetBundleManager::Get(path) : nullptr;
        const Ref<MasterCinema> cinema = objects.empty() ? nullptr : objects[0].As<MasterCinema>();
        if (folder == kFolders[2]) itemFound = !objects.empty() && objects[0];
        if (!cinema) continue;
        m_cinemaMasterList.Add(cinema);
        m_cinemaPathList.Add(path);
    }
    if (!itemFound) {
        const std::string path = kBuiltInFolder + name;
        if (const Ref<MasterCinema> cinema = Resources::Load<MasterCinema>(path)) {
            m_cinemaMasterList.Add(cinema);
            m_cinemaPathList.Add(path);
        }
    }
    return m_cinemaMasterList.Count() - before;
}

void CinemaManager::ConvertText2CommandLine(const List<Method>* list, int depth) {
    // A cinema's own sections go in before those of its includes. Searches take the first match,
    // so a section here overrides an included one of the same type and name, Main among them.
    for (const Method& method : *list)
        if (method.type != eMethodType::Include) m_methodList.Add(&method);
    for (const Method& method : *list) {
        if (method.type != eMethodType::Include || method.commandList.empty()) continue;
        std::string name = method.commandList[0].ArgList.At(0);
        if (name == kIncludeRegister) name = GetRegisterString(kIncludeRegister);
        if (depth >= kDeepestNesting) {
            Log::Problem(fmt::format("{}: includes go too deep at {}; an include cycle?", m_path, name));
            continue;
        }
        // Counted before the lookup, so a cinema that is not found uses up a place too. Counting
        // goes on past the limit, which lets the 65th include alone write the note.
        if (++m_includes > kMostIncludes) {
            if (m_includes == kMostIncludes + 1)
                Log::Problem(fmt::format("{}: includes more than {} cinemas; {} and later ones are left out", m_path,
                                         kMostIncludes, name));
            continue;
        }
        if (FindCinema(name) == 0) continue;
        // When the name hit in several folders, the last hit supplies the sections; for the cinema
        // itself PlayMain reads the first.
        const int last = m_cinemaMasterList.Count() - 1;
        ConvertText2CommandLine(&m_cinemaMasterList[last]->methodList(m_cinemaPathList[last]), depth + 1);
    }
}

Routine CinemaManager::PlayMain(Callback<Handle<CinemaManager>> didEnd) {
    m_methodList.clear();
    ConvertText2CommandLine(&m_cinemaMasterList[0]->methodList(m_cinemaPathList[0]), 0);
    const Method* main = nullptr;
    for (const Method* method : m_methodList)
        if (method->type == eMethodType::Main) {
            main = method;
            break;
        }
    if (main) {
        if (!m_list.IsNull() && !main->commandList.empty()) {
            const List<std::string>& names = main->commandList[0].ArgList;
            // Main's first line names the registers that receive the arguments, pair by pair. With
            // names A, B and one value, only A is set; surplus values are dropped.
            for (std::size_t i = 0; i < names.size() && i < m_list.size(); ++i) SetRegister(names[i], m_list[i]);
        }
        co_await PlayCommand(main, 0, nullptr);
    }
    // Runs once Main has ended. A handle may be empty by now if its object went away during play.
    for (const Handle<SceneObject>& object : m_objectList) {
        if (!object) continue;
        object->SetActive(false);
        Destroy(object);
    }
    // Called before the manager is destroyed, so the listener can still read registers and the
    // recorded members.
    if (didEnd) didEnd(this);
    Destroy(Object());
    m_bFinish = true;
}

namespace {

// Counts a run for as long as its routine's frame exists.
class CountedRun {
public:
    // The count falls in the destructor, so a run that is stopped halfway gives its place back as
    // well. Holding the Ref keeps the budget alive for as long as the run needs it.
    explicit CountedRun(Ref<CinemaBudget> budget) : m_budget(std::move(budget)) { ++m_budget->runs; }
    CountedRun(const CountedRun&) = delete;
    CountedRun& operator=(const CountedRun&) = delete;
    ~CountedRun() { --m_budget->runs; }

private:
    Ref<CinemaBudget> m_budget;
};

// Takes one line of this frame's; false once they are spent.
bool TakeLine(CinemaBudget& budget) {
    // The first line asked for in a new frame clears the frame's count, whichever cinema asks.
    // After 1000 lines the next request fails until the frame number changes. The running total is
    // not cleared, since Loop measures differences in it.
    if (const int64_t frame = Time::FrameCount(); frame != budget.frame) {
        budget.frame = frame;
        budget.linesThisFrame = 0;
    }
    if (budget.linesThisFrame >= CinemaManager::kMostLinesInAFrame) return false;
    ++budget.linesThisFrame;
    ++budget.lines;
    return true;
}

// Blocks and called sections wait on runs of their own, which tell whether anything in them waited.
bool WaitsOnARun(int number) {
    // These commands can take frames merely because the line budget ran out inside them. Counting
    // that as a wait would keep a loop that never waits from being ended.
    return number == static_cast<int>(ECinemaCommand::eIF_CIRCLE) ||
           number == static_cast<int>(ECinemaCommand::eLOOP_CIRCLE) ||
           number == static_cast<int>(ECinemaCommand::eCALL);
}

}  // namespace

// The run lives in this coroutine's frame, and nested runs point back to it through caller. That
// holds because the caller waits for them to end; a task, whose starter moves on, is given no
// caller.
Routine CinemaManager::PlayCommand(const Method* method, int section, Callback<bool> callback, int depth,
                                   CinemaRun* caller) {
    const CountedRun counted(m_budget);
    CinemaRun run{method, section};
    run.depth = depth;
    run.caller = caller;
    while (run.section < method->commandList.Count()) {
        while (!TakeLine(*m_budget)) co_await NextFrame{};
        const Cinema::ValueList& line = method->commandList[run.section];
        run.line = run.section++;
        run.args = line.ArgList;
        const int number = line.Number();
        // Inner blocks are jumped over with their ends, so an end met here closes the block this
        // run plays.
        if (number == static_cast<int>(ECinemaCommand::eEND_CIRCLE)) break;
        if (number < 1 || number > kCinemaCommandCount) {
            Log::Info("Cinema Command Not Found:{}", number);
            continue;
        }
        const int64_t frame = Time::FrameCount();
        co_await RunCommand(&run);
        // A wait is passed up the whole chain, so that every loop around this line learns of it.
        if (!WaitsOnARun(number) && Time::FrameCount() != frame)
            for (CinemaRun* waiting = &run; waiting; waiting = waiting->caller) waiting->waited = true;
    }
    // Reached at the section's end and at a block's end alike; RunBlock waits until this has been
    // called.
    if (callback) callback(true);
}

// Only asks: the place is taken when PlayCommand begins. With 255 runs one more may start, with
// 256 none.
bool CinemaManager::MayStartRun(const CinemaRun& run) {
    if (m_budget->runs < kMostRuns) return true;
    if (!std::exchange(m_budget->toldOfRuns, true))
        Skip(run, fmt::format("would make more than {} runs at once; it and the like are left out", kMostRuns));
    return false;
}

// Unlike MayStartRun, a yes is charged at once, and nothing here gives it back when the object is
// destroyed.
bool CinemaManager::MayMakeObject(const CinemaRun& run) {
    if (m_budget->objects < kMostObjects) {
        ++m_budget->objects;
        return true;
    }
    if (!std::exchange(m_budget->toldOfObjects, true))
        Skip(run, fmt::format("would make more than {} objects; it and the like are left out", kMostObjects));
    return false;
}

Routine CinemaManager::RunCommand(CinemaRun* run) {
    const int number = run->method->commandList[run->line].Number();
    // PlayCommand has already checked that the number lies within the command range.
    co_await CinemaCommands::HandlerOf(number)(*this, run);
}

// A section is known by the first argument of its first line, not by the method's name field.
const Method* CinemaManager::GetSectionStartCommand(eMethodType type, const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const Method* method : m_methodList)
        if (method->type == type && !method->commandList.empty() && method->commandList[0].ArgList.At(0) == name)
            return method;
    return nullptr;
}

int CinemaManager::GetSectionEndCommand(const Method& method, int first) {
    // Counts the blocks it is inside rather than calling itself for each, which a script nested deeply enough would
    // take the stack from.
    const List<Cinema::ValueList>& lines = method.commandList;
    int open = 0;
    for (int i = first; i < lines.Count(); ++i) {
        const ECinemaCommand command = lines[i].Command;
        if (command == ECinemaCommand::eEND_CIRCLE && open-- == 0) return i + 1;
        if (command == ECinemaCommand::eIF_CIRCLE || command == ECinemaCommand::eLOOP_CIRCLE) ++open;
    }
    // One past the line count, to tell a missing end from an end on the last line, which gives the
    // count itself.
    return lines.Count() + 1;
}

std::vector<int> CinemaManager::BlockEnds(const Method& method) {
    // Read from the back: where a scan from a line ends is known once it is known for the lines after it.
    const List<Cinema::ValueList>& lines = method.commandList;
    const int count = lines.Count();
    // The two extra entries stand for positions past the last line and point to "no end", so the
    // double lookup below stays in range.
    std::vector<int> ends(count + 2, count + 1);
    for (int i = count - 1; i >= 0; --i) {
        const ECinemaCommand command = lines[i].Command;
        if (command == ECinemaCommand::eEND_CIRCLE)
            ends[i] = i + 1;
        else if (command == ECinemaCommand::eIF_CIRCLE || command == ECinemaCommand::eLOOP_CIRCLE)
            ends[i] = ends[ends[i + 1]];
        else
            ends[i] = ends[i + 1];
    }
    return ends;
}

int CinemaManager::EndOfBlock(const Method& method, int first) {
    std::vector<int>& ends = m_blockEnds[&method];
    // Empty means not yet worked out, as BlockEnds gives at least two entries even for a section
    // without lines. The table is kept by the method's address and presumes that its lines do not
    // change.
    if (ends.empty()) ends = BlockEnds(method);
    return ends[std::clamp(first, 0, static_cast<int>(ends.size()) - 1)];
}

namespace {

// Lists a node before its children, which settles which of several matching nodes FindNode
// returns.
void Gather(Handle<SceneObject> object, List<Handle<SceneObject>>& all) {
    all.Add(object);
    for (int i = 0; i < object->ChildCount(); ++i) Gather(object->Child(i), all);
}

}  // namespace

Handle<SceneObject> CinemaManager::FindNode(Handle<SceneObject> root, const std::string* name) {
    if (!root || !name) return root;
    auto all = List<Handle<SceneObject>>::Empty();
    Gather(root, all);
    // The whole tree is tried for the exact name before any partial one, so "Arm" is found even if
    // "Armor" comes earlier.
    for (const Handle<SceneObject>& node : all)
        if (node->Name() == *name) return node;
    for (const Handle<SceneObject>& node : all)
        if (node->Name().find(*name) != std::string::npos) return node;
    return nullptr;
}

// --- Registers

void CinemaManager::SetRegister(const std::string& key, CinemaValue value) {
    m_registerList[key] = std::move(value);
}

CinemaValue CinemaManager::GetRegister(const std::string& name) const {
    const auto found = m_registerList.find(name);
    return found == m_registerList.end() ? CinemaValue(name) : found->second;
}

std::string CinemaManager::GetRegisterString(const std::string& name) const {
    const auto found = m_registerList.find(name);
    if (found == m_registerList.end()) return name;
    // A register that holds an object, a member or nothing has no text and also gives its name.
    return TextOf(found->second).value_or(name);
}

int CinemaManager::GetRegisterInt(const std::string& name) const {
    // Two lookups let a register name another: "@A" holding "@B", which holds 7, gives 7. A plain
    // "12" with no such register passes through both unchanged and is parsed as 12.
    const std::string text = GetRegisterString(GetRegisterString(name));
    if (const std::optional<int> number = Parse::Int(text)) return *number;
    Log::Error("IntのParseに失敗しました");
    return 0;
}

float CinemaManager::GetRegisterFloat(const std::string& name) const {
    const std::string text = GetRegisterString(GetRegisterString(name));
    if (const std::optional<float> number = Parse::Float(text)) return *number;
    Log::Error("FloatのParseに失敗しました");
    return 0;
}

bool CinemaManager::GetRegisterBool(const std::string& name) const {
    const std::string text = GetRegisterString(GetRegisterString(name));
    if (const std::optional<bool> flag = Parse::Bool(text)) return *flag;
    Log::Error("BoolのParseに失敗しました");
    // Text that is no truth counts as true here, whereas the number readers fall back to 0.
    return true;
}

std::optional<int> CinemaManager::TryRegisterInt(const std::string& name) const {
    // A literal is not accepted: "12" without a register of that name gives nothing, where
    // GetRegisterInt gives 12.
    if (!HasRegister(name)) return std::nullopt;
    return Parse::Int(GetRegisterString(GetRegisterString(name)));
}

Handle<SceneObject> CinemaManager::GetRegisterGameObject(const std::string& name) const {
    const auto found = m_registerList.find(name);
    if (found == m_registerList.end()) return nullptr;
    if (const auto* object = std::get_if<Handle<SceneObject>>(&found->second)) return *object;
    // A battle member also serves as an object, through the one that stands for it in battle.
    if (const auto* member = std::get_if<Ref<MultiPlay_BattleMemberData>>(&found->second))
        return *member ? CinemaBattle::BattleObjectOf(*member) : nullptr;
    return nullptr;
}

Ref<MultiPlay_BattleMemberData> CinemaManager::GetRegisterBattleMember(const std::string& name) const {
    const auto found = m_registerList.find(name);
    if (found == m_registerList.end()) return nullptr;
    const auto* member = std::get_if<Ref<MultiPlay_BattleMemberData>>(&found->second);
    return member ? *member : nullptr;
}

Handle<CinemaManager> CinemaManager::GetRegisterCinemaManager(const std::string& name) const {
    const auto found = m_registerList.find(name);
    if (found == m_registerList.end()) return nullptr;
    const auto* manager = std::get_if<Handle<CinemaManager>>(&found->second);
    return manager ? *manager : nullptr;
}

// --- For the commands

void CinemaManager::RecordDeath(Ref<MultiPlay_BattleMemberData> member) {
    // A member is listed once however often its death is recorded; targets are added each time.
    if (!m_deathMemberList.Contains(member)) m_deathMemberList.Add(std::move(member));
}

Ref<MasterCinema> CinemaManager::AssetOf(const CinemaRun& run) const {
    // Matches by section name, so if two assets share one, the earlier in the list is returned.
    for (int i = 0; i < m_cinemaMasterList.Count(); ++i)
        for (const Method& method : m_cinemaMasterList[i]->methodList(m_cinemaPathList[i]))
            if (method.name == run.method->name) return m_cinemaMasterList[i];
    return nullptr;
}

void CinemaManager::Skip(const CinemaRun& run, std::string_view why) const {
    // Uses line, not section, which already points past the command. Skip only logs; the handler
    // itself must return or jump over the block.
    const Cinema::ValueList& line = run.method->commandList[run.line];
    const std::string_view word = line.Number() > 0 ? CinemaText::Keywords()[line.Number() - 1] : "?";
    Log::Problem(fmt::format("{}, line {}: {} {}: {}", run.method->name, line.sourceLine, word,
                             fmt::join(line.ArgList, " "), why));
}
