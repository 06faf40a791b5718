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
        { "selling", figureCut, In::both, "figures cut: \"2026-12-18 14:33\"" },
        { "selling", textCut, In::both, "cut: \"Non payé\", \"Date / Heure\"" },
        { "quotations", figureCut, In::both, "figures cut: \"DV-2026-0031\"" },
        { "quotations", textCut, In::both, "cut: \"Fab. préparée\", \"Projet / Dépôt\"" },
        { "quotation_new", tooWide, In::arabic, "wider than its parent: QWidget in quickAddScroll" },
        { "quotation_open", tooWide, In::arabic, "wider than its parent: QWidget in quickAddScroll" },
        { "purchases", figureCut, In::both, "figures cut: \"2025-11-14T15:30:00.000\"" },
        { "purchaseControl", scrollBar, In::both, "scrolls sideways" },
        { "purchaseControl", rowActions, In::both, "row actions hidden" },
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
