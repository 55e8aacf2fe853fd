// The column layout dictionary: capture and restore round trips, the restore rules for partial
// and stale lists, and the autosave's corrupt-state fallback reported once.
#include "ui/tables/QXTableUnits.h"

#include "platform/user_defaults.h"
#include "ui/tables/QXTableColumn.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace qx_table_column_layout_test {

using Entry = QXTableColumnLayout::Entry;

QXTableColumnLayout threeColumns() {
    QXTableColumnLayout layout;
    layout.entries = {{QStringLiteral("a"), false, 100}, {QStringLiteral("b"), false, 80}, {QStringLiteral("c"), true, 60}};
    return layout;
}

qx::ValueMap entry(const QString &identifier, std::optional<bool> hidden = {}, std::optional<double> width = {}) {
    qx::ValueMap map;
    if (!identifier.isNull()) map.insert(QStringLiteral("identifier"), identifier);
    if (hidden) map.insert(QStringLiteral("isHidden"), *hidden);
    if (width) map.insert(QStringLiteral("width"), *width);
    return map;
}

qx::ValueMap infos(const qx::ValueList &entries) {
    return {{QStringLiteral("identifiers"), entries}};
}

TEST(QXTableColumnLayout, CaptureRestoresItselfUnchanged) {
    QXTableColumnLayout table = threeColumns();
    const qx::ValueMap captured = QXTableColumnLayoutRules::cachedIdentifierInfos(table);
    const qx::ValueList list = captured.value(QStringLiteral("identifiers")).toList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(2).toMap().value(QStringLiteral("identifier")).toString(), QStringLiteral("c"));
    EXPECT_EQ(list.at(2).toMap().value(QStringLiteral("isHidden")).toBool(), true);
    EXPECT_EQ(list.at(1).toMap().value(QStringLiteral("width")).metaType().id(), QMetaType::Double);

    const QList<Entry> before = table.entries;
    QXTableColumnLayoutRules::resetTableColumnWithCachedInfos(table, captured);
    EXPECT_EQ(table.entries, before);
}

TEST(QXTableColumnLayout, RestoreRules) {
    struct Case {
        const char *name;
        qx::Value infos;
        QList<Entry> expected;
    };
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
    const std::vector<Case> cases = {
        {"reorders, hides and sizes", infos({entry(c, false, 70), entry(a, true, 120)}),
         {{c, false, 70}, {a, true, 120}, {b, false, 80}}},
        {"width 0 keeps the width; missing isHidden shows", infos({entry(c, {}, 0)}),
         {{c, false, 60}, {a, false, 100}, {b, false, 80}}},
        {"unknown identifiers, entries without one and columns before the entry change nothing",
         infos({entry(QStringLiteral("gone"), true, 5), entry(QString(), true, 5), entry(b, {}, 90)}),
         {{a, false, 100}, {b, false, 80}, {c, true, 60}}},
        {"entries beyond the column count change nothing",
         infos({entry(a), entry(b), entry(c, true), entry(a, true)}), {{a, false, 100}, {b, false, 80}, {c, true, 60}}},
        {"an identifier is searched from its own position on", infos({entry(b), entry(b, true, 10)}),
         {{b, false, 80}, {a, false, 100}, {c, true, 60}}},
        {"an empty list changes nothing", infos({}), threeColumns().entries},
        {"not a dictionary changes nothing", qx::Value(QStringLiteral("x")), threeColumns().entries},
    };
    for (const Case &test : cases) {
        QXTableColumnLayout table = threeColumns();
        QXTableColumnLayoutRules::resetTableColumnWithCachedInfos(table, test.infos);
        EXPECT_EQ(table.entries, test.expected) << test.name;
    }
}

TEST(QXTableColumnLayout, ProblemsOfStoredStates) {
    struct Case {
        const char *name;
        qx::Value infos;
        bool corrupt;
    };
    const std::vector<Case> cases = {
        {"a layout", infos({entry(QStringLiteral("a"), true, 10)}), false},
        {"an empty list", infos({}), false},
        {"a text", qx::Value(QStringLiteral("{")), true},
        {"identifiers not a list", qx::ValueMap{{QStringLiteral("identifiers"), 3}}, true},
        {"an entry not a dictionary", infos({qx::Value(1)}), true},
        {"a width that is text", infos({qx::ValueMap{{QStringLiteral("identifier"), QStringLiteral("a")},
                                                     {QStringLiteral("width"), QStringLiteral("wide")}}}),
         true},
        {"a NaN width", infos({entry(QStringLiteral("a"), false, std::nan(""))}), true},
        {"an identifier that is a number", infos({qx::ValueMap{{QStringLiteral("identifier"), 4}}}), true},
    };
    for (const Case &test : cases)
        EXPECT_EQ(!QXTableColumnLayoutRules::problemWithCachedInfos(test.infos).isEmpty(), test.corrupt) << test.name;
}

class QXTableColumnAutosaveTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_defaults = std::make_unique<qx::UserDefaults>(m_dir.filePath(QStringLiteral("defaults.plist")));
        QXTableColumnAutosave::setCorruptStateReporter(
            [this](const QString &name, const QString &) { m_reports.append(name); });
    }
    void TearDown() override { QXTableColumnAutosave::setCorruptStateReporter({}); }

    QTemporaryDir m_dir;
    std::unique_ptr<qx::UserDefaults> m_defaults;
    QStringList m_reports;
};

TEST_F(QXTableColumnAutosaveTest, SavesAfterChangesAndRestoresUnderTheName) {
    const QString name = QStringLiteral("com.iquarn.tableColumnAutoSaving.42.roundTrip");
    {
        QXTableColumnLayout table = threeColumns();
        QXTableColumnAutosave autosave(table, m_defaults.get());
        autosave.setAutosaveName(name);
        table.layoutMoveColumn(2, 0);
        table.layoutSetWidthAt(1, 150);
        autosave.columnsChanged();
        autosave.columnsChanged();
        EXPECT_TRUE(autosave.hasPendingSave());
        ASSERT_TRUE(qx::test::waitUntil([&] { return !autosave.hasPendingSave(); }));
    }
    ASSERT_TRUE(m_defaults->contains(QXTableColumnAutosave::defaultsKey(name)));

    QXTableColumnLayout fresh = threeColumns();
    QXTableColumnAutosave restored(fresh, m_defaults.get());
    restored.setAutosaveName(name);
    const QList<Entry> expected = {{QStringLiteral("c"), true, 60}, {QStringLiteral("a"), false, 150},
                                   {QStringLiteral("b"), false, 80}};
    EXPECT_EQ(fresh.entries, expected);
}

TEST_F(QXTableColumnAutosaveTest, AChangeStillWaitingIsWrittenWhenTheTableGoes) {
    const QString name = QStringLiteral("com.iquarn.tableColumnAutoSaving.42.closedAtOnce");
    {
        QXTableColumnLayout table = threeColumns();
        QXTableColumnAutosave autosave(table, m_defaults.get());
        autosave.setAutosaveName(name);
        table.layoutSetWidthAt(0, 123);
        autosave.columnsChanged();
        ASSERT_TRUE(autosave.hasPendingSave());
    } // closed before the save delay ran out
    ASSERT_TRUE(m_defaults->contains(QXTableColumnAutosave::defaultsKey(name)));
    QXTableColumnLayout fresh = threeColumns();
    QXTableColumnAutosave restored(fresh, m_defaults.get());
    restored.setAutosaveName(name);
    EXPECT_EQ(fresh.entries.value(0).width, 123);
}

TEST_F(QXTableColumnAutosaveTest, ACorruptStateKeepsTheDefaultsAndIsReportedOnce) {
    const QString name = QStringLiteral("com.iquarn.tableColumnAutoSaving.42.corrupt");
    m_defaults->setValue(QXTableColumnAutosave::defaultsKey(name),
                         qx::ValueMap{{QStringLiteral("identifiers"),
                                       qx::ValueList{entry(QStringLiteral("c"), false, 10), qx::Value(7)}}});
    for (int i = 0; i < 2; ++i) {
        QXTableColumnLayout table = threeColumns();
        QXTableColumnAutosave autosave(table, m_defaults.get());
        autosave.setAutosaveName(name);
        EXPECT_EQ(table.entries, threeColumns().entries);
    }
    EXPECT_EQ(m_reports, QStringList{name});

    // The next save replaces the corrupt state.
    QXTableColumnLayout table = threeColumns();
    QXTableColumnAutosave autosave(table, m_defaults.get());
    autosave.setAutosaveName(name);
    autosave.save();
    EXPECT_TRUE(QXTableColumnLayoutRules::problemWithCachedInfos(
                    m_defaults->value(QXTableColumnAutosave::defaultsKey(name)))
                    .isEmpty());
}

TEST(QXTableUnits, UnsetRowAndWeakReferences) {
    QXTableUnits units;
    EXPECT_EQ(units.row(), quint64(9223372036854775807ULL));
    auto controller = std::make_unique<QObject>();
    auto column = QXTableColumn::columnWithIdentifier(QStringLiteral("a"));
    units.setUnitDelegate(controller.get());
    units.setTableColumn(column);
    EXPECT_EQ(units.unitDelegate(), controller.get());
    controller.reset();
    column.reset();
    EXPECT_EQ(units.unitDelegate(), nullptr);
    EXPECT_EQ(units.tableColumn(), nullptr);
}

} // namespace qx_table_column_layout_test
