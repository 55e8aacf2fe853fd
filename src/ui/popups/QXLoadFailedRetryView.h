// The overlay a page shows in place of its content when loading fails, and its message label.
//
// QXHTMLLinkLabel shows a short message in which only <a href="…">…</a> become links. Every link
// does the same thing: it runs linkClickBlock. No link is opened, whatever its address. The
// label keeps its message and rebuilds it on every theme switch, painting link runs in the link
// colour and the rest in the text colour.
//
// QXLoadFailedRetryView starts hidden with "加载失败，点击重试" ("点击重试" the link). The
// owner shows it with the default message or its own; a click on any link hides it and runs
// retryBlock on the next turn of the main loop. Presses on it reach nothing behind it. The
// message is centred, at most 480 wide (see textWidthForViewWidth).
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/controls/QXXHTMLLabel.h"
#include "ui/views/QXView.h"

#include <QFont>
#include <QPointer>

#include <functional>

class QXHTMLLinkLabel : public QXXHTMLLabel {
    Q_OBJECT
public:
    explicit QXHTMLLinkLabel(QWidget *parent = nullptr);

    const std::function<void()> &linkClickBlock() const { return m_linkClickBlock; }
    void setLinkClickBlock(std::function<void()> block) { m_linkClickBlock = std::move(block); }

    // Keeps the text for rebuilding, shows it (blank text leaves the shown text) and colours it.
    void setCustomizedHTMLString(const QString &text);
    const QString &htmlString() const { return m_htmlString; }
    bool appearanceConfigured() const { return m_appearanceConfigured; }

    // The text's font (the application font when unset), colour (C101) and link colour (C104).
    void setTextFont(const QFont &font);
    void setTextColor(const APPColor &color);
    void setLinkColor(const APPColor &color);
    APPColor textColor() const { return m_textColor; }
    APPColor linkColor() const { return m_linkColor; }
    // The paragraphs' alignment (left unless set).
    void setTextAlignment(Qt::Alignment alignment);

    // Rebuilds the kept text (nothing when it is empty) and colours it.
    void reapplyHTML();
    // Paints link runs in the link colour and the rest in the text colour.
    void recolorLinks();
    // The link address at a point of the label, or none beside the text.
    std::optional<QString> linkAt(const QPoint &point) const;

signals:
    void textRebuilt();

protected:
    void configureAppearanceIfNeeded();
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_linkClickBlock;
    QString m_htmlString;
    bool m_appearanceConfigured = false;
    std::optional<QFont> m_font;
    APPColor m_textColor;
    APPColor m_linkColor;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

class QXLoadFailedRetryView : public QXView {
    Q_OBJECT
public:
    explicit QXLoadFailedRetryView(QWidget *parent = nullptr);
    explicit QXLoadFailedRetryView(const QRect &frame, QWidget *parent = nullptr);

    const std::function<void()> &retryBlock() const { return m_retryBlock; }
    void setRetryBlock(std::function<void()> block) { m_retryBlock = std::move(block); }
    qreal lastMeasuredTextWidth() const { return m_lastMeasuredTextWidth; }

    QXHTMLLinkLabel *messageLabel();

    // The view's width less 48, at most 480; 480 when the view is 48 wide or less.
    static qreal textWidthForViewWidth(qreal viewWidth);
    // "加载失败，" and the link "点击重试" (their localised texts), the link's address "qx-retry".
    static QString defaultMessage();

    void applyDefaultMessage();
    void showDefaultFailure();
    // An empty message shows "数据请求失败" (its localised text). Its links retry too.
    void showMessage(const QString &message);
    void hide();
    // Hides the view and runs retryBlock, both on the next turn of the main loop.
    void retry();
    // Measures the message again when forced or when the text width moved by more than 0.5.
    void updateMessageLayout(bool force);

    QSize sizeHint() const override { return QSize(480, 200); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setupViews();

    std::function<void()> m_retryBlock;
    qreal m_lastMeasuredTextWidth = 0;
    QPointer<QXHTMLLinkLabel> m_messageLabel;
};
