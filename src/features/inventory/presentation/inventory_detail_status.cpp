// The count sheet's status changes (start, back to draft, validation, cancellation): each asked
// first, then carried out by the count's controller, which reads the count again.
#include "features/inventory/presentation/inventory_detail_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/validation_settled.h"
#include "core/async/widget_task.h"
#include "features/inventory/controllers/inventory_detail_controller.h"

namespace zantiro {

// One status change as data: the question, the controller step and the words for each outcome. The
// four functions below fill it by position, so a member added in the middle or moved here has to
// be followed in each of their braces.
struct InventoryDetailPage::StatusChange {
    Confirmation question;
    // Names the step without binding it to a controller: ask() looks the controller up after the
    // user has confirmed.
    QCoro::Task<> (InventoryDetailController::*run)();
    QString message;
    bool success = true; // else a neutral notice
    QString unconfirmed; // said of a change whose outcome stayed unknown
    QString done {}; // the count once changed, when a change refused meanwhile is to be named
};

// Takes one change from its question to its notice. The callbacks hold their own copy of the
// change, because the callers pass a temporary that ends with their statement.
void InventoryDetailPage::ask(const StatusChange& change)
{
    askConfirmation(this, change.question, [this, change] {
        // The controller may be gone by the time the user answers; then no step is started and no
        // flag is raised.
        if (!m_controller)
            return;
        // Raised before the step starts and lowered by done() on both endings; setActionsEnabled()
        // follows each flip so that the actions match the flag.
        m_changingStatus = true;
        setActionsEnabled();
        const auto done = [this] {
            m_changingStatus = false;
            setActionsEnabled();
        };
        startTask(
            this, (m_controller.data()->*change.run)(),
            [this, change, done] {
                done();
                // changeOnce() raises this flag when it turns an edit away while the validation's
                // outcome is unknown. Reading and clearing it in one step tells the refusal once,
                // not again after the next change.
                const bool refusedMeanwhile = std::exchange(m_editRefusedWhileValidating, false);
                // Validated as it stood: the sheet shows the count read again, and says that what
                // was typed or scanned since is not on it.
                if (refusedMeanwhile && !change.done.isEmpty())
                    SnackbarUtil::showError(this, validatedWithoutLaterEdits(change.done));
                else if (change.success)
                    SnackbarUtil::showSuccess(this, change.message);
                else
                    SnackbarUtil::showInfo(this, change.message);
            },
            [this, change, done](const std::exception_ptr& error) {
                done();
                // While the validation's outcome is still unknown the refusal stays noted, since a
                // retry may yet succeed and must then name the lost edits. In the other cases the
                // note is dropped, or the next success would report an old refusal.
                if (m_controller && !m_controller->stepUnknown(QStringLiteral("VALIDATED")))
                    m_editRefusedWhileValidating = false;
                showFailure(error, change.unconfirmed);
            });
    });
}

void InventoryDetailPage::askStart()
{
    ask({ { .title = QStringLiteral("Lancer l’inventaire ?"),
              .text = QStringLiteral("L’inventaire passera en statut EN COURS."),
              .confirmLabel = QStringLiteral("Lancer"),
              .cancelLabel = QStringLiteral("Annuler"),
              .objectName = QStringLiteral("inventoryStartDialog") },
        &InventoryDetailController::start, QStringLiteral("Inventaire lancé (EN COURS)."), true,
        QStringLiteral("Le lancement n'est pas confirmé") });
}

// The one change passed with success false, so ask() ends in showInfo() where the other three end
// in showSuccess().
void InventoryDetailPage::askBackToDraft()
{
    ask({ { .title = QStringLiteral("Revenir en brouillon ?"),
              .text = QStringLiteral("L’inventaire repasse en DRAFT et reste modifiable."),
              .confirmLabel = QStringLiteral("Confirmer"),
              .cancelLabel = QStringLiteral("Fermer"),
              .objectName = QStringLiteral("inventoryDraftDialog") },
        &InventoryDetailController::backToDraft, QStringLiteral("Revenu en brouillon."), false,
        QStringLiteral("Le retour en brouillon n'est pas confirmé") });
}

// The one change that fills done: when an edit was refused in the meantime, ask() shows the words
// built from "Inventaire validé" in place of the success message.
void InventoryDetailPage::askValidate()
{
    ask({ { .title = QStringLiteral("Valider l’inventaire ?"),
              .text = QStringLiteral("Après validation, il ne sera plus modifiable."),
              .confirmLabel = QStringLiteral("Valider"),
              .cancelLabel = QStringLiteral("Annuler"),
              .objectName = QStringLiteral("inventoryValidateDialog") },
        &InventoryDetailController::validate, QStringLiteral("Inventaire validé ✅"), true,
        QStringLiteral("La validation n'est pas confirmée"), QStringLiteral("Inventaire validé") });
}

// "Annuler" would name the action itself here, so the button that backs out reads "Fermer".
void InventoryDetailPage::askCancel()
{
    ask({ { .title = QStringLiteral("Annuler l’inventaire ?"),
              .text = QStringLiteral("Il passera en statut ANNULÉ et sera non modifiable."),
              .confirmLabel = QStringLiteral("Confirmer l’annulation"),
              .cancelLabel = QStringLiteral("Fermer"),
              .objectName = QStringLiteral("inventoryCancelDialog"),
              .destructive = true },
        &InventoryDetailController::cancel, QStringLiteral("Inventaire annulé"), true,
        QStringLiteral("L'annulation n'est pas confirmée") });
}

} // namespace zantiro
