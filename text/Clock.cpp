/*
 * Gives the current date and time from the system clock, or the value set by FixClock. Fixed()
 * holds that value for the whole process, and both Now and Today check it first. Today also keeps
 * a per-thread cache of the date for the current second.
 */
#include "Clock.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace {
std::optional<TNow>& Fixed() {
    static std::optional<TNow> fixed;
    return fixed;
}

std::tm LocalTime(std::time_t tt) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &tt);
#else
    localtime_r(&tt, &local);
#endif
    return local;
}
}  // namespace

TNow Now() {
    if (Fixed())
        return *Fixed();
    using namespace std::chrono;
    auto now = system_clock::now();
    const std::tm local = LocalTime(system_clock::to_time_t(now));
    // The millisecond part is scaled to ten-thousandths of a second, so 123 ms becomes a fraction
    // of 1230.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
            {local.tm_hour, local.tm_min, local.tm_sec, int(ms * 10)}};
}

TCivilDate Today() {
    if (Fixed())
        return Fixed()->date;
    // The date read for a second of the clock holds for the whole of that second.
    struct TDateOfSecond {
        std::time_t second = -1;
        TCivilDate date;
    };
    // The cache is thread_local, so each thread keeps its own without locking. second starts at
    // -1, so the first call always reads the calendar.
    thread_local TDateOfSecond last;
    const std::time_t now = std::time(nullptr);
    if (now != last.second) {
        const std::tm local = LocalTime(now);
        last = {now, {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}};
    }
    return last.date;
}

void FixClock(const TNow& now) {
    Fixed() = now;
}
void ResetClock() {
    Fixed().reset();
}
