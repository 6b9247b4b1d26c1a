/*
 * Feeds KeyRepeatFilter releases and presses and checks which presses it reports as real. A press
 * of the same key at, or 1 ms after, its release counts as a repeat; one 80 ms later does not.
 * Each release answers at most one press.
 */
#include "platform/x11/KeyRepeatFilter.h"

#include <gtest/gtest.h>

using namespace dp;

TEST(KeyRepeatFilter, APressRightAfterTheSameKeysReleaseIsARepeat)
{
    struct Event {
        bool press;
        quint8 keycode;
        quint32 time;
        bool real; // for presses
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    // Times are 32-bit milliseconds compared across the wrap, so 0xFFFFFFFF to 1 is 2 ms. A press
    // stamped 60 ms before the release wraps to a huge gap and stays real.
    const Case cases[] = {
        {"a first press", {{true, 33, 100, true}}},
        {"release and press at the same time", {{true, 33, 100, true}, {false, 33, 760, false}, {true, 33, 760, false}}},
        {"a millisecond apart", {{false, 33, 760, false}, {true, 33, 761, false}}},
        {"across the clock's wrap", {{false, 33, 0xFFFFFFFF, false}, {true, 33, 1, false}}},
        {"pressed again later", {{false, 33, 760, false}, {true, 33, 840, true}}},
        {"another key", {{false, 33, 760, false}, {true, 58, 760, true}}},
        {"a release answers one press only", {{false, 33, 760, false}, {true, 33, 760, false}, {true, 33, 760, true}}},
        {"a press before the release", {{false, 33, 760, false}, {true, 33, 700, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh filter for each case, so no release carries over between cases.
        KeyRepeatFilter filter;
        for (const Event& e : c.events) {
            if (e.press)
                EXPECT_EQ(filter.press(e.keycode, e.time), e.real) << e.time;
            else
                filter.release(e.keycode, e.time);
        }
    }
}
