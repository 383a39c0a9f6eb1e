// Who stands in the academy's hall: the givers of the ordered quests, and the party around them.
#include <gmock/gmock.h>

#include <map>

#include "engine/animation/clip_player.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_quest.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/game_chara_menu_ui_base.h"
#include "game/home/academy_chara_manager.h"
#include "game/home/academy_manager.h"
#include "game/home/academy_talk_button.h"
#include "game/net/schema/chara.h"
#include "game/net/schema/party.h"
#include "game/net/schema/quest.h"
#include "play/player.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

class HallRules : public GameTest {
protected:
    HallRules() {
        SetTable(MasterData::Quest, R"([
            {DF: 1, TYPE: Subjugation, NPC_FD: [{PLC: eFIELD, CHA_ID: 4}, {PLC: eACADEMY, CHA_ID: 6}]},
            {DF: 2, TYPE: Delivery, NPC_FD: [{PLC: eACADEMY, CHA_ID: 7}]},
            {DF: 3, TYPE: Talk, NPC_FD: [{PLC: eFIELD, CHA_ID: 5}]},
            {DF: 4, TYPE: Delivery, NPC_FD: [{PLC: eACADEMY, CHA_ID: 8}]}])");
    }
};

TEST_F(HallRules, TheGiverIsTheCharacterThatServesTheQuestAtTheAcademy) {
    EXPECT_EQ(Academy_CharaManager::GiverOf(*MasterData::Quest->Find(1)), 6) << "not the field's character";
    EXPECT_EQ(Academy_CharaManager::GiverOf(*MasterData::Quest->Find(3)), 0);
    for (const auto& [name, motion] : std::vector<std::pair<std::string, int>>{
             {"Pose_1", 0}, {"Pose_3", 2}, {"Pose_5", 4}, {"Pose_9", 4}, {"Pose_", 0}, {"Pose_0", 0}})
        EXPECT_EQ(Academy_CharaManager::MotionOf(name), motion) << name;
}

// The hall takes the ordered quests with a giver at the academy, in the order of the player's list, as long as it has
// spots for their givers, and puts them in the order of their kinds.
TEST_F(HallRules, GiversComeFromTheFirstOrderedQuestsTheHallHasSpotsForInTheOrderOfTheirKinds) {
    SetTable(MasterData::Quest, R"([
        {DF: 1, TYPE: Subjugation, NPC_FD: [{PLC: eACADEMY, CHA_ID: 6}]},
        {DF: 2, TYPE: Delivery, NPC_FD: [{PLC: eACADEMY, CHA_ID: 7}]},
        {DF: 3, TYPE: Talk, NPC_FD: [{PLC: eFIELD, CHA_ID: 5}]},
        {DF: 4, TYPE: Delivery, NPC_FD: [{PLC: eACADEMY, CHA_ID: 8}]},
        {DF: 5, TYPE: Talk, NPC_FD: [{PLC: eACADEMY, CHA_ID: 9}]},
        {DF: 6, TYPE: Subjugation, NPC_FD: [{PLC: eACADEMY, CHA_ID: 10}]}])");
    const auto hall =
        Spawn("{Academy_CharaManager: {m_atrNPCRoot: [A, B, C]}, children: [{name: A}, {name: B}, {name: C}]}")
            ->Get<Academy_CharaManager>();
    const auto quest = [](int df, EQuestSTT status) {
        const auto detail = MakeRef<QuestDetail>();
        detail->DF = df;
        detail->STT = static_cast<int>(status);
        return detail;
    };
    using enum EQuestSTT;
    State().sQuestStatusList = {quest(5, Ordering), quest(3, Ordering), quest(2, Acheive), quest(404, Ordering),
                                quest(4, Ordering), quest(1, Ordering), quest(6, Ordering)};
    const List<int> taken = hall->GetOrderQuestList().Map([](const Ref<MasterQuestInfo>& row) { return row->DF; });
    EXPECT_THAT(taken, ElementsAre(1, 4, 5));
}

TEST(Hall, ARebuildLeavesOneModelForEachCharacterWhateverWasStillLoading) {
    Player player;
    player.Do("include steps/first_login.steps\ntap 奥へ\nwait TalkIcon/Character\nseconds 2");
    const Handle<Academy_CharaManager> hall = SceneObject::FindFirst<Academy_CharaManager>();
    ASSERT_TRUE(hall);
    const int standing = hall->Standing().Count();
    ASSERT_GT(standing, 0);
    // Two rebuilds in a row: the models that the first starts must not join the second's cast.
    hall->StartRoutine(hall->InitLocation(false));
    hall->StartRoutine(hall->InitLocation(false));
    player.Do("seconds 3");
    EXPECT_EQ(hall->Standing().Count(), standing);
    EXPECT_EQ(SceneObject::FindAll<Academy_TalkButton>().Count(), standing);
    EXPECT_EQ(SceneObject::FindAll<Game_Chara_MenuUI_Base>().Count(), standing);
    EXPECT_FALSE(hall->IsNeedUpdate());
}

// Back from the character editor, the hall builds again only the characters whose look changed: the others go on with
// their poses where they were.
TEST(Hall, BackFromTheEditorOnlyACharacterWhoseLookChangedIsBuiltAgain) {
    Player player;
    player.Do("include steps/first_login.steps\ntap 奥へ\nwait TalkIcon/Character\nseconds 2");
    const Handle<Academy_CharaManager> hall = SceneObject::FindFirst<Academy_CharaManager>();
    ASSERT_TRUE(hall);
    const auto poses = [&] {
        std::map<int, float> times;
        for (const Academy_CharaManager::LocInfo& info : hall->Standing()) {
            const Handle<ClipPlayer> anim = info.sModel->GetLegacyAnimation();
            if (!anim || !anim->clip) continue;
            // A still pose stays at its start.
            if (const float time = anim->State(anim->clip->name)->time; time > 0) times[info.iCharaDF] = time;
        }
        return times;
    };
    const auto hairOf = [&](int df) {
        for (const Academy_CharaManager::LocInfo& info : hall->Standing())
            if (info.iCharaDF == df) return info.sModel->GetPartsObject(Game_Chara_Base::eModelKind::eHAIR);
        return Handle<SceneObject>();
    };
    const std::map<int, float> before = poses();
    ASSERT_FALSE(before.empty()) << "someone who moves";
    Academy_Manager::GetInst()->OnCharaEditExit(true);
    EXPECT_EQ(poses(), before) << "nobody's look changed";

    const Handle<SceneObject> hair = hairOf(GameUtil::kPlayerDF);
    ASSERT_TRUE(hair);
    const Ref<AppearanceInfo> look = GameStateManager::Instance()->sParty->GetMember(GameUtil::kPlayerDF)->MK;
    look->HAI = look->HAI == 2 ? 3 : 2;
    Academy_Manager::GetInst()->OnCharaEditExit(true);
    player.Do("seconds 1");
    EXPECT_FALSE(hair) << "the avatar's old hair";
    EXPECT_TRUE(hairOf(GameUtil::kPlayerDF));
}

// The group arrangement is taken only by a party that fills it; the rest, or a smaller party, stand at the single spots
// from the first on.
TEST(Hall, ThePartyTakesTheGroupOnlyWhenItFillsItAndTheSingleSpotsInTheirOrder) {
    Player player;
    player.Do("include steps/first_login.steps\ntap 奥へ\nwait TalkIcon/Character\nseconds 2");
    const Handle<Academy_CharaManager> hall = SceneObject::FindFirst<Academy_CharaManager>();
    ASSERT_TRUE(hall);
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    const List<Ref<PartyMember>> everyone = party->MMB;
    ASSERT_GE(everyone.Count(), 4);
    const std::pair<int, std::vector<std::string>> cases[] = {
        {2, {"Singles/Pose_4", "Singles/Pose_5"}},
        {3, {"Group/Pose_1", "Group/Pose_2", "Group/Pose_3"}},
        {4, {"Group/Pose_1", "Group/Pose_2", "Group/Pose_3", "Singles/Pose_4"}},
    };
    for (const auto& [size, spots] : cases) {
        party->MMB = List<Ref<PartyMember>>::Empty();
        for (int i = 0; i < size; ++i) party->MMB.Add(everyone[i]);
        hall->StartRoutine(hall->InitLocation(false));
        player.Do("seconds 3");
        std::vector<std::string> taken;
        for (const Academy_CharaManager::LocInfo& standing : hall->Standing()) {
            const Handle<SceneObject> spot = standing.sModel->Object()->Parent();
            taken.push_back(spot->Parent()->Name() + "/" + spot->Name());
        }
        EXPECT_THAT(taken, UnorderedElementsAreArray(spots)) << size << " members";
    }

    // A member who gives two of the ordered quests stands once, at the first giver spot, and not among the members.
    const List<Ref<MasterQuestInfo>> rows = MasterData::Quest->List();
    ASSERT_GE(rows.Count(), 2);
    const int giver = everyone[1]->DF;
    auto& quests = GameStateManager::Instance()->sQuestStatusList;
    quests = List<Ref<QuestDetail>>::Empty();
    for (int i = 0; i < 2; ++i) {
        rows[i]->NPC_FD = {MakeRef(MasterQuestInfo::Npc_fd{.PLC = ENPCPlace::eACADEMY, .CHA_ID = giver})};
        const auto ordered = MakeRef<QuestDetail>();
        ordered->DF = rows[i]->DF;
        ordered->STT = static_cast<int>(EQuestSTT::Ordering);
        quests.Add(ordered);
    }
    party->MMB = {everyone[0], everyone[1]};
    hall->StartRoutine(hall->InitLocation(false));
    player.Do("seconds 3");
    std::vector<std::pair<int, std::string>> standing;
    for (const Academy_CharaManager::LocInfo& info : hall->Standing())
        standing.emplace_back(info.iCharaDF, info.sModel->Object()->Parent()->Name());
    EXPECT_THAT(standing, UnorderedElementsAreArray(std::vector<std::pair<int, std::string>>{
                              {giver, "Giver0"}, {everyone[0]->DF, "Pose_4"}}));
}

// The hall is rebuilt when the givers of the ordered quests are no longer the characters whose icons offer quests,
// even when there are as many of them as before, and not for a giver of several quests.
TEST(Hall, AQuestGivenBySomeoneElseCallsForARebuild) {
    Player player;
    player.Do("include steps/first_login.steps\ntap 奥へ\nwait TalkIcon/Character\nseconds 2");
    const Handle<Academy_CharaManager> hall = SceneObject::FindFirst<Academy_CharaManager>();
    ASSERT_TRUE(hall);
    const List<Ref<MasterQuestInfo>> rows = MasterData::Quest->List();
    const List<Ref<PartyMember>> everyone = GameStateManager::Instance()->sParty->MMB;
    ASSERT_GE(everyone.Count(), 3);
    // Two ordered quests of one giver, whose icon offers both.
    const auto giveBy = [&](int chara) {
        for (const int row : {0, 1})
            rows[row]->NPC_FD = {MakeRef(MasterQuestInfo::Npc_fd{.PLC = ENPCPlace::eACADEMY, .CHA_ID = chara})};
    };
    GameStateManager::Instance()->sQuestStatusList = List<Ref<QuestDetail>>::Empty();
    for (const int row : {0, 1}) {
        const auto ordered = MakeRef<QuestDetail>();
        ordered->DF = rows[row]->DF;
        ordered->STT = static_cast<int>(EQuestSTT::Ordering);
        GameStateManager::Instance()->sQuestStatusList.Add(ordered);
    }
    giveBy(everyone[1]->DF);
    hall->StartRoutine(hall->InitLocation(false));
    player.Do("seconds 3");
    EXPECT_FALSE(hall->IsNeedUpdate());

    giveBy(everyone[2]->DF);
    EXPECT_TRUE(hall->IsNeedUpdate());
    hall->StartRoutine(hall->InitLocation(false));
    player.Do("seconds 3");
    EXPECT_FALSE(hall->IsNeedUpdate());

    // The player's own character, whose model carries its race as its character id, offers its quest as any giver
    // does, and the hall built for it stands as it is.
    const Ref<PartyMember> avatar = GameStateManager::Instance()->sParty->GetMember(1);
    ASSERT_TRUE(avatar);
    giveBy(avatar->DF);
    hall->StartRoutine(hall->InitLocation(false));
    player.Do("seconds 3");
    EXPECT_FALSE(hall->IsNeedUpdate());
    const auto standing = hall->Standing().Find([&](const auto& info) { return info.iCharaDF == avatar->DF; });
    ASSERT_TRUE(standing.sButton);
    EXPECT_TRUE(standing.sButton->IsQuest());
}

}  // namespace
