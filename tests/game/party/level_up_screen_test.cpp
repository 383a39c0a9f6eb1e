// The screen that shows a character's new level and the skills learnt on the way.
#include <algorithm>

#include "engine/animation/tween.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_chara.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/chara.h"
#include "game/party/level_up_manager.h"
#include "game/ui/animation_controller.h"
#include "support/content_ui_fixture.h"
#include "support/records.h"

namespace {

class LevelUpScreenTest : public ContentUiTest {
protected:
    LevelUpScreenTest() {
        SetTable(MasterData::Chara, R"([
            {DF: 1, NAME: 主人公, SPEC: {HP: {G: 1, B: 100, M: 900, R: 1}, SATK: {G: 1, B: 20, M: 200, R: 1}}, SKILL: [{DF: 1101, LV: 1}, {DF: 3003, LV: 5}, {DF: 3004, LV: 8}]},
            {DF: 2, NAME: 主人公, SKILL: [{DF: 1101, LV: 1}]},
            {DF: 3, NAME: リゼット, SKILL: [{DF: 1101, LV: 1}, {DF: 3101, LV: 1}, {DF: 3102, LV: 5}, {DF: 3003, LV: 8}]},
            {DF: 9, NAME: テオ, SKILL: [{DF: 1102, LV: 1}, {DF: 3003, LV: 10}]}])");
    }
    Handle<LevelUpManager> Open(int df, int before, int after) {
        const Handle<LevelUpManager> screen =
            Resources::Instantiate<LevelUpManager>("UI/UI_CharaTraining/UI_Chara_LevelUP_Root", m_screen);
        screen->Init(MakeRef(CharaDetail{.DF = df, .STT = MakeRef(CharaStatus{.LV = before})}), after);
        return screen;
    }
    static bool Shown(const Handle<LevelUpManager>& screen, const char* path) {
        return screen->Object()->FindChild(path)->IsActiveInHierarchy();
    }
    static std::string Text(const Handle<LevelUpManager>& screen, const char* path) {
        return screen->Object()->FindChild(path)->Get<Label>()->text;
    }

    Handle<SceneObject> m_screen = Resources::Instantiate("kit/Screen");
};

TEST_F(LevelUpScreenTest, ShowsTheLevelsAndAPageForEachSkillTheNewLevelTeaches) {
    GameStateManager::Instance()->SetUserName("ミナ");
    const struct {
        int df, before, after;
        std::string name;
        std::vector<std::string> pages;
        bool dots;
    } cases[] = {
        {9, 5, 10, "テオ", {"0"}, false},      // one skill at 10
        {9, 10, 12, "テオ", {}, false},        // nothing new
        {1, 1, 20, "ミナ", {"0", "1"}, true},  // the player's own character goes by the player's name
        {2, 1, 4, "ミナ", {}, false},          // in either of its two rows
    };
    for (const auto& c : cases) {
        const Handle<LevelUpManager> screen = Open(c.df, c.before, c.after);
        Step();
        EXPECT_EQ(Text(screen, "Frame/NamePlate/Name"), c.name);
        EXPECT_EQ(Text(screen, "Frame/Levels/Before"), std::to_string(c.before));
        EXPECT_EQ(Text(screen, "Frame/Levels/After"), std::to_string(c.after));
        std::vector<std::string> pages;
        for (const Handle<SceneObject>& page : screen->Pages()) {
            pages.push_back(page->Name());
            EXPECT_FALSE(page->GetInChildren<Label>()->text.empty()) << page->Name();
        }
        EXPECT_EQ(pages, c.pages) << c.df;
        EXPECT_EQ(Shown(screen, "Frame/NewSkill"), !c.pages.empty()) << c.df;
        EXPECT_EQ(Shown(screen, "Frame/NewSkill/DotsFrame"), c.dots) << c.df;
        EXPECT_TRUE(Shown(screen, "Frame/Skip"));
        EXPECT_FALSE(Shown(screen, "Frame/OK"));
        // Each page appears in turn; then OK takes the place of skip.
        ASSERT_TRUE(StepUntil([&] { return Shown(screen, "Frame/OK"); }, 600)) << c.df;
        EXPECT_FALSE(Shown(screen, "Frame/Skip"));
        screen->OnOK();
        ASSERT_TRUE(StepUntil([&] { return !screen; }, 600)) << c.df;
    }
}

TEST_F(LevelUpScreenTest, SkipShowsOKAtOnceAndOKDuringThePagesEndsThemSafely) {
    Handle<LevelUpManager> screen = Open(1, 1, 20);
    Step();
    screen->OnSkip();
    EXPECT_TRUE(Shown(screen, "Frame/OK"));
    EXPECT_FALSE(Shown(screen, "Frame/Skip"));
    StepSeconds(2);
    EXPECT_TRUE(Shown(screen, "Frame/OK"));  // the pages never ran, so nothing swaps the controls back
    screen->OnOK();
    EXPECT_FALSE(Shown(screen, "Frame/OK")) << "it goes with the first tap, not offered again while the window leaves";
    ASSERT_TRUE(StepUntil([&] { return !screen; }, 600));

    // OK while the pages are still being presented, as under automatic gathering or a quick tap.
    screen = Open(1, 1, 20);
    ASSERT_TRUE(StepUntil([&] { return screen->Object()->Get<AnimationController>()->IsInAnimationEnd(); }, 600));
    Step();
    ASSERT_EQ(screen->Pages().Count(), 2);
    screen->OnOK();
    EXPECT_TRUE(screen->Pages().empty());
    Step();
    EXPECT_FALSE(Shown(screen, "Frame/OK"));
    StepSeconds(3);
    EXPECT_FALSE(screen);
}

// A skip while the pages are being presented leaves every page finished: the page routine goes on only pausing on
// each, and no page appears a second time.
TEST_F(LevelUpScreenTest, ASkipDuringThePagesLeavesThemFinished) {
    const Handle<LevelUpManager> screen = Open(1, 1, 20);
    ASSERT_TRUE(StepUntil([&] { return screen->Object()->Get<AnimationController>()->IsInAnimationEnd(); }, 600));
    Step();
    ASSERT_EQ(screen->Pages().Count(), 2);
    ASSERT_TRUE(screen->IsPaging());
    screen->OnSkip();
    // Two pauses of half a second, and the routine ends (and would close the screen under automatic gathering).
    int paging = 0;
    for (int frame = 0; frame < 45 && screen->IsPaging(); ++frame) {
        Step();
        ++paging;
        for (const Handle<SceneObject>& page : screen->Pages())
            for (const Handle<Tween>& tween : page->GetAllInChildren<Tween>(Inactive::Include))
                ASSERT_FALSE(tween->IsEnabled()) << page->Name() << " plays again at frame " << frame;
    }
    EXPECT_FALSE(screen->IsPaging());
    EXPECT_GE(paging, 29) << "thirty frames of pauses";
    EXPECT_TRUE(Shown(screen, "Frame/OK"));
}

// The character cheers at a level only, and speaks of a skill when the new level adds one to those it knows; a skill
// that takes an older one's place adds none, though it has its page.
TEST_F(LevelUpScreenTest, TheVoiceSpeaksOfASkillOnlyWhenTheNewLevelKnowsMoreSkills) {
    const Handle<Sound_Manager> sound = Resources::Instantiate<Sound_Manager>("System/Sound_Manager");
    sound->LoadSystemVoice(3);
    ASSERT_TRUE(StepUntil([&] { return sound->IsLoadedSystemVoice(3); }, 600));
    const struct {
        int before, after;
        int pages;
        std::string voice;
    } cases[] = {
        {1, 4, 0, "level_up"},   // nothing new
        {1, 5, 1, "level_up"},   // 3102 in the place of 3101
        {5, 8, 1, "skill_get"},  // 3003 as well
        {1, 8, 2, "skill_get"},
    };
    for (const auto& c : cases) {
        for (const Handle<Sound_OneShot>& playing : sound->GetAllInChildren<Sound_OneShot>())
            DestroyImmediate(playing->Object());
        const Handle<LevelUpManager> screen = Open(3, c.before, c.after);
        EXPECT_EQ(screen->Pages().Count(), c.pages) << c.before << "→" << c.after;
        std::vector<std::string> voices;
        for (const Handle<Sound_OneShot>& playing : sound->GetAllInChildren<Sound_OneShot>())
            voices.push_back(playing->Get<AudioSource>()->clip->name);
        EXPECT_EQ(voices, std::vector<std::string>{c.voice}) << c.before << "→" << c.after;
        screen->OnSkip();
        screen->OnOK();
        ASSERT_TRUE(StepUntil([&] { return !screen; }, 600));
    }
}

// The level-up chime follows the screen's opening by 1.2 seconds; a skip before then leaves it out.
TEST_F(LevelUpScreenTest, TheChimeFollowsAfterAMomentUnlessSkippedBefore) {
    const Handle<Sound_Manager> sound = Resources::Instantiate<Sound_Manager>("System/Sound_Manager");
    for (const bool skip : {false, true}) {
        // What still sounds from the last showing is not heard anew.
        std::vector<Handle<Sound_OneShot>> known = sound->GetAllInChildren<Sound_OneShot>();
        const Handle<LevelUpManager> screen = Open(9, 10, 12);
        std::vector<std::pair<int, std::string>> heard;
        for (int frame = 0; frame < 60; ++frame) {
            if (skip && frame == 30) screen->OnSkip();
            Step();
            for (const Handle<Sound_OneShot>& playing : sound->GetAllInChildren<Sound_OneShot>())
                if (std::find(known.begin(), known.end(), playing) == known.end()) {
                    known.push_back(playing);
                    heard.emplace_back(frame, playing->Get<AudioSource>()->clip->name);
                }
        }
        const auto chime =
            std::find_if(heard.begin(), heard.end(), [](const auto& each) { return each.second == "menu_046"; });
        if (skip) {
            EXPECT_EQ(chime, heard.end()) << "skipped at one second";
        } else {
            ASSERT_NE(chime, heard.end());
            EXPECT_NEAR(chime->first, 36, 1) << "1.2 seconds at 30 frames a second";
        }
        screen->OnOK();
        ASSERT_TRUE(StepUntil([&] { return !screen; }, 600));
    }
}

}  // namespace
