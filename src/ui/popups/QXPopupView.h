// The drop-down choice control of page headers and forms: closed, it shows the current choice
// as one line of text and a down arrow; a click opens a menu built from the item tree, with
// submenus for items that have sub-items.
//
//     auto *periods = QXView::make<QXPopupView>(QXPopupViewMode::multi);
//     periods->setIsMultiAllEnabled(true);               // the first leaf is "All"
//     periods->reload(QXPopupViewTextItem::makeList({"All", "1D", "5D", "1M"}));
//     periods->setSelectedValueChangedBlock([](const QXPopupViewItemList &values) { … });
//
// Only the user's choices are reported (the block, then the delegate); values set in code inform
// nobody. The rules live in QXPopupViewSelection; the menu is rebuilt at every opening, so its
// check marks always show the selection of that moment (the all-item mixed while only some items
// are chosen). In the main window the menu opens as a context menu under the control, elsewhere
// 2 points left of and 10 points under its bottom-left corner; an owner may confine it to a
// rectangle or a height, or present it itself. Main thread only.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/popups/QXPopupViewItemProtocol.h"
#include "ui/popups/QXPopupViewSelection.h"
#include "ui/views/QXView.h"

#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QXPopupView;
class QXXLabel;

class QXPopupViewProtocol {
public:
    virtual ~QXPopupViewProtocol() = default;
    // After each change made by the user, with the new selected values.
    virtual void popupView(QXPopupView *view, const QXPopupViewItemList &didSelectValues) = 0;
    // Before a user's choice is applied; false cancels it.
    virtual bool popupView(QXPopupView *view, const QXPopupViewItem &shouldSelectItem) = 0;
};

class QXPopupView : public QXView {
    Q_OBJECT
public:
    using Mode = QXPopupViewMode;
    using Style = QXPopupViewStyle;
    using ValuesBlock = std::function<void(const QXPopupViewItemList &)>;
    using DisplayTextBlock = QXPopupViewSelection::DisplayTextBlock;
    // The control's frame (in its parent) → a rectangle in its window's coordinates.
    using ScreenFrameBlock = std::function<std::optional<QRect>(const QRect &frame)>;
    using HeightBlock = std::function<qreal()>;
    using ShowListBlock = std::function<void(QMenu *)>;

    // Make it with QXView::make so that its views are set up at once.
    explicit QXPopupView(Mode mode = Mode::single, Style style = Style::border,
                         bool allowedEmptySelection = false, QWidget *parent = nullptr);
    ~QXPopupView() override;

    // Held weakly when the delegate is a QObject.
    QXPopupViewProtocol *delegate() const;
    void setDelegate(QXPopupViewProtocol *delegate);

    bool menuIsVisible() const { return m_menuIsVisible; }
    // The frame colour at rest (style border); taken at the next appearance reset. C013 by default.
    const APPColor &borderColor() const { return m_borderColor; }
    void setBorderColor(const APPColor &color) { m_borderColor = color; }

    const ValuesBlock &selectedValueChangedBlock() const { return m_selectedValueChangedBlock; }
    void setSelectedValueChangedBlock(ValuesBlock block) { m_selectedValueChangedBlock = std::move(block); }
    // Single mode: the text shown for the chosen item (none: its title).
    void setCustomSelectedItemDisplayTextBlock(DisplayTextBlock block) {
        m_customDisplayText = std::move(block);
    }
    void setConfineMenuScreenFrameBlock(ScreenFrameBlock block) { m_confineScreenFrame = std::move(block); }
    void setConfineMenuHeightBlock(HeightBlock block) { m_confineHeight = std::move(block); }
    // When set, the owner presents the filled menu itself.
    void setCustomShowListBlock(ShowListBlock block) { m_customShowList = std::move(block); }

    bool isMultiAllEnabled() const { return m_selection.isMultiAllEnabled; }
    void setIsMultiAllEnabled(bool enabled) { m_selection.isMultiAllEnabled = enabled; }
    // Off: no menu, no hover, the text in grey. A change refreshes the shown text.
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setIsUserInteractionEnabled(bool enabled);
    bool isHoverEnabled() const { return m_hoverEnabled; }
    void setIsHoverEnabled(bool enabled) { m_hoverEnabled = enabled; }
    // The shown text in grey (C103) instead of C101.
    bool isValueGrayStyle() const { return m_valueGrayStyle; }
    void setIsValueGrayStyle(bool gray) { m_valueGrayStyle = gray; }

    // Made on first use.
    QXXLabel *valueLabel();
    QLabel *arrowView();
    QMenu *popupMenu();

    Mode mode() const { return m_selection.mode; }
    void setMode(Mode mode) { m_selection.mode = mode; }
    // (Named so as not to hide QWidget::style.)
    Style popupStyle() const { return m_style; }

    const std::optional<QXPopupViewItemList> &list() const { return m_selection.list(); }
    const std::optional<QXPopupViewItemList> &originList() const { return m_selection.originList(); }
    const QXPopupViewItemList &selectedValues() const { return m_selection.selectedValues(); }
    // Ordered by weight when ordered selection is on, stored and shown; nobody is told.
    void setSelectedValues(const QXPopupViewItemList &values);
    bool allowedEmptySelection() const { return m_selection.allowedEmptySelection; }
    void setAllowedEmptySelection(bool allowed) { m_selection.allowedEmptySelection = allowed; }
    const std::optional<QString> &placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::optional<QString> &placeholder) { m_placeholder = placeholder; }
    const QHash<QString, int> &itemWeight() const { return m_selection.itemWeight(); }
    bool shouldOrderedSelection() const { return m_selection.shouldOrderedSelection; }
    void setShouldOrderedSelection(bool ordered) { m_selection.shouldOrderedSelection = ordered; }
    const QXPopupViewSelection &selection() const { return m_selection; }

    // An absent list changes nothing (see QXPopupViewSelection::reload).
    void reload(const std::optional<QXPopupViewItemList> &originList);

    // Refills the menu from the item tree and presents it (nothing without items).
    void showMenu();
    // Where the open menu is confined, in global coordinates; empty for no confinement.
    QRect menuConfinementRect() const;

    QSize sizeHint() const override { return {0, 24}; }
    QSize minimumSizeHint() const override { return {0, 24}; }

    // The text shown whole (the label may show it cut at the tail).
    const QString &displayedText() const { return m_displayedText; }

    // The check state a menu item was given when its menu was filled.
    static QXPopupViewItemState menuItemState(const QAction *action);

    // ---- overridable steps ----
    virtual void setupViews();
    virtual void fillMenu(QMenu *menu, const QXPopupViewItemList &items);
    virtual void handleMenuItem(QAction *menuItem);
    virtual void selectSingle(QAction *menuItem);
    virtual void toggleMulti(QAction *menuItem);
    virtual bool isSelected(const QXPopupViewItem &item) const;
    virtual void refreshDisplayText();
    virtual QXPopupViewItem item(const QAction *menuItem) const;
    virtual void restoreNormalAppearance();
    virtual void showDisplayText(const std::optional<QString> &text);

protected:
    void customized() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // One line, cut at the tail to the room left of the arrow.
    void layOutValueText();
    void tellChange();
    void setMenuItemState(QAction *action, QXPopupViewItemState state);

    QXPopupViewSelection m_selection;
    Style m_style = Style::border;
    QXPopupViewProtocol *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    bool m_menuIsVisible = false;
    APPColor m_borderColor;
    ValuesBlock m_selectedValueChangedBlock;
    DisplayTextBlock m_customDisplayText;
    ScreenFrameBlock m_confineScreenFrame;
    HeightBlock m_confineHeight;
    ShowListBlock m_customShowList;
    bool m_userInteractionEnabled = true;
    bool m_hoverEnabled = true;
    bool m_valueGrayStyle = false;
    std::optional<QString> m_placeholder;
    QString m_displayedText;
    QXXLabel *m_valueLabel = nullptr;
    QLabel *m_arrowView = nullptr;
    QMenu *m_popupMenu = nullptr;
};
