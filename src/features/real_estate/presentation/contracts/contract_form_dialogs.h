#pragma once

#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/domain/real_estate_unit.h"

#include <QDialog>
#include <QList>

#include <optional>

class QListWidget;
class QPushButton;

namespace zantiro {

// The new contract's dialogs: the units to add, the reservation to import.

// Ticks some of the project's available units to add to the contract.
class AddUnitsDialog final : public QDialog {
    Q_OBJECT

public:
    AddUnitsDialog(QList<RealEstateUnit> candidates, const QString& currency, QWidget* parent);
    QListWidget* list() const { return m_list; }
    QPushButton* addButton() const { return m_add; }
    // The ticked candidates, in the candidates' order.
    QList<RealEstateUnit> ticked() const;

private:
    QList<RealEstateUnit> m_candidates;
    QListWidget* m_list;
    QPushButton* m_add;
};

// Picks one confirmed reservation of the project.
class ReservationPickerDialog final : public QDialog {
    Q_OBJECT

public:
    ReservationPickerDialog(
        QList<RealEstateReservation> reservations, const QString& currency, QWidget* parent);
    QListWidget* list() const { return m_list; }
    std::optional<RealEstateReservation> chosen() const { return m_chosen; }

private:
    QList<RealEstateReservation> m_reservations;
    QListWidget* m_list;
    std::optional<RealEstateReservation> m_chosen;
};

} // namespace zantiro
