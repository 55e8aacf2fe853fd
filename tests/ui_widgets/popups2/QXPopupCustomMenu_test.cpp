#include "ui/popups/QXPopupCustomMenu.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>

namespace QXPopupCustomMenuTest {

// A left click (or double click) at the point, delivered as Qt delivers it (unaccepted presses go
// to the parents).
void popups2Click(QWidget *widget, QPoint at = QPoint(-1, -1), bool twice = false) {
    if (at == QPoint(-1, -1)) at = widget->rect().center();
    const QPointF global = widget->mapToGlobal(QPointF(at));
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (!twice) return;
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// A list view as a caller would write one: it records what the control hands it.
class StrategyList : public QWidget, public QXPopupCustomView {
public:
    StrategyList() { resize(180, 120); }
    QWidget *popupContentView() override { return this; }
    SelectBlock didSelectItemBlock() const override { return m_block; }
    void setDidSelectItemBlock(SelectBlock block) override { m_block = std::move(block); }
    void updateItems(const QXPopupViewItemList &items) override { offered = items; }
    void updateSelectedItem(const QXPopupViewItem &item) override { chosen = item; }

    QXPopupViewItemList offered;
    QXPopupViewItem chosen;

private:
    SelectBlock m_block;
};

TEST(QXPopupCustomMenu, TheLabelShowsTheFirstChoiceElseThePlaceholderElseNothing) {
    using Kind = QXPopupCustomMenuValue::Kind;
    const struct {
        std::optional<QString> value, placeholder;
        Kind kind;
        QString text;
    } cases[] = {
        {"Straddle", "Strategy", Kind::value, "Straddle"},
        {"", "Strategy", Kind::placeholder, "Strategy"}, // an empty title counts as none
        {std::nullopt, "Strategy", Kind::placeholder, "Strategy"},
        {std::nullopt, std::nullopt, Kind::empty, ""},
        {"", std::nullopt, Kind::empty, ""},
    };
    for (const auto &c : cases) {
        const QXPopupCustomMenuValue shown = QXPopupCustomMenuValue::of(c.value, c.placeholder);
        EXPECT_EQ(shown.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(shown.text, c.text);
    }

    auto *list = new StrategyList;
    QXPopupCustomMenu menu(QXPopupCustomMenu::Style::noBorder, list);
    menu.resize(160, 24);
    menu.setPlaceholder(QStringLiteral("Strategy"));
    menu.updateValueLabel();
    EXPECT_EQ(menu.valueText(), QStringLiteral("Strategy"));
    EXPECT_EQ(app_textColor(menu.valueLabel()), QXPalette::C103().correctParam());

    const QXPopupViewItemList items = QXPopupViewTextItem::makeList({"Straddle", "Strangle", ""});
    menu.reloadItems(items);
    EXPECT_EQ(list->offered, items);
    menu.select(items[0]);
    EXPECT_EQ(list->chosen, items[0]);
    EXPECT_EQ(menu.valueText(), QStringLiteral("Straddle"));
    EXPECT_EQ(app_textColor(menu.valueLabel()), QXPalette::C101().correctParam());
    menu.select(items[2]); // an empty title shows the placeholder
    EXPECT_EQ(menu.valueText(), QStringLiteral("Strategy"));
    menu.setSelectedValues({items[1], items[0]});
    menu.updateValueLabel();
    EXPECT_EQ(menu.valueText(), QStringLiteral("Strangle")); // only the first
    EXPECT_EQ(menu.sizeHint(), QSize(0, 24));
}

TEST(QXPopupCustomMenu, HoverColoursTheTextOrTheBorderAndLeavingResetsThem) {
    QXPopupCustomMenu plain(QXPopupCustomMenu::Style::noBorder, nullptr);
    plain.setPlaceholder(QStringLiteral("Strategy"));
    plain.updateValueLabel();
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&plain, &enter);
    EXPECT_EQ(app_textColor(plain.valueLabel()), QXPalette::C102().correctParam());
    QApplication::sendEvent(&plain, &leave);
    // The placeholder comes back in the normal text colour, as the look without hover has it.
    EXPECT_EQ(app_textColor(plain.valueLabel()), QXPalette::C101().correctParam());

    QXPopupCustomMenu framed(QXPopupCustomMenu::Style::border, nullptr);
    EXPECT_EQ(framed.qxLayer().cornerRadius, 2);
    EXPECT_EQ(framed.qxLayer().borderWidth, 1);
    EXPECT_EQ(app_borderColor(&framed), QXPalette::C013().correctParam());
    QApplication::sendEvent(&framed, &enter);
    EXPECT_EQ(app_borderColor(&framed), QXPalette::C002().correctParam());
    QApplication::sendEvent(&framed, &leave);
    EXPECT_EQ(app_borderColor(&framed), QXPalette::C013().correctParam());
}

TEST(QXPopupCustomMenu, AClickOpensTheViewUnderTheControlLeftEdgesAlignedAndWithoutAViewDoesNothing) {
    QWidget window;
    window.resize(500, 400);
    auto *list = new StrategyList;
    auto *menu = new QXPopupCustomMenu(QXPopupCustomMenu::Style::border, list, &window);
    menu->setGeometry(60, 80, 140, 24);
    auto *empty = new QXPopupCustomMenu(QXPopupCustomMenu::Style::border, nullptr, &window);
    empty->setGeometry(60, 200, 140, 24);
    window.show();

    popups2Click(empty);
    EXPECT_EQ(empty->popView(), nullptr);
    EXPECT_FALSE(empty->popupOver()->isShown());

    popups2Click(menu);
    QXCustomPopover *popover = menu->popupOver();

    ASSERT_TRUE(popover->isShown());
    EXPECT_EQ(popover->contentView(), list);
    const QRect control(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    const QRect frame = popover->window()->frameGeometry();
    EXPECT_EQ(frame.left(), control.left());
    EXPECT_GE(frame.top(), control.bottom());
    EXPECT_EQ(list->size(), QSize(180, 120));
    menu->hidePopup();
    EXPECT_FALSE(popover->isShown());

    // The shown view belongs to the popover's window, which goes with the popover, which goes
    // with the control.
    EXPECT_EQ(list->window(), popover->window());
    QPointer<QXCustomPopover> watchPopover = popover;
    delete menu;
    EXPECT_FALSE(watchPopover);
}

} // namespace QXPopupCustomMenuTest
