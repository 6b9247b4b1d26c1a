/*
 * Builds compact JSON by appending to one QByteArray as calls arrive. Each begin pushes a
 * per-container flag and each end pops it. separate() runs before every key and value and writes a
 * comma when the innermost container already has a member, except right after a key. Callers must
 * pair begin and end calls and give a key before each value inside an object; the code checks
 * neither. Strings are copied in runs between the bytes that need escapes.
 */
#include "library/CompactJsonWriter.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/FreshPages.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace dp {
namespace {

// The bytes a JSON string can't hold as they are: control characters, the quote and the backslash.
constexpr std::array<bool, 256> makeEscapedBytes()
{
    // Bytes 0x80 and above are left unmarked, so UTF-8 sequences are copied as they are.
    std::array<bool, 256> escaped{};
    for (int c = 0; c < 0x20; ++c)
        escaped[c] = true;
    escaped['"'] = true;
    escaped['\\'] = true;
    return escaped;
}
constexpr std::array<bool, 256> kEscaped = makeEscapedBytes();

} // namespace

CompactJsonWriter::CompactJsonWriter(QByteArray buffer) : out_(std::move(buffer))
{
    // resize(0) drops the contents but keeps the allocation for the appends that follow.
    out_.resize(0);
}

void CompactJsonWriter::reserve(qsizetype size)
{
    // When more room is needed, only the tail past the current contents goes to populatePages.
    if (out_.capacity() >= size)
        return;
    out_.reserve(size);
    populatePages(out_.data() + out_.size(), size - out_.size());
}

void CompactJsonWriter::separate()
{
    // key() has already written the colon, so the value right after it writes no comma and doesn't
    // count as another member.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // At top level, with no open container, nothing is written.
    if (!hasMember_.empty()) {
        if (hasMember_.back())
            out_.append(',');
        // For example, in [1,2] the first value sets the flag without a comma, and the second sees
        // the flag and writes one.
        hasMember_.back() = true;
    }
}

void CompactJsonWriter::beginArray()
{
    separate();
    out_.append('[');
    hasMember_.push_back(false);
}

void CompactJsonWriter::endArray()
{
    out_.append(']');
    hasMember_.pop_back();
}

void CompactJsonWriter::beginObject()
{
    separate();
    out_.append('{');
    hasMember_.push_back(false);
}

void CompactJsonWriter::endObject()
{
    out_.append('}');
    hasMember_.pop_back();
}

void CompactJsonWriter::key(QLatin1StringView name)
{
    separate();
    // Keys go through the same escaping as string values.
    appendString(QByteArrayView(name.data(), name.size()));
    out_.append(':');
    afterKey_ = true;
}

void CompactJsonWriter::value(const QString& text)
{
    separate();
    appendString(text.toUtf8());
}

void CompactJsonWriter::utf8Value(QByteArrayView text)
{
    separate();
    appendString(text);
}

void CompactJsonWriter::base64Value(QByteArrayView bytes)
{
    separate();
    out_.append('"');
    base64::append(out_, bytes);
    out_.append('"');
}

void CompactJsonWriter::value(double number)
{
    separate();
    if (!std::isfinite(number)) {
        out_.append("null"); // JSON has no infinities; Qt writes them as null too
        return;
    }
    constexpr double maxExactInteger = 9007199254740992.0; // 2^53
    // Whole numbers within ±2^53 are exact as qint64 and print without a fraction, so 7.0 prints
    // as 7; 0.5 or 1e20 print in their shortest round-trip form instead.
    if (number == std::trunc(number) && std::abs(number) <= maxExactInteger)
        out_.append(QByteArray::number(static_cast<qint64>(number)));
    else
        out_.append(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
}

void CompactJsonWriter::value(bool flag)
{
    separate();
    out_.append(flag ? "true" : "false");
}

void CompactJsonWriter::appendString(QByteArrayView utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    out_.append('"');
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (!kEscaped[c])
            continue;
        // The unescaped run before this byte is flushed first, then the escape; runStart moves
        // past the escaped byte.
        out_.append(utf8.sliced(runStart, i - runStart));
        runStart = i + 1;
        switch (c) {
        case '"':
            out_.append("\\\"");
            break;
        case '\\':
            out_.append("\\\\");
            break;
        case '\b':
            out_.append("\\b");
            break;
        case '\f':
            out_.append("\\f");
            break;
        case '\n':
            out_.append("\\n");
            break;
        case '\r':
            out_.append("\\r");
            break;
        case '\t':
            out_.append("\\t");
            break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            out_.append(escaped, sizeof escaped);
        }
        }
    }
    // Appends the run after the last escape, or the whole string when none was needed.
    out_.append(utf8.sliced(runStart));
    out_.append('"');
}

} // namespace dp
