#include "terminal/quote/search/QXQuoteSearchView.h"

#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "data/loop/QXApplication.h"
#include "platform/dispatch.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXStockNamePriceView.h"
#include "ui/views/QXViewExtensions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <cmath>

QMargins QXQuoteSearchViewLayout::stackInsets(bool isSearchPage, bool isEnabled) {
    if (!isEnabled) return {0, 0, 0, 0};
    return {8, 0, isSearchPage ? 0 : 8, 0};
}

QRect QXQuoteSearchViewLayout::searchFieldFrame(const QSize &stack, int fieldHeight) {
    const double top = (stack.height() - fieldHeight) / 2.0 + 0.5;
    return {0, static_cast<int>(std::lround(top)), stack.width() + 2, fieldHeight};
}

QXQuoteSearchView::QXQuoteSearchView(QWidget *parent)
    : QXView(parent) {
    // The initial values bypass the mode handling: all three parts show, with the insets of
    // display mode, until the owner's first setDefaultSecurity().
    setApp_backgroundColor(this, QXPalette::C013());
    qxLayer().cornerRadius = 2;
    stackView();
    m_stackLayout->addWidget(searchImageView());
    m_stackLayout->addWidget(stockPriceInfoView(), 1);
    searchView();
    applyInsets(QXQuoteSearchViewLayout::stackInsets(false, true));
}

QXQuoteSearchView::~QXQuoteSearchView() {
    cancelPendingEnd();
    if (m_searchView) m_searchView->setDelegate(nullptr);
}

QWidget *QXQuoteSearchView::stackView() {
    if (!m_stackView) {
        m_stackView = new QWidget(this);
        m_stackLayout = new QHBoxLayout(m_stackView);
        m_stackLayout->setSpacing(QXQuoteSearchViewLayout::kSpacing);
        m_stackLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return m_stackView;
}

QLabel *QXQuoteSearchView::searchImageView() {
    if (!m_searchImageView) {
        m_searchImageView = new QLabel(stackView());
        m_searchImageView->setPixmap(QPixmap::fromImage(QXImages::searchBoxNormalImage()));
        m_searchImageView->setScaledContents(true);
        m_searchImageView->setFixedSize(16, 16);
    }
    return m_searchImageView;
}

QXXSearchView *QXQuoteSearchView::searchView() {
    if (!m_searchView) {
        m_searchView = QXXSearchView::condition(stackView());
        m_searchView->setDelegate(this);
    }
    return m_searchView;
}

QXStockNamePriceView *QXQuoteSearchView::stockPriceInfoView() {
    if (!m_stockPriceInfoView) {
        m_stockPriceInfoView = new QXStockNamePriceView(stackView());
        m_stockPriceInfoView->setMinimumHeight(QXQuoteSearchViewLayout::kMinimumInfoHeight);
    }
    return m_stockPriceInfoView;
}

void QXQuoteSearchView::applyInsets(const QMargins &insets) {
    m_stackLayout->setContentsMargins(insets);
}

void QXQuoteSearchView::layoutSearchField() {
    const int height = std::min(m_searchView->sizeHint().height(), m_stackView->height());
    m_searchView->setGeometry(QXQuoteSearchViewLayout::searchFieldFrame(m_stackView->size(), height));
}

void QXQuoteSearchView::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    m_stackView->setGeometry(rect());
    layoutSearchField();
}

void QXQuoteSearchView::setIsSearchPage(bool isSearchPage) {
    if (isSearchPage == m_isSearchPage) return;
    m_isSearchPage = isSearchPage;
    qx_setHiddenIfNeeded(searchImageView(), isSearchPage);
    qx_setHiddenIfNeeded(stockPriceInfoView(), isSearchPage);
    qx_setHiddenIfNeeded(searchView(), !isSearchPage);
    applyInsets(QXQuoteSearchViewLayout::stackInsets(isSearchPage, true));
    if (isSearchPage) {
        layoutSearchField();
        searchView()->textField()->setFocus(Qt::OtherFocusReason);
    }
}

void QXQuoteSearchView::setIsEnabled(bool isEnabled) {
    m_isEnabled = isEnabled;
    if (isEnabled) {
        setApp_backgroundColor(this, QXPalette::C013());
        qxLayer().cornerRadius = 2;
        searchImageView()->setHidden(false);
        applyInsets(QXQuoteSearchViewLayout::stackInsets(false, true));
    } else {
        setApp_backgroundColor(this, QColor(Qt::transparent));
        qxLayer().cornerRadius = 0;
        searchImageView()->setHidden(true);
        applyInsets(QXQuoteSearchViewLayout::stackInsets(false, false));
    }
    update();
}

void QXQuoteSearchView::setDefaultSecurity(const std::shared_ptr<QXSecurity> &security) {
    setIsSearchPage(false);
    m_defaultSecurity = security;
    updateSecurity(security, true);
}

void QXQuoteSearchView::mousePressEvent(QMouseEvent *event) {
    QXView::mousePressEvent(event);
    if (!m_isEnabled) return;
    if (rect().contains(event->position().toPoint()) && !m_isSearchPage) setIsSearchPage(true);
}

void QXQuoteSearchView::updateSecurity(const std::shared_ptr<QXSecurity> &security, bool forceNotify) {
    const QString shownIdentifier = m_security ? m_security->identifier() : QString();
    if (!security) {
        if (!m_security || shownIdentifier.isEmpty()) return;
        m_security.reset();
        stockPriceInfoView()->setSecurity(nullptr);
        return;
    }
    const QString identifier = security->identifier();
    const bool same = m_security ? shownIdentifier == identifier : identifier.isEmpty();
    if (same) {
        if (forceNotify && m_onChange) m_onChange(security);
        return;
    }
    m_security = security;
    QPointer<QXQuoteSearchView> guard(this);
    stockPriceInfoView()->setSecurity(security, [guard] {
        if (guard) guard->leaveSearchMode();
    });
    if (m_onChange) m_onChange(security);
}

void QXQuoteSearchView::leaveSearchMode() {
    if (!m_isSearchPage) return;
    searchView()->textField()->clearFocus();
    setIsSearchPage(false);
}

void QXQuoteSearchView::cancelPendingEnd() {
    m_pendingEnd.cancel();
    m_pendingEnd = {};
}

void QXQuoteSearchView::searchView(QXXSearchView *, const std::shared_ptr<QXStockModel> &stock) {
    cancelPendingEnd();
    // A stock without a symbol has no shared record: the quotes core gives none for it, and a
    // blank record made in its place must not replace the shown security.
    const bool hasSymbol = stock && !stock->uniqueSymbol().isEmpty();
    updateSecurity(hasSymbol ? QXApplication::securityWithStock(stock) : nullptr, false);
    leaveSearchMode();
}

void QXQuoteSearchView::searchViewDidEndEditing() {
    if (searchView()->isSearchTextEmpty()) {
        delayEndEdit();
        return;
    }
    cancelPendingEnd();
    QPointer<QXQuoteSearchView> guard(this);
    m_pendingEnd = qx::dispatch::runOnMainAfter(QXQuoteSearchViewLayout::kDelayedEndMs, [guard] {
        if (!guard) return;
        guard->m_pendingEnd = {};
        guard->delayEndEdit();
    });
}

void QXQuoteSearchView::delayEndEdit() {
    if (searchView()->isSelecting() || searchView()->isHidden()) return;
    updateSecurity(m_defaultSecurity, false);
    leaveSearchMode();
}

void QXQuoteSearchView::searchCloseAction() {
    leaveSearchMode();
}
