// The marks over heads, the plates of players and enemies, and the bars of the room's players at the top of the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/rooms/room_client.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"
#include "game/assets/master/master_world.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_enemy_field_base.h"
#include "game/hud/abnormal_state_icon_list.h"
#include "game/hud/chara_info_bar.h"
#include "game/hud/chara_info_bar_manager.h"
#include "game/hud/game_ui_action_shortcut_button.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_chat_window_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_enemy_info.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_ma_multi_alter_button.h"
#include "game/hud/game_ui_ma_player_info.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/hud/target_arrow_manager.h"
#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/stats.h"
#include "game/quests/guide_top.h"
#include "game/scripts/scenario/adv_ui.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

class OverHead : public GameUiTest {
protected:
    void SetUp() override {
        Spawn(R"(
            use: kit/Screen
            Game_UI_MA_Manager: {m_inoutAnim: ., m_overHeadRoot: OverHead}
            AnimationController:
              inAnimationClip: {tracks: [{property: Panel.alpha, keys: [[0, 0], [0.1, 1]]}]}
              outAnimationClip: {tracks: [{property: Panel.alpha, keys: [[0, 1], [0.1, 0]]}]}
            children: [{name: OverHead}])");
        Step();
        m_icons = Game_UI_Common::OverHead();
        ASSERT_TRUE(m_icons);
    }

    Handle<Game_UI_OverHeadIcon> m_icons;
};

// Around every drawn part of a plate, in world units.
Box PlateBox(const SceneObject& plate) {
    Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Handle<UiRect>& part : plate.GetAllInChildren<UiRect>()) {
        if (part->Size().x <= 0 || part->Size().y <= 0) continue;
        const Box one = BoxOf(*part);
        box = {glm::min(box.min, one.min), glm::max(box.max, one.max)};
    }
    return box;
}

// A plate is drawn whole over its head, across the head's column and not below it, or lies wholly past the screen's
// edge: never cut by the edge, never in the picture without its body, never beside or under its body.
void ExpectOverItsHeadOrGone(const SceneObject& plate, Vec2 head, const Box& edges) {
    const Box drawn = PlateBox(plate);
    if (!drawn.Overlaps(edges)) return;
    EXPECT_TRUE(edges.Contains(drawn)) << "cut at the edge, from " << drawn.min.x << ", " << drawn.min.y << " to "
                                       << drawn.max.x << ", " << drawn.max.y;
    EXPECT_LT(drawn.min.x, head.x) << "right of its head";
    EXPECT_GT(drawn.max.x, head.x) << "left of its head";
    EXPECT_GE((drawn.min.y + drawn.max.y) / 2, head.y) << "below its head";
}

TEST_F(OverHead, OneMarkForEachPlaceOfAnObjectReplacedInPlace) {
    const Handle<SceneObject> enemy = SceneObject::Create("Enemy");
    const Handle<SceneObject> first = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    ASSERT_TRUE(first && first->Get<Game_UI_MA_EnemyInfo>());
    const Handle<SceneObject> again = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    EXPECT_EQ(m_icons->Count(), 1);
    EXPECT_NE(first, again);
    Step();
    EXPECT_FALSE(first) << "the replaced mark is gone";
    const Handle<SceneObject> seen = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyHead, eOverHeadIcon::Discover);
    EXPECT_EQ(m_icons->Count(), 2);
    EXPECT_FALSE(m_icons->SetObj(true, enemy, eOverHeadPos::CharaHead, eOverHeadIcon::EnumMax));
    EXPECT_EQ(m_icons->Count(), 2) << "no kind adds nothing";

    m_icons->SetActiveIcon(false, enemy, eOverHeadPos::EnumMax);
    EXPECT_FALSE(again->IsActive() || seen->IsActive());
    m_icons->SetActiveIcon(true, enemy, eOverHeadPos::EnemyHead);
    EXPECT_TRUE(seen->IsActive());
    EXPECT_FALSE(again->IsActive());

    // Every frame a mark is placed at its offset from where its object projects.
    Step();
    EXPECT_EQ(seen->LocalPosition() - again->LocalPosition(), Vec3(0, 70, 0));

    // Taking an object's marks away leaves another's, also of the same place.
    const Handle<SceneObject> other = SceneObject::Create("Other");
    const Handle<SceneObject> its = m_icons->SetObj(true, other, eOverHeadPos::EnemyHead, eOverHeadIcon::Discover);
    m_icons->RemoveObj(enemy, eOverHeadPos::EnemyHead);
    EXPECT_EQ(m_icons->Count(), 2);
    m_icons->RemoveObj(enemy, eOverHeadPos::EnumMax);
    EXPECT_EQ(m_icons->Count(), 1);
    Step();
    EXPECT_FALSE(again || seen);
    EXPECT_TRUE(its);
}

// Marks over one spot: a head's mark 70 above a plate, a battle head's 80 above a field head's, an emoticon 25 above
// a mark of its place; each named after whom it follows.
TEST_F(OverHead, EachPlaceHasItsHeightAndEachMarkItsOwnersName) {
    const Handle<SceneObject> enemy = SceneObject::Create("Enemy_07");
    const Handle<SceneObject> body = SceneObject::Create("Body", enemy);
    const Handle<SceneObject> other = SceneObject::Create("Other");
    using Parent = Game_UI_OverHeadIcon::eParent;
    const Handle<SceneObject> head = m_icons->SetObj(true, body, eOverHeadPos::CharaHead, eOverHeadIcon::Discover);
    const Handle<SceneObject> plate = m_icons->SetObj(true, body, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    const Handle<SceneObject> battle =
        m_icons->AddObj(body, eOverHeadPos::Battle_CharaHead, eOverHeadIcon::FirstAttack, Parent::MapArea);
    m_icons->SetObj(true, other, eOverHeadPos::CharaHead, ADV::EEmoticon::eGRAD, Parent::MapArea);
    const Handle<ADV::Emoticon> emote = SceneObject::FindFirst<ADV::Emoticon>();
    ASSERT_TRUE(head && plate && battle && emote);
    Step();
    EXPECT_EQ(head->LocalPosition() - plate->LocalPosition(), Vec3(0, 70, 0));
    EXPECT_EQ(battle->LocalPosition() - head->LocalPosition(), Vec3(0, 80, 0));
    EXPECT_EQ(emote->Object()->LocalPosition() - head->LocalPosition(), Vec3(0, 25, 0));
    EXPECT_TRUE(head->Name().starts_with("Enemy_07_")) << head->Name();
    EXPECT_TRUE(emote->Object()->Name().starts_with("_")) << "an owner without a parent";
}

// A friend's name stands just over what the head draws, its hair or a tall hat, not across the face: the head node the
// plate follows is where the head sits on the neck.
TEST_F(OverHead, AFriendsNameStandsOverTheTopOfTheHead) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const struct {
        const char* what;
        float top;  // how far the head's highest part rises over its node
    } cases[] = {{"a bare head", 0.3f}, {"a tall hat", 0.9f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Handle<SceneObject> avatar = Spawn(fmt::format(R"(
            children:
              - name: D_Head
                at: [0, 1.5, 0]
                children:
                  - {{name: Face, at: [0, 0.15, 0], MeshRenderer: {{mesh: {{parts: [{{shape: Sphere, size: [0.3, 0.3, 0.3]}}]}}}}}}
                  - {{name: Top, at: [0, {}, 0], MeshRenderer: {{mesh: {{parts: [{{shape: Box, size: [0.2, 0.1, 0.2]}}]}}}}}})",
                                                             c.top - 0.05f));
        const Handle<SceneObject> head = avatar->FindChild("D_Head");
        const Handle<SceneObject> plate =
            m_icons->SetObj(true, head, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
        ASSERT_TRUE(plate);
        plate->Get<Game_UI_MA_PlayerInfo>()->SetPlayer("カイト", Color::FromRgb(0xffd800));
        Step(2);
        const SceneObject& space = *plate->Parent();
        const float top = space.ToLocal(Game_UI_MA_Manager::WorldToUi(head->Position() + Vec3(0, c.top, 0))).y;
        const Handle<UiRect> name = plate->Get<Game_UI_MA_PlayerInfo>()->m_scrLabelArray[0]->Get<UiRect>();
        float bottom = std::numeric_limits<float>::max();
        for (const Vec3& corner : name->WorldCorners()) bottom = std::min(bottom, space.ToLocal(corner).y);
        EXPECT_GE(bottom, top - 0.5f) << "the name across the head";
        EXPECT_LE(bottom, top + 12) << "the name far over the head";
        m_icons->RemoveObj(head, eOverHeadPos::EnumMax);
        DestroyImmediate(avatar);
    }
}

// Two players side by side, two enemies one behind the other, or an enemy beside a player: the plate whose spot is
// higher is lifted clear of the other's, with a little room between them, and the other stays at its own spot.
TEST_F(OverHead, PlatesSideBySideDoNotCoverEachOther) {
    struct Case {
        const char* name;
        eOverHeadPos lowPlace, highPlace;
        eOverHeadIcon lowIcon, highIcon;
    };
    using P = eOverHeadPos;
    using I = eOverHeadIcon;
    for (const Case& c : {Case{"players", P::CharaInfo, P::CharaInfo, I::PlayerInfo, I::PlayerInfo},
                          Case{"enemies", P::EnemyInfo, P::EnemyInfo, I::EnemyInfo, I::EnemyInfo},
                          Case{"an enemy over a player", P::CharaInfo, P::EnemyInfo, I::PlayerInfo, I::EnemyInfo}}) {
        SCOPED_TRACE(c.name);
        const Handle<SceneObject> left = SceneObject::Create("Left"), right = SceneObject::Create("Right");
        right->SetPosition({0.2f, 0.05f, 0});
        const Handle<SceneObject> low = m_icons->SetObj(true, left, c.lowPlace, c.lowIcon);
        const Handle<SceneObject> high = m_icons->SetObj(true, right, c.highPlace, c.highIcon);
        ASSERT_TRUE(low && high);
        Step();
        const Vec3 spot = low->LocalPosition();
        Step();
        EXPECT_EQ(low->LocalPosition(), spot);
        EXPECT_FALSE(BoxOf(*low->Get<UiRect>()).Overlaps(BoxOf(*high->Get<UiRect>())));
        // Edge to edge, two frames read as one: in design units, the room between them.
        const float reach = (low->Get<UiRect>()->Size().y + high->Get<UiRect>()->Size().y) / 2;
        EXPECT_GE(high->LocalPosition().y - low->LocalPosition().y - reach, 4 - 0.01f) << "no room between the two";
        Destroy(left);
        Destroy(right);
        Step();
    }
}

// Two friends side by side, the name of the one a little further off lifted over the other's, where the quests' guide
// runs across the screen just above them: that name steps aside at its own height, still over its own head, rather
// than leave the picture while a piece of the HUD lies over the row it was lifted to.
TEST_F(OverHead, AFriendsNameLiftedUnderTheHudStepsAsideAtItsOwnHeight) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const Handle<SceneObject> nearer = SceneObject::Create("Nearer"), further = SceneObject::Create("Further");
    further->SetPosition({1.2f, 0.02f, 0});
    const Handle<SceneObject> low = m_icons->SetObj(true, nearer, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    const Handle<SceneObject> high = m_icons->SetObj(true, further, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    ASSERT_TRUE(low && high);
    low->Get<Game_UI_MA_PlayerInfo>()->SetPlayer("パウンド", Color::FromRgb(0xffd800));
    high->Get<Game_UI_MA_PlayerInfo>()->SetPlayer("ミナトさん", Color::FromRgb(0x80e040));
    Step();
    const Vec3 lifted = high->LocalPosition();
    ASSERT_GT(high->LocalPosition().y, low->LocalPosition().y + 20) << "lifted over the other's name";
    const float ownRowTop = low->LocalPosition().y + 12 + 8;
    const Handle<SceneObject> guide =
        Spawn("{name: GuideTop, Widget: {size: [720, 150]}}", Game_UI_MA_Manager::GetInst()->Object());
    guide->SetLocalPosition(Vec3(lifted.x, ownRowTop + 75, 0));
    Step(2);
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    // Around a name's letters, which a field wide enough for a long name leaves well short of its sides.
    const auto name = [](const Handle<SceneObject>& plate) {
        const Handle<Label> label = plate->Get<Game_UI_MA_PlayerInfo>()->m_scrLabelArray[0]->Get<Label>();
        const Box field = BoxOf(*label);
        const Vec2 half = label->TextSize() * ((field.max.x - field.min.x) / label->Size().x) / 2.0f;
        const Vec2 centre = (field.min + field.max) / 2.0f;
        return Box{centre - half, centre + half};
    };
    const Box drawn = name(high);
    const Box screen{-half, half};
    EXPECT_TRUE(screen.Contains(drawn)) << "out of the picture";
    EXPECT_FALSE(drawn.Overlaps(BoxOf(*guide->Get<UiRect>()))) << "under the guide";
    EXPECT_FALSE(drawn.Overlaps(name(low))) << "on the other's name";
    EXPECT_LT(high->LocalPosition().y, lifted.y) << "not at its own height";
    Destroy(nearer);
    Destroy(further);
    Destroy(guide);
    Step();
}

// Three friends side by side, one with a mark over its head and one with an emoticon and the local player's action
// button beside it, and a fourth almost on one of them: each name stays over its own player. Names apart on the screen
// stay at their spots; the two that would lie on one another are set one row apart, above their own players still.
TEST_F(OverHead, EachNameOfPlayersStandingCloseStaysOverItsOwnPlayer) {
    struct Friend {
        const char* name;
        Vec3 at;
        Handle<SceneObject> avatar, plate;
        Vec3 spot{0};
    };
    // A field camera that sees the friends some 65 units apart on the screen.
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    std::vector<Friend> friends{
        {"Cy", {-1.2f, 0, 0}}, {"ミナト", {0, 0, 0}}, {"Bo", {1.2f, 0, 0}}, {"アオイ", {1.25f, 0.05f, 0}}};
    // Each one's spot, where its plate stands while it is alone.
    for (Friend& one : friends) {
        one.avatar = SceneObject::Create(one.name);
        one.avatar->SetPosition(one.at);
        const Handle<SceneObject> alone =
            m_icons->SetObj(true, one.avatar, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
        alone->Get<Game_UI_MA_PlayerInfo>()->SetPlayer(one.name, Color::FromRgb(0xffd800));
        Step();
        one.spot = alone->LocalPosition();
        m_icons->RemoveObj(one.avatar, eOverHeadPos::CharaInfo);
    }
    for (Friend& one : friends) {
        one.plate = m_icons->SetObj(true, one.avatar, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
        one.plate->Get<Game_UI_MA_PlayerInfo>()->SetPlayer(one.name, Color::FromRgb(0xffd800));
    }
    m_icons->SetObj(true, friends[1].avatar, eOverHeadPos::CharaHead, eOverHeadIcon::Discover);
    m_icons->SetObj(true, friends[0].avatar, eOverHeadPos::CharaHead, ADV::EEmoticon::eGRAD,
                    Game_UI_OverHeadIcon::eParent::MapArea);
    // The button of the action in reach, which stands beside the local player's avatar and goes with it.
    const Handle<SceneObject> action = Spawn("{Game_UI_ActionShortcutIcon: {}, children: [{use: kit/MenuButton}]}",
                                             Game_UI_MA_Manager::GetInst()->Object());
    action->SetActive(true);
    action->SetLocalPosition(friends[0].spot);
    Step(2);

    const auto nameBox = [](const Friend& one) {
        return BoxOf(*one.plate->Get<Game_UI_MA_PlayerInfo>()->m_scrLabelArray[0]->Get<UiRect>());
    };
    for (size_t i = 0; i < friends.size(); ++i) {
        const Friend& one = friends[i];
        SCOPED_TRACE(one.name);
        const Vec3 at = one.plate->LocalPosition();
        EXPECT_EQ(at.x, one.spot.x) << "the name moved aside";
        EXPECT_GE(at.y, one.spot.y);
        EXPECT_LE(at.y - one.spot.y, 26) << "lifted more than a row over its player";
        if (i < 3) EXPECT_EQ(at, one.spot) << "a name clear of the others left its spot";
        for (const Friend& other : friends)
            if (&other != &one && std::abs(other.spot.x - one.spot.x) > 1)
                EXPECT_LT(std::abs(at.x - one.spot.x), std::abs(at.x - other.spot.x)) << "nearer " << other.name;
    }
    EXPECT_FALSE(nameBox(friends[2]).Overlaps(nameBox(friends[3]))) << "two players on one spot";
}

// A plate that its enemy would put under the top of one of the HUD's buttons rises clear of it, still over its head,
// and goes back to its spot once the button has gone; one that only a move off its head would clear stays at its spot:
// set aside, a friend's name stood over empty ground and read as nobody's.
TEST_F(OverHead, APlateRisesClearOfAHudButtonOrStaysOverItsHead) {
    const Handle<SceneObject> enemy = SceneObject::Create("Enemy");
    const Handle<SceneObject> plate = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    ASSERT_TRUE(plate);
    Step();
    const Vec3 spot = plate->LocalPosition();
    const Handle<SceneObject> button = Spawn("use: kit/MenuButton", Game_UI_MA_Manager::GetInst()->Object());
    const float reach = BoxOf(*button->Get<UiRect>()).max.y - button->Position().y;
    const Vec3 below = spot - Vec3(0, button->Get<UiRect>()->Size().y / 2, 0);
    button->SetLocalPosition(below);
    Step();
    for (const Handle<UiRect>& part : button->GetAllInChildren<UiRect>())
        EXPECT_FALSE(PlateBox(*plate).Overlaps(BoxOf(*part))) << part->Object()->Name();
    EXPECT_GT(plate->LocalPosition().y, spot.y);
    EXPECT_EQ(plate->LocalPosition().x, spot.x) << "straight up";
    ASSERT_GT(reach, 0);

    // The room's bars, far taller than a plate may rise, over its head: the name goes out of the picture rather
    // than show through them.
    const Handle<SceneObject> bars =
        Spawn("{name: Players, Widget: {size: [500, 400]}}", Game_UI_MA_Manager::GetInst()->Object());
    bars->SetLocalPosition(spot);
    Step();
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    EXPECT_FALSE(PlateBox(*plate).Overlaps(Box{-half, half})) << "in the picture under a piece over its whole spot";
    EXPECT_EQ(plate->LocalPosition().x, spot.x) << "out of the picture beside its head";

    Destroy(bars);
    Destroy(button);
    Step(2);
    EXPECT_EQ(plate->LocalPosition(), spot);
}

// A narrow stretch of the room's bars, too tall to rise over, that covers only the plate's left end: the plate steps
// aside to the right, by more than one step, and stays at its height.
TEST_F(OverHead, APlateStepsAsideFromATallPieceOverItsEnd) {
    const Handle<SceneObject> enemy = SceneObject::Create("Enemy");
    const Handle<SceneObject> plate = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    ASSERT_TRUE(plate);
    plate->Get<Game_UI_MA_EnemyInfo>()->SetEnemy("ぷるりんぷるりん", 9, false, EElement{});
    Step();
    const Vec3 spot = plate->LocalPosition();
    const Box drawn = PlateBox(*plate);
    const Handle<SceneObject> pillar =
        Spawn("{name: Players, Widget: {size: [40, 600]}}", Game_UI_MA_Manager::GetInst()->Object());
    const Box unit = BoxOf(*pillar->Get<UiRect>());
    const float scale = (unit.max.x - unit.min.x) / 40;
    // Standing on the plate's left end, its right side 20 units into the plate.
    const float left = spot.x - (drawn.max.x - drawn.min.x) / 2 / scale;
    pillar->SetLocalPosition(Vec3(left, spot.y, 0));
    Step();
    EXPECT_FALSE(PlateBox(*plate).Overlaps(BoxOf(*pillar->Get<UiRect>())));
    EXPECT_GT(plate->LocalPosition().x, spot.x + 16);
    EXPECT_EQ(plate->LocalPosition().y, spot.y) << "aside, not up";
}

// A jelly beside the room's bars, with its head just clear of them and no place over it that keeps its name off them:
// the name is not left half under the bars, whose ground is see-through and showed it across a player's bar.
TEST_F(OverHead, ANameWithNoPlaceClearOfTheBarsIsNotLeftUnderThem) {
    const Handle<SceneObject> enemy = SceneObject::Create("Enemy");
    const Handle<SceneObject> plate = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    ASSERT_TRUE(plate);
    plate->Get<Game_UI_MA_EnemyInfo>()->SetEnemy("ぷるりん", 9, false, EElement{});
    Step();
    const Vec3 spot = plate->LocalPosition();
    const Handle<SceneObject> bars =
        Spawn("{name: Players, Widget: {size: [500, 400]}}", Game_UI_MA_Manager::GetInst()->Object());
    bars->SetLocalPosition(spot - Vec3(250 + 5, 0, 0));
    Step();
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box drawn = PlateBox(*plate);
    if (drawn.Overlaps(Box{-half, half}))
        EXPECT_FALSE(drawn.Overlaps(BoxOf(*bars->Get<UiRect>()))) << "in the picture under the bars";
    EXPECT_EQ(plate->LocalPosition().x, spot.x) << "beside its head";

    Destroy(bars);
    Step(2);
    EXPECT_EQ(plate->LocalPosition(), spot) << "back at its spot";
}

// The whole plate of the gathering switch is kept clear, its caption 自動採取 too, which takes no touch, and so are the
// bars of the room's players at the top: an enemy's name at the top right lay under the caption, and a far friend's
// over the bars, and neither could be read.
TEST_F(OverHead, APlateIsSetDownClearOfTheGatheringSwitchAndTheRoomsBars) {
    const struct {
        const char *piece, *onTheSpot;
        std::vector<const char*> kept;
    } cases[] = {
        {"{use: UI/Field/AutoPick, dock: None}", "Caption", {"Caption", "Back"}},
        {"{name: Players, Widget: {size: [500, 90]}}", ".", {"."}},
    };
    const Handle<SceneObject> enemy = SceneObject::Create("Enemy");
    const Handle<SceneObject> plate = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    ASSERT_TRUE(plate);
    Step();
    const Vec3 spot = plate->LocalPosition();
    for (const auto& [yaml, onTheSpot, kept] : cases) {
        const Handle<SceneObject> piece = Spawn(yaml, Game_UI_MA_Manager::GetInst()->Object());
        const auto part = [&](std::string_view name) { return name == "." ? piece : piece->FindChild(name); };
        ASSERT_TRUE(part(onTheSpot)) << yaml;
        piece->SetLocalPosition(spot - (part(onTheSpot) == piece ? Vec3(0) : part(onTheSpot)->LocalPosition()));
        Step();
        for (const char* name : kept) {
            const Box box = BoxOf(*part(name)->Get<UiRect>());
            for (const Handle<UiRect>& drawn : plate->GetAllInChildren<UiRect>())
                if (drawn->Size().x > 0 && drawn->Size().y > 0)
                    EXPECT_FALSE(BoxOf(*drawn).Overlaps(box))
                        << drawn->Object()->Name() << " under " << yaml << " " << name;
        }
        EXPECT_LT(glm::distance(plate->LocalPosition(), spot), 150) << "beside its enemy";
        DestroyImmediate(piece);
        Step();
        EXPECT_EQ(plate->LocalPosition(), spot) << "back at its spot";
    }
}

// The quests' guide that scrolls by at the top of the field is kept clear too: a name under it could not be read.
TEST_F(OverHead, APlateIsSetDownClearOfTheQuestsGuide) {
    const Handle<SceneObject> enemy = SceneObject::Create("Enemy");
    const Handle<SceneObject> plate = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    ASSERT_TRUE(plate);
    Step();
    const Vec3 spot = plate->LocalPosition();
    const Handle<SceneObject> guide =
        Spawn("{name: GuideTop, Widget: {size: [720, 52]}}", Game_UI_MA_Manager::GetInst()->Object());
    guide->SetLocalPosition(spot);
    Step();
    const Box band = BoxOf(*guide->Get<UiRect>());
    for (const Handle<UiRect>& part : plate->GetAllInChildren<UiRect>())
        if (part->Size().x > 0 && part->Size().y > 0)
            EXPECT_FALSE(BoxOf(*part).Overlaps(band)) << part->Object()->Name() << " under the guide";
    EXPECT_LT(glm::distance(plate->LocalPosition(), spot), 150) << "beside its enemy";
}

// A guide arrow that a lesson points at a jelly is kept clear too, as the quests' guide is: the jelly's name lay under
// the arrow, which covered it.
TEST_F(OverHead, APlateIsSetDownClearOfAGuideArrow) {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    hud->m_targetArrow = Spawn("use: UI/Field/TargetArrows", hud->Object())->Get<TargetArrowManager>();
    const Handle<SceneObject> enemy = SceneObject::Create("Enemy");
    const Handle<SceneObject> plate = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    ASSERT_TRUE(plate);
    Step();
    const Vec3 spot = plate->LocalPosition();
    // Without an avatar the arrow stays where it is put: its picture on the plate's spot.
    const Handle<TargetArrow> arrow = hud->m_targetArrow->Add(1, Vec3(0));
    ASSERT_TRUE(arrow && arrow->m_goRoot);
    arrow->Object()->SetLocalPosition(spot - arrow->m_goRoot->LocalPosition());
    Step();
    const Box picture = BoxOf(*arrow->m_goRoot->FindChild("Glow")->Get<UiRect>());
    for (const Handle<UiRect>& part : plate->GetAllInChildren<UiRect>())
        if (part->Size().x > 0 && part->Size().y > 0)
            EXPECT_FALSE(BoxOf(*part).Overlaps(picture)) << part->Object()->Name() << " under the arrow";
    EXPECT_LT(glm::distance(plate->LocalPosition(), spot), 150) << "beside its enemy";
    hud->m_targetArrow->Remove(1);
    Step(2);
    EXPECT_EQ(plate->LocalPosition(), spot) << "back at its spot";
}

// What does not show keeps no plate from its spot: the quests' guide, whose frame stays while its ticker is hidden, as
// all through the practice wood's lessons, and the chat's button and window, switched off outside a shared room. There
// the nearer jelly's name was lifted over the other's, far above its own jelly, by a band and tabs that nobody saw.
TEST_F(OverHead, APlateKeepsItsSpotWhereTheGuideAndTheChatAreHidden) {
    const Handle<SceneObject> hud = Game_UI_MA_Manager::GetInst()->Object();
    const Handle<SceneObject> enemy = SceneObject::Create("Enemy");
    const Handle<SceneObject> plate = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    ASSERT_TRUE(plate);
    Step();
    const Vec3 spot = plate->LocalPosition();
    const Handle<SceneObject> guide = Spawn("{use: UI/UI_Quest/GuideTop, name: GuideTop}", hud);
    const Handle<Game_UI_Chat_Manager> chat =
        Spawn("use: UI/Chat/Chat", SceneObject::Create("Chat"))->Get<Game_UI_Chat_Manager>();
    ASSERT_TRUE(chat && chat->Window());
    const Handle<SceneObject> window = chat->Window()->Object();
    const Handle<SceneObject> button = window->FindChild("ChatButton");
    ASSERT_TRUE(button);
    const struct {
        const char* what;
        Handle<SceneObject> piece, kept;
        std::function<void()> show;
    } cases[] = {
        {"the quests' guide", guide, guide->FindChild("Panel")->FindChild("Back"),
         [&] { guide->Get<GuideTop>()->UpdateGuideTopTutorial(true); }},
        {"the chat's button", window, button,
         [&] {
             for (Handle<SceneObject> at = window; at; at = at->Parent()) at->SetActive(true);
         }},
    };
    for (const auto& [what, piece, kept, show] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(piece && kept);
        piece->SetPosition(piece->Position() + (plate->Position() - kept->Position()));
        Step(2);
        ASSERT_FALSE(kept->IsActiveInHierarchy()) << "shown from the start";
        EXPECT_EQ(plate->LocalPosition(), spot) << "moved for what does not show";
        show();
        // The chat's window brings its button back a few frames after it is switched on.
        Step(10);
        ASSERT_TRUE(kept->IsActiveInHierarchy());
        const Box box = BoxOf(*kept->Get<UiRect>());
        for (const Handle<UiRect>& part : plate->GetAllInChildren<UiRect>())
            if (part->Size().x > 0 && part->Size().y > 0)
                EXPECT_FALSE(BoxOf(*part).Overlaps(box)) << part->Object()->Name() << " under it";
        piece->SetActive(false);
        Step(2);
        EXPECT_EQ(plate->LocalPosition(), spot) << "back at its spot";
    }
}

// An enemy at the screen's edge has its plate whole over its head or out of the picture with it: set down inside the
// edge beside its body, a name stood where no jelly was.
TEST_F(OverHead, APlateAtTheScreensEdgeIsWholeOverItsHeadOrGone) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    // The UI camera's view, centred on the origin.
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box edges{-half, half};
    // The camera sees 5.77 units up and down and 10.2 aside, ten units ahead; each enemy's head is on top of a body
    // 0.6 high. Those just inside the edges have room for their plates.
    const struct {
        Vec3 head;
        bool shown;
    } cases[] = {{{0, 5.6f, 0}, false},    {{10.1f, 0, 0}, false}, {{-10.1f, 0, 0}, false},
                 {{9.9f, 5.6f, 0}, false}, {{8.5f, 0, 0}, true},   {{0, 4.8f, 0}, true}};
    for (const auto& [head, shown] : cases) {
        SCOPED_TRACE(fmt::format("an enemy's head at {}, {}", head.x, head.y));
        const Handle<SceneObject> enemy = Spawn(R"(
            Game_Enemy_FieldBase: {}
            children:
              - {name: Body, at: [0, 0.3, 0], MeshRenderer: {mesh: {parts: [{shape: Box, size: [0.6, 0.6, 0.6]}]}}}
              - {name: OverHead, at: [0, 0.6, 0]})");
        enemy->SetPosition(head - Vec3(0, 0.6f, 0));
        const Handle<SceneObject> plate =
            m_icons->SetObj(true, enemy->FindChild("OverHead"), eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
        ASSERT_TRUE(plate);
        plate->Get<Game_UI_MA_EnemyInfo>()->SetEnemy("ぷるりん", 9, false, EElement{});
        Step(2);
        ExpectOverItsHeadOrGone(*plate, Vec2(Game_UI_MA_Manager::WorldToUi(head)), edges);
        EXPECT_EQ(PlateBox(*plate).Overlaps(edges), shown);
        Destroy(enemy);
        Step();
    }
}

// An enemy walking off the screen's side has its name whole on the screen or not at all, never cut at the edge.
TEST_F(OverHead, ANameAtTheScreensSideIsWholeOrGone) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box edges{-half, half};
    // The camera sees 10.2 units aside; the heads go from just inside that to well past it, on either side.
    for (int tenths = 96; tenths <= 126; ++tenths)
        for (const float side : {-1.0f, 1.0f}) {
            const float x = side * static_cast<float>(tenths) / 10.0f;
            SCOPED_TRACE(fmt::format("an enemy's head at {}", x));
            const Handle<SceneObject> enemy = Spawn(R"(
                Game_Enemy_FieldBase: {}
                children:
                  - {name: Body, at: [0, 0.3, 0], MeshRenderer: {mesh: {parts: [{shape: Box, size: [0.6, 0.6, 0.6]}]}}}
                  - {name: OverHead, at: [0, 0.6, 0]})");
            enemy->SetPosition(Vec3(x, -0.6f, 0));
            const Handle<SceneObject> plate =
                m_icons->SetObj(true, enemy->FindChild("OverHead"), eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
            ASSERT_TRUE(plate);
            plate->Get<Game_UI_MA_EnemyInfo>()->SetEnemy("ワタウサギ", 12, false, EElement{});
            Step(2);
            int inside = 0, outside = 0;
            for (const Handle<UiRect>& part : plate->GetAllInChildren<UiRect>()) {
                if (part->Size().x <= 0 || part->Size().y <= 0 || !part->Object()->IsActiveInHierarchy()) continue;
                const Box drawn = BoxOf(*part);
                if (edges.Contains(drawn))
                    ++inside;
                else if (drawn.Overlaps(edges))
                    ADD_FAILURE() << part->Object()->Name() << " cut at the edge, from " << drawn.min.x << " to "
                                  << drawn.max.x;
                else
                    ++outside;
            }
            EXPECT_TRUE(inside == 0 || outside == 0) << inside << " parts on the screen, " << outside << " off it";
            Destroy(enemy);
            Step();
        }
}

// A friend near the screen's side keeps its name over its head where the screen has room for the name's letters, as for
// a short one: measured by the field of its label, which is wide enough for the longest name, it was taken as cut by
// the edge and went out of the picture while the friend stood well inside it.
TEST_F(OverHead, AFriendsNameNearTheScreensSideStaysWhereItsLettersHaveRoom) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box edges{-half, half};
    const Handle<SceneObject> avatar = SceneObject::Create("Friend");
    // The camera sees 10.2 units aside: these heads stand some 50 to 120 design units from either side.
    for (const float x : {-9.3f, -8.0f, 9.3f}) {
        SCOPED_TRACE(fmt::format("the friend at {}", x));
        avatar->SetPosition({x, 0, 0});
        const Vec2 head(Game_UI_MA_Manager::WorldToUi(avatar->Position()));
        const Handle<SceneObject> plate =
            m_icons->SetObj(true, avatar, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
        ASSERT_TRUE(plate);
        plate->Get<Game_UI_MA_PlayerInfo>()->SetPlayer("ガネット", Color::FromRgb(0xff8040));
        Step(2);
        const Box row = BoxOf(*plate->Get<UiRect>());
        EXPECT_TRUE(edges.Contains(row)) << "gone or cut, from " << row.min.x << " to " << row.max.x;
        EXPECT_LT(row.min.x, head.x) << "beside its head";
        EXPECT_GT(row.max.x, head.x) << "beside its head";
    }
}

// A friend whose head shows just under the ticker, alone or behind another whose name was set one row under its own,
// has its name whole on the screen by its head, clear of the ticker and of the other name: with no place over its head
// it went out of the picture, and the player read the friend as nameless. Only a friend whose head itself is under the
// ticker has its name out of the picture with it.
TEST_F(OverHead, AFriendsNameWithNoRoomOverItsHeadStaysByItsHead) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box edges{-half, half};
    const SceneObject& hud = *Game_UI_MA_Manager::GetInst()->Object();
    const auto name = [](const Handle<SceneObject>& plate) {
        return BoxOf(*plate->Get<Game_UI_MA_PlayerInfo>()->m_scrLabelArray[0]->Get<UiRect>());
    };
    const struct {
        const char* what;
        // How far the lower edge of the ticker, with the bars over it, stands over the friend's head, in design units.
        float tickerOverHead;
        bool behindAnother;
        bool shown;
    } cases[] = {{"its name's row under the ticker", 4, false, true},
                 {"its name's row under the ticker, behind another", 30, true, true},
                 {"the ticker over its head", -40, false, false}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        const Handle<SceneObject> avatar = SceneObject::Create("Friend"), other = SceneObject::Create("Other");
        avatar->SetPosition({0, 1, 0});
        other->SetPosition({0.3f, 0.9f, -0.5f});
        const Handle<SceneObject> plate =
            m_icons->SetObj(true, avatar, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
        ASSERT_TRUE(plate);
        plate->Get<Game_UI_MA_PlayerInfo>()->SetPlayer("リドット", Color::FromRgb(0x80e040));
        Handle<SceneObject> nearer;
        if (one.behindAnother) {
            nearer = m_icons->SetObj(true, other, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
            nearer->Get<Game_UI_MA_PlayerInfo>()->SetPlayer("リドット", Color::FromRgb(0xff8040));
        }
        Step();
        const Vec3 head = hud.ToLocal(Game_UI_MA_Manager::WorldToUi(avatar->Position()));
        const Vec3 headTop = head + Game_UI_OverHeadIcon::sr_v3OffsetPos[2];
        const Handle<SceneObject> ticker =
            Spawn("{name: GuideTop, Widget: {size: [720, 150]}}", Game_UI_MA_Manager::GetInst()->Object());
        ticker->SetLocalPosition(Vec3(head.x + 60, headTop.y + one.tickerOverHead + 75, 0));
        Step(2);
        const Box drawn = name(plate), tickerBox = BoxOf(*ticker->Get<UiRect>());
        const Vec2 headAt(hud.ToWorld(headTop));
        EXPECT_EQ(drawn.Overlaps(edges), one.shown) << "the name from " << drawn.min.y << " to " << drawn.max.y;
        if (one.shown) {
            EXPECT_TRUE(edges.Contains(drawn)) << "cut at the edge";
            EXPECT_FALSE(drawn.Overlaps(tickerBox)) << "under the ticker";
            EXPECT_LT(drawn.min.x, headAt.x) << "beside its head";
            EXPECT_GT(drawn.max.x, headAt.x) << "beside its head";
            EXPECT_LT(std::abs((drawn.min.y + drawn.max.y) / 2 - headAt.y), (drawn.max.y - drawn.min.y) * 2)
                << "away from its head";
            if (nearer) {
                EXPECT_FALSE(drawn.Overlaps(name(nearer))) << "on the other's name";
                EXPECT_TRUE(edges.Contains(name(nearer))) << "the other's name gone";
            }
        }
        Destroy(avatar);
        Destroy(other);
        Destroy(ticker);
        Step();
    }
}

// Two jellies close together, the one behind a little higher on the screen, where the nearer one's name at its spot
// would lie over the other's body: each name is set down clear of the other's body and of the other name, at its
// spot's height or above, where the nearer one's came down under its jelly, over the ground before it. Nor does it lie
// further over its own jelly than at its spot, nor climb: the nearer one's went over the other's name, far above its
// own jelly, where a step aside at its own height was clear.
TEST_F(OverHead, ANameMovedOffAnotherEnemyStaysAboveItsOwn) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    struct Jelly {
        Vec3 at;
        Handle<SceneObject> enemy, plate;
        Vec3 spot{0};
        Box spotRow{};
    };
    std::vector<Jelly> jellies{{Vec3(0, 0, 0)}, {Vec3(1.3f, 0.4f, 0)}};
    const auto make = [&](Jelly& jelly) {
        jelly.enemy = Spawn(R"(
            Game_Enemy_FieldBase: {}
            children:
              - {name: Body, at: [0, 0.12, 0], MeshRenderer: {mesh: {parts: [{shape: Box, size: [0.6, 0.25, 0.6]}]}}}
              - {name: OverHead, at: [0, 0.25, 0]})");
        jelly.enemy->SetPosition(jelly.at);
        jelly.plate = m_icons->SetObj(true, jelly.enemy->FindChild("OverHead"), eOverHeadPos::EnemyInfo,
                                      eOverHeadIcon::EnemyInfo);
        jelly.plate->Get<Game_UI_MA_EnemyInfo>()->SetEnemy("ぷるりん", 1, false, EElement{});
    };
    // Each one's spot, where its plate stands while it is alone.
    for (Jelly& jelly : jellies) {
        make(jelly);
        Step(2);
        jelly.spot = jelly.plate->LocalPosition();
        jelly.spotRow = BoxOf(*jelly.plate->Get<UiRect>());
        Destroy(jelly.enemy);
        Step();
    }
    for (Jelly& jelly : jellies) make(jelly);
    Step(2);
    const auto body = [](const Jelly& jelly) {
        const Bounds bounds = jelly.enemy->FindChild("Body")->Get<MeshRenderer>()->WorldBounds();
        return Box{Vec2(Game_UI_MA_Manager::WorldToUi(bounds.min)), Vec2(Game_UI_MA_Manager::WorldToUi(bounds.max))};
    };
    const auto row = [](const Jelly& jelly) { return BoxOf(*jelly.plate->Get<UiRect>()); };
    for (size_t i = 0; i < jellies.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "the nearer" : "the one behind");
        const Jelly& jelly = jellies[i];
        const Jelly& other = jellies[1 - i];
        EXPECT_GE(jelly.plate->LocalPosition().y, jelly.spot.y - 0.01f) << "the name came down under its jelly";
        // One step of the search at most.
        EXPECT_LE(jelly.plate->LocalPosition().y, jelly.spot.y + 8.01f) << "the name climbed over the other's";
        EXPECT_FALSE(row(jelly).Overlaps(body(other))) << "over the other jelly";
        Box under = body(jelly);
        under.max.y = std::min(under.max.y, jelly.spotRow.min.y);
        EXPECT_FALSE(row(jelly).Overlaps(under)) << "over its own jelly, lower than at its spot";
        EXPECT_FALSE(row(jelly).Overlaps(row(other)));
    }
}

// A jelly a little way behind the avatar, whose name at its spot lay across the avatar's head: the name rises over
// the head, or steps aside, still over its own jelly.
TEST_F(OverHead, AnEnemysNameBehindTheAvatarKeepsOffTheAvatarsHead) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box edges{-half, half};
    const Vec3 head(0.1f, 1.75f, 3);
    const auto jelly = [&] {
        const Handle<SceneObject> enemy = Spawn(R"(
            Game_Enemy_FieldBase: {}
            children:
              - {name: Body, at: [0, 0.12, 0], MeshRenderer: {mesh: {parts: [{shape: Box, size: [0.6, 0.25, 0.6]}]}}}
              - {name: OverHead, at: [0, 0.25, 0]})");
        enemy->SetPosition(head - Vec3(0, 0.25f, 0));
        const Handle<SceneObject> plate =
            m_icons->SetObj(true, enemy->FindChild("OverHead"), eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
        plate->Get<Game_UI_MA_EnemyInfo>()->SetEnemy("ぷるりん", 1, false, EElement{});
        return std::pair{enemy, plate};
    };
    const auto avatarBody = [](const SceneObject& avatar) {
        const Bounds bounds = avatar.FindChild("Body")->Get<MeshRenderer>()->WorldBounds();
        return Box{Vec2(Game_UI_MA_Manager::WorldToUi(bounds.min)), Vec2(Game_UI_MA_Manager::WorldToUi(bounds.max))};
    };
    for (const float side : {0.0f, 0.3f, -0.3f}) {
        SCOPED_TRACE(fmt::format("the avatar {} aside", side));
        const Handle<SceneObject> avatar = Spawn(R"(
            name: Avatar
            Game_Chara_MA_Player: {}
            children:
              - {name: Body, at: [0, 0.8, 0], MeshRenderer: {mesh: {parts: [{shape: Box, size: [0.5, 1.6, 0.4]}]}}})");
        avatar->SetPosition(Vec3(side, 0, 0));
        const auto [enemy, plate] = jelly();
        Step(2);
        const Box body = avatarBody(*avatar);
        EXPECT_FALSE(PlateBox(*plate).Overlaps(body)) << "over the avatar's head";
        ExpectOverItsHeadOrGone(*plate, Vec2(Game_UI_MA_Manager::WorldToUi(head)), edges);
        // Without the avatar the name stands at its spot, on where the head was.
        DestroyImmediate(avatar);
        Step(2);
        EXPECT_TRUE(PlateBox(*plate).Overlaps(body)) << "the case shows nothing";
        Destroy(enemy);
        Step();
    }
}

// Two jellies side by side at the far end of a path, near the screen's top: each name is read whole over its own jelly
// or leaves the picture, and never lies over the other's name, wherever the pair stands under the top edge.
TEST_F(OverHead, TwoNamesNearTheScreensTopDoNotCoverEachOther) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box edges{-half, half};
    const auto jelly = [&](Vec3 at) {
        const Handle<SceneObject> enemy = Spawn(R"(
            Game_Enemy_FieldBase: {}
            children:
              - {name: Body, at: [0, 0.12, 0], MeshRenderer: {mesh: {parts: [{shape: Box, size: [0.6, 0.25, 0.6]}]}}}
              - {name: OverHead, at: [0, 0.25, 0]})");
        enemy->SetPosition(at);
        const Handle<SceneObject> plate =
            m_icons->SetObj(true, enemy->FindChild("OverHead"), eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
        plate->Get<Game_UI_MA_EnemyInfo>()->SetEnemy("ぷるりん", 1, false, EElement{});
        return std::pair{enemy, plate};
    };
    // The camera sees 5.77 units up, ten units ahead; the one behind stands a little higher and further off, so that
    // the two names start at almost one height.
    for (int tenths = 36; tenths <= 58; ++tenths) {
        const float top = static_cast<float>(tenths) / 10;
        SCOPED_TRACE(fmt::format("the heads at {}", top));
        const Vec3 nearHead(0, top, 0), behindHead(1.0f, top + 0.25f, 0.5f);
        const auto [nearer, nearPlate] = jelly(nearHead - Vec3(0, 0.25f, 0));
        const auto [behind, behindPlate] = jelly(behindHead - Vec3(0, 0.25f, 0));
        Step(2);
        ExpectOverItsHeadOrGone(*nearPlate, Vec2(Game_UI_MA_Manager::WorldToUi(nearHead)), edges);
        ExpectOverItsHeadOrGone(*behindPlate, Vec2(Game_UI_MA_Manager::WorldToUi(behindHead)), edges);
        const Box a = PlateBox(*nearPlate), b = PlateBox(*behindPlate);
        if (a.Overlaps(edges) && b.Overlaps(edges)) EXPECT_FALSE(a.Overlaps(b)) << "the two names on one another";
        Destroy(nearer);
        Destroy(behind);
        Step();
    }
}

// An enemy so big that its body fills the screen, with its head at the top edge: no place over its head is clear of it
// on the screen, and its plate is not set down on the body below instead.
TEST_F(OverHead, APlateWithNoPlaceOverItsHeadIsNotSetDownOnItsBody) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box edges{-half, half};
    const Vec3 head(0, 5.6f, 0);
    const Handle<SceneObject> enemy = Spawn(R"(
        Game_Enemy_FieldBase: {}
        children:
          - {name: Body, at: [0, 0.3, 0], MeshRenderer: {mesh: {parts: [{shape: Box, size: [40, 30, 0.6]}]}}}
          - {name: OverHead, at: [0, 0.6, 0]})");
    enemy->SetPosition(head - Vec3(0, 0.6f, 0));
    const Handle<SceneObject> plate =
        m_icons->SetObj(true, enemy->FindChild("OverHead"), eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    ASSERT_TRUE(plate);
    plate->Get<Game_UI_MA_EnemyInfo>()->SetEnemy("ぷるりん", 9, false, EElement{});
    Step(2);
    ExpectOverItsHeadOrGone(*plate, Vec2(Game_UI_MA_Manager::WorldToUi(head)), edges);
}

// An enemy at the screen's edge behind one of the HUD's buttons there: its plate is neither cut nor under the button
// nor set down away from its head.
TEST_F(OverHead, APlateAtTheEdgeBehindAButtonIsNotSetDownAwayFromItsHead) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box edges{-half, half};
    const Handle<SceneObject> button = Spawn("use: kit/MenuButton", Game_UI_MA_Manager::GetInst()->Object());
    button->SetLocalPosition({-UiRoot::ScreenSize().x / 2 + 60, 20, 0});
    const Handle<SceneObject> enemy = SceneObject::Create("Enemy");
    enemy->SetPosition({-10, 0, 0});
    const Handle<SceneObject> plate = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    ASSERT_TRUE(plate);
    plate->Get<Game_UI_MA_EnemyInfo>()->SetEnemy("ぷるりん", 8, false, EElement{});
    Step(2);
    ExpectOverItsHeadOrGone(*plate, Vec2(Game_UI_MA_Manager::WorldToUi(enemy->Position())), edges);
    for (const Handle<UiRect>& piece : button->GetAllInChildren<UiRect>())
        if (piece->Size().x > 0 && piece->Size().y > 0)
            EXPECT_FALSE(PlateBox(*plate).Overlaps(BoxOf(*piece))) << "under the button";
}

// A jelly's plate set aside for a button at the edge keeps off the name of a friend who stands where it would go, and
// the friend's name stays over the friend, where the two were drawn one over the other.
TEST_F(OverHead, APlateSetAsideForAButtonKeepsOffAFriendsName) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box edges{-half, half};
    // Where a friend's name comes for two places of the friend, while it is alone.
    const Handle<SceneObject> avatar = SceneObject::Create("Friend");
    const Handle<SceneObject> name = m_icons->SetObj(true, avatar, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    ASSERT_TRUE(name);
    name->Get<Game_UI_MA_PlayerInfo>()->SetPlayer("パウンド", Color::FromRgb(0xffd800));
    const auto spotAt = [&](Vec3 at) {
        avatar->SetPosition(at);
        Step();
        return name->LocalPosition();
    };
    const Vec3 far(3, 0, 0);
    const Vec3 origin = spotAt(far);
    const Vec3 perUnit = spotAt(far + Vec3(1, 1, 0)) - origin;
    ASSERT_GT(perUnit.x, 0);
    ASSERT_GT(perUnit.y, 0);
    m_icons->SetActiveIcon(false, avatar, eOverHeadPos::CharaInfo);

    // Where a jelly's plate goes while nobody else is near, for a button at the edge a little below its spot, as 調合
    // stands by a jelly at the left.
    const Handle<SceneObject> enemy = SceneObject::Create("Enemy");
    enemy->SetPosition({-8, 0, 0});
    const Handle<SceneObject> plate = m_icons->SetObj(true, enemy, eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    ASSERT_TRUE(plate);
    plate->Get<Game_UI_MA_EnemyInfo>()->SetEnemy("ぷるりん", 8, false, EElement{});
    Step(2);
    const Vec3 jellySpot = plate->LocalPosition();
    const Handle<SceneObject> button = Spawn("use: kit/MenuButton", Game_UI_MA_Manager::GetInst()->Object());
    button->SetLocalPosition({-UiRoot::ScreenSize().x / 2 + 60, jellySpot.y - 30, 0});
    Step(2);
    const Vec3 aside = plate->LocalPosition();
    ASSERT_GT(aside.y, jellySpot.y) << "the jelly's name goes up, where the friend's will stand";

    // The friend comes to stand where its name lies over the place the jelly's went, a little further from the button.
    const Vec3 spot(aside.x + 24, aside.y, origin.z);
    avatar->SetPosition(far + Vec3((spot - origin).x / perUnit.x, (spot - origin).y / perUnit.y, 0));
    m_icons->SetActiveIcon(true, avatar, eOverHeadPos::CharaInfo);
    Step(2);
    EXPECT_FALSE(BoxOf(*plate->Get<UiRect>()).Overlaps(BoxOf(*name->Get<UiRect>()))) << "one name over the other";
    EXPECT_NEAR(name->LocalPosition().x, spot.x, 0.5f) << "the friend's name moved off the friend";
    // With nothing over its head clear of both, the jelly's name stays over its jelly, the button over it.
    ExpectOverItsHeadOrGone(*plate, Vec2(Game_UI_MA_Manager::WorldToUi(enemy->Position())), edges);
}

// The scenario's marks go together when it closes, the field's stay.
TEST_F(OverHead, RemovingALayersMarksLeavesTheOthers) {
    const Handle<SceneObject> chara = SceneObject::Create("Chara");
    using Parent = Game_UI_OverHeadIcon::eParent;
    m_icons->AddObj(chara, eOverHeadPos::CharaHead, ADV::EEmoticon::eGRAD, Parent::ADV);
    m_icons->AddObj(chara, eOverHeadPos::EnemyHead, ADV::EEmoticon::eGRAD, Parent::ADV);
    const Handle<SceneObject> plate = m_icons->SetObj(true, chara, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    ASSERT_EQ(m_icons->Count(), 3);
    m_icons->RemoveObj(Parent::ADV);
    EXPECT_EQ(m_icons->Count(), 1);
    Step();
    EXPECT_TRUE(plate);
}

TEST_F(OverHead, MarksOfADestroyedObjectGoWithinAFrame) {
    const Handle<SceneObject> chara = SceneObject::Create("Chara");
    const Handle<SceneObject> plate = m_icons->SetObj(true, chara, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    m_icons->SetObj(true, chara, eOverHeadPos::CharaHead, ADV::EEmoticon::eGRAD,
                    Game_UI_OverHeadIcon::eParent::MapArea);
    EXPECT_EQ(m_icons->Count(), 2);
    Destroy(chara);
    Step(2);
    EXPECT_EQ(m_icons->Count(), 0);
    EXPECT_FALSE(plate);
}

TEST_F(OverHead, AnEmoticonIsReplayedOnTheSameInstance) {
    const Handle<SceneObject> chara = SceneObject::Create("Chara");
    using Parent = Game_UI_OverHeadIcon::eParent;
    m_icons->SetObj(true, chara, eOverHeadPos::CharaHead, ADV::EEmoticon::eGRAD, Parent::MapArea);
    const Handle<ADV::Emoticon> emote = SceneObject::FindFirst<ADV::Emoticon>();
    ASSERT_TRUE(emote);
    m_icons->SetObj(true, chara, eOverHeadPos::CharaHead, ADV::EEmoticon::eANGRY, Parent::MapArea);
    Step();
    EXPECT_EQ(SceneObject::FindFirst<ADV::Emoticon>(), emote);
    EXPECT_EQ(m_icons->Count(), 1);
}

TEST_F(OverHead, AMarkWithoutItsLayerIsKeptUnbuiltUntilItsObjectGoes) {
    const Handle<SceneObject> chara = SceneObject::Create("Chara");
    using Parent = Game_UI_OverHeadIcon::eParent;
    EXPECT_FALSE(m_icons->AddObj(chara, eOverHeadPos::Battle_CharaHead, eOverHeadIcon::Discover, Parent::BattleArea));
    EXPECT_EQ(m_icons->Count(), 1);
    Destroy(chara);
    Step(2);
    EXPECT_EQ(m_icons->Count(), 0);
}

// The button that joins another player's co-op synthesis stands on its plate only while that synthesis is under way.
TEST_F(OverHead, APlatesJoinButtonStandsOnlyWhileItsPlayersSynthesisIsUnderWay) {
    const auto chara = MakeRef<MultiPlay_CharaData>(2, 1);
    SyncData_MultiPlay::m_charaList[2] = chara;
    const Handle<SceneObject> plate =
        m_icons->SetObj(true, SceneObject::Create("Chara"), eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    const Handle<Game_UI_MA_MultiAlterButton> button =
        plate->GetInChildren<Game_UI_MA_MultiAlterButton>(Inactive::Include);
    ASSERT_TRUE(button);
    struct Case {
        const char* what;
        bool hosts;
        bool cancelled;
        bool shown;
    };
    for (const Case& c : {Case{"none", false, false, false}, Case{"under way", true, false, true},
                          Case{"cancelled", true, true, false}}) {
        SCOPED_TRACE(c.what);
        SyncData_MultiPlay::m_alchemyList.Remove(2);
        if (c.hosts) {
            const auto alchemy = MakeRef<MultiPlay_AlchemyData>(2);
            alchemy->SetIsCancel(c.cancelled);
            SyncData_MultiPlay::m_alchemyList[2] = alchemy;
        }
        button->SetEnable(chara);
        EXPECT_EQ(button->Object()->IsActive(), c.shown);
    }
    SyncData_MultiPlay::m_alchemyList.Remove(2);
    SyncData_MultiPlay::m_charaList.Remove(2);
}

// The way into a friend's co-op synthesis, above the friend's name, is kept off the HUD's buttons as the name is: it
// lay under 調合 beside it, whose button took the taps meant for it.
TEST_F(OverHead, AFriendsWayIntoItsSynthesisIsSetDownClearOfAHudButton) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const auto chara = MakeRef<MultiPlay_CharaData>(2, 1);
    SyncData_MultiPlay::m_charaList[2] = chara;
    SyncData_MultiPlay::m_alchemyList[2] = MakeRef<MultiPlay_AlchemyData>(2);
    const Handle<SceneObject> avatar = SceneObject::Create("Friend");
    avatar->SetPosition({-6, 0, 0});
    const Handle<SceneObject> plate = m_icons->SetObj(true, avatar, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    ASSERT_TRUE(plate);
    plate->Get<Game_UI_MA_PlayerInfo>()->SetPlayer("ガネット", Color::FromRgb(0xff8040));
    const Handle<Game_UI_MA_MultiAlterButton> join =
        plate->GetInChildren<Game_UI_MA_MultiAlterButton>(Inactive::Include);
    ASSERT_TRUE(join);
    join->SetEnable(chara);
    // Once it has come in, grown from a third of its size.
    Step(15);
    ASSERT_TRUE(join->Object()->IsActiveInHierarchy());
    const Box name = BoxOf(*plate->Get<UiRect>());
    const Box way = PlateBox(*join->Object());

    // A round button of the HUD up to the left of the name, reaching over the join button's left side only: a little,
    // where the whole plate moves aside, and further than the name may go from the head, where the way in alone does.
    const Handle<SceneObject> button = Spawn("use: kit/MenuButton", Game_UI_MA_Manager::GetInst()->Object());
    Step();
    const Box drawn = PlateBox(*button);
    const Vec3 start = button->Position();
    const float unit = UiRoot::Scale();
    for (const float over : {12.0f, 36.0f}) {
        SCOPED_TRACE(fmt::format("{} units over the way in", over));
        const Vec2 by(way.min.x + over * unit - drawn.max.x, name.max.y + 8 * unit - drawn.min.y);
        button->SetPosition(start + Vec3(by, 0));
        const Box placed{drawn.min + by, drawn.max + by};
        ASSERT_FALSE(placed.Overlaps(name)) << "the button lies over the name";
        ASSERT_TRUE(placed.Overlaps(way)) << "the button misses the way in";
        Step(2);
        for (const Handle<UiRect>& part : button->GetAllInChildren<UiRect>())
            if (part->Size().x > 0 && part->Size().y > 0)
                EXPECT_FALSE(PlateBox(*join->Object()).Overlaps(BoxOf(*part)))
                    << "the way in under " << part->Object()->Name();
        const Box row = BoxOf(*plate->Get<UiRect>()), shown = PlateBox(*join->Object());
        const float middle = (shown.min.x + shown.max.x) / 2;
        EXPECT_TRUE(row.min.x <= middle && middle <= row.max.x) << "the way in stands away from its name";
        ExpectOverItsHeadOrGone(*plate, Vec2(Game_UI_MA_Manager::WorldToUi(avatar->Position())), Box{-half, half});
    }
    // With the button gone, the way in stands over the middle of the name again.
    button->SetActive(false);
    Step(2);
    const Box row = BoxOf(*plate->Get<UiRect>()), shown = PlateBox(*join->Object());
    EXPECT_NEAR((shown.min.x + shown.max.x) / 2, (row.min.x + row.max.x) / 2, unit);
    SyncData_MultiPlay::m_alchemyList.Remove(2);
    SyncData_MultiPlay::m_charaList.Remove(2);
}

// A host beside a button of the HUD that reaches a little over the left end of its short name and far over the way into
// its synthesis: the name steps aside, clear of the button and still over its head, where kept to the way in too it
// went out of the picture with it.
TEST_F(OverHead, AHostsNameStepsAsideWhereItsWayInCannotGoWithIt) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const auto chara = MakeRef<MultiPlay_CharaData>(2, 1);
    SyncData_MultiPlay::m_charaList[2] = chara;
    SyncData_MultiPlay::m_alchemyList[2] = MakeRef<MultiPlay_AlchemyData>(2);
    const Handle<SceneObject> avatar = SceneObject::Create("Host");
    avatar->SetPosition({-4, 0, 0});
    const Handle<SceneObject> plate = m_icons->SetObj(true, avatar, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    ASSERT_TRUE(plate);
    plate->Get<Game_UI_MA_PlayerInfo>()->SetPlayer("ミナ", Color::FromRgb(0xff8040));
    const Handle<Game_UI_MA_MultiAlterButton> join =
        plate->GetInChildren<Game_UI_MA_MultiAlterButton>(Inactive::Include);
    ASSERT_TRUE(join);
    join->SetEnable(chara);
    Step(15);
    ASSERT_TRUE(join->Object()->IsActiveInHierarchy());
    const Box name = BoxOf(*plate->Get<UiRect>());
    const Box way = PlateBox(*join->Object());
    ASSERT_LT(way.min.x, name.min.x - 20 * UiRoot::Scale()) << "the way in is no wider than the name";

    // The button's right edge a few units into the name's left end, its middle at the name's.
    const Handle<SceneObject> button = Spawn("use: kit/MenuButton", Game_UI_MA_Manager::GetInst()->Object());
    Step();
    const Box drawn = PlateBox(*button);
    const float unit = UiRoot::Scale();
    const Vec2 by(name.min.x + 4 * unit - drawn.max.x, (name.min.y + name.max.y - drawn.min.y - drawn.max.y) / 2);
    button->SetPosition(button->Position() + Vec3(by, 0));
    Step(2);
    const Box row = BoxOf(*plate->Get<UiRect>()), screen{-half, half};
    EXPECT_TRUE(screen.Contains(row)) << "the name went out of the picture, to " << row.min.x << ", " << row.min.y;
    for (const Handle<UiRect>& part : button->GetAllInChildren<UiRect>())
        if (part->Size().x > 0 && part->Size().y > 0)
            EXPECT_FALSE(row.Overlaps(BoxOf(*part))) << "the name under " << part->Object()->Name();
    ExpectOverItsHeadOrGone(*plate, Vec2(Game_UI_MA_Manager::WorldToUi(avatar->Position())), Box{-half, half});
    SyncData_MultiPlay::m_alchemyList.Remove(2);
    SyncData_MultiPlay::m_charaList.Remove(2);
}

// An enemy's plate made after a host's, or pushed up onto it, would cover the way into the synthesis.
TEST_F(OverHead, AHostsPlateStandsInFrontOfTheEnemiesPlatesWhileItsJoinButtonShows) {
    const auto chara = MakeRef<MultiPlay_CharaData>(2, 1);
    SyncData_MultiPlay::m_charaList[2] = chara;
    const Handle<SceneObject> plate =
        m_icons->SetObj(true, SceneObject::Create("Chara"), eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    const Handle<SceneObject> enemy =
        m_icons->SetObj(true, SceneObject::Create("Enemy"), eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
    const Handle<Game_UI_MA_MultiAlterButton> button =
        plate->GetInChildren<Game_UI_MA_MultiAlterButton>(Inactive::Include);
    ASSERT_TRUE(button);
    button->SetEnable(chara);
    Step();
    EXPECT_LT(plate->SiblingIndex(), enemy->SiblingIndex()) << "no synthesis: made first, drawn first";

    SyncData_MultiPlay::m_alchemyList[2] = MakeRef<MultiPlay_AlchemyData>(2);
    button->SetEnable(chara);
    Step();
    EXPECT_GT(plate->SiblingIndex(), enemy->SiblingIndex());
    SyncData_MultiPlay::m_alchemyList.Remove(2);
    SyncData_MultiPlay::m_charaList.Remove(2);
}

// A friend who stands just behind a host, whose way into its synthesis stands above the host's name: the friend's name
// is lifted over the way in as over the host's name, rather than lie under it.
TEST_F(OverHead, AFriendsNameBehindAHostStandsOverTheHostsWayIn) {
    const auto chara = MakeRef<MultiPlay_CharaData>(2, 1);
    SyncData_MultiPlay::m_charaList[2] = chara;
    SyncData_MultiPlay::m_alchemyList[2] = MakeRef<MultiPlay_AlchemyData>(2);
    const Handle<SceneObject> host = SceneObject::Create("Host"), friendBehind = SceneObject::Create("Friend");
    friendBehind->SetPosition({0.02f, 0.05f, 0});
    const Handle<SceneObject> plate = m_icons->SetObj(true, host, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    const Handle<SceneObject> other =
        m_icons->SetObj(true, friendBehind, eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    ASSERT_TRUE(plate && other);
    plate->Get<Game_UI_MA_PlayerInfo>()->SetPlayer("ムース", Color::FromRgb(0xff8040));
    other->Get<Game_UI_MA_PlayerInfo>()->SetPlayer("パオル", Color::FromRgb(0x80ff40));
    const Handle<Game_UI_MA_MultiAlterButton> join =
        plate->GetInChildren<Game_UI_MA_MultiAlterButton>(Inactive::Include);
    ASSERT_TRUE(join);
    join->SetEnable(chara);
    Step(15);
    ASSERT_TRUE(join->Object()->IsActiveInHierarchy());
    const Box way = PlateBox(*join->Object()), name = BoxOf(*other->Get<UiRect>());
    EXPECT_FALSE(way.Overlaps(name)) << "the friend's name, " << name.min.y << " to " << name.max.y
                                     << ", lies under the way in, " << way.min.y << " to " << way.max.y;
    EXPECT_GT(name.min.y, way.max.y) << "the friend's name is not over the way in";
    // Once the synthesis ends, the name comes down over the host's name again.
    SyncData_MultiPlay::m_alchemyList.Remove(2);
    join->SetEnable(chara);
    Step(2);
    EXPECT_LT(BoxOf(*other->Get<UiRect>()).min.y, way.max.y);
    SyncData_MultiPlay::m_charaList.Remove(2);
}
TEST_F(OverHead, PlatesNameThePlayerAndItsPartysAilmentsOnceEach) {
    SetTable(MasterData::AbnormalState, "[{id: 1, icon: state_sleep}, {id: 2, icon: state_poison}]");
    MultiPlay_CharaData chara(2, 1);
    for (int i = 0; i < 2; ++i) {
        const Ref<MultiPlay_CharaMemberData> member = MakeRef<MultiPlay_CharaMemberData>();
        member->SetState(2, 3);
        if (i == 1) member->SetState(1, 2);
        chara.MemberList[i] = member;
    }
    EXPECT_EQ(Game_UI_MA_PlayerInfo::AbnormalStatesOf(chara), (List<int>{2, 1})) << "in the members' order";

    const Handle<Game_UI_MA_PlayerInfo> plate =
        m_icons->SetObj(true, SceneObject::Create("Chara"), eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo)
            ->Get<Game_UI_MA_PlayerInfo>();
    plate->SetPlayer("[ff0000]ながいながいなまえのぼうけんしゃ", Color::FromRgb(0xffd800));
    const Handle<Label> name = plate->m_scrLabelArray[0];
    EXPECT_EQ(name->text, "[ff0000]ながいな") << "a peer's name is cut, and its markup shown as it is";
    EXPECT_FALSE(name->markup);
    EXPECT_EQ(name->color, Color::FromRgb(0xffd800));
    plate->SetAbnormalState(chara);
    Step();
    EXPECT_EQ(plate->Object()->GetAllInChildren<AbnormalStateIcon>().Count(), 2);

    const Handle<Game_UI_MA_EnemyInfo> enemy =
        m_icons->SetObj(true, SceneObject::Create("Enemy"), eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo)
            ->Get<Game_UI_MA_EnemyInfo>();
    enemy->SetEnemy("ぷるりん", 12, true, EElement{});
    EXPECT_EQ(enemy->m_scrLabelArray[0]->text, "Lv12");
    EXPECT_TRUE(enemy->m_sBossMark->Object()->IsActive());
    enemy->ChangeColor(Color::FromRgb(0xff6060));
    EXPECT_EQ(enemy->m_scrLabelArray[1]->color, Color::FromRgb(0xff6060));
    enemy->SetLabelText(Game_UI_MA_EnemyInfo::eLabel::EnumMax, "x");

    // The weak element, the level and the name stand in a row whose middle lies over the enemy, for a short name and
    // a long one, so that a plate near the screen's edge reaches no further towards it than its half.
    const Handle<SceneObject> row = enemy->m_scrLabelArray[1]->Object()->Parent();
    for (const char* name : {"ぷるりん", "おおきなぷるりんのおやぶん"}) {
        enemy->SetEnemy(name, 12, false, EElement::eFIRE);
        Step();
        const Rect bounds = WidgetBounds(enemy->Object(), row);
        EXPECT_NEAR(bounds.Center().x, 0, 1) << name;
        EXPECT_GT(bounds.Size().x, enemy->m_scrLabelArray[1]->Size().x + enemy->m_scrLabelArray[0]->Size().x) << name;
    }
}

// Up to nine ailments show one by one, each only with its row of the table; more show as one sign for them all.
TEST_F(OverHead, APlateShowsNineAilmentsAtMostAndOneSignForMore) {
    std::string rows;
    for (int id = 1; id <= 10; ++id) rows += fmt::format("{}{{id: {}, icon: state_{}}}", id > 1 ? ", " : "", id, id);
    SetTable(MasterData::AbnormalState, "[" + rows + "]");
    const Handle<SceneObject> plate =
        m_icons->SetObj(true, SceneObject::Create("Chara"), eOverHeadPos::CharaInfo, eOverHeadIcon::PlayerInfo);
    const Handle<AbnormalStateIconList> icons = plate->GetInChildren<AbnormalStateIconList>();
    ASSERT_TRUE(icons);
    const auto shown = [&] {
        return icons->Object()->GetAllInChildren<AbnormalStateIcon>().FindAll(
            [](const Handle<AbnormalStateIcon>& icon) { return icon->Object()->IsActive(); });
    };
    const Handle<SceneObject> all = plate->FindDescendant("All");
    ASSERT_TRUE(all);
    icons->MakeObject({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(shown().Count(), 9);
    EXPECT_FALSE(all->IsActive());
    icons->MakeObject({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(shown().Count(), 0);
    EXPECT_TRUE(all->IsActive());
    icons->MakeObject({2, 11});
    ASSERT_EQ(shown().Count(), 1) << "an ailment the table lacks";
    EXPECT_EQ(shown()[0]->Object()->GetInChildren<Sprite>(Inactive::Include)->sprite, "state_2");
}

class InfoBars : public GameUiTest {
protected:
    void SetUp() override {
        m_bars = Spawn(
                     "{use: kit/Screen, children: [{name: Players, CharaInfoBarManager: "
                     "{m_scrTable: Table, m_goBarPrefab: '@UI/Field/CharaInfoBar'}, children: "
                     "[{name: Table, Grid: {axis: Horizontal, cellSize: [256, 130]}}]}]}")
                     ->FindDescendant("Players")
                     ->Get<CharaInfoBarManager>();
    }

    Ref<MultiPlay_CharaData> Player(int id, int members) {
        const Ref<MultiPlay_CharaData> chara = MakeRef<MultiPlay_CharaData>(id, 1);
        chara->SetName(fmt::format("P{}", id));
        for (int i = 0; i < members; ++i) {
            const Ref<MultiPlay_CharaMemberData> member = MakeRef<MultiPlay_CharaMemberData>();
            member->SetCharaID(100 + i);
            member->SetHPMax(100);
            member->SetHP(50 + i);
            chara->MemberList[i] = member;
        }
        chara->SetLeaderDF(100);
        return chara;
    }

    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const Handle<SceneObject>& bar : m_bars->m_scrTable->Items()) names.push_back(bar->Name());
        return names;
    }

    static int BaseHeight(Handle<CharaInfoBar> bar) {
        return static_cast<int>(bar->GetSprite(CharaInfoBar::eSprite::Base)->size.y);
    }

    Handle<CharaInfoBarManager> m_bars;
    OrderedMap<int, Ref<MultiPlay_CharaData>> m_room;
};

TEST_F(InfoBars, OneBarForEachActivePlayerByNumberWhateverTheirOrderOfJoining) {
    for (const int id : {3, 1, 2}) m_room[id] = Player(id, 3);
    m_bars->UpdateList(m_room);
    EXPECT_EQ(Order(), (std::vector<std::string>{"00000001", "00000002", "00000003"}));
    EXPECT_EQ(m_bars->Bar(2)->m_scrLabelAry[1]->text, "ブロックユーザー") << "until the field has the friend list";
    EXPECT_NEAR(m_bars->Bar(2)->m_scrHpSlider->Value(), 0.5f, 1e-6) << "the leader's HP";
    EXPECT_EQ(BaseHeight(m_bars->Bar(1)), 70) << "the party is not introduced yet";
    EXPECT_EQ(m_bars->Bar(1)->Object()->GetAllInChildren<CharaInfoBarSubHP>().Count(), 0);

    // A leaver's bar goes in the next refresh.
    (*m_room.Find(3))->SetIsLeaving(true);
    m_bars->UpdateList(m_room);
    Step();
    EXPECT_EQ(m_bars->BarCount(), 2);
    EXPECT_EQ(Order(), (std::vector<std::string>{"00000001", "00000002"}));
}

TEST_F(InfoBars, ThePlayersOwnBarComesFirstWhateverItsNumber) {
    SyncData_MultiPlay::m_playerID = 3;
    for (const int id : {2, 3, 1}) m_room[id] = Player(id, 1);
    m_bars->UpdateList(m_room);
    EXPECT_EQ(Order(), (std::vector<std::string>{"00000000", "00000001", "00000002"}));
    SyncData_MultiPlay::m_playerID = 0;
}

TEST_F(InfoBars, GrowWithTheMembersOnceThePartyIsIntroduced) {
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, true);
    for (const auto& [id, members] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 4}, {4, 0}})
        m_room[id] = Player(id, members);
    m_bars->UpdateList(m_room);
    EXPECT_EQ(BaseHeight(m_bars->Bar(1)), 70);
    EXPECT_EQ(BaseHeight(m_bars->Bar(2)), 86);
    EXPECT_EQ(BaseHeight(m_bars->Bar(3)), 120);
    EXPECT_EQ(BaseHeight(m_bars->Bar(4)), 70) << "no members";
    const auto subs = m_bars->Bar(3)->Object()->GetAllInChildren<CharaInfoBarSubHP>();
    ASSERT_EQ(subs.Count(), 3) << "all but the leader";
    std::vector<float> shares;
    for (const Handle<CharaInfoBarSubHP>& sub : subs) shares.push_back(sub->m_scrHpSlider->Value());
    std::ranges::sort(shares);
    ASSERT_EQ(shares.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(shares[i], 0.51f + 0.01f * i, 1e-6) << "each member's own HP";
}

// A peer's record may claim any level: the level keeps its place before the name, smaller if it must, and never runs
// into the name.
TEST_F(InfoBars, ALevelOfManyDigitsStaysClearOfTheName) {
    m_room[1] = Player(1, 1);
    m_room[1]->MemberList[0]->SetLevel(9999);
    m_bars->UpdateList(m_room);
    Step();
    const Handle<CharaInfoBar> bar = m_bars->Bar(1);
    const Handle<Label> level = bar->m_scrLabelAry[static_cast<int>(CharaInfoBar::eLabel::Level)];
    const Handle<Label> name = bar->m_scrLabelAry[static_cast<int>(CharaInfoBar::eLabel::Name)];
    EXPECT_EQ(level->text, "Lv9999");
    EXPECT_LE(level->TextSize().x, level->Width() + 0.5f) << "drawn within its place";
    EXPECT_FALSE(BoxOf(*level).Overlaps(BoxOf(*name))) << level->text << " over " << name->text;
}

// The master changes without a word in anyone's record, as when the old master fell silent and the room handed
// the role on: the crown follows the room all the same.
TEST_F(InfoBars, TheCrownFollowsTheRoomsMasterThoughNoRecordChanged) {
    for (const int id : {1, 2}) {
        m_room[id] = Player(id, 1);
        m_room[id]->ClearUpdateSyncData();
    }
    const auto crowned = [&](int id) {
        return m_bars->Bar(id)->GetSprite(CharaInfoBar::eSprite::HostIcon)->Object()->IsActive();
    };
    m_bars->UpdateList(m_room);
    EXPECT_FALSE(crowned(1));
    EXPECT_FALSE(crowned(2));

    // Offline, this client is the room's one player and its master, actor 1.
    ASSERT_TRUE(RoomClient::SetOffline(true));
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("crowns", {}));
    ASSERT_TRUE(StepUntil([] { return RoomClient::IsInRoom(); }));
    ASSERT_EQ(RoomClient::MasterActorNumber(), 1);
    m_bars->UpdateList(m_room);
    EXPECT_TRUE(crowned(1));
    EXPECT_FALSE(crowned(2));

    ASSERT_TRUE(RoomClient::LeaveRoom());
    ASSERT_TRUE(StepUntil([] { return !RoomClient::IsInRoom(); }));
    m_bars->UpdateList(m_room);
    EXPECT_FALSE(crowned(1)) << "a room that is left has no master";
    RoomClient::Disconnect();
}

// A synthesis is a record of its own, so starting or ending one leaves the host's record as it was: the bar's join
// button follows the synthesis all the same.
TEST_F(InfoBars, TheJoinButtonFollowsTheHostsSynthesisThoughNoRecordChanged) {
    for (const int id : {1, 2}) {
        m_room[id] = Player(id, 1);
        m_room[id]->ClearUpdateSyncData();
    }
    SyncData_MultiPlay::m_charaList[2] = m_room[2];
    const auto joinable = [&](int id) {
        return m_bars->Bar(id)->m_scrButtonAry[static_cast<int>(CharaInfoBar::eButton::Alter)]->Object()->IsActive();
    };
    m_bars->UpdateList(m_room);
    EXPECT_FALSE(joinable(2));

    const auto alchemy = MakeRef<MultiPlay_AlchemyData>(2);
    SyncData_MultiPlay::m_alchemyList[2] = alchemy;
    m_bars->UpdateList(m_room);
    EXPECT_TRUE(joinable(2)) << "the host has begun";
    EXPECT_FALSE(joinable(1));

    alchemy->SetIsCancel(true);
    m_bars->UpdateList(m_room);
    EXPECT_FALSE(joinable(2)) << "the host has given it up";
    SyncData_MultiPlay::m_alchemyList.Remove(2);
    SyncData_MultiPlay::m_charaList.Remove(2);
}

TEST_F(InfoBars, APlayerInADungeonAlternatesWithItsNameAndFloor) {
    MasterData::DungeonInfo = Record<MasterDungeonInfo>(
        "{List: [{iDungeonId: 7, iAreaNameId: 5}, "
        "{iDungeonId: 8, iAreaNameId: 5}]}");
    MasterData::FieldName = Record<MasterFieldName>("{List: [{iAreaNameId: 5, strAreaName: 古井戸}]}");
    MasterData::MapInfo = Record<MasterMapInfo>("{List: [{iAreaID: 9, iStageID: 1, iDungeonID: 8, bParts: true}]}");
    const Ref<MultiPlay_CharaData> deep = Player(1, 1);
    deep->SetDungeonID(7);
    deep->SetDungeonDifficulty(2);
    deep->SetFloorID(3);
    const Ref<MultiPlay_CharaData> parts = Player(2, 1);
    parts->SetDungeonID(8);
    const Ref<MultiPlay_CharaData> plain = Player(3, 1);
    plain->SetDungeonID(7);
    plain->SetDungeonDifficulty(1);
    m_room[1] = deep;
    m_room[2] = parts;
    m_room[3] = plain;
    m_bars->UpdateList(m_room);
    const Handle<CharaInfoBar> bar = m_bars->Bar(1);
    EXPECT_EQ(bar->m_scrLabelAry[2]->text, "高難度\n古井戸");
    EXPECT_EQ(m_bars->Bar(3)->m_scrLabelAry[2]->text, "\n古井戸") << "the first difficulty is no harder";
    EXPECT_EQ(bar->m_scrLabelAry[3]->text, "3F");
    EXPECT_EQ(m_bars->Bar(2)->m_scrLabelAry[2]->text, "") << "a parts dungeon names nothing";

    const auto shows = [](Handle<CharaInfoBar> shown, int display) { return shown->m_goDispAry[display]->IsActive(); };
    EXPECT_TRUE(shows(bar, 0));
    StepSeconds(2.6f);
    EXPECT_TRUE(shows(bar, 1)) << "after 2.5 s the dungeon";
    EXPECT_TRUE(shows(m_bars->Bar(2), 0)) << "a parts dungeon stays on the character";
    StepSeconds(1.6f);
    EXPECT_TRUE(shows(bar, 0)) << "after 1.5 s the character again";

    // In place of the bars, the dungeon's words read at least as large as the player's name beside them, and stand in
    // the middle of the plate, also where it keeps the height of a party of four.
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, true);
    const Ref<MultiPlay_CharaData> four = Player(4, 4);
    four->SetDungeonID(7);
    four->SetFloorID(2);
    m_room[4] = four;
    m_bars->UpdateList(m_room);
    Step();
    for (const int id : {1, 4}) {
        const Handle<CharaInfoBar> shown = m_bars->Bar(id);
        const auto label = [&](const char* path) { return shown->Object()->FindChild(path)->Get<Label>(); };
        const Box plate = BoxOf(*shown->GetSprite(CharaInfoBar::eSprite::Base)->Object()->Get<UiRect>());
        for (const char* path : {"Dungeon/Name", "Dungeon/Floor"}) {
            EXPECT_GE(label(path)->fontSize, label("Chara/Name")->fontSize) << path;
            const Box words = BoxOf(*label(path)->Object()->Get<UiRect>());
            EXPECT_TRUE(plate.Contains(words)) << id << " " << path;
            const float middle = (plate.min.y + plate.max.y) / 2;
            EXPECT_NEAR((words.min.y + words.max.y) / 2, middle, (plate.max.y - plate.min.y) / 10)
                << id << " " << path << ": off the plate's middle";
        }
    }
}

}  // namespace
