/*
 * Encodes the list of library entries to compact JSON and decodes it back. Encoding sizes the
 * buffer from a per-entry estimate, then writes each entry's keys in a fixed order through
 * CompactJsonWriter, with the id as upper-case text built by hand. Decoding first tries the
 * byte-level canonical reader, and only when that fails builds a JSON tree and converts each
 * object. A single bad entry fails the whole decode.
 */
#include "library/StoredLibrary.h"

#include "library/CanonicalLibraryReader.h"
#include "library/CompactJsonWriter.h"
#include "platform/foundation/StoredJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <array>

namespace dp {
namespace {

// One spelling of each key serves both the encoder and the tree decoder.
const QLatin1StringView kId("id");
const QLatin1StringView kName("name");
const QLatin1StringView kAddedDate("addedDate");
const QLatin1StringView kLastPlayed("lastPlayed");
const QLatin1StringView kIsFavorite("isFavorite");
const QLatin1StringView kPresetFilename("presetFilename");
const QLatin1StringView kBookmark("bookmark");

// An optional key: absent or null gives an empty value; a value of the wrong type fails.
template <typename T, typename Reader>
bool readOptional(const QJsonObject& object, QLatin1StringView key, Reader read, std::optional<T>& into)
{
    const QJsonValue value = object.value(key);
    // Undefined covers a missing key; a stored null is read as absent too.
    if (value.isUndefined() || value.isNull())
        return true;
    into = read(value);
    // into keeps whatever read gave; an empty result marks the wrong type.
    return into.has_value();
}

std::optional<VideoItem> decodeEntry(const QJsonValue& value)
{
    // A non-object element makes the caller discard the whole list.
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto id = json::toUuid(object.value(kId));
    const auto name = json::toString(object.value(kName));
    const auto addedDate = json::toDate(object.value(kAddedDate));
    const auto isFavorite = json::toBool(object.value(kIsFavorite));
    // All required keys are read before any is checked; a missing or mistyped one fails the entry.
    if (!id || !name || !addedDate || !isFavorite)
        return std::nullopt;
    VideoItem item;
    item.id = *id;
    item.name = *name;
    item.addedDate = *addedDate;
    item.isFavorite = *isFavorite;
    if (!readOptional(object, kLastPlayed, json::toDate, item.lastPlayed)
        || !readOptional(object, kPresetFilename, json::toString, item.presetFilename)
        || !readOptional(object, kBookmark, json::toBytes, item.bookmark))
        return std::nullopt;
    return item;
}

// The UUID's standard text in upper case, as json::fromUuid gives it, without allocating.
std::array<char, 36> upperCaseText(const QUuid& id)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::array<char, 36> text{};
    char* at = text.data();
    // put writes the low `digits` nibbles of value, most significant first, so put(0xAB, 4) writes
    // 00AB.
    const auto put = [&](quint64 value, int digits) {
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
            *at++ = hex[(value >> shift) & 0xf];
    };
    put(id.data1, 8);
    *at++ = '-';
    put(id.data2, 4);
    *at++ = '-';
    put(id.data3, 4);
    *at++ = '-';
    // The first two bytes of data4 form the fourth group; the other six, folded big-endian into
    // node, form the 12-digit last group.
    put(quint64(id.data4[0]) << 8 | id.data4[1], 4);
    *at++ = '-';
    quint64 node = 0;
    for (int i = 2; i < 8; ++i)
        node = node << 8 | id.data4[i];
    put(node, 12);
    return text;
}

} // namespace

QByteArray encodeStoredLibrary(const QList<VideoItem>& items, QByteArray buffer)
{
    // Two bytes cover the brackets. Each entry gets 160 bytes for keys, id, dates and punctuation,
    // plus up to three UTF-8 bytes per name character; base64 grows a bookmark by about 4/3. For
    // example, one entry named "clip" with no optionals reserves 2 + 160 + 12 = 174 bytes.
    qsizetype expectedSize = 2;
    for (const VideoItem& item : items) {
        expectedSize += 160 + item.name.size() * 3;
        if (item.presetFilename)
            expectedSize += 20 + item.presetFilename->size() * 3;
        if (item.bookmark)
            expectedSize += 16 + item.bookmark->size() * 4 / 3;
    }
    CompactJsonWriter writer(std::move(buffer));
    writer.reserve(expectedSize);
    writer.beginArray();
    for (const VideoItem& item : items) {
        writer.beginObject();
        writer.key(kId);
        // Passing the id's ASCII bytes through utf8Value avoids building a QString for it.
        const std::array<char, 36> id = upperCaseText(item.id);
        writer.utf8Value(QByteArrayView(id.data(), qsizetype(id.size())));
        writer.key(kName);
        writer.value(item.name);
        writer.key(kAddedDate);
        writer.value(item.addedDate.referenceSeconds());
        // Absent optionals are left out entirely, never written as null.
        if (item.lastPlayed) {
            writer.key(kLastPlayed);
            writer.value(item.lastPlayed->referenceSeconds());
        }
        writer.key(kIsFavorite);
        writer.value(item.isFavorite);
        if (item.presetFilename) {
            writer.key(kPresetFilename);
            writer.value(*item.presetFilename);
        }
        if (item.bookmark) {
            writer.key(kBookmark);
            writer.base64Value(*item.bookmark);
        }
        writer.endObject();
    }
    writer.endArray();
    // take() hands back the buffer, which a caller can pass in again on the next save.
    return writer.take();
}

std::optional<QList<VideoItem>> decodeStoredLibrary(const QByteArray& bytes)
{
    // What the library wrote itself is read without a JSON tree; anything else takes the general way.
    if (std::optional<QList<VideoItem>> canonical = readCanonicalStoredLibrary(bytes))
        return canonical;
    const std::optional<QJsonValue> parsed = json::parse(bytes);
    // Bytes that parse as something other than an array, such as an object, give nothing.
    if (!parsed || !parsed->isArray())
        return std::nullopt;
    const QJsonArray array = parsed->toArray();
    QList<VideoItem> items;
    items.reserve(array.size());
    for (const QJsonValue& value : array) {
        std::optional<VideoItem> item = decodeEntry(value);
        // One bad entry discards the whole list.
        if (!item)
            return std::nullopt;
        items.append(std::move(*item));
    }
    return items;
}

} // namespace dp
