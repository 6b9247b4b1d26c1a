#pragma once

#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>

namespace dp {

// One entry of the video library. `url` is where the video is in this run (a local file path); it is never stored.
struct VideoItem {
    QUuid id;
    QString name;
    Date addedDate;
    std::optional<Date> lastPlayed;
    bool isFavorite = false;
    std::optional<QString> presetFilename; // set for a preset video: the preset's file name
    std::optional<QByteArray> bookmark;    // set for a user file when a bookmark could be made
    std::optional<QString> url;

    bool isAvailable() const { return url.has_value(); }

    // Entries are the same entry when their ids are; they are equal when nothing observers show has changed
    // (id, favourite flag, last play and location).
    friend bool operator==(const VideoItem& a, const VideoItem& b)
    {
        return a.id == b.id && a.isFavorite == b.isFavorite && a.lastPlayed == b.lastPlayed && a.url == b.url;
    }
};

size_t qHash(const VideoItem& item, size_t seed = 0) noexcept;

} // namespace dp
