#pragma once

#include <QtGlobal>

namespace zantiro::standin {

class ClientBook;
class DebtBook;
class StandinServer;

// Two demo customers of the till's credit sales: one allowed credit, already owing 950.000 of
// its 1000.000 ceiling, and one refused credit. Added on demand (the demo server and the till's
// tests), so the customer and debt lists other tests count stay as they are.
class TillCreditBook {
public:
    static constexpr double kAllowedLimit = 1000;
    static constexpr double kAllowedOutstanding = 950;

    // Adds them to the demo company once; later calls change nothing.
    void seedDemo(ClientBook& clients, DebtBook& debts);

    qint64 allowedClientId() const { return m_allowedClientId; }
    qint64 refusedClientId() const { return m_refusedClientId; }

private:
    qint64 m_allowedClientId = 0;
    qint64 m_refusedClientId = 0;
};

// The server's credit customers, added on the first call.
TillCreditBook& seedTillCreditDemo(StandinServer& server);

} // namespace zantiro::standin
