#pragma once

#include <QString>

namespace zantiro {

// What every validating editor says once a validation whose answer was lost is known done: the
// server validated the document as it was then stored, and a validated document takes no change,
// so the page shows it as the server holds it (read-only) and names what was not kept.
// `validated` is the editor's own words for the step done ("Bon de sortie validé").
inline QString validatedWithoutLaterEdits(const QString& validated)
{
    return QStringLiteral("%1 tel qu'il était enregistré ; les modifications faites depuis ne sont pas "
                          "enregistrées.")
        .arg(validated);
}

// A change typed while a validation's outcome is unknown stays on the page unsent: the next
// "Valider" settles the validation first, and the change goes only if the document is still a
// draft.
inline QString editHeldWhileValidating()
{
    return QStringLiteral("La validation précédente n'est pas confirmée : cette modification reste à l'écran "
                          "et ne sera enregistrée que si le document n'a pas été validé. Appuyez sur "
                          "« Valider » pour le savoir.");
}

} // namespace zantiro
