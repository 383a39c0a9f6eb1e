// Calendar dates and the spans between them, to the millisecond.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TimeSpan {
public:
    static constexpr int64_t kSecond = 1000;
    static constexpr int64_t kMinute = 60 * kSecond;
    static constexpr int64_t kHour = 60 * kMinute;
    static constexpr int64_t kDay = 24 * kHour;

    constexpr TimeSpan() = default;
    constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : m_milliseconds(days * kDay + hours * kHour + minutes * kMinute + seconds * kSecond) {}

    // Rounded to the millisecond and held within ten thousand years.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds) { return FromMilliseconds(seconds * kSecond); }
    static TimeSpan FromMinutes(double minutes) { return FromMilliseconds(minutes * kMinute); }
    static TimeSpan FromHours(double hours) { return FromMilliseconds(hours * kHour); }
    static TimeSpan FromDays(double days) { return FromMilliseconds(days * kDay); }

    // The components, all negative in a negative span.
    int Days() const { return static_cast<int>(m_milliseconds / kDay); }
    int Hours() const { return static_cast<int>(m_milliseconds % kDay / kHour); }
    int Minutes() const { return static_cast<int>(m_milliseconds % kHour / kMinute); }
    int Seconds() const { return static_cast<int>(m_milliseconds % kMinute / kSecond); }
    int Milliseconds() const { return static_cast<int>(m_milliseconds % kSecond); }

    double TotalDays() const { return static_cast<double>(m_milliseconds) / kDay; }
    double TotalHours() const { return static_cast<double>(m_milliseconds) / kHour; }
    double TotalMinutes() const { return static_cast<double>(m_milliseconds) / kMinute; }
    double TotalSeconds() const { return static_cast<double>(m_milliseconds) / kSecond; }
    int64_t TotalMilliseconds() const { return m_milliseconds; }

    TimeSpan operator+(TimeSpan other) const { return FromMilliseconds(m_milliseconds + other.m_milliseconds); }
    TimeSpan operator-(TimeSpan other) const { return FromMilliseconds(m_milliseconds - other.m_milliseconds); }
    TimeSpan operator-() const { return FromMilliseconds(-m_milliseconds); }
    auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t m_milliseconds = 0;
};

// What a calendar and a clock show, in the device's zone or in UTC, between the years 1 and 9999. Comparing and
// subtracting take the readings as they are: convert first when one is local and the other is not.
class DateTime {
public:
    enum class Zone { Local, Utc };

    // 0001-01-01 00:00:00, before every real date.
    DateTime() = default;
    // Throws std::out_of_range when there is no such date or time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, Zone zone = Zone::Local);

    // Both follow the engine's clock, so play-throughs control them.
    static DateTime Now();
    static DateTime UtcNow();
    // In UTC.
    static DateTime FromUnixSeconds(double seconds);

    // "2024-04-01 09:30:00" and its relatives: '/', '.' or 年月日 in the date, month/day/year order, single digits, 'T'
    // before the time, no time, no seconds, a fraction, AM or PM. The result is local; a text that ends in "Z" or an
    // offset such as "+09:00" is converted to that.
    static std::optional<DateTime> Parse(std::string_view text);
    // Exactly this pattern of yyyy, MM, dd, HH, mm, ss, fff and literal text. The result is local.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    int Millisecond() const { return TimeOfDay().Milliseconds(); }
    // Sunday is 0.
    int DayOfWeek() const;
    DateTime Date() const { return *this - TimeOfDay(); }
    TimeSpan TimeOfDay() const { return TimeSpan::FromMilliseconds(m_milliseconds % TimeSpan::kDay); }

    bool IsUtc() const { return m_zone == Zone::Utc; }
    DateTime ToLocal() const;
    DateTime ToUtc() const;
    // Whole seconds since 1970 in UTC; a local reading is converted first.
    int64_t ToUnixSeconds() const;

    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
    DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
    // The day is held within the month it lands in.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    // yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s and f to fff are replaced; all else is literal.
    std::string ToString(std::string_view pattern = "yyyy-MM-dd HH:mm:ss") const;

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    TimeSpan operator-(const DateTime& other) const {
        return TimeSpan::FromMilliseconds(m_milliseconds - other.m_milliseconds);
    }
    bool operator==(const DateTime& other) const { return m_milliseconds == other.m_milliseconds; }
    auto operator<=>(const DateTime& other) const { return m_milliseconds <=> other.m_milliseconds; }

private:
    int64_t m_milliseconds = 0;  // Since the start of the year 1.
    Zone m_zone = Zone::Local;
};
