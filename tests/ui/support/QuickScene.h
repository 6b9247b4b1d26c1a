#pragma once

#include "tests/support/ScreenProbe.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QQuickView>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class QQmlEngine;

namespace dp::test {

// One page or control of the interface in a real window on the test's private X display (a program started with
// runTestsOnPrivateDisplay), at the screen's top-left corner, drawn by the software renderer as in the program.
// What it shows is read back from the screen by pixels; the mouse and keyboard reach it through the X server.
//
//     QuickScene scene(QSize(300, 200));
//     ASSERT_TRUE(scene.load("import Driftpane.Controls\nPillButton { label: \"Play\" }"));
//     EXPECT_TRUE(scene.waitForColour(QPoint(10, 10), QColor(255, 255, 255), 2));
//     scene.click(QPoint(10, 10));
class QuickScene {
public:
    explicit QuickScene(QSize size);
    ~QuickScene();
    QuickScene(const QuickScene&) = delete;
    QuickScene& operator=(const QuickScene&) = delete;

    // Shows the object made from QML text (with its imports), given `properties` (which must include its
    // required properties), in the window; false, with the errors in `errors()`, when it can't be made. The root
    // object is sized to the window when it is an item.
    bool load(const QString& qml, const QVariantMap& properties = {});
    // The same for a type of one of the program's modules, e.g. ("Driftpane.Dashboard", "DashboardRoot").
    bool loadType(const QString& uri, const QString& type, const QVariantMap& properties = {});
    QString errors() const { return errors_; }

    QQuickView& view() { return *view_; }
    QQuickItem* root() const { return view_->rootObject(); }
    QString display() const;

    // What the window shows now, with every change made so far drawn: `area` of it (window coordinates), or all.
    QImage grab(QRect area = QRect());
    QColor pixel(QPoint at);
    // Waits until the window shows a picture for which `accept` holds (at most `timeoutMs`).
    bool waitFor(const std::function<bool(const QImage&)>& accept, int timeoutMs = 20000);
    bool waitForColour(QPoint at, QColor colour, int tolerance = 3, int timeoutMs = 20000);
    // Waits until nothing in the window moves: no frame is drawn for `quietMs`.
    bool waitUntilStill(int quietMs = 300, int timeoutMs = 20000);
    // How many frames the window draws while the event loop runs for `milliseconds`.
    int framesDrawnWithin(int milliseconds);

    // Real input, at window coordinates.
    void moveMouse(QPoint at);
    void click(QPoint at, int button = 1);
    // Turns the wheel at `at`: down when `notches` is positive.
    void scroll(QPoint at, int notches);
    void typeKeys(const QString& keys);

private:
    void show();

    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickView> view_;
    QString errors_;
    int frames_ = 0;
};

} // namespace dp::test
