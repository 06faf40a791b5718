/*
 * Turns data source answers for units, reservations, contracts, leasing and payment schedules into
 * domain values. A method starts a data source task and hands it, with a reading function, to
 * readList or readObject, which awaits the JSON and converts it. Creates and edits first turn the
 * domain value into a JSON body, and what they return is read from the answer, not copied from
 * what was sent. deleteUnit and getLeasing go around the two readers, since one has no answer to
 * read and the other may have none. No result is kept here; the clock is the state the sale
 * readers share.
 */
#include "features/real_estate/data/real_estate_repository_impl.h"

#include "features/real_estate/data/real_estate_remote_datasource.h"
#include "features/real_estate/data/real_estate_repository_reads.h"
#include "features/real_estate/data/real_estate_sale_models.h"
#include "features/real_estate/data/real_estate_unit_models.h"

#include <utility>

namespace zantiro {

using rejson::readList;
using rejson::readObject;

// Units.

QCoro::Task<QList<RealEstateUnit>> RealEstateRepositoryImpl::getUnitsByProject(qint64 projectId)
{
    // Reading a unit needs no clock, so the plain function serves as the reader. With 20 units and
    // one that does not read, the caller gets the error and not the other 19.
    return readList(m_datasource->fetchUnitsByProject(projectId), &RealEstateUnitModel::fromJson);
}

QCoro::Task<QList<RealEstateUnitListItem>> RealEstateRepositoryImpl::browseUnits(
    std::optional<qint64> projectId, RealEstateUnitFilters filters)
{
    // The filters travel as separate arguments, in the order the data source takes them. A new
    // filter field has no effect until it is added to this call as well. The answer is read as
    // list items, a different record from the full unit of getUnitById.
    return readList(m_datasource->browseUnits(projectId, filters.block, filters.floor, filters.unitType,
                        filters.status, filters.search),
        &RealEstateUnitListItemModel::fromJson);
}

QCoro::Task<RealEstateUnit> RealEstateRepositoryImpl::getUnitById(qint64 unitId)
{
    return readObject(m_datasource->fetchUnitById(unitId), &RealEstateUnitModel::fromJson);
}

QCoro::Task<RealEstateUnit> RealEstateRepositoryImpl::createUnit(RealEstateUnit unit, IdempotencyKey key)
{
    // The unit returned is the one answered, so callers should replace their own copy with it. The
    // body is built from unit and only key is moved, so the order in which the arguments are
    // evaluated does not matter.
    return readObject(m_datasource->createUnit(RealEstateUnitModel::toJson(unit), std::move(key)),
        &RealEstateUnitModel::fromJson);
}

QCoro::Task<RealEstateUnit> RealEstateRepositoryImpl::updateUnit(
    qint64 unitId, RealEstateUnit unit, IdempotencyKey key)
{
    // The unitId argument picks the record. It is not compared with the id inside unit here, so
    // the caller must keep the two in agreement.
    return readObject(m_datasource->updateUnit(unitId, RealEstateUnitModel::toJson(unit), std::move(key)),
        &RealEstateUnitModel::fromJson);
}

QCoro::Task<> RealEstateRepositoryImpl::deleteUnit(qint64 unitId, IdempotencyKey key)
{
    // There is no answer to convert, so the data source's task is returned as it is and a failure
    // in it reaches whoever awaits it.
    return m_datasource->deleteUnit(unitId, std::move(key));
}

QCoro::Task<RealEstateUnit> RealEstateRepositoryImpl::updateUnitPosition(
    qint64 unitId, double x, double y, double width, double height, IdempotencyKey key)
{
    // Other edits the caller holds on the unit are not saved by this call. The four numbers share
    // one type, so a swapped pair would still compile.
    return readObject(
        m_datasource->updateUnitPosition(unitId, x, y, width, height, key), &RealEstateUnitModel::fromJson);
}

QCoro::Task<RealEstateUnit> RealEstateRepositoryImpl::deliverUnit(
    qint64 unitId, QDateTime deliveryDate, IdempotencyKey key)
{
    return readObject(
        m_datasource->deliverUnit(unitId, deliveryDate, std::move(key)), &RealEstateUnitModel::fromJson);
}

QCoro::Task<RealEstateUnitImportResult> RealEstateRepositoryImpl::importUnitsCsv(
    qint64 projectId, PickedFile file, bool dryRun, IdempotencyKey key)
{
    // dryRun is passed on and not acted on here: both kinds of run send the file and read the same
    // result record.
    return readObject(m_datasource->importUnitsCsv(projectId, std::move(file), dryRun, std::move(key)),
        &RealEstateUnitImportResultModel::fromJson);
}

// Reservations, contracts, leasing and instalments.

QCoro::Task<QList<RealEstateReservation>> RealEstateRepositoryImpl::getReservationsByProject(qint64 projectId)
{
    // The reader needs the clock for a missing expiry date. The capture takes a reference to the
    // clock and not this, and the lambda is stored in readList's coroutine until the answer
    // arrives, so the clock must outlive the request.
    return readList(
        m_datasource->fetchReservationsByProject(projectId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateReservationModel::fromJson(json, clock);
        });
}

QCoro::Task<QList<RealEstateReservation>> RealEstateRepositoryImpl::getReservationsByProspect(
    qint64 prospectId)
{
    return readList(
        m_datasource->fetchReservationsByProspect(prospectId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateReservationModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstateReservation> RealEstateRepositoryImpl::getReservationById(qint64 reservationId)
{
    return readObject(
        m_datasource->fetchReservationById(reservationId), [&clock = m_clock](const QJsonObject& json) {
            // Runs once the answer has arrived, so an expiry date filled in from the clock is the
            // time of reading, not of the request.
            return RealEstateReservationModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstateReservation> RealEstateRepositoryImpl::createReservation(
    RealEstateReservation reservation, IdempotencyKey key)
{
    // A status set by the caller is dropped by toJson. The returned reservation carries the
    // answered one.
    return readObject(
        m_datasource->createReservation(RealEstateReservationModel::toJson(reservation), std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateReservationModel::fromJson(json, clock); });
}

QCoro::Task<RealEstateReservation> RealEstateRepositoryImpl::confirmReservation(
    qint64 reservationId, IdempotencyKey key)
{
    // Only the id and the key are sent. The new status is read from the answer and not assumed
    // from the call having succeeded.
    return readObject(m_datasource->confirmReservation(reservationId, std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateReservationModel::fromJson(json, clock); });
}

QCoro::Task<RealEstateReservation> RealEstateRepositoryImpl::cancelReservation(
    qint64 reservationId, IdempotencyKey key)
{
    return readObject(m_datasource->cancelReservation(reservationId, std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateReservationModel::fromJson(json, clock); });
}

QCoro::Task<QList<RealEstateClientContract>> RealEstateRepositoryImpl::getContractsByProject(qint64 projectId)
{
    return readList(
        m_datasource->fetchContractsByProject(projectId), [&clock = m_clock](const QJsonObject& json) {
            // A contract reads its units too, so a single unit with a price in text leaves the
            // caller without the whole project's contracts.
            return RealEstateClientContractModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstateClientContract> RealEstateRepositoryImpl::getContractById(qint64 contractId)
{
    return readObject(
        m_datasource->fetchContractById(contractId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstateClientContractModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstateClientContract> RealEstateRepositoryImpl::createContractDraft(
    RealEstateClientContract contract, IdempotencyKey key)
{
    return readObject(
        m_datasource->createContractDraft(RealEstateClientContractModel::toJson(contract), std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateClientContractModel::fromJson(json, clock); });
}

QCoro::Task<RealEstateClientContract> RealEstateRepositoryImpl::updateContractDraft(
    qint64 contractId, RealEstateClientContract contract, IdempotencyKey key)
{
    // The body has no total or remaining amount, so both come from the answer and the caller's own
    // figures for them are not sent.
    return readObject(m_datasource->updateContractDraft(
                          contractId, RealEstateClientContractModel::toJson(contract), std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateClientContractModel::fromJson(json, clock); });
}

QCoro::Task<RealEstateClientContract> RealEstateRepositoryImpl::signContract(
    qint64 contractId, int installmentCount, IdempotencyKey key)
{
    // The answer is the contract alone. Callers that want its instalments ask
    // getScheduleByContract afterwards.
    return readObject(m_datasource->signContract(contractId, installmentCount, std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateClientContractModel::fromJson(json, clock); });
}

QCoro::Task<RealEstateClientContract> RealEstateRepositoryImpl::cancelContract(
    qint64 contractId, IdempotencyKey key)
{
    return readObject(m_datasource->cancelContract(contractId, std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateClientContractModel::fromJson(json, clock); });
}

QCoro::Task<std::optional<RealEstateLeasingDetail>> RealEstateRepositoryImpl::getLeasing(qint64 contractId)
{
    // A contract without leasing is a normal answer here. readObject cannot express that, as its
    // request always yields an object, so this method awaits the task itself.
    QCoro::Task<std::optional<QJsonObject>> request = m_datasource->fetchLeasing(contractId);
    const std::optional<QJsonObject> json = co_await request;
    if (!json)
        co_return std::nullopt;
    // An object that does not read still throws, so nullopt is not used for bad data. m_clock is
    // read after the wait, so the repository must still exist when this resumes.
    co_return RealEstateLeasingDetailModel::fromJson(*json, m_clock);
}

QCoro::Task<RealEstateLeasingDetail> RealEstateRepositoryImpl::createOrUpdateLeasing(
    qint64 contractId, RealEstateLeasingDetail leasing, IdempotencyKey key)
{
    // One call serves both cases, so the caller need not ask getLeasing first. The contract is
    // named by the argument and not by the body.
    return readObject(m_datasource->createOrUpdateLeasing(
                          contractId, RealEstateLeasingDetailModel::toJson(leasing), std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstateLeasingDetailModel::fromJson(json, clock); });
}

QCoro::Task<QList<RealEstatePaymentSchedule>> RealEstateRepositoryImpl::getScheduleByContract(
    qint64 contractId)
{
    return readList(
        m_datasource->fetchScheduleByContract(contractId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstatePaymentScheduleModel::fromJson(json, clock);
        });
}

QCoro::Task<QList<RealEstatePaymentSchedule>> RealEstateRepositoryImpl::getScheduleByProject(qint64 projectId)
{
    // Each instalment has a required contractId, by which callers can group this list. The items
    // keep the order of the answer and are not sorted by due date or number.
    return readList(
        m_datasource->fetchScheduleByProject(projectId), [&clock = m_clock](const QJsonObject& json) {
            return RealEstatePaymentScheduleModel::fromJson(json, clock);
        });
}

QCoro::Task<RealEstatePaymentSchedule> RealEstateRepositoryImpl::recordPayment(qint64 installmentId,
    double amount, QDateTime paidDate, std::optional<QString> attachmentReference,
    std::optional<QString> paymentReference, std::optional<QString> paymentBank, IdempotencyKey key)
{
    // The three optional texts share one type, so their order must match paymentBody's. Paid and
    // remaining amounts are read from the answer: for a payment of 400, nothing is added or
    // subtracted here.
    return readObject(m_datasource->recordPayment(installmentId,
                          paymentBody(amount, paidDate, attachmentReference, paymentReference, paymentBank),
                          std::move(key)),
        [&clock = m_clock](
            const QJsonObject& json) { return RealEstatePaymentScheduleModel::fromJson(json, clock); });
}

} // namespace zantiro
