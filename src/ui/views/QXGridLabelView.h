// A grid of equal-width tiles showing short texts, a fixed number per row (the rating survey's
// reasons): radio tiles (a radio mark left of the text) or checkbox tiles (centred text, a check
// badge in the top-right corner while selected).
//
// The grid owns its tiles and reuses them by position across reloads; the meaning of a click is
// the data item's: a click on a tile runs the item's performAction() and then flips the tile's own
// selection (the item's flag is left to the action). An action that wants single choice clears
// the other tiles with setSelected(false, other).
//
//     auto *grid = QXGridLabelView::gridWithConfig<QXGridLabelViewRadioItemView>(QXGridLabelConfig{});
//     grid->reloadItems(items);
//     grid->setSelected(true, items[0]);
//
// Layout: a QGridLayout of `columnCount` columns of equal stretch, `margin` apart both ways, kept
// `edgeInsets` from the view's edges; the last row is padded with empty placeholders. The tiles of
// a row are equally high. An empty list shows no tile at all.
#pragma once

#include "ui/controls/QXXButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXView.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class QGridLayout;

struct QXGridLabelConfig {
    qint64 columnCount = 3;
    double margin = 12.0; // between neighbouring tiles, across and down
    QXEdgeInsets edgeInsets;
};

// A data item of the grid.
class QXGridLabelViewItem {
public:
    virtual ~QXGridLabelViewItem() = default;
    // The item's identity (compared by value).
    virtual QVariant identifier() const = 0;
    virtual QString title() const = 0;
    virtual bool selected() const = 0;
    virtual void setSelected(bool selected) = 0;
    virtual void performAction() = 0;
};
using QXGridLabelViewItemPtr = std::shared_ptr<QXGridLabelViewItem>;

// A plain item: its action calls the handler (when set) with the item.
class QXGridLabelViewPlainItem : public QXGridLabelViewItem {
public:
    using Handler = std::function<void(QXGridLabelViewPlainItem &item)>;
    QXGridLabelViewPlainItem(QVariant identifier, QString title, bool selected = false, Handler handler = {})
        : m_identifier(std::move(identifier))
        , m_title(std::move(title))
        , m_selected(selected)
        , m_handler(std::move(handler)) {}

    QVariant identifier() const override { return m_identifier; }
    QString title() const override { return m_title; }
    bool selected() const override { return m_selected; }
    void setSelected(bool selected) override { m_selected = selected; }
    void performAction() override {
        if (m_handler) m_handler(*this);
    }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

private:
    QVariant m_identifier;
    QString m_title;
    bool m_selected = false;
    Handler m_handler;
};

// A tile of the grid.
class QXGridLabelViewItemView {
public:
    virtual ~QXGridLabelViewItemView() = default;
    virtual QXGridLabelViewItemPtr dataObject() const = 0;
    virtual void setDataObject(const QXGridLabelViewItemPtr &item) = 0;
    virtual bool isSelected() const = 0;
    // Sets the data item's flag first (when there is an item), then the tile's own.
    virtual void setSelected(bool selected) = 0;
};

// The base tile: background C065, corner radius 8, border C002 (its width is the kinds' choice),
// at least 40 high, a word-wrapping label.
class QXGridLabelViewBaseItemView : public QXView, public QXGridLabelViewItemView {
    Q_OBJECT
public:
    static constexpr int minimumTileHeight = 40;

    explicit QXGridLabelViewBaseItemView(QWidget *parent = nullptr);

    QXGridLabelViewItemPtr dataObject() const override { return m_dataObject; }
    // Shows the item's title and takes its selection; no item changes nothing else.
    void setDataObject(const QXGridLabelViewItemPtr &item) override;
    bool isSelected() const override { return m_selected; }
    void setSelected(bool selected) override;
    QXXLabel *label();

    // Hiding a tile empties its text.
    void setVisible(bool visible) override;

protected:
    // The tile's own flag; kinds show it in selectedDidChange.
    void setOwnSelected(bool selected);
    virtual void selectedDidChange() {}
    void mousePressEvent(QMouseEvent *event) override;

private:
    QXGridLabelViewItemPtr m_dataObject;
    QPointer<QXXLabel> m_label;
    bool m_selected = false;
};

// The radio mark 10 from the leading edge, the text 8 after it; a 1-point border while selected.
class QXGridLabelViewRadioItemView : public QXGridLabelViewBaseItemView {
    Q_OBJECT
public:
    explicit QXGridLabelViewRadioItemView(QWidget *parent = nullptr);
    QLabel *radioImageView();

protected:
    void selectedDidChange() override;

private:
    QPointer<QLabel> m_radioImageView;
};

// Centred text, the check badge "selectedAlien_n" in the top-right corner while selected, and a
// 1-point border while selected.
class QXGridLabelViewCheckboxItemView : public QXGridLabelViewBaseItemView {
    Q_OBJECT
public:
    explicit QXGridLabelViewCheckboxItemView(QWidget *parent = nullptr);
    QLabel *checkboxImageView();

protected:
    void selectedDidChange() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QLabel> m_checkboxImageView;
};

// Where the tiles and placeholders go: cell (row, column) holds tile row × columns + column, or a
// placeholder (tile −1) at the end of the last row. No cells for no tiles.
struct QXGridLabelCell {
    int row = 0;
    int column = 0;
    int tile = -1;
    friend bool operator==(const QXGridLabelCell &, const QXGridLabelCell &) = default;
};

class QXGridLabelView : public QXView {
    Q_OBJECT
public:
    using TileFactory = std::function<QXGridLabelViewBaseItemView *()>;

    // columnCount: the configured count when it is 2 or more, else 1.
    QXGridLabelView(const QXGridLabelConfig &config, TileFactory tileFactory, QWidget *parent = nullptr);
    template <class Tile>
    static QXGridLabelView *gridWithConfig(const QXGridLabelConfig &config, QWidget *parent = nullptr) {
        return new QXGridLabelView(
            config, [] { return new Tile; }, parent);
    }

    static qint64 effectiveColumnCount(qint64 configured) { return configured >= 2 ? configured : 1; }
    static QList<QXGridLabelCell> cells(qsizetype tileCount, qint64 columnCount);

    qint64 columnCount() const { return m_columnCount; }
    double margin() const { return m_margin; }
    QXEdgeInsets edgeInsets() const { return m_edgeInsets; }

    const QList<QXGridLabelViewItemPtr> &items() const { return m_items; }
    // Stores the list without rebuilding the grid.
    void setItems(const QList<QXGridLabelViewItemPtr> &items) { m_items = items; }
    // Stores the list and rebuilds the grid, reusing tiles by position.
    void reloadItems(const QList<QXGridLabelViewItemPtr> &items);
    // Every tile made so far (it only grows); the first items().size() show the items.
    const QList<QXGridLabelViewBaseItemView *> &views() const { return m_views; }
    // The placeholders of the current layout.
    int placeholderCount() const { return int(m_placeholders.size()); }

    // The tile of the first item with the item's identifier takes the selection (the data item's
    // flag too); nothing when no item matches or no tile stands there.
    void setSelected(bool selected, const QXGridLabelViewItemPtr &item);

private:
    qint64 m_columnCount = 1;
    double m_margin = 12.0;
    QXEdgeInsets m_edgeInsets;
    TileFactory m_tileFactory;
    QList<QXGridLabelViewItemPtr> m_items;
    QList<QXGridLabelViewBaseItemView *> m_views;
    QList<QWidget *> m_placeholders;
    QGridLayout *m_grid = nullptr;
};
