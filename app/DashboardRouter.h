#pragma once

#include "app/SidebarSection.h"

#include <QObject>

namespace dp {

// The one holder of the dashboard section that is shown. Every launch starts on Now Playing. Main thread only.
class DashboardRouter : public QObject {
    Q_OBJECT
    Q_PROPERTY(dp::SidebarSection section READ section WRITE setSection NOTIFY sectionChanged)
public:
    explicit DashboardRouter(QObject* parent = nullptr);

    // The program's single router, made on first use.
    static DashboardRouter& shared();

    SidebarSection section() const { return section_; }
    // Writing the section already shown changes nothing and tells nobody.
    void setSection(SidebarSection section);

signals:
    void sectionChanged(dp::SidebarSection section);

private:
    SidebarSection section_ = SidebarSection::nowPlaying;
};

} // namespace dp
