#pragma once

#include <QString>

namespace zantiro {

// What every validating editor says once a validation whose answer was lost is known done: the
// server validated the document as it was then stored, and a validated document takes no change,
// so the page shows it as the server holds it (read-only) and names what was not kept.
// `validated` is the editor's own words for the step done ("Bon de sortie validé", "Vente validée").
enum class Agreement { masculine, feminine };
inline QString validatedWithoutLaterEdits(
    const QString& validated, Agreement agreement = Agreement::masculine)
{
    const QString asStored = agreement == Agreement::feminine
        ? QStringLiteral("telle qu'elle était enregistrée")
        : QStringLiteral("tel qu'il était enregistré");
    return QStringLiteral("%1 %2 ; les modifications faites depuis ne sont pas enregistrées.")
        .arg(validated, asStored);
}

// A change typed while a step's outcome is unknown stays on the page unsent: the next press of
// `button` settles the step first, and the change goes only if the document is still a draft.
// `previousUnconfirmed` names the step ("L'envoi précédent n'est pas confirmé"), `done` what the
// document would then be ("envoyé").
inline QString editHeldWhileUnknown(
    const QString& previousUnconfirmed, const QString& done, const QString& button)
{
    return QStringLiteral("%1 : cette modification reste à l'écran et ne sera enregistrée que si le document "
                          "n'a pas été %2. Appuyez sur « %3 » pour le savoir.")
        .arg(previousUnconfirmed, done, button);
}

inline QString editHeldWhileValidating()
{
    return editHeldWhileUnknown(QStringLiteral("La validation précédente n'est pas confirmée"),
        QStringLiteral("validé"), QStringLiteral("Valider"));
}

// A document whose changes go one by one (a count's scans) takes none while a validation's outcome
// is unknown: the change is not sent, and the next "Valider" says how the document stands.
inline QString editRefusedWhileValidating()
{
    return QStringLiteral("La validation précédente n'est pas confirmée : cette modification n'est pas "
                          "enregistrée. Appuyez sur « Valider » pour savoir si le document est validé.");
}

} // namespace zantiro
