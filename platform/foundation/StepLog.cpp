/*
 * Appends launch-timing lines to the file named by the environment; the file is opened on first
 * use and kept open.
 */
#include "platform/foundation/StepLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace dp {

namespace {

long long nanoseconds(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    // Seconds and nanoseconds combined into one count; for example, 2 s and 5 ns give 2000000005.
    return static_cast<long long>(time.tv_sec) * 1'000'000'000LL + time.tv_nsec;
}

int openLog()
{
    const char* path = std::getenv("DRIFTPANE_STEP_LOG");
    if (!path || !*path)
        return -1;
    // O_APPEND makes each line land at the end of the file. An unset or empty variable gives -1,
    // which turns logging off.
    return ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

} // namespace

void logStep(const char* step)
{
    // A function-local static: the environment is read and the file opened only once, on the first
    // call, from whichever thread makes it.
    static const int file = openLog();
    if (file < 0)
        return;
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    char line[256];
    const int length = std::snprintf(line, sizeof line, "%lld %lld %lld %ld %ld %d %s\n", nanoseconds(CLOCK_MONOTONIC),
                                     nanoseconds(CLOCK_THREAD_CPUTIME_ID), nanoseconds(CLOCK_PROCESS_CPUTIME_ID),
                                     usage.ru_minflt, usage.ru_nvcsw, static_cast<int>(::gettid()), step);
    // snprintf returns the length it would have written. When the line was cut to fit the buffer,
    // only the bytes it holds are written, at most 255.
    if (length > 0)
        [[maybe_unused]] const auto written =
            ::write(file, line, static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)));
}

} // namespace dp
