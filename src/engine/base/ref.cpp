/*
 * Places an object's raw room behind its reference counts in one allocation. NewCell returns that
 * room with a slot for the destructor, which the caller fills once the object is constructed.
 */
#include "engine/base/ref.h"

namespace {

struct Occupant {
    ~Occupant() {
        // Still null if the object's constructor threw; the memory is then freed without
        // destroying anything.
        if (destroy) destroy(room);
    }

    void* room = nullptr;
    void (*destroy)(void*) = nullptr;
};

// Allocates `extra` more bytes behind the shared pointer's own block, and says where they are.
template <class Block>
struct RoomyAllocator {
    using value_type = Block;

    RoomyAllocator(std::size_t extraBytes, void** roomFound) : extra(extraBytes), room(roomFound) {}
    // allocate_shared rebinds the allocator to its own block type, so the size and the result
    // pointer must carry over.
    template <class Other>
    RoomyAllocator(const RoomyAllocator<Other>& other) : extra(other.extra), room(other.room) {}

    Block* allocate(std::size_t count) {
        constexpr std::size_t kAlignment = alignof(std::max_align_t);
        // Rounds up so that the room suits any ordinary type: with an alignment of 16, 40 bytes
        // become 48.
        const std::size_t head = (count * sizeof(Block) + kAlignment - 1) / kAlignment * kAlignment;
        void* memory = ::operator new(head + extra);
        *room = static_cast<char*>(memory) + head;
        return static_cast<Block*>(memory);
    }
    void deallocate(Block* memory, std::size_t) { ::operator delete(memory); }
    bool operator==(const RoomyAllocator&) const { return true; }

    std::size_t extra;
    void** room;
};

}  // namespace

ref_detail::Cell ref_detail::NewCell(std::size_t size) {
    void* room = nullptr;
    auto occupant = std::allocate_shared<Occupant>(RoomyAllocator<Occupant>(size, &room));
    occupant->room = room;
    // Taken before the move below empties `occupant`.
    const auto destroy = &occupant->destroy;
    return {std::shared_ptr<void>(std::move(occupant), room), destroy};
}

std::shared_ptr<void> ref_detail::Share(const std::shared_ptr<void>& owner, const void* part) {
    // Without the null check, the result would hold a null pointer yet keep the owner alive.
    return part ? std::shared_ptr<void>(owner, const_cast<void*>(part)) : nullptr;
}
