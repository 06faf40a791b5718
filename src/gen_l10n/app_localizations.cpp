/*
 * Finds the catalogue for a locale and reads its texts. A requested locale is first matched to a
 * supported one, then turned into one of four shared catalogue objects created on the first
 * lookup. Getters go through text(), which asks the language class for its table through the
 * virtual entries(); those that take a value then put it in place of the placeholder. The shared
 * French texts form a base table over which a language class can merge its own.
 */
#include "gen_l10n/app_localizations.h"

#include "gen_l10n/app_localizations_ar.h"
#include "gen_l10n/app_localizations_ar_tn.h"
#include "gen_l10n/app_localizations_en.h"
#include "gen_l10n/app_localizations_fr.h"

#include <QLatin1String>
#include <QMetaEnum>

#include <stdexcept>

namespace zantiro {

namespace {

// The text comes by value, so the replacement changes a copy and the catalogue keeps its
// placeholder for the next call. A text without the placeholder comes back unchanged.
QString filled(QString text, QLatin1String placeholder, const QString& value)
{
    return text.replace(placeholder, value);
}

} // namespace

bool AppLocalizations::isArabic() const { return false; }

// Not virtual: a language class changes the direction by overriding isArabic().
Qt::LayoutDirection AppLocalizations::textDirection() const
{
    return isArabic() ? Qt::RightToLeft : Qt::LeftToRight;
}

QString AppLocalizations::text(Entry entry) const
{
    const Entries& table = entries();
    const auto it = table.constFind(entry);
    // A miss falls back to the enumerator's name, which Q_ENUM makes readable at run time: without
    // a text for Entry::rawGap the screen shows "rawGap".
    if (it != table.cend())
        return *it;
    return QString::fromLatin1(QMetaEnum::fromType<Entry>().valueToKey(static_cast<int>(entry)));
}

// For a key in both tables the text of own wins. The base is a copy, so the static table a caller
// passes in stays as it was.
AppLocalizations::Entries AppLocalizations::merged(Entries base, const Entries& own)
{
    base.insert(own);
    return base;
}

const AppLocalizations::Entries& AppLocalizations::sameInEveryLanguage()
{
    // Built once, on the first call, and then only read.
    static const Entries table {
        { Entry::addFamily, QStringLiteral("Ajouter une famille") },
        { Entry::editFamily, QStringLiteral("Modifier la famille") },
        { Entry::label, QStringLiteral("Libellé") },
        { Entry::requiredField, QStringLiteral("Champ requis") },
        { Entry::save, QStringLiteral("Sauvegarder") },
        { Entry::saving, QStringLiteral("Enregistrement...") },
        { Entry::saveSuccess, QStringLiteral("Enregistrement effectué avec succès") },
        { Entry::saveError, QStringLiteral("Une erreur est survenue lors de l'enregistrement") },
        { Entry::productRecognized, QStringLiteral("Produit reconnu par Zantiro") },
        { Entry::referenceInfoSuggested,
            QStringLiteral(
                "Informations proposées par le catalogue Zantiro — vérifiez-les avant de confirmer.") },
        { Entry::useThisInformation, QStringLiteral("Utiliser ces informations") },
        { Entry::barcodeNotKnown,
            QStringLiteral("Ce code-barres n'est pas encore connu d'Zantiro. Vous pouvez créer le produit "
                           "normalement.") },
        { Entry::referenceCatalogUnavailable,
            QStringLiteral(
                "Le catalogue Zantiro n'est pas disponible pour le moment. Vous pouvez continuer à "
                "créer le produit manuellement.") },
    };
    return table;
}

// Plain entries: each getter returns its own entry, so a getter cannot read another one's text.
#define Z_PLAIN_ENTRY(name)                                                                                  \
    QString AppLocalizations::name() const { return text(Entry::name); }

// The name serves both as getter and as enumerator, so one without the other does not compile. The
// entries that take a value (welcome, totalItems, pageOf, calculatedOn, itemsToCheck) are written
// out below instead.
Z_PLAIN_ENTRY(identifier)
Z_PLAIN_ENTRY(password)
Z_PLAIN_ENTRY(keepMeSignedIn)
Z_PLAIN_ENTRY(signIn)
Z_PLAIN_ENTRY(cancelSignIn)
Z_PLAIN_ENTRY(companyCodeNotFound)
Z_PLAIN_ENTRY(incorrectUsernameOrPassword)
Z_PLAIN_ENTRY(loginFailed)
Z_PLAIN_ENTRY(secureStoreUnavailable)
Z_PLAIN_ENTRY(search)
Z_PLAIN_ENTRY(depotList)
Z_PLAIN_ENTRY(depotName)
Z_PLAIN_ENTRY(creationDate)
Z_PLAIN_ENTRY(depotActive)
Z_PLAIN_ENTRY(active)
Z_PLAIN_ENTRY(inactive)
Z_PLAIN_ENTRY(status)
Z_PLAIN_ENTRY(whereDidMyMoneyGo)
Z_PLAIN_ENTRY(refresh)
Z_PLAIN_ENTRY(gapAnalysisDescription)
Z_PLAIN_ENTRY(expectedWealth)
Z_PLAIN_ENTRY(actualAssetsFound)
Z_PLAIN_ENTRY(rawGap)
Z_PLAIN_ENTRY(totalExplained)
Z_PLAIN_ENTRY(remainingUnexplained)
Z_PLAIN_ENTRY(partnerContributions)
Z_PLAIN_ENTRY(cumulativeEstimatedResult)
Z_PLAIN_ENTRY(validatedDistributions)
Z_PLAIN_ENTRY(certifiedCash)
Z_PLAIN_ENTRY(stockValuation)
Z_PLAIN_ENTRY(unpaidCustomerReceivables)
Z_PLAIN_ENTRY(unpaidSupplierDebts)
Z_PLAIN_ENTRY(cashCountAdjustments)
Z_PLAIN_ENTRY(manualCashAdjustments)
Z_PLAIN_ENTRY(noExplanationAvailable)
Z_PLAIN_ENTRY(seeAll)
Z_PLAIN_ENTRY(noAnalysisDataAvailable)
Z_PLAIN_ENTRY(unableToLoadGapAnalysis)
Z_PLAIN_ENTRY(cashEvidenceDisclaimer)
Z_PLAIN_ENTRY(partialCoverage)
Z_PLAIN_ENTRY(noAnomalyDetected)
Z_PLAIN_ENTRY(attentionPointDetected)
Z_PLAIN_ENTRY(criticalAnomalyDetected)
Z_PLAIN_ENTRY(physicalInventoryDiscrepancies)
Z_PLAIN_ENTRY(manufacturingValuation)
Z_PLAIN_ENTRY(fixedAssets)
Z_PLAIN_ENTRY(depreciation)
Z_PLAIN_ENTRY(lossesNotRecorded)
Z_PLAIN_ENTRY(theftNotRecorded)
Z_PLAIN_ENTRY(analysisScope)
Z_PLAIN_ENTRY(itemsNotCovered)
Z_PLAIN_ENTRY(addFamily)
Z_PLAIN_ENTRY(editFamily)
Z_PLAIN_ENTRY(label)
Z_PLAIN_ENTRY(requiredField)
Z_PLAIN_ENTRY(save)
Z_PLAIN_ENTRY(saving)
Z_PLAIN_ENTRY(saveSuccess)
Z_PLAIN_ENTRY(saveError)
Z_PLAIN_ENTRY(productRecognized)
Z_PLAIN_ENTRY(referenceInfoSuggested)
Z_PLAIN_ENTRY(useThisInformation)
Z_PLAIN_ENTRY(barcodeNotKnown)
Z_PLAIN_ENTRY(referenceCatalogUnavailable)

#undef Z_PLAIN_ENTRY

QString AppLocalizations::welcome(const QString& userName) const
{
    return filled(text(Entry::welcome), QLatin1String("{name}"), userName);
}

QString AppLocalizations::totalItems(qint64 count) const
{
    // Plain digits without group separators, in any language: 12500 gives "12500".
    return filled(text(Entry::totalItems), QLatin1String("{count}"), QString::number(count));
}

QString AppLocalizations::pageOf(int page, int pageCount) const
{
    // Numbers only, so the first replacement cannot create the second placeholder.
    return filled(filled(text(Entry::pageOf), QLatin1String("{page}"), QString::number(page)),
        QLatin1String("{pageCount}"), QString::number(pageCount));
}

QString AppLocalizations::calculatedOn(const QString& date) const
{
    return filled(text(Entry::calculatedOn), QLatin1String("{date}"), date);
}

QString AppLocalizations::itemsToCheck(qint64 count) const
{
    // One text serves every count, as no plural form is chosen here; the wording itself has to
    // suit 1 as well as 5.
    return filled(text(Entry::itemsToCheck), QLatin1String("{count}"), QString::number(count));
}

// The order counts: the first locale of a language serves its other countries, and the first of
// all serves unknown languages.
QList<QLocale> supportedLocales()
{
    // QLocale always has a country; the language-only locales take their default one, which
    // resolves the same way as a locale without a country.
    return {
        QLocale(QLocale::Arabic),
        QLocale(QLocale::Arabic, QLocale::Tunisia),
        QLocale(QLocale::English),
        QLocale(QLocale::French),
    };
}

// False does not mean that no catalogue is found: German gives false here, yet appLocalizationsFor
// still returns the Arabic one. The languages are listed apart from supportedLocales(), so a new
// one has to be added in both.
bool isSupportedLocale(const QLocale& locale)
{
    const QLocale::Language language = locale.language();
    return language == QLocale::Arabic || language == QLocale::English || language == QLocale::French;
}

QLocale resolveSupportedLocale(const QLocale& requested)
{
    const QList<QLocale> supported = supportedLocales();
    // Exact matches need their own pass: plain Arabic stands before Tunisian in the list, so
    // matching by language alone would give it every request from Tunisia.
    for (const QLocale& locale : supported) {
        if (locale.language() == requested.language() && locale.territory() == requested.territory())
            return locale;
    }
    // Here the country is dropped: fr_CA resolves to French.
    for (const QLocale& locale : supported) {
        if (locale.language() == requested.language())
            return locale;
    }
    // Like the toolkit's own matching: an unknown language takes the first supported locale,
    // Arabic, rather than French.
    return supported.first();
}

const AppLocalizations& lookupAppLocalizations(const QLocale& locale)
{
    // Static, so the references returned stay valid after the call and each language has a single
    // object.
    static const AppLocalizationsFr fr;
    static const AppLocalizationsEn en;
    static const AppLocalizationsAr ar;
    static const AppLocalizationsArTn arTn;

    // Tested before the switch, which sees only the language and would return the general Arabic
    // catalogue.
    if (locale.language() == QLocale::Arabic && locale.territory() == QLocale::Tunisia)
        return arTn;
    switch (locale.language()) {
    case QLocale::Arabic:
        return ar;
    case QLocale::English:
        return en;
    case QLocale::French:
        return fr;
    default:
        break;
    }
    // Unreachable through appLocalizationsFor, which resolves to a supported locale first.
    throw std::invalid_argument(
        QString(QStringLiteral("AppLocalizations: unsupported locale \"") % locale.name() % u'"')
            .toStdString());
}

const AppLocalizations& appLocalizationsFor(const QLocale& locale)
{
    // The lookup does not throw here as long as it handles every language in supportedLocales(); a
    // locale added there needs its case in the switch too. For example, de_DE resolves to Arabic
    // and gets that catalogue.
    return lookupAppLocalizations(resolveSupportedLocale(locale));
}

} // namespace zantiro
