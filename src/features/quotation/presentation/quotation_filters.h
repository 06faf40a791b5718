#pragma once

#include <QDialog>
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
class DesktopQuotationFilters : public QWidget {
    Q_OBJECT

public:
    DesktopQuotationFilters(const QuotationStatusFilter& current,
        std::function<void(QuotationStatusFilter)> onChosen, QWidget* parent = nullptr);

    QComboBox* dropDown() const { return m_dropDown; }
    // Null while no status is chosen.
    QPushButton* resetButton() const { return m_reset; }

private:
    QComboBox* m_dropDown = nullptr;
    QPushButton* m_reset = nullptr;
};

// The narrow layouts' filters: closed by "Réinitialiser" (no status) or "Appliquer" (the chosen
// one) with a result; any other way of closing has none.
class QuotationFiltersSheet : public QDialog {
    Q_OBJECT

public:
    QuotationFiltersSheet(const QuotationStatusFilter& current, QWidget* parent = nullptr);

    QComboBox* dropDown() const { return m_dropDown; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* applyButton() const { return m_apply; }
    // Set when closed by one of the two buttons.
    const std::optional<QuotationStatusFilter>& result() const { return m_result; }

private:
    QComboBox* m_dropDown = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_apply = nullptr;
    std::optional<QuotationStatusFilter> m_result;
};

} // namespace zantiro
