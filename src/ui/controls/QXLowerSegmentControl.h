// The lower segment control: a row of small rounded segments (optional icon, optional title),
// one value per segment. The segment whose value equals the selected value is drawn as a C525
// outline on a clear ground, the others filled with C031. Every single click on a segment
// selects its value and tells the owner, with the payload the owner attached to the segment,
// also when the segment was selected already.
//
//     using Markets = QXLowerSegmentControl<int>;
//     auto *filter = new Markets({{0, tr("All")}, {1, tr("HK")}, {2, tr("US")}});
//     filter->setOnSelectionChanged([this](const int &market, const std::any &) { filterBy(market); });
//     filter->update({{1, tr("HK")}, {2, tr("US")}}); // the selection moves to HK and is told
//
// Qt's meta-object classes cannot be templates: QXLowerSegmentControlBase is the widget, keyed
// by segment index, and the template QXLowerSegmentControl<T> keeps the values, the selection
// and the owner's callback. T needs only equality.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXView.h"

#include <QFont>
#include <QList>
#include <QPointer>

#include <any>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

class QBoxLayout;
class QLabel;
class QXXLabel;

// The look of a segment.
struct QXLowerSegmentLook {
    APPColor textColor;
    QFont::Weight fontWeight = QFont::Normal;
    APPColor backgroundColor;
    qreal borderWidth = 0;
    APPColor borderColor;

    // Selected: C101 medium text, clear ground, 1-point border. Not selected: C103 regular text
    // on C031 without border; the pointer over it shows the border and C101 text. The border
    // colour is always C525.
    static QXLowerSegmentLook of(bool selected, bool hovered);
    friend bool operator==(const QXLowerSegmentLook &, const QXLowerSegmentLook &) = default;
};

// One segment's view: a 24-point-high rounded box with its icon and title, 6 points in from
// either side and 4 points between them.
class QXLowerSegmentItemView : public QXView {
    Q_OBJECT
public:
    QXLowerSegmentItemView(const std::optional<QString> &text, const std::optional<APPImage> &image,
                           QWidget *parent = nullptr);

    bool isSelected() const { return m_isSelected; }
    // Every assignment refreshes the look, also of an unchanged value.
    void setIsSelected(bool selected);
    bool isHovered() const { return m_isHovered; }
    void setOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }

    QLabel *imageView() const { return m_imageView; }
    QXXLabel *label() const { return m_label; }
    // What is shown now.
    const QXLowerSegmentLook &look() const { return m_look; }

    void updateAppearance();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyLook(const QXLowerSegmentLook &look);

    QLabel *m_imageView = nullptr;
    QXXLabel *m_label = nullptr;
    bool m_isSelected = false;
    bool m_isHovered = false;
    std::function<void()> m_onClick;
    QXLowerSegmentLook m_look;
};

class QXLowerSegmentControlBase : public QXView {
    Q_OBJECT
public:
    static constexpr int kSpacing = 10;

    const QList<QXLowerSegmentItemView *> &items() const { return m_items; }
    Qt::Orientation orientation() const { return m_orientation; }
    // Restacks the segments at once.
    void setOrientation(Qt::Orientation orientation);

protected:
    struct ItemContent {
        std::optional<QString> text;
        std::optional<APPImage> image;
        bool selected = false;
    };
    explicit QXLowerSegmentControlBase(QWidget *parent);
    // Puts the stack of segments into the control.
    virtual void setupViews();
    // Throws the item views away and makes one per content, in order; a click on the view at
    // index i calls itemClicked(i) while the control lives.
    void rebuildItemViews(const QList<ItemContent> &contents);
    virtual void itemClicked(int index) = 0;

private:
    QBoxLayout *m_stack = nullptr;
    QList<QXLowerSegmentItemView *> m_items;
    Qt::Orientation m_orientation = Qt::Horizontal;
};

template <class T> class QXLowerSegmentControl : public QXLowerSegmentControlBase {
public:
    struct SegmentItem {
        T value;
        std::optional<QString> text;
        std::optional<APPImage> image;
        std::any additionalValue;
    };
    using SelectionChanged = std::function<void(const T &value, const std::any &additionalValue)>;

    // The selected value: the given one, else the first segment's, else none. Nobody is told.
    explicit QXLowerSegmentControl(QList<SegmentItem> segmentItems = {}, std::optional<T> selectedValue = {},
                                   QWidget *parent = nullptr)
        : QXLowerSegmentControlBase(parent) {
        setupViews();
        m_segmentItems = std::move(segmentItems);
        if (selectedValue)
            m_selectedValue = std::move(selectedValue);
        else if (!m_segmentItems.isEmpty())
            m_selectedValue = m_segmentItems.first().value;
        reloadItemViews();
    }

    // One segment per value, with text, image and payload from the mappings given.
    static QXLowerSegmentControl *withValues(const QList<T> &values, std::optional<T> selectedValue,
                                             std::function<QString(const T &)> text = {},
                                             std::function<APPImage(const T &)> image = {},
                                             std::function<std::any(const T &)> additionalValue = {},
                                             QWidget *parent = nullptr) {
        QList<SegmentItem> items;
        for (const T &value : values) {
            SegmentItem item{value, std::nullopt, std::nullopt, {}};
            if (text) item.text = text(value);
            if (image) item.image = image(value);
            if (additionalValue) item.additionalValue = additionalValue(value);
            items.append(std::move(item));
        }
        return new QXLowerSegmentControl(std::move(items), std::move(selectedValue), parent);
    }

    const QList<SegmentItem> &segmentItems() const { return m_segmentItems; }
    // Stores the segments without touching the views; reloadItemViews() shows them.
    void assignSegmentItems(QList<SegmentItem> items) { m_segmentItems = std::move(items); }

    const std::optional<T> &selectedValue() const { return m_selectedValue; }
    // Refreshes the segments' looks when the value changes; tells nobody.
    void setSelectedValue(const std::optional<T> &value) {
        const bool same = m_selectedValue.has_value() == value.has_value() &&
                          (!value.has_value() || *m_selectedValue == *value);
        m_selectedValue = value;
        if (!same) refreshSelection();
    }

    const SelectionChanged &onSelectionChanged() const { return m_onSelectionChanged; }
    void setOnSelectionChanged(SelectionChanged callback) { m_onSelectionChanged = std::move(callback); }

    // The first segment with the selected value; none when nothing matches or nothing is selected.
    std::optional<int> indexOfSelectedItem() const {
        if (!m_selectedValue) return std::nullopt;
        for (int i = 0; i < m_segmentItems.size(); ++i)
            if (m_segmentItems[i].value == *m_selectedValue) return i;
        return std::nullopt;
    }

    void reloadItemViews() {
        m_shownItems = m_segmentItems;
        QList<ItemContent> contents;
        for (const SegmentItem &item : m_shownItems)
            contents.append({item.text, item.image, isSelectedValue(item.value)});
        rebuildItemViews(contents);
    }

    void refreshSelection() {
        const QList<QXLowerSegmentItemView *> &views = items();
        for (int i = 0; i < views.size() && i < int(m_shownItems.size()); ++i)
            views[i]->setIsSelected(isSelectedValue(m_shownItems[i].value));
    }

    // Replaces the segments: a selected value that some new segment has stays (nobody is told);
    // otherwise the first new segment is selected and the owner told, or nothing is selected
    // when the list is empty. The views are rebuilt in every case.
    void update(QList<SegmentItem> segmentItems) {
        const std::optional<T> previous = m_selectedValue;
        m_segmentItems = std::move(segmentItems);
        bool kept = false;
        if (previous) {
            for (const SegmentItem &item : m_segmentItems)
                if (item.value == *previous) {
                    kept = true;
                    break;
                }
        }
        if (kept) {
            setSelectedValue(previous);
        } else if (m_segmentItems.isEmpty()) {
            setSelectedValue(std::nullopt);
        } else {
            const SegmentItem first = m_segmentItems.first();
            setSelectedValue(first.value);
            if (m_onSelectionChanged) m_onSelectionChanged(first.value, first.additionalValue);
        }
        reloadItemViews();
    }
    void setSegmentItems(QList<SegmentItem> segmentItems) { update(std::move(segmentItems)); }

    // ---- integer values: models and selection by index ------------------------------------------
    struct Model {
        std::optional<QString> text;
        std::optional<APPImage> image;
        std::any value;
    };
    static QXLowerSegmentControl *withModels(const QList<Model> &models, int selectedIndex,
                                             QWidget *parent = nullptr) requires std::is_same_v<T, int> {
        return new QXLowerSegmentControl(segmentsFromModels(models), selectedIndex, parent);
    }
    // The selected segment's index, 0 when none is selected.
    int selectedIndex() const requires std::is_same_v<T, int> { return indexOfSelectedItem().value_or(0); }
    // An index inside the list selects that segment's value (nobody is told); others change nothing.
    void setSelectedIndex(int index) requires std::is_same_v<T, int> {
        if (index < 0 || index >= m_segmentItems.size()) return;
        setSelectedValue(m_segmentItems[index].value);
    }
    QList<Model> models() const requires std::is_same_v<T, int> {
        QList<Model> out;
        for (const SegmentItem &item : m_segmentItems)
            out.append({item.text, item.image, item.additionalValue});
        return out;
    }
    void setModels(const QList<Model> &models) requires std::is_same_v<T, int> {
        update(segmentsFromModels(models));
    }

protected:
    void itemClicked(int index) override {
        if (index < 0 || index >= int(m_shownItems.size())) return;
        // The segment as it was when its view was made.
        const SegmentItem item = m_shownItems[index];
        setSelectedValue(item.value);
        if (m_onSelectionChanged) {
            const SelectionChanged callback = m_onSelectionChanged;
            callback(item.value, item.additionalValue);
        }
    }

private:
    bool isSelectedValue(const T &value) const { return m_selectedValue && *m_selectedValue == value; }
    static QList<SegmentItem> segmentsFromModels(const QList<Model> &models) {
        QList<SegmentItem> items;
        for (int i = 0; i < models.size(); ++i)
            items.append({T(i), models[i].text, models[i].image, models[i].value});
        return items;
    }

    QList<SegmentItem> m_segmentItems;
    QList<SegmentItem> m_shownItems;
    std::optional<T> m_selectedValue;
    SelectionChanged m_onSelectionChanged;
};
