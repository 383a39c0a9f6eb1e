/*
 * Checks that gzip streams and zip archives survive a round trip, and that damaged, oversized or
 * escaping input comes back as an empty result.
 */
#include <gtest/gtest.h>

#include "engine/base/encoding.h"
#include "engine/base/gzip.h"
#include "engine/base/strings.h"
#include "engine/base/zip.h"

TEST(Gzip, ReadsWhatTheGzipToolWrites) {
    EXPECT_EQ(Gzip::Decompress(*Encoding::FromBase64("H4sIAAAAAAAAA0vMSc5Iza0EAMZQDVgHAAAA")), "alchemy");
}

TEST(Gzip, RefusesCutAndOversizedStreams) {
    const std::string bytes(200'000, 'x');
    const std::string stream = Gzip::Compress(bytes);
    EXPECT_EQ(Gzip::Decompress(stream, bytes.size()), bytes);
    EXPECT_FALSE(Gzip::Decompress(stream, bytes.size() - 1));
    // Only the end of the trailing length field is gone here, yet the whole stream is refused.
    EXPECT_FALSE(Gzip::Decompress(stream.substr(0, stream.size() - 1)));
    EXPECT_FALSE(Gzip::Decompress(""));
    EXPECT_EQ(Gzip::Decompress(Gzip::Compress("")), "");
}

TEST(Zip, PacksTheSameBytesInEveryZone) {
    const Zip::Entries entries = {{"UI/錬金.yaml", std::string(70'000, 'y')}, {"empty", ""}};
    // The two zones lie fourteen hours apart, so a local time stored in the archive would change
    // its bytes.
    setenv("TZ", "JST-9", 1);
    const std::string archive = Zip::Pack(entries);
    setenv("TZ", "EST5", 1);
    EXPECT_EQ(Zip::Pack(entries), archive);
    EXPECT_EQ(Zip::Unpack(archive), entries);
    EXPECT_EQ(Zip::Unpack(Zip::Pack({})), Zip::Entries());
}

TEST(Zip, RefusesDamagedOversizedAndEscapingArchives) {
    const std::string archive = Zip::Pack({{"first", "0123456789"}, {"other", "abcdefghij"}});
    EXPECT_TRUE(Zip::Unpack(archive, 20));
    // The limit counts both entries together: 10 + 10 bytes pass at 20 and fail at 19.
    EXPECT_FALSE(Zip::Unpack(archive, 19));
    EXPECT_FALSE(Zip::Unpack(archive.substr(0, archive.size() - 5)));
    // Both names have five letters, so the swap moves no offset and leaves two entries of one
    // name.
    EXPECT_FALSE(Zip::Unpack(Strings::Replace(archive, "other", "first")));
    EXPECT_FALSE(Zip::Unpack(""));
    for (const char* path : {"../x", "/etc/x", "a/..\\x"}) EXPECT_FALSE(Zip::Unpack(Zip::Pack({{path, ""}}))) << path;

    std::string flipped = archive;
    flipped[archive.find("first") + 8] ^= 1;
    EXPECT_FALSE(Zip::Unpack(flipped));
}
