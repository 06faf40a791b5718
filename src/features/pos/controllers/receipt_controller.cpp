/*
 * Loads, caches and saves the receipt configuration of a company and store. loadConfig answers
 * from the single cached entry while it is fresh and otherwise fetches; its result, like those of
 * updateConfig and warmup, goes into the cache through keep. whileLoading shows the loading state
 * around loads and updates, while warmup and snapshotSale run without it.
 */
#include "features/pos/public/receipt_controller.h"

#include "core/network/set_once.h"
#include "core/platform/clock.h"
#include "features/pos/domain/usecases/receipt_use_case.h"
#include "features/pos/public/pos_prefs.h"

namespace zantiro {

ReceiptController::ReceiptController(
    std::shared_ptr<ReceiptUseCase> useCase, Preferences& preferences, Clock& clock)
    : StateNotifier<ReceiptState>(ReceiptState {})
    , m_useCase(std::move(useCase))
    , m_preferences(preferences)
    , m_clock(clock)
{
}

qint64 ReceiptController::storedCompanyId() const
{
    return PosPrefs::getCompanyId(m_preferences).value_or(kDefaultCompanyId);
}

std::optional<qint64> ReceiptController::storedStoreId() const { return PosPrefs::getStoreId(m_preferences); }

bool ReceiptController::isScopeMissing() const { return !PosPrefs::getCompanyId(m_preferences).has_value(); }

// Both company and store must match: an entry kept without a store does not answer for store 5.
// The pointer leads into m_cache and holds only until the next keep, so callers copy from it at
// once.
const TicketConfig* ReceiptController::fresh(qint64 companyId, const std::optional<qint64>& storeId) const
{
    if (!m_cache || m_cache->companyId != companyId || m_cache->storeId != storeId)
        return nullptr;
    const qint64 age = m_cache->storedAt.secsTo(m_clock.now());
    // A clock set back counts as stale rather than keeping the cache for as long.
    return age >= 0 && age < kCacheLifetime.count() ? &m_cache->config : nullptr;
}

void ReceiptController::keep(
    const TicketConfig& config, qint64 companyId, const std::optional<qint64>& storeId)
{
    // There is one entry, so keeping another store's configuration drops the one before, and going
    // back to that store fetches again.
    m_cache = Cached { config, m_clock.now(), companyId, storeId };
}

// Counts overlapping operations, so the loading state starts with the first and ends with the
// last. If a save starts during a load, m_running goes from 1 to 2, and whichever ends first
// leaves it at 1 with loading still shown. Success and failure must both count down, or loading
// would never end.
QCoro::Task<TicketConfig> ReceiptController::whileLoading(QCoro::Task<TicketConfig> operation)
{
    if (m_running++ == 0)
        setState({ .loading = true });
    std::optional<TicketConfig> result;
    try {
        result = co_await operation;
    } catch (...) {
        if (--m_running == 0)
            setState({ .loading = false });
        throw;
    }
    if (--m_running == 0)
        setState({ .loading = false });
    // Reached only when the await succeeded, so the result holds a value.
    co_return *result;
}

QCoro::Task<TicketConfig> ReceiptController::loadConfig(
    std::optional<qint64> companyId, std::optional<qint64> storeId)
{
    const qint64 company = companyId.value_or(storedCompanyId());
    // No store id means the stored store here, whereas updateConfig takes a missing one as it is.
    const std::optional<qint64> store = storeId ? storeId : storedStoreId();
    if (const TicketConfig* cached = fresh(company, store))
        co_return *cached;
    QCoro::Task<TicketConfig> fetch = m_useCase->fetchConfig(company, store);
    const TicketConfig config = co_await whileLoading(std::move(fetch));
    // A failed fetch throws before this line and leaves the earlier entry in place.
    keep(config, company, store);
    co_return config;
}

namespace {

// Reads the configuration back and returns it only if it equals the one sent. The parameters are
// taken by value so that the coroutine owns them across the await, even if the lambda that started
// it is gone.
QCoro::Task<std::optional<TicketConfig>> configHeld(std::shared_ptr<ReceiptUseCase> useCase, qint64 companyId,
    TicketConfig sent, std::optional<qint64> storeId)
{
    QCoro::Task<TicketConfig> reading = useCase->fetchConfig(companyId, storeId);
    TicketConfig held = co_await reading;
    co_return held == sent ? std::optional<TicketConfig>(std::move(held)) : std::nullopt;
}

} // namespace

QCoro::Task<TicketConfig> ReceiptController::updateConfig(
    qint64 companyId, TicketConfig config, std::optional<qint64> storeId)
{
    // A whole config set: after a lost answer the server's, read again past the cache, says
    // whether it was saved.
    const std::shared_ptr<ReceiptUseCase> useCase = m_useCase;
    // Both lambdas copy the use case and the values instead of capturing the controller, so they
    // can run later without relying on it or on this call's parameters.
    QCoro::Task<TicketConfig> update = setOnce(
        [useCase, companyId, config, storeId] { return useCase->updateConfig(companyId, config, storeId); },
        [useCase, companyId, config, storeId] { return configHeld(useCase, companyId, config, storeId); });
    const TicketConfig stored = co_await whileLoading(std::move(update));
    // The cache takes the configuration that came back, not the one passed in.
    keep(stored, companyId, storeId);
    co_return stored;
}

QCoro::Task<TicketConfig> ReceiptController::warmup()
{
    const qint64 company = storedCompanyId();
    const std::optional<qint64> store = storedStoreId();
    // Saved before the fetch, so it happens even when the fetch fails. With no company stored,
    // this writes kDefaultCompanyId.
    PosPrefs::saveCompanyStore(m_preferences, company, store);
    // Does not ask the cache first, so each warmup fetches and renews the entry.
    QCoro::Task<TicketConfig> fetch = m_useCase->fetchConfig(company, store);
    const TicketConfig config = co_await fetch;
    keep(config, company, store);
    co_return config;
}

QCoro::Task<> ReceiptController::snapshotSale(qint64 saleId)
{
    QCoro::Task<> snapshot = m_useCase->snapshotSale(storedCompanyId(), saleId, storedStoreId());
    co_await snapshot;
}

} // namespace zantiro
