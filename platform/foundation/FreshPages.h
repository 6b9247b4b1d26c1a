#pragma once

#include <QtGlobal>

namespace dp {

// Makes the whole pages under [data, data + size) present at once, before they are first written. On the virtual
// machines the program runs on, each first touch of a fresh page costs tens of microseconds; one request for many
// pages costs about one microsecond each. For large buffers about to be filled; small ones are left alone, and so is
// a system that can't (the pages then come one by one as they are touched).
void populatePages(void* data, qsizetype size);

} // namespace dp
