// CachedBundleTest: the sound and effect managers, over bundles that the test puts straight into the device's cache.
#pragma once

#include "engine/base/zip.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_data.h"
#include "game/core/util/util.h"
#include "support/engine_fixture.h"

class CachedBundleTest : public EngineTest {
protected:
    CachedBundleTest() {
        // Without the master tables, as a process starts: a character's voices then lie under its own id.
        MasterData::Unload();
        Resources::Instantiate("System/Sound_Manager");
        Resources::Instantiate("System/System_EffectManager");
    }

public:
    // A bundle that loads inside the call that asks for it.
    static void Install(const std::string& path, const Zip::Entries& files) { Store(path, Zip::Pack(files)); }

    static void InstallSample(const std::string& path, const std::string& extension) {
        const Files::Path file = Files::ContentFolder() / "bundles" / (path + extension);
        Install(path, {{file.filename(), Files::Read(file).value()}});
    }

    // A file that cannot be opened yet: its load stays in flight for some frames, and ends well if the bundle is
    // installed meanwhile.
    static void Delay(const std::string& path) { Store(path, "not here yet"); }

private:
    static void Store(const std::string& path, const Bytes& bytes) {
        const auto version = MakeRef(VersionData{.download = true, .path = AssetBundleManager::GetTag(path)});
        ASSERT_FALSE(Files::Write(Util::GetAssetFullPath(version->FileName()), bytes));
        AssetBundleManager::RegistVersionInfo(version->path, version);
    }
};
