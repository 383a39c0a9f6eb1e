/*
 * Turns the text of a YAML value into what it names while the fields of a template or record are
 * filled. Read walks the value and is called back for the parts that link elsewhere: a Ref goes to
 * LinkRef, a Handle to FindTarget, a handler to MakeHandler, whose constant arguments pass through
 * Read again. Object paths are resolved from m_scope, whose drafts need their `built` pointers set
 * by then. A name that leads nowhere ends in Fail on its node, unless a '?' makes it optional.
 */
#include "engine/scene/content_linker.h"

#include <map>
#include <typeindex>

#include "engine/scene/binding.h"
#include "engine/scene/resources.h"

namespace {

// Takes a trailing '?' off.
bool TakeOptionalMark(std::string_view& text) {
    // Used below as the number of characters to remove: "Door?" becomes "Door" and gives true,
    // "Door" loses none.
    const bool optional = text.ends_with('?');
    text.remove_suffix(optional);
    return optional;
}

Tracked* AcceptedOn(SceneObject* object, const TypeInfo& handleType, const Yaml& node) {
    // The object itself comes first, then its components in order; the first that fits wins.
    if (handleType.accepts(object)) return object;
    for (Component* component : object->ComponentPointers())
        if (handleType.accepts(component)) return component;
    node.Fail(fmt::format("'{}' has nothing for a {}", node.Scalar(), ReadableTypeName(*handleType.id)));
}

std::map<std::type_index, ContentLinker::InlineReader>& InlineReaders() {
    // A local static, because AddInlineReader runs while globals of other files are initialized,
    // perhaps before a global here would exist.
    static std::map<std::type_index, ContentLinker::InlineReader> readers;
    return readers;
}

}  // namespace

bool ContentLinker::AddInlineReader(const std::type_info& type, InlineReader reader) {
    // A later reader for the same type replaces the earlier one.
    InlineReaders()[std::type_index(type)] = reader;
    return true;
}

void ContentLinker::Read(const Yaml& node, const TypeInfo& type, void* value) const {
    node.Read(type, value, [this](const Yaml& linked, const TypeInfo& linkedType, void* target) {
        if (linkedType.kind == TypeKind::Ref) {
            LinkRef(linked, linkedType, target);
        } else if (linkedType.kind == TypeKind::Handle) {
            *static_cast<HandleBase*>(target) = FindTarget(linked, linkedType);
        } else {
            // Whatever is neither Ref nor Handle is taken for a handler list, so another linked
            // kind needs its own branch above. A lone handler is read as a sequence of one.
            for (const Yaml& handler : linked.IsSequence() ? std::span(linked.Items()) : std::span(&linked, 1))
                static_cast<HandlerList<>*>(target)->Add(MakeHandler(handler));
        }
    });
}

void ContentLinker::LinkRef(const Yaml& node, const TypeInfo& type, void* ref) const {
    // An inline reader gets the whole node; without one, the node must be a scalar that holds a
    // path.
    if (const auto reader = InlineReaders().find(std::type_index(*type.element().id)); reader != InlineReaders().end())
        return type.point(ref, reader->second(node, *this));
    std::shared_ptr<void> target = m_source.Load(type.element(), node.Scalar());
    if (!target) target = Resources::BuiltIn().Load(type.element(), node.Scalar());
    if (!target) node.Fail(fmt::format("cannot load the {} '{}'", ReadableTypeName(*type.element().id), node.Scalar()));
    type.point(ref, std::move(target));
}

TemplateDraft* ContentLinker::FindObject(const Yaml& node, std::string_view path, bool optional) const {
    TemplateDraft* object = m_scope ? m_scope->Resolve(path, node) : nullptr;
    // An optional object returns here, before the search for its removal, so taking it out is no
    // error.
    if (object || optional) return object;
    // An object that a `with` took out is missing through the file that took it out, which is where to mend it, and
    // often not the one that refers to it: a screen that drops a part its kit still needs.
    if (const Yaml* removal = m_scope ? m_scope->RemovalOf(path) : nullptr)
        removal->Fail(fmt::format("this takes out '{}', which {} refers to", path, node.Where()));
    node.Fail(fmt::format("there is no object '{}'", path));
}

Tracked* ContentLinker::FindTarget(const Yaml& node, const TypeInfo& type) const {
    std::string_view text = node.Scalar();
    if (text.starts_with('@')) {
        Handle<SceneObject> other = m_source.LoadTemplate(text.substr(1));
        if (!other) other = Resources::LoadTemplate(text.substr(1));
        if (!other) node.Fail(fmt::format("cannot load the template '{}'", text.substr(1)));
        return AcceptedOn(other.Get(), type, node);
    }
    const bool optional = TakeOptionalMark(text);
    const std::size_t colon = text.find(':');
    TemplateDraft* object = FindObject(node, text.substr(0, colon), optional);
    // The '?' excuses only a missing object: for "Door:Hinge?" an absent Door gives null, but a
    // Door without a Hinge still fails.
    if (!object) return nullptr;
    if (colon == std::string_view::npos) return AcceptedOn(object->built, type, node);
    const ComponentDraft* component = object->FindComponent(text.substr(colon + 1));
    if (!component || !type.accepts(component->built))
        node.Fail(fmt::format("'{}' is no {}", text, ReadableTypeName(*type.id)));
    return component->built;
}

Callback<> ContentLinker::MakeHandler(const Yaml& node) const {
    std::string_view text = node.Scalar();
    // The mark may follow the arguments or precede them: "Door:Open(3)?" and "Door:Open?(3)" both
    // give Door:Open, the argument 3 and optional.
    bool optional = TakeOptionalMark(text);
    std::vector<std::string_view> arguments;
    if (const std::size_t open = text.find('('); open != std::string_view::npos) {
        if (!text.ends_with(')')) node.Fail("a ')' is missing; inside {...} a call with a comma needs quotes");
        arguments = SplitNameList(text.substr(open + 1, text.size() - open - 2));
        text = text.substr(0, open);
        optional |= TakeOptionalMark(text);
    }
    // Looked for after the arguments are cut off, so that a colon inside them does not count.
    const std::size_t colon = text.find(':');
    const bool named = colon != std::string_view::npos;
    const std::string_view methodName = named ? text.substr(colon + 1) : text;

    TemplateDraft* object = named ? FindObject(node, text.substr(0, colon), optional) : m_scope;
    // A named object is the only one searched. Otherwise the search climbs from m_scope through
    // its parents, and the nearest object with the method wins.
    for (; object; object = named ? nullptr : object->parent) {
        for (const ComponentDraft& component : object->components) {
            const ComponentMethod* method = component.type->FindMethod(methodName);
            if (!method) continue;
            // The first component that lists the method decides; a wrong count fails and does not
            // send the search on.
            if (arguments.size() != method->parameters.size())
                node.Fail(fmt::format("{}::{} takes {} arguments", component.type->name, methodName,
                                      method->parameters.size()));
            const auto binding = std::make_shared<Binding>(*method);
            for (std::size_t i = 0; i < arguments.size(); ++i)
                AddArgument(*binding, node.WithScalar(std::string(arguments[i])), method->parameters[i]());
            return {HandleBase(component.built), binding};
        }
    }
    // Unlike in FindTarget, the '?' also covers an object that exists but lacks the member.
    if (!optional) node.Fail(fmt::format("no component here lists the method '{}'", text));
    return nullptr;
}

void ContentLinker::AddArgument(Binding& binding, const Yaml& argument, const TypeInfo& type) const {
    const std::string_view text = argument.Scalar();
    // The last dot splits path from field: in "$Door.m_angle" it is at 5, which leaves "Door" and
    // "m_angle". Text with a '$' but no dot is a constant.
    const std::size_t dot = text.rfind('.');
    if (!text.starts_with('$') || dot == std::string_view::npos) {
        // Read once, when the handler is linked, and by the same rules as a field, so an argument
        // can be a handle or an asset.
        std::shared_ptr<void> constant = type.create();
        Read(argument, type, constant.get());
        return binding.AddConstant(type, std::move(constant));
    }
    for (const ComponentDraft& component : FindObject(argument, text.substr(1, dot - 1), false)->components)
        if (const ComponentField* field = component.type->FindField(text.substr(dot + 1)))
            return binding.AddFieldRead(component.built, *field);
    argument.Fail(fmt::format("there is no field '{}'", text.substr(1)));
}
