// Turning, mirroring and recolouring images, as icons need them (arrows, expand marks, badges).
// Sizes are points: an image's pixel size over its device pixel ratio, which results keep.
// Inline images in texts are QXImageRef / QXTextAttachment (core/utilities/QXAttributedText.h);
// views draw them with QXImages::imageForReference.
#pragma once

#include <QColor>
#include <QImage>

struct QXImageTransforms {
    // A new image of `image` turned clockwise by `angle` degrees about its centre, on a canvas the
    // size of the turned rectangle's bounding box; corners transparent. Quarter turns copy pixels.
    static QImage rotateWithAngle(const QImage &image, double angle);
    // A new image flipped top to bottom; null when the width or height is 0.
    static QImage mirrorRotateInYAxis(const QImage &image);
    // A new image flipped left to right; null when the width or height is 0.
    static QImage mirrorRotateInXAsix(const QImage &image);
    // Recolours `image` itself: each pixel keeps its luminosity and alpha and takes the colour's
    // hue and saturation. Returns `image`; tint a copy to keep the original.
    static QImage &imageWithTintColor(QImage &image, const QColor &color);
};
