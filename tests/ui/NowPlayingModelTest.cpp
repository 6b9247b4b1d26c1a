// What Now Playing shows of the library and the look, over the real controller and library (on fakes): the
// favourite pill's symbol for the current video, and the mood the look matches ("Custom" and no chip for none).
#include "engine/MoodPreset.h"
#include "tests/support/ControllerFixture.h"
#include "ui/dashboard/NowPlayingModel.h"

#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace dp;
using namespace dp::test;

namespace {

// Builds a real controller and library on the fixture's fakes, with a NowPlayingModel wired to
// both.
struct NowPlaying : ::testing::Test {
    ControllerFixture fixture;
    // Members are built in declaration order, so `fixture` must come before `controller`, which
    // takes its environment.
    WallpaperController controller{fixture.environment()};
    VideoLibraryManager& library = *fixture.library;
    NowPlayingModel model;

    void SetUp() override
    {
        // Wired before each test, so every step below sees the model attached to both.
        model.setController(&controller);
        model.setLibrary(&library);
    }
    void play(const QString& path)
    {
        controller.playSingle(path);
        // Lets the fixture settle after the play, so the checks read state after the play has
        // happened.
        fixture.settle();
    }
    QUuid idOf(const QString& path) const
    {
        // Gives a null QUuid when the path is not in the library.
        const std::optional<qsizetype> index = library.index(path);
        return index ? library.items().at(*index).id : QUuid();
    }
    bool isFavoriteInLibrary(const QString& path) const
    {
        const std::optional<qsizetype> index = library.index(path);
        // False both for a path missing from the library and for an entry that is not a favourite.
        return index && library.items().at(*index).isFavorite;
    }
};

} // namespace

TEST_F(NowPlaying, TheFavouritePillFollowsTheCurrentVideosEntry)
{
    const QString beach = fixture.fakes.writeFile(QStringLiteral("videos/Beach.mp4"));
    const QString city = fixture.fakes.writeFile(QStringLiteral("videos/City.mp4"));
    // Counts isFavoriteChanged across all the steps, so `toldSoFar` is a running total.
    QSignalSpy told(&model, &NowPlayingModel::isFavoriteChanged);

    // The rows run in order, each from the state the last one left. Removing the entry keeps the
    // pill at heart, so nothing is told. Pressing the pill then adds the entry back as a favourite
    // (1). Switching to City shows heart (2), and going back to Beach shows heart.fill (3).
    const struct {
        const char* what;
        std::function<void()> step;
        const char* icon;
        bool beachFavouriteInLibrary;
        int toldSoFar;
    } steps[] = {
        {"nothing playing", [] {}, "heart", false, 0},
        {"a video playing", [&] { play(beach); }, "heart", false, 0},
        // The video leaves the library while it plays: the pill adds it back, as a favourite.
        {"its entry removed", [&] { library.remove(idOf(beach)); }, "heart", false, 0},
        {"the pill pressed", [&] { model.toggleFavorite(); }, "heart.fill", true, 1},
        {"another video playing", [&] { play(city); }, "heart", true, 2},
        {"the first one back", [&] { play(beach); }, "heart.fill", true, 3},
        {"the pill pressed again", [&] { model.toggleFavorite(); }, "heart", false, 4},
        {"a favourite made from a card's menu", [&] { library.toggleFavorite(beach); }, "heart.fill", true, 5},
    };
    for (const auto& step : steps) {
        step.step();
        // isFavorite must agree with the icon: true only for heart.fill.
        EXPECT_EQ(model.favoriteIcon(), QString(step.icon)) << step.what;
        EXPECT_EQ(model.isFavorite(), QString(step.icon) == QStringLiteral("heart.fill")) << step.what;
        EXPECT_EQ(isFavoriteInLibrary(beach), step.beachFavouriteInLibrary) << step.what;
        // One signal per change of the pill, never for a step that leaves it as it was.
        EXPECT_EQ(told.count(), step.toldSoFar) << step.what << ": told only when it changes";
    }
}

TEST_F(NowPlaying, TheMoodCardNamesTheMatchedMoodOrCustomWithNoChipChosen)
{
    // Each change is told once: never twice in a row with the same name.
    QStringList toldNames;
    // `model` is the context object, so the connection goes when the model goes. Each name is
    // recorded as it is told.
    QObject::connect(&model, &NowPlayingModel::moodNameChanged, &model, [&] { toldNames << model.moodName(); });
    // Saturation 0.37 matches no mood, and "Sepia" is no mood at all. Both give Custom with an
    // empty chip, and so does any later step until a real mood is applied.
    const struct {
        const char* what;
        std::function<void()> step;
        const char* moodName;
        const char* chosenChip;
    } steps[] = {
        {"the look as it starts", [] {}, "Original", "Original"},
        {"a mood chosen", [&] { model.applyMood(QStringLiteral("Noir")); }, "Noir", "Noir"},
        {"the look edited away from every mood", [&] { controller.setSaturation(0.37); }, "Custom", ""},
        {"a name that is no mood", [&] { model.applyMood(QStringLiteral("Sepia")); }, "Custom", ""},
        {"a chip chosen again", [&] { model.applyMood(QStringLiteral("Dreamy")); }, "Dreamy", "Dreamy"},
        {"the look edited back to the original mood", [&] { controller.applyMood(MoodPreset::original); },
         "Original", "Original"},
    };
    for (const auto& step : steps) {
        step.step();
        EXPECT_EQ(model.moodName(), QString(step.moodName)) << step.what;
        EXPECT_EQ(model.matchingMood(), QString(step.chosenChip)) << step.what;
    }
    // Adjacent recorded names must differ, so no change is told twice.
    for (qsizetype k = 1; k < toldNames.size(); ++k)
        EXPECT_NE(toldNames[k], toldNames[k - 1]) << toldNames.join(QStringLiteral(", ")).toStdString();
}
