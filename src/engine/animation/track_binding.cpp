/*
 * Resolves a clip track's path and property to a place in the scene, then writes the track's
 * values there. The constructor does the lookup once and records the kind of value and the range
 * of elements to write. Apply reads the current value, lets Mix blend the keyed elements into it
 * and stores it again. Component fields are written through a raw pointer, so IsBound is checked
 * before each write.
 */
#include "engine/animation/track_binding.h"

#include "engine/animation/clip.h"
#include "engine/scene/component_type.h"

namespace {

constexpr float kHalf = 0.5f;

// An empty path or "." means the root itself. Otherwise FindChild is asked first and its answer
// wins; FindDescendant is the fallback.
Handle<SceneObject> FindTarget(Handle<SceneObject> root, const std::string& path) {
    if (path.empty() || path == ".") return root;
    const Handle<SceneObject> child = root->FindChild(path);
    return child ? child : root->FindDescendant(path);
}

// Takes a last ".x" or the like off the property and gives the element's index; -1 when there is none.
int TakeElement(std::string_view& property) {
    constexpr std::string_view kElements = "xyzwrgba";
    if (property.size() < 3 || property[property.size() - 2] != '.') return -1;
    const size_t element = kElements.find(property.back());
    if (element == std::string_view::npos) return -1;
    property.remove_suffix(2);
    return static_cast<int>(element % 4);
}

int FloatsIn(TypeKind kind) {
    switch (kind) {
        case TypeKind::Float: return 1;
        case TypeKind::Vec2: return 2;
        case TypeKind::Vec3: return 3;
        case TypeKind::Vec4:
        case TypeKind::Color:
        case TypeKind::Rect: return 4;
        default: return 0;
    }
}

}  // namespace

// Leaving early keeps Kind::None, which is the unbound state.
TrackBinding::TrackBinding(Handle<SceneObject> root, const ClipTrack& track) : m_object(FindTarget(root, track.path)) {
    if (!m_object || track.Width() < 1) return;

    std::string_view property = track.property;
    const int element = TakeElement(property);
    const size_t dot = property.find('.');
    bool known = true;
    if (property == "at")
        m_kind = Kind::Position;
    else if (property == "rotate")
        m_kind = Kind::Rotation;
    else if (property == "scale")
        m_kind = Kind::Scale;
    else if (property == "active")
        m_kind = Kind::Active;
    else
        known = dot != std::string_view::npos && BindField(property.substr(0, dot), property.substr(dot + 1));

    // A lone value without an element letter has a special meaning for two properties: "scale"
    // spreads it over all three axes, and "rotate" turns about z, element 2. Elsewhere it writes
    // the first element.
    const bool single = element < 0 && track.Width() == 1;
    m_uniform = single && m_kind == Kind::Scale;
    m_first = single && m_kind == Kind::Rotation ? 2 : std::max(element, 0);
    m_count = m_uniform ? m_size : track.Width();
    // The written range must fit the value. "at.z" with two values per key would need elements 2
    // and 3 of a size of 3, so 2 + 2 > 3 and it is refused.
    if (!known || (m_kind != Kind::None && m_first + m_count > m_size)) {
        Log::Problem(fmt::format("A clip cannot animate '{}' of {}", track.property, m_object->Path()));
        m_kind = Kind::None;
    }
}

bool TrackBinding::BindField(std::string_view componentName, std::string_view fieldName) {
    const ComponentType* type = ComponentType::Named(componentName);
    const ComponentField* field = type ? type->FindField(fieldName) : nullptr;
    if (!field) return false;
    const TypeKind fieldKind = field->type().kind;
    const Kind kind = fieldKind == TypeKind::Bool  ? Kind::Flag
                      : fieldKind == TypeKind::Int ? Kind::Int
                      : FloatsIn(fieldKind) > 0    ? Kind::Floats
                                                   : Kind::None;
    if (kind == Kind::None) return false;

    for (Component* component : m_object->ComponentPointers()) {
        const ComponentType* own = ComponentType::Of(*component);
        // Components of a derived type match too, and the first match is taken.
        if (!own || !own->IsA(*type)) continue;
        m_kind = kind;
        m_component = component;
        m_field = field->in(component);
        // Bool and Int contain no floats and count as one element, so ".y" on them fails the range
        // check.
        m_size = std::max(FloatsIn(fieldKind), 1);
        break;
    }
    // The field exists even if this object lacks the component: the kind then stays None and no
    // problem is logged.
    return true;
}

bool TrackBinding::IsBound() const {
    // A component that was never set is normal for the object's own properties. One that was set
    // and is now gone ends the binding, because m_field pointed inside it.
    return m_kind != Kind::None && m_object && (m_component || !m_component.WasSet());
}

// Elements outside the track's range keep their values. With weight 0.25, a value of 2 and a goal
// of 10 give 4; from weight 1 on, the goal is stored exactly.
void TrackBinding::Mix(float* values, Vec4 keyed, float weight) const {
    for (int i = 0; i < m_count; ++i) {
        const float goal = keyed[m_uniform ? 0 : i];
        float& value = values[m_first + i];
        value = weight >= 1 ? goal : Math::Lerp(value, goal, weight);
    }
}

void TrackBinding::Apply(const ClipTrack& track, float time, float weight) const {
    if (!IsBound()) return;
    const bool isSwitch = m_kind == Kind::Active || m_kind == Kind::Flag;
    // An on/off value cannot be blended, so the track takes it over whole from half weight and
    // leaves it alone below that.
    if (isSwitch && weight < kHalf) return;
    const Vec4 keyed = track.ValueAt(time, isSwitch);
    SceneObject& object = *m_object;

    switch (m_kind) {
        case Kind::Position: {
            Vec3 position = object.LocalPosition();
            Mix(&position.x, keyed, weight);
            object.SetLocalPosition(position);
            break;
        }
        case Kind::Scale: {
            Vec3 scale = object.LocalScale();
            Mix(&scale.x, keyed, weight);
            object.SetLocalScale(scale);
            break;
        }
        case Kind::Rotation: {
            // Blended as a rotation: angles read back wrapped, so mixing them would take the long way round.
            Vec3 angles = object.LocalEuler();
            // Weight 1 puts the keyed angles in whole beside the unkeyed ones; the real weight is
            // applied once, in the slerp.
            Mix(&angles.x, keyed, 1);
            const Quat goal = Math::FromEuler(angles);
            object.SetLocalRotation(weight >= 1 ? goal : glm::slerp(object.LocalRotation(), goal, weight));
            break;
        }
        case Kind::Active: object.SetActive(keyed.x >= kHalf); break;
        case Kind::Floats: Mix(static_cast<float*>(m_field), keyed, weight); break;
        case Kind::Int: {
            int& number = *static_cast<int*>(m_field);
            // Blended as a float, then rounded: 3 moved 0.25 of the way to 8 is 4.25, stored as 4.
            number = Math::RoundToInt(Math::Lerp(static_cast<float>(number), keyed.x, weight));
            break;
        }
        case Kind::Flag: *static_cast<bool*>(m_field) = keyed.x >= kHalf; break;
        case Kind::None: break;
    }
    if (m_component) m_component->OnFieldsChanged();
}
