// Hashes, ciphers and unguessable values. Safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Crypto {

// Lower-case hexadecimal digits: 32 and 64 of them.
std::string Md5Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);
// HMAC-SHA-256 of the bytes under the key: its 32 bytes, and as 64 lower-case hexadecimal digits.
std::string HmacSha256(std::string_view key, std::string_view bytes);
std::string HmacSha256Hex(std::string_view key, std::string_view bytes);
// Whether two texts are equal, in a time that tells nothing of where they differ: for a secret against an answer.
bool SameSecret(std::string_view a, std::string_view b);

// AES in CBC mode with PKCS#7 padding. Both throw std::invalid_argument unless the key has 16, 24 or 32 bytes and the
// IV 16.
std::string EncryptAesCbc(std::string_view plain, std::string_view key, std::string_view iv);
// Nothing when the length or the padding is wrong.
std::optional<std::string> DecryptAesCbc(std::string_view cipher, std::string_view key, std::string_view iv);

std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, size_t size);

// From the system, never from the seeded source: these identify devices and sessions.
std::string RandomBytes(size_t size);
// "xxxxxxxx-xxxx-4xxx-xxxx-xxxxxxxxxxxx", in lower case.
std::string NewGuid();

}  // namespace Crypto
