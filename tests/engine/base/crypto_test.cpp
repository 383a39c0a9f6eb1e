/*
 * Holds hashes, key derivation, AES and the text encodings to known answers. Keys, vectors and
 * results pass through FromHex and ToHex, so they can stand here as text. Damaged data gives an
 * empty result, while a key or IV of the wrong length throws.
 */
#include "engine/base/crypto.h"

#include <gmock/gmock.h>

#include "engine/base/encoding.h"

using namespace Encoding;

// The expected values are those of RFC 1321, RFC 6070, RFC 4231 and NIST SP 800-38A.
TEST(Crypto, MatchesPublishedVectors) {
    EXPECT_EQ(Crypto::Md5Hex({}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Crypto::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToHex(Crypto::Pbkdf2HmacSha1("password", "salt", 2, 20)), "ea600e44311f192490414fa62d3027f05da0c066");
    EXPECT_EQ(Crypto::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_TRUE(Crypto::SameSecret("abc", "abc"));
    for (const char* other : {"abd", "ab", "abcd", ""}) EXPECT_FALSE(Crypto::SameSecret("abc", other)) << other;

    const std::string key = *FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const std::string iv = *FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = *FromHex("6bc1bee22e409f96e93d7e117393172a");
    const std::string cipher = Crypto::EncryptAesCbc(plain, key, iv);
    // The 16-byte plain text fills a block, so padding adds a second one that the published vector
    // lacks; only the first is compared.
    EXPECT_THAT(ToHex(cipher), testing::StartsWith("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
    EXPECT_EQ(Crypto::DecryptAesCbc(cipher, key, iv), plain);

    // Nothing at all, one block without its padding, and a broken block. The 16-byte cut decrypts
    // to a last byte of 0x2a, or 42, which can't be a padding length of at most 16.
    for (size_t size : {0, 16, 31}) EXPECT_FALSE(Crypto::DecryptAesCbc(cipher.substr(0, size), key, iv)) << size;
    EXPECT_THROW(Crypto::EncryptAesCbc(plain, "short", iv), std::invalid_argument);
    EXPECT_THROW(Crypto::DecryptAesCbc(cipher, key, key), std::invalid_argument);
}

TEST(Crypto, GuidsAreWellFormedAndDiffer) {
    EXPECT_THAT(Crypto::NewGuid(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(Crypto::NewGuid(), Crypto::NewGuid());
}

TEST(Encoding, Base64AndUrlEscapes) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(ToBase64(bytes), text);
        EXPECT_EQ(FromBase64(text), bytes);
    }
    for (const char* text : {"Zg", "Z===", "Zg=a", "Zm9-"}) EXPECT_FALSE(FromBase64(text)) << text;

    EXPECT_EQ(EscapeUrl("a b&c=錬+"), "a%20b%26c%3D%E9%8C%AC%2B");
    // A plus is read as a space, hex digits may be of either case, and a broken or cut escape
    // stays as written.
    EXPECT_EQ(UnescapeUrl("a+%e9%8C%AC%2B%zz%4"), "a 錬+%zz%4");
}
