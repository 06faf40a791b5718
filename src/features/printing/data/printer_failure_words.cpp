/*
 * Turns a failed print into French words for the cashier, according to the way the job was sent.
 * Network and device failures are chosen by enum values, the error and the step it came at; those
 * of the print command by searching its output for English and French phrases. The functions keep
 * no state and only return text: showing it or throwing it is left to the caller. Where part of a
 * ticket may already be on paper, several messages ask to check it before printing again, so that
 * the customer does not get two.
 */
#include "features/printing/data/printer_failure_words.h"

#include <QStringList>

namespace zantiro::printer_words {

namespace {

// Only the text is lowered, so the parts must be given in lower case: "Forbidden" as a part would
// never match, while "forbidden" finds "Forbidden" in the text. An empty text matches none of the
// phrases used here.
bool mentionsAny(const QString& text, const QStringList& parts)
{
    const QString lower = text.toLower();
    for (const QString& part : parts) {
        if (lower.contains(part))
            return true;
    }
    return false;
}

} // namespace

QString tcpFailure(QAbstractSocket::SocketError error, TcpStep step)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("L'imprimante refuse la connexion. Vérifiez le port dans Paramètres "
                              "imprimante (9100 en général), puis réessayez.");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral(
            "Adresse de l'imprimante introuvable. Vérifiez l'adresse IP dans Paramètres imprimante.");
    case QAbstractSocket::RemoteHostClosedError:
        // A connection closed during the sending has words of its own; closed while still
        // connecting, it gets the general "ne répond pas" below.
        if (step == TcpStep::writing)
            return QStringLiteral("L'imprimante a coupé la connexion pendant l'envoi. Vérifiez le "
                                  "ticket imprimé avant de relancer l'impression.");
        break;
    default:
        break;
    }
    // For the errors without words of their own the step decides: a socket time-out while
    // connecting says that the printer does not answer, the same error while writing says that the
    // sending was interrupted and the ticket must be checked.
    if (step == TcpStep::writing)
        return QStringLiteral("L'envoi à l'imprimante s'est interrompu. Vérifiez qu'elle est allumée "
                              "et reliée au réseau, puis vérifiez le ticket imprimé avant de relancer.");
    return QStringLiteral("L'imprimante ne répond pas. Vérifiez qu'elle est allumée et reliée au même "
                          "réseau que ce poste, et son adresse IP dans Paramètres imprimante.");
}

QString tcpWriteTimedOut()
{
    return QStringLiteral("L'imprimante ne reçoit plus le ticket. Vérifiez qu'elle est allumée et "
                          "qu'elle a du papier, puis réessayez.");
}

QString networkUnavailable()
{
    return QStringLiteral("L'impression réseau n'est pas disponible sur ce poste. Choisissez une autre "
                          "imprimante dans Paramètres imprimante.");
}

QString tcpInvalidPort()
{
    return QStringLiteral(
        "Port de l'imprimante invalide. Indiquez un port de 1 à 65535 dans Paramètres imprimante.");
}

bool saysQueueMissing(const QString& standardError)
{
    // The French phrases come with both the straight and the curly apostrophe, since the search
    // compares characters exactly and either may appear in the output.
    return mentionsAny(standardError,
        { QStringLiteral("does not exist"), QStringLiteral("n'existe pas"), QStringLiteral("n’existe pas"),
            QStringLiteral("unknown destination"), QStringLiteral("destination inconnue"),
            QStringLiteral("not found") });
}

bool saysSchedulerDown(const QString& standardOutput)
{
    // Looks for the negative wording only, so an empty output or one in another language counts as
    // a running scheduler.
    return mentionsAny(standardOutput,
        { QStringLiteral("not running"), QStringLiteral("ne fonctionne pas"),
            QStringLiteral("n'est pas en cours"), QStringLiteral("n’est pas en cours") });
}

QString schedulerDown()
{
    return QStringLiteral("Le service d'impression du poste ne répond pas. Redémarrez le poste, "
                          "puis réessayez.");
}

QString cupsFailure(const QString& standardError, const QString& queue)
{
    // The name goes into each message by a single last arg() call, so a queue name that itself
    // contains "%1" is shown as it is.
    const QString named = QStringLiteral("« %1 »").arg(queue);
    // The first group that matches wins, so the order of these tests matters: a text with both
    // "permission" and "scheduler" gets the words about access, not those about the service.
    if (saysQueueMissing(standardError))
        return QStringLiteral("La file d'impression %1 n'existe pas sur ce poste. Vérifiez son nom "
                              "dans Paramètres imprimante.")
            .arg(named);
    // CUPS can stop a queue (disabled) or make it reject new jobs (not accepting); both get the
    // same advice, to reactivate it.
    if (mentionsAny(standardError,
            { QStringLiteral("not accepting"), QStringLiteral("n'accepte pas"),
                QStringLiteral("n’accepte pas"), QStringLiteral("disabled"), QStringLiteral("désactivé") }))
        return QStringLiteral("La file d'impression %1 refuse les tickets pour le moment. Réactivez-la "
                              "dans les réglages d'impression du poste, puis réessayez.")
            .arg(named);
    if (mentionsAny(standardError,
            { QStringLiteral("forbidden"), QStringLiteral("not authorized"), QStringLiteral("permission"),
                QStringLiteral("non autorisé"), QStringLiteral("interdit") }))
        return QStringLiteral("Ce poste n'a pas le droit d'imprimer sur la file %1. Demandez l'accès "
                              "à l'administrateur du poste.")
            .arg(named);
    if (mentionsAny(standardError,
            { QStringLiteral("scheduler"), QStringLiteral("unable to connect"),
                QStringLiteral("connection refused"), QStringLiteral("impossible de se connecter"),
                QStringLiteral("ordonnanceur") }))
        return schedulerDown();
    // Also the answer for an empty error text, when the command ended with nothing but a code.
    return QStringLiteral("L'impression sur la file %1 a échoué. Vérifiez que l'imprimante est "
                          "allumée et connectée, puis réessayez.")
        .arg(named);
}

QString spoolUnwritable()
{
    return QStringLiteral("Le ticket n'a pas pu être préparé sur ce poste (dossier temporaire "
                          "inaccessible ou disque plein). Libérez de la place, puis réessayez.");
}

QString commandFailure(bool timedOut)
{
    // A command that ran out of time may have printed all the same, hence the ticket to check; one
    // that never started printed nothing, and the cashier is sent to support.
    if (timedOut)
        return QStringLiteral("L'impression ne s'est pas terminée à temps. Vérifiez que l'imprimante "
                              "est allumée et le ticket imprimé avant de relancer.");
    return QStringLiteral("L'impression n'a pas pu être lancée sur ce poste : son service "
                          "d'impression est absent. Contactez le support technique.");
}

QString deviceFailure(DeviceStep step)
{
    switch (step) {
    case DeviceStep::missing:
        return QStringLiteral("Imprimante introuvable sur ce poste. Branchez-la et allumez-la, ou "
                              "vérifiez le périphérique dans Paramètres imprimante.");
    case DeviceStep::opening:
        return QStringLiteral("Ce poste ne peut pas écrire sur l'imprimante. Vérifiez le périphérique "
                              "dans Paramètres imprimante, ou demandez l'accès à l'administrateur du poste.");
    // Leaves the switch for the return below, which also serves a value outside the enum, so each
    // path returns a text.
    case DeviceStep::writing:
        break;
    }
    return QStringLiteral("L'envoi à l'imprimante s'est interrompu. Vérifiez qu'elle est branchée et "
                          "allumée, puis vérifiez le ticket imprimé avant de relancer.");
}

} // namespace zantiro::printer_words
