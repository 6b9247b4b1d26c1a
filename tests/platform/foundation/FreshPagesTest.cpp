/*
 * Checks that populatePages leaves memory unchanged. It runs over a buffer of just over 3 MiB,
 * filled with a position-dependent pattern, from several starting offsets and for a tiny range.
 */
#include "platform/foundation/FreshPages.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace dp;

TEST(FreshPages, PopulatingLeavesWhatTheMemoryHoldsAsItIs)
{
    QByteArray bytes(3 * 1024 * 1024 + 123, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31 + i / 4096);
    const QByteArray copy(bytes.constData(), bytes.size());
    for (const qsizetype offset : {qsizetype(0), qsizetype(1), qsizetype(4095), qsizetype(70000)})
        populatePages(bytes.data() + offset, bytes.size() - offset);
    populatePages(bytes.data(), 10); // too small to be worth it
    EXPECT_EQ(bytes, copy);
}
