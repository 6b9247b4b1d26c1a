#pragma once

namespace dp {

// Whether the processor runs AVX2 instructions, for the hand-vectorised loops that keep a plain version beside
// their AVX2 one. Asked once; false where the compiler cannot build AVX2 code.
inline bool processorHasAvx2()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

} // namespace dp
