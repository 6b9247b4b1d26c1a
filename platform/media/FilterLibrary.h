#pragma once

// libavfilter, loaded when the first sound graph is built instead of with the media module. Internal to the FFmpeg
// adapter.

#include "platform/media/FfmpegSupport.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace dp::media::ffmpeg {

// Only the sound uses libavfilter, and it brings about as many libraries again as the rest of FFmpeg: loading it
// with the module would hold back the first picture of every launch by the time they take to load.
struct FilterLibrary {
    decltype(&::avfilter_graph_alloc) graphAlloc = nullptr;
    decltype(&::avfilter_graph_free) graphFree = nullptr;
    decltype(&::avfilter_graph_create_filter) graphCreateFilter = nullptr;
    decltype(&::avfilter_graph_parse_ptr) graphParse = nullptr;
    decltype(&::avfilter_graph_config) graphConfig = nullptr;
    decltype(&::avfilter_get_by_name) filterByName = nullptr;
    decltype(&::avfilter_inout_alloc) inOutAlloc = nullptr;
    decltype(&::avfilter_inout_free) inOutFree = nullptr;
    decltype(&::av_buffersrc_add_frame_flags) sourceAddFrame = nullptr;
    decltype(&::av_buffersink_get_frame) sinkGetFrame = nullptr;

    // The library, loaded by the first call on any thread; null when it can't be loaded (then there is no sound).
    static const FilterLibrary* get();
};

} // namespace dp::media::ffmpeg
