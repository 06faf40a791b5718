// The new contract filled from a confirmed reservation of its project: its unit, deposit, mode
// and buyer.
#include "features/real_estate/presentation/contracts/real_estate_contract_form_page.h"

#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/alive_guard.h"
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "features/clients/public/client_repository.h"
#include "features/clients/public/providers.h"
#include "features/real_estate/presentation/contracts/contract_form_parts.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace zantiro {

// Runs in three stages: read the project's reservations, let the user pick a confirmed one, then
// hand it to applyReservation with messages on. Each wait can outlast the page, so a life check
// follows it before any member is used again.
QCoro::Task<> RealEstateContractFormPage::importFromReservation()
{
    // Lives in the coroutine's frame and turns null when the page is destroyed, whereas a bare
    // this would dangle after a wait.
    QPointer<RealEstateContractFormPage> self = this;
    // The shared pointer held here keeps the repository alive while the reading is suspended.
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    QList<RealEstateReservation> all;
    std::exception_ptr failure;
    try {
        QCoro::Task<QList<RealEstateReservation>> reading
            = repository->getReservationsByProject(m_args.projectId);
        all = co_await reading;
    } catch (...) {
        // Kept instead of reported on the spot, so that one life check covers both outcomes before
        // reportFailure uses the page.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        reportFailure(failure);
        co_return;
    }
    QList<RealEstateReservation> confirmed;
    // as_const keeps the loop from detaching the list, which would copy it if it is shared.
    for (const RealEstateReservation& r : std::as_const(all))
        if (r.status == u"CONFIRMED")
            confirmed.append(r);
    // Stops here so that the picker never opens on an empty list.
    if (confirmed.isEmpty()) {
        SnackbarUtil::showInfo(this, QStringLiteral("Aucune réservation confirmée sur ce projet."));
        co_return;
    }
    // The dialog goes with the page: its wait may end while the page is being destroyed.
    const AliveGuard alive(this);
    auto* dialog = new ReservationPickerDialog(confirmed, m_general->currencyBox()->currentText(), this);
    // Stays empty when the dialog is cancelled. The lambda holds its own share, so the result
    // depends neither on this coroutine's frame nor on the dialog's lifetime.
    const auto picked = std::make_shared<std::optional<RealEstateReservation>>();
    connect(dialog, &QDialog::accepted, dialog, [picked, dialog] { *picked = dialog->chosen(); });
    co_await awaitDialog(dialog);
    // The guard is tested here rather than self. On this early exit the dialog is left alone too:
    // it is a child of the page, which deletes it.
    if (!alive)
        co_return;
    const std::optional<RealEstateReservation> chosen = *picked;
    dialog->deleteLater();
    if (chosen) {
        QCoro::Task<> applying = applyReservation(*chosen, false);
        co_await applying;
    }
}

// Fills the form in a fixed order: deposit and mode at once, then the unit, then the buyer, the
// last two after a server reading each. The reservation is taken by value because the coroutine
// uses it after suspending, when a caller's object could be gone. With silent set, neither an
// ApiError nor the final success is shown.
QCoro::Task<> RealEstateContractFormPage::applyReservation(RealEstateReservation reservation, bool silent)
{
    QPointer<RealEstateContractFormPage> self = this;
    m_side->downPaymentField()->setText(fieldAmount(reservation.depositAmount));
    const QString mode = reservation.depositPaymentMode.value_or(QString());
    // An absent or unknown mode leaves the box as it is; looking it up regardless could give -1,
    // which would clear the selection.
    if (contract_form::isPaymentMode(mode))
        m_general->modeBox()->setCurrentIndex(m_general->modeBox()->findData(mode));

    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    const qint64 projectId = m_args.projectId;
    try {
        QCoro::Task<QList<RealEstateUnit>> reading = repository->getUnitsByProject(projectId);
        const QList<RealEstateUnit> units = co_await reading;
        if (!self)
            co_return;
        for (const RealEstateUnit& unit : units) {
            // Matched by id within the project's units as just read; when none matches, nothing is
            // appended.
            if (unit.id == reservation.unitId) {
                appendUnits({ unit });
                break;
            }
        }
    } catch (const ApiError& error) {
        // An exception jumps past the check inside the try, so the page's life is tested again
        // before the message uses it.
        if (!self)
            co_return;
        if (!silent)
            SnackbarUtil::showApiError(this, error);
    } catch (...) {
        co_return;
    }

    // Without a linked client the current buyer is left untouched.
    if (reservation.clientId) {
        const QString label = reservation.clientLabel.value_or(reservation.contactLabel());
        std::shared_ptr<ClientRepository> clients = m_container.read(clientRepositoryProvider);
        try {
            QCoro::Task<PaginatedResponse<Client>> searching = clients->getClients(0, 20, label);
            const PaginatedResponse<Client> page = co_await searching;
            if (!self)
                co_return;
            std::optional<Client> found;
            // The search goes by label, which several clients may share, so the id decides.
            for (const Client& c : page.content)
                if (c.id == reservation.clientId) {
                    found = c;
                    break;
                }
            if (!found) {
                // Not among the first clients of that name: the reservation's own, by its label.
                Client placeholder;
                placeholder.id = reservation.clientId;
                // The whole label goes into this one field; it is not split into first and last
                // name.
                placeholder.firstName = label;
                found = placeholder;
            }
            setBuyer(found);
        } catch (...) {
            // The buyer stays as it was.
        }
    }
    // Also covers a client search that failed after the page was destroyed: its handler swallows
    // the exception without testing self.
    if (!self || silent)
        co_return;
    SnackbarUtil::showSuccess(this,
        reservation.clientId
            ? QStringLiteral("Réservation importée : client, unité et acompte pré-remplis.")
            : QStringLiteral(
                "Unité et acompte importés. Cette réservation n'est pas liée à un client existant — "
                "sélectionnez-en un."));
}

} // namespace zantiro
