// The road from the title to the next scene, played against the sandbox.
#include <gmock/gmock.h>

#include <sstream>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_root.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_item.h"
#include "game/core/boot/menu_title.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/net/api/shop_api.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/game_fixture.h"
#include "support/road_fixture.h"

namespace {

using Step = Menu_Title::eMainStep;

constexpr const char* kFirstLogin = "include steps/first_login.steps";

class TitleRoad : public RoadTest {
protected:
    std::vector<std::string> Actions() {
        std::vector<std::string> actions;
        for (const FaultProxy::Exchange& exchange : Proxy().Exchanges())
            if (const size_t at = exchange.path.find("/api/"); at != std::string::npos)
                actions.push_back(exchange.path.substr(at + 5));
        return actions;
    }

    // What was fetched from the asset host, but for the header list, which every start asks for.
    int Downloads() {
        return static_cast<int>(std::ranges::count_if(Proxy().Exchanges(), [](const FaultProxy::Exchange& exchange) {
            return exchange.path.starts_with("/assets/") && !exchange.path.ends_with("assetHeader.dat");
        }));
    }

    // The next tutorial summary names these as finished.
    void Finished(std::initializer_list<eTutorial> kinds) {
        ResponseDataCommon summary{.ERR = 0, .TUTO = MakeRef<TutorialStatusList>()};
        for (const eTutorial kind : kinds)
            summary.TUTO->LIST.Add(MakeRef(TutorialStatus{.DF = Tutorial::Define::GetDF(kind), .FIN = 1}));
        Proxy().Spoil("tuto/Summary", FaultProxy::Answer(MessagePack::Encode(summary)));
    }

    void RunToTheEnd() {
        Game().WaitUntil([] { return Menu_Title::GetInst()->MainStep() == Step::End; }, "the title's end");
    }
};

TEST_F(TitleRoad, AFirstStartMakesAPlayerAndDownloadsWithoutAsking) {
    Do(R"(tap "同意しない"
          gone "同意しない"
          wait "同意する")");
    EXPECT_THAT(Actions(), testing::IsEmpty());

    Do(R"(include steps/to_title.steps
          wait "Ver : 2.4.0"
          tap "タップしてスタート"
          tap "はじめる"
          tap "はい"
          wait "FILE CHECK...*")");
    EXPECT_TRUE(Screen::KeepAwake());
    // The curtain's caption, each time that it changes.
    std::vector<std::string> captions;
    Game().WaitUntil(
        [&] {
            std::istringstream dump(UiDriver::Dump());
            for (std::string line; std::getline(dump, line);) {
                const size_t start = line.find("\"FILE ");
                if (start == std::string::npos) continue;
                const std::string caption = line.substr(start + 1, line.find('"', start + 1) - start - 1);
                if (captions.empty() || captions.back() != caption) captions.push_back(caption);
            }
            return Menu_Title::GetInst()->MainStep() >= Step::TutorialSummary_Init;
        },
        "the tables");
    ASSERT_GE(captions.size(), 4u);
    EXPECT_EQ(captions.front(), "FILE CHECK...0.00%");
    EXPECT_THAT(captions, testing::Contains(testing::MatchesRegex(R"(FILE CHECK\.\.\.[1-9][0-9]\.[0-9][0-9]%)")));
    EXPECT_EQ(captions[captions.size() - 2], "FILE CHECK...100.00%");
    EXPECT_EQ(captions.back(), "FILE LOADING...100.00%");
    RunToTheEnd();

    EXPECT_THAT(Actions(),
                testing::ElementsAre("title/server/Info", "title/server/Status", "auth/Orv", "title/user/Create",
                                     "title/user/Login", "home/salon/Info", "home/salon/Choose", "com/tuto/Summary"));
    EXPECT_GT(Downloads(), 0);
    EXPECT_TRUE(MasterData::Quest);
    EXPECT_FALSE(Screen::KeepAwake());
    Do("scene Academy");
    EXPECT_FALSE(SceneObject::Find("CharaSelect"));
}

TEST_F(TitleRoad, ASecondStartAsksNothingAndDownloadsNothing) {
    PlayEarlier(kFirstLogin);
    Do(R"(wait "USER ID : *"
          wait NamePlate
          tap "タップしてスタート")");
    RunToTheEnd();
    EXPECT_EQ(Downloads(), 0);
    EXPECT_EQ(Requests("user/Create") + Requests("salon/Info"), 0);
    Do("scene Academy");
}

TEST_F(TitleRoad, ChangedTermsAreAskedAgainAndAKnownCharacterIsNotMadeTwice) {
    PlayEarlier(kFirstLogin);
    Game();
    Preferences::DeleteKey("AGREE_VDR_TERMS");
    Preferences::SetInt("AGREE_TERMS", 1);
    Preferences::DeleteKey("FIRST_GEN_CHOOSED");
    Do(R"(wait "利用規約が変更されたため、*"
          tap "同意する"
          include steps/login.steps)");
    EXPECT_EQ(Requests("salon/Choose"), 0);
    EXPECT_TRUE(Preferences::HasKey("FIRST_GEN_CHOOSED"));
}

// A man is a known character as well as a woman: the lowest gender counts as made.
TEST_F(TitleRoad, AKnownManIsNotMadeTwiceEither) {
    PlayEarlier(R"(include steps/to_title.steps
                   tap "タップしてスタート"
                   tap 男性
                   tap "はじめる"
                   tap "はい"
                   scene Academy)");
    Game();
    Preferences::DeleteKey("FIRST_GEN_CHOOSED");
    Do("include steps/login.steps");
    EXPECT_EQ(Requests("salon/Choose"), 0);
    EXPECT_EQ(Requests("salon/Info"), 1);
    EXPECT_TRUE(Preferences::HasKey("FIRST_GEN_CHOOSED"));
}

TEST_F(TitleRoad, AClearedCacheIsDownloadedAgainOnlyWhenThePlayerAgrees) {
    PlayEarlier(kFirstLogin);
    Do(R"(preference ASSET_ALL_DOWNLOAD 1
          tap "メニュー"
          tap "キャッシュクリア")");
    // From the yes until the title stands anew, there is no start to tap.
    const Handle<Menu_Title> cleared = Menu_Title::GetInst();
    Do("tap \"はい\"");
    Game().WaitUntil([&] { return !cleared || !UiDriver::IsShown("タップしてスタート"); }, "the start hidden");
    EXPECT_TRUE(cleared) << "the start stood until the title was made anew";
    Do(R"(gone "メニュー"
          tap "タップしてスタート"
          wait "更新データがあります")");
    EXPECT_FALSE(Preferences::HasKey("ASSET_ALL_DOWNLOAD"));

    const int lists = Downloads();
    Do(R"(tap "いいえ"
          wait "タップしてスタート")");
    EXPECT_EQ(Downloads(), lists);
    EXPECT_FALSE(Screen::KeepAwake());

    Do(R"(tap "タップしてスタート"
          tap "はい"
          scene Academy)");
    EXPECT_GT(Downloads(), lists);
    EXPECT_EQ(Requests("auth/Orv"), 2);
}

TEST_F(TitleRoad, ADamagedVersionListAndMissingTablesAreTriedAgain) {
    Proxy().Spoil("assetHeader.dat", FaultProxy::Answer("noise"));
    Do(R"(include steps/to_title.steps
          tap "タップしてスタート"
          tap "はじめる"
          tap "はい"
          wait "更新情報の取得に失敗しました。*"
          tap OK)");

    Game().WaitUntil([] { return Menu_Title::GetInst()->MainStep() == Step::AssetLoad_Wait; }, "the tables");
    AssetBundleManager::UnloadAll();
    const int headers = Requests("assetHeader.dat");
    Do(R"(wait "起動に必要なファイルがありません*"
          tap OK
          scene Academy)");
    EXPECT_EQ(Requests("assetHeader.dat"), headers + 1) << "missing tables start the version check again";
}

TEST_F(TitleRoad, ARefusalAfterTheTapLeadsBackToTheTitleScreen) {
    const auto refuse = [&](const char* path, std::string_view onTheWay = {}) {
        SCOPED_TRACE(path);
        Refuse(path, "お断りします");
        Do(R"(tap "タップしてスタート")");
        Do(onTheWay);
        Do(R"(wait "お断りします"
              seconds 5)");
        EXPECT_FALSE(UiDriver::IsShown("タップしてスタート"));
        Do("tap OK");
    };
    Do("include steps/to_title.steps");
    for (const char* path : {"auth/Orv", "user/Create", "user/Login", "salon/Info"}) refuse(path);

    // Deliberate: a refused tutorial summary is a refusal like the others, where it would clear every flag and be
    // read as the summary of a new player; it names no finished tutorial, and would send the player back to the start.
    TutorialManager::Instance()->SetFlag(eTutorial::Main11_Quest, true);
    refuse("tuto/Summary", "tap はじめる\ntap はい");
    EXPECT_TRUE(TutorialManager::Instance()->GetFlag(eTutorial::Main11_Quest));
    Do("include steps/login.steps");
}

TEST_F(TitleRoad, APlatformThatCannotStartIsAFailedLogin) {
    Game();
    const std::string id = Settings::Get("platform_game_id");
    Settings::Set("platform_game_id", "");
    Do(R"(tap "同意する"
          wait "ログインに失敗しました。*")");
    Settings::Set("platform_game_id", id);
    Do(R"(tap OK
          wait "タップしてスタート")");
}

// The platform's login is checked before the server is asked anything: a remembered Facebook login whose unlink
// notice is declined is a failed login.
TEST_F(TitleRoad, ADeclinedUnlinkNoticeIsAFailedLoginBeforeTheServerIsAsked) {
    Game();
    Preferences::SetInt("ORV_AUTH_TYPE", 2);
    Do(R"(tap "同意する"
          wait "*解除してよろしいでしょうか？"
          tap いいえ
          wait "ログインに失敗しました。*")");
    EXPECT_EQ(Requests("server/Info"), 0);
}

TEST_F(TitleRoad, AServerThatRefusesBeforeTheTitleScreenIsAskedAgainAtAPace) {
    Refuse("server/Status", "メンテナンス中です");
    const ResponseDataCommon silent{.ERR = 1};
    Proxy().Spoil("server/Info", FaultProxy::Answer(MessagePack::Encode(silent)), 3);
    Do(R"(tap "同意する"
          seconds 5)");
    EXPECT_EQ(Requests("server/Info"), 2);

    Do(R"(wait "メンテナンス中です"
          seconds 10)");
    EXPECT_EQ(Requests("server/Info"), 4);
    Do(R"(tap OK
          wait "タップしてスタート")");
}

// A server gone for good, as a friend's that has closed: はい leads to a title screen that waits for the player, not to
// the same question again, and the tap asks the server anew, from its info on.
TEST_F(TitleRoad, GivingUpOnAServerThatCannotBeReachedLeavesTheTitleScreenToThePlayer) {
    constexpr const char* kNoServer = "サーバに接続できませんでした*タイトルに戻りますか？";
    PlayEarlier(kFirstLogin);
    Game();
    Settings::Set("api_url", "https://127.0.0.1:1/zvserver/kel/api/");
    Do(fmt::format(R"(wait "{}"
                      tap はい
                      wait "タップしてスタート"
                      seconds 10)",
                   kNoServer));
    EXPECT_FALSE(UiDriver::IsShown(kNoServer));
    EXPECT_EQ(Menu_Title::GetInst()->MainStep(), Step::ControlWait_Wait);

    // Tapped while the server is still away, the question comes again, and the player may give up again.
    Do(fmt::format(R"(tap "タップしてスタート"
                      wait "{}"
                      tap はい
                      wait "タップしてスタート"
                      seconds 5)",
                   kNoServer));
    EXPECT_FALSE(UiDriver::IsShown(kNoServer));
    EXPECT_THAT(Actions(), testing::IsEmpty());

    Settings::Set("api_url", Proxy().ApiUrl());
    Do(R"(tap "タップしてスタート"
          scene Academy)");
    const std::vector<std::string> actions = Actions();
    ASSERT_GE(actions.size(), 3u);
    EXPECT_THAT(std::vector(actions.begin(), actions.begin() + 3),
                testing::ElementsAre("title/server/Info", "title/server/Status", "auth/Orv"));
}

TEST_F(TitleRoad, AFatalReplyStartsTheTitleAnewAndNothingElse) {
    const auto fail = [&](const char* path, std::string_view onTheWay = {}) {
        SCOPED_TRACE(path);
        Refuse(path, "致命的です", -1);
        Do(R"(tap "タップしてスタート")");
        Do(onTheWay);
        Do(R"(wait "致命的です"
              tap OK)");
        const Handle<Menu_Title> title = Menu_Title::GetInst();
        const Step stuck = title->MainStep();
        Game().WaitUntil([&] { return !title || title->MainStep() != stuck; }, "a new title");
        EXPECT_FALSE(title);
    };
    Do("include steps/to_title.steps");
    EXPECT_FALSE(UiDriver::IsShown("Buttons/NewGame")) << "a developer's button";
    fail("salon/Info");
    fail("tuto/Summary", "tap はじめる\ntap はい");
    Finished({eTutorial::Main01_Academy001});
    fail("home/Enter");
    // The agreement was written when it was given, not at exit, and the new title keeps it.
    EXPECT_THAT(Files::Read(Device::DataFolder() / "preferences").value_or(""), testing::HasSubstr("AGREE_VDR_TERMS"));
    Do(R"(wait "タップしてスタート")");
    EXPECT_FALSE(UiDriver::IsShown("同意する"));
    Do("include steps/login.steps");
}

TEST_F(TitleRoad, AnEarlyTutorialGoesOnInTheFieldAfterTheHomeEntry) {
    using enum eTutorial;
    PlayEarlier(kFirstLogin);
    Finished({Main01_Academy001});
    Refuse("home/Enter", "お断りします");
    Do(R"(tap "タップしてスタート"
          tap OK)");

    const auto expectScene = [&](std::initializer_list<eTutorial> finished, const std::string& scene) {
        Finished(finished);
        Do(R"(tap "タップしてスタート")");
        Do("scene " + scene);
        System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
        Do("scene Title");
    };
    expectScene({Main01_Academy001}, "Field");
    expectScene({Main01_Academy001, Main04_Battle011, Main11_Quest}, "Field");
    EXPECT_EQ(Requests("home/Enter"), 3);
    expectScene({Main01_Academy001, Main04_Battle011, Main11_Quest, Main12_QuestClear}, "Academy");
    Do("preference IGNORE_TUTORIAL 1");
    expectScene({Main01_Academy001}, "Academy");
}

TEST_F(TitleRoad, TheWayIntoTheFieldStartsAtTheTutorialsSpawnPoint) {
    using enum eTutorial;
    PlayEarlier(kFirstLogin);
    const struct {
        std::initializer_list<eTutorial> finished;
        int area, stage, spawn;
    } cases[] = {
        // The practice wood, at its entrance until the first gathering lesson is done, then further in.
        {{Main01_Academy001}, 99, 1, 0},
        {{Main01_Academy001, Main03_Pickup003}, 99, 1, 1},
        // The lakeside's entrance for the quest lesson.
        {{Main01_Academy001, Main04_Battle011, Main11_Quest}, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spawn);
        Finished(c.finished);
        Do(R"(tap "タップしてスタート")");
        RunToTheEnd();
        EXPECT_EQ(Game_MA_GateManager::s_iLatestAreaId, c.area);
        EXPECT_EQ(Game_MA_GateManager::s_iLatestStageId, c.stage);
        EXPECT_EQ(Game_MA_GateManager::s_iLatestSpawnId, c.spawn);
        Do("scene Field");
        System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
        Do("scene Title");
    }
}

TEST_F(TitleRoad, TheFirstStartsBundlesAreLoadedOnlyWithoutAStoredUser) {
    PlayEarlier(kFirstLogin);
    // The content has no bundle for the first start, so one is made so for this run.
    Ref<VersionData> first;
    const auto markFirst = [&] {
        first = AssetBundleManager::GetAllList().Find([](const Ref<VersionData>& file) {
            return file->path.starts_with("Banner/") && !AssetBundleManager::IsLoad(file);
        });
        ASSERT_TRUE(first);
        first->timing = EAssetDownloadTiming::eFIRST;
    };
    Do(R"(tap "タップしてスタート")");
    Game().WaitUntil([] { return Menu_Title::GetInst()->MainStep() == Step::AssetUpdate_Wait; }, "the download");
    markFirst();
    RunToTheEnd();
    EXPECT_FALSE(AssetBundleManager::IsLoad(first));

    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
    Do("scene Title");
    Do(R"(tap "タップしてスタート")");
    Game().WaitUntil([] { return Menu_Title::GetInst()->MainStep() == Step::AssetUpdate_Wait; }, "the download");
    markFirst();
    // A user id that is gone by now, as on a device whose first start has not stored one.
    Preferences::DeleteKey("USERID");
    RunToTheEnd();
    EXPECT_TRUE(AssetBundleManager::IsLoad(first));
}

// Back at the title, the check for new assets starts with no bundle held, so that what changed on the host since the
// game's own start is loaded afresh rather than kept from before.
TEST_F(TitleRoad, BackAtTheTitleTheAssetCheckLetsGoOfTheBundlesHeld) {
    PlayEarlier(kFirstLogin);
    Do(R"(tap "タップしてスタート")");
    RunToTheEnd();
    Do("scene Academy");
    const List<Ref<VersionData>> held = AssetBundleManager::GetAllList().FindAll(
        [](const Ref<VersionData>& file) { return AssetBundleManager::IsLoad(file); });
    ASSERT_GT(held.Count(), 0);

    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
    Do("scene Title");
    Do(R"(tap "タップしてスタート")");
    Game().WaitUntil([] { return Menu_Title::GetInst()->MainStep() == Step::AssetCheck_Wait; }, "the asset check");
    for (const Ref<VersionData>& file : held) EXPECT_FALSE(AssetBundleManager::IsLoad(file)) << file->path;
    RunToTheEnd();
    Do("scene Academy");
}

TEST_F(TitleRoad, AStoredDisassemblyIsSentAgainAndNeverLocksThePlayerOut) {
    PlayEarlier(kFirstLogin);
    Game();
    const std::string pending =
        Json::Write(APIHomeShopGachaDisassemble::Request{.DF = 7, .LOT = List<Ref<GachaLotInfo>>::Empty()});
    Preferences::SetString("DISASSEMBLE_VALUE", pending);
    // Deliberate: a refused disassembly goes on into the game, where a refusal would end at the title; the request
    // stays stored, and a server that keeps refusing it must not lock the player out.
    Refuse("Disassemble", "分解できません");
    Do(R"(tap "タップしてスタート"
          wait "分解できません"
          seconds 3)");
    EXPECT_TRUE(UiDriver::IsShown("分解できません"));
    Do(R"(tap OK
          scene Academy)");
    EXPECT_EQ(Requests("Disassemble"), 1);
    EXPECT_EQ(Preferences::GetString("DISASSEMBLE_VALUE"), pending);

    Preferences::SetString("DISASSEMBLE_VALUE", "no record");
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
    Do("include steps/login.steps");
    EXPECT_EQ(Requests("Disassemble"), 1);
}

TEST_F(TitleRoad, FiveIdleMinutesOutsideTheMenuShowTheOpening) {
    Do(R"(include steps/to_title.steps
          seconds 200
          tap "メニュー")");
    EXPECT_FALSE(UiDriver::IsShown("Menu/Frame/TakeOver"));
    Do(R"(back
          seconds 298)");
    EXPECT_EQ(Menu_Title::GetInst()->MainStep(), Step::ControlWait_Wait);
    Do("scene Opening 5");
}

// The plate gives each letter a label of its own: a name typed in Latin letters stands as typed, each letter beside the
// next as wide as it is written, where in cells of one width it read as if spaced out, and the whole in the middle.
TEST_F(TitleRoad, ANameInLatinLettersStandsOnThePlateAsTyped) {
    PlayEarlier(kFirstLogin);
    Do(R"(wait "タップしてスタート")");
    Preferences::SetString("USERNAME", "Kaito");
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
    Do(R"(seconds 3
          scene Title
          wait "タップしてスタート"
          frames 2)");
    const Handle<SceneObject> plate = SceneObject::Find("NamePlate");
    ASSERT_TRUE(plate && plate->IsActiveInHierarchy());
    List<Handle<Label>> letters =
        plate->GetAllInChildren<Label>().FindAll([](const Handle<Label>& letter) { return !letter->text.empty(); });
    letters.Sort([](const auto& a, const auto& b) { return BoxOf(*a).min.x < BoxOf(*b).min.x; });
    std::string text;
    for (const Handle<Label>& letter : letters) text += letter->PlainText();
    ASSERT_EQ(text, "Kaitoのクイルメア");
    const float unit = UiRoot::Scale();
    for (int i = 1; i < letters.Count(); ++i)
        EXPECT_NEAR((BoxOf(*letters[i]).min.x - BoxOf(*letters[i - 1]).max.x) / unit, 0, 1)
            << letters[i - 1]->PlainText() << letters[i]->PlainText();
    const Box strip = BoxOf(*plate->FindChild("Strip")->Get<UiRect>());
    EXPECT_NEAR((BoxOf(*letters.front()).min.x + BoxOf(*letters.back()).max.x) / 2 / unit,
                (strip.min.x + strip.max.x) / 2 / unit, 2);
}

using NamePlateTest = GameTest;

TEST_F(NamePlateTest, CentresTheNameAndCutsOneThatIsTooLong) {
    Menu_Title::UserName plate{SceneObject::Create("Plate")};
    for (const int place : {4, 5, 3, 6, 2, 7, 1, 8, 0, 9})
        plate.vList.Add(SceneObject::Create(fmt::format("Letter{:02}", place), plate.goRoot)->Add<Label>());
    const auto read = [&] {
        List<Handle<Label>> letters = plate.vList;
        letters.Sort([](const auto& a, const auto& b) { return a->Name() < b->Name(); });
        std::string text;
        for (const Handle<Label>& letter : letters) text += letter->text.empty() ? "_" : letter->PlainText();
        return text;
    };

    plate.Init("ルビ");
    EXPECT_EQ(read(), "_ルビのクイルメア_");
    EXPECT_FALSE(plate.goRoot->IsActive());

    Preferences::SetInt("FIRST_GEN_CHOOSED", 1);
    plate.Init("𠮷[é田さん");
    EXPECT_EQ(read(), "𠮷[é田のクイルメア");
    EXPECT_TRUE(plate.goRoot->IsActive());

    plate.Init("");
    EXPECT_EQ(read(), "__________");
    EXPECT_FALSE(plate.goRoot->IsActive());
}

}  // namespace
