#pragma once

#include "platform/media/Asset.h"

namespace dp::media {

// Makes one still picture of a video file (the image generator): the frame at the requested time, or any frame
// within the tolerances, upright when asked, scaled down to fit the maximum size. Blocking; any thread.
Result<QImage> grabFrame(const QString& path, const ImageRequest& request);

} // namespace dp::media
