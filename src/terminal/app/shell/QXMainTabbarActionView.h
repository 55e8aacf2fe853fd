// The action buttons under the main tab bar's modules and their rules: the grid rows (AI
// assistant, more, customer service, messages, settings; customer service left out where its
// regional switch "i18n_pc_customer_service_V2" hides it), the more menu's items by user kind,
// the message button's red dot and the unread poll's interval. Every grid row is 30 high with
// its image button centred; buttons show their text as a tool tip only.
#pragma once

// The rules pull in the value types, which moc cannot read; it needs none of them.
#ifndef Q_MOC_RUN
#include "terminal/app/shell/QXMainTabModel.h"
#endif

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

class QXSimpleButton;

enum class QXMainTabbarAction { quarnGpt, more, service, message, setting, activity, feedback, rate, manual };

class QXMainTabbarActionRules {
public:
    static constexpr int rowHeight = 30;
    static QString unreadLoopIdentifier() { return QStringLiteral("com.iquarn.loop.UserMessagesUnmark"); }
    static QString serviceI18nKey() { return QStringLiteral("i18n_pc_customer_service_V2"); }
    static QString activityI18nKey() { return QStringLiteral("i18n_pc_activity"); }

    // The grid's rows, top to bottom.
    static QList<QXMainTabbarAction> gridRows(const QXMainTabUser &user);
    // The more menu's items in order: activity (not for social-only or institution users, nor where
    // "i18n_pc_activity" hides it), feedback, rating, and the user manual for institution users.
    static QList<QXMainTabbarAction> moreMenuItems(const QXMainTabUser &user);

    static QString toolTipKey(QXMainTabbarAction action);
    // Image accessor names (QXImages) of the normal and highlighted looks; the message button's
    // are those of its red dot state.
    static QString normalImage(QXMainTabbarAction action, bool redDot = true);
    static QString highlightedImage(QXMainTabbarAction action, bool redDot = true);
    // The dot shows for an unread count above 0.
    static bool redDotForCount(qint64 count) { return count > 0; }
    // The poll interval: the configured value when it lies within 10 … 60 seconds, else 30.
    static double unreadPollInterval(double configured);
    // Where the more menu opens, in the more button's coordinates.
    static QPoint moreMenuPoint(int senderWidth) { return {senderWidth - 17, 0}; }
};

class QXMainTabbarActionView : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(QXMainTabbarAction action, QXSimpleButton *sender)>;

    // The grid for the user; its rows are fixed from here on. The AI assistant button starts hidden.
    QXMainTabbarActionView(const QXMainTabUser &user, Handler handler, QWidget *parent = nullptr);

    const QList<QXMainTabbarAction> &rows() const { return m_rows; }
    // The button of a grid row; null for an action that has none in the grid.
    QXSimpleButton *button(QXMainTabbarAction action) const { return m_buttons.value(int(action)); }

    bool redDot() const { return m_redDot; }
    void setMessageButtonWithRedDot(bool redDot);
    void setGptButtonHidden(bool hidden);

private:
    QList<QXMainTabbarAction> m_rows;
    QHash<int, QXSimpleButton *> m_buttons;
    Handler m_handler;
    bool m_redDot = true;
};
