/*
 * Exchanges text with SDL's clipboard while a desktop is present; s_text stands in for it
 * otherwise.
 */
#include "engine/device/clipboard.h"

#include <SDL.h>

#include "engine/base/unicode.h"
#include "engine/device/desktop.h"

namespace Clipboard {
namespace {

std::string s_text;

}  // namespace

std::string GetText() {
    if (!Desktop::IsPresent()) return s_text;
    char* copy = SDL_GetClipboardText();
    std::string text = Unicode::Repair(copy ? copy : "");
    // SDL's copy is the caller's to free.
    SDL_free(copy);
    return text;
}

void SetText(std::string_view text) {
    s_text = text;
    if (Desktop::IsPresent()) SDL_SetClipboardText(s_text.c_str());
}

}  // namespace Clipboard
