#include "ui/controls/QXMultiLineButton.h"

#include "ui/controls/QXXLabel.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

QXMultiLineButton *QXMultiLineButton::initWithCheckboxWithTitle(const QString &title, QObject *target,
                                                                Action action, QWidget *parent) {
    return new QXMultiLineButton(title, target, std::move(action), parent);
}

QXMultiLineButton::QXMultiLineButton(const QString &title, QObject *target, Action action, QWidget *parent)
    : QXStatefulButton(Init::check, title, APPImage(), target, std::move(action), parent) {
    m_imageView = new QLabel(this);
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_titleLable = new QXXLabel(0u, this);
    m_titleLable->setWordWrap(true);
    m_titleLable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clicks on the text belong to the check box.
    m_titleLable->setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The base put " " + title on the button; the title lives in the label, without the space.
    QAbstractButton::setText(QString());
    setTitle(title);
}

QString QXMultiLineButton::title() const {
    const QString text = m_titleLable ? m_titleLable->text() : QString();
    return text.isNull() ? QStringLiteral("") : text;
}

void QXMultiLineButton::setTitle(const QString &title) {
    m_titleLable->setText(title);
    updateGeometry();
    updateAppearance(QXStatefulControlState::normal);
}

void QXMultiLineButton::setImage(const QIcon &image) {
    m_image = image;
    if (!m_imageView) return;
    m_imageView->setPixmap(image.isNull() ? QPixmap() : image.pixmap(QSize(kImageSide, kImageSide)));
}

void QXMultiLineButton::updateAppearance(QXStatefulControlState c) {
    QXStatefulButton::updateAppearance(c);
    if (!m_titleLable) return;
    // The check-box image of the look goes to the image view, its colour and the button's font
    // to the label; the button itself draws no title.
    setImage(shownImage());
    QPalette palette = m_titleLable->palette();
    palette.setColor(QPalette::WindowText, displayedTitleColor());
    m_titleLable->setPalette(palette);
    m_titleLable->setFont(QXStatefulButton::font());
    updateGeometry();
    layoutSubviews();
}

int QXMultiLineButton::heightForWidth(int width) const {
    const int labelWidth = std::max(0, width - kImageSide - kLabelGap);
    return std::max(kMinimumHeight, m_titleLable->heightForWidth(labelWidth));
}

QSize QXMultiLineButton::sizeHint() const {
    const int width = kImageSide + kLabelGap + m_titleLable->sizeHint().width();
    return QSize(width, heightForWidth(width));
}

QSize QXMultiLineButton::minimumSizeHint() const {
    return QSize(kImageSide + kLabelGap, kMinimumHeight);
}

void QXMultiLineButton::paintEvent(QPaintEvent *) {
    // Only the layer: image and title are the subviews'.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    qxLayer().paint(painter, rect());
}

void QXMultiLineButton::resizeEvent(QResizeEvent *event) {
    QXStatefulButton::resizeEvent(event);
    layoutSubviews();
}

void QXMultiLineButton::layoutSubviews() {
    const int imageHeight = std::min(kImageSide, std::max(0, height() - kImageTop));
    m_imageView->setGeometry(0, kImageTop, kImageSide, imageHeight);
    const int labelLeft = kImageSide + kLabelGap;
    m_titleLable->setGeometry(labelLeft, 0, std::max(0, width() - labelLeft), height());
}
