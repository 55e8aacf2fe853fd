#include "ui/popups/QXShellAlert.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/utilities/QXWorkspace.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>

// ---- the stack -----------------------------------------------------------------------------------

int QXShellAlertStack::height(const QList<int> &viewHeights) {
    int total = 2 * inset;
    for (int h : viewHeights)
        total += h;
    if (!viewHeights.isEmpty()) total += spacing * int(viewHeights.size() - 1);
    return total;
}

QList<QRect> QXShellAlertStack::frames(const QList<QSize> &viewSizes) {
    QList<QRect> result;
    const int available = width - 2 * inset;
    int y = inset;
    for (const QSize &size : viewSizes) {
        const int w = std::min(size.width(), available);
        result.append(QRect((width - w) / 2, y, w, size.height()));
        y += size.height() + spacing;
    }
    return result;
}

// ---- the overlay -------------------------------------------------------------------------------

QXBaseShellAlert::QXBaseShellAlert(QWidget *parent)
    : QXView(parent) {
    setup();
}

QXBaseShellAlert::QXBaseShellAlert(const QRect &frame, QWidget *parent)
    : QXView(frame, parent) {
    setup();
}

void QXBaseShellAlert::setup() {
    setApp_backgroundColor(this, QXPalette::C018());
    container();
}

QXView *QXBaseShellAlert::container() {
    if (!m_container) {
        m_container = new QXView(this);
        setApp_backgroundColor(m_container, QXPalette::C005());
        m_container->qxLayer().cornerRadius = cardCornerRadius;
        layoutContainer();
    }
    return m_container;
}

void QXBaseShellAlert::addArrangedView(QWidget *view) {
    if (!view) return;
    view->setParent(container());
    view->show();
    m_arrangedViews.append(view);
    layoutContainer();
}

QSize QXBaseShellAlert::arrangedSize(QWidget *view, int width) const {
    const QSize hint = view->sizeHint();
    const int height = view->hasHeightForWidth() ? view->heightForWidth(width) : hint.height();
    return QSize(hint.width(), height).expandedTo(view->minimumSize());
}

void QXBaseShellAlert::layoutContainer() {
    if (!m_container) return;
    // Laid out by hand: the card's height follows its views at once, shown or not.
    QList<QWidget *> views;
    QList<QSize> sizes;
    for (const QPointer<QWidget> &view : m_arrangedViews) {
        if (!view || view->isHidden()) continue;
        views.append(view);
        sizes.append(arrangedSize(view, cardWidth - 2 * cardInset));
    }
    const QList<QRect> frames = QXShellAlertStack::frames(sizes);
    QList<int> heights;
    for (qsizetype i = 0; i < views.size(); ++i) {
        views[i]->setGeometry(frames[i]);
        heights.append(frames[i].height());
    }
    const int height = QXShellAlertStack::height(heights);
    m_container->setGeometry((width() - cardWidth) / 2, (this->height() - height) / 2, cardWidth, height);
}

void QXBaseShellAlert::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    layoutContainer();
}

// The component underneath never sees a press while the alert covers it.
void QXBaseShellAlert::mousePressEvent(QMouseEvent *event) {
    event->accept();
}

void QXBaseShellAlert::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
}

void QXBaseShellAlert::mouseDoubleClickEvent(QMouseEvent *event) {
    event->accept();
}

// ---- the textual alert -------------------------------------------------------------------------

QXTextualShellAlert::QXTextualShellAlert(QWidget *parent)
    : QXBaseShellAlert(parent) {
    setup();
}

QXTextualShellAlert::QXTextualShellAlert(const QRect &frame, QWidget *parent)
    : QXBaseShellAlert(frame, parent) {
    setup();
}

QXTextualShellAlert::~QXTextualShellAlert() {
    // The message label out of the card is ours alone.
    for (QWidget *label :
         {static_cast<QWidget *>(m_messageLabel.data()), static_cast<QWidget *>(m_linkMessageLabel.data())})
        if (label && !label->parent()) delete label;
}

void QXTextualShellAlert::setup() {
    addArrangedView(titleLabel());
    addArrangedView(messageContainer());
    // The links are repainted in the other theme's colour.
    connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, this,
            [this] { colourLinks(); });
    layoutContainer();
}

QString QXTextualShellAlert::defaultTitle() {
    return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.promptNameKey"), "");
}

bool QXTextualShellAlert::opensLink(const QUrl &link) {
    const QString scheme = link.scheme().toLower();
    return link.isValid() && !link.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QXLabel *QXTextualShellAlert::titleLabel() {
    if (!m_titleLabel) {
        m_titleLabel = new QXLabel();
        m_titleLabel->setFont(QXDigitFont(16));
        m_titleLabel->setAlignment(Qt::AlignCenter);
        setApp_textColor(m_titleLabel, QXPalette::C102());
    }
    return m_titleLabel;
}

QXHTMLLabel *QXTextualShellAlert::messageLabel() {
    if (!m_messageLabel) {
        m_messageLabel = new QXHTMLLabel();
        m_messageLabel->setFont(QXDigitFont(12));
        m_messageLabel->setWordWrap(true);
        setApp_textColor(m_messageLabel, QXPalette::C101());
    }
    return m_messageLabel;
}

QXXHTMLLabel *QXTextualShellAlert::linkMessageLabel() {
    if (!m_linkMessageLabel) {
        m_linkMessageLabel = new QXXHTMLLabel();
        m_linkMessageLabel->setFont(QXDigitFont(12));
        m_linkMessageLabel->document()->setDefaultFont(m_linkMessageLabel->font());
        m_linkMessageLabel->setTextContainerWidth(messageWidth);
        m_linkMessageLabel->setMinimumHeight(linkMessageMinimumHeight);
        setApp_textColor(m_linkMessageLabel, QXPalette::C101());
        m_linkMessageLabel->setLinkClickAction([this](const QUrl &link, quint64) { openLink(link); });
    }
    return m_linkMessageLabel;
}

QXView *QXTextualShellAlert::messageContainer() {
    if (!m_messageContainer) {
        m_messageContainer = new QXView();
        m_messageContainer->setFixedWidth(messageWidth);
    }
    return m_messageContainer;
}

void QXTextualShellAlert::displayMessage(const QString &message) {
    displayMessage(message, std::nullopt);
}

void QXTextualShellAlert::displayMessage(const QString &message, const std::optional<QString> &title) {
    displayMessage(message, title, false);
}

void QXTextualShellAlert::displayMessage(const QString &message, const std::optional<QString> &title,
                                         bool isLink) {
    titleLabel()->setStringValue(title ? *title : defaultTitle());
    if (isLink) {
        QXXHTMLLabel *label = linkMessageLabel();
        // A blank message leaves the label as it was: clear it first so nothing old shows.
        label->clear();
        label->setCustomizedHTMLString(message);
        colourLinks();
    } else {
        messageLabel()->setHtmlString(message);
    }
    switchMessageView(isLink);
}

void QXTextualShellAlert::switchMessageView(bool isLink) {
    QWidget *inUse = isLink ? static_cast<QWidget *>(linkMessageLabel()) : messageLabel();
    QWidget *other = isLink ? static_cast<QWidget *>(messageLabel()) : linkMessageLabel();
    if (other->parentWidget() == messageContainer()) {
        other->hide();
        other->setParent(nullptr);
    }
    if (inUse->parentWidget() != messageContainer()) inUse->setParent(messageContainer());
    inUse->show();
    layoutContainer();
    inUse->setGeometry(messageContainer()->rect());
}

QWidget *QXTextualShellAlert::messageInUse() const {
    if (m_linkMessageLabel && m_linkMessageLabel->parentWidget() == m_messageContainer)
        return m_linkMessageLabel;
    if (m_messageLabel && m_messageLabel->parentWidget() == m_messageContainer) return m_messageLabel;
    return nullptr;
}

int QXTextualShellAlert::messageHeight() const {
    QWidget *inUse = messageInUse();
    if (!inUse) return 0;
    if (inUse == m_linkMessageLabel) {
        // The text laid out at the message's width, at least 60 high.
        std::unique_ptr<QTextDocument> measure(m_linkMessageLabel->document()->clone());
        measure->setTextWidth(messageWidth);
        return std::max(linkMessageMinimumHeight, int(std::ceil(measure->size().height())));
    }
    const int height = m_messageLabel->heightForWidth(messageWidth);
    return height >= 0 ? height : m_messageLabel->sizeHint().height();
}

QSize QXTextualShellAlert::arrangedSize(QWidget *view, int width) const {
    if (view == m_messageContainer) return {messageWidth, messageHeight()};
    return QXBaseShellAlert::arrangedSize(view, width);
}

void QXTextualShellAlert::resizeEvent(QResizeEvent *event) {
    QXBaseShellAlert::resizeEvent(event);
    // The label in use fills the message area.
    if (QWidget *inUse = messageInUse()) inUse->setGeometry(m_messageContainer->rect());
}

void QXTextualShellAlert::openLink(const QUrl &link) {
    // Messages come from embedded pages: nothing but a web page opens from here.
    if (!opensLink(link)) return;
    if (m_linkOpener)
        m_linkOpener(link);
    else
        QXWorkspace::qx_openURL(link);
}

void QXTextualShellAlert::colourLinks() {
    if (!m_linkMessageLabel) return;
    QTextDocument *document = m_linkMessageLabel->document();
    // The ranges first: recolouring may merge fragments under an iterator.
    QList<QPair<int, int>> links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment fragment = it.fragment();
                fragment.isValid() && fragment.charFormat().isAnchor())
                links.append({fragment.position(), fragment.position() + fragment.length()});
    QTextCharFormat linkColour;
    linkColour.setForeground(QXPalette::C104().correctParam());
    for (const auto &[from, to] : links) {
        QTextCursor cursor(document);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(linkColour);
    }
}
