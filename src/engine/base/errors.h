// What the lifetime types and containers throw when they are misused. The frame loop catches it as a fault.
#pragma once

#include <cstddef>
#include <string>
#include <typeinfo>

std::string ReadableTypeName(const std::type_info& type);

[[noreturn]] void ThrowEmptyAccess(const std::type_info& pointerType);
[[noreturn]] void ThrowIndexOutOfRange(long long index, std::size_t size);
