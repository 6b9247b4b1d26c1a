/*
 * Tests the stored JSON forms of dates, UUIDs and bytes, and SeededRandom's shuffle and uuid.
 */
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/SeededRandom.h"
#include "platform/foundation/StoredJson.h"

#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace dp;

TEST(StoredJson, DatesUuidsAndBytesHaveTheirStoredForm)
{
    // A date with microseconds must come back equal after being written as compact text and parsed
    // again.
    const Date date = Date::fromReferenceSeconds(787654321.123456);
    const QByteArray text = json::compact(QJsonObject{{"d", json::fromDate(date)}});
    const auto parsed = json::parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(json::toDate(parsed->toObject().value("d")), date) << "exact round trip";

    const QUuid uuid("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}");
    // UUIDs are stored uppercase without braces. Reading accepts lowercase but refuses braces,
    // 36-character text that isn't a UUID, and values that aren't strings.
    EXPECT_EQ(json::fromUuid(uuid).toString(), QString("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
    EXPECT_EQ(json::toUuid(QString("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d")), uuid);
    EXPECT_EQ(json::toUuid(QString("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}")), std::nullopt);
    EXPECT_EQ(json::toUuid(QString("not a uuid but thirty-six chars long")), std::nullopt);
    EXPECT_EQ(json::toUuid(QJsonValue(3)), std::nullopt);

    // Bytes are stored as base64; text that isn't base64 reads as nullopt.
    EXPECT_EQ(json::fromBytes(QByteArray("\x00\xff", 2)).toString(), QString("AP8="));
    EXPECT_EQ(json::toBytes(QString("AP8=")), QByteArray("\x00\xff", 2));
    EXPECT_EQ(json::toBytes(QString("!!")), std::nullopt);
    // Pins down the moment that reference seconds count from.
    EXPECT_EQ(Date::fromReferenceSeconds(0).toDateTime(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
}

TEST(SeededRandom, ShuffleIsAPermutationAndRepeatsForTheSameSeed)
{
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    // Two generators with the same seed shuffle alike, and sorting the result proves it still
    // holds every element once.
    SeededRandom first(42), second(42);
    first.shuffle(a);
    second.shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // uuid gives a random-version UUID.
    EXPECT_EQ(first.uuid().version(), QUuid::Random);
}
