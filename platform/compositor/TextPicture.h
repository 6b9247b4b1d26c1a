#pragma once

#include <QImage>
#include <QPoint>

namespace dp {

class TextLayer;

// A text layer drawn once into a picture, shadow included, at a device scale. The picture is larger than the
// layer by `margin` on every side, so that the soft shadow can spread past the layer's edges.
struct TextPicture {
    QImage image; // Format_ARGB32_Premultiplied
    int margin = 0;
};

TextPicture renderTextPicture(const TextLayer& layer, QSize devicePixels, double scale);

// Blurs the alpha channel of an Alpha8 picture in place, close to a Gaussian of standard deviation `sigma`.
void blurAlpha(QImage& alpha, double sigma);

} // namespace dp
