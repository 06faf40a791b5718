#pragma once

#include "core/state/state_notifier.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace zantiro::b2b {

// One line of the cart: the product as it was when the line was made, and its quantity.
struct CartItem {
    Product product;
    double quantity = 0;

    // The promotion price when the product shows one; not rounded.
    double unitPriceTtc() const;
    double lineTotalTtc() const { return unitPriceTtc() * quantity; }
};

// What one press of plus or one more add changes a quantity by: the package when above 0, else 1.
double quantityStep(const Product& product);
// A product on promotion with a promotion price is sold at it; one without is priced as any other.
bool showsPromotionPrice(const Product& product);

// The products to order from one supplier, in the order they were added.
struct CartState {
    std::optional<QString> supplierTenantId;
    QList<CartItem> lines; // one per product id

    bool isEmpty() const { return lines.isEmpty(); }
    int count() const { return int(lines.size()); }
    double totalTtc() const;
    const CartItem* line(const QString& productId) const;
};

// The cart lives in memory for the signed-in user; a portal sign-out keeps it.
class CartController final : public StateNotifier<CartState> {
public:
    CartController()
        : StateNotifier<CartState>(CartState {})
    {
    }

    // Another supplier's product starts a new cart. A new line comes at the minimum order; a
    // further add raises it by the step of the product given, the line keeping its first product.
    void add(const QString& supplierTenantId, const Product& product);
    // 0 or less removes the line; the supplier stays.
    void setQuantity(const QString& productId, double quantity);
    void remove(const QString& productId);
    void clear();
};

} // namespace zantiro::b2b
