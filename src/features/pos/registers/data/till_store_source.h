#pragma once

#include <QCoroTask>
#include <QtGlobal>

#include <optional>

namespace zantiro {

class DioClient;
class Preferences;

// The store this till works in: the one it was paired or set up with ("pos.store_id"), else the
// one the server's till context gives for this device. None when neither names a store.
class TillStoreSource {
public:
    TillStoreSource(Preferences& preferences, DioClient& client);

    // A failing read of the preferences or of the context reaches the caller.
    QCoro::Task<std::optional<qint64>> storeId() const;

private:
    Preferences& m_preferences;
    DioClient& m_client;
};

} // namespace zantiro
