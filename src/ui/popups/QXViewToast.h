// A small bordered notice that a feature places inside one of its own views: a title, a message
// in HTML whose links the feature handles, and a close button. It stays until closed.
//
//     QXViewToast::show(tr("Import finished"), QStringLiteral("3 failed. <a href=\"details\">Details</a>"),
//                       QXToastPosition::top, std::nullopt, QPoint(0, 8),
//                       [](const QUrl &link, quint64) { download(link); }, nullptr, parentView);
//
// A press on the toast goes no further, so clicks never reach the views below it. Closing (the
// close button or close()) removes the toast and runs closeAction once.
#pragma once

#include "ui/controls/QXSimpleButton.h"
#include "ui/controls/QXXHTMLLabel.h"
#include "ui/views/QXView.h"

#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

enum class QXToastPosition { top, bottom, left, right, center };

class QXViewToast : public QXView {
    Q_OBJECT
public:
    using ClickAction = std::function<void(const QUrl &link, quint64 characterIndex)>;
    using CloseAction = std::function<void()>;

    static constexpr int defaultToastWidth = 360;
    static constexpr int defaultShowWidth = 350;
    static constexpr int initialHeight = 100;
    static constexpr int messageWidth = 310;

    // Frame (0, 0, width, 100) until laid out; the views are set up at once.
    QXViewToast(const QString &title, const QString &subtitle, qreal defaultWidth = defaultToastWidth,
                QWidget *parent = nullptr);
    ~QXViewToast() override;

    // Made with the width (350 when none), the actions set, placed in `parent` by position and
    // offset and shown there. Null without a parent.
    static QXViewToast *show(const QString &title, const QString &subtitle, QXToastPosition position,
                             std::optional<qreal> width, std::optional<QPoint> offset,
                             ClickAction clickAction, CloseAction closeAction, QWidget *parent);

    // The origin of a toast of `size` in a parent of `parentSize`. Only top and bottom depend on
    // whether the parent's y axis runs downwards (flipped, as in every Qt widget).
    static QPoint originFor(QXToastPosition position, const QSize &parentSize, const QSize &size,
                            const QPoint &offset, bool parentFlipped = true);

    const ClickAction &clickAction() const { return m_clickAction; }
    // Also becomes the message's link action.
    void setClickAction(ClickAction action);
    const CloseAction &closeAction() const { return m_closeAction; }
    void setCloseAction(CloseAction action) { m_closeAction = std::move(action); }

    QString titleText() const { return m_titleText; }
    QString subtitleText() const { return m_subtitleText; }
    qreal defaultWidth() const { return m_defaultWidth; }
    QLabel *titleLabel();
    QXXHTMLLabel *messageLabel();
    QXSimpleButton *closeButton();

    // The height the content needs at the toast's width.
    int fittingHeight();
    // The toast's width and the height its content needs.
    QSize sizeHint() const override;

public slots:
    // Removes the toast from its parent (and deletes it); runs closeAction once.
    void close();

protected:
    void setUpViews();
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    ClickAction m_clickAction;
    CloseAction m_closeAction;
    QString m_titleText;
    QString m_subtitleText;
    qreal m_defaultWidth = defaultToastWidth;
    QPointer<QLabel> m_titleLabel;
    QPointer<QXXHTMLLabel> m_messageLabel;
    QPointer<QXSimpleButton> m_closeButton;
    bool m_closed = false;
};
