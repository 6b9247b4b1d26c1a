/*
 * Finds the compact data values in a settings file by scanning its bytes instead of parsing the
 * JSON. A Scanner walks the top-level object key by key. It recognises a value that starts with
 * the exact compact data prefix and holds only base64 characters, and it skips every other value
 * without checking it. The offsets it records are then used to build a copy of the file with each
 * data value replaced by null, which is left to the JSON parser.
 */
#include "platform/foundation/SettingsFileScan.h"

#include <QSet>
#include <array>

namespace dp {
namespace {

constexpr QByteArrayView kDataOpen(R"({"data":")");

// A compile-time table of the bytes that base64 text may contain, indexed by unsigned byte value.
constexpr std::array<bool, 256> makeBase64Characters()
{
    std::array<bool, 256> is{};
    for (int c = 'A'; c <= 'Z'; ++c)
        is[c] = true;
    for (int c = 'a'; c <= 'z'; ++c)
        is[c] = true;
    for (int c = '0'; c <= '9'; ++c)
        is[c] = true;
    is['+'] = is['/'] = is['='] = true;
    return is;
}
constexpr std::array<bool, 256> kBase64Character = makeBase64Characters();

class Scanner {
public:
    explicit Scanner(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype at() const { return at_; }
    bool atEnd() const { return at_ >= bytes_.size(); }
    // Past the end, peek gives '\0', which matches none of the characters the scanner looks for,
    // so callers need no separate bounds check.
    char peek() const { return atEnd() ? '\0' : bytes_[at_]; }

    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++at_;
    }

    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++at_;
        return true;
    }

    // Past a string whose opening quote is next; false when it doesn't end. `escaped` tells whether it had escapes.
    bool skipString(bool* escaped = nullptr)
    {
        // Steps over the opening quote. A backslash also skips the byte after it, so an escaped
        // quote does not end the string.
        ++at_;
        for (; !atEnd(); ++at_) {
            const char c = bytes_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\') {
                if (escaped)
                    *escaped = true;
                ++at_;
            }
        }
        return false;
    }

    // Past a compact data value, when one is next.
    bool takeDataValue()
    {
        // The value must begin exactly with the compact prefix. Any space, other key or other key
        // order makes it an ordinary value.
        if (!bytes_.sliced(at_).startsWith(kDataOpen))
            return false;
        qsizetype end = at_ + kDataOpen.size();
        while (end < bytes_.size() && kBase64Character[static_cast<unsigned char>(bytes_[end])])
            ++end;
        // The base64 run must be followed directly by the closing quote and brace. Anything else,
        // such as an escape or a second key, leaves the value to skipValue.
        if (!bytes_.sliced(end).startsWith(QByteArrayView(R"("})")))
            return false;
        // The 2 covers the closing quote and brace.
        at_ = end + 2;
        return true;
    }

    // Past any other value: a string, or everything up to the end of an object or array, or a bare word. Its
    // validity is left to the parser.
    bool skipValue()
    {
        if (peek() == '"')
            return skipString();
        if (peek() != '{' && peek() != '[') {
            // A bare word such as a number, true, false or null ends at a separator, whitespace or
            // a quote.
            while (!atEnd() && peek() != ',' && peek() != '}' && peek() != ']' && peek() != ' ' && peek() != '\n'
                   && peek() != '\t' && peek() != '\r' && peek() != '"')
                ++at_;
            return true;
        }
        // Brackets are counted without matching their kinds. Strings are skipped whole, so
        // brackets inside them do not count.
        int depth = 0;
        while (!atEnd()) {
            const char c = peek();
            if (c == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            ++at_;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
        // Reached when the bytes run out before the outermost bracket closes.
        return false;
    }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

} // namespace

std::optional<ScannedSettingsFile> scanSettingsFile(QByteArrayView file)
{
    Scanner in(file);
    in.skipSpace();
    if (!in.take('{'))
        return std::nullopt;
    ScannedSettingsFile scanned;
    QSet<QByteArrayView> keys;
    in.skipSpace();
    if (in.peek() != '}') {
        do {
            in.skipSpace();
            const qsizetype keyStart = in.at();
            bool escaped = false;
            // A key with escapes is refused, because its raw bytes would differ from its decoded
            // text.
            if (in.peek() != '"' || !in.skipString(&escaped) || escaped)
                return std::nullopt;
            // The key without its quotes: it starts one past the opening quote, and its length is
            // the string's span minus the two quotes.
            const QByteArrayView key = file.sliced(keyStart + 1, in.at() - keyStart - 2);
            // A key seen twice ends the scan with nothing.
            if (keys.contains(key))
                return std::nullopt;
            keys.insert(key);
            in.skipSpace();
            if (!in.take(':'))
                return std::nullopt;
            in.skipSpace();
            const qsizetype valueStart = in.at();
            if (in.takeDataValue())
                scanned.dataValues.append({QString::fromUtf8(key), keyStart, valueStart, in.at()});
            else if (!in.skipValue())
                return std::nullopt;
            in.skipSpace();
        } while (in.take(','));
    }
    // A file without data values also gives nothing, so the caller's ordinary parse handles it.
    if (scanned.dataValues.isEmpty() || !in.take('}'))
        return std::nullopt;

    // Each value shrinks to the four bytes of null; for example, a 30-byte value takes 26 bytes
    // off the size.
    qsizetype restSize = file.size();
    for (const ScannedSettingsFile::DataValue& value : scanned.dataValues)
        restSize -= value.valueEnd - value.valueStart - 4;
    scanned.rest.reserve(restSize);
    qsizetype copied = 0;
    for (const ScannedSettingsFile::DataValue& value : scanned.dataValues) {
        // Copies the bytes from the end of the previous value up to this value's brace, then
        // writes null in its place. Values are recorded in file order, so `copied` only grows.
        scanned.rest.append(file.sliced(copied, value.valueStart - copied)).append("null");
        copied = value.valueEnd;
    }
    scanned.rest.append(file.sliced(copied));
    return scanned;
}

} // namespace dp
