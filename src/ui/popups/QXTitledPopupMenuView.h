// The labelled drop-down of order tickets: a title (with an optional tip icon) and a bordered
// value area showing the selected entry and a down arrow. A click on the value area opens a menu
// whose items may carry two lines (a name and a smaller description). Each entry carries a payload
// (`content`, any QVariant); every selection is reported with the payload, the index and whether
// the user made it.
//
//     auto *validity = new QXTitledPopupMenuView(tr("Validity"), entries);
//     validity->setOnSelectSingleItem([](const QVariant &content, int index, bool byUser) { … });
//     validity->selectItemMatching(QXOrderTimeInForceGTC);
//
// Selecting by index reports too: a user's pick of another entry is reported twice (by code, then
// by the user); an index outside the list falls back to the first entry, reported twice by code,
// unless the control is hidden or `ignoreOverRangeResponse` is set. Main thread only.
#pragma once

#include "core/utilities/QXHook.h"
#include "core/utilities/QXOrderCodes.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/popups/QXMenuRows.h"
#include "ui/popups/QXTipImageView.h"

#include <QFont>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWidgetAction>

#include <functional>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMouseEvent;
class QXSecurity;
class QXXLabel;

// What a two-line menu item shows.
class QXTwoLineMenuItemConfig {
public:
    virtual ~QXTwoLineMenuItemConfig() = default;
    virtual QString title() const = 0;
    virtual std::optional<QString> subTitle() const = 0;
    virtual std::optional<APPColor> titleColor() const = 0;
    virtual std::optional<APPColor> subtitleColor() const = 0;
    virtual std::optional<qreal> titleFontSize() const = 0;
    virtual std::optional<qreal> subtitleFontSize() const = 0;
};

// One entry of a titled menu. Entries are equal when their titles and subtitles are.
struct QXTitledPopUpModel : public QXTwoLineMenuItemConfig {
    QString m_title;
    QString selectedTitle;
    std::optional<QString> m_subTitle;
    std::optional<APPColor> m_titleColor;
    std::optional<APPColor> m_subtitleColor;
    std::optional<qreal> m_titleFontSize;
    std::optional<qreal> m_subtitleFontSize;
    QVariant content;

    QXTitledPopUpModel() = default;
    // An absent selected title is the title.
    explicit QXTitledPopUpModel(const QString &title,
                                const std::optional<QString> &selectedTitle = std::nullopt,
                                const std::optional<QString> &subTitle = std::nullopt,
                                const std::optional<APPColor> &titleColor = std::nullopt,
                                const std::optional<APPColor> &subtitleColor = std::nullopt,
                                std::optional<qreal> titleFontSize = std::nullopt,
                                std::optional<qreal> subtitleFontSize = std::nullopt,
                                const QVariant &content = QVariant());

    QString title() const override { return m_title; }
    std::optional<QString> subTitle() const override { return m_subTitle; }
    std::optional<APPColor> titleColor() const override { return m_titleColor; }
    std::optional<APPColor> subtitleColor() const override { return m_subtitleColor; }
    std::optional<qreal> titleFontSize() const override { return m_titleFontSize; }
    std::optional<qreal> subtitleFontSize() const override { return m_subtitleFontSize; }

    friend bool operator==(const QXTitledPopUpModel &a, const QXTitledPopUpModel &b) {
        return a.m_title == b.m_title && a.m_subTitle == b.m_subTitle;
    }
};

// A menu item of one or two lines (a QWidgetAction with a QXTwoLineMenuRowView).
class QXTwoLineMenuItem : public QWidgetAction {
    Q_OBJECT
public:
    using Action = std::function<void(QXTwoLineMenuItem *item)>;
    // Absent colours: the theme's text (C101) and secondary text (C103); absent sizes 12.
    QXTwoLineMenuItem(const QXTwoLineMenuItemConfig &config, QObject *target, Action action,
                      QObject *parent = nullptr);
    // Defaults C108, C103, 12 and 12.
    QXTwoLineMenuItem(const QString &title, const std::optional<QString> &subTitle,
                      const std::optional<APPColor> &titleColor, const std::optional<APPColor> &subtitleColor,
                      std::optional<qreal> titleFontSize, std::optional<qreal> subtitleFontSize,
                      QObject *target, Action action, QObject *parent = nullptr);

    QXTwoLineMenuRowView *row() const;

private:
    void setUp(const QString &title, const std::optional<QString> &subTitle,
               const QXTwoLineMenuRowStyle &style, QObject *target, Action action);
};

class QXTitledPopupMenuView : public QWidget {
    Q_OBJECT
public:
    // popover: the tip text in the icon's hover popover; toolTip: a plain tool tip, no popover.
    enum class TipStyle : int { popover = 0, toolTip = 1 };
    using SelectBlock = std::function<void(const QVariant &content, int index, bool byUser)>;

    static constexpr int defaultContentWidth = 134;
    static constexpr int defaultContentHeight = 24;
    // A press within this time after the menu closed does not open it again.
    static constexpr int reopenGuardMs = 100;

    QXTitledPopupMenuView(const QString &title, const QList<QXTitledPopUpModel> &items,
                          bool isVertical = false, bool isAutoValueWidth = false, QWidget *parent = nullptr);
    // Each text becomes an entry whose title and selected title are the text.
    QXTitledPopupMenuView(const QString &title, const QStringList &items, bool isVertical = false,
                          bool isAutoValueWidth = false, QWidget *parent = nullptr);
    ~QXTitledPopupMenuView() override;

    // ---- selection ----
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    const SelectBlock &onSelectSingleItem() const { return m_onSelectSingleItem; }
    void setOnSelectSingleItem(SelectBlock block) { m_onSelectSingleItem = std::move(block); }
    const QList<QXTitledPopUpModel> &datas() const { return m_datas; }
    // Stored only; no refresh.
    void setDatas(const QList<QXTitledPopUpModel> &datas) { m_datas = datas; }

    // Keep: the selected entry stays selected, found again by its selected title (the index is
    // ignored). Otherwise the index is taken when it lies in the new list. An equal list (titles and
    // subtitles) changes nothing.
    void setItems(const QList<QXTitledPopUpModel> &items, int selectedIndex, bool keepsSelection);
    // Shows the title in the title label (the `title` property stays) and sets the items, keeping
    // the selection.
    void setup(const QString &title, const QList<QXTitledPopUpModel> &items);
    // Indexes outside the list are ignored.
    void updateItem(int index, const QXTitledPopUpModel &item);
    QAction *menuItem(int index) const;
    void reloadMenu();
    void selectItem(int index, QAction *menuItem, bool byUser);

    // The first entry whose content has exactly the value's type and equals it; none changes
    // nothing.
    template <class T> void selectItemMatching(const T &value) {
        if (const std::optional<int> index = indexOfValue(QVariant::fromValue(value)))
            setSelectedIndex(*index);
    }
    std::optional<int> indexOfValue(const QVariant &value) const;
    // The selected entry's content as a T; none without an entry or for another type.
    template <class T> std::optional<T> selectedValue() const {
        if (m_selectedIndex < 0 || m_selectedIndex >= m_datas.size()) return std::nullopt;
        const QVariant &content = m_datas.at(m_selectedIndex).content;
        if (!content.isValid() || content.metaType() != QMetaType::fromType<T>()) return std::nullopt;
        return content.value<T>();
    }

    // ---- presentation ----
    bool ignoreOverRangeResponse() const { return m_ignoreOverRangeResponse; }
    void setIgnoreOverRangeResponse(bool ignore) { m_ignoreOverRangeResponse = ignore; }
    bool isCallBackWhenSetupItems() const { return m_isCallBackWhenSetupItems; }
    void setIsCallBackWhenSetupItems(bool callBack) { m_isCallBackWhenSetupItems = callBack; }
    const APPColor &borderColor() const { return m_borderColor; }
    void setBorderColor(const APPColor &color);
    bool hasBorder() const { return m_hasBorder; }
    void setHasBorder(bool hasBorder);
    const std::optional<QString> &title() const { return m_title; }
    void setTitle(const std::optional<QString> &title);
    const QFont &titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);
    const std::optional<QString> &tipString() const { return m_tipString; }
    void setTipString(const std::optional<QString> &tip);
    TipStyle tipStyle() const { return m_tipStyle; }
    void setTipStyle(TipStyle style);
    const std::optional<QString> &stringValue() const { return m_stringValue; }
    void setStringValue(const std::optional<QString> &value);
    std::optional<qreal> spacing() const { return m_spacing; }
    void setSpacing(std::optional<qreal> spacing);
    // Left and right only: the value's left offset and the arrow's right offset.
    const std::optional<QMargins> &edgeInsets() const { return m_edgeInsets; }
    void setEdgeInsets(const std::optional<QMargins> &insets);
    qreal contentWidth() const { return m_contentWidth; }
    void setContentWidth(qreal width);
    std::optional<qreal> titleWidth() const { return m_titleWidth; }
    void setTitleWidth(std::optional<qreal> width);
    bool isHiddenTitle() const { return m_isHiddenTitle; }
    void setIsHiddenTitle(bool hidden);
    bool isVertical() const { return m_isVertical; }
    void setIsVertical(bool vertical);
    bool isEnable() const { return m_isEnable; }
    void setIsEnable(bool enable);
    bool hoverHighlightText() const { return m_hoverHighlightText; }
    void setHoverHighlightText(bool highlight) { m_hoverHighlightText = highlight; }
    bool hoverHighlightArrow() const { return m_hoverHighlightArrow; }
    void setHoverHighlightArrow(bool highlight) { m_hoverHighlightArrow = highlight; }
    qreal contentHeight() const { return m_contentHeight; }
    void setContentHeight(qreal height);
    bool isAutoValueWidth() const { return m_isAutoValueWidth; }
    // True from the menu's closing until the guard time has passed.
    bool isMouseDowned() const { return m_isMouseDowned; }
    // Whether the pointer is followed over the value area (only while enabled).
    bool tracksContentArea() const { return m_isEnable; }

    QXXLabel *titleLabel();
    QXXLabel *valueLabel();
    QLabel *arrowView();
    QMenu *popupMenu();
    QXTipLabel *tipLabel();
    QWidget *titleBox();
    QWidget *contentView();
    // Whether the value area shows its hover look now.
    bool showsHoverAppearance() const { return m_showsHover; }

    // Opens the menu under the value area when the press lies in it (see the reopen guard).
    void popUpMenu(const QPoint &pressInControl);
    void restoreNormalAppearance();

    // ---- ready-made menus ----
    // "有效期": day (content QXOrderTimeInForce 1) and good till cancelled (2), each with its
    // description.
    static QXTitledPopupMenuView *makeValidityMenu(QWidget *parent = nullptr);
    static QList<QXTitledPopUpModel> validityEntries();
    // "成交时间": one entry per session in the given order, the session as content.
    static QXTitledPopupMenuView *makeFilledTimeMenu(const QList<QXOrderTimeOfTransaction> &values,
                                                     const std::shared_ptr<QXSecurity> &security,
                                                     QWidget *parent = nullptr);
    // The entries of the session menu: the session's name, its short name as the selected title and
    // its hours as the description. The order tickets, which own the short names and the hours,
    // install them; until then each session shows its display name alone.
    using SessionEntries = QList<QXTitledPopUpModel>(const QList<QXOrderTimeOfTransaction> &values,
                                                     const std::shared_ptr<QXSecurity> &security);
    static QXHook<SessionEntries> &titledMenuSessionEntries();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setupViews();
    void updateTip();
    void updateBorder();
    void updateEnabledAppearance();
    void applyHoverAppearance();
    void updateContentLayout();
    void selectedIndexDidChange(int previous, int index);
    void showSelectedTitle(const QString &text);
    void menuItemClicked(QAction *sender);
    bool isExplicitlyHidden() const;

    bool m_ignoreOverRangeResponse = false;
    bool m_isCallBackWhenSetupItems = true;
    APPColor m_borderColor;
    bool m_hasBorder = true;
    std::optional<QString> m_title;
    QFont m_titleFont;
    std::optional<QString> m_tipString;
    TipStyle m_tipStyle = TipStyle::toolTip;
    std::optional<QString> m_stringValue;
    std::optional<qreal> m_spacing;
    std::optional<QMargins> m_edgeInsets;
    qreal m_contentWidth = defaultContentWidth;
    bool m_contentWidthAssigned = false;
    std::optional<qreal> m_titleWidth;
    bool m_isHiddenTitle = false;
    bool m_isVertical = false;
    bool m_isEnable = true;
    bool m_hoverHighlightText = true;
    bool m_hoverHighlightArrow = false;
    SelectBlock m_onSelectSingleItem;
    int m_selectedIndex = 0;
    qreal m_contentHeight = defaultContentHeight;
    bool m_isMouseDowned = false;
    bool m_showsHover = false;
    bool m_isAutoValueWidth = false;
    QList<QXTitledPopUpModel> m_datas;

    QBoxLayout *m_stack = nullptr;
    QHBoxLayout *m_contentLayout = nullptr;
    QXXLabel *m_titleLabel = nullptr;
    QXXLabel *m_valueLabel = nullptr;
    QLabel *m_arrowView = nullptr;
    QMenu *m_popupMenu = nullptr;
    QXTipLabel *m_tipLabel = nullptr;
    QWidget *m_titleBox = nullptr;
    QWidget *m_contentView = nullptr;
};
