// Security drag and drop without a real drag session (QDrag::exec blocks offscreen): the writers,
// the picture, and the destination's acceptance, highlight and drop answers on synthetic data.
#include "ui/views/QXSecurityDrag.h"

#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityTextForm.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/views/QXViewController.h"

#include <gtest/gtest.h>

#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTableView>

#include <vector>

namespace qx_security_drag_test {

// Records kept by unique symbol, standing for the quotes core's registry.
class DragRegistry {
public:
    DragRegistry()
        : m_hook(QXSecurityRegistryHook().override([this](const std::shared_ptr<QXStockModel> &stock) {
            QXSecurityPtr &record = m_records[stock->uniqueSymbol()];
            if (!record) record = QXSecurity::securityWithStock(stock);
            return record;
        })) {}
    QXSecurityPtr record(const char *market, const char *symbol, const char *secType) {
        return QXSecurityRegistryHook()(std::make_shared<QXStockModel>(
            QString::fromLatin1(market), QString::fromLatin1(symbol), QString::fromLatin1(secType)));
    }

private:
    QMap<QString, QXSecurityPtr> m_records;
    QXHookOverride m_hook;
};

// A docking component stand-in: a selectable drop target that records what it received.
class Shell : public QWidget, public QXDraggingSelectableReceiver, public QXDraggingDestinationProtocol {
public:
    using QWidget::QWidget;
    void setSelected(bool selected) override { this->selected = selected; }
    void receiveDraggedSecurity(const std::shared_ptr<QXSecurity> &security) override { received = security; }
    bool selected = false;
    QXSecurityPtr received;
};

class AlertCounting : public QXDraggingDestinationManager {
public:
    int alerts = 0;

protected:
    void showQuoteUnsupportedAlert() override { ++alerts; }
};

class Provider : public QXDraggingSourceProtocol {
public:
    QList<QXSecurityPtr> rows;
    std::shared_ptr<QXSecurity> draggingSourceManagerGetSecurityWith(const QModelIndex &index) override {
        return rows.value(index.row());
    }
    std::shared_ptr<QXSecurity>
    draggingSourceManagerGetOutlineSecurityWith(const QModelIndex &index) override {
        return rows.value(index.row());
    }
};

std::unique_ptr<QMimeData> dragData(const QByteArray &payload) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QXSecurityDragType(), payload);
    return data;
}

TEST(QXDraggingDestination, AcceptsOnlyOurTypeAndNeverOntoItsSource) {
    Shell shell, other;
    auto *list = new QWidget(&shell); // a list inside the component
    auto *panel = new QWidget(&other);
    QXViewController controller(panel); // a controller whose view sits in the other component
    ASSERT_EQ(controller.view(), panel);
    QXDraggingDestinationManager manager;
    const auto withType = dragData("{}");
    QMimeData plain;
    plain.setText(QStringLiteral("AAPL"));

    struct Case {
        const char *name;
        const QMimeData *data;
        QObject *source;
        QObject *receiver;
        Qt::DropAction action;
        bool shellSelected, otherSelected;
    };
    const std::vector<Case> cases = {
        {"not our type", &plain, list, &other, Qt::IgnoreAction, false, false},
        {"onto its own component", withType.get(), list, &shell, Qt::IgnoreAction, false, false},
        {"onto the list itself", withType.get(), list, list, Qt::IgnoreAction, false, false},
        {"no receiver", withType.get(), list, nullptr, Qt::CopyAction, false, false},
        {"another component", withType.get(), list, &other, Qt::CopyAction, false, true},
        {"from another program", withType.get(), nullptr, &shell, Qt::CopyAction, true, false},
        {"a controller in another component", withType.get(), list, &controller, Qt::CopyAction, false, true},
    };
    for (const Case &c : cases) {
        shell.selected = other.selected = false;
        EXPECT_EQ(manager.draggingEntered(c.data, c.source, c.receiver), c.action) << c.name;
        EXPECT_EQ(shell.selected, c.shellSelected) << c.name;
        EXPECT_EQ(other.selected, c.otherSelected) << c.name;
    }
    EXPECT_TRUE(manager.prepareForDragOperation(withType.get(), &other));
    EXPECT_FALSE(manager.prepareForDragOperation(&plain, &other));
    manager.draggingExited(&controller);
    EXPECT_FALSE(other.selected);

    // A target's drag handlers pass Qt's events through: accepted as a copy, or ignored.
    QDragEnterEvent ours(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, withType.get(), Qt::LeftButton,
                         Qt::NoModifier);
    manager.draggingEntered(&ours, &other);
    EXPECT_TRUE(ours.isAccepted());
    EXPECT_EQ(ours.dropAction(), Qt::CopyAction);
    QDragEnterEvent text(QPoint(5, 5), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
    manager.draggingEntered(&text, &other);
    EXPECT_FALSE(text.isAccepted());
}

TEST(QXDraggingDestination, DropsHandOverOnlyOurSupportedSecurities) {
    DragRegistry registry;
    const QXSecurityPtr apple = registry.record("US", "AAPL", "STK");
    const QXSecurityPtr fund = registry.record("US", "VFIAX", "FUND"); // quotes not offered
    QJsonObject foreign = QJsonDocument::fromJson(apple->convertToOpenString()->toUtf8()).object();
    foreign[QXSecurityTextForm::packageKey()] = QStringLiteral("another.application");
    QByteArray oversized = apple->convertToOpenString()->toUtf8();
    oversized.append(QByteArray(QXDraggingDestinationManager::maximumPayloadBytes, ' '));

    struct Case {
        const char *name;
        QByteArray payload;
        bool dropped;
        int alerts;
    };
    const std::vector<Case> cases = {
        {"ours", apple->convertToOpenString()->toUtf8(), true, 0},
        {"not JSON", "AAPL", false, 0},
        {"another program's", QJsonDocument(foreign).toJson(), false, 0},
        {"not UTF-8", QByteArray("{\"a\":\"\xff\xfe\"}"), false, 0},
        {"too long to be ours", oversized, false, 0},
        {"quotes unsupported", fund->convertToOpenString()->toUtf8(), false, 1},
    };
    for (const Case &c : cases) {
        AlertCounting manager;
        Shell target;
        target.selected = true; // as after the drag entered
        const auto data = dragData(c.payload);
        EXPECT_EQ(manager.performDragOperation(data.get(), &target), c.dropped) << c.name;
        EXPECT_EQ(target.received, c.dropped ? apple : nullptr) << c.name;
        EXPECT_EQ(manager.alerts, c.alerts) << c.name;
        EXPECT_TRUE(target.selected) << c.name; // the drop leaves the selection
    }
    AlertCounting manager;
    EXPECT_FALSE(manager.performDragOperation(static_cast<const QMimeData *>(nullptr), nullptr));
    EXPECT_TRUE(
        manager.performDragOperation(dragData(apple->convertToOpenString()->toUtf8()).get(), nullptr));
}

TEST(QXDraggingSource, WritesOneRowsSecurityAndItsPicture) {
    DragRegistry registry;
    QStandardItemModel model(3, 1);
    QTableView table;
    table.setModel(&model);
    Provider provider;
    provider.rows = {registry.record("US", "AAPL", "STK"), nullptr, registry.record("HK", "00700", "STK")};
    QXDraggingSourceManager manager;

    manager.registerView(&table, {QStringLiteral("com.iquarn.optional.watchlist.dragType")});
    EXPECT_EQ(QXDraggingSourceManager::registeredDraggedTypes(&table),
              QStringList({QXSecurityDragType(), QStringLiteral("com.iquarn.optional.watchlist.dragType")}));
    EXPECT_TRUE(table.acceptDrops());

    QMimeData pasteboard;
    pasteboard.setText(QStringLiteral("kept"));
    EXPECT_FALSE(
        manager.collectionView(&table, {model.index(0, 0), model.index(2, 0)}, &pasteboard, &provider));
    EXPECT_FALSE(manager.collectionView(&table, {model.index(1, 0)}, &pasteboard, &provider)); // no security
    EXPECT_FALSE(manager.collectionView(&table, {model.index(0, 0)}, &pasteboard, nullptr));
    EXPECT_EQ(pasteboard.text(), QStringLiteral("kept"));
    ASSERT_TRUE(manager.collectionView(&table, {model.index(0, 0)}, &pasteboard, &provider));
    EXPECT_EQ(QString::fromUtf8(pasteboard.data(QXSecurityDragType())),
              *provider.rows[0]->convertToOpenString());
    EXPECT_FALSE(pasteboard.hasText()); // started afresh

    std::unique_ptr<QMimeData> row(manager.tableViewPasteboardWriterForRow(&table, 2, &provider));
    ASSERT_TRUE(row);
    EXPECT_EQ(QString::fromUtf8(row->data(QXSecurityDragType())), *provider.rows[2]->convertToOpenString());
    EXPECT_FALSE(manager.tableViewPasteboardWriterForRow(&table, 1, &provider));
    EXPECT_FALSE(manager.outlineViewPasteboardWriterForItem(&table, model.index(0, 0), nullptr));

    // The picture: only for a single row; an outline takes its first item.
    QDrag two(&table), one(&table), outline(&table);
    manager.tableViewDraggingSession(&table, &two, {}, {0, 2}, &provider);
    EXPECT_TRUE(two.pixmap().isNull());
    manager.tableViewDraggingSession(&table, &one, {}, {2}, &provider);
    EXPECT_EQ(one.pixmap().deviceIndependentSize().toSize(), QSize(280, 46));
    EXPECT_EQ(one.hotSpot(), QPoint(140, 23));
    manager.outlineViewDraggingSession(&table, &outline, {}, {model.index(1, 0), model.index(0, 0)},
                                       &provider);
    EXPECT_TRUE(outline.pixmap().isNull()); // the first item has no security
}

TEST(QXDraggingSource, PictureNamesAndPlaces) {
    DragRegistry registry;
    const QXSecurityPtr stock = registry.record("US", "AAPL", "STK");
    const QXSecurityPtr option = registry.record("US", "AAPL 260116 C 200", "OPT");
    const QXSecurityDragImageContent stockContent = QXSecurityDragImageContent::fromSecurity(*stock, {});
    const QXSecurityDragImageContent optionContent = QXSecurityDragImageContent::fromSecurity(*option, {});
    EXPECT_EQ(stockContent.firstLine, stock->adaptor().stringSymbol());
    EXPECT_EQ(stockContent.secondLine, stock->adaptor().stringName());
    EXPECT_EQ(optionContent.firstLine, option->adaptor().stringName());
    EXPECT_EQ(optionContent.secondLine, option->adaptor().stringSymbol());

    QXSecurityDragImageContent empty; // no display values: "--" in C101
    EXPECT_EQ(empty.lastPrice, QStringLiteral("--"));
    EXPECT_EQ(empty.changeRate, QStringLiteral("--"));
    const QFontMetricsF metrics(QXDigitFontWithWeight(12, QFont::Normal));
    const auto layout = QXSecurityDragImageLayout::layout(empty, metrics, QSizeF(280, 46));
    const qreal dash = metrics.horizontalAdvance(QStringLiteral("--"));
    EXPECT_DOUBLE_EQ(layout.changeRate.x(), 280 - 12 - dash);
    EXPECT_DOUBLE_EQ(layout.lastPrice.x(), layout.changeRate.x() - 12 - dash);
    EXPECT_EQ(layout.secondLine, QRectF(36, 24, 226, 14));
    EXPECT_EQ(layout.badge, QPointF(12, 26));

    // The picture holds the security weakly: once it is gone nothing is drawn.
    auto transient = QXSecurity::securityWithStock(
        std::make_shared<QXStockModel>(QStringLiteral("US"), QStringLiteral("TSLA"), QStringLiteral("STK")));
    QXDraggingSourceManager manager;
    const auto picture = manager.createDragImageWith(transient);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->draw());
    transient.reset();
    EXPECT_FALSE(picture->draw());
    EXPECT_FALSE(manager.createDragImageWith(nullptr));
}

} // namespace qx_security_drag_test
