/*
 * shared() returns a function-local static router; setSection emits only when the section really
 * changes.
 */
#include "app/DashboardRouter.h"

namespace dp {

DashboardRouter::DashboardRouter(QObject* parent) : QObject(parent) {}

DashboardRouter& DashboardRouter::shared()
{
    static DashboardRouter router;
    return router;
}

void DashboardRouter::setSection(SidebarSection section)
{
    if (section == section_)
        return;
    section_ = section;
    emit sectionChanged(section_);
}

} // namespace dp
