#pragma once

#include "core/state/async_value.h"
#include "features/real_estate/domain/real_estate_prospect.h"
#include "features/real_estate/domain/real_estate_sale.h"

#include <QColor>
#include <QDate>
#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace zantiro::prospect_sheet {

// --- Formats: dates from the value's own fields, never converted to another zone -------------
QString fmtDate(const QDateTime& value);
QString fmtDateTime(const QDateTime& value);
// Rounded half away from zero, grouped by three with a plain space: 1234567.6 gives "1 234 568".
QString fmtAmount(double amount);

struct StatusLook {
    QString label;
    QColor color;
};
// The sheet's own palette (the board has another); an unknown code shows as itself on slate.
StatusLook prospectStatusLook(const QString& code);
StatusLook reservationStatusLook(const QString& code);
QString unitTypeLabel(const QString& code);

// The requirement's lines as shown, in order; empty when none applies.
QList<QPair<QString, QString>> requirementLines(const RealEstateProspectRequirement& requirement);

struct FollowUpLook {
    QString text;
    QColor color;
    bool bold = false;
    bool warning = false;
};
FollowUpLook followUpLook(const std::optional<QDateTime>& nextFollowUp, QDate today);

// --- Frame and shared pieces ------------------------------------------------------------------

// The sheet's card: a title line (title, then an optional trailing control) above its content,
// which the section replaces at each update.
class SectionCard : public QFrame {
public:
    SectionCard(const QString& title, const QString& objectName, QWidget* parent = nullptr);
    // Replaces the trailing control and the content; either may be null.
    void setParts(QWidget* trailing, QWidget* content);
    QWidget* content() const { return m_content; }

private:
    QHBoxLayout* m_titleRow = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_trailing = nullptr;
    QWidget* m_content = nullptr;
};

QLabel* emptyText(const QString& text);
QWidget* errorRetry(std::function<void()> onRetry);
QWidget* loadingRow();
// A muted label in a fixed column, the value semi-bold and wrapping beside it.
QWidget* kvLine(const QString& label, const QString& value, int labelWidth = 140, bool small = false);

// --- Record sections --------------------------------------------------------------------------

class ProspectIdentitySection : public SectionCard {
public:
    explicit ProspectIdentitySection(QWidget* parent = nullptr);
    void update(const RealEstateProspect& prospect);
};

class ProspectRequirementSection : public SectionCard {
public:
    explicit ProspectRequirementSection(QWidget* parent = nullptr);
    void update(const AsyncValue<std::optional<RealEstateProspectRequirement>>& requirement, bool readOnly,
        std::function<void()> onRetry, std::function<void()> onEdit);
};

class ProspectPipelineSection : public SectionCard {
public:
    explicit ProspectPipelineSection(QWidget* parent = nullptr);
    void update(const RealEstateProspect& prospect, bool readOnly, std::function<void(QString)> onMove);
};

class ProspectFollowUpSection : public SectionCard {
public:
    explicit ProspectFollowUpSection(QWidget* parent = nullptr);
    void update(const RealEstateProspect& prospect, QDate today, bool readOnly, std::function<void()> onAdd);
};

class ProspectSystemInfoSection : public SectionCard {
public:
    explicit ProspectSystemInfoSection(QWidget* parent = nullptr);
    void update(const RealEstateProspect& prospect);
};

// --- List sections: their expanded choice lives as long as the section ------------------------

struct ActivityActions {
    std::function<void()> onRetry;
    std::function<void()> onAdd;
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
    void rebuild();
    const int m_collapsedCount;
    bool m_expanded = false;
    AsyncValue<QList<RealEstateProspectActivity>> m_value;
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
    AsyncValue<QList<RealEstateProspectStatusHistoryEntry>> m_value;
    std::function<void()> m_onRetry;
};

class ProspectReservationsSection : public SectionCard {
public:
    explicit ProspectReservationsSection(QWidget* parent = nullptr);
    void update(const AsyncValue<QList<RealEstateReservation>>& reservations, bool readOnly,
        std::function<void()> onRetry, std::function<void()> onSeeMatchingUnits,
        std::function<void(const RealEstateReservation&)> onCreateContract);
};

// The display-only dialog of one reservation.
void showReservationDetail(QWidget* context, const RealEstateReservation& reservation);
// Only a reservation that names its project can open the contract form.
bool offersContract(const RealEstateReservation& reservation, bool readOnly);

} // namespace zantiro::prospect_sheet
