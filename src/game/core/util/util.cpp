#include "game/core/util/util.h"

#include <limits>
#include <stdexcept>

#include "engine/base/crypto.h"
#include "engine/base/encoding.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/regex.h"
#include "engine/base/stopwatch.h"
#include "engine/base/strings.h"
#include "engine/base/unicode.h"
#include "engine/device/settings.h"
#include "game/assets/asset_path.h"
#include "game/assets/local_directory.h"

namespace Util {
namespace {

constexpr int kSlowHashMilliseconds = 1000;
constexpr size_t kCipherBlockSize = 16;

// Each pair of characters as a byte; `invalid` stands in for a pair that is not hexadecimal.
Bytes DecodeHexPairs(std::string_view text, std::string_view invalid) {
    Bytes bytes;
    for (size_t at = 0; at + 1 < text.size(); at += 2)
        bytes += Encoding::FromHex(text.substr(at, 2)).value_or(Bytes(invalid));
    return bytes;
}

std::string ShortDate(std::string_view text) {
    const std::optional<DateTime> date = DateTime::Parse(text);
    if (!date) throw std::invalid_argument(fmt::format("not a date: \"{}\"", text));
    return date->ToString("M/d HH:mm");
}

std::string BuiltInKey() {
    return ToMD5HashString(Settings::Get("string_key_seed"));
}

std::string BuiltInIv() {
    return ToMD5HashString(Settings::Get("string_iv_seed")).substr(0, kCipherBlockSize);
}

}  // namespace

std::string GetAssetFileName(std::string_view path, bool encrypt) {
    return encrypt ? ToMD5HashString(path) : AssetPath::WithSlashes(path);
}

std::string GetAssetFullPath(std::string_view path) {
    return Files::Path(LocalDirectory::CachesDirectoryPath()) / GetAssetFileName(path, true);
}

std::string ToMD5HashString(std::string_view src) {
    return Crypto::Md5Hex(src);
}

std::string ToMD5HashStringFromBinary(std::string_view data) {
    const Stopwatch watch = Stopwatch::StartNew();
    const std::string hash = Crypto::Md5Hex(data);
    if (const int64_t spent = watch.ElapsedMilliseconds(); spent >= kSlowHashMilliseconds)
        Log::Info("Time spent :{}msec", spent);
    return hash;
}

std::string ToMD5HashStringFromFile(const std::string& path) {
    const Stopwatch watch = Stopwatch::StartNew();
    const std::optional<Bytes> content = Files::Read(path);
    if (!content) {
        Log::Warning("ファイルがみつからなかった({})", path);
        return "";
    }
    const std::string hash = Crypto::Md5Hex(*content);
    if (const int64_t spent = watch.ElapsedMilliseconds(); spent > kSlowHashMilliseconds)
        Log::Warning("展開に時間がかかった :{}msec\r\n{}", spent, path);
    return hash;
}

Bytes HexStringToBytes(std::string_view str) {
    std::string even(str);
    if (even.size() % 2 != 0) {
        Log::Info("len plus ");
        even.insert(0, "0");
    }
    return DecodeHexPairs(even, Bytes(1, '\0'));
}

Bytes HexStringToBytes2(std::string_view str) {
    return DecodeHexPairs(str, "");
}

std::string BytesToHexString(std::string_view bytes) {
    return Strings::ToUpper(Encoding::ToHex(bytes));
}

int GetShiftJisByte(std::string_view str) {
    return 2 * Unicode::Utf16Length(str);
}

std::pair<int, int> GetStrNum_EmHalf(std::string_view str) {
    return {Unicode::Utf16Length(str), 0};
}

std::string GetFileSizeText(int64_t totalByte) {
    Log::Info("TOTAL BYTE : {}", totalByte);
    const float kilobytes = static_cast<float>(totalByte) / 1024;
    const float megabytes = kilobytes / 1024;
    const float gigabytes = megabytes / 1024;
    if (gigabytes >= 1) return Format::Number(gigabytes, "N1") + "GB";
    if (megabytes >= 1) return Format::Number(megabytes, "N1") + "MB";
    return Format::Number(kilobytes, "N1") + "KB";
}

std::string GetTimeSpanString(TimeSpan timeSpan) {
    if (timeSpan.Days() >= 1) return Format::Composite("{0}日", timeSpan.Days() + 1);
    if (timeSpan.Hours() >= 1) return Format::Composite("{0}時間", timeSpan.Hours() + 1);
    if (timeSpan.Minutes() >= 1) return Format::Composite("{0}分", timeSpan.Minutes() + 1);
    if (timeSpan.Seconds() >= 1) return Format::Composite("{0}秒", timeSpan.Seconds());
    return "";
}

std::string MakeDateSpan(std::string_view open_date, std::string_view close_date) {
    return ShortDate(open_date) + " 〜 " + ShortDate(close_date);
}

std::string MakeDateSpan(std::string_view close_date) {
    return ShortDate(close_date) + "まで";
}

std::string MakeColorText(std::string_view original, Color color) {
    const auto toByte = [](float channel) { return Math::RoundToInt(Math::Clamp01(channel) * 255); };
    return fmt::format("[{:02X}{:02X}{:02X}]{}[-]", toByte(color.r), toByte(color.g), toByte(color.b), original);
}

DateTime FromUnixTime(int64_t unixTime) {
    return DateTime::FromUnixSeconds(static_cast<double>(unixTime)).ToLocal();
}

int64_t FromDateTime(DateTime dateTime) {
    using Limits = std::numeric_limits<int32_t>;
    return Math::Clamp<int64_t>(dateTime.ToUnixSeconds(), Limits::min(), Limits::max());
}

OrderedMap<std::string, Text> SplitMulti(std::string_view text, std::string_view outer, std::string_view inner) {
    auto entries = OrderedMap<std::string, Text>::Empty();
    for (const std::string& piece : Strings::Split(text, outer)) {
        const size_t split = piece.find(inner);
        const std::string key = piece.substr(0, split);
        if (!key.empty()) entries[key] = split == std::string::npos ? Text() : Text(piece.substr(split + inner.size()));
    }
    return entries;
}

bool IsUrl(std::string_view input) {
    static const Regex address("^s?https?://[-_.!~*'()a-zA-Z0-9;/?:@&=+$,%#]+$");
    return address.IsMatch(input);
}

std::string EncryptString(std::string_view value, std::string_view iv, std::string_view key) {
    return Encoding::ToBase64(Crypto::EncryptAesCbc(value, key, iv));
}

Text DecryptString(std::string_view value, std::string_view iv, std::string_view key) {
    const std::optional<Bytes> cipher = Encoding::FromBase64(value);
    const std::optional<Bytes> plain = cipher ? Crypto::DecryptAesCbc(*cipher, key, iv) : std::nullopt;
    if (!plain) throw std::invalid_argument("the text does not decrypt");
    return plain->empty() ? Text() : Text(*plain);
}

std::string EncryptString(std::string_view value) {
    return EncryptString(value, BuiltInIv(), BuiltInKey());
}

Text DecryptString(std::string_view value) {
    return DecryptString(value, BuiltInIv(), BuiltInKey());
}

}  // namespace Util
