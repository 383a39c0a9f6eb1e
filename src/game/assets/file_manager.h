// Local files, and the encrypted form of the version files: gzip, then AES-256-CBC with a key derived from a password.
// An empty password means the default one. Failures are logged and give false or nothing. Safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/text.h"

namespace FileManager {

inline constexpr std::string_view c_sFILE_EXT = ".dat";

bool SaveLocalEncrypt(const std::string& path, std::string_view content, std::string_view password = {});
// What SaveLocalEncrypt writes.
Bytes SaveToBytes(std::string_view content, std::string_view password = {});
Text LoadFromLocal(const std::string& path, std::string_view password = {});
Text LoadFromBytes(std::string_view bytes, std::string_view password = {});
std::optional<Bytes> LoadBytes(std::string_view bytes, std::string_view password = {});
// Plain gzip.
Text LoadGZ(std::string_view bytes);

// The cipher alone, without compression.
bool EncryptFile(const std::string& path, std::string_view rawBytes, std::string_view password = {});
std::optional<Bytes> DecryptFile(const std::string& path, std::string_view password = {});
Bytes EncryptBytes(std::string_view rawBytes, std::string_view password = {});
std::optional<Bytes> DecryptBytes(std::string_view encBytes, std::string_view password = {});
// Sizes are in bits.
void GenerateKeyFromPassword(std::string_view password, int keySize, Bytes& key, int blockSize, Bytes& iv);

std::optional<Bytes> ReadFile(const std::string& path);
// False for a directory.
bool IsExist(const std::string& path);
// A file, or a directory with all it holds. False when there was nothing.
bool Delete(const std::string& path);
// Two absent buffers are equal; an absent one equals no present one.
bool CompareBytes(const std::optional<Bytes>& a, const std::optional<Bytes>& b);

}  // namespace FileManager
