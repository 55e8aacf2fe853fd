#include "terminal/diagnostics/QXRateContentViewController.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXLabel.h"

#include <QHBoxLayout>

namespace {

QXXLabel *rateComboLabelPart(double size, const APPColor &color) {
    QXXLabel *label = QXXLabel::labelWithString(QString());
    label->setFont(QXDigitFont(size));
    setApp_textColor(label, color);
    return label;
}

} // namespace

QXRateContentViewController::QXRateContentViewController(QObject *parent)
    : QXViewController(parent) {}

QXRateContentViewController::ComboLabel::ComboLabel(const QRect &frame, QWidget *parent)
    : QXView(frame, parent)
    , m_firstLabel(rateComboLabelPart(16, QXPalette::C101()))
    , m_secondLabel(rateComboLabelPart(12, QXPalette::C120())) {
    // "H:|[first]-8-[second]|", the first label filling the height and the second centred on it.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_firstLabel, 0, Qt::AlignVCenter);
    layout->addWidget(m_secondLabel, 1, Qt::AlignVCenter);
}
