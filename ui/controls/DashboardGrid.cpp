/*
 * Works out how many columns fit a width and how wide each is, with the dashboard's sizes as one
 * use.
 */
#include "ui/controls/DashboardGrid.h"

#include <algorithm>
#include <cmath>

namespace dp {

GridColumns adaptiveGridColumns(double availableWidth, double minimum, double maximum, double spacing)
{
    // n × minimum + (n − 1) × spacing ≤ width  ⇔  n ≤ (width + spacing) / (minimum + spacing)
    if (!std::isfinite(availableWidth))
        availableWidth = 0;
    // A width of zero, below zero or not finite keeps one column.
    int count = 1;
    if (availableWidth > 0) {
        // Width 600: (600 + 16) / (190 + 16) ≈ 2.99, so 2 columns, each (600 − 16) / 2 = 292,
        // clamped to 260.
        const double fitting = std::floor((availableWidth + spacing) / (minimum + spacing));
        count = int(std::clamp(fitting, 1.0, 10000.0));
    }
    // With no width the result is one column 0 wide.
    const double width = (std::max(availableWidth, 0.0) - (count - 1) * spacing) / count;
    return {count, std::clamp(width, 0.0, maximum)};
}

GridColumns dashboardGridColumns(double availableWidth)
{
    return adaptiveGridColumns(availableWidth, gridColumnMinimumWidth, gridColumnMaximumWidth, gridColumnSpacing);
}

} // namespace dp
