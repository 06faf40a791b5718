#pragma once

#include "features/b2b_portal/public/b2b_session.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zantiro::b2b {

// One route of the portal: a path whose ":name" segments are parameters.
struct PortalRoute {
    QString pattern;
    // What the screen's app bar says.
    QString title;
};

struct RouteMatch {
    QString location;
    QString pattern;
    QString title;
    QHash<QString, QString> params;
};

// The portal's navigation: a stack of locations, the top one shown. Every navigation and every
// refresh passes the redirect, which sends the user where the session status allows.
class PortalRouter final : public QObject {
    Q_OBJECT

public:
    using StatusReader = std::function<B2BAuthStatus()>;

    // The router starts at "/", redirected at once.
    explicit PortalRouter(StatusReader status, QObject* parent = nullptr);

    static const QList<PortalRoute>& routes();
    // None for a path that no route takes. Parameters come back decoded.
    static std::optional<RouteMatch> match(const QString& location);
    // The location of one record under a path ("/invoices", id): the id as one encoded segment,
    // so an id holding "/", "?" or "#" still names its own screen.
    static QString recordLocation(const QString& path, const QString& id);
    // Where the status sends a location; the location itself when it stays.
    static QString redirect(B2BAuthStatus status, const QString& location);

    QString location() const { return m_stack.last(); }
    RouteMatch current() const;
    const QStringList& stack() const { return m_stack; }
    bool canPop() const { return m_stack.size() > 1; }

    // Each returns false, changing nothing, for a location that no route takes.
    bool push(const QString& location);
    bool replace(const QString& location);
    // The location alone on the stack.
    bool go(const QString& location);
    void pop();

    // The status changed: the redirect runs again on the current location.
    void refresh();

signals:
    void locationChanged();

private:
    std::optional<QString> resolve(const QString& location) const;
    void setStack(QStringList stack);

    StatusReader m_status;
    QStringList m_stack;
};

} // namespace zantiro::b2b
