#pragma once

#include <vector>

// The calling thread's processor time in milliseconds: other programs on the machine don't count.
double threadMilliseconds();

// The middle one of some timings (the upper of the two middle ones for an even count).
double median(std::vector<double> times);
