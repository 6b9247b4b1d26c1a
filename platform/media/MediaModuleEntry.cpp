// The entry of the media module (see MediaModule.h): the FFmpeg engine, made for the program that loaded it.
#include "platform/media/FfmpegMediaEngine.h"
#include "platform/media/MediaModuleInterface.h"

extern "C" __attribute__((visibility("default"))) dp::media::MediaEngine*
driftpane_media_engine_v1(dp::Scheduler& scheduler, dp::Executor& background)
{
    return new dp::media::FfmpegMediaEngine(scheduler, background);
}
