#pragma once

#include "core/state/provider_container.h"
#include "features/purchase/public/fournisseur.h"

#include <QDate>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zantiro {

class SupplierLedgerController;
struct SupplierLedger;

// "Livret fournisseur": the ledger of one supplier (pushed from the supplier list for a supplier
// with an id). It shows its holder's current state at once and loads only on a filter change,
// "Reset" or "Recharger"; every figure is the server's.
class SupplierLedgerPage : public QWidget {
    Q_OBJECT

public:
    // The table from this width of the page, cards below.
    static constexpr int kTableFrom = 850;

    SupplierLedgerPage(ProviderContainer& container, Fournisseur fournisseur, QWidget* parent = nullptr);
    ~SupplierLedgerPage() override;

    QString title() const;
    const Fournisseur& fournisseur() const { return m_fournisseur; }
    std::optional<QDate> startDate() const { return m_start; }
    std::optional<QDate> endDate() const { return m_end; }
    bool includeCanceled() const { return m_includeCanceled; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pickDate(bool start);
    void reload();
    void showFilters();
    void render();
    QWidget* totalsCard(const SupplierLedger& ledger, QWidget* parent) const;
    QWidget* table(const SupplierLedger& ledger, QWidget* parent) const;
    QWidget* cards(const SupplierLedger& ledger, QWidget* parent) const;

    ProviderContainer& m_container;
    Fournisseur m_fournisseur;
    SupplierLedgerController* m_controller = nullptr;
    ProviderSubscription m_subscription;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    bool m_includeCanceled = false;
    bool m_table = false;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QPushButton* m_canceledChip = nullptr;
    QVBoxLayout* m_area = nullptr;
    QWidget* m_shown = nullptr;
};

} // namespace zantiro
