#include "ui/controls/QXStepperControl.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/controls/QXXLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include <memory>

namespace {

using StepAction = QXStepperControl::Action;

// Restores the interface language a test switched.
class StepperLanguage {
public:
    explicit StepperLanguage(QXLanguageType type) { QXLanguageUtil::resetAPPLanguageTypeForTesting(type); }
    ~StepperLanguage() { QXLanguageUtil::resetAPPLanguageTypeForTesting(m_saved); }

private:
    QXLanguageType m_saved = QXLanguageUtil::currentAPPLanguageType();
};

void stepperMouse(QWidget *w, QEvent::Type type) {
    QMouseEvent event(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void stepperClick(QWidget *w) {
    stepperMouse(w, QEvent::MouseButtonPress);
    stepperMouse(w, QEvent::MouseButtonRelease);
}

TEST(QXStepperLayout, GrantsSuffixThenValueThenPrefixBesideTheButtons) {
    struct Case {
        const char *name;
        qreal width;
        bool hiddenByPolicy;
        Qt::Alignment alignment;
        bool english;
        qreal emptyLabel;
        qreal pw, vw, sw;
        bool hiddenByWidth, buttonsHidden;
        qreal reserved;
        QRectF prefix, value, suffix; // y 4, height 16 throughout
    } cases[] = {
        // 100 wide: 40 kept for the buttons, 60 for 65 points of text; the prefix gives way.
        {"100 zh",
         100,
         false,
         Qt::AlignLeft,
         false,
         0,
         20,
         30,
         15,
         false,
         false,
         40,
         {0, 4, 15, 16},
         {11, 4, 30, 16},
         {41, 4, 15, 16}},
        {"100 en",
         100,
         false,
         Qt::AlignLeft,
         true,
         0,
         20,
         30,
         15,
         false,
         false,
         40,
         {0, 4, 15, 16},
         {15, 4, 30, 16},
         {45, 4, 15, 16}},
        // Too narrow for the buttons the owner wants: no buttons and no text at all.
        {"39 zh",
         39,
         false,
         Qt::AlignLeft,
         false,
         0,
         20,
         30,
         15,
         true,
         true,
         0,
         {0, 4, 0, 16},
         {-4, 4, 0, 16},
         {-4, 4, 0, 16}},
        {"39 en",
         39,
         false,
         Qt::AlignLeft,
         true,
         0,
         20,
         30,
         15,
         true,
         true,
         0,
         {0, 4, 0, 16},
         {0, 4, 0, 16},
         {0, 4, 0, 16}},
        // Hidden by the owner: the whole width is text, and width never hides them.
        {"39 policy",
         39,
         true,
         Qt::AlignLeft,
         true,
         0,
         20,
         30,
         15,
         false,
         true,
         0,
         {0, 4, 0, 16},
         {0, 4, 24, 16},
         {24, 4, 15, 16}},
        // The rest goes before the block (right) or half before it (centre).
        {"right",
         100,
         false,
         Qt::AlignRight,
         true,
         0,
         10,
         20,
         10,
         false,
         false,
         40,
         {20, 4, 10, 16},
         {30, 4, 20, 16},
         {50, 4, 10, 16}},
        {"centre",
         100,
         false,
         Qt::AlignHCenter,
         true,
         0,
         10,
         20,
         10,
         false,
         false,
         40,
         {10, 4, 10, 16},
         {20, 4, 20, 16},
         {40, 4, 10, 16}},
        // An empty label of 4 points takes 2 off the spacing kept after the buttons.
        {"empty label",
         100,
         false,
         Qt::AlignRight,
         true,
         4,
         0,
         10,
         0,
         false,
         false,
         38,
         {52, 4, 0, 16},
         {52, 4, 10, 16},
         {62, 4, 0, 16}},
    };
    for (const Case &c : cases) {
        QXStepperLayoutInput in;
        in.bounds = QSizeF(c.width, 24);
        in.buttonSize = QSizeF(16, 16);
        in.spacing = 4;
        in.emptyLabelWidth = c.emptyLabel;
        in.prefixWidth = c.pw;
        in.valueWidth = c.vw;
        in.suffixWidth = c.sw;
        in.valueHeight = 16;
        in.hiddenByPolicy = c.hiddenByPolicy;
        in.alignment = c.alignment;
        in.english = c.english;
        const QXStepperLayout out = QXStepperLayout::compute(in);
        EXPECT_EQ(out.hiddenByWidth, c.hiddenByWidth) << c.name;
        EXPECT_EQ(out.buttonsHidden, c.buttonsHidden) << c.name;
        EXPECT_EQ(out.reservedWidth, c.reserved) << c.name;
        // Button frames are set whether or not the buttons show.
        EXPECT_EQ(out.plusButton, QRectF(c.width - 16, 4, 16, 16)) << c.name;
        EXPECT_EQ(out.minusButton, QRectF(c.width - 36, 4, 16, 16)) << c.name;
        EXPECT_EQ(out.prefix, c.prefix) << c.name;
        EXPECT_EQ(out.value, c.value) << c.name;
        EXPECT_EQ(out.suffix, c.suffix) << c.name;
    }
}

TEST(QXStepperControl, StepsByTickExactlyInDecimals) {
    struct Case {
        const char *value, *tick;
        StepAction action;
        const char *expected;
    } cases[] = {
        {"10.05", "0.01", StepAction::increment, "10.06"},
        {"10.05", "0.05", StepAction::decrement, "10"},
        {"0.2", "0.1", StepAction::increment, "0.3"},
        {"0.1", "0.1", StepAction::decrement, "0"},
        // Between two grid points: to the next one in the step's direction.
        {"10.03", "0.05", StepAction::increment, "10.05"},
        {"10.03", "0.05", StepAction::decrement, "10"},
        {"-0.03", "0.05", StepAction::decrement, "-0.05"},
        {"1", "0.3", StepAction::increment, "1.2"},
        {"123456789.123456789", "0.000000001", StepAction::increment, "123456789.12345679"},
        {"100", "100", StepAction::increment, "200"},
        // Nothing to step by: the value stays.
        {"10.05", "0", StepAction::increment, "10.05"},
        {"10.05", "-0.01", StepAction::increment, "10.05"},
        {"10.05", "nan", StepAction::increment, "10.05"},
    };
    for (const Case &c : cases) {
        const qx::Decimal result = QXStepperControl::steppedValue(qx::Decimal::fromString(c.value),
                                                                  qx::Decimal::fromString(c.tick), c.action);
        EXPECT_EQ(result, qx::Decimal::fromString(c.expected)) << c.value << " by " << c.tick;
    }
    EXPECT_TRUE(QXStepperControl::steppedValue(qx::Decimal::nan(), qx::Decimal::fromString("0.01"),
                                               StepAction::increment)
                    .isNaN());
}

TEST(QXStepperControl, NewStepperShowsOnlyItsValueUntilTheOwnerWantsButtons) {
    StepperLanguage language(QXLanguageTypeSimplifiedChinese);
    QWidget window;
    auto *stepper = new QXStepperControl(Qt::AlignLeft, QSize(16, 16), 4, &window);
    stepper->setGeometry(0, 0, 100, 24);
    window.show();
    EXPECT_FALSE(stepper->valueLabel()->isHidden());
    EXPECT_TRUE(stepper->prefixLabel()->isHidden());
    EXPECT_TRUE(stepper->suffixLabel()->isHidden());
    EXPECT_TRUE(stepper->minusButton()->isHidden());
    EXPECT_TRUE(stepper->plusButton()->isHidden());
    EXPECT_TRUE(stepper->isButtonsHiddenByPolicy());

    stepper->setButtonsHiddenByPolicy(false);
    EXPECT_FALSE(stepper->plusButton()->isHidden());
    EXPECT_EQ(stepper->plusButton()->geometry(), QRect(84, 4, 16, 16));
    EXPECT_EQ(stepper->minusButton()->geometry(), QRect(64, 4, 16, 16));
    EXPECT_EQ(stepper->minusButton()->focusPolicy(), Qt::NoFocus);

    // Empty pieces hide their labels; present ones show.
    stepper->setText(QStringLiteral("≈"), QString(), QStringLiteral("USD"));
    EXPECT_FALSE(stepper->prefixLabel()->isHidden());
    EXPECT_TRUE(stepper->valueLabel()->isHidden());
    EXPECT_FALSE(stepper->suffixLabel()->isHidden());
    stepper->setValue(QStringLiteral("1"));
    EXPECT_TRUE(stepper->prefixLabel()->isHidden());
    EXPECT_FALSE(stepper->valueLabel()->isHidden());
}

TEST(QXStepperControl, LaysOutAt100And39PointsInBothLanguages) {
    for (QXLanguageType type : {QXLanguageTypeEnglish, QXLanguageTypeSimplifiedChinese}) {
        StepperLanguage language(type);
        const bool english = type == QXLanguageTypeEnglish;
        QWidget window;
        auto *stepper = new QXStepperControl(Qt::AlignLeft, QSize(16, 16), 4, &window);
        stepper->setButtonsHiddenByPolicy(false);
        stepper->setText(QStringLiteral("≈"), QStringLiteral("12.5"), std::nullopt);
        stepper->setGeometry(0, 0, 100, 24);
        window.show();
        EXPECT_FALSE(stepper->plusButton()->isHidden());
        // Labels keep 2 points either side: an empty one is 4 wide, so 38 stay for the buttons.
        EXPECT_EQ(stepper->lastLayout().reservedWidth, 38);
        const QRect prefix = stepper->prefixLabel()->geometry();
        EXPECT_EQ(stepper->valueLabel()->geometry().x(), prefix.x() + prefix.width() - (english ? 0 : 4))
            << english;
        EXPECT_EQ(stepper->valueLabel()->text(), QStringLiteral("12.5"));

        stepper->resize(39, 24);
        EXPECT_TRUE(stepper->isButtonsHiddenByWidth());
        EXPECT_TRUE(stepper->plusButton()->isHidden());
        EXPECT_TRUE(stepper->minusButton()->isHidden());
        EXPECT_EQ(stepper->valueLabel()->width(), 0);

        stepper->resize(40, 24);
        EXPECT_FALSE(stepper->isButtonsHiddenByWidth());
        EXPECT_FALSE(stepper->plusButton()->isHidden());
    }
}

TEST(QXStepperControl, CutsTheValueAtItsTailOnceThePrefixIsGone) {
    StepperLanguage language(QXLanguageTypeEnglish);
    QWidget window;
    auto *stepper = new QXStepperControl(Qt::AlignLeft, QSize(16, 16), 4, &window);
    stepper->setButtonsHiddenByPolicy(false);
    stepper->setText(QStringLiteral("Limit "), QStringLiteral("123456789.123456"), QStringLiteral(" USD"));
    stepper->setGeometry(0, 0, 100, 24);
    window.show();
    EXPECT_EQ(stepper->prefixLabel()->width(), 0);
    EXPECT_TRUE(stepper->valueLabel()->text().endsWith(QChar(0x2026)))
        << stepper->valueLabel()->text().toStdString();
    EXPECT_EQ(stepper->suffixLabel()->text(), QStringLiteral(" USD"));
    EXPECT_EQ(stepper->valueText(), QStringLiteral("123456789.123456"));
}

TEST(QXStepperControl, ReportsEveryPressOfAnEnabledButton) {
    QWidget window;
    auto *stepper = new QXStepperControl(Qt::AlignLeft, QSize(16, 16), 4, &window);
    stepper->setGeometry(0, 0, 100, 24);
    stepper->setButtonsHiddenByPolicy(false);
    window.show();
    QList<StepAction> actions;
    stepper->setOnAction([&](StepAction action) { actions.append(action); });

    stepperClick(stepper->plusButton());
    stepperClick(stepper->minusButton());
    // A double click steps twice.
    stepperMouse(stepper->plusButton(), QEvent::MouseButtonPress);
    stepperMouse(stepper->plusButton(), QEvent::MouseButtonRelease);
    stepperMouse(stepper->plusButton(), QEvent::MouseButtonDblClick);
    stepperMouse(stepper->plusButton(), QEvent::MouseButtonRelease);
    EXPECT_EQ(actions, (QList<StepAction>{StepAction::increment, StepAction::decrement, StepAction::increment,
                                          StepAction::increment}));

    // Hovered, then disabled: the disabled look, and presses send nothing.
    auto *plus = stepper->plusButton();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), plus->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(plus, &enter);
    EXPECT_TRUE(plus->isHovering());
    EXPECT_EQ(plus->shownState(), QXStatefulControlState::hover);
    stepper->setStepButtonEnabled(false, QXStepperControl::Button::plus);
    EXPECT_EQ(plus->shownState(), QXStatefulControlState::disable);
    stepperClick(plus);
    EXPECT_EQ(actions.size(), 4);
    EXPECT_EQ(plus->shownState(), QXStatefulControlState::disable);

    stepper->resetHover();
    EXPECT_FALSE(plus->isHovering());
    stepper->setOnAction({});
    stepperClick(stepper->minusButton()); // no hook: nothing happens
}

TEST(QXStepperControl, EmptyToolTipsClearEveryToolTip) {
    QXStepperControl stepper(Qt::AlignLeft, QSize(16, 16), 4);
    stepper.setToolTip(QStringLiteral("own"));
    stepper.setToolTips(QStringLiteral("price"), QStringLiteral("step"));
    EXPECT_TRUE(stepper.toolTip().isEmpty());
    EXPECT_EQ(stepper.valueLabel()->toolTip(), QStringLiteral("price"));
    EXPECT_EQ(stepper.prefixLabel()->toolTip(), QStringLiteral("price"));
    EXPECT_EQ(stepper.plusButton()->toolTip(), QStringLiteral("step"));
    stepper.setToolTips(QString(), QString());
    for (QWidget *w :
         std::initializer_list<QWidget *>{stepper.valueLabel(), stepper.prefixLabel(), stepper.suffixLabel(),
                                          stepper.minusButton(), stepper.plusButton()})
        EXPECT_TRUE(w->toolTip().isEmpty());
}

} // namespace
