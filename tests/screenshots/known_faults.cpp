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
        { "b2bSpace", tabOrder, In::both,
            "Tab goes from \"Compte\" to portalDashboardBody, which reads before it" },
        { "b2b_catalogue", tabOrder, In::both,
            "Tab goes from portalCatalogList to \"Laiterie du Cap Bon\", which reads before it" },
        { "b2b_orders", tabOrder, In::both,
            "Tab goes from portalOrdersList to QScrollArea, which reads before it" },
        { "contract_new", tabOrder, In::both, "Tab goes from \"0\" to \"Retour\", which reads before it" },
        { "project_new", tabOrder, In::both,
            "Tab goes from \"Choisir\" to ownerName, which reads before it" },
        { "project_overview", tabOrder, In::both,
            "Tab goes from \"Ajouter un poste de budget\" to mini_stat_link, which reads before it" },
        { "project_payments", tabOrder, In::both,
            "Tab goes from \"Ajouter un poste de budget\" to \"Actualiser\", which reads before it" },
        { "prospect_new", tabOrder, In::both,
            "Tab goes from prospect_notes to \"Retour\", which reads before it" },
        { "site_allocation_new", tabOrder, In::both,
            "Tab goes from \"1\" to \"Retour\", which reads before it" },
        { "till_paired", tabOrder, In::both,
            "Tab goes from \"PAYER (F4)\" to the families grid, which reads before it" },
        { "till_cart", tabOrder, In::both,
            "Tab goes from \"PAYER (F4)\" to the families grid, which reads before it" },
        { "till_payment_sheet", messageEnds, In::both, "the page's message stays after Escape" },
        { "till_payment_sheet", focusMark, In::both,
            "\"Valider + imprimer (Ctrl+P)\" shows no mark with the keyboard on it" },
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
