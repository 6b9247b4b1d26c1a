/*
 * Makes the desktop windows on X: each is a frameless raster QWindow kept at the bottom, marked
 * through EWMH properties as a desktop on every workspace with an empty input shape, and drawn by
 * a handler the caller sets. SurfaceWindow passes Qt's exposure, update-request and resize events
 * to its X11DesktopWindow. That window's paint() hands the handler the backing store's pixels and,
 * when no compositing manager runs, the slice of the root window's background picture that the
 * window covers. All windows from one factory share its StackingMonitor, which reports coverage
 * changes to each window's observers and root picture changes that make each window read its slice
 * again and redraw.
 */
#include "platform/x11/X11DesktopWindow.h"

#include "platform/foundation/FreshPages.h"
#include "platform/x11/PixelBytes.h"
#include "platform/x11/StackingMonitor.h"
#include "platform/x11/XcbSupport.h"

#include <QBackingStore>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <xcb/shape.h>

namespace dp {

using namespace x11;

namespace {

class X11DesktopWindow;

// The Qt window; it hands exposure, update requests and resizes to its owner.
class SurfaceWindow final : public QWindow {
public:
    // The owner creates this window and destroys it in its own destructor, so the reference stays
    // valid for every event delivered here.
    explicit SurfaceWindow(X11DesktopWindow& owner) : owner_(owner) {}

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    X11DesktopWindow& owner_;
};

class X11DesktopWindow final : public DesktopWindow {
public:
    X11DesktopWindow(const ScreenInfo& screen, StackingMonitor& stacking);
    ~X11DesktopWindow() override;

    QRect frame() const override { return frame_; }
    void setFrame(const QRect& frame, bool display) override;
    double backingScale() const override { return window_->devicePixelRatio(); }
    void orderBack() override;
    void orderOut() override;
    void close() override;
    bool isClosed() const override { return closed_; }
    bool isVisible() const override;
    std::optional<QString> desktopDrawnOver() const override;
    std::unique_ptr<ObserverToken> observeOcclusion(std::function<void()> handler) override;
    void setDrawHandler(DrawHandler handler) override { draw_ = std::move(handler); }
    void setResizeHandler(std::function<void()> handler) override { resize_ = std::move(handler); }
    void requestUpdate() override;

    void paint();
    void exposed();
    void resized();

private:
    void markAsDesktop();
    void readBehind();

    StackingMonitor& stacking_;
    std::unique_ptr<SurfaceWindow> window_;
    std::unique_ptr<QBackingStore> store_;
    QRect frame_;
    xcb_window_t id_ = 0;
    bool translucent_ = false;
    bool closed_ = false;
    bool drawn_ = false; // the store holds the picture of the window at its size
    const uchar* populated_ = nullptr; // the store's memory whose pages were asked for at once
    DrawHandler draw_;
    std::function<void()> resize_;
    QImage behind_;
    QImage scratch_;
    ObserverList observers_;
};

// Update requests are answered by the owner's paint() alone and reported as handled, so QWindow's
// own handling of them does not run; every other event goes to QWindow.
bool SurfaceWindow::event(QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest) {
        owner_.paint();
        return true;
    }
    return QWindow::event(event);
}

// Qt also sends expose events when the window stops being exposed; only an exposed window is
// passed on, since paint() draws nothing otherwise.
void SurfaceWindow::exposeEvent(QExposeEvent*)
{
    if (isExposed())
        owner_.exposed();
}

void SurfaceWindow::resizeEvent(QResizeEvent*)
{
    owner_.resized();
}

// Picks the screen whose geometry holds the frame's center; a frame centered on no screen, e.g.
// one centered at (-100, 50) left of every screen, goes to the primary screen.
QScreen* screenFor(const QRect& frame)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(frame.center()))
            return screen;
    return QGuiApplication::primaryScreen();
}

// The order matters: the alpha format is set before create() so the native window gets it, winId()
// exists only after create(), and the EWMH marks are set before orderBack() first shows the
// window. The root picture handler uses the Qt window as its context object, so the connection is
// dropped when the destructor resets window_.
X11DesktopWindow::X11DesktopWindow(const ScreenInfo& screen, StackingMonitor& stacking)
    : stacking_(stacking), window_(std::make_unique<SurfaceWindow>(*this)), frame_(screen.frame)
{
    auto* c = connection();
    // With a compositing manager the window gets an alpha channel and the manager blends it;
    // otherwise it stays opaque and readBehind() supplies the background to draw with.
    translucent_ = c && compositingManagerRuns(c);
    window_->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                      Qt::WindowStaysOnBottomHint | Qt::WindowTransparentForInput);
    window_->setSurfaceType(QSurface::RasterSurface);
    if (translucent_) {
        QSurfaceFormat format = window_->format();
        format.setAlphaBufferSize(8);
        window_->setFormat(format);
    }
    window_->setScreen(screenFor(frame_));
    window_->setGeometry(frame_);
    window_->create();
    id_ = static_cast<xcb_window_t>(window_->winId());
    store_ = std::make_unique<QBackingStore>(window_.get());
    markAsDesktop();
    readBehind();
    // The monitor's callback only tells the observers; they ask isVisible() and desktopDrawnOver()
    // for the new state.
    stacking_.watch(id_, [this] { observers_.notify(); });
    QObject::connect(&stacking_, &StackingMonitor::rootPictureChanged, window_.get(), [this] {
        readBehind();
        requestUpdate();
    });
}

// Unwatching first keeps the monitor from calling into observers_ while the window is torn down;
// the backing store goes before the Qt window it paints.
X11DesktopWindow::~X11DesktopWindow()
{
    stacking_.unwatch(id_);
    store_.reset();
    window_.reset();
}

void X11DesktopWindow::markAsDesktop()
{
    auto* c = connection();
    if (!c)
        return;
    const xcb_atom_t atomType = XCB_ATOM_ATOM;
    const xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    // The desktop type and the below, sticky and skip-taskbar/pager states ask the window manager
    // to keep the window at the bottom, on every workspace and out of taskbars and pagers;
    // _NET_WM_DESKTOP carries allWorkspaces.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, atom(c, "_NET_WM_WINDOW_TYPE"), atomType, 32, 1, &type);
    const xcb_atom_t states[] = {atom(c, "_NET_WM_STATE_BELOW"), atom(c, "_NET_WM_STATE_STICKY"),
                                 atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), atom(c, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, atom(c, "_NET_WM_STATE"), atomType, 32, 4, states);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allWorkspaces);
    // An empty input shape: every click goes to what lies below.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id_, 0, 0, 0,
                         nullptr);
    // Flushed so the properties reach the server now rather than with whatever request Qt sends
    // next.
    xcb_flush(c);
}

// Without a compositing manager nothing blends a translucent window with the desktop, so the part of the root
// window's background picture that the window covers is kept to be blended in by the window's own drawing.
void X11DesktopWindow::readBehind()
{
    // Cleared first, so every early return below leaves a null image instead of a slice for an
    // older frame or picture.
    behind_ = QImage();
    auto* c = connection();
    if (!c || translucent_)
        return;
    const xcb_window_t root = rootWindow(c);
    // _XROOTPMAP_ID is read first and ESETROOT_PMAP_ID only when the first is absent; a missing or
    // zero pixmap id leaves behind_ null.
    auto pixmaps = cardinals(c, requestProperty(c, root, atom(c, "_XROOTPMAP_ID"), 1));
    if (pixmaps.empty())
        pixmaps = cardinals(c, requestProperty(c, root, atom(c, "ESETROOT_PMAP_ID"), 1));
    if (pixmaps.empty() || pixmaps.front() == 0)
        return;
    const xcb_pixmap_t pixmap = pixmaps.front();
    const auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), nullptr));
    // Only depths 24 and 32 are read, because the data below is taken as four bytes per pixel in
    // RGB32 layout.
    if (!geometry || (geometry->depth != 24 && geometry->depth != 32))
        return;
    // The frame is in device-independent units and the picture in pixels: frame (0,0,1280,800) at
    // scale 2 gives pixels 2560x1600; against a 1920x1080 pixmap, area is 1920x1080 at (0,0) and
    // the rest of picture stays black.
    const double scale = window_->devicePixelRatio();
    const QRect pixels(QPoint(static_cast<int>(std::lround(frame_.x() * scale)),
                              static_cast<int>(std::lround(frame_.y() * scale))),
                       QSize(static_cast<int>(std::lround(frame_.width() * scale)),
                             static_cast<int>(std::lround(frame_.height() * scale))));
    const QRect area = pixels & QRect(0, 0, geometry->width, geometry->height);
    // Sizes in qsizetype: a very large root picture must not wrap around in int and pass the length test below.
    const std::optional<qsizetype> areaBytes = fourByteImageBytes(area.size());
    if (!areaBytes || !fourByteImageBytes(pixels.size()))
        return;
    QImage picture(pixels.size(), QImage::Format_RGB32);
    if (picture.isNull())
        return;
    picture.fill(Qt::black);
    // Only the part inside the pixmap is asked for, in Z-pixmap format with every plane (~0u).
    const auto image = reply(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, static_cast<int16_t>(area.x()),
                      static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                      static_cast<uint16_t>(area.height()), ~0u),
        nullptr));
    if (!image)
        return;
    // A reply shorter than area.width() * area.height() * 4 bytes is dropped instead of being read
    // past its end.
    if (xcb_get_image_data_length(image.get()) < *areaBytes)
        return;
    // source borrows the reply's bytes without copying, so it is drawn into picture while image is
    // still alive.
    const QImage source(xcb_get_image_data(image.get()), area.width(), area.height(), area.width() * 4,
                        QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.drawImage(area.topLeft() - pixels.topLeft(), source);
    painter.end();
    behind_ = picture;
}

// A closed window ignores new frames. Any change of position or size selects another slice of the
// root picture, so moved covers resized too; the resize handler runs before the optional paint.
void X11DesktopWindow::setFrame(const QRect& frame, bool display)
{
    if (closed_)
        return;
    const bool resized = frame.size() != frame_.size();
    const bool moved = frame != frame_;
    frame_ = frame;
    window_->setGeometry(frame);
    if (moved)
        readBehind();
    if (resized)
        this->resized();
    if (display)
        paint();
}

// Shows the window if it is hidden, then asks the server to stack it below its siblings.
void X11DesktopWindow::orderBack()
{
    if (closed_)
        return;
    if (!window_->isVisible())
        window_->show();
    if (auto* c = connection()) {
        const quint32 below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(c, id_, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        xcb_flush(c);
    }
}

void X11DesktopWindow::orderOut()
{
    if (!closed_)
        window_->hide();
}

// Closing is one-way: dropping the handlers makes paint() and resized() do nothing, and unwatching
// stops the monitor's reports for this window.
void X11DesktopWindow::close()
{
    if (closed_)
        return;
    closed_ = true;
    draw_ = nullptr;
    resize_ = nullptr;
    stacking_.unwatch(id_);
    window_->close();
}

bool X11DesktopWindow::isVisible() const
{
    return stacking_.isVisible(id_);
}

std::optional<QString> X11DesktopWindow::desktopDrawnOver() const
{
    return stacking_.desktopDrawnOver(id_);
}

std::unique_ptr<ObserverToken> X11DesktopWindow::observeOcclusion(std::function<void()> handler)
{
    return observers_.add(std::move(handler));
}

// The paint itself arrives later through SurfaceWindow::event as an UpdateRequest.
void X11DesktopWindow::requestUpdate()
{
    if (!closed_)
        window_->requestUpdate();
}

// The window system asks for the window's pixels again (when it is shown, for one): the picture drawn last is
// still what the window shows, unless none was drawn at this size yet; changes since then have asked for a
// drawing of their own.
void X11DesktopWindow::exposed()
{
    if (closed_)
        return;
    const QRect area(QPoint(0, 0), frame_.size());
    if (drawn_ && store_->size() == area.size())
        store_->flush(area);
    else
        paint();
}

void X11DesktopWindow::resized()
{
    if (resize_)
        resize_();
}

// Draws straight into the backing store when its image is RGB32 or premultiplied ARGB32; otherwise
// into scratch_ at the window's pixel size, copied into the store with Source composition so its
// alpha replaces rather than blends over the old contents. Nothing is drawn before the window is
// exposed with a handler set; drawn_ then lets exposed() flush the kept picture.
void X11DesktopWindow::paint()
{
    if (closed_ || !draw_ || !window_->isExposed())
        return;
    const QRect area(QPoint(0, 0), frame_.size());
    if (store_->size() != area.size())
        store_->resize(area.size());
    store_->beginPaint(area);
    QPaintDevice* device = store_->paintDevice();
    auto* image = dynamic_cast<QImage*>(device);
    if (image && image->constBits() != populated_) {
        // A new store: its pages are asked for at once rather than faulted in one by one while the first picture
        // is drawn (the first picture of a wallpaper waits for it).
        populatePages(image->bits(), image->sizeInBytes());
        populated_ = image->constBits();
    }
    const bool direct = image && (image->format() == QImage::Format_RGB32 ||
                                  image->format() == QImage::Format_ARGB32_Premultiplied);
    if (direct) {
        // A plain view of the store's pixels, without the device pixel ratio that would scale a painter.
        QImage view(image->bits(), image->width(), image->height(), image->bytesPerLine(), image->format());
        draw_(view, behind_);
    } else {
        const double scale = window_->devicePixelRatio();
        const QSize pixels(static_cast<int>(std::lround(area.width() * scale)),
                           static_cast<int>(std::lround(area.height() * scale)));
        // scratch_ is kept between paints and remade only when the pixel size changes, e.g.
        // 1280x800 at scale 1.5 gives 1920x1200.
        if (scratch_.size() != pixels)
            scratch_ = QImage(pixels, translucent_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        draw_(scratch_, behind_);
        QPainter painter(device);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(area), scratch_);
    }
    store_->endPaint();
    store_->flush(area);
    drawn_ = true;
}

} // namespace

// Every window made here holds a reference to this one monitor, so the factory must outlive the
// windows it makes.
X11DesktopWindowFactory::X11DesktopWindowFactory() : stacking_(std::make_unique<StackingMonitor>()) {}

X11DesktopWindowFactory::~X11DesktopWindowFactory() = default;

std::unique_ptr<DesktopWindow> X11DesktopWindowFactory::makeWindow(const ScreenInfo& screen)
{
    return std::make_unique<X11DesktopWindow>(screen, *stacking_);
}

} // namespace dp
