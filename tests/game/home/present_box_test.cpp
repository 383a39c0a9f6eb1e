// The present box, against a real sandbox behind a proxy that can answer in its place.
#include <gmock/gmock.h>

#include "engine/device/preferences.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/asset_version_checker.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/home/present_list_item.h"
#include "game/home/present_manager.h"
#include "game/net/api/home_api.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/title_api.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/sandbox_home_fixture.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;
using testing::HasSubstr;

// This is the end of the receive request's path. The proxy takes it as the key for a prepared
// answer, and the tutorial test uses it to pick the request out of the recorded exchanges.
constexpr const char* kReceive = "home/present/Receive";

// The message needs only the number sent and the presents kept back: what arrived is the
// difference. One arrival gets a plain sentence, and from two on the sentence carries the count.
TEST(PresentMessage, CountsWhatArrivedAndGroupsWhatDidNot) {
    const auto message = [](int sent, std::initializer_list<int> reasons) {
        List<Ref<PresentReceiveData>> kept;
        for (const int reason : reasons) kept.Add(MakeRef(PresentReceiveData{.REASON = reason}));
        return PresentManager::CreateReceivedMessage(sent, kept);
    };
    EXPECT_EQ(message(1, {}), "受け取りました。");
    EXPECT_EQ(message(2, {}), "プレゼントを2件受け取りました。");
    // 2 sent less 2 kept leaves 0, so the failure sentence stands in place of a count, and equal
    // reasons share one line with their number.
    EXPECT_EQ(message(2, {113, 113}), "受け取れませんでした。\r\n\r\n所持上限を超過するもの：2件");
    // None of these three reasons has wording of its own, so they are added up in a single line
    // for other reasons instead of getting a line each.
    EXPECT_EQ(message(3, {5, 99999, 7}), "受け取れませんでした。\r\n\r\nその他の理由：3件");
    // 5 sent less 3 kept gives the 2 received. The two 113s are counted together although a 97
    // stands between them, and a partial success puts the total of 3 ahead of the reasons.
    EXPECT_EQ(message(5, {113, 97, 113}),
              "プレゼントを2件受け取りました。\r\n\r\n※受け取れなかったプレゼントが\r\n3 件あります。\r\n"
              "\r\n所持上限を超過するもの：2件\r\nプラットフォームが異なるもの：1件");
}

class PresentBox : public SandboxHomeTest {
protected:
    // The box hands the number of presents left to this callback when it closes. Collecting the
    // numbers in a vector lets a test check both the value and how often the callback ran.
    void Open(Ref<ResponseDataCommon> summary) {
        m_box->Init(summary, Unowned([this](int left) { m_closedWith.push_back(left); }));
    }

    // With the four presents of a new account.
    void Open() {
        // The summary comes from the server, and its reply opens the box through the overload
        // above. Rows are numbered from zero, so waiting for "003" means that the fourth present
        // has its row.
        NetworkManager::PresentSummary(Unowned([this](Ref<ResponseDataCommon> summary) { Open(summary); }));
        Wait("003");
    }

    // Goes round the server with a summary built here, for presents that a new account does not
    // have. No reply is awaited, so a fixed second of play gives the box its time instead.
    void OpenWith(const std::vector<PresentInfo>& presents) {
        const auto list = MakeRef<PresentList>();
        for (const PresentInfo& present : presents) list->LIST.Add(MakeRef(present));
        Open(MakeRef(ResponseDataCommon{.ERR = 0, .PNT = list}));
        StepSeconds(1);
    }

    // Rows are named by position in three digits, row 8 being "008". The name belongs to the place
    // and not to the present: after a sort or a receipt the same name finds another present.
    static Handle<SceneObject> InRow(int row, std::string_view name) {
        return SceneObject::Find(fmt::format("{:03}", row))->FindDescendant(name);
    }
    static std::string TextIn(int row, std::string_view name) { return InRow(row, name)->Get<Label>()->text; }
    // An inactive picture reads as "hidden" and its texture is not touched, so shown and hidden
    // pictures can be compared in one list.
    static std::string PictureIn(int row, std::string_view name) {
        return InRow(row, name)->IsActive() ? InRow(row, name)->Get<Picture>()->texture->name : "hidden";
    }
    static bool IsSelected(const char* row) { return Named<PresentListItem>(row)->Select(); }
    // The rows have an "Amount" label too, so the search has to start under "Count".
    static std::string Count() { return SceneObject::Find("Count")->FindDescendant("Amount")->Get<Label>()->text; }

    Handle<PresentManager> m_box = Resources::Instantiate<PresentManager>("UI/UI_Present/UI_Present_Root");
    std::vector<int> m_closedWith;
};

TEST_F(PresentBox, ReceivesOneWhateverIsSelectedThenAllThatIsLeft) {
    Open();
    EXPECT_FALSE(CanTap("ReceiveSelected"));
    Tap("001");
    Tap("002");
    // This is the row's own button. It must take present 000 alone, although 001 and 002 are the
    // ones selected.
    Tap("000/Receive");
    Wait("受け取りました。");
    Tap("OK");
    EXPECT_EQ(Count(), "3");
    EXPECT_EQ(TextIn(0, "Name"), "エーテル");
    // Rows 001 and 002 have moved up to 000 and 001, so a selection that outlived the receipt
    // would show here and would keep the bulk button awake below.
    EXPECT_FALSE(IsSelected("000"));
    StepSeconds(1);
    EXPECT_FALSE(CanTap("ReceiveSelected"));

    Tap("一括");
    Tap("ReceiveSelected");
    Wait("プレゼントを3件受け取りました。");
    Tap("OK");
    Wait("None");
    Tap("Back_Btn");
    StepSeconds(1);
    // A single entry of 0: the box closed once, with nothing left in it.
    EXPECT_THAT(m_closedWith, ElementsAre(0));
}

TEST_F(PresentBox, TheBulkButtonFollowsTheSelection) {
    Open();
    // The receive button is drawn faded while it has nothing to receive, as the row buttons beside it are not.
    const auto alpha = [] { return Named<Button>("ReceiveSelected")->Tint().a; };
    StepSeconds(1);
    EXPECT_LT(alpha(), 0.7f);
    Tap("001");
    StepSeconds(1);
    EXPECT_EQ(alpha(), 1.f);
    Tap("001");
    StepSeconds(1);
    // Selecting the last row by hand has the same effect as the bulk button: its label changes to
    // the one that clears the selection.
    for (const char* row : {"000", "001", "002", "003"}) Tap(row);
    EXPECT_TRUE(IsShown("解除"));
    // With one row unselected the button selects again. It must fill the gap at 002, not clear the
    // other three.
    Tap("002");
    Tap("一括");
    EXPECT_TRUE(IsSelected("002"));
    Tap("解除");
    EXPECT_FALSE(IsSelected("000"));
    EXPECT_FALSE(CanTap("ReceiveSelected"));
}

// A row's tick shows only while the row is selected: unselected, it is drawn in the colour of its box, where a tick
// in a shade apart read as a box ticked but greyed.
TEST_F(PresentBox, ATickShowsOnlyOnASelectedRow) {
    Open();
    // Takes the largest difference among the red, green and blue channels, so a tick that stands
    // out in one channel alone still counts as visible. Alpha is left out.
    const auto contrast = [] {
        const Color mark = InRow(0, "Mark")->Get<Sprite>()->color, ground = InRow(0, "Ground")->Get<Sprite>()->color;
        return std::max({std::abs(mark.r - ground.r), std::abs(mark.g - ground.g), std::abs(mark.b - ground.b)});
    };
    EXPECT_LT(contrast(), 0.03f) << "an unselected row shows a tick";
    Tap("000");
    EXPECT_GT(contrast(), 0.3f) << "a selected row shows no tick";
}

TEST_F(PresentBox, ARefusalKeepsListAndSelectionAndShowsTheServersWord) {
    // Only the receive path is answered by the proxy, so the list itself still arrives from the
    // sandbox.
    m_proxy.Spoil(kReceive, FaultProxy::Refusal("混み合っています。"));
    Open();
    Tap("001");
    Tap("ReceiveSelected");
    Wait("混み合っています。");
    Tap("OK");
    EXPECT_EQ(Count(), "4");
    EXPECT_TRUE(IsSelected("001"));
}

TEST_F(PresentBox, ReportsTheTutorialAsDoneBeforeItReceives) {
    // With the flag cleared, this lesson is open again and there is something to report.
    TutorialManager::Instance()->SetFlag(eTutorial::Main14_Present, false);
    Open();
    Tap("一括");
    Tap("ReceiveSelected");
    Wait("プレゼントを4件受け取りました。");
    std::vector<std::string> paths;
    for (const FaultProxy::Exchange& exchange : m_proxy.Exchanges())
        if (exchange.path.ends_with("Finish") || exchange.path.ends_with(kReceive)) paths.push_back(exchange.path);
    // The match is exact in number and order: one report, then one receipt.
    EXPECT_THAT(paths, ElementsAre(HasSubstr("com/tuto/Finish"), HasSubstr(kReceive)));
}

TEST_F(PresentBox, SortsBySendDateKeepingSelectionAndOrderAndScrollsALongList) {
    std::vector<PresentInfo> presents;
    // The days are shuffled so that neither sort order equals the order of arrival. The ids lie
    // above 32 bits: day 5 becomes 1099511627781, which would shrink to 5 in a 32-bit integer.
    for (const int day : {5, 3, 9, 1, 7, 2, 8, 4, 6})
        presents.push_back({.ID = day + (1LL << 40), .SND = fmt::format("2024-03-0{} 10:00:00", day)});
    OpenWith(presents);
    EXPECT_EQ(TextIn(0, "Date"), "2024年3月1日");
    Tap("000");
    // The button is labelled with the order in force, so tapping the oldest-first label turns the
    // list to newest first.
    Tap("古順");
    EXPECT_EQ(TextIn(0, "Date"), "2024年3月9日");
    EXPECT_FALSE(IsSelected("000"));
    for (int i = 0; i < 3; ++i) Drag("Presents", {0, 180});
    EXPECT_EQ(TextIn(8, "Date"), "2024年3月1日");
    // The present of March 1 was selected in row 000 and is now last of nine, so its selection has
    // to move with it to row 008.
    EXPECT_TRUE(IsSelected("008"));

    Tap("Back_Btn");
    StepSeconds(1);
    // Reading the preferences again before the second opening checks that the sort order was
    // stored. The selection, in contrast, must not come back.
    Preferences::Load();
    OpenWith(presents);
    EXPECT_TRUE(IsShown("新順"));
    EXPECT_EQ(TextIn(0, "Date"), "2024年3月9日");
    EXPECT_FALSE(CanTap("ReceiveSelected"));
}

TEST_F(PresentBox, RowsShowEachKindOfPresent) {
    // Expiry times are set relative to the server's clock, which the remaining time is measured
    // against.
    const auto in = [](TimeSpan span) { return (State().sServerTime() + span).ToString(); };
    // The apprentice's badge is the avatar's own: character 1, who wears the avatar's face.
    constexpr int kFirstTrait = 4002, kTrait = 4001, kBadge = 7, kAvatarBadge = 6, kCompanion = 4;
    OpenWith({
        {.TTL = "薬",
         .EPR = in({2, 3, 0, 0}),
         .ITEM = {MakeRef(PresentItemInfo{1, 12000, 0, kFirstTrait}), MakeRef(PresentItemInfo{1, 340, 0, kTrait}),
                  MakeRef(PresentItemInfo{1, 5})}},
        {.ICON = kBadge, .EPR = in({0, 30, 30}), .WTH = {MakeRef(PresentWealthInfo{kBadge, 12345})}},
        {.EPR = in({-1, 0, 0}), .CHR = {MakeRef(PresentCharaInfo{kCompanion})}},
        {.ICON = kAvatarBadge, .WTH = {MakeRef(PresentWealthInfo{kAvatarBadge, 1})}},
        {.ICON = 404, .EPR = "soon", .SND = "lately", .CHR = List<Ref<PresentCharaInfo>>::Empty()},
    });
    // Reads the same part of all five rows, so that each expectation below is one line with a
    // value per row.
    const auto column = [](auto read, const char* name) {
        return std::vector{read(0, name), read(1, name), read(2, name), read(3, name), read(4, name)};
    };
    const std::string avatarFace = UIDefine::GetFaceIconPath(GameUtil::kPlayerDF);
    // Of several traits, the last names the row.
    EXPECT_EQ(TextIn(0, "Name"), "薬(" + FindSkill(kTrait)->name + ")");
    // Item counts add up, 12000 + 340 + 5 = 12345, and are written without a separator, while
    // wealth has one. A present with no content shows no amount.
    EXPECT_THAT(column(TextIn, "Amount"), ElementsAre("×12345", "×12,345", "×1", "×1", ""));
    // Remaining time is rounded up: 2 days 3 hours reads as 3 days, and 30 minutes 30 seconds as
    // 31 minutes. An expired present keeps the prefix without a number, and a missing or
    // unreadable time leaves the label empty.
    EXPECT_THAT(column(TextIn, "TimeLimit"), ElementsAre("あと3日", "あと31分", "あと", "", ""));
    EXPECT_EQ(TextIn(4, "Date"), "");
    // Both badges share one icon and differ by the face on it. A present without an icon number
    // and one with the unknown 404 get the same picture, and a character hides the icon in favour
    // of her portrait.
    EXPECT_THAT(column(PictureIn, "Icon"), ElementsAre("icon_item01_00008", "icon_item01_00006", "hidden",
                                                       "icon_item01_00006", "icon_item01_00008"));
    // A texture's name has no folder, so the avatar's path is cut after its last slash.
    EXPECT_THAT(column(PictureIn, "Face"), ElementsAre("hidden", HasSubstr("0003"), "hidden",
                                                       avatarFace.substr(avatarFace.rfind('/') + 1), "hidden"));
    EXPECT_THAT(column(PictureIn, "Chara"), ElementsAre("hidden", "hidden", HasSubstr("0004"), "hidden", "hidden"));
}

// PNT stays unset, so there is no list at all, not merely an empty one.
TEST_F(PresentBox, ASummaryWithoutPresentsIsAnEmptyBox) {
    Open(MakeRef(ResponseDataCommon{.ERR = 0}));
    Wait("None");
    EXPECT_EQ(Count(), "0");
    Tap("一括");
    // The label changes even with no rows to select, but the receive button must stay dead.
    Wait("解除");
    EXPECT_FALSE(CanTap("ReceiveSelected"));
}

// Nulls stand in the list of presents and in each list inside the one real present. Only the item
// of 3 may count.
TEST_F(PresentBox, NilEntriesAreLeftOut) {
    const auto present = MakeRef<PresentInfo>();
    present->ITEM.Add(nullptr);
    present->ITEM.Add(MakeRef(PresentItemInfo{.CNT = 3}));
    present->WTH.Add(nullptr);
    present->CHR.Add(nullptr);
    const auto list = MakeRef<PresentList>();
    list->LIST.Add(nullptr);
    list->LIST.Add(present);
    Open(MakeRef(ResponseDataCommon{.ERR = 0, .PNT = list}));
    Wait("×3");
    EXPECT_EQ(Count(), "1");
}

TEST_F(PresentBox, ReportsItsCloseOnceHoweverManyAnimationsEnd) {
    Destroy(m_box->Object());
    // The second one lies outside the window, so hiding the window does not stop it.
    m_box = Spawn(R"(
children:
  - {use: UI/UI_Present/UI_Present_Root, PresentManager: {m_asAnim: [., Second]}}
  - {name: Second, AnimationController: {outAnimationClip: {name: Out, length: 0.5}}})")
                ->GetInChildren<PresentManager>();
    // The same box is opened twice, so whatever limits the report to one per close has to start
    // afresh with each opening. One report per animation would give four entries instead of two.
    for (int time = 0; time < 2; ++time) {
        Open();
        Tap("Back_Btn");
        // One second outlasts the 0.5 second clip of the second animation, so a late extra report
        // would be caught.
        StepSeconds(1);
    }
    EXPECT_THAT(m_closedWith, ElementsAre(4, 4));
}

}  // namespace
