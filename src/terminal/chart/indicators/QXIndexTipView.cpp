#include "terminal/chart/indicators/QXIndexTipView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"

#include <QHBoxLayout>
#include <QLabel>

QXIndexTipView::QXIndexTipView(QWidget *parent)
    : QWidget(parent)
    , m_nameLabel(new QLabel(this))
    , m_valueLabel(new QLabel(this)) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_valueLabel->setTextFormat(Qt::RichText);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_valueLabel);
    layout->addStretch();
}

void QXIndexTipView::setIndexName(const QString &name) {
    m_indexName = name;
    m_nameLabel->setText(name);
}

void QXIndexTipView::setIndexValueText(const std::optional<QXIndexTipText> &text) {
    m_indexValueText = text;
    QString html;
    if (text) {
        for (const QXIndexTipRun &run : *text) {
            QString escaped = run.text.toHtmlEscaped();
            escaped.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
            html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(run.color.name(), escaped);
        }
    }
    m_valueLabel->setText(html);
}

void QXIndexTipView::showNotSupported() {
    setIndexValueText(QXIndexTipText{
        {localizedString(
             QStringLiteral("desktop_mac_common_com.iquarn.localized.stockIndexNotSupportedNameKey"),
             "暂不支持"),
         QXPalette::C103().correctParam()}});
}

QString QXIndexTipView::plainValueText() const {
    QString plain;
    if (m_indexValueText)
        for (const QXIndexTipRun &run : *m_indexValueText)
            plain += run.text;
    return plain;
}
