#include "ui/controls/QXVerticalCenterTextField.h"

#include "core/utilities/QXStringUtil.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <cmath>

int QXVerticalCenterTextFieldCell::verticalInset(double height, double ascender, double descender,
                                                 int extra) {
    return static_cast<int>(std::floor(height / 2 - (ascender + descender))) + extra;
}

QRectF QXVerticalCenterTextFieldCell::adjustedFrameToVerticallyCenterText(const QRectF &rect, double ascender,
                                                                          double descender,
                                                                          double horizontalInset, int extra) {
    const int v = verticalInset(rect.height(), ascender, descender, extra);
    return rect.adjusted(horizontalInset, v, -horizontalInset, -v);
}

QRectF QXVerticalCenterTextFieldCell::adjustedFrameToVerticallyCenterText(const QRectF &rect,
                                                                          const QFont &font,
                                                                          double horizontalInset, int extra) {
    const QFontMetricsF metrics(font);
    return adjustedFrameToVerticallyCenterText(rect, metrics.ascent(), -metrics.descent(), horizontalInset,
                                               extra);
}

bool qx_pasteAllowed(const QString &text, const std::optional<QString> &pattern) {
    if (!pattern) return true;
    return QXStringUtil::isLegalObjectWithPattern(text, *pattern);
}

QXVerticalCenterTextField::QXVerticalCenterTextField(QWidget *parent)
    : QXTextField(parent) {
    updateTextMargins();
}

void QXVerticalCenterTextField::setHorizontalInset(std::optional<double> inset) {
    m_horizontalInset = inset;
    updateTextMargins();
}

QRectF QXVerticalCenterTextField::textRect() const {
    return QXVerticalCenterTextFieldCell::adjustedFrameToVerticallyCenterText(
        QRectF(rect()), font(),
        m_horizontalInset.value_or(QXVerticalCenterTextFieldCell::kDefaultHorizontalInset));
}

void QXVerticalCenterTextField::updateTextMargins() {
    // Margins cannot be negative; the line edit centres its text in what is left.
    const QRectF text = textRect();
    const auto clamp = [](double v) { return std::max(0, static_cast<int>(std::lround(v))); };
    setTextMargins(clamp(text.left()), clamp(text.top()), clamp(width() - text.right()),
                   clamp(height() - text.bottom()));
}

void QXVerticalCenterTextField::resizeEvent(QResizeEvent *event) {
    QXTextField::resizeEvent(event);
    updateTextMargins();
}

void QXVerticalCenterTextField::changeEvent(QEvent *event) {
    QXTextField::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateTextMargins();
}

void QXVerticalCenterTextField::focusInEvent(QFocusEvent *event) {
    QXTextField::focusInEvent(event);
    if (m_firstResponderCallBack) m_firstResponderCallBack();
}

void QXVerticalCenterTextField::keyPressEvent(QKeyEvent *event) {
    if (m_pasteValidPattern && event->matches(QKeySequence::Paste)) {
        const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
        if (data && data->hasText() && !qx_pasteAllowed(data->text(), m_pasteValidPattern)) {
            event->accept(); // handled: nothing is pasted
            return;
        }
    }
    QXTextField::keyPressEvent(event);
}

void QXVerticalCenterTextField::mouseReleaseEvent(QMouseEvent *event) {
    if (m_pasteValidPattern && event->button() == Qt::MiddleButton) {
        const QClipboard *clipboard = QApplication::clipboard();
        if (clipboard->supportsSelection() &&
            !qx_pasteAllowed(clipboard->text(QClipboard::Selection), m_pasteValidPattern)) {
            event->accept();
            return;
        }
    }
    QXTextField::mouseReleaseEvent(event);
}

void QXVerticalCenterTextField::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_pasteValidPattern) {
        for (QAction *action : menu->actions()) {
            if (action->objectName() != QLatin1String("edit-paste")) continue;
            // The menu's Paste goes through the same check as the keys.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QPointer<QXVerticalCenterTextField> field(this);
            connect(action, &QAction::triggered, this, [field] {
                if (!field) return;
                const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
                if (data && data->hasText() && !qx_pasteAllowed(data->text(), field->pasteValidPattern()))
                    return;
                field->paste();
            });
        }
    }
    menu->popup(event->globalPos());
}

bool QXVerticalCenterTextField::mimeDataAllowed(const QMimeData *data) const {
    return !m_pasteValidPattern || !data || !data->hasText() ||
           qx_pasteAllowed(data->text(), m_pasteValidPattern);
}

void QXVerticalCenterTextField::dragEnterEvent(QDragEnterEvent *event) {
    if (!mimeDataAllowed(event->mimeData())) {
        event->ignore();
        return;
    }
    QXTextField::dragEnterEvent(event);
}

void QXVerticalCenterTextField::dragMoveEvent(QDragMoveEvent *event) {
    if (!mimeDataAllowed(event->mimeData())) {
        event->ignore();
        return;
    }
    QXTextField::dragMoveEvent(event);
}

void QXVerticalCenterTextField::dropEvent(QDropEvent *event) {
    if (!mimeDataAllowed(event->mimeData())) {
        event->ignore();
        return;
    }
    QXTextField::dropEvent(event);
}
