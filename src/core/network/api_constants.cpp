/*
 * Builds the server's URLs from one base, looked up anew at every call. Loading fills two
 * process-wide stores, the values of the configuration asset and an override from the process
 * environment; baseUrl() asks the override first, then the asset, then the built-in default. The
 * path getters add their path to that result, so a URL taken before loadEnv() or resetEnv() keeps
 * the old base.
 */
#include "core/network/api_constants.h"

#include "core/util/assets.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <optional>

namespace zantiro {

namespace {

// Values of the configuration asset, once loaded.
QHash<QString, QString>& envValues()
{
    // Local to the function, so it is built at first use, whatever the order in which other files'
    // statics are initialised.
    static QHash<QString, QString> values;
    return values;
}

std::optional<QString>& environmentOverride()
{
    // Kept apart from the asset's values: loadEnvText() replaces those and leaves the override in
    // force.
    static std::optional<QString> value;
    return value;
}

} // namespace

void ApiConstants::loadEnvText(const QString& text)
{
    QHash<QString, QString>& values = envValues();
    // Each load replaces the former one whole; names missing from the new text do not linger.
    values.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Text with CRLF line ends keeps the CR after the split on LF. Values are stored
        // untrimmed, so it would end up inside the base URL.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without an equals sign and lines that begin with one, which have no name.
        if (eq <= 0)
            continue;
        // Cuts at the first equals sign, so a value may contain others: "A=b=c" stores "b=c" under
        // "A". The name is trimmed, the value kept as written.
        values.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
}

void ApiConstants::loadEnv(const QString& assetPath)
{
    // Comes before the open, since the default path lies in the assets.
    ensureAssets();
    QFile file(assetPath);
    // On failure the values are cleared too, so those of an earlier load do not survive.
    if (file.open(QIODevice::ReadOnly))
        loadEnvText(QString::fromUtf8(file.readAll()));
    else
        envValues().clear();
    // A variable set to nothing counts as unset. The reset matters on a second load, when the
    // variable may have gone since the first.
    const QByteArray fromEnvironment = qgetenv(kBaseUrlKey);
    if (!fromEnvironment.isEmpty())
        environmentOverride() = QString::fromUtf8(fromEnvironment);
    else
        environmentOverride().reset();
}

void ApiConstants::resetEnv()
{
    envValues().clear();
    environmentOverride().reset();
}

QString ApiConstants::setting(const char* key, const QString& fallback)
{
    // Looks at the asset's values only, never at the environment override. Trimmed here because
    // loading keeps the value's spaces.
    const QString value = envValues().value(QString::fromLatin1(key)).trimmed();
    return value.isEmpty() ? fallback : value;
}

QString ApiConstants::defaultBaseUrl() { return QStringLiteral("http://localhost:8181/parameters"); }

QString ApiConstants::baseUrl()
{
    // The override is returned as it stands, without trimming.
    if (environmentOverride())
        return *environmentOverride();
    const QHash<QString, QString>& values = envValues();
    const auto it = values.constFind(QString::fromLatin1(kBaseUrlKey));
    // The key's presence decides, not its content: unlike setting(), an empty value in the asset
    // is returned and does not give way to the default.
    return it != values.constEnd() ? *it : defaultBaseUrl();
}

// Each path brings its own leading slash, so a base that ends in one would give two in a row.
QString ApiConstants::notificationsUrl() { return baseUrl() + QStringLiteral("/api/notifications"); }
QString ApiConstants::attachmentsUrl() { return baseUrl() + QStringLiteral("/api/attachments"); }
QString ApiConstants::quotationsUrl() { return baseUrl() + QStringLiteral("/api/sales/quotations"); }
QString ApiConstants::stockExitOrdersUrl() { return baseUrl() + QStringLiteral("/api/stock-exit-orders"); }
QString ApiConstants::suppliersUrl() { return baseUrl() + QStringLiteral("/api/suppliers"); }
QString ApiConstants::ordersUrl() { return baseUrl() + QStringLiteral("/api/orders"); }
QString ApiConstants::receiptOrdersUrl() { return baseUrl() + QStringLiteral("/api/receipt-orders"); }
QString ApiConstants::supplierPaymentsUrl() { return baseUrl() + QStringLiteral("/api/supplier-payments"); }
// Spelled out in full, not built on supplierPaymentsUrl(): if that path moves, this one must be
// changed with it. The same goes for companyCurrentLogoUrl() and companyCurrentUrl().
QString ApiConstants::purchasePaymentRemindersUrl()
{
    return baseUrl() + QStringLiteral("/api/supplier-payments/reminders");
}
QString ApiConstants::purchaseControlSummaryUrl()
{
    return baseUrl() + QStringLiteral("/api/data-quality/receipt-orders/anomalies/summary");
}
QString ApiConstants::purchaseControlSearchUrl()
{
    return baseUrl() + QStringLiteral("/api/data-quality/receipt-orders/anomalies/search");
}
QString ApiConstants::withholdingTaxTypesUrl()
{
    return baseUrl() + QStringLiteral("/api/purchase/withholding-tax-types");
}
QString ApiConstants::companyCurrentUrl() { return baseUrl() + QStringLiteral("/api/company/current"); }
QString ApiConstants::companyCurrentLogoUrl()
{
    return baseUrl() + QStringLiteral("/api/company/current/logo");
}
QString ApiConstants::companyFiscalSettingsUrl()
{
    return baseUrl() + QStringLiteral("/api/company-fiscal-settings");
}
QString ApiConstants::inventoryUrl() { return baseUrl() + QStringLiteral("/api/inventory"); }
QString ApiConstants::productBomsUrl() { return baseUrl() + QStringLiteral("/api/manufacturing/boms"); }
QString ApiConstants::manufacturingOrdersUrl()
{
    return baseUrl() + QStringLiteral("/api/manufacturing/orders");
}
QString ApiConstants::referenceCatalogAdminUrl()
{
    return baseUrl() + QStringLiteral("/api/admin/reference");
}
QString ApiConstants::employeesUrl() { return baseUrl() + QStringLiteral("/api/employees"); }
QString ApiConstants::contractsUrl() { return baseUrl() + QStringLiteral("/api/contracts"); }
QString ApiConstants::payrollRunsUrl() { return baseUrl() + QStringLiteral("/api/payroll-runs"); }
QString ApiConstants::realEstateProjectsUrl()
{
    return baseUrl() + QStringLiteral("/api/real-estate/projects");
}
QString ApiConstants::realEstateUnitsUrl() { return baseUrl() + QStringLiteral("/api/real-estate/units"); }
QString ApiConstants::realEstateContractsUrl()
{
    return baseUrl() + QStringLiteral("/api/real-estate/contracts");
}
QString ApiConstants::realEstatePaymentSchedulesUrl()
{
    return baseUrl() + QStringLiteral("/api/real-estate/payment-schedules");
}
QString ApiConstants::realEstateReservationsUrl()
{
    return baseUrl() + QStringLiteral("/api/real-estate/reservations");
}
QString ApiConstants::realEstateProspectsUrl()
{
    return baseUrl() + QStringLiteral("/api/real-estate/prospects");
}
QString ApiConstants::realEstateServiceExpensesUrl()
{
    return baseUrl() + QStringLiteral("/api/real-estate/service-expenses");
}
QString ApiConstants::realEstateStockAllocationsUrl()
{
    return baseUrl() + QStringLiteral("/api/real-estate/stock-allocations");
}

// The id is the last segment: 42 gives a path ending in "/receipt-order/42", to which the
// eligibility URL adds its own segment.
QString ApiConstants::historicalRegularizationUrl(qint64 receiptOrderId)
{
    return baseUrl() + QStringLiteral("/api/admin/finance/historical-regularization/receipt-order/")
        + QString::number(receiptOrderId);
}

QString ApiConstants::historicalRegularizationEligibilityUrl(qint64 receiptOrderId)
{
    return historicalRegularizationUrl(receiptOrderId) + QStringLiteral("/eligibility");
}

// Built on realEstateProjectsUrl(), so it follows a change of that path: project 7 gives
// "/api/real-estate/projects/7/phases" after the base. The budget lines work the same way.
QString ApiConstants::realEstateProjectPhasesUrl(qint64 projectId)
{
    return realEstateProjectsUrl() + QLatin1Char('/') + QString::number(projectId)
        + QStringLiteral("/phases");
}

QString ApiConstants::realEstateBudgetLinesUrl(qint64 projectId)
{
    return realEstateProjectsUrl() + QLatin1Char('/') + QString::number(projectId)
        + QStringLiteral("/budget-lines");
}

} // namespace zantiro
