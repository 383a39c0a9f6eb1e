// The rules of chat that need no room: where a balloon may sit, what it shows, the lookups of the chat table, and
// when the log keeps the view where the player scrolled it.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>

#include "engine/scene/resources.h"
#include "engine/widgets/sprite.h"

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_texts.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/core/util/ui_define.h"
#include "game/hud/game_ui_chat_baloon.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_chat_screen_manager.h"
#include "game/hud/game_ui_chat_window_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "support/game_fixture.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

using PosCaluc = Game_UI_Chat_Screen_PosCaluc;
using Arrow = PosCaluc::eBaloonArrow;
using Offset = PosCaluc::eOffset;

struct Placement {
    const char* what;
    Vec3 speaker;
    Offset offset;
    Vec2 size;
    std::vector<PosCaluc::Area> areas;
    Vec3 at;
    Arrow arrow;
};

TEST(ChatBalloonPlacement, TakesTheFirstSideThatFitsOrElseTheSmallestShift) {
    const PosCaluc::Area screen{{0, 0}, {1000, 600}};
    const Placement cases[] = {
        {"above a speaker in the middle", {0, 0, 0}, Offset::Field, {100, 60}, {screen}, {0, 50, 0}, Arrow::Down},
        // Down would need 70 down; the right side fits as it is.
        {"near the top, to the left of the speaker",
         {0, 260, 0},
         Offset::Field,
         {100, 60},
         {screen},
         {-50, 260, 0},
         Arrow::Right},
        // Down needs (40, -100), Right (140, -20), Left only (0, -20), of which the body takes 6 along the tail.
        {"at the top left corner, the shift that is smallest",
         {-490, 290, 0},
         Offset::Field,
         {100, 60},
         {screen},
         {-440, 276, 0},
         Arrow::Left},
        {"in battle, the battle's offsets", {0, 0, 0}, Offset::Battle, {100, 60}, {screen}, {0, 175, 0}, Arrow::Down},
        {"without an offset, at the point", {10, 20, 0}, Offset::None, {100, 60}, {screen}, {10, 20, 0}, Arrow::Down},
        {"the first rectangle that holds it wins",
         {0, 0, 0},
         Offset::Field,
         {100, 60},
         {{{0, 100}, {400, 400}}, screen},
         {0, 50, 0},
         Arrow::Down},
        {"equal shifts keep the rectangle met first",
         {0, -400, 0},
         Offset::None,
         {100, 60},
         {{{-100, 0}, {400, 400}}, {{100, 0}, {400, 400}}},
         {0, -200, 0},
         Arrow::Down},
        // Equal shifts from two rectangles that would put the balloon in different places.
        {"equal shifts to either side keep the rectangle met first",
         {0, -400, 0},
         Offset::None,
         {100, 60},
         {{{-300, 0}, {400, 400}}, {{300, 0}, {400, 400}}},
         {-124, -200, 0},
         Arrow::Down},
        // At the top edge only the side below the speaker holds the balloon as it is.
        {"at the top edge, below the speaker", {0, 300, 0}, Offset::Field, {100, 60}, {screen}, {0, 150, 0}, Arrow::Up},
        {"in battle near the top, to the left and above",
         {0, 150, 0},
         Offset::Battle,
         {100, 60},
         {screen},
         {-100, 225, 0},
         Arrow::Right},
        {"in battle at the top edge, below", {0, 300, 0}, Offset::Battle, {100, 60}, {screen}, {0, 100, 0}, Arrow::Up},
        {"no rectangle large enough: the origin, no arrow",
         {30, 30, 0},
         Offset::Field,
         {300, 300},
         {{{0, 0}, {200, 200}}},
         {0, 0, 0},
         Arrow::EnumMax},
    };
    for (const Placement& c : cases) {
        const PosCaluc::BaloonPos place = PosCaluc::Search(c.speaker, c.offset, c.size, c.areas);
        EXPECT_EQ(place.v3Pos, c.at) << c.what;
        EXPECT_EQ(place.eArrow, c.arrow) << c.what;
    }
}

// The field's rectangles of the chat layer, where the room over a standing avatar's head is a little short of a line's
// full rise: the line still stands over its speaker, its tail lowered to the head, and not beside it over the
// neighbour; a stamp, far too tall for that room, stands beside.
TEST(ChatBalloonPlacement, InTheFieldALineStandsOverItsSpeakerWhereItIsOnlyLowered) {
    const std::vector<PosCaluc::Area> field{
        {{-92.5f, 69}, {695, 178}}, {{-345, -10}, {190, 320}}, {{308, -76}, {156, 188}}};
    const Vec2 line{200, 97};
    const Vec2 stamp{170, 170};
    const Placement cases[] = {
        {"a speaker in the middle", {0, 32, 0}, Offset::Field, line, field, {0, 61, 0}, Arrow::Down},
        {"its neighbour a step to the right", {60, 32, 0}, Offset::Field, line, field, {60, 61, 0}, Arrow::Down},
        {"a head right under the room's top", {0, 61, 0}, Offset::Field, line, field, {0, 61, 0}, Arrow::Down},
        // Lowered further, the tail would lie under the head.
        {"a head above that, beside", {0, 70, 0}, Offset::Field, line, field, {-50, 70, 0}, Arrow::Right},
        // Its body rises along the tail's edge, the tail at the speaker.
        {"a stamp, beside", {0, 32, 0}, Offset::Field, stamp, field, {-50, 32, 0}, Arrow::Right},
    };
    for (const Placement& c : cases) {
        const PosCaluc::BaloonPos place = PosCaluc::Search(c.speaker, c.offset, c.size, c.areas);
        EXPECT_EQ(place.v3Pos, c.at) << c.what;
        EXPECT_EQ(place.eArrow, c.arrow) << c.what;
    }
}

// A speaker far up the view, whose head lies too near the news ticker for a line over it: the line stands beside the
// speaker on the side where no other player's head is, the local player's own neither, rather than over the friend
// who stands next to it; only where every place covers a head does the smallest shift win as before. Over its
// speaker's head a line stands whoever stands behind.
TEST(ChatBalloonPlacement, InTheFieldALineBesideItsSpeakerKeepsOffTheOthersHeads) {
    const std::vector<PosCaluc::Area> field{
        {{-92.5f, 69}, {695, 178}}, {{-345, -10}, {190, 320}}, {{308, -76}, {156, 188}}};
    const Vec2 line{335, 95};
    const Vec3 speaker{-121, 108, 0};
    const std::vector<Vec2> friendAndOwn{{49, 110}, {1, 22}};
    const struct {
        const char* what;
        Vec3 speaker;
        std::vector<Vec2> others;
        Vec3 at;
        Arrow arrow;
    } cases[] = {
        {"nobody beside", speaker, {}, {-80, 108, 0}, Arrow::Left},
        {"a friend at the right", speaker, friendAndOwn, {-105, 108, 0}, Arrow::Right},
        {"heads on both sides", speaker, {{49, 110}, {-200, 110}, {-122, 40}}, {-80, 108, 0}, Arrow::Left},
        {"a friend behind a speaker in the middle", {0, 32, 0}, {{0, 100}}, {0, 63, 0}, Arrow::Down},
    };
    for (const auto& c : cases) {
        const PosCaluc::BaloonPos place = PosCaluc::Search(c.speaker, Offset::Field, line, field, c.others);
        EXPECT_EQ(place.v3Pos, c.at) << c.what;
        EXPECT_EQ(place.eArrow, c.arrow) << c.what;
    }
}

// A friend who stands just behind the speaker, whose name lies where the line over the speaker's head would: the line
// stands beside the speaker, off the name, where it was drawn over it; only where no place beside or under fits does
// it stand over the head as before.
TEST(ChatBalloonPlacement, InTheFieldALineKeepsOffTheOthersNames) {
    const std::vector<PosCaluc::Area> field{
        {{-92.5f, 69}, {695, 178}}, {{-345, -10}, {190, 320}}, {{308, -76}, {156, 188}}};
    const Vec2 line{200, 60};
    const Vec3 speaker{-40, 20, 0};
    const Rect behind = Rect::FromCorners({-95, 100}, {15, 124});
    const struct {
        const char* what;
        std::vector<Rect> names;
        Arrow arrow;
    } cases[] = {
        {"no name near", {}, Arrow::Down},
        {"a name far off", {Rect::FromCorners({300, -200}, {400, -180})}, Arrow::Down},
        {"a name behind the speaker", {behind}, Arrow::Right},
        {"names all round", {behind, Rect::FromCorners({-400, -160}, {300, 40})}, Arrow::Down},
    };
    for (const auto& c : cases) {
        const PosCaluc::BaloonPos place = PosCaluc::Search(speaker, Offset::Field, line, field, {}, {}, c.names);
        EXPECT_EQ(place.eArrow, c.arrow) << c.what;
        if (c.names.size() != 1) continue;
        const Vec3 at = place.v3Pos + place.v3Slide;
        const Rect body = place.eArrow == Arrow::Right
                              ? Rect::FromCorners({at.x - line.x, at.y - line.y / 2}, {at.x, at.y + line.y / 2})
                              : Rect::FromCorners({at.x - line.x / 2, at.y}, {at.x + line.x / 2, at.y + line.y});
        const Rect& name = c.names.front();
        EXPECT_FALSE(name.x < body.Max().x && body.x < name.Max().x && name.y < body.Max().y && body.y < name.Max().y)
            << c.what << ": the line lies on the name";
    }
}

// A speaker near the screen's right side, where a line over the head has to give way to the left and a friend stands
// to the left: the line's body moves along its tail's edge and the tail stays at the speaker's head, where the whole
// line moved and stood over the friend, its tail at the ground between them.
TEST(ChatBalloonPlacement, ALineNearTheScreensSideKeepsItsTailAtItsSpeaker) {
    const std::vector<PosCaluc::Area> field{
        {{-92.5f, 69}, {695, 178}}, {{-345, -10}, {190, 320}}, {{308, -76}, {156, 188}}};
    const Vec2 line{335, 95};
    const struct {
        const char* what;
        Vec3 speaker;
        Vec3 at;
        float slide;
    } cases[] = {
        {"near the right side", {220, 30, 0}, {220, 63, 0}, -132.5f},
        {"near the left side", {-400, 30, 0}, {-400, 63, 0}, 127.5f},
        {"in the middle", {0, 0, 0}, {0, 50, 0}, 0},
    };
    for (const auto& c : cases) {
        const PosCaluc::BaloonPos place =
            PosCaluc::Search(c.speaker, Offset::Field, line, field, {{c.speaker.x - 120, c.speaker.y + 5}});
        EXPECT_EQ(place.eArrow, Arrow::Down) << c.what;
        EXPECT_EQ(place.v3Pos, c.at) << c.what << ": the tail at " << place.v3Pos.x << ", " << place.v3Pos.y;
        EXPECT_EQ(place.v3Slide, Vec3(c.slide, 0, 0)) << c.what;
        // The body, beside the tail and slid along its edge, lies inside the room at the top.
        const float left = place.v3Pos.x + place.v3Slide.x - line.x / 2, right = left + line.x;
        EXPECT_GE(left, -440) << c.what;
        EXPECT_LE(right, 255) << c.what;
    }
}

// A speaker far up the view, whose head stands above the room for lines at the top of the screen: the line hangs
// under the speaker, from just below the feet, where from the full drop under the head it hung far below a speaker so
// small on the screen, over whoever stood there. A speaker near the camera, tall on the screen, keeps that drop.
TEST(ChatBalloonPlacement, ALineUnderAFarSpeakerHangsFromItsFeet) {
    const std::vector<PosCaluc::Area> field{
        {{-92.5f, 69}, {695, 178}}, {{-345, -10}, {190, 320}}, {{308, -76}, {156, 188}}};
    const Vec2 line{200, 97};
    const Vec3 head{190, 240, 0};
    const struct {
        const char* what;
        std::optional<float> feet;
        Vec3 at;
    } cases[] = {
        {"a far speaker, 60 tall", 180.0f, {190, 158, 0}},
        {"a near speaker, 180 tall", 60.0f, {190, 90, 0}},
        {"feet not known", std::nullopt, {190, 90, 0}},
    };
    for (const auto& c : cases) {
        const PosCaluc::BaloonPos place = PosCaluc::Search(head, Offset::Field, line, field, {}, c.feet);
        EXPECT_EQ(place.eArrow, Arrow::Up) << c.what;
        EXPECT_EQ(place.v3Pos, c.at) << c.what << ": the tail at " << place.v3Pos.x << ", " << place.v3Pos.y;
    }
}

class ChatBalloonAreas : public GameUiTest {};

// Two players in the field as the chat's own layer lays it out: a friend who stands nearer the camera, lower on the
// screen than the avatar, has the line over the friend's own head, not beside the avatar with its tail at the avatar.
TEST_F(ChatBalloonAreas, AFriendInFrontOfTheAvatarSpeaksOverTheirOwnHead) {
    const Handle<SceneObject> chat = Resources::Instantiate("UI/Chat/Chat");
    ASSERT_TRUE(chat);
    const auto areas = chat->FindChild("Screen/Layer/Areas")->Get<PosCaluc>();
    ASSERT_TRUE(areas);
    const Vec2 line{335, 95};
    const Vec2 avatar{0, 40};
    const struct {
        const char* what;
        Vec3 head;
    } cases[] = {
        {"a friend in front of the avatar", {-25, -190, 0}},
        {"a friend in front, a little to the right", {60, -150, 0}},
        {"a friend at the foot of the screen", {-100, -240, 0}},
    };
    for (const auto& c : cases) {
        const PosCaluc::BaloonPos place =
            areas->GetInsidePos(c.head, Game_UI_Chat_Manager::eMode::Field, Offset::Field, line, {avatar});
        EXPECT_EQ(place.eArrow, Arrow::Down) << c.what;
        EXPECT_EQ(place.v3Pos.x, c.head.x) << c.what << ": the tail over the speaker's head";
        EXPECT_GT(place.v3Pos.y, c.head.y) << c.what;
        EXPECT_LE(place.v3Pos.y, c.head.y + 50) << c.what;
    }
    // The avatar's own line still stands over the avatar.
    const PosCaluc::BaloonPos own =
        areas->GetInsidePos(Vec3(avatar, 0), Game_UI_Chat_Manager::eMode::Field, Offset::Field, line, {{-25, -190}});
    EXPECT_EQ(own.eArrow, Arrow::Down);
    EXPECT_EQ(own.v3Pos.x, avatar.x);
    DestroyImmediate(chat);
}

// In a battle a line stands over its speaker's body only while the local player fights in that same battle and the
// speaker's body is on its stage; a friend who is still joining, whose body is not there yet, and a speaker in another
// battle have their lines stacked with their names.
class ChatBattleSpeaker : public GameTest {
protected:
    ~ChatBattleSpeaker() override {
        SyncData_MultiPlay::m_battleList.Clear();
        SyncData_MultiPlay::m_charaList.Clear();
    }
    // A battle of these players, each with one member, whose body is on the local stage or not.
    static void Battle(int key, const std::vector<std::pair<int, bool>>& players) {
        const auto battle = MakeRef<MultiPlay_BattleData>(key);
        for (const auto& [id, onStage] : players) {
            if (!SyncData_MultiPlay::m_charaList.Contains(id))
                SyncData_MultiPlay::m_charaList[id] = MakeRef<MultiPlay_CharaData>(id, 1);
            battle->CharaList[id] = MakeRef<MultiPlay_BattleCharaData>(id);
            const auto member = MakeRef<MultiPlay_BattleMemberData>(0, id, 0);
            if (onStage) {
                member->BattleCharaData = MakeRef<BattleCharaData>();
                member->BattleCharaData->targetObj = SceneObject::Create(fmt::format("Body{}", id));
            }
            battle->AddMember(member);
        }
        SyncData_MultiPlay::m_battleList[key] = battle;
    }
};

TEST_F(ChatBattleSpeaker, ALineStandsOverTheSpeakersBodyOnlyInTheLocalPlayersOwnBattle) {
    constexpr int kLocal = 1, kFriend = 2, kOther = 3;
    SyncData_MultiPlay::m_playerID = kLocal;
    const struct {
        const char* what;
        std::vector<std::pair<int, bool>> first, second;
        bool over;
    } cases[] = {
        {"together, the friend's body on the stage", {{kLocal, true}, {kFriend, true}}, {}, true},
        {"together, the friend still joining", {{kLocal, true}, {kFriend, false}}, {}, false},
        {"the friend in another battle", {{kFriend, true}}, {{kLocal, true}, {kOther, true}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SyncData_MultiPlay::m_battleList.Clear();
        Battle(1, c.first);
        if (!c.second.empty()) Battle(2, c.second);
        const Ref<MultiPlay_CharaData> speaker = SyncData_MultiPlay::m_charaList[kFriend];
        Handle<SceneObject> body;
        EXPECT_NO_THROW(body = Game_UI_Chat_Screen_Manager::BattleBodyOf(speaker, kFriend));
        EXPECT_EQ(static_cast<bool>(body), c.over);
        if (body) EXPECT_EQ(body->Name(), fmt::format("Body{}", kFriend));
    }
}

TEST(ChatBalloonPlacement, ARectangleSmallerThanTheBalloonNeverHoldsIt) {
    EXPECT_EQ(PosCaluc::GetDiff({0, 0, 0}, {-40, -40}, {40, 40}, Arrow::Down, {100, 60}), Vec3(0, 0, 1));
    EXPECT_EQ(PosCaluc::GetDiff({0, 0, 0}, {-45, -40}, {45, 40}, Arrow::Left, {100, 60}), Vec3(0, 0, 1));
    EXPECT_EQ(PosCaluc::GetDiff({0, 0, 0}, {-60, -40}, {60, 40}, Arrow::Left, {100, 60}), Vec3(-40, 0, 0));
    EXPECT_EQ(PosCaluc::GetDiff({0, 0, 0}, {-60, -40}, {60, 40}, Arrow::Down, {100, 60}), Vec3(0, -20, 0));
}

// The tip of the tail may go where the body, on the side away from the tail, stays inside the rectangle.
TEST(ChatBalloonPlacement, EachSideKeepsTheBodyInsideTheRectangle) {
    const Vec2 bl{-500, -300};
    const Vec2 tr{500, 300};
    const Vec2 size{100, 60};
    const struct {
        Arrow arrow;
        Vec3 tip;
        Vec3 shift;
    } cases[] = {
        {Arrow::Up, {0, -280, 0}, {0, 40, 0}},       {Arrow::Up, {480, 299, 0}, {-30, 0, 0}},
        {Arrow::Down, {0, 280, 0}, {0, -40, 0}},     {Arrow::Down, {-470, -300, 0}, {20, 0, 0}},
        {Arrow::Right, {-450, 0, 0}, {50, 0, 0}},    {Arrow::Right, {500, -290, 0}, {0, 20, 0}},
        {Arrow::Left, {450, 290, 0}, {-50, -20, 0}}, {Arrow::Left, {-500, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosCaluc::GetDiff(c.tip, bl, tr, c.arrow, size), c.shift)
            << "arrow " << int(c.arrow) << " at " << c.tip.x << ", " << c.tip.y;
}

TEST(ChatBalloon, ShowsTwelveCharactersOfALine) {
    EXPECT_EQ(Game_UI_Chat_Chara_Baloon::DispText("あいうえおかきくけこさし"), "あいうえおかきくけこさし");
    EXPECT_EQ(Game_UI_Chat_Chara_Baloon::DispText("あいうえおかきくけこさしす"), "あいうえおかきくけこさし...");
    EXPECT_EQ(Game_UI_Chat_Chara_Baloon::DispText("[ff0000]red"), "[ff0000]red");
    EXPECT_EQ(Game_UI_Chat_Chara_Baloon::DispText("あい\nうえ\r\nお\tか"), "あい うえ  お か") << "one line";
    EXPECT_EQ(Game_UI_Chat_Chara_Baloon::DispText(std::string(200, '\n')), std::string(12, ' ') + "...");
}

class ChatBalloonColour : public GameUiTest {};

// A balloon takes the colours of its speaker's place in the room, the first place's for a speaker without one.
TEST_F(ChatBalloonColour, FollowsTheSpeakersPlaceInTheRoom) {
    constexpr int kSpeaker = 5;
    SyncData_MultiPlay::m_playerID = kSpeaker;
    SyncData_MultiPlay::m_charaList[kSpeaker] = MakeRef<MultiPlay_CharaData>(kSpeaker, 0);
    for (const auto& [place, colour] : {std::pair(2, 2), std::pair(-1, 0), std::pair(3, 3)}) {
        SyncData_MultiPlay::m_roomIndex = place;
        const auto balloon = Resources::Instantiate<Game_UI_Chat_Chara_Baloon>("UI/Chat/Balloon");
        balloon->SetChatData({.PlayerID = kSpeaker, .Type = 0, .Text = "いろ"});
        const auto sprite = [&](const char* path) { return balloon->Object()->FindChild(path)->Get<Sprite>(); };
        EXPECT_EQ(sprite("Body/Box")->color, UIDefine::asBALOON_COLOR[colour]) << "place " << place;
        EXPECT_EQ(sprite("Tails/Left")->color, UIDefine::asBALOON_COLOR[colour]) << "place " << place;
        EXPECT_EQ(sprite("Name/Mark")->color, UIDefine::asPLAYERMARK_COLOR[colour]) << "place " << place;
        DestroyImmediate(balloon->Object());
    }
    SyncData_MultiPlay::m_charaList.Clear();
}

// A stamp line shows its stamp in the box and no text; a phrase after it shows its text and puts the stamp away.
TEST_F(ChatBalloonColour, AStampShowsItsPictureAndAPhraseHidesIt) {
    const auto balloon = Resources::Instantiate<Game_UI_Chat_Chara_Baloon>("UI/Chat/Balloon");
    const Handle<Sprite> stamp = balloon->Object()->FindChild("Body/Stamp")->Get<Sprite>();
    const Handle<SceneObject> text = balloon->Object()->FindChild("Body/Text");
    struct Case {
        eChatType type;
        const char* said;
        bool stampShown;
    };
    for (const Case& line : {Case{eChatType::Stamp, "icon_stamp_004", true}, Case{eChatType::Phrase, "やあ", false},
                             Case{eChatType::Stamp, "icon_stamp_002", true}}) {
        balloon->SetChatData({.PlayerID = 0, .Type = int(line.type), .Text = line.said});
        EXPECT_EQ(stamp->Object()->IsActive(), line.stampShown) << line.said;
        EXPECT_EQ(text->IsActive(), !line.stampShown) << line.said;
        if (line.stampShown) EXPECT_EQ(stamp->sprite, line.said);
    }
    DestroyImmediate(balloon->Object());
}

TEST(ChatTable, NamesStampsWithThreeDigitsAtLeastAndKnowsTheSystemLines) {
    MasterData::Chat = Record<MasterChat>(
        "List: [{iId: 1, eTab: Useful, strMessage: よろしく}, {iId: 41, eTab: Stamp, iStampId: 5},"
        " {iId: 42, eTab: Stamp, iStampId: 1234}, {iId: 43, eTab: Stamp, iStampId: 7}]");
    EXPECT_EQ(Game_UI_Chat_Manager::GetStampSpriteName(41), "icon_stamp_005");
    EXPECT_EQ(Game_UI_Chat_Manager::GetStampSpriteName(42), "icon_stamp_1234");
    EXPECT_EQ(Game_UI_Chat_Manager::GetStampSpriteName(43), "icon_stamp_007");
    EXPECT_EQ(Game_UI_Chat_Manager::GetStampSpriteName(99), "") << "no row sends nothing";
    EXPECT_EQ(Game_UI_Chat_Manager::GetPhrase(1), "よろしく");
    EXPECT_EQ(Game_UI_Chat_Manager::GetPhrase(2), "");
    EXPECT_EQ(Game_UI_Chat_Manager::GetChatList(eChatTab::Stamp).Count(), 3);
    EXPECT_EQ(Game_UI_Chat_Manager::GetSystemMessage(0), "{0}が入室しました。");
    EXPECT_EQ(Game_UI_Chat_Manager::GetSystemMessage(6), "{0}が{1}に入りました。");
    EXPECT_EQ(Game_UI_Chat_Manager::GetSystemMessage(7), "");
    EXPECT_EQ(Game_UI_Chat_Manager::GetSystemMessage(-1), "");
    MasterData::Chat = nullptr;
}

TEST(ChatLog, KeepsTheViewOfAPlayerWhoReadsBack) {
    EXPECT_FALSE(Game_UI_Chat_Window_Log::IsReading(0, 0)) << "an empty log never";
    EXPECT_TRUE(Game_UI_Chat_Window_Log::IsReading(0.7f, 4));
    EXPECT_FALSE(Game_UI_Chat_Window_Log::IsReading(0.75f, 4));
    EXPECT_TRUE(Game_UI_Chat_Window_Log::IsReading(0.99f, 20));
    EXPECT_FALSE(Game_UI_Chat_Window_Log::IsReading(1, 20)) << "at the newest line";
}

TEST(ChatText, IsCutToWhatALineMayHold) {
    const std::string typed(10000, 'a');
    EXPECT_EQ(Game_UI_Chat_Manager::ShownText(typed).size(), size_t(Game_UI_Chat_Manager::kTextMax));
    EXPECT_EQ(Game_UI_Chat_Manager::ShownText("[ff0000]赤"), "[ff0000]赤");
    // What no player can type: control characters go, line breaks stay, and what is left is cut as typed text is.
    EXPECT_EQ(Game_UI_Chat_Manager::ShownText("a\x01\tb\r\nc\x1b[2J\x7f"), "ab\nc[2J");
    EXPECT_EQ(Game_UI_Chat_Manager::ShownText(std::string(100, '\x07') + std::string(70, 'z')),
              std::string(Game_UI_Chat_Manager::kTextMax, 'z'));
}

}  // namespace
