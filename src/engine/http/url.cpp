/*
 * Classifies web addresses and resolves links through libcurl's URL parser, each parse starting
 * from a fresh handle so that no call sees an earlier one's address.
 */
#include "engine/http/url.h"

#include <curl/curl.h>

#include <memory>

#include "engine/base/strings.h"

namespace Url {
namespace {

class ParsedUrl {
public:
    // After the first, an address may be relative to the one before.
    bool Read(std::string_view url) {
        // A C string ends at its first NUL, so the parser would judge only the front of such text;
        // it is refused beforehand.
        return url.find('\0') == url.npos && curl_url_set(m_url.get(), CURLUPART_URL, std::string(url).c_str(),
                                                          CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE) == CURLUE_OK;
    }

    std::string Get(CURLUPart what) const {
        char* value = nullptr;
        if (curl_url_get(m_url.get(), what, &value, 0) != CURLUE_OK) return {};
        std::string text = value;
        curl_free(value);
        return text;
    }

private:
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> m_url{curl_url(), curl_url_cleanup};
};

}  // namespace

bool IsWeb(std::string_view url) {
    const std::string lower = Strings::ToLower(url);
    return (lower.starts_with("http://") || lower.starts_with("https://")) && ParsedUrl().Read(url);
}

bool IsLoopback(std::string_view url) {
    ParsedUrl parsed;
    if (!parsed.Read(url)) return false;
    const std::string host = Strings::ToLower(parsed.Get(CURLUPART_HOST));
    // The parser leaves the brackets on an IPv6 host, hence "[::1]".
    return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

std::string Resolve(std::string_view base, std::string_view link) {
    // The library takes these two as paths, which would drop the page's own name.
    if (link.empty() || link.starts_with('#')) return std::string(base.substr(0, base.find('#'))).append(link);
    ParsedUrl parsed;
    // The base has to be read first: after one with the path /b/c, the link "../d" leads to /d. If
    // either is refused, the result is empty.
    return parsed.Read(base) && parsed.Read(link) ? parsed.Get(CURLUPART_URL) : std::string();
}

}  // namespace Url
