#include "terminal/quote/search/QXXSearchView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

QXXSearchView::QXXSearchView(QWidget *parent)
    : QWidget(parent)
    , m_textField(new QLineEdit(this))
    , m_searchButton(nullptr) {
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    m_searchButton = button;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_searchButton->setIcon(QIcon(QPixmap::fromImage(QXImages::searchBoxNormalImage())));
    m_searchButton->setFocusPolicy(Qt::NoFocus);
    m_textField->setFrame(false);
    layout->addWidget(m_searchButton);
    layout->addWidget(m_textField, 1);
}

QXXSearchView *QXXSearchView::condition(QWidget *parent) {
    auto *view = new QXXSearchView(parent);
    view->m_searchType = 12;
    view->m_collapsible = false;
    view->m_textField->setFont(QXDigitFont(12));
    view->m_textField->setPlaceholderText(localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.localized.main.codeAlphabetWithNameSearchNameKey"),
        "代码/拼音/名称"));
    return view;
}

bool QXXSearchView::isSearchTextEmpty() const {
    return m_textField->text().trimmed().isEmpty();
}

void QXXSearchView::selectStock(const std::shared_ptr<QXStockModel> &stock) {
    if (m_delegate) m_delegate->searchView(this, stock);
    endEditing();
}

void QXXSearchView::endEditing() {
    if (m_searchType != 13) m_textField->clear();
    if (m_delegate) m_delegate->searchViewDidEndEditing();
}

void QXXSearchView::closeSearch() {
    if (m_delegate) m_delegate->searchCloseAction();
}
