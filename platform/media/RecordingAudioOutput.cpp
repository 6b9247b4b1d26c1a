/*
 * Appends each write's interleaved samples to the shared tape and counts flushes, both under the
 * tape's mutex so a test can read it meanwhile.
 */
#include "platform/media/RecordingAudioOutput.h"

namespace dp::media {

bool RecordingAudioOutput::write(const float* samples, int frames)
{
    std::lock_guard lock(tape_->mutex);
    tape_->samples.insert(tape_->samples.end(), samples, samples + std::size_t(frames) * channels);
    return true;
}

void RecordingAudioOutput::flush()
{
    std::lock_guard lock(tape_->mutex);
    ++tape_->flushes;
}

} // namespace dp::media
