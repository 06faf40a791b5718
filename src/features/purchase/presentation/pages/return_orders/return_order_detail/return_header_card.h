#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "features/depots/public/depot.h"
#include "features/purchase/public/fournisseur.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace zantiro {

class ProviderContainer;
class Scheduler;

// "Informations du retour": the number and date (never typed), the supplier and warehouse of a
// free return, and the reason. From 600 wide the number and date share a row, then the supplier
// and warehouse; narrower, one field under the other.
class ReturnHeaderCard final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWideFrom = 600;
    static constexpr int kDepotPageSize = 50;

    ReturnHeaderCard(ProviderContainer& container, Scheduler& scheduler, QWidget* parent = nullptr);

    QLineEdit* numberField() const { return m_number; }
    QLineEdit* dateField() const { return m_date; }
    QLineEdit* reasonField() const { return m_reason; }
    SearchablePicker<Fournisseur>* supplierPicker() const { return m_supplier; }
    SearchablePicker<Depot>* depotPicker() const { return m_depot; }
    bool isWide() const { return m_wide; }

    // The pickers only for a free return; each editable as told.
    void setState(bool editable, bool showParties, bool supplierEditable, bool depotEditable);

signals:
    void partiesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut(bool wide);

    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_reason = nullptr;
    SearchablePicker<Fournisseur>* m_supplier = nullptr;
    SearchablePicker<Depot>* m_depot = nullptr;
    QList<QWidget*> m_boxes; // number, date, supplier, warehouse, reason, each with its label
    QWidget* m_fields = nullptr;
    bool m_wide = false;
    bool m_laidOut = false;
};

} // namespace zantiro
