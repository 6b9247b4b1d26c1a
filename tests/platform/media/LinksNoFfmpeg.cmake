# cmake -DPROGRAM=<file> -P LinksNoFfmpeg.cmake: fails when the program needs an FFmpeg or PulseAudio library.
execute_process(COMMAND readelf --dynamic ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[(libav[a-z]*|libsw[a-z]*|libpulse[a-z-]*)[^]]*\\]" linked "${dynamic}")
if(linked)
  message(FATAL_ERROR "${PROGRAM} links ${linked}: its media must come from the media module only")
endif()
