// The presentation's button bar and its opening, on a bar and an opening written here: which buttons each step
// offers, what drawing again costs and reads, and the gems, rings and skip of the opening.
#include <gtest/gtest.h>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/shop/gacha/gacha_dir_multi.h"
#include "game/shop/gacha/gacha_dir_parts.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"
#include "support/wealth.h"

namespace {

using Result = ShopGachaLot::LotResult;
using Sell = GachaInfo::SellInfo;
using enum EGachaResultKind;

// GachaDirButton's fields are bound here to child paths. The buttons and the warning start
// inactive, so one that a test finds shown was turned on by the call under test.
constexpr const char* kButtons = R"(
name: Buttons
GachaDirButton:
  m_goSkipButton: Skip
  m_goMultiReceiveButton: MultiReceive
  m_goSingleReceiveButton: SingleReceive
  m_goCharaGetButton: CharaGet
  m_goOKButton: OK
  m_goRetryButton: Retry
  m_sWealthNum: Retry/Held
  m_sPrice: Retry/Price
  m_sRetryComment: Retry/Caption
  m_sSwitchDecomposeButton: SingleReceive/Decompose
  m_sWarning: Warning
children:
  - {name: Skip, active: false}
  - {name: OK, active: false}
  - {name: CharaGet, active: false}
  - name: SingleReceive
    active: false
    children:
      - {use: kit/Check, name: Decompose}
  - {name: MultiReceive, active: false}
  - name: Retry
    active: false
    children:
      - {use: kit/Text, name: Price}
      - {use: kit/Text, name: Held}
      - {use: kit/Text, name: Caption}
  - {name: Warning, active: false}
)";

// GoogleTest builds a new fixture object for each test, so each one gets a freshly spawned bar
// with no button left over from another test.
class GachaButtonBar : public GameTest {
protected:
    Handle<SceneObject> m_bar = Spawn(kButtons);
    // Must stay declared after m_bar: members are initialised in declaration order, and this one
    // reads m_bar.
    Handle<GachaDirButton> m_buttons = m_bar->Get<GachaDirButton>();

    bool Shown(const char* name) const { return m_bar->FindChild(name)->IsActive(); }
    std::string Text(const char* path) const { return std::string(m_bar->FindChild(path)->Get<Label>()->text); }
};

TEST_F(GachaButtonBar, SkippingIsOfferedOnceTheGachaLessonIsDoneAndAResetForgetsAPress) {
    // The order matters: false comes first, so the loop leaves the lesson marked as done for the
    // steps below it.
    for (const bool done : {false, true}) {
        TutorialManager::Instance()->SetFlag(eTutorial::Main07_Gacha001, done);
        m_buttons->InitDirection(true);
        EXPECT_EQ(Shown("Skip"), done) << done;
    }
    m_buttons->OnSkip();
    // The argument decides whether the press is forgotten: false keeps it, true clears it. Both
    // are tried on the same press.
    m_buttons->InitDirection(false);
    EXPECT_TRUE(m_buttons->IsSkip()) << "no reset: the press stands";
    m_buttons->InitDirection(true);
    EXPECT_FALSE(m_buttons->IsSkip());
    m_buttons->OnSkip();
    // This form takes neither a gacha nor a sell, so clearing the press must not depend on either
    // of them.
    m_buttons->InitMulti(nullptr, nullptr, true);
    EXPECT_FALSE(m_buttons->IsSkip()) << "the board starts unskipped";
}

TEST_F(GachaButtonBar, ASingleResultOffersOkOrItsReceiptWithTheBreakDownSwitchOff) {
    const Handle<Toggle> decompose = m_bar->FindChild("SingleReceive/Decompose")->Get<Toggle>();
    // Set on beforehand, and without notifying, so that both outcomes can be told apart: the OK
    // step must leave it on, and the receipt step must turn it off.
    decompose->SetValue(true, Notify::No);
    m_buttons->InitSingle(Result{.DF = 20010001, .ID = 5001, .QTY = 60}, true);
    EXPECT_TRUE(Shown("OK"));
    EXPECT_FALSE(Shown("SingleReceive"));
    EXPECT_FALSE(Shown("CharaGet"));
    EXPECT_TRUE(decompose->Value()) << "the OK step leaves the switch as it was";

    // The same result as above with only the flag changed, so the change from OK to the receipt
    // comes from the flag and not from the item.
    m_buttons->InitSingle(Result{.DF = 20010001, .ID = 5001, .QTY = 60}, false);
    EXPECT_FALSE(Shown("OK"));
    EXPECT_TRUE(Shown("SingleReceive"));
    EXPECT_FALSE(Shown("CharaGet"));
    EXPECT_FALSE(decompose->Value()) << "an item starts whole";

    // ID is left at its default here, which is what marks the result as a character. With the same
    // flag as the item before, it gets CharaGet in place of SingleReceive.
    m_buttons->InitSingle(Result{.DF = 3}, false);
    EXPECT_FALSE(Shown("SingleReceive"));
    EXPECT_TRUE(Shown("CharaGet")) << "a character has no instance id";
}

// The draw-again button is offered while the currency that counts covers the price and the sell can still be drawn;
// it shows what is held and the price with separators.
TEST_F(GachaButtonBar, DrawingAgainIsOfferedWhileThePriceIsCoveredAndTheSellIsOpen) {
    // The total includes the paid part. With PAYONLY set only the paid part is compared, so 200
    // paid of 500 fails a price of 300. The comparison is inclusive: 300 is enough, 299 is not. A
    // limit left out does not restrict, and a count equal to its limit closes the sell. In the
    // last row the lifetime count is used up (1 of 1), but the day's count (1 of 2) decides.
    const struct {
        const char* what;
        int total, paid;
        Sell sell;
        bool offered;
    } cases[] = {
        {"the whole amount counts", 500, 200, {.WTHCNT = 300}, true},
        {"only the paid part counts", 500, 200, {.PAYONLY = 1, .WTHCNT = 300}, false},
        {"the paid part covers it", 500, 300, {.PAYONLY = 1, .WTHCNT = 300}, true},
        {"exactly the price", 300, 0, {.WTHCNT = 300}, true},
        {"one short", 299, 0, {.WTHCNT = 300}, false},
        {"the lifetime limit reached", 500, 0, {.WTHCNT = 300, .WL_LMT = 1, .WL_CNT = 1}, false},
        {"under the lifetime limit", 500, 0, {.WTHCNT = 300, .WL_LMT = 2, .WL_CNT = 1}, true},
        {"the day's limit reached", 500, 0, {.WTHCNT = 300, .DAY_LMT = 2, .DAY_CNT = 2}, false},
        {"the day's limit rules over the lifetime one",
         500,
         0,
         {.WTHCNT = 300, .WL_LMT = 1, .WL_CNT = 1, .DAY_LMT = 2, .DAY_CNT = 1},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HoldWealth(EWealthKind::eCALL, c.total, c.paid);
        // The table is const, so each row's sell is copied before the fields common to the rows
        // are filled in.
        Ref<Sell> sell = MakeRef(c.sell);
        sell->SELLID = 11;
        sell->SELLGRPID = 4;
        sell->WTHDF = static_cast<int>(EWealthKind::eCALL);
        GachaInfo::Data gacha;
        // The gacha lists just this one sell, so no other step of a group can supply a different
        // price or limit.
        gacha.SELL.Add(sell);
        m_buttons->InitMulti(MakeRef(gacha), sell, false);
        EXPECT_TRUE(Shown("MultiReceive"));
        EXPECT_FALSE(Shown("Warning"));
        EXPECT_EQ(Shown("Retry"), c.offered);
    }

    // 12,345 covers the price of 1,500, so the retry button and its labels are in use. Both
    // numbers have four digits or more, so a separator must appear in each.
    HoldWealth(EWealthKind::eETHER, 12345);
    const Ref<Sell> sell = MakeRef(Sell{.SELLID = 11, .WTHDF = static_cast<int>(EWealthKind::eETHER), .WTHCNT = 1500});
    GachaInfo::Data gacha;
    gacha.SELL.Add(sell);
    m_buttons->InitMulti(MakeRef(gacha), sell, false);
    EXPECT_EQ(Text("Retry/Held"), "12,345");
    EXPECT_EQ(Text("Retry/Price"), "1,500");
    EXPECT_EQ(Text("Retry/Caption"), "もう一度");

    // Gacha, sell and holdings are those of the call before, so the last argument alone swaps the
    // retry button for the warning.
    m_buttons->InitMulti(MakeRef(gacha), sell, true);
    EXPECT_TRUE(Shown("Warning")) << "a draw left open by a restart";
    EXPECT_FALSE(Shown("Retry"));
}

// --- The opening

constexpr const char* kOpening = R"(
children:
  - name: Opening
    active: false
    ClipPlayer:
      autoPlay: false
      clip:
        name: Opening
        tracks:
          - {path: Gems, property: scale, keys: [[0, 1], [2, 1]]}
    GachaDir3D:
      m_sAnim: .
      m_sButton: Buttons
      m_ago3DObject: [World]
      m_asGemList: [Gems/00, Gems/01, Gems/02, Gems/03, Gems/04, Gems/05, Gems/06, Gems/07, Gems/08, Gems/09]
      m_agoRingList: [Rings/Ring0, Rings/Ring1, Rings/Ring2]
      m_goRareParticle: Rings/Sparkle
    children:
      - name: World
        children:
          - name: Stand
            children: [{name: Crystal}]
      - name: Rings
        children:
          - {name: Ring0, active: false}
          - {name: Ring1, active: false}
          - {name: Ring2, active: false}
          - {name: Sparkle, active: false}
      - name: Gems
        children:
          - {use: UI/UI_Shop/GachaDirGem, name: "00"}
          - {use: UI/UI_Shop/GachaDirGem, name: "01"}
          - {use: UI/UI_Shop/GachaDirGem, name: "02"}
          - {use: UI/UI_Shop/GachaDirGem, name: "03"}
          - {use: UI/UI_Shop/GachaDirGem, name: "04"}
          - {use: UI/UI_Shop/GachaDirGem, name: "05"}
          - {use: UI/UI_Shop/GachaDirGem, name: "06"}
          - {use: UI/UI_Shop/GachaDirGem, name: "07"}
          - {use: UI/UI_Shop/GachaDirGem, name: "08"}
          - {use: UI/UI_Shop/GachaDirGem, name: "09"}
  - name: Buttons
    GachaDirButton: {m_goSkipButton: Skip}
    children: [{name: Skip, active: false}]
)";

// An instance id that is set makes the result an item. The quality is the one thing that varies,
// and it decides the ring.
Ref<Result> Item(int quality) {
    return MakeRef(Result{.DF = 20010001, .ID = 5001, .QTY = quality});
}

// Has no instance id, which is how a result is told to be a character.
Ref<Result> Chara() {
    return MakeRef(Result{.DF = 3});
}

class GachaOpening : public GameTest {
protected:
    // Only the Opening child is kept. The button bar is its sibling, so tests reach it through
    // Parent().
    GachaOpening() { m_opening = Spawn(kOpening)->FindChild("Opening"); }

    // Starts the opening as the presentation does, on its shown object, and lets its first frame pass.
    void Play(List<Ref<Result>> results, List<EGachaResultKind> kinds) {
        const Handle<GachaDir3D> opening = m_opening->Get<GachaDir3D>();
        m_opening->SetActive(true);
        // The kinds are passed in rather than drawn by chance, so a row with a certain kind gives
        // the same gems on every run. kinds[i] belongs to results[i]. The routine's handle is kept
        // so that Playing() can tell when it has ended.
        m_playing = opening->StartRoutine(opening->Play(MakeRef(ShopGachaLot{.LOT = std::move(results)}), kinds));
        Step();
    }
    bool Playing() const { return static_cast<bool>(m_playing); }
    bool Shown(const std::string& path) const { return m_opening->FindChild(path)->IsActive(); }
    // Which model of that gem shows, or -1 for none.
    int GemModel(int gem) const {
        const Handle<SceneObject> models = m_opening->FindChild(fmt::format("Gems/{:02}", gem));
        // The gem's children are its models in order, so the index of the first active one is the
        // model number.
        for (int i = 0; i < models->ChildCount(); ++i)
            if (models->Child(i)->IsActive()) return i;
        return -1;
    }
    // Counts the one-shot sounds present now that hold the press clip. Others may already exist,
    // so compare a count from before with one from after.
    static int PressSounds() {
        int heard = 0;
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>()) {
            const Handle<AudioSource> source = sound->Object()->Get<AudioSource>();
            // The checks run left to right, so a sound without a source or a clip adds 0 instead
            // of being dereferenced.
            heard += source && source->clip && source->clip->name == "system_000";
        }
        return heard;
    }

    Handle<SceneObject> m_opening;
    RoutineHandle m_playing;
};

// A gem for each result, the ordinary one for a certain kind; the rings and the sparkle by the best result.
TEST_F(GachaOpening, EachResultHasItsGemAndTheBestResultChoosesTheRings) {
    // Gems follow the kinds, while the ring follows the results. In the third row the certain kind
    // gives the plain gem 0, yet the item of quality 100 still brings ring 2 and the sparkle.
    const struct {
        const char* what;
        List<Ref<Result>> results;
        List<EGachaResultKind> kinds;
        std::vector<int> models;
        int ring;
    } cases[] = {
        {"ten B items and one A",
         {Item(60), Item(60), Item(85), Item(60), Item(60), Item(60), Item(60), Item(60), Item(60), Item(60)},
         {eNORMAL, eNORMAL, eRARE, eNORMAL, eNORMAL, eNORMAL, eNORMAL, eNORMAL, eNORMAL, eNORMAL},
         {0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         1},
        {"three, a character last", {Item(40), Item(95), Chara()}, {eNORMAL, eHRARE, eSRARE}, {0, 2, 3}, 2},
        {"a certain top result looks plain", {Item(100), Item(60)}, {eCERTAIN_HRARE, eNORMAL}, {0, 0}, 2},
        {"a MAX item alone", {Item(100)}, {eHRARE}, {2}, 2},
        {"C and D items", {Item(40), Item(10)}, {eNORMAL, eNORMAL}, {0, 0}, 0},
    };
    // The rows share one opening, so each play also has to undo the one before: after ten gems,
    // the row of three must hide gems 3 to 9, and the last row must put out ring 2 and the
    // sparkle.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.results, c.kinds);
        ASSERT_TRUE(m_opening->IsActive());
        for (int gem = 0; gem < 10; ++gem) {
            const bool used = gem < static_cast<int>(c.models.size());
            EXPECT_EQ(Shown(fmt::format("Gems/{:02}", gem)), used) << gem;
            if (used) EXPECT_EQ(GemModel(gem), c.models[gem]) << gem;
        }
        for (int ring = 0; ring < 3; ++ring) EXPECT_EQ(Shown(fmt::format("Rings/Ring{}", ring)), ring == c.ring);
        EXPECT_EQ(Shown("Rings/Sparkle"), c.ring == 2);
        // Waits for the routine to end by itself, with a limit on the steps. The next row starts
        // the same opening again, so it must be over by then.
        ASSERT_TRUE(StepUntil([&] { return !Playing(); }, 120));
        EXPECT_FALSE(m_opening->IsActive()) << "the opening goes when its animation ends";
    }
}

TEST_F(GachaOpening, ASkipEndsTheOpeningWithAPressAndItsWorldObjectsTakeTheWorldLayer) {
    // Skip is offered only once this lesson is done, and the check of the Skip button below relies
    // on that.
    TutorialManager::Instance()->SetFlag(eTutorial::Main07_Gacha001, true);
    Play({Item(60)}, {eNORMAL});
    // Only World is listed in m_ago3DObject, and Crystal lies two levels below it, so the layer
    // has to reach the whole subtree.
    EXPECT_EQ(m_opening->FindChild("World/Stand/Crystal")->Layer(), GachaDir3D::kLayer);
    EXPECT_TRUE(m_opening->Parent()->FindChild("Buttons/Skip")->IsActive());
    // Still well before the clip's last key at 2 seconds. The assertion that follows makes sure
    // that the later end is the skip's doing.
    Step(5);
    ASSERT_TRUE(Playing());
    // Taken right before the press, so the difference at the end is the sound of this press alone.
    const int before = PressSounds();
    m_opening->Parent()->FindChild("Buttons")->Get<GachaDirButton>()->OnSkip();
    // The press is only recorded by the button bar. The running routine needs frames to notice it
    // and to close the opening.
    Step(2);
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(m_opening->IsActive());
    EXPECT_FALSE(m_opening->Get<ClipPlayer>()->IsPlaying());
    EXPECT_EQ(PressSounds(), before + 1);
}

// A certain result's slot shows the plain swirl until its certain animation's event asks for the true one.
TEST_F(GachaOpening, ACertainSlotShowsItsTrueSwirlOnItsAnimationsEvent) {
    const Handle<SceneObject> slot = Spawn("{use: UI/UI_Shop/GachaDirSlot}");
    // The certain kind is given directly; chosen from quality 95 by chance, it would come up in
    // only some of the runs.
    slot->Get<GachaDirMultiItem>()->Init(Item(95), eCERTAIN_HRARE);
    const auto swirl = [&] {
        for (int i = 0; i < 3; ++i)
            if (slot->FindChild(fmt::format("Content/Effects/Uzu/Uzu{}", i))->IsActive()) return i;
        return -1;
    };
    EXPECT_EQ(swirl(), 0);
    // The event is raised by hand, with no frame in between, so the change from swirl 0 to swirl 2
    // must happen within this call.
    slot->FindChild("Certain")->Get<GachaDirCertainAnim>()->OnEvent();
    EXPECT_EQ(swirl(), 2);
}

}  // namespace
