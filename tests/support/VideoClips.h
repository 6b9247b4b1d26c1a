#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace dp::test {

// A short video clip made with ffmpeg's generated sources. clipPath() makes it once per build tree in
// $DRIFTPANE_FIXTURE_DIR (safe when several test programs ask at once) and gives its path.
struct ClipSpec {
    enum class Picture {
        solid,     // one colour
        counter,   // ten vertical stripes showing the frame number in binary (see readCounter)
        quadrants, // blue with a red top-left quarter (shows the orientation)
        moving,    // ffmpeg's moving test pattern (realistic decoding work)
        square,    // black with a white square in the middle, half the picture's height on each side (shows cropping)
    };
    enum class Codec { h264, hevc, prores };

    Picture picture = Picture::solid;
    QColor colour = QColor(200, 40, 40);
    QSize size = QSize(160, 90);
    QString frameRate = QStringLiteral("30"); // as ffmpeg takes it: "30", "30000/1001", "60"
    double seconds = 1;
    Codec codec = Codec::h264;
    QString container = QStringLiteral("mp4"); // mp4, mov or m4v
    int rotation = 0;           // the stream's rotate tag (a display matrix)
    int keyframeInterval = 0;   // 0: the encoder's choice
    bool video = true;
    bool audio = false;         // a 440 Hz tone
    QString quality = QStringLiteral("fast"); // the x264/x265 preset
};

QString clipPath(const ClipSpec& spec);

// Damaged files, made once like the clips.
enum class DamagedClip {
    empty,       // zero bytes, named .mp4
    truncated,   // the first half of a clip whose index is at its end
    randomBytes, // 64 KiB of noise named .mp4
    hugePicture, // a clip whose header claims a 30000×30000 picture
};
QString damagedClipPath(DamagedClip kind);

// `size` bytes of noise, the same ones every time.
QByteArray noise(qint64 size);
// Gives a file new contents in place, as a shell's > does: the same file, cut to nothing and written again.
bool overwriteInPlace(const QString& path, const QByteArray& contents);

// The frame number a counter clip's picture shows (-1 when the picture shows no valid code).
int readCounter(const QImage& image);

// The folder the fixtures are made in.
QString fixtureDirectory();
// For programs outside the test suite (benchmarks): the fixtures go beside the program's folder, in
// "../fixtures", unless $DRIFTPANE_FIXTURE_DIR names another place.
void keepFixturesBesideProgram();

} // namespace dp::test
