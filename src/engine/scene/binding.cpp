/*
 * Collects the argument sources of one method, turns them into typed pointers each time the event
 * fires, and rebuilds them for a copied owner, passing component handles and constants through the
 * remap.
 */
#include "engine/scene/binding.h"

#include "engine/base/copy.h"

void Binding::AddConstant(const TypeInfo& type, std::shared_ptr<void> value) {
    m_sources.push_back({&type, std::move(value), nullptr, nullptr});
}

void Binding::AddFieldRead(Handle<Component> component, const ComponentField& field) {
    m_sources.push_back({&field.type(), nullptr, component, &field});
}

void Binding::Run(Tracked* owner) {
    std::vector<Argument> arguments;
    for (const Source& source : m_sources)
        arguments.push_back({source.type, source.field ? source.field->in(&*source.component) : source.constant.get()});
    m_method.Call(static_cast<Component*>(owner), arguments);
}

std::shared_ptr<Binding::Body> Binding::ForCopy(const Remap& remap) {
    // With no sources there is nothing to remap, so the copy shares this body.
    if (m_sources.empty()) return shared_from_this();
    auto copy = std::make_shared<Binding>(m_method);
    for (const Source& source : m_sources) {
        if (source.field) {
            copy->AddFieldRead(static_cast<Component*>(remap(source.component.Get())), *source.field);
        } else {
            // CopyValue fills a value that already exists, so a blank one is added first and
            // back() then finds it.
            copy->AddConstant(*source.type, source.type->create());
            CopyValue(*source.type, copy->m_sources.back().constant.get(), source.constant.get(), remap);
        }
    }
    return copy;
}
