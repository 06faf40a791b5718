#pragma once

#include "features/company/domain/external_notification_settings.h"
#include "features/company/public/profitability_settings.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// The company-wide settings stored as small records of their own. Failures are ApiError; an
// answer of another shape fails as a type error.
namespace SettingsRequests {

// {"profitabilityCostBasis": name}; the answer is not read.
QCoro::Task<> saveProfitability(DioClient& client, ProfitabilityCostBasis basis);

QCoro::Task<ExternalNotificationSettings> fetchExternalNotifications(DioClient& client);
// The answer is not read.
QCoro::Task<> saveExternalNotifications(DioClient& client, ExternalNotificationSettings settings);

} // namespace SettingsRequests

} // namespace zantiro
