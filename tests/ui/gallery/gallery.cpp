#include "gallery.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cstdio>

namespace qx::gallery {

Registry &Registry::shared() {
    static Registry registry;
    return registry;
}

void Registry::add(Entry entry) {
    static const QRegularExpression stem(QStringLiteral("^[a-z0-9_]+$"));
    bool fine = stem.match(entry.name).hasMatch() && !entry.states.isEmpty() && bool(entry.factory);
    for (const QString &state : entry.states)
        fine = fine && stem.match(state).hasMatch();
    for (const Entry &existing : m_entries)
        fine = fine && existing.name != entry.name;
    if (!fine) {
        // A malformed or repeated entry would overwrite another's files: refuse it loudly.
        std::fprintf(stderr,
                     "gallery: entry \"%s\" refused (name and states must be [a-z0-9_]+, "
                     "unique, with a factory)\n",
                     qPrintable(entry.name));
        std::abort();
    }
    m_entries.append(std::move(entry));
}

QString problemWithImage(const QImage &written, const QList<QImage> &used) {
    if (written.isNull()) return QStringLiteral("not written or unreadable");
    for (const QImage &image : used) {
        if (image.isNull()) return QStringLiteral("shows a null image");
        if (QXImages::isCautionImage(image))
            return QStringLiteral("shows the caution image (a missing asset)");
    }
    // Blank: (almost) every pixel has one colour.
    const QImage rgb = written.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = rgb.pixel(0, 0);
    qint64 other = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (row[x] != first) ++other;
    }
    if (other < 16) return QStringLiteral("blank (one colour)");
    return {};
}

std::unique_ptr<QWidget> imageGrid(Context &context, const QList<QPair<QString, QImage>> &images, int columns,
                                   bool withLabels, bool themed) {
    auto grid = std::make_unique<QWidget>();
    auto *layout = new QGridLayout(grid.get());
    layout->setSpacing(6);
    QFont small = grid->font();
    small.setPixelSize(9);
    int index = 0;
    for (const auto &[name, image] : images) {
        auto *cell = new QWidget(grid.get());
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(1);
        auto *picture = new QLabel(cell);
        const QSize logical = image.size() / std::max<qreal>(1, image.devicePixelRatio());
        picture->setFixedSize(logical.expandedTo(QSize(1, 1)));
        if (themed)
            setApp_image(picture, QXImages::appImage(context.uses(image)));
        else
            picture->setPixmap(QPixmap::fromImage(context.uses(image)));
        picture->setAlignment(Qt::AlignCenter);
        picture->setToolTip(name);
        cellLayout->addWidget(picture);
        if (withLabels) {
            auto *label = new QLabel(name, cell);
            label->setFont(small);
            label->setAlignment(Qt::AlignCenter);
            label->setMaximumWidth(120);
            cellLayout->addWidget(label);
        }
        layout->addWidget(cell, index / columns, index % columns);
        ++index;
    }
    return grid;
}

double differingShare(const QImage &a, const QImage &b, int tolerance) {
    if (a.size() != b.size() || a.isNull()) return 1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (std::abs(qRed(p[col]) - qRed(q[col])) > tolerance ||
                std::abs(qGreen(p[col]) - qGreen(q[col])) > tolerance ||
                std::abs(qBlue(p[col]) - qBlue(q[col])) > tolerance ||
                std::abs(qAlpha(p[col]) - qAlpha(q[col])) > tolerance)
                ++differing;
    }
    return double(differing) / double(qint64(x.width()) * x.height());
}

std::unique_ptr<QWidget> onBackdrop(const QList<QWidget *> &widgets, bool panel) {
    auto backdrop = std::make_unique<QWidget>();
    setApp_backgroundColor(backdrop.get(), panel ? QXPalette::C004() : QXPalette::C001());
    auto *layout = new QHBoxLayout(backdrop.get());
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    for (QWidget *widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignCenter);
    return backdrop;
}

} // namespace qx::gallery
