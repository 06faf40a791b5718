#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"
#include "features/real_estate/domain/real_estate_sale.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class RealEstateContractController;
class RealEstateRepository;

// A contract's signature and cancellation, wherever they are asked (the list's row, the sheet, the
// form): one target per contract in the user's unconfirmed writes, so a page left after a lost
// answer and opened again, or another page of the same contract, retries under the first key.

QString contractSignTarget(qint64 contractId);
QString contractCancelTarget(qint64 contractId);
QString contractLeasingTarget(qint64 contractId);
QString instalmentPaymentTarget(qint64 scheduleId);

// The instalment count of a signature whose outcome is unknown, as it first went.
std::optional<int> unconfirmedSignCount(const UnconfirmedWrites& writes, qint64 contractId);

struct ContractSigning {
    WriteResult<RealEstateClientContract> result;
    int firstCount = 0; // the count the signature first went with
};

// Signs the contract with `count` instalments; a signature left unknown is settled first, as it
// was sent (the result then says `earlier` when the count differs). `from`: the status it leaves.
QCoro::Task<ContractSigning> signContract(UnconfirmedWrites writes,
    QPointer<RealEstateContractController> contracts, std::shared_ptr<RealEstateRepository> repository,
    qint64 contractId, QString from, int count);

QCoro::Task<WriteResult<RealEstateClientContract>> cancelContractOnce(UnconfirmedWrites writes,
    QPointer<RealEstateContractController> contracts, std::shared_ptr<RealEstateRepository> repository,
    qint64 contractId, QString from);

// What a signature's end says: done, done with the first count rather than the one typed since,
// or its failure.
QString signingWords(const ContractSigning& signing, int count);

} // namespace zantiro
