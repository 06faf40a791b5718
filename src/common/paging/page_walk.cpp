/*
 * Turns the state or the end of a walk over pages into French text for the user, and into the
 * ApiError that findInPages throws when the walk gave up.
 */
#include "common/paging/page_walk.h"

namespace zantiro {

QString pageWalkWords(PageWalkEnd end, const PageWalkLimits& limits)
{
    switch (end) {
    case PageWalkEnd::tooManyPages:
        return QStringLiteral("Le serveur annonce plus de %1 pages : la lecture s'est arrêtée là et la liste "
                              "est incomplète. Affinez la recherche ou réessayez plus tard.")
            .arg(limits.pages);
    case PageWalkEnd::tooLong:
        // The cast drops fractions: a limit of 1500 ms reads as 1 s.
        return QStringLiteral("La lecture des pages a pris plus de %1 s : elle s'est arrêtée là et la liste "
                              "est incomplète. Réessayez plus tard.")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(limits.time).count());
    case PageWalkEnd::repeatedPage:
        return QStringLiteral("Le serveur a renvoyé une page déjà lue : la lecture s'est arrêtée là et la "
                              "liste est incomplète. Réessayez plus tard.");
    // These ends are the ones gaveUp answers false for, so they yield the empty text.
    case PageWalkEnd::finished:
    case PageWalkEnd::found:
    case PageWalkEnd::left:
        break;
    }
    return {};
}

ApiError pageWalkError(PageWalkEnd end, const PageWalkLimits& limits)
{
    return ApiError(std::nullopt, std::nullopt, std::nullopt, pageWalkWords(end, limits),
        QStringLiteral("incompletePages"), std::nullopt);
}

QString pageWalkProgressWords(int read, int announced, const PageWalkLimits& limits)
{
    // read counts finished pages, hence the + 1: 2 read of 12 gives page 3 of 12. With a limit of
    // 50, an announced 60 is left out.
    if (announced > read && announced <= limits.pages)
        return QStringLiteral("Lecture de la page %1 sur %2…").arg(read + 1).arg(announced);
    return QStringLiteral("Lecture de la page %1…").arg(read + 1);
}

} // namespace zantiro
