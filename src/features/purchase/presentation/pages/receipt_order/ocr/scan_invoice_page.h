#pragma once

#include "core/network/write_intent.h"
#include "core/platform/picked_file.h"
#include "features/depots/public/depot.h"
#include "features/purchase/public/fournisseur.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QStackedWidget;

namespace zantiro {

class AppErrorState;
class BusyButton;
class ProviderContainer;
class TapArea;

// The first step of a supplier-invoice capture: the invoice file, its supplier and the receiving
// warehouse, sent to the server's reading. On success the review page takes this page's place, so
// back from it lands on the list that opened this one.
class ScanInvoicePage : public QWidget {
    Q_OBJECT

public:
    // The file dialog's filter.
    static inline const QString kNameFilter
        = QStringLiteral("Factures (*.pdf *.png *.jpg *.jpeg *.webp *.jfif)");
    // Files above this are refused before they are read.
    static constexpr qint64 kMaxFileBytes = 20LL * 1024 * 1024;
    static inline const QString kTooLarge = QStringLiteral("Fichier trop volumineux (20 Mo au plus).");

    // onSaved goes on to the review page, which calls it after each save.
    ScanInvoicePage(ProviderContainer& container, std::function<void()> onSaved, QWidget* parent = nullptr);
    ~ScanInvoicePage() override;

    bool canScan() const;
    bool isLoading() const { return m_loading; }
    bool isScanning() const { return m_scanning; }
    const std::optional<PickedFile>& pickedFile() const { return m_file; }
    const QList<Fournisseur>& suppliers() const { return m_suppliers; }
    const QList<Depot>& warehouses() const { return m_warehouses; }
    std::optional<Fournisseur> selectedSupplier() const;
    std::optional<Depot> selectedWarehouse() const;
    QComboBox* supplierField() const { return m_supplier; }
    QComboBox* warehouseField() const { return m_warehouse; }
    BusyButton* scanButton() const { return m_scan; }
    TapArea* fileTile() const { return m_tile; }
    AppErrorState* errorView() const { return m_error; }
    // "2 Ko" for 1536 bytes, "0 Ko" for 500.
    static QString sizeText(qint64 bytes);

    void loadLists();
    void pickFile();
    void scan();

private:
    QCoro::Task<> loadListsNow();
    QCoro::Task<> pickFileNow();
    QCoro::Task<> scanNow();
    void showFile();
    void refresh();

    ProviderContainer& m_container;
    std::function<void()> m_onSaved;
    std::optional<PickedFile> m_file;
    QList<Fournisseur> m_suppliers;
    QList<Depot> m_warehouses;
    bool m_loading = true;
    bool m_scanning = false;
    bool m_picking = false;

    QStackedWidget* m_states = nullptr;
    QWidget* m_loadingView = nullptr;
    AppErrorState* m_error = nullptr;
    QWidget* m_form = nullptr;
    TapArea* m_tile = nullptr;
    QLabel* m_tileIcon = nullptr;
    QLabel* m_tileTitle = nullptr;
    QLabel* m_tileSubtitle = nullptr;
    QComboBox* m_supplier = nullptr;
    QComboBox* m_warehouse = nullptr;
    BusyButton* m_scan = nullptr;
};

} // namespace zantiro
