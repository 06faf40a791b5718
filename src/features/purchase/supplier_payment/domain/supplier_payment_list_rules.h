#pragma once

#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The criteria the payment list holds: the server gets them at each load, the rows loaded are
// filtered again by them as they stand now.
struct SupplierPaymentCriteria {
    QString keyword;
    std::optional<QString> status; // "DRAFT", "VALIDATED", "CANCELED"
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    bool hideCancelled = true;
    bool sortAscending = false; // newest first

    // A status, a date or a keyword; hiding the cancelled does not count.
    bool hasFilters() const;
};

namespace SupplierPaymentListRules {

// The search body: the days from local midnight to 23:59:59, the keyword trimmed.
SupplierPaymentFilterRequest buildFilter(const SupplierPaymentCriteria& criteria);
// "paymentDate,asc" or "paymentDate,desc".
QString sortOf(const SupplierPaymentCriteria& criteria);
// Whether a loaded payment stays under the criteria; a date that does not read passes the dates.
bool keeps(const SupplierPayment& payment, const SupplierPaymentCriteria& criteria);
QList<SupplierPayment> applyFilters(
    const QList<SupplierPayment>& loaded, const SupplierPaymentCriteria& criteria);

// yyyy-MM-dd of a date that reads; "-" for none; else the first ten characters as they are.
QString formatDate(const QString& paymentDate);
// Three decimals, a point and " DT": "1234.500 DT".
QString dinars(double amount);
// The advance when above 0, else "0.000 DT".
QString advanceText(const SupplierPayment& payment);

enum class RowAction { edit, validate, cancel };
struct MenuEntry {
    RowAction action;
    QString label;
    bool enabled = false;
};
// "Éditer" and "Valider" for a draft with the right to create, "Annuler" for a draft or a
// validated payment with the right to cancel; every entry listed, enabled or not.
QList<MenuEntry> menuOf(const SupplierPayment& payment, bool canCreate, bool canCancel);

} // namespace SupplierPaymentListRules

} // namespace zantiro
