/*
 * Maps each sidebar section to its display title and symbol name, and maps a title back to its
 * section by a linear search over allSidebarSections. The title is both the raw value and the hash
 * input, so changing a title changes which strings are accepted and every section's hash.
 */
#include "navigation/SidebarSection.h"

#include <QHashFunctions>

namespace dp {

QString sidebarSectionTitle(SidebarSection section)
{
    switch (section) {
    case SidebarSection::nowPlaying: return QStringLiteral("Now Playing");
    case SidebarSection::liveWallpapers: return QStringLiteral("Live Wallpapers");
    case SidebarSection::library: return QStringLiteral("Library");
    case SidebarSection::recents: return QStringLiteral("Recents");
    case SidebarSection::favorites: return QStringLiteral("Favorites");
    case SidebarSection::settings: return QStringLiteral("Settings");
    }
    // Reached only for a value outside the enumerators, such as one made by a cast; it gives an
    // empty title.
    return QString();
}

QString sidebarSectionSymbolName(SidebarSection section)
{
    switch (section) {
    case SidebarSection::nowPlaying: return QStringLiteral("play.circle.fill");
    case SidebarSection::liveWallpapers: return QStringLiteral("sparkles.tv.fill");
    case SidebarSection::library: return QStringLiteral("square.grid.2x2.fill");
    case SidebarSection::recents: return QStringLiteral("clock.fill");
    case SidebarSection::favorites: return QStringLiteral("heart.fill");
    case SidebarSection::settings: return QStringLiteral("gearshape.fill");
    }
    return QString();
}

std::optional<SidebarSection> sidebarSectionFromRawValue(const QString& rawValue)
{
    // Uses an exact, case-sensitive comparison; an empty or unknown string matches no title.
    for (SidebarSection section : allSidebarSections) {
        if (sidebarSectionTitle(section) == rawValue)
            return section;
    }
    return std::nullopt;
}

size_t qHash(SidebarSection section, size_t seed)
{
    // Titles differ from section to section, so hashing the title agrees with enum equality.
    return ::qHash(sidebarSectionTitle(section), seed);
}

} // namespace dp
