// GIO names a struct member "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "platform/desktop/GSettingsDesktopPictures.h"

namespace dp {

namespace {

const char* const backgroundSchema = "org.gnome.desktop.background";
const char* const interfaceSchema = "org.gnome.desktop.interface";
const char* const pictureURI = "picture-uri";
const char* const pictureURIDark = "picture-uri-dark";
const char* const pictureOptions = "picture-options";
const char* const colorScheme = "color-scheme";

// Settings of one schema from a source; null when the source lacks the schema (or one of the keys).
GSettings* openSettings(GSettingsSchemaSource* source, const char* id, std::initializer_list<const char*> keys)
{
    if (!source)
        return nullptr;
    // The lookup is recursive, so parent sources are searched as well.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
    if (!schema)
        return nullptr;
    GSettings* settings = nullptr;
    bool hasKeys = true;
    // Every key must exist; a single missing key leaves the result null, so callers treat the
    // whole schema as unavailable.
    for (const char* key : keys)
        hasKeys = hasKeys && g_settings_schema_has_key(schema, key);
    if (hasKeys)
        settings = g_settings_new_full(schema, nullptr, nullptr);
    // The schema reference taken by the lookup is released here, whether or not settings were
    // made.
    g_settings_schema_unref(schema);
    return settings;
}

// Whether picture-options takes the value.
bool isStyle(const QString& style)
{
    // Any value outside this list, including an empty one, gives false.
    for (const char* known : {"none", "wallpaper", "centered", "scaled", "stretched", "zoom", "spanned"})
        if (style == QLatin1String(known))
            return true;
    return false;
}

QString readString(GSettings* settings, const char* key)
{
    // The returned string is newly allocated and must be freed after copying.
    gchar* value = g_settings_get_string(settings, key);
    QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

} // namespace

struct GSettingsDesktopPictures::Settings {
    GSettings* background = nullptr;
    GSettings* interface = nullptr; // for the colour scheme; may be missing

    ~Settings()
    {
        if (background)
            g_object_unref(background);
        if (interface)
            g_object_unref(interface);
    }

    bool prefersDark() const
    {
        // Without the interface schema, the light scheme is assumed.
        return interface && readString(interface, colorScheme) == QLatin1String("prefer-dark");
    }
};

GSettingsDesktopPictures::GSettingsDesktopPictures(const QString& schemaDirectory)
    : settings_(std::make_unique<Settings>())
{
    GSettingsSchemaSource* source = nullptr;
    // An empty directory uses the default source, which is borrowed; the extra reference lets a
    // single unref below serve both branches.
    if (schemaDirectory.isEmpty()) {
        source = g_settings_schema_source_get_default();
        if (source)
            g_settings_schema_source_ref(source);
    } else {
        // With no parent source, only schemas in that directory are found; when loading fails the
        // source is null and both settings stay null.
        source = g_settings_schema_source_new_from_directory(schemaDirectory.toLocal8Bit().constData(), nullptr,
                                                             FALSE, nullptr);
    }
    settings_->background = openSettings(source, backgroundSchema, {pictureURI, pictureURIDark, pictureOptions});
    settings_->interface = openSettings(source, interfaceSchema, {colorScheme});
    if (source)
        g_settings_schema_source_unref(source);
}

GSettingsDesktopPictures::~GSettingsDesktopPictures() = default;

bool GSettingsDesktopPictures::isAvailable() const
{
    // Only the background settings decide availability; the colour-scheme settings are optional.
    return settings_->background != nullptr;
}

// The screen is ignored: one setting serves every screen.
std::optional<QString> GSettingsDesktopPictures::pictureURL(const ScreenInfo&) const
{
    GSettings* background = settings_->background;
    // "none" shows only the background colour: no picture.
    if (!background || readString(background, pictureOptions) == QLatin1String("none"))
        return std::nullopt;
    const QString url = readString(background, settings_->prefersDark() ? pictureURIDark : pictureURI);
    if (url.isEmpty())
        return std::nullopt;
    return url;
}

std::optional<DesktopPicture> GSettingsDesktopPictures::picture(const ScreenInfo& screen) const
{
    // Gives nothing exactly when pictureURL does: style "none", or an empty URL for the current
    // scheme.
    if (!pictureURL(screen))
        return std::nullopt;
    GSettings* background = settings_->background;
    DesktopPicture picture;
    // The light key always becomes url, whichever scheme is showing.
    picture.url = readString(background, pictureURI);
    picture.options = optionsForStyle(readString(background, pictureOptions));
    // A dark URL equal to the light one is dropped, so a missing darkURL means the same picture in
    // both schemes.
    if (QString dark = readString(background, pictureURIDark); dark != picture.url)
        picture.darkURL = std::move(dark);
    return picture;
}

std::optional<QString> GSettingsDesktopPictures::setPicture(const ScreenInfo&, const DesktopPicture& picture)
{
    GSettings* background = settings_->background;
    if (!background)
        return QStringLiteral("The desktop background settings (%1) are not installed.")
            .arg(QLatin1String(backgroundSchema));
    // With no style, picture-options is neither checked for writability nor written, so the
    // current fit stays.
    const std::optional<QString> style = styleForOptions(picture.options);
    if (!g_settings_is_writable(background, pictureURI) || !g_settings_is_writable(background, pictureURIDark)
        || (style && !g_settings_is_writable(background, pictureOptions)))
        return QStringLiteral("The desktop background settings are locked.");

    // All keys change together, then reach the settings store before we go on.
    const QByteArray url = picture.url.toUtf8();
    // With no dark URL, both keys get the same URL, so every scheme shows it.
    const QByteArray darkURL = picture.darkURL ? picture.darkURL->toUtf8() : url;
    // Delayed mode holds the writes until apply, so all keys change together; revert discards them
    // if any write fails.
    g_settings_delay(background);
    bool written = g_settings_set_string(background, pictureURI, url.constData())
                   && g_settings_set_string(background, pictureURIDark, darkURL.constData());
    if (written && style)
        written = g_settings_set_string(background, pictureOptions, style->toUtf8().constData());
    if (!written) {
        g_settings_revert(background);
        return QStringLiteral("The desktop background settings refused the picture.");
    }
    g_settings_apply(background);
    // Sync blocks until pending writes reach the settings store.
    g_settings_sync();
    return std::nullopt;
}

std::optional<QString> GSettingsDesktopPictures::styleForOptions(const DesktopPictureOptions& options)
{
    // A known style wins; an unknown one falls back to the scaling value.
    if (options.style && isStyle(*options.style))
        return options.style;
    if (!options.scaling)
        return std::nullopt;
    switch (*options.scaling) {
    case 0: // proportionally down
        return QStringLiteral("scaled");
    case 1: // axes independently
        return QStringLiteral("stretched");
    case 2: // none
        return QStringLiteral("centered");
    case 3: // proportionally up or down; filling the screen when it may clip
        // An unset clipping flag counts as allowed, so scaling 3 alone gives "zoom".
        return options.allowClipping.value_or(true) ? QStringLiteral("zoom") : QStringLiteral("scaled");
    // Scaling values above 3 give no style.
    default:
        return std::nullopt;
    }
}

DesktopPictureOptions GSettingsDesktopPictures::optionsForStyle(const QString& style)
{
    DesktopPictureOptions options;
    // "spanned" maps to {3, true} like "zoom", but keeps its own name in style, so styleForOptions
    // gives "spanned" back.
    if (style == QLatin1String("zoom") || style == QLatin1String("spanned"))
        options = {3, true};
    else if (style == QLatin1String("scaled"))
        options = {3, false};
    else if (style == QLatin1String("stretched"))
        options = {1, std::nullopt};
    else if (style == QLatin1String("centered") || style == QLatin1String("wallpaper"))
        options = {2, std::nullopt};
    // "none" gives only a style and no scaling; an unknown style leaves all three unset.
    if (isStyle(style))
        options.style = style;
    return options;
}

} // namespace dp
