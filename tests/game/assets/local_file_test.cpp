/*
 * Checks how the game keeps files in its data folder and how it reads the lists that describe its
 * assets. The LocalFile tests drive FileManager, LocalDirectory and the scene-bound workers
 * against real files; the workers report through callbacks, so a test must Step frames before it
 * looks at a result. The VersionRecords tests parse lists from inline JSON and need no folder. The
 * rule behind the list tests is that `count` bounds a list, whatever rows follow.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/base/message_pack.h"
#include "engine/device/settings.h"
#include "engine/scene/scenes.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/async_load_json.h"
#include "game/assets/async_local_file.h"
#include "game/assets/file_manager.h"
#include "game/assets/local_directory.h"
#include "game/assets/version_data.h"
#include "support/engine_fixture.h"

namespace {

class LocalFile : public EngineTest {
protected:
    std::string At(const char* name) const { return DataFolder() / name; }

    // Runs a shell command in the data folder, with $cipher set to openssl's arguments for the default password.
    int Shell(std::string_view command) const {
        // The 48 derived bytes print as 96 hex digits once tr has dropped the colons and newlines:
        // digits 1-64 are the 32-byte key, 65-96 the 16-byte iv. A failed cd keeps the command
        // from running and gives a non-zero result. Commands must leave $cipher unquoted, or the
        // shell would pass it as one argument.
        return std::system(
            fmt::format("cd '{}' && k=$(openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:{} -kdfopt salt:{} "
                        "-kdfopt iter:327 PBKDF2 | tr -d ':\\n') && "
                        "cipher=\"-aes-256-cbc -K $(echo $k | cut -c1-64) -iv $(echo $k | cut -c65-96)\" && {}",
                        DataFolder().string(), Settings::Get("file_password"), Settings::Get("file_salt"), command)
                .c_str());
    }
};

TEST_F(LocalFile, IsWhatOpensslAndGzipMakeAndRead) {
    ASSERT_EQ(Shell("printf '湖の版' | gzip | openssl enc $cipher > theirs"), 0);
    EXPECT_EQ(FileManager::LoadFromLocal(At("theirs")), "湖の版");

    ASSERT_TRUE(FileManager::SaveLocalEncrypt(At("new/ours"), "学院の版"));
    ASSERT_EQ(Shell("openssl enc -d $cipher < new/ours | gzip -d > plain"), 0);
    EXPECT_EQ(Files::Read(At("plain")), "学院の版");
}

TEST_F(LocalFile, ReadsAsNullWhenItIsNotSound) {
    const Bytes good = FileManager::SaveToBytes("text");
    // 17 << 20 is 17,825,792 spaces, which gzip packs very small. The packed bytes are well
    // formed, so the reader has to refuse them by how far they expand.
    const Bytes bomb = FileManager::SaveToBytes(std::string(17 << 20, ' '));
    // In turn: nothing at all, a length that is no multiple of the 16-byte cipher block, a first
    // block cut from the rest, the wrong password, a good decryption that is not gzip, and the
    // text that grows too large.
    for (const Bytes& bytes : {Bytes(), good.substr(1), good.substr(0, 16), FileManager::SaveToBytes("text", "another"),
                               FileManager::EncryptBytes("not gzip"), bomb})
        EXPECT_TRUE(FileManager::LoadFromBytes(bytes).IsNull());
    EXPECT_TRUE(FileManager::LoadFromLocal(At("absent")).IsNull());
    EXPECT_TRUE(FileManager::LoadFromLocal(DataFolder()).IsNull());
    EXPECT_FALSE(FileManager::LoadFromBytes(FileManager::SaveToBytes("")).IsNull());
}

TEST_F(LocalFile, ClearingTheCacheLeavesAnEmptyFolder) {
    ASSERT_FALSE(Files::Write(LocalDirectory::DebugDirectoryPath() + "/file", "x"));
    LocalDirectory::DeleteCacheDirectory();
    // is_empty throws on a missing path, so this line also proves that the folder itself outlives
    // the clearing.
    EXPECT_TRUE(std::filesystem::is_empty(At("Caches")));
    EXPECT_FALSE(FileManager::IsExist(At("Caches")));
    EXPECT_FALSE(FileManager::Delete(At("absent")));
}

// A file goes, and so does a folder with all that it holds.
TEST_F(LocalFile, DeletingTakesAFileOrAWholeFolder) {
    ASSERT_FALSE(Files::Write(At("lists/deep/a.dat"), "x"));
    ASSERT_FALSE(Files::Write(At("single.dat"), "y"));
    EXPECT_TRUE(FileManager::Delete(At("single.dat")));
    EXPECT_FALSE(Files::IsFile(At("single.dat")));
    EXPECT_TRUE(FileManager::Delete(At("lists")));
    EXPECT_FALSE(Files::IsFolder(At("lists")));
    EXPECT_FALSE(FileManager::Delete(At("lists")));
}

TEST_F(LocalFile, AStartSweepsOnlyAbandonedWrites) {
    const std::string hash(32, 'a');
    const auto put = [&](const std::string& name, int minutesAgo) {
        const Files::Path file = DataFolder() / "Caches" / name;
        ASSERT_FALSE(Files::Write(file, "x"));
        last_write_time(file, last_write_time(file) - std::chrono::minutes(minutesAgo));
    };
    // All four are five minutes old. The two with a suffix after the hash stand for writes that
    // did not end and have to go, even from a subfolder; the bare hash and Debug/a.txt stay.
    for (const std::string& name : {hash, hash + ".Xy12ab", "Banners/" + hash + ".Xy12ab", std::string("Debug/a.txt")})
        put(name, 5);
    // The name has the same form but the file is fresh: a write may still be busy with it.
    put(hash + ".Busy00", 0);
    EXPECT_THAT(
        Files::List(LocalDirectory::CachesDirectoryPath()),
        testing::UnorderedElementsAre(Files::Path(hash), Files::Path(hash + ".Busy00"), Files::Path("Debug/a.txt")));
}

TEST_F(LocalFile, TheWriterCallsBackOnceAcrossASceneChange) {
    List<bool> results;
    const AsyncLocalFileWriter::Result note = Unowned([&](bool written, std::string) { results.Add(written); });
    const Handle<SceneObject> writer = AsyncLocalFileWriter::Regist(At("deep/file"), "text", true, note);
    // The scene changes before the test has stepped a frame, so the writer has to live through the
    // load to report.
    Scenes::Load("Empty");
    Step(3);
    EXPECT_FALSE(writer);
    // deep/file is a plain file by now, so no folder can stand in its place and this write fails.
    // The object is still there after the steps, unlike the first writer's.
    const Handle<SceneObject> kept = AsyncLocalFileWriter::Regist(At("deep/file/below"), "text", false, note);
    // Destroyed before a frame has passed, this writer must not call back; a third entry in
    // `results` would show it.
    DestroyImmediate(AsyncLocalFileWriter::Regist(At("abandoned"), "text", true, note));
    Step(3);
    EXPECT_TRUE(kept);
    EXPECT_THAT(results, testing::ElementsAre(true, false));

    Text read;
    AsyncLocalFileLoader::Regist(At("deep/file"), true, Unowned([&](Text text) { read = text; }));
    Step(2);
    EXPECT_EQ(read, "text");
    // `read` still holds "text" here, so a null afterwards proves that the callback ran.
    AsyncLocalFileLoader::Regist(At("absent"), true, Unowned([&](Text text) { read = text; }));
    Step(2);
    EXPECT_TRUE(read.IsNull()) << "a file that is not there reads as null, not as empty";
}

TEST_F(LocalFile, JsonLoadersReportTheRecordOrTheError) {
    ASSERT_FALSE(Files::Write(At("good.json"), R"({"size":7})"));
    AsyncLoadJson<VersionHeader> empty, malformed("{");
    AsyncLoadJsonFromFile<VersionHeader> good(At("good.json")), absent(At("absent.json"));
    for (AsyncJsonWorker<VersionHeader>* loader :
         List<AsyncJsonWorker<VersionHeader>*>{&empty, &malformed, &good, &absent}) {
        loader->Start();
        while (!loader->IsComplete()) std::this_thread::yield();
        // `empty` ends with no error and no data, so a caller must look at both: a missing error
        // does not promise a record.
        EXPECT_EQ(loader->Error().empty(), loader == &empty || loader == &good);
        EXPECT_EQ(static_cast<bool>(loader->Data()), loader == &good);
    }
    EXPECT_EQ(good.Data()->size, 7);
}

TEST(VersionRecords, TravelAsMapsAndIgnoreUncountedEntries) {
    // 0x82 opens a map of two pairs, 0xa5 and 0xa4 strings of five and four bytes, and 0xc0 is nil
    // for the list left unset. The literal is split after \xa5 because the c of count is a hex
    // digit and would be read into the escape.
    EXPECT_EQ(MessagePack::Encode(VersionHeaderList{.count = 1}),
              "\x82\xa5"
              "count\x01\xa4list\xc0");
    const auto data = MessagePack::Decode<Ref<VersionData>>("\x82\xa1?\x07\xa4path\xa1p");
    EXPECT_TRUE(data->Compare({.download = true, .path = "p"}));
    EXPECT_FALSE(data->Compare({.path = "p", .size = 1}));
    // Compare passes over download and update, but raw, required and hash have to agree, and the
    // hash letter for letter: the same digits in capitals differ.
    const VersionData file{.raw = false, .path = "A/a", .hash = "0cc175b9c0f1b6a831c399e269772661", .size = 1};
    const struct {
        VersionData other;
        bool same;
    } cases[] = {
        {{.download = true, .path = "A/a", .hash = "0cc175b9c0f1b6a831c399e269772661", .size = 1, .update = true},
         true},
        {{.path = "A/a", .hash = "0CC175B9C0F1B6A831C399E269772661", .size = 1}, false},
        {{.path = "A/a", .hash = "92eb5ffee6ae2fec3ad71c777531578f", .size = 1}, false},
        {{.raw = true, .path = "A/a", .hash = "0cc175b9c0f1b6a831c399e269772661", .size = 1}, false},
        {{.path = "A/a", .hash = "0cc175b9c0f1b6a831c399e269772661", .required = 1, .size = 1}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(file.Compare(c.other), c.same) << c.other.hash << " raw " << c.other.raw;

    const Ref<VersionList> list = VersionList::Parse(R"({"count":1,"list":[{"path":"A/a"},{"path":"A/b"}]})");
    ASSERT_EQ(list->Entries().Count(), 1);
    EXPECT_EQ(list->Entries()[0]->FileName(), "A/a.dat");
    const Ref<VersionHeaderList> headers =
        VersionHeaderList::Parse(R"({"count":1,"list":[{"path":"a.list"},{"path":"b.list"}]})");
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->Entries().Map([](const Ref<VersionHeader>& header) { return header->path; }),
              List<Text>{"a.list"});
}

// Entries past `count` are no part of the list for its own lookups either.
TEST(VersionRecords, ALookupAndAComparisonWalkOnlyTheCountedEntries) {
    const Ref<VersionList> list = VersionList::Parse(
        R"({"count":2,"list":[{"path":"A/a","timing":1},{"path":"A/b","timing":4},{"path":"A/c","timing":1}]})");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetTimingList(EAssetDownloadTiming::eBATTLE).Map([](const auto& data) { return data->path; }),
              List<Text>{"A/a"});
    EXPECT_TRUE(list->GetTimingList(EAssetDownloadTiming::eADV).empty());
    EXPECT_TRUE(list->Find("A/b"));
    EXPECT_FALSE(list->Find("A/c"));

    // Without the uncounted third row this list still equals the first, in both directions. The
    // swapped one holds the same rows and differs by their order.
    const Ref<VersionList> same = VersionList::Parse(R"({"count":2,"list":[{"path":"A/a","timing":1},
                                                                         {"path":"A/b","timing":4}]})");
    const Ref<VersionList> swapped = VersionList::Parse(R"({"count":2,"list":[{"path":"A/b","timing":4},
                                                                            {"path":"A/a","timing":1}]})");
    EXPECT_TRUE(list->Compare(*same));
    EXPECT_TRUE(same->Compare(*list));
    EXPECT_FALSE(list->Compare(*swapped));
}

TEST_F(LocalFile, TheFilesOfATimingAreTheCountedOnesOfThatTimingInListOrder) {
    // A/d is the fourth row of a list that counts three, so timing 1 gives A/a and A/c, then B/a
    // from the second list.
    AssetBundleManager::ReplaceVersionInfo({
        VersionList::Parse(R"({"count":3,"list":[{"path":"A/a","timing":1},{"path":"A/b","timing":4},
                                                 {"path":"A/c","timing":1},{"path":"A/d","timing":1}]})"),
        VersionList::Parse(R"({"count":1,"list":[{"path":"B/a","timing":1}]})"),
    });
    const auto paths = [](EAssetDownloadTiming timing) {
        return AssetBundleManager::GetList(timing).Map(
            [](const Ref<VersionData>& data) { return std::string(data->path); });
    };
    EXPECT_THAT(paths(EAssetDownloadTiming::eBATTLE), testing::ElementsAre("A/a", "A/c", "B/a"));
    EXPECT_THAT(paths(EAssetDownloadTiming::eFIRST), testing::ElementsAre("A/b"));
    EXPECT_TRUE(paths(EAssetDownloadTiming::eADV).empty());
}

// The required set and the whole set follow the lists, not the index: a path of two lists comes twice.
TEST_F(LocalFile, TheRequiredFilesAreThoseMarkedAboveZeroListByList) {
    // A/a stands in both lists. B/a has -1 and A/b no mark, so neither is required, while the
    // whole set takes all five rows.
    AssetBundleManager::ReplaceVersionInfo({
        VersionList::Parse(R"({"count":3,"list":[{"path":"A/a","required":1},{"path":"A/b"},
                                                 {"path":"A/c","required":2}]})"),
        VersionList::Parse(R"({"count":2,"list":[{"path":"A/a","required":1},{"path":"B/a","required":-1}]})"),
    });
    const auto paths = [](const List<Ref<VersionData>>& files) {
        return files.Map([](const Ref<VersionData>& data) { return std::string(data->path); });
    };
    EXPECT_THAT(paths(AssetBundleManager::GetRequireList()), testing::ElementsAre("A/a", "A/c", "A/a"));
    EXPECT_THAT(paths(AssetBundleManager::GetAllList()), testing::ElementsAre("A/a", "A/b", "A/c", "A/a", "B/a"));

    // A path written with backslashes is kept under slashes, and found by the tag of the path asked for.
    AssetBundleManager::RegistVersionInfo("C\\d", MakeRef(VersionData{.path = "C\\d"}));
    // The last part of the path matches in either case, the folder does not: C/D finds C\d, c/d
    // misses.
    EXPECT_TRUE(AssetBundleManager::ExistVersionInfo("C/D"));
    EXPECT_TRUE(AssetBundleManager::ExistVersionInfo("C\\d"));
    EXPECT_FALSE(AssetBundleManager::ExistVersionInfo("c/d"));
}

}  // namespace
