#pragma once

#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/public/real_estate_project.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace zantiro {

// The units browser's dialogs, built and shown by the page.

// The four bounds as typed, read with the app's amount reader: a blank or unreadable one is none.
UnitBounds readUnitBounds(
    const QString& minPrice, const QString& maxPrice, const QString& minSurface, const QString& maxSurface);

// "Filtres avancés": the four bounds, opened at once over the page; "Appliquer" hands them over.
void openUnitBoundsDialog(QWidget* parent, const UnitBounds& current, std::function<void(UnitBounds)> apply);

// A reservation's facts in rows, "Fermer" and "Gérer dans le projet" (accepts).
QDialog* unitReservationDialog(QWidget* window, const RealEstateReservation& reservation);

// "Choisir le projet": a searchable drop-down of the projects; choosing one accepts, and its id is
// written into `chosen`.
QDialog* unitProjectChooser(
    QWidget* window, const QList<RealEstateProject>& projects, std::shared_ptr<std::optional<qint64>> chosen);

} // namespace zantiro
