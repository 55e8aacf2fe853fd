#include "ui/tables/QXSegmentsHeader.h"

#include "core/utilities/QXLanguageUtil.h"
#include "data/accounts/QXAccountContext.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "platform/dispatch.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXBox.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>

#include <cmath>

// ---- segments ----------------------------------------------------------------------------------

QList<QXAccountSegment> QXAccountSegmentAllCases() {
    return {QXAccountSegmentSEC, QXAccountSegmentFUT, QXAccountSegmentDIGI, QXAccountSegmentFUND};
}

QString QXAccountSegmentTitle(quint64 segment) {
    switch (segment) {
    case QXAccountSegmentSEC:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.securityNameKey"));
    case QXAccountSegmentFUT:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.portfolio.lPortfolioFuturesNameKey"));
    case QXAccountSegmentDIGI:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.setting.trade.CryptoMarketNameKey"));
    case QXAccountSegmentFUND:
        return localizedString(QStringLiteral("desktop_comm_common_funds"));
    default:
        return {};
    }
}

quint64 QXSegmentsSelection::segmentAfterReload(const QList<quint64> &held, quint64 selected) {
    if (held.contains(selected)) return selected;
    return held.isEmpty() ? quint64(QXAccountSegmentSEC) : held.first();
}

bool QXSegmentsSelection::acceptsPick(const QList<quint64> &held, quint64 selected, quint64 picked) {
    return picked != selected && held.contains(picked);
}

QXSegmentItemLook QXSegmentItemLook::lookFor(bool selected, bool hovered) {
    QXSegmentItemLook look;
    look.titleColor = selected || hovered ? QXPalette::C102() : QXPalette::C103();
    look.font = QXDigitFontWithWeight(12, selected ? QFont::Medium : QFont::Normal);
    look.indicatorVisible = selected;
    return look;
}

// ---- item --------------------------------------------------------------------------------------

QXSegmentsHeader::SegmentItem::SegmentItem(quint64 segment, QWidget *parent)
    : QWidget(parent)
    , m_segment(segment) {
    resize(30, 30);
    setCursor(Qt::PointingHandCursor);
    m_titleLabel = new QXXLabel(this);
    m_titleLabel->setText(QXAccountSegmentTitle(segment));
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicator = new QXCustomBox(this);
    setApp_backgroundColor(m_indicator, QXPalette::C032());
    m_indicator->qxLayer().cornerRadius = 1;
    applyLook();
}

void QXSegmentsHeader::SegmentItem::setSelected(bool selected) {
    m_isSelected = selected;
    applyLook();
}

void QXSegmentsHeader::SegmentItem::applyLook() {
    const QXSegmentItemLook look = QXSegmentItemLook::lookFor(m_isSelected, m_hovered && !m_isSelected);
    setApp_textColor(m_titleLabel, look.titleColor);
    m_titleLabel->setFont(look.font);
    m_indicator->setVisible(look.indicatorVisible);
    updateGeometry();
    layoutChildren();
}

QSize QXSegmentsHeader::SegmentItem::sizeHint() const {
    // The title decides the width (pinned to both edges); the height is the strip's.
    return QSize(m_titleLabel->sizeHint().width(), 30);
}

void QXSegmentsHeader::SegmentItem::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void QXSegmentsHeader::SegmentItem::layoutChildren() {
    const int titleHeight = m_titleLabel->sizeHint().height();
    m_titleLabel->setGeometry(0, (height() - titleHeight) / 2, width(), titleHeight);
    m_indicator->setGeometry(0, height() - 2, width(), 2);
}

void QXSegmentsHeader::SegmentItem::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    m_hovered = true;
    if (!m_isSelected) applyLook();
}

void QXSegmentsHeader::SegmentItem::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    m_hovered = false;
    if (!m_isSelected) applyLook();
}

void QXSegmentsHeader::SegmentItem::mousePressEvent(QMouseEvent *event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && m_action) m_action();
}

// ---- account monitor ---------------------------------------------------------------------------

// The header's registration with the account core, which keeps monitors weakly: it lives as
// long as the header and reaches it only while it stands.
class QXSegmentsHeader::Monitor : public QXAccountStateDelegate {
public:
    explicit Monitor(QXSegmentsHeader *header)
        : m_header(header) {}
    void accountChanged(const std::shared_ptr<QXAccountCore> &, const std::shared_ptr<QXAccountContext> &context,
                        const std::optional<QString> &accountChangedTo, const std::optional<QString> &preAccount,
                        const std::optional<qx::Error> &error) override {
        QPointer<QXSegmentsHeader> header = m_header;
        const bool failed = error.has_value();
        qx::dispatch::runOnMain([header, context, accountChangedTo, preAccount, failed] {
            if (header) header->accountChanged(context, accountChangedTo, preAccount, failed);
        });
    }

private:
    QPointer<QXSegmentsHeader> m_header;
};

// ---- header ------------------------------------------------------------------------------------

std::shared_ptr<QXAccountCore> QXSegmentsHeader::currentAccountCore() {
    const auto userCore = QXApplication::sharedApplication()->userCore();
    return userCore ? QXAccountCore::accountCoreOfUserCore(userCore) : nullptr;
}

QXSegmentsHeader::QXSegmentsHeader(QObject *delegate, QWidget *parent)
    : QXSegmentsHeader(delegate, currentAccountCore(), parent) {}

QXSegmentsHeader::QXSegmentsHeader(QObject *delegate, const std::shared_ptr<QXAccountCore> &accountCore,
                                   QWidget *parent)
    : QWidget(parent)
    , m_delegate(delegate)
    , m_separatorColor(QXPalette::C016()) {
    resize(100, 30);
    m_monitor = std::make_shared<Monitor>(this);
    if (accountCore) accountCore->addAccountMonitor(m_monitor);

    m_stackView = new QWidget(this);
    m_stackLayout = new QHBoxLayout(m_stackView);
    for (QXAccountSegment segment : QXAccountSegmentAllCases()) {
        auto *item = new SegmentItem(segment, m_stackView);
        item->setAction([this, item] { segmentClicked(item); });
        m_segmentItems.insert(segment, item);
        m_stackLayout->addWidget(item);
    }
    m_stackLayout->addStretch(1);

    m_separator = new QXCustomBox(this);
    setApp_backgroundColor(m_separator, m_separatorColor);
    if (SegmentItem *item = m_segmentItems.value(m_selectedSegment)) item->setSelected(true);

    m_stackLayout->setSpacing(int(std::lround(m_spacing)));
    m_stackLayout->setContentsMargins(10, 0, 10, 0);
    layoutParts();
    reloadSegments();
}

QXSegmentsHeader::~QXSegmentsHeader() = default;

QXSegmentHeaderDelegate *QXSegmentsHeader::protocol() const {
    return dynamic_cast<QXSegmentHeaderDelegate *>(m_delegate.data());
}

QList<quint64> QXSegmentsHeader::heldSegments() const {
    QList<quint64> held;
    const auto info = QXAccountUserInfo::current();
    if (!info) return held;
    for (qint64 value : info->segmentTypes())
        if (value > 0 && m_segmentItems.contains(quint64(value)) && !held.contains(quint64(value)))
            held.append(quint64(value));
    return held;
}

void QXSegmentsHeader::restyle() {
    for (SegmentItem *item : std::as_const(m_segmentItems)) item->setSelected(item->segment() == m_selectedSegment);
}

void QXSegmentsHeader::reloadSegments() {
    const QList<quint64> held = heldSegments();
    for (SegmentItem *item : std::as_const(m_segmentItems)) item->setVisible(held.contains(item->segment()));
    m_selectedSegment = QXSegmentsSelection::segmentAfterReload(held, m_selectedSegment);
    restyle();
}

void QXSegmentsHeader::selectSegment(quint64 segment) {
    if (!QXSegmentsSelection::acceptsPick(heldSegments(), m_selectedSegment, segment)) return;
    m_selectedSegment = segment;
    restyle();
    if (auto *p = protocol()) p->segmentsHeaderSelectionChanged(this);
}

void QXSegmentsHeader::segmentClicked(SegmentItem *item) {
    if (item) selectSegment(item->segment());
}

void QXSegmentsHeader::accountChanged(const std::shared_ptr<QXAccountContext> &context,
                                      const std::optional<QString> &accountChangedTo,
                                      const std::optional<QString> &preAccount, bool failed) {
    if (failed) return;
    reloadSegments();
    if (auto *p = protocol()) p->segmentsHeader(this, context, accountChangedTo, preAccount);
}

void QXSegmentsHeader::setLeftInset(double inset) {
    m_leftInset = inset;
    layoutParts();
}

void QXSegmentsHeader::setSeparatorHeight(double height) {
    m_separatorHeight = height;
    // The room under the strip follows the height even while the line is hidden.
    m_bottomSpacing = height;
    layoutParts();
}

void QXSegmentsHeader::setSeparatorColor(const APPColor &color) {
    m_separatorColor = color;
    setApp_backgroundColor(m_separator, color);
}

void QXSegmentsHeader::setIsSeparatorVisible(bool visible) {
    m_isSeparatorVisible = visible;
    m_separator->setVisible(visible);
    m_bottomSpacing = visible ? m_separatorHeight : 0;
    layoutParts();
}

void QXSegmentsHeader::setSpacing(double spacing) {
    m_spacing = spacing;
    m_stackLayout->setSpacing(int(std::lround(spacing)));
}

QSize QXSegmentsHeader::sizeHint() const {
    return QSize(int(std::ceil(m_leftInset)) + m_stackView->sizeHint().width(), 30);
}

void QXSegmentsHeader::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void QXSegmentsHeader::layoutParts() {
    const int inset = int(std::lround(m_leftInset));
    const int bottom = int(std::lround(m_bottomSpacing));
    m_stackView->setGeometry(inset, 0, qMax(0, width() - inset), qMax(0, height() - bottom));
    const int line = int(std::lround(m_separatorHeight));
    m_separator->setGeometry(0, height() - line, width(), line);
}
