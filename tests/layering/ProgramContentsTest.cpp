/*
 * Checks that the shipped program binaries define no symbol belonging to a test double. It gathers
 * the class names declared in the test-support headers, builds one word-bounded pattern from them
 * plus any name starting with Fake and a capital letter, and scans the demangled defined symbols
 * that nm lists for each binary. Both the header list and the binary list arrive as bar-joined
 * compile-time strings. Any names it finds are reported as a sorted list, so a failure reads the
 * same on every run.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList split(const char* joined)
{
    // Splitting on the bar and dropping empty pieces means an empty definition or a trailing bar
    // adds no entry.
    return QString::fromUtf8(joined).split('|', Qt::SkipEmptyParts);
}

// The classes declared in the test doubles' headers.
QStringList doubleClasses()
{
    // The multiline option makes ^ and $ hold per line, and the [^;]* tail rejects forward
    // declarations such as `class X;`, so only lines that open a definition count.
    const QRegularExpression declaration(QStringLiteral("^class (\\w+)[^;]*$"), QRegularExpression::MultilineOption);
    QStringList names;
    for (const QString& header : split(DRIFTPANE_TESTING_HEADERS)) {
        QFile file(header);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << header.toStdString();
        for (const QRegularExpressionMatch& match : declaration.globalMatch(QString::fromUtf8(file.readAll())))
            names << match.captured(1);
    }
    return names;
}

// The demangled names of the symbols a binary defines.
QStringList definedSymbols(const QString& binary)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("--demangle"), QStringLiteral("--defined-only"), binary});
    // A timeout of -1 waits without limit; a failure here is only recorded, and the possibly empty
    // output is still returned for the caller's emptiness check to catch.
    EXPECT_TRUE(nm.waitForFinished(-1)) << binary.toStdString();
    EXPECT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    return QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// Fakes, manual clocks and recorders live in libraries that only tests and benchmarks link.
TEST(ProgramContents, TheProgramAndItsMediaModuleCarryNoTestDouble)
{
    const QStringList classes = doubleClasses();
    // Both known doubles must be found first, so a header scan that found nothing fails here
    // instead of building the pattern from no class names.
    ASSERT_TRUE(classes.contains(QStringLiteral("ManualScheduler"))) << classes.join(' ').toStdString();
    ASSERT_TRUE(classes.contains(QStringLiteral("FakeQueuePlayer"))) << classes.join(' ').toStdString();
    const QRegularExpression doubleName(QStringLiteral("\\b(") + classes.join('|') +
                                        QStringLiteral("|Fake[A-Z]\\w*)\\b"));

    for (const QString& binary : split(DRIFTPANE_PROGRAM_BINARIES)) {
        SCOPED_TRACE(binary.toStdString());
        const QStringList symbols = definedSymbols(binary);
        ASSERT_FALSE(symbols.isEmpty());
        QSet<QString> carried;
        for (const QString& symbol : symbols)
            if (const QRegularExpressionMatch match = doubleName.match(symbol); match.hasMatch())
                carried << match.captured(1);
        // A QSet has no stable order, so sorting makes the reported list identical across runs.
        QStringList sorted(carried.begin(), carried.end());
        sorted.sort();
        EXPECT_EQ(sorted, QStringList());
    }
}
