// The contact sheet of the interface library: a table of entries, each a view or control with
// the states it is drawn in. Every file of this folder adds its entries with a Registration:
//
//     const qx::gallery::Registration galleryMyControl{{
//         QStringLiteral("my_control"), {QStringLiteral("normal"), QStringLiteral("disabled")},
//         [](qx::gallery::Context &context) -> std::unique_ptr<QWidget> {
//             auto control = std::make_unique<MyControl>();
//             control->setEnabled(context.state != u"disabled");
//             return control;
//         }}};
//
// The sheet is drawn once per theme, switched through the application theme manager before any
// entry is made, so a factory simply builds its widget with themed colours and images. A factory
// hands every QImage it shows to Context::uses: the sheet fails when one of them is our caution
// image (a missing asset).
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace qx::gallery {

struct Context {
    QString theme; // the theme manager's id: "default" (dark) or "light"
    QString state; // one of the entry's states
    // Registers an image the widget shows, and gives it back.
    const QImage &uses(const QImage &image) {
        images.append(image);
        return image;
    }
    // Reports what makes the drawing wrong though it was drawn (a missing font, say).
    void fail(const QString &problem) { problems.append(problem); }
    QList<QImage> images;
    QStringList problems;
    // The widget made in the first theme is also switched to each other theme and must then
    // look like one made there (within a few pixels): its themed values are replayed. A factory
    // clears it when it picks what it shows by theme itself, or shows plain (unthemed) images.
    bool followsThemeSwitch = true;
};

struct Entry {
    QString name;       // file name stem: lower case, digits and '_'
    QStringList states; // at least one
    // Builds the widget in the state. The sheet shows it off screen, lets it lay out and
    // grabs it at its size (the size hint when it has no size of its own).
    std::function<std::unique_ptr<QWidget>(Context &)> factory;
};

class Registry {
public:
    static Registry &shared();
    void add(Entry entry);
    const QList<Entry> &entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
};

struct Registration {
    explicit Registration(Entry entry) { Registry::shared().add(std::move(entry)); }
};

// What a check found wrong with one written image; empty when it is fine.
QString problemWithImage(const QImage &written, const QList<QImage> &used);

// A labelled grid of images (icon tables, loading frames): `columns` per row. With `themed`
// each image goes through the themed image setter, so a switch shows the other theme's image.
std::unique_ptr<QWidget> imageGrid(Context &context, const QList<QPair<QString, QImage>> &images, int columns,
                                   bool withLabels = true, bool themed = false);

// The share of pixels (0…1) that differ by more than `tolerance` in a channel; 1 when the
// sizes differ.
double differingShare(const QImage &a, const QImage &b, int tolerance = 8);

// The widgets side by side, 12 px apart, on a panel of the theme's window colour (C001) or,
// with `panel` set, its panel colour (C004): the panel takes ownership.
std::unique_ptr<QWidget> onBackdrop(const QList<QWidget *> &widgets, bool panel = false);

} // namespace qx::gallery
