// ContentLinker: resolves what a YAML value names elsewhere: objects, components, templates, assets and handlers.
#pragma once

#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/base/yaml.h"
#include "engine/scene/template_draft.h"

class Binding;
class ContentSource;

class ContentLinker {
public:
    // `scope` is the object whose component is being filled; null for a record that stands in a file of its own.
    ContentLinker(ContentSource& source, TemplateDraft* scope) : m_source(source), m_scope(scope) {}

    void Read(const Yaml& node, const TypeInfo& type, void* value) const;

    // For a Ref to a type that is only ever written in place, such as one of a family of kinds: the reader makes
    // the target from the node. At namespace scope: `const bool registered = ContentLinker::AddInlineReader(...)`.
    using InlineReader = std::shared_ptr<void> (*)(const Yaml& node, const ContentLinker& linker);
    static bool AddInlineReader(const std::type_info& type, InlineReader reader);

private:
    void LinkRef(const Yaml& node, const TypeInfo& type, void* ref) const;
    Tracked* FindTarget(const Yaml& node, const TypeInfo& type) const;
    TemplateDraft* FindObject(const Yaml& node, std::string_view path, bool optional) const;
    Callback<> MakeHandler(const Yaml& node) const;
    void AddArgument(Binding& binding, const Yaml& argument, const TypeInfo& type) const;

    ContentSource& m_source;
    TemplateDraft* m_scope;
};
