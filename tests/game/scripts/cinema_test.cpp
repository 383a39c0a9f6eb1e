/*
 * Runs cinema scripts from text to their effects on a stage, checking the word table, the
 * compiler, the registers, the flow of lines and the limits a script is held to. The fixture
 * writes each script as a resource in a temporary folder, then starts a manager on a stage object,
 * which may run the script to its end before the start call returns. Scripts report back through
 * registers: a line that creates an object also sets a register of that name, so a register's
 * presence shows that the line ran. Registers a script needs must be in the fixture's map before
 * the start, since includes and conditions read them at once. The table and damage tests need no
 * stage and call the static functions directly.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/image_effect.h"
#include "engine/scene/resources.h"
#include "engine/widgets/toggle.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/scripts/cinema/cinema_commands.h"
#include "game/scripts/cinema/cinema_manager.h"
#include "game/scripts/cinema/cinema_object_motion.h"
#include "support/engine_fixture.h"
#include "support/sounds_heard.h"

namespace {

// Cinemas written by the test among the built-in resources, where a cinema is found when no bundle has it.
class CinemaTest : public EngineTest {
protected:
    // The resource folder is global state, so it points at the temporary folder from the start,
    // even for a test that writes no cinema.
    CinemaTest() { Resources::SetFolder(m_content.Path()); }
    // Puts the global folder back for later tests. This body runs before the members are
    // destroyed, so the resources never point at a temporary folder that is already gone.
    ~CinemaTest() override { Resources::SetFolder((Files::ContentFolder() / "builtin").string()); }

    // Wraps the script as a YAML block text by indenting each line by two spaces, which keeps tabs
    // and marks as they are: "a\nb" becomes "  a\n  b\n" under the script key. A closing line
    // break adds no empty line. The assertion leaves only this helper when the write fails, not
    // the test that called it.
    void WriteCinema(const std::string& name, const std::string& script) {
        std::string yaml = "script: |\n";
        std::size_t start = 0;
        while (start < script.size()) {
            std::size_t end = script.find('\n', start);
            if (end == std::string::npos) end = script.size();
            yaml += "  " + script.substr(start, end - start) + "\n";
            start = end + 1;
        }
        ASSERT_FALSE(Files::Write(m_content.Path() / "Cinema/Direction/Others" / (name + ".yaml"), yaml));
        // Set again after each write, because some tests write a second script under a name that
        // has already been played.
        Resources::SetFolder(m_content.Path());
    }

    // Registers go in before Init, because Init loads the includes and runs the first lines
    // itself. The flag is cleared first for the same reason: a script without waits calls back
    // inside Init, so m_ended can already be true on return.
    Handle<CinemaManager> Start(const std::string& name, List<CinemaValue> list = nullptr) {
        m_ended = false;
        m_manager = CinemaManager::Create(m_stage);
        for (const auto& [key, value] : m_registers) m_manager->SetRegister(key, value);
        m_manager->Init(name, std::move(list),
                        {HandleBase(m_stage.Get()), [this](Handle<CinemaManager>) { m_ended = true; }});
        return m_manager;
    }

    TemporaryFolder m_content;
    Handle<SceneObject> m_stage = SceneObject::Create("Stage");
    // Given to each cinema that Start makes, and kept between starts until the test changes or
    // clears it.
    std::map<std::string, CinemaValue> m_registers;
    Handle<CinemaManager> m_manager;
    // One flag for all cinemas of a test: an earlier one that is still playing sets it too when it
    // ends.
    bool m_ended = false;
};

// Find counts from 0 and command numbers from 1, so word i has handler i + 1, and number 0 is left
// for a line that is no command. With 121 words, 122 is the first number past the table.
TEST(CinemaTableTest, EveryWordHasItsNumberAndAHandler) {
    const List<std::string_view>& words = CinemaText::Keywords();
    ASSERT_EQ(words.Count(), 121);
    int sections = 0;
    for (int i = 0; i < words.Count(); ++i) {
        SCOPED_TRACE(std::string(words[i]));
        // Find gives one index for one text, so a word listed twice fails at one of its two
        // places.
        EXPECT_EQ(CinemaText::Find(words[i]), i) << "a word is listed twice";
        EXPECT_NE(CinemaCommands::HandlerOf(i + 1), nullptr) << "the word has no handler";
        if (words[i].starts_with("●"))
            ++sections;
        else
            EXPECT_TRUE(words[i].starts_with("■"));
    }
    EXPECT_EQ(sections, 6);
    EXPECT_EQ(CinemaCommands::HandlerOf(0), nullptr);
    EXPECT_EQ(CinemaCommands::HandlerOf(122), nullptr);

    // Pins single words to their numbers, so that a word put in or taken out in the middle of the
    // list shows up: "●Call" must be found at index 1 to be command 2.
    const std::pair<const char*, int> fixed[] = {{"●End", 6},         {"■Call", 48},
                                                 {"●Call", 2},        {"■SEPlay", 95},
                                                 {"■EffectPlay", 54}, {"■BattleStateDamageProcess", 121},
                                                 {"■Include", 59},    {"■WaitTime", 109}};
    for (const auto& [word, number] : fixed) EXPECT_EQ(CinemaText::Find(word) + 1, number) << word;
}

// A number of 0 or more replaces the argument that holds the asset index, and -1 leaves the line's
// own. The place depends on the command: the first argument for ■SEPlay, the second for
// ■EffectPlay.
TEST(CinemaTableTest, ConvertsALineAndPutsTheAssetIndexInPlace) {
    struct Case {
        List<std::string> words;
        int number;
        int command;
        List<std::string> args;
    };
    // With index 5, "@Effect 2" becomes "@Effect 5", but a line that lacks the argument does not
    // gain one. A word must match exactly: without its mark, in lower case or with a trailing
    // space it becomes command 0 and loses its arguments.
    const Case cases[] = {
        {{"●End", "x"}, -1, 6, {"x"}},
        {{"■SEPlay", "3"}, 7, 95, {"7"}},
        {{"■SEPlay", "3"}, -1, 95, {"3"}},
        {{"■EffectPlay", "@Effect", "2"}, 5, 54, {"@Effect", "5"}},
        {{"■EffectPlay", "@Effect"}, 5, 54, {"@Effect"}},
        {{"■SEPlay"}, 7, 95, List<std::string>::Empty()},
        {{"WaitTime", "1"}, -1, 0, List<std::string>::Empty()},
        {{"■seplay", "1"}, -1, 0, List<std::string>::Empty()},
        {{"■SEPlay ", "1"}, -1, 0, List<std::string>::Empty()},
    };
    for (const Case& test : cases) {
        const Cinema::ValueList line(test.words, test.number);
        EXPECT_EQ(line.Number(), test.command) << test.words[0];
        EXPECT_EQ(line.ArgList, test.args) << test.words[0];
    }
}

// A section's own header is its command 0 and carries its parameters as arguments. An include
// outside any section becomes a method of its own, with the included name as the first argument of
// its command 0.
TEST(CinemaTableTest, CompilesSectionsIncludesAndLogsAnUnknownWordWithItsLine) {
    const List<Method> methods = CinemaText::Compile("Test/Script", R"(// a comment
●Main	a	b
	●If	@x	==	1
		■WaitTime	0.5
	●End
	Frobnicate	1
●End
■Include	Other
●Call	Hit
	■Finish
)");
    ASSERT_EQ(methods.Count(), 3);
    EXPECT_EQ(methods[0].type, eMethodType::Main);
    EXPECT_EQ(methods[0].name, "Test/Script/Main");
    EXPECT_EQ(methods[0].commandList[0].ArgList, (List<std::string>{"a", "b"}));
    // The six are ●Main, ●If, ■WaitTime, ●End, the unknown word and the last ●End. The unknown
    // word keeps its place as command 0 instead of being dropped, so it stands at index 4.
    EXPECT_EQ(methods[0].commandList.Count(), 6);
    EXPECT_EQ(methods[0].commandList[4].Number(), 0);
    EXPECT_EQ(methods[1].type, eMethodType::Include);
    EXPECT_EQ(methods[1].commandList[0].ArgList.At(0), "Other");
    EXPECT_EQ(methods[2].type, eMethodType::Call);
    EXPECT_EQ(methods[2].name, "Test/Script/Hit");
}

// The search starts inside a block and returns the position after the ●End that closes it,
// counting nested openings on the way. Positions count from ●Main at 0, so here the outer ●If is
// 1, the inner one 2, and their ends are 4 and 5.
TEST(CinemaTableTest, FindsTheEndOfABlockPastNestedOnes) {
    const List<Method> methods = CinemaText::Compile("T", R"(●Main
●If	1	==	1
	●If	1	==	1
		■Finish
	●End
●End
■Finish
●Loop	i	2
●End
■Finish
●If	1	==	1
)");
    const Method& main = methods[0];
    // From 2 the inner ●If opens one more level, the ●End at 4 closes it and the one at 5 closes
    // the outer block, which gives 6.
    EXPECT_EQ(CinemaManager::GetSectionEndCommand(main, 2), 6);  // nested block first, closers in a row
    EXPECT_EQ(CinemaManager::GetSectionEndCommand(main, 3), 5);  // the inner block alone
    EXPECT_EQ(CinemaManager::GetSectionEndCommand(main, 8), 9);  // an empty block
    // The list has 11 commands, so the last ●If at 10 has its block begin at 11, past the end. The
    // answer is 12, which no closed block can give, as its end is at most the count.
    EXPECT_EQ(CinemaManager::GetSectionEndCommand(main, 11), main.commandList.Count() + 1);  // never closed
    const std::vector<int> ends = CinemaManager::BlockEnds(main);
    // The table made in one pass must agree with the single search at each position, the one just
    // past the last command included.
    for (int first = 0; first <= main.commandList.Count(); ++first)
        EXPECT_EQ(ends[first], CinemaManager::GetSectionEndCommand(main, first)) << first;
}

// Reading never fails: a name without a register stands for itself as text and is parsed as a
// number when one is asked for, with 0 for text that is no number. Objects have no text, so they
// read as their register's name.
TEST_F(CinemaTest, RegistersReadAsTextNumbersAndTruths) {
    const Handle<CinemaManager> manager = CinemaManager::Create(m_stage);
    manager->SetRegister("one", 1);
    manager->SetRegister("onef", 1.0f);
    manager->SetRegister("zero-one", std::string("01"));
    manager->SetRegister("x", std::string("y"));
    manager->SetRegister("y", 5);
    manager->SetRegister("seven", std::string("7"));
    manager->SetRegister("flag", true);
    manager->SetRegister("object", m_stage);

    EXPECT_EQ(manager->GetRegisterString("one"), "1");
    EXPECT_EQ(manager->GetRegisterString("onef"), "1");
    EXPECT_EQ(manager->GetRegisterString("zero-one"), "01");
    EXPECT_EQ(manager->GetRegisterString("absent"), "absent");
    EXPECT_EQ(manager->GetRegisterString("flag"), "True");
    EXPECT_EQ(manager->GetRegisterString("object"), "object");
    // Register x holds the text "y", which is itself a register, so the number comes from there: x
    // to y to 5.
    EXPECT_EQ(manager->GetRegisterInt("x"), 5);
    EXPECT_EQ(manager->GetRegisterInt("seven"), 7);
    EXPECT_EQ(manager->GetRegisterInt("3"), 3);
    EXPECT_EQ(manager->GetRegisterInt("nonsense"), 0);
    EXPECT_FLOAT_EQ(manager->GetRegisterFloat("2.5"), 2.5f);
    EXPECT_TRUE(manager->GetRegisterBool("yes"));
    EXPECT_FALSE(manager->GetRegisterBool("FALSE"));
    EXPECT_EQ(manager->GetRegisterGameObject("object"), m_stage);
    // A register of another kind gives null, just as an absent one does.
    EXPECT_EQ(manager->GetRegisterGameObject("one"), nullptr);
    EXPECT_EQ(manager->GetRegisterGameObject("absent"), nullptr);
}

// The end is reported inside Start, but the manager itself goes only with the next frame, so its
// handle is empty after the step and not before.
TEST_F(CinemaTest, AMissingCinemaEndsAtOnceWithoutFinishing) {
    Start("Nowhere");
    EXPECT_TRUE(m_ended);
    Step();
    EXPECT_FALSE(m_manager);
}

TEST_F(CinemaTest, LinesWithoutWaitsRunInTheFrameTheyStartAndTheObjectsGoAtTheEnd) {
    WriteCinema("Quick", R"(●Main	who
■ObjectCreate	Spark
■Finish
●End)");
    // Main has one parameter, so "Ann" goes to who and the 2 is left over. The manager can still
    // be asked after its end because it is not removed before the next step.
    const Handle<CinemaManager> manager = Start("Quick", List<CinemaValue>{std::string("Ann"), 2});
    EXPECT_TRUE(m_ended);
    EXPECT_TRUE(manager->IsFinish());
    EXPECT_EQ(manager->GetRegisterString("who"), "Ann");
    Step();
    EXPECT_EQ(m_stage->FindDescendant("Spark"), nullptr);
}

// A section that its script leaves without an end line ends with its last line, a called one too.
TEST_F(CinemaTest, ASectionWithoutItsEndLineEndsWithItsLastLine) {
    WriteCinema("Open",
                "●Main\n■Call\tHelper\n■ObjectCreate\tafter\n■Finish\n●End\n●Call\tHelper\n■ObjectCreate\tcalled");
    WriteCinema("Unended", "●Main\n■ObjectCreate\tcalled\n■ObjectCreate\tafter\n■Finish");
    // In Open the called Helper is the unclosed section: Main can reach its line for "after" only
    // if Helper's run ends with its last line. In Unended it is Main itself.
    for (const char* name : {"Open", "Unended"}) {
        SCOPED_TRACE(name);
        const Handle<CinemaManager> manager = Start(name);
        EXPECT_TRUE(m_ended);
        EXPECT_TRUE(manager->IsFinish());
        EXPECT_TRUE(manager->HasRegister("called") && manager->HasRegister("after"));
    }
}

// What a cinema made goes with its end, also where it hangs outside the cinema; a section is called or started only
// by its own kind, so a call of a task and a start of a called section do nothing.
TEST_F(CinemaTest, ItsObjectsGoWithTheCinemaWhereverTheyHangAndSectionsRunOnlyByTheirKind) {
    WriteCinema("Made", R"(●Main
■ObjectAddPosition	@stage	Mark	0	1	0
■ObjectCreate	Inside
■Call	Later
■Task	Helper
■Call	Helper
■WaitTime	0.5
●End
●Task	Later
■ObjectCreate	wrong
●End
●Call	Helper
■ObjectCreate	called
●End)");
    m_registers["@stage"] = m_stage;
    const Handle<CinemaManager> manager = Start("Made");
    // Mark hangs on the stage and not on the cinema's object, so removing that object alone would
    // leave it behind.
    EXPECT_TRUE(m_stage->FindChild("Mark"));
    EXPECT_FALSE(manager->HasRegister("wrong")) << "a task is not called";
    EXPECT_TRUE(manager->HasRegister("called"));
    EXPECT_EQ(manager->Object()->Children().Count(), 2)
        << "Inside and called, once: the called section was not started";
    StepSeconds(1);
    EXPECT_TRUE(m_ended);
    EXPECT_FALSE(m_stage->FindChild("Mark"));
    EXPECT_FALSE(manager);
}

// A nested cinema gets the value of each register its arguments name, and a word that names none as it stands.
TEST_F(CinemaTest, ANestedCinemaTakesTheRegistersItsArgumentsName) {
    // The waits keep both cinemas playing after Start returns; without them the nested manager
    // would be on its way out while the test reads its registers.
    WriteCinema("Child", "●Main\ta\tb\n■WaitTime\t1\n●End");
    // The first argument names the register that receives the nested manager, the second the
    // cinema, and the rest become the values for its main section's parameters.
    WriteCinema("Parent", "●Main\n■CinemaPlay\tnested\tChild\twho\tplain\n■WaitTime\t1\n●End");
    m_registers["who"] = std::string("Ann");
    const Handle<CinemaManager> child = Start("Parent")->GetRegisterCinemaManager("nested");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetRegisterString("a"), "Ann");
    EXPECT_EQ(child->GetRegisterString("b"), "plain");

    // A register and a cinema are enough.
    WriteCinema("Bare", "●Main\n■CinemaPlay\tnested\tChild\n■WaitTime\t1\n●End");
    EXPECT_TRUE(Start("Bare")->GetRegisterCinemaManager("nested"));
}

// A cinema that switches the battle's speed-up off gives the player's choice back, whichever it was.
TEST_F(CinemaTest, TheSpeedUpSwitchedOffForAMomentComesBackAsThePlayerLeftIt) {
    // The HUD is spawned from the built-in resources, and the folder then goes back to the test's
    // own so that the cinemas are found.
    Resources::SetFolder((Files::ContentFolder() / "builtin").string());
    const Handle<SceneObject> hud = Spawn(R"(
        Game_UI_BA_Manager: {m_timeScaleToggle: Speed}
        children: [{name: Speed, Toggle: {}}])");
    Resources::SetFolder(m_content.Path());
    const Handle<Toggle> toggle = hud->FindChild("Speed")->Get<Toggle>();
    WriteCinema("Calm", "●Main\n■TimeScaleOff\n■WaitTime\t1\n■TimeScaleOn\n●End");
    // Both choices are tried, since switching the toggle on at the end would pass for a player who
    // had chosen on and fail only for one who had chosen off.
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen);
        toggle->SetValue(chosen, Notify::No);
        Start("Calm");
        EXPECT_FALSE(toggle->Value()) << "off while the cinema plays";
        StepSeconds(1.5f);
        EXPECT_TRUE(m_ended);
        EXPECT_EQ(toggle->Value(), chosen);
    }
    // Without a choice kept, switching it back on means on.
    WriteCinema("Brisk", "●Main\n■TimeScaleOn\n●End");
    // The cinemas before this one have each given their kept choice back, so nothing is kept now
    // and the line has to choose on by itself.
    toggle->SetValue(false, Notify::No);
    Start("Brisk");
    EXPECT_TRUE(toggle->Value());
}

// Values are bound by position. With two values for three parameters c gets no register at all,
// not an empty one; with four, the last is ignored.
TEST_F(CinemaTest, BindsMainsParametersFromTheValuesGiven) {
    WriteCinema("Params", "●Main\ta\tb\tc\n■WaitTime\t1\n●End");
    const Handle<CinemaManager> manager = Start("Params", List<CinemaValue>{std::string("A"), 2});
    EXPECT_EQ(manager->GetRegisterString("a"), "A");
    EXPECT_EQ(manager->GetRegisterInt("b"), 2);
    EXPECT_FALSE(manager->HasRegister("c"));
    const Handle<CinemaManager> more =
        Start("Params", List<CinemaValue>{std::string("A"), 2, std::string("C"), std::string("D")});
    EXPECT_EQ(more->GetRegisterString("c"), "C");
}

TEST_F(CinemaTest, ConditionsLoopsAndCallsRunTheirBlocks) {
    // The loop runs with @i at 0, 1 and 2, so "one" is made in the second round only and "five"
    // never. Of the operators used here only == and != compare: the blocks under < and = are
    // skipped although 1 is less than 2. The unknown word and the call of a missing section are
    // passed over.
    WriteCinema("Flow", R"(●Main
●Loop	@i	3
	●If	@i	==	1
		■ObjectCreate	one
	●End
	●If	@i	==	5
		■ObjectCreate	five
	●End
	■Call	Helper
●End
●Loop	never	0
	■ObjectCreate	wrong
●End
●If	@one	!=	1
	■ObjectCreate	wrong
●End
●If	@one	<	2
	■ObjectCreate	wrong
●End
●If	@one	=	1
	■ObjectCreate	wrong
●End
Frobnicate	1
■Call	Missing
■ObjectCreate	after
■WaitTime	1
●End
●Call	Helper
■ObjectCreate	called
●End)");
    m_registers["@one"] = 1;
    const Handle<CinemaManager> manager = Start("Flow");
    // The loop register keeps the index of the last round, 2 for a count of 3, not the count.
    EXPECT_EQ(manager->GetRegisterInt("@i"), 2);
    EXPECT_TRUE(manager->HasRegister("one"));
    EXPECT_FALSE(manager->HasRegister("five"));
    // A loop of 0 rounds does not even set its register.
    EXPECT_FALSE(manager->HasRegister("never"));
    EXPECT_FALSE(manager->HasRegister("wrong"));
    EXPECT_TRUE(manager->HasRegister("called"));
    EXPECT_TRUE(manager->HasRegister("after"));
    // The three calls of Helper make three objects under the same name, so 1 + 3 + 1 are counted,
    // while the register of that name exists once.
    EXPECT_EQ(manager->Object()->Children().Count(), 5);  // one, called once a round, after
}

// The finish mark lets the stage go on while the rest of the cinema plays; without it the stage waits for the end.
TEST_F(CinemaTest, TheFinishMarkComesBeforeTheEndOnlyWhereTheScriptSetsIt) {
    WriteCinema("Early", "●Main\n■Finish\n■WaitTime\t1\n●End");
    WriteCinema("Late", "●Main\n■WaitTime\t1\n●End");
    const Handle<CinemaManager> early = Start("Early");
    // The finish mark and the end are two separate signals: the mark is set by the first line,
    // while the callback has to wait for the second that follows it.
    EXPECT_TRUE(early->IsFinish());
    EXPECT_FALSE(m_ended);
    const Handle<CinemaManager> late = Start("Late");
    StepSeconds(0.5f);
    EXPECT_FALSE(late->IsFinish());
    EXPECT_TRUE(StepUntil([&] { return m_ended; }, 30));
}

// A called section is waited for; a task runs beside the line after it.
TEST_F(CinemaTest, ACallIsWaitedForAndATaskIsNot) {
    // Main's last wait has to outlast the half second of Slow2, or the cinema could end and take
    // the task with it before "tasked" is made.
    WriteCinema("Calls", R"(●Main
■Call	Slow
■ObjectCreate	afterCall
■Task	Slow2
■ObjectCreate	afterTask
■WaitTime	1
●End
●Call	Slow
■WaitTime	0.5
■ObjectCreate	called
●End
●Task	Slow2
■WaitTime	0.5
■ObjectCreate	tasked
●End)");
    const Handle<CinemaManager> manager = Start("Calls");
    EXPECT_FALSE(manager->HasRegister("afterCall")) << "the line after a call ran before the call ended";
    StepSeconds(0.3f);
    EXPECT_FALSE(manager->HasRegister("afterCall"));
    ASSERT_TRUE(StepUntil([&] { return manager->HasRegister("afterCall"); }, 60));
    EXPECT_TRUE(manager->HasRegister("called"));
    // Nothing between the end of the call and this object waits, so it appears in the same frame
    // as "afterCall", while the task still has its half second to go.
    EXPECT_TRUE(manager->HasRegister("afterTask")) << "a task is not waited for";
    EXPECT_FALSE(manager->HasRegister("tasked"));
    EXPECT_TRUE(StepUntil([&] { return manager->HasRegister("tasked"); }, 60));
}

TEST_F(CinemaTest, ABlockThatWaitsDelaysWhatFollowsIt) {
    WriteCinema("Wait", R"(●Main
●If	@go	==	1
	■WaitTime	0.5
●End
■ObjectCreate	after
●End)");
    // The same script is played twice. With the block entered, its wait holds back the line after
    // it; with the condition false, the block and its wait are skipped and the cinema ends inside
    // Start.
    m_registers["@go"] = 1;
    const Handle<CinemaManager> waiting = Start("Wait");
    EXPECT_FALSE(waiting->HasRegister("after"));
    StepSeconds(0.4f);
    EXPECT_FALSE(waiting->HasRegister("after"));
    EXPECT_TRUE(StepUntil([&] { return m_ended; }, 10));

    m_registers["@go"] = 0;
    Start("Wait");
    EXPECT_TRUE(m_ended);
}

// Counts all descendants at any depth, without the object itself.
int ObjectsBelow(const Handle<SceneObject>& object) {
    int count = 0;
    for (int i = 0; i < object->ChildCount(); ++i) count += 1 + ObjectsBelow(object->Child(i));
    return count;
}

// Whatever a script says, a frame runs at most so many of its lines, it has at most so many runs and objects, and
// one that never waits still ends.
TEST_F(CinemaTest, AHostileScriptSpendsABoundedShareOfEachFrame) {
    // Each ●If compares a word with itself and so is entered, which puts the last object 5000
    // blocks deep in a script of about 10000 lines. Neither finding the block ends nor running
    // them may break down at that depth.
    std::string deeplyNested = "●Main\n";
    for (int i = 0; i < 5000; ++i) deeplyNested += "●If\ta\t==\ta\n";
    deeplyNested += "■ObjectCreate\tinside\n";
    for (int i = 0; i < 5000; ++i) deeplyNested += "●End\n";
    deeplyNested += "■Finish\n●End";
    struct Case {
        const char* name;
        std::string script;
        // Whether the cinema ends by itself within the 40 frames below. The two that do not are
        // held by a wait of 100 seconds in their main section.
        bool ends;
    };
    // A loop without a count has no end of its own, so those cases can end only because the
    // manager cuts them off. The others press on the remaining limits: huge counts, missing ends,
    // thousands of tasks, and a cinema that plays itself.
    const Case cases[] = {
        {"TwoLoops", "●Main\n●Loop\ta\n●Loop\tb\n●End\n●End\n■Finish\n●End", true},
        {"ThreeLoops", "●Main\n●Loop\ta\n●Loop\tb\n●Loop\tc\n●End\n●End\n●End\n■Finish\n●End", true},
        {"ALongCount", "●Main\n●Loop\t@i\t20000\n●End\n■Finish\n●End", true},
        {"AHugeCount", "●Main\n●Loop\t@i\t2000000000\n●End\n■Finish\n●End", true},
        // Without its ●End a loop has nothing to run, round after round, in one frame.
        {"Unclosed", "●Main\r\n●Loop\tn\r\n", true},
        {"UnclosedWithACount", "●Main\n■ObjectCreate\tx\n●Loop\t@i\t2000000000\n\t■ObjectCreate\ty", true},
        {"SpinsMaking", "●Main\n●Loop\tn\n\t■ObjectCreate\tx\n●End\n■Finish\n●End", true},
        {"Tasks", "●Main\n●Loop\t@i\t5000\n■Task\tT\n●End\n■WaitTime\t100\n●End\n●Task\tT\n■WaitTime\t100\n●End",
         false},
        {"PlaysItself", "●Main\n●Loop\t@i\t50\n■CinemaPlay\tc\tPlaysItself\n●End\n■WaitTime\t100\n●End", false},
        {"Nested", deeplyNested, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteCinema(test.name, test.script);
        const Handle<CinemaManager> manager = Start(test.name);
        int64_t lines = 0;
        for (int frame = 0; frame < 40 && manager; ++frame) {
            // The budget's line count is a running total, so the last reading is taken off to get
            // one frame's share. The first round measures what Start itself ran.
            EXPECT_LE(manager->Budget().lines - lines, CinemaManager::kMostLinesInAFrame);
            lines = manager->Budget().lines;
            EXPECT_LE(manager->Budget().runs, CinemaManager::kMostRuns);
            // Counted over the whole stage, so the objects of nested cinemas fall under the same
            // limit, with room for one object more.
            EXPECT_LE(ObjectsBelow(m_stage), CinemaManager::kMostObjects + 1);
            if (m_ended) break;
            Step();
        }
        EXPECT_EQ(m_ended, test.ends);
        // A cinema still playing has to go before the next case, or its objects would be counted
        // in that case's total below the stage.
        if (manager) Destroy(manager->Object());
        Step();
    }
}

// The 1500 empty rounds do not fit into one frame, so @i is below 1000 after Start. The loop then
// goes on where it stopped and does not start again, ending at 1499, the last index.
TEST_F(CinemaTest, WorkBeyondAFramesShareGoesOnInTheNext) {
    WriteCinema("Long", "●Main\n●Loop\t@i\t1500\n●End\n■ObjectCreate\tafter\n■WaitTime\t1\n●End");
    const Handle<CinemaManager> manager = Start("Long");
    EXPECT_LT(manager->GetRegisterInt("@i"), 1000);
    EXPECT_TRUE(StepUntil([&] { return manager->HasRegister("after"); }, 4));
    EXPECT_EQ(manager->GetRegisterInt("@i"), 1499);
}

// The loop counts its rounds in n although it has no limit: after 0.55 seconds at least four waits
// of 0.1 are over, which leaves room for waits rounded up to whole frames. The cinema ends with
// its main section, although the task would spin on.
TEST_F(CinemaTest, ALoopWithoutCountThatWaitsRunsUntilTheCinemaIsGone) {
    WriteCinema("Idle", "●Main\n■Task\tSpin\n■WaitTime\t1\n●End\n●Task\tSpin\n●Loop\tn\n\t■WaitTime\t0.1\n●End\n●End");
    const Handle<CinemaManager> manager = Start("Idle");
    StepSeconds(0.55f);
    EXPECT_GE(manager->GetRegisterInt("n"), 4);
    EXPECT_TRUE(StepUntil([&] { return m_ended; }, 40));
}

// The wait of 1e30 seconds is cut to kLongestWait. One second before that the cinema still plays,
// and it ends within the next 60 frames.
TEST_F(CinemaTest, AWaitLastsNoLongerThanTheLongestWait) {
    WriteCinema("Ages", "●Main\n■WaitTime\t1e30\n■Finish\n●End");
    Start("Ages");
    StepSeconds(CinemaManager::kLongestWait - 1);
    EXPECT_FALSE(m_ended);
    EXPECT_TRUE(StepUntil([&] { return m_ended; }, 60));
}

// Neither script waits, so the recursion unrolls within Start and has to be cut there. The caller
// then goes on to its end, which is why m_ended is true before any frame has passed, for a section
// calling itself as for a cinema playing itself.
TEST_F(CinemaTest, ASectionThatCallsItselfIsCutOff) {
    WriteCinema("Again", "●Main\n■Call\tAgain\n■Finish\n●End\n●Call\tAgain\n■Call\tAgain\n●End");
    WriteCinema("Nest", "●Main\n■CinemaPlay\tinner\tNest\n●End");
    Start("Again");
    EXPECT_TRUE(m_ended);
    Start("Nest");
    EXPECT_TRUE(m_ended);
    Step(2);
}

TEST_F(CinemaTest, IncludesAddTheirSectionsDepthFirstAndACycleEnds) {
    // Top includes Middle, Middle includes Bottom, and Bottom includes Top again, so Start returns
    // only if the repeated include is not followed. Both lower scripts have a section called Deep,
    // which shows whose comes first.
    WriteCinema("Top", "■Include\tMiddle\n●Main\n■Call\tDeep\n■Call\tMid\n●End");
    WriteCinema(
        "Middle",
        "■Include\tBottom\n●Call\tMid\n■ObjectCreate\tmid\n●End\n●Call\tDeep\n■ObjectCreate\tmiddle-deep\n●End");
    WriteCinema("Bottom", "■Include\tTop\n●Call\tDeep\n■ObjectCreate\tbottom-deep\n●End");
    const Handle<CinemaManager> manager = Start("Top");
    // Middle's own sections come before Bottom's, so Deep is Middle's.
    EXPECT_TRUE(manager->HasRegister("middle-deep"));
    EXPECT_FALSE(manager->HasRegister("bottom-deep"));
    EXPECT_TRUE(manager->HasRegister("mid"));
}

// A script with two main sections plays the first, and an included one's main comes after its own.
TEST_F(CinemaTest, TheFirstMainSectionIsPlayed) {
    WriteCinema("Extra", "●Main\n■ObjectCreate\textra\n●End");
    WriteCinema("Two", "■Include\tExtra\n●Main\n■ObjectCreate\tfirst\n●End\n●Main\n■ObjectCreate\tsecond\n●End");
    // The sections are searched in order and the first main one wins: Top-level "first" stands
    // before "second", and the include's "extra" comes after both, although its line is the first
    // in the script.
    const Handle<CinemaManager> manager = Start("Two");
    EXPECT_TRUE(manager->HasRegister("first"));
    EXPECT_FALSE(manager->HasRegister("second"));
    EXPECT_FALSE(manager->HasRegister("extra"));
}

// The include's name is looked up while the cinema loads, so the register must be set before Init;
// a line of the script would be too late to set it.
TEST_F(CinemaTest, AnIncludeNamedByTheRegisterComesFromIt) {
    WriteCinema("Attack", "■Include\t@IncludeCinema\n●Main\n■Call\tSwing\n●End");
    WriteCinema("Sword", "●Call\tSwing\n■ObjectCreate\tsword\n●End");
    m_registers["@IncludeCinema"] = std::string("Sword");
    EXPECT_TRUE(Start("Attack")->HasRegister("sword"));
    // Without the register no script brings Swing along, so the call finds nothing and is passed
    // over.
    m_registers.clear();
    EXPECT_FALSE(Start("Attack")->HasRegister("sword"));
}

TEST_F(CinemaTest, WaitsForAMoveAndGivesUpOnOneThatNeverEnds) {
    // The first wait ends with the move after 0.3 seconds. The second waits on an object pinned to
    // itself for no set time, a motion that never ends, so only the limit on waits can release it.
    WriteCinema("Move", R"(●Main
■ObjectCreate	mover
■ObjectMoveTo	mover	0	0	3	0.3
■ObjectMoveWait	mover
■ObjectCreate	arrived
■ObjectPositionLock	mover	mover	-1
■ObjectMoveWait	mover
■ObjectCreate	gave-up
●End)");
    const Handle<CinemaManager> manager = Start("Move");
    StepSeconds(0.2f);
    EXPECT_FALSE(manager->HasRegister("arrived"));
    StepSeconds(0.2f);
    ASSERT_TRUE(manager->HasRegister("arrived"));
    EXPECT_FLOAT_EQ(manager->GetRegisterGameObject("mover")->Position().z, 3);
    // About 0.1 seconds of the second wait have already passed here, so one second less than the
    // limit still falls short of it.
    StepSeconds(CinemaManager::kLongestWait - 1);
    EXPECT_FALSE(manager->HasRegister("gave-up"));
    EXPECT_TRUE(StepUntil([&] { return m_ended; }, 120));
}

TEST_F(CinemaTest, BusyMarksHoldAWaitUntilCleared) {
    // The release has to be a task started before the wait: a call would hold Main for its half
    // second, and a line after the wait would never be reached while the mark stands.
    WriteCinema("Busy", R"(●Main
■ObjectCreate	actor
■ObjectBusyOn	actor	2
■Task	Release
■ObjectBusyWait	actor	2
■ObjectCreate	free
■ObjectBusyWait	actor
■ObjectCreate	free-again
■WaitTime	1
●End
●Task	Release
■WaitTime	0.5
■ObjectBusyOff	actor	2
●End)");
    const Handle<CinemaManager> manager = Start("Busy");
    // The mark goes after 0.5 seconds, so the two checks at 0.3 and 0.6 stand on either side of
    // it.
    StepSeconds(0.3f);
    EXPECT_FALSE(manager->HasRegister("free"));
    StepSeconds(0.3f);
    EXPECT_TRUE(manager->HasRegister("free"));
    // Clearing the last key removed the marks, so the next wait found fresh ones and held nothing.
    EXPECT_TRUE(manager->HasRegister("free-again"));
    EXPECT_FALSE(manager->GetRegisterGameObject("actor")->Get<CinemaObjectBusy>()->IsBusy());
}

// Each key is a count that may go below zero, so an off that comes before its on cancels it: the
// count goes to -1, then 0, then 1, and only the last is busy. Without a key, IsBusy asks about
// them all.
TEST_F(CinemaTest, ABusyKeyHasNoFloor) {
    const Handle<CinemaObjectBusy> busy = m_stage->Add<CinemaObjectBusy>();
    busy->BusyOff(4);
    EXPECT_FALSE(busy->IsBusy(4));
    busy->BusyOn(4);
    EXPECT_FALSE(busy->IsBusy());
    busy->BusyOn(4);
    EXPECT_TRUE(busy->IsBusy(4));
}

TEST_F(CinemaTest, ObjectsShowHideScaleAndLink) {
    // With one name after the object a link goes to that object, and with two to the named node
    // below it, so c ends up under b. The lines for scale and hiding find their node below a in
    // the same way, c even through b. The last link, with four words, moves nothing.
    WriteCinema("Show", R"(●Main
■ObjectCreate	a
■ObjectCreate	b
■ObjectLink	b	a
■ObjectCreate	c
■ObjectLink	c	a	b
■ObjectDispOnScale	a	b	2
■ObjectDispOff	a	c
■ObjectMoveToZero	a	W
■ObjectLink	a	b	c	d
■WaitTime	1
●End)");
    const Handle<CinemaManager> manager = Start("Show");
    const Handle<SceneObject> a = manager->GetRegisterGameObject("a");
    const Handle<SceneObject> b = manager->GetRegisterGameObject("b");
    const Handle<SceneObject> c = manager->GetRegisterGameObject("c");
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(c->Parent(), b);
    EXPECT_EQ(b->LocalScale(), Vec3(2));
    EXPECT_FALSE(c->IsActive());
    // Still where it was made: neither the last link nor the move along an axis that does not
    // exist had an effect on it.
    EXPECT_EQ(a->Parent(), manager->Object());
}

// Moving to zero puts the one coordinate that the axis names to 0 at once and keeps the others, whether or not the
// line has the unused text before the axis; an axis that is none of X, Y and Z leaves the object where it stands.
TEST_F(CinemaTest, MovingToZeroClearsOnlyTheNamedCoordinate) {
    const Handle<SceneObject> actor = SceneObject::Create("Actor", m_stage);
    m_registers["actor"] = actor;
    // In the second case the small x is the unused text and the X after it the axis, so (1, 2, 3)
    // becomes (0, 2, 3).
    const struct {
        const char* args;
        Vec3 end;
    } cases[] = {{"Y", {1, 0, 3}}, {"x\tX", {0, 2, 3}}, {"Z", {1, 2, 0}}, {"W", {1, 2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Set back each round, because the case before has cleared one of the coordinates.
        actor->SetPosition({1, 2, 3});
        WriteCinema("Zero", std::string("●Main\n■ObjectMoveToZero\tactor\t") + c.args + "\n■WaitTime\t1\n●End");
        Start("Zero");
        Step();
        EXPECT_EQ(actor->Position(), c.end);
    }
}

// A node of an object moves in parallel to another object, to a node of another, or by an offset from where it
// stands; each ends on its goal.
TEST_F(CinemaTest, AParallelMoveGoesToAnObjectANodeOrByAnOffset) {
    const Handle<SceneObject> actor = SceneObject::Create("Actor", m_stage);
    const Handle<SceneObject> hand = SceneObject::Create("Hand", actor);
    hand->SetPosition({1, 0, 0});
    const Handle<SceneObject> goal = SceneObject::Create("Goal", m_stage);
    goal->SetPosition({0, 5, 0});
    SceneObject::Create("Post", goal)->SetPosition({0, 5, 4});
    m_registers["actor"] = actor;
    m_registers["goal"] = goal;
    // The number of words after the node decides what they mean: object and time, object, node and
    // time, or three offsets and time. The offset counts from where the hand stands, so (1, 0, 0)
    // and (2, 0, -1) give (3, 0, -1).
    const struct {
        const char* line;
        Vec3 end;
    } cases[] = {{"goal\t0.2", {0, 5, 0}}, {"goal\tPost\t0.2", {0, 5, 4}}, {"2\t0\t-1\t0.2", {3, 0, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        hand->SetPosition({1, 0, 0});
        WriteCinema("Parallel", std::string("●Main\n■ObjectParallelMoveTo\tactor\tHand\t") + c.line + "\n●End");
        Start("Parallel");
        // Half of the 0.2 seconds each move takes.
        StepSeconds(0.1f);
        EXPECT_NE(hand->Position(), c.end) << "the move takes its time";
        StepSeconds(0.3f);
        EXPECT_NEAR(glm::distance(hand->Position(), c.end), 0, 1e-4f);
    }
}

// A camera lock between two nodes of a root sets the camera's lens back onto the camera, stands it at the source and
// turns it to the target.
TEST_F(CinemaTest, ACameraLockBetweenTwoNodesPutsTheLensBackOnTheCamera) {
    const Handle<SceneObject> camera = SceneObject::Create("Camera", m_stage);
    const Handle<SceneObject> lens = SceneObject::Create("Camera_Main", camera);
    // Moved off first, so that the zero checked below can only come from the lock.
    lens->SetLocalPosition({1, 2, 3});
    const Handle<SceneObject> root = SceneObject::Create("Root", m_stage);
    SceneObject::Create("From", root)->SetPosition({0, 0, -5});
    SceneObject::Create("To", root)->SetPosition({5, 0, -5});
    m_registers["camera"] = camera;
    m_registers["root"] = root;
    WriteCinema("Lock", "●Main\n■ObjectAnimeCameraLock\tcamera\troot\tFrom\tTo\n■WaitTime\t1\n●End");
    Start("Lock");
    Step(2);
    EXPECT_EQ(lens->LocalPosition(), Vec3(0));
    EXPECT_EQ(camera->Position(), Vec3(0, 0, -5));
    const Vec3 ahead = camera->Rotation() * Vec3(0, 0, 1);
    // The target lies 5 along x from the source at the same depth, so the camera has to look along
    // +x, which is 90 degrees.
    EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), 90, 0.01f);
}

// An effect line makes the cinema's effect of that number, even its first, under the cinema, and names it; the effect
// goes with the cinema.
TEST_F(CinemaTest, AnEffectLineMakesTheCinemasEffectOfThatNumber) {
    SceneObject::Create("Effects")->Add<System_EffectManager>();
    ASSERT_FALSE(Files::Write(m_content.Path() / "Fx/Spark.yaml", "name: Spark\n"));
    // Written by hand because the cinema needs an effect list beside its script, which WriteCinema
    // does not write; the folder is set again below for the same reason. The 0 in the script is
    // the index of the list's only entry.
    ASSERT_FALSE(Files::Write(m_content.Path() / "Cinema/Direction/Others/Spark.yaml",
                              "effectList: ['@Fx/Spark']\nscript: |\n  ●Main\n  ■EffectPlay\tspark\t0\n"
                              "  ■WaitTime\t1\n  ●End\n"));
    Resources::SetFolder(m_content.Path());
    const Handle<CinemaManager> manager = Start("Spark");
    Step();
    const Handle<SceneObject> spark = manager->GetRegisterGameObject("spark");
    ASSERT_TRUE(spark);
    EXPECT_TRUE(spark->IsActiveInHierarchy());
    EXPECT_EQ(spark->Parent(), manager->Object());
    ASSERT_TRUE(StepUntil([&] { return m_ended; }, 60));
    Step();
    EXPECT_FALSE(spark);
}

// A sound line plays the cinema's sound of that number, even its first; a negative number, or one past the list,
// names none.
TEST_F(CinemaTest, ASoundLinePlaysTheCinemasSoundOfThatNumber) {
    // The sound manager comes from the built-in resources; WriteCinema then sets the folder back
    // to the test's own in each round.
    Resources::SetFolder((Files::ContentFolder() / "builtin").string());
    Resources::Instantiate<Sound_Manager>("System/Sound_Manager");
    for (const int number : {0, 1, -1, 2}) {
        SCOPED_TRACE(number);
        // The first wait gives the test time to fill the cinema's sound list after Start: the line
        // that plays a sound must not run before the list has its entries.
        WriteCinema("Sound", fmt::format("●Main\n■WaitTime\t0.1\n■SEPlay\t{}\n■WaitTime\t1\n●End", number));
        const Handle<CinemaManager> manager = Start("Sound");
        List<Ref<AudioClip>>& sounds = manager->CinemaMasterList()[0]->SEList;
        for (const char* name : {"first", "second"})
            sounds.Add(AudioClip::Decode({std::string(name) + ".notes", "{tempo: 60, tracks: [{notes: C5}]}"}));
        const std::set<std::string> heard = HeardAfter([] {}, 10);
        // The list holds two sounds, so 0 and 1 are heard, while -1 and 2 lie outside it and must
        // leave silence rather than the nearest sound.
        EXPECT_EQ(heard,
                  sounds.HasIndex(number) ? std::set<std::string>{sounds[number]->name} : std::set<std::string>{});
    }
}

// An animation plays at its normal speed unless the line gives one.
TEST_F(CinemaTest, AnAnimationPlaysAtTheSpeedItsLineGivesOrElseAtItsOwn) {
    const Handle<SceneObject> actor = SceneObject::Create("Actor", m_stage);
    const Handle<ClipPlayer> clips = actor->Add<ClipPlayer>();
    for (const char* name : {"walk", "bow"}) {
        const auto clip = MakeRef<Clip>();
        // Long enough that the clip is still playing when it is checked right after the start.
        clip->length = 5;
        clips->AddClip(clip, name);
    }
    m_registers["actor"] = actor;
    WriteCinema("Anim", "●Main\n■ObjectAnimationPlay\tactor\twalk\n■ObjectAnimationPlay\tactor\tbow\t0.7\n●End");
    Start("Anim");
    EXPECT_FLOAT_EQ(clips->State("walk")->speed, 1);
    EXPECT_FLOAT_EQ(clips->State("bow")->speed, 0.7f);
    EXPECT_TRUE(clips->IsPlaying("bow"));
}

// A linked object keeps its place relative to its parent, wherever the parent stands.
TEST_F(CinemaTest, ALinkedObjectKeepsItsLocalPlacement) {
    const Handle<SceneObject> parent = SceneObject::Create("Parent", m_stage);
    parent->SetPosition(Vec3(10, 0, 0));
    const Handle<SceneObject> child = SceneObject::Create("Child", m_stage);
    child->SetLocalPosition(Vec3(1, 2, 3));
    m_registers["p"] = parent;
    m_registers["k"] = child;
    WriteCinema("Link", "●Main\n■ObjectLink\tk\tp\n●End");
    Start("Link");
    EXPECT_EQ(child->Parent(), parent);
    // Keeping the local place moves the object in the world, here to (11, 2, 3). A link that kept
    // the world place would have left (-9, 2, 3) as the local one.
    EXPECT_EQ(child->LocalPosition(), Vec3(1, 2, 3));
}

// A hit is the whole-number share of the total, scaled by its rate and cut again; once one hit or
// fewer is left it is the total minus what has been dealt, so the sum always comes out right.
TEST(CinemaDamageTest, AMultiHitSplitsTheDamageAndTheLastHitTakesTheRest) {
    // 100 in 3 hits: shares of 33 scaled by 1.05 and by 0.95, then the rest.
    int dealt = 0;
    // 33 times 1.05 is 34.65 and gives 34, 33 times 0.95 is 31.35 and gives 31, and the last hit
    // takes 100 - 65 = 35. Its rate has no effect.
    const float rates[] = {1.05f, 0.95f, 1.0f};
    List<int> hits = List<int>::Empty();
    for (int left = 3, i = 0; left >= 1; --left, ++i) {
        const int hit = CinemaDamage::SplitHit(100, 3, dealt, left, rates[i]);
        hits.Add(hit);
        dealt += hit;
    }
    EXPECT_EQ(hits, (List<int>{34, 31, 35}));

    // 39 in two hits gives 19, scaled to 19.95 and cut to 19. Scaling 19.5 first would give 20.
    EXPECT_EQ(CinemaDamage::SplitHit(39, 2, 0, 2, 1.05f), 19)
        << "the share is cut to a whole number before it is scaled";
    // A total smaller than the number of hits has a share of 0, so the whole of it waits for the
    // last hit.
    EXPECT_EQ(CinemaDamage::SplitHit(1, 2, 0, 2, 1.05f), 0);
    EXPECT_EQ(CinemaDamage::SplitHit(1, 2, 0, 1, 1.05f), 1);
    EXPECT_EQ(CinemaDamage::SplitHit(100, 3, 100, 0, 1.0f), 0);  // played more often than hits
    // No hits, or fewer, would divide by zero or heal: they count as one.
    EXPECT_EQ(CinemaDamage::SplitHit(100, 0, 0, 0, 1.0f), 100);
    EXPECT_EQ(CinemaDamage::SplitHit(100, -3, 0, -3, 1.0f), 100);
}

}  // namespace

namespace {

TEST_F(CinemaTest, SwitchesTheFirstMotionBlurBelowAnObjectOffAndOn) {
    const Handle<SceneObject> eye = SceneObject::Create("Eye", m_stage);
    const Handle<SceneObject> lens = SceneObject::Create("Lens", eye);
    // The effect sits on an inactive object, so the search below the eye has to take inactive
    // objects in as well.
    lens->SetActive(false);
    const Handle<MotionBlurEffect> blur = lens->Add<MotionBlurEffect>();
    m_registers["eye"] = CinemaValue(eye);
    WriteCinema("Blur", "●Main\n■CameraMotionBlurOff\teye\n■ObjectCreate\toff\n●End");
    Start("Blur");
    Step();
    // This is the effect's own switch, which can be read and changed although its object stays
    // inactive.
    EXPECT_FALSE(blur->IsEnabled());
    WriteCinema("Blur", "●Main\n■CameraMotionBlurOn\teye\n●End");
    Start("Blur");
    Step();
    EXPECT_TRUE(blur->IsEnabled());
}

}  // namespace
