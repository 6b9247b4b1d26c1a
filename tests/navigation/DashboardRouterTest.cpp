/*
 * Checks the sidebar sections and DashboardRouter, which holds the selected section. The free
 * functions map each section to its title and symbol name, and back from an exact title. The
 * router starts on Now Playing and emits sectionChanged and sectionTitleChanged only when the
 * section really changes. It takes the section through its Qt property, its setter or its title.
 */
#include "navigation/DashboardRouter.h"

#include <QSet>
#include <QSignalSpy>
#include <QVariant>
#include <gtest/gtest.h>

using namespace dp;

TEST(SidebarSection, TitlesAndSymbolsFollowTheSidebarOrder)
{
    struct Row {
        SidebarSection section;
        const char* title;
        const char* symbol;
    };
    // One row per section in sidebar order; the title doubles as the raw value
    // sidebarSectionFromRawValue reads back.
    const Row rows[] = {
        {SidebarSection::nowPlaying, "Now Playing", "play.circle.fill"},
        {SidebarSection::liveWallpapers, "Live Wallpapers", "sparkles.tv.fill"},
        {SidebarSection::library, "Library", "square.grid.2x2.fill"},
        {SidebarSection::recents, "Recents", "clock.fill"},
        {SidebarSection::favorites, "Favorites", "heart.fill"},
        {SidebarSection::settings, "Settings", "gearshape.fill"},
    };
    // Equal sizes make the loop cover every section, so a section added without a row fails here.
    ASSERT_EQ(std::size(rows), allSidebarSections.size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].title);
        EXPECT_EQ(allSidebarSections[i], rows[i].section);
        EXPECT_EQ(sidebarSectionTitle(rows[i].section), QString(rows[i].title));
        EXPECT_EQ(sidebarSectionSymbolName(rows[i].section), QString(rows[i].symbol));
        EXPECT_EQ(sidebarSectionFromRawValue(QString(rows[i].title)), rows[i].section);
    }
}

TEST(SidebarSection, OnlyAnExactTitleBuildsASection)
{
    // Other case, surrounding spaces, empty text, a missing space and the enumerator's own name
    // all give no section.
    for (const char* raw : {"live wallpapers", "LIVE WALLPAPERS", "Live Wallpapers ", " Live Wallpapers", "",
                            "LiveWallpapers", "nowPlaying"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(sidebarSectionFromRawValue(QString(raw)), std::nullopt);
    }
}

TEST(SidebarSection, HashesOfTheSixSectionsDiffer)
{
    // Building a QSet needs a qHash for SidebarSection; six members show the six sections stay
    // distinct in the set.
    QSet<SidebarSection> set(allSidebarSections.begin(), allSidebarSections.end());
    EXPECT_EQ(set.size(), 6);
    EXPECT_TRUE(set.contains(SidebarSection::recents));
}

TEST(DashboardRouter, StartsOnNowPlayingAndTellsObserversOnlyOfChanges)
{
    DashboardRouter router;
    EXPECT_EQ(router.section(), SidebarSection::nowPlaying);
    std::vector<SidebarSection> told;
    QObject::connect(&router, &DashboardRouter::sectionChanged, [&](SidebarSection s) { told.push_back(s); });

    // Setting the current section is no change, so nothing is emitted.
    router.setSection(SidebarSection::nowPlaying);
    EXPECT_TRUE(told.empty());

    router.setSection(SidebarSection::settings);
    router.setSection(SidebarSection::settings);
    EXPECT_EQ(told, std::vector<SidebarSection>{SidebarSection::settings});

    // setProperty returns true only for a declared Qt property, so this write goes through the
    // router's section property. The count of 2 shows a property write emits sectionChanged as the
    // setter does.
    EXPECT_TRUE(router.setProperty("section", QVariant::fromValue(SidebarSection::liveWallpapers)));
    EXPECT_EQ(router.property("section").value<SidebarSection>(), SidebarSection::liveWallpapers);
    EXPECT_EQ(told.size(), 2u);
}

TEST(DashboardRouter, ViewsNameSectionsByTheirTitles)
{
    DashboardRouter router;
    QSignalSpy titles(&router, &DashboardRouter::sectionTitleChanged);
    // An identifier in lower case, a title with a trailing space and empty text are all ignored.
    for (const char* unknown : {"settings", "Settings ", ""})
        router.setSectionTitle(QString(unknown));
    EXPECT_EQ(router.section(), SidebarSection::nowPlaying);
    // The current title is no change and emits nothing.
    router.setSectionTitle("Now Playing");
    EXPECT_EQ(titles.count(), 0);
    router.setSectionTitle("Favorites");
    EXPECT_EQ(router.section(), SidebarSection::favorites);
    EXPECT_EQ(router.sectionTitle(), QString("Favorites"));
    EXPECT_EQ(titles.count(), 1);

    // One map per section, in sidebar order, each holding its title and symbol.
    const QVariantList sections = DashboardRouter::sections();
    ASSERT_EQ(sections.size(), 6);
    EXPECT_EQ(sections[1].toMap().value("title").toString(), QString("Live Wallpapers"));
    EXPECT_EQ(sections[1].toMap().value("symbol").toString(), QString("sparkles.tv.fill"));
}
