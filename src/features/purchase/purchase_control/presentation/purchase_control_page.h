#pragma once

#include "core/state/provider_container.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class PurchaseControlController;
struct PurchaseAnomaly;

// "Contrôle achats": the receipt-order lines whose figures do not hold together over a period,
// with their counts, a type filter and paging. It keeps no state of its own: the holder outlives
// it, so the last period, type, page and results show again when it opens again.
class PurchaseControlPage : public QWidget {
    Q_OBJECT

public:
    // By the page's own width: a list below 700, a two-column grid below 1100, a table from 1100.
    enum class Form { narrow, medium, wide };
    static constexpr int kMediumFrom = 700;
    static constexpr int kWideFrom = 1100;
    static Form formFor(int width);

    explicit PurchaseControlPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~PurchaseControlPage() override;

    Form form() const { return m_form; }
    // Summary cards on one row.
    int cardsPerRow() const;

    // "Coût unitaire nul", "Total ligne nul", "Écart total"; "Toutes" for any other type.
    static QString typeLabel(const QString& type);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    void showPeriod();
    void render();
    void renderSummary();
    void renderList();
    void openPeriod();
    void openReceipt(const PurchaseAnomaly& anomaly);

    ProviderContainer& m_container;
    PurchaseControlController* m_controller = nullptr;
    ProviderSubscription m_subscription;
    Form m_form = Form::wide;
    bool m_built = false;

    QVBoxLayout* m_column = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_period = nullptr;
    QWidget* m_typeField = nullptr;
    QComboBox* m_type = nullptr;
    QToolButton* m_refresh = nullptr;
    QProgressBar* m_summaryProgress = nullptr;
    QLabel* m_summaryError = nullptr;
    QWidget* m_cards = nullptr;
    QGridLayout* m_cardsGrid = nullptr;
    QVBoxLayout* m_listArea = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_pager = nullptr;
    QLabel* m_pageText = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
};

} // namespace zantiro
