/*
 * Builds the X state the window tests look at, on Qt's XCB connection unless said otherwise:
 * covering windows, the root background picture, lookups of desktop-type windows, visual depths
 * and extensions. OtherProgramsDesktop opens a second connection so that its window belongs to
 * another client, and CompositingManager runs xcompmgr as a child process. Each helper that
 * changes the server flushes or makes a round trip before returning, so a test's next wait sees
 * its requests.
 */
#include "tests/platform/x11/window/XcbTestSupport.h"

#include "tests/support/HelperProcess.h"
#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <cstring>

namespace dp::test {

using namespace x11;

// The override-redirect flag keeps a window manager from reparenting or placing the window, so it
// lands exactly on rect, with a white background. The caller owns the window and must destroy it.
xcb_window_t makeCoveringWindow(const QRect& rect)
{
    auto* c = connection();
    const xcb_window_t window = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // XCB takes values in the order of the mask bits: the background pixel first, then
    // override-redirect set to 1.
    const quint32 values[] = {screen->white_pixel, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<int16_t>(rect.x()),
                      static_cast<int16_t>(rect.y()), static_cast<uint16_t>(rect.width()),
                      static_cast<uint16_t>(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, window);
    xcb_flush(c);
    return window;
}

void moveWindow(xcb_window_t window, const QRect& rect)
{
    auto* c = connection();
    // Values in mask bit order: x, y, width, height. No stacking change is asked for, so the
    // window keeps its place among its siblings.
    const quint32 values[] = {quint32(rect.x()), quint32(rect.y()), quint32(rect.width()), quint32(rect.height())};
    xcb_configure_window(c, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(c);
}

std::vector<xcb_window_t> desktopWindows()
{
    auto* c = connection();
    // Only direct children of the root are checked; a failed query gives an empty list.
    const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, rootWindow(c)), nullptr));
    std::vector<xcb_window_t> found;
    if (!tree)
        return found;
    const xcb_atom_t typeAtom = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t desktop = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        // A window without the property gives no values and is skipped.
        const auto types = cardinals(c, requestProperty(c, children[i], typeAtom));
        if (std::find(types.begin(), types.end(), desktop) != types.end())
            found.push_back(children[i]);
    }
    return found;
}

// Fills a new pixmap of the root's depth and size with colour and publishes it as _XROOTPMAP_ID,
// the property the desktop background picture is read from. A pixmap set earlier is not freed
// here; the caller owns the one returned.
xcb_pixmap_t setRootPicture(QColor colour)
{
    auto* c = connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, screen->width_in_pixels,
                      screen->height_in_pixels);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    // Drops the alpha byte of QColor::rgb(), leaving 0xRRGGBB as the pixel value.
    const quint32 foreground = colour.rgb() & 0xffffff;
    xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, &foreground);
    const xcb_rectangle_t all{0, 0, screen->width_in_pixels, screen->height_in_pixels};
    xcb_poly_fill_rectangle(c, pixmap, gc, 1, &all);
    xcb_free_gc(c, gc);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, atom(c, "_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1,
                        &pixmap);
    xcb_flush(c);
    return pixmap;
}

// Deletes the property before freeing, so it never names a freed pixmap.
void clearRootPicture(xcb_pixmap_t pixmap)
{
    auto* c = connection();
    xcb_delete_property(c, rootWindow(c), atom(c, "_XROOTPMAP_ID"));
    xcb_free_pixmap(c, pixmap);
    xcb_flush(c);
}

// Gets the window's visual id, then scans every allowed depth of the first screen for it; 0 when
// the attribute query fails or the visual is not listed.
int visualDepth(xcb_window_t window)
{
    auto* c = connection();
    const auto attributes =
        reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes)
        return 0;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == attributes->visual)
                return depths.data->depth;
    return 0;
}

// Asks the server by name; false when the query fails or the extension is absent.
bool hasExtension(const char* name)
{
    auto* c = connection();
    const auto answer = reply(xcb_query_extension_reply(
        c, xcb_query_extension(c, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return answer && answer->present;
}

OtherProgramsDesktop::OtherProgramsDesktop(const QRect& rect, bool alpha, const QByteArray& wmClass)
{
    // A connection of its own makes this window another client's as far as the window code can
    // tell. On failure the constructor returns with window_ still 0, which id() shows.
    connection_ = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    auto* c = connection_;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_visualid_t visual = screen->root_visual;
    quint8 depth = screen->root_depth;
    xcb_colormap_t colormap = XCB_NONE;
    // With alpha, a TrueColor visual of depth 32 is needed; without one no window is made and
    // window_ stays 0.
    if (alpha) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
            if (depths.data->depth != 32)
                continue;
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                    visual = visuals.data->visual_id;
                    depth = 32;
                    break;
                }
            }
        }
        if (depth != 32)
            return;
        colormap = xcb_generate_id(c);
        xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visual);
    }
    const xcb_window_t window = xcb_generate_id(c);
    // Black, half see-through with alpha; a border colour and a colour map, which a visual other than the root's
    // needs.
    const quint32 values[] = {alpha ? 0x80000000u : 0u, 0, colormap};
    // Without alpha the colormap bit is left out, so only the first two values are read.
    const quint32 mask = XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | (alpha ? XCB_CW_COLORMAP : 0);
    xcb_create_window(c, depth, window, screen->root, static_cast<int16_t>(rect.x()), static_cast<int16_t>(rect.y()),
                      static_cast<uint16_t>(rect.width()), static_cast<uint16_t>(rect.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, visual, mask, values);
    // Interns with only_if_exists false, so the atom is made if the server does not have it yet.
    const auto intern = [c](const char* name) {
        const auto answer = reply(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const xcb_atom_t desktopType = intern("_NET_WM_WINDOW_TYPE_DESKTOP");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, intern("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                        &desktopType);
    // WM_CLASS is written as the bytes of wmClass, the two strings together with their NULs.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<quint32>(wmClass.size()), wmClass.constData());
    xcb_map_window(c, window);
    // A round trip: the window is shown before the test goes on.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Set only after the round trip, so every early return above leaves id() at 0.
    window_ = window;
    depth_ = depth;
    if (colormap != XCB_NONE)
        xcb_free_colormap(c, colormap);
}

// Destroys the window, then makes a round trip so the server has handled the destroy before the
// connection closes.
OtherProgramsDesktop::~OtherProgramsDesktop()
{
    if (window_)
        xcb_destroy_window(connection_, window_);
    if (connection_) {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        xcb_disconnect(connection_);
    }
}

// Output is discarded; true only when the process started and, within waitUntil's wait, the
// compositing manager check on Qt's connection passes.
bool CompositingManager::start()
{
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(QStringLiteral("xcompmgr"), {QStringLiteral("-d"), QString::fromLocal8Bit(qgetenv("DISPLAY"))});
    return process_.waitForStarted() && waitUntil([] { return compositingManagerRuns(connection()); });
}

CompositingManager::~CompositingManager()
{
    // Nothing to stop when start was never called or the process has already ended.
    if (process_.state() == QProcess::NotRunning)
        return;
    stopProcess(process_);
    // The server gives the selection up with the connection; the tests after this one expect none.
    waitUntil([] { return !compositingManagerRuns(connection()); });
}

} // namespace dp::test
