/*
 * Derives the picture's size from the display's size and a share for each side. The shares outlast
 * a change of the display, so the picture scales along with it.
 */
#include "engine/device/screen.h"

#include <algorithm>
#include <cmath>

namespace {

int g_displayWidth = Screen::kDesignWidth;
int g_displayHeight = Screen::kDesignHeight;
double g_widthShare = 1;
double g_heightShare = 1;
bool g_keepAwake = false;

int Scaled(int length, double share) {
    return std::max(static_cast<int>(std::lround(length * share)), 1);
}

double Share(int length, int whole) {
    // The result is above 0 and at most 1, so the picture never exceeds the display.
    return std::clamp(length, 1, whole) / static_cast<double>(whole);
}

}  // namespace

namespace Screen {

int Width() {
    return Scaled(g_displayWidth, g_widthShare);
}
int Height() {
    return Scaled(g_displayHeight, g_heightShare);
}
Vec2 Size() {
    return Vec2(Width(), Height());
}

void SetResolution(int width, int height) {
    g_widthShare = Share(width, g_displayWidth);
    // The picture always fills the display, so it takes the display's shape whatever is asked.
    const bool sameShape = std::abs(height - g_displayHeight * g_widthShare) <= 1;
    // On a display of 1080 x 1920, 540 x 960 fits the shape and halves both sides; 540 x 900 does
    // not and also gives 540 x 960.
    g_heightShare = sameShape ? Share(height, g_displayHeight) : g_widthShare;
}

int DisplayWidth() {
    return g_displayWidth;
}
int DisplayHeight() {
    return g_displayHeight;
}

void SetDisplaySize(int width, int height) {
    // At least 1, since Share divides by it.
    g_displayWidth = std::max(width, 1);
    g_displayHeight = std::max(height, 1);
}

bool KeepAwake() {
    return g_keepAwake;
}
void SetKeepAwake(bool keepAwake) {
    g_keepAwake = keepAwake;
}

}  // namespace Screen
