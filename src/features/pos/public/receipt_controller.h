#pragma once

#include "core/state/state_notifier.h"
#include "features/pos/public/ticket_config.h"

#include <QCoroTask>
#include <QDateTime>

#include <chrono>
#include <memory>
#include <optional>

namespace zantiro {

class Clock;
class Preferences;
class ReceiptUseCase;

struct ReceiptState {
    bool loading = false; // while a loadConfig or an updateConfig runs

    friend bool operator==(const ReceiptState&, const ReceiptState&) = default;
};

// The receipt configuration to print with, kept for two minutes so consecutive sales do not ask
// the server each time. The cache holds one scope (company and store): another scope asks again.
// The scope not given is the till's, from the preferences (company 1 when none is stored).
class ReceiptController : public StateNotifier<ReceiptState> {
public:
    static constexpr std::chrono::seconds kCacheLifetime { 120 };
    static constexpr qint64 kDefaultCompanyId = 1;

    ReceiptController(std::shared_ptr<ReceiptUseCase> useCase, Preferences& preferences, Clock& clock);

    // A failure reaches the caller and leaves the cache as it was.
    QCoro::Task<TicketConfig> loadConfig(
        std::optional<qint64> companyId = std::nullopt, std::optional<qint64> storeId = std::nullopt);
    // Stores the configuration on the server and caches the server's answer for that scope.
    QCoro::Task<TicketConfig> updateConfig(
        qint64 companyId, TicketConfig config, std::optional<qint64> storeId = std::nullopt);
    void invalidateCache() { m_cache.reset(); }
    // Writes the stored scope back (company 1 when none), then fetches and caches its configuration.
    QCoro::Task<TicketConfig> warmup();
    bool isScopeMissing() const;
    // Asks the server to keep the printed form of a sale, for the stored scope.
    QCoro::Task<> snapshotSale(qint64 saleId);

private:
    struct Cached {
        TicketConfig config;
        QDateTime storedAt;
        qint64 companyId = 0;
        std::optional<qint64> storeId;
    };

    qint64 storedCompanyId() const;
    std::optional<qint64> storedStoreId() const;
    const TicketConfig* fresh(qint64 companyId, const std::optional<qint64>& storeId) const;
    void keep(const TicketConfig& config, qint64 companyId, const std::optional<qint64>& storeId);
    QCoro::Task<TicketConfig> whileLoading(QCoro::Task<TicketConfig> operation);

    std::shared_ptr<ReceiptUseCase> m_useCase;
    Preferences& m_preferences;
    Clock& m_clock;
    std::optional<Cached> m_cache;
    int m_running = 0; // overlapping operations: loading stays on until the last one ends
};

} // namespace zantiro
