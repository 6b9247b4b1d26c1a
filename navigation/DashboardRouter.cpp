/*
 * Holds the section that is shown and announces each change in both its enum form and its title
 * form. Title writes go through the raw-value lookup, and the list of sections is rebuilt on every
 * read from the fixed sidebar order.
 */
#include "navigation/DashboardRouter.h"

namespace dp {

DashboardRouter::DashboardRouter(QObject* parent) : QObject(parent) {}

void DashboardRouter::setSection(SidebarSection section)
{
    if (section == section_)
        return;
    section_ = section;
    // Both signals fire because sectionTitle is derived from section_.
    emit sectionChanged(section_);
    emit sectionTitleChanged();
}

void DashboardRouter::setSectionTitle(const QString& title)
{
    if (const std::optional<SidebarSection> section = sidebarSectionFromRawValue(title))
        setSection(*section);
}

QVariantList DashboardRouter::sections()
{
    QVariantList list;
    for (SidebarSection section : allSidebarSections)
        list << QVariantMap{{QStringLiteral("title"), sidebarSectionTitle(section)},
                            {QStringLiteral("symbol"), sidebarSectionSymbolName(section)}};
    return list;
}

} // namespace dp
