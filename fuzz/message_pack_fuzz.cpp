// Any bytes as a MessagePack value: they read as a value or are refused, and a value read writes back to bytes that
// read as the same value (compared as bytes, since a NaN equals nothing).
#include <cstdlib>

#include "engine/base/message_pack.h"
#include "engine/base/value.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    Value value;
    try {
        value = MessagePack::Decode<Value>(input.Text());
    } catch (const MessagePack::DecodeError&) {
        return 0;
    }
    const Bytes again = MessagePack::Encode(value);
    if (MessagePack::Encode(MessagePack::Decode<Value>(again)) != again) std::abort();
    return 0;
}
