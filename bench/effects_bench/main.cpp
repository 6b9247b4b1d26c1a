// Milliseconds per frame of the full look (blur 6, saturation 1.2, exposure 0.16, grain 0.25) on a 1920×1080
// frame, on one core and on all cores, and how far that frame is from the plain version the tests check against;
// also of the blurred look's last pass alone.
// Target: at most 8 ms on one core.

#include "LastPass.h"
#include "ThreadClock.h"
#include "engine/ParallelRows.h"
#include "engine/VideoEffects.h"

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

QImage frame(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb(128 + int(90 * std::sin(x * 0.013 + y * 0.002)), (x ^ y) & 0xFF,
                          96 + int(60 * std::cos(y * 0.021)));
    }
    return image;
}

double wallMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The median time of one frame, in milliseconds: the calling thread's processor time on one core (other programs
// on the machine don't count), the elapsed time when the work is shared out over several.
double millisecondsPerFrame(QSize size, const dp::EffectParams& params, dp::ParallelRows* rows, int frames)
{
    const auto clock = rows ? wallMilliseconds : threadMilliseconds;
    const QImage source = frame(size);
    std::vector<double> times;
    QImage work = source.copy();
    dp::applyVideoEffects(work, params, dp::GrainOffset{1, 2}, rows); // warm the buffers
    for (int i = 0; i < frames; ++i) {
        std::memcpy(work.bits(), source.constBits(), std::size_t(source.sizeInBytes()));
        const double start = clock();
        dp::applyVideoEffects(work, params, dp::GrainOffset{std::uint32_t(i), std::uint32_t(3 * i)}, rows);
        times.push_back(clock() - start);
    }
    return median(std::move(times));
}

// The largest and the mean difference in levels of the fast full look from the plain version, on one frame.
void compareWithReference(QSize size, const dp::EffectParams& params)
{
    const QImage source = frame(size);
    const dp::GrainOffset offset{5, 9};
    QImage fast = source.copy();
    dp::applyVideoEffects(fast, params, offset);
    const QImage reference = dp::referenceVideoEffects(source, params, offset);
    int largest = 0;
    double total = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = fast.pixel(x, y), q = reference.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                largest = std::max(largest, std::abs(d));
                total += std::abs(d);
            }
        }
    std::printf("full look %dx%d against the plain version: largest difference %d levels, mean %.3f "
                "(tolerance: 2, mean 0.35)\n",
                size.width(), size.height(), largest, total / (3.0 * size.width() * size.height()));
}

} // namespace

int main()
{
    const dp::EffectParams fullLook{6, 1.2, 0.16, 0.25};
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    dp::ParallelRows allCores(cores);

    const double oneCore = millisecondsPerFrame({1920, 1080}, fullLook, nullptr, 60);
    const double shared = millisecondsPerFrame({1920, 1080}, fullLook, &allCores, 60);
    std::printf("full look 1920x1080, one core: %.2f ms/frame\n", oneCore);
    std::printf("full look 1920x1080, %d cores: %.2f ms/frame\n", cores, shared);
    std::printf("colour only (saturation, exposure, grain) 1920x1080, one core: %.2f ms/frame\n",
                millisecondsPerFrame({1920, 1080}, {0, 1.2, 0.16, 0.25}, nullptr, 60));
    std::printf("blur 40 1920x1080, one core: %.2f ms/frame\n",
                millisecondsPerFrame({1920, 1080}, {40, 1, 0, 0}, nullptr, 30));
    for (const double blur : {1.0, 2.0, 3.0, 4.0})
        std::printf("blur %g 1920x1080, one core: %.2f ms/frame\n", blur,
                    millisecondsPerFrame({1920, 1080}, {blur, 1, 0, 0}, nullptr, 30));
    std::printf("full look 3840x2160, one core: %.2f ms/frame\n",
                millisecondsPerFrame({3840, 2160}, fullLook, nullptr, 20));
    std::printf("full look 3840x2160, %d cores: %.2f ms/frame\n", cores,
                millisecondsPerFrame({3840, 2160}, fullLook, &allCores, 20));
    printLastPass();
    compareWithReference({1920, 1080}, fullLook);
    std::printf("target: 8 ms/frame on one core at 1920x1080\n");
    std::printf("ratio: %.2f\n", oneCore / 8.0);
    return 0;
}
