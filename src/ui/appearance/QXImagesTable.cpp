#include "ui/appearance/QXImagesTable.h"

#include <QHash>

#include <initializer_list>
#include <utility>

namespace QXImagesTable {

namespace {

// Drops `prefix` and the trailing "Image" (when present); empty when `prefix` does not lead.
QString imagesTableStem(QStringView accessor, QStringView prefix) {
    if (!accessor.startsWith(prefix))
        return {};
    QStringView rest = accessor.mid(prefix.size());
    if (rest.endsWith(u"Image"))
        rest.chop(5);
    return rest.toString();
}

// Splits off the one of `words` that ends `text` (longest first as listed); false when none does.
bool imagesTableSplitTail(const QString &text, std::initializer_list<QStringView> words, QString &head,
                          QString &tail) {
    for (QStringView w : words) {
        if (text.size() > w.size() && text.endsWith(w)) {
            head = text.left(text.size() - w.size());
            tail = w.toString();
            return true;
        }
        if (text.size() == w.size() && text == w) {
            head.clear();
            tail = w.toString();
            return true;
        }
    }
    return false;
}

QString imagesTableLowerFirst(QString s) {
    if (!s.isEmpty())
        s[0] = s[0].toLower();
    return s;
}

// "IronButterfly" → "iron_butterfly".
QString imagesTableSnake(QStringView camel) {
    QString out;
    for (qsizetype i = 0; i < camel.size(); ++i) {
        const QChar c = camel[i];
        if (c.isUpper() && i > 0)
            out += u'_';
        out += c.toLower();
    }
    return out;
}

QString imagesTableStateLetter(const QString &state) {
    if (state == u"Normal")
        return QStringLiteral("n");
    if (state == u"Hover")
        return QStringLiteral("h");
    if (state == u"Disable" || state == u"Disabled")
        return QStringLiteral("d");
    if (state == u"Menu")
        return QStringLiteral("m");
    return {};
}

bool imagesTableAllDigits(const QString &s, qsizetype n) {
    if (s.size() != n)
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

Names imagesTableNames(const QString &asset, QStringView folder, const QString &leaf) {
    return {asset, QStringLiteral("images/") + folder.toString() + u'/' + leaf};
}

} // namespace

Names namesByRule(Rule rule, QStringView accessor, QStringView folder) {
    QString head;
    QString tail;
    switch (rule) {
    case Rule::State: {
        if (!accessor.endsWith(u"Image"))
            return {};
        const QString stem = imagesTableStem(accessor, u"");
        if (!imagesTableSplitTail(stem, {u"Normal", u"Hover", u"Disabled", u"Disable", u"Menu"}, head, tail) ||
            head.isEmpty())
            return {};
        const QString leaf = head + u'_' + imagesTableStateLetter(tail);
        return imagesTableNames(QStringLiteral("dark_") + leaf, folder, leaf);
    }
    case Rule::TriggerCount: {
        const QString stem = imagesTableStem(accessor, u"triggerCount");
        QString n = stem;
        bool hover = false;
        if (stem.endsWith(u"Hover")) {
            n = stem.chopped(5);
            hover = true;
        }
        if (!imagesTableAllDigits(n, 1))
            return {};
        const QString leaf = QStringLiteral("trigger_count_") + n + (hover ? QStringLiteral("_hover") : QString());
        return imagesTableNames(QStringLiteral("dark_") + leaf, folder, leaf);
    }
    case Rule::OrderStepper: {
        const QString stem = imagesTableStem(accessor, u"orderStepper");
        if (!imagesTableSplitTail(stem, {u"Highlighted", u"Normal"}, head, tail) ||
            (head != u"Up" && head != u"Down"))
            return {};
        const bool hi = tail == u"Highlighted";
        return imagesTableNames(QStringLiteral("dark_order_stepper") + head + (hi ? QStringLiteral("_h") : QStringLiteral("_n")), folder,
                                QStringLiteral("order_stepper") + head + (hi ? QStringLiteral("_highlighted") : QStringLiteral("_normal")));
    }
    case Rule::OrderQuick: {
        const QString stem = imagesTableStem(accessor, u"orderQuick");
        if (!imagesTableSplitTail(stem, {u"Normal", u"Hover", u"Disabled"}, head, tail) ||
            (head != u"Add" && head != u"Sub"))
            return {};
        const QString leaf = QStringLiteral("order_quick_") + head.toLower() + u'_' + tail.toLower();
        return imagesTableNames(QStringLiteral("dark_") + leaf, folder, leaf);
    }
    case Rule::OptionMode: {
        const QString stem = imagesTableStem(accessor, u"optionMode");
        if (!imagesTableSplitTail(stem, {u"Normal", u"Highlighted", u"Menu"}, head, tail) ||
            (head != u"List" && head != u"BookMark"))
            return {};
        const QString state = tail == u"Normal" ? QStringLiteral("n") : tail == u"Highlighted" ? QStringLiteral("h") : QStringLiteral("menu");
        const QString leaf = QStringLiteral("option_mode_") + imagesTableSnake(head) + u'_' + state;
        return imagesTableNames(QStringLiteral("dark_") + leaf, folder, leaf);
    }
    case Rule::OptionStrategy: {
        const QString name = imagesTableStem(accessor, u"optinonChainStrategy");
        if (name.isEmpty() || !name[0].isUpper())
            return {};
        const QString snake = imagesTableSnake(name);
        return imagesTableNames(snake + QStringLiteral("_dark"), folder, QStringLiteral("option_strategy_") + snake);
    }
    case Rule::MenuLayout: {
        const QString stem = imagesTableStem(accessor, u"menuLayout");
        if (!stem.endsWith(u"Menu") || !imagesTableAllDigits(stem.chopped(4), 2))
            return {};
        const QString dd = stem.chopped(4);
        return imagesTableNames(QStringLiteral("dark_menuLayout") + dd + QStringLiteral("_m"), folder, dd + QStringLiteral("_m"));
    }
    case Rule::ChartLayout:
    case Rule::DrawingToolbox: {
        const bool layout = rule == Rule::ChartLayout;
        const QString stem = imagesTableStem(accessor, layout ? u"chartLayout" : u"drawingToolbox");
        if (!imagesTableSplitTail(stem, {u"Hover", u"Normal"}, head, tail))
            return {};
        if (layout ? !imagesTableAllDigits(head, 2) : (head.isEmpty() || !head[0].isUpper()))
            return {};
        const QString letter = imagesTableStateLetter(tail);
        const QString asset = (layout ? QStringLiteral("dark_chartLayout") : QStringLiteral("dark_drawingToolbox")) + head + u'_' + letter;
        return imagesTableNames(asset, folder, (layout ? head : imagesTableLowerFirst(head)) + u'_' + letter);
    }
    case Rule::ChartSetting:
    case Rule::StockMaterial: {
        const bool setting = rule == Rule::ChartSetting;
        if (accessor.endsWith(u"Image"))
            return {};
        const QString name = imagesTableStem(accessor, setting ? u"chartSetting" : u"stockMaterial");
        if (name.isEmpty() || !name[0].isUpper())
            return {};
        const QString leaf = imagesTableLowerFirst(name);
        return imagesTableNames((setting ? QStringLiteral("dark_chart_setting_") : QStringLiteral("dark_stockMaterial_")) + leaf, folder, leaf);
    }
    case Rule::TradingState: {
        const QString code = imagesTableStem(accessor, u"tradingState").toLower();
        if (code.isEmpty())
            return {};
        return imagesTableNames(QStringLiteral("dark_trading_state_") + code, folder, code);
    }
    case Rule::RadioButton:
    case Rule::CheckButton: {
        const bool radio = rule == Rule::RadioButton;
        const QString stem = imagesTableStem(accessor, radio ? u"radioButton" : u"checkButton");
        if (!imagesTableSplitTail(stem, {u"Click", u"Disable", u"Hover", u"Normal"}, head, tail))
            return {};
        const bool valueOk = head == u"Selected" || head == u"Unselected" || (!radio && head == u"Mixed");
        if (!valueOk)
            return {};
        const QString leaf = head.toLower() + u'_' + tail.toLower();
        return imagesTableNames((radio ? QStringLiteral("dark_radio_") : QStringLiteral("dark_checkbox_")) + leaf, folder, leaf);
    }
    case Rule::AccountProgress: {
        const QString ordinal = imagesTableStem(accessor, u"accountProgress").toLower();
        static const QStringList ordinals{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("fourth")};
        if (!ordinals.contains(ordinal))
            return {};
        const QString leaf = QStringLiteral("account_progress_") + ordinal;
        return imagesTableNames(QStringLiteral("dark_") + leaf, folder, leaf);
    }
    }
    return {};
}

const QList<Row> &rows() {
    static const QList<Row> table = [] {
        QList<Row> out;
#define QX_IMAGES_TABLE_RULE(accessor, rule, folder)                                                         \
    out.append({QStringLiteral(#accessor), QStringLiteral(folder),                                          \
                namesByRule(Rule::rule, QStringLiteral(#accessor), u"" folder)});
#define QX_IMAGES_TABLE_ROW(accessor, asset, identifier)                                                      \
    out.append({QStringLiteral(#accessor),                                                                    \
                QStringView(u"" identifier).mid(7, QStringView(u"" identifier).lastIndexOf(u'/') - 7).toString(), \
                {QStringLiteral(asset), QStringLiteral(identifier)}});
        QX_IMAGES_TABLE(QX_IMAGES_TABLE_RULE, QX_IMAGES_TABLE_ROW)
#undef QX_IMAGES_TABLE_RULE
#undef QX_IMAGES_TABLE_ROW
        return out;
    }();
    return table;
}

const Row *rowForAccessor(QStringView accessor) {
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> h;
        const QList<Row> &all = rows();
        for (qsizetype i = 0; i < all.size(); ++i)
            h.insert(all[i].accessor, i);
        return h;
    }();
    const auto it = index.constFind(accessor.toString());
    return it == index.constEnd() ? nullptr : &rows()[*it];
}

} // namespace QXImagesTable
