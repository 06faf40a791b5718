#pragma once

#include "common/widgets/day_range_filter_sheet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;

namespace zantiro {

class DayField;

// The list's filters; a fresh list hides the cancelled orders and nothing else.
struct ReceiptOrderFilters {
    std::optional<QString> status; // "DRAFT", "VALIDATED", "CANCELED"
    std::optional<QDate> dateFrom;
    std::optional<QDate> dateTo;
    bool excludeCanceled = true;

    // Anything narrows the list, hiding the cancelled orders included.
    bool isActive() const { return status || dateFrom || dateTo || excludeCanceled; }
    // Back to what a fresh list shows.
    static ReceiptOrderFilters reset() { return {}; }

    friend bool operator==(const ReceiptOrderFilters&, const ReceiptOrderFilters&) = default;
};

// A status drop-down whose first entry (none) is labelled `allLabel`.
QComboBox* receiptOrderStatusDropDown(
    const std::optional<QString>& current, const QString& allLabel, QWidget* parent);
std::optional<QString> receiptOrderStatusOf(const QComboBox* dropDown);

// Beside the search field of the wide list: "Statut", "Du", "Au", "Masquer annulés" and "Reset".
// Every change hands the new filters on; the bar does not judge the dates.
class DesktopReceiptOrderFilters : public QWidget {
    Q_OBJECT

public:
    DesktopReceiptOrderFilters(const ReceiptOrderFilters& current, std::function<QDate()> today,
        std::function<void(ReceiptOrderFilters)> onChange, QWidget* parent = nullptr);

    QComboBox* statusDropDown() const { return m_status; }
    DayField* fromField() const { return m_from; }
    DayField* toField() const { return m_to; }
    QPushButton* hideCanceledChip() const { return m_hideCanceled; }
    QPushButton* resetButton() const { return m_reset; }

private:
    QComboBox* m_status = nullptr;
    DayField* m_from = nullptr;
    DayField* m_to = nullptr;
    QPushButton* m_hideCanceled = nullptr;
    QPushButton* m_reset = nullptr;
};

// Under the search row in every layout: the status, "Du …" and "Au …" as deletable chips, then
// "Reset" while anything filters.
QList<QWidget*> receiptOrderFilterChips(
    const ReceiptOrderFilters& current, std::function<void(ReceiptOrderFilters)> onChange, QWidget* parent);

// The narrow layouts' "Filtres avancés": status and both dates, its own copies until "Appliquer".
// "Reset" clears the sheet only; "Fermer" and every other close give nothing.
class ReceiptOrderFiltersSheet : public DayRangeFilterSheet {
    Q_OBJECT

public:
    struct Result {
        std::optional<QString> status;
        std::optional<QDate> dateFrom;
        std::optional<QDate> dateTo;
    };

    ReceiptOrderFiltersSheet(
        const ReceiptOrderFilters& current, std::function<QDate()> today, QWidget* parent = nullptr);

    QComboBox* statusDropDown() const { return m_status; }
    const std::optional<Result>& result() const { return m_result; }

private:
    QComboBox* m_status = nullptr;
    std::optional<Result> m_result;
};

} // namespace zantiro
