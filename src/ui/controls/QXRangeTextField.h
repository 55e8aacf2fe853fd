// A compact input of a lower and an upper bound: two small price fields separated by a tilde,
// optionally followed by a drop-down button offering preset ranges (the screener conditions).
//
//     [ min ] ~ [ max ] ▾
//
// Each user edit of a bound is stored and reported to the delegate; the drop-down asks the
// delegate for its titles and reports the chosen index.
#pragma once

#include "ui/views/QXView.h"

#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QXLabel;
class QXRangeTextField;
class QXVerticalCenterTextField;
class QXXButton;

class QXRangeTextFieldProtocol {
public:
    virtual ~QXRangeTextFieldProtocol() = default;
    virtual void minValueChanged(QXRangeTextField *field, const QString &value) = 0;
    virtual void maxValueChanged(QXRangeTextField *field, const QString &value) = 0;
    // The drop-down's titles; none when the delegate offers no drop-down.
    virtual std::optional<QStringList> getDownlistForRangeTextField(QXRangeTextField *) {
        return std::nullopt;
    }
    virtual void didSelectedIndex(QXRangeTextField *, qint64) {}
};

// The frames of the parts in a control of the given size (pure layout arithmetic).
struct QXRangeTextFieldLayout {
    QRectF minField, tilde, maxField, button;
    static QXRangeTextFieldLayout layout(const QSizeF &size, bool hiddenDownList);
    static constexpr double kMinFieldWidth = 40;
};

class QXRangeTextField : public QXView {
    Q_OBJECT
public:
    // Makes the bound fields; the screeners pass their own hover-bordered field. Without one a
    // plain vertically centred field is made.
    using FieldMaker = std::function<QXVerticalCenterTextField *()>;
    explicit QXRangeTextField(QWidget *parent = nullptr, FieldMaker fieldMaker = {});

    QXVerticalCenterTextField *minTextField() const { return m_minTextField; }
    QXVerticalCenterTextField *maxTextField() const { return m_maxTextField; }
    QXXButton *downListButton() const { return m_downListButton; }
    QXLabel *tildeLabel() const { return m_tildeLabel; }

    std::optional<QString> minValue() const { return m_minValue; }
    std::optional<QString> maxValue() const { return m_maxValue; }
    // Stores the value and shows it (none: the empty text).
    void setMinValue(const std::optional<QString> &value);
    void setMaxValue(const std::optional<QString> &value);

    bool isHiddenDownListView() const { return m_hiddenDownList; }
    void setIsHiddenDownListView(bool hidden);
    quint64 inputType() const { return m_inputType; }
    void setInputType(quint64 type) { m_inputType = type; }
    std::weak_ptr<QXRangeTextFieldProtocol> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<QXRangeTextFieldProtocol> delegate) { m_delegate = std::move(delegate); }

    void resetToNormalState();
    // The button's action: the delegate's titles as a menu just below the button.
    void downListAction();
    // The menu of the titles: the first, a separator when there are more, then the rest; each
    // item's data is its index.
    QMenu *listMenu(const QStringList &titles);
    void menuItemAction(QAction *item);
    // The menu last shown by the drop-down (tests look at it).
    QMenu *shownMenu() const { return m_shownMenu; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QXVerticalCenterTextField *createTextField();
    void setupView();
    void updateMaxTextFieldContraint();
    void controlTextDidChange(QXVerticalCenterTextField *field);

    FieldMaker m_fieldMaker;
    QXVerticalCenterTextField *m_minTextField = nullptr;
    QXVerticalCenterTextField *m_maxTextField = nullptr;
    QXLabel *m_tildeLabel = nullptr;
    QXXButton *m_downListButton = nullptr;
    QMenu *m_shownMenu = nullptr;
    std::optional<QString> m_minValue;
    std::optional<QString> m_maxValue;
    bool m_hiddenDownList = false;
    quint64 m_inputType = 0;
    std::weak_ptr<QXRangeTextFieldProtocol> m_delegate;
};
