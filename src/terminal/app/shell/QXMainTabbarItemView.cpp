#include "terminal/app/shell/QXMainTabbarItemView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

QXMainTabbarItemView::QXMainTabbarItemView(const QXMainTabItem &item, bool english, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_title(localizedString(item.titleKey, ""))
    , m_english(english) {
    setFixedSize(itemSize(english));
    setAttribute(Qt::WA_Hover);
    setToolTip(m_title);
    setAccessibleName(m_title);
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        this, QStringLiteral("appearanceChanged"),
        [](QObject *object, const QVariantList &) { static_cast<QWidget *>(object)->update(); });
}

void QXMainTabbarItemView::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

QString QXMainTabbarItemView::currentImageAccessor() const {
    return m_selected || m_hovered ? m_item.highlightedImage : m_item.normalImage;
}

void QXMainTabbarItemView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage image = QXImages::imageForAccessor(currentImageAccessor());
    const QSizeF imageSize(imageSide, imageSide);
    const QRectF imageRect(QPointF((width() - imageSize.width()) / 2.0, 10), imageSize);
    if (!image.isNull()) painter.drawImage(imageRect, image);

    QFont font = this->font();
    font.setPointSizeF(fontSize());
    painter.setFont(font);
    const QString code = m_selected ? QStringLiteral("C110") : QStringLiteral("C103");
    painter.setPen(QXPalette::color(code).correctParam());
    const QRectF titleRect(0, imageRect.bottom() + 4, width(), height() - imageRect.bottom() - 4);
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(m_title, Qt::ElideRight, width() - 2));
}

void QXMainTabbarItemView::enterEvent(QEnterEvent *event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void QXMainTabbarItemView::leaveEvent(QEvent *event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void QXMainTabbarItemView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_pressPosition = event->position().toPoint();
    event->accept();
}

void QXMainTabbarItemView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_pressed) return QWidget::mouseMoveEvent(event);
    if ((event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false;
    emit dragRequested();
}

void QXMainTabbarItemView::mouseReleaseEvent(QMouseEvent *event) {
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}
