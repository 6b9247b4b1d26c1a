#pragma once

#include "platform/foundation/Executor.h"

#include <QtGlobal>
#include <functional>

namespace dp {

// Calls work(i) for every i in [0, count), in chunks of `chunkSize` indices spread over the executor's workers,
// the calling thread taking chunks too. Returns once every call has returned. Chunks no worker has started by
// then are done by the caller, so a busy or held executor costs only speed; workers that start later find nothing
// left and never call `work`. Calls for different indices may run at the same time.
void parallelFor(Executor& executor, qsizetype count, qsizetype chunkSize, const std::function<void(qsizetype)>& work);

} // namespace dp
