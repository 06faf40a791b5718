#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "features/depots/public/depot.h"

#include <QFrame>

#include <functional>
#include <optional>

class QGridLayout;
class QLineEdit;

namespace zantiro {

class ProviderContainer;
class Scheduler;

// "Informations du bon de sortie": number (typed only on a new exit), date (picked from the field,
// 2000 to 2100), source warehouse, reason and destination. The editor owns the values; the card tells it when
// a warehouse is picked.
class StockExitHeaderCard final : public QFrame {
    Q_OBJECT

public:
    // The warehouses offered: the first page of this many.
    static constexpr int kDepotPageSize = 50;

    StockExitHeaderCard(ProviderContainer& container, Scheduler& scheduler, QWidget* parent = nullptr);

    void setState(bool isEdit, bool readonly, bool depotLocked);
    QLineEdit* numberField() const { return m_number; }
    QLineEdit* dateField() const { return m_date; }
    QLineEdit* reasonField() const { return m_reason; }
    QLineEdit* destinationField() const { return m_destination; }
    SearchablePicker<Depot>* depotPicker() const { return m_depot; }

    std::optional<Depot> depot() const { return m_depot->selected(); }
    void setDepot(std::optional<Depot> depot) { m_depot->setSelected(std::move(depot)); }

    // The day picker, from today; nothing while read-only.
    void openDatePicker();

signals:
    void depotPicked(const Depot& depot);
    void focusArticleRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(bool wide);

    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_reason = nullptr;
    QLineEdit* m_destination = nullptr;
    SearchablePicker<Depot>* m_depot = nullptr;
    QGridLayout* m_grid = nullptr;
    bool m_readonly = false;
    std::optional<bool> m_wide;
};

} // namespace zantiro
