#include "platform/foundation/ParallelFor.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace dp {
namespace {

// Shared by the caller and the workers; workers keep it alive for as long as they hold a task.
struct Chunks {
    const std::function<void(qsizetype)>* work = nullptr; // valid while a chunk is unclaimed
    qsizetype count = 0;
    qsizetype chunkSize = 1;
    qsizetype chunkCount = 0;
    std::atomic<qsizetype> nextChunk{0};
    std::mutex mutex;
    std::condition_variable allDone;
    qsizetype doneCount = 0;

    // Claims the next chunk and runs it; false when none was left.
    bool runNext()
    {
        const qsizetype chunk = nextChunk.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= chunkCount)
            return false;
        const qsizetype end = std::min(count, (chunk + 1) * chunkSize);
        for (qsizetype i = chunk * chunkSize; i < end; ++i)
            (*work)(i);
        std::lock_guard lock(mutex);
        if (++doneCount == chunkCount)
            allDone.notify_all();
        return true;
    }
};

} // namespace

void parallelFor(Executor& executor, qsizetype count, qsizetype chunkSize, const std::function<void(qsizetype)>& work)
{
    chunkSize = std::max<qsizetype>(chunkSize, 1);
    if (count <= chunkSize) {
        for (qsizetype i = 0; i < count; ++i)
            work(i);
        return;
    }
    auto chunks = std::make_shared<Chunks>();
    chunks->work = &work;
    chunks->count = count;
    chunks->chunkSize = chunkSize;
    chunks->chunkCount = (count + chunkSize - 1) / chunkSize;
    const qsizetype helpers = std::min<qsizetype>(chunks->chunkCount, QThread::idealThreadCount()) - 1;
    for (qsizetype i = 0; i < helpers; ++i) {
        executor.run([chunks] {
            while (chunks->runNext()) {
            }
        });
    }
    while (chunks->runNext()) {
    }
    std::unique_lock lock(chunks->mutex);
    chunks->allDone.wait(lock, [&] { return chunks->doneCount == chunks->chunkCount; });
}

} // namespace dp
