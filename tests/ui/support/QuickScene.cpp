/*
 * Hosts a QML object in a frameless black QQuickView and counts the frames it swaps, using that
 * count to tell when a change has been drawn. grab reads the window back from the screen, the wait
 * helpers poll grabs or frame counts, and input goes to the X display named by DISPLAY at the
 * window's global position. A successful load shows the window; grabs and input mean nothing
 * before it.
 */
#include "tests/ui/support/QuickScene.h"

#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XInput.h"
#include "ui/QmlModules.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace dp::test {

QuickScene::QuickScene(QSize size) : engine_(std::make_unique<QQmlEngine>())
{
    // The backend must be picked before the first window exists, so this precedes making the view.
    ui::chooseSceneGraphBackend();
    ui::prepareEngine(*engine_);
    view_ = std::make_unique<QQuickView>(engine_.get(), nullptr);
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->setColor(Qt::black);
    view_->setFlags(Qt::FramelessWindowHint);
    view_->setGeometry(QRect(QPoint(0, 0), size));
    // show, grab and the stillness waits compare this count before and after.
    QObject::connect(view_.get(), &QQuickWindow::frameSwapped, [this] { ++frames_; });
}

QuickScene::~QuickScene()
{
    // The view goes before the engine it was made with.
    view_.reset();
    engine_.reset();
}

QString QuickScene::display() const
{
    return qEnvironmentVariable("DISPLAY");
}

bool QuickScene::load(const QString& qml, const QVariantMap& properties)
{
    QQmlComponent component(engine_.get());
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/tests/Scene.qml")));
    if (!component.isReady()) {
        errors_ = component.errorString();
        return false;
    }
    QObject* object = component.createWithInitialProperties(properties);
    // Read again after creating, so a failed creation reports why.
    errors_ = component.errorString();
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        // A root that isn't an item can't be placed in the view, so it is deleted and load fails.
        delete object;
        return false;
    }
    // Making the item the content lets SizeRootObjectToView size it to the window.
    view_->setContent(QUrl(), nullptr, item);
    show();
    return true;
}

bool QuickScene::loadType(const QString& uri, const QString& type, const QVariantMap& properties)
{
    return load(QStringLiteral("import %1\n%2 {}\n").arg(uri, type), properties);
}

void QuickScene::show()
{
    view_->show();
    view_->raise();
    view_->requestActivate();
    // Returns once the window is exposed and has swapped a frame, or after 10 s; the outcome isn't
    // checked.
    waitUntil([this] { return view_->isExposed() && frames_ > 0; }, 10000);
}

QImage QuickScene::grab(QRect area)
{
    // Draws what is pending, then reads the screen after the X server has taken the drawing.
    const int before = frames_;
    view_->update();
    waitUntil([&] { return frames_ > before; }, 2000);
    const QRect window(view_->position(), view_->size());
    // The area is moved from window to screen coordinates and clipped to the window; an area
    // wholly outside gives an empty grab.
    const QRect wanted = area.isNull() ? window : area.translated(window.topLeft()).intersected(window);
    return grabScreen(wanted);
}

QColor QuickScene::pixel(QPoint at)
{
    const QImage image = grab(QRect(at, QSize(1, 1)));
    // A point outside the window yields an invalid colour.
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

bool QuickScene::waitFor(const std::function<bool(const QImage&)>& accept, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (true) {
        if (accept(grab()))
            return true;
        // The timeout is checked after a grab, so even a timeout of 0 looks once.
        if (clock.elapsed() > timeoutMs)
            return false;
        // A predicate that never holds just runs the event loop for about 20 ms between grabs.
        waitUntil([] { return false; }, 20);
    }
}

bool QuickScene::waitForColour(QPoint at, QColor colour, int tolerance, int timeoutMs)
{
    return waitFor([&](const QImage& image) { return isCloseTo(image.pixelColor(at), colour, tolerance); }, timeoutMs);
}

bool QuickScene::waitUntilStill(int quietMs, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Each try takes quietMs, and the timeout is checked only between tries, so it can be overrun
    // by up to quietMs.
    while (clock.elapsed() < timeoutMs)
        if (framesDrawnWithin(quietMs) == 0)
            return true;
    return false;
}

int QuickScene::framesDrawnWithin(int milliseconds)
{
    const int before = frames_;
    waitUntil([] { return false; }, milliseconds);
    return frames_ - before;
}

void QuickScene::moveMouse(QPoint at)
{
    // The X server works in screen coordinates, so window points are mapped first.
    test::moveMouse(display(), view_->mapToGlobal(at));
}

void QuickScene::click(QPoint at, int button)
{
    test::click(display(), view_->mapToGlobal(at), button);
}

void QuickScene::scroll(QPoint at, int notches)
{
    test::scroll(display(), view_->mapToGlobal(at), notches);
}

void QuickScene::typeKeys(const QString& keys)
{
    test::typeKeys(display(), keys);
}

} // namespace dp::test
