#pragma once

#include "core/network/write_once.h"
#include "core/state/providers.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <any>
#include <memory>
#include <optional>
#include <utility>

namespace zantiro {

// The signed-in user's writes whose outcome is unknown, each under its target: one form's
// creation ("clients/quick-create"), one record's change or status, one instalment's payment. An
// intent lives here, not in the page or the dialog that sent it: the page left or the dialog
// closed and opened again finds the target's intent with what it first sent, shows it, and the
// next press goes under its key, so a lost answer never turns into a second record.
//
// A target keeps its intent while its outcome is unknown, whatever is asked in it now: the key is
// bound to the request it first went with, so writeOnce settles that request before what changed
// since, and says `earlier`. A target whose outcome is known starts a new intent. Copies share the
// targets (unconfirmedWritesProvider); everything ends with the user's session.
class UnconfirmedWrites {
public:
    UnconfirmedWrites()
        : m_targets(std::make_shared<QHash<QString, Target>>())
    {
    }

    // The target's intent: the one left unknown, else a new one (and what it sent forgotten).
    WriteIntent take(const QString& target)
    {
        Target& held = (*m_targets)[target];
        if (!held.intent.isPending()) {
            held.intent.renew();
            held.first.reset();
        }
        return held.intent;
    }

    // The target's last attempt is unknown: its retry goes under the same key.
    bool isPending(const QString& target) const
    {
        const auto it = m_targets->constFind(target);
        return it != m_targets->cend() && it->intent.isPending();
    }

    // The targets under `prefix` ("payroll/") whose outcome is unknown, in their names' order.
    QStringList targetsUnder(const QString& prefix) const
    {
        QStringList held;
        for (auto it = m_targets->cbegin(); it != m_targets->cend(); ++it)
            if (it.key().startsWith(prefix) && it->intent.isPending())
                held.append(it.key());
        held.sort();
        return held;
    }

    // What the target's unconfirmed write first sent, as its page kept it; none once it settled.
    template <class Request> std::optional<Request> first(const QString& target) const
    {
        const auto it = m_targets->constFind(target);
        if (it == m_targets->cend() || !it->intent.isPending())
            return std::nullopt;
        if (const Request* kept = std::any_cast<Request>(&it->first))
            return *kept;
        return std::nullopt;
    }

    // Kept with the target's intent until it settles; the first request kept stays.
    template <class Request> void keep(const QString& target, Request request)
    {
        Target& held = (*m_targets)[target];
        if (!held.first.has_value())
            held.first = std::move(request);
    }

    // The earlier request was refused and this one went in its place under the target's intent:
    // it is the one the key is bound to now.
    template <class Request> void replace(const QString& target, Request request)
    {
        (*m_targets)[target].first = std::move(request);
    }

    // The target's outcome is known: its next write is a new intent.
    void forget(const QString& target) { m_targets->remove(target); }

private:
    struct Target {
        WriteIntent intent;
        std::any first;
    };
    std::shared_ptr<QHash<QString, Target>> m_targets;
};

// The user's one holder; ended at logout.
extern const Provider<UnconfirmedWrites> unconfirmedWritesProvider;

// A write of `target` whose change, once the target's earlier request was settled saved in its
// place, goes after it as a write of its own under a new key: a state set again, a record's
// update. `write(intent)` runs one writeOnce under that intent.
template <class T, class Write>
QCoro::Task<WriteResult<T>> writeAfterEarlier(UnconfirmedWrites writes, QString target, Write write)
{
    QCoro::Task<WriteResult<T>> first = write(writes.take(target));
    WriteResult<T> result = co_await first;
    if (!result.earlierIsSaved())
        co_return result;
    QCoro::Task<WriteResult<T>> now = write(writes.take(target));
    co_return co_await now;
}

} // namespace zantiro
