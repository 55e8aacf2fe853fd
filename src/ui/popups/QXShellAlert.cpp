#include "ui/popups/QXShellAlert.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/utilities/QXWorkspace.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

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
        m_containerLayout = new QVBoxLayout(m_container);
        m_containerLayout->setContentsMargins(cardInset, cardInset, cardInset, cardInset);
        m_containerLayout->setSpacing(cardSpacing);
        m_containerLayout->setAlignment(Qt::AlignTop);
        layoutContainer();
    }
    return m_container;
}

QVBoxLayout *QXBaseShellAlert::containerLayout() {
    container();
    return m_containerLayout;
}

void QXBaseShellAlert::layoutContainer() {
    if (!m_container) return;
    m_containerLayout->activate();
    const int height = m_containerLayout->hasHeightForWidth() ? m_containerLayout->heightForWidth(cardWidth)
                                                              : m_containerLayout->sizeHint().height();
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
    containerLayout()->addWidget(titleLabel(), 0, Qt::AlignHCenter);
    containerLayout()->addWidget(messageContainer());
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
        auto *layout = new QVBoxLayout(m_messageContainer);
        layout->setContentsMargins(0, 0, 0, 0);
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
    QLayout *layout = messageContainer()->layout();
    if (other->parentWidget() == messageContainer()) {
        layout->removeWidget(other);
        other->hide();
        other->setParent(nullptr);
    }
    if (inUse->parentWidget() != messageContainer()) layout->addWidget(inUse);
    inUse->show();
    layoutContainer();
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
