// The battle character model: its weapon-holding clip, which it also takes up again when it is shown after hiding, the
// animation sets it takes its clips from, and the battle items it keeps.
#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/base/files.h"
#include "engine/render/material.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/battle/presentation/game_chara_ba_base.h"
#include "game/field/player/game_chara_facial_anime.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/scripts/cinema/cinema_manager.h"
#include "support/content_ui_fixture.h"

namespace {

class BattleModel : public ContentUiTest {};

TEST_F(BattleModel, TheWeaponsHoldingClipIsTheDefaultThatAShownModelTakesUpAgain) {
    // The model is not ready when MakeCharaObject returns. The test steps frames until IsLoaded
    // before it asks for the clip player, and ASSERT ends the test early where a null handle would
    // be used next.
    const Handle<Game_Chara_BA_Base> chara =
        Resources::Instantiate<Game_Chara_BA_Base>(Game_Chara_BA_Base::kTemplate, m_systemUi);
    ASSERT_TRUE(chara);
    chara->MakeCharaObject(MakeCharaData::MakeDefaultData(1, ""), false, false, {}, {});
    ASSERT_TRUE(StepUntil([&] { return chara->IsLoaded(); }));
    const Handle<ClipPlayer> clips = chara->GetLegacyAnimation();
    ASSERT_TRUE(clips);
    // The loaded clip is copied, so the new name goes to the copy and the shared resource keeps
    // its own. The name matters because SetAnime finds the holding clip by it: kind 0 leads to
    // "equipment10".
    const auto holding = MakeRef<Clip>(*Resources::Load<Clip>("Game/Chara/BattleAnim/Clip/b_stay"));
    holding->name = "equipment10";
    clips->AddClip(holding, holding->name);

    chara->SetAnime(0);
    EXPECT_EQ(clips->clip, holding) << "an unarmed model holds clip 10";
    EXPECT_TRUE(clips->IsPlaying("equipment10"));
    chara->Object()->SetActive(false);
    // Stopping the player while the model is hidden makes sure that the clip playing afterwards
    // was started by the showing and did not simply run on.
    clips->Stop();
    chara->Object()->SetActive(true);
    EXPECT_TRUE(clips->IsPlaying("equipment10")) << "shown again, it stands as before";

    // No clip was added for kind 3. The default has to be cleared as well as stopped, or the model
    // would keep clip 10 of the kind it held before.
    chara->SetAnime(3);
    EXPECT_FALSE(clips->clip) << "a weapon kind without its clip leaves no default behind";
    EXPECT_FALSE(clips->IsPlaying());
}

TEST_F(BattleModel, ItsBodyTakesEveryEventOfTheBattleMotionsItPlays) {
    const Handle<Game_Chara_BA_Base> chara =
        Resources::Instantiate<Game_Chara_BA_Base>(Game_Chara_BA_Base::kTemplate, m_systemUi);
    ASSERT_TRUE(chara);
    chara->MakeCharaObject(MakeCharaData::MakeDefaultData(1, ""), false, false, {}, {});
    ASSERT_TRUE(StepUntil([&] { return chara->IsLoaded(); }));
    const Handle<ClipPlayer> clips = chara->GetLegacyAnimation();
    ASSERT_TRUE(clips);
    for (const char* name : {"b_attack01", "b_skill_atk0001", "b_damage"}) {
        const Ref<Clip> clip = Resources::Load<Clip>(std::string("Game/Chara/BattleAnim/Clip/") + name);
        ASSERT_TRUE(clip) << name;
        // Without this check a clip that had lost its events would pass, because the loop below
        // would have nothing to send.
        ASSERT_FALSE(clip->events.empty()) << name << " carries its cues";
        for (const ClipEvent& event : clip->events) {
            // An event is sent with one argument: its text if it has one, otherwise its number.
            // The test is for null, so a text that is present but empty still goes out as text.
            const bool received = event.text.IsNull() ? Send(clips->Object(), event.method, event.number)
                                                      : Send(clips->Object(), event.method, event.text);
            EXPECT_TRUE(received) << name << ": " << event.method;
        }
        // Played through, a cue whose argument the receiver cannot take is a fault, which fails the test.
        clips->AddClip(clip, name);
        clips->Play(name);
        // The extra tenth of a second carries playback past the end of the clip, so cues on its
        // last frame are reached too.
        StepSeconds(clip->length + 0.1f);
    }
}

// A cinema's face line puts on the character the face it names, for as many frames as it gives.
TEST_F(BattleModel, ACinemasFaceLinePutsOnTheFaceItNames) {
    const Handle<Game_Chara_BA_Base> chara =
        Resources::Instantiate<Game_Chara_BA_Base>(Game_Chara_BA_Base::kTemplate, m_systemUi);
    ASSERT_TRUE(chara);
    chara->MakeCharaObject(MakeCharaData::MakeDefaultData(1, ""), false, false, {}, {});
    ASSERT_TRUE(StepUntil([&] { return chara->IsLoaded(); }));
    const Handle<Game_Chara_FacialAnime> face = chara->GetFacialAnime();
    // The face is tested before its material, so a missing face fails here and is not
    // dereferenced. The material is read again further down.
    ASSERT_TRUE(face && face->m_targetMaterial_Face);
    // No sequence runs beforehand, so the one seen later must come from the cinema.
    EXPECT_FALSE(face->IsPlayingSequence());

    const TemporaryFolder content;
    // Files::Write gives a value that tests false on success. In the script, tabs part the command
    // from its arguments: the registered name, the face and the number of frames.
    ASSERT_FALSE(Files::Write(content.Path() / "Cinema/Direction/Others/Smile.yaml",
                              "script: |\n  ●Main\n  ■BattleMemberFace\tme\tsmile1\t60\n  ■WaitTime\t1\n  ●End\n"));
    // The folder is switched only after the model has loaded from the usual content, and it is set
    // back as soon as Init has taken up the script. No ASSERT stands between the two calls, so a
    // failed check cannot leave the temporary folder in use.
    Resources::SetFolder(content.Path().string());
    const Handle<CinemaManager> cinema = CinemaManager::Create(SceneObject::Create("Stage"));
    // The script speaks of "me", so the character is registered under that name before Init starts
    // the cinema.
    cinema->SetRegister("me", chara->Object());
    cinema->Init("Smile", nullptr, nullptr);
    Resources::SetFolder((Files::ContentFolder() / "builtin").string());
    Step();
    EXPECT_TRUE(face->IsPlayingSequence());
    EXPECT_EQ(face->m_targetMaterial_Face->GetFloat(Material::kMouthOffsetY), 0.75f) << "the smile's open mouth";
    // The step that started the face is followed by 1.1 seconds, a little more than the 60 frames
    // last.
    StepSeconds(1.1f);
    EXPECT_FALSE(face->IsPlayingSequence()) << "sixty frames: a second";
}

TEST_F(BattleModel, AnAnimationSetIsTheCharactersIdInFourDigitsAndTheCommonOneIsZero) {
    // Shorter numbers are filled with zeros on the left, so 12 becomes 0012, while 1234 already
    // takes all four places.
    EXPECT_EQ(Game_Chara_BA_Base::GetBattleAnimPath(0), "Game/Chara/BattleAnim/ba_ch0000");
    EXPECT_EQ(Game_Chara_BA_Base::GetBattleAnimPath(12), "Game/Chara/BattleAnim/ba_ch0012");
    EXPECT_EQ(Game_Chara_BA_Base::GetBattleAnimPath(1234), "Game/Chara/BattleAnim/ba_ch1234");
}

// A set gives the clips of key 0 to every weapon kind and those of the first entry of the model's own kind.
TEST_F(BattleModel, ASetAddsItsCommonClipsAndThoseOfTheFirstEntryOfTheWeaponKind) {
    const auto clip = [](const char* name) {
        const auto made = MakeRef<Clip>();
        made->name = name;
        return made;
    };
    const Handle<BA_AnimeSet> set = SceneObject::Create("Set")->Add<BA_AnimeSet>();
    // The common entry stands second and kind 3 appears twice, so the test shows that entries are
    // chosen by key and not by position, and that a repeated key adds nothing after its first
    // entry.
    set->m_animArray_Weapon = {
        {5, {clip("rod")}}, {0, {clip("common")}}, {3, {clip("lance")}}, {3, {clip("lance_again")}}};
    // The names are asked for in a fixed order, so the result does not depend on the order in
    // which the set added its clips.
    const auto added = [](const Handle<ClipPlayer>& player) {
        List<std::string> names;
        for (const char* name : {"common", "lance", "lance_again", "rod"})
            if (player->State(name)) names.Add(name);
        return names;
    };
    const Handle<ClipPlayer> lance = SceneObject::Create("Lance")->Add<ClipPlayer>();
    set->SetAnimeSet(lance, EWeaponKind::eLANCE);
    EXPECT_EQ(added(lance), (List<std::string>{"common", "lance"}));

    // Each case gets a new clip player, since clips added by an earlier call would otherwise be
    // counted again.
    const Handle<ClipPlayer> own = SceneObject::Create("Own")->Add<ClipPlayer>();
    MakeCharaData mage;
    mage.weaponKind = EWeaponKind::eROD;
    // Here the kind is taken from the character data: eROD leads to the entry with key 5, and both
    // entries of key 3 are left out.
    set->SetCharaAnimeSet(own, mage);
    EXPECT_EQ(added(own), (List<std::string>{"common", "rod"})) << "the character's own weapon kind";

    set->m_animArray_Weapon = {{3, {clip("lance")}}};
    const Handle<ClipPlayer> bare = SceneObject::Create("Bare")->Add<ClipPlayer>();
    set->SetAnimeSet(bare, EWeaponKind::eSWORD);
    EXPECT_TRUE(added(bare).empty()) << "no key 0 and no entry of the kind";
}

// Of the items a member carries, the recovery (12), bomb (13) and support (14) items are its battle items, each once.
TEST_F(BattleModel, ItsBattleItemsAreTheRecoveryBombAndSupportItemsItCarriesEachOnce) {
    const Handle<Game_Chara_BA_Base> chara =
        Resources::Instantiate<Game_Chara_BA_Base>(Game_Chara_BA_Base::kTemplate, m_systemUi);
    ASSERT_TRUE(chara);
    OrderedMap<int64_t, Ref<MultiPlay_InventoryInfo>> carried;
    // Items are keyed by their own id, so two of them can share the number given to SetDF, which
    // is the number ItemList returns.
    const auto carry = [&](int64_t id, int df) {
        const auto item = MakeRef<MultiPlay_InventoryInfo>();
        item->SetID(id);
        item->SetDF(df);
        carried[id] = item;
    };
    carry(1, 10490001);  // recovery
    carry(2, 10490001);  // the same recovery again
    carry(3, 10010001);  // material
    carry(4, 10500001);  // support
    carry(5, 10200001);  // bomb
    chara->MakeCharaObject(MakeCharaData::MakeDefaultData(1, ""), false, false, {}, carried);
    // The list is read without waiting for IsLoaded, so MakeCharaObject must have filled it before
    // returning. Items 1 and 2 share 10490001 and give one entry, item 3 is dropped, and the rest
    // keep the order in which they are carried, not that of their numbers: 10500001 comes before
    // 10200001.
    EXPECT_EQ(chara->ItemList(), (List<int>{10490001, 10500001, 10200001}));
}

}  // namespace
