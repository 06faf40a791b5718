#pragma once

namespace zantiro {

// A customer's credit position as the server computes it (dinars; the usage in percent).
struct ClientCreditStatus {
    bool creditAllowed = false;
    double creditLimit = 0;
    double outstanding = 0;
    double availableCredit = 0;
    double usagePercent = 0;

    bool operator==(const ClientCreditStatus&) const = default;
};

} // namespace zantiro
