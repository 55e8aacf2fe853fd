#include "ui/utilities/QXImageTransforms.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Pixels for a length in points: whole when it is whole within rounding error, else rounded up.
int imageTransformsPixels(double points, double ratio) {
    const double px = points * ratio;
    const double nearest = std::round(px);
    return std::max(1, int(std::abs(px - nearest) < 1e-6 ? nearest : std::ceil(px)));
}

double imageTransformsLum(double r, double g, double b) {
    return 0.3 * r + 0.59 * g + 0.11 * b;
}

// The luminosity blend: the backdrop's hue and saturation with the source's luminosity.
void imageTransformsSetLum(double &r, double &g, double &b, double lum) {
    const double d = lum - imageTransformsLum(r, g, b);
    r += d;
    g += d;
    b += d;
    const double l = imageTransformsLum(r, g, b);
    const double n = std::min({r, g, b});
    const double x = std::max({r, g, b});
    if (n < 0) {
        r = l + (r - l) * l / (l - n);
        g = l + (g - l) * l / (l - n);
        b = l + (b - l) * l / (l - n);
    }
    if (x > 1) {
        r = l + (r - l) * (1 - l) / (x - l);
        g = l + (g - l) * (1 - l) / (x - l);
        b = l + (b - l) * (1 - l) / (x - l);
    }
}

} // namespace

QImage QXImageTransforms::rotateWithAngle(const QImage &image, double angle) {
    if (image.isNull())
        return image;
    const double ratio = image.devicePixelRatio();
    const double turn = std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0);
    if (std::fmod(turn, 90.0) == 0.0) {
        QImage out = image.transformed(QTransform().rotate(turn)); // exact for quarter turns
        out.setDevicePixelRatio(ratio);
        return out;
    }
    const double w = image.width() / ratio;
    const double h = image.height() / ratio;
    const double rad = turn * M_PI / 180.0;
    const double bw = std::abs(w * std::cos(rad)) + std::abs(h * std::sin(rad));
    const double bh = std::abs(w * std::sin(rad)) + std::abs(h * std::cos(rad));
    QImage out(imageTransformsPixels(bw, ratio), imageTransformsPixels(bh, ratio), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(bw / 2, bh / 2);
    p.rotate(turn); // y points down: positive degrees turn clockwise on screen
    p.translate(-w / 2, -h / 2);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(0, 0, w, h), image);
    return out;
}

QImage QXImageTransforms::mirrorRotateInYAxis(const QImage &image) {
    if (image.width() == 0 || image.height() == 0)
        return {};
    QImage out = image.mirrored(false, true);
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

QImage QXImageTransforms::mirrorRotateInXAsix(const QImage &image) {
    if (image.width() == 0 || image.height() == 0)
        return {};
    QImage out = image.mirrored(true, false);
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

QImage &QXImageTransforms::imageWithTintColor(QImage &image, const QColor &color) {
    if (image.isNull() || !color.isValid())
        return image;
    const double ratio = image.devicePixelRatio();
    QImage work = image.convertToFormat(QImage::Format_ARGB32);
    const double cr = color.redF();
    const double cg = color.greenF();
    const double cb = color.blueF();
    const double ab = color.alphaF();
    for (int y = 0; y < work.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(work.scanLine(y));
        for (int x = 0; x < work.width(); ++x) {
            const QRgb px = line[x];
            const double as = qAlpha(px) / 255.0;
            if (as == 0) {
                line[x] = 0;
                continue;
            }
            // Fill with the colour, draw the image over it with the luminosity blend, keep only
            // where the image is opaque.
            double br = cr;
            double bg = cg;
            double bb = cb;
            imageTransformsSetLum(br, bg, bb, imageTransformsLum(qRed(px) / 255.0, qGreen(px) / 255.0, qBlue(px) / 255.0));
            const double ao = as + ab * (1 - as);
            const auto mix = [&](double src, double back, double blended) {
                return (as * (1 - ab) * src + as * ab * blended + (1 - as) * ab * back) / ao;
            };
            const double r = mix(qRed(px) / 255.0, cr, br);
            const double g = mix(qGreen(px) / 255.0, cg, bg);
            const double b = mix(qBlue(px) / 255.0, cb, bb);
            const auto byte = [](double v) { return std::clamp(int(std::lround(v * 255.0)), 0, 255); };
            line[x] = qRgba(byte(r), byte(g), byte(b), byte(ao * as));
        }
    }
    image = work.convertToFormat(image.format());
    image.setDevicePixelRatio(ratio);
    return image;
}
