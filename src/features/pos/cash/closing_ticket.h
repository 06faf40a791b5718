#pragma once

#include "features/cash/public/cash_models.h"
#include "features/pos/public/ticket_config.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro {

// What the closing ticket reports: the count, the server's preview of the session and the total
// difference the server answered to the close.
struct ClosingTicketInput {
    AmountsByType countedByType;
    std::optional<QString> notes;
    CashPreviewResponse preview;
    double differenceTotal = 0;
    QDateTime printedAt; // local time
};

// The closing ticket's text, one entry per printed line, laid out for 42 columns.
QStringList closingTicketLines(const ClosingTicketInput& input);

// The payment mode as the closing ticket names it (code compared upper-cased); an unknown code as
// it was given.
QString closingPaymentLabel(const QString& code);

// Printed with when the receipt configuration cannot be loaded.
TicketConfig fallbackClosingConfig();

} // namespace zantiro
