/*
 * Pins the stored library format. encodeStoredLibrary must produce an exact compact JSON array
 * with a fixed key order and no absent optionals. decodeStoredLibrary must read that output back
 * and must accept other valid JSON in any key order, while one bad entry makes the whole list
 * unreadable. CompactJsonWriter is checked separately against QJsonDocument's compact output for
 * numbers and string escapes, so the bytes it writes match what Qt writes.
 */
#include "library/CompactJsonWriter.h"
#include "library/StoredLibrary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace dp;

namespace {

VideoItem entry(const char* uuid, const QString& name, double added)
{
    VideoItem item;
    // QUuid::fromString accepts the braced lowercase form; the encoder writes the id in uppercase
    // without braces, as the expected bytes show.
    item.id = QUuid::fromString(QLatin1String(uuid));
    item.name = name;
    item.addedDate = Date::fromReferenceSeconds(added);
    return item;
}

} // namespace

TEST(StoredLibrary, EncodesTheExactCompactForm)
{
    VideoItem user = entry("{0f8fad5b-d9cb-469f-a165-70867728950e}", "clip", 800000000.25);
    user.lastPlayed = Date::fromReferenceSeconds(800000100.5);
    user.bookmark = QByteArray("\x00\xff\x10 bytes", 9);
    user.url = "/videos/clip.mp4"; // never stored
    VideoItem preset = entry("{7c9e6679-7425-40de-944b-e07fc1f90ae7}", "Racing at Dusk", 800000000);
    preset.isFavorite = true;
    preset.presetFilename = "Car 4k wallpaper.mp4";

    // Keys come in a fixed order: id, name, addedDate, lastPlayed, isFavorite, then bookmark or
    // presetFilename. Absent optionals are omitted rather than written as null, and a whole-number
    // date such as 800000000 prints with no fraction.
    EXPECT_EQ(encodeStoredLibrary({user, preset}),
              QByteArray(R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"clip","addedDate":800000000.25,)"
                         R"("lastPlayed":800000100.5,"isFavorite":false,"bookmark":"AP8QIGJ5dGVz"},)"
                         R"({"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","name":"Racing at Dusk",)"
                         R"("addedDate":800000000,"isFavorite":true,"presetFilename":"Car 4k wallpaper.mp4"}])"));
    EXPECT_EQ(encodeStoredLibrary({}), QByteArray("[]"));
}

TEST(StoredLibrary, DecodesWhatItEncodes)
{
    // The name needs every kind of escape: a quote, a backslash, a tab, a raw control byte,
    // non-ASCII letters, a character outside the Basic Multilingual Plane with its selector, and a
    // slash.
    VideoItem user = entry("{0f8fad5b-d9cb-469f-a165-70867728950e}",
                           QString::fromUtf8("Quote \" back\\slash\ttab\x01 \u00e9t\u00e9 \U0001F441\uFE0F / end"),
                           -12.125);
    // One third has no short decimal form, so this date must round-trip exactly rather than to a
    // fixed number of places.
    user.lastPlayed = Date::fromReferenceSeconds(1.0 / 3.0);
    // A long bookmark made entirely of non-ASCII bytes.
    user.bookmark = QByteArray(300, '\xfe');
    VideoItem preset = entry("{7c9e6679-7425-40de-944b-e07fc1f90ae7}", "Anime Gaze", 8e9 + 0.001);
    preset.presetFilename = QString::fromUtf8("Anime Red Eye\U0001F441\uFE0F | #eye.mp4");

    const QByteArray bytes = encodeStoredLibrary({user, preset});
    EXPECT_FALSE(QJsonDocument::fromJson(bytes).isNull()) << "valid JSON for any reader";
    const auto decoded = decodeStoredLibrary(bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2);
    for (int i = 0; i < 2; ++i) {
        const VideoItem& original = i == 0 ? user : preset;
        const VideoItem& read = (*decoded)[i];
        EXPECT_EQ(read.id, original.id);
        EXPECT_EQ(read.name, original.name);
        EXPECT_EQ(read.addedDate, original.addedDate);
        EXPECT_EQ(read.lastPlayed, original.lastPlayed);
        EXPECT_EQ(read.isFavorite, original.isFavorite);
        EXPECT_EQ(read.presetFilename, original.presetFilename);
        EXPECT_EQ(read.bookmark, original.bookmark);
        // url is not part of the stored form, so it always reads back as nullopt, even though the
        // source items for this test never set it.
        EXPECT_EQ(read.url, std::nullopt);
    }
}

TEST(StoredLibrary, ReadsAnyKeyOrderIgnoresOtherKeysAndTakesNullAsAbsent)
{
    // Keys come in shuffled order, with an unknown key, a null for each optional, a lowercase id
    // and a url key. Nulls count as absent and the url key is ignored.
    const auto decoded = decodeStoredLibrary(
        R"([{"isFavorite":true,"extra":[1,2],"addedDate":5,"name":"n","lastPlayed":null,"bookmark":null,)"
        R"("presetFilename":null,"id":"0f8fad5b-d9cb-469f-a165-70867728950e","url":"/ignored.mp4"}])");
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 1);
    const VideoItem& item = decoded->front();
    EXPECT_EQ(item.id, QUuid::fromString(QLatin1String("0F8FAD5B-D9CB-469F-A165-70867728950E")));
    EXPECT_TRUE(item.isFavorite);
    EXPECT_EQ(item.addedDate, Date::fromReferenceSeconds(5));
    EXPECT_EQ(item.lastPlayed, std::nullopt);
    EXPECT_EQ(item.presetFilename, std::nullopt);
    EXPECT_EQ(item.bookmark, std::nullopt);
    EXPECT_EQ(item.url, std::nullopt);
}

TEST(StoredLibrary, OneBadEntryMakesTheWholeListUnreadable)
{
    const QByteArray good = R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1,"isFavorite":false})";
    // Each entry fails on its own: a missing required key, an id that is not a UUID, a field of
    // the wrong type, bookmark text that cannot be decoded, or an element that is not an object.
    const QByteArray bad[] = {
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1})",                     // no isFavorite
        R"({"name":"a","addedDate":1,"isFavorite":false})",                                              // no id
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","addedDate":1,"isFavorite":false})",             // no name
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","isFavorite":false})",                // no date
        R"({"id":"not-a-uuid","name":"a","addedDate":1,"isFavorite":false})",
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":7,"addedDate":1,"isFavorite":false})",
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":"1","isFavorite":false})",
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1,"isFavorite":0})",
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1,"isFavorite":false,"lastPlayed":"x"})",
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1,"isFavorite":false,"presetFilename":1})",
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1,"isFavorite":false,"bookmark":"**"})",
        R"("just a string")",
        R"([])",
    };
    // The good entry must read alone, so every failure below comes from the appended entry.
    ASSERT_TRUE(decodeStoredLibrary("[" + good + "]"));
    for (const QByteArray& entry : bad)
        EXPECT_EQ(decodeStoredLibrary("[" + good + "," + entry + "]"), std::nullopt) << entry.constData();

    // Top-level values that are not an array, and input that is not JSON at all, also give
    // nullopt.
    for (const QByteArray& whole : {QByteArray("{}"), QByteArray(""), QByteArray("[{]"), QByteArray("\"x\"")})
        EXPECT_EQ(decodeStoredLibrary(whole), std::nullopt) << whole.constData();
}

TEST(CompactJsonWriter, KeepsKeyOrderAndWritesNumbersAsQtDoes)
{
    // Keys are written in call order, z before a, so the writer must not sort them the way
    // QJsonObject does.
    CompactJsonWriter writer;
    writer.beginObject();
    writer.key(QLatin1StringView("z"));
    writer.value(1.5);
    writer.key(QLatin1StringView("a"));
    writer.beginArray();
    // Integers must print without a fraction, very large integers in full digits, and 1e-7 as
    // 1e-07, as the expected text below shows.
    for (double d : {0.0, -3.0, 9007199254740992.0, 9007199254740994.0, 1e-7, 726000000.123456, 0.1})
        writer.value(d);
    writer.beginArray();
    writer.endArray();
    writer.value(true);
    writer.endArray();
    writer.key(QLatin1StringView("m"));
    writer.beginObject();
    writer.endObject();
    writer.endObject();

    const QByteArray bytes = writer.take();
    // Only the ends are compared, which leaves the fourth number unpinned as text; reading it back
    // below checks it instead.
    EXPECT_TRUE(bytes.startsWith(R"({"z":1.5,"a":[0,-3,9007199254740992,)")) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith(R"(,1e-07,726000000.123456,0.1,[],true],"m":{}})")) << bytes.constData();

    // The numbers read back exactly.
    const QJsonArray numbers = QJsonDocument::fromJson(bytes).object().value("a").toArray();
    // Index 3 is that unpinned number and index 6 is 0.1, and both must parse to the exact doubles
    // written.
    EXPECT_EQ(numbers[3].toDouble(), 9007199254740994.0);
    EXPECT_EQ(numbers[6].toDouble(), 0.1);
}

TEST(CompactJsonWriter, EscapesStringsLikeQt)
{
    const QString texts[] = {
        QString::fromUtf8("plain"),
        QString::fromUtf8("\"quoted\" and \\ back"),
        QString::fromUtf8("controls \b\f\n\r\t\x01\x1f end"),
        QString::fromUtf8("unicode \u00d7 \u2014 \U0001F441\uFE0F / slash"),
        QString(),
    };
    for (const QString& text : texts) {
        CompactJsonWriter writer;
        writer.beginArray();
        writer.value(text);
        writer.endArray();
        // Qt's own compact output is the reference, so any difference in escaping, the empty
        // string included, fails here.
        EXPECT_EQ(writer.bytes(), QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)) << text.toStdString();
    }
}
