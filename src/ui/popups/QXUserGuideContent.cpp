#include "ui/popups/QXUserGuideContent.h"

#include "core/utilities/QXLanguageUtil.h"
#include "diagnostics/analytics/QXTracking.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/APPThemeData.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/controls/QXSimpleButton.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/popups/QXPopoverView.h"
#include "ui/views/QXView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *userGuideLabel(const QString &text, int pixelSize, QFont::Weight weight, unsigned rgb, bool wraps,
                       QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont font = QXDigitFontWithWeight(pixelSize, weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, app_colorWithHex(rgb));
    label->setPalette(palette);
    label->setWordWrap(wraps);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    APPAppearanceManager::sharedManager().setChameleonDisabled(label, true);
    return label;
}

void userGuideSizeButton(QXStatefulButton *button) {
    button->setFont(QXDigitFontWithWeight(12, QFont::Normal));
    button->setFixedSize(QXUserGuideContentRules::buttonWidth, QXUserGuideContentRules::buttonHeight);
}

} // namespace

// ---- rules ------------------------------------------------------------------------------------

std::optional<QString> QXUserGuideContentRules::counterText(int currentStep, int stepCount) {
    if (stepCount == 1) return std::nullopt;
    return QStringLiteral("(%1/%2)").arg(currentStep + 1).arg(stepCount);
}

std::vector<QXUserGuideContentRules::Button>
QXUserGuideContentRules::buttons(QXUserGuides::GuideID id, int currentStep, int stepCount) {
    if (currentStep + 1 != stepCount) return {Button::next};
    if (QXUserGuides::canRepeat(id).value_or(false)) return {Button::repeat, Button::complete};
    return {Button::complete};
}

QString QXUserGuideContentRules::trackingName(Button button) {
    switch (button) {
    case Button::next:
        return QStringLiteral("PC步骤指引气泡-下一步");
    case Button::repeat:
        return QStringLiteral("PC步骤指引气泡-再来一次");
    case Button::complete:
        return QStringLiteral("PC步骤指引气泡-完成");
    }
    return {};
}

QString QXUserGuideContentRules::closeTrackingName() {
    return QStringLiteral("PC步骤指引气泡-关闭");
}

// ---- the card ---------------------------------------------------------------------------------

QXUserGuideContent::QXUserGuideContent(QXUserGuides::GuideID guideID, const QXUserGuides::Step &stepContent,
                                       int currentStep, int stepCount, std::optional<QString> moduleName,
                                       const QString &confirmTitle, QObject *parent)
    : QXViewController(parent)
    , m_stepContent(stepContent)
    , m_currentStep(currentStep)
    , m_stepCount(stepCount)
    , m_guideID(guideID)
    , m_moduleName(std::move(moduleName)) {
    m_completeButton = QXStatefulButton::initWithPositiveButtonWithTitle(
        confirmTitle, this, [this](QXStatefulButton *) { completeAction(); });
    setupViews();
}

QXUserGuideContent::~QXUserGuideContent() {
    // Not placed on the card unless this is the last step.
    if (m_completeButton && !m_completeButton->parent()) delete m_completeButton;
}

void QXUserGuideContent::loadView() {
    auto *root = QXView::make<QXPopoverView>();
    root->setGeometry(0, 0, 100, 100);
    APPAppearanceManager::sharedManager().setChameleonDisabled(root, true);
    root->setBackgroundColor(Qt::white);
    setView(root);
}

void QXUserGuideContent::setupViews() {
    using R = QXUserGuideContentRules;
    QWidget *root = view();

    m_titleLabel = userGuideLabel(m_stepContent.header, 14, QFont::Bold, R::textColor, true, root);
    m_titleLabel->setFixedWidth(R::titleWidth);
    m_bodyLabel = userGuideLabel(m_stepContent.content, 12, QFont::Normal, R::textColor, true, root);
    m_bodyLabel->setFixedWidth(R::width - 2 * R::margin);
    const std::optional<QString> counter = R::counterText(m_currentStep, m_stepCount);
    m_counterLabel =
        userGuideLabel(counter.value_or(QString()), 12, QFont::Medium, R::counterColor, false, root);
    m_counterLabel->setVisible(counter.has_value());

    const QImage cross = QXImages::safeImageNamed(QStringLiteral("light_close_n"));
    auto *close = new QXSimpleButton(
        QString(), QXImages::appImage(cross), QXImages::appImage(cross), this,
        [this](QXStatefulButton *) { closeAction(); }, root);
    close->setFocusPolicy(Qt::NoFocus);
    close->setFixedSize(R::closeSize, R::closeSize);
    m_closeButton = close;

    auto *row = new QWidget(root);
    row->setFixedHeight(R::rowHeight);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    rowLayout->addWidget(m_counterLabel, 0, Qt::AlignVCenter);
    rowLayout->addStretch(1);
    for (const R::Button button : R::buttons(m_guideID, m_currentStep, m_stepCount)) {
        QXStatefulButton *placed = nullptr;
        switch (button) {
        case R::Button::next:
            placed = m_nextButton = QXStatefulButton::initWithPositiveButtonWithTitle(
                localizedString(QStringLiteral("desktop_comm_common_next"), "Next"), this,
                [this](QXStatefulButton *) { nextStepAction(); }, row);
            break;
        case R::Button::repeat:
            placed = m_repeatButton = QXStatefulButton::initWithNegativeButtonWithTitle(
                localizedString(QStringLiteral("desktop_comm_common_repeat"), "Repeat"), this,
                [this](QXStatefulButton *) { repeatAction(); }, row);
            break;
        case R::Button::complete:
            placed = m_completeButton;
            placed->setParent(row);
            break;
        }
        userGuideSizeButton(placed);
        rowLayout->addWidget(placed, 0, Qt::AlignVCenter);
    }

    const bool hasBody = !m_stepContent.content.isEmpty();
    m_bodyLabel->setVisible(hasBody);

    // "H:|-12-[h(290)]-22-[x(12)]-12-|", body and row 12 from both sides, rows 12 apart; the
    // cross 12 from the top.
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(R::margin, R::margin, R::margin, R::margin);
    layout->setSpacing(R::margin);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(R::closeGap);
    top->addWidget(m_titleLabel, 0, Qt::AlignTop);
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);
    if (hasBody) layout->addWidget(m_bodyLabel);
    layout->addWidget(row);
    // 348 wide; as high as the wrapped texts need.
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(R::width)
                                                   : layout->totalSizeHint().height();
    root->setFixedSize(R::width, height);
}

void QXUserGuideContent::performComplete(int index) {
    if (m_completeButton && index == m_currentStep) m_completeButton->click();
}

void QXUserGuideContent::finish(const QString &trackingName,
                                void (QXUserGuides::*operation)(QXUserGuides::GuideID)) {
    const QXUserGuides::GuideID id = m_guideID;
    const std::optional<QString> moduleName = m_moduleName;
    m_handled = true;
    if (QWidget *root = view(); root && root->window() != root) root->window()->close();
    (QXUserGuides::shared().*operation)(id);
    if (moduleName)
        QXTracking::trackingBehaviorWithModelPrivate_parameter(QStringLiteral("公共部分"),
                                                               QStringLiteral("指引气泡"), trackingName,
                                                               {{QStringLiteral("function"), *moduleName}});
}

void QXUserGuideContent::closeAction() {
    finish(QXUserGuideContentRules::closeTrackingName(), &QXUserGuides::closeGuide);
}

void QXUserGuideContent::nextStepAction() {
    finish(QXUserGuideContentRules::trackingName(QXUserGuideContentRules::Button::next),
           &QXUserGuides::nextStep);
}

void QXUserGuideContent::repeatAction() {
    finish(QXUserGuideContentRules::trackingName(QXUserGuideContentRules::Button::repeat),
           &QXUserGuides::repeatGuide);
}

void QXUserGuideContent::completeAction() {
    finish(QXUserGuideContentRules::trackingName(QXUserGuideContentRules::Button::complete),
           &QXUserGuides::completeGuide);
}

void QXUserGuideContent::viewWillDisappear() {
    QXViewController::viewWillDisappear();
    if (!m_handled) QXUserGuides::shared().completeIfStarted(m_guideID);
}

// ---- the presenter ----------------------------------------------------------------------------

int QXUserGuideCardPresenter::popoverEdge(QXRectEdge edge) {
    switch (edge) {
    case QXRectEdge::minX:
        return QXPopoverEdgeLeft;
    case QXRectEdge::maxX:
        return QXPopoverEdgeRight;
    case QXRectEdge::maxY:
        return QXPopoverEdgeTop;
    case QXRectEdge::minY:
        break;
    }
    return QXPopoverEdgeBottom;
}

quint64 QXUserGuideCardPresenter::present(QXUserGuides::GuideID id, const QXUserGuides::Step &step, int index,
                                          int count, const std::optional<QString> &moduleName) {
    QWidget *anchor = step.view;
    if (!anchor) return 0;
    for (auto it = m_shown.begin(); it != m_shown.end();)
        it = it->second.popover ? std::next(it) : m_shown.erase(it);
    auto *content = new QXUserGuideContent(id, step, index, count, moduleName, step.confirmTitle);
    // Stays until the program closes it; goes with the anchor's window.
    auto *popover = new QXPopover(0, anchor->window());
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContentViewController(content);
    popover->showRelativeToRect(step.rect.value_or(anchor->rect()), anchor, popoverEdge(step.preferredEdge));
    m_shown[++m_last] = {popover, content};
    return m_last;
}

QXPopover *QXUserGuideCardPresenter::popover(quint64 shown) const {
    const auto it = m_shown.find(shown);
    return it == m_shown.end() ? nullptr : it->second.popover.data();
}

bool QXUserGuideCardPresenter::isShown(quint64 shown) const {
    QXPopover *shownPopover = popover(shown);
    return shownPopover && shownPopover->isVisible();
}

void QXUserGuideCardPresenter::close(quint64 shown) {
    if (QXPopover *shownPopover = popover(shown)) shownPopover->close();
}

void QXUserGuideCardPresenter::performComplete(quint64 shown, int index) {
    const auto it = m_shown.find(shown);
    if (it != m_shown.end() && it->second.content) it->second.content->performComplete(index);
}
