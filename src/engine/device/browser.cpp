/*
 * Vets an address, remembers it and hands it to xdg-open; without a desktop, remembering it is
 * already success.
 */
#include "engine/device/browser.h"

#include "engine/base/log.h"
#include "engine/device/desktop.h"
#include "engine/http/url.h"

namespace Browser {
namespace {

std::string s_lastAddress;

}  // namespace

bool Open(std::string_view url) {
    if (!Url::IsWeb(url)) {
        Log::Problem("Only http and https addresses are opened in the browser.");
        return false;
    }
    s_lastAddress = url;
    // The address is stored first, so LastAddress gives it even when the launch fails.
    if (!Desktop::IsPresent() || Desktop::Launch({"xdg-open", s_lastAddress})) return true;
    Log::Problem("The browser could not be started: xdg-open is missing.");
    return false;
}

const std::string& LastAddress() {
    return s_lastAddress;
}

}  // namespace Browser
