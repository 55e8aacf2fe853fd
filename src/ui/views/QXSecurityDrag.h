// Dragging a security out of a list and dropping it on a component or chart panel.
//
// The source manager puts the security's open string (QXSecurity::convertToOpenString) on the
// drag's data under the type "com.iquarn.list.securtiy.dragType" and draws the 280 × 46 picture
// that follows the pointer, centred on it. The destination manager decides whether a widget takes
// the drag, highlights the target component while the drag is over it and hands the dropped
// security to the receiver. Lists and targets keep their own Qt drag handlers and call the
// managers from them, passing a provider that resolves a row to a security, or a receiver that
// takes the dropped one.
//
// The payload may come from any process: it is read as bounded UTF-8 and accepted only as an open
// string stamped with this application's bundle name (QXSecurityTextForm); anything else is
// refused without a message.
//
// A receiver is a QObject that implements QXDraggingDestinationProtocol. The component to
// highlight is the receiver itself when it is a QXDraggingSelectableReceiver (the docking
// component shell implements it), or, for a view controller, the nearest selectable receiver
// around its view.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"

#include <QImage>
#include <QModelIndex>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QAbstractItemView;
class QDrag;
class QDropEvent;
class QDragEnterEvent;
class QDragLeaveEvent;
class QFontMetricsF;
class QMimeData;
class QObject;
class QWidget;
class QXSecurity;
class QXViewController;

// "com.iquarn.list.securtiy.dragType" (spelled so: peers of this type read it).
QString QXSecurityDragType();

// Resolves a dragged row or outline item to its security; answering nothing is the default.
// Tables pass the model index of the row in column 0; collections and outlines their item's.
class QXDraggingSourceProtocol {
public:
    virtual ~QXDraggingSourceProtocol() = default;
    virtual std::shared_ptr<QXSecurity> draggingSourceManagerGetSecurityWith(const QModelIndex &) {
        return nullptr;
    }
    virtual std::shared_ptr<QXSecurity> draggingSourceManagerGetOutlineSecurityWith(const QModelIndex &) {
        return nullptr;
    }
};

class QXDraggingDestinationProtocol {
public:
    virtual ~QXDraggingDestinationProtocol() = default;
    virtual void receiveDraggedSecurity(const std::shared_ptr<QXSecurity> &security) = 0;
};

// A drop target that shows it is the target: the docking component shell. Selecting it announces
// its security and marks it selected; deselecting removes the mark.
class QXDraggingSelectableReceiver {
public:
    virtual ~QXDraggingSelectableReceiver() = default;
    virtual void setSelected(bool selected) = 0;
};

// The texts and colours of a drag picture, read from the security when it is drawn.
struct QXSecurityDragImageContent {
    QString firstLine;  // options, futures options and combinations: the name; else the symbol
    QString secondLine; // the other one
    QString lastPrice = QStringLiteral("--");
    QString changeRate = QStringLiteral("--");
    APPColor lastPriceColor;  // C101 when there is no display value
    APPColor changeRateColor; // likewise
    QImage marketImage;       // null: no badge

    static QXSecurityDragImageContent fromSecurity(const QXSecurity &security, const QImage &marketImage);
};

// Where each part of the picture goes in a 280 × 46 image (top-left origin).
struct QXSecurityDragImageLayout {
    QRectF changeRate, lastPrice, firstLine, secondLine;
    QPointF badge; // top-left corner of the market badge

    static QXSecurityDragImageLayout layout(const QXSecurityDragImageContent &content,
                                            const QFontMetricsF &metrics, const QSizeF &imageSize);
};

// The picture of a dragged security, drawn when asked from the security's live values. It holds
// the security weakly: once the security is gone it draws nothing.
class QXSecurityDragImage {
public:
    QXSecurityDragImage(const std::shared_ptr<QXSecurity> &security, QImage marketImage);
    // None when the security no longer exists.
    std::optional<QImage> draw(qreal devicePixelRatio = 2) const;
    static QImage drawContent(const QXSecurityDragImageContent &content, qreal devicePixelRatio = 2);

private:
    std::weak_ptr<QXSecurity> m_security;
    QImage m_marketImage;
};

class QXDraggingSourceManager {
public:
    virtual ~QXDraggingSourceManager() = default;
    static QXDraggingSourceManager &shared();
    // Replaces the shared instance; null puts a plain one back.
    static void setShared(std::shared_ptr<QXDraggingSourceManager> manager);
    static QSize imageSize() { return {280, 46}; }

    // Lets the widget take drags of the security type followed by the given types, in order.
    virtual void registerView(QWidget *view);
    virtual void registerView(QWidget *view, const QStringList &additionalDragType);
    // The types a widget was registered for (empty when never).
    static QStringList registeredDraggedTypes(const QWidget *view);

    virtual std::unique_ptr<QXSecurityDragImage>
    createDragImageWith(const std::shared_ptr<QXSecurity> &security);
    // The market badge of the security's stock; none here until the market images exist.
    virtual QImage marketImage(const QXSecurity &security);

    // Writes the one dragged item's security on `pasteboard` (clearing it first); false, and the
    // pasteboard untouched, for several items or none, or no security or open string.
    bool collectionView(QAbstractItemView *view, const QModelIndexList &indexPaths, QMimeData *pasteboard,
                        QXDraggingSourceProtocol *provider);
    // New drag data holding the row's (item's) security, or null.
    QMimeData *tableViewPasteboardWriterForRow(QAbstractItemView *view, int row,
                                               QXDraggingSourceProtocol *provider);
    QMimeData *outlineViewPasteboardWriterForItem(QAbstractItemView *view, const QModelIndex &item,
                                                  QXDraggingSourceProtocol *provider);
    // The drag picture, centred on the pointer: only for exactly one row; for outlines the first item.
    void tableViewDraggingSession(QAbstractItemView *view, QDrag *session, const QPoint &willBeginAt,
                                  const QList<int> &forRowIndexes, QXDraggingSourceProtocol *provider);
    void outlineViewDraggingSession(QAbstractItemView *view, QDrag *session, const QPoint &willBeginAt,
                                    const QModelIndexList &forItems, QXDraggingSourceProtocol *provider);

private:
    void setDragPicture(QDrag *session, const std::shared_ptr<QXSecurity> &security);
};

class QXDraggingDestinationManager {
public:
    // Longest drag data read as an open string; anything longer is not one of ours.
    static constexpr qsizetype maximumPayloadBytes = 64 * 1024;

    virtual ~QXDraggingDestinationManager() = default;
    static QXDraggingDestinationManager &shared();
    static void setShared(std::shared_ptr<QXDraggingDestinationManager> manager);

    virtual void registerView(QWidget *view);
    virtual void registerView(QWidget *view, const QStringList &additionalDragType);

    // Qt::CopyAction, or Qt::IgnoreAction when the data holds no security type or the source is
    // the receiver or lies inside it. With a receiver, highlights its component.
    Qt::DropAction draggingEntered(const QMimeData *data, QObject *source, QObject *receiver);
    bool prepareForDragOperation(const QMimeData *data, QObject *receiver);
    // Hands the dropped security to the receiver; false when the data holds none of ours, or when
    // the user may not see its quotes (then after the "提示" alert).
    bool performDragOperation(const QMimeData *data, QObject *receiver);
    void draggingExited(QObject *receiver);

    // The Qt event forms: accept or ignore the event as the answers above say.
    void draggingEntered(QDragEnterEvent *event, QObject *receiver);
    void performDragOperation(QDropEvent *event, QObject *receiver);
    void draggingExited(QDragLeaveEvent *event, QObject *receiver);

    // The component a receiver highlights: itself when selectable, else for a view controller the
    // nearest selectable receiver around its view (widget parents, then object parents); null.
    virtual QXDraggingSelectableReceiver *componentShell(QObject *receiver);
    // The open string in the data, or none (missing, too long, not UTF-8).
    static std::optional<QString> openString(const QMimeData *data);

protected:
    // The one-button alert for a security whose quotes the user may not see.
    virtual void showQuoteUnsupportedAlert();
};
