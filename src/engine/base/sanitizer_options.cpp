// Read by the address sanitizer, where it is linked; ASAN_OPTIONS overrides these. Most of a sanitized run's time goes
// into touching fresh pages, so freed memory is used again sooner, and is not handed back to the system in between.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32:allocator_release_to_os_interval_ms=-1:malloc_context_size=16";
}
