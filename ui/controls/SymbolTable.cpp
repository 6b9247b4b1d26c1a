/*
 * Maps the program's symbol names to code points of an icon font and turns them into icons drawn
 * by their own icon engine. A name lookup scans the fixed table in order. The font is registered
 * with the application font database once per path and its family cached, so icon() needs both a
 * known name and a font that loads. The engine draws the glyph as text into whatever square it is
 * given, so each size and device pixel ratio is painted fresh, not scaled from a bitmap.
 */
#include "ui/controls/SymbolTable.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <utility>

namespace dp {

namespace {

// One row of the table: a symbol name and the code point that draws it.
struct SymbolGlyph {
    QLatin1StringView name;
    char32_t codePoint; // in MaterialIcons-Regular, with the icon's name in the font's own catalogue beside it
};

// Several names share one code point (both "gearshape" names, for instance), so a filled name and
// an outlined name can draw the same glyph; lookup takes the first row whose name matches.
constexpr std::array symbolGlyphs{
    SymbolGlyph{QLatin1StringView("sparkles.tv"), 0xe639},             // live_tv
    SymbolGlyph{QLatin1StringView("sparkles.tv.fill"), 0xe639},        // live_tv
    SymbolGlyph{QLatin1StringView("sparkles"), 0xe65f},                // auto_awesome
    SymbolGlyph{QLatin1StringView("sparkle"), 0xe3e4},                 // flare
    SymbolGlyph{QLatin1StringView("play.fill"), 0xe037},               // play_arrow
    SymbolGlyph{QLatin1StringView("pause.fill"), 0xe034},              // pause
    SymbolGlyph{QLatin1StringView("play.circle"), 0xe039},             // play_circle_outline
    SymbolGlyph{QLatin1StringView("play.circle.fill"), 0xe038},        // play_circle_filled
    SymbolGlyph{QLatin1StringView("play.rectangle.fill"), 0xf06a},     // smart_display
    SymbolGlyph{QLatin1StringView("forward.fill"), 0xe01f},            // fast_forward
    SymbolGlyph{QLatin1StringView("backward.fill"), 0xe020},           // fast_rewind
    SymbolGlyph{QLatin1StringView("speaker.slash.fill"), 0xe04f},      // volume_off
    SymbolGlyph{QLatin1StringView("speaker.wave.2.fill"), 0xe050},     // volume_up
    SymbolGlyph{QLatin1StringView("power"), 0xe8ac},                   // power_settings_new
    SymbolGlyph{QLatin1StringView("checkmark"), 0xe5ca},               // check
    SymbolGlyph{QLatin1StringView("xmark"), 0xe5cd},                   // close
    SymbolGlyph{QLatin1StringView("plus"), 0xe145},                    // add
    SymbolGlyph{QLatin1StringView("trash"), 0xe872},                   // delete
    SymbolGlyph{QLatin1StringView("chevron.left"), 0xe5cb},            // chevron_left
    SymbolGlyph{QLatin1StringView("chevron.right"), 0xe5cc},           // chevron_right
    SymbolGlyph{QLatin1StringView("square.grid.2x2.fill"), 0xe9b0},    // grid_view
    SymbolGlyph{QLatin1StringView("clock"), 0xe8b5},                   // schedule
    SymbolGlyph{QLatin1StringView("clock.fill"), 0xefd6},              // access_time_filled
    SymbolGlyph{QLatin1StringView("clock.arrow.2.circlepath"), 0xe923}, // update
    SymbolGlyph{QLatin1StringView("heart"), 0xe87e},                   // favorite_border
    SymbolGlyph{QLatin1StringView("heart.fill"), 0xe87d},              // favorite
    SymbolGlyph{QLatin1StringView("gearshape"), 0xe8b8},               // settings
    SymbolGlyph{QLatin1StringView("gearshape.fill"), 0xe8b8},          // settings
    SymbolGlyph{QLatin1StringView("paintbrush"), 0xe3ae},              // brush
    SymbolGlyph{QLatin1StringView("info.circle"), 0xe88f},             // info_outline
    SymbolGlyph{QLatin1StringView("info.circle.fill"), 0xe88e},        // info
    SymbolGlyph{QLatin1StringView("exclamationmark.triangle.fill"), 0xe002}, // warning
    SymbolGlyph{QLatin1StringView("questionmark.folder"), 0xeb83},     // folder_off
    SymbolGlyph{QLatin1StringView("folder.badge.plus"), 0xe2cc},       // create_new_folder
    SymbolGlyph{QLatin1StringView("video.badge.plus"), 0xe070},        // video_call
    SymbolGlyph{QLatin1StringView("film"), 0xe02c},                    // movie
    SymbolGlyph{QLatin1StringView("film.stack"), 0xe04a},              // video_library
    SymbolGlyph{QLatin1StringView("film.stack.fill"), 0xe04a},         // video_library
    SymbolGlyph{QLatin1StringView("display"), 0xe30c},                 // desktop_windows
    SymbolGlyph{QLatin1StringView("aspectratio"), 0xe85b},             // aspect_ratio
    SymbolGlyph{QLatin1StringView("gauge.with.needle"), 0xe9e4},       // speed
    SymbolGlyph{QLatin1StringView("rectangle.on.rectangle"), 0xe3e0},  // filter_none
    SymbolGlyph{QLatin1StringView("cloud.moon.fill"), 0xea46},         // nights_stay
    SymbolGlyph{QLatin1StringView("paintpalette.fill"), 0xe40a},       // palette
    SymbolGlyph{QLatin1StringView("circle.lefthalf.filled"), 0xeb37},  // contrast
    SymbolGlyph{QLatin1StringView("sun.haze.fill"), 0xe1c6},           // wb_twilight
    SymbolGlyph{QLatin1StringView("square.dashed"), 0xe3c2},           // crop_free
    SymbolGlyph{QLatin1StringView("bolt.fill"), 0xea0b},               // bolt
    SymbolGlyph{QLatin1StringView("star.fill"), 0xe838},               // star
    SymbolGlyph{QLatin1StringView("leaf.fill"), 0xea35},               // eco
    SymbolGlyph{QLatin1StringView("car.fill"), 0xe531},                // directions_car
    SymbolGlyph{QLatin1StringView("flag.checkered"), 0xf06e},          // sports_score
    SymbolGlyph{QLatin1StringView("wand.and.stars"), 0xe663},          // auto_fix_high
};

// Draws one glyph to fill whatever square it is asked for, so that it stays crisp at every size.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString family, char32_t codePoint) : family_(std::move(family)), codePoint_(codePoint) {}

    // Draws in the palette's WindowText colour, using the disabled group only for Disabled mode;
    // Normal, Active and Selected all draw alike. The state is ignored, so on and off draw the
    // same.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The glyph fills the largest square inside rect; a rect with no width or no height draws
        // nothing.
        const int side = std::min(rect.width(), rect.height());
        if (side <= 0)
            return;
        QFont font(family_);
        // A pixel size equal to the side makes the font's em box as tall as the square.
        font.setPixelSize(side);
        // NoFontMerging stops a fallback glyph from another font being drawn when the family lacks
        // the code point.
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
        const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        // Saving and restoring leaves the caller's font, pen and hints as they were.
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setFont(font);
        painter->setPen(QGuiApplication::palette().color(group, QPalette::WindowText));
        // Centres the square in rect: a 40×24 rect gives side 24 and an x offset of (40−24)/2 = 8.
        const QRect square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
        // fromUcs4 with length 1 turns the single code point into one or two UTF-16 units, so code
        // points above 0xFFFF draw too.
        painter->drawText(square, Qt::AlignCenter, QString::fromUcs4(&codePoint_, 1));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The logical size times the scale gives device pixels: a 16×16 icon at scale 2 paints
        // 32×32 pixels.
        const QSize pixels = size * scale;
        // A zero-sized request, or a zero scale, yields a null pixmap.
        if (pixels.isEmpty())
            return QPixmap();
        QPixmap pixmap(pixels);
        pixmap.fill(Qt::transparent);
        {
            // The painter is scoped so that it finishes before the pixmap is returned.
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(), pixels), mode, state);
        }
        // With the ratio set, the 32×32 pixmap lays out as 16×16 logical pixels again.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // Only the sizes reported to callers that list them; paint works at any size.
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(family_, codePoint_); }
    QString key() const override { return QStringLiteral("DriftpaneSymbol"); }

private:
    QString family_;
    char32_t codePoint_;
};

} // namespace

// Scans in table order; the first row whose name is exactly equal, case included, wins.
std::optional<char32_t> SymbolTable::glyph(QStringView name)
{
    for (const SymbolGlyph& entry : symbolGlyphs)
        if (entry.name == name)
            return entry.codePoint;
    return std::nullopt;
}

QStringList SymbolTable::names()
{
    QStringList list;
    for (const SymbolGlyph& entry : symbolGlyphs)
        list << QString(entry.name);
    return list;
}

std::optional<QString> SymbolTable::fontFamily(const QString& fontPath)
{
    // Main thread only, like every user of the icons; a path is tried once.
    static QHash<QString, std::optional<QString>> loaded;
    // Failures are cached too, so a path that gave no font returns nothing without a second look
    // at the disk.
    const auto found = loaded.constFind(fontPath);
    if (found != loaded.constEnd())
        return *found;
    std::optional<QString> family;
    // Only a regular file goes to the font database; for a missing path nothing is registered.
    if (QFileInfo(fontPath).isFile()) {
        const int id = QFontDatabase::addApplicationFont(fontPath);
        // A negative id means the file held no usable font; of a file's families only the first is
        // used.
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (!families.isEmpty())
            family = families.front();
    }
    loaded.insert(fontPath, family);
    return family;
}

// The name is checked first, so an unknown name returns an empty icon without loading the font.
QIcon SymbolTable::icon(const QString& name, const QString& fontPath)
{
    const std::optional<char32_t> codePoint = glyph(name);
    if (!codePoint)
        return QIcon();
    const std::optional<QString> family = fontFamily(fontPath);
    if (!family)
        return QIcon();
    // The icon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(*family, *codePoint));
}

} // namespace dp
