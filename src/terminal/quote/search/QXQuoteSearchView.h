// A compact field showing one security that the user replaces by searching. At rest (display
// mode) it shows a magnifier and the security's icon, name and price; a click opens the search
// field (search mode). A pick shows the picked security, reports it through onChange and
// returns to display mode; leaving the field without a pick returns to display mode (at once
// when the field is empty, else 0.3 s later) and shows the default security again.
//
// Main thread only. The view's own enabled flag (isEnabled) decides whether a click opens the
// search and sets the look; QWidget's enabled state is left alone.
#pragma once

#include "platform/executor.h"
#include "terminal/quote/search/QXXSearchView.h"
#include "ui/views/QXView.h"

#include <QMargins>
#include <QRect>

#include <functional>
#include <memory>

class QLabel;
class QHBoxLayout;
class QXSecurity;
class QXStockNamePriceView;

// The view's geometry rules.
struct QXQuoteSearchViewLayout {
    // The stack's edge insets: display mode 8 left and right; search mode 8 left, 0 right;
    // disabled 0 all round.
    static QMargins stackInsets(bool isSearchPage, bool isEnabled);
    // The search field spans the stack from its left edge to 2 points past its right edge,
    // centred 0.5 points below the stack's centre.
    static QRect searchFieldFrame(const QSize &stack, int fieldHeight);
    static constexpr int kSpacing = 8;
    static constexpr int kMinimumInfoHeight = 24;
    static constexpr int kDelayedEndMs = 300;
};

class QXQuoteSearchView : public QXView, public QXXSearchViewDelgate {
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(const std::shared_ptr<QXSecurity> &)>;

    explicit QXQuoteSearchView(QWidget *parent = nullptr);
    ~QXQuoteSearchView() override;

    bool isSearchPage() const { return m_isSearchPage; }
    void setIsSearchPage(bool isSearchPage);
    bool isEnabled() const { return m_isEnabled; }
    // Applies the look on every call, also with the current value.
    void setIsEnabled(bool isEnabled);
    const ChangeHandler &onChange() const { return m_onChange; }
    void setOnChange(ChangeHandler onChange) { m_onChange = std::move(onChange); }
    const std::shared_ptr<QXSecurity> &defaultSecurity() const { return m_defaultSecurity; }
    const std::shared_ptr<QXSecurity> &security() const { return m_security; }

    // Display mode with this security as the default; the owner hears of it even when it is
    // already shown.
    void setDefaultSecurity(const std::shared_ptr<QXSecurity> &security);

    QLabel *searchImageView();
    QXXSearchView *searchView();
    QXStockNamePriceView *stockPriceInfoView();
    QWidget *stackView();

    // QXXSearchViewDelgate
    void searchView(QXXSearchView *searchView, const std::shared_ptr<QXStockModel> &stock) override;
    void searchViewDidEndEditing() override;
    void searchCloseAction() override;
    // The end of a search without a pick.
    void delayEndEdit();

    // Whether an end of editing is waiting for its 0.3 s (tests).
    bool hasPendingEndEdit() const { return m_pendingEnd.isValid() && !m_pendingEnd.isCancelled(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateSecurity(const std::shared_ptr<QXSecurity> &security, bool forceNotify);
    void leaveSearchMode();
    void cancelPendingEnd();
    void applyInsets(const QMargins &insets);
    void layoutSearchField();

    bool m_isSearchPage = true;
    bool m_isEnabled = true;
    ChangeHandler m_onChange;
    std::shared_ptr<QXSecurity> m_defaultSecurity;
    std::shared_ptr<QXSecurity> m_security;
    QLabel *m_searchImageView = nullptr;
    QXXSearchView *m_searchView = nullptr;
    QXStockNamePriceView *m_stockPriceInfoView = nullptr;
    QWidget *m_stackView = nullptr;
    QHBoxLayout *m_stackLayout = nullptr;
    qx::CancelToken m_pendingEnd;
};
