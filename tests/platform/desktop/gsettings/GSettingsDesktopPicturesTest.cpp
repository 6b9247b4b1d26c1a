// GIO names a struct member "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "engine/OriginalWallpaperStore.h"
#include "engine/StillFiles.h"
#include "platform/desktop/GSettingsDesktopPictures.h"
#include "platform/media/FakeMedia.h"
#include "platform/x11/FakeScreens.h"
#include "tests/support/FakeFoundation.h"

#include <QTemporaryDir>
#include <memory>
#include <gtest/gtest.h>

namespace dp {
namespace {

// Two screens side by side. The background settings hold one picture for the whole desktop, so
// both screens read the same values.
const ScreenInfo first{1, QRect(0, 0, 1920, 1080), 1.0, QStringLiteral("DP-1"), std::nullopt};
const ScreenInfo second{2, QRect(1920, 0, 1920, 1080), 1.0, QStringLiteral("HDMI-1"), std::nullopt};

class GSettingsDesktopPicturesTest : public ::testing::Test {
protected:
    // Settings live in memory only: the user's own desktop is never touched.
    static void SetUpTestSuite() { qputenv("GSETTINGS_BACKEND", "memory"); }

    // Resetting every key used keeps values written by one test from reaching the next in the same
    // process.
    void SetUp() override
    {
        // g_settings_new returns a new reference, released in TearDown with g_object_unref.
        background = g_settings_new("org.gnome.desktop.background");
        interface = g_settings_new("org.gnome.desktop.interface");
        for (const char* key : {"picture-uri", "picture-uri-dark", "picture-options"})
            g_settings_reset(background, key);
        g_settings_reset(interface, "color-scheme");
    }
    void TearDown() override
    {
        g_object_unref(background);
        g_object_unref(interface);
    }
    QString read(GSettings* settings, const char* key) const
    {
        // g_settings_get_string returns a newly allocated copy, which the caller frees with
        // g_free.
        gchar* value = g_settings_get_string(settings, key);
        const QString text = QString::fromUtf8(value);
        g_free(value);
        return text;
    }
    void write(GSettings* settings, const char* key, const char* value)
    {
        // The value is visible to other readers at once; readsThePictureOnShow relies on the
        // adapter seeing it without being rebuilt.
        g_settings_set_string(settings, key, value);
    }

    GSettings* background = nullptr;
    GSettings* interface = nullptr;
};

TEST_F(GSettingsDesktopPicturesTest, optionsMapToPictureOptionsAndBack)
{
    struct ToStyle {
        DesktopPictureOptions options;
        std::optional<QString> style;
    };
    // With no style name, the number and flag pick the style: 3 with true or no flag gives zoom, 3
    // with false gives scaled, 1 gives stretched, 2 gives centered, and 0 gives scaled. A flag
    // alone, or 7, gives no style. "tiled\nzoom" is not a single accepted name, so it falls back
    // to 3 and false, giving scaled; an empty name with no values gives nothing.
    const ToStyle toStyle[] = {
        {{3, true}, QStringLiteral("zoom")},      {{3, false}, QStringLiteral("scaled")},
        {{3, std::nullopt}, QStringLiteral("zoom")}, {{1, true}, QStringLiteral("stretched")},
        {{2, std::nullopt}, QStringLiteral("centered")}, {{0, std::nullopt}, QStringLiteral("scaled")},
        {{std::nullopt, true}, std::nullopt},     {{7, std::nullopt}, std::nullopt},
        // The desktop's own name wins over the two values, when it is one picture-options takes.
        {{2, std::nullopt, QStringLiteral("wallpaper")}, QStringLiteral("wallpaper")},
        {{3, true, QStringLiteral("spanned")}, QStringLiteral("spanned")},
        {{std::nullopt, std::nullopt, QStringLiteral("centered")}, QStringLiteral("centered")},
        {{3, false, QStringLiteral("tiled\nzoom")}, QStringLiteral("scaled")},
        {{std::nullopt, std::nullopt, QStringLiteral("")}, std::nullopt},
    };
    for (const ToStyle& c : toStyle)
        EXPECT_EQ(GSettingsDesktopPictures::styleForOptions(c.options), c.style);

    struct FromStyle {
        const char* style;
        DesktopPictureOptions options;
    };
    // Each known name comes back with its number, flag and the name itself. "none" carries no
    // values, and an unknown name gives default options with no style.
    const FromStyle fromStyle[] = {
        {"zoom", {3, true, QStringLiteral("zoom")}},
        {"scaled", {3, false, QStringLiteral("scaled")}},
        {"stretched", {1, std::nullopt, QStringLiteral("stretched")}},
        {"centered", {2, std::nullopt, QStringLiteral("centered")}},
        {"wallpaper", {2, std::nullopt, QStringLiteral("wallpaper")}},
        {"spanned", {3, true, QStringLiteral("spanned")}},
        {"none", {std::nullopt, std::nullopt, QStringLiteral("none")}},
        {"nonsense", {}},
    };
    for (const FromStyle& c : fromStyle) {
        const DesktopPictureOptions options = GSettingsDesktopPictures::optionsForStyle(QString::fromLatin1(c.style));
        EXPECT_EQ(options, c.options) << c.style;
        // The round trip is only checked for names that parsed, since an empty style has no name
        // to return.
        if (options.style) {
            EXPECT_EQ(GSettingsDesktopPictures::styleForOptions(options), QString::fromLatin1(c.style));
        }
    }
}

TEST_F(GSettingsDesktopPicturesTest, settingWritesBothPicturesAndEveryScreenReadsThem)
{
    GSettingsDesktopPictures pictures;
    ASSERT_TRUE(pictures.isAvailable());
    const QString url = QStringLiteral("file:///home/u/Pictures/Sea%20Cliffs.jpg");

    // setPicture returns nullopt on success and an error message otherwise. With no dark picture
    // given, the one URL goes to both URI keys.
    EXPECT_EQ(pictures.setPicture(first, {url, {1, std::nullopt}}), std::nullopt);
    EXPECT_EQ(read(background, "picture-uri"), url);
    EXPECT_EQ(read(background, "picture-uri-dark"), url);
    EXPECT_EQ(read(background, "picture-options"), QStringLiteral("stretched"));
    for (const ScreenInfo& screen : {first, second}) {
        EXPECT_EQ(pictures.pictureURL(screen), url);
        EXPECT_EQ(pictures.picture(screen),
                  (DesktopPicture{url, {1, std::nullopt, QStringLiteral("stretched")}, std::nullopt}));
    }

    // Without a scaling the picture options stay as they are.
    EXPECT_EQ(pictures.setPicture(second, {QStringLiteral("file:///b.png"), {}}), std::nullopt);
    EXPECT_EQ(read(background, "picture-options"), QStringLiteral("stretched"));
    EXPECT_EQ(pictures.pictureURL(first), QStringLiteral("file:///b.png"));

    // A picture of its own for the dark colour scheme, and a fit only the desktop's own name tells.
    const DesktopPicture both{QStringLiteral("file:///light.png"), {2, std::nullopt, QStringLiteral("wallpaper")},
                              QStringLiteral("file:///dark.png")};
    // The style name "wallpaper" wins over the number 2 and is written as is; the dark URL goes to
    // its own key.
    EXPECT_EQ(pictures.setPicture(first, both), std::nullopt);
    EXPECT_EQ(read(background, "picture-uri"), QStringLiteral("file:///light.png"));
    EXPECT_EQ(read(background, "picture-uri-dark"), QStringLiteral("file:///dark.png"));
    EXPECT_EQ(read(background, "picture-options"), QStringLiteral("wallpaper"));
    EXPECT_EQ(pictures.picture(second), both);
}

TEST_F(GSettingsDesktopPicturesTest, readsThePictureOnShow)
{
    GSettingsDesktopPictures pictures;
    write(background, "picture-uri", "file:///light.png");
    write(background, "picture-uri-dark", "file:///dark.png");
    // With the default colour scheme, the light key is read; with prefer-dark, the dark key is
    // read.
    EXPECT_EQ(pictures.pictureURL(first), QStringLiteral("file:///light.png"));

    write(interface, "color-scheme", "prefer-dark");
    EXPECT_EQ(pictures.pictureURL(first), QStringLiteral("file:///dark.png"));

    write(background, "picture-options", "none");
    // "none" shows no picture, whatever the URIs hold.
    EXPECT_EQ(pictures.pictureURL(first), std::nullopt) << "only the background colour shows";

    write(background, "picture-options", "zoom");
    write(background, "picture-uri-dark", "");
    // In the dark scheme an empty dark key gives no picture; the light URI is not used in its
    // place.
    EXPECT_EQ(pictures.pictureURL(first), std::nullopt);
}

TEST_F(GSettingsDesktopPicturesTest, withoutTheSchemaNothingIsReadAndSettingFails)
{
    QTemporaryDir noSchemas;
    // Pointing the schema directory at an empty folder makes the background schema missing.
    GSettingsDesktopPictures pictures(noSchemas.path());
    EXPECT_FALSE(pictures.isAvailable());
    EXPECT_EQ(pictures.pictureURL(first), std::nullopt);
    EXPECT_EQ(pictures.picture(first), std::nullopt);
    EXPECT_EQ(pictures.setPicture(first, {QStringLiteral("file:///a.jpg"), {3, true}}),
              QStringLiteral("The desktop background settings (org.gnome.desktop.background) are not installed."));
}

// The desktop-picture store on the real settings: one picture shared by every screen, a picture for each colour
// scheme.
class GSettingsDesktopPicturesStoreTest : public GSettingsDesktopPicturesTest {
protected:
    // Two screens and one video whose frame is a 32×18 dark cyan image, which the store can turn
    // into a still.
    GSettingsDesktopPicturesStoreTest()
    {
        screens.list = {first, second};
        media.assetSetup[video] = [](media::FakeAsset& asset) {
            QImage frame(32, 18, QImage::Format_RGB32);
            frame.fill(Qt::darkCyan);
            asset.image = frame;
        };
    }
    OriginalWallpaperStore& store()
    {
        // The store is created on first use, so a test can write settings first, and resetting
        // store_ makes the next call build a fresh store that reads stored records again.
        if (!store_)
            store_ = std::make_unique<OriginalWallpaperStore>(ff.foundation(), screens, pictures, media);
        return *store_;
    }
    void showStill()
    {
        // The generation is bumped and passed to applyStill. Then the fake background queue and
        // the posted tasks are run, so work the store queued has finished before the test reads
        // the settings.
        store().setGeneration(store().generation() + 1);
        store().applyStill(QUrl::fromLocalFile(video), store().generation(), {first, second});
        ff.background.runAll();
        ff.scheduler.runPosted();
    }

    test::FakeFoundation ff;
    FakeScreens screens;
    GSettingsDesktopPictures pictures;
    media::FakeMediaEngine media;
    const QString video = QStringLiteral("/videos/a.mp4");
    // Declared last, the store is destroyed first, before the fake foundation, screens, pictures
    // and media it was built with.
    std::unique_ptr<OriginalWallpaperStore> store_;
};

TEST_F(GSettingsDesktopPicturesStoreTest, theStoreRestoresBothPicturesAndTheirFitExactly)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark colour scheme" : "light colour scheme");
        // A fresh store for each colour scheme keeps the first pass's records out of the second.
        store_.reset();
        write(interface, "color-scheme", dark ? "prefer-dark" : "default");
        const QString light = fileURLText(ff.writeFile(QStringLiteral("pictures/light.jpg")));
        const QString darkPicture = fileURLText(ff.writeFile(QStringLiteral("pictures/dark.jpg")));
        write(background, "picture-uri", light.toUtf8().constData());
        write(background, "picture-uri-dark", darkPicture.toUtf8().constData());
        write(background, "picture-options", "spanned");

        showStill();
        const QString still = read(background, "picture-uri");
        // The still is a file named by stillFileName(video) under Driftpane/Stills, and it fills
        // both URI keys.
        EXPECT_TRUE(still.endsWith(QStringLiteral("/Driftpane/Stills/") + stillFileName(video)));
        EXPECT_EQ(read(background, "picture-uri-dark"), still);
        EXPECT_EQ(read(background, "picture-options"), QStringLiteral("zoom"));
        // Both screens share one picture, so only one original is recorded.
        ASSERT_EQ(store().originals().size(), 1u) << "the second screen already shows the still";
        // "spanned" maps to 3 and true, as in the style table; the name itself is kept so the
        // restore writes "spanned" back and not "zoom".
        EXPECT_EQ(store().originals().begin()->second,
                  (OriginalWallpaper{light, 3, true, darkPicture, QStringLiteral("spanned")}));

        store().restoreOriginals();
        EXPECT_EQ(read(background, "picture-uri"), light);
        EXPECT_EQ(read(background, "picture-uri-dark"), darkPicture);
        EXPECT_EQ(read(background, "picture-options"), QStringLiteral("spanned"));
        EXPECT_TRUE(store().originals().empty());
    }
}

TEST_F(GSettingsDesktopPicturesStoreTest, aRecordStoredBeforeDarkPicturesWereKeptStillRestores)
{
    const QString own = fileURLText(ff.writeFile(QStringLiteral("pictures/own.jpg")));
    write(background, "picture-uri", own.toUtf8().constData());
    write(background, "picture-uri-dark", own.toUtf8().constData());
    write(background, "picture-options", "centered");
    showStill();
    const QString still = read(background, "picture-uri");
    ASSERT_NE(still, own);

    // As stored by the versions that kept one picture: its URL and the two options.
    const QString key = OriginalWallpaperStore::screenKey(first);
    // Overwrites the stored data with the older shape, holding only a scaling and a URL keyed by
    // screenKey(first); resetting store_ makes the next store() load it.
    ff.defaults.setData(OriginalWallpaperStore::storageKey,
                        QStringLiteral(R"({"%1":{"scaling":2,"url":"%2"}})").arg(key, own).toUtf8());
    store_.reset();
    ASSERT_EQ(store().originals().size(), 1u);

    store().restoreOriginals();
    EXPECT_EQ(read(background, "picture-uri"), own);
    EXPECT_EQ(read(background, "picture-uri-dark"), own);
    // The older record has no name, so scaling 2 is restored as "centered", and its single URL
    // fills both keys.
    EXPECT_EQ(read(background, "picture-options"), QStringLiteral("centered"));
    EXPECT_TRUE(store().originals().empty());
}

} // namespace
} // namespace dp
