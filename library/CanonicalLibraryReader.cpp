/*
 * Parses the exact bytes encodeStoredLibrary writes, using a forward-only Cursor rather than a
 * JSON tree. readCanonicalStoredLibrary expects '[', then calls readEntry for each object, then
 * ']' and the end of the input. readEntry matches each key literally and in one fixed order.
 * Whitespace, escaped strings, reordered or unknown keys all give nothing, so the general reader
 * can take over.
 */
#include "library/CanonicalLibraryReader.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/FreshPages.h"

#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace dp {
namespace {

// A forward-only position over the bytes. take() moves only on a match, but plainString() and
// number() can stop partway after failing, so any failure ends the whole parse instead of trying
// another form.
class Cursor {
public:
    explicit Cursor(QByteArrayView bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    bool atEnd() const { return p_ == end_; }

    // Consumes c only when it is the next byte; at the end or on any other byte the position
    // stays.
    bool take(char c)
    {
        if (p_ == end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }

    bool take(QByteArrayView literal)
    {
        // The length check comes first so that the view being compared never runs past end_.
        if (end_ - p_ < literal.size() || QByteArrayView(p_, literal.size()) != literal)
            return false;
        p_ += literal.size();
        return true;
    }

    // The raw bytes of a string without escapes or control characters.
    std::optional<QByteArrayView> plainString()
    {
        if (!take('"'))
            return std::nullopt;
        const char* start = p_;
        for (; p_ != end_; ++p_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                QByteArrayView text(start, p_ - start);
                ++p_;
                return text;
            }
            // A backslash or control byte means the string was written with escapes, which this
            // reader declines rather than decodes; for example "a\nb" gives nothing.
            if (c == '\\' || c < 0x20)
                return std::nullopt;
        }
        // An unterminated string fails too, with the position left at the end.
        return std::nullopt;
    }

    std::optional<QString> text()
    {
        const std::optional<QByteArrayView> raw = plainString();
        if (!raw)
            return std::nullopt;
        // Pure ASCII bytes are the same in Latin-1 and UTF-8, so the cheaper conversion gives the
        // same text.
        if (std::all_of(raw->begin(), raw->end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return QString::fromLatin1(*raw);
        // Invalid UTF-8 is reported through hasError and refuses the string.
        QString decoded = utf8_.decode(*raw);
        if (utf8_.hasError())
            return std::nullopt;
        return decoded;
    }

    // A finite number in JSON's grammar.
    std::optional<double> number()
    {
        // Walks JSON's grammar (optional minus, a lone 0 or a digit run, optional fraction and
        // exponent) before from_chars sees the span, because from_chars would accept forms JSON
        // forbids. For example "012" stops after the 0, and the caller then fails on the 1.
        const char* start = p_;
        take('-');
        if (!take('0')) {
            if (!digits())
                return std::nullopt;
        }
        // A dot must be followed by at least one digit, so "1." fails.
        if (take('.') && !digits())
            return std::nullopt;
        if (take('e') || take('E')) {
            // At most one sign may follow the exponent marker.
            if (!take('+'))
                take('-');
            if (!digits())
                return std::nullopt;
        }
        double value = 0;
        const auto [end, error] = std::from_chars(start, p_, value);
        // from_chars reports out-of-range values such as 1e400 as an error, so they are refused.
        if (error != std::errc() || end != p_ || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    std::optional<bool> boolean()
    {
        if (take(QByteArrayView("true")))
            return true;
        if (take(QByteArrayView("false")))
            return false;
        return std::nullopt;
    }

private:
    // Consumes a run of ASCII digits and is true only when at least one was taken.
    bool digits()
    {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
            ++p_;
        return p_ != start;
    }

    const char* p_;
    const char* end_;
    // One decoder serves every string, so none is built per string.
    QStringDecoder utf8_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

// {"id":"<36>","name":"","addedDate":0,"isFavorite":true}
constexpr qsizetype kSmallestEntrySize = 80;

// Optional keys are tried by their literal, comma included, so an absent one costs only a failed
// match that leaves the position unmoved.
std::optional<VideoItem> readEntry(Cursor& in)
{
    VideoItem item;
    if (!in.take(QByteArrayView(R"({"id":)")))
        return std::nullopt;
    const std::optional<QByteArrayView> id = in.plainString();
    // The writer gives the 36-character hyphenated form; anything else, such as a braced id, goes
    // to the general reader.
    if (!id || id->size() != 36)
        return std::nullopt;
    item.id = QUuid::fromString(QLatin1StringView(id->data(), id->size()));
    // Text that QUuid can't parse gives a null id and is refused.
    if (item.id.isNull())
        return std::nullopt;

    std::optional<QString> name;
    std::optional<double> added;
    // By the order of ||, each read runs only after the key before it matched.
    if (!in.take(QByteArrayView(R"(,"name":)")) || !(name = in.text()) || !in.take(QByteArrayView(R"(,"addedDate":)"))
        || !(added = in.number()))
        return std::nullopt;
    item.name = std::move(*name);
    item.addedDate = Date::fromReferenceSeconds(*added);

    if (in.take(QByteArrayView(R"(,"lastPlayed":)"))) {
        const std::optional<double> played = in.number();
        if (!played)
            return std::nullopt;
        item.lastPlayed = Date::fromReferenceSeconds(*played);
    }

    std::optional<bool> favorite;
    if (!in.take(QByteArrayView(R"(,"isFavorite":)")) || !(favorite = in.boolean()))
        return std::nullopt;
    item.isFavorite = *favorite;

    if (in.take(QByteArrayView(R"(,"presetFilename":)"))) {
        if (!(item.presetFilename = in.text()))
            return std::nullopt;
    }
    if (in.take(QByteArrayView(R"(,"bookmark":)"))) {
        const std::optional<QByteArrayView> encoded = in.plainString();
        if (!encoded)
            return std::nullopt;
        // Bookmark text that fails to decode as base64 fails the entry.
        if (!(item.bookmark = base64::decode(*encoded)))
            return std::nullopt;
    }
    // A key after the known ones lands here and fails, which leaves it to the general reader,
    // which ignores such keys.
    if (!in.take('}'))
        return std::nullopt;
    return item;
}

} // namespace

std::optional<QList<VideoItem>> readCanonicalStoredLibrary(QByteArrayView bytes)
{
    Cursor in(bytes);
    if (!in.take('['))
        return std::nullopt;
    // For example, 800 bytes holding 3 braces reserve min(3, 800 / 80 + 1) = min(3, 11) = 3
    // entries.
    QList<VideoItem> items;
    // Room for every entry (each opens one object, and a name may hold a brace more; none is shorter than the
    // smallest), made present at once, so that the list never grows by copying nor touches its fresh pages one by one.
    items.reserve(std::min(qsizetype(std::count(bytes.begin(), bytes.end(), '{')),
                           bytes.size() / kSmallestEntrySize + 1));
    populatePages(items.data(), items.capacity() * qsizetype(sizeof(VideoItem)));
    // An immediate ']' gives the empty library. Entries are separated by commas; a comma after the
    // last entry makes readEntry fail on ']'.
    if (!in.take(']')) {
        do {
            std::optional<VideoItem> item = readEntry(in);
            if (!item)
                return std::nullopt;
            items.append(std::move(*item));
        } while (in.take(','));
        if (!in.take(']'))
            return std::nullopt;
    }
    // Anything after the closing bracket, even a newline, fails.
    if (!in.atEnd())
        return std::nullopt;
    return items;
}

} // namespace dp
