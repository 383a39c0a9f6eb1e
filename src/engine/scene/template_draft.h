// TemplateDraft: a template's tree with `use`, `with` and the shorthands worked out, before any object is made.
// docs/architecture.md describes the notation.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/yaml.h"
#include "engine/scene/component_type.h"

class ContentSource;

struct ComponentDraft {
    struct Assignment {
        std::string field;
        const Yaml* value;
    };

    const ComponentType* type;
    std::string label;  // what follows '#'
    const Yaml* declaredAt;
    bool enabled = true;
    std::vector<Assignment> assignments;
    Component* built = nullptr;
};

class TemplateDraft {
public:
    // Applies the keys of one node. Throws ContentError.
    void Apply(const Yaml& node, ContentSource& source, int useDepth = 0);

    // The object that a reference names, seen from this one; null when there is none.
    TemplateDraft* Resolve(std::string_view path, const Yaml& where);
    // The `with` entry, here or above, that took out the object a path names or one that held it; null when none did.
    const Yaml* RemovalOf(std::string_view path) const;
    // By "Type" or "Type#label"; a derived class counts. Null when there is none.
    ComponentDraft* FindComponent(std::string_view key);

    std::string name = "Object";
    std::string tag;
    std::optional<int> layer;
    bool active = true;
    Vec3 position{0};
    Vec3 euler{0};
    Vec3 scale{1};
    std::vector<ComponentDraft> components;
    std::vector<TemplateDraft*> children;
    TemplateDraft* parent = nullptr;
    SceneObject* built = nullptr;

private:
    struct ParameterTarget {
        TemplateDraft* object;
        std::string component;  // empty for a key of the object
        std::string key;
    };

    void ApplyUse(const Yaml& use, ContentSource& source, int useDepth);
    void ApplyComponent(const Yaml& entry);
    void ApplyChildren(const Yaml& list, ContentSource& source, int useDepth);
    void ApplyWith(const Yaml& changes, ContentSource& source, int useDepth);
    void DeclareParameter(const Yaml& entry);
    void SetKey(const std::string& key, const Yaml& value);
    void SetOwnKey(const std::string& key, const Yaml& value);
    TemplateDraft* Below(std::string_view path, const Yaml& where);
    TemplateDraft& Require(std::string_view path, const Yaml& where);

    // Removed children stay here, because parameters may point at them.
    std::vector<std::unique_ptr<TemplateDraft>> m_owned;
    // What this object's `with` took out, and where.
    std::vector<std::pair<const TemplateDraft*, const Yaml*>> m_removed;
    std::map<std::string, std::vector<ParameterTarget>> m_parameters;
    TemplateDraft* m_slot = nullptr;
};
