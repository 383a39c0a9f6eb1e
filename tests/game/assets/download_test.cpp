/*
 * Follows files from the host to the device: the version check with its header and lists, single
 * downloads, batches, the launch and the full download that the player confirms. Most tests bring
 * about a fault with AnswerOnce, Publish or a write into the cache folder, then compare the exact
 * requests, the dialogs and the files left on the device. The fixture starts the host but checks
 * no versions, so a test can plan answers for the very first request. A download needs its entry
 * in the index, so CheckVersions or Launch comes before Fetch.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <csignal>
#include <thread>

#include "engine/base/strings.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/scene/frame.h"
#include "engine/widgets/progress_bar.h"
#include "game/assets/all_asset_download_manager.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_downloader.h"
#include "game/assets/asset_downloader_one.h"
#include "game/assets/asset_fixture.h"
#include "game/assets/asset_version_checker.h"
#include "game/assets/file_manager.h"
#include "game/assets/master/master_item.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"
#include "game/ui/dialog_common.h"
#include "play/ui_driver.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::UnorderedElementsAre;

constexpr const char* kHeader = "assetHeader.dat";
constexpr const char* kTips = "Master/Tips/tips.dat";

class Download : public AssetTest {
protected:
    Download() { Serve(); }

    static std::string Cached(std::string_view file) { return Util::GetAssetFullPath(file); }
    static List<Text> Paths(const List<Ref<VersionData>>& files) {
        return files.Map([](const auto& data) { return data->path; });
    }
    // Gives the downloader an object of its own, so that several can run side by side.
    static Handle<AssetDownloaderOne> Fetch(std::string_view path) {
        const Handle<AssetDownloaderOne> downloader = SceneObject::Create("Owner")->Add<AssetDownloaderOne>();
        downloader->Execute(AssetBundleManager::GetVersionInfo(path));
        return downloader;
    }
    // Captures copies, so the edit can outlive the strings it was made from.
    static auto Replacing(std::string from, std::string to) {
        return [=](std::string text) { return Strings::Replace(text, from, to); };
    }
};

TEST_F(Download, LaterStartsFetchOnlyWhatChanged) {
    EXPECT_EQ(Launch().Count(), 31);
    ASSERT_TRUE(MasterData::LoadAssetBundle());
    EXPECT_EQ(MasterData::Item->Load(10060001)->NAME, "ぷるぷる玉");
    // The header, the icon and master lists, and the 31 tables, 34 requests together. The pictures
    // are not start-up files and stay on the host.
    EXPECT_EQ(TakeRequests().size(), 1 + 2 + 31);
    EXPECT_EQ(AssetVersionChecker::Result(), EDownloadResult::eNONE);
    // The header is asked for with a number of 17 digits, a table with the hash of its served
    // file, so a changed table also has a changed address.
    EXPECT_THAT(TimeQueryOf(kHeader), MatchesRegex("2024[0-9]{13}"));
    EXPECT_EQ(TimeQueryOf(kTips), Util::ToMD5HashStringFromFile(Served(kTips)));

    // Nothing changed on the host, so the unchanged header alone settles that the lists and tables
    // are current.
    EXPECT_THAT(Launch(), IsEmpty());
    EXPECT_THAT(TakeRequests(), ElementsAre(kHeader));

    SetContent("Master/Tips/tips.yaml", "LOADING_LIST: []");
    Publish();
    Launch();
    // One changed table costs three requests; the icon list is not asked for, because its part of
    // the header is the same.
    EXPECT_THAT(TakeRequests(), ElementsAre(kHeader, "master.list.dat", kTips));
}

TEST_F(Download, OutsideLockstepAFileIsWholeOnceItsDownloaderEnds) {
    Launch();
    Frame::SetLockstep(false);
    const Handle<AssetDownloaderOne> downloader = Fetch("Icon/a");
    while (!downloader->IsEnd()) Frame::Step();
    EXPECT_EQ(downloader->Result(), EDownloadResult::eSUCCESS);
    // No frame passes between the end of the download and this read, so a write still under way
    // would show up as a short or absent file.
    EXPECT_EQ(Files::Read(Cached("Icon/a.dat")), Files::Read(Served("Icon/a.dat")).value());
}

TEST_F(Download, RequiredFilesAreKeptCurrentOnlyAfterTheFullDownload) {
    Launch();
    SetPicture("Icon/c", 20);
    Publish();
    // Icon/c is marked as required, but this player has not made the full download, so its change
    // is left alone.
    EXPECT_THAT(Launch(), IsEmpty());

    Preferences::SetInt(GameDefine::sKEY_ALL_ASSET_DOWNLOAD, 1);
    SetPicture("Icon/b", 30);
    // Changed once more, since the launch above has already saved the state with the 20 wide
    // picture.
    SetPicture("Icon/c", 30);
    Publish();
    EXPECT_THAT(Paths(Launch()), ElementsAre("Icon/c"));

    Files::Remove(Cached("Icon/c.dat"));
    EXPECT_THAT(Launch(), IsEmpty()) << "a file that is not a start-up file comes when it is first loaded";
}

TEST_F(Download, DamagedAndMissingCachedFilesAreFetchedAgain) {
    Launch();
    TakeRequests();
    ASSERT_FALSE(Files::Write(Cached(kTips), "PK damaged"));
    // Found sound once in a run, a file is not read again until the next run.
    const Ref<VersionData> tips = AssetBundleManager::GetVersionInfo("Master/Tips/tips");
    ASSERT_TRUE(tips && tips->download);
    EXPECT_FALSE(AssetDownloaderOne::IsNeedDownload(tips));
    Files::Remove(Cached("Master/Item/item.dat"));

    // The absent file is noticed when the launch compares. The damaged one is noticed only when it
    // is loaded, so it is not in the returned list and its request comes last.
    EXPECT_THAT(Paths(Launch()), ElementsAre("Master/Item/item"));
    EXPECT_THAT(TakeRequests(), ElementsAre(kHeader, "Master/Item/item.dat", kTips));
    EXPECT_TRUE(MasterData::LoadAssetBundle());
}

TEST_F(Download, UnusableStoredVersionFilesCountAsAbsent) {
    Launch();
    // Four ways to be unusable: it does not decrypt, it decrypts to something other than JSON, its
    // count of 3 does not match its one entry, or its entry is null.
    for (const std::string& bytes : {std::string("not a cipher text"), FileManager::SaveToBytes("not JSON"),
                                     FileManager::SaveToBytes(R"({"count":3,"list":[{}]})"),
                                     FileManager::SaveToBytes(R"({"count":1,"list":[null]})")}) {
        for (const char* file : {"old_version.dat", kHeader, "master.list.dat"})
            ASSERT_FALSE(Files::Write(Cached(file), bytes));
        TakeRequests();
        // With no usable old state, all 31 tables are listed as changed. None is requested,
        // because the copies on the device still match, and the icon list was left intact, so it
        // is not fetched either.
        EXPECT_EQ(Launch().Count(), 31);
        EXPECT_THAT(TakeRequests(), ElementsAre(kHeader, "master.list.dat"));
    }
    // Without the saved state, the stored lists stand in for it.
    Files::Remove(Cached("old_version.dat"));
    EXPECT_THAT(Launch(), IsEmpty());
}

TEST_F(Download, WrongBodiesAreNeverStoredAndShareOneDialog) {
    CheckVersions();
    const std::string good = *Files::Read(Served("Icon/a.dat"));
    // The reply is complete as far as HTTP can tell, with a length that fits the half file, so it
    // takes the check of the content to refuse it.
    AnswerOnce("Icon/a.dat", good.substr(0, good.size() / 2));
    AnswerOnce("Icon/b.dat", "altered");
    const List<Handle<AssetDownloaderOne>> downloaders = {Fetch("Icon/a"), Fetch("Icon/b")};
    Step(10);
    EXPECT_EQ(SceneObject::FindAll<DialogCommon>().Count(), 1);
    EXPECT_FALSE(FileManager::IsExist(Cached("Icon/a.dat")));
    EXPECT_FALSE(FileManager::IsExist(Cached("Icon/b.dat")));
    // Ends neither as success nor as failure while the dialog is open; the downloader waits for
    // the player.
    EXPECT_FALSE(downloaders[0]->IsEnd());

    // One OK sets both downloads going again, and the planned answers are used up, so this time
    // the real files come.
    CloseDialog("ファイルの保存に失敗しました再接続します");
    ASSERT_TRUE(StepUntil([&] { return downloaders[0]->IsEnd() && downloaders[1]->IsEnd(); }));
    EXPECT_EQ(downloaders[0]->Result(), EDownloadResult::eSUCCESS);
    EXPECT_EQ(Files::Read(Cached("Icon/a.dat")), good);
}

TEST_F(Download, BrokenConnectionsAreRetriedSilently) {
    // An answer without a body makes the host break off halfway, once for each of the three kinds
    // of file.
    for (const char* file : {kHeader, "icon.list.dat", "Icon/a.dat"}) AnswerOnce(file, std::nullopt);
    CheckVersions();
    EXPECT_EQ(LoadWidth("Icon/a"), 10);
    EXPECT_EQ(AssetVersionChecker::Result(), EDownloadResult::eNONE);
    // Each broken request is repeated directly, before the next file is asked for; the master
    // list, which was not broken, appears once.
    EXPECT_THAT(TakeRequests(), ElementsAre(kHeader, kHeader, "icon.list.dat", "icon.list.dat", "master.list.dat",
                                            "Icon/a.dat", "Icon/a.dat"));
}

// A reply with an error status is the server's page, never the file, even where its bytes would pass the check: the
// download fails, says why, stores nothing and is tried again; also for an entry fetched before whose copy is gone.
TEST_F(Download, AFileThatComesWithAnErrorStatusIsAFailedDownload) {
    CheckVersions();
    // The right content, so that the status is the one thing wrong with the reply.
    const std::string good = *Files::Read(Served("Icon/a.dat"));
    struct Case {
        int status;
        const char* said;
    };
    for (const Case& reply : {Case{500, "ファイルのダウンロードに失敗しました再接続します"},
                              Case{404, "ファイルが見つかりませんでした再接続します"}}) {
        // The first round leaves a good copy behind, which would make the second round's download
        // needless.
        Files::Remove(Cached("Icon/a.dat"));
        AnswerOnce("Icon/a.dat", good, reply.status);
        const Handle<AssetDownloaderOne> downloader = Fetch("Icon/a");
        Step(10);
        EXPECT_FALSE(FileManager::IsExist(Cached("Icon/a.dat"))) << reply.status;
        CloseDialog(reply.said);
        ASSERT_TRUE(StepUntil([&] { return downloader->IsEnd(); })) << reply.status;
        EXPECT_EQ(downloader->Result(), EDownloadResult::eSUCCESS);
        EXPECT_EQ(Files::Read(Cached("Icon/a.dat")), good);
    }
}

TEST_F(Download, VersionFilesThatComeWithAnErrorStatusAreFetchedAgain) {
    AnswerOnce(kHeader, "Not Found", 404);
    AnswerOnce("icon.list.dat", Files::Read(Served("icon.list.dat")), 500);
    AssetVersionChecker::Request();
    // The header's dialog comes first, since the lists are not requested until the header is
    // there.
    CloseDialog("ファイルが見つかりませんでした再接続します");
    CloseDialog("ファイルのダウンロードに失敗しました再接続します");
    ASSERT_TRUE(StepUntil(AssetVersionChecker::IsEnd));
    EXPECT_TRUE(IsDownloadSuccess(AssetVersionChecker::Result()));
    EXPECT_THAT(TakeRequests(), ElementsAre(kHeader, kHeader, "icon.list.dat", "icon.list.dat", "master.list.dat"));
    EXPECT_TRUE(AssetBundleManager::IsExistAsset("Icon/A"));
}

TEST_F(Download, AnUnreachableHostAndAnUnreadableHeaderAreReported) {
    // Nothing is expected to listen on port 1, so the connection is refused.
    const std::string address = std::exchange(GameDefine::sASSET_URL, "http://127.0.0.1:1");
    AssetVersionChecker::Request();
    // Lets the request leave for the wrong address before the right one is put back. The retry
    // after the first dialog then reaches the host.
    Step(5);
    GameDefine::sASSET_URL = address;
    AnswerOnce(kHeader, "<html>Maintenance</html>");
    CloseDialog("ファイルのダウンロードに失敗しました再接続します");
    // The retry gets a page instead of a header. That arrives without an error but cannot be read,
    // hence a dialog of its own.
    CloseDialog("更新情報の取得に失敗しました。再取得します。");
    ASSERT_TRUE(StepUntil(AssetVersionChecker::IsEnd));
    EXPECT_EQ(AssetVersionChecker::Result(), EDownloadResult::eSUCCESS);
    EXPECT_TRUE(AssetBundleManager::IsExistAsset("Icon/A"));
}

TEST_F(Download, AListNewerThanItsHeaderBringsANewHeader) {
    // Keeps the present header for one more request, so after Publish the host hands out an old
    // header with a new list.
    AnswerOnce(kHeader, Files::Read(Served(kHeader)));
    SetPicture("Icon/a", 20);
    Publish();
    AssetVersionChecker::Request();
    CloseDialog("*再接続します");
    ASSERT_TRUE(StepUntil(AssetVersionChecker::IsEnd));
    // The icon list that does not fit sends the check back to the header, not just to the list, as
    // repeating the list alone could never match.
    EXPECT_THAT(TakeRequests(), ElementsAre(kHeader, "icon.list.dat", kHeader, "icon.list.dat", "master.list.dat"));
    // The 31 tables and 3 pictures, with nothing doubled by the second round.
    EXPECT_EQ(AssetBundleManager::GetAllList().Count(), 34);
    EXPECT_EQ(LoadWidth("Icon/a"), 20);
}

TEST_F(Download, AFileReplacedDuringPlayIsFoundAfterOneDialog) {
    CheckVersions();
    // The index in memory still has the old picture's hash, so the new file fails its check until
    // the index is refreshed after the dialog.
    SetPicture("Icon/a", 20);
    Publish();
    AssetBundleManager::Load("Icon/a");
    CloseDialog("*再接続します");
    EXPECT_EQ(LoadWidth("Icon/a"), 20);
}

TEST_F(Download, AFileWithdrawnDuringPlayIsGivenUpAfterOneDialog) {
    CheckVersions();
    RemoveContent("Icon/a.svg");
    Publish();
    const auto batch = Spawn("AssetDownloader: {}")->Get<AssetDownloader>();
    // The batch and the cache both want the withdrawn file, so one dialog has to serve the two of
    // them, and Icon/b must still let the batch end.
    batch->Execute({AssetBundleManager::GetVersionInfo("Icon/a"), AssetBundleManager::GetVersionInfo("Icon/b")});
    AssetBundleManager::Load("Icon/a");
    CloseDialog("*再接続します");
    ASSERT_TRUE(StepUntil([&] { return batch->IsEnd() && AssetBundleManager::IsLoadAll(); }));
    EXPECT_TRUE(batch->IsError());
    EXPECT_FALSE(DialogCommon::IsDisp());
    // The refreshed index no longer has the file, and the load that waited for it leaves no entry
    // behind in the cache.
    EXPECT_FALSE(AssetBundleManager::IsExistAsset("Icon/a") || AssetBundleManager::IsExistObjectRefs("Icon/a"));
}

TEST_F(Download, AListThatCannotBeStoredIsTriedAgain) {
    // A folder with the list's name, and another inside it, keeps the file from being written
    // there.
    Files::CreateFolder(Cached("icon.list.dat") + "/in the way");
    AssetVersionChecker::Request();
    UiDriver::Wait("ファイルの保存に失敗しました*", 5);
    // Cleared while the dialog is still open, so the attempt that follows the OK succeeds.
    Files::Remove(Cached("icon.list.dat"));
    CloseDialog("*再接続します");
    ASSERT_TRUE(StepUntil(AssetVersionChecker::IsEnd));
    EXPECT_TRUE(FileManager::IsExist(Cached("icon.list.dat")));
}

// Deliberate: the refreshed lists replace the index in one step, where it would be emptied when the refresh begins;
// a load in between would find nothing and download what it already has.
TEST_F(Download, TheIndexStaysWholeDuringARefresh) {
    CheckVersions();
    RemoveContent("Icon/b.svg");
    Publish();
    AssetVersionChecker::UpdateRequest();
    // The condition is evaluated at every step, so an index that is empty for a single frame in
    // between would be noticed.
    ASSERT_TRUE(StepUntil([] {
        EXPECT_TRUE(AssetBundleManager::IsExistAsset("Icon/a") && AssetBundleManager::IsExistAsset("Master/Item/item"));
        return AssetVersionChecker::IsEnd();
    }));
    EXPECT_FALSE(AssetBundleManager::IsExistAsset("Icon/b"));
}

TEST_F(Download, TheServerCannotSpareAFileItsCheck) {
    // The flag marks a file as already found sound in this run. Coming from the host it must have
    // no effect, or the tampered copy would be opened unchecked.
    EditServed("icon.list.dat", Replacing(R"("download":false)", R"("download":true)"));
    ASSERT_FALSE(Files::Write(Cached("Icon/a.dat"), "tampered"));
    CheckVersions();
    EXPECT_EQ(LoadWidth("Icon/a"), 10);
}

TEST_F(Download, RawFilesKeepTheirNameAndSplitFilesAreLeftAlone) {
    CheckVersions();
    TakeRequests();
    // Written directly into the served folder, without the .dat ending, and entered in the index
    // by hand below.
    ASSERT_FALSE(Files::Write(Served("Movie/op.mp4"), "film"));
    AssetBundleManager::RegistVersionInfo(
        "Movie/op.mp4",
        MakeRef(VersionData{.raw = true, .path = "Movie/op.mp4", .hash = Util::ToMD5HashString("film")}));
    // An entry in more than one part ends as a success without any request, and its download flag
    // stays off, so it is not taken for a file that is there.
    AssetBundleManager::GetVersionInfo("Icon/a")->split_num = 2;

    const Handle<AssetDownloaderOne> raw = Fetch("Movie/op.mp4"), split = Fetch("Icon/a");
    ASSERT_TRUE(StepUntil([&] { return raw->IsEnd() && split->IsEnd(); }));
    EXPECT_THAT(TakeRequests(), ElementsAre("Movie/op.mp4"));
    EXPECT_EQ(Files::Read(Cached("Movie/op.mp4")), "film");
    EXPECT_EQ(split->Result(), EDownloadResult::eSUCCESS);
    EXPECT_FALSE(split->Data()->download);
}

TEST_F(Download, ABatchRunsThreeAtATime) {
    CheckVersions();
    const Handle<SceneObject> owner = SceneObject::Create("Owner");
    const Handle<AssetDownloader> batch = owner->Add<AssetDownloader>();
    batch->Execute(AssetBundleManager::GetAllList(), 3);
    int most = 0;
    ASSERT_TRUE(StepUntil([&] {
        // Counts the downloaders on the owner at each step: more than 3 would break the limit, and
        // fewer at the peak would waste it.
        most = std::max(most, owner->GetAll<AssetDownloaderOne>().Count());
        // Progress reaches exactly 1 at the step where the batch ends, not before, so either can
        // be used to tell that it is done.
        EXPECT_EQ(batch->IsEnd(), batch->Progress() == 1);
        return batch->IsEnd();
    }));
    EXPECT_EQ(most, 3);
    EXPECT_FALSE(AssetBundleManager::GetAllList().Exists(AssetDownloaderOne::IsNeedDownload));
}

TEST_F(Download, TheFullDownloadFollowsTheRefreshedLists) {
    CheckVersions();
    List<bool> closed;
    const auto open = [&] {
        const auto icons =
            AssetBundleManager::GetAllList().FindAll([](const auto& data) { return data->path.starts_with("Icon"); });
        AllAssetDownloadManager::Create(nullptr)->Init("追加データが必要です", icons,
                                                       Unowned([&](bool done) { closed.Add(done); }));
    };
    open();
    UiDriver::Wait("データをダウンロードしますか？（約0.*KB）", 5);
    EXPECT_TRUE(UiDriver::IsShown("追加データが必要です※Wi-Fi環境推奨"));
    EXPECT_FALSE(UiDriver::IsShown("更新を確認しています...")) << "the progress shows only once the download starts";
    UiDriver::Tap("Confirm/Close");
    ASSERT_TRUE(StepUntil([&] { return closed.Count() == 1; }));
    // Declining calls back with false and leaves no mark of a full download, so required files are
    // still not kept current.
    EXPECT_FALSE(Preferences::HasKey(GameDefine::sKEY_ALL_ASSET_DOWNLOAD));

    open();
    // The host changes while the prompt is open, so the list of files handed to it is out of date
    // by the time of the tap.
    SetPicture("Icon/a", 20);
    RemoveContent("Icon/b.svg");
    Publish();
    TakeRequests();
    UiDriver::Tap("ダウンロード");
    EXPECT_TRUE(Screen::KeepAwake());
    EXPECT_TRUE(UiDriver::IsShown("更新を確認しています..."));
    EXPECT_FALSE(UiDriver::IsShown("データをダウンロードしますか？*"));
    EXPECT_EQ(SceneObject::FindFirst<AllAssetDownloadManager>()->GetInChildren<ProgressBar>()->Value(), 0)
        << "the bar starts empty while the lists are checked";
    CloseDialog("ダウンロードが完了しました");
    EXPECT_THAT(closed, ElementsAre(false, true));
    // Icon/b was in the list handed over but is withdrawn, so it is not asked for; the master list
    // has not changed. The order is left open, as the downloads overlap.
    EXPECT_THAT(TakeRequests(), UnorderedElementsAre(kHeader, "icon.list.dat", "Icon/a.dat", "Icon/c.dat"));
    EXPECT_EQ(Preferences::GetInt(GameDefine::sKEY_ALL_ASSET_DOWNLOAD), 1);
    EXPECT_FALSE(Screen::KeepAwake());
    EXPECT_FALSE(SceneObject::FindFirst<AllAssetDownloadManager>());
}

// The prompt gives the whole size of the files it would fetch, to the byte: one more crosses into the next unit.
TEST_F(Download, ThePromptGivesTheWholeSizeOfItsFiles) {
    struct Case {
        std::vector<int64_t> sizes;
        const char* shown;
    };
    // The first two cases both add up to 1048575 bytes, one short of 1024 * 1024, and still show
    // as KB, rounded up to 1,024.0. Two times 524288 is 1048576 and shows as 1.0MB. Adding up
    // rounded sizes would get the second case wrong.
    for (const Case& test :
         {Case{{1048575}, "1,024.0KB"}, Case{{1048000, 575}, "1,024.0KB"}, Case{{524288, 524288}, "1.0MB"}}) {
        List<Ref<VersionData>> files;
        for (const int64_t size : test.sizes)
            files.Add(MakeRef(VersionData{.path = "Icon/part" + std::to_string(files.Count()), .size = size}));
        bool closed = false;
        AllAssetDownloadManager::Create(nullptr)->Init("追加データが必要です", files,
                                                       Unowned([&](bool) { closed = true; }));
        UiDriver::Wait(std::string("データをダウンロードしますか？（約") + test.shown + "）", 5);
        UiDriver::Tap("Confirm/Close");
        ASSERT_TRUE(StepUntil([&] { return closed; }));
    }
}

TEST_F(Download, AFullDownloadThatLosesAFileSaysSoAndIsNotRemembered) {
    CheckVersions();
    List<bool> closed;
    AllAssetDownloadManager::Create(nullptr)->Init("追加データが必要です", AssetBundleManager::GetRequireList(),
                                                   Unowned([&](bool done) { closed.Add(done); }));
    ASSERT_FALSE(AssetBundleManager::GetRequireList().empty());
    const std::string lost = AssetBundleManager::GetRequireList()[0]->FileName();
    // Spoils the first attempt, so that a dialog holds the download while the file is taken off
    // the host.
    AnswerOnce(lost, "altered");
    UiDriver::Tap("ダウンロード", 5);
    UiDriver::Wait("ファイルの保存に失敗しました*", 10);
    // Withdrawn from the host meanwhile: trying again cannot bring it.
    RemoveContent(Strings::Replace(lost, ".dat", ".svg"));
    Publish();
    CloseDialog("ファイルの保存に失敗しました*");
    CloseDialog("ダウンロードに失敗しました*");
    // The window reports failure once, and the mark of a full download is not set, so the player
    // can be asked again.
    EXPECT_THAT(closed, ElementsAre(false));
    EXPECT_FALSE(Preferences::HasKey(GameDefine::sKEY_ALL_ASSET_DOWNLOAD));
    EXPECT_FALSE(UiDriver::IsShown("ダウンロードが完了しました"));
    EXPECT_FALSE(Screen::KeepAwake());
}

// Kills its process that many frames from now, while the frame's file writes may still be under way.
Routine KillAfter(int frames) {
    while (frames-- > 0) co_await NextFrame{};
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    // This signal cannot be caught, so no destructor or exit handler gets to tidy up the files.
    std::raise(SIGKILL);
}

TEST_F(AssetTest, AClientKilledDuringItsDownloadRecovers) {
    // A first launch takes some 40 frames. A kill after a time can land inside a write of any thread.
    struct Moment {
        int frames = 0;
        int microseconds = 0;
    };
    // A moment with one number is a count of frames; one that begins with 0 is a time in
    // microseconds, so {0, 3'000} kills after 3 milliseconds.
    const List<Moment> moments = {{1},  {2},  {3},  {5},        {7},         {9},         {14},       {23},
                                  {30}, {36}, {41}, {0, 3'000}, {0, 15'000}, {0, 40'000}, {0, 80'000}};
    // Each client has its own folder, so what one leaves half done cannot mix with another's.
    const auto folderOf = [&](int index) { return DataFolder() / std::to_string(index); };
    List<pid_t> clients;
    for (int index = 0; index < moments.Count(); ++index) {
        clients.Add(fork());
        // The parent goes on to the next fork. The child stays in this pass of the loop until it
        // is killed, so it never reaches the checks below.
        if (clients.back() != 0) continue;
        Device::SetDataFolder(folderOf(index));
        if (const int delay = moments[index].microseconds) {
            std::thread([delay] {
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
                kill(getpid(), SIGKILL);
            }).detach();
        } else {
            State().StartRoutine(KillAfter(moments[index].frames));
        }
        Launch();
        // A client that was quicker than its moment waits for it.
        while (true) Step(1);
    }
    // Started after the last fork, as a fork copies only the thread that calls it and could copy a
    // lock held by another.
    Serve();
    for (int index = 0; index < clients.Count(); ++index) {
        int status = 0;
        waitpid(clients[index], &status, 0);
        // Makes sure that the client died of the planned kill and not of a crash or an early exit,
        // which would prove nothing about recovery.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << index;
    }
    for (int index = 0; index < clients.Count(); ++index) {
        // Goes on from the dead client's folder. Launch begins with a restart, so nothing from the
        // previous round's index or cache is carried over.
        Device::SetDataFolder(folderOf(index));
        Launch();
        EXPECT_TRUE(MasterData::LoadAssetBundle()) << index;
    }
}

}  // namespace
