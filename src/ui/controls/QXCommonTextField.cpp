#include "ui/controls/QXCommonTextField.h"

#include "core/persistence/QXPreferenceMonitor.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {

bool commonFieldColorSet(const APPColor &color) {
    return color.isThemed() || color.color.isValid();
}

QColor commonFieldResolved(const APPColor &color) {
    return color.isThemed() ? color.correctParam() : color.color;
}

} // namespace

// ---- cell ---------------------------------------------------------------------------------------

QRectF QXCommonTextFieldCell::textRect(const QRectF &frame, double left, double right, double lineHeight) {
    const double inset = (frame.height() - lineHeight) / 2;
    return QRectF(left, frame.y() + inset, frame.width() - left - right, frame.height() - 2 * inset);
}

double QXCommonTextFieldCell::lineHeight(const std::optional<QFont> &font) {
    return QFontMetricsF(font.value_or(QXDigitFont(12))).lineSpacing();
}

// ---- field --------------------------------------------------------------------------------------

QXCommonTextField::QXCommonTextField(QWidget *parent)
    : QLineEdit(parent)
    , m_caret(this) {
    setupUI();
}

QXCommonTextField::~QXCommonTextField() {
    // A field that goes while the pointer is over it takes its cursor down with it.
    if (m_cursorPushed) QApplication::restoreOverrideCursor();
}

QXCommonTextField *QXCommonTextField::initWithLabelWithString(const QString &string, QWidget *parent) {
    auto *field = new QXCommonTextField(parent);
    field->setText(string);
    field->setEditable(false);
    QSizePolicy policy = field->sizePolicy();
    // One below the low priority: a label of this kind gives way first.
    policy.setHorizontalStretch(0);
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    field->setSizePolicy(policy);
    return field;
}

QXCommonTextField *QXCommonTextField::initWithString(const QString &, QWidget *parent) {
    return new QXCommonTextField(parent);
}

void QXCommonTextField::setupUI() {
    QPalette palette = this->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Base, Qt::transparent);
    setPalette(palette);
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setApp_textColor(this, QXPalette::C101());
    m_layer.borderWidth = 1;
    m_layer.cornerRadius = 2;
    enterState(QXCommonTextFieldState::normal);
    // The theme: the engine's switch, and the theme preference the settings post. An owner's
    // own text colour gives way to C101 on every switch.
    QPointer<QXCommonTextField> weak(this);
    connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, this, [weak] {
        if (weak) weak->applyThemeColors();
    });
    QXPreferenceMonitor::monitorPreferenceBlock(this, QXPreferencesChanges::theme(),
                                                [weak](const qx::Notification &) {
                                                    if (weak) weak->applyThemeColors();
                                                });
    updateTextMargins();
}

void QXCommonTextField::applyThemeColors() {
    setApp_textColor(this, QXPalette::C101());
    updateBorderColor();
}

void QXCommonTextField::updateBorderColor() {
    if (!isEditable()) return;
    const APPColor chosen =
        m_state == QXCommonTextFieldState::normal
            ? (commonFieldColorSet(m_normalColor) ? m_normalColor : QXPalette::C013())
            : (commonFieldColorSet(m_highLightColor) ? m_highLightColor : QXPalette::C032());
    m_layer.borderColor = commonFieldResolved(chosen);
    update();
}

void QXCommonTextField::enterState(QXCommonTextFieldState state) {
    m_state = state;
    if (auto *delegate = dynamic_cast<QXCommonTextFieldProtocol *>(m_commonTextDelegate.data()))
        delegate->textField(this, static_cast<qint64>(state));
    updateBorderColor();
}

void QXCommonTextField::setNormalColor(const APPColor &color) {
    m_normalColor = color;
    updateBorderColor();
}

void QXCommonTextField::setHighLightColor(const APPColor &color) {
    m_highLightColor = color;
    updateBorderColor();
}

void QXCommonTextField::setEditable(bool editable) {
    setReadOnly(!editable);
    m_layer.borderWidth = editable ? 1 : 0;
    update();
}

void QXCommonTextField::setPlaceholderString(const QString &placeholder) {
    setPlaceholderText(placeholder);
    if (placeholder.isEmpty()) return;
    // The placeholder is drawn in the field's font by the line edit itself.
    qx_setThemedColor(this, QStringLiteral("__setPlaceholderColor:"), QXPalette::C120(),
                      [](QObject *object, const QColor &value) {
                          auto *field = static_cast<QXCommonTextField *>(object);
                          QPalette palette = field->palette();
                          for (const QPalette::ColorGroup group :
                               {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                              palette.setColor(group, QPalette::PlaceholderText, value);
                          field->setPalette(palette);
                      });
}

void QXCommonTextField::setEdgesInsets(const QXEdgeInsets &insets) {
    m_edgesInsets = insets;
    updateTextMargins();
    layoutAccessories();
}

void QXCommonTextField::setPrefixView(QWidget *view) {
    replaceAccessory(m_prefixView, view);
}

void QXCommonTextField::setSuffixView(QWidget *view) {
    replaceAccessory(m_suffixView, view);
}

void QXCommonTextField::replaceAccessory(QPointer<QWidget> &slot, QWidget *view) {
    if (slot == view) return;
    if (slot) {
        slot->setParent(nullptr);
        slot->deleteLater();
    }
    slot = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    updateTextMargins();
    layoutAccessories();
}

double QXCommonTextField::textLeftOffset() const {
    return (m_prefixView ? m_prefixView->width() : 0) + m_edgesInsets.left;
}

double QXCommonTextField::textRightOffset() const {
    return (m_suffixView ? m_suffixView->width() : 0) + m_edgesInsets.right;
}

QRectF QXCommonTextField::textRect() const {
    return QXCommonTextFieldCell::textRect(QRectF(rect()), textLeftOffset(), textRightOffset(),
                                           QXCommonTextFieldCell::lineHeight(font()));
}

void QXCommonTextField::updateTextMargins() {
    setTextMargins(qx_textMarginsForRect(QRectF(rect()), textRect()));
}

void QXCommonTextField::layoutAccessories() {
    // Each view lies in its strip next to the text, centred vertically.
    const auto place = [this](QWidget *view, int x) {
        const int h = std::min(view->height(), height());
        view->setGeometry(x, (height() - h) / 2, view->width(), h);
    };
    if (m_prefixView) place(m_prefixView, int(m_edgesInsets.left));
    if (m_suffixView) place(m_suffixView, int(width() - m_edgesInsets.right) - m_suffixView->width());
}

void QXCommonTextField::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    enterState(QXCommonTextFieldState::highlighted);
    // The line edit edits in place at once, so a focused field goes on to editing.
    enterState(QXCommonTextFieldState::editing);
    m_caret.setColor(commonFieldResolved(commonFieldColorSet(m_insertPointColor) ? m_insertPointColor
                                                                                 : QXPalette::C101()));
}

void QXCommonTextField::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    textDidEndEditing();
}

void QXCommonTextField::textDidEndEditing() {
    enterState(QXCommonTextFieldState::normal);
    if (!hasFocus() && m_canEditWhenClick) setEditable(false);
}

void QXCommonTextField::enterEvent(QEnterEvent *event) {
    QLineEdit::enterEvent(event);
    if (isEditable()) {
        enterState(QXCommonTextFieldState::highlighted);
    } else if (m_disableCursor && !m_cursorPushed) {
        m_cursorPushed = true;
        QApplication::setOverrideCursor(*m_disableCursor);
    }
}

void QXCommonTextField::leaveEvent(QEvent *event) {
    QLineEdit::leaveEvent(event);
    if (isEditable() && !hasFocus()) enterState(QXCommonTextFieldState::normal);
    // Only a cursor this field put up is taken down.
    if (m_cursorPushed) {
        m_cursorPushed = false;
        QApplication::restoreOverrideCursor();
    }
}

void QXCommonTextField::mouseDoubleClickEvent(QMouseEvent *event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (isEditable() || !m_canEditWhenClick) return;
    setEditable(true);
    setFocus(Qt::MouseFocusReason);
    deselect();
    end(false);
}

void QXCommonTextField::paintEvent(QPaintEvent *event) {
    {
        QPainter painter(this);
        m_layer.paint(painter, QRectF(rect()));
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    m_caret.paint(painter, cursorRect());
}

void QXCommonTextField::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    updateTextMargins();
    layoutAccessories();
}

void QXCommonTextField::changeEvent(QEvent *event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateTextMargins();
    if (event->type() == QEvent::PaletteChange) m_caret.refresh();
}
