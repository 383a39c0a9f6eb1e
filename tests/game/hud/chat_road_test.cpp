// Chat in a room of the sandbox, with one player: a set phrase, a stamp and a typed line each go to the server, come
// back from the room and show in the log and as a balloon over the avatar. A typed line of markup and 10,000
// characters shows as it was typed, cut to what a line holds; a line the server refuses goes nowhere.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/rooms/room_link.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_root.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_skill_reserve_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/chara_info_bar_manager.h"
#include "game/hud/game_ui_chat_baloon.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_chat_screen_manager.h"
#include "game/hud/game_ui_chat_window_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/messages/social/friends.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/scripts/talk/npc_talk.h"
#include "game/social/player_detail_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/loading_manager.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/road_fixture.h"

namespace {

class ChatRoad : public RoadTest {
protected:
    void EnterSharedRoom() {
        Do("preference MapMulti 1");
        GoHome();
        Do("tap フィールドへ\nscene Field");
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst();
                return field && field->IsMoveOK() && chat && chat->IsActive() && chat->Window() &&
                       chat->Window()->Step() == Game_UI_Chat_Window_Manager::eMainStep::End;
            },
            "chat online in the field");
    }

    static Handle<Game_UI_Chat_Manager> Chat() { return Game_UI_Chat_Manager::GetInst(); }
    static Handle<Game_UI_Chat_Window_Log> Log() { return Chat()->Window()->Log(); }
    static std::string LastLogText() {
        const Handle<SceneObject> entry = Log()->Entry(Log()->Count() - 1);
        const auto player = entry->Get<Game_UI_Chat_Window_Log_Player>();
        return player && player->GetLabel(1) ? player->GetLabel(1)->text : "";
    }
    static Handle<Game_UI_Chat_Chara_Baloon> OwnBalloon() {
        return Chat()->m_scrScreen->BalloonOf(PhotonView_MultiPlay::PlayerID());
    }
};

TEST_F(ChatRoad, PhrasesStampsAndTypedLinesComeBackFromTheRoom) {
    EnterSharedRoom();
    Do("tap ChatButton\nseconds 1\ntap よろしくお願いします！");
    Game().WaitUntil([] { return Log()->Count() == 1; }, "the phrase in the log");
    EXPECT_EQ(LastLogText(), "よろしくお願いします！");
    ASSERT_TRUE(OwnBalloon());
    EXPECT_EQ(OwnBalloon()->GetLabel(0)->text, "よろしくお願いします！");
    Do("wait よろしくお願いします！");
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/chat_phrase.png", folder));

    // The stamp tab shows a button of each stamp of the chat table, its picture on it.
    Do("tap ChatButton\nseconds 1\ntap スタンプ\nseconds 0.5");
    std::vector<std::string> stamps;
    for (const Handle<Game_UI_Chat_Button_Stamp>& button : SceneObject::FindAll<Game_UI_Chat_Button_Stamp>())
        if (button->Object()->IsActiveInHierarchy()) stamps.push_back(button->m_scrSprite->sprite);
    std::ranges::sort(stamps);
    EXPECT_EQ(stamps,
              (std::vector<std::string>{"icon_stamp_001", "icon_stamp_002", "icon_stamp_003", "icon_stamp_004"}));
    Do("tap StampButton");
    Game().WaitUntil([] { return Log()->Count() == 2; }, "the stamp in the log");
    EXPECT_THAT(SyncData_MultiPlay::m_chatList.back().Text, testing::MatchesRegex("icon_stamp_00[1-4]"));
    EXPECT_EQ(SyncData_MultiPlay::m_chatList.back().Type, int(eChatType::Stamp));

    // Markup and ten thousand letters: the field takes what a line holds, and everyone shows it as typed.
    const std::string typed = "[ff0000]" + std::string(10000, 'a');
    Do("tap ChatButton\nseconds 1\ntap Message\ntype " + typed + "\ntap 送信");
    Game().WaitUntil([] { return Log()->Count() == 3; }, "the typed line in the log");
    const std::string shown = "[ff0000]" + std::string(Game_UI_Chat_Manager::kTextMax - 8, 'a');
    EXPECT_EQ(LastLogText(), shown);
    EXPECT_EQ(SyncData_MultiPlay::m_chatList.back().Text, shown);
    const Handle<Label> remark = OwnBalloon()->GetLabel(0);
    EXPECT_EQ(remark->text, "[ff0000]aaaa...");
    EXPECT_FALSE(remark->markup);
    EXPECT_EQ(remark->PlainText(), "[ff0000]aaaa...") << "the markup is shown, not applied";
    Do("tap ログ\nseconds 1");
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/chat_log.png", folder));
    EXPECT_EQ(Requests("chat/Message"), 3);
}

// Which lines the chat hides: a player's lines before the friend list has come and those of a blocked user, also lines
// already in the log once their writer is blocked; the room's system lines never, whoever's client sent them.
TEST_F(ChatRoad, HidesThePlayersLinesOfABlockedUserAndNoSystemLine) {
    const auto hidden = [](int type, int64_t user) {
        return SyncData_MultiPlay::ChatLine{.UserID = user, .Type = type}.IsIgnore();
    };
    constexpr int64_t kBlocked = 9001, kOther = 9002;
    constexpr int kPhrase = 0, kStamp = 1, kSystem = 2;
    const struct {
        int type;
        int64_t user;
        bool beforeTheField, noBlockList, blocked;
    } cases[] = {
        {kPhrase, kBlocked, true, false, true},   {kStamp, kBlocked, true, false, true},
        {kSystem, kBlocked, false, false, false}, {kPhrase, kOther, true, false, false},
        {kSystem, kOther, false, false, false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(hidden(entry.type, entry.user), entry.beforeTheField) << "before the field, case " << &entry - cases;

    EnterSharedRoom();
    ASSERT_TRUE(Game_Manager::GetInst()->IsGetFriendInfo());
    const Ref<FriendList> friends = GameStateManager::Instance()->sFriend;
    ASSERT_TRUE(friends);
    friends->IGNR = nullptr;
    for (const auto& entry : cases)
        EXPECT_EQ(hidden(entry.type, entry.user), entry.noBlockList) << "without a block list, case " << &entry - cases;
    friends->IGNR = {MakeRef<FriendData>(FriendData{.UID = kBlocked})};
    for (const auto& entry : cases)
        EXPECT_EQ(hidden(entry.type, entry.user), entry.blocked) << "with the block list, case " << &entry - cases;
}

// A player blocked from the details that their bar opens has their lines hidden as soon as the details close, without
// waiting for the next friend list.
TEST_F(ChatRoad, APlayerBlockedFromTheirBarsDetailsIsHiddenAtOnce) {
    constexpr int64_t kResident = 1'000'002;
    EnterSharedRoom();
    const SyncData_MultiPlay::ChatLine line{.UserID = kResident, .Type = 0};
    ASSERT_FALSE(line.IsIgnore());
    ASSERT_TRUE(CharaInfoBarManager::Instance());
    CharaInfoBarManager::Instance()->DispDetail(PhotonView_MultiPlay::PlayerID() + 1, kResident);
    Handle<PlayerDetailManager> details;
    Game().WaitUntil(
        [&] {
            details = SceneObject::FindFirst<PlayerDetailManager>();
            return static_cast<bool>(details);
        },
        "the player's details", 30);
    Do("seconds 1");
    details->OnChangeMute();
    Do("wait ブロックリストに追加しました。\ntap OK\nseconds 1");
    details->OnClose();
    Do("seconds 2");
    EXPECT_FALSE(details->Object()->IsActive());
    EXPECT_TRUE(line.IsIgnore()) << "the blocked player's line";
}

// Before the lesson of clearing a quest, a room's chat stays off: the balloons' layer shows, but no line reaches it.
TEST_F(ChatRoad, ARoomsChatComesOnlyAfterTheQuestLesson) {
    EnterSharedRoom();
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    Game_UI_Chat_Manager::SetOnline(true);
    EXPECT_FALSE(Chat()->IsActive());
    EXPECT_TRUE(Chat()->m_goScreenRoot->IsActive());
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    Game_UI_Chat_Manager::SetOnline(true);
    EXPECT_TRUE(Chat()->IsActive());

    // A battle, a scene or a menu hides the balloons until it gives them back.
    Game_UI_Chat_Manager::SetActive(false, Game_UI_Chat_Manager::eActiveOrder::Battle);
    EXPECT_FALSE(Chat()->m_goScreenRoot->IsActive());
    Game_UI_Chat_Manager::SetActive(true, Game_UI_Chat_Manager::eActiveOrder::Battle);
    EXPECT_TRUE(Chat()->m_goScreenRoot->IsActive());

    // A fade hides the window, and its end shows it again, also while a menu still hides the balloons.
    ASSERT_TRUE(Chat()->Window()->Object()->IsActiveInHierarchy());
    Chat()->SetFade(true);
    EXPECT_FALSE(Chat()->Window()->Object()->IsActiveInHierarchy());
    Game_UI_Chat_Manager::SetActive(false, Game_UI_Chat_Manager::eActiveOrder::UI);
    Chat()->SetFade(false);
    EXPECT_TRUE(Chat()->Window()->Object()->IsActiveInHierarchy());
    EXPECT_FALSE(Chat()->m_goScreenRoot->IsActive());
    Game_UI_Chat_Manager::SetActive(true, Game_UI_Chat_Manager::eActiveOrder::UI);
}

// A line reaches the log only from a player of the room who is not leaving it.
TEST_F(ChatRoad, ALineOfAPlayerWhoIsLeavingOrUnknownReachesNothing) {
    EnterSharedRoom();
    const int before = Log()->Count();
    const auto line = [](int player) {
        return MultiPlay_ChatData{.PlayerID = player, .UserID = 0, .Type = 0, .Text = "linefromaplayer"};
    };
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    own->SetIsLeaving(true);
    Chat()->AddLog(line(PhotonView_MultiPlay::PlayerID()));
    own->SetIsLeaving(false);
    Chat()->AddLog(line(PhotonView_MultiPlay::PlayerID() + 50));
    EXPECT_EQ(Log()->Count(), before);
    Chat()->AddLog(line(PhotonView_MultiPlay::PlayerID()));
    EXPECT_EQ(Log()->Count(), before + 1);
}

TEST_F(ChatRoad, ALineTheServerRefusesReachesNobody) {
    EnterSharedRoom();
    Refuse("chat/Message", "送信できません");
    Do("tap ChatButton\nseconds 1\ntap よろしくお願いします！\nwait 送信できません\ntap OK\nseconds 2");
    EXPECT_TRUE(SyncData_MultiPlay::m_chatList.empty());
    EXPECT_EQ(Log()->Count(), 0);
    EXPECT_FALSE(OwnBalloon());
}

// A balloon stands over its speaker for three seconds, with a box sized to its line and a tail that points at the
// speaker, and then closes; a new line of the same speaker takes its place at once. The room's own lines become
// notices, not balloons.
// A line said while an area's title shows has no balloon, over the title or after it; once the title has gone, a line
// has its balloon again.
TEST_F(ChatRoad, ALineSaidWhileAnAreasTitleShowsHasNoBalloon) {
    EnterSharedRoom();
    // The forest is another room, where the player has another number.
    const auto say = [](const char* text) {
        Chat()->AddLog(
            {.PlayerID = PhotonView_MultiPlay::PlayerID(), .UserID = 0, .Type = int(eChatType::Phrase), .Text = text});
    };
    Game_MA_GateManager::RequestJump(3, 1, 2);
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return field && field->IsAreaTitle() && LoadingManager::IsEnd();
        },
        "the forest's title");
    say("森についた");
    Game().Step(2);
    EXPECT_FALSE(OwnBalloon()) << "over the title";
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return field && !field->IsAreaTitle() && field->IsMoveOK();
        },
        "control in the forest", 60);
    EXPECT_FALSE(OwnBalloon()) << "the line of the title's time does not come after it";
    say("きれいな森");
    Game().Step(2);
    ASSERT_TRUE(OwnBalloon());
    EXPECT_TRUE(OwnBalloon()->Object()->IsActiveInHierarchy());
    EXPECT_EQ(OwnBalloon()->GetLabel(0)->text, "きれいな森");
}

// A game that is paused may run no frames while the room goes on talking. What was said meanwhile comes with the first
// frame after: into the log, with no balloon that says it as new.
TEST_F(ChatRoad, ALineSaidWhileTheGameWasPausedComesToTheLogWithoutABalloon) {
    EnterSharedRoom();
    const int before = Log()->Count();
    Frame::NotifyPause(true);
    RoomLink::SetPaused(true);
    // The line goes round the room server while no frame runs: the link's own thread sends it and takes in its relay.
    PhotonView_MultiPlay::Send_ChatData(int(eChatType::Stamp), "icon_stamp_002", 0);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    RoomLink::SetPaused(false);
    Frame::NotifyPause(false);
    Game().Step(1);
    ASSERT_EQ(Log()->Count(), before + 1) << "the line came with the first frame";
    EXPECT_FALSE(OwnBalloon());
    Do("seconds 1");
    EXPECT_FALSE(OwnBalloon()) << "nor later";

    // Once the game runs again, a line is said as it comes.
    Chat()->AddLog(
        {.PlayerID = PhotonView_MultiPlay::PlayerID(), .Type = int(eChatType::Stamp), .Text = "icon_stamp_003"});
    EXPECT_TRUE(OwnBalloon());
}

TEST_F(ChatRoad, ABalloonStandsThreeSecondsAndTheSpeakersNextLineTakesItsPlace) {
    EnterSharedRoom();
    const int me = PhotonView_MultiPlay::PlayerID();
    const auto say = [me](eChatType type, std::string text) {
        Chat()->AddLog({.PlayerID = me, .UserID = 0, .Type = int(type), .Text = std::move(text)});
    };
    say(eChatType::System, "だれかが入室しました。");
    Do("wait だれかが入室しました。");
    EXPECT_FALSE(OwnBalloon()) << "a notice, not a balloon";

    say(eChatType::Phrase, "はじめのひとこと");
    const Handle<Game_UI_Chat_Chara_Baloon> first = OwnBalloon();
    ASSERT_TRUE(first);
    const Vec2 text = first->GetLabel(0)->TextSize();
    EXPECT_EQ(first->GetSpriteSize(1), text + Vec2(68, 46)) << "the box around the line";
    EXPECT_EQ(first->GetBaloonSize(), text + Vec2(68 + 25, 46 + 25)) << "and the tail on each side";
    // The body lies on the side away from the tail, by half the balloon.
    const Vec2 half = first->GetBaloonSize() / 2.0f;
    const Vec3 body[] = {{0, -half.y, 0}, {0, half.y, 0}, {-half.x, 0, 0}, {half.x, 0, 0}};
    ASSERT_TRUE(first->Arrow() >= 0 && first->Arrow() < 4);
    EXPECT_EQ(first->m_goOffsetObj->LocalPosition(), body[first->Arrow()]) << "arrow " << first->Arrow();
    EXPECT_FALSE(first->m_goNameRoot->IsActive()) << "at its speaker, no name tag";

    Do("seconds 1");
    say(eChatType::Stamp, "icon_stamp_002");
    Do("seconds 0.05");
    EXPECT_FALSE(first) << "replaced at once, without its closing motion";
    const Handle<Game_UI_Chat_Chara_Baloon> stamp = OwnBalloon();
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->GetSpriteSize(1), Vec2(145, 145));
    EXPECT_EQ(stamp->GetBaloonSize(), Vec2(170, 170));
    Do("seconds 2.9");
    EXPECT_TRUE(stamp) << "still within its three seconds";
    Do("seconds 0.12");
    EXPECT_TRUE(stamp) << "closing";
    Do("seconds 0.3");
    EXPECT_FALSE(stamp) << "closed";
}

// Over the avatar, a phrase and a stamp stand below the news ticker at the top: the stamp, too tall for the room over
// the avatar's head, stands beside it.
TEST_F(ChatRoad, ABalloonOverTheAvatarStandsBelowTheTicker) {
    EnterSharedRoom();
    const int me = PhotonView_MultiPlay::PlayerID();
    const Handle<SceneObject> ticker = Game_UI_MA_Manager::GetInst()->Object()->FindChild("GuideTop/Panel");
    ASSERT_TRUE(ticker && ticker->IsActiveInHierarchy());
    Box band = BoxOf(*ticker->FindChild("Back")->Get<UiRect>());
    band.min.x = -std::numeric_limits<float>::max();
    band.max.x = std::numeric_limits<float>::max();
    for (const auto& [type, text] :
         {std::pair{eChatType::Phrase, "よろしくお願いします！"}, {eChatType::Stamp, "icon_stamp_002"}}) {
        SCOPED_TRACE(text);
        Chat()->AddLog({.PlayerID = me, .UserID = 0, .Type = int(type), .Text = text});
        Do("seconds 0.5");
        const Handle<Game_UI_Chat_Chara_Baloon> balloon = OwnBalloon();
        ASSERT_TRUE(balloon);
        const Handle<UiRect> box = balloon->m_goOffsetObj->FindChild("Box")->Get<UiRect>();
        EXPECT_FALSE(BoxOf(*box).Overlaps(band)) << "arrow " << balloon->Arrow() << ", top " << BoxOf(*box).max.y
                                                 << " against the ticker's foot " << band.min.y;
        Do("seconds 4");
    }
}

// Where the balloon cannot stand at its speaker it shows the speaker's name: in a menu it stacks with the others, tail
// to the left; in a battle that its line was not said in, it stands at the speaker's place on the screen's edge.
// A speaker who leaves the room takes the balloon along at once.
TEST_F(ChatRoad, ABalloonAwayFromItsSpeakerShowsTheNameAndGoesWithTheSpeaker) {
    EnterSharedRoom();
    const int me = PhotonView_MultiPlay::PlayerID();
    const auto say = [me](std::string text) {
        Chat()->AddLog({.PlayerID = me, .UserID = 0, .Type = int(eChatType::Phrase), .Text = std::move(text)});
    };
    using Mode = Game_UI_Chat_Manager::eMode;
    Chat()->SetMode(Mode::UI);
    say("めにゅーのなか");
    const Handle<Game_UI_Chat_Chara_Baloon> balloon = OwnBalloon();
    ASSERT_TRUE(balloon);
    EXPECT_EQ(balloon->Object()->Parent()->Name(), "Stack");
    EXPECT_EQ(balloon->Arrow(), int(Game_UI_Chat_Screen_PosCaluc::eBaloonArrow::Left));
    EXPECT_TRUE(balloon->m_goNameRoot->IsActive());

    Chat()->SetMode(Mode::Battle);
    Do("seconds 0.05");
    EXPECT_NE(balloon->Object()->Parent()->Name(), "Stack");
    EXPECT_TRUE(balloon->m_goNameRoot->IsActive()) << "at the speaker's place, not at the speaker";

    Chat()->SetMode(Mode::Field);
    Do("seconds 0.05");
    EXPECT_FALSE(balloon->m_goNameRoot->IsActive()) << "back over the speaker";

    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    own->SetIsLeaving(true);
    Do("seconds 0.05");
    const bool gone = !balloon;
    own->SetIsLeaving(false);
    EXPECT_TRUE(gone) << "the speaker left";
}

// A speaker whose head is out of the field camera's sight, as one behind it, speaks from its place at the top with its
// name, not from the edge of the screen nearest its head, which lay over the local player's own avatar.
TEST_F(ChatRoad, ALineOfASpeakerOutOfSightStandsAtItsPlaceWithItsName) {
    EnterSharedRoom();
    const Handle<SceneObject> head = Game_Chara_MA_Player::GetInst()->GetNode_Head();
    const Handle<Camera> eye = Camera::Main();
    ASSERT_TRUE(head && eye);
    Chat()->AddLog({.PlayerID = PhotonView_MultiPlay::PlayerID(),
                    .UserID = 0,
                    .Type = int(eChatType::Phrase),
                    .Text = "みえる？"});
    Do("seconds 0.1");
    const Handle<Game_UI_Chat_Chara_Baloon> balloon = OwnBalloon();
    ASSERT_TRUE(balloon);
    EXPECT_FALSE(balloon->m_goNameRoot->IsActive()) << "over its speaker";
    const Vec3 spot = head->LocalPosition();
    bool named = false;
    for (int frame = 0; frame < 5; ++frame) {
        head->SetPosition(eye->Object()->Position() - eye->Object()->Forward() * 3.0f);
        Do("frames 1");
        named = balloon->m_goNameRoot->IsActive();
    }
    head->SetLocalPosition(spot);
    EXPECT_TRUE(named) << "a speaker behind the camera";
    Do("seconds 0.1");
    EXPECT_FALSE(balloon->m_goNameRoot->IsActive()) << "back over its speaker";
}

// In a battle that the player fights, a line said in it stands over the speaker; one said before the battle stands at
// the speaker's place with the name.
TEST_F(ChatRoad, InABattleALineSaidThereStandsOverTheSpeaker) {
    EnterSharedRoom();
    using Mode = Game_UI_Chat_Manager::eMode;
    MeetUntilTheTurnBar(SharedEnemy("an enemy"), "the battle");
    Game().WaitUntil([] { return Chat()->GetNowMode() == Mode::Battle; }, "the chat in the battle's mode", 10);
    const int me = PhotonView_MultiPlay::PlayerID();
    const auto say = [me](Mode situation) {
        Chat()->AddLog({.PlayerID = me, .UserID = 0, .Type = 0, .Text = "がんばろう", .Situation = int(situation)});
        return OwnBalloon();
    };
    const Handle<Game_UI_Chat_Chara_Baloon> there = say(Mode::Battle);
    ASSERT_TRUE(there);
    EXPECT_NE(there->Object()->Parent()->Name(), "Stack");
    EXPECT_FALSE(there->m_goNameRoot->IsActive()) << "over the speaker";
    const Handle<Game_UI_Chat_Chara_Baloon> before = say(Mode::Field);
    ASSERT_TRUE(before);
    EXPECT_NE(before->Object()->Parent()->Name(), "Stack");
    EXPECT_TRUE(before->m_goNameRoot->IsActive()) << "at the speaker's place";
}

// Beside the victory's panel a line stacks with its speaker's name, whole on the screen and clear of the panel: one
// said in the field, whose speaker's place at the top of the stage lay behind the panel, and one said in the battle,
// which stood cut at the screen's right edge. So does the widest line in a menu, in a window of any shape.
TEST_F(ChatRoad, BesideTheVictorysPanelALineStacksWholeOnTheScreen) {
    EnterSharedRoom();
    const int me = PhotonView_MultiPlay::PlayerID();
    using Mode = Game_UI_Chat_Manager::eMode;
    const auto expectWhole = [](const Handle<Game_UI_Chat_Chara_Baloon>& balloon) -> std::optional<Box> {
        if (!balloon) return std::nullopt;
        EXPECT_EQ(balloon->Object()->Parent()->Name(), "Stack");
        EXPECT_TRUE(balloon->m_goNameRoot->IsActive()) << "with its name";
        const Rect shown = UiRoot::ScreenRect();
        const Box screen{shown.Min() * UiRoot::Scale(), shown.Max() * UiRoot::Scale()};
        const Box box = BoxOf(*balloon->m_goOffsetObj->FindChild("Box")->Get<UiRect>());
        const Box name = BoxOf(*balloon->m_goNameRoot->FindChild("Plate")->Get<UiRect>());
        EXPECT_TRUE(screen.Contains(box)) << "box " << box.min.x << "," << box.min.y << ".." << box.max.x << ","
                                          << box.max.y << " on a screen to " << screen.max.x << "," << screen.max.y;
        EXPECT_TRUE(screen.Contains(name)) << "its name";
        EXPECT_FALSE(name.Overlaps(box)) << "its name under the line";
        return Box{glm::min(box.min, name.min), glm::max(box.max, name.max)};
    };
    const struct {
        int type;
        const char* text;
        Mode situation;
    } lines[] = {{int(eChatType::Phrase), "おつかれさまでした！またあそぼうね", Mode::Field},
                 {int(eChatType::Stamp), "icon_stamp_002", Mode::Battle}};
    Chat()->SetMode(Mode::UI);
    for (const auto& [width, height] : {std::pair{1600, 640}, {1024, 768}, {1136, 640}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Do(fmt::format("screen {} {}\nseconds 0.2", width, height));
        for (const auto& line : lines) {
            Chat()->AddLog({.PlayerID = me, .UserID = 0, .Type = line.type, .Text = line.text});
            Do("seconds 0.3");
            EXPECT_TRUE(expectWhole(OwnBalloon())) << line.text;
        }
    }
    Chat()->SetMode(Mode::Field);
    Do("seconds 4");

    Handle<BattleResultInfo> panel;
    MeetUntil(
        SharedEnemy("an enemy"),
        [&] {
            panel = SceneObject::FindFirst<BattleResultInfo>();
            return panel && panel->Object()->IsActive();
        },
        "the victory", 240);
    Do("seconds 0.5");
    const Box frame = BoxOf(*panel->Object()->FindChild("Frame")->Get<UiRect>());
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        Chat()->AddLog(
            {.PlayerID = me, .UserID = 0, .Type = line.type, .Text = line.text, .Situation = int(line.situation)});
        Do("seconds 0.5");
        const std::optional<Box> box = expectWhole(OwnBalloon());
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->Overlaps(frame)) << "over the victory's panel";
        if (const char* folder = std::getenv("TEST_SHOTS"))
            Do(fmt::format("shot {}/chat_victory_{}.png", folder, line.type));
        Do("seconds 4");
    }
}

// In a battle the chat's button at the left edge stands clear of the queue of reserved skills beside it, whose rows
// it covered.
TEST_F(ChatRoad, InABattleTheChatButtonLeavesTheQueueOfSkillsClear) {
    EnterSharedRoom();
    MeetUntilTheTurnBar(SharedEnemy("an enemy"), "the battle");
    const Handle<SceneObject> button = Chat()->Window()->m_goOpenButton;
    ASSERT_TRUE(button && button->IsActiveInHierarchy());
    const Handle<SceneObject> queue = Game_UI_BA_Manager::GetInst()->m_skillReserveManager->Object();
    EXPECT_FALSE(BoxOf(*button->Get<UiRect>()).Overlaps(BoxOf(*queue->Get<UiRect>())));
}

// The log keeps the last hundred lines, the player's own on one side and the others' on the other, each in a balloon
// sized to its line; built anew, it leaves out the lines of a blocked user.
TEST_F(ChatRoad, TheLogKeepsTheLastHundredLinesOwnOnesApart) {
    EnterSharedRoom();
    const int me = PhotonView_MultiPlay::PlayerID();
    const int other = me + 1;
    PhotonView_MultiPlay::CharaList()[other] = MakeRef<MultiPlay_CharaData>(other, 0);
    for (int i = 0; i < 105; ++i)
        Chat()->AddLog({.PlayerID = i % 2 ? other : me, .UserID = 0, .Type = 0, .Text = fmt::format("line{}", i)});
    ASSERT_EQ(Log()->Count(), 100);
    const auto textOf = [](int index) {
        return std::string(Log()->Entry(index)->Get<Game_UI_Chat_Window_Log_Player>()->GetLabel(1)->text);
    };
    EXPECT_EQ(textOf(0), "line5");
    EXPECT_EQ(textOf(99), "line104");
    EXPECT_THAT(std::string(Log()->Entry(0)->Name()), testing::StartsWith("Other")) << "line5 is the other player's";
    EXPECT_THAT(std::string(Log()->Entry(99)->Name()), testing::StartsWith("Own"));
    const auto entry = Log()->Entry(99)->Get<Game_UI_Chat_Window_Log_Player>();
    EXPECT_EQ(entry->GetSpriteSize(2), entry->GetLabel(1)->TextSize() + Vec2(45, 44));

    Chat()->AddLog({.PlayerID = me, .UserID = 0, .Type = int(eChatType::Stamp), .Text = "icon_stamp_003"});
    const auto stamp = Log()->Entry(99)->Get<Game_UI_Chat_Window_Log_Player>();
    EXPECT_EQ(stamp->GetSpriteSize(2), Vec2(145, 145));
    EXPECT_FALSE(stamp->GetLabel(1)->Object()->IsActive());

    constexpr int64_t kBlocked = 9001;
    GameStateManager::Instance()->sFriend->IGNR = {MakeRef<FriendData>(FriendData{.UID = kBlocked})};
    SyncData_MultiPlay::m_chatList = {{.PlayerID = me, .UserID = 1, .Type = 0, .Text = "kept"},
                                      {.PlayerID = other, .UserID = kBlocked, .Type = 0, .Text = "blocked"},
                                      {.PlayerID = other, .UserID = kBlocked, .Type = 2, .Text = "system"}};
    Game_UI_Chat_Manager::SetOnline(true);
    Do("seconds 0.5");
    ASSERT_EQ(Chat()->Window()->Step(), Game_UI_Chat_Window_Manager::eMainStep::End) << "the log built anew";
    ASSERT_EQ(Log()->Count(), 2);
    EXPECT_EQ(textOf(0), "kept");
    EXPECT_THAT(std::string(Log()->Entry(1)->Name()), testing::StartsWith("System"));
    PhotonView_MultiPlay::CharaList().Remove(other);
}

// A log built anew from the room's lines holds them all, more than a hundred too; the next line trims it to the last
// hundred.
TEST_F(ChatRoad, ALogBuiltAnewHoldsEveryLineUntilTheNextOneComes) {
    EnterSharedRoom();
    const int me = PhotonView_MultiPlay::PlayerID();
    SyncData_MultiPlay::m_chatList.clear();
    for (int i = 0; i < 150; ++i)
        SyncData_MultiPlay::m_chatList.push_back({.PlayerID = me, .Type = 0, .Text = fmt::format("line{}", i)});
    Game_UI_Chat_Manager::SetOnline(true);
    Do("seconds 0.5");
    ASSERT_EQ(Chat()->Window()->Step(), Game_UI_Chat_Window_Manager::eMainStep::End);
    EXPECT_EQ(Log()->Count(), 150);
    Chat()->AddLog({.PlayerID = me, .Type = 0, .Text = "line150"});
    ASSERT_EQ(Log()->Count(), 100);
    EXPECT_EQ(Log()->Entry(0)->Get<Game_UI_Chat_Window_Log_Player>()->GetLabel(1)->text, "line51");
}

// A new line keeps the view where a player who scrolled back to read left it, and otherwise shows the newest line.
// A tab of fewer phrases hides the buttons it does not need.
TEST_F(ChatRoad, ANewLineLeavesAReaderWhereTheyReadAndATabShowsItsOwnPhrases) {
    EnterSharedRoom();
    const int me = PhotonView_MultiPlay::PlayerID();
    Do("tap ChatButton\nseconds 1");
    EXPECT_EQ(Chat()->Window()->Phrases()->ShownCount(), 3);
    Do("tap 挨拶\nseconds 0.2");
    EXPECT_EQ(Chat()->Window()->Phrases()->MadeCount(), 3);
    EXPECT_EQ(Chat()->Window()->Phrases()->ShownCount(), 2);
    Do("tap ログ\nseconds 0.5");
    for (int i = 0; i < 20; ++i) Chat()->AddLog({.PlayerID = me, .Type = 0, .Text = fmt::format("line{}", i)});
    Do("seconds 0.5");
    const Handle<ScrollView> view = Log()->m_scrScrollView;
    ASSERT_TRUE(view->Overflows(1));
    EXPECT_NEAR(view->Fraction().y, 1, 0.01) << "at the newest";
    view->SetFraction({0, 0});
    Do("seconds 0.2");
    Chat()->AddLog({.PlayerID = me, .Type = 0, .Text = "whilereading"});
    Do("seconds 0.2");
    EXPECT_LT(view->Fraction().y, 0.5f) << "the reader stays where they read";
    view->SetFraction({0, 1});
    Do("seconds 0.2");
    Chat()->AddLog({.PlayerID = me, .Type = 0, .Text = "atthebottom"});
    Do("seconds 0.2");
    EXPECT_NEAR(view->Fraction().y, 1, 0.01) << "the newest line shows";
}

// The window's button is deaf while the window slides, and the window opens and closes with a sound of each; once it
// has closed its controls are off. Choosing the tab already shown, or a tab's toggle going off, does nothing.
TEST_F(ChatRoad, TheWindowWaitsForItsSlideSoundsEachWayAndTakesOnlyAnotherTab) {
    EnterSharedRoom();
    const Handle<Game_UI_Chat_Window_Manager> window = Chat()->Window();
    std::vector<std::string> heard;
    const auto listen = [&] {
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>()) {
            // The menus' sounds only, not the field's.
            if (const Handle<AudioSource> source = sound->Get<AudioSource>();
                source && source->clip && source->clip->name.starts_with("system_")) {
                heard.push_back(source->clip->name);
                DestroyImmediate(sound->Object());
            }
        }
    };
    using Heard = std::vector<std::string>;
    listen();
    heard.clear();
    window->OnOpenClose();
    window->OnOpenClose();
    listen();
    EXPECT_EQ(heard, Heard{"system_003"}) << "one opening, the second press during its slide";
    Do("seconds 1");
    ASSERT_TRUE(window->IsOpen());

    heard.clear();
    window->OnChangedToggle(eChatTab::Useful, true);
    window->OnChangedToggle(eChatTab::Log, false);
    listen();
    EXPECT_EQ(window->GetNowTab(), eChatTab::Useful);
    EXPECT_EQ(heard, Heard{});
    window->OnChangedToggle(eChatTab::Log, true);
    listen();
    EXPECT_EQ(window->GetNowTab(), eChatTab::Log);
    EXPECT_EQ(heard, Heard{"system_001"});

    heard.clear();
    window->OnOpenClose();
    listen();
    EXPECT_EQ(heard, Heard{"system_005"});
    Do("seconds 1");
    EXPECT_FALSE(window->IsOpen());
    for (const Handle<SceneObject>& control : window->m_goActiveCtrlAry)
        EXPECT_FALSE(control->IsActive()) << control->Name();
}

// The back key closes the window like its button, and does not open it while it is in.
TEST_F(ChatRoad, TheBackKeyClosesTheWindowAndLeavesItClosed) {
    EnterSharedRoom();
    const Handle<Game_UI_Chat_Window_Manager> window = Chat()->Window();
    Do("tap ChatButton\nseconds 1");
    ASSERT_TRUE(window->IsOpen());
    Do("back\nseconds 1");
    EXPECT_FALSE(window->IsOpen());
    Do("back\nseconds 1");
    EXPECT_FALSE(window->IsOpen());
}

// Whichever tab shows, the back key closes the window, also after a line was typed and sent with the field still
// holding the keys.
TEST_F(ChatRoad, TheBackKeyClosesTheWindowOnEveryTab) {
    EnterSharedRoom();
    const Handle<Game_UI_Chat_Window_Manager> window = Chat()->Window();
    Do("tap ChatButton\nseconds 1\ntap よろしくお願いします！");
    Game().WaitUntil([] { return Log()->Count() == 1; }, "the phrase in the log");
    Do("seconds 1\ntap ChatButton\nseconds 1\ntap Message\ntype hello\ntap 送信");
    Game().WaitUntil([] { return Log()->Count() == 2; }, "the typed line in the log");
    Do("seconds 1");
    for (const char* tab : {"ログ", "スタンプ", "挨拶", "定型"}) {
        if (!window->IsOpen()) Do("tap ChatButton\nseconds 1");
        ASSERT_TRUE(window->IsOpen()) << tab;
        Do(std::string("tap ") + tab + "\nseconds 1");
        Do("back\nseconds 1");
        EXPECT_FALSE(window->IsOpen()) << tab;
    }
}

// The room is joined again while the window slides, as after a blip of the connection: the window builds itself anew
// and its button opens it again.
TEST_F(ChatRoad, TheWindowOpensAfterTheRoomIsJoinedAgainWhileItSlid) {
    EnterSharedRoom();
    const auto window = [] { return Chat()->Window(); };
    for (const char* slide : {"tap ChatButton", "tap ChatButton\nseconds 1\ntap ChatButton"}) {
        Do(slide);
        Game_UI_Chat_Manager::SetOnline(true);
        Game().WaitUntil([&] { return window()->Step() == Game_UI_Chat_Window_Manager::eMainStep::End; },
                         "the window built anew");
        Do("seconds 1");
        EXPECT_FALSE(window()->IsOpen()) << slide;
        Do("tap ChatButton\nseconds 1");
        EXPECT_TRUE(window()->IsOpen()) << slide;
        Do("tap ChatButton\nseconds 1");
    }
}

// Lines typed while the log is open show as they come, the one that first makes the log longer than its view too;
// each is longer than a balloon over the avatar shows, so only the log's entry holds all of it.
TEST_F(ChatRoad, EachNewLineShowsInTheOpenLog) {
    EnterSharedRoom();
    Do("tap ChatButton\nseconds 1\ntap ログ\nseconds 1");
    for (const char* line : {"firstlinetyped", "secondlinetyped", "thirdlinetyped", "fourthlinetyped"})
        Do(fmt::format("tap Message\ntype {0}\ntap 送信\nwait {0} 10", line));
}

// A townsman who stands just behind the player, whose talk bubble lies where the player's line over her head would:
// the line stands beside her, off the bubble, where it hid that he had something to say.
TEST_F(ChatRoad, AnOwnLineKeepsOffATalkBubble) {
    EnterSharedRoom();
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    ASSERT_TRUE(avatar && hud);
    const Handle<SceneObject> townsman = SceneObject::Create("Townsman", avatar->Object()->Parent());
    townsman->SetPosition(avatar->Object()->Position() + Vec3(0, 0.2f, 0.3f));
    const Handle<Game_UI_Talk> talk =
        Resources::Instantiate(Game_UI_Talk::kTemplate, hud->Object())->GetInChildren<Game_UI_Talk>();
    ASSERT_TRUE(talk);
    talk->Init(townsman, false, 0, nullptr);
    Do("seconds 0.5");
    ASSERT_EQ(talk->Step(), Game_UI_Talk::eMainStep::Disp);
    Do("tap ChatButton\nseconds 1\ntap よろしくお願いします！\nwait よろしくお願いします！\nseconds 1");
    ASSERT_TRUE(OwnBalloon());
    const std::optional<Rect> bubble = Game_UI_OverHeadIcon::DrawnBoxOf(*hud->Object(), *talk->m_targetChild);
    const Handle<SceneObject> body = OwnBalloon()->Object()->FindDescendant("Body");
    const std::optional<Rect> line =
        Game_UI_OverHeadIcon::DrawnBoxOf(*hud->Object(), body ? *body : *OwnBalloon()->Object());
    ASSERT_TRUE(bubble && line);
    EXPECT_FALSE(bubble->x < line->Max().x && line->x < bubble->Max().x && bubble->y < line->Max().y &&
                 line->y < bubble->Max().y)
        << "the line lies on the talk bubble";
    Destroy(talk->Object());
}

}  // namespace
