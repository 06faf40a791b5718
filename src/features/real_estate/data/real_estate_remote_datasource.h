#pragma once

#include "core/network/write_intent.h"
#include "core/platform/picked_file.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

class DioClient;

// The real-estate REST API, one operation per endpoint; it hands the decoded answer to the
// repository. GETs succeed on 200 only, POSTs and PUTs on 200 or 201, DELETEs on 200 or 204;
// anything else fails with the client's ApiError. An answer of another shape than the operation's
// (an object, or a list) fails with JsonTypeError. Nothing is retried or cached.
class RealEstateRemoteDatasource {
public:
    explicit RealEstateRemoteDatasource(DioClient& client);

    // Projects and their read-outs.
    QCoro::Task<QJsonArray> fetchProjects();
    QCoro::Task<QJsonObject> fetchProjectById(qint64 projectId);
    QCoro::Task<QJsonObject> createProject(QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonObject> updateProject(qint64 projectId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<> deleteProject(qint64 projectId, IdempotencyKey key);
    QCoro::Task<QJsonObject> fetchProjectOverview(qint64 projectId);
    QCoro::Task<QJsonObject> fetchProjectAlerts(qint64 projectId);
    QCoro::Task<QJsonArray> fetchFinancialEvolution(qint64 projectId);
    QCoro::Task<QJsonArray> fetchSalesEvolution(qint64 projectId);
    QCoro::Task<QJsonArray> fetchRecentActivity(qint64 projectId, int limit);

    // The dashboard of all projects.
    QCoro::Task<QJsonObject> fetchDashboard();
    QCoro::Task<QJsonObject> fetchDashboardKpiDeltas();
    QCoro::Task<QJsonArray> fetchDashboardCaByProject();
    QCoro::Task<QJsonArray> fetchDashboardMonthlyEvolution(int months);
    QCoro::Task<QJsonArray> fetchDashboardCashForecast(int months);
    QCoro::Task<QJsonArray> fetchDashboardActivity(int limit);

    // Budget lines and phases of one project. The lifecycle steps send no body.
    QCoro::Task<QJsonArray> fetchBudgetLines(qint64 projectId);
    QCoro::Task<QJsonObject> createBudgetLine(qint64 projectId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonObject> updateBudgetLine(
        qint64 projectId, qint64 lineId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<> deleteBudgetLine(qint64 projectId, qint64 lineId, IdempotencyKey key);
    QCoro::Task<QJsonObject> archiveBudgetLine(qint64 projectId, qint64 lineId, IdempotencyKey key);
    QCoro::Task<QJsonObject> lockBudgetLine(qint64 projectId, qint64 lineId, IdempotencyKey key);
    QCoro::Task<QJsonObject> activateBudgetLine(qint64 projectId, qint64 lineId, IdempotencyKey key);
    QCoro::Task<QJsonObject> unlockBudgetLine(qint64 projectId, qint64 lineId, IdempotencyKey key);
    QCoro::Task<QJsonArray> fetchProjectPhases(qint64 projectId);
    QCoro::Task<QJsonObject> createProjectPhase(qint64 projectId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonObject> updateProjectPhase(
        qint64 projectId, qint64 phaseId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<> deleteProjectPhase(qint64 projectId, qint64 phaseId, IdempotencyKey key);

    // Units. browseUnits sends each filter only when set (texts: when not empty), in this order;
    // a floor of 0 is sent.
    QCoro::Task<QJsonArray> fetchUnitsByProject(qint64 projectId);
    QCoro::Task<QJsonArray> browseUnits(std::optional<qint64> projectId, std::optional<QString> block,
        std::optional<int> floor, std::optional<QString> unitType, std::optional<QString> status,
        std::optional<QString> search);
    QCoro::Task<QJsonObject> fetchUnitById(qint64 unitId);
    QCoro::Task<QJsonObject> createUnit(QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonObject> updateUnit(qint64 unitId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<> deleteUnit(qint64 unitId, IdempotencyKey key);
    // The position in percent of the floor plan.
    QCoro::Task<QJsonObject> updateUnitPosition(
        qint64 unitId, double x, double y, double width, double height, IdempotencyKey key);
    // The calendar date of deliveryDate in its own zone, YYYY-MM-DD.
    QCoro::Task<QJsonObject> deliverUnit(qint64 unitId, QDateTime deliveryDate, IdempotencyKey key);
    // On the raw pipeline: a multipart form ("projectId", then "file" under its name with no part
    // content type) and the query "dryRun". Any 2xx succeeds, an empty body gives an empty object;
    // a failure is the pipeline's TransportError, not an ApiError.
    QCoro::Task<QJsonObject> importUnitsCsv(
        qint64 projectId, PickedFile file, bool dryRun, IdempotencyKey key);

    // Reservations, contracts, leasing and instalments.
    QCoro::Task<QJsonArray> fetchReservationsByProject(qint64 projectId);
    QCoro::Task<QJsonArray> fetchReservationsByProspect(qint64 prospectId);
    QCoro::Task<QJsonObject> fetchReservationById(qint64 reservationId);
    QCoro::Task<QJsonObject> createReservation(QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonObject> confirmReservation(qint64 reservationId, IdempotencyKey key);
    QCoro::Task<QJsonObject> cancelReservation(qint64 reservationId, IdempotencyKey key);
    QCoro::Task<QJsonArray> fetchContractsByProject(qint64 projectId);
    QCoro::Task<QJsonObject> fetchContractById(qint64 contractId);
    QCoro::Task<QJsonObject> createContractDraft(QJsonObject body, IdempotencyKey key);
    // PUT contracts/{id}: the terms of a draft.
    QCoro::Task<QJsonObject> updateContractDraft(qint64 contractId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonObject> signContract(qint64 contractId, int installmentCount, IdempotencyKey key);
    QCoro::Task<QJsonObject> cancelContract(qint64 contractId, IdempotencyKey key);
    // Nothing on any failure (no leasing recorded, another status, no connection, another shape):
    // the contract sheet shows the contract without its leasing.
    QCoro::Task<std::optional<QJsonObject>> fetchLeasing(qint64 contractId);
    QCoro::Task<QJsonObject> createOrUpdateLeasing(qint64 contractId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonArray> fetchScheduleByContract(qint64 contractId);
    QCoro::Task<QJsonArray> fetchScheduleByProject(qint64 projectId);
    // The body is JSON text, its members in the order the repository wrote them.
    QCoro::Task<QJsonObject> recordPayment(qint64 installmentId, QByteArray body, IdempotencyKey key);

    // Service expenses, stock allocations and prospects.
    QCoro::Task<QJsonArray> fetchServiceExpensesByProject(qint64 projectId);
    QCoro::Task<QJsonObject> createServiceExpense(QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonObject> changeServiceExpenseStatus(
        qint64 expenseId, qint64 projectId, QString target, IdempotencyKey key);
    QCoro::Task<QJsonArray> fetchServiceExpensePayments(qint64 expenseId, qint64 projectId);
    QCoro::Task<QJsonArray> fetchStockAllocationsByProject(qint64 projectId);
    QCoro::Task<QJsonObject> createStockAllocation(QJsonObject body, IdempotencyKey key);
    // "projectId" when set, then "includeArchived=true" only when archived prospects are asked for.
    QCoro::Task<QJsonArray> fetchProspects(bool includeArchived, std::optional<qint64> projectId);
    QCoro::Task<QJsonObject> fetchProspectById(qint64 prospectId);
    QCoro::Task<QJsonObject> createProspect(QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonObject> updateProspect(qint64 prospectId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<> deleteProspect(qint64 prospectId, IdempotencyKey key);
    QCoro::Task<QJsonObject> changeProspectStatus(qint64 prospectId, QString target, IdempotencyKey key);
    QCoro::Task<QJsonObject> archiveProspect(qint64 prospectId, IdempotencyKey key);
    QCoro::Task<QJsonArray> fetchProspectStatusHistory(qint64 prospectId);
    QCoro::Task<QJsonObject> fetchProspectRequirement(qint64 prospectId);
    QCoro::Task<QJsonObject> saveProspectRequirement(qint64 prospectId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonArray> fetchMatchingUnits(qint64 prospectId);
    QCoro::Task<QJsonArray> fetchProspectActivities(qint64 prospectId);
    QCoro::Task<QJsonObject> createProspectActivity(qint64 prospectId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonObject> updateProspectActivity(
        qint64 prospectId, qint64 activityId, QJsonObject body, IdempotencyKey key);
    QCoro::Task<QJsonObject> completeProspectActivity(
        qint64 prospectId, qint64 activityId, IdempotencyKey key);
    QCoro::Task<QJsonObject> cancelProspectActivity(qint64 prospectId, qint64 activityId, IdempotencyKey key);

    // A date as the server takes it: the first ten characters of its ISO-8601 text.
    static QString isoDay(const QDateTime& value);

private:
    DioClient& m_client;
};

} // namespace zantiro
