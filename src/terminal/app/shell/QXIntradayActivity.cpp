#include "terminal/app/shell/QXIntradayActivity.h"

#include "core/utilities/QXEventCenter.h"
#include "core/utilities/QXLanguageUtil.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXUserCore.h"
#include "diagnostics/analytics/QXTracking.h"
#include "platform/dispatch.h"
#include "platform/notification_center.h"
#include "terminal/quote/basics/QXQuoteOpenModel.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

void activityShowImage(QLabel *view, const QImage &image) {
    view->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    view->setVisible(!image.isNull());
}

QString activityTitleKey() { return QStringLiteral("desktop_mac_common_com.iquarn.activity.activityStockNameKey"); }

} // namespace

// ---- selector ------------------------------------------------------------------------------------

QXTwoImageView::QXTwoImageView(const QImage &leftImage, const QImage &rightImage, QWidget *parent) : QXView(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label = new QXLabel(0, this);
    m_label->setFont(QXDigitFont(12));
    setApp_textColor(m_label, QXPalette::C101());
    m_leftImageView = new QLabel(this);
    m_leftImageView->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_rightImageView = new QLabel(this);
    m_rightImageView->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_label);
    layout->addWidget(m_leftImageView);
    layout->addSpacing(5);
    layout->addWidget(m_rightImageView, 1);
    setTitle(QString());
    setLeftImage(leftImage);
    setRightImage(rightImage);
    setCursor(Qt::PointingHandCursor);
}

void QXTwoImageView::setTitle(const QString &title) {
    m_title = title;
    m_label->setText(title);
    m_label->setVisible(!title.isEmpty());
}

void QXTwoImageView::setLeftImage(const QImage &image) {
    m_leftImage = image;
    activityShowImage(m_leftImageView, image);
}

void QXTwoImageView::setRightImage(const QImage &image) {
    m_rightImage = image;
    m_rightImageView->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void QXTwoImageView::mousePressEvent(QMouseEvent *event) {
    QXView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !target() || !action()) return;
    qx::dispatch::postToMain([self = QPointer<QXTwoImageView>(this)] {
        if (self && self->target() && self->action()) self->action()(self.data());
    });
}

void QXTwoImageView::enterEvent(QEnterEvent *event) {
    QXView::enterEvent(event);
    if (!m_highlightedRightImage.isNull()) m_rightImageView->setPixmap(QPixmap::fromImage(m_highlightedRightImage));
}

void QXTwoImageView::leaveEvent(QEvent *event) {
    QXView::leaveEvent(event);
    m_rightImageView->setPixmap(m_rightImage.isNull() ? QPixmap() : QPixmap::fromImage(m_rightImage));
}

// ---- menu ----------------------------------------------------------------------------------------

QXIndexActivityMenu::QXIndexActivityMenu(const QXStatusBarItemRules::MenuInputs &inputs, QWidget *parent)
    : QMenu(parent) {
    setFont(QXDigitFont(12));
    const QXStatusBarItemRules::Menu model = QXStatusBarItemRules::menu(inputs);

    m_indexItem = addAction(localizedString(QStringLiteral("desktop_mac_common_com.iquarn.market.broaderMarketIndiceNameKey")));
    auto *indexMenu = new QMenu(this);
    indexMenu->setFont(QXDigitFont(12));
    for (const QXStatusBarItemRules::MarketEntry &entry : model.markets) {
        QAction *item = indexMenu->addAction(entry.market.name());
        item->setToolTip(entry.market.name());
        const QImage flag = entry.market.displayImage();
        if (!flag.isNull()) item->setIcon(QIcon(QPixmap::fromImage(flag)));
        item->setData(QVariant::fromValue(entry.market));
        item->setCheckable(true);
        item->setChecked(entry.checked);
        connect(item, &QAction::triggered, this, [this, item] { menuSelect(item); });
    }
    indexMenu->addSeparator();
    QAction *setting =
        indexMenu->addAction(localizedString(QStringLiteral("desktop_mac_common_com.iquarn.bottom.marketSettingNameKey")));
    connect(setting, &QAction::triggered, this, [this] { openMarketSetting(); });
    m_indexItem->setMenu(indexMenu);

    m_activityItem = addAction(localizedString(activityTitleKey()));
    if (model.activityEnabled) {
        auto *activityMenu = new QMenu(this);
        activityMenu->setFont(QXDigitFont(12));
        for (const QXStatusBarItemRules::ActivityEntry &entry : model.activities) {
            QAction *item = activityMenu->addAction(entry.package.name);
            item->setToolTip(entry.package.name);
            item->setData(QVariant::fromValue(entry.package));
            item->setCheckable(true);
            item->setChecked(entry.checked);
            connect(item, &QAction::triggered, this, [this, item] { menuSelect(item); });
        }
        m_activityItem->setMenu(activityMenu);
    } else {
        // Neither submenu nor action: the item is disabled.
        m_activityItem->setEnabled(false);
    }
}

void QXIndexActivityMenu::menuSelect(QAction *item) {
    if (!m_delegate || !item) return;
    const QVariant data = item->data();
    std::optional<QXIndexActivityMenuClickDelegate::Entry> entry;
    QString market;
    if (data.metaType() == QMetaType::fromType<QXDisplayMarketModel>()) {
        const auto model = data.value<QXDisplayMarketModel>();
        market = model.market();
        entry = model;
    } else if (data.metaType() == QMetaType::fromType<QXActivityTypeModel>()) {
        const auto model = data.value<QXActivityTypeModel>();
        market = model.market;
        entry = model;
    }
    if (!entry) return;
    if (const auto name = QXStatusBarItemRules::marketSwitchTrackingName(market))
        QXTracking::trackingBehaviorWithModel(QXStatusBarItemRules::trackingModel(), QXStatusBarItemRules::trackingType(),
                                              *name);
    m_delegate->didClickMarketOrActivityItemWithModel(*entry);
}

void QXIndexActivityMenu::openMarketSetting() {
    if (m_delegate) m_delegate->didClickMarketSettingButton();
}

// ---- ticker --------------------------------------------------------------------------------------

QXIntradayActivityView::QXIntradayActivityView(QWidget *parent) : QXView(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(5);
    const auto makeLabel = [this](const APPColor &color) {
        auto *label = new QXXLabel(0, this);
        label->setText(QStringLiteral("--"));
        setApp_textColor(label, color);
        return label;
    };
    m_timeLabel = makeLabel(QXPalette::C103());
    m_marketImage = new QLabel(this);
    m_name = makeLabel(QXPalette::C101());
    m_symbol = makeLabel(QXPalette::C103());
    m_typeLabel = makeLabel(QXPalette::C101());
    m_typeLabel->setMaximumWidth(400);
    m_priceLabel = makeLabel(QXPalette::C101());
    m_checkDetailLabel = new QXLabel(3, this);
    m_checkDetailLabel->setFont(QXDigitFont(12));
    m_checkDetailLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_checkDetailLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_checkDetailLabel->setAction(this, [this](QXLabel *) { openPackageByMarket(); });
    for (QWidget *view : std::initializer_list<QWidget *>{m_timeLabel, m_marketImage, m_name, m_symbol, m_typeLabel,
                                                          m_priceLabel})
        layout->addWidget(view, 0, Qt::AlignBottom);
    layout->addStretch(1);
    layout->addWidget(m_checkDetailLabel, 0, Qt::AlignBottom);
    setCursor(Qt::PointingHandCursor);
    updateDetail();
}

void QXIntradayActivityView::setActivityModel(const std::optional<QXActivityModel> &model) {
    m_model = model;
    updateDetail();
}

void QXIntradayActivityView::updateDetail() {
    const auto textOr = [](const QString &text) { return text.isEmpty() ? QStringLiteral("--") : text; };
    m_timeLabel->setText(m_model ? m_model->timeForDisplay() : QStringLiteral("--"));
    activityShowImage(m_marketImage, m_model ? QXDisplayMarketModel::imageForMarket(m_model->market) : QImage());
    m_name->setText(m_model ? textOr(m_model->name) : QStringLiteral("--"));
    m_symbol->setText(m_model ? textOr(m_model->symbol) : QStringLiteral("--"));
    m_typeLabel->setText(m_model ? textOr(m_model->activeShortName) : QStringLiteral("--"));
    m_typeLabel->setToolTip(m_typeLabel->text());
    m_priceLabel->setText(m_model ? m_model->changeRateForDisplay() : QStringLiteral("--"));
    const double change = m_model && m_model->quoteChange ? m_model->quoteChange->toDouble() : 0.0;
    setApp_textColor(m_priceLabel, QXPalette::colorWithNumber(change));
    if (m_model) {
        m_checkDetailLabel->setStringValue(
            localizedString(QStringLiteral("desktop_mac_common_com.iquarn.activity.checkActivityListNameKey")));
        setApp_textColor(m_checkDetailLabel, QXPalette::C104());
    } else {
        m_checkDetailLabel->setStringValue(QStringLiteral("--"));
        setApp_textColor(m_checkDetailLabel, QXPalette::C101());
    }
}

void QXIntradayActivityView::openPackageByMarket() {
    if (m_model && m_checkDetail) m_checkDetail(*m_model);
}

void QXIntradayActivityView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_model) {
        QXView::mousePressEvent(event);
        return;
    }
    event->accept();
    std::shared_ptr<QXSecurity> security;
    if (const auto app = QXApplication::sharedApplication())
        if (const auto user = app->userCore())
            if (const auto quotes = user->quotesCore())
                security = quotes->securityWithStock(std::make_shared<QXStockModel>(
                    m_model->market, m_model->symbol, m_model->secType.isEmpty() ? QStringLiteral("STK") : m_model->secType));
    QXEventCenter::shared().send(ZEVevadaEventTypeOpenQuote, security);
    qx::NotificationCenter::defaultCenter().post(QStringLiteral("com.iquarn.notification.selectNewContract"),
                                                 QVariant::fromValue(m_model->quoteOpenModel()));
}

// ---- activity list window ------------------------------------------------------------------------

QXActivityStockViewController::QXActivityStockViewController(const QString &package, QObject *parent)
    : QXPopUpBaseViewController(parent), m_package(package) {
    m_table = new QXActivityStockTableViewController(package, this);
}

QXActivityStockViewController::~QXActivityStockViewController() = default;

void QXActivityStockViewController::viewDidLoad() {
    QXPopUpBaseViewController::viewDidLoad();
    setTitle(localizedString(activityTitleKey()));
    QWidget *background = backgroundView();
    auto *column = new QVBoxLayout(background);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *strip = new QWidget(background);
    strip->setFixedHeight(30);
    setApp_backgroundColor(strip, QXPalette::C001());
    m_tabContainer = new QWidget(strip);
    m_tabLayout = new QHBoxLayout(m_tabContainer);
    m_tabLayout->setContentsMargins(10, 0, 0, 0);
    m_tabLayout->setSpacing(15);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 10, 0);
    stripLayout->addWidget(m_tabContainer);
    stripLayout->addStretch(1);
    m_refreshButton = QXRefreshButton::standardRefreshButton(strip);
    m_refreshButton->setTarget(this, [this](QXRefreshButton *) { handleRefreshAllData(); });
    stripLayout->addWidget(m_refreshButton, 0, Qt::AlignVCenter);
    m_tabContainer->installEventFilter(this);
    m_selectIndicator = new QWidget(m_tabContainer);
    setApp_backgroundColor(m_selectIndicator, QXPalette::C102());
    m_selectIndicator->hide();

    column->addWidget(strip);
    column->addWidget(m_table->view(), 1);

    const QString package = m_package;
    m_package.clear();
    m_market.clear();
    setPackage(package);
}

void QXActivityStockViewController::setMarket(const QString &market) {
    m_market = market;
    m_table->setMarket(market);
    for (QXXButton *tab : std::as_const(m_tabs)) {
        if (m_tabLayout) m_tabLayout->removeWidget(tab);
        tab->deleteLater();
        tab->hide();
    }
    m_tabs.clear();
    if (m_selectIndicator) m_selectIndicator->hide();
    if (!m_tabLayout) return;
    const QStringList names = QXActivityTypeModel::getPackageNameByMarket(market);
    for (int index = 0; index < names.size(); ++index) {
        auto *tab = new QXXButton(m_tabContainer);
        tab->setProperty("tag", index);
        tab->setTitle(names.at(index), QXXButtonState::normal);
        tab->setTitleColor(QXPalette::C103(), QXXButtonState::normal);
        tab->setTitleColor(QXPalette::C102(), QXXButtonState::selected);
        tab->setTitleColor(QXPalette::C102(), QXXButtonState::hover);
        tab->setFont(QXDigitFont(12));
        connect(tab, &QAbstractButton::clicked, this, [this, tab] { selectButton(tab); });
        m_tabLayout->addWidget(tab);
        m_tabs.append(tab);
    }
}

void QXActivityStockViewController::setPackage(const QString &package) {
    const std::optional<QString> market = QXActivityTypeModel::getMarketByPackage(package);
    if (!isViewLoaded()) {
        m_package = package;
        return;
    }
    if (!market) {
        // Outside the table: no tabs, nothing selected.
        m_package = package;
        setMarket(QString());
        return;
    }
    if (*market != m_market || m_tabs.isEmpty()) setMarket(*market);
    const int index = static_cast<int>(packageNameArr().indexOf(package));
    if (index >= 0 && index < m_tabs.size()) selectButton(m_tabs.at(index));
}

void QXActivityStockViewController::selectButton(QXXButton *tab) {
    if (!tab) return;
    for (QXXButton *other : std::as_const(m_tabs)) {
        other->setButtonState(QXXButtonState::normal);
        other->setFont(QXDigitFont(12));
    }
    tab->setButtonState(QXXButtonState::selected);
    tab->setFont(QXDigitFontWithWeight(12, QFont::Medium));
    const QStringList packages = packageNameArr();
    const int index = tab->property("tag").toInt();
    if (index < 0 || index >= packages.size()) return;
    m_package = packages.at(index);
    placeIndicator();
    m_table->setPackage(m_package);
}

QXXButton *QXActivityStockViewController::selectedTab() const {
    for (QXXButton *tab : m_tabs)
        if (tab->property("tag").toInt() == packageNameArr().indexOf(m_package)) return tab;
    return nullptr;
}

void QXActivityStockViewController::placeIndicator() {
    QXXButton *tab = selectedTab();
    if (!tab || !m_selectIndicator || !m_tabContainer) return;
    const QRect frame = tab->geometry();
    m_selectIndicator->setGeometry(frame.x(), m_tabContainer->height() - 1, frame.width(), 1);
    m_selectIndicator->show();
    m_selectIndicator->raise();
}

bool QXActivityStockViewController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_tabContainer && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
                                      event->type() == QEvent::Show))
        qx::dispatch::postToMain([self = QPointer<QXActivityStockViewController>(this)] {
            if (self) self->placeIndicator();
        });
    return QXPopUpBaseViewController::eventFilter(watched, event);
}

void QXActivityStockViewController::handleRefreshAllData() { m_table->setPackage(m_package); }

QString QXActivityStockViewController::displayPackageNameWithIndex(int index) const {
    const QStringList names = QXActivityTypeModel::getPackageNameByMarket(m_market);
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}
