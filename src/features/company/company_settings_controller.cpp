#include "features/company/company_settings_controller.h"

#include "core/util/json_holds.h"
#include "features/company/data/company_model.h"
#include "features/company/domain/company_repository.h"

#include <QPointer>

namespace zantiro {

CompanySettingsController::CompanySettingsController(std::shared_ptr<GetCompanyUseCase> get,
    std::shared_ptr<UpdateCompanyUseCase> update, std::shared_ptr<UploadCompanyLogoUseCase> upload,
    UnconfirmedWrites writes)
    : StateNotifier(AsyncValue<Company>::loading())
    , m_get(std::move(get))
    , m_update(std::move(update))
    , m_writes(std::move(writes))
    , m_upload(std::move(upload))
{
}

CompanySettingsController::~CompanySettingsController() = default;

QCoro::Task<> CompanySettingsController::load()
{
    QPointer<StateNotifierBase> self = this;
    std::shared_ptr<GetCompanyUseCase> get = m_get;
    const std::uint64_t generation = ++m_loads;
    setState(AsyncValue<Company>::loading());
    try {
        QCoro::Task<Company> pending = get->call();
        const Company answer = co_await pending;
        if (self && generation == m_loads)
            setState(AsyncValue<Company>::data(answer));
    } catch (const std::exception&) {
        if (self && generation == m_loads)
            setState(AsyncValue<Company>::failure(std::current_exception()));
    }
}

namespace {

// The stored company holds all the save sent, member by member; a zone the save leaves out is
// the server's to keep.
bool holdsTyped(const Company& stored, const Company& sent)
{
    return jsonSame(CompanyModel::fromEntity(stored).toJson(), CompanyModel::fromEntity(sent).toJson(),
        { QStringLiteral("timezone") });
}

QCoro::Task<std::optional<Company>> storedAs(std::shared_ptr<GetCompanyUseCase> get, Company sent)
{
    QCoro::Task<Company> reading = get->call();
    const Company stored = co_await reading;
    if (holdsTyped(stored, sent))
        co_return stored;
    co_return std::nullopt;
}

// A logo stored lands under a new key; the company still showing the key it had before holds
// none of this upload.
QCoro::Task<std::optional<Company>> logoChanged(std::shared_ptr<GetCompanyUseCase> get, QString before)
{
    QCoro::Task<Company> reading = get->call();
    const Company stored = co_await reading;
    if (!stored.logoKey.trimmed().isEmpty() && stored.logoKey != before)
        co_return stored;
    co_return std::nullopt;
}

} // namespace

// A lost answer is settled by the company read again.
QCoro::Task<Company> CompanySettingsController::save(Company company)
{
    QPointer<StateNotifierBase> self = this;
    std::shared_ptr<UpdateCompanyUseCase> update = m_update;
    std::shared_ptr<GetCompanyUseCase> get = m_get;
    // One intent for the company's settings: a save typed while the last one is unknown settles
    // that one first under its key, then goes under a new key.
    const QString target = QStringLiteral("company/current");
    UnconfirmedWrites writes = m_writes;
    QCoro::Task<WriteResult<Company>> saving
        = setAfterEarlier<Company>(writes.take(target), [update, get, company](WriteIntent intent) {
              return writeOnce(
                  intent,
                  [update, company](IdempotencyKey key) { return update->call(company, std::move(key)); },
                  [get, company] { return storedAs(get, company); });
          });
    const WriteResult<Company> result = co_await saving;
    if (!writes.isPending(target))
        writes.forget(target);
    if (!result.isSaved() || !result.record)
        std::rethrow_exception(result.failure);
    if (self)
        setState(AsyncValue<Company>::data(*result.record));
    co_return *result.record;
}

QCoro::Task<WriteResult<Company>> CompanySettingsController::uploadLogo(
    WriteIntent intent, PickedFile file, QString before)
{
    QPointer<StateNotifierBase> self = this;
    std::shared_ptr<UploadCompanyLogoUseCase> upload = m_upload;
    std::shared_ptr<GetCompanyUseCase> get = m_get;
    QCoro::Task<WriteResult<Company>> sending = writeOnce(
        std::move(intent), [upload, file](IdempotencyKey key) { return upload->call(file, std::move(key)); },
        [get, before] { return logoChanged(get, before); });
    WriteResult<Company> result = co_await sending;
    // The earlier upload, settled in place of this one, is the company's logo too.
    if (self && (result.isSaved() || result.earlierIsSaved()) && result.record)
        setState(AsyncValue<Company>::data(*result.record));
    co_return result;
}

} // namespace zantiro
