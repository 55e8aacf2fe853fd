#include "ui/views/QXEmptyDataView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXScreenCapture.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A centred tip that breaks between any two characters when a line is full (Chinese texts
// have no blanks to break at), within whatever width the column gives it.
class QXEmptyTipsLabel : public QLabel {
public:
    using QLabel::QLabel;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return textRect(width).height(); }
    QSize minimumSizeHint() const override {
        return {fontMetrics().averageCharWidth(), fontMetrics().height()};
    }
    QSize sizeHint() const override {
        const QSize oneLine = fontMetrics().size(Qt::TextSingleLine, text());
        return {oneLine.width(), fontMetrics().height()};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, text());
    }

private:
    QRect textRect(int width) const {
        return fontMetrics().boundingRect(QRect(0, 0, qMax(1, width), QWIDGETSIZE_MAX),
                                          Qt::AlignHCenter | Qt::TextWrapAnywhere, text());
    }
};

} // namespace

QXEmptyDataView::QXEmptyDataView(QWidget *parent)
    : QXView(parent) {
    customizeIfNeeded();
}

QXEmptyDataView::QXEmptyDataView(const QImage &image, const QString &tips, QWidget *parent)
    : QXEmptyDataView(parent) {
    setImage(image);
    setTipString(tips);
}

QXEmptyDataView *QXEmptyDataView::emptyViewWithImage(const QImage &image, const QString &tips) {
    return new QXEmptyDataView(image, tips);
}

QXEmptyDataView *QXEmptyDataView::commonEmptyView() {
    return emptyViewWithImage(
        QXImages::noDataNormalImage(),
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.market.noDataNameKey")));
}

QXEmptyDataView *QXEmptyDataView::unSupportWith(const QString &text) {
    auto *view = emptyViewWithImage(QXImages::notSupportNormalImage(), text);
    setApp_textColor(view->tipsLabel(), QXPalette::C103());
    view->hide();
    return view;
}

QXEmptyDataView *QXEmptyDataView::notSupportInstitutionGroup() {
    return unSupportWith(
        localizedString(QStringLiteral("desktop_comm_common_the_component_not_support_group"), QVariantMap{},
                        "账户组暂不支持使用该功能"));
}

QFont::Weight QXEmptyDataView::tipFontWeightForScale(double scale) {
    return scale >= 2 ? QFont::Normal : QFont::Thin;
}

void QXEmptyDataView::customized() {
    QXView::customized();
    setApp_backgroundColor(this, QXPalette::C001());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addWidget(container());
    outer->addStretch(1);
    m_containerLayout->addWidget(imageView(), 0, Qt::AlignHCenter);
    m_containerLayout->addWidget(tipsLabel());
    setAllowedClick(false);
}

QLabel *QXEmptyDataView::imageView() {
    if (!m_imageView) {
        m_imageView = new QLabel(this);
        m_imageView->setAlignment(Qt::AlignCenter);
    }
    return m_imageView;
}

QLabel *QXEmptyDataView::tipsLabel() {
    if (!m_tipsLabel) {
        m_tipsLabel = new QXEmptyTipsLabel(this);
        setApp_textColor(m_tipsLabel, QXPalette::C103());
        m_tipsLabel->setFont(QXDigitFontWithWeight(12, tipFontWeightForScale(qx_mainScreenScale())));
        m_tipsLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_tipsLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_tipsLabel->setTextFormat(Qt::PlainText);
    }
    return m_tipsLabel;
}

QWidget *QXEmptyDataView::container() {
    if (!m_container) {
        m_container = new QWidget(this);
        m_containerLayout = new QVBoxLayout(m_container);
        m_containerLayout->setContentsMargins(0, 0, 0, 0);
        m_containerLayout->setSpacing(12);
    }
    return m_container;
}

void QXEmptyDataView::setImage(const QImage &image) {
    // The label draws its image at its own size.
    imageView()->setFixedSize(image.deviceIndependentSize().toSize());
    setApp_image(imageView(), QXImages::appImage(image));
}

void QXEmptyDataView::setTipString(const QString &tips) {
    tipsLabel()->setText(tips.isNull() ? QStringLiteral("--") : tips);
}

void QXEmptyDataView::setExtraTipsView(QWidget *view) {
    if (!view) return;
    container();
    m_extraTipsView = view;
    m_containerLayout->addWidget(view, 0, Qt::AlignHCenter);
}

void QXEmptyDataView::setAllowedClick(bool allowed) {
    m_allowedClick = allowed;
    // Presses, releases and wheel turns go to the widget below, extra views included.
    setAttribute(Qt::WA_TransparentForMouseEvents, !allowed);
}
