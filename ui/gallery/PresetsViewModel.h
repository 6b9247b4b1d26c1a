#pragma once

#include "engine/WallpaperController.h"
#include "library/PresetCategory.h"
#include "navigation/DashboardRouter.h"
#include "ui/gallery/GalleryServices.h"
#include "ui/gallery/HeroCarousel.h"
#include "ui/gallery/PresetListModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace dp {

// The message for a preset whose video is missing from the bundle: “Racing at Dusk” is missing from this copy of
// Driftpane. Reinstalling the app will bring it back.
QString missingPresetMessage(const QString& title);

// The Live Wallpapers page's state and actions: the hero's position and timer, the chosen category and its
// presets, the preset whose detail sheet is open, and playing presets. One per page: leaving the page drops it, so
// coming back starts at "All", the first featured preset and no sheet. The hero's timer runs from the page's
// appearance to its end, and rests (as the previews do) while the page can't be seen: its window not exposed, or
// the screen locked or asleep.
class PresetsViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(dp::GalleryServices* gallery READ gallery WRITE setGallery NOTIFY galleryChanged)
    Q_PROPERTY(dp::WallpaperController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(dp::DashboardRouter* router READ router WRITE setRouter NOTIFY routerChanged)
    // Whether the dashboard window shows (set by the page from its window).
    Q_PROPERTY(bool windowExposed READ isWindowExposed WRITE setWindowExposed NOTIFY activeChanged)
    // The page can be seen: previews play and the hero advances.
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

    Q_PROPERTY(int featuredCount READ featuredCount NOTIFY galleryChanged)
    Q_PROPERTY(int heroIndex READ heroIndex NOTIFY heroIndexChanged)
    // heroIndex modulo max(featuredCount, 1): the dot drawn wide.
    Q_PROPERTY(int shownHeroIndex READ shownHeroIndex NOTIFY heroIndexChanged)
    // The featured preset the hero shows (see presetInfo); empty without featured presets.
    Q_PROPERTY(QVariantMap heroPreset READ heroPreset NOTIFY heroIndexChanged)

    // Every category in chip order, each as {"label", "symbol"}.
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QString selectedCategory READ selectedCategory NOTIFY selectedCategoryChanged)
    Q_PROPERTY(dp::PresetListModel* presets READ presets CONSTANT)

    // The preset of the open detail sheet (see presetInfo); empty while no sheet is open.
    Q_PROPERTY(QVariantMap selectedPreset READ selectedPreset NOTIFY selectedPresetChanged)

public:
    explicit PresetsViewModel(QObject* parent = nullptr);
    ~PresetsViewModel() override;

    GalleryServices* gallery() const { return gallery_; }
    void setGallery(GalleryServices* gallery);
    WallpaperController* controller() const { return controller_; }
    void setController(WallpaperController* controller);
    DashboardRouter* router() const { return router_; }
    void setRouter(DashboardRouter* router);

    bool isWindowExposed() const { return windowExposed_; }
    void setWindowExposed(bool exposed);
    bool isActive() const;

    int featuredCount() const;
    int heroIndex() const { return carousel_ ? carousel_->heroIndex() : 0; }
    int shownHeroIndex() const { return carousel_ ? carousel_->shownIndex() : 0; }
    QVariantMap heroPreset() const;
    // Made with the gallery's services.
    const HeroCarousel* carousel() const { return carousel_.get(); }

    static QVariantList categories();
    // The grid's columns for a width: as many as fit at 200 or more each, 14 apart, each at most 260 wide.
    Q_INVOKABLE static int gridColumnCount(double width);
    Q_INVOKABLE static double gridColumnWidth(double width);
    QString selectedCategory() const { return rawValue(selectedCategory_); }
    PresetListModel* presets() const { return presets_; }
    QVariantMap selectedPreset() const;

    // The page came on screen (starts the hero's timer) or went (stops it).
    void appear();
    void disappear();

    Q_INVOKABLE void stepHero(bool backward);
    // By the category's label; an unknown label changes nothing.
    Q_INVOKABLE void selectCategory(const QString& label);
    // Plays the preset as the single wallpaper video, or reports its video missing.
    Q_INVOKABLE void playPreset(const QString& filename);
    // The engine's error text says the preset's video is missing; the dashboard goes to Now Playing.
    Q_INVOKABLE void reportMissingPreset(const QString& filename);
    // Opens the detail sheet of a preset, and closes it.
    Q_INVOKABLE void showDetails(const QString& filename);
    Q_INVOKABLE void dismissDetails();
    // The sheet's actions: each closes the sheet. For a preset whose video is missing, setting it as the wallpaper
    // does nothing else: no message, and the dashboard stays on the page.
    Q_INVOKABLE void setAsWallpaper(const QString& filename);
    Q_INVOKABLE void turnOffWallpaper();

    void classBegin() override {}
    void componentComplete() override { appear(); }

signals:
    void galleryChanged();
    void controllerChanged();
    void routerChanged();
    void activeChanged();
    void heroIndexChanged();
    void selectedCategoryChanged();
    void selectedPresetChanged();

private:
    QList<LivePreset> featured() const;
    void updateActivity();

    QPointer<GalleryServices> gallery_;
    QPointer<WallpaperController> controller_;
    QPointer<DashboardRouter> router_;
    std::unique_ptr<HeroCarousel> carousel_;
    PresetListModel* presets_;
    PresetCategory selectedCategory_ = PresetCategory::all;
    std::optional<LivePreset> selectedPreset_;
    bool windowExposed_ = true;
    bool lastActive_ = false;
    bool appeared_ = false;
};

} // namespace dp
