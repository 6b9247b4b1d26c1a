#pragma once

// The one symbol the media module offers the program. Its name carries the version of the interface between the
// two; a change of the classes they share (the media ports, the scheduler, the executor) raises it.
namespace dp::media {

inline constexpr const char* mediaModuleFactoryName = "driftpane_media_engine_v1";

} // namespace dp::media
