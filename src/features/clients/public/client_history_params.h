#pragma once

#include <QHashFunctions>
#include <QString>

namespace zantiro {

// The key of one client-file result: a customer, a page of its sales documents (from 0) and the
// payment filter ("ALL", "PAID", "UNPAID", "PARTIAL_PAID", "CANCELED"). Every page holds 10
// documents, so the size is no part of the key.
struct ClientHistoryParams {
    static constexpr int size = 10;

    qint64 clientId = 0;
    int page = 0;
    QString paymentFilter = QStringLiteral("ALL");

    bool operator==(const ClientHistoryParams& other) const
    {
        return clientId == other.clientId && page == other.page && paymentFilter == other.paymentFilter;
    }
};

inline size_t qHash(const ClientHistoryParams& key, size_t seed = 0)
{
    return qHashMulti(seed, key.clientId, key.page, ClientHistoryParams::size, key.paymentFilter);
}

} // namespace zantiro
