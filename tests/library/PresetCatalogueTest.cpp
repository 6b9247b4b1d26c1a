/*
 * Tests the fixed preset catalogue. It covers how categories map to and from their labels and how
 * they hash. It checks the preset table's order, exact strings, featured subset, category
 * filtering and exact filename lookup. It also covers equality and hashing of presets, splitting
 * off an extension, finding a preset's video in the bundle, deleting the old presets folder under
 * the data home, and titling any video path. File-system tests use a test::FakeFoundation, whose
 * writeFile creates files under the bundle and data folders that its locations name, so each test
 * starts from an empty tree of its own.
 */
#include "library/PresetLibrary.h"
#include "platform/foundation/Locations.h"
#include "tests/support/FakeFoundation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using namespace dp;

namespace {

// Presets are reduced to their filenames, which are also their ids, so that list comparisons print
// readable names on failure.
QStringList filenames(const QList<LivePreset>& presets)
{
    QStringList names;
    for (const LivePreset& preset : presets)
        names.append(preset.filename);
    return names;
}

const QString kCar = QStringLiteral("Car 4k wallpaper.mp4");
// This name holds a character outside the Basic Multilingual Plane with a variation selector, a
// spaced bar and hash signs, so every lookup against it must match code point for code point.
const QString kEye = QStringLiteral("Anime Red Eye\U0001F441\uFE0F 4K Wallpaper | Intense Gaze For PC #eye #animeeyes #redeye.mp4");
const QString kSkyline = QStringLiteral("Nissan Skyline Pink Petals 4K Live Wallpaper.mp4");
const QString kIlsa = QStringLiteral("Ilsa Ferromond Kissing Screen Wallpaper 4K HD.mp4");
const QString kF1 = QStringLiteral("Wallpaper F1 4K TEST EDIT AMD.mp4");

} // namespace

TEST(PresetCategory, AllCasesInChipOrderWithTheirLabels)
{
    QStringList labels;
    for (PresetCategory category : allPresetCategories())
        labels.append(rawValue(category));
    // The order is the chip order, and the first case, All, is the one the category filter treats
    // as unfiltered.
    EXPECT_EQ(labels, QStringList({"All", "Nature", "Cars", "Anime", "Celebrity", "Motorsport"}));
}

TEST(PresetCategory, ConstructionMatchesTheLabelExactly)
{
    const struct {
        const char* text;
        std::optional<PresetCategory> expected;
    } cases[] = {
        {"All", PresetCategory::all},       {"Motorsport", PresetCategory::motorsport},
        {"Cars", PresetCategory::cars},     {"cars", std::nullopt},
        {"all", std::nullopt},              {" Cars", std::nullopt},
        {"", std::nullopt},                 {"motorsport", std::nullopt},
    };
    // Only the exact, case-sensitive label gives a case; a lowercase label, a leading space or
    // empty text gives nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(presetCategoryFromRawValue(c.text), c.expected) << c.text;
}

TEST(PresetCategory, HashesByLabel)
{
    // A category must hash exactly as its label string does under the same seed.
    EXPECT_EQ(qHash(PresetCategory::anime, 7), qHash(QStringLiteral("Anime"), 7));
    EXPECT_NE(qHash(PresetCategory::anime, 7), qHash(PresetCategory::cars, 7));
}

TEST(PresetLibrary, HoldsTheFixedTableInOrder)
{
    const PresetLibrary library;
    ASSERT_EQ(library.presets().size(), 5);
    EXPECT_EQ(filenames(library.presets()), QStringList({kCar, kEye, kSkyline, kIlsa, kF1}));

    // The names carry exact code points: the eye with its variation selector, a plain bar, the multiplication
    // sign and the em dash.
    const QList<uint> eye = library.presets()[1].filename.toUcs4();
    // In UCS-4 the character outside the Basic Multilingual Plane is one element, so after the 13
    // elements of the preceding text, index 13 is that character and index 14 is its selector.
    // UTF-16 indexing would split it into two units.
    EXPECT_EQ(eye[13], 0x1F441u);
    EXPECT_EQ(eye[14], 0xFE0Fu);
    // The bar must be a plain ASCII bar with a space on each side.
    EXPECT_TRUE(library.presets()[1].filename.contains(QLatin1String(" | ")));

    const LivePreset& ilsa = library.presets()[3];
    EXPECT_EQ(ilsa.title, "Ilsa Ferromond");
    EXPECT_EQ(ilsa.subtitle, QString::fromUtf8("Fan-made 4K HD wallpaper \u2014 aesthetic and dreamy"));
    EXPECT_EQ(ilsa.category, PresetCategory::celebrity);
    // The separator is the multiplication sign, not the letter x.
    EXPECT_EQ(ilsa.resolution, QString::fromUtf8("3840\u00D72160"));
    EXPECT_EQ(ilsa.duration, "23s");
    EXPECT_EQ(ilsa.fileSize, "13MB");
    EXPECT_FALSE(ilsa.isFeatured);

    QStringList titles, durations, sizes;
    for (const LivePreset& preset : library.presets()) {
        titles.append(preset.title);
        durations.append(preset.duration);
        sizes.append(preset.fileSize);
        // Every preset's id equals its filename, and every preset has the same resolution.
        EXPECT_EQ(preset.id(), preset.filename);
        EXPECT_EQ(preset.resolution, QString::fromUtf8("3840\u00D72160"));
    }
    EXPECT_EQ(titles, QStringList({"Racing at Dusk", "Anime Gaze", "Skyline in Bloom", "Ilsa Ferromond",
                                   "Formula 1 Speed"}));
    EXPECT_EQ(durations, QStringList({"7s", "11s", "11s", "23s", "26s"}));
    EXPECT_EQ(sizes, QStringList({"9MB", "4MB", "6MB", "13MB", "44MB"}));
    // The last subtitle also uses an em dash, so both long subtitles are checked to the code
    // point.
    EXPECT_EQ(library.presets()[4].subtitle, QString::fromUtf8("High-octane F1 edit \u2014 pure adrenaline in 4K"));
}

TEST(PresetLibrary, FeaturedLeavesOutTheFourthRow)
{
    // featured() keeps table order and drops only the fourth row, whose isFeatured is false, as
    // checked above.
    EXPECT_EQ(filenames(PresetLibrary().featured()), QStringList({kCar, kEye, kSkyline, kF1}));
}

TEST(PresetLibrary, PresetsInCategory)
{
    const PresetLibrary library;
    const struct {
        PresetCategory category;
        QStringList expected;
    } cases[] = {
        {PresetCategory::all, {kCar, kEye, kSkyline, kIlsa, kF1}},
        {PresetCategory::nature, {}},
        {PresetCategory::cars, {kCar, kSkyline}},
        {PresetCategory::anime, {kEye}},
        {PresetCategory::celebrity, {kIlsa}},
        {PresetCategory::motorsport, {kF1}},
    };
    // rawValue names the failing category in the message.
    for (const auto& c : cases)
        EXPECT_EQ(filenames(library.presetsInCategory(c.category)), c.expected) << rawValue(c.category).toStdString();
}

TEST(PresetLibrary, PresetForFilenameMatchesTheFileNameExactly)
{
    const PresetLibrary library;
    const struct {
        QString text;
        bool found;
    } cases[] = {
        {kCar, true},
        {kEye, true},
        {QStringLiteral("Racing at Dusk"), false},
        {QStringLiteral("car 4k wallpaper.mp4"), false},
        {QStringLiteral("Car 4k wallpaper"), false},
        {QStringLiteral("Car 4k wallpaper.MP4"), false},
        {QStringLiteral("LivePresets/Car 4k wallpaper.mp4"), false},
        {QString(kEye).remove(QChar(0xFE0F)), false},
        {QString(), false},
    };
    // Lookup is exact: the title, a case change, a missing or uppercase extension, a folder
    // prefix, a dropped variation selector and an empty string all miss.
    for (const auto& c : cases) {
        const std::optional<LivePreset> preset = library.presetForFilename(c.text);
        EXPECT_EQ(preset.has_value(), c.found) << c.text.toStdString();
        if (preset) {
            // A hit must return the preset whose filename is the query, not just some preset.
            EXPECT_EQ(preset->filename, c.text);
        }
    }
}

TEST(LivePreset, EqualityAndHashCoverEveryField)
{
    // Two separately built libraries must yield equal presets with equal hashes, so the table is
    // rebuilt the same way each time.
    const LivePreset base = PresetLibrary().presets()[0];
    EXPECT_EQ(base, PresetLibrary().presets()[0]);
    EXPECT_EQ(qHash(base, 3), qHash(PresetLibrary().presets()[0], 3));

    // Each change alters exactly one of the eight fields; the category moves to anime, which
    // differs from the first preset's category.
    const std::function<void(LivePreset&)> changes[] = {
        [](LivePreset& p) { p.filename += "x"; },       [](LivePreset& p) { p.title += "x"; },
        [](LivePreset& p) { p.subtitle += "x"; },       [](LivePreset& p) { p.category = PresetCategory::anime; },
        [](LivePreset& p) { p.resolution += "x"; },     [](LivePreset& p) { p.duration += "x"; },
        [](LivePreset& p) { p.fileSize += "x"; },       [](LivePreset& p) { p.isFeatured = !p.isFeatured; },
    };
    QSet<size_t> hashes{qHash(base, 3)};
    for (const auto& change : changes) {
        LivePreset other = base;
        change(other);
        EXPECT_NE(other, base);
        hashes.insert(qHash(other, 3));
    }
    // The set holds the base hash plus one per changed field; a field left out of the hash would
    // make its variant collide with the base and leave fewer than nine.
    EXPECT_EQ(hashes.size(), 9) << "every field takes part in the hash";
}

TEST(LivePreset, SplitExtensionCutsAtTheLastDotOfTheLastComponent)
{
    const struct {
        QString input, name, extension;
    } cases[] = {
        {"Car 4k wallpaper.mp4", "Car 4k wallpaper", "mp4"},
        {"a.b.mov", "a.b", "mov"},
        {"noextension", "noextension", ""},
        {"dir.d/file", "dir.d/file", ""},
    };
    for (const auto& c : cases) {
        const SplitFileName split = splitExtension(c.input);
        EXPECT_EQ(split.name, c.name) << c.input.toStdString();
        EXPECT_EQ(split.extension, c.extension) << c.input.toStdString();
    }
}

TEST(LivePreset, UrlLooksAtTheBundleRootFirstThenLivePresets)
{
    test::FakeFoundation fake;
    const LivePreset eye = PresetLibrary().presets()[1];
    // With no file in either place, url() gives nullopt.
    EXPECT_EQ(eye.url(fake.locations), std::nullopt) << "in neither place";

    const QString inFolder = fake.writeFile("bundle/LivePresets/" + eye.filename);
    // With only the LivePresets copy present, that path is returned.
    EXPECT_EQ(eye.url(fake.locations), inFolder);

    const QString atRoot = fake.writeFile("bundle/" + eye.filename);
    // Once both copies exist, the bundle root wins.
    EXPECT_EQ(eye.url(fake.locations), atRoot);

    QFile::remove(atRoot);
    // The root file is replaced by a directory at the same path, so url() must check for a file,
    // not just a path.
    QDir().mkpath(atRoot);
    EXPECT_EQ(eye.url(fake.locations), inFolder) << "a folder of that name is no video";
}

class LegacyPresetsFolder : public ::testing::Test {
protected:
    test::FakeFoundation fake;
    // The folder under test is Driftpane/Presets under the fake data home.
    QString legacy() const { return fake.dataHome() + "/Driftpane/Presets"; }
};

TEST_F(LegacyPresetsFolder, IsRemovedWithItsContents)
{
    fake.writeFile("data/Driftpane/Presets/Car 4k wallpaper.mp4");
    fake.writeFile("data/Driftpane/Presets/nested/deeper/old.mov");
    // A sibling folder with the same parent must survive the removal.
    const QString sibling = fake.writeFile("data/Driftpane/Stills/still-0123456789abcdef.jpg");

    // The legacy folder holds nested subfolders, so removal must be recursive.
    PresetLibrary::removeLegacyPresetsFolder(fake.locations);

    EXPECT_FALSE(QFileInfo::exists(legacy()));
    EXPECT_TRUE(QFileInfo::exists(sibling)) << "only the presets folder goes";
}

TEST_F(LegacyPresetsFolder, WithoutOneNothingIsMade)
{
    PresetLibrary::removeLegacyPresetsFolder(fake.locations);
    // Without a legacy folder, removal must not create its parent folder either.
    EXPECT_FALSE(QFileInfo::exists(fake.dataHome() + "/Driftpane"));

    // A Locations built with an empty first argument must likewise leave the data home untouched.
    Locations noSupport(QString(), fake.configHome(), fake.bundle(), fake.tmp());
    PresetLibrary::removeLegacyPresetsFolder(noSupport);
    EXPECT_FALSE(QFileInfo::exists(fake.dataHome() + "/Driftpane"));
}

TEST_F(LegacyPresetsFolder, ALinkInItsPlaceIsRemovedButNotWhatItPointsTo)
{
    const QString elsewhere = fake.writeFile("elsewhere/keep.mp4");
    QDir().mkpath(fake.dataHome() + "/Driftpane");
    // A symbolic link to another folder stands where the legacy folder would be; the test expects
    // the link itself to go and the target's file to stay.
    ASSERT_TRUE(QFile::link(QFileInfo(elsewhere).absolutePath(), legacy()));

    PresetLibrary::removeLegacyPresetsFolder(fake.locations);

    EXPECT_FALSE(QFileInfo(legacy()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(legacy()));
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
}

TEST(PresetCatalogue, AVideoGoesByItsPresetTitleOnlyInsideTheBundle)
{
    const PresetLibrary library;
    // The bundle is only a string passed to titleForVideo with each path.
    const QString bundle = QStringLiteral("/opt/driftpane/share/driftpane");
    const struct {
        QString path;
        const char* title;
    } cases[] = {
        {bundle + "/LivePresets/" + kCar, "Racing at Dusk"},
        {bundle + "/" + kCar, "Racing at Dusk"},
        {bundle + "/LivePresets/Not a preset.final.mp4", "Not a preset.final"},
        {"/home/me/Videos/" + kCar, "Car 4k wallpaper"},
        {bundle + "-old/" + kCar, "Car 4k wallpaper"},
        {"/home/me/Videos/clip", "clip"},
    };
    // Inside the bundle, at its root or in LivePresets, a preset filename gives the preset's
    // title. Any other name, and any path outside the bundle, gives the filename without its last
    // extension. Outside paths include a sibling folder whose name only starts with the bundle
    // path.
    for (const auto& c : cases)
        EXPECT_EQ(library.titleForVideo(c.path, bundle), QString::fromUtf8(c.title)) << c.path.toStdString();
}
