// Binding: a handler written in a template. It calls a registered method of its owner with arguments that are
// constants, or fields read when the event fires.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component_type.h"

class Binding : public Callback<>::Body {
public:
    explicit Binding(const ComponentMethod& method) : m_method(method) {}

    void AddConstant(const TypeInfo& type, std::shared_ptr<void> value);
    void AddFieldRead(Handle<Component> component, const ComponentField& field);

    void Run(Tracked* owner) override;
    std::shared_ptr<Body> ForCopy(const Remap& remap) override;

private:
    struct Source {
        const TypeInfo* type;
        std::shared_ptr<void> constant;
        Handle<Component> component;
        const ComponentField* field;
    };

    const ComponentMethod& m_method;
    std::vector<Source> m_sources;
};
