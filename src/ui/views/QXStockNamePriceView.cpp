#include "ui/views/QXStockNamePriceView.h"

#include "core/models/QXBaseStock.h"
#include "core/models/QXQuotesUtil.h"
#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/security/QXSecurityRecords.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/QXLanguageUtil.h"
#include "data/loop/QXQuoteDetailRequest.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXTextField.h"
#include "ui/controls/QXXLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>

namespace {

QMutex &namePriceQuotesMutex() {
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<QXStockNamePriceQuotes> &namePriceQuotes() {
    static std::shared_ptr<QXStockNamePriceQuotes> quotes;
    return quotes;
}

// The record holds its monitors weakly and shared: this one lives with the view.
class QXStockNamePriceMonitor : public QXSecurityMonitorProtocol {
public:
    explicit QXStockNamePriceMonitor(QXStockNamePriceView *view)
        : m_view(view) {}
    void propertyUpdatedOfSecurity(QXSecurity &security) override {
        if (m_view) m_view->propertyUpdatedOfSecurity(security);
    }

private:
    QPointer<QXStockNamePriceView> m_view;
};

QString namePriceText(const QString &text) {
    return text.isNull() ? QString() : text;
}

QXAttributedText namePriceAttributed(QXSecurityDisplayProtocol *value) {
    if (value)
        if (const auto &attributed = value->attributedStringValue()) return *attributed;
    return QXAttributedText(QStringLiteral("--"));
}

// The runs as rich text, each in its colour (rise and fall colours come with the runs); blanks
// are kept as they are.
QString namePriceRichText(const QXAttributedText &text) {
    QString html;
    for (const QXAttributedText::Run &run : text.runs()) {
        QString part =
            text.text().mid(run.start, run.length).toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"));
        if (run.attributes.foregroundColor) {
            const QXColorRef &ref = *run.attributes.foregroundColor;
            QColor color = QXPalette::colorForReference(ref).color;
            // A theme without the identifier: the palette's default of its code ("colors/C2/C203").
            if (!color.isValid() && ref.isThemed())
                color = QXPalette::color(ref.themeIdentifier.section(u'/', -1)).color;
            if (color.isValid())
                part = QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(), part);
        }
        html += part;
    }
    return html;
}

} // namespace

std::shared_ptr<QXStockNamePriceQuotes> QXStockNamePriceQuotes::installed() {
    QMutexLocker lock(&namePriceQuotesMutex());
    return namePriceQuotes();
}

void QXStockNamePriceQuotes::install(std::shared_ptr<QXStockNamePriceQuotes> quotes) {
    QMutexLocker lock(&namePriceQuotesMutex());
    namePriceQuotes() = std::move(quotes);
}

QXStockNamePriceView::QXStockNamePriceView(QWidget *parent)
    : QWidget(parent)
    , m_monitor(std::make_shared<QXStockNamePriceMonitor>(this)) {
    auto *stack = new QHBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // One point lower than the line's centre.
    stack->addWidget(iconImageView(), 0, Qt::AlignVCenter);
    iconImageView()->setContentsMargins(0, 2, 0, 0);
    stack->addSpacing(2);
    stack->addWidget(nameLabel());
    stack->addStretch(1);
    stack->addWidget(priceLabel());
}

QXStockNamePriceView::~QXStockNamePriceView() {
    stopObserving(m_security);
}

QString QXStockNamePriceView::pricePlaceholder() {
    return QStringLiteral("--") + QStringLiteral("  --");
}

QLabel *QXStockNamePriceView::iconImageView() {
    if (!m_iconImageView) m_iconImageView = new QLabel(this);
    return m_iconImageView;
}

QXXLabel *QXStockNamePriceView::nameLabel() {
    if (!m_nameLabel) {
        m_nameLabel = new QXXLabel(this);
        setApp_textColor(m_nameLabel, QXPalette::C101());
        m_nameLabel->setFont(QXDigitFont(12));
        m_nameLabel->setTextFormat(Qt::PlainText);
        // Gives way before the price when space runs short.
        m_nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_nameLabel->setMinimumWidth(1);
    }
    return m_nameLabel;
}

QXXLabel *QXStockNamePriceView::priceLabel() {
    if (!m_priceLabel) {
        m_priceLabel = new QXXLabel(this);
        setApp_textColor(m_priceLabel, QXPalette::C101());
        m_priceLabel->setFont(QXDigitFont(12));
        m_priceLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    }
    return m_priceLabel;
}

void QXStockNamePriceView::setSecurity(const std::shared_ptr<QXSecurity> &security,
                                       std::function<void()> ready) {
    const QString current = m_security ? m_security->identifier() : QString();
    const QString next = security ? security->identifier() : QString();
    if (current == next && bool(m_security) == bool(security)) return;
    m_ready = std::move(ready);
    m_isNameHasSet = false;
    stopObserving(m_security);
    m_security = security;
    if (security) {
        security->addUpdateMonitor(m_monitor);
        m_detailRequest = std::make_shared<QXQuoteDetailRequest>(QList<std::shared_ptr<QXSecurity>>{security},
                                                                 QXQuoteDetailBehaviorFull);
        if (const auto quotes = QXStockNamePriceQuotes::installed())
            quotes->getQuotesDetailWithRequest(m_detailRequest);
    }
    updateName();
    updatePrice();
}

void QXStockNamePriceView::stopObserving(const std::shared_ptr<QXSecurity> &security) {
    if (security) security->removeUpdateMonitor(m_monitor.get());
    if (m_detailRequest) {
        if (const auto quotes = QXStockNamePriceQuotes::installed()) quotes->remove(m_detailRequest);
        m_detailRequest.reset();
    }
}

void QXStockNamePriceView::propertyUpdatedOfSecurity(QXSecurity &security) {
    if (!security.isDetailReady()) return;
    updateName();
    updatePrice();
}

void QXStockNamePriceView::updateName() {
    if (m_isNameHasSet || !m_security) return;
    QXSecurity &s = *m_security;
    const QXSecType type = s.qx_secType();
    // The name waits for a price. The record makes an empty price item on first read, so the
    // item counts once it carries a last price.
    const bool hasLastPrice = s.adaptor().quotesLastPrice().has_value();
    const bool hasPriceItem = s.priceItem() && s.priceItem()->quotesLastPrice().has_value();
    if (!(type != QXSecTypeFUT && hasLastPrice) && !hasPriceItem) return;

    QString name;
    if (type == QXSecTypeFUT) {
        if (const auto &contract = s.future().contractModel()) name = namePriceText(contract->name());
    } else if (type == QXSecTypeOPT || type == QXSecTypeFOPT) {
        name = s.qx_market() == QXMarketTypeHK
                   ? s.adaptor().stringSymbolForChart()
                   : QXQuotesUtil::combineOptionSymbol(namePriceText(s.symbol()), namePriceText(s.strike()),
                                                       namePriceText(s.expiry()), namePriceText(s.right()));
    } else if (const auto &model = s.stockModel()) {
        name = model->nameCN();
    }
    // Market badges come with the market images; until then the icon stays empty.
    iconImageView()->clear();

    const bool found = !name.isEmpty();
    QString text = found ? name : QStringLiteral("--");
    if (type != QXSecTypeMLEG && type != QXSecTypeOPT && type != QXSecTypeFOPT) {
        const QString symbol = s.stock() ? s.stock()->displaySymbol() : QString();
        text += localizedString(
            QStringLiteral("desktop_comm_common_brackets"),
            QVariantMap{{QStringLiteral("something"), symbol.isEmpty() ? QStringLiteral("--") : symbol}});
    }
    setTipAndText(nameLabel(), text);
    if (found && s.isDetailReady()) m_isNameHasSet = true;
    if (m_ready) m_ready();
}

void QXStockNamePriceView::updatePrice() {
    if (!m_security) return;
    QXSecurityAdaptor &adaptor = m_security->adaptor();
    priceLabel()->setTextFormat(Qt::PlainText);
    if (!adaptor.quotesLastPrice()) {
        setTipAndText(priceLabel(), pricePlaceholder());
        return;
    }
    const QXAttributedText last = namePriceAttributed(adaptor.displayLastPrice());
    const QXAttributedText rate = namePriceAttributed(adaptor.displayChangeRate());
    const QString gap = QStringLiteral("  ");
    // Text and tool tip as the text helper sets them, then the coloured runs on screen.
    setTipAndText(priceLabel(), last.text() + gap + rate.text());
    priceLabel()->setTextFormat(Qt::RichText);
    priceLabel()->setText(namePriceRichText(last) + namePriceRichText(QXAttributedText(gap)) +
                          namePriceRichText(rate));
}
