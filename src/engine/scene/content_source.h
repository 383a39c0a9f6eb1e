// ContentSource: a set of content files (the built-in folder, or a bundle) and what is loaded from them. Paths have
// no extension. What a file refers to is looked for in its own source first, then among the built-in resources.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/type_info.h"
#include "engine/scene/scene_object.h"

class Yaml;

class ContentSource {
public:
    virtual ~ContentSource();

    // Every file, with its extension, sorted.
    virtual List<std::string> Files() const = 0;
    // Nothing when there is no such file.
    virtual std::optional<Bytes> Read(std::string_view file) const = 0;

    // Empty when absent. A malformed template is a fault that names file and line. The template outlives its
    // source until the scenes are next replaced; its copies and the assets are independent of both.
    Handle<SceneObject> LoadTemplate(std::string_view path);

    // An asset, shared while anything holds it, or a fresh record read from YAML. Null when absent; also null, with
    // a logged problem, when the file is damaged or holds something else.
    template <class T>
    Ref<T> Load(std::string_view path) {
        return Ref<T>::FromShared(Load(TypeOf<T>(), path));
    }
    std::shared_ptr<void> Load(const TypeInfo& type, std::string_view path);

    // The parsed file `path`.yaml; null when absent. Throws ContentError when it is malformed.
    const Yaml* Document(std::string_view path);

protected:
    // The document of `text` if it was parsed already, off the game's thread.
    virtual std::shared_ptr<Yaml> ParsedAhead(std::string_view, const Bytes&) { return nullptr; }

private:
    std::shared_ptr<void> Decode(const TypeInfo& type, std::string_view path);

    std::map<std::string, Handle<SceneObject>, std::less<>> m_templates;
    std::map<std::string, std::shared_ptr<Yaml>, std::less<>> m_documents;
    std::map<std::pair<const TypeInfo*, std::string>, std::weak_ptr<void>> m_assets;
};

// The files below a folder on disk.
class FolderSource : public ContentSource {
public:
    explicit FolderSource(std::string folder);
    ~FolderSource() override;

    List<std::string> Files() const override;
    std::optional<Bytes> Read(std::string_view file) const override;

    // Parses, on a thread of its own, the documents at these paths and those that they use or name as templates, and
    // theirs in turn, so that their first loads find them parsed. A file that changed since is parsed again.
    void ReadAhead(std::vector<std::string> paths);

private:
    class Reader;

    std::shared_ptr<Yaml> ParsedAhead(std::string_view path, const Bytes& text) override;
    static std::optional<Bytes> ReadIn(std::string_view folder, std::string_view file);

    std::string m_folder;
    std::unique_ptr<Reader> m_reader;
};

// Files held in memory, such as those of an opened archive.
class MemorySource : public ContentSource {
public:
    using FileMap = std::map<std::string, Bytes, std::less<>>;

    explicit MemorySource(FileMap files) : m_files(std::move(files)) {}

    List<std::string> Files() const override;
    std::optional<Bytes> Read(std::string_view file) const override;

private:
    FileMap m_files;
};
