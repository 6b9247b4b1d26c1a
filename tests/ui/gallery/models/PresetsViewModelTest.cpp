// The Live Wallpapers page's state and actions over the engine on fakes: the hero on the shipped catalogue, the
// category filter, playing a preset or reporting it missing, the detail sheet's actions, and resting while the
// page can't be seen.
#include "tests/ui/gallery/models/GalleryFakes.h"
#include "ui/gallery/PresetsViewModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace dp {
namespace {

using test::GalleryFakes;

// Each test gets a page already built and appeared. The fakes are made first, with the preset
// files listed in `missing` left out.
class PresetsPage : public ::testing::Test, public GalleryFakes {
protected:
    explicit PresetsPage(const QStringList& missing = {}) : GalleryFakes(missing) { make(); }

    // Wires gallery, controller and router before componentComplete, and replaces any previous
    // page; the hero test calls it again to get a fresh page.
    void make()
    {
        page = std::make_unique<PresetsViewModel>();
        page->setGallery(gallery.get());
        page->setController(fakes.controller.get());
        page->setRouter(&fakes.router);
        page->componentComplete(); // it appears
    }

    QStringList gridTitles() const
    {
        QStringList titles;
        const PresetListModel& grid = *page->presets();
        for (int row = 0; row < grid.rowCount(); ++row)
            titles << grid.data(grid.index(row), Qt::UserRole + 1).toString();
        return titles;
    }
    QString heroTitle() const { return page->heroPreset().value(QStringLiteral("title")).toString(); }
    // The page's hero timer is the only timer the tests expect on this scheduler: 1 while it
    // rotates, 0 while it rests or after the page is gone.
    int heroTimers() { return int(scheduler().activeTimers().size()); }

    std::unique_ptr<PresetsViewModel> page;
};

TEST_F(PresetsPage, TheHeroStartsOnTheFirstFeaturedPresetAndShowsTheSecondAfterEightSeconds)
{
    EXPECT_EQ(page->featuredCount(), 4);
    EXPECT_EQ(page->shownHeroIndex(), 0);
    EXPECT_EQ(heroTitle(), QStringLiteral("Racing at Dusk"));
    EXPECT_EQ(page->heroPreset().value(QStringLiteral("categoryCaption")), QStringLiteral("CARS"));
    EXPECT_EQ(heroTimers(), 1);
    scheduler().advance(8);
    EXPECT_EQ(heroTitle(), QStringLiteral("Anime Gaze"));
    // Steps back with wraparound. From "Anime Gaze" at 1, one step gives 0 and the next wraps to 3
    // of the 4 featured.
    page->stepHero(true);
    page->stepHero(true);
    EXPECT_EQ(heroTitle(), QStringLiteral("Formula 1 Speed")) << "the left arrow from the first shows the last";

    page.reset(); // the page goes
    EXPECT_EQ(heroTimers(), 0);
    make(); // and comes back: afresh
    EXPECT_EQ(heroTitle(), QStringLiteral("Racing at Dusk"));
    EXPECT_EQ(page->selectedCategory(), QStringLiteral("All"));
}

TEST_F(PresetsPage, CategoriesFilterTheGridInCatalogueOrder)
{
    // Fatal mode aborts on the first inconsistency the model reports while the filter changes.
    QAbstractItemModelTester tester(page->presets(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(gridTitles(), (QStringList{"Racing at Dusk", "Anime Gaze", "Skyline in Bloom", "Ilsa Ferromond",
                                         "Formula 1 Speed"}));
    QSignalSpy changed(page.get(), &PresetsViewModel::selectedCategoryChanged);
    QSignalSpy removed(page->presets(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(page->presets(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(page->presets(), &QAbstractItemModel::modelReset);

    // Rows 1, 3 and 4 leave. The three rowsRemoved signals and the absence of resets show the
    // filter edits rows in place.
    page->selectCategory(QStringLiteral("Cars"));
    EXPECT_EQ(gridTitles(), (QStringList{"Racing at Dusk", "Skyline in Bloom"}));
    EXPECT_EQ(removed.size(), 3) << "only the rows that went";
    EXPECT_EQ(inserted.size(), 0);

    page->selectCategory(QStringLiteral("Nature"));
    EXPECT_TRUE(gridTitles().isEmpty());
    page->selectCategory(QStringLiteral("Motorsport"));
    EXPECT_EQ(gridTitles(), QStringList{"Formula 1 Speed"});
    page->selectCategory(QStringLiteral("All"));
    EXPECT_EQ(gridTitles().size(), 5);
    EXPECT_EQ(reset.size(), 0);
    // One change for each of the four distinct chips picked.
    EXPECT_EQ(changed.size(), 4);

    page->selectCategory(QStringLiteral("All")); // the chip already selected
    // Chip names match case-sensitively, so "all" is rejected and the selection stays "All".
    page->selectCategory(QStringLiteral("all")); // no such chip
    EXPECT_EQ(changed.size(), 4);
    EXPECT_EQ(page->selectedCategory(), QStringLiteral("All"));
}

TEST_F(PresetsPage, APresetIsPlayedAsTheSingleWallpaperAndThePageStays)
{
    fakes.router.setSection(SidebarSection::liveWallpapers);
    page->playPreset(preset(2).filename);
    // Lets the queued play finish before the controller is inspected.
    fakes.fixture.settle();
    EXPECT_EQ(fakes.controller->currentVideoURL(), *preset(2).url(fakes.fixture.fakes.locations));
    EXPECT_TRUE(fakes.controller->isActive());
    EXPECT_FALSE(fakes.controller->isPlaylistMode());
    EXPECT_EQ(fakes.router.section(), SidebarSection::liveWallpapers);
    EXPECT_TRUE(fakes.controller->lastError().isEmpty());
}

class MissingPreset : public PresetsPage {
protected:
    // The file named here belongs to the preset the tests below call "Racing at Dusk".
    MissingPreset() : PresetsPage({QStringLiteral("Car 4k wallpaper.mp4")}) {}
};

TEST_F(MissingPreset, IsReportedOnNowPlayingWhileThePreviousWallpaperPlaysOn)
{
    // A wallpaper is already running, so the failed preset must leave it in place.
    fakes.play(QStringLiteral("Beach.mp4"));
    const QString playing = fakes.controller->currentVideoURL();
    fakes.router.setSection(SidebarSection::liveWallpapers);

    page->playPreset(preset(0).filename);
    fakes.fixture.settle();
    EXPECT_EQ(fakes.controller->lastError(),
              QStringLiteral("\u201CRacing at Dusk\u201D is missing from this copy of Driftpane. "
                             "Reinstalling the app will bring it back."));
    // The page sends the user to Now Playing, where the error is shown.
    EXPECT_EQ(fakes.router.section(), SidebarSection::nowPlaying);
    EXPECT_EQ(fakes.controller->currentVideoURL(), playing);
    EXPECT_TRUE(fakes.controller->isRunning());
}

// With the file gone, the sheet's action plays nothing and raises no error; only the sheet closes.
TEST_F(MissingPreset, SetAsDesktopWallpaperInTheSheetOnlyClosesIt)
{
    fakes.router.setSection(SidebarSection::liveWallpapers);
    page->showDetails(preset(0).filename);
    page->setAsWallpaper(preset(0).filename);
    EXPECT_TRUE(page->selectedPreset().isEmpty());
    EXPECT_EQ(fakes.router.section(), SidebarSection::liveWallpapers);
    EXPECT_EQ(fakes.controller->lastError(), QString());
    EXPECT_FALSE(fakes.controller->isActive());
}

TEST_F(PresetsPage, TheSheetShowsOnePresetAndEitherActionClosesIt)
{
    QSignalSpy sheet(page.get(), &PresetsViewModel::selectedPresetChanged);
    EXPECT_TRUE(page->selectedPreset().isEmpty());
    page->showDetails(preset(3).filename);
    EXPECT_EQ(page->selectedPreset().value(QStringLiteral("title")), QStringLiteral("Ilsa Ferromond"));
    EXPECT_EQ(page->selectedPreset().value(QStringLiteral("subtitle")),
              QStringLiteral("Fan-made 4K HD wallpaper \u2014 aesthetic and dreamy"));
    page->dismissDetails();
    EXPECT_TRUE(page->selectedPreset().isEmpty());
    // Two selectedPresetChanged signals: one for opening the sheet, one for closing it.
    EXPECT_EQ(sheet.size(), 2);

    // "Set as Desktop Wallpaper": plays, then closes; the page stays.
    fakes.router.setSection(SidebarSection::liveWallpapers);
    page->showDetails(preset(1).filename);
    page->setAsWallpaper(preset(1).filename);
    fakes.fixture.settle();
    EXPECT_TRUE(page->selectedPreset().isEmpty());
    EXPECT_EQ(fakes.controller->currentVideoURL(), *preset(1).url(fakes.fixture.fakes.locations));
    EXPECT_EQ(fakes.router.section(), SidebarSection::liveWallpapers);
}

TEST_F(PresetsPage, TurnOffInTheSheetFadesOutWithSmoothTransitionsForgetsTheSelectionAndCloses)
{
    // Run once with smooth transitions and once without, on the same fakes, so each pass starts by
    // playing again.
    for (const bool smooth : {true, false}) {
        fakes.controller->setSmoothTransitions(smooth);
        fakes.play(QStringLiteral("Beach.mp4"));
        // Lets the reveal animation complete so the saved selection exists before turning off.
        fakes.fixture.animations.advanceInSteps(1, 0.05); // revealed
        ASSERT_TRUE(fakes.controller->hasSavedSelection());
        const auto renderer = fakes.controller->renderers().begin()->second; // keeps its window for the checks
        auto* window = fakes.fixture.windows.windows.back();
        page->showDetails(preset(0).filename);
        page->turnOffWallpaper();
        EXPECT_TRUE(page->selectedPreset().isEmpty());
        EXPECT_FALSE(fakes.controller->isActive());
        EXPECT_FALSE(fakes.controller->hasSavedSelection());
        // Without smooth transitions the window closes at once; with them it closes only as the
        // 0.5-second fade runs.
        EXPECT_EQ(window->isClosed(), !smooth) << "smooth " << smooth;
        fakes.fixture.animations.advanceInSteps(0.5, 0.05);
        EXPECT_TRUE(window->isClosed());
    }
}

TEST_F(PresetsPage, TheHeroRestsWhileTheWindowIsNotExposedOrTheScreenIsLockedOrAsleep)
{
    QSignalSpy active(page.get(), &PresetsViewModel::activeChanged);
    ASSERT_TRUE(page->isActive());

    page->setWindowExposed(false);
    EXPECT_FALSE(page->isActive());
    EXPECT_EQ(heroTimers(), 0);
    // 20 seconds pass without a change because no timer runs while the page rests.
    scheduler().advance(20);
    EXPECT_EQ(page->heroIndex(), 0);
    page->setWindowExposed(true);
    EXPECT_EQ(heroTimers(), 1);
    scheduler().advance(8);
    // Coming back restarts the interval rather than resuming it.
    EXPECT_EQ(page->heroIndex(), 1) << "a full interval after coming back";

    fakes.fixture.events.handlers.screenLocked();
    EXPECT_FALSE(page->isActive());
    EXPECT_EQ(heroTimers(), 0);
    fakes.fixture.events.handlers.screenUnlocked();
    EXPECT_TRUE(page->isActive());

    fakes.fixture.events.handlers.displaySlept();
    EXPECT_FALSE(page->isActive());
    fakes.fixture.events.handlers.displayWoke();
    EXPECT_TRUE(page->isActive());
    EXPECT_EQ(heroTimers(), 1);
    // Six changes: three rests, each followed by a return.
    EXPECT_EQ(active.size(), 6);
}

} // namespace
} // namespace dp
