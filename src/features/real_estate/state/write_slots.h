#pragma once

#include "core/network/write_once.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <any>
#include <memory>
#include <optional>
#include <utility>

namespace zantiro {

// The writes of one place, each in its slot: one form's creation, one record's status, one
// instalment's payment. A slot keeps its intent while its outcome is unknown, whatever is asked in
// it now: the key is bound to the request it first went with, so writeOnce settles that request
// before what changed since, and says `earlier`. A slot whose outcome is known starts a new intent.
// Copies share the slots: held for the session (realEstateWriteSlotsProvider), a dialog reopened
// or a page opened again over an unconfirmed write finds it, with what it first sent, to show it.
class WriteSlots {
public:
    WriteSlots()
        : m_slots(std::make_shared<QHash<QString, Slot>>())
    {
    }

    WriteIntent take(const QString& slot)
    {
        Slot& held = (*m_slots)[slot];
        if (!held.intent.isPending()) {
            held.intent.renew();
            held.first.reset();
        }
        return held.intent;
    }

    // The slot's last attempt is unknown: its retry goes under the same key.
    bool isPending(const QString& slot) const
    {
        const auto it = m_slots->constFind(slot);
        return it != m_slots->cend() && it->intent.isPending();
    }

    // What the slot's unconfirmed write first sent, as its page kept it; none once it settled.
    template <class Request> std::optional<Request> first(const QString& slot) const
    {
        const auto it = m_slots->constFind(slot);
        if (it == m_slots->cend() || !it->intent.isPending())
            return std::nullopt;
        if (const Request* kept = std::any_cast<Request>(&it->first))
            return *kept;
        return std::nullopt;
    }

    // Kept with the slot's intent until it settles; the first request kept stays.
    template <class Request> void keep(const QString& slot, Request request)
    {
        Slot& held = (*m_slots)[slot];
        if (!held.first.has_value())
            held.first = std::move(request);
    }

private:
    struct Slot {
        WriteIntent intent;
        std::any first;
    };
    std::shared_ptr<QHash<QString, Slot>> m_slots;
};

// A write of `slot` whose change, once the slot's earlier request was settled saved in its place,
// goes after it as a write of its own under a new key: a state set again, a record's update.
// `write(intent)` runs one writeOnce under that intent.
template <class T, class Write>
QCoro::Task<WriteResult<T>> writeAfterEarlier(WriteSlots writes, QString slot, Write write)
{
    QCoro::Task<WriteResult<T>> first = write(writes.take(slot));
    WriteResult<T> result = co_await first;
    if (!result.earlierIsSaved())
        co_return result;
    QCoro::Task<WriteResult<T>> now = write(writes.take(slot));
    co_return co_await now;
}

} // namespace zantiro
