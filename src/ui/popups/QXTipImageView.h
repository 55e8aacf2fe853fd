// Hover help beside a caption or a value.
//
// QXTipImageView is a small icon: while the pointer rests on it, it shows its highlighted image
// and a transient popover below it with the content its owner gives (a controller, or a bare
// view that it wraps in one); when the pointer leaves, or the wheel turns over it, the popover
// closes and the normal image comes back. A view with neither content nor a tool tip does not
// react to the pointer at all.
//
//     auto *tip = QXTipImageView::informationIcon();
//     tip->setContentView(explanationView);
//
// QXTipLabel is a caption followed by such an icon (or the icon alone) whose popover shows a
// plain tip text:
//
//     auto *field = new QXTipLabel(tr("Margin"), tr("What margin means…"));
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/views/QXViewController.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QXXLabel;

class QXTipImageView : public QWidget {
    Q_OBJECT
public:
    // The only way to make one: the two images (a null highlighted image never swaps). Themed
    // images follow theme switches.
    QXTipImageView(const APPImage &normalImage, const APPImage &highlightedImage, QWidget *parent = nullptr);
    ~QXTipImageView() override;
    // The information icon in its normal and hover forms.
    static QXTipImageView *informationIcon();
    // The one-cancels-other icon, 16 × 12, without a hover form.
    static QXTipImageView *ocaIcon();

    // The images as the current theme draws them.
    QIcon normalImage() const { return m_normalImage; }
    void setNormalImage(const APPImage &image);
    QIcon highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const APPImage &image);
    // Whether the highlighted image is shown now (else the normal one).
    bool showsHighlightedImage() const { return m_showsHighlighted; }

    // The popover's content; every change reaches the popover at once.
    QXViewController *contentViewController() const { return m_contentViewController; }
    void setContentViewController(QXViewController *controller);
    // A bare view as the content (wrapped in a new controller); null changes nothing.
    QWidget *contentView() const { return m_contentView; }
    void setContentView(QWidget *view);

    // True: no image swap, no popover, no reaction to the pointer.
    bool disableMouseEnterAndExit() const { return m_disableMouseEnterAndExit; }
    void setDisableMouseEnterAndExit(bool disable) { m_disableMouseEnterAndExit = disable; }
    // True: the image swaps but the popover never opens.
    bool disablePopover() const { return m_disablePopover; }
    void setDisablePopover(bool disable) { m_disablePopover = disable; }

    // Transient and made on first use.
    QXPopover *popover();
    bool hasPopover() const { return m_popover != nullptr; }

    // Whether the pointer is followed: not disabled, and with content or a tool tip.
    bool tracksPointer() const;
    void showTip();
    void hideTip();
    // Checks the pointer again (after a move or resize): a tip whose pointer has gone is hidden.
    void updateTrackingAreas();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void setShowsHighlighted(bool highlighted);

    QIcon m_normalImage;
    QIcon m_highlightedImage;
    bool m_showsHighlighted = false;
    QPointer<QXViewController> m_contentViewController;
    QPointer<QWidget> m_contentView;
    bool m_disableMouseEnterAndExit = false;
    bool m_disablePopover = false;
    QPointer<QXPopover> m_popover;
};

// The content that shows one text: a word-wrapped 12-point label in C101 with 8-point margins,
// at most 250 wide.
class QXLabelOnlyNewViewController : public QXViewController {
    Q_OBJECT
public:
    static constexpr int maximumTextWidth = 250;
    static constexpr int margin = 8;
    explicit QXLabelOnlyNewViewController(QObject *parent = nullptr);
    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString &text);
    QLabel *label();

protected:
    void loadView() override;

private:
    QString m_stringValue;
    QPointer<QLabel> m_label;
};

class QXTipLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString stringValue READ stringValue WRITE setStringValue)
public:
    static constexpr int iconSize = 16;
    static constexpr int spacing = 2;
    // A caption and an optional tip: the icon shows only with a tip.
    QXTipLabel(const QString &text, const std::optional<QString> &tipString, QWidget *parent = nullptr);
    // The icon alone, always shown, with the tip.
    explicit QXTipLabel(const QString &tipString, QWidget *parent = nullptr);

    QXXLabel *label();
    QXTipImageView *imageView();
    QXLabelOnlyNewViewController *defaultViewController();
    bool hasCaption() const { return m_hasCaption; }

    // A replacement content for the icon's popover.
    QXViewController *contentViewController() const;
    void setContentViewController(QXViewController *controller);
    // A text shows the icon and becomes its content's text; none hides the icon.
    std::optional<QString> tipString() const { return m_tipString; }
    void setTipString(const std::optional<QString> &tip);
    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString &text);
    void hideTip();
    // A reused row hides the icon.
    void prepareForReuse();

private:
    QPointer<QXXLabel> m_label;
    QPointer<QXTipImageView> m_imageView;
    QPointer<QXLabelOnlyNewViewController> m_defaultViewController;
    std::optional<QString> m_tipString;
    QString m_stringValue;
    bool m_hasCaption = false;
};
