#pragma once

// Prints the milliseconds per 1920×1080 frame, on one core, of the blurred look's last pass (its rows brought back
// up from the half-size level, the grain added, the pixels packed): in one pass, as the three separate passes, and in one
// pass with the kernels of processors without AVX2.
void printLastPass();
