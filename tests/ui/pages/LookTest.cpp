// Pictures of every page in its states, for a person to look at (DRIFTPANE_SCREENSHOTS=<folder>).
#include "tests/support/WaitUntil.h"
#include "tests/support/XInput.h"
#include "tests/ui/pages/PagesFixture.h"
#include "tests/ui/settings/SettingsGeometry.h"

#include <gtest/gtest.h>

using namespace dp;
using namespace dp::test;

namespace {
// Waits out the whole `ms`: the condition never becomes true, so waitUntil runs to its limit.
void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}
} // namespace

TEST(Look, EveryPage)
{
    // Only runs when a folder for pictures is named, because keep() writes nothing without it.
    if (qEnvironmentVariableIsEmpty("DRIFTPANE_SCREENSHOTS"))
        GTEST_SKIP() << "only for looking";
    PagesFixture f;
    ASSERT_TRUE(f.show(SidebarSection::nowPlaying)) << f.scene.errors().toStdString();
    // The error is set straight on the controller to show the banner on the empty page, and
    // cleared once kept so that it is absent from the later pictures.
    f.controller().setLastError(QStringLiteral("That file isn't a video Driftpane can play. Supported: MP4, MOV, M4V. "
                                               "And a long tail of words so that the banner has to wrap its text onto a "
                                               "second line and perhaps a third one as well, to see how it looks."));
    pause(300);
    f.keep("nowplaying-empty-banner");
    f.controller().setLastError(QString());

    const QString beach = f.clip("Beach.mp4", QColor(40, 120, 200));
    const QString forest = f.clip("Forest.mp4", QColor(40, 160, 60));
    const QString gone = f.clip("Gone.mp4", QColor(200, 60, 60));
    f.addToLibrary({beach, forest, gone});
    // The third clip loses its file before the playlist starts, so the list and the library hold
    // an entry without its file.
    f.loseFile(gone);
    f.controller().playPlaylist({beach, forest, gone});
    f.settle();
    // Same steps as PagesFixture::finishLoading: each player that has not shown a frame is made
    // ready, then the controller settles again.
    for (const auto& player : f.services.fixture.media.livePlayers())
        if (!player->isReadyForDisplay())
            player->becomeReady(Qt::red);
    f.settle();
    pause(1500);
    f.keep("nowplaying-playlist");
    // Button 5 is the X wheel's downward step; ten of them over the page scroll it down into the
    // playlist.
    for (int i = 0; i < 10; ++i)
        click(f.scene.display(), f.scene.view().mapToGlobal(PagesFixture::page(400, 400)), 5);
    pause(500);
    f.keep("nowplaying-playlist-scrolled");

    f.services.router().setSection(SidebarSection::library);
    pause(1500);
    f.keep("library");
    // A card hovered, then its context menu.
    const auto hoverAndOpenMenu = [&](QPoint card, const QString& name) {
        f.scene.moveMouse(card);
        pause(600);
        f.keep("library-hover" + name);
        // Button 3, the right one, opens the card's menu; Escape closes it before the next card is
        // tried.
        f.scene.click(card, 3);
        pause(400);
        f.keep("library-menu" + name);
        typeKeys(f.scene.display(), "Escape");
    };
    hoverAndOpenMenu(PagesFixture::page(140, 160), QString());
    // The name becomes a suffix of both pictures' names; the first card's pictures have none.
    hoverAndOpenMenu(PagesFixture::page(660, 160), QStringLiteral("-missing"));
    // The pointer goes back to the sidebar's empty part, where show() leaves it, so no card stays
    // hovered in later pictures.
    f.scene.moveMouse(QPoint(100, 650));

    f.services.router().setSection(SidebarSection::recents);
    pause(1000);
    f.keep("recents");
    f.services.router().setSection(SidebarSection::favorites);
    pause(1000);
    f.keep("favorites-empty");
    // The favourites page was kept empty just before; these two entries fill it.
    f.library().toggleFavorite(beach);
    f.library().toggleFavorite(gone);
    pause(1000);
    f.keep("favorites");
    f.scene.view().resize(860, 560);
    pause(800);
    f.keep("favorites-narrow");

    // Back to the fixture's own 1080 × 700 after the narrow picture.
    f.scene.view().resize(1080, 700);
    f.services.router().setSection(SidebarSection::settings);
    pause(1000);
    // The pointer is moved off the scrolled area before the eight wheel steps over it.
    f.scene.moveMouse(PagesFixture::page(400, 650));
    for (int k = 0; k < 8; ++k)
        click(f.scene.display(), f.scene.view().mapToGlobal(PagesFixture::page(400, 400)), 5);
    pause(500);
    f.keep("settings-general-shortcuts");
    // The first settings picture shows the tab open on arrival; tabs 1 and 2 are clicked at their
    // points from settingsLayout.
    for (const int tab : {1, 2}) {
        const QPoint at = settingsLayout::tab(tab);
        f.scene.click(PagesFixture::page(at.x(), at.y()));
        pause(800);
        f.keep(QStringLiteral("settings-tab-%1").arg(tab));
    }
}
