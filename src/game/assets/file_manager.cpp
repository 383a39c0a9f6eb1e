/*
 * Turns text into encrypted files or bytes and back. Saving compresses and then encrypts; loading
 * decrypts and then unzips. A failure at any stage of loading travels up as an empty optional and
 * becomes a null Text at the end. Both directions take key and IV from CipherFor, so data can be
 * read only with the password and salt that it was written with.
 */
#include "game/assets/file_manager.h"

#include <map>
#include <mutex>

#include "engine/base/crypto.h"
#include "engine/base/files.h"
#include "engine/base/gzip.h"
#include "engine/base/log.h"
#include "engine/device/settings.h"

namespace {

// These three values feed the key derivation. Changing one makes files that are already stored
// unreadable.
constexpr int kIterations = 327;
constexpr int kKeyBits = 256;
constexpr int kBlockBits = 128;
// Far more than any version list, and little enough to parse.
constexpr size_t kTextLimit = size_t{16} << 20;

const std::string& Salt() {
    return Settings::Get("file_salt");
}

struct Cipher {
    Bytes key;
    Bytes iv;
};

// Derived once for each password: a launch reads and writes dozens of files with the same one.
Cipher CipherFor(std::string_view password) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, Cipher> derived;

    // An empty password stands for the one in the settings. It is replaced before the lookup, so
    // both ways of asking share one entry.
    if (password.empty()) password = Settings::Get("file_password");
    // File threads and the main thread both come here. The lock is held during the derivation too,
    // so a second caller waits for the result and does not derive it again.
    const std::lock_guard lock(mutex);
    // A new entry starts with an empty key, which marks it as not yet derived. The salt is part of
    // the map key, so another salt gets its own entry.
    Cipher& cipher = derived[{std::string(password), Salt()}];
    if (cipher.key.empty()) FileManager::GenerateKeyFromPassword(password, kKeyBits, cipher.key, kBlockBits, cipher.iv);
    return cipher;
}

std::optional<Bytes> Unzip(const std::optional<Bytes>& stream, std::string_view path = {}) {
    // The earlier stage has failed and logged already, so nothing is reported twice.
    if (!stream) return std::nullopt;
    std::optional<Bytes> plain = Gzip::Decompress(*stream, kTextLimit);
    if (!plain) Log::Warning("DecryptFile Failed {}", path);
    return plain;
}

// Null stands for a failure only: an empty text that was read correctly comes back as an empty
// Text.
Text AsText(std::optional<Bytes> bytes) {
    if (bytes) return std::move(*bytes);
    Log::Info("null");
    return nullptr;
}

}  // namespace

namespace FileManager {

bool SaveLocalEncrypt(const std::string& path, std::string_view content, std::string_view password) {
    Log::Info("save for -> {}", path);
    // Compression has to come first, since encrypted bytes hardly shrink.
    return EncryptFile(path, Gzip::Compress(content), password);
}

Bytes SaveToBytes(std::string_view content, std::string_view password) {
    return EncryptBytes(Gzip::Compress(content), password);
}

Text LoadFromLocal(const std::string& path, std::string_view password) {
    return AsText(Unzip(DecryptFile(path, password), path));
}

Text LoadFromBytes(std::string_view bytes, std::string_view password) {
    return AsText(LoadBytes(bytes, password));
}

std::optional<Bytes> LoadBytes(std::string_view bytes, std::string_view password) {
    return Unzip(DecryptBytes(bytes, password));
}

// For data that is gzipped but not encrypted; no password is involved.
Text LoadGZ(std::string_view bytes) {
    return AsText(Unzip(Bytes(bytes)));
}

bool EncryptFile(const std::string& path, std::string_view rawBytes, std::string_view password) {
    const std::error_code error = Files::Write(path, EncryptBytes(rawBytes, password));
    Log::Info("EncryptFile : {} {}", path, error ? "False" : "True");
    if (error) Log::Problem(fmt::format("Failed encrypt flie -> {} ({})", path, error.message()));
    return !error;
}

// A missing file and one that cannot be decrypted both give nothing; only the log tells them
// apart.
std::optional<Bytes> DecryptFile(const std::string& path, std::string_view password) {
    const std::optional<Bytes> bytes = ReadFile(path);
    return bytes ? DecryptBytes(*bytes, password) : std::nullopt;
}

Bytes EncryptBytes(std::string_view rawBytes, std::string_view password) {
    const Cipher cipher = CipherFor(password);
    return Crypto::EncryptAesCbc(rawBytes, cipher.key, cipher.iv);
}

std::optional<Bytes> DecryptBytes(std::string_view encBytes, std::string_view password) {
    const Cipher cipher = CipherFor(password);
    std::optional<Bytes> plain = Crypto::DecryptAesCbc(encBytes, cipher.key, cipher.iv);
    // A wrong password mostly shows up here as well, as bad padding.
    if (!plain) Log::Info("The data has the wrong length or padding");
    return plain;
}

void GenerateKeyFromPassword(std::string_view password, int keySize, Bytes& key, int blockSize, Bytes& iv) {
    // One derivation yields both parts: 256 / 8 + 128 / 8 = 48 bytes, of which the first 32 become
    // the key and the last 16 the IV.
    const Bytes derived = Crypto::Pbkdf2HmacSha1(password, Salt(), kIterations, keySize / 8 + blockSize / 8);
    key = derived.substr(0, keySize / 8);
    iv = derived.substr(keySize / 8);
}

std::optional<Bytes> ReadFile(const std::string& path) {
    std::optional<Bytes> bytes = Files::Read(path);
    if (!bytes) Log::Info("file not found + {}", path);
    return bytes;
}

bool IsExist(const std::string& path) {
    return Files::IsFile(path);
}

// True only if something was there and its removal went well; a missing path gives false.
bool Delete(const std::string& path) {
    return (Files::IsFile(path) || Files::IsFolder(path)) && !Files::Remove(path);
}

bool CompareBytes(const std::optional<Bytes>& a, const std::optional<Bytes>& b) {
    // Two absent values count as equal, so two failed reads match, while a failed read and an
    // empty file do not.
    return a == b;
}

}  // namespace FileManager
