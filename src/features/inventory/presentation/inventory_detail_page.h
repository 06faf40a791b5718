#pragma once

#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/state/provider_base.h"
#include "features/inventory/public/inventory.h"
#include "features/inventory/public/product_search.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class InventoryDetailController;
class InventoryLineTile;
class PickSheet;
class PageAppBar;
class ProviderContainer;
class ScheduledCall;
class Scheduler;

// The count sheet: one stock count and its lines, where the counting is done. While the count is
// open ("DRAFT" or "IN_PROGRESS") a scan bar adds quantities by code, product id or through the
// quick pick, and each line's counted quantity can be typed or the line deleted; the bar carries
// the status changes, each asked first. Every change is followed by a read of the count from the
// server; a refused one leaves the sheet and the typed scan as they were and says why.
class InventoryDetailPage : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kScanDebounce { 160 };
    static constexpr int kSearchSize = 10;
    static constexpr qsizetype kTilesPerBlock = 64;

    InventoryDetailPage(ProviderContainer& container, qint64 inventoryId, QWidget* parent = nullptr);
    ~InventoryDetailPage() override;

    qint64 inventoryId() const { return m_inventoryId; }
    PageAppBar* bar() const { return m_bar; }
    QWidget* content() const { return m_content; }
    QLabel* errorLabel() const { return m_error; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* warehouseLabel() const { return m_warehouse; }
    QLabel* dateLabel() const { return m_date; }
    QLabel* statusChip() const { return m_chip; }
    QWidget* scanBar() const { return m_scanBar; }
    QLineEdit* scanField() const { return m_scan; }
    QLineEdit* quantityField() const { return m_quantity; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* searchButton() const { return m_search; }
    QToolButton* moreButton() const { return m_more; }
    QAction* startAction() const { return m_startAction; }
    QAction* backToDraftAction() const { return m_backToDraftAction; }
    QPushButton* validateButton() const { return m_validate; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The lines shown, in the order of the count.
    QList<InventoryLineTile*> tiles() const { return m_tiles; }
    // The quick pick while it is open.
    PickSheet* quickPick() const;

    // Enter in the scan field, "Ajouter".
    void scan();
    // "Chercher".
    void searchProducts();
    void askStart();
    void askBackToDraft();
    void askValidate();
    void askCancel();

private:
    struct StatusChange;

    void buildBar();
    void buildScanBar(QVBoxLayout* column);
    void render();
    void hideActions();
    // A count is shown and still open: scans, picks and line edits are taken.
    bool isCounting() const;
    void showCount(const Inventory& inventory);
    void showLines(const Inventory& inventory, bool editable);
    void placeTiles(const QList<InventoryLineTile*>& ordered);
    void setActionsEnabled();
    std::optional<double> scanQuantity();
    void scheduleQuickPick(const QString& text);
    void cancelQuickPickTimer();
    void openQuickPick(const QString& text);
    QCoro::Task<> scanNow(QString text, double quantity);
    QCoro::Task<> pickNow(CountableProduct product, double quantity);
    void revealLine(qint64 productId);
    QCoro::Task<> saveQuantity(qint64 productId, double quantity);
    QCoro::Task<> removeLine(qint64 productId);
    // Awaits a change: true once done; a failure is shown (a conflict with its refresh), never raised.
    QCoro::Task<bool> change(QCoro::Task<> running, QString unconfirmed);
    QCoro::Task<bool> countScan(qint64 productId, double quantity);
    QCoro::Task<bool> changeOnce(QString what, QString detail, std::function<QCoro::Task<>(WriteIntent)> run,
        QString unconfirmed = {});
    void showFailure(const std::exception_ptr& error, const QString& unconfirmed);
    void ask(const StatusChange& change);
    void reload();

    ProviderContainer& m_container;
    qint64 m_inventoryId;
    QPointer<InventoryDetailController> m_controller;
    ProviderSubscription m_subscription;
    Scheduler& m_scheduler;
    std::shared_ptr<ScheduledCall> m_scanTimer;
    // The status of the count shown, none before the first read: not the count itself, whose
    // copy would make the controller's change of one line copy thousands.
    std::optional<QString> m_shownStatus;
    bool m_reloadFailureSaid = false; // a failed reload over the count shown, said once
    bool m_pickOpen = false;
    // A change was not sent while the validation's outcome was unknown.
    bool m_editRefusedWhileValidating = false;
    bool m_changingStatus = false;
    QPointer<PickSheet> m_pick;

    PageAppBar* m_bar = nullptr;
    QToolButton* m_more = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_startAction = nullptr;
    QAction* m_backToDraftAction = nullptr;
    QPushButton* m_validate = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_warehouse = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_chip = nullptr;
    QWidget* m_scanBar = nullptr;
    QLineEdit* m_scan = nullptr;
    QLineEdit* m_quantity = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_search = nullptr;
    QScrollArea* m_linesArea = nullptr;
    QVBoxLayout* m_linesLayout = nullptr;
    QList<InventoryLineTile*> m_tiles;
    QHash<qint64, InventoryLineTile*> m_tileOf; // by product id
    struct LinesBlock {
        QWidget* widget = nullptr;
        QList<InventoryLineTile*> tiles;
    };
    QList<LinesBlock> m_blocks;
};

} // namespace zantiro
