#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <optional>

namespace dp {

// The six sections of the dashboard, in the order of the sidebar rows.
enum class SidebarSection { nowPlaying, liveWallpapers, library, recents, favorites, settings };

inline constexpr std::array<SidebarSection, 6> allSidebarSections{
    SidebarSection::nowPlaying, SidebarSection::liveWallpapers, SidebarSection::library,
    SidebarSection::recents,    SidebarSection::favorites,      SidebarSection::settings};

// The section's title, which is also its raw value and its identity.
QString sidebarSectionTitle(SidebarSection section);
// The name of the symbol the sidebar draws for the section.
QString sidebarSectionSymbolName(SidebarSection section);
// The section whose title is exactly `rawValue` (letter case and blanks included); nothing otherwise.
std::optional<SidebarSection> sidebarSectionFromRawValue(const QString& rawValue);

size_t qHash(SidebarSection section, size_t seed = 0);

} // namespace dp
