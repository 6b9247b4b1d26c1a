#pragma once

#include <QString>
#include <map>
#include <optional>

namespace dp {

// Classifies files by content type (MIME type names).
class ContentTypes {
public:
    virtual ~ContentTypes() = default;

    // The type of the file at a path judged from the file itself; nothing when it can't be read.
    virtual std::optional<QString> typeOfFile(const QString& path) const = 0;
    // The type a file name's extension stands for; nothing when the extension names no type.
    virtual std::optional<QString> typeForFileName(const QString& fileName) const = 0;

    // Movie and video types: video/* and the QuickTime and MPEG-4 types.
    static bool isMovieType(const QString& type);
    // The type of a file, falling back to its extension when the file can't be read.
    std::optional<QString> typeOfFileOrName(const QString& path) const;
};

// Types from the shared MIME database: content and name for readable files, the name for the others.
class MimeContentTypes final : public ContentTypes {
public:
    std::optional<QString> typeOfFile(const QString& path) const override;
    std::optional<QString> typeForFileName(const QString& fileName) const override;
};

} // namespace dp
