#pragma once

#include "navigation/SidebarSection.h"

#include <QObject>
#include <QVariantList>

namespace dp {

// The one holder of the dashboard section that is shown. Every launch starts on Now Playing. Main thread only.
class DashboardRouter : public QObject {
    Q_OBJECT
    Q_PROPERTY(dp::SidebarSection section READ section WRITE setSection NOTIFY sectionChanged)
    // The views name a section by its title, its identity; a title of no section is ignored.
    Q_PROPERTY(QString sectionTitle READ sectionTitle WRITE setSectionTitle NOTIFY sectionTitleChanged)
    // The six sections in sidebar order, each as {"title", "symbol"}.
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
public:
    explicit DashboardRouter(QObject* parent = nullptr);

    SidebarSection section() const { return section_; }
    // Writing the section already shown changes nothing and tells nobody.
    void setSection(SidebarSection section);

    QString sectionTitle() const { return sidebarSectionTitle(section_); }
    void setSectionTitle(const QString& title);
    static QVariantList sections();

signals:
    void sectionChanged(dp::SidebarSection section);
    void sectionTitleChanged();

private:
    SidebarSection section_ = SidebarSection::nowPlaying;
};

} // namespace dp
