#pragma once

#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/articles/domain/stock_history.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace zantiro {

class ProviderContainer;
class TargetedCount;

// What to do when a product's stock looks wrong: record a forgotten purchase, learn that an
// opening stock cannot be regularised yet, turn a physical count into a count of this product
// alone, or go through a short checklist. Only the targeted count changes data.
class StockInvestigationPage : public QWidget {
    Q_OBJECT

public:
    enum class Step { choose, purchase, initialStock, physicalCount, unknown };

    struct Args {
        qint64 productId = 0;
        QString productName;
        StockNumber currentStock;
        std::optional<qint64> warehouseId;
    };

    StockInvestigationPage(ProviderContainer& container, Args args, QWidget* parent = nullptr);
    ~StockInvestigationPage() override;

    Step step() const { return m_step; }
    void choose(Step step);

    // The four choices of the first step, in order.
    QList<QPushButton*> optionCards() const { return m_options; }
    QPushButton* purchaseButton() const { return m_buy; }
    QLabel* purchaseDenied() const { return m_buyDenied; }
    QLineEdit* countField() const { return m_count; }
    QWidget* comparisonCard() const { return m_comparison; }
    QLabel* systemLine() const { return m_systemLine; }
    QLabel* countedLine() const { return m_countedLine; }
    QLabel* gapLine() const { return m_gapLine; }
    QPushButton* countButton() const { return m_countButton; }
    QLabel* countUnavailable() const { return m_countUnavailable; }
    QPushButton* backToMovements() const { return m_backToMovements; }
    bool isCreating() const { return m_creating; }

private:
    QWidget* chooseStep();
    QWidget* purchaseStep();
    QWidget* initialStockStep();
    QWidget* physicalCountStep();
    QWidget* unknownStep();
    void showUser(const CurrentUser& user);
    void showCount();
    void openReceiptOrder();
    void createTargetedInventory();
    void closeOnCountSheet(qint64 inventoryId, const QString& words = {});

    ProviderContainer& m_container;
    Args m_args;
    Step m_step = Step::choose;
    std::optional<double> m_countedQty;
    bool m_creating = false;
    bool m_mayCount = false;
    bool m_mayBuy = false;
    // The targeted count's intent, kept across its retries.
    std::unique_ptr<TargetedCount> m_targetedCount;

    QStackedWidget* m_steps = nullptr;
    QList<QPushButton*> m_options;
    QPushButton* m_buy = nullptr;
    QLabel* m_buyDenied = nullptr;
    QLineEdit* m_count = nullptr;
    QWidget* m_comparison = nullptr;
    QLabel* m_systemLine = nullptr;
    QLabel* m_countedLine = nullptr;
    QLabel* m_gapLine = nullptr;
    QPushButton* m_countButton = nullptr;
    QLabel* m_countUnavailable = nullptr;
    QPushButton* m_backToMovements = nullptr;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro
