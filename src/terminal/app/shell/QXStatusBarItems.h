// The items of the status bar: the market status buttons (flag and status text, with a
// countdown tooltip to the market's next phase), one index quote, the clock of the chosen market
// and a row of the time-zone list.
//
// The items read market statuses through a lookup (by default the signed-in user's market-status
// service, A-share codes read as "CN") and the time through a clock function (by default the
// time manager's server time), so that owners and tests can give their own.
#pragma once

#include "data/loop/QXPanelStatusRecords.h"
#include "platform/executor.h"
#include "terminal/app/shell/QXDisplayMarketModel.h"
#include "ui/controls/QXLabel.h"
#include "ui/controls/QXStackButton.h"
#include "ui/views/QXView.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

// Where the items look up a market's status and the current server time.
struct QXStatusBarSources {
    std::function<std::optional<QXPanelStatusModel>(const QString &market)> panelStatusByMarket;
    std::function<double()> timestamp;

    static QXStatusBarSources live();
};

class QXMarketStatusStackView;

class QXMarketStatusProtocol {
public:
    virtual ~QXMarketStatusProtocol() = default;
    virtual void marketStatusClickButton(QXMarketStatusStackView *stack, QXStackButton *button) = 0;
};

class QXMarketStatusStackView : public QWidget, public QXStackButtonDelegate {
    Q_OBJECT
public:
    explicit QXMarketStatusStackView(QWidget *parent = nullptr);

    void setSources(QXStatusBarSources sources) { m_sources = std::move(sources); }
    QXMarketStatusProtocol *marketDelegate() const { return m_delegate; }
    void setMarketDelegate(QXMarketStatusProtocol *delegate) { m_delegate = delegate; }

    // Removes every button and adds one per model in order; titles stay empty until the next
    // updateMarketStatus.
    void updateWithDisplayModels(const QList<QXDisplayMarketModel> &models);
    // Each button's title is its market's status text; a market without status keeps its title.
    void updateMarketStatus();
    // The countdown of the hovered button (shown at once while its tooltip is up).
    void updateSelectButtonTooptip();

    QList<QXStackButton *> buttons() const { return m_buttons; }
    QXStackButton *firstMarketButton() const { return m_buttons.isEmpty() ? nullptr : m_buttons.first(); }
    QXStackButton *hoveringBtn() const { return m_hovering; }

    void clickMarketButton(QXStackButton *button);
    void stackButtonMouseDidEntered(QXStackButton *button) override;
    void stackButtonMouseDidExited(QXStackButton *button) override;

private:
    QHBoxLayout *m_layout = nullptr;
    QList<QXStackButton *> m_buttons;
    QPointer<QXStackButton> m_hovering;
    QXMarketStatusProtocol *m_delegate = nullptr;
    QXStatusBarSources m_sources = QXStatusBarSources::live();
};

class QXPanelIndexView : public QXView {
    Q_OBJECT
public:
    using MouseBehaviorBlock = std::function<void(QEvent *event, bool entered)>;
    static constexpr qint64 enterDelayMs = 200;

    explicit QXPanelIndexView(QWidget *parent = nullptr);
    ~QXPanelIndexView() override;

    const std::optional<QXPanelStatusIndicesModel> &indicesModel() const { return m_model; }
    void setIndicesModel(const QXPanelStatusIndicesModel &model);
    void setMouseBehivorBlock(MouseBehaviorBlock block) { m_mouseBlock = std::move(block); }
    // Whether the pointer lies inside the view (by default from the cursor position).
    void setPointerInsideCheck(std::function<bool()> check) { m_pointerInside = std::move(check); }

    QXLabel *nameLabel() const { return m_nameLabel; }
    QXLabel *quotesLabel() const { return m_quotesLabel; }
    bool hasEntered() const { return m_hasEntered; }

    void enterActionWithEvent();
    void appendUnderLineOfPrice(bool underline);
    // Opens the index on the quote page.
    void clickQuotesAction();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool pointerInside() const;

    std::optional<QXPanelStatusIndicesModel> m_model;
    QXLabel *m_nameLabel = nullptr;
    QXLabel *m_quotesLabel = nullptr;
    bool m_hasEntered = false;
    MouseBehaviorBlock m_mouseBlock;
    std::function<bool()> m_pointerInside;
    qx::CancelToken m_enterToken;
};

class QXPanelStatusTimeButton : public QXView {
    Q_OBJECT
public:
    explicit QXPanelStatusTimeButton(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QXStackButton *timeButton() const { return m_timeButton; }
    QLabel *triangleImageView() const { return m_triangle; }
    bool isHovered() const { return m_hovered; }

    // Runs the action on the target at the next turn of the main loop.
    void handleClickEvent();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void applyHover(bool hovered);

    QString m_title;
    QXStackButton *m_timeButton = nullptr;
    QLabel *m_triangle = nullptr;
    bool m_hovered = false;
};

// One row of the time-zone list, 30 high: the zone name, date and time, centred.
class QXMainPanelTimeZoneItem : public QXView {
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;

    explicit QXMainPanelTimeZoneItem(QWidget *parent = nullptr);
    QString title() const;
    void setTitle(const QString &title);
    bool highlighted() const { return m_highlighted; }
    // C102 when highlighted, else C101.
    void setHighlighted(bool highlighted);
    QXLabel *label() const { return m_label; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QXLabel *m_label = nullptr;
    bool m_highlighted = false;
};
