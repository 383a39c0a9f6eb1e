/*
 * Checks parsing, formatting, zone conversion and arithmetic of dates. TZ belongs to the whole
 * process and outlives a test, so the tests that depend on local time set it first.
 */
#include "engine/base/date_time.h"

#include <gtest/gtest.h>

#include "engine/base/time.h"

namespace {

// In a POSIX zone the sign is reversed: JST-9 is nine hours ahead of UTC.
void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

}  // namespace

TEST(DateTime, ParsesTheUsualForms) {
    UseZone("JST-9");
    // Times with an offset are turned into local time: 20:00 Z becomes 05:00 the next day, and
    // 00:00 at -00:30 is 00:30 UTC, so 09:30 here.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-04-01 09:30:05", "20240401093005000"},
        {" 2024/4/1 9:30 ", "20240401093000000"},
        {"2024年2月29日", "20240229000000000"},
        {"4/1/2024 12:05:00 am", "20240401000500000"},
        {"2024-04-01T20:00:00.25Z", "20240402050000250"},
        {"2024-04-01T00:00:00-00:30", "20240401093000000"},
        {"2023-02-29", "none"},
        {"2024-04-01 24:00:00", "none"},
        {"0000-00-00 00:00:00", "none"},
        {"", "none"},
    };
    for (const auto& [text, expected] : cases) {
        const auto date = DateTime::Parse(text);
        EXPECT_EQ(date ? date->ToString("yyyyMMddHHmmssfff") : "none", expected) << text;
    }
    EXPECT_EQ(DateTime::ParseExact("20240401093005", "yyyyMMddHHmmss"), DateTime(2024, 4, 1, 9, 30, 5));
    // The month field would be "+4", which a plain number parser takes as 4.
    EXPECT_FALSE(DateTime::ParseExact("2024+401093005", "yyyyMMddHHmmss"));
}

TEST(DateTime, FollowsTheEngineClockAndTheZone) {
    UseZone("JST-9");
    Time::Simulate(1711940400);
    EXPECT_EQ(DateTime::UtcNow().ToString(), "2024-04-01 03:00:00");
    EXPECT_EQ(DateTime::Now().ToString("yy年M/d HH:mm"), "24年4/1 12:00");
    EXPECT_EQ(DateTime::Now().ToUnixSeconds(), 1711940400);
    EXPECT_EQ(DateTime::Now().DayOfWeek(), 1);

    UseZone("EST5EDT,M3.2.0,M11.1.0");
    // Clocks went from 02:00 to 03:00 that day, so 03:30 is already four hours behind UTC, not
    // five.
    EXPECT_EQ(DateTime(2024, 3, 10, 3, 30).ToUtc().ToString("HH:mm"), "07:30");
}

TEST(DateTime, ArithmeticStaysInTheCalendar) {
    const TimeSpan span = DateTime(2024, 3, 1, 5, 6, 7) - DateTime(2024, 2, 28);
    EXPECT_EQ(std::tuple(span.Days(), span.Hours(), span.Minutes(), span.Seconds()), std::tuple(2, 5, 6, 7));
    EXPECT_EQ(DateTime(2023, 12, 31, 8).AddMonths(2), DateTime(2024, 2, 29, 8));
    EXPECT_EQ(DateTime::FromUnixSeconds(1e30).Year(), 9999);
    EXPECT_EQ(DateTime().AddDays(-1), DateTime());
    // 257 cut to eight bits would pass as January.
    EXPECT_THROW(DateTime(2024, 257, 1), std::out_of_range);
}
