/*
 * Builds the English text table on the first call to entries() and hands out that same table
 * afterwards. The list written here is combined by merged() with the entries from
 * sameInEveryLanguage(), so a text that does not change with the language has no line of its own
 * here. Markers in braces, such as {name}, leave this code unfilled: entries() returns the texts
 * as written. localeName() does not touch the table, so the two methods can be called in either
 * order.
 */
#include "gen_l10n/app_localizations_en.h"

namespace zantiro {

// A fixed code that depends neither on the table nor on the system's locale. QStringLiteral lays
// the string out at compile time, so a call allocates no text.
QString AppLocalizationsEn::localeName() const { return QStringLiteral("en"); }

// Returns a reference to a table that lives until the program's static objects are destroyed, so
// callers can hold on to it without copying. Being const, it cannot be used to change a text at
// run time. The cost of building falls on the first call alone.
const AppLocalizations::Entries& AppLocalizationsEn::entries() const
{
    // A function's static is initialised once, and threads arriving during the first call wait for
    // it to finish. Marker names are part of the contract with whoever fills them: with page 2 and
    // pageCount 5, "Page {page} of {pageCount}" is meant to read "Page 2 of 5", so translate the
    // words around a marker but keep its spelling. The French table uses the same names.
    // depotActive and active read alike here yet stay separate entries, so either wording can
    // change alone. Where a text is split over two literals, the compiler joins them with nothing
    // between, hence the space before the first closing quote.
    static const Entries table = merged(sameInEveryLanguage(),
        {
            { Entry::identifier, QStringLiteral("Email ID") },
            { Entry::password, QStringLiteral("Password") },
            { Entry::keepMeSignedIn, QStringLiteral("Keep me signed in") },
            { Entry::signIn, QStringLiteral("SUBSCRIBE") },
            { Entry::cancelSignIn, QStringLiteral("Cancel") },
            { Entry::welcome, QStringLiteral("Welcome {name}") },
            { Entry::companyCodeNotFound,
                QStringLiteral("Company code not found. Please check your entry.") },
            { Entry::incorrectUsernameOrPassword, QStringLiteral("Incorrect username or password.") },
            { Entry::loginFailed, QStringLiteral("Login failed") },
            { Entry::secureStoreUnavailable,
                QStringLiteral(
                    "This computer's secure storage is unavailable: the session cannot be saved.") },
            { Entry::search, QStringLiteral("Search") },
            { Entry::totalItems, QStringLiteral("{count} total items") },
            { Entry::pageOf, QStringLiteral("Page {page} of {pageCount}") },
            { Entry::depotList, QStringLiteral("Depot List") },
            { Entry::depotName, QStringLiteral("Depot Name") },
            { Entry::creationDate, QStringLiteral("Creation Date") },
            { Entry::depotActive, QStringLiteral("Active") },
            { Entry::active, QStringLiteral("Active") },
            { Entry::inactive, QStringLiteral("Inactive") },
            { Entry::status, QStringLiteral("Statut") },
            { Entry::whereDidMyMoneyGo, QStringLiteral("Where did my money go?") },
            { Entry::refresh, QStringLiteral("Refresh") },
            { Entry::gapAnalysisDescription,
                QStringLiteral(
                    "Comparison between the expected theoretical wealth and the actual assets found.") },
            { Entry::calculatedOn, QStringLiteral("Calculated on {date}") },
            { Entry::expectedWealth, QStringLiteral("Expected wealth") },
            { Entry::actualAssetsFound, QStringLiteral("Actual assets found") },
            { Entry::rawGap, QStringLiteral("Raw gap") },
            { Entry::totalExplained, QStringLiteral("Total explained") },
            { Entry::remainingUnexplained, QStringLiteral("Remaining unexplained") },
            { Entry::partnerContributions, QStringLiteral("Partner contributions") },
            { Entry::cumulativeEstimatedResult, QStringLiteral("Cumulative estimated result") },
            { Entry::validatedDistributions, QStringLiteral("Validated distributions") },
            { Entry::certifiedCash, QStringLiteral("Certified cash") },
            { Entry::stockValuation, QStringLiteral("Stock valuation") },
            { Entry::unpaidCustomerReceivables, QStringLiteral("Unpaid customer receivables") },
            { Entry::unpaidSupplierDebts, QStringLiteral("Unpaid supplier debts") },
            { Entry::cashCountAdjustments, QStringLiteral("Cash count adjustments") },
            { Entry::manualCashAdjustments, QStringLiteral("Manual cash adjustments") },
            { Entry::noExplanationAvailable, QStringLiteral("No explanation available at the moment.") },
            { Entry::seeAll, QStringLiteral("See all") },
            { Entry::noAnalysisDataAvailable, QStringLiteral("No analysis data available.") },
            { Entry::unableToLoadGapAnalysis, QStringLiteral("Unable to load the gap analysis.") },
            { Entry::cashEvidenceDisclaimer,
                QStringLiteral("This value is reconstructed from the movements recorded in Zantiro. It does "
                               "not replace a physical cash count or a bank reconciliation.") },
            { Entry::partialCoverage,
                QStringLiteral("Partial coverage: recorded cash and supplier cheques/promissory notes.") },
            { Entry::itemsToCheck, QStringLiteral("{count} item(s) to check") },
            { Entry::noAnomalyDetected, QStringLiteral("No anomaly detected within the controlled scope.") },
            { Entry::attentionPointDetected,
                QStringLiteral("A point of attention was detected within the controlled scope.") },
            { Entry::criticalAnomalyDetected,
                QStringLiteral("A critical anomaly was detected within the controlled scope.") },
            { Entry::physicalInventoryDiscrepancies, QStringLiteral("Physical inventory discrepancies") },
            { Entry::manufacturingValuation, QStringLiteral("Manufacturing valuation") },
            { Entry::fixedAssets, QStringLiteral("Fixed assets") },
            { Entry::depreciation, QStringLiteral("Depreciation") },
            { Entry::lossesNotRecorded, QStringLiteral("Losses not recorded in Zantiro") },
            { Entry::theftNotRecorded, QStringLiteral("Theft or misappropriation not recorded in Zantiro") },
            { Entry::analysisScope, QStringLiteral("Analysis scope") },
            { Entry::itemsNotCovered, QStringLiteral("Items not covered by this analysis:") },
        });
    // Hands out the static itself, not a temporary, which is what keeps the returned reference
    // valid after the call.
    return table;
}

} // namespace zantiro
