#include "ui/popups/QXToolTip.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXPopoverView.h"

#include <QEvent>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// ---- the content -------------------------------------------------------------------------------

QXToolTipViewController::QXToolTipViewController(QObject *parent)
    : QXViewController(parent) {}

QXToolTipViewController::~QXToolTipViewController() {
    // A label never put into a view is ours alone.
    if (m_contentLabel && !m_contentLabel->parent()) delete m_contentLabel.data();
}

int QXToolTipViewController::textWidth(qreal naturalWidth) {
    // One point of slack so that a line measured exactly does not wrap.
    return std::min(maxTextWidth, int(std::ceil(std::max<qreal>(0, naturalWidth))) + 1);
}

void QXToolTipViewController::loadView() {
    setView(QXView::make<QXPopoverView>());
}

void QXToolTipViewController::viewDidLoad() {
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(contentLabel());
    showTipString();
}

QXXLabel *QXToolTipViewController::contentLabel() {
    if (!m_contentLabel) {
        m_contentLabel = new QXXLabel();
        m_contentLabel->setFont(QXDigitFont(12));
        m_contentLabel->setWordWrap(true);
        setApp_textColor(m_contentLabel, QXPalette::C101());
    }
    return m_contentLabel;
}

void QXToolTipViewController::setTipString(const QXToolTipString &tipString) {
    m_tipString = tipString;
    showTipString();
}

void QXToolTipViewController::showTipString() {
    QXXLabel *label = contentLabel();
    QTextDocument measure;
    measure.setDocumentMargin(0);
    measure.setDefaultFont(label->font());
    if (const auto *plain = std::get_if<QString>(&m_tipString)) {
        label->setTextFormat(Qt::PlainText);
        label->setText(plain->isNull() ? QStringLiteral("") : *plain);
        measure.setPlainText(label->text());
    } else {
        label->setTextFormat(Qt::RichText);
        label->setText(qx_richTextFromAttributedText(std::get<QXAttributedText>(m_tipString)));
        measure.setHtml(label->text());
    }
    // The widest line up to 250; longer texts wrap there.
    const int width = textWidth(measure.idealWidth());
    label->setFixedWidth(width);
    // An empty label has no height for a width: one line's.
    const int height = label->heightForWidth(width);
    label->setFixedHeight(height >= 0 ? height : label->sizeHint().height());
}

// ---- the tip -------------------------------------------------------------------------------------

QXToolTip::QXToolTip(QWidget *view, QObject *parent)
    : QObject(parent)
    , m_relativeView(view) {}

QXToolTip::~QXToolTip() {
    dropPopover();
}

void QXToolTip::setTipString(const QXToolTipString &tipString) {
    m_tipString = tipString;
    tipViewController()->setTipString(tipString);
    // The popover takes the new text's size where it stands.
    if (isShown() && m_relativeView)
        qx_showRelativeToRect(m_popover, m_relativeView->rect(), m_relativeView, QXPopoverEdgeTop);
}

QXToolTipViewController *QXToolTip::tipViewController() {
    if (!m_tipViewController) {
        m_tipViewController = new QXToolTipViewController(this);
        m_tipViewController->setTipString(m_tipString);
    }
    return m_tipViewController;
}

QXPopover *QXToolTip::popover() {
    if (!m_popover) {
        m_popover = new QXPopover(popoverBehavior);
        // A tip never takes the keyboard from the field it explains.
        m_popover->setAttribute(Qt::WA_ShowWithoutActivating);
        m_popover->resize(popoverContentSize, popoverContentSize);
        m_popover->setContentViewController(tipViewController());
    }
    return m_popover;
}

void QXToolTip::handleMouseEvent(QEvent *event) {
    if (!event || !m_relativeView) return;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        if (!isShown())
            qx_showRelativeToRect(popover(), m_relativeView->rect(), m_relativeView, QXPopoverEdgeTop);
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        if (isShown()) {
            m_popover->close();
            // The next showing starts from a fresh popover and content.
            dropPopover();
            tipViewController();
        }
        break;
    default:
        break;
    }
}

void QXToolTip::dropPopover() {
    // The controller first: its view lives in the popover and goes with it.
    delete m_tipViewController.data();
    delete m_popover.data();
}

// ---- the inverted label ----------------------------------------------------------------------------

QXToolTipView::QXToolTipView(QWidget *parent)
    : QXView(parent) {
    setup();
}

QXToolTipView::QXToolTipView(const QRect &frame, QWidget *parent)
    : QXView(frame, parent) {
    setup();
}

void QXToolTipView::setup() {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->addWidget(contentLabel());
    setApp_backgroundColor(this, QXPalette::C101());
    qxLayer().cornerRadius = 3;
}

QXLabel *QXToolTipView::contentLabel() {
    if (!m_contentLabel) {
        m_contentLabel = new QXLabel(this);
        m_contentLabel->setFont(QXDigitFont(12));
        setApp_textColor(m_contentLabel, QXPalette::C015());
    }
    return m_contentLabel;
}

void QXToolTipView::setTitle(const QString &title) {
    m_title = title;
    contentLabel()->setStringValue(title);
}

void QXToolTipView::setTitleColor(const APPColor &color) {
    m_titleColor = color;
    setApp_textColor(contentLabel(), color);
}
