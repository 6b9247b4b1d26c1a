// Milliseconds to make a thumbnail (bound 640, no cache) of a generated 3840×2160 H.264 clip, from the request
// to the image on the main thread. Target: at most 80 ms.

#include "library/VideoThumbnails.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "platform/media/FrameGrabber.h"
#include "tests/support/VideoClips.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes the vector by value because nth_element reorders it. For the 12 values here it gives the
// element at index 6, the upper of the two middle ones, not their mean.
double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    dp::test::keepFixturesBesideProgram();
    dp::test::ClipSpec spec;
    spec.picture = dp::test::ClipSpec::Picture::moving;
    spec.size = QSize(3840, 2160);
    spec.seconds = 5;
    spec.quality = QStringLiteral("veryfast");
    const QString clip = dp::test::clipPath(spec);

    QObject context;
    dp::QtScheduler scheduler(&context);
    dp::ThreadPoolExecutor background;
    dp::media::FfmpegMediaEngine engine(scheduler, background);

    std::vector<double> whole, grab;
    QSize size;
    for (int i = 0; i < 12; ++i) {
        dp::VideoThumbnails thumbnails(engine, scheduler, background); // a new, empty cache each time
        bool done = false;
        QElapsedTimer timer;
        timer.start();
        // Size is kept only when an image came. A failed run still adds its time but leaves the
        // size from an earlier run, or 0x0.
        thumbnails.generateThumbnail(QUrl::fromLocalFile(clip), 640, [&](std::optional<QImage> image) {
            done = true;
            if (image)
                size = image->size();
        });
        // Waits for events in slices of at most 5 ms so that the queued callback can run. The loop
        // spins until done is set and has no timeout.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        whole.push_back(double(timer.nsecsElapsed()) / 1e6);

        // A direct grab of the frame near 1 s, with a tolerance of 1 either side and bounded to
        // 640, shows how much of the thumbnail time is the grab alone.
        dp::media::ImageRequest request;
        request.time = dp::media::MediaTime::fromSeconds(1, 600);
        request.toleranceBefore = request.toleranceAfter = 1;
        request.maximumSize = QSize(640, 640);
        timer.restart();
        const auto image = dp::media::grabFrame(clip, request);
        grab.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // The ratio is the median thumbnail time over 80 ms, so 60 ms gives 0.75.
    const double thumbnail = median(whole);
    std::printf("thumbnail of a 3840x2160 clip (%dx%d): %.1f ms (median of %zu)\n", size.width(), size.height(),
                thumbnail, whole.size());
    std::printf("frame grab alone: %.1f ms\n", median(grab));
    std::printf("target: 80 ms\n");
    std::printf("ratio: %.2f\n", thumbnail / 80.0);
    return 0;
}
