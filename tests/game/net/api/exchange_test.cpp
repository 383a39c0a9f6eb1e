// The request queue and the exchange, over real sockets, against a real sandbox behind a proxy that spoils replies.
#include <gmock/gmock.h>

#include "engine/base/json.h"
#include "engine/base/regex.h"
#include "engine/base/strings.h"
#include "engine/device/preferences.h"
#include "game/assets/master/master_data.h"
#include "game/core/util/game_define.h"
#include "game/net/api/battle_api.h"
#include "game/net/api/home_api.h"
#include "game/net/api/network_define.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/network_request.h"
#include "game/net/api/title_api.h"
#include "game/ui/dialog_common.h"
#include "play/ui_driver.h"
#include "support/game_fixture.h"
#include "support/hex.h"
#include "support/login_ticket.h"
#include "support/proxied_sandbox.h"

namespace {

using MessagePack::Encode;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Dialog text that the tests wait for when a reply cannot be used. It has to match the game's
// wording, since UiDriver finds a dialog by what it says.
constexpr const char* kUnknownError = "原因不明のエラーが発生しました";
// This dialog asks whether to go back to the title, so "いいえ" means send the request again and "はい"
// means give up.
constexpr const char* kNoConnection = "サーバに接続できませんでした*タイトルに戻りますか？";

// Builds the common block of a reply with the given ERR. The popups keep the order of the list,
// which matters where a test expects the first dialog among several kinds.
ResponseDataCommon Block(int error, std::initializer_list<std::pair<int, const char*>> popups = {}) {
    ResponseDataCommon block{.ERR = error};
    for (const auto& [type, message] : popups) {
        block.RegistPopup(message);
        // RegistPopup appends, so the popup just made is the last one, and its type is set there.
        block.POP.back()->TYPE = type;
    }
    return block;
}

// Fixture for the tests that send requests. Requests are queued by NetworkManager and run while
// the game is stepped, so a test queues, calls Finish, and then looks at three things: the
// callbacks' notes, the game state, and the requests that m_proxy recorded.
class Exchange : public GameTest, protected ProxiedSandbox {
protected:
    // Steps the game until the queue has stopped. A dialog left waiting for an answer keeps the
    // queue busy, so on a timeout the failure prints the screen. The assertion returns from Finish
    // alone, and the calling test goes on.
    static void Finish() {
        ASSERT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); })) << UiDriver::Dump();
    }

    // Allows for the fade and the load.
    static bool GoesToTheTitle() {
        // When the title does not come, the whole allowance is spent before this gives false.
        // Tests that expect false therefore also rule out a late change of screen.
        return StepUntil([] { return System_MenuManager::GetInst()->GetNowMenu() == eSystemMenuKind::Title; }, 60);
    }

    // A callback that notes its name and the reply's ERR.
    auto Note(std::string name) {
        // The name is copied, but the notes are held by reference, so the callback must not
        // outlive the fixture. Unowned ties it to no screen, unlike the callback that is given a
        // SceneObject further down. A successful "home" is noted as "home 0".
        return Unowned([&notes = m_notes, name](Ref<ResponseDataCommon> reply) {
            notes.push_back(fmt::format("{} {}", name, reply->ERR));
        });
    }

    // Has the proxy answer the next request with this record in place of the sandbox's reply.
    // Several calls line up: three of them answer three requests in turn. The header, when given,
    // goes out with the reply.
    template <class Reply>
    void AnswerNext(const Reply& reply, std::string header = {}) {
        m_proxy.Spoil("", FaultProxy::Answer(Encode(reply), 200, header));
    }

    // Only queues the request; the caller has to run Finish.
    static void Authenticate() { NetworkManager::Regist(MakeAPI<APIAuthOrv>(nullptr, {"1", TestTicket("1")})); }

    // Queues authentication, creation and login in that order, because each step builds on what
    // the one before it set up, then waits for all three. Afterwards the session count is 0, from
    // which later tests count their own requests.
    static void SignIn() {
        Authenticate();
        NetworkManager::UserCreate("ミラ", eRaceKind::Human_Female, nullptr);
        NetworkManager::Login(nullptr);
        Finish();
    }

    // One entry for each Note callback that ran, in the order they ran. A request that was dropped
    // or given up leaves no entry.
    std::vector<std::string> m_notes;
};

// The leading API is dropped, a capital starts a new word, and the words are joined by slashes.
// All but the last word become lower case, and digits stay with the word before them.
TEST(ActionPath, FollowsTheClassName) {
    EXPECT_EQ(ActionPath<APITitleUserMappingForceMapping>(), "title/user/mapping/force/Mapping");
    EXPECT_EQ(ActionPathOfClass("APIExploreFieldQuest2Summary"), "explore/field/quest2/Summary");
    EXPECT_EQ(ActionPathOfClass("APIHomeShopGachaLot10"), "home/shop/gacha/Lot10");
    // Each capital is a word of its own even in an abbreviation, so NPC gives n, p and C.
    EXPECT_EQ(ActionPathOfClass("APIComNPC"), "com/n/p/C");
    // Underscores stay in their word; what is neither a capital nor goes on a word lies between words.
    EXPECT_EQ(ActionPathOfClass("APIHome_BoxTake_All"), "home_/box/take_/All");
    // The namespace and the template argument hold no capital outside the class name, so they add
    // no words.
    EXPECT_EQ(ActionPathOfClass("sandbox::APIQuestList<int>"), "quest/List");
    // Without a capital no word begins, and the path is empty rather than an error.
    EXPECT_EQ(ActionPathOfClass("api"), "");
}

TEST_F(Exchange, PostsTheExactForm) {
    // The session values are static and go into the request's bytes, so they are fixed here to
    // make the whole body predictable.
    NetworkRequest::SessionID = 7;
    NetworkRequest::SessionCount = 12;
    NetworkManager::ServerInfo(nullptr);
    NetworkManager::Logout(nullptr);
    Finish();

    // The client picks the boundary, so it is read back from the request's own header. The rest of
    // the body is then compared byte for byte, line ends included.
    const auto form = [](const FaultProxy::Exchange& sent, const char* session, const char* request) {
        const std::string boundary =
            Regex(R"(Content-Type: multipart/form-data; boundary=(\S+))").Match(sent.head).at(1);
        const auto part = [&](const char* name, const char* hex) {
            return fmt::format(
                "--{0}\r\nContent-Disposition: form-data; name=\"{1}\"; filename=\"{1}.dat\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\n{2}\r\n",
                boundary, name, Hex(hex));
        };
        return part("ses", session) + part("req", request) + "--" + boundary + "--\r\n";
    };
    const auto sent = m_proxy.Exchanges();
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_THAT(sent[0].head, testing::StartsWith("POST /zvserver/kel/api/title/server/Info "));
    // No reply has set a cookie yet, so none may be sent, and the body goes out uncompressed.
    EXPECT_THAT(sent[0].head, Not(testing::ContainsRegex("Cookie|Content-Encoding")));
    // The session part is a MessagePack array of three whose second and third bytes are the 7 and
    // the 12 set above.
    EXPECT_EQ(sent[0].body, form(sent[0], "93 07 0c cd 4f b0", "92 02 cd 4f b0"));
    // The count has risen from 0c to 0d because the first request succeeded. A request without a
    // body still sends its "req" part, with nothing in it.
    EXPECT_EQ(sent[1].body, form(sent[1], "93 07 0d cd 4f b0", ""));
}

TEST_F(Exchange, TheTitleRoadSetsAddressesIdentityAndState) {
    ASSERT_TRUE(MasterData::LoadFromFolder());
    // The .invalid domain never resolves, so the first request must reach the server in spite of
    // this address, and the later ones must not go by it either.
    GameDefine::sAPI_URL = "https://stale.invalid/";
    // A leftover account id, saved to disk, which authentication has to remove because this member
    // has no account yet.
    Preferences::SetString("USERID", "5");
    Preferences::Save();
    NetworkManager::ServerInfo(nullptr);
    NetworkManager::ServerStatus(nullptr);
    Authenticate();
    Finish();
    EXPECT_THAT(GameDefine::sASSET_URL, testing::EndsWith("/assets"));
    // The 7 is the length of "/assets"; cutting it off leaves the host, which the web address must
    // share.
    const std::string host = std::string(GameDefine::sASSET_URL).substr(0, GameDefine::sASSET_URL.size() - 7);
    EXPECT_EQ(GameDefine::sWEB_URL, host + "/web/");
    Preferences::Load();
    EXPECT_FALSE(Preferences::HasKey("USERID")) << "the member has no account, on the disk too";
    // One for each of the three requests above, all of which succeeded.
    EXPECT_EQ(NetworkRequest::SessionCount, 3);

    SignIn();
    // Reads the preferences back from the disk, so the checks below fail if sign-in set the values
    // without saving them.
    Preferences::Load();
    EXPECT_EQ(Preferences::GetString("USERID"), std::to_string(State().iUserID));
    EXPECT_THAT(Preferences::GetString("UUID"), testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(Preferences::GetString("CUSTOMERID"), State().sUserCode);
    EXPECT_EQ(State().UserName(), "ミラ");
    // Login replaces the count instead of adding to the 3 reached above.
    EXPECT_EQ(NetworkRequest::SessionCount, 0) << "the login's own count";

    NetworkManager::TutorialSummary(nullptr);
    NetworkManager::HomeEnter(Note("home"));
    Finish();
    EXPECT_THAT(m_notes, ElementsAre("home 0"));
    EXPECT_EQ(State().Inventory()->INFO->CON->SZ, 300);
    EXPECT_EQ(State().iLEVEL_CAP, 80);
    EXPECT_EQ(State().sParty->GetLeaderID(), 1);
}

// The first reply sets the session cookie with attributes and with a second equals sign in its
// value. The next reply sets a different cookie, which must neither replace the first nor be sent.
TEST_F(Exchange, KeepsOnlyTheSessionPieceOfACookie) {
    AnswerNext(Block(0), "Set-Cookie: JSESSIONID=a=1; Path=/; Secure");
    AnswerNext(Block(0), "Set-Cookie: other=2; Path=/");
    AnswerNext(Block(0));
    for (const char* name : {"a", "b", "c"}) NetworkManager::WealthInfo(Note(name));
    Finish();
    EXPECT_THAT(m_notes, ElementsAre("a 0", "b 0", "c 0"));
    // Index 2 is the request sent after both cookies arrived. The line breaks on either side show
    // that the header holds the session piece and nothing else.
    EXPECT_THAT(m_proxy.Exchanges().at(2).head, HasSubstr("\r\nCookie: JSESSIONID=a=1\r\n"));
}

TEST_F(Exchange, APositiveErrorIsMergedAndCalledBackButNeitherCountedNorPostProcessed) {
    Preferences::SetString("USERID", "5");
    ResponseDataCommon refusal = Block(5);
    // The refusal carries 40 of the wealth numbered 2, which State() reports as mana. This shows
    // that a refused reply's common block is still merged.
    refusal.WTH = Json::Read<WealthList>(R"({"LIST":[{"DF":2,"CHG":{"GVN":40}}]})");
    AnswerNext(refusal);
    NetworkManager::AuthTicket(Note("refused"));
    NetworkManager::Logout(Note("next"));
    Finish();
    EXPECT_THAT(m_notes, ElementsAre("refused 5", "next 0"));
    EXPECT_EQ(State().Mana(), 40);
    // Only the Logout counted; the refused AuthTicket did not.
    EXPECT_EQ(NetworkRequest::SessionCount, 1);
    // AuthTicket's own follow-up work writes or removes USERID, so the untouched key shows that
    // this work was skipped.
    EXPECT_TRUE(Preferences::HasKey("USERID"));
    EXPECT_FALSE(GoesToTheTitle());
}

// The actions that switch it off leave the dialog queued, and the next action that shows dialogs shows it.
TEST_F(Exchange, ARefusalsDialogIsShownUnlessTheActionSwitchesThatOff) {
    const std::pair<const char*, std::function<void()>> quiet[] = {
        {"presents", [] { NetworkManager::PresentReceive({}, nullptr); }},
        {"lock", [] { NetworkManager::InventoryHold(1, nullptr); }},
        {"unlock", [] { NetworkManager::InventoryUnhold(1, nullptr); }},
    };
    for (const auto& [name, send] : quiet) {
        SCOPED_TRACE(name);
        AnswerNext(Block(1, {{0, "だめです"}}));
        send();
        Finish();
        // Gives a dialog time to appear before its absence is checked.
        Step(30);
        EXPECT_FALSE(DialogCommon::IsDisp());
        // Logout does show dialogs, and its own reply comes from the sandbox, so the text that
        // appears can only be the one left over from the quiet action.
        NetworkManager::Logout(nullptr);
        UiDriver::Wait("だめです");
        UiDriver::Tap("OK");
        // The dialog must be gone before the next case, whose check that no dialog is up would
        // otherwise see this one.
        ASSERT_TRUE(StepUntil([] { return !DialogCommon::IsDisp(); }));
    }
}

TEST_F(Exchange, AFatalErrorShowsItsFirstDialogThenDropsTheQueue) {
    // The popup of type 2 comes first but is not a dialog, so the one shown is "first", of type 0.
    // The second dialog is not asked for.
    AnswerNext(Block(-1, {{2, "line"}, {0, "first"}, {1, "second"}}));
    NetworkManager::WealthInfo(Note("fatal"));
    NetworkManager::Logout(Note("dropped"));
    UiDriver::Wait("first");
    // The game stays where it is while the dialog is unanswered; the tap is what sends it to the
    // title.
    EXPECT_FALSE(GoesToTheTitle());
    UiDriver::Tap("OK");
    Finish();
    EXPECT_TRUE(GoesToTheTitle());
    EXPECT_THAT(m_notes, IsEmpty());
    // The Logout waiting behind the fatal reply was thrown away without being sent.
    EXPECT_EQ(m_proxy.Exchanges().size(), 1u);
}

TEST_F(Exchange, AFatalErrorWithoutADialogLeavesAtOnce) {
    // Neither type 2 nor type 3 is a dialog, so there is nothing to tap and the queue ends by
    // itself.
    AnswerNext(Block(-1, {{2, "line"}, {3, "guide"}}));
    NetworkManager::WealthInfo(Note("fatal"));
    Finish();
    EXPECT_TRUE(GoesToTheTitle());
}

// One reply that cannot be used, with the request that receives it. The name becomes the test's
// suffix, so it must be unique and made of letters or digits.
struct BadReply {
    const char* name;
    FaultProxy::Fault fault;
    void (*send)();
};

// The callback takes no reply and must not run: a reply that cannot be used ends in the dialog
// instead.
void AskInfo() {
    NetworkManager::ServerInfo([] { ADD_FAILURE(); });
}
void AskStatus() {
    NetworkManager::ServerStatus([] { ADD_FAILURE(); });
}
void AskCreation() {
    NetworkManager::UserCreate("ミラ", eRaceKind::Human_Male, [] { ADD_FAILURE(); });
}

class Undecodable : public Exchange, public testing::WithParamInterface<BadReply> {};

TEST_P(Undecodable, EndsInTheUnknownErrorDialogAndTheTitle) {
    m_proxy.Spoil("", GetParam().fault);
    GetParam().send();
    UiDriver::Wait(kUnknownError);
    UiDriver::Tap("OK");
    Finish();
    EXPECT_TRUE(GoesToTheTitle());
    // The failed request was not counted, and the address in use is still the proxy's, so a broken
    // reply changes neither.
    EXPECT_EQ(NetworkRequest::SessionCount, 0);
    EXPECT_EQ(GameDefine::sAPI_URL, m_proxy.ApiUrl());
}

// The byte 0x90 is an empty array. It decodes to a record with ERR 0 and everything else null, so
// it passes for a success until the missing address or user is needed. The 502 case fails because
// of its HTML body, not its status, as TheStatusCodeIsNotExamined shows.
INSTANTIATE_TEST_SUITE_P(Replies, Undecodable,
                         testing::Values(BadReply{"Garbage", FaultProxy::GarbleReply(), AskInfo},
                                         BadReply{"ErrorStatus", FaultProxy::Answer("<h1>Bad Gateway</h1>", 502),
                                                  AskInfo},
                                         BadReply{"Empty", FaultProxy::Answer(""), AskInfo},
                                         BadReply{"Nil", FaultProxy::Answer("\xc0"), AskInfo},
                                         BadReply{"InfoWithoutAddress", FaultProxy::Answer("\x90"), AskInfo},
                                         BadReply{"StatusWithoutAddress", FaultProxy::Answer("\x90"), AskStatus},
                                         BadReply{"CreationWithoutUser", FaultProxy::Answer("\x90"), AskCreation}),
                         [](const auto& info) { return info.param.name; });

// A battle cannot be built from a successful reply that lacks its records or leaves out a member's.
struct BadBattleReply {
    const char* name;
    // Called inside the test, so the records are built and encoded when the case runs and not
    // while the cases are being registered.
    std::string (*reply)();
    void (*send)();
};

void AskBattleStart() {
    NetworkManager::BattleStart(3, [](Ref<BattleStartResponse>) { ADD_FAILURE(); });
}
void AskBattleJoin() {
    // This id does not fit in 32 bits.
    NetworkManager::BattleJoin(int64_t{1} << 33, [](Ref<BattleJoinResponse>) { ADD_FAILURE(); });
}

Ref<BattlePlayerInfo> Member() {
    return MakeRef<BattlePlayerInfo>();
}
// An enemy with no stats. That alone is acceptable, as
// ABattleStartWithEnemiesWithoutStatsReachesItsCallback shows, so it cannot be what makes a case
// below fail.
Ref<BattleEnemyInfo> Enemy() {
    return MakeRef(BattleEnemyInfo{.NO = 1, .DF = 1, .LV = 1});
}
// Wraps a record in a reply with ERR 0. A null record is allowed and gives a success that has
// nothing in it.
template <class Reply, class Record>
std::string Success(Ref<Record> api) {
    Reply reply;
    reply.ERR = 0;
    reply.API = std::move(api);
    return Encode(reply);
}

class UndecodableBattle : public Exchange, public testing::WithParamInterface<BadBattleReply> {};

TEST_P(UndecodableBattle, EndsInTheUnknownErrorDialog) {
    m_proxy.Spoil("", FaultProxy::Answer(GetParam().reply()));
    GetParam().send();
    UiDriver::Wait(kUnknownError);
    UiDriver::Tap("OK");
    Finish();
}

// Apart from the two cases with no battle at all, every case takes one record out of a reply that
// is otherwise filled in, so the failure can be put down to that record.
INSTANTIATE_TEST_SUITE_P(
    Replies, UndecodableBattle,
    testing::Values(BadBattleReply{"EmptyStart", [] { return std::string("\x90"); }, AskBattleStart},
                    BadBattleReply{"StartWithoutBattle",
                                   [] { return Success<BattleStartResponse>(Ref<BattleStart>()); }, AskBattleStart},
                    BadBattleReply{"StartWithoutEquipment",
                                   [] {
                                       const Ref<BattlePlayerInfo> member = Member();
                                       member->EQU = nullptr;
                                       return Success<BattleStartResponse>(
                                           MakeRef(BattleStart{.ENM = {Enemy()}, .PT = {member}}));
                                   },
                                   AskBattleStart},
                    BadBattleReply{"StartWithABlankEnemy",
                                   [] {
                                       // The blank follows a good enemy, so looking at the first
                                       // entry alone would not find it.
                                       return Success<BattleStartResponse>(
                                           MakeRef(BattleStart{.ENM = {Enemy(), nullptr}, .PT = {Member()}}));
                                   },
                                   AskBattleStart},
                    BadBattleReply{"JoinWithoutLevels",
                                   [] {
                                       const Ref<BattlePlayerInfo> member = Member();
                                       member->STT = nullptr;
                                       return Success<BattleJoinResponse>(MakeRef(BattleJoin{.PT = {member}}));
                                   },
                                   AskBattleJoin}),
    [](const auto& info) { return info.param.name; });

TEST_F(Exchange, ABattleStartWithEnemiesWithoutStatsReachesItsCallback) {
    m_proxy.Spoil(
        "", FaultProxy::Answer(Success<BattleStartResponse>(MakeRef(BattleStart{.ENM = {Enemy()}, .PT = {Member()}}))));
    // The callback holds this local by reference, so Finish must run before the test returns.
    bool called = false;
    NetworkManager::BattleStart(3, Unowned([&called](Ref<BattleStartResponse> reply) {
                                    called = reply->ERR == 0 && reply->API->PT.Count() == 1;
                                }));
    Finish();
    EXPECT_TRUE(called);
}

TEST_F(Exchange, TheStatusCodeIsNotExamined) {
    // A readable body counts as a success even under status 500.
    m_proxy.Spoil("", FaultProxy::Answer(Encode(Block(0)), 500));
    NetworkManager::WealthInfo(Note("wealth"));
    Finish();
    EXPECT_THAT(m_notes, ElementsAre("wealth 0"));
}

TEST_F(Exchange, ARefusedConnectionAsksAndSendsAgainOnNo) {
    // Goes straight to the sandbox. Through the proxy the connection would be accepted by the
    // proxy itself, and nothing would be refused.
    GameDefine::sAPI_URL = m_sandbox.Address() + "/zvserver/kel/api/";
    m_sandbox.Stop();
    NetworkManager::Logout(Note("logout"));
    UiDriver::Wait(kNoConnection);
    // The sandbox is still stopped, so this resend is refused too and the question comes back. The
    // second "いいえ", after the restart, gets through.
    UiDriver::Tap("いいえ");
    StepSeconds(2);
    m_sandbox.Start();
    UiDriver::Tap("いいえ");
    Finish();
    EXPECT_THAT(m_notes, ElementsAre("logout 0"));
    // The refused attempts were not counted, only the one that was answered.
    EXPECT_EQ(NetworkRequest::SessionCount, 1);
    EXPECT_FALSE(GoesToTheTitle());

    m_sandbox.Stop();
    NetworkManager::Logout(Note("given up"));
    UiDriver::Tap("はい");
    Finish();
    EXPECT_FALSE(DialogCommon::IsDisp());
    EXPECT_TRUE(GoesToTheTitle());
    // The request that was given up did not call back.
    EXPECT_EQ(m_notes.size(), 1u);
}

// A cut reply means that the server has done its work but the client does not know it. The client
// sends again without a dialog, and nothing may be booked twice.
TEST_F(Exchange, ALostReplyIsResentSilentlyAndBookedOnce) {
    m_proxy.Spoil("auth/Orv", FaultProxy::CutReply());
    m_proxy.Spoil("user/Create", FaultProxy::CutReply());
    m_proxy.Spoil("product/Purchase", FaultProxy::CutReply(), 2);
    SignIn();
    const auto guid = [&](int attempt) {
        // In MessagePack 0xd9 0x20 announces a string of 32 bytes, which finds the guid inside the
        // encoded request.
        return Regex("\xd9\x20([0-9a-f]{32})").Match(m_proxy.Exchanges("user/Create").at(attempt).body).at(1);
    };
    // Every attempt carries a fresh guid, yet the one kept is that of the first attempt, whose
    // reply was lost.
    EXPECT_NE(guid(0), guid(1));
    EXPECT_EQ(Preferences::GetString("UUID"), guid(0));

    const int before = State().Call();
    NetworkManager::PurchaseProduct("quillmere.call.120", nullptr);
    NetworkManager::WealthInfo(nullptr);
    Finish();
    EXPECT_EQ(m_proxy.Exchanges("product/Purchase").size(), 3u);
    // Three purchases were posted, two with their replies cut, and the 120 were added once.
    EXPECT_EQ(State().Call(), before + 120);
    // Counted from the 0 that login leaves: one for the purchase, however often it was sent, and
    // one for WealthInfo.
    EXPECT_EQ(NetworkRequest::SessionCount, 2);
}

TEST_F(Exchange, EndlessResendsArePaced) {
    // Far more drops than the test can use up, so no attempt gets through.
    m_proxy.Spoil("", FaultProxy::Drop(), 1000);
    NetworkManager::Logout(nullptr);
    Step(5);
    EXPECT_EQ(m_proxy.Exchanges().size(), 2u) << "the first resend is immediate";
    StepSeconds(30);
    // That is 9 to 19 requests in all, two of them already made, so roughly one every two to four
    // seconds.
    EXPECT_THAT(m_proxy.Exchanges().size(), testing::AllOf(testing::Gt(8u), testing::Lt(20u)));
    EXPECT_FALSE(DialogCommon::IsDisp());
}

// Deliberate: Request starts a driver only when none runs and something waits, where it would start one whatever;
// two drivers would post the same request twice.
TEST_F(Exchange, CancelKeepsTwoAndRequestStartsNoSecondDriver) {
    // With nothing waiting, this must not start a driver.
    NetworkManager::Instance()->Request();
    for (const char* name : {"a", "b", "c", "d"}) NetworkManager::Logout(Note(name));
    NetworkManager::Instance()->Request();
    // The first two requests stay and "c" and "d" go. A second driver would show as more than two
    // exchanges.
    NetworkManager::Cancel();
    Finish();
    EXPECT_THAT(m_notes, ElementsAre("a 0", "b 0"));
    EXPECT_EQ(m_proxy.Exchanges().size(), 2u);
}

TEST_F(Exchange, TheQueueOutlivesAScreenThatIsGoneAndACallbackThatFails) {
    const Handle<SceneObject> screen = SceneObject::Create("Screen");
    // This callback belongs to the screen, which is destroyed before the reply can arrive, so it
    // must be skipped without a fault.
    NetworkManager::Logout({screen, [] { ADD_FAILURE(); }});
    DestroyImmediate(screen);
    // The reply has no USER, so the callback faults. That is the single fault expected below, and
    // "last" still has its turn.
    NetworkManager::Logout([](Ref<ResponseDataCommon> reply) { reply->USER->ID = 0; });
    NetworkManager::Logout(Note("last"));
    Finish();
    EXPECT_THAT(m_notes, ElementsAre("last 0"));
    EXPECT_EQ(Log::TakeFaults().size(), 1u);
}

TEST_F(Exchange, AFaultWhileAReplyIsAdjustedDoesNotBlockTheQueue) {
    struct Faulty : APISimple {
        void Analysis(std::string_view msgpack) override {
            // The base decodes first, so m_sResponse is set when the next line faults on its null
            // USER. The callback can therefore still receive the reply.
            APIBase::Analysis(msgpack);
            m_sResponse->USER->ID = 0;
        }
    };
    AnswerNext(Block(0));
    NetworkManager::Regist(MakeAPI<Faulty>(Note("faulty")));
    NetworkManager::Logout(Note("next"));
    Finish();
    EXPECT_THAT(m_notes, ElementsAre("faulty 0", "next 0"));
    EXPECT_EQ(Log::TakeFaults().size(), 1u);
}

TEST_F(Exchange, AHomeEntryChangesOnlyWhatItCarries) {
    // Three replies in turn: one with a level limit and a bonus, one with an empty bonus list, and
    // one with no API record.
    AnswerNext(*Json::Read<HomeEnterResponse>(
        R"({"ERR":0,"API":{"LV_LIMIT":{"MAX_LV":7},"LOGIN_BONUS":{"loginBonusList":[{"bonusId":4}]}}})"));
    AnswerNext(*Json::Read<HomeEnterResponse>(R"({"ERR":0,"API":{"LOGIN_BONUS":{"loginBonusList":[]}}})"));
    AnswerNext(Block(0));
    const Ref<InventoryList> inventory = State().Inventory();
    for (const char* name : {"full", "bare", "null"}) NetworkManager::HomeEnter(Note(name));
    Finish();
    EXPECT_EQ(m_notes.size(), 3u);
    // MAX_LV counts in tens, so 7 gives 70, and the two replies without a limit leave it alone.
    EXPECT_EQ(State().iLEVEL_CAP, 70);
    EXPECT_EQ(State().Inventory(), inventory);
    // The empty list did not overwrite the saved bonus. The comma after the 4 shows that more
    // fields follow than the reply contained.
    EXPECT_THAT(Preferences::GetString("LOGIN_BONUS_INFO"), testing::StartsWith(R"({"loginBonusList":[{"bonusId":4,)"));
}

TEST_F(Exchange, TheSessionIdIsTheLowHalfOfTheUserId) {
    // The id is 4294967297, whose low 32 bits are 1. The preference keeps the whole number while
    // the session id keeps the low half.
    AnswerNext(ResponseDataCommon{.ERR = 0, .USER = MakeRef(UserInfo{(int64_t{1} << 32) + 1})});
    NetworkManager::AuthTicket(nullptr);
    Finish();
    EXPECT_EQ(Preferences::GetString("USERID"), "4294967297");
    EXPECT_EQ(NetworkRequest::SessionID, 1);

    // The ampersand and the space must be escaped, and the part that looks like a placeholder must
    // come through as the player typed it.
    Preferences::SetString("USERNAME", "a&b _VERSION_");
    EXPECT_THAT(URLDefine::GetContactUsURL(),
                testing::EndsWith("&user-id=4294967297&name=a%26b%20_VERSION_&ver-info=2.4.0&platform-id=500"));

    // A user of id 0 is no account, and the next start makes one.
    AnswerNext(ResponseDataCommon{.ERR = 0, .USER = MakeRef(UserInfo{0})});
    NetworkManager::AuthTicket(nullptr);
    Finish();
    Preferences::Load();
    EXPECT_FALSE(Preferences::HasKey("USERID"));
}

}  // namespace
