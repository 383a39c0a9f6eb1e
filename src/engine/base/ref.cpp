#include "engine/base/ref.h"

std::shared_ptr<void> ref_detail::Own(void* object, void (*destroy)(void*)) {
    return {object, destroy};
}

std::shared_ptr<void> ref_detail::Share(const std::shared_ptr<void>& owner, const void* part) {
    return part ? std::shared_ptr<void>(owner, const_cast<void*>(part)) : nullptr;
}
