/*
 * Lists the screens Qt knows with their geometry, scale and name, joined by output name with RandR
 * outputs to add each output's id and a UUID derived from its EDID. The list is built on first
 * request and kept until Qt reports a screen added, removed, made primary, moved or resized, or
 * its logical DPI changing; each of these drops it and emits parametersChanged().
 */
#include "platform/x11/X11Screens.h"

#include "platform/x11/XcbSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUuid>
#include <map>
#include <xcb/randr.h>

namespace dp {

using namespace x11;

namespace {

struct Output {
    quint32 id = 0;
    std::optional<QString> uuid;
};

// Maps each RandR output name to its id and EDID-derived UUID; the map is empty without an X
// connection or screen resources, and an output whose info request fails is left out.
std::map<QString, Output> randrOutputs()
{
    std::map<QString, Output> outputs;
    auto* c = connection();
    if (!c)
        return outputs;
    const auto resources = reply(xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, rootWindow(c)), nullptr));
    if (!resources)
        return outputs;
    const xcb_atom_t edidAtom = atom(c, "EDID");
    const xcb_randr_output_t* ids = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < count; ++i) {
        const auto info = reply(xcb_randr_get_output_info_reply(
            c, xcb_randr_get_output_info(c, ids[i], resources->config_timestamp), nullptr));
        if (!info)
            continue;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                                               xcb_randr_get_output_info_name_length(info.get()));
        Output output;
        output.id = ids[i];
        if (edidAtom != XCB_ATOM_NONE) {
            const auto property = reply(xcb_randr_get_output_property_reply(
                c, xcb_randr_get_output_property(c, ids[i], edidAtom, XCB_ATOM_ANY, 0, 256, 0, 0), nullptr));
            if (property && property->num_items > 0) {
                const QByteArray edid(reinterpret_cast<const char*>(xcb_randr_get_output_property_data(property.get())),
                                      xcb_randr_get_output_property_data_length(property.get()));
                output.uuid = uuidFromEdid(edid);
            }
        }
        // A later output with the same name replaces an earlier one.
        outputs[name] = output;
    }
    return outputs;
}

} // namespace

// A name-based (version 5) UUID in a fixed namespace, so the same EDID bytes give the same
// uppercase, braceless string on every run.
QString uuidFromEdid(const QByteArray& edid)
{
    static const QUuid displays(QStringLiteral("{6f1c0f5e-5b0a-4d43-9a53-1e4a2f3b7c10}"));
    return QUuid::createUuidV5(displays, edid).toString(QUuid::WithoutBraces).toUpper();
}

X11Screens::X11Screens(QObject* parent) : Screens(parent)
{
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        // A new screen is followed before the list is dropped, so its later changes are reported
        // too.
        follow(screen);
        changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &X11Screens::changed);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &X11Screens::changed);
}

void X11Screens::follow(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &X11Screens::changed);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &X11Screens::changed);
}

// The kept list goes before anyone is told, so whoever asks on the signal gets the new one.
void X11Screens::changed()
{
    list_.reset();
    emit parametersChanged();
}

std::vector<ScreenInfo> X11Screens::screens() const
{
    // The list is made only on demand after a change; listsMade_ counts the rebuilds.
    if (!list_) {
        list_ = makeList();
        ++listsMade_;
    }
    return *list_;
}

std::vector<ScreenInfo> X11Screens::makeList() const
{
    // The primary screen is moved to the front; the others keep Qt's order.
    QList<QScreen*> ordered = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        ordered.removeAll(primary);
        ordered.prepend(primary);
    }
    const auto outputs = randrOutputs();
    std::vector<ScreenInfo> list;
    for (QScreen* screen : ordered) {
        ScreenInfo info;
        info.frame = screen->geometry();
        info.backingScale = screen->devicePixelRatio();
        // The model names the screen when Qt knows one, else the output name does.
        info.localizedName = screen->model().isEmpty() ? screen->name() : screen->model();
        // QScreen::name() is matched against the RandR output name; without a match, displayID and
        // uuid keep their defaults.
        if (const auto it = outputs.find(screen->name()); it != outputs.end()) {
            info.displayID = it->second.id;
            info.uuid = it->second.uuid;
        }
        list.push_back(info);
    }
    return list;
}

} // namespace dp
