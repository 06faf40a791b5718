/*
 * Sends a contract's signature or cancellation through writeOnce, under a target string that names
 * the action and the row it touches. Both writes take an intent for their target, give writeOnce
 * one callable that sends with the key it receives and one that reads the contract back, and drop
 * the target once the intent is no longer pending. Signing also carries the count first sent, from
 * which signingWords tells the user which count was applied.
 */
#include "features/real_estate/presentation/contracts/contract_writes.h"

#include "core/network/failure_words.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/presentation/contracts/contract_read_backs.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <stdexcept>
#include <utility>

namespace zantiro {

// The action is part of the string: contract 7 gives real-estate/contracts/7/sign here and
// real-estate/contracts/7/cancel below, so the two writes are tracked apart.
QString contractSignTarget(qint64 contractId)
{
    return QStringLiteral("real-estate/contracts/%1/sign").arg(contractId);
}

QString contractCancelTarget(qint64 contractId)
{
    return QStringLiteral("real-estate/contracts/%1/cancel").arg(contractId);
}

QString contractLeasingTarget(qint64 contractId)
{
    return QStringLiteral("real-estate/contracts/%1/leasing").arg(contractId);
}

QString instalmentPaymentTarget(qint64 scheduleId)
{
    return QStringLiteral("real-estate/instalments/%1/payment").arg(scheduleId);
}

std::optional<int> unconfirmedSignCount(const UnconfirmedWrites& writes, qint64 contractId)
{
    return writes.first<int>(contractSignTarget(contractId));
}

QCoro::Task<ContractSigning> signContract(UnconfirmedWrites writes,
    QPointer<RealEstateContractController> contracts, std::shared_ptr<RealEstateRepository> repository,
    qint64 contractId, QString from, int count)
{
    const QString target = contractSignTarget(contractId);
    const WriteIntent intent = writes.take(target);
    ContractSigning signing;
    // Read before keep() records this call's count: with 12 kept from an earlier attempt and 24
    // asked now, firstCount is 12; with nothing kept it is 24.
    signing.firstCount = writes.first<int>(target).value_or(count);
    writes.keep(target, count);
    QCoro::Task<WriteResult<RealEstateClientContract>> writing = writeOnce(
        intent,
        [contracts, contractId, count](IdempotencyKey key) -> QCoro::Task<RealEstateClientContract> {
            // The controller may be gone by the time the write is sent, so the pointer is tested
            // at the call itself.
            if (!contracts)
                throw std::runtime_error("Page fermée");
            return contracts->sign(contractId, count, std::move(key));
        },
        [repository, contractId, from] { return contractMovedOn(repository, contractId, from); });
    signing.result = co_await writing;
    // While the intent is pending its target stays, so a later call can still find it and the
    // count that went with it.
    if (!intent.isPending())
        writes.forget(target);
    co_return signing;
}

// Follows signContract without a count to remember, so the plain write result is enough for the
// caller.
QCoro::Task<WriteResult<RealEstateClientContract>> cancelContractOnce(UnconfirmedWrites writes,
    QPointer<RealEstateContractController> contracts, std::shared_ptr<RealEstateRepository> repository,
    qint64 contractId, QString from)
{
    const QString target = contractCancelTarget(contractId);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<RealEstateClientContract>> writing = writeOnce(
        intent,
        [contracts, contractId](IdempotencyKey key) -> QCoro::Task<RealEstateClientContract> {
            if (!contracts)
                throw std::runtime_error("Page fermée");
            return contracts->cancel(contractId, std::move(key));
        },
        [repository, contractId, from] { return contractMovedOn(repository, contractId, from); });
    WriteResult<RealEstateClientContract> result = co_await writing;
    if (!intent.isPending())
        writes.forget(target);
    co_return result;
}

QString signingWords(const ContractSigning& signing, int count)
{
    if (signing.result.earlierIsSaved())
        // Signed with the count first sent: nothing will send the one typed since.
        return QStringLiteral("Contrat validé avec %1 échéance(s), le nombre envoyé la première fois ; le "
                              "nombre saisi ensuite (%2) n'est pas appliqué.")
            .arg(signing.firstCount)
            .arg(count);
    return writeFailureWords(signing.result, QStringLiteral("La signature n'est pas confirmée"));
}

} // namespace zantiro
