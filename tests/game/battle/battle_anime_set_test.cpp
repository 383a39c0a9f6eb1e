// The character viewer's registries of battle clips: the common and weapon lists by place, and a character's own lists
// by weapon kind.
#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/scene/scene_object.h"
#include "game/battle/presentation/game_chara_ba_anime_set.h"
#include "game/battle/presentation/game_chara_ba_anime_set_chara.h"
#include "support/engine_fixture.h"

namespace {

Ref<Clip> Named(const std::string& name) {
    const auto made = MakeRef<Clip>();
    made->name = name;
    return made;
}

class BattleAnimeSets : public EngineTest {
protected:
    BattleAnimeSets() {
        const Handle<SceneObject> holder = SceneObject::Create("Sets");
        m_sets = holder->Add<Game_Chara_BA_AnimeSet>();
        m_chara = holder->Add<Game_Chara_BA_AnimeSet_Chara>();
        // Places 0 to 9; the keys are not read, and a missing clip is left out.
        for (int place = 0; place < 10; ++place)
            m_sets->m_animArray_Weapon.Add({100 + place, {Named("place" + std::to_string(place)), nullptr}});
        m_chara->m_charaArray = {
            {12, {{3, {Named("c12_lance")}}, {0, {Named("c12_all")}}, {3, {Named("c12_lance_again")}}}},
            {12, {{5, {Named("c12_second_entry")}}}},
            {7, {{3, {Named("c7_lance")}}}},
        };
    }

    // The clips a fresh player holds after the lookup, in the order they were added.
    static List<std::string> Added(const Handle<ClipPlayer>& player) {
        List<std::string> names = List<std::string>::Empty();
        for (const Ref<ClipState>& state : player->States()) names.Add(state->name);
        return names;
    }

    List<std::string> Lookup(EWeaponKind weapon, int charaID) const {
        const Handle<ClipPlayer> player = SceneObject::Create("Body")->Add<ClipPlayer>();
        const Handle<Game_Chara_BA_AnimeSet> inst = Game_Chara_BA_AnimeSet::GetInst();
        EXPECT_EQ(inst->GetAnimeSet(player, eRaceKind::Human_Female, weapon, charaID), player);
        return Added(player);
    }

    Handle<Game_Chara_BA_AnimeSet> m_sets;
    Handle<Game_Chara_BA_AnimeSet_Chara> m_chara;
};

TEST_F(BattleAnimeSets, ACharacterTakesPlaceNineItsWeaponsPlaceAndItsOwnFirstEntrysLists) {
    struct Case {
        EWeaponKind weapon;
        int chara;
        List<std::string> clips;
    };
    for (const Case& each : {
             Case{EWeaponKind::eLANCE, 12, {"place9", "place3", "c12_all", "c12_lance"}},
             // Its second entry is never read, and its rod list is missing.
             Case{EWeaponKind::eROD, 12, {"place9", "place5", "c12_all"}},
             // No list for every weapon kind.
             Case{EWeaponKind::eLANCE, 7, {"place9", "place3", "c7_lance"}},
             Case{EWeaponKind::eSWORD, 7, {"place9", "place1"}},
             Case{EWeaponKind::eLANCE, 99, {"place9", "place3"}},
             Case{EWeaponKind::eNONE, 0, {"place9", "place0"}},
             // Past the end of the list: only the common clips.
             Case{EWeaponKind::eGUN, 12, {"place9", "c12_all"}},
         })
        EXPECT_EQ(Lookup(each.weapon, each.chara), each.clips)
            << EnumName(each.weapon) << " of character " << each.chara;
}

TEST_F(BattleAnimeSets, EachRegistersOnWakeAndClearsOnlyItselfWhenDestroyed) {
    EXPECT_EQ(Game_Chara_BA_AnimeSet::GetInst(), m_sets);
    EXPECT_EQ(Game_Chara_BA_AnimeSet_Chara::GetInst(), m_chara);

    // A later one takes over; the earlier one's end leaves it registered.
    const Handle<Game_Chara_BA_AnimeSet_Chara> later =
        SceneObject::Create("Later")->Add<Game_Chara_BA_AnimeSet_Chara>();
    later->m_charaArray = {{12, {{3, {Named("later_lance")}}}}};
    EXPECT_EQ(Game_Chara_BA_AnimeSet_Chara::GetInst(), later);
    Destroy(m_chara);
    Step();
    EXPECT_EQ(Game_Chara_BA_AnimeSet_Chara::GetInst(), later);
    EXPECT_EQ(Lookup(EWeaponKind::eLANCE, 12), (List<std::string>{"place9", "place3", "later_lance"}));

    // Without a character registry the weapon lists are still given.
    Destroy(later);
    Step();
    EXPECT_FALSE(Game_Chara_BA_AnimeSet_Chara::GetInst());
    EXPECT_EQ(Lookup(EWeaponKind::eLANCE, 12), (List<std::string>{"place9", "place3"}));

    Destroy(m_sets);
    Step();
    EXPECT_FALSE(Game_Chara_BA_AnimeSet::GetInst());
}

TEST(BattleAnimeEntry, GivesItsOwnValueWhateverKeyIsAsked) {
    const Base_Anime_Dictionary entry(std::pair<int, List<Ref<Clip>>>{4, {Named("bow")}});
    EXPECT_EQ(entry.Key, 4);
    EXPECT_EQ(entry.GetValue(9)[0]->name, "bow");
    const Chara_Dictionary chara(3, {entry});
    EXPECT_EQ(chara.GetValue(0)[0].Key, 4);
}

}  // namespace
