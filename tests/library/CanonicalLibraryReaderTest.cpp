/*
 * Compares readCanonicalStoredLibrary, a reader for the exact bytes encodeStoredLibrary writes,
 * against decodeStoredLibrary, the general JSON reader. Lists that went through the writer must
 * read identically through both readers and must equal the input. Other valid forms may be
 * declined by the canonical reader, but if it accepts them it must agree with the general one.
 * Malformed inputs must be rejected by both. Results are compared as a text of every stored field,
 * so optionals and byte arrays show up readably in failure messages.
 */
#include "library/CanonicalLibraryReader.h"
#include "library/StoredLibrary.h"

#include <gtest/gtest.h>

using namespace dp;

namespace {

// Every stored field, for comparing what two readers made of the same bytes.
std::string describe(const std::optional<QList<VideoItem>>& items)
{
    // A failed read becomes a fixed word, which differs from any list's text, including the empty
    // list, whose text is empty.
    if (!items)
        return "unreadable";
    std::string text;
    for (const VideoItem& item : *items) {
        // Absent optionals print as '-', and the bookmark is printed as hex so that zero and high
        // bytes stay visible. Dates go through std::to_string, which keeps six decimals, so dates
        // are compared to the microsecond rather than bit for bit.
        text += item.id.toString().toStdString() + "|" + item.name.toStdString() + "|"
                + std::to_string(item.addedDate.referenceSeconds()) + "|"
                + (item.lastPlayed ? std::to_string(item.lastPlayed->referenceSeconds()) : "-") + "|"
                + (item.isFavorite ? "fav" : "no") + "|" + item.presetFilename.value_or("-").toStdString() + "|"
                + (item.bookmark ? item.bookmark->toHex().toStdString() : "-") + ";";
    }
    return text;
}

// Leading white space is valid JSON the canonical reader never takes, so this is what the general reader makes.
std::optional<QList<VideoItem>> generalReading(const QByteArray& bytes)
{
    return decodeStoredLibrary(" " + bytes);
}

VideoItem item(const QString& name)
{
    VideoItem entry;
    entry.id = QUuid::createUuid();
    entry.name = name;
    // A date with a fractional part, so every round trip exercises decimals. Each call makes a
    // fresh random id.
    entry.addedDate = Date::fromReferenceSeconds(726000000.123456);
    return entry;
}

} // namespace

TEST(CanonicalLibraryReader, ReadsEverythingTheLibraryWritesAsTheGeneralReaderDoes)
{
    // The name mixes non-ASCII letters with a character outside the Basic Multilingual Plane and
    // its variation selector, so multi-byte UTF-8 must pass through the canonical reader
    // unchanged.
    VideoItem full = item(QString::fromUtf8("Caf\u00e9 \U0001F441\uFE0F \u2014 clip"));
    // A small negative value checks that the sign and a small fraction survive both readers.
    full.lastPlayed = Date::fromReferenceSeconds(-5.5e-3);
    full.isFavorite = true;
    full.presetFilename = QString::fromUtf8("Anime Red Eye\U0001F441\uFE0F | #eye.mp4");
    // The bookmark includes zero and 0xff bytes, which must come back intact from the stored text.
    full.bookmark = QByteArray("\x00\x01\xfe\xff", 4);
    VideoItem wholeSeconds = item("plain");
    wholeSeconds.addedDate = Date::fromReferenceSeconds(800000000);
    VideoItem emptyBookmark = item("");
    // An empty bookmark that is present differs from an absent one; describe prints it as empty
    // hex, not as '-'.
    emptyBookmark.bookmark = QByteArray();
    VideoItem huge = item("far future");
    // A very large magnitude must be readable too.
    huge.addedDate = Date::fromReferenceSeconds(1.5e300);

    // The cases are the empty list, one full entry, several entries with sparse fields, and the
    // same entry twice with a repeated id.
    const QList<QList<VideoItem>> lists = {{}, {full}, {wholeSeconds, emptyBookmark, huge}, {full, full}};
    for (const QList<VideoItem>& list : lists) {
        const QByteArray bytes = encodeStoredLibrary(list);
        const auto canonical = readCanonicalStoredLibrary(bytes);
        // The canonical reader must accept every output of the writer; the message shows the bytes
        // it declined.
        ASSERT_TRUE(canonical) << bytes.constData();
        EXPECT_EQ(describe(canonical), describe(generalReading(bytes))) << bytes.constData();
        // Comparing with the input as well catches a fault that both readers share.
        EXPECT_EQ(describe(canonical), describe(list));
    }
}

TEST(CanonicalLibraryReader, LeavesOtherFormsToTheGeneralReader)
{
    // The id is in uppercase, the form the writer produces; one case below uses a lowercase id
    // instead.
    const QByteArray id = R"("id":"0F8FAD5B-D9CB-469F-A165-70867728950E")";
    const QByteArray cases[] = {
        "[ ]",
        "[{" + id + R"(, "name":"a","addedDate":1,"isFavorite":false}])",
        R"([{"name":"a",)" + id + R"(,"addedDate":1,"isFavorite":false}])",
        "[{" + id + R"(,"name":"a","addedDate":1,"isFavorite":false,"extra":{"x":[1]}}])",
        "[{" + id + R"(,"name":"say \"hi\"","addedDate":1,"isFavorite":false}])",
        "[{" + id + R"(,"name":"\u00e9","addedDate":1,"isFavorite":false}])",
        "[{" + id + R"(,"name":"a","addedDate":1,"lastPlayed":null,"isFavorite":false}])",
        "[{" + id + R"(,"name":"a","addedDate":1e3,"isFavorite":false,"bookmark":"AAE="}])",
        "[{" + id + R"(,"name":"a","addedDate":-0.5E-2,"isFavorite":true,"presetFilename":"p.mp4"}])",
        R"([{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","name":"a","addedDate":1,"isFavorite":false}])",
        R"([{"id":"00000000-0000-0000-0000-000000000000","name":"a","addedDate":1,"isFavorite":false}])",
        "[{" + id + R"(,"name":"a","addedDate":1,"isFavorite":false}]  )",
        // The general reader is lenient here; the canonical one leaves them to it.
        "[{" + id + R"(,"name":"a","addedDate":1.,"isFavorite":false}])",
        "[{" + id + R"(,"name":"a","addedDate":.5,"isFavorite":false}])",
        "[{" + id + R"(,"name":"new)" + QByteArray("\n") + R"(line","addedDate":1,"isFavorite":false}])",
    };
    for (const QByteArray& bytes : cases) {
        const auto canonical = readCanonicalStoredLibrary(bytes);
        const auto general = decodeStoredLibrary(bytes);
        // This guards the premise that each case is a form the general reader takes.
        ASSERT_TRUE(general) << "valid stored form: " << bytes.constData();
        // Declining a form is allowed; only an accepted reading must match the general one.
        if (canonical) {
            EXPECT_EQ(describe(canonical), describe(general)) << bytes.constData();
        }
    }
}

TEST(CanonicalLibraryReader, NeverAcceptsWhatTheGeneralReaderRejects)
{
    const QByteArray good = R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1,"isFavorite":false})";
    // The cases cover truncation, a trailing comma or trailing bytes, a second array, a missing
    // brace, a leading zero, incomplete and out-of-range exponents, a plus sign, a misspelled
    // literal and a non-hex id digit. They also cover invalid UTF-8, bookmark text that cannot be
    // decoded or has the wrong type, a missing isFavorite, empty input and a lone bracket.
    const QByteArray cases[] = {
        "[" + good,
        "[" + good + ",]",
        "[" + good + "]x",
        "[" + good + "][]",
        "[" + good.left(good.size() - 1) + "]",
        QByteArray("[") + R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":01,"isFavorite":false}])",
        QByteArray("[") + R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1e,"isFavorite":false}])",
        QByteArray("[") + R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":-,"isFavorite":false}])",
        QByteArray("[") + R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1e999,"isFavorite":false}])",
        QByteArray("[") + R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":+1,"isFavorite":false}])",
        QByteArray("[") + R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1,"isFavorite":fals}])",
        QByteArray("[") + R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950G","name":"a","addedDate":1,"isFavorite":false}])",
        QByteArray("[") + R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a)" + QByteArray("\xff\xfe")
            + R"(","addedDate":1,"isFavorite":false}])",
        QByteArray("[") + R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1,"isFavorite":false,"bookmark":"A*=="}])",
        QByteArray("[") + R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1,"isFavorite":false,"bookmark":1}])",
        QByteArray("[") + R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1}])",
        "",
        "[",
    };
    for (const QByteArray& bytes : cases) {
        // Both readers are checked, so each case is known to be invalid rather than merely outside
        // the canonical form.
        EXPECT_EQ(readCanonicalStoredLibrary(bytes), std::nullopt) << bytes.constData();
        EXPECT_EQ(decodeStoredLibrary(bytes), std::nullopt) << bytes.constData();
    }
}
