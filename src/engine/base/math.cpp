/*
 * Converts floating-point values to integers, parses hex colours, and builds rotations and takes
 * them apart into angles. The integer conversions share one saturating cast, and the rotation
 * builders share a normalisation that yields zero for a direction too short to use, which they
 * answer with no rotation. No state is kept between calls.
 */
#include "engine/base/math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr float kTinyLength = 1e-5f;

template <class Integer>
Integer Saturate(double value) {
    using Limits = std::numeric_limits<Integer>;
    // Casting NaN or an out-of-range value is undefined, so both are settled first. The upper test
    // needs >=, because the largest int64_t becomes 2^63 as a double, one more than fits.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    return static_cast<Integer>(value);
}

template <class Vector>
Vector NormalizedOrZero(Vector vector) {
    const float length = glm::length(vector);
    return length > kTinyLength ? vector / length : Vector(0);
}

// Rounding noise around zero must not read back as 360.
float ToPositiveDegrees(double radians) {
    const auto degrees = static_cast<float>(glm::degrees(radians));
    return std::abs(degrees) < 1e-4f ? 0 : Math::Repeat(degrees, 360);
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view hex) {
    if (hex.starts_with('#')) hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    uint32_t bits = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    // Parsing stops early at a bad digit, as in "12345G", so the end must be checked too.
    if (error != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
    return hex.size() == 6 ? FromRgb(bits) : FromRgb(bits >> 8, (bits & 0xff) / 255.0f);
}

namespace Math {

int ToInt(double value) {
    return Saturate<int>(value);
}

int64_t ToLong(double value) {
    return Saturate<int64_t>(value);
}

int FloorToInt(double value) {
    return ToInt(std::floor(value));
}

int CeilToInt(double value) {
    return ToInt(std::ceil(value));
}

int RoundToInt(double value) {
    return ToInt(std::nearbyint(value));
}

float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float Repeat(float value, float length) {
    if (length <= 0) return 0;
    const float wrapped = value - std::floor(value / length) * length;
    // -30 with length 360 gives 330, but a tiny negative value can round up to length itself;
    // that, like NaN, becomes 0.
    return wrapped >= 0 && wrapped < length ? wrapped : 0;
}

float MoveTowards(float current, float target, float maxStep) {
    return std::abs(target - current) <= maxStep ? target : current + (target > current ? maxStep : -maxStep);
}

bool Approximately(float a, float b) {
    // The tolerance scales with the larger magnitude, so only zero matches zero.
    return std::abs(a - b) <= 1e-6f * std::max(std::abs(a), std::abs(b));
}

Vec2 Normalized(Vec2 vector) {
    return NormalizedOrZero(vector);
}

Vec3 Normalized(Vec3 vector) {
    return NormalizedOrZero(vector);
}

Quat FromEuler(Vec3 degrees) {
    // The rightmost factor acts first. ToEuler undoes exactly this order, so change both together.
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

Vec3 ToEuler(Quat rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    // m[2] is the rotated forward axis. Rounding can push its y just past 1, where asin would give
    // NaN.
    const double pitch = std::asin(std::clamp(-m[2][1], -1.0, 1.0));
    // Looking straight up or down, yaw and roll turn about the same axis; all of it is reported as yaw.
    if (std::abs(m[2][1]) > 0.999999)
        return {ToPositiveDegrees(pitch), ToPositiveDegrees(std::atan2(-m[0][2], m[0][0])), 0};
    return {ToPositiveDegrees(pitch), ToPositiveDegrees(std::atan2(m[2][0], m[2][2])),
            ToPositiveDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    axis = Normalized(axis);
    return axis == Vec3(0) ? kNoRotation : glm::angleAxis(glm::radians(degrees), axis);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == Vec3(0)) return kNoRotation;
    Vec3 right = Normalized(glm::cross(up, forward));
    // `up` was zero or parallel to `forward`; the substitute is chosen by steepness so that it
    // cannot be parallel as well.
    if (right == Vec3(0)) right = Normalized(glm::cross(std::abs(forward.y) > 0.5f ? -kForward : kUp, forward));
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

}  // namespace Math
