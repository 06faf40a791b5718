#pragma once

#include "features/manufacturing/public/product_bom.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class BomProductPickerSheet;
class PageAppBar;
class ProductBomController;
class ProductBomHeaderCard;
class ProductBomLineRow;
class ProductBomQuickAddPanel;
class ProductBomTotalsBar;
class ProviderContainer;
class Scheduler;

// One line being edited: the stored line it came from (none for a new one), its component and
// its texts. The waste rate is kept as loaded and sent back; a new line has 0.
struct BomLineForm {
    std::optional<qint64> id;
    BomProductPick product;
    QString quantity;
    QString unit;
    QString note;
    double wasteRate = 0;

    static BomLineForm fromEntity(const ProductBomLine& line);
};

// The app bar of the editor: its title and, once a product is chosen, the status pill (a tap
// toggles the flag) and the product's label.
class ProductBomDetailScaffold : public QWidget {
    Q_OBJECT

public:
    ProductBomDetailScaffold(const QString& title, std::function<void()> onPill, QWidget* parent = nullptr);

    void show(const std::optional<BomProductPick>& product, bool active);
    QToolButton* pill() const { return m_pill; }
    QLabel* productChip() const { return m_product; }
    PageAppBar* bar() const { return m_bar; }

private:
    PageAppBar* m_bar = nullptr;
    QToolButton* m_pill = nullptr;
    QLabel* m_product = nullptr;
};

// Creates a bill of materials, or edits the stored one of bomId. onClosed hears true after a save;
// "Annuler" closes the page without a word.
class ProductBomDetailPage : public QWidget {
    Q_OBJECT

public:
    ProductBomDetailPage(ProviderContainer& container, std::optional<qint64> bomId,
        std::function<void(bool saved)> onClosed = {}, QWidget* parent = nullptr);
    ~ProductBomDetailPage() override;

    // Every "," read as ".", trimmed; 0 for what does not read.
    static double parseDouble(const QString& text);

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const std::optional<BomProductPick>& selectedProduct() const { return m_selectedProduct; }
    const std::optional<BomProductPick>& quickPick() const { return m_quickPick; }
    const QList<BomLineForm>& lineForms() const { return m_lines; }
    bool isActive() const { return m_active; }
    const QString& status() const { return m_status; }
    double totalQuantity() const;

    ProductBomDetailScaffold* scaffold() const { return m_scaffold; }
    ProductBomHeaderCard* headerCard() const { return m_header; }
    ProductBomQuickAddPanel* quickAdd() const { return m_quickAdd; }
    ProductBomTotalsBar* totalsBar() const { return m_totals; }
    QList<ProductBomLineRow*> rows() const { return m_rows; }
    QWidget* emptyCard() const { return m_empty; }
    QWidget* linesHeader() const { return m_linesHeader; }
    QLabel* loadError() const { return m_loadError; }
    BomProductPickerSheet* pickerSheet() const;

    void setProduct(std::optional<BomProductPick> product);
    void setQuickPick(std::optional<BomProductPick> pick);
    void setActive(bool active);
    void addQuickComponent();
    void removeLine(int position);
    void openPicker();
    void save();
    void cancel();

private:
    QCoro::Task<> load(qint64 id);
    void showBom(const ProductBom& bom);
    QCoro::Task<> saveNow(ProductBom bom);
    QCoro::Task<QList<BomProductPick>> searchFinishedProducts(std::optional<QString> query);
    void refresh();
    void rebuildRows();
    void close(bool saved);

    ProviderContainer& m_container;
    ProductBomController& m_controller;
    Scheduler& m_scheduler;
    std::optional<qint64> m_bomId;
    std::function<void(bool)> m_onClosed;

    bool m_loading = true;
    bool m_loadFailed = false;
    bool m_saving = false;
    std::optional<BomProductPick> m_selectedProduct;
    std::optional<BomProductPick> m_quickPick;
    QList<BomLineForm> m_lines;
    bool m_active = false;
    QString m_status = QStringLiteral("DRAFT");

    ProductBomDetailScaffold* m_scaffold = nullptr;
    QStackedWidget* m_body = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_loadError = nullptr;
    ProductBomHeaderCard* m_header = nullptr;
    ProductBomQuickAddPanel* m_quickAdd = nullptr;
    QWidget* m_linesHeader = nullptr;
    QWidget* m_empty = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<ProductBomLineRow*> m_rows;
    ProductBomTotalsBar* m_totals = nullptr;
    QPointer<BomProductPickerSheet> m_picker;
};

} // namespace zantiro
