#pragma once

#include "common/widgets/drop_down_filter.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;

namespace zantiro {

// A status filter: none for every quotation.
using QuotationStatusFilter = std::optional<QString>;

// The "Statut" drop-down: "Tous", then each status.
QComboBox* quotationStatusDropDown(const QuotationStatusFilter& current, QWidget* parent);
QuotationStatusFilter quotationStatusOf(const QComboBox* dropDown);

// The wide layout's filters: the drop-down, and "Réinitialiser" while a status is chosen.
class DesktopQuotationFilters : public DropDownFilterBar {
    Q_OBJECT

public:
    DesktopQuotationFilters(const QuotationStatusFilter& current,
        std::function<void(QuotationStatusFilter)> onChosen, QWidget* parent = nullptr);
};

// The narrow layouts' filters: closed by "Réinitialiser" (no status) or "Appliquer" (the chosen
// one) with a result; any other way of closing has none.
class QuotationFiltersSheet : public DropDownFilterSheet {
    Q_OBJECT

public:
    QuotationFiltersSheet(const QuotationStatusFilter& current, QWidget* parent = nullptr);

    // Set when closed by one of the two buttons.
    const std::optional<QuotationStatusFilter>& result() const { return m_result; }

private:
    std::optional<QuotationStatusFilter> m_result;
};

} // namespace zantiro
