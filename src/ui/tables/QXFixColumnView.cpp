#include "ui/tables/QXFixColumnView.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <limits>

// ---- the value ----

void QXFixColumnValue::setCurrentVal(std::optional<qint64> value) {
    m_currentVal = value;
    if (!m_currentVal) return;
    if (*m_currentVal >= m_maxValue)
        m_currentVal = m_maxValue;
    else if (*m_currentVal <= m_minValue)
        m_currentVal = m_minValue;
    refreshValue();
}

void QXFixColumnValue::refreshValue() {
    if (!m_currentVal) return;
    const QString text = format(*m_currentVal);
    if (text.isEmpty()) return;
    if (m_showText) m_showText(text);
    if (m_changeValAction) m_changeValAction(*m_currentVal);
}

void QXFixColumnValue::upButtonAction() {
    if (!m_stepper || !m_currentVal) return;
    qint64 sum = 0;
    if (__builtin_add_overflow(*m_currentVal, *m_stepper, &sum))
        sum = *m_stepper > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    setCurrentVal(std::min(sum, m_maxValue));
    refreshValue();
}

void QXFixColumnValue::downButtonAction() {
    if (!m_stepper || !m_currentVal) return;
    qint64 difference = 0;
    if (__builtin_sub_overflow(*m_currentVal, *m_stepper, &difference))
        difference = *m_stepper > 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    setCurrentVal(std::max(difference, m_minValue));
    refreshValue();
}

std::optional<qint64> QXFixColumnValue::parse(const QString &text, qint64 overflow) {
    if (text.isEmpty()) return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : overflow;
}

void QXFixColumnValue::textDidChange(const QString &text) {
    const std::optional<qint64> parsed = parse(text, m_maxValue);
    if (!parsed) return;
    const qint64 value = std::min(std::max(*parsed, m_minValue), m_maxValue);
    setCurrentVal(value);
    refreshValue();
}

void QXFixColumnValue::textDidEndEditing(const QString &text) {
    if (!text.isEmpty()) return;
    setCurrentVal(m_currentVal);
    refreshValue();
}

// ---- the view ----

QXFixColumnView::QXFixColumnView(QWidget *parent)
    : QXView(parent) {
    m_value.setShowText([this](const QString &text) { inputTextField()->setText(text); });
}

void QXFixColumnView::customized() {
    QXView::customized();
    setFocusPolicy(Qt::NoFocus);
}

QXXTextField *QXFixColumnView::inputTextField() {
    if (!m_inputTextField) {
        m_inputTextField = new QXXTextField(this);
        setApp_textColor(m_inputTextField, QXPalette::C101());
        m_inputTextField->setBorderWidth(0);
        m_inputTextField->setPlaceholderText(QString());
        m_inputTextField->setText(QString());
        m_inputTextField->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        m_inputTextField->setFrame(false);
        m_inputTextField->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^[0-9]*[0-9]*$")), m_inputTextField));
        // Only what the user types counts as a change; the value's own refresh does not.
        connect(m_inputTextField, &QLineEdit::textEdited, this,
                [this](const QString &text) { m_value.textDidChange(text); });
        connect(m_inputTextField, &QLineEdit::editingFinished, this,
                [this] { m_value.textDidEndEditing(m_inputTextField->text()); });
    }
    return m_inputTextField;
}

QWidget *QXFixColumnView::stepperStackView() {
    if (!m_stepperStackView) {
        m_stepperStackView = new QWidget(this);
        auto *stack = new QVBoxLayout(m_stepperStackView);
        stack->setSpacing(1);
        stack->setContentsMargins(0, 1, 0, 1);
        stack->addWidget(upButton(), 0, Qt::AlignTop);
        stack->addWidget(downButton(), 0, Qt::AlignTop);
        stack->addStretch(1);
    }
    return m_stepperStackView;
}

namespace {

QXSystemButton *fixColumnArrowButton(const QImage &enter, const QImage &exit, QWidget *parent) {
    auto *button = QXSystemButton::initWithMouseEnterImage(QIcon(QPixmap::fromImage(enter)),
                                                           QIcon(QPixmap::fromImage(exit)), parent, {});
    const QSizeF size = QSizeF(exit.size()) / std::max<qreal>(1, exit.devicePixelRatio());
    button->setFixedSize(size.toSize());
    button->setIconSize(size.toSize());
    // Held down, the button repeats its step until the bound.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setParent(parent);
    return button;
}

} // namespace

QXSystemButton *QXFixColumnView::upButton() {
    if (!m_upButton) {
        m_upButton = fixColumnArrowButton(QXImages::orderStepperUpHighlightedImage(),
                                          QXImages::orderStepperUpNormalImage(), this);
        connect(m_upButton, &QAbstractButton::clicked, this, [this] { upButtonAction(); });
        connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, m_upButton,
                [this] {
                    m_upButton->setupEnterImage(
                        QIcon(QPixmap::fromImage(QXImages::orderStepperUpHighlightedImage())),
                        QIcon(QPixmap::fromImage(QXImages::orderStepperUpNormalImage())));
                    m_upButton->setIcon(m_upButton->underMouse() ? m_upButton->enterImage()
                                                                 : m_upButton->exitImage());
                });
    }
    return m_upButton;
}

QXSystemButton *QXFixColumnView::downButton() {
    if (!m_downButton) {
        m_downButton = fixColumnArrowButton(QXImages::orderStepperDownHighlightedImage(),
                                            QXImages::orderStepperDownNormalImage(), this);
        connect(m_downButton, &QAbstractButton::clicked, this, [this] { downButtonAction(); });
        connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, m_downButton,
                [this] {
                    m_downButton->setupEnterImage(
                        QIcon(QPixmap::fromImage(QXImages::orderStepperDownHighlightedImage())),
                        QIcon(QPixmap::fromImage(QXImages::orderStepperDownNormalImage())));
                    m_downButton->setIcon(m_downButton->underMouse() ? m_downButton->enterImage()
                                                                     : m_downButton->exitImage());
                });
    }
    return m_downButton;
}

void QXFixColumnView::placeParts() {
    if (layout()) return;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 1, 0);
    row->setSpacing(0);
    row->addWidget(inputTextField(), 1, Qt::AlignVCenter);
    row->addWidget(stepperStackView(), 0, Qt::AlignVCenter);
}

void QXFixColumnView::upButtonAction() {
    m_value.upButtonAction();
    endEditing();
}

void QXFixColumnView::downButtonAction() {
    m_value.downButtonAction();
    endEditing();
}

void QXFixColumnView::endEditing() {
    // The window makes no view first responder: the field stops editing.
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr) focus->clearFocus();
}
