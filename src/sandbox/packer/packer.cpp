/*
 * Packs a folder of content into zip bundles, writes the version lists that describe them, and
 * brings the output folder in line. Pack holds the sources in memory while the steps run in turn:
 * take out the rules, check, add copies, group into bundles, make the outputs. Faulty content
 * throws before the first write, so it leaves the last good output as it was. Files whose bytes
 * are unchanged are left alone, and those that the earlier lists name but this run did not make
 * are removed last.
 */
#include "sandbox/packer/packer.h"

#include <map>
#include <set>

#include "engine/audio/note_list.h"
#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/strings.h"
#include "engine/base/yaml.h"
#include "engine/base/zip.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_path.h"
#include "game/assets/file_manager.h"
#include "sandbox/packer/table_check.h"

namespace sandbox {
namespace {

constexpr std::string_view kRulesFile = "packing.yaml";
// Ends the name of a folder whose files go into one bundle.
constexpr std::string_view kBundleFolder = ".bundle/";

struct PackingRules {
    struct Download {
        std::string prefix;
        EAssetDownloadTiming timing{};
        int required = 0;
        FIELDS(prefix, timing, required)
    };
    struct Copy {
        std::string from;
        std::string to;
        FIELDS(from, to)
    };

    List<Download> downloads;
    List<Copy> copies;
    FIELDS(downloads, copies)

    // The rule with the longest prefix.
    Download DownloadOf(std::string_view path) const {
        // Where no rule fits, the defaults stay. Of two fitting prefixes with equal length the
        // later rule wins, because the comparison lets equals through.
        Download best;
        for (const Download& rule : downloads)
            if (path.starts_with(rule.prefix) && rule.prefix.size() >= best.prefix.size()) best = rule;
        return best;
    }
};

// Bytes by path.
using FileMap = std::map<std::string, Bytes>;

struct Output {
    std::string path;
    Bytes bytes;
};

FileMap ReadSources(const Files::Path& folder) {
    if (!Files::IsFolder(folder)) throw ContentError(folder.string() + ": no such folder");
    FileMap sources;
    for (const Files::Path& file : Files::List(folder)) {
        if (file.filename().native().starts_with('.')) continue;
        std::optional<Bytes> bytes = Files::Read(folder / file);
        if (!bytes) throw ContentError(file.string() + ": cannot be read");
        // The generic form has forward slashes on every platform, which the prefixes and the
        // search for bundle folders rely on.
        sources[file.generic_string()] = std::move(*bytes);
    }
    return sources;
}

PackingRules TakeRules(FileMap& sources) {
    // Taken out of the map and not just read: left in, the file would fail the check that a bundle
    // lies in a folder. Without a rules file the default, empty rules apply.
    const auto file = sources.extract(std::string(kRulesFile));
    return file ? Yaml::Parse(file.mapped(), file.key()).As<PackingRules>() : PackingRules{};
}

void CheckSources(const FileMap& sources) {
    std::map<std::string, Yaml> documents;
    for (const auto& [file, bytes] : sources) {
        if (!Strings::Contains(file, "/")) throw ContentError(file + ": a bundle must lie in a folder");
        if (file.ends_with(".yaml")) documents.emplace(file, Yaml::Parse(bytes, file));
        // Parsed only so that a faulty file throws here; the result is dropped.
        if (file.ends_with(NoteList::kExtension)) NoteList::Parse({file, bytes});
    }
    // Runs once the documents are all parsed, since it takes them together.
    CheckMasterTables(documents);
}

// A file that is there under the copy's name stays.
void AddCopies(FileMap& sources, const PackingRules& rules) {
    // Gathered apart from the sources, so that a copy is not itself copied by a rule that matches
    // its new name. If two rules make the same name, the first one keeps it.
    FileMap copies;
    for (const PackingRules::Copy& copy : rules.copies)
        for (const auto& [file, bytes] : sources)
            if (file.starts_with(copy.from)) copies.emplace(copy.to + file.substr(copy.from.size()), bytes);
    sources.merge(copies);
}

// The files of each bundle, by the bundle's tag.
std::map<std::string, Zip::Entries> GroupIntoBundles(const FileMap& sources) {
    std::map<std::string, Zip::Entries> bundles;
    std::map<std::string, std::string> origins;
    for (const auto& [file, bytes] : sources) {
        // For ui/shop.bundle/icons/a.png this is 7. The origin is then ui/shop.bundle, the tag
        // comes from ui/shop, and the file is called icons/a.png in the archive. A file outside
        // such a folder makes a bundle by itself, under its bare file name.
        const size_t folderEnd = file.find(kBundleFolder);
        const bool inFolder = folderEnd != std::string::npos;
        const std::string origin = inFolder ? file.substr(0, folderEnd + kBundleFolder.size() - 1) : file;
        const std::string tag = AssetBundleManager::GetTag(Files::Path(origin).replace_extension().string());
        // The first origin of a tag stays in the map, so a second one shows up as different. The
        // extension is dropped from the tag, so ui/logo.png and ui/logo.jpg would clash here.
        if (const std::string& first = origins.emplace(tag, origin).first->second; first != origin)
            throw ContentError(fmt::format("{}: {} is the bundle {} too", origin, first, tag));
        bundles[tag][inFolder ? file.substr(origin.size() + 1) : AssetPath::FileName(file)] = bytes;
    }
    return bundles;
}

// In the order to write them: a file comes before the list that names it, so that a running host stays consistent.
List<Output> MakeOutputs(const std::map<std::string, Zip::Entries>& bundles, const PackingRules& rules) {
    List<Output> outputs;
    std::map<std::string, VersionList> lists;  // one for each top folder
    for (const auto& [tag, files] : bundles) {
        const Bytes archive = Zip::Pack(files);
        const PackingRules::Download rule = rules.DownloadOf(tag);
        const auto data = MakeRef(VersionData{.timing = rule.timing,
                                              .path = tag,
                                              .hash = Crypto::Md5Hex(archive),
                                              .required = rule.required,
                                              .split_num = 1,
                                              .size = std::ssize(archive)});
        // The part of the tag before the first slash picks the list, so ui/shop goes into
        // ui.list.dat.
        lists[Strings::ToLower(tag.substr(0, tag.find('/')))].list.Add(data);
        outputs.Add({data->FileName(), archive});
    }

    VersionHeaderList headers{.count = static_cast<int>(lists.size())};
    for (auto& [folder, list] : lists) {
        list.count = list.list.Count();
        // Clients only compare the stamp, so a digest serves as one and keeps the clock out of the output.
        list.lastupdate = Crypto::Md5Hex(Json::Write(list.list));
        const Output file{folder + ".list.dat", FileManager::SaveToBytes(Json::Write(list))};
        // Digest and size are those of the list as saved, not of its JSON text.
        headers.list.Add(MakeRef(VersionHeader{list.lastupdate, file.path, Crypto::Md5Hex(file.bytes),
                                               static_cast<int>(file.bytes.size())}));
        // The list follows its bundles, and the header file, which names the lists, comes last of
        // all.
        outputs.Add(file);
    }
    outputs.Add({std::string(VersionHeaderList::kFileName), FileManager::SaveToBytes(Json::Write(headers))});
    return outputs;
}

// What the last run wrote, as its version files tell. Nothing else in the folder is the packer's to remove.
std::set<std::string> EarlierOutputs(const Files::Path& folder) {
    std::set<std::string> files;
    const auto headers = VersionHeaderList::Parse(FileManager::LoadFromLocal(folder / VersionHeaderList::kFileName));
    // With no readable header file, as on the first run, nothing counts as an earlier output and
    // nothing is removed.
    if (!headers) return files;
    for (const Ref<VersionHeader>& header : headers->Entries()) {
        files.insert(header->path);
        if (const auto list = VersionList::Parse(FileManager::LoadFromLocal(folder / header->path.c_str())))
            for (const Ref<VersionData>& data : list->Entries()) files.insert(data->FileName());
    }
    // These names were read from disk and Pack deletes by them, so a path that could lead out of
    // the output folder must not stay in the set.
    std::erase_if(files, [](const std::string& file) { return !Files::IsSafeRelativePath(file); });
    return files;
}

void Require(std::error_code error, const Files::Path& file) {
    if (error) throw std::runtime_error(fmt::format("{}: {}", file.string(), error.message()));
}

}  // namespace

PackReport Pack(const Files::Path& bundlesFolder, const Files::Path& outFolder) {
    FileMap sources = ReadSources(bundlesFolder);
    const PackingRules rules = TakeRules(sources);
    CheckSources(sources);
    AddCopies(sources, rules);
    const auto bundles = GroupIntoBundles(sources);

    PackReport report{.bundles = static_cast<int>(bundles.size())};
    // Read before the loop, which overwrites the very lists this is taken from.
    std::set<std::string> stale = EarlierOutputs(outFolder);
    for (const Output& output : MakeOutputs(bundles, rules)) {
        // Struck off before the comparison, because an unchanged file is still in use.
        stale.erase(output.path);
        const Files::Path file = outFolder / output.path;
        if (Files::Read(file) == output.bytes) continue;
        Require(Files::Write(file, output.bytes), file);
        ++report.written;
    }
    // Removed after the new lists are in place, so that the lists on disk no longer name a file
    // when it goes.
    for (const std::string& file : stale) Require(Files::Remove(outFolder / file), outFolder / file);
    report.removed = static_cast<int>(stale.size());
    return report;
}

}  // namespace sandbox
