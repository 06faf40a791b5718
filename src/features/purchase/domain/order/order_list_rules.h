#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// What the signed-in user may do with purchase orders; all off while the user is not loaded.
struct OrderRights {
    bool create = false; // "PURCHASE_CREATE"
    bool confirm = false; // "PURCHASE_VALIDATE"
};

// The row actions a purchase order offers; view is always there.
struct OrderRowActions {
    bool view = true;
    bool edit = false;
    bool confirm = false;
    bool receive = false; // "Créer BE"

    bool operator==(const OrderRowActions&) const = default;
};

namespace OrderListRules {

// Statuses compare upper-cased; no status is the empty text.
QString statusLabel(const std::optional<QString>& status); // "-" for any other
// Confirmed, received or cancelled: nothing more to write on it.
bool isLocked(const std::optional<QString>& status);
// Confirmed or partially received: goods may still come in.
bool isReceivable(const std::optional<QString>& status);
OrderRowActions actionsFor(const std::optional<QString>& status, const OrderRights& rights);

} // namespace OrderListRules

} // namespace zantiro
