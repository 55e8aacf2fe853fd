// The left-hand list of the field setting dialogs: the fields a table can show, grouped under
// headers, each with a check box that shows or hides it. The editor changes the visibility flags
// of its own groups and reports every click as change(visibility, fields); it stores nothing.
//
// Clicks (QXMutiSelectOutlineRules, pure):
// - a field: its flag flips when it may be hidden; the report carries that field;
// - a header: a group with a hidden field shows them all and reports them all; a group whose
//   fields all show keeps only its first and reports no field. The group's own flag flips.
// The report's visibility is the opposite of the clicked item's flag before the click.
//
// This is the least the dialogs need: rows painted by a delegate over an item model (header rows
// C013, a hovered field row C040), 30 points high; no dragging, no floating group rows.
#pragma once

#include "ui/tables/QXOutlineView.h"
#include "ui/views/QXViewController.h"

#include <QList>
#include <QPointer>
#include <QStandardItemModel>
#include <QString>

#include <functional>
#include <memory>

// A field, or a group (QXMutiSelectOutlineItem).
class QXMutiSelectOutlineItemProtocol {
public:
    virtual ~QXMutiSelectOutlineItemProtocol() = default;
    virtual QString name() const = 0;
    virtual QString identifier() const = 0;
    virtual bool isVisible() const = 0;
    virtual void setIsVisible(bool visible) = 0;
    virtual bool canbeHidden() const = 0;
};
using QXMutiSelectOutlineField = std::shared_ptr<QXMutiSelectOutlineItemProtocol>;

// A group row of the check list; members in display order.
class QXMutiSelectOutlineItem : public QXMutiSelectOutlineItemProtocol {
public:
    QXMutiSelectOutlineItem(QString name, QString identifier, bool isVisible, bool canbeHidden,
                            QList<QXMutiSelectOutlineField> members)
        : m_name(std::move(name))
        , m_identifier(std::move(identifier))
        , m_isVisible(isVisible)
        , m_canbeHidden(canbeHidden)
        , m_members(std::move(members)) {}

    QString name() const override { return m_name; }
    QString identifier() const override { return m_identifier; }
    bool isVisible() const override { return m_isVisible; }
    void setIsVisible(bool visible) override { m_isVisible = visible; }
    bool canbeHidden() const override { return m_canbeHidden; }
    const QList<QXMutiSelectOutlineField> &members() const { return m_members; }

private:
    QString m_name;
    QString m_identifier;
    bool m_isVisible = true;
    bool m_canbeHidden = true;
    QList<QXMutiSelectOutlineField> m_members;
};

struct QXMutiSelectOutlineViewOper {
    bool visibility = false;
    QList<QXMutiSelectOutlineField> fields;
};

namespace QXMutiSelectOutlineRules {
// The groups after a click on `field` (found by name in the first group holding it).
QList<QXMutiSelectOutlineItem> toggleField(const QList<QXMutiSelectOutlineItem> &groups,
                                           const QXMutiSelectOutlineField &field);
// The groups after a click on the header of `group`.
QList<QXMutiSelectOutlineItem> toggleGroup(const QList<QXMutiSelectOutlineItem> &groups,
                                           const QXMutiSelectOutlineItem &group);
// A header shows on when every member shows (also with none), mixed otherwise.
Qt::CheckState headerState(const QXMutiSelectOutlineItem &group);
} // namespace QXMutiSelectOutlineRules

class QXMutiSelectOutlineViewController : public QXViewController {
    Q_OBJECT
public:
    using ButtonHandler = std::function<void(const QXMutiSelectOutlineViewOper &)>;

    explicit QXMutiSelectOutlineViewController(ButtonHandler handler = {}, QObject *parent = nullptr);

    const QList<QXMutiSelectOutlineItem> &dataArray() const { return m_dataArray; }
    // Replaces the groups and shows them expanded, keeping the scroll position.
    void setDataArray(const QList<QXMutiSelectOutlineItem> &groups);
    const ButtonHandler &buttonHandler() const { return m_buttonHandler; }
    void setButtonHandler(ButtonHandler handler) { m_buttonHandler = std::move(handler); }

    QXOutlineView *outlineView();
    QStandardItemModel *outlineModel() { return &m_model; }
    // A click on the row of a group (member −1) or of one of its fields.
    void handleClick(qsizetype group, qsizetype member);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void refreshOutline();

    QList<QXMutiSelectOutlineItem> m_dataArray;
    ButtonHandler m_buttonHandler;
    QStandardItemModel m_model;
    QPointer<QXOutlineView> m_outlineView;
};
