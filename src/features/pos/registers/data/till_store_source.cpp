/*
 * Finds this till's store in the local preferences first, and asks the server only when they give
 * none.
 */
#include "features/pos/registers/data/till_store_source.h"

#include "features/cash/public/me_context_remote_datasource.h"
#include "features/pos/public/pos_prefs.h"

namespace zantiro {

TillStoreSource::TillStoreSource(Preferences& preferences, DioClient& client)
    : m_preferences(preferences)
    , m_client(client)
{
}

QCoro::Task<std::optional<qint64>> TillStoreSource::storeId() const
{
    // A stored id below 1, such as 0, counts as absent and leads to the server request.
    if (const std::optional<qint64> paired = PosPrefs::getStoreId(m_preferences); paired && *paired >= 1)
        co_return paired;
    MeContextRemoteDatasource context(m_client);
    QCoro::Task<MeContextModel> reading = context.fetchContext();
    const MeContextModel here = co_await reading;
    co_return here.storeId >= 1 ? std::optional<qint64>(here.storeId) : std::nullopt;
}

} // namespace zantiro
