// The updater: installs an update that was downloaded and prepared in the background, and
// relaunches the application with it.
#pragma once

#include <functional>

class QXSparkleManger {
public:
    static QXSparkleManger &shared();

    // Hands `response` true when a prepared update is being installed and the application
    // relaunched by the updater; otherwise answers false at once and the caller restarts by
    // itself. The silent background update is not part of this terminal yet, so no update is
    // ever prepared and the answer is false.
    void tryUpdateAndRelauchWithResponse(const std::function<void(bool)> &response);

    // Whether an update has been downloaded and fully prepared.
    bool hasPreparedUpdate() const { return false; }

private:
    QXSparkleManger() = default;
};
