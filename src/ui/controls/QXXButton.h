// The general button of the terminal and the base of many specialised buttons.
//
// Title, title colour, background colour, image and attributed title are kept per look
// (normal, selected, disabled, hover) and applied whenever the look changes; the rules live in
// QXXButtonLook. Colours keep their theme identifier: the title colour resolves when the button
// paints, the background when a look is applied. The button paints itself: its layer (the
// background), then its image and title inside its bounds less `inset`. An attributed title
// is drawn with its characters only, in the button's font and title colour.
//
//     auto *button = QXXButton::buttonWithTitle(u"OK"_s, this, [] { … });
//     button->setTitleColor(QXPalette::C101(), QXXButtonState::normal);
//     button->setBackgroundColor(QXPalette::C301(), QXXButtonState::hover);
//
// Keyboard: with canBeKeyView on, the button takes focus (showing its focus frame) and Return
// or keypad Enter clicks it while it is enabled.
#pragma once

#include "ui/controls/QXXButtonLook.h"
#include "ui/views/QXLayer.h"

#include <QAbstractButton>
#include <QMargins>

#include <functional>

class QEnterEvent;

struct QXEdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const QXEdgeInsets &, const QXEdgeInsets &) = default;
};

class QXXButton : public QAbstractButton, public QXLayerHost {
    Q_OBJECT
public:
    explicit QXXButton(QWidget *parent = nullptr);
    ~QXXButton() override;

    // The action runs on every click (after the look has changed).
    static QXXButton *buttonWithTitle(const QString &title, QObject *target, std::function<void()> action);
    static QXXButton *buttonWithImage(const QIcon &image, QObject *target, std::function<void()> action);
    static QXXButton *buttonWithTitle(const QString &title, const QIcon &image, QObject *target,
                                      std::function<void()> action);

    // ---- per-look values ---------------------------------------------------------------------
    void setTitle(const QString &title, QXXButtonState state);
    void setImage(const APPImage &image, QXXButtonState state);
    void setAttributedTitle(const QXAttributedText &title, QXXButtonState state);
    void setTitleColor(const APPColor &color, QXXButtonState state);
    void setBackgroundColor(const APPColor &color, QXXButtonState state);
    // Null / none when the look has no such value.
    QString titleForState(QXXButtonState state) const;
    QIcon imageForState(QXXButtonState state) const;
    std::optional<QXAttributedText> attributedTitleForState(QXXButtonState state) const;
    // Resolved for the current theme; none when not set.
    std::optional<QColor> titleColorForState(QXXButtonState state) const;
    std::optional<QColor> backgroundColorForState(QXXButtonState state) const;
    // The normal look's background.
    void setBackgroundColor(const APPColor &color) { setBackgroundColor(color, QXXButtonState::normal); }
    std::optional<QColor> backgroundColor() const { return backgroundColorForState(QXXButtonState::normal); }
    // The record of a look, made empty when there is none.
    QXXButtonLookRecord &validateAppearanceWithControlState(QXXButtonState state);

    // ---- looks -------------------------------------------------------------------------------
    QXXButtonState buttonState() const { return m_look.shown(); }
    void setButtonState(QXXButtonState state);
    void setSelectedState();
    void setNormalState();
    void clearPreviewState();
    void clearMouseEnterState();
    QXXButtonState mouseEnterdPreviewState() const { return m_look.mouseEnterdPreviewState(); }
    QXXButtonState cacheDisablePreviewState() const { return m_look.cacheDisablePreviewState(); }
    void setEnabled(bool enabled);

    // ---- drawing -----------------------------------------------------------------------------
    // The title colour last applied (the cell's text colour); resolved when painting.
    APPColor titleColor() const { return m_titleColor; }
    void setTitleColor(const APPColor &color);
    QColor privateBackgroundColor() const { return m_layer.backgroundColor; }
    void setPrivateBackgroundColor(const QColor &color);
    QXEdgeInsets inset() const { return m_inset; }
    void setInset(const QXEdgeInsets &inset);
    // The rectangle the content is laid out in: the bounds less the inset.
    QRect rectWithInset(const QRect &frame) const;
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // Image only (no title drawn).
    bool imageOnly() const { return m_imageOnly; }
    void setImageOnly(bool imageOnly);
    // The title as drawn: the attributed title's characters when one is set, else the title.
    QString displayedTitle() const;
    // The colour the title is drawn in: the title colour for the current theme, black without one.
    QColor displayedTitleColor() const;

    void setMouseEnteredBlock(std::function<void(QEnterEvent *)> block);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

    // Run after every theme switch: applies the shown look again, so its background, image and
    // title colour follow the new theme.
    virtual void appearanceChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Applies look s (changeAttributeWithState:).
    void changeAttributeWithState(QXXButtonState state);

private:
    void applyShownLook();
    void updateCursor();

    QXXButtonLook m_look;
    QMap<unsigned, QXXButtonLookRecord> m_appearances;
    APPColor m_titleColor;
    std::optional<QXAttributedText> m_attributedTitle;
    QXLayer m_layer;
    QXEdgeInsets m_inset;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    bool m_imageOnly = false;
    std::function<void(QEnterEvent *)> m_mouseEnteredBlock;
};
