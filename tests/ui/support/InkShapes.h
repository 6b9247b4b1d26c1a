#pragma once

#include <QImage>

namespace dp::test {

// The shapes of what is written on a picture (texts, symbols), whatever their colours and opacity: the pixels that
// stand out from the picture's most common colour by more than half of the strongest contrast, as a mask cropped
// to where they are; null when nothing stands out clearly.
QImage inkShape(const QImage& picture);
// The share of the inked pixels of two shapes that both have, the second shifted by up to a pixel either way.
double agreement(const QImage& a, const QImage& b);

} // namespace dp::test
