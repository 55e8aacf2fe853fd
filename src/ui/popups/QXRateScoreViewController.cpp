#include "ui/popups/QXRateScoreViewController.h"

#include "core/persistence/QXMultTarget.h"
#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXImages.h"
#include "ui/popups/QXPopUpHUDWindowManager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

QXRateScoreViewController::QXRateScoreViewController(QObject *parent)
    : QXViewController(parent) {}

void QXRateScoreViewController::loadView() {
    auto *view = new QWidget;
    view->setFixedWidth(popoverWidth);
    auto *grid = new QGridLayout(view);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);

    auto *question =
        new QLabel(localizedString(QStringLiteral("desktop_comm_common_0_10_recommend"),
                                   {{QStringLiteral("appname"), QXMultTarget::displayLocalizedAppName()}},
                                   "在0-10的评分中，你有多大可能向朋友推荐{appname}？"),
                   view);
    question->setWordWrap(true);
    QFont font = question->font();
    font.setPointSizeF(14);
    question->setFont(font);
    // Wrapped text: the question keeps the height of its lines beside the close button.
    const int questionWidth = popoverWidth - 2 * 12 - 12 - 20;
    question->setFixedWidth(questionWidth);
    question->setMinimumHeight(question->heightForWidth(questionWidth));
    grid->addWidget(question, 0, 0, 1, 2);

    auto *close = new QToolButton(view);
    close->setIcon(QIcon(QPixmap::fromImage(QXImages::closeNormalImage())));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QXRateScoreViewController::closePopover);
    m_closeButton = close;
    grid->addWidget(close, 0, 2, Qt::AlignRight | Qt::AlignTop);

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    for (int score = 0; score <= 10; ++score) {
        auto *button = new QToolButton(view);
        button->setText(QString::number(score));
        button->setFixedSize(scoreButtonSide, scoreButtonSide);
        connect(button, &QToolButton::clicked, this, [this, score] { selectScore(score); });
        row->addWidget(button);
        m_scoreButtons.append(button);
    }
    grid->addLayout(row, 1, 0, 1, 3);
    grid->addWidget(
        new QLabel(localizedString(QStringLiteral("desktop_comm_common_do_not_recommend"), "不推荐"), view),
        2, 0, Qt::AlignLeft);
    grid->addWidget(
        new QLabel(localizedString(QStringLiteral("desktop_comm_common_highly_recommend"), "十分推荐"), view),
        2, 1, 1, 2, Qt::AlignRight);
    setView(view);
}

void QXRateScoreViewController::selectScore(int score) {
    QXPopUpHUDWindowManager::showRateWindowWithScore(score, false, [] {});
}

void QXRateScoreViewController::closePopover() {
    QXPopUpHUDWindowManager::closeRatePopover()();
}
