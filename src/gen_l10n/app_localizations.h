#pragma once

#include <QList>
#include <QLocale>
#include <QMap>
#include <QMetaObject>
#include <QString>

namespace zantiro {

// The translation catalogue of one UI language. Only these texts are translated; the rest of
// the interface is written in French in the pages themselves.
//
// Each language class gives one table, entries(), holding every entry; the getters only read
// it, so a language cannot give a text that the completeness test does not see.
class AppLocalizations {
    Q_GADGET

public:
    // One value per entry, named like its getter.
    enum class Entry {
        // Sign-in
        identifier,
        password,
        keepMeSignedIn,
        signIn,
        cancelSignIn,
        welcome,
        companyCodeNotFound,
        incorrectUsernameOrPassword,
        loginFailed,
        secureStoreUnavailable,
        // Generic list page
        search,
        totalItems,
        pageOf,
        // Warehouses page
        depotList,
        depotName,
        creationDate,
        depotActive,
        // Product families, suppliers
        active,
        inactive,
        status,
        // Finance: gap analysis, cash evidence, financial health
        whereDidMyMoneyGo,
        refresh,
        gapAnalysisDescription,
        calculatedOn,
        expectedWealth,
        actualAssetsFound,
        rawGap,
        totalExplained,
        remainingUnexplained,
        partnerContributions,
        cumulativeEstimatedResult,
        validatedDistributions,
        certifiedCash,
        stockValuation,
        unpaidCustomerReceivables,
        unpaidSupplierDebts,
        cashCountAdjustments,
        manualCashAdjustments,
        noExplanationAvailable,
        seeAll,
        noAnalysisDataAvailable,
        unableToLoadGapAnalysis,
        cashEvidenceDisclaimer,
        partialCoverage,
        itemsToCheck,
        noAnomalyDetected,
        attentionPointDetected,
        criticalAnomalyDetected,
        physicalInventoryDiscrepancies,
        manufacturingValuation,
        fixedAssets,
        depreciation,
        lossesNotRecorded,
        theftNotRecorded,
        analysisScope,
        itemsNotCovered,
        // Same French text in every language
        addFamily,
        editFamily,
        label,
        requiredField,
        save,
        saving,
        saveSuccess,
        saveError,
        productRecognized,
        referenceInfoSuggested,
        useThisInformation,
        barcodeNotKnown,
        referenceCatalogUnavailable,
    };
    Q_ENUM(Entry)

    // Text of each entry; an inserted value appears as its placeholder: {name}, {count}, {page},
    // {pageCount}, {date}.
    using Entries = QMap<Entry, QString>;

    virtual ~AppLocalizations() = default;

    // "fr", "en", "ar" or "ar_TN".
    virtual QString localeName() const = 0;
    virtual const Entries& entries() const = 0;

    // True for both Arabic classes.
    virtual bool isArabic() const;
    Qt::LayoutDirection textDirection() const;

    // Sign-in
    QString identifier() const;
    QString password() const;
    QString keepMeSignedIn() const;
    QString signIn() const;
    // Offered while the server is asked: the sign-in given up.
    QString cancelSignIn() const;
    QString welcome(const QString& userName) const;
    QString companyCodeNotFound() const;
    QString incorrectUsernameOrPassword() const;
    QString loginFailed() const;
    // The protected key store cannot be reached (no session bus, no key service).
    QString secureStoreUnavailable() const;

    // Generic list page; page is the 1-based number shown.
    QString search() const;
    QString totalItems(qint64 count) const;
    QString pageOf(int page, int pageCount) const;

    // Warehouses page
    QString depotList() const;
    QString depotName() const;
    QString creationDate() const;
    QString depotActive() const;

    // Product families, suppliers
    QString active() const;
    QString inactive() const;
    QString status() const;

    // Finance; date is already formatted by the page.
    QString whereDidMyMoneyGo() const;
    QString refresh() const;
    QString gapAnalysisDescription() const;
    QString calculatedOn(const QString& date) const;
    QString expectedWealth() const;
    QString actualAssetsFound() const;
    QString rawGap() const;
    QString totalExplained() const;
    QString remainingUnexplained() const;
    QString partnerContributions() const;
    QString cumulativeEstimatedResult() const;
    QString validatedDistributions() const;
    QString certifiedCash() const;
    QString stockValuation() const;
    QString unpaidCustomerReceivables() const;
    QString unpaidSupplierDebts() const;
    QString cashCountAdjustments() const;
    QString manualCashAdjustments() const;
    QString noExplanationAvailable() const;
    QString seeAll() const;
    QString noAnalysisDataAvailable() const;
    QString unableToLoadGapAnalysis() const;
    QString cashEvidenceDisclaimer() const;
    QString partialCoverage() const;
    QString itemsToCheck(qint64 count) const;
    QString noAnomalyDetected() const;
    QString attentionPointDetected() const;
    QString criticalAnomalyDetected() const;
    QString physicalInventoryDiscrepancies() const;
    QString manufacturingValuation() const;
    QString fixedAssets() const;
    QString depreciation() const;
    QString lossesNotRecorded() const;
    QString theftNotRecorded() const;
    QString analysisScope() const;
    QString itemsNotCovered() const;

    // Same French text in every language
    QString addFamily() const;
    QString editFamily() const;
    QString label() const;
    QString requiredField() const;
    QString save() const;
    QString saving() const;
    QString saveSuccess() const;
    QString saveError() const;
    QString productRecognized() const;
    QString referenceInfoSuggested() const;
    QString useThisInformation() const;
    QString barcodeNotKnown() const;
    QString referenceCatalogUnavailable() const;

    // The entry's text; a missing entry shows its name, so the gap is visible on screen.
    QString text(Entry entry) const;

protected:
    AppLocalizations() = default;

    // Entries whose French text every language keeps.
    static const Entries& sameInEveryLanguage();
    // base with the entries of own put over it.
    static Entries merged(Entries base, const Entries& own);
};

// The supported locales in matching order: "ar", "ar" of Tunisia, "en", "fr".
QList<QLocale> supportedLocales();

// True when the language is ar, en or fr; the country is not looked at.
bool isSupportedLocale(const QLocale& locale);

// The supported locale that a requested one is matched to: same language and country first,
// then same language, else the first supported locale.
QLocale resolveSupportedLocale(const QLocale& requested);

// The catalogue of a supported locale: ar with country TN is Tunisian, otherwise the language
// decides. Throws std::invalid_argument naming the locale for any other language.
const AppLocalizations& lookupAppLocalizations(const QLocale& locale);

// The catalogue in effect for any locale (resolution, then lookup); never throws.
const AppLocalizations& appLocalizationsFor(const QLocale& locale);

} // namespace zantiro
