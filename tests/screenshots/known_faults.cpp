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
        { "articles", textCut, In::both, "cut: \"Dernier prix d achat (HT\"" },
        { "stockExits", figureCut, In::both, "figures cut: \"2026-04-15T09:20:00\"" },
        { "article_new", escape, In::both, "Escape does not leave the page" },
        { "article_new", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "article_edit", escape, In::both, "Escape does not leave the page" },
        { "article_edit", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "article_movements", escape, In::both, "Escape does not leave the page" },
        { "article_movements", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "stock_investigation", escape, In::both, "Escape does not leave the page" },
        { "stock_investigation", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "famille_new", escape, In::both, "Escape does not leave the page" },
        { "famille_new", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "famille_edit", escape, In::both, "Escape does not leave the page" },
        { "famille_edit", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "inventory_detail", escape, In::both, "Escape does not leave the page" },
        { "inventory_detail", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "stock_exit_new", escape, In::both, "Escape does not leave the page" },
        { "stock_exit_new", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "stock_exit_detail", escape, In::both, "Escape does not leave the page" },
        { "stock_exit_detail", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "selling", figureCut, In::both, "figures cut: \"2026-12-18 13:50\"" },
        { "selling", textCut, In::both, "cut: \"Non payé\", \"Date / Heure\"" },
        { "sale_new", escape, In::both, "Escape does not leave the page" },
        { "sale_new", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "sale_open", escape, In::both, "Escape does not leave the page" },
        { "sale_open", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "sale_invoice", escape, In::both, "Escape does not leave the page" },
        { "sale_invoice", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "sale_ticket", escape, In::both, "Escape does not leave the page" },
        { "sale_ticket", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "quotations", figureCut, In::both, "figures cut: \"DV-2026-0031\"" },
        { "quotations", textCut, In::both, "cut: \"Fab. préparée\", \"Projet / Dépôt\"" },
        { "quotation_new", tooWide, In::arabic, "wider than its parent: QWidget in quickAddScroll" },
        { "quotation_new", escape, In::both, "Escape does not leave the page" },
        { "quotation_new", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "quotation_open", tooWide, In::arabic, "wider than its parent: QWidget in quickAddScroll" },
        { "quotation_open", escape, In::both, "Escape does not leave the page" },
        { "quotation_open", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "client_new", escape, In::both, "Escape does not leave the page" },
        { "client_new", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "client_open", escape, In::both, "Escape does not leave the page" },
        { "client_open", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "client_history", escape, In::both, "Escape does not leave the page" },
        { "client_history", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "debt_client", escape, In::both, "Escape does not leave the page" },
        { "debt_client", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
        { "debts_by_client_pushed", escape, In::both, "Escape does not leave the page" },
        { "debts_by_client_pushed", rightToLeft, In::arabic, "its back arrow points left in Arabic" },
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
