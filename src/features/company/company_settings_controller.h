#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"
#include "core/platform/picked_file.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/company/domain/company.h"

#include <QCoroTask>

#include <cstdint>
#include <memory>

namespace zantiro {

class GetCompanyUseCase;
class UpdateCompanyUseCase;
class UploadCompanyLogoUseCase;

// The company the settings page shows: loading, the server's record or the failure.
class CompanySettingsController final : public StateNotifier<AsyncValue<Company>> {
public:
    CompanySettingsController(std::shared_ptr<GetCompanyUseCase> get,
        std::shared_ptr<UpdateCompanyUseCase> update, std::shared_ptr<UploadCompanyLogoUseCase> upload,
        UnconfirmedWrites writes);
    ~CompanySettingsController() override;

    // Loading, then the record or the failure; never throws. Of two loads, the later one's answer
    // stands.
    QCoro::Task<> load();
    // The server's answer becomes the state. The state stays as it was while the request runs
    // and when it fails; the failure reaches the caller.
    QCoro::Task<Company> save(Company company);
    // A new logo as one user intent under its key: a lost answer is settled by the company read
    // again, whose logo is no longer the one it had before (`before`, its key). Saved or found,
    // the company becomes the state.
    QCoro::Task<WriteResult<Company>> uploadLogo(WriteIntent intent, PickedFile file, QString before);

private:
    std::shared_ptr<GetCompanyUseCase> m_get;
    std::shared_ptr<UpdateCompanyUseCase> m_update;
    UnconfirmedWrites m_writes;
    std::shared_ptr<UploadCompanyLogoUseCase> m_upload;
    std::uint64_t m_loads = 0;
};

} // namespace zantiro
