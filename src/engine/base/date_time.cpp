#include "engine/base/date_time.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/base/format.h"
#include "engine/base/regex.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"

namespace {

namespace chrono = std::chrono;

constexpr int kLastYear = 9999;
constexpr chrono::sys_days kFirstDay = chrono::year(1) / 1 / 1;
constexpr int64_t kUnixEpoch = (chrono::sys_days() - kFirstDay).count() * TimeSpan::kDay;
constexpr int64_t kEnd = (chrono::sys_days(chrono::year(kLastYear + 1) / 1 / 1) - kFirstDay).count() * TimeSpan::kDay;

struct Reading {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;

    bool IsValid() const {
        const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
        return within(year, 1, kLastYear) && within(month, 1, 12) && within(day, 1, 31) &&
               (chrono::year(year) / month / day).ok() && within(hour, 0, 23) && within(minute, 0, 59) &&
               within(second, 0, 59);
    }

    std::optional<DateTime> ToDateTime(DateTime::Zone zone) const {
        if (!IsValid()) return std::nullopt;
        return DateTime(year, month, day, hour, minute, second, zone) + TimeSpan::FromMilliseconds(millisecond);
    }

    // The member that a pattern letter stands for.
    int* Member(char letter) {
        switch (letter) {
            case 'y': return &year;
            case 'M': return &month;
            case 'd': return &day;
            case 'H':
            case 'h': return &hour;
            case 'm': return &minute;
            case 's': return &second;
            case 'f': return &millisecond;
            default: return nullptr;
        }
    }
};

chrono::year_month_day Calendar(int64_t milliseconds) {
    return kFirstDay + chrono::days(milliseconds / TimeSpan::kDay);
}

TimeSpan ZoneOffsetAt(int64_t utcMilliseconds) {
    const time_t seconds = (utcMilliseconds - kUnixEpoch) / TimeSpan::kSecond;
    tm local{};
    return localtime_r(&seconds, &local) ? TimeSpan::FromSeconds(local.tm_gmtoff) : TimeSpan();
}

size_t RunLength(std::string_view pattern) {
    return std::min(pattern.find_first_not_of(pattern[0]), pattern.size());
}

int FractionToMilliseconds(std::string_view digits) {
    return Parse::Int(Strings::PadRight(digits.substr(0, 3), 3, '0')).value_or(0);
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    TimeSpan span;
    if (!std::isnan(milliseconds)) span.m_milliseconds = std::llround(std::clamp<double>(milliseconds, -kEnd, kEnd));
    return span;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, Zone zone) : m_zone(zone) {
    if (!Reading{year, month, day, hour, minute, second}.IsValid()) {
        throw std::out_of_range(fmt::format("no such date: {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
    }
    const auto days = chrono::sys_days(chrono::year(year) / month / day) - kFirstDay;
    m_milliseconds = TimeSpan(static_cast<int>(days.count()), hour, minute, second).TotalMilliseconds();
}

DateTime DateTime::Now() {
    return UtcNow().ToLocal();
}

DateTime DateTime::UtcNow() {
    return FromUnixSeconds(Time::UnixSeconds());
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    return DateTime(1970, 1, 1, 0, 0, 0, Zone::Utc).AddSeconds(seconds);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    static const Regex kForm(
        R"(^(\d{1,4})(?:[-/.]|年)(\d{1,2})(?:[-/.]|月)(\d{1,4})(?:日)?)"
        R"((?:(?:T| +)(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d+))?)? *(AM|PM)? *(Z|([-+]\d\d):?(\d\d))?)?$)");
    enum Group { First = 1, Middle, Last, Hours, Minutes, Seconds, Fraction, Half, ZoneMark, ZoneHours, ZoneMinutes };

    const std::vector<std::string> groups = kForm.Match(Strings::ToUpper(Strings::Trim(text)));
    if (groups.empty()) return std::nullopt;
    const auto number = [&](Group group) { return ::Parse::Int(groups[group]).value_or(0); };

    Reading reading{number(First),
                    number(Middle),
                    number(Last),
                    number(Hours),
                    number(Minutes),
                    number(Seconds),
                    FractionToMilliseconds(groups[Fraction])};
    if (groups[First].size() != 4) {
        if (groups[Last].size() != 4) return std::nullopt;
        reading.year = number(Last);
        reading.month = number(First);
        reading.day = number(Middle);
    }
    if (!groups[Half].empty() && reading.hour <= 12) reading.hour = reading.hour % 12 + (groups[Half] == "PM" ? 12 : 0);
    if (groups[ZoneMark].empty()) return reading.ToDateTime(Zone::Local);

    const auto zoned = reading.ToDateTime(Zone::Utc);
    if (!zoned) return std::nullopt;
    const int sign = groups[ZoneHours].starts_with('-') ? -1 : 1;
    return (*zoned - TimeSpan(number(ZoneHours), sign * number(ZoneMinutes), 0)).ToLocal();
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size()) return std::nullopt;
    Reading reading;
    for (size_t at = 0, length; at < pattern.size(); at += length) {
        length = RunLength(pattern.substr(at));
        const std::string_view piece = text.substr(at, length);
        if (int* member = reading.Member(pattern[at])) {
            if (piece.find_first_not_of("0123456789") != piece.npos) return std::nullopt;
            *member = pattern[at] == 'f' ? FractionToMilliseconds(piece) : ::Parse::Int(piece).value_or(-1);
        } else if (piece != pattern.substr(at, length)) {
            return std::nullopt;
        }
    }
    return reading.ToDateTime(Zone::Local);
}

int DateTime::Year() const {
    return static_cast<int>(Calendar(m_milliseconds).year());
}

int DateTime::Month() const {
    return static_cast<unsigned>(Calendar(m_milliseconds).month());
}

int DateTime::Day() const {
    return static_cast<unsigned>(Calendar(m_milliseconds).day());
}

int DateTime::DayOfWeek() const {
    return chrono::weekday(Calendar(m_milliseconds)).c_encoding();
}

DateTime DateTime::ToLocal() const {
    if (!IsUtc()) return *this;
    DateTime local = *this + ZoneOffsetAt(m_milliseconds);
    local.m_zone = Zone::Local;
    return local;
}

DateTime DateTime::ToUtc() const {
    if (IsUtc()) return *this;
    // The offset depends on the instant sought; a first guess gets on the right side of a daylight-saving change.
    const DateTime guess = *this - ZoneOffsetAt(m_milliseconds);
    DateTime utc = *this - ZoneOffsetAt(guess.m_milliseconds);
    utc.m_zone = Zone::Utc;
    return utc;
}

int64_t DateTime::ToUnixSeconds() const {
    return (ToUtc().m_milliseconds - kUnixEpoch) / TimeSpan::kSecond;
}

DateTime DateTime::AddMonths(int months) const {
    const int64_t index = std::clamp<int64_t>(Year() * int64_t{12} + Month() - 1 + months, 12, kLastYear * 12 + 11);
    const int year = static_cast<int>(index / 12);
    const int month = static_cast<int>(index % 12) + 1;
    const int lastDay = static_cast<unsigned>((chrono::year(year) / month / chrono::last).day());
    return DateTime(year, month, std::min(Day(), lastDay), 0, 0, 0, m_zone) + TimeOfDay();
}

std::string DateTime::ToString(std::string_view pattern) const {
    Reading reading{Year(), Month(), Day(), Hour(), Minute(), Second(), Millisecond()};
    std::string text;
    for (size_t at = 0, length; at < pattern.size(); at += length) {
        length = RunLength(pattern.substr(at));
        const char letter = pattern[at];
        const int* member = reading.Member(letter);
        if (!member) {
            text.append(length, letter);
        } else if (letter == 'f') {
            text += fmt::format("{:03}0000", *member).substr(0, length);
        } else {
            int value = *member;
            if (letter == 'y' && length <= 2) value %= 100;
            if (letter == 'h') value = (value + 11) % 12 + 1;
            text += fmt::format("{:0{}}", value, length);
        }
    }
    return text;
}

DateTime DateTime::operator+(TimeSpan span) const {
    DateTime moved = *this;
    moved.m_milliseconds = std::clamp<int64_t>(m_milliseconds + span.TotalMilliseconds(), 0, kEnd - 1);
    return moved;
}
