// An image view that shows one image normally and another while the pointer is over it (drag
// and sort handles). A replaced image shows at the next entry, exit or reset; a missing hover
// image leaves the view empty while hovered.
#pragma once

#include <QImage>
#include <QLabel>

class QXHoverImageView : public QLabel {
    Q_OBJECT
public:
    QXHoverImageView(const QImage &normalImage, const QImage &hoverImage, QWidget *parent = nullptr);

    const QImage &normalImage() const { return m_normalImage; }
    void setNormalImage(const QImage &image) { m_normalImage = image; }
    const QImage &hoverImage() const { return m_hoverImage; }
    void setHoverImage(const QImage &image) { m_hoverImage = image; }

    // Shows the normal image.
    void resetImage();
    // The image shown now (null when none).
    const QImage &shownImage() const { return m_shown; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void show(const QImage &image);

    QImage m_normalImage, m_hoverImage, m_shown;
};
