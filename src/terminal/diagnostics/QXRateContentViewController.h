// The reasons page of the rating survey, as far as its two-part titles go: ComboLabel shows a
// 16-point title in C101 with a 12-point note in C120 eight points after it, the note centred
// vertically on the title. The page itself grows around it.
#pragma once

#include "ui/views/QXView.h"
#include "ui/views/QXViewController.h"

class QXXLabel;

class QXRateContentViewController : public QXViewController {
    Q_OBJECT
public:
    explicit QXRateContentViewController(QObject *parent = nullptr);

    class ComboLabel : public QXView {
    public:
        explicit ComboLabel(const QRect &frame = QRect(), QWidget *parent = nullptr);

        // Empty until the owner sets a text.
        QXXLabel *firstLabel() const { return m_firstLabel; }
        QXXLabel *secondLabel() const { return m_secondLabel; }

    private:
        // Made before the view's own set-up, like every label of the page.
        QXXLabel *m_firstLabel;
        QXXLabel *m_secondLabel;
    };
};
