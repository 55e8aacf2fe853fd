// The security search field as other views embed it: a magnifier button and a text field whose
// picks and ends of editing go to a delegate. The search itself (suggestions, the result list)
// is the search subsystem's; this is the part an embedding view talks to.
#pragma once

#include <QWidget>

#include <memory>

class QAbstractButton;
class QLineEdit;
class QXStockModel;
class QXXSearchView;

class QXXSearchViewDelgate {
public:
    virtual ~QXXSearchViewDelgate() = default;
    // The user picked a result (sent before the search ends its editing).
    virtual void searchView(QXXSearchView *searchView, const std::shared_ptr<QXStockModel> &stock) = 0;
    // A search ended: after a pick, or when the result list stopped being key; the text is
    // already cleared.
    virtual void searchViewDidEndEditing() {}
    // The user closed the search.
    virtual void searchCloseAction() {}
};

class QXXSearchView : public QWidget {
    Q_OBJECT
public:
    explicit QXXSearchView(QWidget *parent = nullptr);

    // The condition preset: search type 12, not collapsible, 12-point digit font and the
    // "code/pinyin/name" placeholder, result tracking on.
    static QXXSearchView *condition(QWidget *parent = nullptr);

    // Not owned; the owner outlives its search view or clears it.
    QXXSearchViewDelgate *delegate() const { return m_delegate; }
    void setDelegate(QXXSearchViewDelgate *delegate) { m_delegate = delegate; }

    QLineEdit *textField() const { return m_textField; }
    QAbstractButton *searchButton() const { return m_searchButton; }
    qint64 searchType() const { return m_searchType; }
    bool isCollapsible() const { return m_collapsible; }
    bool isSearchTextEmpty() const;
    // A result is being selected at the moment (the result list holds the pointer).
    bool isSelecting() const { return m_selecting; }
    void setIsSelecting(bool selecting) { m_selecting = selecting; }

    // What the result list does: a pick tells the delegate, then the search ends.
    void selectStock(const std::shared_ptr<QXStockModel> &stock);
    // The search ends without a pick (the result list stopped being key): the text is cleared
    // first, except for search type 13.
    void endEditing();
    void closeSearch();

private:
    QXXSearchViewDelgate *m_delegate = nullptr;
    QLineEdit *m_textField = nullptr;
    QAbstractButton *m_searchButton = nullptr;
    qint64 m_searchType = 0;
    bool m_collapsible = true;
    bool m_selecting = false;
};
