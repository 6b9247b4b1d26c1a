#pragma once

#include "platform/foundation/Scheduler.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace dp {

class QtScheduler;

// Which onboarding page shows and whether its symbol is in, with the steps between pages: a press hides the
// symbol at once and moves the page a moment later, then the symbol comes back. A press while a step is still
// waiting is ignored, so that two quick presses move one page. The delayed work is cancelled with the pager.
class OnboardingPager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(bool isLast READ isLast NOTIFY currentPageChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY currentPageChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentPageChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY currentPageChanged)
    Q_PROPERTY(QColor firstColor READ firstColor NOTIFY currentPageChanged)
    Q_PROPERTY(QColor secondColor READ secondColor NOTIFY currentPageChanged)
    Q_PROPERTY(bool symbolShown READ symbolShown NOTIFY symbolShownChanged)
    Q_PROPERTY(double symbolSpringResponse READ symbolSpringResponse NOTIFY symbolShownChanged)

public:
    // Seconds from a press to the page change, and from appearing to the symbol's entrance.
    static constexpr double stepDelay = 0.15;
    static constexpr double entranceDelay = 0.2;
    // Response times (seconds) of the symbol's springs: the first entrance, and the steps between pages.
    static constexpr double entranceSpringResponse = 0.5;
    static constexpr double stepSpringResponse = 0.4;

    // On the program's own timers.
    explicit OnboardingPager(QObject* parent = nullptr);
    // On a given scheduler, which must outlive the pager.
    explicit OnboardingPager(Scheduler& scheduler, QObject* parent = nullptr);
    ~OnboardingPager() override;

    int currentPage() const { return currentPage_; }
    int pageCount() const;
    bool isLast() const;
    QString icon() const;
    QString title() const;
    QString subtitle() const;
    QColor firstColor() const;
    QColor secondColor() const;
    bool symbolShown() const { return symbolShown_; }
    double symbolSpringResponse() const { return symbolSpringResponse_; }
    // Whether a press has been taken and its page change is still to come.
    bool isStepPending() const { return pendingStep_ != nullptr; }

    // The view is on screen: the symbol comes in a moment later (once).
    Q_INVOKABLE void appear();
    // The main button: the next page, or on the last page the end of the introduction (told once).
    Q_INVOKABLE void advance();
    // The Back button: the previous page.
    Q_INVOKABLE void goBack();

signals:
    void currentPageChanged();
    void symbolShownChanged();
    void finished();

private:
    void step(int by);
    void setSymbolShown(bool shown, double response);

    std::unique_ptr<QtScheduler> ownScheduler_;
    Scheduler& scheduler_;
    int currentPage_ = 0;
    bool symbolShown_ = false;
    double symbolSpringResponse_ = entranceSpringResponse;
    bool hasAppeared_ = false;
    bool hasFinished_ = false;
    std::shared_ptr<DelayedWork> pendingEntrance_;
    std::shared_ptr<DelayedWork> pendingStep_;
};

} // namespace dp
