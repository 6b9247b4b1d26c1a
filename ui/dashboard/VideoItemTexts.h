#pragma once

#include "library/VideoItem.h"

#include <QList>
#include <QString>

namespace dp {

class DateFormats;

// Whether the entry is the video the wallpaper shows: it has a location and that is the current video's.
bool isCurrentVideo(const VideoItem& item, const QString& currentVideoURL);

// Below a card's name: "Current wallpaper" for the current video, else when it was added, "Added 3 days ago".
QString cardSubtitle(const VideoItem& item, bool isCurrent, Date now, const DateFormats& dates);

// Below a recent row's name, the first that applies: "File not found", "Current wallpaper", nothing for an entry
// never played, else when it was played, "Played yesterday".
QString recentRowSubtitle(const VideoItem& item, bool isCurrent, Date now, const DateFormats& dates);

// One item of a video's context menu.
struct VideoMenuEntry {
    enum class Action { play, toggleFavorite, showInFileManager, divider, remove };
    Action action = Action::play;
    QString title; // empty for the divider
    bool destructive = false;

    friend bool operator==(const VideoMenuEntry&, const VideoMenuEntry&) = default;
};

// The context menu of a card or row, in order: play, favourite, show in the file manager (never for a preset),
// a divider, and removal. An entry whose file is gone offers only removal.
QList<VideoMenuEntry> videoItemMenu(const VideoItem& item);

// The action's name in QML ("play", "toggleFavorite", "showInFileManager", "divider", "remove").
QString actionName(VideoMenuEntry::Action action);

} // namespace dp
