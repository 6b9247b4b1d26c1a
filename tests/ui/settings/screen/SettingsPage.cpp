/*
 * Shared helpers and fixture for the Settings screen tests, working from real pixels and clicks.
 * `showsText` draws the expected text again at a few sub-pixel offsets and compares ink shapes,
 * and `showsNoInk` finds no ink at all. `SetUp` connects the fake switches to the shell before
 * `open` loads the page with the controller and shell in a fresh `QuickScene`. Each click helper
 * ends in `settle`, and each check helper retries with `waitFor` or `waitForColour`, because the
 * page can lag or still be animating.
 */
#include "tests/ui/settings/screen/SettingsPage.h"
#include "tests/ui/support/InkShapes.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPainter>

namespace dp::test {

bool showsText(const QImage& picture, const QString& text, int pixelSize, int weight)
{
    // A null ink shape means the picture holds no ink, so there is no text to match.
    const QImage shown = inkShape(picture);
    if (shown.isNull())
        return false;
    QFont font(QGuiApplication::font().family());
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    const QFontMetrics metrics(font);
    // Pads 8 px on each axis: the text is drawn 4 px in, so its ink is never clipped by the image
    // edge.
    const QSize size = metrics.size(0, text) + QSize(8, 8);
    // The page may draw the text at a fraction of a pixel: the best of a few such placements counts.
    double best = 0;
    // The shown text may sit at a fraction of a pixel; four quarter-pixel shifts are tried and the
    // best agreement is kept.
    for (const double offset : {0.0, 0.25, 0.5, 0.75}) {
        QImage drawn(size, QImage::Format_RGB32);
        drawn.fill(Qt::black);
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(4 + offset, 4 + metrics.ascent()), text);
        painter.end();
        const QImage expected = inkShape(drawn);
        // A drawing whose ink differs in size from the shown ink by more than 2 px in either
        // dimension is skipped without scoring.
        if (expected.isNull() || std::abs(shown.width() - expected.width()) > 2 ||
            std::abs(shown.height() - expected.height()) > 2)
            continue;
        best = std::max(best, agreement(shown, expected));
    }
    if (qEnvironmentVariableIsSet("TEXT_DEBUG"))
        qWarning() << text << shown.size() << best;
    // At least 80% agreement counts as a match; if no placement is comparable, best stays 0 and
    // the result is false.
    return best > 0.8;
}

bool showsNoInk(const QImage& picture)
{
    return inkShape(picture).isNull();
}

void SettingsPage::SetUp()
{
    // Connects the fake switches before `open`, so the page reads the fixture's login and shortcut
    // state from its first frame.
    fakes.shell.setSwitches(&switches);
    open();
}

void SettingsPage::TearDown()
{
    // Destroys the scene first, then flushes deferred deletes, so objects left to `deleteLater`
    // are gone before the next test runs.
    scene.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SettingsPage::reopenWith(const QJsonObject& stored)
{
    // The old scene is destroyed before the defaults change, and the controller is rebuilt
    // afterwards, so the new controller reads the new stored values.
    scene.reset();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        defaults().setValue(it.key(), it.value());
    fakes.controller = std::make_unique<WallpaperController>(fakes.fixture.environment());
    open();
}

void SettingsPage::open()
{
    scene = std::make_unique<QuickScene>(QSize(850, 1050));
    const QVariantMap properties{
        {QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(fakes.controller.get()))},
        {QStringLiteral("shell"), QVariant::fromValue(static_cast<QObject*>(&fakes.shell))}};
    ASSERT_TRUE(scene->loadType("Driftpane.Settings", "PreferencesView", properties)) << scene->errors().toStdString();
    // `selectTab` ends in `settle` itself, so only the default tab needs the explicit settle.
    if (openingTab != 0)
        selectTab(openingTab);
    else
        settle();
}

void SettingsPage::selectTab(int index)
{
    // The click may reach the page late on a busy machine: the tab's capsule turning white shows it has.
    scene->click(settingsLayout::tab(index));
    // Waits at the capsule's x and y 96 until its fill turns white.
    scene->waitForColour(QPoint(settingsLayout::tab(index).x(), 96), Qt::white, 2);
    settle();
}

void SettingsPage::settle()
{
    // Parks the pointer in the bottom-right corner, so hover effects do not change the pixels
    // being checked.
    scene->moveMouse(QPoint(840, 1040));
    scene->waitUntilStill();
}

bool SettingsPage::switchIsOn(int rowCentre)
{
    // On means the track shows this blue at `switchAt`; off means the white knob sits there.
    return scene->waitForColour(settingsLayout::switchAt(rowCentre), QColor::fromRgbF(0.04, 0.52, 1.0));
}

bool SettingsPage::switchIsOff(int rowCentre)
{
    return scene->waitForColour(settingsLayout::switchAt(rowCentre), Qt::white);
}

bool SettingsPage::valueReads(int rowCentre, const QString& text)
{
    return scene->waitFor([&](const QImage&) { return showsText(scene->grab(settingsLayout::valueText(rowCentre)), text, 13); },
                          3000);
}

bool SettingsPage::thumbAt(int rowCentre, double position)
{
    // The thumb is a white disc 16 across: white at its centre, not a little beyond either side.
    const int x = settingsLayout::thumbX(position);
    return scene->waitFor(
        [&](const QImage&) {
            // The thumb is 16 across, so 11 px to either side is 3 past its edge; both there must
            // be far from white, which rules out a wider white area.
            return isCloseTo(scene->pixel(QPoint(x, rowCentre)), Qt::white, 3) &&
                   !isCloseTo(scene->pixel(QPoint(x - 11, rowCentre)), Qt::white, 40) &&
                   !isCloseTo(scene->pixel(QPoint(x + 11, rowCentre)), Qt::white, 40);
        },
        3000);
}

bool SettingsPage::pickerReads(int rowCentre, const QString& text)
{
    return scene->waitFor(
        [&](const QImage&) {
            const QImage shown = scene->grab(settingsLayout::pickerText(rowCentre));
            // An empty text means the picker must show no ink at all, not some other string.
            return text.isEmpty() ? showsNoInk(shown) : showsText(shown, text, 13);
        },
        3000);
}

void SettingsPage::clickSwitch(int rowCentre)
{
    // The click is placed at x 757 on the row, on the switch near the row's trailing edge.
    scene->click(QPoint(757, rowCentre));
    settle();
}

void SettingsPage::clickSlider(int rowCentre, double position)
{
    scene->click(QPoint(settingsLayout::thumbX(position), rowCentre));
    settle();
}

void SettingsPage::choose(int rowCentre, int index)
{
    scene->click(QPoint(700, rowCentre));
    // The menu must finish opening before its option is clicked, or the click lands on an option
    // that is still moving.
    scene->waitUntilStill();
    scene->click(settingsLayout::pickerOption(rowCentre, index));
    settle();
}

} // namespace dp::test
