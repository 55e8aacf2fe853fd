// The account segments strip above the positions and portfolio lists: one text tab per segment
// the signed-in account holds (securities, futures, digital assets, funds, in that order), the
// selected one in C102 with a 2-point C032 bar under it, a thin C016 line along the bottom.
//
// The header watches the account core (which holds it weakly). When the trading account
// changes it shows the new account's segments; a selected segment the new account lacks gives
// way to the first one it holds (securities when it holds none) without a selection call, and
// the owner then hears of the account change. A user's pick of another held segment is the
// only thing that reaches segmentsHeaderSelectionChanged.
#pragma once

// Qt first: moc reads the standard library's <compare> only after Qt's own headers.
#include <QObject>

#include "core/models/QXStockModel.h"
#include "ui/appearance/APPAppearanceManager.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QXAccountContext;
class QXAccountCore;
class QXCustomBox;
class QXSegmentsHeader;
class QXXLabel;
class QHBoxLayout;

// The segments in their fixed order: SEC, FUT, DIGI, FUND.
QList<QXAccountSegment> QXAccountSegmentAllCases();
// The segment's title; empty for a value that is no segment.
QString QXAccountSegmentTitle(quint64 segment);

// The selection rules of the strip, over the segments the account holds.
namespace QXSegmentsSelection {
// What stays selected after the held segments changed: the selected one while it is held,
// else the first held one, else SEC.
quint64 segmentAfterReload(const QList<quint64> &held, quint64 selected);
// Whether the user's pick becomes the selection: a held segment other than the selected one.
bool acceptsPick(const QList<quint64> &held, quint64 selected, quint64 picked);
} // namespace QXSegmentsSelection

// The look of a segment item.
struct QXSegmentItemLook {
    APPColor titleColor; // C102 selected or hovered, else C103
    QFont font;          // 12, medium when selected
    bool indicatorVisible = false;
    static QXSegmentItemLook lookFor(bool selected, bool hovered);
};

class QXSegmentHeaderDelegate {
public:
    virtual ~QXSegmentHeaderDelegate() = default;
    // The user picked another segment (read selectedSegment()).
    virtual void segmentsHeaderSelectionChanged(QXSegmentsHeader *header) = 0;
    // The trading account changed; the header shows the new account's segments already.
    virtual void segmentsHeader(QXSegmentsHeader *header, const std::shared_ptr<QXAccountContext> &context,
                                const std::optional<QString> &accountChangedTo,
                                const std::optional<QString> &preAccount) = 0;
};

class QXSegmentsHeader : public QWidget {
    Q_OBJECT
public:
    // One segment's tab.
    class SegmentItem : public QWidget {
    public:
        SegmentItem(quint64 segment, QWidget *parent = nullptr);
        quint64 segment() const { return m_segment; }
        bool isSelected() const { return m_isSelected; }
        bool isHovered() const { return m_hovered; }
        QXXLabel *titleLabel() const { return m_titleLabel; }
        QXCustomBox *indicator() const { return m_indicator; }
        void setSelected(bool selected);
        void setAction(std::function<void()> action) { m_action = std::move(action); }
        QSize sizeHint() const override;

    protected:
        void enterEvent(QEnterEvent *event) override;
        void leaveEvent(QEvent *event) override;
        void mousePressEvent(QMouseEvent *event) override;
        void resizeEvent(QResizeEvent *event) override;

    private:
        void applyLook();
        void layoutChildren();

        quint64 m_segment;
        bool m_isSelected = false;
        bool m_hovered = false;
        QXXLabel *m_titleLabel = nullptr;
        QXCustomBox *m_indicator = nullptr;
        std::function<void()> m_action;
    };

    // The delegate is a QObject implementing QXSegmentHeaderDelegate, held weakly. The first
    // form watches the signed-in user's account core; the second the core given (none: no
    // account changes are heard).
    explicit QXSegmentsHeader(QObject *delegate, QWidget *parent = nullptr);
    QXSegmentsHeader(QObject *delegate, const std::shared_ptr<QXAccountCore> &accountCore, QWidget *parent = nullptr);
    ~QXSegmentsHeader() override;

    // The signed-in user's account core; none before sign-in.
    static std::shared_ptr<QXAccountCore> currentAccountCore();

    QObject *delegate() const { return m_delegate.data(); }

    quint64 selectedSegment() const { return m_selectedSegment; }
    // Only stores the value (no restyle, no call).
    void setSelectedSegment(quint64 segment) { m_selectedSegment = segment; }
    // The user's pick: held and not selected already, it becomes the selection and the owner
    // hears of it.
    void selectSegment(quint64 segment);
    void segmentClicked(SegmentItem *item);

    // The segments the account holds, in its order (ignoring values that are no segment).
    QList<quint64> heldSegments() const;
    // Shows the held segments and keeps the selection valid (no call).
    void reloadSegments();

    SegmentItem *segmentItem(quint64 segment) const { return m_segmentItems.value(segment); }
    QWidget *stackView() const { return m_stackView; }
    QXCustomBox *separator() const { return m_separator; }

    // Moves the whole strip right.
    void setLeftInset(double inset);
    double leftInset() const { return m_leftInset; }
    double separatorHeight() const { return m_separatorHeight; }
    void setSeparatorHeight(double height);
    const APPColor &separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const APPColor &color);
    bool isSeparatorVisible() const { return m_isSeparatorVisible; }
    void setIsSeparatorVisible(bool visible);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    // The room under the strip: the separator's height while it shows, else 0.
    double bottomSpacing() const { return m_bottomSpacing; }

    // The account core's report (also how tests drive an account change).
    void accountChanged(const std::shared_ptr<QXAccountContext> &context, const std::optional<QString> &accountChangedTo,
                        const std::optional<QString> &preAccount, bool failed);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Monitor;
    QXSegmentHeaderDelegate *protocol() const;
    void restyle();
    void layoutParts();

    QPointer<QObject> m_delegate;
    std::shared_ptr<Monitor> m_monitor;
    QWidget *m_stackView = nullptr;
    QHBoxLayout *m_stackLayout = nullptr;
    QMap<quint64, SegmentItem *> m_segmentItems;
    quint64 m_selectedSegment = QXAccountSegmentSEC;
    QXCustomBox *m_separator = nullptr;
    double m_separatorHeight = 1.0;
    APPColor m_separatorColor;
    bool m_isSeparatorVisible = true;
    double m_spacing = 10.0;
    double m_bottomSpacing = 1.0;
    double m_leftInset = 0;
};
