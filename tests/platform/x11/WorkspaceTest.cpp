/*
 * Checks onCurrentWorkspace, which takes each workspace as a list of none or one value. A window
 * shows on its own workspace or on every one when it holds allWorkspaces. It also shows whenever
 * either list is empty.
 */
#include "platform/x11/XcbSupport.h"

#include <gtest/gtest.h>

namespace dp::x11 {
namespace {

TEST(WorkspaceTest, AWindowShowsOnItsOwnWorkspaceOnEveryOneWhenStickyAndWhereverAWorkspaceIsUnknown)
{
    struct Case {
        std::vector<quint32> window;
        std::vector<quint32> current;
        bool shown;
    };
    const Case cases[] = {
        {{1}, {1}, true},
        {{2}, {1}, false},
        {{allWorkspaces}, {1}, true},
        {{}, {1}, true},  // the window names none
        {{2}, {}, true},  // the window manager tells no current workspace
        {{}, {}, true},
    };
    for (const Case& c : cases) {
        // -1 stands for an empty list in the failure message only; the call gets the lists
        // themselves.
        const qint64 window = c.window.empty() ? -1 : qint64(c.window.front());
        const qint64 current = c.current.empty() ? -1 : qint64(c.current.front());
        EXPECT_EQ(onCurrentWorkspace(c.window, c.current), c.shown) << window << " on " << current;
    }
}

} // namespace
} // namespace dp::x11
