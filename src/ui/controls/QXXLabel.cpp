#include "ui/controls/QXXLabel.h"

#include <QMouseEvent>
#include <QTextDocumentFragment>

QXXLabel::QXXLabel(QWidget *parent)
    : QLabel(parent) {
    setupInitialize();
}

QXXLabel::QXXLabel(unsigned style, QWidget *parent)
    : QLabel(parent) {
    setupInitialize();
    setStyle(style);
}

QXXLabel *QXXLabel::labelWithString(const QString &string, QWidget *parent) {
    auto *label = new QXXLabel(parent);
    label->setText(string);
    return label;
}

void QXXLabel::setupInitialize() {
    // Not editable, no border, clear background.
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // A string value is shown as it stands; markup only where an owner asks for rich text.
    setTextFormat(Qt::PlainText);
}

void QXXLabel::setStyle(unsigned style) {
    m_style = style;
    resetCursorRects();
    updateTrackingAreas();
    if (style != 2) addStringValueWithUnderline(false);
}

void QXXLabel::resetCursorRects() {
    if (m_style == 0)
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
}

void QXXLabel::updateTrackingAreas() {
    m_tracking = m_style == 2;
}

void QXXLabel::addTarget(QObject *target, std::function<void()> action) {
    m_target = target;
    m_hasTarget = target != nullptr;
    m_action = std::move(action);
}

QString QXXLabel::stringValue() const {
    const bool rich =
        textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    return rich ? QTextDocumentFragment::fromHtml(text()).toPlainText() : text();
}

void QXXLabel::addStringValueWithUnderline(bool underline) {
    // The text becomes its plain string value; alignment and wrapping stay as they are.
    const QString plain = stringValue();
    if (textFormat() != Qt::PlainText || text() != plain) {
        setTextFormat(Qt::PlainText);
        setText(plain);
    }
    if (font().underline() != underline) {
        QFont underlined = font();
        underlined.setUnderline(underline);
        setFont(underlined);
    }
}

void QXXLabel::sendAction() {
    // A target that has gone takes its action with it.
    if (!m_action || (m_hasTarget && !m_target)) return;
    m_action();
}

void QXXLabel::enterEvent(QEnterEvent *event) {
    QLabel::enterEvent(event);
    if (m_style == 2 && m_tracking) addStringValueWithUnderline(true);
}

void QXXLabel::leaveEvent(QEvent *event) {
    QLabel::leaveEvent(event);
    if (m_style == 2 && m_tracking) addStringValueWithUnderline(false);
}

void QXXLabel::mousePressEvent(QMouseEvent *event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) m_pressed = true;
    event->accept();
}

void QXXLabel::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    event->accept();
    // The click is tracked until the button goes up; the action follows wherever it went up.
    QPointer<QXXLabel> alive(this);
    emit clicked();
    if (alive) sendAction();
}
