// The quote side panel's tab and module configuration. Only its creation is built so far;
// the application configuration holds the one instance.
#pragma once

class QXQuoteSideTabConfigs {
public:
    QXQuoteSideTabConfigs() = default;
};
