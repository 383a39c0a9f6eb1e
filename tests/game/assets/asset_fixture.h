// AssetTest: the game against an asset host that serves freshly packed content, records what it is asked for and can
// be made to misbehave.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/assets/version_data.h"
#include "support/game_fixture.h"

class AssetTest : public GameTest {
protected:
    // The content is the master tables and the pictures Icon/a, Icon/b and Icon/c, 10 units wide.
    AssetTest();
    ~AssetTest() override;

    // Separate from the constructor, so that a test can fork before there are threads.
    void Serve();
    void SetContent(const std::string& file, const std::string& bytes);
    void SetPicture(const std::string& path, int width);
    void RemoveContent(const std::string& file);
    // Packs the content into what the host serves.
    void Publish();
    Files::Path Served(const std::string& file) const { return m_folder.Path() / "served" / file; }
    // Changes the text of a served version file.
    void EditServed(const std::string& file, const std::function<std::string(std::string)>& edit);
    // The next request for that file gets this body, with that status; without one, the connection breaks halfway.
    void AnswerOnce(const std::string& file, std::optional<std::string> body, int status = 200);
    // The files asked for since the last call, and the query of the latest request for one.
    std::vector<std::string> TakeRequests();
    std::string TimeQueryOf(const std::string& file);

    // Forgets all that a new process would not know.
    static void Restart();
    static void CheckVersions();
    // What the title does before play. Gives the files that it found it had to fetch.
    static List<Ref<VersionData>> Launch();
    // The width of the picture in that bundle, once loaded; 0 when it does not load.
    static int LoadWidth(const std::string& path);
    static void CloseDialog(std::string_view text);

private:
    struct Host;

    TemporaryFolder m_folder;
    std::unique_ptr<Host> m_host;
};
