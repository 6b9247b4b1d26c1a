#pragma once

// The calling thread's processor time in milliseconds: other programs on the machine don't count.
double threadMilliseconds();
