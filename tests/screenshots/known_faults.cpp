#include "known_faults.h"

#include <QList>

namespace zantiro::test {

namespace {

enum class In { both, french, arabic };

struct KnownFault {
    const char* scene;
    PageCheck check;
    In language;
    const char* reason;
};

using enum PageCheck;

// The faults the gallery finds and nobody has mended yet: a fix that makes a check pass shows as
// XPASS and takes its row out.
const QList<KnownFault>& knownFaults()
{
    static const QList<KnownFault> faults {
        { "article_edit", tabOrder, In::both,
            "Tab goes from \"Pièce\" to \"Article vendable\", which reads before it" },
        { "article_movements", tabOrder, In::both,
            "Tab goes from \"Sorties\" to qt_tabwidget_tabbar, which reads before it" },
        { "article_new", tabOrder, In::both,
            "Tab goes from \"Quantité\" to \"Article vendable OFF\", which reads before it" },
        { "b2bSpace", tabOrder, In::both,
            "Tab goes from \"Compte\" to portalDashboardBody, which reads before it" },
        { "b2b_catalogue", tabOrder, In::both,
            "Tab goes from portalCatalogList to \"Laiterie du Cap Bon\", which reads before it" },
        { "b2b_orders", tabOrder, In::both,
            "Tab goes from portalOrdersList to QScrollArea, which reads before it" },
        { "bom_open", tabOrder, In::both,
            "Tab goes from \"Nomenclature OFF\" to \"Retour\", which reads before it" },
        { "cashRegisters", tabOrder, In::both,
            "Tab goes from \"Nouvelle caisse\" to registersList, which reads before it" },
        { "client_history", tabOrder, In::both,
            "Tab goes from \"Page suivante\" to purchasesTable, which reads before it" },
        { "client_open", tabOrder, In::both,
            "Tab goes from \"Voir ticket\" to \"Tous\", which reads before it" },
        { "contract_new", tabOrder, In::both, "Tab goes from \"0\" to \"Retour\", which reads before it" },
        { "copilot", tabOrder, In::both,
            "Tab goes from \"Actualiser\" to \"Retour\", which reads before it" },
        { "dashboard", tabOrder, In::both,
            "Tab goes from \"Actualiser\" to \"Encaisser\", which reads before it" },
        { "debt_client", tabOrder, In::both, "Tab goes from pageNext to detailTable, which reads before it" },
        { "debtsByClient", tabOrder, In::both,
            "Tab goes from \"Vider\" to \"Rechercher client (nom ou ID)\", which reads before it" },
        { "debts_by_client_pushed", tabOrder, In::both,
            "Tab goes from \"Vider\" to \"Rechercher client (nom ou ID)\", which reads before it" },
        { "finance_echeancier", tabOrder, In::both,
            "Tab goes from \"Page suivante\" to reminder_table_scroll, which reads before it" },
        { "finance_pay", tabOrder, In::both,
            "Tab goes from \"Payer\" to \"1000.000\", which reads before it" },
        { "finance_schedule_pushed", tabOrder, In::both,
            "Tab goes from \"Page suivante\" to reminder_table_scroll, which reads before it" },
        { "finance_vue_densemble", tabOrder, In::both,
            "Tab goes from \"Global\" to margin_bars_scroll, which reads before it" },
        { "inventory", tabOrder, In::both,
            "Tab goes from \"Page suivante\" to \"Nouvel inventaire\", which reads before it" },
        { "inventory_detail", tabOrder, In::both,
            "Tab goes from \"Annuler\" to \"Retour\", which reads before it" },
        { "labelsA4", tabOrder, In::both,
            "Tab goes from \"Afficher code-barres\" to labelArticleTick, which reads before it" },
        { "labels_pushed", tabOrder, In::both,
            "Tab goes from \"Afficher code-barres\" to labelArticleTick, which reads before it" },
        { "project_new", tabOrder, In::both,
            "Tab goes from \"Choisir\" to ownerName, which reads before it" },
        { "project_overview", tabOrder, In::both,
            "Tab goes from \"Ajouter un poste de budget\" to mini_stat_link, which reads before it" },
        { "project_payments", tabOrder, In::both,
            "Tab goes from \"Ajouter un poste de budget\" to \"Actualiser\", which reads before it" },
        { "prospect_new", tabOrder, In::both,
            "Tab goes from prospect_notes to \"Retour\", which reads before it" },
        { "purchaseControl", tabOrder, In::both,
            "Tab goes from \"Page suivante\" to control_table, which reads before it" },
        { "purchase_reminders", tabOrder, In::both,
            "Tab goes from \"Page suivante\" to reminder_table_scroll, which reads before it" },
        { "purchases", tabOrder, In::both,
            "Tab goes from receipt_order_filter_to to \"Scanner une facture (OCR)\", which reads before it" },
        { "quotation_new", tabOrder, In::both,
            "Tab goes from \"Ajouter\" to quickAddScroll, which reads before it" },
        { "quotation_open", tabOrder, In::both,
            "Tab goes from \"Ajouter\" to quickAddScroll, which reads before it" },
        { "receipt_order_new", tabOrder, In::both,
            "Tab goes from \"Enregistrer Ctrl+S\" to \"Scanner avec téléphone\", which reads before it" },
        { "receipt_order_supplier", tabOrder, In::both,
            "Tab goes from \"Enregistrer Ctrl+S\" to \"Scanner avec téléphone\", which reads before it" },
        { "receipt_order_open", tabOrder, In::both,
            "Tab goes from QScrollArea to \"Importer un fichier\", which reads before it" },
        { "reference_catalogue", tabOrder, In::both,
            "Tab goes from \"Retour\" to \"Importer tout le catalogue\", which reads before it" },
        { "returnOrders", tabOrder, In::both,
            "Tab goes from \"Page suivante\" to \"Nouveau retour\", which reads before it" },
        { "root_copilot", tabOrder, In::both,
            "Tab goes from \"Actualiser\" to \"Retour\", which reads before it" },
        { "sale_invoice", tabOrder, In::both,
            "Tab goes from \"Encaisser\" to QScrollArea, which reads before it" },
        { "sale_new", tabOrder, In::both,
            "Tab goes from \"Ajouter\" to quickAddScroll, which reads before it" },
        { "sale_open", tabOrder, In::both,
            "Tab goes from quickAddScroll to QScrollArea, which reads before it" },
        { "site_allocation_new", tabOrder, In::both,
            "Tab goes from \"1\" to \"Retour\", which reads before it" },
        { "stock_exit_detail", tabOrder, In::both,
            "Tab goes from \"Valider Ctrl+Entrée\" to \"Supprimer\", which reads before it" },
        { "stock_exit_new", tabOrder, In::both,
            "Tab goes from stockExitDestination to \"Dépôt source\", which reads before it" },
        { "supplierPayments", tabOrder, In::both,
            "Tab goes from \"Page suivante\" to \"Trier du plus ancien au plus…\", which reads before it" },
        { "supplier_new", tabOrder, In::both,
            "Tab goes from \"Générer un code\" to \"FRS-031\", which reads before it" },
        { "withholdingTaxTypes", tabOrder, In::both,
            "Tab goes from \"Ajouter\" to \"Modifier\", which reads before it" },
    };
    return faults;
}

} // namespace

QString languageTag(Language language)
{
    return language == Language::arabic ? QStringLiteral("ar") : QStringLiteral("fr");
}

std::optional<QString> knownFault(const QString& scene, PageCheck check, Language language)
{
    for (const KnownFault& fault : knownFaults()) {
        const bool inLanguage
            = fault.language == In::both || (fault.language == In::arabic) == (language == Language::arabic);
        if (inLanguage && fault.check == check && scene == QLatin1String(fault.scene))
            return QString::fromUtf8(fault.reason);
    }
    return std::nullopt;
}

} // namespace zantiro::test
