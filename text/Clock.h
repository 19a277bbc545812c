#pragma once
// Today's date and the time of day, from the system clock, or fixed by tests.

#include "DateTime.h"

struct TNow {
    TCivilDate date;
    TClockTime time;
};

TNow Now();
// Now().date; the calendar is consulted at most once per second of the clock, since a run
// asks for the date once per row.
TCivilDate Today();

// Fixes the clock at `now` until ResetClock (tests only).
void FixClock(const TNow& now);
void ResetClock();
