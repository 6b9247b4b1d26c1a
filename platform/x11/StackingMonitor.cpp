/*
 * Tracks, for each watched window, whether it is visible and which other program's desktop hides
 * it, using X events on the root window seen through Qt's native event filter. Structural and
 * property events schedule a single queued recompute. The recompute reads the stacking order (the
 * window manager's client list, else the root's children), runs the occlusion helpers for each
 * watched window, and calls the handlers of those whose state changed. Changes of the root
 * background picture have their own signal. Events, including those picture changes, are only
 * looked at while something is watched.
 */
#include "platform/x11/StackingMonitor.h"

#include "platform/x11/ProgramName.h"
#include "platform/x11/XcbSupport.h"

#include <QCoreApplication>

namespace dp {

using namespace x11;

StackingMonitor::StackingMonitor()
{
    auto* c = connection();
    // Without an X connection the monitor stays inert: no filter is installed and recompute
    // returns early.
    if (!c)
        return;
    const xcb_window_t root = rootWindow(c);
    root_ = root;
    const xcb_setup_t* setup = xcb_get_setup(c);
    // The resource id base and mask identify the windows this client created; drawsDesktop uses
    // them to skip our own windows.
    ownIdBase_ = setup->resource_id_base;
    ownIdMask_ = setup->resource_id_mask;
    // Every visual id is mapped to its depth so that drawsDesktop can recognise 32-bit visuals.
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
                visualDepths_[visuals.data->visual_id] = depths.data->depth;
    rootPictureAtoms_[0] = atom(c, "_XROOTPMAP_ID");
    rootPictureAtoms_[1] = atom(c, "ESETROOT_PMAP_ID");
    // Add our interest to what this client already listens to on the root window (Qt listens there too).
    const auto attributes =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
    // If the current attributes can't be read, only the two bits added here are set.
    const quint32 mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                         XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    // The filter is installed last, once root_ and the atoms it compares against are set.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

StackingMonitor::~StackingMonitor()
{
    // The application may already be gone at destruction, and then there is no filter left to
    // remove.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void StackingMonitor::watch(quint32 window, std::function<void()> visibilityChanged)
{
    // Replacing an existing watch resets its state. The recompute that follows runs the new
    // handler right away, synchronously, when the window's state differs from a fresh entry, and
    // it may notify other watched windows too.
    watched_[window] = Watched{.changed = std::move(visibilityChanged)};
    recompute();
}

void StackingMonitor::unwatch(quint32 window)
{
    watched_.erase(window);
}

bool StackingMonitor::isVisible(quint32 window) const
{
    const auto it = watched_.find(window);
    // A window that isn't watched counts as visible and not drawn over.
    return it == watched_.end() || it->second.visible;
}

std::optional<QString> StackingMonitor::desktopDrawnOver(quint32 window) const
{
    const auto it = watched_.find(window);
    return it == watched_.end() ? std::nullopt : it->second.desktopDrawnOver;
}

bool StackingMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Returning false everywhere lets Qt go on handling every event.
    if (watched_.empty() || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks events sent by other clients; masking it handles both
    // kinds alike.
    if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == root_ &&
            (property->atom == rootPictureAtoms_[0] || property->atom == rootPictureAtoms_[1])) {
            emit rootPictureChanged();
            // A root picture change only emits its signal and schedules no recompute.
            return false;
        }
    }
    switch (event->response_type & ~0x80) {
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
    case XCB_PROPERTY_NOTIFY:
        recomputeSoon();
        break;
    default:
        break;
    }
    return false;
}

void StackingMonitor::recomputeSoon()
{
    // Many events in a burst lead to a single recompute, queued to run after the current event
    // handling.
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            recompute();
        },
        Qt::QueuedConnection);
}

void StackingMonitor::recompute()
{
    if (watched_.empty() || !connection())
        return;
    const std::vector<StackedWindow> stack = stackingOrder();
    // Handlers are collected and called after the loop, so a handler that watches or unwatches a
    // window doesn't change watched_ while it is being iterated.
    std::vector<std::function<void()>> notify;
    for (auto& [window, watched] : watched_) {
        const QRect rect = rootRect(window);
        const bool visible = isUncovered(window, rect, stack);
        // The hiding desktop window is looked for only when the window is covered; 0 stands for
        // none.
        const quint32 hiding = visible ? 0 : hidingDesktopWindow(window, rect, stack).value_or(0);
        std::optional<QString> drawnOver = watched.desktopDrawnOver;
        // The program name is read again only when the hiding window changes, so an unchanged one
        // costs no property requests.
        if (hiding != watched.hidingWindow)
            drawnOver = hiding ? std::optional<QString>(programOf(hiding)) : std::nullopt;
        if (visible != watched.visible || drawnOver != watched.desktopDrawnOver) {
            watched.visible = visible;
            watched.desktopDrawnOver = std::move(drawnOver);
            notify.push_back(watched.changed);
        }
        // hidingWindow is updated even when nothing is notified, keeping the comparison above
        // current.
        watched.hidingWindow = hiding;
    }
    for (const auto& changed : notify)
        if (changed)
            changed();
}

QRect StackingMonitor::rootRect(quint32 window) const
{
    auto* c = connection();
    const xcb_window_t root = rootWindow(c);
    // Both requests are sent before either reply is awaited, so one round trip serves them.
    const auto geometryCookie = xcb_get_geometry(c, window);
    const auto translateCookie = xcb_translate_coordinates(c, window, root, 0, 0);
    const auto geometry = reply(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    const auto translated = reply(xcb_translate_coordinates_reply(c, translateCookie, nullptr));
    // A window that no longer exists gives an empty rectangle, which isUncovered reports as not
    // uncovered.
    if (!geometry || !translated)
        return {};
    return QRect(translated->dst_x, translated->dst_y, geometry->width, geometry->height);
}

std::vector<StackedWindow> StackingMonitor::stackingOrder() const
{
    auto* c = connection();
    const xcb_window_t root = rootWindow(c);
    const auto clients =
        cardinals(c, requestProperty(c, root, atom(c, "_NET_CLIENT_LIST_STACKING")));
    // When the window manager lists no stacking order, the root's children are used instead.
    return clients.empty() ? treeStackingOrder() : clientStackingOrder(clients);
}

std::vector<StackedWindow> StackingMonitor::clientStackingOrder(const std::vector<quint32>& clients) const
{
    auto* c = connection();
    const xcb_window_t root = rootWindow(c);
    const xcb_atom_t desktopAtom = atom(c, "_NET_WM_DESKTOP");
    const xcb_atom_t stateAtom = atom(c, "_NET_WM_STATE");
    const xcb_atom_t hiddenAtom = atom(c, "_NET_WM_STATE_HIDDEN");
    const xcb_atom_t typeAtom = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t desktopTypeAtom = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    const xcb_atom_t extentsAtom = atom(c, "_NET_FRAME_EXTENTS");
    // The current workspace is read once for all clients, and compositing starts unknown so that
    // drawsDesktop asks about it at most once per pass.
    const auto current = cardinals(c, requestProperty(c, root, atom(c, "_NET_CURRENT_DESKTOP"), 1));
    std::optional<bool> compositing;

    struct Cookies {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_property_cookie_t desktop, state, type, extents;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(clients.size());
    // All requests for every client are sent first and the replies collected afterwards, so the
    // pass costs about one round trip instead of one per request.
    for (quint32 client : clients) {
        cookies.push_back({xcb_get_window_attributes(c, client), xcb_get_geometry(c, client),
                           xcb_translate_coordinates(c, client, root, 0, 0),
                           requestProperty(c, client, desktopAtom, 1), requestProperty(c, client, stateAtom),
                           requestProperty(c, client, typeAtom), requestProperty(c, client, extentsAtom, 4)});
    }
    std::vector<StackedWindow> stack;
    stack.reserve(clients.size());
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const auto attributes = reply(xcb_get_window_attributes_reply(c, cookies[i].attributes, nullptr));
        const auto geometry = reply(xcb_get_geometry_reply(c, cookies[i].geometry, nullptr));
        const auto origin = reply(xcb_translate_coordinates_reply(c, cookies[i].origin, nullptr));
        const auto desktop = cardinals(c, cookies[i].desktop);
        const auto states = cardinals(c, cookies[i].state);
        const auto types = cardinals(c, cookies[i].type);
        const auto extents = cardinals(c, cookies[i].extents);
        StackedWindow window;
        window.id = clients[i];
        if (geometry && origin) {
            window.rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
            // _NET_FRAME_EXTENTS is left, right, top, bottom. A 100×50 client at (10,20) with
            // extents 2, 2, 24, 2 becomes 104×76 at (8,−4), so its frame covers too.
            if (extents.size() == 4)
                window.rect.adjust(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]),
                                   static_cast<int>(extents[1]), static_cast<int>(extents[3]));
        }
        const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        const bool onCurrent = onCurrentWorkspace(desktop, current);
        const bool hidden = contains(states, hiddenAtom);
        const bool desktopWindow = contains(types, desktopTypeAtom);
        window.drawsDesktop = desktopWindow && attributes && drawsDesktop(window.id, attributes->visual, compositing);
        // A desktop window covers only when drawsDesktop says it is drawn opaque; the others, ours
        // included, never hide anything.
        window.covers = mapped && onCurrent && !hidden && (!desktopWindow || window.drawsDesktop);
        stack.push_back(window);
    }
    return stack;
}

// Without a window manager that lists its clients, the children of the root window are the top-level windows.
std::vector<StackedWindow> StackingMonitor::treeStackingOrder() const
{
    auto* c = connection();
    const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, rootWindow(c)), nullptr));
    if (!tree)
        return {};
    const xcb_atom_t typeAtom = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t desktopTypeAtom = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    struct Cookies {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_get_property_cookie_t type;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        cookies.push_back({xcb_get_window_attributes(c, children[i]), xcb_get_geometry(c, children[i]),
                           requestProperty(c, children[i], typeAtom)});
    std::optional<bool> compositing;
    std::vector<StackedWindow> stack;
    for (int i = 0; i < count; ++i) {
        const Cookies& asked = cookies[std::size_t(i)];
        const auto attributes = reply(xcb_get_window_attributes_reply(c, asked.attributes, nullptr));
        const auto geometry = reply(xcb_get_geometry_reply(c, asked.geometry, nullptr));
        const auto types = cardinals(c, asked.type);
        StackedWindow window;
        window.id = children[i];
        // Children of the root have their position in root coordinates already and no frame
        // extents; the X border, counted on both sides, is added instead.
        if (geometry)
            window.rect = QRect(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                                geometry->height + 2 * geometry->border_width);
        const bool desktopWindow = contains(types, desktopTypeAtom);
        window.drawsDesktop = desktopWindow && attributes && drawsDesktop(window.id, attributes->visual, compositing);
        // Input-only windows are never drawn, so they never cover.
        window.covers = attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                        attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT && (!desktopWindow || window.drawsDesktop);
        stack.push_back(window);
    }
    return stack;
}

bool StackingMonitor::drawsDesktop(quint32 window, quint32 visual, std::optional<bool>& compositing) const
{
    // Ids inside this client's resource range are ours, so our own desktop windows never count as
    // another program's.
    if ((window & ~ownIdMask_) == ownIdBase_)
        return false; // one of ours
    const auto depth = visualDepths_.find(visual);
    // A visual of unknown depth or of a depth other than 32 has no alpha channel, so the window is
    // taken as opaque.
    if (depth == visualDepths_.end() || depth->second != 32)
        return true;
    if (!compositing)
        compositing = compositingManagerRuns(connection());
    // A 32-bit window is taken as translucent, and so as not covering, while a compositing manager
    // runs; without one it is drawn opaque.
    return !*compositing;
}

QString StackingMonitor::programOf(quint32 window) const
{
    auto* c = connection();
    // The three properties are requested together before any of them is read.
    const auto wmClass = requestProperty(c, window, XCB_ATOM_WM_CLASS, 256);
    const auto netWmName = requestProperty(c, window, atom(c, "_NET_WM_NAME"), 256);
    const auto wmName = requestProperty(c, window, XCB_ATOM_WM_NAME, 256);
    // _NET_WM_NAME is decoded as UTF-8 and WM_NAME as Latin-1, the encodings those properties use.
    return programName(text(c, wmClass), QString::fromUtf8(text(c, netWmName)),
                       QString::fromLatin1(text(c, wmName)));
}

} // namespace dp
