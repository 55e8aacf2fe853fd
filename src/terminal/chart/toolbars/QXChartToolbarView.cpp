#include "terminal/chart/toolbars/QXChartToolbarView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/controls/QXXButton.h"

#include <QHBoxLayout>

namespace {

template <class Type, std::size_t N>
QList<QPair<QString, Type>> chartToolbarEntries(const std::array<QXChartToolEntry<Type>, N> &table) {
    QList<QPair<QString, Type>> entries;
    entries.reserve(qsizetype(N));
    for (const auto &entry : table)
        entries.append({localizedString(QString::fromLatin1(entry.nameKey), entry.defaultName), entry.type});
    return entries;
}

} // namespace

QXChartToolbarView::QXChartToolbarView(QWidget *parent)
    : QXView(parent)
    , m_drawingFuncTypes(chartToolbarEntries(kQXChartToolbarFuncEntries))
    , m_drawingHelpTypes(chartToolbarEntries(kQXChartToolbarHelpEntries)) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const auto addButton = [&](const QString &name) {
        QXXButton *button = QXXButton::buttonWithTitle(name, nullptr, {});
        button->setToolTip(name);
        layout->addWidget(button);
        m_toolButtons.append(button);
    };
    for (const auto &entry : std::as_const(m_drawingFuncTypes))
        addButton(entry.first);
    for (const auto &entry : std::as_const(m_drawingHelpTypes))
        addButton(entry.first);
    layout->addStretch(1);
}

QXQuoteChartTipView::QXQuoteChartTipView(QWidget *parent)
    : QXView(parent) {
    setFont(QXDigitFontWithWeight(12, QFont::Medium));
}
