// What the sidebar's lists ask of their owner: a row was chosen, and which security is shown.
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QObject;
class QXSecurity;

class QXWatchListDelegate {
public:
    virtual ~QXWatchListDelegate() = default;
    // `list` is the sending list's controller (a QXWatchListViewController for the watchlist).
    virtual void watchListViewController(QObject *list, const std::shared_ptr<QXSecurity> &security) = 0;
    // The unique symbol of the security shown, marked in the lists; none when unknown.
    virtual std::optional<QString> latestRelateSymbol() const { return std::nullopt; }
};
