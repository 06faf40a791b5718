#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;

namespace zantiro {

// The supplier list's status choice: none for every supplier, true for the active ones, false for
// the inactive ones.
using SupplierStatus = std::optional<bool>;

// Beside the search field of the wide list: "État" ("Tous", "Actifs", "Inactifs") and "Reset".
// A choice calls onChoose with the new status; "Reset" with none.
class SupplierStatusFilterBar : public QWidget {
    Q_OBJECT

public:
    SupplierStatusFilterBar(
        SupplierStatus current, std::function<void(SupplierStatus)> onChoose, QWidget* parent = nullptr);

    QComboBox* comboBox() const { return m_combo; }

private:
    QComboBox* m_combo = nullptr;
};

// Under the search row while a status is chosen: the status itself, whose deletion clears it,
// then "Reset", which clears it too.
QList<QWidget*> supplierStatusChips(SupplierStatus current, const QString& statusLabel,
    const std::function<void()>& onClear, QWidget* parent);

} // namespace zantiro
