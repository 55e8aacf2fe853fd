// The pop-up menu of ready-made quantities beside the quantity field of an order ticket: what the
// account can trade with its cash, consolidated cash, buying power, margin or position (each split
// into fractions), the user's most-used quantities for the security's market and type with the
// entry that opens their settings, and a row in which an order amount can be typed instead.
//
// What the menu holds is worked out by QXQuantityMenuContents, a pure function of the ticket's
// state (tested as tables); QXTradeAmountInputViewAdaptor, which every amount input adopts,
// appends those rows to its context menu:
//
//     menu->clear();
//     buildAmountMenu(this, onAmount, amountText, onReset, lifetime);
//     buildQuantityMenu(positionItem, QXTradeActionBuy, hasCashMarginPositionItem ? 1 : 0, this, onPick);
//     buildCommonQuantityMenu(this, false, onPick);
//     if (!menu->actions().isEmpty()) qx_popUpWithPositioning(menu, nullptr, {0, 27}, button);
//
// Main thread only.
#pragma once

// The value types are beyond what moc reads; it needs none of them.
#ifndef Q_MOC_RUN
#include "platform/decimal.h"
#endif
#include "ui/popups/QXMenuRows.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidgetAction>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QXInputFormatterDelegate;
class QXSecurity;

// ---- what the ticket knows (least forms of the trade records) -------------------------------------

// One entry an estimate offers: its label, its quantity and its tag.
struct QXTradeEstimateEntry {
    QString label;
    qx::Decimal quantity;
    QString tag;
};

// What the account can trade by one measure (cash, margin, …), as entries for the menu.
struct QXTradeEstimateItem {
    bool isEnabled = true;
    // The entries to offer for the security and the trade action (0 buy, 1 sell); none answers
    // no entries.
    std::function<QList<QXTradeEstimateEntry>(const QXSecurity *security, int tradeAction)> menuEntries;
    QList<QXTradeEstimateEntry> entries(const QXSecurity *security, int tradeAction) const {
        return menuEntries ? menuEntries(security, tradeAction) : QList<QXTradeEstimateEntry>();
    }
};

struct QXTradeEstimateModel {
    std::optional<QXTradeEstimateItem> cashItem;
    std::optional<QXTradeEstimateItem> marginItem;
    std::optional<QXTradeEstimateItem> positionItem;
    std::optional<QXTradeEstimateItem> buyingPowerItem;
    std::optional<QXTradeEstimateItem> consolidatedCashItem;
};

// The user's most-used quantities for a market and a security type.
struct QXTradeMostUsedQuantityModel {
    std::optional<QList<qx::Decimal>> quantities;
    QString market;
};

// Where the most-used quantities are kept. The order inputs' settings fill it; until they do, it
// knows none.
class QXTradeQuantityManager {
public:
    static QXTradeQuantityManager &shared();
    std::optional<QXTradeMostUsedQuantityModel> mostUsedModelWithMarket(const QString &market,
                                                                        const QString &secType) const;
    void setMostUsedModel(const QString &market, const QString &secType,
                          const std::optional<QXTradeMostUsedQuantityModel> &model);

private:
    QHash<QString, QXTradeMostUsedQuantityModel> m_models;
};

// ---- the rows -------------------------------------------------------------------------------------

enum class QXQuantityMenuActionType : int { amountType = 0, setType = 1, positionType = 2 };

struct QXQuantityMenuRow {
    enum class Kind { item, separator, gap, amount };
    Kind kind = Kind::item;
    QXQuantityMenuActionType actionType = QXQuantityMenuActionType::positionType;
    QString title; // left text
    QString value; // right text
    bool isSettingsEntry = false;
    // Estimates: the quantity and the tag; most-used: the quantity and ""; settings: the market.
    QVariant representedObject;
    qx::Decimal quantity;
    QString tag;
    friend bool operator==(const QXQuantityMenuRow &, const QXQuantityMenuRow &) = default;
};

struct QXQuantityMenuContents {
    // Bit 0: offer the estimate sections; bit 8: show their quantities as whole numbers.
    static constexpr unsigned optionEstimates = 1u << 0;
    static constexpr unsigned optionWholeNumbers = 1u << 8;
    static constexpr qreal amountLimit = 1e15;

    // "（" + grouped quantity + unit + "）"; the unit already carries its leading space in English.
    static QString valueText(const qx::Decimal &quantity, const QString &unit);
    // spaceIfEnglish() + the security's unit, or the localised "股" without a security.
    static QString unitText(const QXSecurity *security, bool english);

    // The rows of one estimate item: a separator first when the menu already has rows; the first
    // entry always, later ones only when their quantity (made positive, whole with the flag) is
    // not 0.
    static QList<QXQuantityMenuRow> estimateEntries(const QXTradeEstimateItem &item,
                                                    const QXSecurity *security, int tradeAction,
                                                    bool wholeNumbers, bool menuHasRows, bool english);
    // Cash, consolidated cash (when enabled), buying power, margin (not for a bond sell), the
    // caller's position item; nothing without bit 0 of the options.
    static QList<QXQuantityMenuRow> estimateSections(const std::optional<QXTradeEstimateModel> &estimates,
                                                     const std::optional<QXTradeEstimateItem> &positionItem,
                                                     const QXSecurity *security, int tradeAction,
                                                     unsigned options, bool menuHasRows, bool english);

    // Whether the amount row is offered: not for a broker-linked account type, an institution's
    // group selection, a derivative, or a futures, multi-leg or bond security.
    static bool offersAmountRow(const QString &tradeAccountType, bool institutionLogin,
                                bool institutionIsGroup, const QXSecurity *security);
    // The text the amount row starts with: the amount when it is a plain decimal of at most
    // 10^15; "0" for none. `reset` is true when the amount had to be dropped.
    static QString amountRowText(const std::optional<QString> &amount, bool *reset);

    // "list", "localizedUnit", "market" of the most-used quantities; none without a security, a
    // model or its quantities.
    static std::optional<QVariantMap> mostUsedQuantityInfo(const QXSecurity *security, bool english);
    // A separator, the positive quantities numbered by their place in the list ("常用 n"), a gap,
    // the settings entry unless hidden, a gap. Hidden entry and no quantity: no rows (only this
    // section goes; what the menu held before stays).
    static QList<QXQuantityMenuRow> commonQuantityRows(const std::optional<QVariantMap> &info,
                                                       bool hidesSetEntry);
};

// ---- the views --------------------------------------------------------------------------------------

// A 240 × 22 row: the left text, the right text, an optional image; the title colour optional.
class QXQuantityMenuItemView : public QXMenuRowView {
    Q_OBJECT
public:
    static constexpr int rowWidth = 240;
    static constexpr int rowHeight = 22;
    explicit QXQuantityMenuItemView(QWidget *parent = nullptr);
    void setTitleStr(const QString &text);
    void setValueStr(const QString &text);
    void setTitleColor(const APPColor &color);
    void setImage(const QIcon &image);
    QString titleStr() const;
    QString valueStr() const;

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_valueLabel = nullptr;
    QLabel *m_imageView = nullptr;
};

// A menu item of the quantity menu.
class QXQuantityMenuItem : public QWidgetAction {
    Q_OBJECT
public:
    QXQuantityMenuItem(const QXQuantityMenuRow &row, QObject *parent = nullptr);
    QXQuantityMenuActionType actionType() const { return m_row.actionType; }
    const QXQuantityMenuRow &row() const { return m_row; }
    QXQuantityMenuItemView *itemView() const;

private:
    QXQuantityMenuRow m_row;
};

// The amount row: a label and a field that takes a plain decimal; every text typed is reported.
class QXAmountOrderMenuItemView : public QXMenuRowView {
    Q_OBJECT
public:
    explicit QXAmountOrderMenuItemView(QWidget *parent = nullptr);
    QLineEdit *textField() const { return m_field; }
    QString text() const;
    void setText(const QString &text);

signals:
    void changed(const QString &text);

private:
    QLabel *m_label = nullptr;
    QLineEdit *m_field = nullptr;
};

// ---- the adopter's side -------------------------------------------------------------------------------

class QXTradeAmountInputViewAdaptor {
public:
    using ClickHandler = std::function<void(QXQuantityMenuItem *item)>;
    virtual ~QXTradeAmountInputViewAdaptor() = default;
    virtual QMenu *contextMenu() const = 0;
    virtual std::optional<QXTradeEstimateModel> estimateQuantity() const = 0;
    virtual std::shared_ptr<QXSecurity> security() const = 0;

    void buildQuantityMenu(const std::optional<QXTradeEstimateItem> &positionItem, int tradeAction,
                           unsigned options, QObject *target, ClickHandler onClick);
    // `lifetime` ends the subscription to the typed texts when it goes. The field's formatter asks
    // `formatterDelegate` (held weakly) what may be typed; without one it takes plain decimals.
    void buildAmountMenu(QObject *target, std::function<void(const QString &)> amountChanged,
                         const std::optional<QString> &amount, std::function<void()> resetHandler,
                         QObject *lifetime,
                         const std::shared_ptr<QXInputFormatterDelegate> &formatterDelegate = nullptr);
    void buildCommonQuantityMenu(QObject *target, bool hidesSetEntry, ClickHandler onClick);
    std::optional<QVariantMap> mostUsedQuantityInfo() const;

    // The current account and institution, as the amount row's gate reads them.
    static bool currentUserOffersAmountRow(const QXSecurity *security);

private:
    void appendRows(const QList<QXQuantityMenuRow> &rows, QObject *target, const ClickHandler &onClick);
};
