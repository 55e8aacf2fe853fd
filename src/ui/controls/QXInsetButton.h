// A plain push button with a margin between its edges and its content: the insets enlarge its
// natural size and move the drawn title and image inwards; the bezel (or the layer's background,
// when the owner gave it one) still fills the whole button.
//
//     auto *open = new QXInsetButton(tr("Open account"));
//     open->setContentInsets({1.5, 4, 1.5, 4});          // +8 wide, +3 high
//     setQx_backgroundColor(open, QXPalette::C521());
//     open->qxLayer().cornerRadius = 2;
//
// Setting the insets only stores them: the caller lays out and redraws.
#pragma once

#include "ui/controls/QXXButton.h" // QXEdgeInsets
#include "ui/views/QXLayer.h"

#include <QPushButton>

class QXInsetButton : public QPushButton, public QXLayerHost {
    Q_OBJECT
public:
    explicit QXInsetButton(QWidget *parent = nullptr);
    explicit QXInsetButton(const QString &title, QWidget *parent = nullptr);
    // buttonWithTitle:target:action: the action runs on every click while `target` lives
    // (none: while the button lives).
    static QXInsetButton *buttonWithTitle(const QString &title, QObject *target,
                                          std::function<void()> action);

    QXEdgeInsets contentInsets() const { return m_contentInsets; }
    void setContentInsets(const QXEdgeInsets &insets) { m_contentInsets = insets; }

    // The natural size: the plain button's plus the insets.
    static QSize intrinsicSize(const QSize &plainSize, const QXEdgeInsets &insets);
    // The rectangle the content is drawn in: the frame less the insets for an inset button,
    // the frame unchanged for any other view.
    static QRectF adjustFrame(const QRectF &frame, const QWidget *view);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

    // The title colour (none: the style's button text).
    void setTitleColor(const APPColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QXEdgeInsets m_contentInsets;
    QXLayer m_layer;
    QColor m_titleColor;
};
