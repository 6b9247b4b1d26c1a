#include "ui/controls/DashboardGrid.h"

#include <algorithm>
#include <cmath>

namespace dp {

GridColumns dashboardGridColumns(double availableWidth)
{
    // n × minimum + (n − 1) × spacing ≤ width  ⇔  n ≤ (width + spacing) / (minimum + spacing)
    if (!std::isfinite(availableWidth))
        availableWidth = 0;
    int count = 1;
    if (availableWidth > 0) {
        const double fitting = std::floor((availableWidth + gridColumnSpacing) / (gridColumnMinimumWidth + gridColumnSpacing));
        count = int(std::clamp(fitting, 1.0, 10000.0));
    }
    const double width = (std::max(availableWidth, 0.0) - (count - 1) * gridColumnSpacing) / count;
    return {count, std::clamp(width, 0.0, gridColumnMaximumWidth)};
}

} // namespace dp
