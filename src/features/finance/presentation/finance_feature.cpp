#include "features/finance/presentation/public/finance_feature.h"

#include "core/navigation/feature_context.h"
#include "features/finance/presentation/gap/financial_gap_analysis_page.h"
#include "features/finance/presentation/pages/finance_page.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder_routes.h"

namespace zantiro {

namespace {

// The finance page, and on its schedule tab the schedule's own right.
RouteAccess financeAccess()
{
    RouteAccess access = RouteAccess::pages({ QStringLiteral("finance") });
    access.argumentPermissions = [](const QVariantMap& arguments) {
        return arguments.value(QStringLiteral("tabIndex")).toInt() == FinancePage::kScheduleTab
            ? QStringList { QString::fromLatin1(kSupplierPaymentView) }
            : QStringList {};
    };
    return access;
}

} // namespace

Z_RUNS_ONCE_AT_START void registerFinanceFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("finance"), { .title = QStringLiteral("Finance") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<FinancePage>(container, 0); });
    // Pushed as a page of its own ("tabIndex": the tab shown first, the schedule being 6).
    context.addRoute(
        QStringLiteral("finance"),
        [&container](const QVariantMap& arguments) {
            return std::make_unique<FinancePage>(
                container, arguments.value(QStringLiteral("tabIndex"), 0).toInt(), true);
        },
        financeAccess());
    // The due-date reminders (the schedule tab), opened from the shell's bell and the home page.
    context.addRoute(
        QStringLiteral("paymentReminders"),
        [&container](const QVariantMap&) {
            return std::make_unique<FinancePage>(container, FinancePage::kScheduleTab, true);
        },
        RouteAccess::pages({ QStringLiteral("finance") }, { QString::fromLatin1(kSupplierPaymentView) }));
    // "companyId": the company the finance dashboard answered for.
    context.addRoute(
        QStringLiteral("financialGapAnalysis"),
        [&container](const QVariantMap& arguments) {
            return std::make_unique<FinancialGapAnalysisPage>(
                container, arguments.value(QStringLiteral("companyId")).toLongLong());
        },
        RouteAccess::pages({ QStringLiteral("finance") }));
}

} // namespace zantiro
