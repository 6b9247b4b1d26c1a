/*
 * Gives the fixed answers held in the two public maps; an absent key gives no type.
 */
#include "platform/foundation/FakeContentTypes.h"

#include <QFileInfo>

namespace dp {

std::optional<QString> FakeContentTypes::typeOfFile(const QString& path) const
{
    const auto it = fileTypes.find(path);
    if (it == fileTypes.end())
        return std::nullopt;
    return it->second;
}

std::optional<QString> FakeContentTypes::typeForFileName(const QString& fileName) const
{
    // The extension after the last dot is lowercased to match the map's keys, so "CLIP.MOV" finds
    // "mov".
    const auto it = extensionTypes.find(QFileInfo(fileName).suffix().toLower());
    if (it == extensionTypes.end())
        return std::nullopt;
    return it->second;
}

} // namespace dp
