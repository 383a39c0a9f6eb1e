#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/base/files.h"
#include "engine/scene/component_type.h"
#include "engine/scene/content_source.h"
#include "engine/scene/probe.h"
#include "support/engine_fixture.h"

class LoudProbe : public Probe {
public:
    int volume = 0;
};
COMPONENT(LoudProbe, Probe, FIELDS(volume))

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Templates = ProbeTest;

TEST_F(Templates, ATemplateIsReadableButNeverWakes) {
    const auto loaded = LoadTemplate("Probe: {number: 010, text: No, color: '#ff000080', mood: Busy}");
    Step();
    const auto probe = loaded->Get<Probe>();
    EXPECT_EQ(probe->number, 10);
    EXPECT_EQ(probe->text, "No");
    EXPECT_EQ(probe->color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(probe->mood, ProbeMood::Busy);
    EXPECT_EQ(Probe::TakeJournal(), "");
    EXPECT_FALSE(SceneObject::FindFirst<Probe>());
}

TEST_F(Templates, UseTakesOverAndChanges) {
    MemorySource source({{"kit/Box.yaml", R"(
Probe: {number: 1, text: base, object: Gone, probes: Caption}
params: {caption: Caption.text}
slot: Body
children:
  - {name: Frame, children: [{name: Caption, Probe: {}}, {name: Body}]}
  - {name: Gone}
)"},
                         {"Row.yaml", "Probe: {object: '@Screen'}"},
                         {"kit/Cell.yaml", "{}"},
                         {"Screen.yaml", R"(
use: kit/Box
layer: 21
LoudProbe: {volume: 3, object: "@Row"}
number: 2
caption: Hello
with: {Gone: null, Caption: {at: [4, 5]}}
children: [{name: Inner}, {use: Row}, {use: kit/Cell}]
)"}});
    const auto screen = Instantiate(source.LoadTemplate("Screen"));
    EXPECT_EQ(screen->Name(), "Screen");
    // An object without a name of its own takes that of the template it uses.
    EXPECT_TRUE(screen->FindChild("Frame/Body/Row") && screen->FindChild("Frame/Body/Cell"));
    ASSERT_EQ(screen->GetAll<Probe>().Count(), 1);
    const auto probe = screen->Get<LoudProbe>();
    EXPECT_EQ(std::tuple(probe->number, probe->volume, probe->text), std::tuple(2, 3, Text("base")));
    EXPECT_EQ(probe->object, source.LoadTemplate("Row"));
    EXPECT_EQ(probe->probes[0], screen->FindChild("Frame/Caption")->Get<Probe>());
    EXPECT_EQ(probe->probes[0]->text, "Hello");
    EXPECT_EQ(probe->probes[0]->Object()->LocalPosition(), Vec3(4, 5, 0));
    EXPECT_EQ(screen->FindChild("Frame/Body/Inner")->Layer(), 21);
    EXPECT_FALSE(screen->FindChild("Gone"));
}

TEST_F(Templates, AMistakeNamesItsFileAndLine) {
    for (const char* secondLine : {
             "Nonsense: {}",
             "Probe: {nonsense: 1}",
             "Probe: {number: 1.5}",
             "Probe: {mood: Angry}",
             "Probe: {object: Nobody}",
             "Probe: {object: '@nowhere'}",
             "Probe: {onEvent: Nothing}",
             "Probe: {onEvent: Receive(1)}",
             "Probe: {number: 1, number: 2}",
             "tag: #ff0000",
             "use: nowhere",
             "use: test",
             "at: [1, 2]]",
             "with: {Nobody: {at: 1}}",
         }) {
        EXPECT_FALSE(LoadTemplate(std::string("name: a\n") + secondLine + "\nlayer: 1")) << secondLine;
        EXPECT_THAT(Log::TakeFaults(), ElementsAre(StartsWith("test.yaml:2: "))) << secondLine;
    }
}

// A screen that takes out a part its kit still refers to is told of at the line that took it out, in its own file,
// which is where a modder mends it: the kit's line alone read as a fault of the kit.
TEST_F(Templates, TakingOutWhatAKitRefersToNamesTheLineThatTookItOut) {
    const char* const kit = "children:\n  - {name: Frame, children: [{name: Caption, Probe: {}}]}\nProbe: ";
    for (const auto& [refers, takesOut] : std::initializer_list<std::pair<const char*, const char*>>{
             {"{object: Frame}", "Frame/: null"},
             {"{probes: [Frame/Caption]}", "Frame: null"},
             {"{onEvent: 'Caption:Ping'}", "Frame: null"},
             {"{onEvent: 'Caption:Ping'}", "Caption: null"},
         }) {
        MemorySource source({{"kit/Box.yaml", std::string(kit) + refers},
                             {"Screen.yaml", fmt::format("use: kit/Box\nwith: {{{}}}\n", takesOut)}});
        EXPECT_FALSE(source.LoadTemplate("Screen")) << refers << " " << takesOut;
        EXPECT_THAT(Log::TakeFaults(), ElementsAre(AllOf(StartsWith("Screen.yaml:2: this takes out "),
                                                         HasSubstr("which kit/Box.yaml:3 refers to"))))
            << refers << " " << takesOut;
    }
    // The shipped kit's popup without its frame, which its motion scales.
    EXPECT_FALSE(LoadTemplate("use: kit/Popup\nwith: {Frame/: null}"));
    EXPECT_THAT(Log::TakeFaults(),
                ElementsAre(AllOf(StartsWith("test.yaml:2: this takes out 'Frame'"), HasSubstr("kit/Popup.yaml:5"))));
    // A reference to what was never there still names the line that refers to it.
    MemorySource source({{"kit/Box.yaml", std::string(kit) + "{object: Nobody}"},
                         {"Screen.yaml", "use: kit/Box\nwith: {Frame: null}\n"}});
    EXPECT_FALSE(source.LoadTemplate("Screen"));
    EXPECT_THAT(Log::TakeFaults(), ElementsAre(StartsWith("kit/Box.yaml:3: there is no object 'Nobody'")));
}

// Files parsed ahead on another thread load as they are on disk when they are loaded, faults and all.
TEST_F(Templates, WhatWasReadAheadLoadsAsItIsNow) {
    const TemporaryFolder folder;
    const auto write = [&](const char* file, std::string_view text) {
        ASSERT_FALSE(Files::Write(folder.Path() / file, text)) << file;
    };
    write("kit/Box.yaml", "Probe: {number: 1}");
    write("Row.yaml", "Probe: {text: before}");
    write("Screen.yaml", "use: kit/Box\nLoudProbe: {volume: 3, object: \"@Row\"}");
    write("Broken.yaml", "name: a\nProbe: {number: 1, number: 2}");
    FolderSource source(folder.Path().string());
    source.ReadAhead({"Screen", "Broken"});
    // Time for the thread to parse all four, which the loads below do not depend on.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    write("Row.yaml", "Probe: {text: after}");

    const auto screen = source.LoadTemplate("Screen");
    ASSERT_TRUE(screen);
    const auto probe = screen->Get<LoudProbe>();
    EXPECT_EQ(std::tuple(probe->number, probe->volume), std::tuple(1, 3));
    ASSERT_EQ(probe->object, source.LoadTemplate("Row"));
    EXPECT_EQ(probe->object->Get<Probe>()->text, "after");
    EXPECT_FALSE(source.LoadTemplate("Broken"));
    EXPECT_THAT(Log::TakeFaults(), ElementsAre(StartsWith("Broken.yaml:2: ")));
}

// A player who quits while the start still reads ahead: the process ends at once, without waiting for the rest and
// without the thread parsing on after the parser's tables are gone.
TEST(TemplatesReadAhead, AGameThatEndsWhileReadingAheadEndsCleanlyAndAtOnce) {
    // The ending is played in a new process: a copy of this one would already hold the readers' handler at exit if a
    // game had read ahead here before, and it would then run after the check below rather than before it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A chain of documents, each using the next, that takes far longer to parse than the end may wait.
    const TemporaryFolder folder;
    constexpr int kDocuments = 20;
    std::string rows;
    for (int row = 0; row < 7000; ++row) rows += fmt::format("  - {{name: row{}, at: [{}, 2]}}\n", row, row);
    for (int document = 0; document < kDocuments; ++document) {
        const std::string next = document + 1 < kDocuments ? fmt::format("use: {}\n", document + 1) : "";
        ASSERT_FALSE(Files::Write(folder.Path() / fmt::format("{}.yaml", document), next + "children:\n" + rows));
    }
    // Measured in the process that ends, at its own pace: how long one document takes there, and when it began to end.
    using Clock = std::chrono::steady_clock;
    static Clock::duration oneDocument;
    static Clock::time_point ending;
    const auto readAheadAndQuit = [&] {
        const auto parsing = Clock::now();
        if (!FolderSource(folder.Path().string()).Document(std::to_string(kDocuments - 1))) std::_Exit(2);
        oneDocument = Clock::now() - parsing;
        // Runs after the handlers registered later, the reader's among them, and before the parser's tables go. By
        // then the reader must have stopped in the document in hand: a thread that is still parsing has most of a
        // document before it, and one that has only to end is gone in far less than a fifth of one.
        std::atexit([] {
            const auto threads = [] {
                const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
                return std::distance(begin(tasks), end(tasks));
            };
            for (const auto until = Clock::now() + oneDocument / 5; threads() > 1;) {
                if (Clock::now() > until) std::_Exit(3);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The end waited for the document in hand, not for the chain.
            if (Clock::now() - ending > 3 * oneDocument) std::_Exit(4);
        });
        static FolderSource* source = new FolderSource(folder.Path().string());  // never destroyed, as the game's
        source->ReadAhead({"0"});
        // Early in the first document.
        std::this_thread::sleep_for(oneDocument / 10);
        ending = Clock::now();
        std::exit(0);
    };
    EXPECT_EXIT(readAheadAndQuit(), testing::ExitedWithCode(0), "");
}

TEST_F(Templates, ACloneOfALiveHiddenSubtreeRemapsWhatIsInsideOnly) {
    const auto root = Spawn(R"yaml(
name: root
Probe: {}
children:
  - name: row
    active: false
    Probe: {probes: [cell, root], note: {count: 1, about: cell}, onEvent: ["cell:Receive($.number, .)", "root:Ping"]}
    children: [{name: cell, Probe: {}}]
)yaml");
    const auto source = root->FindChild("row")->Get<Probe>();
    source->number = 7;
    source->onEvent.Add({source, &Probe::Ping});
    source->onEvent.Add({source, [source] { source->Ping(); }});

    const auto copy = Instantiate(source, root);
    EXPECT_FALSE(copy->Object()->IsActive());
    EXPECT_EQ(copy->number, 7);
    EXPECT_EQ(copy->probes[0]->Object()->Parent(), copy->Object());
    EXPECT_EQ(copy->probes[1], root->Get<Probe>());
    EXPECT_NE(copy->note, source->note);
    EXPECT_EQ(copy->note->about, copy->probes[0]->Object());

    copy->number = 8;
    copy->Object()->SetName("copy");
    copy->probes[0]->Object()->SetName("copycell");
    Probe::TakeJournal();
    copy->onEvent.Fire();
    EXPECT_EQ(Probe::TakeJournal(), "copycell.8fromcopy root.ping copy.ping ");
}

TEST_F(Templates, MethodsAreCalledByName) {
    const auto a = Spawn("{name: a, active: false, Probe: {}}");
    EXPECT_TRUE(a->Send("Ping"));
    EXPECT_TRUE(Send(a, "Receive", 2.9f, Handle<Component>(a->Get<Probe>())));
    EXPECT_FALSE(a->Send("Nothing"));
    EXPECT_EQ(Probe::TakeJournal(), "a.ping a.2froma ");
}

// A handler's argument reads a field of the object that its path names from the handler's own: a child, the parent
// or itself.
TEST_F(Templates, AHandlersArgumentReadsTheFieldOfTheObjectItsPathNames) {
    const auto root = Spawn(R"yaml(
name: root
Probe: {number: 3}
children:
  - name: row
    Probe: {number: 4, onEvent: ["row:Receive($cell.number, .)", "row:Receive($...number, .)", "row:Receive($.number, cell)"]}
    children: [{name: cell, Probe: {number: 5}}]
)yaml");
    ASSERT_TRUE(root);
    Probe::TakeJournal();
    root->FindChild("row")->Get<Probe>()->onEvent.Fire();
    EXPECT_EQ(Probe::TakeJournal(), "row.5fromrow row.3fromrow row.4fromcell ");
}

// An asset is shared while anything holds it and takes its file's name; a record is read afresh for each load; what
// is not there is nothing, each time it is asked for.
TEST_F(Templates, AssetsAreSharedRecordsAreFreshAndWhatIsMissingIsNothing) {
    MemorySource source({{"Note.yaml", "{count: 4}"}, {"Sound/tune.notes", "{tempo: 60, tracks: [{notes: C5}]}"}});
    for (int again = 0; again < 2; ++again) {
        const Ref<ProbeNote> note = source.Load<ProbeNote>("Note");
        ASSERT_TRUE(note);
        EXPECT_EQ(note->count, 4);
        EXPECT_NE(note, source.Load<ProbeNote>("Note"));
        const Ref<AudioClip> tune = source.Load<AudioClip>("Sound/tune");
        ASSERT_TRUE(tune);
        EXPECT_EQ(tune->name, "tune");
        EXPECT_EQ(tune, source.Load<AudioClip>("Sound/tune"));
        EXPECT_FALSE(source.Load<AudioClip>("Sound/none") || source.Load<ProbeNote>("none"));
    }
}

TEST_F(Templates, AReferenceFindsTheComponentsOwnObjectBeforeAnAncestorsOfTheSameName) {
    MemorySource source({{"kit/Frame.yaml", "slot: Body\nchildren: [{name: Body}]\n"},
                         {"Panel.yaml", R"(
use: kit/Frame
Probe: {note: {count: 1, about: Filters}, object: Filters}
children: [{name: Side}, {name: Filters}]
)"},
                         {"Window.yaml", R"(
use: kit/Frame
children:
  - {use: Panel, name: Weapon}
  - {name: Filters}
)"}});
    const auto window = Instantiate(source.LoadTemplate("Window"));
    const auto panel = window->FindDescendant("Weapon");
    ASSERT_TRUE(panel);
    const auto probe = panel->Get<Probe>();
    ASSERT_TRUE(probe->object);
    EXPECT_EQ(probe->object->Parent()->Parent(), panel);
    EXPECT_EQ(probe->note->about, probe->object);
}

}  // namespace
