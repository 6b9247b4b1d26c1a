#pragma once

#include "platform/foundation/ManualScheduler.h"
#include "ui/onboarding/OnboardingPager.h"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <memory>

namespace dp::test {

// The onboarding view in a 520 × 560 window at the top-left corner of the screen, its steps on a manual clock.
class OnboardingWindow {
public:
    OnboardingWindow();
    ~OnboardingWindow();

    bool isShown() const { return root_ != nullptr && window_.isExposed(); }
    // The view's error text when it could not be made.
    const QString& errors() const { return errors_; }
    QQuickItem* root() const { return root_; }
    QQuickWindow& window() { return window_; }
    ManualScheduler& clock() { return clock_; }
    OnboardingPager& pager() { return *pager_; }

    // What the window shows now.
    QImage shot() const;
    // The QML warnings since the view was made (binding loops, type errors).
    const QStringList& warnings() const { return warnings_; }

private:
    ManualScheduler clock_;
    std::unique_ptr<OnboardingPager> pager_;
    QQmlEngine engine_;
    QQuickWindow window_;
    QQuickItem* root_ = nullptr;
    QString errors_;
    QStringList warnings_;
};

} // namespace dp::test
