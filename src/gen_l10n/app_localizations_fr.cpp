/*
 * Builds the French text table on the first call to entries() and returns the same object on later
 * ones. As in the English class, merged() takes the entries from sameInEveryLanguage() first and
 * the language's own list second. The texts keep their markers, such as {date}, for the caller to
 * fill. localeName() stands apart from the table and needs no earlier call.
 */
#include "gen_l10n/app_localizations_fr.h"

namespace zantiro {

// The bare language code, without a country. It is constant, so asking for it neither builds the
// table nor depends on any setting.
QString AppLocalizationsFr::localeName() const { return QStringLiteral("fr"); }

// The table belongs to this function, not to the object: every AppLocalizationsFr instance shares
// it, and the reference stays good even after the instance that returned it is gone. Callers get
// it as const, so it needs no lock for reading once built.
const AppLocalizations::Entries& AppLocalizationsFr::entries() const
{
    // Built once, even if several threads make the first call together. The accented letters are
    // written directly in the literals, so the file must be saved and compiled in the encoding the
    // compiler expects, or they turn into other characters. Marker names stay in English inside
    // French text: "Page {page} sur {pageCount}" with 2 and 5 is meant to read "Page 2 sur 5", and
    // a translated marker would no longer match the name used in the English table. "élément(s)"
    // serves one and several with a single text, as no plural form is chosen here. The space
    // before a colon or question mark is French usage and belongs to the text. In the long
    // messages, the space closing the first literal separates the words once the pieces are
    // joined.
    static const Entries table = merged(sameInEveryLanguage(),
        {
            { Entry::identifier, QStringLiteral("Identifiant") },
            { Entry::password, QStringLiteral("Mot de passe") },
            { Entry::keepMeSignedIn, QStringLiteral("Rester connecté") },
            { Entry::signIn, QStringLiteral("SE CONNECTER") },
            { Entry::cancelSignIn, QStringLiteral("Annuler") },
            { Entry::welcome, QStringLiteral("Bienvenue {name}") },
            { Entry::companyCodeNotFound,
                QStringLiteral("Code société introuvable. Vérifiez votre saisie.") },
            { Entry::incorrectUsernameOrPassword, QStringLiteral("Identifiant ou mot de passe incorrect.") },
            { Entry::loginFailed, QStringLiteral("Échec de la connexion") },
            { Entry::secureStoreUnavailable,
                QStringLiteral(
                    "Le stockage sécurisé de cet ordinateur est indisponible : la session ne peut pas "
                    "être enregistrée.") },
            { Entry::search, QStringLiteral("Recherche") },
            { Entry::totalItems, QStringLiteral("{count} éléments au total") },
            { Entry::pageOf, QStringLiteral("Page {page} sur {pageCount}") },
            { Entry::depotList, QStringLiteral("Liste des Dépôts") },
            { Entry::depotName, QStringLiteral("Nom du dépôt") },
            { Entry::creationDate, QStringLiteral("Date de création") },
            { Entry::depotActive, QStringLiteral("Actif") },
            { Entry::active, QStringLiteral("Actif") },
            { Entry::inactive, QStringLiteral("Inactif") },
            { Entry::status, QStringLiteral("Statut") },
            { Entry::whereDidMyMoneyGo, QStringLiteral("Où est passé mon argent ?") },
            { Entry::refresh, QStringLiteral("Actualiser") },
            { Entry::gapAnalysisDescription,
                QStringLiteral(
                    "Comparaison entre la richesse théorique attendue et l'actif réellement retrouvé.") },
            { Entry::calculatedOn, QStringLiteral("Calculé le {date}") },
            { Entry::expectedWealth, QStringLiteral("Richesse attendue") },
            { Entry::actualAssetsFound, QStringLiteral("Actif retrouvé") },
            { Entry::rawGap, QStringLiteral("Écart brut") },
            { Entry::totalExplained, QStringLiteral("Total expliqué") },
            { Entry::remainingUnexplained, QStringLiteral("Reste inexpliqué") },
            { Entry::partnerContributions, QStringLiteral("Apports des associés") },
            { Entry::cumulativeEstimatedResult, QStringLiteral("Résultat cumulé estimé") },
            { Entry::validatedDistributions, QStringLiteral("Distributions validées") },
            { Entry::certifiedCash, QStringLiteral("Trésorerie certifiée") },
            { Entry::stockValuation, QStringLiteral("Valorisation du stock") },
            { Entry::unpaidCustomerReceivables, QStringLiteral("Créances clients impayées") },
            { Entry::unpaidSupplierDebts, QStringLiteral("Dettes fournisseurs impayées") },
            { Entry::cashCountAdjustments, QStringLiteral("Ajustements de comptage de caisse") },
            { Entry::manualCashAdjustments, QStringLiteral("Ajustements manuels de caisse") },
            { Entry::noExplanationAvailable,
                QStringLiteral("Aucune explication disponible pour le moment.") },
            { Entry::seeAll, QStringLiteral("Voir tout") },
            { Entry::noAnalysisDataAvailable, QStringLiteral("Aucune donnée d'analyse disponible.") },
            { Entry::unableToLoadGapAnalysis, QStringLiteral("Impossible de charger l'analyse d'écart.") },
            { Entry::cashEvidenceDisclaimer,
                QStringLiteral(
                    "La valeur est reconstruite à partir des mouvements enregistrés dans Zantiro. Elle ne "
                    "remplace pas un comptage physique de caisse ni un rapprochement bancaire.") },
            { Entry::partialCoverage,
                QStringLiteral(
                    "Contrôle partiel : trésorerie enregistrée et chèques/traites fournisseurs.") },
            { Entry::itemsToCheck, QStringLiteral("{count} élément(s) à vérifier") },
            { Entry::noAnomalyDetected,
                QStringLiteral("Aucune anomalie détectée dans le périmètre contrôlé.") },
            { Entry::attentionPointDetected,
                QStringLiteral("Point de vigilance détecté dans le périmètre contrôlé.") },
            { Entry::criticalAnomalyDetected,
                QStringLiteral("Anomalie critique détectée dans le périmètre contrôlé.") },
            { Entry::physicalInventoryDiscrepancies, QStringLiteral("Écarts d'inventaire physique") },
            { Entry::manufacturingValuation, QStringLiteral("Valorisation de fabrication") },
            { Entry::fixedAssets, QStringLiteral("Immobilisations") },
            { Entry::depreciation, QStringLiteral("Amortissements") },
            { Entry::lossesNotRecorded, QStringLiteral("Pertes non enregistrées dans Zantiro") },
            { Entry::theftNotRecorded, QStringLiteral("Vols ou détournements non enregistrés dans Zantiro") },
            { Entry::analysisScope, QStringLiteral("Périmètre de l'analyse") },
            { Entry::itemsNotCovered, QStringLiteral("Éléments non couverts par cette analyse :") },
        });
    // Returning the static by reference avoids copying the whole table at each lookup. A local
    // without static would be destroyed here and leave the caller with a dangling reference.
    return table;
}

} // namespace zantiro
