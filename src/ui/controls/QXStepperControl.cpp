#include "ui/controls/QXStepperControl.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXViewExtensions.h"

#include <QFontMetricsF>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kStepperValueOverlap = 4;
// Each label keeps 2 points free on either side of its text, so the fitting width of an empty
// label is 4 and the value's 4-point step into the prefix closes the gap of the two paddings.
constexpr int kStepperLabelPadding = 2;

QFont stepperFont() {
    return QXDigitFont(12);
}

// The fitting width of an empty label: its two paddings (Qt's own size hint of an empty label
// adds a minimum that no drawn text needs).
constexpr qreal kStepperEmptyLabelWidth = 2 * kStepperLabelPadding;

} // namespace

// ---- layout ------------------------------------------------------------------------------------

QXStepperLayout QXStepperLayout::compute(const QXStepperLayoutInput &in) {
    QXStepperLayout out;
    const qreal W = in.bounds.width();
    const qreal H = in.bounds.height();
    const qreal bw = in.buttonSize.width();
    const qreal bh = in.buttonSize.height();
    const qreal s = in.spacing;

    if (in.hiddenByPolicy) {
        out.hiddenByWidth = false;
        out.buttonsHidden = true;
    } else {
        out.hiddenByWidth = W < 2 * (bw + s);
        out.buttonsHidden = out.hiddenByWidth;
    }

    out.reservedWidth = (in.hiddenByPolicy || out.hiddenByWidth)
                            ? 0
                            : 2 * bw + s + std::max(s - in.emptyLabelWidth / 2, qreal(0));

    const qreal buttonY = (H - bh) / 2;
    out.plusButton = QRectF(W - bw, buttonY, bw, bh);
    out.minusButton = QRectF(W - bw - s - bw, buttonY, bw, bh);

    out.textSpace = (out.hiddenByWidth && !in.hiddenByPolicy) ? 0 : std::max(W - out.reservedWidth, qreal(0));
    const qreal P = out.textSpace;
    const qreal suffixW = std::min(P, in.suffixWidth);
    const qreal valueW = std::min(std::max(P - suffixW, qreal(0)), in.valueWidth);
    const qreal prefixW = std::min(std::max(P - valueW - suffixW, qreal(0)), in.prefixWidth);
    const qreal rest = std::max(P - (prefixW + valueW + suffixW), qreal(0));

    qreal x = 0;
    if (in.alignment & Qt::AlignRight)
        x = rest;
    else if (in.alignment & Qt::AlignHCenter)
        x = rest / 2;

    const qreal y = (H - in.valueHeight) / 2;
    out.prefix = QRectF(x, y, prefixW, in.valueHeight);
    const qreal valueX = in.english ? out.prefix.right() : out.prefix.right() - kStepperValueOverlap;
    out.value = QRectF(valueX, y, valueW, in.valueHeight);
    out.suffix = QRectF(out.value.right(), y, suffixW, in.valueHeight);
    return out;
}

// ---- stepping ----------------------------------------------------------------------------------

qx::Decimal QXStepperControl::steppedValue(const qx::Decimal &value, const qx::Decimal &tick, Action action) {
    if (value.isNaN() || tick.isNaN() || tick.signum() <= 0) return value;
    const qx::Decimal ticks = value / tick;
    if (ticks.isNaN()) return value;
    qx::Decimal grid;
    if (ticks.isInteger())
        grid = action == Action::increment ? ticks + qx::Decimal(1) : ticks - qx::Decimal(1);
    else
        grid = ticks.rounded(0, action == Action::increment ? qx::RoundingMode::Up : qx::RoundingMode::Down);
    return grid * tick;
}

// ---- the control -------------------------------------------------------------------------------

QXStepperControl::QXStepperControl(Qt::Alignment contentAlignment, const QSize &buttonSize, qreal spacing,
                                   QWidget *parent)
    : QXView(QRect(), parent)
    , m_buttonSize(buttonSize)
    , m_spacing(spacing)
    , m_contentAlignment(contentAlignment) {
    customizeIfNeeded();
}

QXStepperControl::~QXStepperControl() = default;

void QXStepperControl::customized() {
    QXView::customized();
    qx_addSubviews(this, {prefixLabel(), minusButton(), valueLabel(), plusButton(), suffixLabel()});
    minusButton()->hide();
    plusButton()->hide();
    prefixLabel()->hide();
    suffixLabel()->hide();
}

QXXLabel *QXStepperControl::valueLabel() {
    if (!m_valueLabel) {
        m_valueLabel = new QXXLabel(this);
        m_valueLabel->setFont(stepperFont());
        m_valueLabel->setContentsMargins(kStepperLabelPadding, 0, kStepperLabelPadding, 0);
        m_valueLabel->setAlignment(m_contentAlignment | Qt::AlignVCenter);
        setApp_textColor(m_valueLabel, QXPalette::C101());
    }
    return m_valueLabel;
}

QXXLabel *QXStepperControl::prefixLabel() {
    if (!m_prefixLabel) {
        m_prefixLabel = new QXXLabel(this);
        m_prefixLabel->setFont(stepperFont());
        m_prefixLabel->setContentsMargins(kStepperLabelPadding, 0, kStepperLabelPadding, 0);
        m_prefixLabel->setAlignment(m_contentAlignment | Qt::AlignVCenter);
        setApp_textColor(m_prefixLabel, QXPalette::C101());
    }
    return m_prefixLabel;
}

QXXLabel *QXStepperControl::suffixLabel() {
    if (!m_suffixLabel) {
        m_suffixLabel = new QXXLabel(this);
        m_suffixLabel->setFont(stepperFont());
        m_suffixLabel->setContentsMargins(kStepperLabelPadding, 0, kStepperLabelPadding, 0);
        m_suffixLabel->setAlignment(m_contentAlignment | Qt::AlignVCenter);
        setApp_textColor(m_suffixLabel, QXPalette::C101());
    }
    return m_suffixLabel;
}

QXStepperControl::StepperButton *QXStepperControl::minusButton() {
    if (!m_minusButton) {
        m_minusButton = new StepperButton(QXImages::appImage(QXImages::orderQuickSubNormalImage()),
                                          QXImages::appImage(QXImages::orderQuickSubHoverImage()),
                                          QXImages::appImage(QXImages::orderQuickSubDisabledImage()), this);
        m_minusButton->setTarget(this, [this](QXStatefulButton *) { minusAction(); });
    }
    return m_minusButton;
}

QXStepperControl::StepperButton *QXStepperControl::plusButton() {
    if (!m_plusButton) {
        m_plusButton = new StepperButton(QXImages::appImage(QXImages::orderQuickAddNormalImage()),
                                         QXImages::appImage(QXImages::orderQuickAddHoverImage()),
                                         QXImages::appImage(QXImages::orderQuickAddDisabledImage()), this);
        m_plusButton->setTarget(this, [this](QXStatefulButton *) { plusAction(); });
    }
    return m_plusButton;
}

QXStepperControl::Piece QXStepperControl::pieceFrom(const std::optional<QXAttributedText> &text) {
    Piece piece;
    if (!text) return piece;
    piece.text = text->text();
    if (text->length() > 0) {
        const QXTextAttributes first = text->attributesAt(0);
        if (first.font) piece.font = QXFontFromDescriptor(*first.font);
        if (first.foregroundColor) piece.color = QXPalette::colorForReference(*first.foregroundColor);
    }
    return piece;
}

QFont QXStepperControl::pieceFont(const Piece &piece) const {
    return piece.font.value_or(stepperFont());
}

qreal QXStepperControl::fittingWidth(const Piece &piece) const {
    if (piece.text.isEmpty()) return 0;
    return std::ceil(QFontMetricsF(pieceFont(piece)).horizontalAdvance(piece.text)) +
           2 * kStepperLabelPadding;
}

qreal QXStepperControl::fittingHeight(const Piece &piece) const {
    return std::ceil(QFontMetricsF(pieceFont(piece)).height());
}

void QXStepperControl::showPiece(QXXLabel *label, const Piece &piece) {
    label->setFont(pieceFont(piece));
    setApp_textColor(label, piece.color.value_or(QXPalette::C101()));
    label->setText(piece.text);
    qx_setHiddenIfNeeded(label, piece.text.isEmpty());
}

void QXStepperControl::setText(const std::optional<QString> &prefix, const QString &value,
                               const std::optional<QString> &suffix) {
    const auto plain = [](const std::optional<QString> &text) -> std::optional<QXAttributedText> {
        if (!text) return std::nullopt;
        return QXAttributedText(*text);
    };
    setAttributedText(plain(prefix), QXAttributedText(value), plain(suffix));
}

void QXStepperControl::setAttributedText(const std::optional<QXAttributedText> &prefix,
                                         const QXAttributedText &value,
                                         const std::optional<QXAttributedText> &suffix) {
    m_prefix = pieceFrom(prefix);
    m_value = pieceFrom(value);
    m_suffix = pieceFrom(suffix);
    showPiece(prefixLabel(), m_prefix);
    showPiece(valueLabel(), m_value);
    showPiece(suffixLabel(), m_suffix);
    contentChanged();
}

void QXStepperControl::setValue(const QString &value) {
    setText(std::nullopt, value, std::nullopt);
}

void QXStepperControl::setAttributedValue(const QXAttributedText &value) {
    setAttributedText(std::nullopt, value, std::nullopt);
}

void QXStepperControl::contentChanged() {
    updateGeometry();
    layoutSubviews();
}

void QXStepperControl::applyButtonsHidden(bool hidden) {
    qx_setHiddenIfNeeded(minusButton(), hidden);
    qx_setHiddenIfNeeded(plusButton(), hidden);
}

void QXStepperControl::setButtonsHiddenByPolicy(bool hidden) {
    if (hidden == m_isButtonsHiddenByPolicy) return;
    m_isButtonsHiddenByPolicy = hidden;
    applyButtonsHidden(hidden || m_isButtonsHiddenByWidth);
    contentChanged();
}

void QXStepperControl::setStepButtonEnabled(bool enabled, Button button) {
    (button == Button::minus ? minusButton() : plusButton())->setEnabled(enabled);
}

void QXStepperControl::setToolTips(const QString &label, const QString &buttons) {
    QWidget::setToolTip(QString());
    for (QXXLabel *l : {prefixLabel(), valueLabel(), suffixLabel()})
        l->setToolTip(label);
    for (StepperButton *b : {minusButton(), plusButton()})
        b->QAbstractButton::setToolTip(buttons);
}

void QXStepperControl::resetHover() {
    for (StepperButton *b : {minusButton(), plusButton()}) {
        b->setHovering(false);
        b->updateAppearance(QXStatefulControlState::normal);
    }
}

void QXStepperControl::updateHoverAppearance() {
    for (StepperButton *b : {minusButton(), plusButton()}) {
        const bool inside = qx_isMouseInside(b);
        b->setHovering(inside);
        b->updateAppearance(inside ? QXStatefulControlState::hover : QXStatefulControlState::normal);
    }
}

void QXStepperControl::plusAction() {
    if (m_onAction) m_onAction(Action::increment);
}

void QXStepperControl::minusAction() {
    if (m_onAction) m_onAction(Action::decrement);
}

QSize QXStepperControl::sizeHint() const {
    const qreal width = fittingWidth(m_prefix) + fittingWidth(m_value) + fittingWidth(m_suffix);
    const qreal height = std::max(qreal(m_buttonSize.height()), fittingHeight(m_value));
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void QXStepperControl::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    layoutSubviews();
}

void QXStepperControl::layoutSubviews() {
    QXStepperLayoutInput in;
    in.bounds = size();
    in.buttonSize = m_buttonSize;
    in.spacing = m_spacing;
    in.emptyLabelWidth = kStepperEmptyLabelWidth;
    in.prefixWidth = fittingWidth(m_prefix);
    in.valueWidth = fittingWidth(m_value);
    in.suffixWidth = fittingWidth(m_suffix);
    in.valueHeight = fittingHeight(m_value);
    in.hiddenByPolicy = m_isButtonsHiddenByPolicy;
    in.alignment = m_contentAlignment;
    in.english = QXLanguageUtil::currentAPPLanguageType() == QXLanguageTypeEnglish;
    m_lastLayout = QXStepperLayout::compute(in);

    m_isButtonsHiddenByWidth = m_lastLayout.hiddenByWidth;
    applyButtonsHidden(m_lastLayout.buttonsHidden);
    minusButton()->setGeometry(m_lastLayout.minusButton.toRect());
    plusButton()->setGeometry(m_lastLayout.plusButton.toRect());

    const auto place = [](QXXLabel *label, const Piece &piece, const QRectF &frame) {
        label->setGeometry(frame.toAlignedRect());
        if (piece.text.isEmpty()) return;
        // Cut at the tail when the granted width is short of the text's.
        const QFontMetricsF metrics(label->font());
        const qreal textWidth = frame.width() - 2 * kStepperLabelPadding;
        const QString shown =
            metrics.horizontalAdvance(piece.text) <= textWidth + 0.5
                ? piece.text
                : metrics.elidedText(piece.text, Qt::ElideRight, std::max(textWidth, qreal(0)));
        if (label->text() != shown) label->setText(shown);
    };
    place(prefixLabel(), m_prefix, m_lastLayout.prefix);
    place(valueLabel(), m_value, m_lastLayout.value);
    place(suffixLabel(), m_suffix, m_lastLayout.suffix);
}

// ---- the arrow button --------------------------------------------------------------------------

QXStepperControl::StepperButton::StepperButton(const APPImage &normalImage, const APPImage &hoverImage,
                                               const APPImage &disabledImage, QWidget *parent)
    : QXSimpleButton(QString(), normalImage, hoverImage, nullptr, {}, parent) {
    setImagePosition(ImagePosition::imageOnly);
    setCustomizedState(QXStatefulStateOff);
    setFocusPolicy(Qt::NoFocus);
    setDisableImage(disabledImage);
    updateAppearance(QXStatefulControlState::normal);
}

QXStepperControl::StepperButton::~StepperButton() {
    qx_stopMonitoringScrollViewForMouseExit(this);
}

void QXStepperControl::StepperButton::updateAppearance(QXStatefulControlState c) {
    if (!isEnabled())
        c = QXStatefulControlState::disable;
    else if (m_isHovering && c == QXStatefulControlState::normal)
        c = QXStatefulControlState::hover;
    m_shownState = c;
    QXSimpleButton::updateAppearance(c);
}

void QXStepperControl::StepperButton::enterEvent(QEnterEvent *event) {
    m_isHovering = true;
    QXSimpleButton::enterEvent(event);
}

void QXStepperControl::StepperButton::leaveEvent(QEvent *event) {
    m_isHovering = false;
    QXSimpleButton::leaveEvent(event);
}

void QXStepperControl::StepperButton::mousePressEvent(QMouseEvent *event) {
    if (!isEnabled()) {
        event->accept();
        return;
    }
    m_isHovering = true;
    QXSimpleButton::mousePressEvent(event);
}

void QXStepperControl::StepperButton::mouseReleaseEvent(QMouseEvent *event) {
    QPointer<StepperButton> self(this);
    const bool enabled = isEnabled();
    const bool inside = rect().contains(event->position().toPoint());
    QXSimpleButton::mouseReleaseEvent(event);
    if (!self || !enabled) return;
    m_isHovering = window() && window()->isVisible() && inside;
    updateAppearance(m_isHovering ? QXStatefulControlState::hover : QXStatefulControlState::normal);
}

void QXStepperControl::StepperButton::mouseDoubleClickEvent(QMouseEvent *event) {
    // Every click of a fast series steps: the second press of a double click is a press.
    mousePressEvent(event);
}

void QXStepperControl::StepperButton::showEvent(QShowEvent *event) {
    QXSimpleButton::showEvent(event);
    qx_startMonitoringScrollViewForMouseExit(this);
}

void QXStepperControl::StepperButton::hideEvent(QHideEvent *event) {
    QXSimpleButton::hideEvent(event);
    qx_stopMonitoringScrollViewForMouseExit(this);
}
