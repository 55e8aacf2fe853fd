#include "ui/controls/QXQuantityMenu.h"

#include "core/security/QXSecurity.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormatter.h"
#include "core/utilities/QXNumericTextChecks.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXInputFormatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

QHash<QString, QXTradeMostUsedQuantityModel>::key_type quantityMenuModelKey(const QString &market,
                                                                            const QString &secType) {
    return market + QLatin1Char('\x1f') + secType;
}

bool quantityMenuIsEnglish() {
    return QXLanguageUtil::currentAPPLanguageType() == QXLanguageTypeEnglish;
}

QXQuantityMenuRow quantityMenuBlank(QXQuantityMenuRow::Kind kind) {
    QXQuantityMenuRow row;
    row.kind = kind;
    return row;
}

} // namespace

// ---- most-used store --------------------------------------------------------------------------------

QXTradeQuantityManager &QXTradeQuantityManager::shared() {
    static QXTradeQuantityManager manager;
    return manager;
}

std::optional<QXTradeMostUsedQuantityModel>
QXTradeQuantityManager::mostUsedModelWithMarket(const QString &market, const QString &secType) const {
    const auto it = m_models.constFind(quantityMenuModelKey(market, secType));
    if (it == m_models.constEnd()) return std::nullopt;
    return *it;
}

void QXTradeQuantityManager::setMostUsedModel(const QString &market, const QString &secType,
                                              const std::optional<QXTradeMostUsedQuantityModel> &model) {
    if (model)
        m_models.insert(quantityMenuModelKey(market, secType), *model);
    else
        m_models.remove(quantityMenuModelKey(market, secType));
}

// ---- contents -----------------------------------------------------------------------------------

QString QXQuantityMenuContents::valueText(const qx::Decimal &quantity, const QString &unit) {
    return QStringLiteral("（") + QXNumberFormatter::groupFormateNumber(qx::Number(quantity)) + unit +
           QStringLiteral("）");
}

QString QXQuantityMenuContents::unitText(const QXSecurity *security, bool english) {
    if (!security)
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.chartKline.lKChartStocksNameKey"), "股");
    return (english ? QStringLiteral(" ") : QString()) + security->priceUnit();
}

QList<QXQuantityMenuRow> QXQuantityMenuContents::estimateEntries(const QXTradeEstimateItem &item,
                                                                 const QXSecurity *security, int tradeAction,
                                                                 bool wholeNumbers, bool menuHasRows,
                                                                 bool english) {
    QList<QXQuantityMenuRow> rows;
    if (menuHasRows) rows.append(quantityMenuBlank(QXQuantityMenuRow::Kind::separator));
    const QString unit = unitText(security, english);
    const QList<QXTradeEstimateEntry> entries = item.entries(security, tradeAction);
    for (int i = 0; i < entries.size(); ++i) {
        const QXTradeEstimateEntry &entry = entries.at(i);
        qx::Decimal quantity = entry.quantity;
        if (quantity.isNaN()) quantity = qx::Decimal(0);
        if (quantity.isNegative()) quantity = quantity.abs();
        if (wholeNumbers) quantity = qx::Decimal(quantity.toInt64());
        if (i > 0 && quantity.isZero()) continue;
        QXQuantityMenuRow row;
        row.actionType = QXQuantityMenuActionType::positionType;
        row.title = entry.label;
        row.value = valueText(quantity, unit);
        row.quantity = quantity;
        row.tag = entry.tag;
        row.representedObject = QVariantList{QVariant::fromValue(quantity), entry.tag};
        rows.append(row);
    }
    return rows;
}

QList<QXQuantityMenuRow>
QXQuantityMenuContents::estimateSections(const std::optional<QXTradeEstimateModel> &estimates,
                                         const std::optional<QXTradeEstimateItem> &positionItem,
                                         const QXSecurity *security, int tradeAction, unsigned options,
                                         bool menuHasRows, bool english) {
    QList<QXQuantityMenuRow> rows;
    if (!(options & optionEstimates)) return rows;
    const bool whole = (options & optionWholeNumbers) != 0;
    const auto append = [&](const std::optional<QXTradeEstimateItem> &item) {
        if (!item) return;
        rows += estimateEntries(*item, security, tradeAction, whole, menuHasRows || !rows.isEmpty(), english);
    };
    if (estimates) {
        append(estimates->cashItem);
        if (estimates->consolidatedCashItem && estimates->consolidatedCashItem->isEnabled)
            append(estimates->consolidatedCashItem);
        append(estimates->buyingPowerItem);
        const bool bondSell = security && security->qx_secType() == QXSecTypeBOND && tradeAction == 1;
        if (!bondSell) append(estimates->marginItem);
    }
    append(positionItem);
    return rows;
}

bool QXQuantityMenuContents::offersAmountRow(const QString &tradeAccountType, bool institutionLogin,
                                             bool institutionIsGroup, const QXSecurity *security) {
    if (QXCodePredicates::isIBAccountType(tradeAccountType)) return false;
    if (institutionLogin && institutionIsGroup) return false;
    if (!security) return true;
    if (security->isDerivativeSecurity()) return false;
    const QXSecType type = security->qx_secType();
    return type != QXSecTypeFUT && type != QXSecTypeMLEG && type != QXSecTypeBOND;
}

QString QXQuantityMenuContents::amountRowText(const std::optional<QString> &amount, bool *reset) {
    if (reset) *reset = false;
    if (!amount) return QStringLiteral("0");
    // A text that is no plain decimal reads as the largest double, so it is dropped as well.
    if (QXNumericTextChecks::legalDoubleValue(*amount) > amountLimit) {
        if (reset) *reset = true;
        return QStringLiteral("0");
    }
    return *amount;
}

std::optional<QVariantMap> QXQuantityMenuContents::mostUsedQuantityInfo(const QXSecurity *security,
                                                                        bool english) {
    if (!security) return std::nullopt;
    const std::optional<QXTradeMostUsedQuantityModel> model =
        QXTradeQuantityManager::shared().mostUsedModelWithMarket(security->market(), security->secType());
    if (!model || !model->quantities) return std::nullopt;
    QVariantList list;
    for (const qx::Decimal &quantity : *model->quantities)
        list.append(QVariant::fromValue(quantity));
    return QVariantMap{{QStringLiteral("list"), list},
                       {QStringLiteral("localizedUnit"),
                        (english ? QStringLiteral(" ") : QString()) + security->priceUnit()},
                       {QStringLiteral("market"), model->market}};
}

QList<QXQuantityMenuRow> QXQuantityMenuContents::commonQuantityRows(const std::optional<QVariantMap> &info,
                                                                    bool hidesSetEntry) {
    QList<QXQuantityMenuRow> rows;
    if (!info) return rows;
    const QVariant market = info->value(QStringLiteral("market"));
    const QVariant list = info->value(QStringLiteral("list"));
    const QVariant unit = info->value(QStringLiteral("localizedUnit"));
    if (market.typeId() != QMetaType::QString || list.typeId() != QMetaType::QVariantList ||
        unit.typeId() != QMetaType::QString)
        return rows;
    rows.append(quantityMenuBlank(QXQuantityMenuRow::Kind::separator));
    bool added = false;
    const QVariantList quantities = list.toList();
    const QString prefix = localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.setting.trade.MostUsedNameKey"), "常用");
    for (int i = 0; i < quantities.size(); ++i) {
        const QVariant &value = quantities.at(i);
        const qx::Decimal quantity =
            value.canConvert<qx::Decimal>() && value.metaType() == QMetaType::fromType<qx::Decimal>()
                ? value.value<qx::Decimal>()
                : qx::Decimal::fromString(value.toString());
        if (quantity.isNaN() || quantity.signum() <= 0) continue;
        QXQuantityMenuRow row;
        row.actionType = QXQuantityMenuActionType::amountType;
        row.title = prefix + QLatin1Char(' ') + QString::number(i + 1);
        row.value = valueText(quantity, unit.toString());
        row.quantity = quantity;
        row.representedObject = QVariantList{QVariant::fromValue(quantity), QString()};
        rows.append(row);
        added = true;
    }
    rows.append(quantityMenuBlank(QXQuantityMenuRow::Kind::gap));
    if (hidesSetEntry) {
        // Only this section goes when it has nothing to offer; the rows before it stay.
        if (!added) return {};
    } else {
        QXQuantityMenuRow settings;
        settings.actionType = QXQuantityMenuActionType::setType;
        settings.isSettingsEntry = true;
        settings.title = localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.setting.trade.setMostUsedQuantityNameKey"),
            "设置常用数量");
        settings.representedObject = market.toString();
        rows.append(settings);
    }
    rows.append(quantityMenuBlank(QXQuantityMenuRow::Kind::gap));
    return rows;
}

// ---- views --------------------------------------------------------------------------------------

QXQuantityMenuItemView::QXQuantityMenuItemView(QWidget *parent)
    : QXMenuRowView(parent) {
    setShowsCheckColumn(false);
    setFixedSize(rowWidth, rowHeight);
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(contentLeft() + 4, 0, 12, 0);
    box->setSpacing(4);
    m_imageView = new QLabel(this);
    m_imageView->setFixedSize(14, 14);
    m_imageView->hide();
    m_titleLabel = new QLabel(this);
    m_valueLabel = new QLabel(this);
    for (QLabel *label : {m_titleLabel, m_valueLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        setApp_textColor(label, QXPalette::C101());
    }
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->addWidget(m_imageView);
    box->addWidget(m_titleLabel);
    box->addStretch(1);
    box->addWidget(m_valueLabel);
}

void QXQuantityMenuItemView::setTitleStr(const QString &text) {
    m_titleLabel->setText(text);
}
void QXQuantityMenuItemView::setValueStr(const QString &text) {
    m_valueLabel->setText(text);
}
QString QXQuantityMenuItemView::titleStr() const {
    return m_titleLabel->text();
}
QString QXQuantityMenuItemView::valueStr() const {
    return m_valueLabel->text();
}
void QXQuantityMenuItemView::setTitleColor(const APPColor &color) {
    setApp_textColor(m_titleLabel, color);
}

void QXQuantityMenuItemView::setImage(const QIcon &image) {
    m_imageView->setPixmap(image.pixmap(14, 14));
    m_imageView->setVisible(!image.isNull());
}

QXQuantityMenuItem::QXQuantityMenuItem(const QXQuantityMenuRow &row, QObject *parent)
    : QWidgetAction(parent)
    , m_row(row) {
    auto *view = new QXQuantityMenuItemView;
    view->setTitleStr(row.title);
    view->setValueStr(row.value);
    view->setAction(this);
    if (row.isSettingsEntry) {
        view->setTitleColor(QXPalette::C103());
        view->setImage(QIcon(QPixmap::fromImage(QXImages::editNormalImage())));
    }
    setDefaultWidget(view);
    setText(row.title);
    setData(row.representedObject);
}

QXQuantityMenuItemView *QXQuantityMenuItem::itemView() const {
    return static_cast<QXQuantityMenuItemView *>(defaultWidget());
}

QXAmountOrderMenuItemView::QXAmountOrderMenuItemView(QWidget *parent)
    : QXMenuRowView(parent) {
    setShowsCheckColumn(false);
    setSelectable(false);
    setFixedSize(QXQuantityMenuItemView::rowWidth, QXQuantityMenuItemView::rowHeight);
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(contentLeft() + 4, 1, 12, 1);
    box->setSpacing(6);
    m_label = new QLabel(localizedString(QStringLiteral("desktop_comm_common_amount"), "金额"), this);
    m_label->setFont(QXDigitFontWithWeight(12, QFont::Normal));
    setApp_textColor(m_label, QXPalette::C101());
    m_field = new QLineEdit(this);
    m_field->setFont(QXDigitFontWithWeight(12, QFont::Normal));
    m_field->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->addWidget(m_label);
    box->addWidget(m_field, 1);
    connect(m_field, &QLineEdit::textEdited, this, &QXAmountOrderMenuItemView::changed);
}

QString QXAmountOrderMenuItemView::text() const {
    return m_field->text();
}
void QXAmountOrderMenuItemView::setText(const QString &text) {
    m_field->setText(text);
}

// ---- the adopter's side ---------------------------------------------------------------------------

void QXTradeAmountInputViewAdaptor::appendRows(const QList<QXQuantityMenuRow> &rows, QObject *target,
                                               const ClickHandler &onClick) {
    QMenu *menu = contextMenu();
    if (!menu) return;
    for (const QXQuantityMenuRow &row : rows) {
        switch (row.kind) {
        case QXQuantityMenuRow::Kind::separator:
            menu->addSeparator();
            break;
        case QXQuantityMenuRow::Kind::gap: {
            auto *gap = new QXMenuRowView;
            gap->setSelectable(false);
            gap->setShowsCheckColumn(false);
            gap->setFixedSize(230, 2);
            QWidgetAction *action = qx_menuRowAction(gap, menu);
            action->setEnabled(false);
            menu->addAction(action);
            break;
        }
        case QXQuantityMenuRow::Kind::item: {
            auto *item = new QXQuantityMenuItem(row, menu);
            if (onClick) {
                QPointer<QXQuantityMenuItem> weak(item);
                QObject::connect(item, &QAction::triggered, target ? target : item, [weak, onClick] {
                    if (weak) onClick(weak);
                });
            }
            menu->addAction(item);
            break;
        }
        case QXQuantityMenuRow::Kind::amount:
            break;
        }
    }
}

void QXTradeAmountInputViewAdaptor::buildQuantityMenu(const std::optional<QXTradeEstimateItem> &positionItem,
                                                      int tradeAction, unsigned options, QObject *target,
                                                      ClickHandler onClick) {
    QMenu *menu = contextMenu();
    if (!menu) return;
    const std::shared_ptr<QXSecurity> shown = security();
    appendRows(QXQuantityMenuContents::estimateSections(estimateQuantity(), positionItem, shown.get(),
                                                        tradeAction, options, !menu->actions().isEmpty(),
                                                        quantityMenuIsEnglish()),
               target, onClick);
}

bool QXTradeAmountInputViewAdaptor::currentUserOffersAmountRow(const QXSecurity *security) {
    const std::shared_ptr<QXAccountUserInfo> user = QXAccountUserInfo::current();
    QString accountType;
    bool institutionLogin = false;
    bool isGroup = false;
    if (user) {
        accountType = user->userCurrentTradeAccount();
        institutionLogin = user->isInstitutionLogin();
        if (const std::shared_ptr<QXAccountInstitution> institution = user->institution())
            isGroup = institution->isGroup();
    }
    return QXQuantityMenuContents::offersAmountRow(accountType, institutionLogin, isGroup, security);
}

void QXTradeAmountInputViewAdaptor::buildAmountMenu(
    QObject *target, std::function<void(const QString &)> amountChanged, const std::optional<QString> &amount,
    std::function<void()> resetHandler, QObject *lifetime,
    const std::shared_ptr<QXInputFormatterDelegate> &formatterDelegate) {
    QMenu *menu = contextMenu();
    if (!menu) return;
    const std::shared_ptr<QXSecurity> shown = security();
    if (!currentUserOffersAmountRow(shown.get())) return;
    auto *row = new QXAmountOrderMenuItemView;
    QXInputFormatter *formatter =
        formatterDelegate ? QXInputFormatter::inputFormatterWithDelegate(formatterDelegate, row->textField())
                          : QXInputFormatter::inputFormatterWithPartialPattern(
                                QStringLiteral("^\\d*(\\.\\d*)?$"), row->textField());
    if (formatter) row->textField()->setValidator(formatter);
    if (amountChanged)
        QObject::connect(row, &QXAmountOrderMenuItemView::changed,
                         lifetime ? lifetime : (target ? target : row),
                         [amountChanged](const QString &text) { amountChanged(text); });
    menu->addAction(qx_menuRowAction(row, menu));
    menu->addSeparator();
    bool reset = false;
    const QString text = QXQuantityMenuContents::amountRowText(amount, &reset);
    if (reset && resetHandler) resetHandler();
    row->setText(text);
}

std::optional<QVariantMap> QXTradeAmountInputViewAdaptor::mostUsedQuantityInfo() const {
    const std::shared_ptr<QXSecurity> shown = security();
    return QXQuantityMenuContents::mostUsedQuantityInfo(shown.get(), quantityMenuIsEnglish());
}

void QXTradeAmountInputViewAdaptor::buildCommonQuantityMenu(QObject *target, bool hidesSetEntry,
                                                            ClickHandler onClick) {
    appendRows(QXQuantityMenuContents::commonQuantityRows(mostUsedQuantityInfo(), hidesSetEntry), target,
               onClick);
}
