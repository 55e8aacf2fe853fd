#include "ui/controls/QXCustomRefreshButton.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXRefreshButton.h"
#include "ui/controls/QXXLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kBusyIconSide = 16;
constexpr int kBusyStackSpacing = 8;
constexpr qreal kBusyCoverAlpha = 0.5;

} // namespace

// ---- the cover --------------------------------------------------------------------------------

QXCustomRefreshButton::TransparentView::TransparentView(QWidget *parent)
    : QXView(parent) {
    qx_setThemedColor(this, QStringLiteral("__setBackgroundColor:"), QXPalette::C001(),
                      [](QObject *object, const QColor &value) {
                          auto *cover = static_cast<TransparentView *>(object);
                          QColor color = value;
                          color.setAlphaF(kBusyCoverAlpha);
                          cover->qxLayer().backgroundColor = color;
                          cover->update();
                      });
}

void QXCustomRefreshButton::TransparentView::mousePressEvent(QMouseEvent *event) {
    event->accept();
}

void QXCustomRefreshButton::TransparentView::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
}

void QXCustomRefreshButton::TransparentView::mouseDoubleClickEvent(QMouseEvent *event) {
    event->accept();
}

// ---- the turning icon -------------------------------------------------------------------------

class QXCustomRefreshButton::IconView final : public QWidget {
public:
    explicit IconView(QWidget *parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setImage(const APPImage &image) {
        m_image = image;
        update();
    }
    const APPImage &image() const { return m_image; }
    void setAngle(qreal angle) {
        m_angle = angle;
        update();
    }
    QSize sizeHint() const override { return QSize(kBusyIconSide, kBusyIconSide); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QXPaintTurnedImage(painter, QRectF(rect()), m_image.correctImage(), m_angle);
    }

private:
    APPImage m_image;
    qreal m_angle = 0;
};

// ---- the machine's host -----------------------------------------------------------------------

class QXCustomRefreshButton::Host final : public QXCustomRefreshButtonMachine::Host {
public:
    explicit Host(QXCustomRefreshButton *button)
        : b(button) {}
    void showBusyLook() override {
        b->m_backgroundView->setVisible(true);
        b->applyTitle(b->m_animatingTitle);
    }
    bool canTurn() const override {
        // Enabled, in a shown window, and the icon not hidden itself or by a view around it.
        return b->isEnabled() && b->m_imageView->isVisible();
    }
    void startTurning() override {
        b->m_rotation->stop();
        b->m_rotation->start();
    }
    void stopTurning() override {
        const QSignalBlocker blocker(b->m_rotation);
        b->m_rotation->stop();
        b->m_imageView->setAngle(0);
    }
    void rotationBegan() override {
        if (const auto block = b->m_beginAnimaBlock) block();
    }
    void showMasks() override { b->showMasks(); }
    void hideMasks() override { b->hideMasks(); }
    void showCompleteLook() override {
        b->m_imageView->setImage(b->m_completeImage);
        b->applyTitle(b->m_normalTitle);
    }
    void rotationEnded() override {
        if (const auto block = b->m_endAnimaBlock) block();
    }
    void showRestLook() override {
        b->m_imageView->setImage(b->m_normalImage);
        b->m_backgroundView->setVisible(false);
    }

private:
    QXCustomRefreshButton *b;
};

// ---- the button ---------------------------------------------------------------------------------

QXCustomRefreshButton *QXCustomRefreshButton::initWithPositiveButtonWithTitle(const QString &title,
                                                                              QObject *target, Action action,
                                                                              QWidget *parent) {
    return new QXCustomRefreshButton(Init::positive, title, target, std::move(action), parent);
}

QXCustomRefreshButton *QXCustomRefreshButton::initWithNegativeButtonWithTitle(const QString &title,
                                                                              QObject *target, Action action,
                                                                              QWidget *parent) {
    return new QXCustomRefreshButton(Init::negative, title, target, std::move(action), parent);
}

QXCustomRefreshButton::QXCustomRefreshButton(Init kind, const QString &title, QObject *target, Action action,
                                             QWidget *parent)
    : QXStatefulButton(kind, QString(), APPImage(), target, std::move(action), parent)
    , m_host(std::make_unique<Host>(this))
    , m_machine(*m_host)
    , m_animatingTitle(localizedString(QStringLiteral("desktop_comm_common_loading"), "加载中"))
    , m_normalTitle(title)
    , m_normalImage(QXImages::appImage(QXImages::refreshNormalImage()))
    , m_completeImage(QXImages::appImage(QXImages::refreshSuccessNormalImage())) {
    m_label = new QXXLabel(0u, this);
    m_label->setFont(QXDigitFont(12));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // C101 until the first refresh gives it the colour of the button's state.
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, QXPalette::C101().correctParam());
    m_label->setPalette(labelPalette);

    m_backgroundView = new QXView(this);
    m_backgroundView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView = new IconView(m_backgroundView);
    m_imageView->setImage(m_normalImage);
    auto *holderLayout = new QHBoxLayout(m_backgroundView);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_imageView);
    m_backgroundView->setFixedSize(kBusyIconSide, kBusyIconSide);
    m_backgroundView->setVisible(false);

    // Centred, never wider than the button.
    m_stackView = new QHBoxLayout(this);
    m_stackView->setContentsMargins(0, 0, 0, 0);
    m_stackView->setSpacing(kBusyStackSpacing);
    m_stackView->addStretch(1);
    m_stackView->addWidget(m_backgroundView);
    m_stackView->addWidget(m_label);
    m_stackView->addStretch(1);

    m_rotation = new QVariantAnimation(this);
    m_rotation->setStartValue(0.0);
    m_rotation->setEndValue(360.0);
    m_rotation->setDuration(int(QXCustomRefreshButtonMachine::kTurnMs));
    m_rotation->setLoopCount(QXCustomRefreshButtonMachine::kTurns);
    m_rotation->setEasingCurve(QEasingCurve::Linear);
    connect(m_rotation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_imageView->setAngle(value.toReal()); });
    connect(m_rotation, &QAbstractAnimation::finished, this, [this] { m_machine.turnsFinished(); });

    setTitle(title);
}

QXCustomRefreshButton::~QXCustomRefreshButton() {
    m_rotation->disconnect(this);
    // Covers left over related views would block them for good.
    for (const QPointer<TransparentView> &cover : std::as_const(m_maskViews))
        delete cover.data();
    for (const QPointer<QWidget> &view : std::as_const(m_relativeViews))
        if (view) view->removeEventFilter(this);
}

QString QXCustomRefreshButton::title() const {
    const QString text = m_label->text();
    return text.isNull() ? QStringLiteral("") : text;
}

void QXCustomRefreshButton::setTitle(const QString &title) {
    m_label->setText(title);
    updateGeometry();
    updateAppearance(QXStatefulControlState::normal);
}

void QXCustomRefreshButton::applyTitle(const QString &text) {
    // The label keeps its colour and font: only the characters change.
    m_label->setText(text);
    updateGeometry();
}

void QXCustomRefreshButton::updateAppearance(QXStatefulControlState c) {
    QXStatefulButton::updateAppearance(c);
    if (!m_label) return;
    // The colour and font of the state land on the label.
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, displayedTitleColor());
    m_label->setPalette(palette);
    m_label->setFont(QXStatefulButton::font());
}

bool QXCustomRefreshButton::sendAction() {
    m_machine.press(isEnabled());
    return QXStatefulButton::sendAction();
}

void QXCustomRefreshButton::setImages(const APPImage &normal, const APPImage &animation,
                                      const APPImage &complete) {
    m_normalImage = normal;
    m_animationImage = animation;
    m_completeImage = complete;
    m_imageView->setImage(normal);
}

void QXCustomRefreshButton::setRelativeViews(const QList<QWidget *> &views) {
    removeMasks();
    for (QWidget *view : views) {
        m_relativeViews.append(view);
        m_maskViews.append(new TransparentView);
    }
}

void QXCustomRefreshButton::removeMasks() {
    hideMasks();
    for (const QPointer<TransparentView> &cover : std::as_const(m_maskViews))
        delete cover.data();
    m_maskViews.clear();
    m_relativeViews.clear();
}

void QXCustomRefreshButton::showMasks() {
    QList<QWidget *> live;
    for (const QPointer<QWidget> &view : std::as_const(m_relativeViews))
        if (view) live.append(view);
    // A cover dies with the view it lay on.
    for (const QPointer<TransparentView> &cover : std::as_const(m_maskViews))
        if (!cover) return;
    if (live.size() != m_maskViews.size()) return;
    for (qsizetype i = 0; i < live.size(); ++i) {
        TransparentView *cover = m_maskViews.at(i);
        cover->setParent(live.at(i));
        cover->setGeometry(live.at(i)->rect());
        cover->raise();
        cover->show();
        live.at(i)->installEventFilter(this);
    }
}

void QXCustomRefreshButton::hideMasks() {
    for (const QPointer<QWidget> &view : std::as_const(m_relativeViews))
        if (view) view->removeEventFilter(this);
    for (const QPointer<TransparentView> &cover : std::as_const(m_maskViews)) {
        if (!cover) continue;
        cover->hide();
        cover->setParent(nullptr);
    }
}

bool QXCustomRefreshButton::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize) {
        // Pinned to the four edges of the view it covers.
        for (const QPointer<TransparentView> &cover : std::as_const(m_maskViews))
            if (cover && cover->parent() == watched)
                cover->setGeometry(static_cast<QWidget *>(watched)->rect());
    } else if (event->type() == QEvent::ChildAdded) {
        // Stays above views added later.
        for (const QPointer<TransparentView> &cover : std::as_const(m_maskViews))
            if (cover && cover->parent() == watched) cover->raise();
    }
    return QXStatefulButton::eventFilter(watched, event);
}

QList<QXCustomRefreshButton::TransparentView *> QXCustomRefreshButton::maskViews() const {
    QList<TransparentView *> covers;
    for (const QPointer<TransparentView> &cover : m_maskViews)
        covers.append(cover.data());
    return covers;
}

QIcon QXCustomRefreshButton::shownIcon() const {
    return m_imageView->image().correctImage();
}

bool QXCustomRefreshButton::isTurning() const {
    return m_rotation->state() != QAbstractAnimation::Stopped;
}

QSize QXCustomRefreshButton::sizeHint() const {
    const QSize content = m_stackView ? m_stackView->sizeHint() : QSize();
    const QXEdgeInsets insets = contentInsets();
    return QSize(content.width() + int(insets.left + insets.right),
                 content.height() + int(insets.top + insets.bottom));
}
