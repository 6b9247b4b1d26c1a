#pragma once

#include "engine/OriginalWallpaper.h"
#include "platform/desktop/DesktopPictures.h"
#include "platform/foundation/Foundation.h"
#include "platform/media/QueuePlayer.h"
#include "platform/x11/Screens.h"

#include <QObject>
#include <QUrl>
#include <functional>
#include <vector>

namespace dp {

// Sets a still frame of the wallpaper video as the desktop picture (so that the lock screen matches) after
// recording each screen's own picture, and puts the user's pictures back later. The records are kept in the user
// defaults; the stills are JPEG files in a folder of their own, pruned after every still and every restore.
// `generation` lets a later request or a restore cancel a still that is still being made. Main thread only.
class OriginalWallpaperStore final : public QObject {
    Q_OBJECT
public:
    static inline const QString storageKey = QStringLiteral("driftpane_lockscreen_originals_v2");

    // Reads the stored records.
    OriginalWallpaperStore(Foundation foundation, const Screens& screens, DesktopPictures& pictures,
                           media::MediaEngine& media, QObject* parent = nullptr);

    // Raised by the caller before every still request (the new value goes to applyStill) and by every restore.
    int generation() const { return generation_; }
    void setGeneration(int generation) { generation_ = generation; }

    // The user's own pictures of the screens that show a still, by screen key.
    const OriginalWallpapers& originals() const { return originals_; }

    // The screen's display UUID when it has one, else "display-" and its display ID.
    static QString screenKey(const ScreenInfo& screen);
    // <program data>/Stills, or <private temporary folder>/Stills without one; made when missing. Nothing when
    // neither folder can be had.
    std::optional<QString> stillsDirectory() const;

    // Makes (or reuses) the still of a video, then sets it on the screens unless `generation` has moved on from
    // `requestedGeneration` meanwhile.
    void applyStill(const QUrl& videoURL, int requestedGeneration, std::vector<ScreenInfo> screens);
    // Puts the user's pictures back on the connected screens that show a still and forgets their records (a
    // record whose picture could not be set back is kept for the next restore); records of screens not
    // connected now are kept. Prunes the stills.
    void restoreOriginals();
    // The still of a video, made once per video path: the frame at time zero as JPEG. Completes at once when the
    // file exists, else on the main thread after the frame was grabbed and written off it. Nothing on failure.
    void makeStill(const QUrl& videoURL, std::function<void(std::optional<QUrl>)> done);
    // Records each screen's own picture (once, and never one of the stills), sets the still on the recorded
    // screens, then prunes the stills keeping this one.
    void setStill(const QUrl& stillURL, const std::vector<ScreenInfo>& screens);
    // Deletes the stills no screen shows, except `keep`. Only still files this store names are ever deleted.
    void pruneStills(const std::optional<QUrl>& keep = std::nullopt);
    // Writes the records, or removes the key when there are none.
    void save();

private:
    Foundation foundation_;
    const Screens& screens_;
    DesktopPictures& pictures_;
    media::MediaEngine& media_;
    OriginalWallpapers originals_;
    int generation_ = 0;
};

} // namespace dp
