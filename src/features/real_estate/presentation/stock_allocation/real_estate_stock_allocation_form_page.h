#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "features/depots/public/depot.h"
#include "features/real_estate/domain/real_estate_site_costs.h"
#include "features/real_estate/presentation/stock_allocation/allocation_line_card.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace zantiro {

class AllocationLineCard;
class EntityHeader;
class ProviderContainer;

// Materials sent from one warehouse to a project's site: the warehouse, an optional person in
// charge and the lines, sent in one request through the project's allocation holder. The page
// closes itself once the server took them and stays as typed when it refuses. Opened again while
// a sending of the project is unconfirmed, it shows that sending as it was typed; a sending changed
// since waits for that one, and once it is stored the page asks before sending a second time.
class RealEstateStockAllocationFormPage final : public QWidget {
    Q_OBJECT

public:
    RealEstateStockAllocationFormPage(
        ProviderContainer& container, qint64 projectId, QWidget* parent = nullptr);
    ~RealEstateStockAllocationFormPage() override;

    EntityHeader* header() const { return m_header; }
    QComboBox* warehouseBox() const { return m_warehouses; }
    // "Aucun dépôt configuré...", shown instead of the box.
    QLabel* warehouseMissing() const { return m_noWarehouse; }
    QProgressBar* warehouseLoading() const { return m_loading; }
    QLineEdit* responsibleField() const { return m_responsible; }
    QPushButton* addLineButton() const { return m_addLine; }
    QPushButton* sendButton() const;
    QLabel* summary() const { return m_summary; }
    const QList<AllocationLineCard*>& cards() const { return m_cards; }
    std::optional<Depot> selectedWarehouse() const { return m_selected; }

    // The lines that have a material, and the quantity of every line (0 for one that does not read).
    int lineCount() const;
    double totalQuantity() const;

    QCoro::Task<> submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What was sent, as typed, kept with the project's unconfirmed sending.
    struct Typed {
        RealEstateStockAllocation sent;
        std::optional<Depot> warehouse;
        QString responsible;
        QList<AllocationLineInput> lines;
        QSet<qint64> known; // the allocations listed before it
    };
    QString slot() const;
    void restore(const Typed& typed);
    // One sending of `typed`; true once the page may close.
    QCoro::Task<bool> send(Typed typed);
    // Each material's stock read again, after a sending the server may have taken from it.
    QCoro::Task<> readStockAgain();
    // "Ciment (CIM-45) × 3, Sable × 2".
    static QString linesWords(const QList<AllocationLineInput>& lines);
    QCoro::Task<> loadWarehouses();
    void showWarehouses(const std::optional<QList<Depot>>& depots);
    AllocationLineCard* addLine();
    void removeLine(AllocationLineCard* card);
    void refresh();
    void setBusy(bool busy);
    void close();

    ProviderContainer& m_container;
    qint64 m_projectId;
    EntityHeader* m_header = nullptr;
    QProgressBar* m_loading = nullptr;
    QLabel* m_noWarehouse = nullptr;
    QWidget* m_warehouseRow = nullptr;
    QComboBox* m_warehouses = nullptr;
    QLineEdit* m_responsible = nullptr;
    QPushButton* m_addLine = nullptr;
    QVBoxLayout* m_lines = nullptr;
    QLabel* m_summary = nullptr;
    QList<AllocationLineCard*> m_cards;
    QList<Depot> m_depots;
    std::optional<Depot> m_selected;
    bool m_busy = false;
    bool m_focused = false;
    // The project's sending, for the session: the page opened again over it finds it.
    UnconfirmedWrites m_slots;
};

} // namespace zantiro
