// StateMachineBehaviour: code hung on a state of an animator controller. Each animator that runs the controller gets
// its own copy of every behaviour, with the values that the controller gives, and calls it while its state runs:
//
//   class PickUpMotion : public StateMachineBehaviour {
//   public:
//       float startTime = 0;
//       float endTime = 0;
//       DERIVED_FIELDS(StateMachineBehaviour, startTime, endTime)
//       void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
//   };
//   STATE_BEHAVIOUR(PickUpMotion)           // in its .cpp, outside any namespace
//
//   # in the controller
//   states:
//     - {name: PickUp, clip: Game/Chara/Anime/pick_up, behaviours: [{PickUpMotion: {startTime: 0.3, endTime: 1.2}}]}
//
// A behaviour may hold templates ("@Path") and assets among its fields.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/asset.h"
#include "engine/base/fields.h"
#include "engine/base/ref.h"

class Animator;
struct AnimatorStateInfo;
struct TypeInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    // When its state is entered, on every update while the state runs (also while it fades out), and when it is
    // left. Exit comes before the next state's enter.
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}
    // When its animator lets it go: the animator is disabled or destroyed, or its controller is replaced. A state
    // that runs then gets no exit.
    virtual void OnTeardown(Animator& animator) {}

    // The registered name, such as "PickUpMotion".
    std::string_view KindName() const;

    FIELDS()

    // The registry behind STATE_BEHAVIOUR.
    struct Kind {
        std::string_view name;
        const TypeInfo& (*type)();
        std::shared_ptr<StateMachineBehaviour> (*create)();
        std::shared_ptr<StateMachineBehaviour> (*copy)(const StateMachineBehaviour& from);
    };
    static bool Register(const Kind& kind);
    // Null when no behaviour has that name.
    static const Kind* Named(std::string_view name);
    const Kind* KindOf() const;

    // A copy of the same kind, with the same values.
    std::shared_ptr<StateMachineBehaviour> Copy() const;
};

// A behaviour as a controller gives it, for animators to copy. It is written in place, as `{Kind: {fields}}` or just
// `Kind`, and never loaded from a file of its own.
class BehaviourPrototype {
public:
    std::shared_ptr<const StateMachineBehaviour> behaviour;

    static constexpr std::span<const char* const> kExtensions{};
    static Ref<BehaviourPrototype> Decode(const ContentFile&) { return nullptr; }
};

#define STATE_BEHAVIOUR(Type)                                                                          \
    static const bool Type##_registered = StateMachineBehaviour::Register(StateMachineBehaviour::Kind{ \
        #Type, &TypeOf<Type>,                                                                          \
        [] { return std::static_pointer_cast<StateMachineBehaviour>(std::make_shared<Type>()); },      \
        [](const StateMachineBehaviour& from) {                                                        \
            return std::static_pointer_cast<StateMachineBehaviour>(                                    \
                std::make_shared<Type>(static_cast<const Type&>(from)));                               \
        }});
