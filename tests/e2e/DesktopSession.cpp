/*
 * Runs desktop-session programs (pcmanfm's desktop, openbox) on a test display and asks the X
 * server, over xcb, when each has done its part. SessionProgram::start builds a home and runtime
 * folder inside its own temporary directory, points the program at the given display and session
 * bus, and sends its standard error to a file that diagnostics reads back. Each wait opens a fresh
 * xcb connection through waitOnDisplay, polls a condition on it until it holds or time runs out,
 * then closes it.
 */
#include "tests/e2e/DesktopSession.h"

#include "tests/support/HelperProcess.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

namespace dp::test {

namespace {

// xcb allocates replies with malloc, so they are released with std::free; a null reply stays null
// and frees nothing.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply)
{
    return {reply, &std::free};
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // only_if_exists is 0, so the atom is created when missing; a failed request gives no reply
    // and so XCB_ATOM_NONE.
    const auto answer = owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name),
                                                    nullptr));
    return answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    // Only the first screen's root is used.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The 32-bit values of a window's property; empty when it has none.
std::vector<quint32> values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    // Asks for up to 64 32-bit units (256 bytes) of any type from offset 0; a longer value is cut
    // there.
    const auto answer =
        owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ANY, 0, 64), nullptr));
    // Values of another format (8 or 16 bits) are treated as no values.
    if (!answer || answer->format != 32)
        return {};
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(answer.get()));
    // The length is in bytes, so 12 bytes give 3 values.
    return std::vector<quint32>(data, data + xcb_get_property_value_length(answer.get()) / 4);
}

// Whether a window typed as the desktop is shown on the display.
bool showsDesktopWindow(xcb_connection_t* c)
{
    const xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t desktop = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    // No reply for the root's children means no desktop window is found.
    const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, rootOf(c)), nullptr));
    if (!tree)
        return false;
    // Under a window manager the desktop window may sit in a frame: look one level down too.
    std::vector<xcb_window_t> windows(xcb_query_tree_children(tree.get()),
                                      xcb_query_tree_children(tree.get()) + xcb_query_tree_children_length(tree.get()));
    // topLevel fixes the count before children are appended, so the windows appended here are
    // checked below but not searched again: only one level under the top is looked at.
    for (std::size_t i = 0, topLevel = windows.size(); i < topLevel; ++i) {
        const auto children = owned(xcb_query_tree_reply(c, xcb_query_tree(c, windows[i]), nullptr));
        if (children)
            windows.insert(windows.end(), xcb_query_tree_children(children.get()),
                           xcb_query_tree_children(children.get()) + xcb_query_tree_children_length(children.get()));
    }
    for (const xcb_window_t window : windows) {
        const auto attributes =
            owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        const std::vector<quint32> types = values(c, window, type);
        // A window counts only when it is viewable (mapped, with its ancestors mapped) and its
        // type list holds the desktop atom; no attributes reply rules it out.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE
            && std::find(types.begin(), types.end(), desktop) != types.end())
            return true;
    }
    return false;
}

// Whether a window manager has announced itself on the display.
bool isManaged(xcb_connection_t* c)
{
    // Only the presence of the root's check window is tested, not the property on that window.
    return !values(c, rootOf(c), atom(c, "_NET_SUPPORTING_WM_CHECK")).empty();
}

bool waitOnDisplay(const QString& display, const std::function<bool(xcb_connection_t*)>& condition, int timeoutMs)
{
    // xcb_connect gives a connection object even on failure, so it is disconnected in every case;
    // an error skips the wait and gives false.
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool reached = !xcb_connection_has_error(c) && waitUntil([&] { return condition(c); }, timeoutMs);
    xcb_disconnect(c);
    return reached;
}

} // namespace

SessionProgram::SessionProgram(QString program, QStringList arguments, QString display, QString sessionBus)
    : program_(std::move(program)), arguments_(std::move(arguments)), display_(std::move(display)),
      sessionBus_(std::move(sessionBus))
{
}

SessionProgram::~SessionProgram()
{
    stop();
}

bool SessionProgram::start()
{
    // Refuses a second start while running, and any start when the temporary directory could not
    // be made.
    if (!home_.isValid() || isRunning())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removes variables that would tie the program to the real session: Wayland, the logind
    // session, the desktop's name and the session manager.
    for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_ID", "XDG_CURRENT_DESKTOP", "SESSION_MANAGER"})
        environment.remove(QString::fromLatin1(name));
    const QString home = home_.filePath(QStringLiteral("home"));
    const QString runtime = home_.filePath(QStringLiteral("runtime"));
    for (const QString& folder : {home + QStringLiteral("/Desktop"), runtime})
        QDir().mkpath(folder);
    // The XDG base directory rules want the runtime folder readable, writable and searchable by
    // its owner only (0700).
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus_);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // GSettings stay in memory, so nothing reaches the real settings store, and NO_AT_BRIDGE keeps
    // the accessibility bridge from starting.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(home);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(home_.filePath(QStringLiteral("stderr.txt")));
    process_.start(program_, arguments_);
    // Gives false when the program does not start within 10 s.
    return process_.waitForStarted(10000);
}

QString SessionProgram::diagnostics() const
{
    QFile errors(home_.filePath(QStringLiteral("stderr.txt")));
    // The exit status is only added once the process has ended, as it means nothing before.
    QString text = program_ + (isRunning() ? QStringLiteral(" is running") : QStringLiteral(" has ended"));
    if (!isRunning())
        text += QStringLiteral(" with status %1").arg(process_.exitCode());
    if (errors.open(QIODevice::ReadOnly))
        text += QStringLiteral("; its errors:\n") + QString::fromLocal8Bit(errors.readAll());
    return text;
}

void SessionProgram::stop()
{
    stopProcess(process_);
}

DesktopIcons::DesktopIcons(QString display, QString sessionBus)
    : SessionProgram(QStringLiteral("pcmanfm"), {QStringLiteral("--desktop")}, std::move(display),
                     std::move(sessionBus))
{
}

bool DesktopIcons::waitForDesktop(int timeoutMs) const
{
    // Polls showsDesktopWindow on a connection of its own to the display.
    return waitOnDisplay(display(), showsDesktopWindow, timeoutMs);
}

WindowManager::WindowManager(QString display, QString sessionBus)
    : SessionProgram(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, std::move(display),
                     std::move(sessionBus))
{
}

bool WindowManager::waitUntilManaging(int timeoutMs) const
{
    // Polls isManaged on a connection of its own to the display.
    return waitOnDisplay(display(), isManaged, timeoutMs);
}

} // namespace dp::test
