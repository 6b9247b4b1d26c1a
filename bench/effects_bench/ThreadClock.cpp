/*
 * Provides a per-thread processor-time clock and a median found by partial sorting, both used by
 * the effects bench.
 */
#include "ThreadClock.h"

#include <algorithm>
#include <ctime>

double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> times)
{
    // nth_element orders only enough to place the middle item; four timings give index 2, the
    // upper middle one.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}
