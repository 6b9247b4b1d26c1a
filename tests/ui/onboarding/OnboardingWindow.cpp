/*
 * Builds the onboarding QML view for screen tests. The window owns its ManualScheduler and a pager
 * driven by it, and hands that pager to OnboardingRoot as an initial property, so tests control
 * every delay. Warnings are gathered from construction on. The root is placed in a black 520×560
 * window at the screen's origin, and construction waits until the window is exposed. If creation
 * fails, root_ stays null, isShown() is false, and errors() holds the component's text.
 */
#include "tests/ui/onboarding/OnboardingWindow.h"

#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"
#include "ui/QmlModules.h"

#include <QQmlComponent>

namespace dp::test {

OnboardingWindow::OnboardingWindow() : pager_(std::make_unique<OnboardingPager>(clock_))
{
    // The unique_ptr owns the pager, so the QML engine must not collect it.
    QQmlEngine::setObjectOwnership(pager_.get(), QQmlEngine::CppOwnership);
    ui::prepareEngine(engine_);
    // Connected before the component is created, so warnings raised while it is built are kept
    // too.
    QObject::connect(&engine_, &QQmlEngine::warnings, &engine_, [this](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            warnings_ << warning.toString();
    });
    QQmlComponent component(&engine_);
    component.setData("import Driftpane.Onboarding\nOnboardingRoot { anchors.fill: parent }", QUrl());
    QObject* object = component.createWithInitialProperties({{"pager", QVariant::fromValue(pager_.get())}});
    errors_ = component.errorString();
    root_ = qobject_cast<QQuickItem*>(object);
    // Also covers a null `object`. The window is not shown, so isShown() reports the failure.
    if (!root_) {
        delete object;
        return;
    }
    root_->setParentItem(window_.contentItem());
    window_.setColor(Qt::black);
    window_.setGeometry(0, 0, 520, 560);
    window_.show();
    // Tests grab the screen, so nothing may be read before the window is exposed.
    waitUntil([this] { return window_.isExposed(); });
}

OnboardingWindow::~OnboardingWindow()
{
    // Deleted in the body so the root goes while the window, engine and pager it uses still exist;
    // members are destroyed only after this.
    delete root_;
}

QImage OnboardingWindow::shot() const
{
    // Grabs the screen rather than the window, so the shot shows what is really displayed; this
    // relies on the window sitting at 0,0.
    return grabScreen(QRect(0, 0, 520, 560));
}

} // namespace dp::test
