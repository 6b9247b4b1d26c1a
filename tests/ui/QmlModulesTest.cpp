/*
 * Checks that the QML modules readied by ui::prepareEngine load, that Symbol maps names to font
 * glyphs, that types resolve to files in the program's resources, and that the application icon is
 * built in. The `create` helper makes each object from QML text with initial properties and keeps
 * the component's errors for the failure message.
 */
#include "tests/ui/support/DashboardFakes.h"
#include "ui/QmlModules.h"
#include "ui/controls/ApplicationIcon.h"

#include <QFile>
#include <QIcon>
#include <QImage>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>

using namespace dp;

namespace {

// Makes an object from QML text in an engine readied for the program's modules; null when it fails, with the
// errors in `errors`.
std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& qml, QString& errors,
                                const QVariantMap& properties = {})
{
    QQmlComponent component(&engine);
    // An empty URL is given, so imports resolve only through the engine's import paths.
    component.setData(qml, QUrl());
    // Initial properties are set at creation, before bindings run; the caller owns the result.
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    // Read after creation so errors raised while creating are included as well as parse errors.
    errors = component.errorString();
    return object;
}

} // namespace

TEST(QmlModules, EveryModuleLoadsFromTheProgram)
{
    // Supplies the properties DashboardRoot needs before it can be created.
    test::DashboardFakes fakes;
    const struct {
        const char* qml;
        QVariantMap properties;
    } cases[] = {
        {"import Driftpane.Dashboard\nDashboardRoot {}", fakes.properties()},
        {"import Driftpane.Onboarding\nOnboardingRoot {}", {}},
        {"import Driftpane.Gallery\nPlayerLayerView { gravity: PlayerLayerView.ResizeAspect; player: null }", {}},
        {"import Driftpane.Controls\nSymbol { name: \"play.fill\" }", {}},
    };
    QQmlEngine engine;
    // Must come before any create call, or the Driftpane imports would not resolve.
    ui::prepareEngine(engine);
    for (const auto& c : cases) {
        QString errors;
        EXPECT_NE(create(engine, c.qml, errors, c.properties), nullptr) << c.qml << "\n" << qPrintable(errors);
    }
}

TEST(QmlModules, SymbolsGiveTheGlyphOfTheTable)
{
    QQmlEngine engine;
    ui::prepareEngine(engine);
    QString errors;
    auto symbol = create(engine, "import Driftpane.Controls\nSymbol { name: \"play.fill\" }", errors);
    ASSERT_NE(symbol, nullptr) << qPrintable(errors);
    // The text is the single code point the symbol table gives play.fill.
    EXPECT_EQ(symbol->property("text").toString(), QString(QChar(0xe037)));
    EXPECT_FALSE(symbol->property("font").value<QFont>().family().isEmpty());

    auto unknown = create(engine, "import Driftpane.Controls\nSymbol { name: \"no.such.symbol\" }", errors);
    ASSERT_NE(unknown, nullptr) << qPrintable(errors);
    // An unknown name still creates the item, with empty text.
    EXPECT_TRUE(unknown->property("text").toString().isEmpty());
}

TEST(QmlModules, TypesHaveTheirFileInTheProgramsResources)
{
    // The module's dots become path segments under the qrc imports root, and the type name becomes
    // the QML file.
    EXPECT_EQ(ui::typeUrl("Driftpane.Dashboard", "DashboardRoot"),
              QUrl("qrc:/qt-project.org/imports/Driftpane/Dashboard/DashboardRoot.qml"));
    for (const QUrl& url : {ui::typeUrl("Driftpane.Dashboard", "DashboardRoot"),
                            ui::typeUrl("Driftpane.Onboarding", "OnboardingRoot"),
                            ui::typeUrl("Driftpane.Controls", "PillButton")})
        EXPECT_TRUE(QFile::exists(":" + url.path())) << url.toString().toStdString();
}

TEST(QmlModules, TheApplicationIconIsInTheProgram)
{
    const QImage icon = QIcon(QString(applicationIconPath)).pixmap(64, 64).toImage();
    ASSERT_FALSE(icon.isNull());
    // The icon is drawn at 64 × 64; its centre is fully opaque and its corner pixel fully
    // transparent.
    EXPECT_EQ(qAlpha(icon.pixel(32, 32)), 255) << "opaque in the middle";
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "see-through round the rounded corners";
}
