#pragma once

#include "core/async/widget_task.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace zantiro {

// The prospect sheet: the prospect, then four sections that load, fill or fail each on its own.
struct RealEstateProspectDetailState {
    RealEstateProspect prospect;
    // Data without a requirement: the prospect has none recorded.
    AsyncValue<std::optional<RealEstateProspectRequirement>> requirement;
    AsyncValue<QList<RealEstateProspectActivity>> activities;
    AsyncValue<QList<RealEstateProspectStatusHistoryEntry>> statusHistory;
    AsyncValue<QList<RealEstateReservation>> reservations;

    // What copyWith replaces; a member left empty keeps its current value.
    struct Changes {
        std::optional<RealEstateProspect> prospect = std::nullopt;
        std::optional<AsyncValue<std::optional<RealEstateProspectRequirement>>> requirement = std::nullopt;
        std::optional<AsyncValue<QList<RealEstateProspectActivity>>> activities = std::nullopt;
        std::optional<AsyncValue<QList<RealEstateProspectStatusHistoryEntry>>> statusHistory = std::nullopt;
        std::optional<AsyncValue<QList<RealEstateReservation>>> reservations = std::nullopt;
    };
    RealEstateProspectDetailState copyWith(Changes changes) const;
};

// The holder of one prospect's sheet, for as long as a page shows it. It sends no writes: the
// pages write through the repository, then refresh what changed. Overlapping reads of one part
// are numbered: only the answer of the latest one started lands.
class RealEstateProspectDetailController final
    : public StateNotifier<AsyncValue<RealEstateProspectDetailState>> {
public:
    using State = AsyncValue<RealEstateProspectDetailState>;

    RealEstateProspectDetailController(std::shared_ptr<RealEstateRepository> repository, qint64 prospectId);

    qint64 prospectId() const { return m_prospectId; }

    // The whole sheet: loading, the prospect (its failure is the sheet's error and no section is
    // read), then the four sections side by side. Never fails.
    QCoro::Task<> loadAll();
    // Replaces the prospect only; a failure reaches the caller and changes nothing.
    QCoro::Task<> refreshProspect();
    // Each puts its section back to loading, then its data or its error; none fails.
    QCoro::Task<> refreshRequirement();
    QCoro::Task<> refreshActivities();
    QCoro::Task<> refreshStatusHistory();
    QCoro::Task<> refreshReservations();

private:
    template <class V>
    QCoro::Task<> refreshSection(LatestAnswer& reads, AsyncValue<V> RealEstateProspectDetailState::*section,
        std::function<QCoro::Task<V>(RealEstateRepository&)> read);
    // Applies the change only while the sheet holds its data: a loading or failed sheet stays so.
    void updateData(
        const std::function<RealEstateProspectDetailState(const RealEstateProspectDetailState&)>& change);

    const std::shared_ptr<RealEstateRepository> m_repository;
    const qint64 m_prospectId;
    LatestAnswer m_sheetLoads;
    LatestAnswer m_prospectReads;
    LatestAnswer m_requirementReads;
    LatestAnswer m_activityReads;
    LatestAnswer m_historyReads;
    LatestAnswer m_reservationReads;
};

} // namespace zantiro
