/*
 * Loads the filter library at run time with dlopen and binds the functions the program uses into
 * one static table. A missing library or any missing symbol is reported by get() returning null,
 * and that answer holds for the whole run.
 */
#include "platform/media/FilterLibrary.h"

#include <dlfcn.h>

#define DP_STRINGIFY2(x) #x
#define DP_STRINGIFY(x) DP_STRINGIFY2(x)

namespace dp::media::ffmpeg {

namespace {

// The library these headers describe (its major version is its ABI).
constexpr const char* kLibraryName = "libavfilter.so." DP_STRINGIFY(LIBAVFILTER_VERSION_MAJOR);

// Casts the symbol to the type of the table's function pointer. The result feeds the && chain,
// which stops at the first missing name.
template <typename Function>
bool bind(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

const FilterLibrary* load()
{
    // RTLD_NOW resolves all symbols at load, so an unusable library fails here. RTLD_LOCAL keeps
    // its symbols out of the global namespace.
    void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static FilterLibrary library;
    const bool bound = bind(handle, "avfilter_graph_alloc", library.graphAlloc)
                       && bind(handle, "avfilter_graph_free", library.graphFree)
                       && bind(handle, "avfilter_graph_create_filter", library.graphCreateFilter)
                       && bind(handle, "avfilter_graph_parse_ptr", library.graphParse)
                       && bind(handle, "avfilter_graph_config", library.graphConfig)
                       && bind(handle, "avfilter_get_by_name", library.filterByName)
                       && bind(handle, "avfilter_inout_alloc", library.inOutAlloc)
                       && bind(handle, "avfilter_inout_free", library.inOutFree)
                       && bind(handle, "av_buffersrc_add_frame_flags", library.sourceAddFrame)
                       && bind(handle, "av_buffersink_get_frame", library.sinkGetFrame);
    return bound ? &library : nullptr; // the handle stays open for the rest of the run
}

} // namespace

const FilterLibrary* FilterLibrary::get()
{
    // The function-local static makes load run only on the first call, and every later call
    // returns the same pointer.
    static const FilterLibrary* const library = load();
    return library;
}

} // namespace dp::media::ffmpeg
