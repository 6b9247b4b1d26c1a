/*
 * Connects the gallery services to the page's state. setGallery rebuilds the hero carousel on the
 * gallery's scheduler and reloads the chosen category's presets. Activity means the window is
 * exposed and the system is not resting; it is cached in lastActive_ so the carousel is suspended
 * or resumed only on a real change. Play and sheet actions look presets up by filename and send
 * video paths to the wallpaper controller. A missing video becomes an error message and a switch
 * to Now Playing.
 */
#include "ui/gallery/PresetsViewModel.h"

#include "library/PresetLibrary.h"
#include "ui/controls/DashboardGrid.h"
#include "ui/gallery/GalleryLook.h"

namespace dp {

namespace {

// How long Turn Off fades the wallpaper out when smooth transitions are on.
constexpr double turnOffFade = 0.45;

GridColumns galleryGridColumns(double width)
{
    // Column count and column width both come from this one call, so for any width they always
    // agree.
    return adaptiveGridColumns(width, 200, 260, 14);
}

} // namespace

QString missingPresetMessage(const QString& title)
{
    // The title is wrapped in typographic opening and closing double quotes.
    return QStringLiteral("\u201C") + title +
           QStringLiteral("\u201D is missing from this copy of Driftpane. Reinstalling the app will bring it back.");
}

PresetsViewModel::PresetsViewModel(QObject* parent) : QObject(parent), presets_(new PresetListModel(this)) {}

PresetsViewModel::~PresetsViewModel()
{
    // The hero timer is stopped so the carousel's scheduled work ends with the page.
    disappear();
}

void PresetsViewModel::setGallery(GalleryServices* gallery)
{
    if (gallery == gallery_)
        return;
    // The old gallery's systemRestingChanged must no longer reach updateActivity.
    if (gallery_)
        disconnect(gallery_, nullptr, this, nullptr);
    gallery_ = gallery;
    // The carousel is bound to a gallery's scheduler, so it is remade for each gallery. Without a
    // gallery there is none, and heroIndex reads 0.
    carousel_.reset();
    if (gallery) {
        // The count is read through a callback, so the carousel always sees the current number of
        // featured presets rather than a snapshot.
        carousel_ = std::make_unique<HeroCarousel>(gallery->scheduler(), [this] { return featuredCount(); });
        connect(carousel_.get(), &HeroCarousel::heroIndexChanged, this, &PresetsViewModel::heroIndexChanged);
        connect(gallery, &GalleryServices::systemRestingChanged, this, &PresetsViewModel::updateActivity);
        presets_->setPresets(gallery->presets().presetsInCategory(selectedCategory_));
    } else {
        presets_->setPresets({});
    }
    // Set directly rather than through updateActivity: the new carousel needs its suspended state
    // whatever the old value was, and the signals below go out unconditionally for the same
    // reason.
    lastActive_ = isActive();
    if (carousel_) {
        carousel_->setSuspended(!lastActive_);
        // If componentComplete already ran before the gallery arrived, the new carousel's timer
        // starts here; otherwise appear() starts it later.
        if (appeared_)
            carousel_->startHeroTimer();
    }
    emit galleryChanged();
    emit heroIndexChanged();
    emit activeChanged();
}

void PresetsViewModel::setController(WallpaperController* controller)
{
    if (controller == controller_)
        return;
    controller_ = controller;
    emit controllerChanged();
}

void PresetsViewModel::setRouter(DashboardRouter* router)
{
    if (router == router_)
        return;
    router_ = router;
    emit routerChanged();
}

void PresetsViewModel::setWindowExposed(bool exposed)
{
    if (exposed == windowExposed_)
        return;
    windowExposed_ = exposed;
    updateActivity();
}

bool PresetsViewModel::isActive() const
{
    // With no gallery the page counts as inactive even while exposed.
    return windowExposed_ && gallery_ && !gallery_->isSystemResting();
}

void PresetsViewModel::updateActivity()
{
    const bool active = isActive();
    // Filters out notifications with no net change, such as systemRestingChanged while the window
    // is hidden.
    if (active == lastActive_)
        return;
    lastActive_ = active;
    if (carousel_)
        carousel_->setSuspended(!active);
    emit activeChanged();
}

QList<LivePreset> PresetsViewModel::featured() const
{
    return gallery_ ? gallery_->presets().featured() : QList<LivePreset>();
}

int PresetsViewModel::featuredCount() const
{
    return int(featured().size());
}

QVariantMap PresetsViewModel::heroPreset() const
{
    const QList<LivePreset> list = featured();
    if (list.isEmpty())
        return {};
    // heroIndex can run past the list, and the modulo wraps it: index 7 with 3 featured presets
    // shows list[1].
    return presetInfo(list[heroIndex() % list.size()]);
}

QVariantList PresetsViewModel::categories()
{
    QVariantList list;
    for (PresetCategory category : allPresetCategories())
        list << QVariantMap{{QStringLiteral("label"), rawValue(category)},
                            {QStringLiteral("symbol"), categorySymbol(category)}};
    return list;
}

int PresetsViewModel::gridColumnCount(double width)
{
    return galleryGridColumns(width).count;
}

double PresetsViewModel::gridColumnWidth(double width)
{
    return galleryGridColumns(width).width;
}

QVariantMap PresetsViewModel::selectedPreset() const
{
    return selectedPreset_ ? presetInfo(*selectedPreset_) : QVariantMap();
}

void PresetsViewModel::appear()
{
    appeared_ = true;
    if (carousel_)
        carousel_->startHeroTimer();
}

void PresetsViewModel::disappear()
{
    appeared_ = false;
    if (carousel_)
        carousel_->stopHeroTimer();
}

void PresetsViewModel::stepHero(bool backward)
{
    if (carousel_)
        carousel_->stepHero(backward);
}

void PresetsViewModel::selectCategory(const QString& label)
{
    const std::optional<PresetCategory> category = presetCategoryFromRawValue(label);
    // An unknown label or the current category leaves the list and the signals alone.
    if (!category || *category == selectedCategory_)
        return;
    selectedCategory_ = *category;
    if (gallery_)
        presets_->setPresets(gallery_->presets().presetsInCategory(selectedCategory_));
    emit selectedCategoryChanged();
}

void PresetsViewModel::playPreset(const QString& filename)
{
    if (!gallery_ || !controller_)
        return;
    const std::optional<LivePreset> preset = gallery_->preset(filename);
    if (!preset)
        return;
    // The preset exists but its video does not; reportMissingPreset looks it up again by filename.
    if (const std::optional<QString> path = gallery_->videoPath(*preset))
        controller_->playSingle(*path);
    else
        reportMissingPreset(filename);
}

void PresetsViewModel::reportMissingPreset(const QString& filename)
{
    if (!gallery_)
        return;
    const std::optional<LivePreset> preset = gallery_->preset(filename);
    if (!preset)
        return;
    if (controller_)
        controller_->setLastError(missingPresetMessage(preset->title));
    if (router_)
        router_->setSection(SidebarSection::nowPlaying);
}

void PresetsViewModel::showDetails(const QString& filename)
{
    if (!gallery_)
        return;
    const std::optional<LivePreset> preset = gallery_->preset(filename);
    // Reopening the sheet's own preset emits nothing.
    if (!preset || preset == selectedPreset_)
        return;
    selectedPreset_ = preset;
    emit selectedPresetChanged();
}

void PresetsViewModel::dismissDetails()
{
    if (!selectedPreset_)
        return;
    selectedPreset_.reset();
    emit selectedPresetChanged();
}

void PresetsViewModel::setAsWallpaper(const QString& filename)
{
    // Unlike playPreset, a missing video here gives no message; the sheet still closes.
    const std::optional<QString> path = gallery_ ? gallery_->videoPath(filename) : std::nullopt;
    if (path && controller_)
        controller_->playSingle(*path);
    dismissDetails();
}

void PresetsViewModel::turnOffWallpaper()
{
    // The fade is 0.45 seconds with smooth transitions and 0 without.
    if (controller_)
        controller_->turnOff(true, controller_->smoothTransitions() ? turnOffFade : 0);
    dismissDetails();
}

} // namespace dp
