// The note properties of a security over the note store's records, and the symbol-and-name
// texts of headers and lists.
#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityRecords.h"
#include "core/security/QXStockAliasItemModel.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/JSONObjectMappable.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// The note store's cache, standing in for the watchlist's store.
class SecurityNotesFixture : public ::testing::Test {
protected:
    SecurityNotesFixture()
        : m_hook(QXStockNoteLookupHook().override([this](const QString &symbol) { return m_notes.value(symbol); })) {}

    void note(const QString &symbol, std::optional<QString> alias, std::optional<QString> text) {
        m_notes.insert(symbol, std::make_shared<QXStockAliasItemModel>(symbol, std::move(alias), std::move(text)));
    }
    static QXSecurityPtr notesRecord(const char *market, const char *symbol, const char *secType) {
        return QXSecurity::securityWithStock(std::make_shared<QXStockModel>(
            QString::fromLatin1(market), QString::fromLatin1(symbol), QString::fromLatin1(secType)));
    }

    QMap<QString, std::shared_ptr<const QXStockAliasItemModel>> m_notes;
    QXHookOverride m_hook;
};

} // namespace

TEST_F(SecurityNotesFixture, WithoutNoteSymbolNothingIsOffered) {
    auto blank = QXSecurity::securityWithStock(std::make_shared<QXStockModel>());
    note(QString(), QStringLiteral("alias"), QStringLiteral("note"));
    EXPECT_FALSE(blank->noteSymbol());
    EXPECT_FALSE(blank->noteSupported());
    EXPECT_FALSE(blank->noteAlias());
    EXPECT_FALSE(blank->hasStockNote());
    EXPECT_FALSE(blank->noteToolTip());

    auto apple = notesRecord("US", "AAPL", "STK");
    apple->updateNameCN(QStringLiteral("苹果"));
    EXPECT_EQ(apple->noteSymbol(), u"AAPL");
    EXPECT_TRUE(apple->noteSupported());
    EXPECT_FALSE(apple->hasStockNote()); // no record in the store
    EXPECT_FALSE(apple->noteToolTip());
    EXPECT_EQ(apple->listDisplayName(), u"苹果"); // the adaptor's name
}

TEST_F(SecurityNotesFixture, ToolTipShowsNameLineAndNote) {
    auto apple = notesRecord("US", "AAPL", "STK");
    apple->updateNameCN(QStringLiteral("苹果"));
    ASSERT_EQ(apple->displaySymbolName(), u"AAPL 苹果");

    note(QStringLiteral("AAPL"), QString(), QStringLiteral("watch earnings"));
    EXPECT_FALSE(apple->noteAlias());
    EXPECT_TRUE(apple->hasStockNote());
    EXPECT_EQ(apple->noteToolTip(), u"（AAPL 苹果）\nwatch earnings");

    note(QStringLiteral("AAPL"), QStringLiteral("Fruit"), std::nullopt);
    EXPECT_EQ(apple->noteAlias(), u"Fruit");
    EXPECT_EQ(apple->noteToolTip(), u"Fruit（AAPL 苹果）");
    EXPECT_EQ(apple->listDisplayName(), u"Fruit");
    // A stock shows its symbol with the alias in place of the Chinese name.
    EXPECT_EQ(apple->noteDisplaySymbolName(), u"AAPL Fruit");

    const QString exact(200, u'n');
    note(QStringLiteral("AAPL"), QString(), exact);
    EXPECT_EQ(apple->noteToolTip(), QStringLiteral("（AAPL 苹果）\n") + exact);
    note(QStringLiteral("AAPL"), QString(), exact + u'x');
    EXPECT_EQ(apple->noteToolTip(), QStringLiteral("（AAPL 苹果）\n") + exact + QStringLiteral("..."));

    // A record with neither alias nor note is no note.
    note(QStringLiteral("AAPL"), QString(), QString());
    EXPECT_FALSE(apple->hasStockNote());
    EXPECT_FALSE(apple->noteToolTip());
}

TEST_F(SecurityNotesFixture, SymbolAndNameByType) {
    auto option = QXSecurity::securityWithStock([] {
        auto stock = std::make_shared<QXStockModel>(QStringLiteral("US"), QStringLiteral("AAPL"), QStringLiteral("OPT"));
        stock->setRight(QStringLiteral("CALL"));
        stock->setExpiry(QStringLiteral("20260116"));
        stock->setStrike(QStringLiteral("150"));
        stock->manualCompile();
        return stock;
    }());
    EXPECT_EQ(option->displaySymbolName(), option->adaptor().stringSymbolForChart());
    note(*option->noteSymbol(), QStringLiteral("my call"), std::nullopt);
    EXPECT_EQ(option->noteDisplaySymbolName(), u"my call"); // the alias alone

    auto index = notesRecord("SH", "000001.sh", "STK");
    index->stockModel()->setSymbolType(QStringLiteral("index"));
    ASSERT_TRUE(index->isIndexSecurity());
    index->updateNameCN(QStringLiteral("上证指数"));
    EXPECT_EQ(index->displaySymbolName(), u"000001 上证指数");
    auto share = notesRecord("SH", "600000", "STK");
    EXPECT_EQ(share->displaySymbolName(), share->adaptor().stringSymbol());

    auto futures = notesRecord("FUT", "CL2603", "FUT");
    EXPECT_EQ(futures->displaySymbolName(), futures->adaptor().stringSymbol()); // no contract yet
    auto contract = JSONObject::modelFromJSON<QXFuturesContractModel>({{QStringLiteral("exchangeCode"), QStringLiteral("NYMEX")}});
    ASSERT_TRUE(contract);
    futures->future().setContractModel(contract);
    EXPECT_TRUE(futures->displaySymbolName().startsWith(futures->adaptor().stringSymbol() + QStringLiteral(".NYMEX")));

    auto bond = notesRecord("US", "912810TM0", "BOND");
    bond->updateNameCN(QStringLiteral("美国国债"));
    EXPECT_EQ(bond->displaySymbolName(), u"美国国债");
}
