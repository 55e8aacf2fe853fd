#include "ui/popups/QXHUDTextView.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXPopUpHUDWindowManagerRules.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

QXHUDTextView::QXHUDTextView(QWidget *parent) : QXView(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textView());
}

QTextBrowser *QXHUDTextView::textView() {
    if (m_textView) return m_textView;
    m_textView = new QTextBrowser(this);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setReadOnly(true);
    m_textView->setOpenLinks(false);
    m_textView->setOpenExternalLinks(false);
    m_textView->viewport()->setAutoFillBackground(false);
    m_textView->setAutoFillBackground(false);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setApp_textColor(m_textView, QXPalette::C101());
    connect(m_textView, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) { clickedOnLink(url.toString()); });
    return m_textView;
}

void QXHUDTextView::addConentString(const QString &content, const QString &highlighted, Handler handler) {
    m_handler = std::move(handler);
    QTextDocument *document = textView()->document();
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    block.setLineHeight(10, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(block);
    const auto range = QXPopUpHUDWindowRules::highlightedRange(content, highlighted);
    if (!range) {
        cursor.insertText(content);
    } else {
        cursor.insertText(content.left(range->first));
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(QXPopUpHUDWindowRules::kHUDTextCustomLink);
        link.setForeground(palette().color(QPalette::Link));
        cursor.insertText(content.mid(range->first, range->second), link);
        cursor.insertText(content.mid(range->first + range->second), QTextCharFormat());
    }
    cursor.endEditBlock();
}

bool QXHUDTextView::clickedOnLink(const QString &link) {
    if (link != QXPopUpHUDWindowRules::kHUDTextCustomLink) return false;
    if (m_handler) m_handler(this);
    return true;
}
