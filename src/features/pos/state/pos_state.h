#pragma once

#include "features/pos/public/pos_line.h"
#include "features/pos/state/pos_layout.h"
#include "features/pos/state/sector_config.h"
#include "features/selling/public/sale.h"

#include <QList>
#include <QSet>
#include <QString>

#include <concepts>
#include <optional>
#include <utility>

namespace zantiro {

// A change of an optional field in PosState::copyWith: left out keeps the field, a value sets it,
// std::nullopt clears it.
template <class T> class OptionalChange {
public:
    OptionalChange() = default;
    template <class U>
    requires std::constructible_from<std::optional<T>, U> OptionalChange(U&& value)
        : m_given(true)
        , m_value(std::forward<U>(value))
    {
    }

    std::optional<T> applyTo(const std::optional<T>& current) const { return m_given ? m_value : current; }

private:
    bool m_given = false;
    std::optional<T> m_value;
};

// The till's whole working state. Never changed in place: operations publish copies.
struct PosState {
    static constexpr int kSalesHistoryPageSize = 20;

    std::optional<SectorConfig> cfg; // stored once, at the end of start-up
    PosLayout layout = PosLayout::grid;
    bool catalogCollapsed = false;
    QString searchTerm;
    QList<PosLine> cart; // in display order
    qint64 shoppingCartId = -1; // below 1: no server cart
    double cartDiscount = 0; // an amount in dinars
    bool isSubmitting = false;
    bool hasOpenCash = false;
    std::optional<qint64> selectedClientId; // none: the counter client
    std::optional<QString> selectedClientName;
    std::optional<qint64> lastEditedProductId;
    int quickAddSeedVersion = 0;
    std::optional<qint64> quickAddProductId;
    std::optional<double> quickAddQty;
    bool showSalesHistory = false;
    QList<SalePtr> salesHistory; // the page shown, as the server lists it
    int salesHistoryPage = 0;
    int salesHistoryTotalPages = 0;
    int salesHistoryPageSize = kSalesHistoryPageSize;
    int salesHistoryTotalElements = 0;
    bool isReturnMode = false;
    std::optional<qint64> originalSaleId;
    std::optional<QString> originalSaleCode;
    QSet<qint64> returnedTicketIds;
    qint64 cashRegisterId = 1;
    std::optional<QString> paymentIdempotencyKey;
    // A write of the server cart has waited for its answer longer than a moment (or the cart is
    // being read back after an answer was lost): the cart shows that it waits.
    bool isSavingCart = false;
    // An answer was lost and the server's cart could not be read back since (or it holds a line
    // the till cannot read): the cart shows only what it can vouch for, and emptying it on the
    // server is how the cashier goes on.
    bool cartUnread = false;

    // Every field a copy may change, in declaration order: write only those that change,
    // `state.copyWith({ .cart = lines, .lastEditedProductId = std::nullopt })`.
    struct Changes {
        std::optional<SectorConfig> cfg {};
        std::optional<PosLayout> layout {};
        std::optional<bool> catalogCollapsed {};
        std::optional<QString> searchTerm {};
        std::optional<QList<PosLine>> cart {};
        std::optional<qint64> shoppingCartId {};
        std::optional<double> cartDiscount {};
        std::optional<bool> isSubmitting {};
        std::optional<bool> hasOpenCash {};
        OptionalChange<qint64> selectedClientId {};
        OptionalChange<QString> selectedClientName {};
        OptionalChange<qint64> lastEditedProductId {};
        std::optional<int> quickAddSeedVersion {};
        OptionalChange<qint64> quickAddProductId {};
        OptionalChange<double> quickAddQty {};
        std::optional<bool> showSalesHistory {};
        std::optional<QList<SalePtr>> salesHistory {};
        std::optional<int> salesHistoryPage {};
        std::optional<int> salesHistoryTotalPages {};
        std::optional<int> salesHistoryPageSize {}; // accepted; a copy always holds 20
        std::optional<int> salesHistoryTotalElements {};
        std::optional<bool> isReturnMode {};
        OptionalChange<qint64> originalSaleId {};
        OptionalChange<QString> originalSaleCode {};
        std::optional<QSet<qint64>> returnedTicketIds {};
        std::optional<qint64> cashRegisterId {};
        OptionalChange<QString> paymentIdempotencyKey {};
        std::optional<bool> isSavingCart {};
        std::optional<bool> cartUnread {};
    };

    PosState copyWith(const Changes& changes) const;

    friend bool operator==(const PosState&, const PosState&) = default;
};

} // namespace zantiro
