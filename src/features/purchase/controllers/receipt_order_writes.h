#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/public/achat.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class GetAchatsUseCase;

// What reading back a receipt-order write needs, once its answer is lost.
namespace receipt_order_writes {

// A receipt order's writes in the user's unconfirmed writes (a new one's editor opened again finds
// the creation).
inline QString createTarget() { return QStringLiteral("purchase/receipts/create"); }
inline QString updateTarget(qint64 id) { return QStringLiteral("purchase/receipts/%1/update").arg(id); }
inline QString validateTarget(qint64 id) { return QStringLiteral("purchase/receipts/%1/validate").arg(id); }
inline QString correctTarget(qint64 id) { return QStringLiteral("purchase/receipts/%1/correct").arg(id); }

// The stored draft holds what was sent and nothing more, both written by the model (its lines in
// order; a line's discount amount, which the server works out, and what the server numbers left
// out).
bool holdsDraft(const Achat& stored, const Achat& sent);
// The BE as the server holds it (validated, say) holds what the page typed, its status aside:
// nothing typed since the last save is missing from it.
bool holdsTyped(const Achat& stored, Achat typed);
// The newest draft of the supplier holding what was sent; none when the server has none.
QCoro::Task<std::optional<Achat>> findDraft(std::shared_ptr<GetAchatsUseCase> useCase, Achat sent);
// The draft read again by its id when it holds what was sent and nothing more; else none.
QCoro::Task<std::optional<Achat>> findUpdated(
    std::shared_ptr<GetAchatsUseCase> useCase, qint64 id, Achat sent);
// The BE a correction of receipt order `id` made: that one cancelled, and the newest validated BE
// of its supplier made after it holding what was sent (its own id, number and line ids); else
// none.
QCoro::Task<std::optional<Achat>> findCorrected(
    std::shared_ptr<GetAchatsUseCase> useCase, qint64 id, Achat sent);
// The receipt order as the server holds it, when validated; else none.
QCoro::Task<std::optional<Achat>> findValidated(std::shared_ptr<GetAchatsUseCase> useCase, qint64 id);
// The same, cancelled with that reason (none: without one).
QCoro::Task<std::optional<Achat>> findCanceled(
    std::shared_ptr<GetAchatsUseCase> useCase, qint64 id, std::optional<QString> reason);
// A cancellation's 409 is done only when its words say so ("Ce BE est déjà annulé."); another one
// ("Un retour fournisseur existe pour ce bon.") is a refusal, not the cancellation done.
std::optional<WriteFailure> cancelRefusal(const ApiError& error);
// Every corrected line of the order holds its new purchase price.
bool holdsPrices(const Achat& stored, const QList<PriceCorrection>& prices);

} // namespace receipt_order_writes

} // namespace zantiro
