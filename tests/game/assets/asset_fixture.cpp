/*
 * Runs an HTTP server on the local machine over a folder of packed content and drives the game's
 * asset code against it. SetContent and its relatives change a content folder, Publish packs that
 * folder into the served one, and the server reads the served one as requests come in, so a test
 * can change the host's files while the game runs. The Host's planned answers and its log of
 * requests are shared between the server's threads and the test, under its mutex. The constructor
 * publishes and binds the port, Serve starts answering, and the destructor ends the server.
 */
#include "game/assets/asset_fixture.h"

#include <httplib.h>

#include <map>
#include <mutex>
#include <thread>

#include "engine/render/texture.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_downloader.h"
#include "game/assets/asset_version_checker.h"
#include "game/assets/file_manager.h"
#include "game/core/util/game_define.h"
#include "play/ui_driver.h"
#include "sandbox/packer/packer.h"

struct AssetTest::Host {
    void Answer(const Files::Path& folder, const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        const std::string file = request.matches[1];
        requests.push_back(file);
        queries[file] = request.get_param_value("time");

        // Several answers planned for one file are used up one per request; after that the
        // published file is served again.
        const auto planned = answers.find(file);
        const std::optional<std::string> body =
            planned == answers.end() ? Files::Read(folder / file) : planned->second.body;
        if (body) {
            response.set_content(*body, "application/octet-stream");
            if (planned != answers.end()) response.status = planned->second.status;
        } else if (planned == answers.end()) {
            response.status = 404;
        } else {
            // Announces 100 bytes, sends 4 and then reports failure, so the client sees the
            // connection end before the body does.
            response.set_content_provider(100, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("half", 4);
                return false;
            });
        }
        // Comes last, since the body's status above is still read through this iterator.
        if (planned != answers.end()) answers.erase(planned);
    }

    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::vector<std::string> requests;
    std::map<std::string, std::string> queries;
    struct Planned {
        std::optional<std::string> body;
        int status;
    };
    std::multimap<std::string, Planned> answers;
};

AssetTest::AssetTest() : m_host(std::make_unique<Host>()) {
    const Files::Path tables = Files::ContentFolder() / "bundles/Master";
    for (const Files::Path& file : Files::List(tables)) SetContent("Master" / file, *Files::Read(tables / file));
    // Makes the master tables start-up files and Icon/c a required file; Icon/a and Icon/b are
    // neither.
    SetContent("packing.yaml", "downloads: [{prefix: Master/, timing: eLAUNCH}, {prefix: Icon/c, required: 1}]");
    for (const char* path : {"Icon/a", "Icon/b", "Icon/c"}) SetPicture(path, 10);
    Publish();

    m_host->server.set_keep_alive_max_count(1);
    m_host->server.set_tcp_nodelay(true);
    m_host->server.Get("/Android/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
        m_host->Answer(Served(""), request, response);
    });
    // The address is settled here, before Serve, so processes forked in between already know where
    // to ask.
    GameDefine::sASSET_URL = fmt::format("http://127.0.0.1:{}", m_host->server.bind_to_any_port("127.0.0.1"));
}

AssetTest::~AssetTest() {
    if (HasFailure()) fmt::print("{}", UiDriver::Dump());
    // The thread works on m_host, so it has to end before that member is destroyed. Without a call
    // of Serve there is no thread to join.
    m_host->server.stop();
    if (m_host->thread.joinable()) m_host->thread.join();
}

// Returns once the server is running, so that a stop soon afterwards finds something to stop.
void AssetTest::Serve() {
    m_host->thread = std::thread([this] { m_host->server.listen_after_bind(); });
    while (!m_host->server.is_running()) std::this_thread::yield();
}

void AssetTest::SetContent(const std::string& file, const std::string& bytes) {
    ASSERT_FALSE(Files::Write(m_folder.Path() / "content" / file, bytes));
}

void AssetTest::SetPicture(const std::string& path, int width) {
    SetContent(path + ".svg",
               fmt::format(R"(<svg width="{0}" height="{0}"><rect width="5" height="5"/></svg>)", width));
}

void AssetTest::RemoveContent(const std::string& file) {
    Files::Remove(m_folder.Path() / "content" / file);
}

void AssetTest::Publish() {
    sandbox::Pack(m_folder.Path() / "content", Served(""));
}

void AssetTest::EditServed(const std::string& file, const std::function<std::string(std::string)>& edit) {
    const std::string before = FileManager::LoadFromLocal(Served(file));
    const std::string after = edit(before);
    // An edit that finds nothing to change fails here, instead of letting the test pass on an
    // unchanged file.
    ASSERT_NE(before, after);
    FileManager::SaveLocalEncrypt(Served(file), after);
}

void AssetTest::AnswerOnce(const std::string& file, std::optional<std::string> body, int status) {
    const std::lock_guard lock(m_host->mutex);
    m_host->answers.emplace(file, Host::Planned{std::move(body), status});
}

std::vector<std::string> AssetTest::TakeRequests() {
    const std::lock_guard lock(m_host->mutex);
    return std::exchange(m_host->requests, {});
}

std::string AssetTest::TimeQueryOf(const std::string& file) {
    const std::lock_guard lock(m_host->mutex);
    // Gives an empty string for a file that nobody has asked for.
    return m_host->queries[file];
}

void AssetTest::Restart() {
    DestroyImmediate(AssetBundleManager::Instance()->Object());
    DestroyImmediate(AssetVersionChecker::Instance()->Object());
}

void AssetTest::CheckVersions() {
    AssetVersionChecker::Request();
    ASSERT_TRUE(StepUntil(AssetVersionChecker::IsEnd));
}

List<Ref<VersionData>> AssetTest::Launch() {
    Restart();
    // Read before the check, which stores newer lists: the stored lists stand in when no state was
    // saved, and would then hide what changed.
    const List<Ref<VersionData>> old = AssetBundleManager::LoadVersionInfoLocal();
    CheckVersions();
    const List<Ref<VersionData>> files = AssetBundleManager::GetLaunchUpdateFiles(old);

    const Handle<AssetDownloader> downloader = SceneObject::Create("Title")->Add<AssetDownloader>();
    downloader->Execute(files);
    EXPECT_TRUE(StepUntil([&] { return downloader->IsEnd(); }));
    EXPECT_FALSE(downloader->IsError());

    for (const Ref<VersionData>& data : AssetBundleManager::GetAllList())
        if (data->path.starts_with("Master")) AssetBundleManager::Load(data);
    EXPECT_TRUE(StepUntil(AssetBundleManager::IsLoadAll));
    // Saved last, so a process that dies earlier in the launch leaves the previous state behind.
    AssetBundleManager::SaveVersionInfo();
    return files;
}

int AssetTest::LoadWidth(const std::string& path) {
    if (!AssetBundleManager::IsLoad(path)) AssetBundleManager::Load(path);
    if (!StepUntil([&] { return AssetBundleManager::IsLoad(path); }, 60)) return 0;
    // Get takes the hold on the bundle that the Unload below gives back, so measuring a picture
    // leaves no hold of its own.
    const int width = AssetBundleManager::Get(path)[0].As<Texture>()->Width();
    AssetBundleManager::Unload(path, true);
    return width;
}

void AssetTest::CloseDialog(std::string_view text) {
    UiDriver::Wait(text, 5);
    UiDriver::Tap("OK", 5);
}
