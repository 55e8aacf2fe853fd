// A small clickable strip: an image followed by a text, side by side, 3 points apart. While the
// pointer is inside it shows its entered image and colour (when set), and its exited ones after;
// a press runs the action on a later turn of the main loop. It also carries a market code and a
// market display model for its owner (the status bar's market strip uses one per market).
//
// The stored fields (image, title, text colour, font…) return what was last set: the hover swap
// changes only what is shown.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/controls/QXLabel.h"

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QXStackButton;

// Told of pointer entry and exit (both optional).
class QXStackButtonDelegate {
public:
    virtual ~QXStackButtonDelegate() = default;
    virtual void stackButtonMouseDidEntered(QXStackButton *button) { Q_UNUSED(button); }
    virtual void stackButtonMouseDidExited(QXStackButton *button) { Q_UNUSED(button); }
};

// The image view of the strip: the image scaled proportionally up or down into its bounds.
class QXStackButtonImageView : public QWidget {
    Q_OBJECT
public:
    explicit QXStackButtonImageView(QWidget *parent = nullptr);
    QIcon image() const { return m_image; }
    void setImage(const QIcon &image);
    // The size it asks for; 16 × 16 until set.
    void setImageSize(const QSize &size);
    QSize sizeHint() const override { return m_image.isNull() ? QSize(0, 0) : m_imageSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_image;
    QSize m_imageSize{16, 16};
};

class QXStackButton : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(QXStackButton *sender)>;

    // initWithFrame: (zero frame).
    explicit QXStackButton(QWidget *parent = nullptr);
    // initTraget:withAction: the action runs while the target lives.
    QXStackButton(QObject *target, Action action, QWidget *parent = nullptr);

    bool pointingHandCursor() const { return m_pointingHandCursor; }
    void setPointingHandCursor(bool on);

    std::optional<APPImage> enteredImage() const { return m_enteredImage; }
    std::optional<APPImage> exitedImage() const { return m_exitedImage; }
    void setEnteredImage(const std::optional<APPImage> &image) { m_enteredImage = image; }
    void setExitedImage(const std::optional<APPImage> &image) { m_exitedImage = image; }
    std::optional<APPColor> enteredColor() const { return m_enteredColor; }
    std::optional<APPColor> exitedColor() const { return m_exitedColor; }
    void setEnteredColor(const std::optional<APPColor> &color) { m_enteredColor = color; }
    void setExitedColor(const std::optional<APPColor> &color) { m_exitedColor = color; }
    void setEnteredImage(const APPImage &entered, const APPImage &exited);
    void setEnteredImage(const APPImage &entered, const APPImage &exited, const APPColor &enteredTitleColor,
                         const APPColor &exitedColor);

    APPImage image() const { return m_image; }
    void setImage(const APPImage &image);
    // A null title shows "--".
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // The label shows the attributed title's text (in the label's font and colour).
    QString attributedTitle() const { return m_attributedTitle; }
    void setAttributedTitle(const QString &title);
    APPColor textColor() const { return m_textColor; }
    void setTextColor(const APPColor &color);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    // Platform scaling value: 3 = proportionally up or down (the only one drawn).
    quint64 imageScaling() const { return m_imageScaling; }
    void setImageScaling(quint64 scaling) { m_imageScaling = scaling; }

    QString market() const { return m_market; }
    void setMarket(const QString &market) { m_market = market; }
    QVariant displayModel() const { return m_displayModel; }
    void setDisplayModel(const QVariant &model) { m_displayModel = model; }

    void setTarget(QObject *target, Action action);
    QXStackButtonDelegate *buttonDelegate() const;
    // Held weakly when the delegate is a QObject.
    void setButtonDelegate(QXStackButtonDelegate *delegate);

    // Made on first use.
    QXStackButtonImageView *imageView();
    QXLabel *label();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QHBoxLayout *m_stack = nullptr;
    bool m_pointingHandCursor = false;
    std::optional<APPImage> m_enteredImage;
    std::optional<APPImage> m_exitedImage;
    std::optional<APPColor> m_enteredColor;
    std::optional<APPColor> m_exitedColor;
    APPImage m_image;
    QString m_title;
    QString m_attributedTitle;
    APPColor m_textColor;
    QFont m_font;
    quint64 m_imageScaling = 3;
    QString m_market;
    QVariant m_displayModel;
    QPointer<QObject> m_target;
    Action m_action;
    QXStackButtonDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QXStackButtonImageView *m_imageView = nullptr;
    QXLabel *m_label = nullptr;
};
