#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace dp {

// The columns of the dashboard's video grids: as many as fit at 190 or more each, 16 apart, each at most 260 wide.
struct GridColumns {
    int count = 1;
    double width = 0;

    friend bool operator==(const GridColumns&, const GridColumns&) = default;
};

inline constexpr double gridColumnMinimumWidth = 190;
inline constexpr double gridColumnMaximumWidth = 260;
inline constexpr double gridColumnSpacing = 16;
inline constexpr double gridRowSpacing = 18;

// The columns of an adaptive grid `availableWidth` wide: the largest count n ≥ 1 with n × minimum + (n − 1) ×
// spacing ≤ the width, each (width − (n − 1) × spacing) / n wide, but at most `maximum`.
GridColumns adaptiveGridColumns(double availableWidth, double minimum, double maximum, double spacing);

// The columns for a grid `availableWidth` wide: the largest count n ≥ 1 with n × 190 + (n − 1) × 16 ≤ the width,
// each (width − (n − 1) × 16) / n wide, but at most 260.
GridColumns dashboardGridColumns(double availableWidth);

// The same for QML: DashboardGrid.columnCount(width), DashboardGrid.columnWidth(width) and the spacings.
class DashboardGrid : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double columnSpacing READ columnSpacing CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
public:
    using QObject::QObject;

    double columnSpacing() const { return gridColumnSpacing; }
    double rowSpacing() const { return gridRowSpacing; }
    Q_INVOKABLE int columnCount(double availableWidth) const { return dashboardGridColumns(availableWidth).count; }
    Q_INVOKABLE double columnWidth(double availableWidth) const { return dashboardGridColumns(availableWidth).width; }
};

} // namespace dp
