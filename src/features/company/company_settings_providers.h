#pragma once

#include "core/state/providers.h"
#include "features/company/domain/external_notification_settings.h"
#include "features/company/users/domain/utilisateur.h"

#include <QList>

#include <memory>

namespace zantiro {

class CompanyRepository;
class CompanySettingsController;
class GetCompanyUseCase;
class UpdateCompanyUseCase;
class UploadCompanyLogoUseCase;

extern const Provider<std::shared_ptr<CompanyRepository>> companyRepositoryProvider;
extern const Provider<std::shared_ptr<GetCompanyUseCase>> getCompanyUseCaseProvider;
extern const Provider<std::shared_ptr<UpdateCompanyUseCase>> updateCompanyUseCaseProvider;
extern const Provider<std::shared_ptr<UploadCompanyLogoUseCase>> uploadCompanyLogoUseCaseProvider;
// Made, and loading the company, when the settings page opens; gone when it closes.
extern const StateNotifierProvider<CompanySettingsController> companySettingsControllerProvider;

// Read again at each opening of the notification settings.
extern const FutureProvider<ExternalNotificationSettings> externalNotificationSettingsProvider;
// The users who may receive the push messages: those of the first 200 who are not blocked, in
// the server's order.
extern const FutureProvider<QList<Utilisateur>> externalNotificationUsersProvider;

} // namespace zantiro
