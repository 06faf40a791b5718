/*
 * Ties each enumeration to its wire names through one table per type. The same table serves both
 * directions: fromNameOrNull and fromName go from text to value, wireName from value to text. A
 * value added to an enumeration therefore needs its pair in the table, or it can be neither read
 * nor written by name.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace zantiro {

// The catalogue's vocabulary travels by exact name (upper case, underscores).
enum class ReferenceStatus { pending, approved, rejected };
enum class RejectionReason { invalidBarcode, internalCode, duplicate, notAProduct, badData, other };
enum class PriceBasis { ht, ttc };
enum class ReferenceImportScope { selected, all };
enum class ReferenceImportOutcome { created, skipped, failed };
enum class ReferencePriceImportOutcome { priceApplied, noReferencePrice };

// Declared without a body, so converting an enumeration that has no table below fails to compile.
template <class E> struct ReferenceEnumNames;

template <> struct ReferenceEnumNames<ReferenceStatus> {
    // std::pair takes the literal as a const char*, so names of different lengths give pairs of
    // one type and std::array can deduce its element type and size.
    static constexpr std::array values { std::pair { ReferenceStatus::pending, "PENDING" },
        std::pair { ReferenceStatus::approved, "APPROVED" },
        std::pair { ReferenceStatus::rejected, "REJECTED" } };
    static constexpr ReferenceStatus fallback = ReferenceStatus::pending;
};
template <> struct ReferenceEnumNames<RejectionReason> {
    static constexpr std::array values { std::pair { RejectionReason::invalidBarcode, "INVALID_BARCODE" },
        std::pair { RejectionReason::internalCode, "INTERNAL_CODE" },
        std::pair { RejectionReason::duplicate, "DUPLICATE" },
        std::pair { RejectionReason::notAProduct, "NOT_A_PRODUCT" },
        std::pair { RejectionReason::badData, "BAD_DATA" }, std::pair { RejectionReason::other, "OTHER" } };
    // A reason this table does not know reads as `other`.
    static constexpr RejectionReason fallback = RejectionReason::other;
};
template <> struct ReferenceEnumNames<PriceBasis> {
    static constexpr std::array values { std::pair { PriceBasis::ht, "HT" },
        std::pair { PriceBasis::ttc, "TTC" } };
    static constexpr PriceBasis fallback = PriceBasis::ht;
};
template <> struct ReferenceEnumNames<ReferenceImportScope> {
    static constexpr std::array values { std::pair { ReferenceImportScope::selected, "SELECTED" },
        std::pair { ReferenceImportScope::all, "ALL" } };
    static constexpr ReferenceImportScope fallback = ReferenceImportScope::selected;
};
template <> struct ReferenceEnumNames<ReferenceImportOutcome> {
    static constexpr std::array values { std::pair { ReferenceImportOutcome::created, "CREATED" },
        std::pair { ReferenceImportOutcome::skipped, "SKIPPED" },
        std::pair { ReferenceImportOutcome::failed, "FAILED" } };
    // An unknown outcome counts as failed, so it is not taken for a product created.
    static constexpr ReferenceImportOutcome fallback = ReferenceImportOutcome::failed;
};
// Has no fallback: fromName does not compile for this type, and a reader has to use fromNameOrNull
// and handle the unknown name itself.
template <> struct ReferenceEnumNames<ReferencePriceImportOutcome> {
    static constexpr std::array values { std::pair {
                                             ReferencePriceImportOutcome::priceApplied, "PRICE_APPLIED" },
        std::pair { ReferencePriceImportOutcome::noReferencePrice, "NO_REFERENCE_PRICE" } };
};

// The value whose name equals `name` exactly (case-sensitive, no trimming), else none.
template <class E> std::optional<E> fromNameOrNull(const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    // Goes through the table in order and stops at the first match: "REJECTED" gives
    // ReferenceStatus::rejected at the third pair, "rejected" matches nothing.
    for (const auto& [value, text] : ReferenceEnumNames<E>::values) {
        if (*name == QLatin1StringView(text))
            return value;
    }
    return std::nullopt;
}

// As fromNameOrNull, an absent or unknown name giving the enumeration's fallback.
template <class E> E fromName(const std::optional<QString>& name)
{
    // For ReferenceStatus, "APPROVED" gives approved, while "approved" or no name gives pending.
    // The caller cannot tell such a pending from one that was sent.
    return fromNameOrNull<E>(name).value_or(ReferenceEnumNames<E>::fallback);
}

// The inverse of fromNameOrNull: for a value in the table, reading the result back gives the same
// value.
template <class E> QString wireName(E value)
{
    for (const auto& [candidate, text] : ReferenceEnumNames<E>::values) {
        if (candidate == value)
            return QString::fromLatin1(text);
    }
    // A value missing from the table gives a null text, not an error.
    return {};
}

} // namespace zantiro
