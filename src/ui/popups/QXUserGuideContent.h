// The card a user guide shows for one step: a bold title, an optional body, a close cross at the
// top right, the step counter "(2/4)" and the buttons along the bottom (Next, or on the last step
// the confirm button, after Repeat for the guides that can repeat). A white card with fixed dark
// texts in every theme, 348 wide: 12 + title 290 + 22 + cross 12 + 12; body and button row 324
// wide, a 22-high button row, 12 between rows and at the edges.
//
// Every button closes the card, tells the manager (QXUserGuides::shared()) and, when the guide has
// a module name, records the choice. A card that goes away without a button asks the manager to
// complete a guide the user has already acted on.
#pragma once

#include "ui/controls/QXStatefulButton.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/popups/QXUserGuides.h"
#include "ui/views/QXViewController.h"

#include <QLabel>
#include <QPointer>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// The card's rules, without widgets.
struct QXUserGuideContentRules {
    static constexpr int width = 348;
    static constexpr int titleWidth = 290;
    static constexpr int margin = 12;
    static constexpr int closeGap = 22;
    static constexpr int closeSize = 12;
    static constexpr int rowHeight = 22;
    static constexpr int buttonWidth = 72;
    static constexpr int buttonHeight = 20;
    static constexpr unsigned textColor = 0x333333;
    static constexpr unsigned counterColor = 0xA6A9B6;

    enum class Button { next, repeat, complete };

    // "(n/m)" counting from 1; none for a one-step guide.
    static std::optional<QString> counterText(int currentStep, int stepCount);
    // The trailing buttons from left to right.
    static std::vector<Button> buttons(QXUserGuides::GuideID id, int currentStep, int stepCount);
    // The analytics name of a button's choice ("PC步骤指引气泡-…").
    static QString trackingName(Button button);
    static QString closeTrackingName();
};

class QXUserGuideContent : public QXViewController {
    Q_OBJECT
public:
    QXUserGuideContent(QXUserGuides::GuideID guideID, const QXUserGuides::Step &stepContent, int currentStep,
                       int stepCount, std::optional<QString> moduleName, const QString &confirmTitle,
                       QObject *parent = nullptr);
    ~QXUserGuideContent() override;

    const QXUserGuides::Step &stepContent() const { return m_stepContent; }
    int currentStep() const { return m_currentStep; }
    int stepCount() const { return m_stepCount; }
    QXUserGuides::GuideID guideID() const { return m_guideID; }
    bool handled() const { return m_handled; }
    const std::optional<QString> &moduleName() const { return m_moduleName; }
    QXStatefulButton *completeButton() const { return m_completeButton; }

    // Presses the confirm button when this card shows step `index`.
    void performComplete(int index);

    void closeAction();
    void nextStepAction();
    void repeatAction();
    void completeAction();

    // For tests and the contact sheet.
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *bodyLabel() const { return m_bodyLabel; }
    QLabel *counterLabel() const { return m_counterLabel; }
    QXStatefulButton *nextButton() const { return m_nextButton; }
    QXStatefulButton *repeatButton() const { return m_repeatButton; }
    QWidget *closeButton() const { return m_closeButton; }

protected:
    void loadView() override;
    void viewWillDisappear() override;

private:
    void setupViews();
    // Marks the card handled, closes its window, tells the manager and records the choice.
    void finish(const QString &trackingName, void (QXUserGuides::*operation)(QXUserGuides::GuideID));

    QXUserGuides::Step m_stepContent;
    int m_currentStep = 0;
    int m_stepCount = 0;
    QXUserGuides::GuideID m_guideID;
    bool m_handled = false;
    std::optional<QString> m_moduleName;
    QPointer<QXStatefulButton> m_completeButton;
    QPointer<QXStatefulButton> m_nextButton;
    QPointer<QXStatefulButton> m_repeatButton;
    QPointer<QWidget> m_closeButton;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_bodyLabel;
    QPointer<QLabel> m_counterLabel;
};

// The manager's default presenter: the card in a popover that stays until closed, a child window
// of the anchor's window, deleted when it closes.
class QXUserGuideCardPresenter : public QXUserGuides::Presenter {
public:
    quint64 present(QXUserGuides::GuideID id, const QXUserGuides::Step &step, int index, int count,
                    const std::optional<QString> &moduleName) override;
    bool isShown(quint64 shown) const override;
    void close(quint64 shown) override;
    void performComplete(quint64 shown, int index) override;

    // The popover of a step in the y-up sides the steps name.
    static int popoverEdge(QXRectEdge edge);
    QXPopover *popover(quint64 shown) const;

private:
    struct Shown {
        QPointer<QXPopover> popover;
        QPointer<QXUserGuideContent> content;
    };
    std::map<quint64, Shown> m_shown;
    quint64 m_last = 0;
};
