/*
 * Makes test video clips and damaged files on demand and caches them in a shared fixture folder.
 * clipPath() hashes a text description of a ClipSpec into a file name and returns that file when
 * it exists. Otherwise it builds ffmpeg arguments from pictureSource() and videoCodecArguments(),
 * encodes into a private temporary name and renames the result into place. Damaged files are
 * derived from clips or written directly through the same write-then-rename path, so a reader sees
 * either no file or a complete one. readCounter() decodes the stripes that the counter picture
 * draws.
 */
#include "tests/support/VideoClips.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QUuid>
#include <cstdio>
#include <stdexcept>

namespace dp::test {

namespace {

// Number of stripes in a counter picture; both the geq expression and readCounter use it, so frame
// numbers are read modulo 1024 (frame 1024 shows as 0).
constexpr int kCounterBits = 10;

// Every field that changes the produced file goes into this text; a field left out would let two
// different specs share one cached clip.
QString describe(const ClipSpec& spec)
{
    // The leading tag is hashed along with the fields, so changing it gives every clip a new name
    // and no earlier fixture is reused.
    return QStringLiteral("v2|%1|%2|%3x%4|%5|%6|%7|%8|%9|%10|%11|%12|%13")
        .arg(static_cast<int>(spec.picture))
        .arg(spec.colour.name())
        .arg(spec.size.width())
        .arg(spec.size.height())
        .arg(spec.frameRate)
        .arg(spec.seconds)
        .arg(static_cast<int>(spec.codec))
        .arg(spec.container)
        .arg(spec.rotation)
        .arg(spec.keyframeInterval)
        .arg(int(spec.video))
        .arg(int(spec.audio))
        .arg(spec.quality);
}

QString pictureSource(const ClipSpec& spec)
{
    // Size, rate and duration shared by every lavfi source; e.g. the default spec gives
    // "s=160x90:r=30:d=1".
    const QString common = QStringLiteral("s=%1x%2:r=%3:d=%4")
                               .arg(spec.size.width())
                               .arg(spec.size.height())
                               .arg(spec.frameRate)
                               .arg(spec.seconds);
    switch (spec.picture) {
    case ClipSpec::Picture::solid:
        // QColor::name() gives "#rrggbb"; mid(1) drops the '#' so ffmpeg receives 0xrrggbb.
        return QStringLiteral("color=c=0x%1:%2").arg(spec.colour.name().mid(1), common);
    case ClipSpec::Picture::counter:
        // Stripe k = floor(X*10/W) is white (luma 235) when bit k of frame number N is set and
        // black (16) otherwise, least significant bit leftmost; the backslashes escape commas
        // inside the filter graph.
        return QStringLiteral("color=c=black:%1,format=yuv420p,"
                              "geq=lum='if(mod(floor(N/pow(2\\,floor(X*%2/W)))\\,2)\\,235\\,16)':cb=128:cr=128")
            .arg(common)
            .arg(kCounterBits);
    case ClipSpec::Picture::quadrants:
        return QStringLiteral("color=c=blue:%1,drawbox=x=0:y=0:w=iw/2:h=ih/2:c=red:t=fill").arg(common);
    case ClipSpec::Picture::moving:
        return QStringLiteral("testsrc2=%1").arg(common);
    case ClipSpec::Picture::square:
        return QStringLiteral("color=c=black:%1,drawbox=x=(iw-ih/2)/2:y=ih/4:w=ih/2:h=ih/2:c=white:t=fill").arg(common);
    }
    return {};
}

QStringList videoCodecArguments(const ClipSpec& spec)
{
    QStringList arguments;
    switch (spec.codec) {
    case ClipSpec::Codec::h264:
        arguments << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset") << spec.quality
                  << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
        // A low CRF keeps the stripe edges sharp enough for readCounter's black and white
        // thresholds.
        if (spec.picture == ClipSpec::Picture::counter)
            arguments << QStringLiteral("-crf") << QStringLiteral("12");
        break;
    case ClipSpec::Codec::hevc:
        arguments << QStringLiteral("-c:v") << QStringLiteral("libx265") << QStringLiteral("-preset") << spec.quality
                  << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-tag:v")
                  << QStringLiteral("hvc1") << QStringLiteral("-x265-params") << QStringLiteral("log-level=none");
        break;
    case ClipSpec::Codec::prores:
        arguments << QStringLiteral("-c:v") << QStringLiteral("prores_ks") << QStringLiteral("-profile:v")
                  << QStringLiteral("2");
        break;
    }
    // Zero leaves the keyframe spacing to the encoder; a positive value passes it as ffmpeg's -g.
    if (spec.keyframeInterval > 0)
        arguments << QStringLiteral("-g") << QString::number(spec.keyframeInterval);
    return arguments;
}

void runFfmpeg(const QStringList& arguments)
{
    QProcess process;
    // Merged channels put ffmpeg's error lines into the exception text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // -y lets ffmpeg overwrite the output name, -nostdin keeps it from reading the test's
    // terminal, and -v error keeps only errors.
    process.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-v"), QStringLiteral("error"),
                                                        QStringLiteral("-nostdin"), QStringLiteral("-y")}
                                                + arguments);
    // Waits up to 300000 ms (five minutes); a timeout, a crash or a non-zero exit all throw, and
    // so does a process that never started, since its wait also fails.
    if (!process.waitForFinished(300'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + arguments.join(QLatin1Char(' ')).toStdString() + "\n"
                                 + process.readAll().toStdString());
}

// A name in the fixture folder that no other process uses, for writing before the final rename.
QString privateName(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    // The UUID makes the name unique across processes, and staying in the same folder keeps the
    // later rename within one file system; e.g. clip-ab.mp4 gets .tmp-<uuid>-clip-ab.mp4.
    return info.dir().filePath(QStringLiteral(".tmp-%1-%2.%3")
                                   .arg(QUuid::createUuid().toString(QUuid::Id128), info.completeBaseName(),
                                        info.suffix()));
}

void publish(const QString& temporary, const QString& finalPath)
{
    // POSIX rename replaces an existing target in one step, so when two processes make the same
    // fixture the last rename wins and readers never see a half-written file; on failure the
    // temporary is removed before throwing.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(finalPath).constData()) != 0) {
        QFile::remove(temporary);
        throw std::runtime_error("could not place fixture " + finalPath.toStdString());
    }
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    const QString temporary = privateName(path);
    QFile file(temporary);
    // A short write counts as a failure, like a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("could not write fixture " + path.toStdString());
    // Closing flushes the data before the file gets its final name.
    file.close();
    publish(temporary, path);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("could not read fixture " + path.toStdString());
    return file.readAll();
}

void putBigEndian16(QByteArray& bytes, qsizetype at, int value)
{
    // High byte first, as MP4 boxes store numbers; e.g. 30000 (0x7530) becomes 0x75, 0x30.
    bytes[at] = static_cast<char>((value >> 8) & 0xff);
    bytes[at + 1] = static_cast<char>(value & 0xff);
}

// Rewrites the picture size a file's header states (the sample description and the track header), leaving the
// coded pictures as they are.
QByteArray claimPictureSize(QByteArray bytes, int width, int height)
{
    // "avc1" is searched only after "stsd", so the sample entry is found and the index points at
    // its type field; a clip without both boxes throws.
    const qsizetype entry = bytes.indexOf("avc1", bytes.indexOf("stsd"));
    const qsizetype header = bytes.indexOf("tkhd");
    if (entry < 0 || header < 0)
        throw std::runtime_error("clip without the expected boxes");
    // From the type field, 4 bytes of type plus 24 bytes of reserved and predefined fields put the
    // 16-bit width at +28 and the height at +30.
    putBigEndian16(bytes, entry + 28, width);
    putBigEndian16(bytes, entry + 30, height);
    // The box size is the big-endian 32-bit value just before "tkhd".
    const auto boxSize = static_cast<qsizetype>(
        (quint32(quint8(bytes[header - 4])) << 24) | (quint32(quint8(bytes[header - 3])) << 16)
        | (quint32(quint8(bytes[header - 2])) << 8) | quint32(quint8(bytes[header - 1])));
    // The track header ends with width and height as 16.16 fixed-point numbers, so writing the
    // integer halves at end-8 and end-4 leaves the fraction bytes untouched.
    const qsizetype end = header - 4 + boxSize;
    putBigEndian16(bytes, end - 8, width);
    putBigEndian16(bytes, end - 4, height);
    return bytes;
}

} // namespace

QString fixtureDirectory()
{
    QString directory = qEnvironmentVariable("DRIFTPANE_FIXTURE_DIR");
    if (directory.isEmpty())
        directory = QDir::temp().filePath(QStringLiteral("driftpane-fixtures"));
    // Made on every call, so callers can write into the returned folder straight away.
    QDir().mkpath(directory);
    return directory;
}

void keepFixturesBesideProgram()
{
    // Only fills the variable when unset, and fixtureDirectory() reads it on every call, so this
    // must run before the first fixture is asked for; e.g. a program in /opt/b/bin uses
    // /opt/b/bin/../fixtures.
    if (qEnvironmentVariableIsEmpty("DRIFTPANE_FIXTURE_DIR")) {
        const QDir programFolder(QCoreApplication::applicationDirPath());
        qputenv("DRIFTPANE_FIXTURE_DIR", QFile::encodeName(programFolder.filePath(QStringLiteral("../fixtures"))));
    }
}

QString clipPath(const ClipSpec& spec)
{
    // The first 16 hex digits of the SHA-1 of describe() name the file, so equal specs map to one
    // path in every process.
    const QByteArray key = QCryptographicHash::hash(describe(spec).toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString path =
        QDir(fixtureDirectory()).filePath(QStringLiteral("clip-%1.%2").arg(QString::fromLatin1(key.left(16)),
                                                                            spec.container));
    // An existing file is returned unchecked; every write goes through publish(), so a file under
    // the final name is complete.
    if (QFileInfo::exists(path))
        return path;

    QStringList arguments;
    // All inputs come before the codec options, so ffmpeg applies those options to the output.
    if (spec.video)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << pictureSource(spec);
    if (spec.audio)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(spec.seconds);
    if (spec.video)
        arguments << videoCodecArguments(spec);
    if (spec.audio)
        arguments << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
                  << QStringLiteral("96k");
    // m4v and any other container string are written with the mp4 muxer.
    arguments << QStringLiteral("-f") << (spec.container == QLatin1String("mov") ? QStringLiteral("mov")
                                                                                : QStringLiteral("mp4"));

    const QString temporary = privateName(path);
    // A rotated clip is first encoded under a second private name, then stream-copied with the
    // rotate tag into the temporary, with no second encode.
    if (spec.rotation != 0) {
        const QString plain = privateName(path);
        runFfmpeg(arguments << plain);
        // After `arguments << plain` the last entry is the plain file's name and the one before it
        // is the format chosen above, which the copy reuses.
        runFfmpeg({QStringLiteral("-i"), plain, QStringLiteral("-c"), QStringLiteral("copy"),
                   QStringLiteral("-metadata:s:v:0"), QStringLiteral("rotate=%1").arg(spec.rotation),
                   QStringLiteral("-f"), arguments.at(arguments.size() - 2), temporary});
        QFile::remove(plain);
    } else {
        runFfmpeg(arguments << temporary);
    }
    publish(temporary, path);
    return path;
}

QString damagedClipPath(DamagedClip kind)
{
    const QDir folder(fixtureDirectory());
    switch (kind) {
    case DamagedClip::empty: {
        const QString path = folder.filePath(QStringLiteral("damaged-empty.mp4"));
        if (!QFileInfo::exists(path))
            writeFile(path, QByteArray());
        return path;
    }
    case DamagedClip::truncated: {
        const QString path = folder.filePath(QStringLiteral("damaged-truncated.mp4"));
        if (!QFileInfo::exists(path)) {
            ClipSpec spec;
            spec.picture = ClipSpec::Picture::moving;
            // clipPath() makes the moving-pattern clip first when it is missing; its first half is
            // kept whether or not it ends on a frame.
            const QByteArray whole = readFile(clipPath(spec));
            writeFile(path, whole.left(whole.size() / 2));
        }
        return path;
    }
    case DamagedClip::randomBytes: {
        const QString path = folder.filePath(QStringLiteral("damaged-noise.mp4"));
        if (!QFileInfo::exists(path))
            writeFile(path, noise(64 * 1024));
        return path;
    }
    case DamagedClip::hugePicture: {
        const QString path = folder.filePath(QStringLiteral("damaged-huge.mp4"));
        if (!QFileInfo::exists(path))
            writeFile(path, claimPictureSize(readFile(clipPath(ClipSpec{})), 30000, 30000));
        return path;
    }
    }
    return {};
}

QByteArray noise(qint64 size)
{
    // A fixed seed makes every call, in any process, return the same bytes for the same size.
    QRandomGenerator random(20240611);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

bool overwriteInPlace(const QString& path, const QByteArray& contents)
{
    // Unlike writeFile(), which renames a new file over the path, this truncates and rewrites the
    // existing file, so anything holding it open sees the change on the same file.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

int readCounter(const QImage& image)
{
    // An image narrower than ten pixels cannot hold ten stripes.
    if (image.isNull() || image.width() < kCounterBits)
        return -1;
    int value = 0;
    // Samples the middle row at the centre of each stripe; e.g. width 160 puts bit 0 at x=8 and
    // bit 9 at x=152.
    const int y = image.height() / 2;
    for (int bit = 0; bit < kCounterBits; ++bit) {
        const int x = (2 * bit + 1) * image.width() / (2 * kCounterBits);
        // Grey 165 and above is a set bit and 90 or below a clear one; e.g. white stripes 0 and 2
        // with the rest black give 5.
        const int level = qGray(image.pixel(x, y));
        if (level > 90 && level < 165)
            return -1; // neither black nor white: not a counter picture
        if (level >= 165)
            value |= 1 << bit;
    }
    return value;
}

} // namespace dp::test
