/*
 * Checks base64::encode, append and decode against Qt's own Base64 functions: encoding must match
 * byte for byte for every length below 100 and every byte value, and decoding must accept and
 * refuse exactly what Qt's strict decoding accepts and refuses, over listed edge cases and random
 * strings.
 */
#include "platform/foundation/Base64.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace dp;

namespace {

std::optional<QByteArray> qtDecode(const QByteArray& text)
{
    // AbortOnBase64DecodingErrors makes Qt refuse bad input rather than skip it; its refusal
    // becomes nullopt, the form base64::decode gives.
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return result.decoded;
}

QByteArray randomBytes(QRandomGenerator& random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

} // namespace

TEST(Base64, EncodesAsQtAndDecodesBackForEveryLengthAndByte)
{
    // Fixed seeds keep the random inputs the same from run to run.
    QRandomGenerator random(7);
    for (qsizetype size = 0; size < 100; ++size) {
        const QByteArray bytes = randomBytes(random, size);
        const QByteArray encoded = base64::encode(bytes);
        ASSERT_EQ(encoded, bytes.toBase64()) << size;
        QByteArray appended("prefix");
        base64::append(appended, bytes);
        EXPECT_EQ(appended, "prefix" + bytes.toBase64()) << size;
        EXPECT_EQ(base64::decode(encoded), bytes) << size;
    }
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(static_cast<char>(i));
    EXPECT_EQ(base64::encode(everyByte), everyByte.toBase64());
    EXPECT_EQ(base64::decode(everyByte.toBase64()), everyByte);
}

TEST(Base64, AcceptsAndRejectsWhatQtAcceptsAndRejects)
{
    const QByteArray cases[] = {
        "",         "QQ",        "QQ=",      "QQ==",     "QUE=",     "QUJD",     "QR==",     "QUF=",
        "Q===",     "====",      "QQ=A",     "AB=C",     "QUJD\n",   " QUJD",    "QU JD",    "-_==",
        "QUJDRA",   "QUJDRA==",  "QUJD====", "QUJDR===", "QUJ\x80",  "QUJD\xff", "QUJD=",    "QU=D",
        "QUJDREVG", "=QUJ",      "QUJDRE=G", "Q",        "QUJDR",
    };
    for (const QByteArray& text : cases)
        EXPECT_EQ(base64::decode(text), qtDecode(text)) << text.toHex().constData();

    // Strings of digits, padding signs and other characters, mostly of whole groups.
    QRandomGenerator random(11);
    const QByteArray characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const QByteArray others = "=====-_ \n.\x80\xff";
    for (int i = 0; i < 5000; ++i) {
        // One size in four is any length up to 12; the rest are whole groups of 4, 8 or 12
        // characters.
        const qsizetype size = random.bounded(4) == 0 ? random.bounded(13) : random.bounded(1, 4) * 4;
        QByteArray text;
        for (qsizetype j = 0; j < size; ++j) {
            // Each character is an odd one with chance 1 in twice the size, and each of the last
            // two also with chance 1 in 3, so padding mostly lands where it may and sometimes
            // where it may not.
            const bool other = random.bounded(size * 2) == 0 || (j >= size - 2 && random.bounded(3) == 0);
            text.append(other ? others[random.bounded(others.size())] : characters[random.bounded(64)]);
        }
        ASSERT_EQ(base64::decode(text), qtDecode(text)) << text.toHex().constData();
    }
}
