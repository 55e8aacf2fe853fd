// Securities through the (offscreen) clipboard and drag data: what is put there, what reads
// back, and that foreign or broken data reads as nothing and leaves the clipboard as it was.
#include "ui/utilities/QXSecurityPasteboard.h"

#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityTextForm.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMap>
#include <QMimeData>

namespace qx_security_pasteboard_test {

// Records kept by unique symbol, standing for the quotes core's registry.
class PasteboardRegistry {
public:
    PasteboardRegistry()
        : m_hook(QXSecurityRegistryHook().override([this](const std::shared_ptr<QXStockModel> &stock) {
            QXSecurityPtr &record = m_records[stock->uniqueSymbol()];
            if (!record) record = QXSecurity::securityWithStock(stock);
            return record;
        })) {}
    QXSecurityPtr record(const char *market, const char *symbol, const char *secType) {
        return QXSecurityRegistryHook()(std::make_shared<QXStockModel>(QString::fromLatin1(market),
                                                                       QString::fromLatin1(symbol),
                                                                       QString::fromLatin1(secType)));
    }

private:
    QMap<QString, QXSecurityPtr> m_records;
    QXHookOverride m_hook;
};

TEST(QXSecurityPasteboard, CopiedSecuritiesPasteAsTheSameRecords) {
    PasteboardRegistry registry;
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard);
    const QList<QXSecurityPtr> securities = {registry.record("US", "AAPL", "STK"), registry.record("HK", "00700", "STK"),
                                             registry.record("FUT", "CL2603", "FUT"), registry.record("SZ", "000001", "STK")};
    for (const QXSecurityPtr &security : securities) {
        SCOPED_TRACE(security->stock()->uniqueSymbol().toStdString());
        ASSERT_TRUE(QXSecurityPasteboard::copySecurity(*security));
        const QMimeData *data = clipboard->mimeData();
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->hasFormat(QXSecurityTextForm::pasteboardType()));
        EXPECT_EQ(data->text(), *security->convertToOpenString()); // other programs see the JSON
        EXPECT_EQ(QXSecurityPasteboard::pasteSecurity(), security);
        EXPECT_EQ(QXSecurityPasteboard::pasteSecurity(), security) << "a paste leaves the clipboard as it was";
    }
}

TEST(QXSecurityPasteboard, ForeignDataPastesNothingAndStaysOnTheClipboard) {
    PasteboardRegistry registry;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString foreign = QStringLiteral("{\"market\": \"US\", \"symbol\": \"AAPL\", \"secType\": \"STK\"}");
    clipboard->setText(foreign);
    EXPECT_TRUE(QXSecurityPasteboard::mayHoldSecurity(clipboard->mimeData()));
    EXPECT_FALSE(QXSecurityPasteboard::pasteSecurity());
    EXPECT_EQ(clipboard->text(), foreign);

    clipboard->clear();
    EXPECT_FALSE(QXSecurityPasteboard::pasteSecurity());
    EXPECT_FALSE(QXSecurityPasteboard::securityFromMimeData(nullptr));
    EXPECT_FALSE(QXSecurityPasteboard::mayHoldSecurity(nullptr));
}

TEST(QXSecurityPasteboard, DragDataReadsTheTypeThenPlainText) {
    PasteboardRegistry registry;
    const QXSecurityPtr apple = registry.record("US", "AAPL", "STK");
    const QString form = *apple->convertToOpenString();

    std::unique_ptr<QMimeData> dragged(QXSecurityPasteboard::mimeDataForSecurity(*apple));
    ASSERT_TRUE(dragged);
    EXPECT_EQ(QXSecurityPasteboard::securityFromMimeData(dragged.get()), apple);

    // The application's type wins over plain text.
    QMimeData both;
    both.setData(QXSecurityTextForm::pasteboardType(), form.toUtf8());
    both.setText(*registry.record("HK", "00700", "STK")->convertToOpenString());
    EXPECT_EQ(QXSecurityPasteboard::securityFromMimeData(&both), apple);

    // Broken bytes under the type (not UTF-8) are refused; the plain text still reads.
    QMimeData broken;
    broken.setData(QXSecurityTextForm::pasteboardType(), QByteArray("\xff\xfe{", 3));
    EXPECT_TRUE(QXSecurityPasteboard::mayHoldSecurity(&broken));
    EXPECT_FALSE(QXSecurityPasteboard::stockFromMimeData(&broken));
    broken.setText(form);
    EXPECT_EQ(QXSecurityPasteboard::securityFromMimeData(&broken), apple);

    // A stock without a symbol copies its markers but pastes no record.
    std::unique_ptr<QMimeData> bare(QXSecurityPasteboard::mimeDataForStock(QXStockModel()));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(QXSecurityPasteboard::stockFromMimeData(bare.get()));
    EXPECT_FALSE(QXSecurityPasteboard::securityFromMimeData(bare.get()));
}

} // namespace qx_security_pasteboard_test
