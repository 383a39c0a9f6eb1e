// Cinemas on a battle stage: the cast from the battle's registers, and hits, heals and deaths on what is shown.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_data.h"
#include "game/audiofx/battle_sound_manager.h"
#include "game/audiofx/bundle_fixture.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/battle/presentation/hud/game_ui_skill_name.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/scripts/cinema/cinema_manager.h"
#include "game/ui/information_manager.h"
#include "support/game_fixture.h"

namespace {

using Member = Ref<MultiPlay_BattleMemberData>;

// One player with two party members against two enemies of the sample tables, on a stage, with what the stage shows.
class CinemaBattleTest : public GameTest {
protected:
    CinemaBattleTest() {
        MasterData::LoadFromFolder();
        SyncData_MultiPlay::m_charaList.Clear();
        SyncData_MultiPlay::m_battleList.Clear();
        const auto player = MakeRef<MultiPlay_CharaData>();
        player->SetID(7);
        for (int i = 0; i < 2; ++i) {
            const auto member = MakeRef<MultiPlay_CharaMemberData>();
            member->SetIndex(i);
            member->SetDF(1 + i);
            member->SetCharaID(1 + i);
            member->SetName("仲間" + std::to_string(i));
            member->SetHPMax(300);
            member->SetHP(300);
            player->MemberList[i] = member;
        }
        SyncData_MultiPlay::m_charaList[7] = player;
        m_battle = MakeRef<MultiPlay_BattleData>(7);
        SyncData_MultiPlay::m_battleList[7] = m_battle;
        for (int index = 0; index < 2; ++index) {
            m_battle->EnemyMemberList[index] = MakeRef<MultiPlay_EnemyMemberData>(1, index, 10);
            m_battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(1, 7, index));
        }
        const auto chara = MakeRef<MultiPlay_BattleCharaData>(7);
        chara->SetIsOwner(true);
        m_battle->CharaList[7] = chara;
        for (int i = 0; i < 2; ++i) m_battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(0, 7, i));
        for (const auto& [key, member] : m_battle->MemberList) {
            member->BattleObject = SceneObject::Create(member->Name());
            member->BattleCharaData = MakeRef<BattleCharaData>();
            member->BattleCharaData->life_Max = 300;
            member->BattleCharaData->life_Now = 300;
        }
        m_stage = SceneObject::Create("Stage")->Add<Game_BattleArea_MultiPlay>();
        m_stage->SetBattleData(m_battle);
        Resources::SetFolder(m_content.Path());
    }
    ~CinemaBattleTest() override {
        Resources::SetFolder((Files::ContentFolder() / "builtin").string());
        SyncData_MultiPlay::m_charaList.Clear();
        SyncData_MultiPlay::m_battleList.Clear();
    }

    Member Hero(int i) const { return m_battle->GetMemberData(0, 7, i); }
    Member Foe(int i) const { return m_battle->GetMemberData(1, 7, i); }

    Handle<CinemaManager> Play(const std::string& lines, std::map<std::string, CinemaValue> registers) {
        std::string yaml = "script: |\n  ●Main\n";
        std::size_t start = 0;
        while (start < lines.size()) {
            std::size_t end = lines.find('\n', start);
            if (end == std::string::npos) end = lines.size();
            yaml += "  " + lines.substr(start, end - start) + "\n";
            start = end + 1;
        }
        yaml += "  ■WaitTime\t1\n  ●End\n";
        const std::string name = "Case" + std::to_string(++m_cases);
        EXPECT_FALSE(Files::Write(m_content.Path() / "Cinema/Direction/Others" / (name + ".yaml"), yaml));
        Resources::SetFolder(m_content.Path());
        const Handle<CinemaManager> manager = CinemaManager::Create(m_stage->Object());
        for (const auto& [key, value] : registers) manager->SetRegister(key, value);
        manager->Init(name, nullptr, nullptr);
        return manager;
    }

    static std::string Id(const Member& member) { return std::to_string(member->UniqueID()); }

    TemporaryFolder m_content;
    Ref<MultiPlay_BattleData> m_battle;
    Handle<Game_BattleArea_MultiPlay> m_stage;
    int m_cases = 0;
};

TEST_F(CinemaBattleTest, QueriesTurnTheBattlesRegistersIntoTheCast) {
    const Handle<CinemaManager> cinema = Play(R"(■BattleActionMember	actor
■BattleActionMember	second	1
■BattleActionMember	third	1	x
■BattleTargetMember	target	0
■BattleTargetMember	guard	1
■BattleTargetCount	count
■BattleTargetDamage	dmg	1
■BattleActionMemberWeapon	weapon
■BattleBossMember	boss
■BattleCoveredMember	covered
■BattleCoveredNum	coveredNum
■BattleCoverMember	cover
■BattleDamageResult	result	1
■IsRevive	revive	1
■ItemEffect	effect	1
■ItemEffectCount	effects)",
                                              {{"@ActionMember0", Id(Hero(0))},
                                               {"@ActionMember1", Id(Hero(1))},
                                               {"@TargetMember0", Id(Foe(0))},
                                               {"@TargetMember1", Id(Foe(1))},
                                               {"@CoverMember0", Id(Hero(1))},
                                               {"@CoveredMemberNum", std::string("1")},
                                               {"@TargetCount", std::string("2")},
                                               {"@Damage1", std::string(" 40")},
                                               {"@Result0", std::string("5")},
                                               {"@Result1", std::string("2")},
                                               {"@Revive0", std::string("0")},
                                               {"@Revive1", std::string("1")},
                                               {"@ItemEffect1", std::string("3")},
                                               {"@ItemEffectCount", std::string("4")}});
    EXPECT_EQ(cinema->GetRegisterBattleMember("actor"), Hero(0));
    EXPECT_EQ(cinema->GetRegisterBattleMember("second"), Hero(1));
    EXPECT_EQ(cinema->GetRegisterBattleMember("third"), Hero(0));  // three arguments: index 0
    EXPECT_EQ(cinema->GetRegisterBattleMember("target"), Foe(0));
    EXPECT_EQ(cinema->GetRegisterBattleMember("guard"), Hero(1));  // the covered target: the one who stepped in
    EXPECT_EQ(cinema->GetRegisterInt("count"), 2);
    EXPECT_EQ(cinema->GetRegisterInt("dmg"), 40);
    EXPECT_EQ(cinema->GetRegisterGameObject("actor"), Hero(0)->BattleObject);
    EXPECT_FALSE(cinema->GetRegisterBattleMember("boss"));
    // The covered one is the target the cover stepped in for; the cover is who stepped in.
    EXPECT_EQ(cinema->GetRegisterBattleMember("covered"), Foe(1));
    EXPECT_EQ(cinema->GetRegisterInt("coveredNum"), 1);
    EXPECT_EQ(cinema->GetRegisterBattleMember("cover"), Hero(1));
    EXPECT_EQ(cinema->GetRegisterInt("result"), 2);
    EXPECT_EQ(cinema->GetRegisterInt("revive"), 1);
    EXPECT_EQ(cinema->GetRegisterInt("effect"), 3);
    EXPECT_EQ(cinema->GetRegisterInt("effects"), 4);
}

// The boss line names the battle's boss, the enemy marked so, in the register it is given.
TEST_F(CinemaBattleTest, TheBossLineNamesTheBoss) {
    m_battle->EnemyMemberList[1]->SetIsBoss(true);
    const Handle<CinemaManager> cinema = Play("■BattleBossMember\tboss", {});
    EXPECT_EQ(cinema->GetRegisterBattleMember("boss"), Foe(1));
}

TEST_F(CinemaBattleTest, AMultiHitAddsUpToTheDamageAndRecordsTheFallOnce) {
    Random::Seed(3);
    Foe(0)->BattleCharaData->life_Now = 90;
    const Handle<CinemaManager> cinema = Play(
        "■BattleMultiDamageProcess\t3\n■BattleMultiDamageProcess\t3\n"
        "■BattleMultiDamageProcess\t3\n■BattleMultiDamageProcess\t3",
        {{"@ActionMember0", Id(Hero(0))},
         {"@TargetMember0", Id(Foe(0))},
         {"@Damage0", std::string("100")},
         {"@ActionSP00", std::string("40")},
         {"@ActionSP10", std::string("12.5")}});
    EXPECT_EQ(cinema->GetRegisterInt("@CalculatedDamage0"), 100);
    EXPECT_EQ(cinema->GetRegisterInt("@DamageCount0"), -1);  // played once more than it has hits
    EXPECT_EQ(Foe(0)->BattleCharaData->life_Now, 0);
    EXPECT_EQ(cinema->TargetMemberList().Count(), 4);
    EXPECT_EQ(cinema->DeathMemberList(), (List<Member>{Foe(0)}));
    EXPECT_EQ(cinema->ActionMember(), Hero(0));
    EXPECT_FLOAT_EQ(Hero(0)->BattleCharaData->skill1_Now, 12.5f);
}

// A state's damage, as a poison's, records a fall only for one that it fells.
TEST_F(CinemaBattleTest, AStatesDamageRecordsAFallOnlyForOneThatItFells) {
    for (const int life : {50, 20}) {
        Foe(0)->BattleCharaData->life_Now = life;
        const Handle<CinemaManager> cinema =
            Play("■BattleStateDamageProcess",
                 {{"@ActionMember0", Id(Hero(0))}, {"@TargetMember0", Id(Foe(0))}, {"@Damage0", std::string("20")}});
        EXPECT_EQ(Foe(0)->BattleCharaData->life_Now, life - 20);
        EXPECT_EQ(cinema->DeathMemberList(), life > 20 ? List<Member>() : List<Member>{Foe(0)}) << life;
    }
}

TEST_F(CinemaBattleTest, ACoveredHitFallsOnTheOneWhoStepsIn) {
    const std::map<std::string, CinemaValue> registers = {
        {"@ActionMember0", Id(Foe(0))},    {"@TargetMember0", Id(Hero(0))},  {"@TargetMember1", Id(Hero(1))},
        {"@CoverMember0", Id(Hero(1))},    {"@Damage0", std::string("30")},  {"@Damage1", std::string("20")},
        {"@CoverSP00", std::string("77")}, {"@TargetSP00", std::string("5")}};
    Play("■BattleDamageProcess", registers);
    EXPECT_EQ(Hero(0)->BattleCharaData->life_Now, 300);
    EXPECT_EQ(Hero(1)->BattleCharaData->life_Now, 270);
    EXPECT_FLOAT_EQ(Hero(1)->BattleCharaData->skill0_Now, 77);

    // Two indices: the line whose target is the covering member shows its own damage and the covered one's.
    Play("■BattleDamageProcess\t1\t0\n■BattleDamageProcess\t1\t1", registers);
    EXPECT_EQ(Hero(1)->BattleCharaData->life_Now, 270 - 50);
    EXPECT_EQ(Hero(0)->BattleCharaData->life_Now, 300);
}

// What a blow drains comes back to the one who struck, a single point too, on every line that hits.
TEST_F(CinemaBattleTest, AnAbsorbingBlowGivesItsStrikerWhatItDrained) {
    const std::pair<const char*, int> cases[] = {{"0", 250}, {"1", 251}, {"7", 257}};
    for (const auto& [absorbed, life] : cases) {
        Hero(0)->BattleCharaData->life_Now = 250;
        Play("■BattleDamageProcess", {{"@ActionMember0", Id(Hero(0))},
                                      {"@TargetMember0", Id(Foe(0))},
                                      {"@Damage0", std::string("20")},
                                      {"@HpAbsorb", std::string(absorbed)}});
        EXPECT_EQ(Hero(0)->BattleCharaData->life_Now, life) << "absorbed " << absorbed;
    }
}

// A hit shows the weak mark only when the target stands below zero against the blow's element.
TEST_F(CinemaBattleTest, AHitIsMarkedWeakOnlyAgainstAnElementTheTargetStandsBelowZeroAgainst) {
    const std::string builtIn = (Files::ContentFolder() / "builtin").string();
    Resources::SetFolder(builtIn);
    ASSERT_TRUE(Resources::Instantiate<Game_UI_BA_Manager>("Game/UI/BattleArea/UI_BA_Root"));
    Hero(0)->CharaMemberData()->SetElement(1, -10);
    Hero(0)->CharaMemberData()->SetElement(2, 0);
    Hero(0)->BattleCharaData->targetObj = SceneObject::Create("Body");
    const std::pair<int, bool> cases[] = {{1, true}, {2, false}};
    for (const auto& [element, weak] : cases) {
        Play("■WaitTime\t0.1\n■BattleDamageProcess", {{"@ActionMember0", Id(Foe(0))},
                                                      {"@TargetMember0", Id(Hero(0))},
                                                      {"@Damage0", std::string("20")},
                                                      {"@ElementID0", std::to_string(element)}});
        Resources::SetFolder(builtIn);  // for the damage numbers, once the cinema is read
        Step(10);
        const Handle<SceneObject> shown = SceneObject::Find("UI_BA_Damage_Num");
        ASSERT_TRUE(shown) << "element " << element;
        EXPECT_EQ(shown->FindChild("UI_BA_Damage_Num_Tween/UI_BA_Damage_Weak")->IsActive(), weak)
            << "element " << element;
        m_stage->ClearDamage();
        Step();
    }
}

TEST_F(CinemaBattleTest, HealsRevivalsAndGaugesStayWithinTheRecord) {
    Hero(0)->BattleCharaData->life_Now = 250;
    Hero(0)->SetSPFloat(0, 10);
    Hero(0)->SetSPFloat(1, 10);
    const Handle<CinemaManager> cinema = Play(R"(■BattleRecoveryProcess
■BattleSPRecoveryProcess
■BattleRecoveryProcess	1	0
■EscapeEnemyProcess	foe)",
                                              {{"@ActionMember0", Id(Hero(1))},
                                               {"@TargetMember0", Id(Hero(0))},
                                               {"@Damage0", std::string("80")},
                                               {"@SPRecover", std::string("15")},
                                               {"foe", Foe(1)}});
    EXPECT_EQ(Hero(0)->BattleCharaData->life_Now, 300);
    EXPECT_FLOAT_EQ(Hero(0)->SP0(), 25);
    EXPECT_FLOAT_EQ(Hero(0)->SP1(), 25);
    EXPECT_EQ(Foe(1)->HP(), 0);
    EXPECT_EQ(Foe(1)->BattleCharaData->life_Now, 0);
    EXPECT_TRUE(cinema->DeathMemberList().empty());
}

// A party member goes by the name its player shows in the room, not by the member's name; an enemy by its own. With
// no field, and so no friend list yet, a player shows as blocked.
TEST_F(CinemaBattleTest, AnEscapeIsToldWithThePlayersNameOrTheEnemysOwn) {
    SyncData_MultiPlay::m_charaList.At(7)->SetName("ミナト");
    const auto ticker = InformationManager::Instance()->GetInChildren<Label>(Inactive::Include);
    ASSERT_TRUE(ticker);
    std::string seen;
    for (const Member& member : {Hero(0), Foe(0)}) {
        Play("■EscapeGuest\tme", {{"me", member}});
        ASSERT_TRUE(StepUntil([&] { return ticker->text.find("逃げ出した") != std::string::npos; }));
        seen += ticker->text + "/";
        InformationManager::Instance()->Clear(true);
        ticker->text = "";
    }
    EXPECT_EQ(seen, "ブロックユーザーは逃げ出した！/" + Foe(0)->Name() + "は逃げ出した！/");
}

TEST_F(CinemaBattleTest, AMissingMemberSkipsTheLineAndTheCinemaGoesOn) {
    const Handle<CinemaManager> cinema =
        Play(R"(■BattleDamageProcess
■BattleMemberDispOff	nobody
■StateIcon	nobody
■ObjectCreate	after)",
             {{"@ActionMember0", Id(Hero(0))}, {"@TargetMember0", std::string("999")}});
    EXPECT_TRUE(cinema->HasRegister("after"));
    EXPECT_TRUE(cinema->TargetMemberList().empty());
    // A line that names no member at all is passed over as well.
    EXPECT_TRUE(Play("■BattleMemberDispOff\n■ObjectCreate\tafter", {})->HasRegister("after"));
}

// A hit records a fall only for a target that it fells.
TEST_F(CinemaBattleTest, AHitRecordsAFallOnlyForOneThatItFells) {
    for (const int life : {50, 20}) {
        Foe(0)->BattleCharaData->life_Now = life;
        const Handle<CinemaManager> cinema =
            Play("■BattleDamageProcess",
                 {{"@ActionMember0", Id(Hero(0))}, {"@TargetMember0", Id(Foe(0))}, {"@Damage0", std::string("30")}});
        EXPECT_EQ(cinema->DeathMemberList(), life > 30 ? List<Member>() : List<Member>{Foe(0)}) << life;
    }
}

// The notice line tells its text, or with a member and an item that the member used the item; a caption tells its
// text, or with a member the member's name directly before it.
TEST_F(CinemaBattleTest, TheNoticeLineTellsItsTextOrWhoUsedWhat) {
    const auto ticker = InformationManager::Instance()->GetInChildren<Label>(Inactive::Include);
    ASSERT_TRUE(ticker);
    const struct {
        std::string line;
        std::string told;
    } cases[] = {{"■UIInformation\t風が吹いた", "風が吹いた"},
                 {"■UIInformation\tme\t薬草", Foe(0)->Name() + "が薬草を使った！"},
                 {"■CinemaTelop\t嵐が来る", "嵐が来る"},
                 {"■CinemaTelop\tは身構えた\tme", Foe(0)->Name() + "は身構えた"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        InformationManager::Instance()->Clear(true);
        ticker->text = "";
        Play(c.line, {{"me", Foe(0)}});
        EXPECT_TRUE(StepUntil([&] { return ticker->text == c.told; }, 120)) << ticker->text;
    }
}

// A cinema slows the battle through the stage's slot for presentations, and its waits stretch with it.
TEST_F(CinemaBattleTest, ASlowedCinemaWaitsInTheBattlesTime) {
    m_stage->InitTimeScale();
    const Handle<CinemaManager> manager = Play("■TimeScale\t0.5\n■WaitTime\t0.5\n■ObjectCreate\tafter", {});
    EXPECT_FLOAT_EQ(m_stage->TimeScaleFactor(Game_BattleArea_Base::eTimeScaleKind::Direction), 0.5f);
    EXPECT_FLOAT_EQ(m_stage->TimeScaleFactor(Game_BattleArea_Base::eTimeScaleKind::Main), 1.0f);
    StepSeconds(0.8f);
    EXPECT_FALSE(manager->HasRegister("after")) << "half a second of the battle's time is a second of the clock's";
    EXPECT_TRUE(StepUntil([&] { return manager->HasRegister("after"); }, 10));
}

// A cinema hides the battle's HUD and brings it back while the battle is open; once it has closed, the HUD stays away.
TEST_F(CinemaBattleTest, TheHudGoesForACinemaAndComesBackOnlyWhileTheBattleIsOpen) {
    Resources::SetFolder((Files::ContentFolder() / "builtin").string());
    const Handle<Game_UI_BA_Manager> hud = Resources::Instantiate<Game_UI_BA_Manager>(Game_UI_BA_Manager::kTemplate);
    ASSERT_TRUE(hud);
    m_stage->m_mainStep = Game_BattleArea_Base::eMainStep::Cinema_Wait;
    Play("■BattleUIDispOff", {});
    EXPECT_FALSE(hud->Object()->IsActive());
    Play("■BattleUIDispOn", {});
    EXPECT_TRUE(hud->Object()->IsActive());
    m_stage->m_mainStep = Game_BattleArea_Base::eMainStep::Last_Init;
    Play("■BattleUIDispOff", {});
    Play("■BattleUIDispOn", {});
    EXPECT_FALSE(hud->Object()->IsActive());
}

// A skill's cinema names it on the banner of the side that uses it.
TEST_F(CinemaBattleTest, ASkillsNameGoesUpOnTheBannerOfItsSide) {
    Resources::SetFolder((Files::ContentFolder() / "builtin").string());
    const Handle<Game_UI_BA_Manager> hud = Resources::Instantiate<Game_UI_BA_Manager>(Game_UI_BA_Manager::kTemplate);
    ASSERT_TRUE(hud);
    const auto banner = [&hud](const char* name) {
        return hud->Object()->FindChild(name)->Get<Game_UI_SkillName>()->m_sName->text;
    };
    Play("■UISkillNameOn\tファイア\n■UISkillNameEnemyOn\tかみつく", {});
    ASSERT_TRUE(StepUntil([&] { return banner("Banner_Enemy") == "かみつく"; }));
    EXPECT_EQ(banner("Banner_Party"), "ファイア");
}

// The cinema's field of view goes to the lenses at once and not into the rig's own: it holds while the cinema has the
// camera paused, and the rig's next easing starts again from its own view.
TEST_F(CinemaBattleTest, TheFieldOfViewOfALineHoldsWhileTheCameraIsPausedAndGivesWayToTheNextEasing) {
    Resources::SetFolder((Files::ContentFolder() / "builtin").string());
    const Handle<Game_BA_CameraManager> rig =
        Resources::Instantiate<Game_BA_CameraManager>("Game/Field/BattleArea/BA_CameraRig");
    ASSERT_TRUE(rig);
    rig->Initialize();
    const Handle<Camera> lens = rig->GetEnableCamera();
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            Step();
            rig->CameraUpdate(1.2f);
        }
    };
    Play("■BattleCameraRepositionNow", {});
    frames(1);
    Play("■BattleCameraUpdateOff\n■BattleCameraFOV\t33", {});
    frames(10);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 33);
    EXPECT_FLOAT_EQ(rig->FieldOfView(), 18);
    Play("■BattleCameraUpdateOn", {});
    frames(1);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 18) << "(18 + 100 × 18) / 101, eased from the rig's view, not from 33";
}

// A voice line speaks the voice that its first number names, in the voice of the one who acts, or, where its second
// is not 0, of the one it targets.
TEST_F(CinemaBattleTest, AVoiceLineSpeaksItsVoiceInTheActorsOrTheTargetsSet) {
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    ASSERT_TRUE(sound);
    SceneObject::Create("Voices")->Add<Battle_Sound_Manager>();
    const auto voices = [](const std::string& path, const std::string& list, const std::string& first,
                           const std::string& second) {
        const std::string note = "{tempo: 60, tracks: [{notes: C5}]}";
        CachedBundleTest::Install(path, {{Files::Path(path).filename().string() + ".yaml", "voiceList: " + list},
                                         {first + ".notes", note},
                                         {second + ".notes", note}});
    };
    const int chara = Hero(0)->CharaMemberData()->CharaID();
    const int kind = Foe(0)->EnemyMemberData()->EnemyKind();
    voices(Sound_Manager::BattleVoiceAssetPath(chara), "[{randomVoiceList: attack}, {}, {}, {randomVoiceList: skill}]",
           "attack", "skill");
    voices(fmt::format("Sound/Vo/Battle/enemy_{:03}_BattleVoice", kind),
           "[{randomVoiceList: growl}, {}, {}, {randomVoiceList: roar}]", "growl", "roar");
    sound->LoadBattleVoice({chara}, {kind});
    ASSERT_TRUE(StepUntil([&] { return !sound->IsLoadingVoice(); }));

    const std::map<std::string, CinemaValue> cast = {{"@ActionMember0", Id(Hero(0))}, {"@TargetMember0", Id(Foe(0))}};
    const auto heard = [&] {
        std::string names;
        for (const Handle<Sound_OneShot>& one : sound->GetAllInChildren<Sound_OneShot>())
            if (const Handle<AudioSource> source = one->Get<AudioSource>(); source && source->IsPlaying())
                names += (names.empty() ? "" : ",") + source->clip->name;
        return names;
    };
    for (const auto& [line, voice] : std::vector<std::pair<std::string, std::string>>{
             {"■VoicePlay\t0\t0", "attack"},
             {"■VoicePlay\t3\t0", "skill"},
             {"■VoicePlay\t3\t1", "roar"},
             {"■VoicePlay\t0\t1\t0", "growl"},
         }) {
        sound->StopSoundAll();
        Step(2);
        Play(line, cast);
        EXPECT_TRUE(StepUntil([&] { return heard() == voice; }, 10)) << line << " spoke " << heard();
    }
}

TEST_F(CinemaBattleTest, MembersShowAndHide) {
    Foe(1)->BattleCharaData->life_Now = 0;
    Play("■BattleMemberDispOffAll\n■BattleMemberDispOn\tme", {{"me", Hero(0)}});
    EXPECT_TRUE(Hero(0)->BattleObject->IsActive());
    EXPECT_FALSE(Hero(1)->BattleObject->IsActive());
    Play("■BattleMemberDispOnAll", {});
    EXPECT_TRUE(Hero(1)->BattleObject->IsActive());
    EXPECT_FALSE(Foe(1)->BattleObject->IsActive());  // its shown life is 0
    Play("■BattleMemberDispOff\tme", {{"me", Hero(1)}});
    EXPECT_FALSE(Hero(1)->BattleObject->IsActive());
    EXPECT_TRUE(Hero(0)->BattleObject->IsActive());
}

}  // namespace

namespace {

TEST_F(CinemaBattleTest, TheShippedAttackHitsEveryTarget) {
    Resources::SetFolder((Files::ContentFolder() / "builtin").string());
    const Handle<CinemaManager> cinema = CinemaManager::Create(m_stage->Object());
    const std::map<std::string, CinemaValue> registers = {
        {"@ActionMember0", Id(Hero(0))},    {"@TargetMember0", Id(Foe(0))},   {"@TargetMember1", Id(Foe(1))},
        {"@TargetCount", std::string("2")}, {"@Damage0", std::string("120")}, {"@Damage1", std::string("300")}};
    for (const auto& [key, value] : registers) cinema->SetRegister(key, value);
    bool ended = false;
    cinema->Init("NormalAttack_01", nullptr,
                 {HandleBase(m_stage.Get()), [&ended](Handle<CinemaManager>) { ended = true; }});
    EXPECT_TRUE(StepUntil([&] { return ended; }, 120));
    EXPECT_EQ(Foe(0)->BattleCharaData->life_Now, 180);
    EXPECT_EQ(Foe(1)->BattleCharaData->life_Now, 0);
}

// A change of tactics is called out over the leader's plate, or, with the leader down, over the plate of another of
// its player's members who still stands.
TEST_F(CinemaBattleTest, AChangeOfTacticsIsCalledOutByTheLeaderOrAStandingPartyMember) {
    m_battle->CharaList[7]->SetNowStrategy(static_cast<int>(eStrategyKind::eInochiDaiji));
    std::vector<Handle<Label>> lines;
    for (const Member& member : {Hero(0), Hero(1)}) {
        // A plate without a model to follow: kept still, as it would take itself away.
        const Handle<Game_UI_LifeGauge_Base> gauge = SceneObject::Create("Gauge")->Add<Game_UI_LifeGauge_Base>();
        gauge->SetEnabled(false);
        gauge->m_serifObject = SceneObject::Create("Serif", gauge->Object());
        gauge->m_serifObject->SetActive(false);
        gauge->m_textLabel_Serif = SceneObject::Create("Text", gauge->m_serifObject)->Add<Label>();
        member->BattleCharaData->lifeGaugeBase = gauge;
        lines.push_back(gauge->m_textLabel_Serif);
    }
    const auto said = [&lines] { return lines[0]->text + "/" + lines[1]->text; };
    Play("■StrategyChange", {{"@LeaderMember", Id(Hero(0))}});
    ASSERT_TRUE(StepUntil([&] { return said() != "/"; }));
    EXPECT_EQ(said(), "いのちを大事に！/");

    lines[0]->text = "";
    Hero(0)->SetHP(0);
    Play("■StrategyChange", {{"@LeaderMember", Id(Hero(0))}});
    ASSERT_TRUE(StepUntil([&] { return said() != "/"; }));
    EXPECT_EQ(said(), "/いのちを大事に！");
}

// Showing every member's plate brings back only those of members who stand and are on the stage: a fallen member's
// plate and that of a member without a body stay hidden.
TEST_F(CinemaBattleTest, ShowingAllPlatesLeavesTheFallenAndTheAbsentHidden) {
    const std::vector<Member> members = {Hero(0), Hero(1), Foe(0)};
    for (const Member& member : members) {
        const Handle<Game_UI_LifeGauge_Base> gauge = SceneObject::Create("Gauge")->Add<Game_UI_LifeGauge_Base>();
        gauge->SetEnabled(false);
        gauge->Object()->SetActive(false);
        member->BattleCharaData->lifeGaugeBase = gauge;
    }
    Hero(1)->SetHP(0);
    Destroy(Foe(0)->BattleObject);
    Foe(0)->BattleObject = nullptr;
    Play("■BattleMemberHUDOnAll", {});
    Step(2);
    const auto shown = [](const Member& member) {
        return member->BattleCharaData->lifeGaugeBase->Object()->IsActive();
    };
    EXPECT_TRUE(shown(Hero(0)));
    EXPECT_FALSE(shown(Hero(1))) << "fallen";
    EXPECT_FALSE(shown(Foe(0))) << "without a body";
}

// The stage lines hide what lies on the stage besides the combatants, such as a fallen enemy's chest, and show it
// again at its size.
TEST_F(CinemaBattleTest, TheStageLinesHideAndShowAFallenEnemysChest) {
    Resources::SetFolder((Files::ContentFolder() / "builtin").string());
    Foe(0)->SetHP(0);
    m_battle->EnemyMemberList[0]->SetDropItem(1);
    m_stage->StartRoutine(m_stage->EnemyDead(Foe(0)));
    Step(3);
    ASSERT_EQ(m_stage->GetChestList().Count(), 1);
    const Handle<SceneObject> chest = m_stage->GetChestList()[0]->chestObj;
    ASSERT_TRUE(chest);
    Play("■DisplayOff", {});
    Step(2);
    EXPECT_EQ(chest->LocalScale(), Vec3(0));
    Play("■DisplayOn", {});
    Step(2);
    EXPECT_EQ(chest->LocalScale(), Vec3(1));
}

// A state-icon line with a set shows the states that the set's registers name, its first included, rather than the
// member's own.
TEST_F(CinemaBattleTest, AStateIconLineWithASetShowsEachStateOfTheSet) {
    const Handle<SceneObject> icons = SceneObject::Create("States");
    SceneObject::Create("Icon_Abnormal_Status", icons)->SetActive(false);
    const Handle<Game_UI_LifeGauge_Base> gauge = SceneObject::Create("Gauge")->Add<Game_UI_LifeGauge_Base>();
    gauge->m_abnormalStateIcon = icons;
    Hero(0)->BattleCharaData->lifeGaugeBase = gauge;
    Play("■StateIcon\tme\tNext", {{"me", Hero(0)},
                                  {"@StateIndexCountNext", std::string("2")},
                                  {"@StateIndexNext0", std::string("3")},
                                  {"@StateIndexNext1", std::string("1")}});
    ASSERT_TRUE(StepUntil([&] { return gauge->IsIcon(1); }, 60));
    EXPECT_TRUE(gauge->IsIcon(3)) << "the set's first state";
}

// At a turn's end the log names every standing member for the state icons: each member's icons follow the states it
// holds, and no register is read that the log does not set.
TEST_F(CinemaBattleTest, TheShippedTurnEndShowsEveryMembersOwnStates) {
    Resources::SetFolder((Files::ContentFolder() / "builtin").string());
    const std::vector<Member> members = {Hero(0), Hero(1), Foe(0), Foe(1)};
    std::map<std::string, CinemaValue> registers = {{"@TargetCount", std::to_string(members.size())}};
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Handle<SceneObject> icons = SceneObject::Create("States");
        SceneObject::Create("Icon_Abnormal_Status", icons)->SetActive(false);
        const Handle<Game_UI_LifeGauge_Base> gauge = SceneObject::Create("Gauge")->Add<Game_UI_LifeGauge_Base>();
        gauge->m_abnormalStateIcon = icons;
        members[i]->BattleCharaData->lifeGaugeBase = gauge;
        registers["@TargetMember" + std::to_string(i)] = Id(members[i]);
    }
    Hero(0)->SetState(3, 2);
    Foe(1)->SetState(1, 1);
    const Handle<CinemaManager> cinema = CinemaManager::Create(m_stage->Object());
    for (const auto& [key, value] : registers) cinema->SetRegister(key, value);
    bool ended = false;
    cinema->Init("StateIcon", nullptr, {HandleBase(m_stage.Get()), [&ended](Handle<CinemaManager>) { ended = true; }});
    ASSERT_TRUE(StepUntil([&] { return ended; }, 120));
    const auto shows = [](const Member& member, int state) {
        return member->BattleCharaData->lifeGaugeBase->IsIcon(state);
    };
    EXPECT_TRUE(shows(Hero(0), 3));
    EXPECT_TRUE(shows(Foe(1), 1)) << "the last member named, too";
    EXPECT_FALSE(shows(Hero(1), 3));
    EXPECT_FALSE(shows(Foe(0), 1));
}

}  // namespace
