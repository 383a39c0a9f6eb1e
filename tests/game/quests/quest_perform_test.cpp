// The chapter titles and the telop that the performance queue shows, and when a clear finishes a chapter.
#include <algorithm>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/message_pack.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/messages/explore/quest_talk.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/quest.h"
#include "game/net/schema/response.h"
#include "game/quests/board/quest_main_title.h"
#include "game/quests/perform/quest_acheive_clear_start.h"
#include "game/quests/perform/quest_acheive_window.h"
#include "game/quests/perform/quest_telop.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "play/ui_driver.h"
#include "support/game_ui_fixture.h"
#include "support/proxied_sandbox.h"
#include "support/records.h"

namespace {

class QuestPerform : public GameUiTest {
protected:
    QuestPerform() {
        SetTable(MasterData::Quest, R"([
            {DF: 11, NAME: 始まり, CATEG: Main, GROUP: Main, CHAPTER: 1, QUEST_NO: 1},
            {DF: 12, NAME: 続き, CATEG: Main, GROUP: Main, CHAPTER: 1, QUEST_NO: 2},
            {DF: 21, NAME: 星の塔, CATEG: Main, GROUP: Main, CHAPTER: 2, QUEST_NO: 1, LAST: true},
            {DF: 31, NAME: 見本, CATEG: Side, GROUP: Side, CHAPTER: 1, QUEST_NO: 1},
            {DF: 41, NAME: 腕試し, CATEG: Sub_Normal, GROUP: Normal, CHALLENGE: true},
            {DF: 42, NAME: 力比べ, CATEG: Sub_Normal, GROUP: Normal},
            {DF: 51, NAME: 隠れ家, CATEG: Side, GROUP: Side, INVISIBLE: true}])");
        MasterData::Degree = ::Record<MasterDegree>("{List: [{DF: 2, STP: 1, NAME: 新入生}]}");
    }
    static Ref<QuestDetail> Record(int df) {
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = df;
        return quest;
    }
    static std::string Text(Handle<SceneObject> root, std::string_view path) {
        return root->FindChild(path)->Get<Label>()->text;
    }
    // Steps the frames and gives the names of the sounds that began in them, or now with no frames; each sound once.
    std::vector<std::string> Hear(int frames = 0) {
        std::vector<std::string> heard;
        for (int i = 0; i <= frames; ++i) {
            if (i > 0) Step();
            for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
                if (std::find(m_heard.begin(), m_heard.end(), sound) == m_heard.end()) {
                    m_heard.push_back(sound);
                    heard.emplace_back(sound->Get<AudioSource>()->clip->name);
                }
        }
        return heard;
    }
    static int Times(const std::vector<std::string>& heard, std::string_view name) {
        return static_cast<int>(std::count(heard.begin(), heard.end(), name));
    }

private:
    std::vector<Handle<Sound_OneShot>> m_heard;
};

TEST_F(QuestPerform, ChapterFinishesOnItsHighestNumberUnlessTheNextStartsWithIt) {
    const auto master = [](int df) { return *MasterData::Quest->Find(df); };
    const List<Ref<QuestDetail>> none = List<Ref<QuestDetail>>::Empty();
    EXPECT_FALSE(QuestAcheiveManager::IsAchieveMain(master(11), none));
    EXPECT_TRUE(QuestAcheiveManager::IsAchieveMain(master(12), none));
    EXPECT_FALSE(QuestAcheiveManager::IsAchieveMain(master(12), {Record(21)}));
    EXPECT_TRUE(QuestAcheiveManager::IsAchieveMain(master(21), none));
    EXPECT_FALSE(QuestAcheiveManager::IsAchieveMain(master(31), none));
}

TEST_F(QuestPerform, ChapterTitlesNameTheChapterAndTheNextOne) {
    // A chapter's later quest listed before its first: the title is the first one's all the same.
    SetTable(MasterData::Quest, R"([
        {DF: 12, NAME: 続き, CATEG: Main, GROUP: Main, CHAPTER: 1, QUEST_NO: 2},
        {DF: 31, NAME: 見本, CATEG: Side, GROUP: Side, CHAPTER: 1, QUEST_NO: 1},
        {DF: 11, NAME: 始まり, CATEG: Main, GROUP: Main, CHAPTER: 1, QUEST_NO: 1},
        {DF: 21, NAME: 星の塔, CATEG: Main, GROUP: Main, CHAPTER: 2, QUEST_NO: 1, LAST: true}])");
    const Handle<QuestMainTitle> title = QuestMainTitle::Create(m_systemUi);
    int finished = 0;
    const struct {
        bool clear;
        int df;
        std::string chapter, name, clip;
        bool next;
    } cases[] = {
        {false, 12, "1章", "始まり", "Dir_MainTitle_Start", false},
        {true, 12, "1章", "始まり", "Dir_MainTitle_Clear2", true},
        {true, 21, "2章", "星の塔", "Dir_MainTitle_Clear", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        const Callback<> done = Unowned([&finished] { ++finished; });
        if (c.clear)
            title->InitClear(c.df, done);
        else
            title->InitUnlock(c.df, done);
        EXPECT_EQ(Text(title->Object(), "Title/Chapter"), c.chapter);
        EXPECT_EQ(Text(title->Object(), "Title/Name"), c.name);
        EXPECT_TRUE(title->Object()->Get<ClipPlayer>()->IsPlaying(c.clip));
        EXPECT_EQ(title->Object()->FindChild("Next")->IsActive(), c.next);
        if (c.next) EXPECT_EQ(Text(title->Object(), "Next/Chapter"), "2章");
        const int before = finished;
        ASSERT_TRUE(StepUntil([&] { return !title->Object()->IsActive(); }));
        EXPECT_EQ(finished, before + 1);
    }
    // Without a finish action it simply hides at the end.
    title->InitUnlock(11, nullptr);
    EXPECT_TRUE(StepUntil([&] { return !title->Object()->IsActive(); }));
}

TEST_F(QuestPerform, TelopHoldsBetweenItsWaysInAndOutAndCallsBackOnceHidden) {
    const Handle<QuestTelop> telop = QuestTelop::Create(m_systemUi);
    int finished = 0;
    bool hiddenAtCallback = false;
    telop->InitQuestOccurrence(31, Unowned([&] {
                                   ++finished;
                                   hiddenAtCallback = !telop->Object()->IsActive();
                               }));
    EXPECT_EQ(Text(telop->Object(), "Banner/Title"), "新規サイドクエスト発生");
    EXPECT_EQ(Text(telop->Object(), "Banner/Text"), "見本");
    EXPECT_EQ(telop->Object()->FindChild("Banner/QuestIcon")->Get<Sprite>()->sprite, "icon_quest_03");
    EXPECT_TRUE(telop->Object()->FindChild("Banner/QuestIcon")->IsActive()) << "the new quest's group is shown";
    EXPECT_FALSE(telop->Object()->FindChild("Banner/TitleIcon")->IsActive());
    // In, then a hold of 1.5 s whatever the tweens take, then out.
    int frames = 0;
    while (finished == 0 && frames < 300) {
        Step();
        ++frames;
    }
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(hiddenAtCallback);
    EXPECT_GE(frames, static_cast<int>(QuestTelop::kHoldSec * 30));
    StepSeconds(3);
    EXPECT_EQ(finished, 1);

    telop->InitDegree(2, 1, nullptr);
    EXPECT_EQ(Text(telop->Object(), "Banner/Title"), "新規称号　獲得");
    EXPECT_EQ(Text(telop->Object(), "Banner/Text"), "新入生");
    EXPECT_TRUE(telop->Object()->FindChild("Banner/TitleIcon")->IsActive());
    EXPECT_FALSE(telop->Object()->FindChild("Banner/QuestIcon")->IsActive());
    EXPECT_TRUE(StepUntil([&] { return !telop->Object()->IsActive(); }));

    telop->InitDairyComplete(0, nullptr);
    EXPECT_EQ(Text(telop->Object(), "Banner/Text"), "ALL　COMPLETE!!");
    EXPECT_FALSE(telop->Object()->FindChild("Banner/Shine")->IsActive());
}

// A reply that puts quests on offer: the new one is announced once the run for the reply has ended; one given up and
// so back on offer is not, nor is anything before the player's list of quests is known.
TEST_F(QuestPerform, AQuestNewlyOnOfferIsAnnouncedAfterTheRun) {
    TutorialManager::Instance()->SetFlag(eTutorial::End_AcademyTutorial, true);
    const auto stated = [](int df, EQuestSTT state) {
        const Ref<QuestDetail> quest = Record(df);
        quest->STT = static_cast<int>(state);
        return quest;
    };
    const auto offer = [&](List<Ref<QuestDetail>> quests) {
        const auto reply = MakeRef<ResponseDataCommon>();
        reply->QST = MakeRef(QuestSummary{std::move(quests)});
        State().ModifyResponseData(reply);
        State().DispAnyQuestAcheive();
    };
    // What the telop announced, in order, until it is done.
    const auto announced = [] {
        std::vector<std::string> names;
        const bool done = StepUntil([&] {
            if (const Handle<QuestTelop> telop = SceneObject::FindFirst<QuestTelop>()) {
                const std::string name = Text(telop->Object(), "Banner/Text");
                if (names.empty() || names.back() != name) names.push_back(name);
            }
            return QuestAcheiveManager::IsEnd() && !QuestAcheiveManager::IsUnlockPerforming();
        });
        EXPECT_TRUE(done);
        return names;
    };

    offer({stated(12, EQuestSTT::Orderable)});
    EXPECT_TRUE(announced().empty()) << "the list was not known yet";

    State().sQuestStatusList = {stated(11, EQuestSTT::Acheive), stated(31, EQuestSTT::Ordering)};
    offer({stated(12, EQuestSTT::Orderable), stated(31, EQuestSTT::Orderable), stated(21, EQuestSTT::Orderable)});
    EXPECT_EQ(announced(), (std::vector<std::string>{"続き", "星の塔"}));
    EXPECT_FALSE(SceneObject::FindFirst<QuestTelop>()) << "each telop is destroyed once it has shown";

    // A scene that starts takes the telop away with the announcement.
    State().sQuestStatusList = {stated(11, EQuestSTT::Impossible)};
    offer({stated(11, EQuestSTT::Orderable)});
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(SceneObject::FindFirst<QuestTelop>()); }));
    QuestAcheiveManager::StopUnlockPerform();
    Step();
    EXPECT_FALSE(SceneObject::FindFirst<QuestTelop>());
    EXPECT_FALSE(QuestAcheiveManager::IsUnlockPerforming());
}
// The run of the queue, with the server's answers to the panes' questions about each quest.
class QuestRun : public QuestPerform, protected ProxiedSandbox {
protected:
    QuestRun() {
        m_proxy.Spoil("quest2/Show", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 0})), 100);
    }

    static Ref<QuestDetail> Stated(int df, EQuestSTT state, EQuestSTP step = EQuestSTP::OnOrder) {
        const Ref<QuestDetail> quest = Record(df);
        quest->STT = static_cast<int>(state);
        quest->STP = static_cast<int>(step);
        return quest;
    }

    // Runs the queue to its end as a player would, closing each pane a moment after it came, and tells what was
    // shown in order: a pane's part (Clear, Start or Challenge) with its quest's name, a chapter title (ChapterStart or
    // ChapterClear) with its chapter's name, and Last for the notice after the last chapter.
    static std::vector<std::string> Presented(List<Ref<QuestDetail>> quests) {
        for (const Ref<QuestDetail>& quest : quests) QuestAcheiveManager::Regist(quest);
        std::vector<std::string> shown;
        QuestAcheiveManager::Init();
        int shownFor = 0;
        for (int frame = 0; frame < 3000 && !QuestAcheiveManager::IsEnd(); ++frame) {
            Step();
            std::string now;
            Handle<QuestAcheiveClearStart> open;
            for (const Handle<QuestMainTitle>& title : SceneObject::FindAll<QuestMainTitle>()) {
                const Handle<ClipPlayer> clips = title->Object()->Get<ClipPlayer>();
                const std::string name = Text(title->Object(), "Title/Name");
                if (clips->IsPlaying("Dir_MainTitle_Start")) now = "ChapterStart " + name;
                if (clips->IsPlaying("Dir_MainTitle_Clear") || clips->IsPlaying("Dir_MainTitle_Clear2"))
                    now = "ChapterClear " + name;
            }
            for (const Handle<QuestAcheiveClearStart>& pane : SceneObject::FindAll<QuestAcheiveClearStart>())
                for (const char* part : {"Clear", "Start", "Challenge"})
                    if (const Handle<SceneObject> name = pane->Object()->FindDescendant("Name");
                        name && pane->Object()->FindChild(std::string("Frame/") + part)->IsActive()) {
                        now = std::string(part) + " " + name->Get<Label>()->text;
                        open = pane;
                    }
            if (DialogCommon::IsDisp()) now = "Last";
            if (now.empty()) continue;
            shownFor = !shown.empty() && shown.back() == now ? shownFor + 1 : 0;
            if (shownFor == 0) shown.push_back(now);
            if (shownFor != 15) continue;
            if (now == "Last") UiDriver::TryTap("OK");
            if (!open) continue;
            if (now.starts_with("Challenge"))
                open->OnClickedNoChallengeStart();
            else
                open->OnClickedOK();
        }
        EXPECT_TRUE(QuestAcheiveManager::IsEnd());

        return shown;
    }
};

// Clears come first, the quests of the more prominent groups before the others, then what started, each new chapter
// with its title, then the challenges offered; an invisible quest shows nothing, and a chapter whose next one starts in
// the same run gets no clear title.
TEST_F(QuestRun, ShowsClearsThenStartsThenChallenges) {
    EXPECT_EQ(Presented({Stated(42, EQuestSTT::Orderable), Stated(41, EQuestSTT::Orderable),
                         Stated(21, EQuestSTT::Ordering, EQuestSTP::TryTarget), Stated(51, EQuestSTT::Acheive),
                         Stated(31, EQuestSTT::Acheive), Stated(12, EQuestSTT::Acheive)}),
              (std::vector<std::string>{"Clear 続き", "Clear 見本", "ChapterStart 星の塔", "Start 星の塔",
                                        "Challenge 腕試し"}));
    EXPECT_TRUE(QuestAcheiveManager::Queue().empty());

    // A chapter's last quest gets its title, and the last chapter the notice that the story stops here.
    EXPECT_EQ(Presented({Stated(12, EQuestSTT::Acheive)}),
              (std::vector<std::string>{"Clear 続き", "ChapterClear 始まり"}));
    EXPECT_EQ(Presented({Stated(21, EQuestSTT::Acheive)}),
              (std::vector<std::string>{"Clear 星の塔", "ChapterClear 星の塔", "Last"}));

    // A quest the run is told to leave out gets no banner or offer; a challenge already met, or one the quest does not
    // offer, gets none either; a quest under way without a new target gets no banner.
    QuestAcheiveManager::AddIgnoreStartDF(21);
    QuestAcheiveManager::AddIgnoreStartDF(41);
    const Ref<QuestDetail> tried = Stated(41, EQuestSTT::Orderable);
    tried->CT = 1;
    EXPECT_TRUE(
        Presented({Stated(21, EQuestSTT::Ordering, EQuestSTP::TryTarget), Stated(41, EQuestSTT::Orderable)}).empty());
    EXPECT_TRUE(QuestAcheiveManager::IgnoreList().empty()) << "the run used the list up";
    QuestAcheiveManager::AutoUpdateQuest(false);
    EXPECT_TRUE(Presented({tried, Stated(12, EQuestSTT::Ordering, EQuestSTP::OnOrder)}).empty());
    EXPECT_TRUE(QuestAcheiveManager::IsAutoUpdateQuest()) << "a switch set for one run is back for the next";
}

// In the field a run that showed a clear has the quests and the spawners reloaded, unless a screen that reloads them
// itself said so before; the run after that one reloads again.
TEST_F(QuestRun, AClearReloadsTheFieldsQuestsUnlessTheRunWasToldNotTo) {
    AssumeScene(eSystemMenuKind::Field);
    Spawn("Game_Spawner_Manager: {}");
    m_proxy.Spoil("quest2/Summary", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 0})), 10);
    m_proxy.Spoil("field/Reload", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 0})), 10);
    const auto reloads = [&] {
        return std::pair(m_proxy.Exchanges("quest2/Summary").size(), m_proxy.Exchanges("field/Reload").size());
    };
    QuestAcheiveManager::AutoUpdateQuest(false);
    EXPECT_EQ(Presented({Stated(31, EQuestSTT::Acheive)}), std::vector<std::string>{"Clear 見本"});
    EXPECT_EQ(reloads(), std::pair(size_t{0}, size_t{0}));
    EXPECT_EQ(Presented({Stated(31, EQuestSTT::Acheive)}), std::vector<std::string>{"Clear 見本"});
    EXPECT_EQ(reloads(), std::pair(size_t{1}, size_t{1}));
}

// A quest waiting to be reported is told to the server, and the clear that the server answers with is shown.
TEST_F(QuestRun, AReportIsToldAndShowsTheClearTheServerAnswers) {
    QuestTalkResponse talked;
    talked.ERR = 0;
    talked.API = MakeRef(QuestTalk{.QST = Stated(12, EQuestSTT::Acheive)});
    m_proxy.Spoil("npc/quest/Talk", FaultProxy::Answer(MessagePack::Encode(talked)));
    EXPECT_EQ(Presented({Stated(12, EQuestSTT::Ordering, EQuestSTP::OnAcheive)}),
              (std::vector<std::string>{"Clear 続き", "ChapterClear 始まり"}));
    EXPECT_EQ(m_proxy.Exchanges("npc/quest/Talk").size(), 1u);
}

// A quest that the server tells about while a clear is on the screen waits with the player's other news for the next
// show, rather than joining the run that is ending and being dropped with its queue.
TEST_F(QuestRun, AQuestToldAsAClearClosesWaitsForTheNextShow) {
    QuestAcheiveManager::Regist(Stated(31, EQuestSTT::Acheive));
    QuestAcheiveManager::Init();
    Handle<QuestAcheiveClearStart> pane;
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(pane = SceneObject::FindFirst<QuestAcheiveClearStart>()); }));
    Step(15);
    pane->OnClickedOK();
    State().sUpdateQuestList.Add(Stated(12, EQuestSTT::Acheive));
    ASSERT_TRUE(StepUntil(QuestAcheiveManager::IsEnd));
    EXPECT_EQ(DFs(State().sUpdateQuestList), List<int>{12}) << "the news of the quest was lost";
    ASSERT_TRUE(State().DispAnyQuestAcheive());
    EXPECT_EQ(Presented({}), (std::vector<std::string>{"Clear 続き", "ChapterClear 始まり"}));
}

// The stamp lands a second and a half after the clear came, not when OK was pressed before; OK is taken once.
TEST_F(QuestPerform, TheClearStampLandsAfterItsMomentUnlessOkCameFirst) {
    int finished = 0;
    const Handle<QuestAcheiveClearStart> pane = QuestAcheiveClearStart::Create(m_systemUi);
    pane->InitClear(Record(11), Unowned([&finished] { ++finished; }));
    EXPECT_EQ(Times(Hear(40), "battle_035"), 0) << "at 1.33 s";
    EXPECT_EQ(Times(Hear(10), "battle_035"), 1) << "by 1.67 s";
    pane->OnClickedOK();
    pane->OnClickedOK();
    EXPECT_EQ(Hear(1), std::vector<std::string>{"system_002"}) << "one decision for two presses";
    Hear(60);
    EXPECT_EQ(finished, 1);

    pane->InitClear(Record(12), Unowned([&finished] { ++finished; }));
    Hear(20);
    pane->OnClickedOK();
    EXPECT_EQ(Times(Hear(60), "battle_035"), 0) << "OK came before the stamp";
    EXPECT_EQ(finished, 2);
}

// The quest's pane under a clear, a start or a challenge takes no tap while the window comes in, and every tap once it
// is in: a reward shown there opens its detail.
TEST_F(QuestPerform, ThePaneUnderTheBannerTakesTapsOnceTheWindowIsIn) {
    const Handle<QuestAcheiveClearStart> window = QuestAcheiveClearStart::Create(m_systemUi);
    const auto wake = [&](const char* section) {
        std::vector<bool> awake;
        for (const Handle<Button>& button :
             window->Object()->FindChild("Frame/Pane")->GetAllInChildren<Button>(Inactive::Include))
            awake.push_back(button->IsEnabled());
        EXPECT_FALSE(awake.empty()) << section;
        return awake;
    };
    const std::pair<const char*, void (QuestAcheiveClearStart::*)(Ref<QuestDetail>, Callback<>)> sections[] = {
        {"Clear", &QuestAcheiveClearStart::InitClear},
        {"Start", &QuestAcheiveClearStart::InitStart},
        {"Challenge", &QuestAcheiveClearStart::InitChallengeStart}};
    for (const auto& [section, init] : sections) {
        SCOPED_TRACE(section);
        int finished = 0;
        ((*window).*init)(Record(41), Unowned([&finished] { ++finished; }));
        Step();
        const std::vector<bool> coming = wake(section);
        EXPECT_EQ(std::count(coming.begin(), coming.end(), true), 0) << "a tap was taken while the window came in";
        Step(20);
        const std::vector<bool> in = wake(section);
        EXPECT_EQ(std::count(in.begin(), in.end(), false), 0) << "the window came in and left taps out";
        window->OnClickedNoChallengeStart();
        Step(30);
        EXPECT_EQ(finished, 1) << "the window did not go";
    }
}

// A cleared quest's window opens with the main story's own sound, any other quest's with the common one.
TEST_F(QuestPerform, TheAchievementOfAMainQuestHasItsOwnSound) {
    const Handle<QuestAcheiveWindow> window = QuestAcheiveWindow::Create(m_systemUi);
    for (const auto& [df, sound] : {std::pair{11, "menu_050"}, std::pair{31, "menu_051"}}) {
        window->Init(df, nullptr);
        EXPECT_EQ(Times(Hear(1), sound), 1) << df;
        window->OnClickedOK();
        Hear(30);
    }
}

// A challenge offered names itself; taken while no side quest runs it is ordered at once, and while one runs the
// question to give that one up comes first, whose no orders nothing and closes the offer.
TEST_F(QuestRun, AChallengeTakenWhileASideQuestRunsAsksFirst) {
    const Ref<QuestDetail> side = Stated(31, EQuestSTT::Ordering);
    side->CATEG = static_cast<int>(EQuestCategory::Side);
    const Ref<QuestDetail> mainUnderWay = Stated(11, EQuestSTT::Ordering);
    mainUnderWay->CATEG = static_cast<int>(EQuestCategory::Main);
    QuestStartResponse started;
    started.ERR = 0;
    m_proxy.Spoil("quest2/Start", FaultProxy::Answer(MessagePack::Encode(started)), 10);
    const Handle<QuestAcheiveClearStart> pane = QuestAcheiveClearStart::Create(m_systemUi);
    int finished = 0;
    for (const bool sideRuns : {false, true}) {
        SCOPED_TRACE(sideRuns ? "a side quest runs" : "a main quest runs");
        State().sQuestStatusList = {mainUnderWay};
        if (sideRuns) State().sQuestStatusList.Add(side);
        const Ref<QuestDetail> challenge = Stated(41, EQuestSTT::Orderable);
        challenge->NAME = "腕試し";
        pane->InitChallengeStart(challenge, Unowned([&finished] { ++finished; }));
        Step(20);
        EXPECT_EQ(Text(pane->Object(), "Frame/Challenge/Title"), "腕試し　出現");
        const int before = finished;
        pane->OnClickedYesChallengeStart();
        Step(2);
        EXPECT_EQ(DialogCommon::IsDisp(), sideRuns);
        if (sideRuns) UiDriver::Tap("いいえ");
        ASSERT_TRUE(StepUntil([&] { return finished == before + 1 && !NetworkManager::IsExec(); }));
        EXPECT_EQ(m_proxy.Exchanges("quest2/Start").size(), 1u) << "only the offer taken at once was ordered";
        EXPECT_TRUE(m_proxy.Exchanges("quest2/Giveup").empty());
    }
}

// A quest waiting to be reported is queued once, whatever comes for it later; other states do not hold a place.
TEST_F(QuestPerform, AReportWaitingInTheQueueKeepsItsPlace) {
    QuestAcheiveManager::Regist(12, static_cast<int>(EQuestSTT::Orderable), 0);
    QuestAcheiveManager::Regist(12, static_cast<int>(EQuestSTT::Ordering), static_cast<int>(EQuestSTP::OnAcheive));
    QuestAcheiveManager::Regist(12, static_cast<int>(EQuestSTT::Acheive), 0);
    QuestAcheiveManager::Regist(31, static_cast<int>(EQuestSTT::Acheive), 0);
    EXPECT_EQ(DFs(QuestAcheiveManager::Queue()), (List<int>{12, 12, 31}));
    EXPECT_EQ(QuestAcheiveManager::Queue()[1]->STP, static_cast<int>(EQuestSTP::OnAcheive));
}

// A new quest's headline names its group; a group outside the six leaves the template's own.
TEST(QuestTelopHeadline, NamesTheGroupOfTheNewQuest) {
    const std::pair<int, const char*> cases[] = {
        {1, "新規メインクエスト発生"},
        {2, "新規キャラクエスト発生"},
        {3, "新規サイドクエスト発生"},
        {4, "新規イベントクエスト発生"},
        {5, "新規依頼クエスト発生"},
        {6, "新規特殊クエスト発生"},
        {0, ""},
        {7, ""},
    };
    for (const auto& [group, headline] : cases) EXPECT_EQ(QuestTelop::OccurrenceTitle(group), headline) << group;
}

}  // namespace
