// Another player's profile as it draws a title and the leader's active skills.
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_skill.h"
#include "game/equipment/equip_skill_list.h"
#include "game/equipment/equipment_model.h"
#include "game/field/player/game_chara_equip_base.h"
#include "game/items/detail/item_detail_equipment_mini.h"
#include "game/items/detail/item_detail_window.h"
#include "game/messages/social/friends.h"
#include "game/messages/social/ranking.h"
#include "game/net/schema/inventory.h"
#include "game/quests/missions/degree_icon.h"
#include "game/quests/missions/set_degree_window.h"
#include "game/social/player_detail_manager.h"
#include "game/ui/widgets/ui_long_tap_button.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/content_ui_fixture.h"

namespace {

constexpr int64_t kWeapon = 20090001;  // its first skill is an active one

class ProfileTest : public ContentUiTest {
protected:
    ProfileTest() {
        MasterData::Degree = MakeRef<MasterDegree>();
        MasterData::Degree->List = {Title(1, 1, 2, "二の称号"), Title(1, 2, 3, "三の称号"), Title(2, 1, 4, "四の称号"),
                                    Title(3, 1, 5, "五の称号")};
    }

    static Ref<MasterDegreeInfo> Title(int df, int step, int rarity, const char* name) {
        return MakeRef(MasterDegreeInfo{.DF = df, .STP = step, .TYP = 1, .RTY = rarity, .NAME = name});
    }

    Handle<PlayerDetailManager> Open(Ref<DegreeInfo> title, List<Ref<SubEquip>> sub = {}) {
        const auto detail = MakeRef<FriendDetail>();
        detail->UID = 7;
        detail->NA = "ミラ";
        detail->DF = 1;
        detail->LV = 5;
        detail->TTL = std::move(title);
        detail->EQU = MakeRef<EquipData>();
        detail->EQU->WR = 1;
        detail->INV = {MakeRef(InventoryInfo{.ID = 1, .DF = kWeapon, .QTY = 10}),
                       MakeRef(InventoryInfo{.ID = 2, .DF = kWeapon, .QTY = 90})};
        detail->SUB = std::move(sub);
        const Handle<PlayerDetailManager> window = PlayerDetailManager::Create(m_root);
        window->Init(detail, nullptr);
        Step();
        return window;
    }
    static bool Shown(const Handle<PlayerDetailManager>& window, const char* path) {
        return window->Object()->FindDescendant(path)->IsActiveInHierarchy();
    }

    Handle<SceneObject> m_root = Resources::Instantiate("kit/Screen");
};

TEST_F(ProfileTest, TheTitlePlateAndItsRarityMarks) {
    const struct {
        int df, step;
        const char* name;
        bool rare, highRare;
    } cases[] = {
        {1, 1, "二の称号", false, false},
        {1, 2, "三の称号", true, false},
        {2, 1, "四の称号", true, false},
        {3, 1, "五の称号", false, true},
    };
    for (const auto& c : cases) {
        const Handle<PlayerDetailManager> window = Open(MakeRef(DegreeInfo{.DF = c.df, .STP = c.step}));
        const Handle<DegreeIcon> plate = window->GetInChildren<DegreeIcon>(Inactive::Include);
        ASSERT_TRUE(plate) << c.name;
        EXPECT_TRUE(plate->Object()->IsActiveInHierarchy()) << c.name;
        EXPECT_EQ(plate->Object()->FindChild("Name")->Get<Label>()->text, c.name);
        EXPECT_TRUE(Shown(window, "DegreePicture")) << c.name;
        EXPECT_EQ(Shown(window, "Rare"), c.rare) << c.name;
        EXPECT_EQ(Shown(window, "HighRare"), c.highRare) << c.name;
        Destroy(window->Object());
        Step();
    }
    // No title, or one without its row, shows no plate.
    for (const Ref<DegreeInfo>& none : {Ref<DegreeInfo>(), MakeRef(DegreeInfo{.DF = 9, .STP = 1})}) {
        const Handle<PlayerDetailManager> window = Open(none);
        const Handle<DegreeIcon> plate = window->GetInChildren<DegreeIcon>(Inactive::Include);
        EXPECT_FALSE(plate && plate->Object()->IsActiveInHierarchy());
        Destroy(window->Object());
        Step();
    }
}

// A window opened again for another player, as the rankings reuse theirs, shows that player's title alone, or none.
TEST_F(ProfileTest, AWindowShownAgainShowsTheNewPlayersTitleAlone) {
    const Handle<PlayerDetailManager> window = Open(MakeRef(DegreeInfo{.DF = 1, .STP = 1}));
    const auto plates = [&] {
        std::string shown;
        for (const Handle<DegreeIcon>& plate : window->GetAllInChildren<DegreeIcon>())
            if (!plate->GetInParents<SetDegreeWindow>(Inactive::Include))
                shown += std::string(plate->Object()->FindChild("Name")->Get<Label>()->text) + " ";
        return shown;
    };
    EXPECT_EQ(plates(), "二の称号 ");
    for (const auto& [title, shown] : {std::pair{Ref<DegreeInfo>(), ""},
                                       {MakeRef(DegreeInfo{.DF = 2, .STP = 1}), "四の称号 "},
                                       {MakeRef(DegreeInfo{.DF = 3, .STP = 1}), "五の称号 "}}) {
        const auto detail = MakeRef<FriendDetail>();
        detail->UID = 8;
        detail->NA = "ルビ";
        detail->DF = 1;
        detail->TTL = title;
        window->Init(detail, nullptr);
        Step();
        EXPECT_EQ(plates(), shown);
    }
}

TEST_F(ProfileTest, EachSkillPlaceHasARowTheSkillsFillInOrder) {
    const Handle<PlayerDetailManager> window = Open(nullptr);
    const List<Handle<EquipSkillItem>> rows = window->GetAllInChildren<EquipSkillItem>();
    ASSERT_EQ(rows.Count(), 3);
    ASSERT_TRUE(rows[0]->Skill());
    EXPECT_EQ(rows[0]->Skill()->name, "かきまぜ打ち");
    EXPECT_TRUE(rows[0]->Object()->FindChild("Detail")->IsActiveInHierarchy());
    EXPECT_FALSE(rows[1]->Skill());
    EXPECT_FALSE(rows[2]->Skill());
    EXPECT_TRUE(rows[2]->Object()->FindChild("None")->IsActiveInHierarchy());
}

// Each slot of another's equipment shows the item of its own id and opens its details; an empty one says that it holds
// nothing, offers nothing to add and opens nothing.
TEST_F(ProfileTest, EachSlotShowsItsOwnItemOrSaysNothing) {
    const auto detail = MakeRef<FriendDetail>();
    detail->UID = 7;
    detail->NA = "ミラ";
    detail->DF = 1;
    detail->LV = 5;
    detail->EQU = MakeRef<EquipData>();
    detail->EQU->WR = 2;
    detail->INV = {MakeRef(InventoryInfo{.ID = 1, .DF = kWeapon, .QTY = 10}),
                   MakeRef(InventoryInfo{.ID = 2, .DF = kWeapon, .QTY = 90})};
    const Handle<PlayerDetailManager> window = PlayerDetailManager::Create(m_root);
    window->Init(detail, nullptr);
    Step();
    const List<Handle<PlayerDetailEquipItem>> slots = window->GetAllInChildren<PlayerDetailEquipItem>();
    ASSERT_EQ(slots.Count(), static_cast<int>(EEquipPart::eNUM));
    const Handle<PlayerDetailEquipItem> weapon = slots[static_cast<int>(EEquipPart::eWEAPON)];
    ASSERT_TRUE(weapon->Data()->Inventory());
    EXPECT_EQ(weapon->Data()->Inventory()->ID, 2);
    const Handle<PlayerDetailEquipItem> shield = slots[static_cast<int>(EEquipPart::eSHILED)];
    EXPECT_TRUE(shield->Data()->Object()->FindDescendant("Nothing")->IsActiveInHierarchy());
    EXPECT_FALSE(shield->Data()->Object()->FindDescendant("Add")->IsActiveInHierarchy());

    shield->OnDetail();
    Step();
    EXPECT_FALSE(SceneObject::FindFirst<ItemDetailWindow>());
    // The worn weapon stands clear of the grey of what cannot be worn, and a tap on it opens its detail.
    EXPECT_TRUE(weapon->Data()->EnableEquip());
    UiDriver::Tap(weapon->Data()->SelectButton()->Object()->Path());
    Step();
    EXPECT_TRUE(SceneObject::FindFirst<ItemDetailWindow>());
}

// A player met in the room shows the equipment that the room told, with the skills of its weapon.
TEST_F(ProfileTest, APlayerInTheRoomShowsTheEquipmentTheRoomTold) {
    const auto detail = MakeRef<FriendDetail>();
    detail->UID = 7;
    detail->NA = "ミラ";
    detail->DF = 1;
    detail->LV = 5;
    const auto told = MakeRef<PlayerDetailManager::OthersProfile_Photon>();
    told->equ = MakeRef<EquipData>();
    told->equ->WR = 1;
    told->equInvList = {MakeRef(InventoryInfo{.ID = 1, .DF = kWeapon, .QTY = 10})};
    const Handle<PlayerDetailManager> window = PlayerDetailManager::Create(m_root);
    window->Init(detail, told, nullptr);
    Step();
    const List<Handle<EquipSkillItem>> rows = window->GetAllInChildren<EquipSkillItem>();
    ASSERT_FALSE(rows.empty());
    ASSERT_TRUE(rows[0]->Skill());
    EXPECT_EQ(rows[0]->Skill()->name, "かきまぜ打ち");
}

// The leader stands in its equipment beside its stats: a model of the profile's own character, wearing its weapon.
TEST_F(ProfileTest, TheLeaderStandsAsAModelInItsEquipment) {
    const Handle<PlayerDetailManager> window = Open(nullptr);
    const Handle<EquipmentModel> stand = window->GetInChildren<EquipmentModel>();
    ASSERT_TRUE(stand);
    ASSERT_TRUE(StepUntil([&] { return stand->Chara() && stand->Chara()->IsLoaded(); }));
    const Ref<MakeCharaData> shown = stand->Chara()->GetMakeCharaData();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->charaId, 1);
    EXPECT_GT(shown->weaponId, 0);
}

// The leader's model fades in and out with the window, rather than stand whole over the screen behind it while the
// window is still clear, as it did over the menu that opened the profile.
TEST_F(ProfileTest, TheLeadersModelFadesWithTheWindow) {
    const Handle<PlayerDetailManager> window = Open(nullptr);
    const Handle<EquipmentModel> stand = window->GetInChildren<EquipmentModel>();
    ASSERT_TRUE(StepUntil([&] { return stand->Chara() && stand->Chara()->IsLoaded(); }));
    Step(15);
    const auto fades = [&] {
        std::vector<float> seen;
        for (const Handle<Renderer>& part : stand->Object()->GetAllInChildren<Renderer>()) seen.push_back(part->fade);
        return seen;
    };
    ASSERT_FALSE(fades().empty());
    for (const float fade : fades()) EXPECT_EQ(fade, 1);
    window->OnClose();
    Step(2);
    const float alpha = window->Get<Panel>()->alpha;
    ASSERT_LT(alpha, 0.9f) << "the window fades out";
    for (const float fade : fades()) EXPECT_NEAR(fade, alpha, 0.01f);
}

// The title choice marks only the title worn at its very step, shows the worn plate only for a title, and counts every
// title held, those the table lacks too, against every step of the table.
TEST_F(ProfileTest, TheTitleChoiceMarksTheWornStepAndCountsEveryHeldTitle) {
    const Handle<PlayerDetailManager> window = Open(nullptr);
    const Handle<SetDegreeWindow> choice = window->Object()->GetInChildren<SetDegreeWindow>(Inactive::Include);
    ASSERT_TRUE(choice);
    List<Ref<DegreeInfo>> held;
    for (const auto [df, step] : {std::pair{1, 1}, {1, 2}, {2, 1}, {9, 1}})
        held.Add(MakeRef(DegreeInfo{.DF = df, .STP = step}));
    choice->Init(MakeRef(DegreeInfo{.DF = 1, .STP = 2}), held, nullptr);
    Step();
    EXPECT_EQ(choice->Object()->FindChild("Frame/Have/Value")->Get<Label>()->text, "4/4");
    std::string marked;
    for (const Handle<SetDegreeItem>& item : choice->Object()->GetAllInChildren<SetDegreeItem>())
        if (item->Object()->FindChild("Worn")->IsActive())
            marked += fmt::format("{}.{} ", item->Degree()->DF, item->Degree()->STP);
    EXPECT_EQ(marked, "1.2 ");
    const Handle<SceneObject> plate = choice->Object()->FindChild("Frame/Worn/Plate");
    EXPECT_TRUE(plate->GetInChildren<DegreeIcon>()->Object()->IsActive());
    choice->Init(MakeRef(DegreeInfo{.DF = 0, .STP = 0}), held, nullptr);
    Step();
    EXPECT_FALSE(plate->GetInChildren<DegreeIcon>(Inactive::Include)->Object()->IsActive()) << "no title worn";
}

// The leader goes by the player's name when it is the player's own character, the friend mark shows only for a
// friend, and the total power counts only what the leader wears.
TEST_F(ProfileTest, TheLeaderAndTheFriendMarkFollowTheRecord) {
    const std::string second = std::string(MasterData::Chara->Load(2)->NAME);
    ASSERT_FALSE(second.empty());
    const struct {
        int df;
        EFriendState relation;
        std::string leader;
        bool mark;
    } cases[] = {{1, EFriendState::eFRIEND, "ミラ", true},
                 {2, EFriendState::eFRIEND, second, true},
                 {1, EFriendState::eREQUESTED, "ミラ", false},
                 {1, EFriendState::eRECEIVED, "ミラ", false},
                 {1, EFriendState::eSTRANGER, "ミラ", false}};
    std::string power;
    for (const auto& c : cases) {
        const auto detail = MakeRef<FriendDetail>();
        detail->UID = 7;
        detail->NA = "ミラ";
        detail->DF = c.df;
        detail->LV = 5;
        detail->FRD = c.relation;
        detail->EQU = MakeRef<EquipData>();
        detail->EQU->WR = 1;
        detail->INV = {MakeRef(InventoryInfo{.ID = 1, .DF = kWeapon, .QTY = 10})};
        // Something held but not worn.
        if (c.relation != EFriendState::eFRIEND)
            detail->INV.Add(MakeRef(InventoryInfo{.ID = 2, .DF = kWeapon, .QTY = 90}));
        const Handle<PlayerDetailManager> window = PlayerDetailManager::Create(m_root);
        window->Init(detail, nullptr);
        Step();
        const std::string what = fmt::format("character {}, relation {}", c.df, static_cast<int>(c.relation));
        EXPECT_EQ(window->Object()->FindDescendant("Leader")->FindChild("Name")->Get<Label>()->text, c.leader) << what;
        EXPECT_EQ(Shown(window, "FriendMark"), c.mark) << what;
        EXPECT_TRUE(Shown(window, "Others") && !Shown(window, "Mine")) << what << ": another player's profile";
        const std::string shown =
            window->Object()->FindDescendant("Leader")->FindChild("Power/Value")->Get<Label>()->text;
        if (power.empty()) power = shown;
        EXPECT_EQ(shown, power) << what;
        Destroy(window->Object());
        Step();
    }
    EXPECT_NE(power, "0");
}

// What the leader wears as sub equipment adds to its stats, and nothing held beside it does.
TEST_F(ProfileTest, TheLeadersStatsCountItsSubEquipment) {
    const auto stats = [](const Handle<PlayerDetailManager>& window) {
        std::vector<std::string> texts;
        for (const Handle<Label>& label : window->Object()->FindDescendant("Params")->GetAllInChildren<Label>())
            texts.emplace_back(label->text);
        return texts;
    };
    const Handle<PlayerDetailManager> plain = Open(nullptr);
    const std::vector<std::string> without = stats(plain);
    Destroy(plain->Object());
    Step();
    const Handle<PlayerDetailManager> unworn = Open(nullptr, {MakeRef(SubEquip{.ID = 0, .NO = 1})});
    EXPECT_EQ(stats(unworn), without) << "an empty sub slot";
    Destroy(unworn->Object());
    Step();
    const Handle<PlayerDetailManager> worn = Open(nullptr, {MakeRef(SubEquip{.ID = 2, .NO = 1})});
    EXPECT_NE(stats(worn), without) << "a second weapon worn as sub equipment";
}

// A ranked party shows its leader apart and the next three members as icons, an empty place where there is none.
TEST_F(ProfileTest, ARankedPartyShowsTheMembersAfterItsLeader) {
    const auto party = MakeRef<RankingPartyInfoData>();
    party->RANKING_PROFILE = MakeRef(UserDetailBase{.UID = 7, .NA = "ミラ"});
    party->RANK_PARTY_INFO = {MakeRef(PartyCharaInfo{.LV = 5, .DF = 1}), MakeRef(PartyCharaInfo{.LV = 7, .DF = 2}),
                              MakeRef(PartyCharaInfo{.LV = 9, .DF = 0})};
    const Handle<PlayerDetailManager> window = PlayerDetailManager::Create(m_root);
    window->Init(party, nullptr, nullptr);
    Step();
    EXPECT_EQ(window->Object()->FindDescendant("Leader")->FindChild("Name")->Get<Label>()->text, "ミラ");
    const Handle<SceneObject> members = window->Object()->FindDescendant("Members");
    ASSERT_TRUE(members);
    EXPECT_TRUE(members->FindChild("Member1/Chara")->IsActive());
    EXPECT_EQ(members->FindChild("Member1/Chara/Lv")->Get<Label>()->text, "7");
    EXPECT_FALSE(members->FindChild("Member2/Chara")->IsActive()) << "a member without a character";
    EXPECT_TRUE(members->FindChild("Member2/None")->IsActive());
    EXPECT_FALSE(members->FindChild("Member3/Chara")->IsActive()) << "beyond the party";
}

// One's own ranked profile: the party's faces stand clear of the leader's skill rows and of the own buttons. The faces
// lay over the third skill row, of whose なし only な showed.
TEST_F(ProfileTest, TheRankedPartysFacesStandClearOfTheSkillsAndTheButtons) {
    const auto party = MakeRef<RankingPartyInfoData>();
    party->RANKING_PROFILE = MakeRef(UserDetailBase{.UID = 7, .NA = "ミラ"});
    party->RANK_PARTY_INFO = {MakeRef(PartyCharaInfo{.LV = 5, .DF = 1}), MakeRef(PartyCharaInfo{.LV = 7, .DF = 2}),
                              MakeRef(PartyCharaInfo{.LV = 9, .DF = 3}), MakeRef(PartyCharaInfo{.LV = 3, .DF = 4})};
    const Handle<PlayerDetailManager> window = PlayerDetailManager::Create(m_root);
    window->Init(party, MakeRef<PlayerInfo>(), nullptr);
    Step(2);
    List<Handle<SceneObject>> others;
    for (const Handle<EquipSkillItem>& row : window->GetAllInChildren<EquipSkillItem>()) others.Add(row->Object());
    ASSERT_EQ(others.Count(), 3);
    for (const char* button : {"ChangeComment", "ChangeTitle"}) {
        const Handle<SceneObject> found = window->Object()->FindDescendant("Mine")->FindChild(button);
        ASSERT_TRUE(found && found->IsActiveInHierarchy()) << button;
        others.Add(found);
    }
    const Handle<SceneObject> members = window->Object()->FindDescendant("Members");
    ASSERT_TRUE(members && members->IsActiveInHierarchy());
    for (const char* face : {"Member1/Chara/Frame", "Member2/Chara/Frame", "Member3/Chara/Frame", "Member1/Chara/Lv"})
        for (const Handle<SceneObject>& other : others)
            EXPECT_FALSE(BoxOf(*members->FindChild(face)->Get<UiRect>()).Overlaps(BoxOf(*other->Get<UiRect>())))
                << face << " over " << other->Name();
    Screenshot::Save("profile_ranked_party.png");
}

// A ranked profile whose party came without members, or with a hole where the leader stands, still shows the
// player's name and the own panel, with no leader drawn.
TEST_F(ProfileTest, ARankedProfileWithoutALeaderShowsTheNameAlone) {
    for (const List<Ref<PartyCharaInfo>>& members :
         {List<Ref<PartyCharaInfo>>{}, List<Ref<PartyCharaInfo>>{nullptr, MakeRef(PartyCharaInfo{.LV = 7, .DF = 2})}}) {
        const auto party = MakeRef<RankingPartyInfoData>();
        party->RANKING_PROFILE = MakeRef(UserDetailBase{.UID = 7, .NA = "ミラ"});
        party->RANK_PARTY_INFO = members;
        const Handle<PlayerDetailManager> window = PlayerDetailManager::Create(m_root);
        window->Init(party, MakeRef<PlayerInfo>(), nullptr);
        Step();
        EXPECT_EQ(window->Object()->FindDescendant("Player")->FindChild("Name")->Get<Label>()->text, "ミラ")
            << members.Count();
        EXPECT_TRUE(window->Object()->FindDescendant("Mine")->IsActive()) << members.Count();
        DestroyImmediate(window->Object());
    }
}

}  // namespace
