// The guide at the top: what it tells, how its ticker turns the notices, and what its close check refreshes.
#include "game/quests/guide_top.h"

#include <map>
#include <span>

#include "engine/base/message_pack.h"
#include "engine/device/screen.h"
#include "engine/render/screenshot.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_tree.h"
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/schema/quest.h"
#include "game/net/schema/session.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/quests/field/quest_status_object.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/ui_driver.h"
#include "support/game_ui_fixture.h"
#include "support/proxied_sandbox.h"
#include "support/records.h"
#include "support/road_fixture.h"

namespace {

class Guide : public GameUiTest {
protected:
    Guide() {
        SetTable(MasterData::Quest, R"([
            {DF: 1, NAME: 採取, CATEG: Main, GROUP: Main, TYPE: Delivery, CONDITION: 木の蔓×1},
            {DF: 2, NAME: 報告, CATEG: Side, GROUP: Side, TYPE: Talk,
             NPC_FD: [{STEP: TryTarget, PLC: eFIELD, PLC_ID: 3}]},
            {DF: 3, NAME: 討伐, CATEG: Side, GROUP: Side, TYPE: Subjugation, ENM: [{DF: 1, BDR: 1, AREA: 3}]}])");
        TutorialManager::Instance()->SetAllFlag(true);
    }
    Handle<GuideTop> Panel() {
        const Handle<GuideTop> guide = Spawn("use: UI/UI_Quest/GuideTop")->Get<GuideTop>();
        Step();
        return guide;
    }
    static Ref<NoticeInfo> Notice(int id, std::string msg, int cnt, std::string start = "", std::string end = "",
                                  int prio = 1) {
        return MakeRef(NoticeInfo{.ID = id,
                                  .MSG = std::move(msg),
                                  .STRT = std::move(start),
                                  .END = std::move(end),
                                  .PRIO = prio,
                                  .CNT = cnt});
    }
    static Ref<QuestDetail> Quest(int df, EQuestSTT state) {
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = df;
        quest->STT = static_cast<int>(state);
        return quest;
    }
    static std::string Rotation(const Handle<GuideTop>& guide) {
        std::string shown;
        for (const Ref<NoticeInfo>& info : guide->Rotation()) shown += std::string(info->MSG) + "|";
        return shown;
    }
    static std::string Text(const Handle<GuideTop>& guide, std::string_view path) {
        return guide->Object()->FindChild(path)->Get<Label>()->text;
    }
    static std::string Sprite_(const Handle<GuideTop>& guide, std::string_view path) {
        return guide->Object()->FindChild(path)->Get<Sprite>()->sprite;
    }
};

TEST_F(Guide, WithNothingUnderWayItSaysSoAndAShortTextStandsStill) {
    const Handle<GuideTop> guide = Panel();
    EXPECT_EQ(Text(guide, "Panel/Area/Text1"), "進行中のクエストはありません。【クエスト】から受注しましょう");
    EXPECT_EQ(Sprite_(guide, "Panel/Icon1"), "");
    EXPECT_EQ(Sprite_(guide, "Detail"), GuideTop::s_buttonSpriteNormal);
    guide->m_notOrderMessage = "受注しよう";
    guide->UpdateGuideTop();
    EXPECT_FALSE(guide->IsScrolling());
}

// The texts run out of sight under a fade into the plate at each end of their area, with or without the icon that
// takes the area's left part, rather than end in half a character there; the fades reach a little past the ends.
TEST_F(Guide, TheTickerFadesIntoThePlateAtBothEndsOfItsArea) {
    const Handle<GuideTop> guide = Panel();
    const Handle<SceneObject> area = guide->Object()->FindChild("Panel/Area");
    const Handle<SceneObject> left = area->FindChild("FadeLeft"), right = area->FindChild("FadeRight");
    ASSERT_TRUE(left && right);
    for (const bool icon : {true, false}) {
        SCOPED_TRACE(icon ? "with the icon" : "without");
        guide->ResizeTextArea(icon);
        Step();
        const Rect seen = area->Get<::Panel>()->ViewRect();
        const auto ends = [](const Handle<SceneObject>& fade) {
            const float half = fade->Get<Sprite>()->Size().x / 2;
            return Vec2(fade->LocalPosition().x - half, fade->LocalPosition().x + half);
        };
        EXPECT_NEAR(ends(left).x, seen.x - GuideTop::kFadeOverhang, 0.5f);
        EXPECT_NEAR(ends(right).y, seen.Max().x + GuideTop::kFadeOverhang, 0.5f);
        int text = -1, fades = -1;
        const std::span<const UiTree::Item> items = UiTree::Items();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (items[i].object->Get<Label>() && items[i].object->IsWithin(area)) text = i;
            if ((items[i].object == left.Get() || items[i].object == right.Get()) && fades < 0) fades = i;
        }
        EXPECT_GT(fades, text) << "a text over the fades";
    }
}

// A text that runs out at either end of the area is wholly faded out before the area's edge cuts it, where the player
// saw a quarter of a character left at the right end and then cut off; and the fades are of the plate's own colour,
// where over the field's light ground they stood out as dark bands, with pieces of characters in them.
TEST_F(Guide, NoHalfCharacterShowsAtTheEndsOfTheTicker) {
    // On a screen, over a light ground as in the field.
    const Handle<GuideTop> guide = Spawn(R"(use: kit/Screen
children:
  - {name: Ground, Sprite: {sprite: white, size: [1136, 640], color: '#80c080'}}
  - {use: UI/UI_Quest/GuideTop, name: Guide})")
                                       ->FindChild("Guide")
                                       ->Get<GuideTop>();
    Step();
    guide->m_notOrderMessage = "受注しよう";
    guide->UpdateGuideTop();
    ASSERT_FALSE(guide->IsScrolling());
    guide->ResizeTextArea(false);
    const Handle<SceneObject> area = guide->Object()->FindChild("Panel/Area");
    const Handle<Label> text = area->FindChild("Text1")->Get<Label>();
    const Rect seen = area->Get<::Panel>()->ViewRect();
    const auto shot = [&](const std::string& words, float x) {
        text->text = words;
        text->Object()->SetLocalPosition({x, 0, 0});
        Step();
        return Screenshot::Take();
    };
    // The largest difference of a colour channel between a column of pixels of one picture and one of another, along
    // the text's line.
    const auto columns = [&](const Bitmap& a, int xa, const Bitmap& b, int xb) {
        const Vec3 middle = area->ToWorld({0, 0, 0}), top = area->ToWorld({0, 10, 0});
        const int y = static_cast<int>(a.height / 2 - middle.y * a.height / 2);
        const int rise = static_cast<int>((top.y - middle.y) * a.height / 2);
        int worst = 0;
        for (int dy = -rise; dy <= rise; ++dy) {
            const Pixel p = a.At(xa, y + dy), q = b.At(xb, y + dy);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
        return worst;
    };
    // The same between two pictures over the columns from one to the other.
    const auto differs = [&](const Bitmap& a, const Bitmap& b, int fromX, int toX) {
        int worst = 0;
        for (int x = fromX; x <= toX; ++x) worst = std::max(worst, columns(a, x, b, x));
        return worst;
    };
    // At the size of the home's and of the field's ticker, in windows whose pixels the area's edges fall between.
    for (const auto& [width, height, scale] : {std::tuple{1136, 640, 1.f}, {1280, 720, 1.f}, {1280, 720, 0.75f}}) {
        ::Screen::SetDisplaySize(width, height);
        guide->Object()->SetLocalScale(Vec3(scale));
        for (const float shift : {0.f, 0.3f, 0.55f, 0.8f})
            for (const bool right : {true, false}) {
                guide->Object()->SetLocalPosition({shift, 0, 0});
                SCOPED_TRACE(fmt::format("the {} end at {} in {}x{}, {} over", right ? "right" : "left", scale, width,
                                         height, shift));
                const float edge = right ? seen.Max().x : seen.x, inwards = right ? -1.f : 1.f;
                const Bitmap bare = shot("", 0);
                const auto column = [&](float x) {
                    return static_cast<int>(std::floor(bare.width / 2 + area->ToWorld({x, 0, 0}).x * bare.height / 2));
                };
                // A run of full-width characters of 22 units, one of which the edge cuts in its middle or a quarter of
                // the way along: of that one nothing shows, from the edge to its inner side, where the left half of
                // a character stood faded but readable at the right end while the ticker waited to scroll; nor do
                // the pixels beyond the edge that the area's clip may still show.
                for (const float into : {11.f, 5.5f, 16.5f}) {
                    SCOPED_TRACE(fmt::format("{} units of the character inside", into));
                    const Bitmap cut = shot("ああああああああああ", right ? edge - 110 - into : edge - 22 + into);
                    const int inside = column(edge + inwards * into), beyond = column(edge - inwards * 3);
                    EXPECT_LT(differs(bare, cut, std::min(inside, beyond), std::max(inside, beyond)), 6)
                        << "a character shows at the edge";
                }
                const Bitmap cut = shot("ああああああああああ", edge - 110);
                const int further = column(edge + inwards * 60);
                EXPECT_GT(differs(bare, cut, further, further), 60) << "the text shows inside the area";
                // Without a text the fade is not seen against the plate, over a ground that would show through it.
                const int fade = column(edge + inwards * 6);
                EXPECT_LT(columns(bare, fade, bare, further), 6) << "the fade stands out from the plate";
            }
    }
}

TEST_F(Guide, TheQuestUnderWayLeadsWithItsGoalAndTheNoticesFollowByPriority) {
    // Of two quests under way the main story's leads, whatever the list's order.
    State().sQuestStatusList = {Quest(3, EQuestSTT::Ordering), Quest(2, EQuestSTT::Orderable),
                                Quest(1, EQuestSTT::Ordering)};
    State().SetServerTime("2024-04-01 12:00:00");
    State().NoticeInfoList = {Notice(10, "後", 0, "", "", 5),
                              Notice(11, "先", 0, "", "", 2),
                              Notice(12, "", 0),
                              Notice(13, "未来", 0, "2024-04-02 00:00:00", "2024-04-03 00:00:00"),
                              Notice(14, "過去", 0, "2024-03-01 00:00:00", "2024-03-02 00:00:00"),
                              Notice(15, "始まり不明", 0, "", "2024-03-02 00:00:00")};
    const Handle<GuideTop> guide = Panel();
    // An empty text is passed over, and so is a notice outside its dates; one without a start has no window.
    EXPECT_EQ(Rotation(guide), "木の蔓×1|始まり不明|先|後|");
    EXPECT_EQ(guide->OrderQuest()->DF, 1);
    EXPECT_EQ(Sprite_(guide, "Panel/Icon1"), "icon_quest_01");
    EXPECT_TRUE(guide->Object()->FindChild("Panel/Icon1")->IsActive()) << "the goal's icon is shown before it";
    EXPECT_EQ(Sprite_(guide, "Detail"), GuideTop::s_buttonSpriteOrder);
    EXPECT_TRUE(guide->IsScrolling());
}

// No text runs under the goal's icon while it shows, and the icon that shows stands in front of its own text, which is
// in sight. A text leaves only once it has passed under the whole of the left fade, where half a character of a
// notice stayed in sight as the next one came.
TEST_F(Guide, NoTextRunsUnderTheIconAndATextLeavesOnlyOnceItIsOutOfSight) {
    State().sQuestStatusList = {Quest(1, EQuestSTT::Ordering)};
    State().NoticeInfoList = {Notice(10, "クイルメア錬金アカデミーへようこそ！", 0)};
    const Handle<GuideTop> guide = Panel();
    ASSERT_EQ(Rotation(guide), "木の蔓×1|クイルメア錬金アカデミーへようこそ！|");
    const Handle<SceneObject> area = guide->Object()->FindChild("Panel/Area");
    const Handle<Sprite> fade = area->FindChild("FadeLeft")->Get<Sprite>();
    // Of the fade, the part that hides a text wholly, from the area's left end in.
    const float whole = fade->Size().x * 0.76f - GuideTop::kFadeOverhang;
    std::map<std::string, float> rightEdge;
    float areaLeft = 0;
    bool restarted = false;
    int shownWithText = 0, moving = 0, leaves = 0;
    for (int frame = 0; frame < 30 * 40 && !HasFailure(); ++frame) {
        Step();
        SCOPED_TRACE(fmt::format("frame {}", frame));
        // Before the ticker moves, its first text stands still behind the icon, and the area clips to its own size.
        const Rect seen = area->Get<::Panel>()->ViewRect();
        if (seen.width > 0) ++moving;
        for (const char* name : {"Text1", "Text2"}) {
            const Handle<Label> text = area->FindChild(name)->Get<Label>();
            const bool shown = text->Object()->IsActiveInHierarchy();
            if (!shown && rightEdge.contains(name)) {
                EXPECT_LE(rightEdge[name] - GuideTop::kScrollSpeed / 30, areaLeft + whole)
                    << name << " left while still in sight";
                ++leaves;
            }
            if (shown)
                rightEdge[name] = text->Object()->LocalPosition().x + text->TextSize().x;
            else
                rightEdge.erase(name);
        }
        // The area that a text which leaves in the next frame was seen in.
        areaLeft = seen.x;
        for (const char* name : {"Icon1", "Icon2"}) {
            const Handle<Sprite> icon = guide->Object()->FindChild(std::string("Panel/") + name)->Get<Sprite>();
            const float iconRight = icon->Object()->LocalPosition().x + icon->Size().x / 2;
            if (!icon->Object()->IsActiveInHierarchy() || icon->sprite.empty()) continue;
            if (seen.width > 0) EXPECT_GE(seen.x, iconRight) << "a text runs under " << name;
            EXPECT_GE(fade->Object()->LocalPosition().x - fade->Size().x / 2,
                      iconRight - GuideTop::kFadeOverhang - 0.5f)
                << "the fade lies over " << name;
            const Handle<Label> own =
                area->FindChild(name == std::string_view("Icon1") ? "Text1" : "Text2")->Get<Label>();
            EXPECT_EQ(own->text, "木の蔓×1") << name;
            const float left = own->Object()->LocalPosition().x;
            const float areaRight = seen.width > 0 ? seen.Max().x : area->Get<Widget>()->Size().x / 2;
            EXPECT_TRUE(own->Object()->IsActiveInHierarchy() && left < areaRight &&
                        left + own->TextSize().x > iconRight)
                << name << " without its text, which stands at " << left;
            ++shownWithText;
        }
        // Once, a refresh while a notice runs without an icon starts the ticker again from the goal.
        if (!restarted && seen.width > 0 && seen.x < guide->Object()->FindChild("Panel/Icon1")->LocalPosition().x) {
            guide->UpdateGuideTop();
            rightEdge.clear();
            restarted = true;
        }
    }
    EXPECT_GT(moving, 0);
    EXPECT_GT(shownWithText, 0);
    EXPECT_GT(leaves, 1);
    EXPECT_TRUE(restarted);
}

// The texts run to the ends of their strip: from the fold's arrow, or from the goal's icon while it shows, to the
// plate's right end, where they stopped about fifty units inside both ends.
TEST_F(Guide, TheTickerRunsToTheEndsOfItsStrip) {
    const Handle<GuideTop> guide = Panel();
    const Handle<SceneObject> panel = guide->Object()->FindChild("Panel");
    const auto extent = [&](std::string_view path) {
        const Handle<Widget> widget = panel->FindChild(path)->Get<Widget>();
        const float at = widget->Object()->LocalPosition().x, half = widget->Size().x / 2;
        return Vec2(at - half, at + half);
    };
    const Handle<SceneObject> area = panel->FindChild("Area");
    for (const bool icon : {false, true}) {
        SCOPED_TRACE(icon ? "with the icon" : "without");
        guide->ResizeTextArea(icon);
        Step();
        const Rect seen = area->Get<::Panel>()->ViewRect();
        const float from = area->LocalPosition().x + seen.x, to = area->LocalPosition().x + seen.Max().x;
        const float start = icon ? extent("Icon1").y : extent("Fold").y;
        EXPECT_GE(from, start);
        EXPECT_NEAR(from, start, 2);
        EXPECT_LE(to, extent("Back").y);
        EXPECT_NEAR(to, extent("Back").y, 8);
    }
}

TEST_F(Guide, ANoticeLeavesTheRotationOnceItHasPassedItsCount) {
    // A notice to pass once that has passed already, before this panel, stays out from the start.
    State().PlusCntNoticeInfo(22);
    State().NoticeInfoList = {Notice(20, "二回まで", 2), Notice(21, "一回だけ", -1), Notice(22, "既に一回", 1)};
    const Handle<GuideTop> guide = Panel();
    ASSERT_EQ(guide->Rotation().Count(), 3);
    // The two labels take turns; every text passes at 100 a second.
    ASSERT_TRUE(StepUntil([&] { return State().GetCntNoticeInfo(21) >= 1; }, 30 * 60));
    EXPECT_EQ(Rotation(guide).find("一回だけ"), std::string::npos);
    ASSERT_TRUE(StepUntil([&] { return State().GetCntNoticeInfo(20) >= 2; }, 30 * 120));
    EXPECT_EQ(Rotation(guide), "進行中のクエストはありません。【クエスト】から受注しましょう|");
    // The counts live in the player's state, so a refresh adds neither again; a negative count has no limit.
    guide->UpdateGuideTop();
    EXPECT_EQ(Rotation(guide), "進行中のクエストはありません。【クエスト】から受注しましょう|一回だけ|");
}

TEST_F(Guide, FoldingStopsTheTickerAndBeforeTheQuestLessonThePanelStaysHidden) {
    State().NoticeInfoList = {Notice(30, "お知らせ", 0)};
    Handle<GuideTop> guide = Panel();
    EXPECT_TRUE(guide->IsScrolling());
    guide->OnSwitchOpen();
    EXPECT_FALSE(guide->IsScrolling());
    guide->UpdateGuideTop();
    EXPECT_FALSE(guide->IsScrolling());
    guide->OnSwitchOpen();
    EXPECT_TRUE(guide->IsScrolling());

    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    guide = Panel();
    EXPECT_FALSE(guide->Object()->FindChild("Panel")->IsActive());
    EXPECT_FALSE(guide->Object()->FindChild("Detail")->IsActive());
    guide->UpdateGuideTop();
    EXPECT_FALSE(guide->Object()->FindChild("Panel")->IsActive());
    // A tutorial's own text shows the panel without its button.
    guide->UpdateGuideTopTutorial(EQuestGroup::Side, "案内");
    EXPECT_TRUE(guide->Object()->FindChild("Panel")->IsActive());
    EXPECT_FALSE(guide->Object()->FindChild("Detail")->IsActive());
    EXPECT_EQ(Rotation(guide), "案内|");
}

TEST_F(Guide, OnlyAQuestWhoseTargetsCouldHaveMovedRefreshesTheField) {
    // A talk of another area changes nothing here; one of this area does, and so does any other kind.
    EXPECT_FALSE(GuideTop::IsNeedSpawnerUpdate({Quest(2, EQuestSTT::Ordering)}, 1));
    EXPECT_TRUE(GuideTop::IsNeedSpawnerUpdate({Quest(2, EQuestSTT::Ordering)}, 3));
    EXPECT_TRUE(GuideTop::IsNeedSpawnerUpdate({Quest(3, EQuestSTT::Ordering)}, 1));
    EXPECT_FALSE(GuideTop::IsNeedSpawnerUpdate(List<Ref<QuestDetail>>::Empty(), 1));
}

// The detail button opens the quests under way as a list the player acts on: a side quest under way there can be
// given up, as it can on the quest board.
class GuideDetail : public Guide, protected ProxiedSandbox {};

TEST_F(GuideDetail, TheListItOpensLetsAQuestUnderWayBeGivenUp) {
    const Handle<GuideTop> guide = Panel();
    QuestSummaryResponse summary;
    summary.ERR = 0;
    summary.API = MakeRef(QuestSummary{.LIST = {Quest(3, EQuestSTT::Ordering)}});
    m_proxy.Spoil("quest2/Summary", FaultProxy::Answer(MessagePack::Encode(summary)));
    QuestShowResponse show;
    show.ERR = 0;
    show.API = MakeRef(QuestShow{.QST = Quest(3, EQuestSTT::Ordering)});
    m_proxy.Spoil("quest2/Show", FaultProxy::Answer(MessagePack::Encode(show)));

    guide->DetailButton();
    EXPECT_TRUE(StepUntil(
        [] {
            const Handle<QuestDetailWindow> detail = SceneObject::FindFirst<QuestDetailWindow>();
            return detail && detail->Object()->FindDescendant("Cancel")->IsActive();
        },
        600))
        << "the list's first quest offers to be given up";
}

// What the server tells beside the quests under way shows as their list opens, also where none is under way.
TEST_F(GuideDetail, ThePopupsThatComeWithTheQuestsUnderWayShowAsTheListOpens) {
    const Handle<GuideTop> guide = Panel();
    QuestSummaryResponse summary;
    summary.ERR = 0;
    summary.POP = {MakeRef(PopupInfo{.TYPE = static_cast<int>(EPopupKind::eDIALOG), .MSG = "倉庫が広がりました"})};
    summary.API = MakeRef(QuestSummary{.LIST = List<Ref<QuestDetail>>::Empty()});
    m_proxy.Spoil("quest2/Summary", FaultProxy::Answer(MessagePack::Encode(summary)));

    guide->DetailButton();
    EXPECT_TRUE(StepUntil([] { return UiDriver::IsShown("倉庫が広がりました"); }, 600));
}

}  // namespace

namespace {

class GuideCheckRoad : public RoadTest {};

// Closing the quest list in the field with only the quests' own objects to change refreshes those and leaves the
// field as it is: the spawners are not loaded again.
TEST_F(GuideCheckRoad, ACheckThatChangesOnlyTheQuestsObjectsDoesNotReloadTheField) {
    EnterLakeside();
    const Handle<GuideTop> guide = SceneObject::FindFirst<GuideTop>();
    ASSERT_TRUE(guide);
    constexpr int kQuest = 200002005;
    const Handle<SceneObject> object = SceneObject::Create("Barrier");
    object->SetActive(false);
    const Handle<QuestStatusObject> status = object->Add<QuestStatusObject>();
    status->m_clsConditionQuestList = {{kQuest, EQuestSTT::Ordering}};
    object->SetActive(true);
    ASSERT_FALSE(object->IsActive()) << "the quest is not under way";
    const auto quest = MakeRef<QuestDetail>();
    quest->DF = kQuest;
    quest->STT = static_cast<int>(EQuestSTT::Ordering);
    List<Ref<QuestDetail>>& quests = GameStateManager::Instance()->sQuestStatusList;
    quests.RemoveAll([](const Ref<QuestDetail>& each) { return each && each->DF == kQuest; });
    quests.Add(quest);
    ASSERT_TRUE(QuestStatusObjectManager::IsExistUpdate());

    const int summaries = Requests("quest2/Summary"), reloads = Requests("field/Reload");
    guide->OnClose(List<Ref<QuestDetail>>::Empty());
    Game().WaitUntil([&] { return Requests("quest2/Summary") > summaries; }, "the quests asked for");
    Game().WaitUntil([] { return QuestStatusObjectManager::IsEndUpdate(); }, "the objects refreshed", 30);
    Game().Do("seconds 2");
    EXPECT_EQ(Requests("field/Reload"), reloads);
}

}  // namespace
