#include "terminal/app/shell/QXStatusBarItems.h"

#include "core/utilities/QXEventCenter.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXTimeManager.h"
#include "data/loop/QXUserCore.h"
#include "diagnostics/analytics/QXTracking.h"
#include "platform/dispatch.h"
#include "platform/notification_center.h"
#include "terminal/app/shell/QXStatusBarItemRules.h"
#include "terminal/quote/basics/QXQuoteOpenModel.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolTip>

namespace {

std::shared_ptr<QXUserCore> statusBarUserCore() {
    const std::shared_ptr<QXApplication> app = QXApplication::sharedApplication();
    return app ? app->userCore() : nullptr;
}

void statusBarOpenStock(const QString &symbol, const QString &market, const QString &arriveFrom) {
    const QXQuoteOpenModelPtr model = QXQuoteOpenModel::openWithSymbol(symbol, market, QStringLiteral("STK"));
    if (!arriveFrom.isEmpty()) model->setTrackingArriveFrom(arriveFrom);
    std::shared_ptr<QXSecurity> security;
    if (const std::shared_ptr<QXUserCore> user = statusBarUserCore())
        if (const auto quotes = user->quotesCore())
            security = quotes->securityWithStock(QXStockModel::stockWithSTKSymbol(symbol, market));
    QXEventCenter::shared().send(ZEVevadaEventTypeOpenQuote, security);
    qx::NotificationCenter::defaultCenter().post(QStringLiteral("com.iquarn.notification.selectNewContract"),
                                                 QVariant::fromValue(model));
}

} // namespace

QXStatusBarSources QXStatusBarSources::live() {
    QXStatusBarSources sources;
    sources.panelStatusByMarket = [](const QString &market) -> std::optional<QXPanelStatusModel> {
        const std::shared_ptr<QXUserCore> user = statusBarUserCore();
        if (!user || !user->panelStatusWork()) return std::nullopt;
        return user->panelStatusWork()->recordOfMarket(QXPanelStatusWork::panelKeyOfMarket(market));
    };
    sources.timestamp = [] { return QXTimeManager::shared().timestamp(); };
    return sources;
}

// ---- market status buttons ---------------------------------------------------------------------

QXMarketStatusStackView::QXMarketStatusStackView(QWidget *parent) : QWidget(parent) {
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(10);
    m_layout->addStretch(1);
}

void QXMarketStatusStackView::updateWithDisplayModels(const QList<QXDisplayMarketModel> &models) {
    m_hovering = nullptr;
    for (QXStackButton *button : std::as_const(m_buttons)) {
        m_layout->removeWidget(button);
        button->deleteLater();
        button->hide();
    }
    m_buttons.clear();
    for (const QXDisplayMarketModel &model : models) {
        auto *button = new QXStackButton(this, [this](QXStackButton *sender) { clickMarketButton(sender); }, this);
        button->setMarket(model.market());
        button->setImage(QXImages::appImage(model.displayImage()));
        button->setDisplayModel(QVariant::fromValue(model));
        button->setTextColor(QXPalette::C101());
        button->setPointingHandCursor(true);
        button->setEnteredColor(QXPalette::C102());
        button->setExitedColor(QXPalette::C101());
        button->setButtonDelegate(this);
        button->setTitle(QString(""));
        m_layout->insertWidget(m_buttons.size(), button);
        m_buttons.append(button);
    }
}

void QXMarketStatusStackView::updateMarketStatus() {
    for (QXStackButton *button : std::as_const(m_buttons)) {
        if (!m_sources.panelStatusByMarket) return;
        if (const auto status = m_sources.panelStatusByMarket(button->market())) button->setTitle(status->marketStatus);
    }
}

void QXMarketStatusStackView::clickMarketButton(QXStackButton *button) {
    if (m_delegate) m_delegate->marketStatusClickButton(this, button);
}

void QXMarketStatusStackView::stackButtonMouseDidEntered(QXStackButton *button) {
    m_hovering = button;
    updateSelectButtonTooptip();
}

void QXMarketStatusStackView::stackButtonMouseDidExited(QXStackButton *button) {
    Q_UNUSED(button);
    m_hovering = nullptr;
}

void QXMarketStatusStackView::updateSelectButtonTooptip() {
    if (!m_hovering || !m_sources.panelStatusByMarket || !m_sources.timestamp) return;
    const auto status = m_sources.panelStatusByMarket(m_hovering->market());
    if (!status) return;
    if (!window() || !window()->isVisible()) return;
    const std::optional<QString> tooltip =
        QXStatusBarItemRules::countdownTooltip(status->nextMarketStatus.get(), m_sources.timestamp());
    if (!tooltip) return;
    m_hovering->setToolTip(*tooltip);
    // A tooltip on screen does not follow setToolTip: show the new text in its place.
    if (QToolTip::isVisible()) QToolTip::showText(QCursor::pos(), *tooltip, m_hovering);
}

// ---- one index quote ---------------------------------------------------------------------------

QXPanelIndexView::QXPanelIndexView(QWidget *parent) : QXView(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    m_nameLabel = new QXLabel(0, this);
    m_quotesLabel = new QXLabel(0, this);
    for (QXLabel *label : {m_nameLabel, m_quotesLabel}) {
        label->setFont(QXDigitFont(12));
        label->setText(QStringLiteral("--"));
        setApp_textColor(label, QXPalette::C101());
        layout->addWidget(label, 0, Qt::AlignVCenter);
    }
    setCursor(Qt::PointingHandCursor);
}

QXPanelIndexView::~QXPanelIndexView() { m_enterToken.cancel(); }

void QXPanelIndexView::setIndicesModel(const QXPanelStatusIndicesModel &model) {
    m_model = model;
    m_nameLabel->setText(QString());
    m_quotesLabel->setText(QString());
    const std::optional<QXStatusBarItemRules::IndexQuote> quote = QXStatusBarItemRules::indexQuote(model);
    if (!quote) return;
    m_nameLabel->setText(model.name);
    m_quotesLabel->setText(quote->text);
    appendUnderLineOfPrice(pointerInside());
    setToolTip(quote->text);
    setApp_textColor(m_quotesLabel, QXPalette::colorWithNumber(quote->change.toDouble()));
}

bool QXPanelIndexView::pointerInside() const {
    if (m_pointerInside) return m_pointerInside();
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void QXPanelIndexView::enterEvent(QEnterEvent *event) {
    QXView::enterEvent(event);
    m_enterToken.cancel();
    m_enterToken = qx::dispatch::runOnMainAfter(enterDelayMs, [self = QPointer<QXPanelIndexView>(this)] {
        if (self) self->enterActionWithEvent();
    });
}

void QXPanelIndexView::enterActionWithEvent() {
    if (m_hasEntered || !pointerInside()) return;
    m_hasEntered = true;
    appendUnderLineOfPrice(true);
    if (m_mouseBlock) m_mouseBlock(nullptr, true);
}

void QXPanelIndexView::leaveEvent(QEvent *event) {
    QXView::leaveEvent(event);
    m_enterToken.cancel();
    m_hasEntered = false;
    appendUnderLineOfPrice(false);
    // The tool tip comes back with the next quote.
    setToolTip(QString());
    QToolTip::hideText();
    if (m_mouseBlock) m_mouseBlock(event, false);
}

void QXPanelIndexView::appendUnderLineOfPrice(bool underline) { m_quotesLabel->addStringValueWithUnderline(underline); }

void QXPanelIndexView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        clickQuotesAction();
        event->accept();
        return;
    }
    QXView::mousePressEvent(event);
}

void QXPanelIndexView::clickQuotesAction() {
    if (!m_model) return;
    statusBarOpenStock(m_model->symbol, m_model->market, QXStatusBarItemRules::indexArriveFrom());
    if (const auto name = QXStatusBarItemRules::indexClickTrackingName(m_model->symbol))
        QXTracking::trackingBehaviorWithModel(QXStatusBarItemRules::trackingModel(), QXStatusBarItemRules::trackingType(),
                                              *name);
}

// ---- the clock ---------------------------------------------------------------------------------

QXPanelStatusTimeButton::QXPanelStatusTimeButton(QWidget *parent) : QXView(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_timeButton = new QXStackButton(this, [this](QXStackButton *) { handleClickEvent(); }, this);
    m_timeButton->setFont(QXDigitFontWithWeight(12, QFont::Medium));
    m_timeButton->setImage(QXImages::appImage(QXImages::timeNormalImage()));
    m_timeButton->setTextColor(QXPalette::C101());
    m_triangle = new QLabel(this);
    setApp_image(m_triangle, QXImages::appImage(QXImages::triangleUpNormalImage()));
    layout->addWidget(m_timeButton, 1);
    layout->addWidget(m_triangle, 0, Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
}

void QXPanelStatusTimeButton::setTitle(const QString &title) {
    m_title = title;
    m_timeButton->setTitle(title);
}

void QXPanelStatusTimeButton::handleClickEvent() {
    if (!target() || !action()) return;
    qx::dispatch::postToMain([self = QPointer<QXPanelStatusTimeButton>(this)] {
        if (self && self->target() && self->action()) self->action()(self.data());
    });
}

void QXPanelStatusTimeButton::applyHover(bool hovered) {
    m_hovered = hovered;
    setApp_image(m_triangle, QXImages::appImage(hovered ? QXImages::triangleUpHoverImage()
                                                        : QXImages::triangleUpNormalImage()));
    m_timeButton->setTextColor(hovered ? QXPalette::C102() : QXPalette::C101());
    m_timeButton->setImage(QXImages::appImage(hovered ? QXImages::timeHoverImage() : QXImages::timeNormalImage()));
}

void QXPanelStatusTimeButton::enterEvent(QEnterEvent *event) {
    QXView::enterEvent(event);
    applyHover(true);
}

void QXPanelStatusTimeButton::leaveEvent(QEvent *event) {
    QXView::leaveEvent(event);
    applyHover(false);
}

void QXPanelStatusTimeButton::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        handleClickEvent();
        event->accept();
        return;
    }
    QXView::mousePressEvent(event);
}

// ---- a time-zone row ---------------------------------------------------------------------------

QXMainPanelTimeZoneItem::QXMainPanelTimeZoneItem(QWidget *parent) : QXView(parent) {
    setApp_backgroundColor(this, QXPalette::C001());
    setFixedHeight(rowHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QXLabel(0, this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(QXDigitFont(11));
    layout->addWidget(m_label);
    setHighlighted(false);
    setCursor(Qt::PointingHandCursor);
}

QString QXMainPanelTimeZoneItem::title() const { return m_label->text(); }

void QXMainPanelTimeZoneItem::setTitle(const QString &title) { m_label->setText(title); }

void QXMainPanelTimeZoneItem::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    setApp_textColor(m_label, highlighted ? QXPalette::C102() : QXPalette::C101());
}

void QXMainPanelTimeZoneItem::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        event->accept();
        return;
    }
    QXView::mousePressEvent(event);
}
