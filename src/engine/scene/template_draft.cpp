/*
 * Turns YAML nodes into a tree of drafts, merging used templates, child lists, parameters and
 * overrides. Apply is the entry point and calls itself through ApplyUse, ApplyChildren and
 * ApplyWith, so later layers write over earlier ones on the same draft. Paths are looked up by
 * Below and Require while the tree is built, and by Resolve, which can also climb to parents.
 * Drafts keep pointers into the YAML, so the documents must outlive them. Bad content ends in
 * Fail, which throws, and the code after such a call relies on that.
 */
#include "engine/scene/template_draft.h"

#include "engine/scene/resources.h"

namespace {

// No record is kept of the templates already entered; a chain of uses this deep is taken for a
// cycle instead. Uses at depths 0 to 32 pass, and one at 33 fails.
constexpr int kDeepestUse = 32;

// Splits at the first separator only: "a/b/c" at '/' gives "a" and "b/c". Without a separator the
// whole text comes first and the second part is empty.
std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, char separator) {
    const std::size_t at = text.find(separator);
    return {text.substr(0, at), at == std::string_view::npos ? std::string_view() : text.substr(at + 1)};
}

bool IsComponentKey(std::string_view key) {
    return ComponentType::Named(SplitAt(key, '#').first) != nullptr;
}

bool IsOrHolds(const TemplateDraft& object, std::string_view name) {
    return object.name == name ||
           std::ranges::any_of(object.children, [&](const TemplateDraft* child) { return IsOrHolds(*child, name); });
}

bool IsStructureKey(std::string_view key) {
    return key == "use" || key == "components" || key == "children" || key == "with" || key == "params" ||
           key == "slot";
}

// Records the value without converting it, except for `enabled`, which is read at once and never
// reaches the assignments.
void Assign(ComponentDraft& component, const std::string& fieldName, const Yaml& value) {
    if (fieldName == "enabled") {
        component.enabled = value.As<bool>();
        return;
    }
    const ComponentField* field = component.type->FindField(fieldName);
    if (!field) value.Fail(fmt::format("{} has no field '{}'", component.type->name, fieldName));
    // A replaced reference need not resolve any more. Records are changed field by field.
    if (field->type().kind != TypeKind::Record)
        std::erase_if(component.assignments, [&](const auto& earlier) { return earlier.field == fieldName; });
    // For a Record field, {a: 1} followed by {b: 2} leaves both entries, in the order they were
    // applied, so the later one can add to the earlier.
    component.assignments.push_back({fieldName, &value});
}

// Two numbers leave depth alone: [2, 3] becomes (2, 3, 1).
Vec3 ReadScale(const Yaml& value) {
    return value.IsSequence() && value.Items().size() == 2 ? Vec3(value.As<Vec2>(), 1) : value.As<Vec3>();
}

int ReadLayer(const Yaml& value) {
    const int layer = value.As<int>();
    if (layer < 0 || layer > 31) value.Fail("a layer is 0 to 31");
    return layer;
}

}  // namespace

// Structure comes before the other keys, which may point into it, whatever their order in the file.
void TemplateDraft::Apply(const Yaml& node, ContentSource& source, int useDepth) {
    // Comes first, so that everything else in this node overrides what the used template set.
    if (const Yaml* use = node.Find("use")) ApplyUse(*use, source, useDepth);
    for (const Yaml& entry : node.Entries()) {
        if (IsComponentKey(entry.Key())) ApplyComponent(entry);
        if (entry.Key() == "components")
            for (const Yaml& component : entry.Entries()) ApplyComponent(component);
    }
    // Runs before this node's own `slot` is read. The children listed here therefore go to the
    // slot that the used template declared, while this node's `slot` can name one of them.
    if (const Yaml* list = node.Find("children")) ApplyChildren(*list, source, useDepth);
    if (const Yaml* slot = node.Find("slot")) m_slot = &Require(slot->Scalar(), *slot);
    if (const Yaml* parameters = node.Find("params"))
        for (const Yaml& entry : parameters->Entries()) DeclareParameter(entry);
    for (const Yaml& entry : node.Entries())
        if (!IsStructureKey(entry.Key()) && !IsComponentKey(entry.Key())) SetKey(entry.Key(), entry);
    // Comes last, so it can reach children added above and wins over parameters set on the same
    // node.
    if (const Yaml* changes = node.Find("with")) ApplyWith(*changes, source, useDepth);
}

void TemplateDraft::ApplyUse(const Yaml& use, ContentSource& source, int useDepth) {
    if (useDepth > kDeepestUse) use.Fail("'" + use.Scalar() + "' uses itself");
    // The caller's source is asked first, so its template hides a built-in one of the same name.
    const Yaml* used = source.Document(use.Scalar());
    if (!used) used = Resources::BuiltIn().Document(use.Scalar());
    if (!used) use.Fail("there is no template '" + use.Scalar() + "'");
    // "Props/Lamp" gives the default name "Lamp". It is set before Apply, so a `name` key in the
    // template still wins.
    name = use.Scalar().substr(use.Scalar().rfind('/') + 1);
    Apply(*used, source, useDepth + 1);
}

// Adds, changes or removes one component. The key may name a base class of the one that is
// present, as FindComponent accepts derived types.
void TemplateDraft::ApplyComponent(const Yaml& entry) {
    const auto [typeName, label] = SplitAt(entry.Key(), '#');
    const ComponentType* type = ComponentType::Named(typeName);
    if (!type) entry.Fail(fmt::format("unknown component '{}'", typeName));

    ComponentDraft* component = FindComponent(entry.Key());
    if (entry.IsNull()) {
        if (!component) entry.Fail("there is no " + entry.Key() + " to remove");
        components.erase(components.begin() + (component - components.data()));
        return;
    }
    // The reverse case: the key names a class derived from that of a present component with the
    // same label. The first such component is turned into the derived class and keeps its
    // assignments, so a template can offer a base and its user pick the concrete class.
    for (ComponentDraft& other : components) {
        if (component || other.label != label || !type->IsA(*other.type)) continue;
        other.type = type;
        component = &other;
    }
    if (!component) component = &components.emplace_back(type, std::string(label), &entry);
    for (const Yaml& field : entry.Entries()) Assign(*component, field.Key(), field);
}

// Slots may be nested, so the chain is followed to its last holder. A slot that names its own
// object ends the walk; without that test it would never finish. The draft that lists a child owns
// it, even when the child hangs under another holder.
void TemplateDraft::ApplyChildren(const Yaml& list, ContentSource& source, int useDepth) {
    TemplateDraft* holder = this;
    while (holder->m_slot && holder->m_slot != holder) holder = holder->m_slot;
    for (const Yaml& node : list.Items()) {
        TemplateDraft* child = m_owned.emplace_back(std::make_unique<TemplateDraft>()).get();
        child->parent = holder;
        holder->children.push_back(child);
        // The depth is passed on unchanged, so a template that uses itself through one of its
        // children is caught as well.
        child->Apply(node, source, useDepth);
    }
}

void TemplateDraft::ApplyWith(const Yaml& changes, ContentSource& source, int useDepth) {
    for (const Yaml& entry : changes.Entries()) {
        TemplateDraft& target = Require(entry.Key(), entry);
        if (!entry.IsNull())
            target.Apply(entry, source, useDepth);
        else if (target.parent) {
            std::erase(target.parent->children, &target);
            // The entry is remembered so that RemovalOf can later tell where the object was taken
            // out.
            m_removed.emplace_back(&target, &entry);
        }
    }
}

// Each target is found now and kept as a pointer, so renaming the object later does not break the
// parameter. Declaring the same parameter again replaces its earlier targets.
void TemplateDraft::DeclareParameter(const Yaml& entry) {
    std::vector<ParameterTarget>& targets = m_parameters[entry.Key()] = {};
    for (const std::string& written : entry.As<List<std::string>>()) {
        // "..key" and ".key" both mean the object itself.
        const auto [path, member] = SplitAt(std::string_view(written).substr(written.starts_with("..")), '.');
        // "Body/Lamp.Light.color" gives the path "Body/Lamp", component "Light" and key "color".
        // "Body.at" has no second part, so its component stays empty and "at" is a key of the
        // object.
        const auto [first, second] = SplitAt(member, '.');
        if (first.empty()) entry.Fail("expected Path.key or Path.Component.field");
        targets.push_back({&Require(path, entry), std::string(second.empty() ? "" : first),
                           std::string(second.empty() ? first : second)});
    }
}

// A declared parameter hides a key or field of the same name. One value may go to several targets.
void TemplateDraft::SetKey(const std::string& key, const Yaml& value) {
    const auto parameter = m_parameters.find(key);
    if (parameter == m_parameters.end()) return SetOwnKey(key, value);
    for (const ParameterTarget& target : parameter->second) {
        if (!target.component.empty()) {
            // Looked up by name each time, because adding or erasing components moves the drafts
            // in their vector and a stored pointer would dangle.
            ComponentDraft* component = target.object->FindComponent(target.component);
            if (!component) value.Fail(fmt::format("{} has no {}", target.object->name, target.component));
            Assign(*component, target.key, value);
        } else if (target.object == this) {
            // Skips the parameter table. A parameter "at" whose target is ".at" would otherwise
            // call itself without end.
            SetOwnKey(target.key, value);
        } else {
            // Goes through SetKey, so the target's own parameters apply in turn.
            target.object->SetKey(target.key, value);
        }
    }
}

void TemplateDraft::SetOwnKey(const std::string& key, const Yaml& value) {
    if (key == "name") {
        name = value.Scalar();
    } else if (key == "tag") {
        tag = value.Scalar();
    } else if (key == "layer") {
        layer = ReadLayer(value);
    } else if (key == "active") {
        active = value.As<bool>();
    } else if (key == "at") {
        position = value.As<Vec3>();
    } else if (key == "rotate") {
        // A single number turns about z: 90 becomes (0, 0, 90).
        euler = value.IsScalar() ? Vec3(0, 0, value.As<float>()) : value.As<Vec3>();
    } else if (key == "scale") {
        scale = ReadScale(value);
    } else {
        // A shorthand goes to the first component that has such a field, so the order of
        // components decides when several do.
        const auto owner = std::ranges::find_if(
            components, [&](const ComponentDraft& component) { return component.type->FindField(key); });
        if (owner == components.end())
            value.Fail(fmt::format("'{}' is no component, and no parameter or field of {}", key, name));
        Assign(*owner, key, value);
    }
}

// Labels must be equal: "Light" does not find "Light#key", whose label is "key". The result is
// valid only until components are added or removed.
ComponentDraft* TemplateDraft::FindComponent(std::string_view key) {
    const auto [typeName, label] = SplitAt(key, '#');
    const ComponentType* type = ComponentType::Named(typeName);
    for (ComponentDraft& component : components)
        if (type && component.label == label && component.type->IsA(*type)) return &component;
    return nullptr;
}

// Each name of the path is the nearest descendant of that name.
TemplateDraft* TemplateDraft::Below(std::string_view path, const Yaml& where) {
    if (path.empty()) return this;
    const auto [first, rest] = SplitAt(path, '/');
    if (first == ".") return Below(rest, where);
    // Searches level by level, nearest first. An object counts only if the rest of the path is
    // found below it too: for "Arm/Hand", a near Arm without a Hand is passed over for a deeper
    // one that has it.
    for (std::vector<TemplateDraft*> level = children; !level.empty();) {
        TemplateDraft* found = nullptr;
        std::vector<TemplateDraft*> next;
        for (TemplateDraft* object : level) {
            next.insert(next.end(), object->children.begin(), object->children.end());
            TemplateDraft* match = object->name == first ? object->Below(rest, where) : nullptr;
            // Only matches on the same level are ambiguous; a nearer one simply wins over a deeper
            // one.
            if (match && found) where.Fail(fmt::format("more than one '{}' below {}", path, name));
            if (match) found = match;
        }
        if (found) return found;
        level = std::move(next);
    }
    return nullptr;
}

TemplateDraft& TemplateDraft::Require(std::string_view path, const Yaml& where) {
    TemplateDraft* found = Below(path, where);
    if (!found) where.Fail(fmt::format("there is no '{}' below {}", path, name));
    return *found;
}

const Yaml* TemplateDraft::RemovalOf(std::string_view path) const {
    while (path.ends_with('/')) path.remove_suffix(1);
    // Only the last name is compared, so "Arm/Hand" finds the removal of any object that is or
    // holds a "Hand". The search climbs from this object to the root.
    const std::string_view last = path.substr(path.rfind('/') + 1);
    for (const TemplateDraft* object = this; object; object = object->parent)
        for (const auto& [removed, entry] : object->m_removed)
            if (IsOrHolds(*removed, last)) return entry;
    return nullptr;
}

// Looks below this object, then below each ancestor in turn. A leading ".." starts at the parent,
// and a leading "." forbids climbing.
TemplateDraft* TemplateDraft::Resolve(std::string_view path, const Yaml& where) {
    const auto [first, rest] = SplitAt(path, '/');
    if (first == "..") return parent ? parent->Resolve(rest, where) : nullptr;
    if (TemplateDraft* found = Below(path, where)) return found;
    if (first == ".") return nullptr;
    if (parent) return parent->Resolve(path, where);
    // At the root a path may also begin with the root's own name: under a root "Lamp", "Lamp/Bulb"
    // is looked up as "Bulb".
    return first == name ? Below(rest, where) : nullptr;
}
