// A drop-down control whose list is any view the caller supplies: the closed control shows the
// current choice (or a placeholder) and a down arrow; a click opens the caller's view in a
// transient popover under the control, its left edge under the control's.
//
//     auto *list = new StrategyListView;                   // a QWidget and a QXPopupCustomView
//     auto *menu = new QXPopupCustomMenu(QXPopupCustomMenu::Style::border, list);
//     list->setDidSelectItemBlock([menu](const QXPopupViewItem &item) { menu->select(item);
//                                                                     menu->hidePopup(); });
//     menu->reloadItems(items);
//
// The view reports the user's pick itself; the control neither sets nor calls that callback.
// Items are QXPopupViewItems (QXPopupViewItemProtocol.h): views of any item type take the shared
// pointers and cast them back.
//
// Looks: `border` is framed (corner radius 2, border C013 unless set), hover turns the border
// C002; `noBorder` has no frame and hover turns the text C102. The shown choice is in C101, the
// placeholder in C103. The control is 24 high; the owner sets its width.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/controls/QXXLabel.h"
#include "ui/popups/QXCustomPopover.h"
#include "ui/popups/QXPopupViewItemProtocol.h"
#include "ui/views/QXView.h"

#include <QLabel>
#include <QPointer>

#include <functional>
#include <optional>

// What the view shown by a QXPopupCustomMenu offers.
class QXPopupCustomView {
public:
    using SelectBlock = std::function<void(const QXPopupViewItem &item)>;

    virtual ~QXPopupCustomView() = default;
    // The widget shown in the popover (usually the object itself).
    virtual QWidget *popupContentView() = 0;
    // Where the view reports the item the user picks.
    virtual SelectBlock didSelectItemBlock() const = 0;
    virtual void setDidSelectItemBlock(SelectBlock block) = 0;
    // The items to offer.
    virtual void updateItems(const QXPopupViewItemList &items) = 0;
    // The item to show as chosen.
    virtual void updateSelectedItem(const QXPopupViewItem &item) = 0;
};

// What the label shows: the choice in the text colour, else the placeholder in the placeholder
// colour, else an empty text in the colour it had.
struct QXPopupCustomMenuValue {
    enum class Kind { value, placeholder, empty };
    Kind kind = Kind::empty;
    QString text;
    static QXPopupCustomMenuValue of(const std::optional<QString> &value,
                                     const std::optional<QString> &placeholder);
};

class QXPopupCustomMenu : public QXView {
    Q_OBJECT
public:
    enum class Style : int { border = 0, noBorder = 1 };
    static constexpr int intrinsicHeight = 24;
    static constexpr int labelLeading = 4;
    static constexpr int arrowTrailing = 4;
    static constexpr int arrowWidth = 12;

    // `popView` may be null (clicks then do nothing); it must be a QWidget implementing
    // QXPopupCustomView. The control owns it.
    QXPopupCustomMenu(Style style, QXPopupCustomView *popView, QWidget *parent = nullptr);
    ~QXPopupCustomMenu() override;

    Style style() const { return m_style; }
    QXPopupCustomView *popView() const;
    APPColor borderColor() const { return m_borderColor; }
    void setBorderColor(const APPColor &color);
    std::optional<QString> placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::optional<QString> &placeholder);
    const QXPopupViewItemList &selectedValues() const { return m_selectedValues; }
    // Stores the list only (the label changes at the next select or updateValueLabel).
    void setSelectedValues(const QXPopupViewItemList &values) { m_selectedValues = values; }

    QXXLabel *valueLabel();
    QLabel *arrowView();
    QXCustomPopover *popupOver();

    // Opens the pop-up view under the control; nothing without one.
    void showPopup();
    void hidePopup();
    void reloadItems(const QXPopupViewItemList &items);
    // The one chosen item: shown, and handed to the pop-up view.
    void select(const QXPopupViewItem &item);
    // Shows the first chosen item's title, or nothing.
    void updateValueLabel();
    void updateValue(const std::optional<QString> &value);
    // The look without the pointer over the control.
    void resetHoverAppearance();
    // The text the label shows in full (it is cut at the tail when the control is narrow).
    QString valueText() const { return m_valueText; }

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupViews();
    void layoutViews();
    void showValueText();

    Style m_style;
    QPointer<QWidget> m_popWidget;
    QXPopupCustomView *m_popView = nullptr;
    APPColor m_borderColor;
    std::optional<QString> m_placeholder;
    QXPopupViewItemList m_selectedValues;
    QString m_valueText;
    QPointer<QXXLabel> m_valueLabel;
    QPointer<QLabel> m_arrowView;
    QPointer<QXCustomPopover> m_popupOver;
};
