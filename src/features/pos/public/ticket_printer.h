#pragma once

#include "features/pos/public/payment_models.h"
#include "features/pos/public/ticket_config.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro {

struct PosTicket;

// What a receipt may add to its ticket.
struct TicketBuildOptions {
    // Present: the detailed totals with the payment breakdown; absent: TOTAL, Paye, Rendu.
    std::optional<PaymentModels> payments;
    std::optional<double> paidAmount; // the short totals only
    std::optional<double> changeAmount; // the short totals only
    std::optional<QString> clientName; // replaces the ticket's
    // Printed again from history: the meal-ticket amount is then the net one.
    bool isRePrinter = false;
};

// The ESC/POS bytes of a receipt or a plain-text ticket, laid out for one configuration. Every
// job begins with a printer reset and ends with a partial cut. Texts are folded to printable
// ASCII (accents dropped, other characters removed), so no code page is ever chosen.
class TicketPrinter {
public:
    explicit TicketPrinter(TicketConfig config);

    QByteArray build(const PosTicket& ticket, const TicketBuildOptions& options = {}) const;
    // The first non-blank line is the title; blank lines stay; nothing is cut or padded.
    QByteArray buildClosing(const QStringList& lines) const;

    // The widths a paper can print, in characters per line: from the double-width font of the
    // narrow paper to the smallest font of the wide one.
    static constexpr int kMinCharsPerLine = 16;
    static constexpr int kMaxCharsPerLine58mm = 48;
    static constexpr int kMaxCharsPerLine80mm = 64;

    // Characters of the normal font per line that the layout pads to: the override when the
    // paper can print it, else the paper's.
    int charsPerLine() const;

    static QString ascii(const QString& text);
    // 12.5 -> "12,500", -3 -> "-3,000": three decimals, decimal comma, no grouping.
    static QString moneyShort(double amount);

private:
    TicketConfig m_config;
};

} // namespace zantiro
