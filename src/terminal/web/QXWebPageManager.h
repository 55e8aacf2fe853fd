// The addresses of the terminal's web pages that the server hands out at run time. For now only
// the AI assistant's page, which the main view stores from the assistant's configuration (empty
// until then). Main thread.
#pragma once

#include <QString>

class QXWebPageManager {
public:
    static QXWebPageManager &shared();

    QString quarnGptURL() const { return m_quarnGptURL; }
    void setQuarnGptURL(const QString &url) { m_quarnGptURL = url; }

private:
    QString m_quarnGptURL;
};
