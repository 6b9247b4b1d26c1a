#include "engine/OriginalWallpaperStore.h"

#include "engine/StillFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QSaveFile>
#include <algorithm>
#include <set>

namespace dp {

namespace {

constexpr int jpegQuality = 92;
const DesktopPictureOptions stillOptions{3, true}; // proportionally up or down, filling the screen

OriginalWallpaper recordOf(const DesktopPicture& picture)
{
    return OriginalWallpaper{picture.url, picture.options.scaling, picture.options.allowClipping, picture.darkURL,
                             picture.options.style};
}

DesktopPicture pictureOf(const OriginalWallpaper& original)
{
    return DesktopPicture{original.url, {original.scaling, original.allowClipping, original.style},
                          original.darkURL};
}

// The standardized paths of a picture and of its dark scheme's picture, where they are local files.
std::vector<QString> picturePaths(const QString& url, const std::optional<QString>& darkURL)
{
    std::vector<QString> paths;
    for (const QString* each : {&url, darkURL ? &*darkURL : nullptr}) {
        if (!each)
            continue;
        if (std::optional<QString> path = standardizedLocalPath(*each))
            paths.push_back(std::move(*path));
    }
    return paths;
}

// Whether a recorded picture can be put back: its picture, or its dark scheme's, is still there.
bool recordedPictureExists(const OriginalWallpaper& original)
{
    const std::vector<QString> paths = picturePaths(original.url, original.darkURL);
    return std::any_of(paths.begin(), paths.end(), [](const QString& path) { return QFileInfo::exists(path); });
}

// Encodes and writes the picture in one atomic step; false on any failure.
bool writeJpeg(const QImage& image, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    if (image.isNull() || !writer.write(image) || bytes.isEmpty())
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// True when the picture is one of the stills in the folder.
bool showsStill(const std::optional<QString>& pictureURL, const std::optional<QString>& stillsFolder)
{
    if (!pictureURL || !stillsFolder)
        return false;
    const std::optional<QString> path = standardizedLocalPath(*pictureURL);
    return path && isPathInside(*path, standardizedPath(*stillsFolder));
}

} // namespace

OriginalWallpaperStore::OriginalWallpaperStore(Foundation foundation, const Screens& screens,
                                               DesktopPictures& pictures, media::MediaEngine& media, QObject* parent)
    : QObject(parent), foundation_(foundation), screens_(screens), pictures_(pictures), media_(media)
{
    if (const std::optional<QByteArray> stored = foundation_.defaults.dataValue(storageKey)) {
        if (std::optional<OriginalWallpapers> decoded = decodeOriginalWallpapers(*stored))
            originals_ = std::move(*decoded);
    }
}

QString OriginalWallpaperStore::screenKey(const ScreenInfo& screen)
{
    if (screen.uuid && !screen.uuid->isEmpty())
        return *screen.uuid;
    return QStringLiteral("display-") + QString::number(screen.displayID);
}

std::optional<QString> OriginalWallpaperStore::stillsDirectory() const
{
    QString base;
    if (const std::optional<QString> data = foundation_.locations.programDataDirectory())
        base = *data;
    else
        base = foundation_.locations.privateTemporaryDirectory();
    if (base.isEmpty())
        return std::nullopt;
    const QString folder = base + QStringLiteral("/Stills");
    QDir().mkpath(folder); // a failure shows when the still is written
    return folder;
}

void OriginalWallpaperStore::applyStill(const QUrl& videoURL, int requestedGeneration,
                                        std::vector<ScreenInfo> screens)
{
    makeStill(videoURL, [self = QPointer<OriginalWallpaperStore>(this), requestedGeneration,
                         screens = std::move(screens)](std::optional<QUrl> still) {
        // A later request or a restore came in while the still was made: leave the screens alone.
        if (!self || !still || self->generation_ != requestedGeneration)
            return;
        self->setStill(*still, screens);
    });
}

void OriginalWallpaperStore::makeStill(const QUrl& videoURL, std::function<void(std::optional<QUrl>)> done)
{
    const std::optional<QString> folder = stillsDirectory();
    if (!folder || !videoURL.isLocalFile() || videoURL.toLocalFile().isEmpty()) {
        done(std::nullopt);
        return;
    }
    const QString videoPath = standardizedPath(videoURL.toLocalFile());
    const QString stillPath = *folder + QLatin1Char('/') + stillFileName(videoPath);
    if (QFileInfo::exists(stillPath)) {
        done(QUrl::fromLocalFile(stillPath));
        return;
    }

    media::ImageRequest request;
    request.time = media::MediaTime::zero();
    request.toleranceBefore = 0;
    request.toleranceAfter = 0.5;
    request.maximumSize = QSize(5120, 5120);
    request.appliesPreferredTransform = true;

    std::shared_ptr<media::Asset> asset = media_.makeAsset(videoPath);
    Scheduler& scheduler = foundation_.scheduler;
    foundation_.background.run([asset = std::move(asset), request, stillPath, &scheduler,
                                self = QPointer<OriginalWallpaperStore>(this), done = std::move(done)]() mutable {
        const media::Result<QImage> frame = asset->copyImage(request);
        const bool written = frame.ok() && writeJpeg(frame.value(), stillPath);
        // The asset and the callback go back with the result, so both end on the main thread.
        scheduler.post([asset = std::move(asset), self, done = std::move(done), written, stillPath] {
            if (!self)
                return;
            done(written ? std::optional<QUrl>(QUrl::fromLocalFile(stillPath)) : std::nullopt);
        });
    });
}

void OriginalWallpaperStore::setStill(const QUrl& stillURL, const std::vector<ScreenInfo>& screens)
{
    const std::optional<QString> folder = stillsDirectory();
    const QString still = fileURLText(stillURL.toLocalFile());
    for (const ScreenInfo& screen : screens) {
        const QString key = screenKey(screen);
        const std::optional<QString> current = pictures_.pictureURL(screen);
        if (!originals_.contains(key) && current && !showsStill(current, folder)) {
            if (const std::optional<DesktopPicture> own = pictures_.picture(screen)) {
                originals_[key] = recordOf(*own);
                save();
            }
        }
        if (!originals_.contains(key))
            continue;
        if (const std::optional<QString> error = pictures_.setPicture(screen, DesktopPicture{still, stillOptions})) {
            foundation_.log.write(QStringLiteral("Driftpane: could not set lock screen still on ")
                                  + screen.localizedName + QStringLiteral(": ") + *error);
        }
    }
    pruneStills(stillURL);
}

void OriginalWallpaperStore::restoreOriginals()
{
    ++generation_;
    if (originals_.empty())
        return;

    const std::optional<QString> folder = stillsDirectory();
    std::set<QString> connectedKeys;
    std::set<QString> failedKeys;
    for (const ScreenInfo& screen : screens_.screens()) {
        const QString key = screenKey(screen);
        connectedKeys.insert(key);
        const auto entry = originals_.find(key);
        if (entry == originals_.end())
            continue;
        // Put back only over one of our stills, and only a picture that still exists; otherwise the user chose
        // something else meanwhile, or there is nothing to put back, and the record is simply dropped.
        if (!showsStill(pictures_.pictureURL(screen), folder))
            continue;
        if (!recordedPictureExists(entry->second))
            continue;
        if (const std::optional<QString> error = pictures_.setPicture(screen, pictureOf(entry->second))) {
            foundation_.log.write(QStringLiteral("Driftpane: could not restore desktop picture on ")
                                  + screen.localizedName + QStringLiteral(": ") + *error);
            // The still stays on show, so the record stays for the next restore.
            failedKeys.insert(key);
        }
    }
    std::erase_if(originals_, [&](const auto& entry) {
        return connectedKeys.contains(entry.first) && !failedKeys.contains(entry.first);
    });
    save();
    pruneStills();
}

void OriginalWallpaperStore::pruneStills(const std::optional<QUrl>& keep)
{
    const std::optional<QString> folder = stillsDirectory();
    if (!folder)
        return;
    std::set<QString> inUse;
    // Every picture a screen keeps counts, the one of the colour scheme not in use too.
    for (const ScreenInfo& screen : screens_.screens()) {
        if (const std::optional<DesktopPicture> current = pictures_.picture(screen)) {
            for (QString& path : picturePaths(current->url, current->darkURL))
                inUse.insert(std::move(path));
        }
    }
    std::optional<QString> kept;
    if (keep && keep->isLocalFile())
        kept = standardizedPath(keep->toLocalFile());

    const QFileInfoList entries =
        QDir(*folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Only regular files named as our stills: never a link, a folder or anything else found there.
        if (!isStillFileName(entry.fileName()) || entry.isSymLink() || !entry.isFile())
            continue;
        const QString path = standardizedPath(entry.absoluteFilePath());
        if (path == kept || inUse.contains(path))
            continue;
        QFile::remove(path);
    }
}

void OriginalWallpaperStore::save()
{
    if (originals_.empty())
        foundation_.defaults.remove(storageKey);
    else
        foundation_.defaults.setData(storageKey, encodeOriginalWallpapers(originals_));
}

} // namespace dp
