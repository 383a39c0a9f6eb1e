#include "support/work_meter.h"

#include <atomic>
#include <stdexcept>

#include "engine/base/list.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMERE_COUNTS_WORK 1
#endif
#endif

#ifdef QUILLMERE_COUNTS_WORK
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// Only allocations on the thread that started the meter count, so that the engine's own threads cannot move a figure.
struct Counters {
    std::atomic<bool> running = false;
    std::uint64_t allocated = 0;
    std::int64_t held = 0;
    std::int64_t peak = 0;
    std::uint64_t comparisons = 0;
};

Counters s_counters;
thread_local bool t_measured = false;

}  // namespace

#ifdef QUILLMERE_COUNTS_WORK

extern "C" void __sanitizer_weak_hook_memcmp(void*, const void*, const void*, std::size_t, int) {
    if (s_counters.running && t_measured) ++s_counters.comparisons;
}

namespace {

void OnAllocate(const volatile void*, std::size_t size) {
    if (!s_counters.running || !t_measured) return;
    s_counters.allocated += size;
    s_counters.held += static_cast<std::int64_t>(size);
    if (s_counters.held > s_counters.peak) s_counters.peak = s_counters.held;
}

void OnFree(const volatile void* pointer) {
    if (!s_counters.running || !t_measured) return;
    s_counters.held -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
}

}  // namespace

bool WorkMeter::IsAvailable() {
    return true;
}

WorkMeter::WorkMeter() : m_searchedBefore(list_detail::t_searched) {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnAllocate, &OnFree) != 0;
    if (!installed) throw std::logic_error("the allocation hooks are taken");
    if (s_counters.running) throw std::logic_error("one work meter at a time");
    s_counters.allocated = s_counters.comparisons = 0;
    s_counters.held = s_counters.peak = 0;
    t_measured = true;
    s_counters.running = true;
}

#else

bool WorkMeter::IsAvailable() {
    return false;
}

WorkMeter::WorkMeter() : m_searchedBefore(list_detail::t_searched) {}

#endif

WorkMeter::~WorkMeter() {
    s_counters.running = false;
    t_measured = false;
}

std::uint64_t WorkMeter::AllocatedBytes() const {
    return s_counters.allocated;
}

std::uint64_t WorkMeter::PeakBytes() const {
    return static_cast<std::uint64_t>(s_counters.peak);
}

std::uint64_t WorkMeter::Comparisons() const {
    return s_counters.comparisons;
}

std::uint64_t WorkMeter::Searched() const {
    return list_detail::t_searched - m_searchedBefore;
}
