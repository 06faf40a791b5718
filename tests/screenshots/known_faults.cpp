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
    // Names of other records (depots, families, projects, companies, partners, the article of a
    // line or a ranking) still drawn as the server sends them.
    static const char* const kOtherNames = "a name of another record drawn with its direction control";
    static const QList<KnownFault> faults {
        { "b2b_account", directionControl, In::both, kOtherNames },
        { "b2b_catalogue", directionControl, In::both, kOtherNames },
        { "b2b_orders", directionControl, In::both, kOtherNames },
        { "bom_open", directionControl, In::both, kOtherNames },
        { "mo_open", directionControl, In::both, kOtherNames },
        { "reference_catalogue", directionControl, In::both, kOtherNames },
        { "finance_pay", backToOpener, In::both,
            "the partner's Payer dialog left by Escape gives the keyboard to the sidebar, not to its "
            "button" },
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
