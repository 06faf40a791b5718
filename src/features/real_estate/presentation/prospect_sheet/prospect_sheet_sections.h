/*
 * Declares the cards that make up the prospect sheet, each a SectionCard that takes its data
 * through update() and reports user choices through std::function callbacks instead of signals.
 * The record and reservation sections have no fields of their own, so every update() must bring
 * all that the card shows. The activity and history sections do keep their last value and
 * callbacks, next to a flag for the expanded list.
 */
#pragma once

#include "core/state/async_value.h"
#include "features/real_estate/domain/real_estate_prospect.h"
#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet_parts.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace zantiro::prospect_sheet {

// --- Record sections --------------------------------------------------------------------------

class ProspectIdentitySection : public SectionCard {
public:
    explicit ProspectIdentitySection(QWidget* parent = nullptr);
    void update(const RealEstateProspect& prospect);
};

// The value is nested: AsyncValue tells whether the load has finished or failed, and the optional
// inside tells whether a requirement is recorded.
class ProspectRequirementSection : public SectionCard {
public:
    explicit ProspectRequirementSection(QWidget* parent = nullptr);
    void update(const AsyncValue<std::optional<RealEstateProspectRequirement>>& requirement, bool readOnly,
        std::function<void()> onRetry, std::function<void()> onEdit);
};

class ProspectPipelineSection : public SectionCard {
public:
    explicit ProspectPipelineSection(QWidget* parent = nullptr);
    // onMove receives the code of the chosen target status, not its label. The card itself does
    // not change the prospect; a new update() has to show the result.
    void update(const RealEstateProspect& prospect, bool readOnly, std::function<void(QString)> onMove);
};

class ProspectFollowUpSection : public SectionCard {
public:
    explicit ProspectFollowUpSection(QWidget* parent = nullptr);
    // The day is passed in rather than read from the clock, so the caller decides what counts as
    // late or due.
    void update(const RealEstateProspect& prospect, QDate today, bool readOnly, std::function<void()> onAdd);
};

class ProspectSystemInfoSection : public SectionCard {
public:
    explicit ProspectSystemInfoSection(QWidget* parent = nullptr);
    void update(const RealEstateProspect& prospect);
};

// --- List sections: their expanded choice lives as long as the section ------------------------

struct ActivityActions {
    // A default-made std::function is empty, and calling it throws std::bad_function_call.
    std::function<void()> onRetry;
    std::function<void()> onAdd;
    // This callback and the two below get the activity by reference, so one that finishes its work
    // later must copy what it needs.
    std::function<void(const RealEstateProspectActivity&)> onEdit;
    std::function<void(const RealEstateProspectActivity&)> onComplete;
    std::function<void(const RealEstateProspectActivity&)> onCancel;
};

class ProspectActivitiesSection : public SectionCard {
public:
    ProspectActivitiesSection(int collapsedCount, QWidget* parent = nullptr);
    void update(const AsyncValue<QList<RealEstateProspectActivity>>& activities, bool readOnly,
        ActivityActions actions);
    bool expanded() const { return m_expanded; }

private:
    // Takes no arguments, so it can draw only on the members below.
    void rebuild();
    // Being const, the count is fixed for the life of the section, and the initializer list has to
    // set it.
    const int m_collapsedCount;
    bool m_expanded = false;
    AsyncValue<QList<RealEstateProspectActivity>> m_value;
    // Starts read-only, in step with m_actions, whose callbacks are empty at that point.
    bool m_readOnly = true;
    ActivityActions m_actions;
};

class ProspectStatusHistorySection : public SectionCard {
public:
    ProspectStatusHistorySection(int collapsedCount, QWidget* parent = nullptr);
    void update(const AsyncValue<QList<RealEstateProspectStatusHistoryEntry>>& history,
        std::function<void()> onRetry);
    bool expanded() const { return m_expanded; }

private:
    void rebuild();
    const int m_collapsedCount;
    bool m_expanded = false;
    // Held with m_onRetry so that rebuild() has both at hand without the caller.
    AsyncValue<QList<RealEstateProspectStatusHistoryEntry>> m_value;
    std::function<void()> m_onRetry;
};

class ProspectReservationsSection : public SectionCard {
public:
    explicit ProspectReservationsSection(QWidget* parent = nullptr);
    // Nothing is kept between calls: the list, the mode and the three callbacks have to be passed
    // together each time.
    void update(const AsyncValue<QList<RealEstateReservation>>& reservations, bool readOnly,
        std::function<void()> onRetry, std::function<void()> onSeeMatchingUnits,
        std::function<void(const RealEstateReservation&)> onCreateContract);
};

// The display-only dialog of one reservation.
void showReservationDetail(QWidget* context, const RealEstateReservation& reservation);
// Only a reservation that names its project can open the contract form.
bool offersContract(const RealEstateReservation& reservation, bool readOnly);

} // namespace zantiro::prospect_sheet
