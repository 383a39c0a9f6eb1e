#include "engine/base/errors.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The catch site knows only which hook was running; a sanitized build can also tell the line.
void PrintStackOfFirstFaults() {
#if __has_feature(address_sanitizer)
    static int remaining = 3;
    if (remaining > 0 && remaining--) __sanitizer_print_stack_trace();
#endif
}

}  // namespace

std::string ReadableTypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : type.name();
}

void ThrowEmptyAccess(const std::type_info& pointerType) {
    PrintStackOfFirstFaults();
    throw std::logic_error("use of an empty " + ReadableTypeName(pointerType));
}

void ThrowIndexOutOfRange(long long index, std::size_t size) {
    PrintStackOfFirstFaults();
    throw std::out_of_range(fmt::format("index {} in a list of {}", index, size));
}
