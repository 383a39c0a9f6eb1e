// CinemaManager: plays one battle cinema. The caller makes it under the battle stage, fills its registers, starts it
// with the cinema's name and hears when it has ended; it then removes what the cinema made and destroys itself.
//
//   const Handle<CinemaManager> cinema = CinemaManager::Create(stage);
//   cinema->SetRegister("@ActionMember0", "65792");
//   cinema->Init("NormalAttack_01", nullptr, {this, &Stage::OnCinemaEnd});
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/callback.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "game/scripts/cinema/master_cinema.h"
#include "game/ui/ui_base.h"

class CinemaManager;
class MultiPlay_BattleMemberData;
class MultiPlay_BattleData;

// What a register holds: nothing, a text, a number, a truth, a scene object, a battle member or another cinema.
using CinemaValue = std::variant<std::monostate, std::string, int, float, bool, Handle<SceneObject>,
                                 Ref<MultiPlay_BattleMemberData>, Handle<CinemaManager>>;

// The action that a cinema stages, as the battle log names it.
enum class eCinemaActionKind { NoAction = 0 };

// One running section: where it reads, and the line it runs now.
struct CinemaRun {
    const Method* method = nullptr;
    int section = 0;  // the next line to read
    int line = 0;     // the line that runs, for what is logged
    int depth = 0;    // of calls and tasks that led to this run
    List<std::string> args = List<std::string>::Empty();
    // The run that plays this one as its block or called section and waits for it; none for Main and tasks.
    CinemaRun* caller = nullptr;
    // Set when one of its commands, or one of a run it waits for, waited for something; a loop clears it each round.
    bool waited = false;
};

// What a cinema and every cinema it plays may spend together, so that a script that plays itself gains nothing: the
// lines of a frame (the rest wait for the next one), the runs that exist at once and the objects it makes.
struct CinemaBudget {
    int64_t frame = -1;
    int linesThisFrame = 0;
    int64_t lines = 0;  // since the cinema started
    int runs = 0;
    int objects = 0;
    bool toldOfRuns = false;
    bool toldOfObjects = false;
};

class CinemaManager : public UIBase {
public:
    // How long a command waits for something that may never come before it gives up, in scaled seconds.
    static constexpr float kLongestWait = 30;
    // How deep cinemas may include, call and play one another.
    static constexpr int kDeepestNesting = 16;
    // How many cinemas one may include in all, nested ones too.
    static constexpr int kMostIncludes = 64;
    // Lines that a cinema and those it plays run in one frame; a run that comes to more waits for the next frame. An
    // authored cinema runs a few dozen between its waits.
    static constexpr int kMostLinesInAFrame = 1000;
    // Lines that the rounds of a loop may run without anything waiting before the loop is ended.
    static constexpr int kMostLinesWithoutAWait = 10'000;
    // Runs of sections, blocks and nested cinemas that may exist at once, and objects that may be made.
    static constexpr int kMostRuns = 256;
    static constexpr int kMostObjects = 1000;

    // A manager on a new object "CinemaManager"; set registers, then Init.
    static Handle<CinemaManager> Create(Handle<SceneObject> parent);
    // A manager on a new object named after the cinema, started at once.
    static Handle<CinemaManager> Play(Handle<SceneObject> parent, std::string path, List<CinemaValue> list,
                                      Callback<Handle<CinemaManager>> didEnd);

    void Init(std::string path, List<CinemaValue> list, Callback<Handle<CinemaManager>> didEnd);
    bool IsFinish() const { return m_bFinish; }

    // --- Registers
    void SetRegister(const std::string& key, CinemaValue value);
    // Without such a register: the name itself, as text.
    CinemaValue GetRegister(const std::string& name) const;
    bool HasRegister(const std::string& name) const { return m_registerList.contains(name); }
    std::string GetRegisterString(const std::string& name) const;
    int GetRegisterInt(const std::string& name) const;
    float GetRegisterFloat(const std::string& name) const;
    bool GetRegisterBool(const std::string& name) const;
    Handle<SceneObject> GetRegisterGameObject(const std::string& name) const;
    Ref<MultiPlay_BattleMemberData> GetRegisterBattleMember(const std::string& name) const;
    Handle<CinemaManager> GetRegisterCinemaManager(const std::string& name) const;
    // The text of a register parsed as an integer, or nothing; quietly, unlike GetRegisterInt.
    std::optional<int> TryRegisterInt(const std::string& name) const;

    // --- What the damage commands recorded, for the battle when the cinema has ended.
    Ref<MultiPlay_BattleMemberData> ActionMember() const { return m_actionMember; }
    const List<Ref<MultiPlay_BattleMemberData>>& TargetMemberList() const { return m_targetMemberList; }
    const List<Ref<MultiPlay_BattleMemberData>>& DeathMemberList() const { return m_deathMemberList; }
    eCinemaActionKind m_action = eCinemaActionKind::NoAction;

    // --- Sections
    const Method* GetSectionStartCommand(eMethodType type, const std::string& name) const;
    // The line after the ●End that closes the block whose first body line is `first`.
    static int GetSectionEndCommand(const Method& method, int first);
    // The same for every line of a section at once; and from it, kept for each section played, so that a block passed
    // over again and again costs no scan each time.
    static std::vector<int> BlockEnds(const Method& method);
    int EndOfBlock(const Method& method, int first);
    Routine PlayCommand(const Method* method, int section, Callback<bool> callback, int depth = 0,
                        CinemaRun* caller = nullptr);

    // The component T at or below root, inactive ones included: the first, the first of that name, else the first
    // whose name holds it.
    template <class T>
    static Handle<T> FindObjectFromName(Handle<SceneObject> root, const std::string* name) {
        if (!root) return nullptr;
        const List<Handle<T>> found = root->GetAllInChildren<T>(Inactive::Include);
        if (!name) return found.At(0);
        for (const Handle<T>& item : found)
            if (item->Name() == *name) return item;
        for (const Handle<T>& item : found)
            if (item->Name().find(*name) != std::string::npos) return item;
        return nullptr;
    }
    // The node of that name under root, or root itself without a name.
    static Handle<SceneObject> FindNode(Handle<SceneObject> root, const std::string* name);

    // --- For the commands
    const List<Ref<MasterCinema>>& CinemaMasterList() const { return m_cinemaMasterList; }
    const List<const Method*>& MethodList() const { return m_methodList; }
    void AddObject(Handle<SceneObject> object) { m_objectList.Add(object); }
    // False, with a note the first time, once the cinemas have as many runs or have made as many objects as they may;
    // the line then does nothing. An object that may be made is counted.
    bool MayStartRun(const CinemaRun& run);
    bool MayMakeObject(const CinemaRun& run);
    const CinemaBudget& Budget() const { return *m_budget; }
    void Finish() { m_bFinish = true; }
    void RecordAction(Ref<MultiPlay_BattleMemberData> actor) { m_actionMember = std::move(actor); }
    void RecordTarget(Ref<MultiPlay_BattleMemberData> target) { m_targetMemberList.Add(std::move(target)); }
    void RecordDeath(Ref<MultiPlay_BattleMemberData> member);
    // The cinema asset that owns the section a run plays.
    Ref<MasterCinema> AssetOf(const CinemaRun& run) const;
    // How deep this cinema stands among the cinemas that played it.
    int Nesting() const { return m_nesting; }
    // Logs a command line that cannot be staged, with its cinema and line, and goes on.
    void Skip(const CinemaRun& run, std::string_view why) const;
    const std::string& Path() const { return m_path; }

private:
    // Finding a cinema by name: every hit is appended to the cinema list. Gives how many were appended.
    int FindCinema(const std::string& name);
    void ConvertText2CommandLine(const List<Method>* list, int depth);
    Routine PlayMain(Callback<Handle<CinemaManager>> didEnd);
    Routine RunCommand(CinemaRun* run);

    std::string m_path;
    List<CinemaValue> m_list;
    bool m_bFinish = false;
    std::map<std::string, CinemaValue, std::less<>> m_registerList;
    List<Handle<SceneObject>> m_objectList = List<Handle<SceneObject>>::Empty();
    Ref<MultiPlay_BattleMemberData> m_actionMember;
    List<Ref<MultiPlay_BattleMemberData>> m_targetMemberList = List<Ref<MultiPlay_BattleMemberData>>::Empty();
    List<Ref<MultiPlay_BattleMemberData>> m_deathMemberList = List<Ref<MultiPlay_BattleMemberData>>::Empty();
    List<Ref<MasterCinema>> m_cinemaMasterList = List<Ref<MasterCinema>>::Empty();
    List<std::string> m_cinemaPathList = List<std::string>::Empty();  // beside each cinema, the path it came from
    List<const Method*> m_methodList = List<const Method*>::Empty();
    int m_nesting = 0;
    int m_includes = 0;
    // For each section played, where the block that starts at each line ends.
    std::map<const Method*, std::vector<int>> m_blockEnds;
    Ref<CinemaBudget> m_budget = MakeRef<CinemaBudget>();
};
