#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// The receipt header and paper of a company and store, as kept on the server.
struct TicketConfig {
    QString shopName; // empty when the server sends none
    std::optional<QString> shopAddress;
    std::optional<QString> shopPhone;
    std::optional<QString> taxId;
    std::optional<QString> footer; // none: "Merci de votre visite"
    bool is80mm = true;
    // Replaces the characters-per-line figure of the receipt's own layout; below 1 it is ignored.
    std::optional<int> charsPerLineOverride;

    friend bool operator==(const TicketConfig&, const TicketConfig&) = default;
};

} // namespace zantiro
