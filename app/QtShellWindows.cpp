#include "app/QtShellWindows.h"

#include "app/MainMenu.h"
#include "app/WindowFrame.h"
#include "engine/WallpaperController.h"
#include "library/VideoLibraryManager.h"
#include "navigation/DashboardRouter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/QmlModules.h"
#include "ui/controls/PresetCatalogue.h"
#include "ui/controls/ShellActions.h"
#include "ui/dashboard/VideoStills.h"
#include "ui/gallery/GalleryServices.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWindow>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace dp {

const QString QtShellWindows::dashboardFrameKey = QStringLiteral("driftpane_dashboard_frame_v1");

namespace {

constexpr QSize dashboardContentSize(1080, 700);
constexpr QSize dashboardMinimumSize(860, 560);
constexpr QSize onboardingSize(520, 560);

const char* const darkMenuBar = R"(
QMenuBar { background: #1c1c1e; color: rgba(255, 255, 255, 0.85); border-bottom: 1px solid rgba(255, 255, 255, 0.06); }
QMenuBar::item { padding: 3px 9px; background: transparent; }
QMenuBar::item:selected { background: rgba(255, 255, 255, 0.12); border-radius: 4px; }
)";

// How long a frame the user moves or resizes has to stay put before it is kept.
constexpr double frameSettleDelay = 0.5;

// The top-level window the window manager decorates; it tells its owner when it is closed, by whoever, and when
// the window system moves or resizes it (the user dragging it, the window manager placing it).
class HostWidget final : public QWidget {
public:
    std::function<void()> closing;
    std::function<void()> frameChanged;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (closing)
            std::exchange(closing, nullptr)();
        QWidget::closeEvent(event);
    }
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        if (event->spontaneous() && frameChanged)
            frameChanged();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (event->spontaneous() && frameChanged)
            frameChanged();
    }
};

// Keeps a window's frame in the user defaults: once a move or resize has settled, and at once when asked (the
// window going).
class FrameKeeper final : public std::enable_shared_from_this<FrameKeeper> {
public:
    FrameKeeper(QWidget& host, UserDefaults& defaults, Scheduler& scheduler)
        : host_(host), defaults_(defaults), scheduler_(scheduler)
    {
    }
    ~FrameKeeper()
    {
        if (pending_)
            pending_->cancel();
    }

    void changed()
    {
        if (pending_)
            pending_->cancel();
        pending_ = scheduler_.scheduleAfter(frameSettleDelay, [weak = weak_from_this()] {
            if (const auto self = weak.lock())
                self->keep();
        });
    }
    void keep()
    {
        if (const auto pending = std::exchange(pending_, nullptr))
            pending->cancel();
        defaults_.setString(QtShellWindows::dashboardFrameKey, frameText(host_.geometry()));
    }

private:
    QWidget& host_;
    UserDefaults& defaults_;
    Scheduler& scheduler_;
    std::shared_ptr<DelayedWork> pending_;
};

QList<QRect> availableScreens()
{
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    return screens;
}

// One program window: its host, its view and the root of the page it shows.
class QuickShellWindow final : public ShellWindow {
    Q_OBJECT
public:
    QuickShellWindow(QQuickView* view, const QUrl& source, const QVariantMap& properties, SystemLog& log)
        : host_(new HostWidget), view_(view)
    {
        QPalette palette = host_->palette();
        palette.setColor(QPalette::Window, Qt::black);
        host_->setPalette(palette);
        host_->setAutoFillBackground(true);
        view_->setColor(Qt::black);
        view_->setResizeMode(QQuickView::SizeRootObjectToView);
        view_->setInitialProperties(properties);
        view_->setSource(source);
        for (const QQmlError& error : view_->errors())
            log.write(QStringLiteral("Driftpane: ") + error.toString());

        auto* layout = new QVBoxLayout(host_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout_ = layout;
        host_->closing = [this] { closed(); };
    }

    ~QuickShellWindow() override
    {
        host_->closing = nullptr;
        if (goingAway)
            goingAway();
        delete host_;
    }

    HostWidget* host() const { return host_; }
    QQuickView* view() const { return view_; }
    QVBoxLayout* layout() const { return layout_; }
    std::function<void()> beforeClose;
    // Runs when the window goes, closed or not (the program quitting with it open); the window is still there.
    std::function<void()> goingAway;

    QString title() const override { return host_->windowTitle().trimmed(); }
    void present() override
    {
        if (host_->isMinimized())
            host_->setWindowState(host_->windowState() & ~Qt::WindowMinimized);
        host_->show();
        host_->raise();
        host_->activateWindow();
    }
    void close() override { host_->close(); }
    void hide() override { host_->hide(); }
    void show() override { host_->show(); }
    bool isHidden() const override { return host_->isHidden(); }
    void minimize() override { host_->showMinimized(); }
    void zoom() override { host_->isMaximized() ? host_->showNormal() : host_->showMaximized(); }
    bool isActive() const override { return host_->isActiveWindow(); }

public slots:
    // Lets the window manager move the window with the pointer whose press is under way.
    void moveWithPointer()
    {
        if (QWindow* window = host_->windowHandle())
            window->startSystemMove();
    }

private:
    void closed()
    {
        if (beforeClose)
            std::exchange(beforeClose, nullptr)();
        emit willClose();
        // The view and its page go once the close (perhaps asked for by the page itself) has run its course.
        deleteLater();
    }

    HostWidget* host_;
    QQuickView* view_;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace

QtShellWindows::QtShellWindows(Services services)
    : dashboardSource(ui::typeUrl(QStringLiteral("Driftpane.Dashboard"), QStringLiteral("DashboardRoot"))),
      onboardingSource(ui::typeUrl(QStringLiteral("Driftpane.Onboarding"), QStringLiteral("OnboardingRoot"))),
      services_(std::move(services))
{
}

QtShellWindows::~QtShellWindows()
{
    // The windows show the engine's objects: they go before them, and before their QML engine.
    for (const QPointer<ShellWindow>& window : std::exchange(windows_, {}))
        delete window.data();
}

void QtShellWindows::remember(ShellWindow* window)
{
    windows_.removeAll(nullptr);
    windows_ << window;
}

QQmlEngine& QtShellWindows::engine()
{
    if (!engine_) {
        engine_ = std::make_unique<QQmlEngine>();
        ui::prepareEngine(*engine_);
        engine_->addImageProvider(QString(VideoStillProvider::name), new VideoStillProvider(services_.thumbnails));
    }
    return *engine_;
}

ShellWindow* QtShellWindows::makeDashboard(const ShellHooks& hooks)
{
    const QVariantMap properties{
        {QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&services_.controller))},
        {QStringLiteral("library"), QVariant::fromValue(static_cast<QObject*>(&services_.library))},
        {QStringLiteral("router"), QVariant::fromValue(static_cast<QObject*>(&services_.router))},
        {QStringLiteral("presets"), QVariant::fromValue(static_cast<QObject*>(&services_.presets))},
        {QStringLiteral("shell"), QVariant::fromValue(static_cast<QObject*>(hooks.actions))},
        {QStringLiteral("gallery"), QVariant::fromValue(static_cast<QObject*>(&services_.gallery))},
    };
    auto* view = new QQuickView(&engine(), nullptr);
    auto* window = new QuickShellWindow(view, dashboardSource, properties, services_.log);
    QWidget* host = window->host();
    host->setWindowTitle(QStringLiteral("Driftpane"));

    if (MainMenu* menu = hooks.mainMenu) {
        auto* bar = new QMenuBar(host);
        bar->setNativeMenuBar(false);
        bar->setStyleSheet(QString::fromLatin1(darkMenuBar));
        for (QMenu* m : menu->menus())
            bar->addMenu(m);
        window->layout()->setMenuBar(bar);
        host->addActions(menu->shortcutActions());
    }
    QWidget* content = QWidget::createWindowContainer(view, host);
    content->setMinimumSize(dashboardMinimumSize);
    window->layout()->addWidget(content);

    // The frame: remembered from an earlier run, else centred.
    const int menuHeight = window->layout()->menuBar() ? window->layout()->menuBar()->sizeHint().height() : 0;
    const QSize extra(0, menuHeight);
    host->setMinimumSize(dashboardMinimumSize + extra);
    const std::optional<QRect> remembered = frameFromText(services_.defaults.stringValue(dashboardFrameKey).value_or(QString()));
    host->setGeometry(placeWindow(remembered, availableScreens(), dashboardContentSize + extra, dashboardMinimumSize + extra));

    // The frame is kept once a move or resize has settled, and whenever the window goes: closed, or with the
    // program quitting.
    const auto frameKeeper = std::make_shared<FrameKeeper>(*host, services_.defaults, services_.scheduler);
    window->host()->frameChanged = [frameKeeper] { frameKeeper->changed(); };
    window->goingAway = [frameKeeper] { frameKeeper->keep(); };
    WallpaperController& controller = services_.controller;
    window->beforeClose = [frameKeeper, &controller] {
        frameKeeper->keep();
        controller.setProgressUpdates(false);
    };
    // The position shown on Now Playing follows the player while the dashboard is open.
    controller.setProgressUpdates(true);
    remember(window);
    return window;
}

ShellWindow* QtShellWindows::makeOnboarding(const ShellHooks& hooks)
{
    auto* view = new QQuickView(&engine(), nullptr);
    auto* window = new QuickShellWindow(view, onboardingSource, {}, services_.log);
    QWidget* host = window->host();
    // No title text, no minimise or zoom button, a size of its own. The flags go before the window is made, so
    // that its first hints already ask for a close button only. An empty title would be shown as the program's
    // name: a blank one shows nothing.
    host->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    host->setWindowTitle(QStringLiteral(" "));
    host->setFixedSize(onboardingSize);
    if (hooks.mainMenu)
        host->addActions(hooks.mainMenu->shortcutActions());
    window->layout()->addWidget(QWidget::createWindowContainer(view, host));
    host->setGeometry(placeWindow(std::nullopt, availableScreens(), onboardingSize, onboardingSize));

    // The pages say they are done with a `finished` signal of their root, and that a press fell on no control of
    // theirs with `backgroundPressed`: the window is moved by its background.
    if (QQuickItem* root = view->rootObject()) {
        if (root->metaObject()->indexOfSignal("finished()") >= 0)
            QObject::connect(root, SIGNAL(finished()), window, SIGNAL(finished()));
        if (root->metaObject()->indexOfSignal("backgroundPressed()") >= 0)
            QObject::connect(root, SIGNAL(backgroundPressed()), window, SLOT(moveWithPointer()));
    }
    remember(window);
    return window;
}

} // namespace dp

#include "QtShellWindows.moc"
