// The reactive adaptor of a security record: one stream per quote field for views that bind to
// single columns, and the synchronous column values and coloured texts those views re-read when a
// stream fires.
//
// The record owns its adaptor (made on first QXSecurity::rx(), gone with the record) and the
// adaptor refers back weakly. Streams are built per call and hold the record weakly: they end
// when the record goes. Every stream emits the current value first; the first value of a dotted
// key path comes one main-loop turn later (see QXKeyPathChain.h). Main thread only.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/security/QXChangeNotifier.h"
#include "core/utilities/QXAttributedText.h"
#include "core/utilities/QXNumberFormatter.h"
#include "platform/signal.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QXSecurity;
class QXFuturesContractModel;

class QXSecurityRxAdaptor {
public:
    using Number = QXOptionalDecimal;
    using Text = std::optional<QString>;

    // The key the record keeps its adaptor under.
    static inline const QString associationKey = QStringLiteral("com.iquarn.security.associationRxAdaptor");

    // The record's adaptor, attached on first use (QXSecurity::rx()). A record not held by a
    // shared pointer gets an adaptor whose streams are single nones.
    static QXSecurityRxAdaptor &of(const QXSecurity &security);
    ~QXSecurityRxAdaptor();
    QXSecurityRxAdaptor(const QXSecurityRxAdaptor &) = delete;
    QXSecurityRxAdaptor &operator=(const QXSecurityRxAdaptor &) = delete;

    // The adapted record; nothing once it is gone.
    std::shared_ptr<QXSecurity> security() const { return m_security.lock(); }

    // Every change the record reports (its keys and its monitors' calls), while it lives.
    qx::Signal<qx::Unit> changes() const { return m_changes.signal(); }
    // Completes when the record goes (at once for a stream subscribed after that).
    qx::Signal<qx::Unit> deallocated() const { return m_deallocated.signal(); }

    // --- Quote-field streams ---

    qx::Signal<Number> latestPriceObservable() const;
    qx::Signal<Number> preCloseObservable() const;
    qx::Signal<Number> markPriceObservable() const;
    qx::Signal<Number> askPriceObservable() const;
    qx::Signal<Number> bidPriceObservable() const;
    qx::Signal<Number> askSizeObservable() const;
    qx::Signal<Number> bidSizeObservable() const;
    qx::Signal<Number> volumeObservable() const;
    qx::Signal<Number> highObservable() const;
    qx::Signal<Number> lowObservable() const;
    qx::Signal<Number> changeObservable() const;
    qx::Signal<Number> changeRatioObservable() const;
    qx::Signal<Text> nameObservable() const;
    qx::Signal<Text> optionNameObservable() const;
    qx::Signal<std::shared_ptr<QXFuturesContractModel>> futuresContractObservable() const;

    // The chain of the futures path for futures records, else of the other one; changed values.
    qx::Signal<Number> quoteFieldObservable(const QString &futuresKeyPath, const QString &keyPath) const;
    // Futures: the stream's current value again whenever the contract or its trading times change.
    qx::Signal<Number> followingFuturesContract(const qx::Signal<Number> &stream) const;
    // An HK stock with a grey-market quote (state not 0 and a detail).
    bool isGreyMarketQuoted() const;

    // --- Column values (numbers; none when missing) ---

    Number lastPrice() const;
    Number preClose() const;
    Number currentPrice() const;
    Number markChange() const;
    Number change() const;
    Number changeRatio() const;
    Number askPrice() const { return quotePrice(true); }
    Number bidPrice() const { return quotePrice(false); }
    Number askSize() const { return quoteSize(true); }
    Number bidSize() const { return quoteSize(false); }
    Number quotePrice(bool ask) const;
    Number quoteSize(bool ask) const;

    // --- Plain texts ---

    Text formattedPrice(const Number &price) const;
    Text formattedChange(const Number &lastPrice, const Number &preClose) const;
    // Never none: "--" when there is nothing to show.
    QString displayName() const;

    // --- Coloured texts ---

    // "--" in the main text colour at 12 px in the regular monospaced-digit font.
    static QXAttributedText blankText();
    // No text: the blank text; a text: that text in the colour (no font).
    static QXAttributedText attributedText(const Text &text, const QXColorRef &color);
    // Whether the record trades now, and the colour of texts that do not rise or fall.
    std::pair<bool, QXColorRef> tradingState() const;

    QXAttributedText lastPriceText() const;
    QXAttributedText currentPriceText() const;
    QXAttributedText changeText() const;
    QXAttributedText changeRatioText() const;
    QXAttributedText askPriceText() const { return quotePriceText(true); }
    QXAttributedText bidPriceText() const { return quotePriceText(false); }
    QXAttributedText askSizeText() const { return quoteSizeText(true); }
    QXAttributedText bidSizeText() const { return quoteSizeText(false); }
    QXAttributedText quotePriceText(bool ask) const;
    QXAttributedText quoteSizeText(bool ask) const;
    QXAttributedText instrumentText() const;

    // --- Text streams: a fresh text from the values above on every event of the source ---

    qx::Signal<QXAttributedText> lastPriceTextObservable() const;
    qx::Signal<QXAttributedText> currentPriceTextObservable() const;
    qx::Signal<QXAttributedText> changeTextObservable() const;
    qx::Signal<QXAttributedText> changeRatioTextObservable() const;
    qx::Signal<QXAttributedText> askPriceTextObservable() const;
    qx::Signal<QXAttributedText> bidPriceTextObservable() const;
    qx::Signal<QXAttributedText> askSizeTextObservable() const;
    qx::Signal<QXAttributedText> bidSizeTextObservable() const;
    qx::Signal<QXAttributedText> instrumentTextObservable() const;
    qx::Signal<QXAttributedText> changeValueTextObservable() const;
    qx::Signal<QString> highTextObservable() const;
    qx::Signal<QXAttributedText> highAttributedTextObservable() const;

    // The formatters, made on first use and reused for every cell.
    QXNumberFormatter &stockPriceFormatter() const;
    QXNumberFormatter &stockChangeFormatter() const;

private:
    class Monitor;
    explicit QXSecurityRxAdaptor(const std::shared_ptr<QXSecurity> &security);
    template <class T, class F>
    qx::Signal<QXAttributedText> textObservable(const qx::Signal<T> &source, F text) const;
    qx::Signal<Number> greyMarketSource(const QString &field) const;

    std::weak_ptr<QXSecurity> m_security;
    const QXSecurity *m_key = nullptr;
    qx::Subject<qx::Unit> m_changes;
    qx::Subject<qx::Unit> m_deallocated;
    std::shared_ptr<Monitor> m_monitor;
    QXChangeSubscription m_keySubscription; // the record's own change keys
    QXChangeSubscription m_ownerSlot;       // the slot that ties the adaptor to the record
    mutable std::unique_ptr<QXNumberFormatter> m_stockPriceFormatter;
    mutable std::unique_ptr<QXNumberFormatter> m_stockChangeFormatter;
};

// The security's instrument name as list rows show it: its adaptor's display name.
QString QXSecurityDisplayInstrumentSymbol(const QXSecurity &security);
