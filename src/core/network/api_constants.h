#pragma once

#include <QString>

namespace zantiro {

// Where the REST server is and under which paths its resource families live.
// Every getter is the base URL followed by its path, exactly: no separator is added.
class ApiConstants {
public:
    static constexpr const char* kEnvAsset = ":/assets/env/.env.prod";
    static constexpr const char* kBaseUrlKey = "API_BASE_URL";

    // Reads the packaged configuration asset. An unreadable asset counts as one without the key.
    // The process environment's API_BASE_URL, when set, wins over the asset (developer setting).
    static void loadEnv(const QString& assetPath = QString::fromLatin1(kEnvAsset));
    // Parses name=value lines; the last line of a name wins.
    static void loadEnvText(const QString& text);
    // Forgets the loaded configuration (tests).
    static void resetEnv();

    // A value of the configuration asset other than the base URL; the fallback when the key is
    // missing or blank.
    static QString setting(const char* key, const QString& fallback);

    static QString defaultBaseUrl();
    static QString baseUrl();

    // The spine's paths, and those of features not built yet: a feature's own paths live in its
    // data layer (features/<feature>/data/*_endpoints.h).
    static QString notificationsUrl();
    static QString attachmentsUrl();
    static QString quotationsUrl();
    static QString stockExitOrdersUrl();
    static QString suppliersUrl();
    static QString ordersUrl();
    static QString receiptOrdersUrl();
    static QString historicalRegularizationUrl(qint64 receiptOrderId);
    static QString historicalRegularizationEligibilityUrl(qint64 receiptOrderId);
    static QString supplierPaymentsUrl();
    static QString purchasePaymentRemindersUrl();
    static QString purchaseControlSummaryUrl();
    static QString purchaseControlSearchUrl();
    static QString withholdingTaxTypesUrl();
    static QString companyCurrentUrl();
    static QString companyCurrentLogoUrl();
    static QString companyFiscalSettingsUrl();
    static QString inventoryUrl();
    static QString productBomsUrl();
    static QString manufacturingOrdersUrl();
    static QString referenceCatalogAdminUrl();
    static QString employeesUrl();
    static QString contractsUrl();
    static QString payrollRunsUrl();
    static QString realEstateProjectsUrl();
    static QString realEstateProjectPhasesUrl(qint64 projectId);
    static QString realEstateBudgetLinesUrl(qint64 projectId);
    static QString realEstateUnitsUrl();
    static QString realEstateContractsUrl();
    static QString realEstatePaymentSchedulesUrl();
    static QString realEstateReservationsUrl();
    static QString realEstateProspectsUrl();
    static QString realEstateServiceExpensesUrl();
    static QString realEstateStockAllocationsUrl();
};

} // namespace zantiro
