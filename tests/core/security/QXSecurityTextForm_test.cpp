// The security's text form for copy and paste: what is written, what reads back, and every text
// that must not read as a security.
#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityTextForm.h"
#include "core/utilities/QXXApp.h"
#include "platform/json.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<QXStockModel> textFormStock(const char *market, const char *symbol, const char *secType,
                                            const char *right = nullptr, const char *expiry = nullptr,
                                            const char *strike = nullptr) {
    auto stock = std::make_shared<QXStockModel>(QString::fromLatin1(market), QString::fromLatin1(symbol),
                                                QString::fromLatin1(secType));
    if (right) stock->setRight(QString::fromLatin1(right));
    if (expiry) stock->setExpiry(QString::fromLatin1(expiry));
    if (strike) stock->setStrike(QString::fromLatin1(strike));
    if (right || expiry || strike) stock->manualCompile();
    return stock;
}

QVariantMap textFormObject(const QString &text) {
    return qx::parseJson(text.toUtf8()).value_or(qx::Value()).toMap();
}

// A form as this application writes it, with one member replaced (or removed with a null).
QString textFormWith(const QString &key, const QVariant &value) {
    QVariantMap form = textFormObject(*QXSecurityTextForm::convertToOpenString(*textFormStock("US", "AAPL", "STK")));
    if (value.isNull())
        form.remove(key);
    else
        form.insert(key, value);
    return QString::fromUtf8(qx::toJson(form, qx::JsonFormat::Pretty));
}

} // namespace

TEST(QXSecurityTextForm, PasteDataTypeRawValuesAreExact) {
    EXPECT_EQ(QXPasteDataTypeRawValue(QXPasteDataType::security), u"security");
    EXPECT_EQ(QXPasteDataTypeRawValue(QXPasteDataType::unknown), u"unknown");
    EXPECT_EQ(QXPasteDataTypeFromRawValue(QStringLiteral("security")), QXPasteDataType::security);
    EXPECT_EQ(QXPasteDataTypeFromRawValue(QStringLiteral("unknown")), QXPasteDataType::unknown);
    EXPECT_EQ(QXPasteDataTypeFromRawValue(QStringLiteral("Security")), std::nullopt);
    EXPECT_EQ(QXPasteDataTypeFromRawValue(QString()), std::nullopt);
}

// Copy then paste gives the same instrument for every kind of security.
TEST(QXSecurityTextForm, RoundTripKeepsTheInstrument) {
    const std::vector<std::shared_ptr<QXStockModel>> stocks = {
        textFormStock("US", "AAPL", "STK"),
        textFormStock("HK", "00700", "STK"),
        textFormStock("SH", "600519", "STK"),
        textFormStock("US", "AAPL", "OPT", "call", "20260116", "150.0"),
        textFormStock("HK", "TCH", "OPT", "PUT", "20260129", "400.0"),
        textFormStock("FUT", "CL2603", "FUT"),
        textFormStock("US", "SPY", "WAR"),
    };
    for (const auto &stock : stocks) {
        SCOPED_TRACE(stock->uniqueSymbol().toStdString());
        const std::optional<QString> text = QXSecurityTextForm::convertToOpenString(*stock);
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(text->contains(u'\n')); // pretty-printed
        const std::shared_ptr<QXStockModel> back = QXSecurityTextForm::convertToStockModel(*text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->uniqueSymbol(), stock->uniqueSymbol());
        EXPECT_EQ(back->market(), stock->market());
        EXPECT_EQ(back->secType(), stock->secType());
        EXPECT_EQ(back->right(), stock->right());
        EXPECT_EQ(back->expiry(), stock->expiry());
        EXPECT_EQ(back->strike(), stock->strike());
        EXPECT_EQ(back->quoteOpenParams(), stock->quoteOpenParams());
    }
}

TEST(QXSecurityTextForm, WritesTheMarkersBesideTheQuoteOpenParameters) {
    const QVariantMap option = textFormObject(
        *QXSecurityTextForm::convertToOpenString(*textFormStock("US", "AAPL", "OPT", "call", "20260116", "150.0")));
    EXPECT_EQ(option.value(QXSecurityTextForm::dataTypeKey()).toString(), u"security");
    EXPECT_EQ(option.value(QXSecurityTextForm::packageKey()).toString(), QXXApp::appBundleName());
    EXPECT_EQ(option.value(QStringLiteral("right")).toString(), u"CALL");
    EXPECT_EQ(option.value(QStringLiteral("symbol")).toString(), u"AAPL");

    // A futures contract is opened in the futures market whatever its own market code.
    auto futures = textFormStock("CME", "ES2603", "FUT");
    EXPECT_EQ(textFormObject(*QXSecurityTextForm::convertToOpenString(*futures)).value(QStringLiteral("market")).toString(), u"FUT");

    // A stock without a symbol writes the markers alone and reads back without a symbol.
    QXStockModel empty;
    const QString bare = *QXSecurityTextForm::convertToOpenString(empty);
    EXPECT_EQ(textFormObject(bare).keys(),
              QStringList({QXSecurityTextForm::dataTypeKey(), QXSecurityTextForm::packageKey()}));
    const auto back = QXSecurityTextForm::convertToStockModel(bare);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->symbol().isEmpty());
    EXPECT_FALSE(QXSecurityTextForm::convertToSecurity(bare)); // no record for no instrument
}

TEST(QXSecurityTextForm, RefusesTextThatIsNotThisApplicationsSecurity) {
    const QString bundle = QXXApp::appBundleName();
    const struct {
        const char *why;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"plain text", QStringLiteral("AAPL")},
        {"broken JSON", QStringLiteral("{\"market\": \"US\"")},
        {"a list", QStringLiteral("[{\"market\": \"US\"}]")},
        {"a lone surrogate", QString(QChar(0xD800)) + textFormWith(QStringLiteral("x"), 1)},
        {"no type marker", textFormWith(QXSecurityTextForm::dataTypeKey(), QVariant())},
        {"type unknown", textFormWith(QXSecurityTextForm::dataTypeKey(), QStringLiteral("unknown"))},
        {"type in other case", textFormWith(QXSecurityTextForm::dataTypeKey(), QStringLiteral("Security"))},
        {"type a number", textFormWith(QXSecurityTextForm::dataTypeKey(), 1)},
        {"no package marker", textFormWith(QXSecurityTextForm::packageKey(), QVariant())},
        {"package in other case", textFormWith(QXSecurityTextForm::packageKey(), bundle.toUpper() + u'x')},
        {"another application", textFormWith(QXSecurityTextForm::packageKey(), QStringLiteral("Other"))},
        {"package a number", textFormWith(QXSecurityTextForm::packageKey(), 7)},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(QXSecurityTextForm::convertToStockModel(c.text)) << c.why;
        EXPECT_FALSE(QXSecurityTextForm::convertToSecurity(c.text)) << c.why;
    }
    // The same form with this application's markers does read.
    EXPECT_TRUE(QXSecurityTextForm::convertToStockModel(textFormWith(QStringLiteral("x"), 1)));
}

TEST(QXSecurityTextForm, PastedSecurityIsTheRegistrysRecord) {
    auto shared = QXSecurity::securityWithStock(textFormStock("HK", "00700", "STK"));
    std::shared_ptr<QXStockModel> asked;
    const QXHookOverride registry = QXSecurityRegistryHook().override([&](const std::shared_ptr<QXStockModel> &stock) {
        asked = stock;
        return shared;
    });
    const std::optional<QString> text = shared->convertToOpenString();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, *QXSecurityTextForm::convertToOpenString(*shared->stock()));
    EXPECT_EQ(QXSecurityTextForm::convertToSecurity(*text), shared);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->uniqueSymbol(), u"00700");

    // The registry's refusal is the paste's.
    const QXHookOverride none =
        QXSecurityRegistryHook().override([](const std::shared_ptr<QXStockModel> &) { return QXSecurityPtr(); });
    EXPECT_FALSE(QXSecurityTextForm::convertToSecurity(*text));
}
