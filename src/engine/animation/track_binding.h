// TrackBinding: the place in a scene that one track of a clip writes to.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

struct ClipTrack;

class TrackBinding {
public:
    // Unbound when the object or the component is absent. A property that cannot be animated is a logged problem.
    TrackBinding(Handle<SceneObject> root, const ClipTrack& track);

    bool IsBound() const;
    // Moves the value `weight` of the way to the track's value at that time.
    void Apply(const ClipTrack& track, float time, float weight) const;

private:
    enum class Kind { None, Position, Rotation, Scale, Active, Floats, Int, Flag };

    bool BindField(std::string_view componentName, std::string_view fieldName);
    // Blends the elements that the track gives into `values`.
    void Mix(float* values, Vec4 keyed, float weight) const;

    Kind m_kind = Kind::None;
    Handle<SceneObject> m_object;
    Handle<Component> m_component;
    void* m_field = nullptr;  // inside m_component
    int m_size = 3;           // elements of the value
    int m_first = 0;          // the elements that the track writes
    int m_count = 0;
    bool m_uniform = false;
};
