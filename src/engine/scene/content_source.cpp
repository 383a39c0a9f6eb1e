#include "engine/scene/content_source.h"

#include <filesystem>

#include "engine/base/files.h"
#include "engine/scene/content_linker.h"
#include "engine/scene/world.h"

namespace {

// Records may name each other by path; a ring of them must end.
constexpr int kDeepestLoad = 16;

std::string FileStem(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1));
}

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
    const ContentLinker linker(source, &draft);
    for (const ComponentDraft& component : draft.components) {
        for (const ComponentDraft::Assignment& assignment : component.assignments) {
            const ComponentField* field = component.type->FindField(assignment.field);
            linker.Read(*assignment.value, field->type(), field->in(component.built));
        }
    }
    for (TemplateDraft* child : draft.children) SetFields(*child, source);
}

}  // namespace

ContentSource::~ContentSource() {
    for (const auto& [path, loaded] : m_templates) World::Orphan(loaded);
}

const Yaml* ContentSource::Document(std::string_view path) {
    if (const auto cached = m_documents.find(path); cached != m_documents.end()) return cached->second.get();
    const std::string file = fmt::format("{}.yaml", path);
    const std::optional<Bytes> text = Read(file);
    return m_documents.emplace(path, text ? std::make_shared<Yaml>(Yaml::Parse(*text, file)) : nullptr)
        .first->second.get();
}

Handle<SceneObject> ContentSource::LoadTemplate(std::string_view path) {
    if (const auto cached = m_templates.find(path); cached != m_templates.end()) return cached->second;
    Handle<SceneObject>& root = m_templates[std::string(path)];
    try {
        const Yaml* document = Document(path);
        if (!document) return nullptr;
        TemplateDraft draft;
        draft.Apply(*document, *this);
        if (!document->Find("name")) draft.name = FileStem(path);
        // In the cache before its fields are set, so that templates can refer to each other.
        root = World::NewTemplateRoot({});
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
    if (const auto cached = m_assets.find(key); cached != m_assets.end())
        if (std::shared_ptr<void> asset = cached->second.lock()) return asset;

    static int depth = 0;
    std::shared_ptr<void> loaded;
    try {
        if (++depth > kDeepestLoad) throw ContentError("it refers to itself");
        loaded = Decode(type, path);
    } catch (const std::exception& error) {
        Log::Problem(fmt::format("cannot load {} as {}: {}", path, ReadableTypeName(*type.id), error.what()));
    }
    --depth;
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
        ContentLinker(*this, nullptr).Read(*document, type, record.get());
        return record;
    }
    for (const char* extension : type.extensions) {
        std::string file = fmt::format("{}{}", path, extension);
        std::optional<Bytes> bytes = Read(file);
        if (!bytes) continue;
        if (std::shared_ptr<void> asset = type.decode({std::move(file), std::move(*bytes)})) return asset;
        throw ContentError("the file is damaged");
    }
    return nullptr;
}

List<std::string> FolderSource::Files() const {
    auto files = List<std::string>::Empty();
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder, error))
        if (entry.is_regular_file()) files.Add(entry.path().lexically_relative(m_folder).generic_string());
    files.Sort();
    return files;
}

std::optional<Bytes> FolderSource::Read(std::string_view file) const {
    // Paths are put together from server data too; none may leave the folder.
    if (fmt::format("/{}/", file).find("/../") != std::string::npos) return std::nullopt;
    return ::Files::Read(fmt::format("{}/{}", m_folder, file));
}

List<std::string> MemorySource::Files() const {
    auto files = List<std::string>::Empty();
    for (const auto& [file, bytes] : m_files) files.Add(file);
    return files;
}

std::optional<Bytes> MemorySource::Read(std::string_view file) const {
    const auto found = m_files.find(file);
    return found == m_files.end() ? std::nullopt : std::optional(found->second);
}
