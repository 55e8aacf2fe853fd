// The stepper of pending-order cells: up to three text pieces (prefix, value, suffix) and, at
// the right edge, a minus and a plus arrow button.
//
// The control holds no number: it reports each button press through onAction and shows the
// texts its owner hands back. steppedValue() is the arithmetic owners use for a step by tick.
//
//     auto *stepper = new QXStepperControl(Qt::AlignRight, QSize(16, 16), 4);
//     stepper->setOnAction([this](QXStepperControl::Action action) { step(action); });
//     stepper->setButtonsHiddenByPolicy(false);
//     stepper->setText(std::nullopt, QStringLiteral("10.05"), QStringLiteral("USD"));
//
// The buttons start hidden by policy. Shown buttons hide again while the control is narrower
// than 2 × (button width + spacing), and the texts are then not shown at all. When texts do not
// fit, the prefix gives way first and the suffix last; a cut text ends in an ellipsis.
#pragma once

#include "core/utilities/QXAttributedText.h"
#include "platform/decimal.h"
#include "ui/controls/QXSimpleButton.h"
#include "ui/views/QXView.h"

#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>

class QXXLabel;

// The geometry of one layout pass, as a pure function of the sizes involved.
struct QXStepperLayoutInput {
    QSizeF bounds;
    QSizeF buttonSize;
    qreal spacing = 0;
    // The fitting width of an empty label (its paddings).
    qreal emptyLabelWidth = 0;
    // Fitting widths of the pieces, 0 for a piece without text, and the value's fitting height.
    qreal prefixWidth = 0, valueWidth = 0, suffixWidth = 0;
    qreal valueHeight = 0;
    bool hiddenByPolicy = true;
    // Only the horizontal part counts: right, centre, anything else as left.
    Qt::Alignment alignment = Qt::AlignLeft;
    // In English the value starts where the prefix ends; in other languages 4 points earlier.
    bool english = false;
};

struct QXStepperLayout {
    bool hiddenByWidth = false;
    bool buttonsHidden = true;
    qreal reservedWidth = 0; // kept for the buttons
    qreal textSpace = 0;
    QRectF plusButton, minusButton;
    QRectF prefix, value, suffix;

    static QXStepperLayout compute(const QXStepperLayoutInput &input);
};

class QXStepperControl : public QXView {
    Q_OBJECT
public:
    enum class Action { increment = 0, decrement = 1 };
    enum class Button { plus = 0, minus = 1 };
    class StepperButton;

    QXStepperControl(Qt::Alignment contentAlignment, const QSize &buttonSize, qreal spacing,
                     QWidget *parent = nullptr);
    ~QXStepperControl() override;

    // The value after one step of `tick`: from a value on the tick grid one tick up or down,
    // from a value between two grid points to the next one in the step's direction. Exact in
    // decimals. A NaN value, or a tick that is NaN, zero or negative, gives the value unchanged.
    static qx::Decimal steppedValue(const qx::Decimal &value, const qx::Decimal &tick, Action action);

    void setOnAction(std::function<void(Action)> action) { m_onAction = std::move(action); }
    const std::function<void(Action)> &onAction() const { return m_onAction; }

    // A missing or empty piece hides its label. Each piece is drawn in the control's font
    // (12-point digit font) and colour (C101), unless an attributed piece gives its own: the
    // colour and font at its first character count for the whole piece.
    void setText(const std::optional<QString> &prefix, const QString &value,
                 const std::optional<QString> &suffix);
    void setAttributedText(const std::optional<QXAttributedText> &prefix, const QXAttributedText &value,
                           const std::optional<QXAttributedText> &suffix);
    void setValue(const QString &value);
    void setAttributedValue(const QXAttributedText &value);

    bool isButtonsHiddenByPolicy() const { return m_isButtonsHiddenByPolicy; }
    void setButtonsHiddenByPolicy(bool hidden);
    bool isButtonsHiddenByWidth() const { return m_isButtonsHiddenByWidth; }
    void setStepButtonEnabled(bool enabled, Button button);
    // Empty texts count as none; the control's own tool tip is removed.
    void setToolTips(const QString &label, const QString &buttons);

    // Both buttons: not hovering, normal look.
    void resetHover();
    // Both buttons: hovering while the pointer is over them (never outside a shown window).
    void updateHoverAppearance();

    void plusAction();
    void minusAction();

    Qt::Alignment contentAlignment() const { return m_contentAlignment; }
    QSize buttonSize() const { return m_buttonSize; }
    qreal spacing() const { return m_spacing; }

    StepperButton *minusButton();
    StepperButton *plusButton();
    QXXLabel *valueLabel();
    QXXLabel *prefixLabel();
    QXXLabel *suffixLabel();
    // The full texts of the pieces (labels show them cut to their width).
    QString prefixText() const { return m_prefix.text; }
    QString valueText() const { return m_value.text; }
    QString suffixText() const { return m_suffix.text; }

    // What the last layout pass computed.
    const QXStepperLayout &lastLayout() const { return m_lastLayout; }
    void layoutSubviews();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void customized() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Piece {
        QString text;
        std::optional<QFont> font;
        std::optional<APPColor> color;
    };
    static Piece pieceFrom(const std::optional<QXAttributedText> &text);
    void showPiece(QXXLabel *label, const Piece &piece);
    qreal fittingWidth(const Piece &piece) const;
    qreal fittingHeight(const Piece &piece) const;
    QFont pieceFont(const Piece &piece) const;
    void applyButtonsHidden(bool hidden);
    void contentChanged();

    std::function<void(Action)> m_onAction;
    QPointer<StepperButton> m_minusButton, m_plusButton;
    QPointer<QXXLabel> m_valueLabel, m_prefixLabel, m_suffixLabel;
    Piece m_prefix, m_value, m_suffix;
    QSize m_buttonSize;
    qreal m_spacing = 0;
    Qt::Alignment m_contentAlignment;
    bool m_isButtonsHiddenByPolicy = true;
    bool m_isButtonsHiddenByWidth = false;
    QXStepperLayout m_lastLayout;
};

// The arrow button: an image-only simple button that never takes focus, counts every click of
// a fast series and keeps its hover look while the table around it scrolls.
class QXStepperControl::StepperButton : public QXSimpleButton {
public:
    StepperButton(const APPImage &normalImage, const APPImage &hoverImage, const APPImage &disabledImage,
                  QWidget *parent = nullptr);
    ~StepperButton() override;

    bool isHovering() const { return m_isHovering; }
    void setHovering(bool hovering) { m_isHovering = hovering; }

    // Normal becomes hover while the pointer is over an enabled button; a disabled button always
    // shows its disable look.
    void updateAppearance(QXStatefulControlState c) override;
    // The look last shown, after those rules.
    QXStatefulControlState shownState() const { return m_shownState; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_isHovering = false;
    QXStatefulControlState m_shownState = QXStatefulControlState::normal;
};
