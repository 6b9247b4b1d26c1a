// Pictures of every page in its states, for a person to look at (DRIFTPANE_SCREENSHOTS=<folder>).
#include "tests/support/WaitUntil.h"
#include "tests/ui/pages/PagesFixture.h"

#include <gtest/gtest.h>

using namespace dp;
using namespace dp::test;

TEST(Look, EveryPage)
{
    PagesFixture f;
    ASSERT_TRUE(f.show(SidebarSection::nowPlaying)) << f.scene.errors().toStdString();
    f.scene.waitUntilStill();
    f.keep("nowplaying-empty");

    const QString beach = f.clip("Beach.mp4", QColor(40, 120, 200));
    const QString forest = f.clip("Forest.mp4", QColor(40, 160, 60));
    f.addToLibrary({beach, forest});
    f.play(beach);
    waitUntil([] { return false; }, 1500);
    f.keep("nowplaying-playing");

    f.services.router().setSection(SidebarSection::library);
    waitUntil([] { return false; }, 1500);
    f.keep("library");
    f.services.router().setSection(SidebarSection::recents);
    waitUntil([] { return false; }, 1000);
    f.keep("recents");
    f.services.router().setSection(SidebarSection::favorites);
    waitUntil([] { return false; }, 1000);
    f.keep("favorites");
}
