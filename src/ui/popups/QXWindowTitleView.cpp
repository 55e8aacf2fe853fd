#include "ui/popups/QXWindowTitleView.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

QXWindowTitleView::QXWindowTitleView(QWidget *parent)
    : QXView(parent) {
    setApp_backgroundColor(this, QXPalette::C004());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(QXDigitFont(13));
    // Presses reach the strip, which moves the window.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setApp_textColor(m_label, QXPalette::C101());
    layout->addWidget(m_label);
}

QString QXWindowTitleView::stringValue() const {
    return m_label->text();
}

void QXWindowTitleView::setStringValue(const QString &title) {
    m_label->setText(title);
}

void QXWindowTitleView::setTextColor(const APPColor &color) {
    setApp_textColor(m_label, color);
}

void QXWindowTitleView::setFont(const QFont &font) {
    m_label->setFont(font);
}

void QXWindowTitleView::setAlignment(Qt::Alignment alignment) {
    m_label->setAlignment(alignment | Qt::AlignVCenter);
}

void QXWindowTitleView::setBackgroundColor(const APPColor &color) {
    setApp_backgroundColor(this, color);
}

void QXWindowTitleView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && window()->windowHandle() && window() != this) {
        window()->windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QXView::mousePressEvent(event);
}

void QXWindowTitleView::mouseDoubleClickEvent(QMouseEvent *event) {
    QWidget *host = window();
    if (event->button() == Qt::LeftButton && host != this) {
        host->isMaximized() ? host->showNormal() : host->showMaximized();
        event->accept();
        return;
    }
    QXView::mouseDoubleClickEvent(event);
}
