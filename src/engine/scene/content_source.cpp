/*
 * Loads templates, assets and records from a set of files and caches what can be shared.
 * LoadTemplate parses a document into a draft, makes all its objects and only then sets their
 * fields through ContentLinker, which may call back into LoadTemplate and Load for whatever the
 * fields name. Load hands assets to a decoder and reads other types from YAML. Both get their YAML
 * from Document, which first asks ParsedAhead for a copy that FolderSource's Reader may have
 * parsed on its own thread. That thread shares only the Reader's guarded state and the
 * process-wide ReadersAtExit with the rest.
 */
#include "engine/scene/content_source.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/yaml.h"
#include "engine/scene/content_linker.h"
#include "engine/scene/world.h"

namespace {

// Records may name each other by path; a ring of them must end.
constexpr int kDeepestLoad = 16;

// "UI/Dialog" gives "Dialog". Without a slash, rfind returns npos, and adding 1 wraps it to 0,
// which keeps the whole path.
std::string FileStem(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1));
}

// Makes the whole tree and notes each result in `built`, without setting any registered field.
// SetFields must run after it, since a field may refer to an object or component that comes later
// in the tree.
void MakeObjects(TemplateDraft& draft, SceneObject* object) {
    draft.built = object;
    object->SetName(draft.name);
    object->SetTag(draft.tag);
    if (draft.layer) object->SetLayer(*draft.layer);
    object->SetActive(draft.active);
    object->SetLocalPosition(draft.position);
    object->SetLocalEuler(draft.euler);
    object->SetLocalScale(draft.scale);
    for (ComponentDraft& component : draft.components) {
        if (!component.type->create) component.declaredAt->Fail(fmt::format("{} is abstract", component.type->name));
        component.built = World::Adopt(object, component.type->create());
        component.built->SetEnabled(component.enabled);
    }
    for (TemplateDraft* child : draft.children) MakeObjects(*child, World::NewObject({}, object));
}

void SetFields(TemplateDraft& draft, ContentSource& source) {
    // Each object gets a linker of its own, because paths and unnamed handlers are resolved from
    // the object that holds the component.
    const ContentLinker linker(source, &draft);
    for (const ComponentDraft& component : draft.components) {
        for (const ComponentDraft::Assignment& assignment : component.assignments) {
            const ComponentField* field = component.type->FindField(assignment.field);
            // `in` gives the address of the member inside the component, and the linker writes the
            // value straight into it.
            linker.Read(*assignment.value, field->type(), field->in(component.built));
        }
    }
    for (TemplateDraft* child : draft.children) SetFields(*child, source);
}

}  // namespace

ContentSource::~ContentSource() {
    // Paths that failed to load are in the map with an empty handle, and those are passed on too.
    for (const auto& [path, loaded] : m_templates) World::Orphan(loaded);
}

const Yaml* ContentSource::Document(std::string_view path) {
    if (const auto cached = m_documents.find(path); cached != m_documents.end()) return cached->second.get();
    const std::string file = fmt::format("{}.yaml", path);
    const std::optional<Bytes> text = Read(file);
    std::shared_ptr<Yaml> document;
    if (text && !(document = ParsedAhead(path, *text))) document = std::make_shared<Yaml>(Yaml::Parse(*text, file));
    // An absent file is cached as null, so it is not read again. A malformed one throws before
    // this line and leaves no entry, so the next call parses it and throws anew.
    return m_documents.emplace(path, std::move(document)).first->second.get();
}

Handle<SceneObject> ContentSource::LoadTemplate(std::string_view path) {
    if (const auto cached = m_templates.find(path); cached != m_templates.end()) return cached->second;
    // The entry is made before loading, so a path that fails is not tried or reported twice.
    // Nested loads may add entries meanwhile; references into a std::map stay valid through that.
    Handle<SceneObject>& root = m_templates[std::string(path)];
    try {
        const Yaml* document = Document(path);
        if (!document) return nullptr;
        TemplateDraft draft;
        draft.Apply(*document, *this);
        if (!document->Find("name")) draft.name = FileStem(path);
        // In the cache before its fields are set, so that templates can refer to each other.
        root = World::NewTemplateRoot({});
        // Another template that is loaded while these fields are set, and refers back to this one,
        // finds the root in the cache with all its objects and components made, though some fields
        // may still be unset.
        MakeObjects(draft, root.Get());
        SetFields(draft, *this);
    } catch (const ContentError& error) {
        Log::Fault(fmt::format("{} (while loading {})", error.what(), path));
        if (root) World::Remove(root.Get());
    }
    return root;
}

std::shared_ptr<void> ContentSource::Load(const TypeInfo& type, std::string_view path) {
    const std::pair key(&type, std::string(path));
    // The cache holds weak pointers: once the last holder lets go of an asset, the lock fails and
    // the file is decoded afresh.
    if (const auto cached = m_assets.find(key); cached != m_assets.end())
        if (std::shared_ptr<void> asset = cached->second.lock()) return asset;

    // Shared by all sources, since a ring may run through several. The 17th nested load throws, is
    // logged below and comes back as null.
    static int depth = 0;
    std::shared_ptr<void> loaded;
    try {
        if (++depth > kDeepestLoad) throw ContentError("it refers to itself");
        loaded = Decode(type, path);
    } catch (const std::exception& error) {
        Log::Problem(fmt::format("cannot load {} as {}: {}", path, ReadableTypeName(*type.id), error.what()));
    }
    // Reached after a failure as well, because the handler above swallows the exception; otherwise
    // the count would creep up until every load was refused.
    --depth;
    // Other records are not stored, so each call reads a new one that its caller may change.
    if (loaded && type.asAsset) {
        if (Asset* asset = type.asAsset(loaded.get()); asset->name.empty()) asset->name = FileStem(path);
        m_assets[key] = loaded;
    }
    return loaded;
}

std::shared_ptr<void> ContentSource::Decode(const TypeInfo& type, std::string_view path) {
    if (type.kind != TypeKind::Asset) {
        const Yaml* document = Document(path);
        if (!document) return nullptr;
        std::shared_ptr<void> record = type.create();
        // With no scope, a record can name templates and assets, but a path to an object fails
        // unless it is optional.
        ContentLinker(*this, nullptr).Read(*document, type, record.get());
        return record;
    }
    // The first extension that has a file decides. If that file cannot be decoded, the load fails
    // without trying the rest; if none exists, the result is null and nothing is logged.
    for (const char* extension : type.extensions) {
        std::string file = fmt::format("{}{}", path, extension);
        std::optional<Bytes> bytes = Read(file);
        if (!bytes) continue;
        if (std::shared_ptr<void> asset = type.decode({std::move(file), std::move(*bytes)})) return asset;
        throw ContentError("the file is damaged");
    }
    return nullptr;
}

namespace {

// A document with every kind of node that content is written with.
constexpr std::string_view kEveryKindOfNode = R"(# a comment
plain: [1, {single: 'a', double: "b"}]
literal: |
  c
folded: >
  d
anchor: &e f
alias: *e
block:
  - g
  - h: i
)";

// The process may end while a thread still reads ahead, and the parser's tables are static: they are made before the
// handler that stops the threads at exit is registered, so that they are destroyed only after it has run.
struct ReadersAtExit {
    // Guards `running` and `exiting`. Code that needs a Reader's m_mutex as well takes that one
    // first.
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    bool exiting = false;

    static ReadersAtExit& Instance() {
        static ReadersAtExit& readers = *[] {
            Yaml::Parse(kEveryKindOfNode, "warm-up.yaml");
            auto* made = new ReadersAtExit;  // never destroyed, like the built-in source that reads ahead
            std::atexit([] {
                ReadersAtExit& readers = Instance();
                std::unique_lock lock(readers.mutex);
                readers.exiting = true;
                // Waiting releases the mutex, which the threads need in order to see `exiting` and
                // to count themselves out.
                readers.idle.wait(lock, [&] { return readers.running == 0; });
            });
            return made;
        }();
        return readers;
    }
};

}  // namespace

// Parses documents ahead of the game, one after another, following what each one uses and names as a template.
class FolderSource::Reader {
public:
    Reader(std::string folder, std::vector<std::string> paths) : m_folder(std::move(folder)) {
        // No lock is needed yet, as the thread starts only below.
        for (std::string& path : paths) Queue(std::move(path));
        ReadersAtExit& readers = ReadersAtExit::Instance();
        const std::lock_guard lock(readers.mutex);
        // Checked under the same lock that raises the count: either the exit handler sees this
        // thread in `running`, or no thread is started.
        if (readers.exiting) return;
        ++readers.running;
        m_thread = std::thread(&Reader::Run, this);
    }
    ~Reader() {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.clear();
        }
        // There is no thread to join if the process was already exiting. Otherwise the join must
        // come before the members go, since Run uses them.
        if (m_thread.joinable()) m_thread.join();
    }

    // Null unless the thread parsed the file from this very text; waits while it is parsing it. A file that the thread
    // has not come to yet is left to the caller.
    std::shared_ptr<Yaml> Take(std::string_view path, const Bytes& text) {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [&] { return m_current != path; });
        // Marks the path as dealt with, so that the thread does not queue it when a later document
        // names it.
        m_seen.emplace(path);
        std::erase(m_queue, path);
        const auto parsed = m_parsed.find(path);
        if (parsed == m_parsed.end()) return nullptr;
        // A text that differs means the file changed after it was read ahead; null then makes
        // Document parse the new text. The entry is dropped in both cases.
        std::shared_ptr<Yaml> document = parsed->second.text == text ? std::move(parsed->second.document) : nullptr;
        m_parsed.erase(parsed);
        return document;
    }

private:
    struct Parsed {
        Bytes text;
        std::shared_ptr<Yaml> document;
    };

    // With m_mutex held, or before the thread starts.
    void Queue(std::string path) {
        // m_seen keeps every path ever queued or taken, so documents that name each other in a
        // ring are still parsed once each.
        if (m_seen.insert(path).second) m_queue.push_back(std::move(path));
    }

    void Run() {
        ReadersAtExit& readers = ReadersAtExit::Instance();
        while (true) {
            std::unique_lock lock(m_mutex);
            if (m_queue.empty() || IsExiting(readers)) break;
            // Set before the lock is released, so that Take waits for this path and does not parse
            // it a second time. Reading and parsing then run unlocked; only this thread changes
            // m_current, so it may read it without the lock.
            m_current = std::move(m_queue.front());
            m_queue.erase(m_queue.begin());
            lock.unlock();

            const std::string file = fmt::format("{}.yaml", m_current);
            std::optional<Bytes> text = FolderSource::ReadIn(m_folder, file);
            std::shared_ptr<Yaml> document;
            try {
                if (text) document = std::make_shared<Yaml>(Yaml::Parse(*text, file));
            } catch (const std::exception&) {
                // Parsed again where it is loaded, which reports what is wrong with it.
            }

            lock.lock();
            if (document) {
                // Must come before the next line, which moves the text away.
                for (std::string& named : Named(*text)) Queue(std::move(named));
                m_parsed[m_current] = {std::move(*text), std::move(document)};
            }
            // Done even when the file was absent or malformed, or a Take waiting for this path
            // would never wake.
            m_current.clear();
            m_idle.notify_all();
        }
        const std::lock_guard lock(readers.mutex);
        // Counted down last, after all parsing, because the exit handler lets the parser's tables
        // be destroyed once this reaches zero.
        --readers.running;
        readers.idle.notify_all();
    }

    static bool IsExiting(ReadersAtExit& readers) {
        const std::lock_guard lock(readers.mutex);
        return readers.exiting;
    }

    // The paths of what a document uses (`use: kit/Button`) and names as a template ("@UI/Dialog").
    static std::vector<std::string> Named(std::string_view text) {
        // Searches the raw text, so it also matches more than meant: `pause: 3` contains "use:"
        // and yields the path "3". If no such file exists, the thread moves on.
        std::vector<std::string> paths;
        const auto pathFrom = [&](size_t start, std::string_view enders) {
            const size_t end = std::min(text.find_first_of(enders, start), text.size());
            if (end > start) paths.emplace_back(text.substr(start, end - start));
        };
        for (size_t at = text.find('@'); at != text.npos; at = text.find('@', at + 1)) {
            // An '@' counts only right after a quote, so one in the middle of a text is passed
            // over.
            if (at > 0 && (text[at - 1] == '"' || text[at - 1] == '\'')) pathFrom(at + 1, std::string_view("\"'\n", 3));
        }
        for (size_t at = text.find("use:"); at != text.npos; at = text.find("use:", at + 1)) {
            // Line ends are not skipped: for a bare `use:` the start is the line break itself,
            // which also ends the path, so nothing is added.
            const size_t start = text.find_first_not_of(" \"'", at + 4);
            if (start != text.npos) pathFrom(start, " \"',}]#\r\n");
        }
        return paths;
    }

    const std::string m_folder;
    std::thread m_thread;
    std::mutex m_mutex;  // guards all below
    std::condition_variable m_idle;
    std::vector<std::string> m_queue;
    std::set<std::string, std::less<>> m_seen;
    std::string m_current;
    std::map<std::string, Parsed, std::less<>> m_parsed;
};

FolderSource::FolderSource(std::string folder) : m_folder(std::move(folder)) {}

// Defined here because destroying m_reader needs the complete Reader, which the header only
// declares.
FolderSource::~FolderSource() = default;

void FolderSource::ReadAhead(std::vector<std::string> paths) {
    // Joins the old thread before the new one starts, and drops whatever it parsed that was never
    // taken.
    m_reader.reset();
    m_reader = std::make_unique<Reader>(m_folder, std::move(paths));
}

std::shared_ptr<Yaml> FolderSource::ParsedAhead(std::string_view path, const Bytes& text) {
    return m_reader ? m_reader->Take(path, text) : nullptr;
}

List<std::string> FolderSource::Files() const {
    auto files = List<std::string>::Empty();
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list where the plain
    // constructor would throw.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder, error))
        if (entry.is_regular_file()) files.Add(entry.path().lexically_relative(m_folder).generic_string());
    // Directory iteration has no set order.
    files.Sort();
    return files;
}

std::optional<Bytes> FolderSource::Read(std::string_view file) const {
    return ReadIn(m_folder, file);
}

// Takes the folder as a parameter so that the Reader's thread can call it without touching the
// source. The added slashes let one search find ".." at either end: "../x" becomes "/../x/", while
// "a..b" does not match.
std::optional<Bytes> FolderSource::ReadIn(std::string_view folder, std::string_view file) {
    // Paths are put together from server data too; none may leave the folder.
    if (fmt::format("/{}/", file).find("/../") != std::string::npos) return std::nullopt;
    return ::Files::Read(fmt::format("{}/{}", folder, file));
}

List<std::string> MemorySource::Files() const {
    auto files = List<std::string>::Empty();
    // The map is ordered by name, so the list comes out sorted.
    for (const auto& [file, bytes] : m_files) files.Add(file);
    return files;
}

std::optional<Bytes> MemorySource::Read(std::string_view file) const {
    const auto found = m_files.find(file);
    return found == m_files.end() ? std::nullopt : std::optional(found->second);
}
