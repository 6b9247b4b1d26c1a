#pragma once

#include "platform/foundation/Bookmarks.h"
#include "platform/foundation/ContentTypes.h"
#include "platform/foundation/Executor.h"
#include "platform/foundation/Locations.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UserDefaults.h"

namespace dp {

// The base services every part of the program is given. The program entry chooses the real ones; tests give fakes.
struct Foundation {
    Scheduler& scheduler;
    UserDefaults& defaults;
    Bookmarks& bookmarks;
    const ContentTypes& contentTypes;
    const Locations& locations;
    SystemLog& log;
    RandomSource& random;
    Executor& background;
};

} // namespace dp
