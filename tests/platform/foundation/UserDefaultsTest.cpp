/*
 * Tests the key-value settings store against its contract: typed reads that give nothing on a type
 * mismatch, byte data stored as an object holding a base64 "data" string, and a file that is
 * rewritten as the compact JSON document of all values after each real change. FileUserDefaults is
 * built on a path, a log callback and, optionally, an executor for the writes and a custom write
 * function. Each test checks the file's inode or bytes to show whether a write happened. A file
 * that cannot be read is moved aside and logged once, never overwritten, and a file counts as
 * readable exactly when QJsonDocument parses it as an object.
 */
#include "platform/foundation/FileUserDefaults.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/RecordingLog.h"
#include "platform/foundation/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace dp;

TEST(UserDefaults, TypedReadsGiveNothingForAbsentOrWronglyTypedValues)
{
    // Byte values are objects with a single "data" key holding base64; "badData" holds text that
    // is not base64, so the two data reads below differ only in decoding.
    MemoryUserDefaults defaults(QJsonObject{{"flag", true},
                                            {"number", 2.5},
                                            {"whole", 45},
                                            {"text", "7"},
                                            {"data", QJsonObject{{"data", "aGVsbG8="}}},
                                            {"badData", QJsonObject{{"data", "***"}}}});
    EXPECT_EQ(defaults.boolValue("flag"), true);
    // No coercion between JSON types: a number is not a bool, and 2.5 is not an integer, though 45
    // is.
    EXPECT_EQ(defaults.boolValue("number"), std::nullopt);
    EXPECT_EQ(defaults.doubleValue("number"), 2.5);
    EXPECT_EQ(defaults.doubleValue("text"), std::nullopt);
    EXPECT_EQ(defaults.integerValue("number"), std::nullopt);
    EXPECT_EQ(defaults.integerValue("whole"), 45);
    EXPECT_EQ(defaults.stringValue("text"), QString("7"));
    EXPECT_EQ(defaults.stringValue("missing"), std::nullopt);
    EXPECT_EQ(defaults.dataValue("data"), QByteArray("hello"));
    // Text that does not decode as base64 gives nothing rather than partly decoded bytes.
    EXPECT_EQ(defaults.dataValue("badData"), std::nullopt);
    // A plain string is not byte data, even though it reads as a string.
    EXPECT_EQ(defaults.dataValue("text"), std::nullopt);
}

TEST(FileUserDefaults, EverySetIsWrittenThroughAndReadBackByTheNextStart)
{
    QTemporaryDir dir;
    // The folder in the path does not exist yet, so the first set must create it.
    const QString path = dir.path() + "/Driftpane/defaults.json";
    RecordingLog log;
    {
        FileUserDefaults defaults(path, [&](const QString& line) { log.write(line); });
        defaults.setDouble("wallpaperVolume", 0.25);
        defaults.setBool("isMuted", false);
        defaults.setString("videoFitMode", "Stretch");
        defaults.setData("blob", QByteArray("\x00\x01\xff", 3));
        defaults.setInteger("scheduleEndHour", 45);
        // Removing a key is a change like any set, and the file checked below no longer holds it.
        defaults.remove("scheduleEndHour");
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file is written in QJsonDocument's compact form, which has no line breaks.
    EXPECT_FALSE(bytes.contains('\n')) << "compact output";
    const QJsonObject stored = QJsonDocument::fromJson(bytes).object();
    // The three bytes 00 01 ff are stored as the base64 string "AAH/" under "data".
    EXPECT_EQ(stored.value("blob").toObject().value("data").toString(), QString("AAH/"));
    EXPECT_FALSE(stored.contains("scheduleEndHour"));

    FileUserDefaults reread(path, [&](const QString& line) { log.write(line); });
    EXPECT_EQ(reread.doubleValue("wallpaperVolume"), 0.25);
    EXPECT_EQ(reread.boolValue("isMuted"), false);
    EXPECT_EQ(reread.stringValue("videoFitMode"), QString("Stretch"));
    EXPECT_EQ(reread.dataValue("blob"), QByteArray("\x00\x01\xff", 3));
    // A successful write logs nothing.
    EXPECT_TRUE(log.lines().isEmpty());
}

// Every write replaces the file with a new one, so an unchanged inode means the file was not written.
static ino_t inodeOf(const QString& path)
{
    // The struct is zeroed, and a failed stat gives 0, so a missing file reads as inode 0; the
    // tests assert a real inode is never 0.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST(FileUserDefaults, ChangesThatChangeNothingLeaveTheFileAsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Driftpane/defaults.json";
    RecordingLog log;
    {
        FileUserDefaults defaults(path, [&](const QString& line) { log.write(line); });
        // Removing a key that was never set changes nothing, so no file is created at all.
        defaults.remove("neverSet");
        EXPECT_FALSE(QFile::exists(path));
        defaults.setBool("isMuted", true);
        const ino_t written = inodeOf(path);
        ASSERT_NE(written, 0u);
        defaults.remove("neverSet");
        // Setting the value the store already holds is not a change either, so the inode stays the
        // same.
        defaults.setBool("isMuted", true);
        EXPECT_EQ(inodeOf(path), written);
        defaults.setBool("isMuted", false);
        EXPECT_NE(inodeOf(path), written);
    }
    const ino_t before = inodeOf(path);
    // Values loaded from the file compare equal to the same values set again, so a fresh instance
    // writes nothing for them.
    FileUserDefaults reread(path, [&](const QString& line) { log.write(line); });
    reread.remove("neverSet");
    reread.setBool("isMuted", false);
    EXPECT_EQ(inodeOf(path), before);
    EXPECT_EQ(reread.boolValue("isMuted"), false);
    reread.remove("isMuted");
    // A third instance shows that the removal reached the file.
    FileUserDefaults third(path, [&](const QString& line) { log.write(line); });
    EXPECT_FALSE(third.contains("isMuted"));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(FileUserDefaults, AnUnreadableFileIsMovedAsideAndNeverOverwritten)
{
    const QByteArray broken = "{\"wallpaperVolume\": 0.3, oops";
    // A malformed document, a top-level array and an empty file are each unreadable as a settings
    // object.
    for (const QByteArray& contents : {broken, QByteArray("[1, 2]"), QByteArray("")}) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/defaults.json";
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        RecordingLog log;
        FileUserDefaults defaults(path, [&](const QString& line) { log.write(line); });
        EXPECT_FALSE(defaults.contains("wallpaperVolume"));
        // The moved-aside name is the original path plus ".unreadable-" and a suffix.
        ASSERT_FALSE(defaults.movedAsidePath().isEmpty()) << contents.constData();
        EXPECT_TRUE(defaults.movedAsidePath().startsWith(path + ".unreadable-"));
        // The new write goes to the original path; the aside file must still hold the old bytes,
        // and exactly one log line reports the move.
        defaults.setDouble("wallpaperVolume", 0.9);

        QFile aside(defaults.movedAsidePath());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), contents);
        EXPECT_EQ(log.lines().size(), 1);
    }
}

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A missing file gives empty bytes, so a comparison with any document fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray compactDocument(const QJsonObject& object)
{
    // Compact output, the form the store must write byte for byte.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// Older and newer builds read each other's files: the file stays exactly what QJsonDocument writes for the object,
// whichever values change and whatever the file held before.
TEST(FileUserDefaults, TheFileIsTheCompactDocumentOfTheValuesAfterEveryChange)
{
    // The starting file is indented and holds escapes, exponents and nested values, so the first
    // change shows the whole file is rewritten in QJsonDocument's form rather than patched.
    QTemporaryDir dir;
    const QString path = dir.path() + "/defaults.json";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\n  \"zeta\": [1, 2.50, {\"b\": null, \"a\": \"\\u00e9\"}],\n  \"alpha\": {\"data\": \"AAH/\"},\n"
                   "  \"big\": 1e300, \"neg\": -0.125, \"slash\": \"a\\/b\"\n}\n");
    }
    RecordingLog log;
    FileUserDefaults defaults(path, [&](const QString& line) { log.write(line); });
    // 100000 bytes of a fixed pattern, large enough to give a long base64 string.
    QByteArray large(100000, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 + i / 256);

    // The changes cover Unicode and control characters, an integer past 2 to the 53rd, empty data,
    // objects that only look like data, a repeated identical set, removing a missing key and an
    // empty key; each must leave the file equal to the compact document.
    const std::vector<std::function<void()>> changes = {
        [&] { defaults.setBool("middle", true); },
        [&] { defaults.setData("alpha", large); },
        [&] { defaults.setString("Grüße 🎞", "line\nbreak \"quoted\" \\ tab\t \x01 é 🎞"); },
        [&] { defaults.setDouble("aa", 0.1); },
        [&] { defaults.setInteger("whole", 9007199254740993); },
        [&] { defaults.setData("empty", QByteArray()); },
        [&] { defaults.setValue("dataLike", QJsonObject{{"data", "not \"base64\""}}); },
        [&] { defaults.setValue("twoKeys", QJsonObject{{"data", "AAH/"}, {"more", 1}}); },
        [&] { defaults.setValue("list", QJsonArray{QJsonValue(), "x", QJsonObject{}}); },
        [&] { defaults.setData("alpha", QByteArray("\x00\x01\xff", 3)); },
        [&] { defaults.setData("alpha", QByteArray("\x00\x01\xff", 3)); },
        [&] { defaults.remove("zeta"); },
        [&] { defaults.setValue("a\"key", QJsonValue()); },
        [&] { defaults.setData("", large.left(4097)); },
        [&] { defaults.remove("missing"); },
        [&] { defaults.setDouble("middle", -1.5e-7); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        ASSERT_EQ(fileBytes(path), compactDocument(defaults.values())) << "after change " << i;
    }
    FileUserDefaults reread(path, [&](const QString& line) { log.write(line); });
    EXPECT_EQ(reread.values(), defaults.values());
    // The empty key holds data like any other key, read back after the restart.
    EXPECT_EQ(reread.dataValue(""), large.left(4097));
    EXPECT_EQ(reread.dataValue("alpha"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(reread.dataValue("empty"), QByteArray());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(FileUserDefaults, WithAWriterASetReturnsFirstAndTheLatestValuesReachTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Driftpane/defaults.json";
    ManualExecutor writer;
    RecordingLog log;
    {
        // With an executor, sets only queue the write, and the executor's tasks perform it.
        FileUserDefaults defaults(path, [&](const QString& line) { log.write(line); }, &writer);
        defaults.setDouble("wallpaperVolume", 0.25);
        EXPECT_FALSE(QFile::exists(path)) << "written by the writer, not before the set returns";
        EXPECT_EQ(defaults.doubleValue("wallpaperVolume"), 0.25);
        writer.runAll();
        EXPECT_EQ(fileBytes(path), compactDocument(defaults.values()));

        defaults.setData("blob", QByteArray("one"));
        defaults.setData("blob", QByteArray("two"));
        defaults.setBool("isMuted", true);
        const ino_t before = inodeOf(path);
        // Three sets before the writer runs end in a single task that writes the latest values.
        EXPECT_EQ(writer.runAll(), 1);
        EXPECT_NE(inodeOf(path), before);
        EXPECT_EQ(fileBytes(path), compactDocument(defaults.values()));

        defaults.setBool("isMuted", false);
        defaults.remove("wallpaperVolume");
        // flush writes the pending values at once, without waiting for the writer.
        defaults.flush();
        EXPECT_EQ(fileBytes(path), compactDocument(defaults.values()));

        defaults.setString("videoFitMode", "Stretch");
    } // never run by the writer: written by the destruction
    FileUserDefaults reread(path, [&](const QString& line) { log.write(line); });
    // Only the destruction wrote the last string, and the blob holds its last setData value.
    EXPECT_EQ(reread.values(), QJsonObject({{"blob", QJsonObject{{"data", "dHdv"}}},
                                            {"isMuted", false},
                                            {"videoFitMode", "Stretch"}}));
    // Running whatever is left queued after the store is gone must log nothing.
    writer.runAll();
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(FileUserDefaults, ChangesMadeWhileTheFileIsWrittenLeaveThatWriteAsItWasAndTheLatestFollowsIt)
{
    ManualExecutor writer;
    QByteArrayList written;
    std::function<void()> during;
    RecordingLog log;
    // The custom write function gets the path and the file contents in pieces and returns an error
    // text, or nothing on success; the path is never touched here.
    FileUserDefaults defaults(
        "/unused/defaults.json", [&](const QString& line) { log.write(line); }, &writer,
        [&](const QString&, const QByteArrayList& pieces) -> std::optional<QString> {
            const QByteArray contents = pieces.join();
            // std::exchange empties `during`, so the changes run inside the first write only.
            if (during)
                std::exchange(during, {})();
            // The pieces given to a write must not change while later sets run.
            EXPECT_EQ(pieces.join(), contents) << "the contents being written stay as they were given";
            written.append(contents);
            return std::nullopt;
        });
    const QByteArray large(50000, 'a');
    defaults.setData("library", large);
    defaults.setBool("isMuted", true);
    const QByteArray first = compactDocument(defaults.values());
    during = [&] {
        for (char c : {'b', 'c', 'd'})
            defaults.setData("library", QByteArray(50000, c));
        defaults.setDouble("wallpaperVolume", 0.5);
        defaults.setData("library", QByteArray(50000, 'e'));
    };
    writer.runAll();
    // Five changes during the first write lead to exactly one further write, holding the latest
    // values.
    EXPECT_EQ(written, QByteArrayList({first, compactDocument(defaults.values())}));
    EXPECT_EQ(defaults.dataValue("library"), QByteArray(50000, 'e'));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(FileUserDefaults, AFailedWriteIsMadeAgainByTheNextChangeEvenOfNothing)
{
    QTemporaryDir dir;
    const QString blocker = dir.path() + "/Driftpane";
    const QString path = blocker + "/defaults.json";
    {
        QFile file(blocker);
        // A plain file where the folder should be makes creating the folder fail.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // a file where the folder should be
    }
    RecordingLog log;
    FileUserDefaults defaults(path, [&](const QString& line) { log.write(line); });
    defaults.setBool("isMuted", true);
    // The failure is logged once with the path.
    EXPECT_EQ(log.lines(), QStringList{"Driftpane: could not create the folder of " + path});
    EXPECT_EQ(defaults.boolValue("isMuted"), true) << "the value stays in this run";

    ASSERT_TRUE(QFile::remove(blocker));
    // A change of nothing still writes, because the previous write failed; no second log line
    // follows.
    defaults.remove("neverSet");
    EXPECT_EQ(fileBytes(path), compactDocument(QJsonObject{{"isMuted", true}}));
    EXPECT_EQ(log.lines().size(), 1);
}

TEST(FileUserDefaults, ADataValueSetAgainUnchangedIsNotWrittenHoweverItWasStored)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/defaults.json";
    const QByteArray first(5000, 'x'), second = QByteArray(4999, 'x') + 'y';
    RecordingLog log;
    const auto logLine = [&](const QString& line) { log.write(line); };
    {
        FileUserDefaults defaults(path, logLine);
        defaults.setData("blob", first);
        const ino_t written = inodeOf(path);
        defaults.setData("blob", first);
        // Setting the data object directly with the same bytes counts as the same value as
        // setData.
        defaults.setValue("blob", UserDefaults::dataObject(first));
        EXPECT_EQ(inodeOf(path), written);
        EXPECT_TRUE(defaults.contains("blob"));
        EXPECT_EQ(defaults.value("blob"), UserDefaults::dataObject(first));
        EXPECT_EQ(defaults.dataValue("blob"), first);
        // Alternating between two values that differ only in the last byte writes every time.
        for (const QByteArray& bytes : {second, first, second}) {
            const ino_t before = inodeOf(path);
            defaults.setData("blob", bytes);
            EXPECT_NE(inodeOf(path), before);
            EXPECT_EQ(defaults.dataValue("blob"), bytes);
        }
    }
    FileUserDefaults reread(path, logLine);
    const ino_t before = inodeOf(path);
    // The 4999 x's plus y read back from the file equal the same bytes set again.
    reread.setData("blob", second);
    EXPECT_EQ(inodeOf(path), before) << "the value read from the file is the same";
    // A string replaces the data, after which the data read gives nothing.
    reread.setValue("blob", "text");
    EXPECT_EQ(reread.dataValue("blob"), std::nullopt);
    reread.setData("blob", first);
    reread.remove("blob");
    EXPECT_FALSE(reread.contains("blob"));
    // Removing the last key leaves the empty compact object.
    EXPECT_EQ(fileBytes(path), "{}");
    EXPECT_TRUE(log.lines().isEmpty());
}

namespace {

// What FileUserDefaults made of `contents`, against what QJsonDocument makes of them: nothing for a file it moved
// aside.
std::optional<QJsonObject> readThrough(const QString& path, const QByteArray& contents)
{
    {
        // Truncate, so earlier contents from the same path never remain.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return std::nullopt;
        file.write(contents);
    }
    FileUserDefaults defaults(path, [](const QString&) {});
    // Removing the aside file lets the next call reuse the same folder without leftovers.
    if (!defaults.movedAsidePath().isEmpty()) {
        QFile::remove(defaults.movedAsidePath());
        return std::nullopt;
    }
    return defaults.values();
}

std::optional<QJsonObject> qtReading(const QByteArray& contents)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(contents, &error);
    // Only a document that parses without error and has an object at its top counts as readable.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

TEST(FileUserDefaults, DataValuesAreReadFromTheFileAsTheJsonParserReadsThem)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/defaults.json";
    // The inputs cover nested and listed data objects, whitespace, duplicate keys, escaped keys,
    // braces inside strings, non-base64 and two-key data objects, and several malformed documents.
    const QByteArray files[] = {
        R"({"a":{"data":"AAH/"},"b":1,"lib":{"data":"aGVsbG8gd29ybGQ="}})",
        R"({ "a" : {"data":"AAH/"} , "b":[{"data":"AA=="}],"c":{"x":{"data":"AA=="}}} )",
        R"({"a":{"data":"AAH/"},"a":{"data":"AA=="}})",
        R"({"a\u0062":{"data":"AAH/"},"x":"\"{\"data\":\"AA==\"}"})",
        R"({"ü 🎞":{"data":""},"n":null,"t":true,"s":"}"})",
        R"({"a":{"data":"AA H/"},"b":{"data":"AA==","more":1},"c":{"data":"AA=="} })",
        R"({"a":{"data":"AAH/"}}})",
        R"({"a":{"data":"AAH/"},})",
        R"([{"data":"AAH/"}])",
        R"({"a":{"data":"AAH/"})",
        R"({"a":{"data":"!!"}})",
    };
    for (const QByteArray& contents : files) {
        const std::optional<QJsonObject> expected = qtReading(contents);
        EXPECT_EQ(readThrough(path, contents), expected) << contents.constData();
        if (!expected)
            continue;
        FileUserDefaults defaults(path, [](const QString&) {});
        for (const QString& key : expected->keys()) {
            // MemoryUserDefaults over the parsed object serves as the reference for what each key
            // decodes to.
            const std::optional<QByteArray> data = MemoryUserDefaults(*expected).dataValue(key);
            EXPECT_EQ(defaults.dataValue(key), data) << contents.constData() << " " << key.toStdString();
        }
        // A set after loading must rewrite the file in compact form, whatever layout it was loaded
        // from.
        defaults.setBool("written", true);
        EXPECT_EQ(fileBytes(path), compactDocument(defaults.values())) << contents.constData();
    }
}

// Bytes taken out of a file, put in or changed never make a file the JSON parser refuses readable, nor the other
// way round, nor any value read other than the parser reads it.
TEST(FileUserDefaults, AFileIsReadableExactlyWhenTheJsonParserReadsIt)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/defaults.json";
    const QByteArray original =
        R"({"a":{"data":"AAH/"},"b":[1,{"data":"AA=="}],"c":"x\"y","lib":{"data":"aGVsbG8gd29ybGQ="},"z":{}})";
    const QByteArray inserted = "{}[]\":, \\ax=";
    // A fixed seed makes the 400 mutated files the same in each run.
    QRandomGenerator random(5);
    for (int i = 0; i < 400; ++i) {
        QByteArray contents = original;
        // Each file gets one or two edits: a byte removed, a byte inserted, or a byte replaced,
        // the new bytes taken from characters that matter to JSON.
        for (int edits = random.bounded(1, 3); edits > 0; --edits) {
            const qsizetype at = random.bounded(contents.size());
            switch (random.bounded(3)) {
            case 0:
                contents.remove(at, 1);
                break;
            case 1:
                contents.insert(at, inserted[random.bounded(inserted.size())]);
                break;
            default:
                contents[at] = inserted[random.bounded(inserted.size())];
            }
        }
        ASSERT_EQ(readThrough(path, contents), qtReading(contents)) << contents.constData();
    }
}
