#pragma once

namespace dp::bench {

// The cost of a long playlist and of large requests over the bus, in the optimised program on a private Xvfb and
// bus (see LongPlaylist.cpp). Prints its figures, one a line, each with its target and ratio; gives the largest
// ratio (99 when a run failed).
double longPlaylistFigures();

} // namespace dp::bench
