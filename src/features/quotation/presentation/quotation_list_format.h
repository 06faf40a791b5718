#pragma once

#include "common/widgets/generic_list/generic_list_types.h"
#include "features/quotation/public/quotation.h"

#include "core/theme/theme_roles.h"
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// How the quotations list shows one quotation: its status, its date and its row.
namespace QuotationListFormat {

// "Brouillon", "Envoyé", "Accepté", "Refusé", "Annulé"; any other status as it is.
QString statusLabel(const QString& status);
Tone statusTone(const QString& status);
// "05/01/2026"; none "-"; a zoned time read in UTC, a plain one as it stands; not a date: unchanged.
QString date(const std::optional<QString>& value);
// Date, number, client, project and depot, the totals, the status chip, the manufacturing chip.
QList<GenericListCell> rowCells(const Quotation& quotation);
// The label in its tone's colour on a light ground of it, edged.
QWidget* chip(const QString& label, Tone tone, QWidget* parent);

} // namespace QuotationListFormat

} // namespace zantiro
