// The one record of the docking workspace: the panels on screen (held weakly) and, per link
// group, the object its linked components share and the group's model.
#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <memory>

// What linked components of one group share (the security they follow).
class QXComponentSharedObject {};
// A link group's settings.
class QXGroupModel {};

class QXComponentObjectManager {
public:
    // The process's manager: made on first use from any thread (exactly one), never replaced.
    static QXComponentObjectManager &shared();

    // A plain, empty manager; the program itself uses only the shared one.
    QXComponentObjectManager() = default;
    QXComponentObjectManager(const QXComponentObjectManager &) = delete;
    QXComponentObjectManager &operator=(const QXComponentObjectManager &) = delete;

    QList<QPointer<QWidget>> appearedPanels;
    QMap<qint64, std::shared_ptr<QXComponentSharedObject>> groupObjects;
    QMap<qint64, std::shared_ptr<QXGroupModel>> groupModels;
};
