#pragma once

#include "core/theme/app_icons.h"
#include "features/quotation/public/quotation.h"

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

enum class QuotationAction {
    save,
    send,
    accept,
    reject,
    cancel,
    prepareManufacturing,
    createDeliveryNote,
    viewDeliveryNote,
    viewOrders,
};

// The editor's four long operations; the page is busy while one runs.
struct QuotationBusy {
    bool saving = false;
    bool actionRunning = false;
    bool preparingManufacturing = false;
    bool creatingDeliveryNote = false;

    bool any() const { return saving || actionRunning || preparingManufacturing || creatingDeliveryNote; }
};

// One control of the editor's bottom bar, after "Fermer".
struct QuotationStatusControl {
    enum class Kind { filled, outlined, chip };

    Kind kind = Kind::filled;
    QString label;
    AppIcon icon = AppIcon::check;
    std::optional<QuotationAction> action; // none for the green chip
    bool danger = false; // drawn in dark red
    bool enabled = true;
    bool ring = false; // a progress ring stands for the icon while its own operation runs

    bool operator==(const QuotationStatusControl&) const = default;
};

struct QuotationStatusActions {
    QList<QuotationStatusControl> controls;
    QString hint; // small grey text under them; empty for none

    bool operator==(const QuotationStatusActions&) const = default;
};

// What the bottom bar offers for the quotation as last read (none: new, loading) while the given
// operations run: the first matching status row wins, and any other status offers nothing.
QuotationStatusActions quotationStatusActions(
    const std::optional<Quotation>& read, const QuotationBusy& busy);

} // namespace zantiro
