#include "ui/views/QXSecurityDrag.h"

#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/security/QXSecurityTextForm.h"
#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/views/QXViewController.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringDecoder>
#include <QWidget>

namespace {

constexpr char kSecurityDragRegisteredTypes[] = "qx_registeredDraggedTypes";
constexpr qreal kDragTextInset = 12;
constexpr qreal kDragTextHeight = 14;

QFont securityDragFont() {
    return QXDigitFontWithWeight(12, QFont::Normal);
}

void registerDragView(QWidget *view, const QStringList &additional) {
    if (!view) return;
    QStringList types{QXSecurityDragType()};
    types += additional;
    view->setProperty(kSecurityDragRegisteredTypes, types);
    view->setAcceptDrops(true);
}

// The display value's text and colour; none gives "--" in C101.
void readDisplayValue(QXSecurityDisplayProtocol *value, QString &text, APPColor &color) {
    if (!value) {
        text = QStringLiteral("--");
        color = QXPalette::C101();
        return;
    }
    text = value->stringValue();
    color = QXPalette::colorForReference(QXQuoteColorRef(value->textColor()));
}

std::shared_ptr<QXDraggingSourceManager> &sharedSourceManager() {
    static std::shared_ptr<QXDraggingSourceManager> manager = std::make_shared<QXDraggingSourceManager>();
    return manager;
}

std::shared_ptr<QXDraggingDestinationManager> &sharedDestinationManager() {
    static std::shared_ptr<QXDraggingDestinationManager> manager =
        std::make_shared<QXDraggingDestinationManager>();
    return manager;
}

QMimeData *securityDragData(const std::shared_ptr<QXSecurity> &security) {
    if (!security) return nullptr;
    const std::optional<QString> text = security->convertToOpenString();
    if (!text) return nullptr;
    auto *data = new QMimeData;
    data->setData(QXSecurityDragType(), text->toUtf8());
    return data;
}

} // namespace

QString QXSecurityDragType() {
    return QStringLiteral("com.iquarn.list.securtiy.dragType");
}

// ---- the drag picture -------------------------------------------------------------------------

QXSecurityDragImageContent QXSecurityDragImageContent::fromSecurity(const QXSecurity &security,
                                                                    const QImage &marketImage) {
    QXSecurityDragImageContent content;
    QXSecurityAdaptor &adaptor = security.adaptor();
    const QXSecType type = security.qx_secType();
    const bool nameFirst = type == QXSecTypeOPT || type == QXSecTypeFOPT || type == QXSecTypeMLEG;
    content.firstLine = nameFirst ? adaptor.stringName() : adaptor.stringSymbol();
    content.secondLine = nameFirst ? adaptor.stringSymbol() : adaptor.stringName();
    readDisplayValue(adaptor.displayChangeRate(), content.changeRate, content.changeRateColor);
    readDisplayValue(adaptor.displayLastPrice(), content.lastPrice, content.lastPriceColor);
    content.marketImage = marketImage;
    return content;
}

QXSecurityDragImageLayout QXSecurityDragImageLayout::layout(const QXSecurityDragImageContent &content,
                                                            const QFontMetricsF &metrics,
                                                            const QSizeF &imageSize) {
    QXSecurityDragImageLayout layout;
    const qreal w1 = metrics.horizontalAdvance(content.changeRate);
    layout.changeRate = QRectF(imageSize.width() - kDragTextInset - w1, 4, w1, kDragTextHeight);
    const qreal w2 = metrics.horizontalAdvance(content.lastPrice);
    layout.lastPrice = QRectF(layout.changeRate.x() - kDragTextInset - w2, 4, w2, kDragTextHeight);
    layout.firstLine =
        QRectF(kDragTextInset, 4, metrics.horizontalAdvance(content.firstLine), kDragTextHeight);
    layout.badge = QPointF(kDragTextInset, 26);
    layout.secondLine = QRectF(36, 24, imageSize.width() - 54, kDragTextHeight);
    return layout;
}

QXSecurityDragImage::QXSecurityDragImage(const std::shared_ptr<QXSecurity> &security, QImage marketImage)
    : m_security(security)
    , m_marketImage(std::move(marketImage)) {}

std::optional<QImage> QXSecurityDragImage::draw(qreal devicePixelRatio) const {
    const std::shared_ptr<QXSecurity> security = m_security.lock();
    if (!security) return std::nullopt;
    return drawContent(QXSecurityDragImageContent::fromSecurity(*security, m_marketImage), devicePixelRatio);
}

QImage QXSecurityDragImage::drawContent(const QXSecurityDragImageContent &content, qreal devicePixelRatio) {
    const QSizeF size = QXDraggingSourceManager::imageSize();
    QImage image((size * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(QPointF(0, 0), size), 4, 4);
    painter.fillPath(background, QXPalette::C001().correctParam());

    const QFont font = securityDragFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QXSecurityDragImageLayout layout = QXSecurityDragImageLayout::layout(content, metrics, size);
    const auto text = [&](const QString &value, const QRectF &rect, const APPColor &color) {
        if (value.isEmpty() || rect.width() <= 0) return;
        painter.setPen(color.isThemed() ? color.correctParam() : color.color);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(value, Qt::ElideRight, rect.width()));
    };
    text(content.changeRate, layout.changeRate, content.changeRateColor);
    text(content.lastPrice, layout.lastPrice, content.lastPriceColor);
    text(content.firstLine, layout.firstLine, QXPalette::C101());
    if (!content.marketImage.isNull()) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1);
        painter.drawImage(layout.badge, content.marketImage);
        painter.restore();
    }
    text(content.secondLine, layout.secondLine, QXPalette::C103());
    return image;
}

// ---- QXDraggingSourceManager ------------------------------------------------------------------

QXDraggingSourceManager &QXDraggingSourceManager::shared() {
    return *sharedSourceManager();
}

void QXDraggingSourceManager::setShared(std::shared_ptr<QXDraggingSourceManager> manager) {
    sharedSourceManager() = manager ? std::move(manager) : std::make_shared<QXDraggingSourceManager>();
}

void QXDraggingSourceManager::registerView(QWidget *view) {
    registerView(view, {});
}

void QXDraggingSourceManager::registerView(QWidget *view, const QStringList &additionalDragType) {
    registerDragView(view, additionalDragType);
}

QStringList QXDraggingSourceManager::registeredDraggedTypes(const QWidget *view) {
    return view ? view->property(kSecurityDragRegisteredTypes).toStringList() : QStringList();
}

std::unique_ptr<QXSecurityDragImage>
QXDraggingSourceManager::createDragImageWith(const std::shared_ptr<QXSecurity> &security) {
    if (!security) return nullptr;
    return std::make_unique<QXSecurityDragImage>(security, marketImage(*security));
}

QImage QXDraggingSourceManager::marketImage(const QXSecurity &) {
    return QImage();
}

bool QXDraggingSourceManager::collectionView(QAbstractItemView *, const QModelIndexList &indexPaths,
                                             QMimeData *pasteboard, QXDraggingSourceProtocol *provider) {
    if (indexPaths.size() != 1 || !provider || !pasteboard) return false;
    const std::shared_ptr<QXSecurity> security =
        provider->draggingSourceManagerGetSecurityWith(indexPaths.first());
    if (!security) return false;
    const std::optional<QString> text = security->convertToOpenString();
    if (!text) return false;
    // The drag's data starts afresh; the list may add its own types after this.
    pasteboard->clear();
    pasteboard->setData(QXSecurityDragType(), text->toUtf8());
    return true;
}

QMimeData *QXDraggingSourceManager::tableViewPasteboardWriterForRow(QAbstractItemView *view, int row,
                                                                    QXDraggingSourceProtocol *provider) {
    if (!provider || !view || !view->model()) return nullptr;
    return securityDragData(provider->draggingSourceManagerGetSecurityWith(view->model()->index(row, 0)));
}

QMimeData *QXDraggingSourceManager::outlineViewPasteboardWriterForItem(QAbstractItemView *,
                                                                       const QModelIndex &item,
                                                                       QXDraggingSourceProtocol *provider) {
    if (!provider) return nullptr;
    return securityDragData(provider->draggingSourceManagerGetOutlineSecurityWith(item));
}

void QXDraggingSourceManager::tableViewDraggingSession(QAbstractItemView *view, QDrag *session,
                                                       const QPoint &, const QList<int> &forRowIndexes,
                                                       QXDraggingSourceProtocol *provider) {
    if (forRowIndexes.size() != 1 || !provider || !view || !view->model()) return;
    setDragPicture(session, provider->draggingSourceManagerGetSecurityWith(
                                view->model()->index(forRowIndexes.first(), 0)));
}

void QXDraggingSourceManager::outlineViewDraggingSession(QAbstractItemView *, QDrag *session, const QPoint &,
                                                         const QModelIndexList &forItems,
                                                         QXDraggingSourceProtocol *provider) {
    if (forItems.isEmpty() || !provider) return;
    setDragPicture(session, provider->draggingSourceManagerGetOutlineSecurityWith(forItems.first()));
}

void QXDraggingSourceManager::setDragPicture(QDrag *session, const std::shared_ptr<QXSecurity> &security) {
    if (!session || !security) return;
    const std::unique_ptr<QXSecurityDragImage> picture = createDragImageWith(security);
    const std::optional<QImage> image = picture ? picture->draw() : std::nullopt;
    if (!image) return;
    session->setPixmap(QPixmap::fromImage(*image));
    // Centred on the pointer.
    session->setHotSpot(QPoint(imageSize().width() / 2, imageSize().height() / 2));
}

// ---- QXDraggingDestinationManager -------------------------------------------------------------

QXDraggingDestinationManager &QXDraggingDestinationManager::shared() {
    return *sharedDestinationManager();
}

void QXDraggingDestinationManager::setShared(std::shared_ptr<QXDraggingDestinationManager> manager) {
    sharedDestinationManager() =
        manager ? std::move(manager) : std::make_shared<QXDraggingDestinationManager>();
}

void QXDraggingDestinationManager::registerView(QWidget *view) {
    registerView(view, {});
}

void QXDraggingDestinationManager::registerView(QWidget *view, const QStringList &additionalDragType) {
    registerDragView(view, additionalDragType);
}

QXDraggingSelectableReceiver *QXDraggingDestinationManager::componentShell(QObject *receiver) {
    if (!receiver) return nullptr;
    if (auto *shell = dynamic_cast<QXDraggingSelectableReceiver *>(receiver)) return shell;
    auto *controller = qobject_cast<QXViewController *>(receiver);
    if (!controller) return nullptr;
    if (controller->isViewLoaded())
        for (QWidget *widget = controller->view(); widget; widget = widget->parentWidget())
            if (auto *shell = dynamic_cast<QXDraggingSelectableReceiver *>(widget)) return shell;
    for (QObject *object = controller->parent(); object; object = object->parent())
        if (auto *shell = dynamic_cast<QXDraggingSelectableReceiver *>(object)) return shell;
    return nullptr;
}

std::optional<QString> QXDraggingDestinationManager::openString(const QMimeData *data) {
    if (!data || !data->hasFormat(QXSecurityDragType())) return std::nullopt;
    const QByteArray bytes = data->data(QXSecurityDragType());
    if (bytes.size() > maximumPayloadBytes) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

Qt::DropAction QXDraggingDestinationManager::draggingEntered(const QMimeData *data, QObject *source,
                                                             QObject *receiver) {
    if (!data || !data->hasFormat(QXSecurityDragType())) return Qt::IgnoreAction;
    // A security cannot be dropped on the view it was dragged from.
    auto *sourceView = qobject_cast<QWidget *>(source);
    auto *receiverView = qobject_cast<QWidget *>(receiver);
    if (sourceView && receiverView && (sourceView == receiverView || receiverView->isAncestorOf(sourceView)))
        return Qt::IgnoreAction;
    if (!receiver) return Qt::CopyAction;
    if (QXDraggingSelectableReceiver *shell = componentShell(receiver)) shell->setSelected(true);
    return Qt::CopyAction;
}

bool QXDraggingDestinationManager::prepareForDragOperation(const QMimeData *data, QObject *) {
    return data && data->hasFormat(QXSecurityDragType());
}

bool QXDraggingDestinationManager::performDragOperation(const QMimeData *data, QObject *receiver) {
    const std::optional<QString> text = openString(data);
    if (!text) return false;
    const std::shared_ptr<QXSecurity> security = QXSecurityTextForm::convertToSecurity(*text);
    if (!security) return false;
    if (security->isQuoteUnsupported()) {
        showQuoteUnsupportedAlert();
        return false;
    }
    if (auto *destination = dynamic_cast<QXDraggingDestinationProtocol *>(receiver))
        destination->receiveDraggedSecurity(security);
    return true;
}

void QXDraggingDestinationManager::draggingExited(QObject *receiver) {
    if (QXDraggingSelectableReceiver *shell = componentShell(receiver)) shell->setSelected(false);
}

void QXDraggingDestinationManager::draggingEntered(QDragEnterEvent *event, QObject *receiver) {
    if (!event) return;
    if (draggingEntered(event->mimeData(), event->source(), receiver) == Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void QXDraggingDestinationManager::performDragOperation(QDropEvent *event, QObject *receiver) {
    if (!event) return;
    if (performDragOperation(event->mimeData(), receiver)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void QXDraggingDestinationManager::draggingExited(QDragLeaveEvent *event, QObject *receiver) {
    draggingExited(receiver);
    if (event) event->accept();
}

void QXDraggingDestinationManager::showQuoteUnsupportedAlert() {
    // A one-button alert without a close button.
    QMessageBox alert;
    alert.setWindowFlag(Qt::WindowCloseButtonHint, false);
    alert.setText(localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.localized.main.promptNameKey"), QVariantMap(), "提示"));
    alert.setInformativeText(
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.tips.unavailableStockQuotesNameKey"),
                        QVariantMap(), "暂不支持"));
    alert.addButton(
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder.iKnowItNameKey"),
                        QVariantMap()),
        QMessageBox::AcceptRole);
    alert.exec();
}
