/*
 * Wraps OpenSSL's hashing, AES-CBC, key derivation and random bytes in functions that take and
 * return strings of raw bytes, or hex where the name says so. Failures that a caller cannot answer
 * throw through Require. Decryption instead returns nothing when the input does not decode, since
 * that depends on the data.
 */
#include "engine/base/crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>
#include <stdexcept>

#include "engine/base/encoding.h"

namespace Crypto {
namespace {

constexpr size_t kAesBlock = 16;

enum class Direction { Decrypt, Encrypt };

const unsigned char* In(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* Out(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

void Require(bool succeeded, const char* what) {
    if (!succeeded) throw std::runtime_error(std::string(what) + " failed");
}

// The digest has two hex digits a byte, so MD5 gives 32 and SHA-256 gives 64.
std::string DigestHex(std::string_view bytes, const EVP_MD* kind) {
    std::string digest(EVP_MD_get_size(kind), '\0');
    Require(EVP_Digest(bytes.data(), bytes.size(), Out(digest), nullptr, kind, nullptr) == 1, "hashing");
    return Encoding::ToHex(digest);
}

const EVP_CIPHER* AesFor(std::string_view key) {
    switch (key.size()) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: throw std::invalid_argument("an AES key has 16, 24 or 32 bytes");
    }
}

// A key or IV of the wrong size is a caller's mistake and throws; input that OpenSSL turns down
// gives an empty result.
std::optional<std::string> RunAes(Direction direction, std::string_view input, std::string_view key,
                                  std::string_view iv) {
    const EVP_CIPHER* cipher = AesFor(key);
    if (iv.size() != kAesBlock) throw std::invalid_argument("an AES IV has 16 bytes");
    // OpenSSL counts in int here, and the output may be a block longer than the input.
    if (input.size() > INT_MAX - kAesBlock) return std::nullopt;

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so 16 bytes of plain text become 32. The final step writes after
    // `body`, and the string is then cut to what was written.
    std::string output(input.size() + kAesBlock, '\0');
    int body = 0;
    int tail = 0;
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, In(key), In(iv), direction == Direction::Encrypt) != 1 ||
        EVP_CipherUpdate(context.get(), Out(output), &body, In(input), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), Out(output) + body, &tail) != 1) {
        ERR_clear_error();  // Or this thread's next TLS call would report it as its own.
        return std::nullopt;
    }
    output.resize(body + tail);
    return output;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    return DigestHex(bytes, EVP_md5());
}

std::string Sha256Hex(std::string_view bytes) {
    return DigestHex(bytes, EVP_sha256());
}

std::string HmacSha256(std::string_view key, std::string_view bytes) {
    std::string digest(EVP_MAX_MD_SIZE, '\0');
    unsigned int size = 0;
    Require(HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), In(bytes), bytes.size(),
                 reinterpret_cast<unsigned char*>(digest.data()), &size) != nullptr,
            "keyed hashing");
    // The buffer has room for the largest digest; SHA-256 fills 32 bytes of it.
    digest.resize(size);
    return digest;
}

std::string HmacSha256Hex(std::string_view key, std::string_view bytes) {
    return Encoding::ToHex(HmacSha256(key, bytes));
}

// The comparison takes as long wherever the first difference lies. Only a difference in size
// returns early.
bool SameSecret(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string EncryptAesCbc(std::string_view plain, std::string_view key, std::string_view iv) {
    auto cipher = RunAes(Direction::Encrypt, plain, key, iv);
    Require(cipher.has_value(), "encrypting");
    return std::move(*cipher);
}

// A wrong key usually shows as bad padding and gives nothing, but it can also pass by chance and
// yield garbage, so a result does not prove the key.
std::optional<std::string> DecryptAesCbc(std::string_view cipher, std::string_view key, std::string_view iv) {
    return RunAes(Direction::Decrypt, cipher, key, iv);
}

// The same password, salt, iterations and size give the same bytes again, so all four must be kept
// to derive a key anew.
std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, size_t size) {
    std::string derived(size, '\0');
    Require(
        PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), In(salt),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(size), Out(derived)) == 1,
        "deriving a key");
    return derived;
}

std::string RandomBytes(size_t size) {
    std::string bytes(size, '\0');
    Require(RAND_bytes(Out(bytes), static_cast<int>(size)) == 1, "drawing random bytes");
    return bytes;
}

std::string NewGuid() {
    std::string bytes = RandomBytes(16);
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // Version 4: random.
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // The standard variant.
    std::string text = Encoding::ToHex(bytes);
    // The places count the dashes already inserted, so they must go in ascending order. The 32
    // digits become 36 characters, grouped 8-4-4-4-12.
    for (size_t at : {8, 13, 18, 23}) text.insert(at, 1, '-');
    return text;
}

}  // namespace Crypto
