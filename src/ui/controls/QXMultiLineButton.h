// A check box whose title wraps over as many lines as its width needs. The button draws neither
// title nor image itself: a 14 × 14 image view at (0, 2) shows the check-box image of the
// current look, and a word-wrapping label 4 px to its right shows the title in the look's colour
// and the button's font. The height follows the label (at least 16): the button has a height
// for its width, which layouts honour.
//
//     auto *ack = QXMultiLineButton::initWithCheckboxWithTitle(longText, this, [this](auto *b) { … });
#pragma once

#include "ui/controls/QXStatefulButton.h"

class QLabel;
class QXXLabel;

class QXMultiLineButton : public QXStatefulButton {
    Q_OBJECT
public:
    static constexpr int kImageSide = 14;
    static constexpr int kImageTop = 2;
    static constexpr int kLabelGap = 4;
    static constexpr int kMinimumHeight = kImageTop + kImageSide; // 16

    // The only way to make one.
    static QXMultiLineButton *initWithCheckboxWithTitle(const QString &title, QObject *target, Action action,
                                                        QWidget *parent = nullptr);

    // The label's text (never null); setting it refreshes with normal.
    QString title() const;
    void setTitle(const QString &title);
    // The image view's image; setting it does not refresh.
    QIcon image() const { return m_image; }
    void setImage(const QIcon &image);
    using QXStatefulButton::setImage;

    QXXLabel *titleLable() const { return m_titleLable; }
    QLabel *imageView() const { return m_imageView; }

    void updateAppearance(QXStatefulControlState c) override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QXMultiLineButton(const QString &title, QObject *target, Action action, QWidget *parent);
    void layoutSubviews();

    QXXLabel *m_titleLable = nullptr;
    QLabel *m_imageView = nullptr;
    QIcon m_image;
};
