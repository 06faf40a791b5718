#pragma once

#include "core/async/widget_task.h"
#include "features/articles/public/article.h"
#include "features/manufacturing/public/product_bom.h"

#include <QFrame>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace zantiro {

class ProviderContainer;
class ScheduledCall;
class Scheduler;

// The bill editor's component search: articles by reference or name, a quantity and the chosen
// article's unit, and "Ajouter". It keeps no lines: the editor's add operation does.
class ProductBomQuickAddPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSearchDelay { 220 };
    static constexpr int kSearchSize = 30;
    static constexpr int kWideRow = 900;

    struct Callbacks {
        // A new component choice, none when typing forgot it.
        std::function<void(std::optional<BomProductPick>)> onPick;
        // The editor's add; the panel empties its search afterwards when a component was chosen.
        std::function<void()> onAdd;
        // Whether a component is chosen, as the editor holds it.
        std::function<bool()> hasPick;
    };

    ProductBomQuickAddPanel(
        ProviderContainer& container, Scheduler& scheduler, Callbacks callbacks, QWidget* parent = nullptr);
    ~ProductBomQuickAddPanel() override;

    // The article's reference (else its code), then its name, trimmed, joined by " - ".
    static QString articleLabel(const Article& article);

    QLineEdit* searchField() const { return m_search; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* unitField() const { return m_unit; }
    QPushButton* addButton() const { return m_add; }
    QListWidget* resultList() const { return m_results; }
    QLabel* messageLabel() const { return m_message; }
    bool isSearching() const { return m_searching; }

    void search(const QString& text);
    void selectResult(int row);
    // Forgets the search text, results and message, as the editor does after "Effacer".
    void clearSearch();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void edited(const QString& text);
    void handleAdd();
    void showResults();
    void arrange();

    ProviderContainer& m_container;
    Scheduler& m_scheduler;
    Callbacks m_callbacks;
    std::shared_ptr<ScheduledCall> m_wait;
    LatestAnswer m_searches;
    bool m_searching = false;
    QString m_messageText;
    QList<Article> m_found;
    bool m_wide = true;

    QWidget* m_searchColumn = nullptr;
    QLineEdit* m_search = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QListWidget* m_results = nullptr;
    QWidget* m_quantityCell = nullptr;
    QWidget* m_unitCell = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_unit = nullptr;
    QPushButton* m_add = nullptr;
};

// One component of the bill: its label, its quantity (editable), its unit and a delete button.
class ProductBomLineRow : public QFrame {
    Q_OBJECT

public:
    ProductBomLineRow(const QString& key, const QString& label, const QString& quantity, const QString& unit,
        std::function<void(const QString&)> onQuantity, std::function<void()> onRemove,
        QWidget* parent = nullptr);

    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* unitField() const { return m_unit; }
    QPushButton* removeButton() const { return m_remove; }
    QLabel* labelText() const { return m_label; }

private:
    QLabel* m_label = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_unit = nullptr;
    QPushButton* m_remove = nullptr;
};

// The titles over the rows.
class ProductBomLinesHeader : public QFrame {
    Q_OBJECT

public:
    explicit ProductBomLinesHeader(QWidget* parent = nullptr);
};

// The editor's bottom bar: the number of lines, the total quantity, the mean waste rate, then
// "Annuler" and "Enregistrer".
class ProductBomTotalsBar : public QFrame {
    Q_OBJECT

public:
    ProductBomTotalsBar(
        std::function<void()> onSave, std::function<void()> onCancel, QWidget* parent = nullptr);

    void setFigures(int lines, double totalQuantity, double averageWaste);

    QLabel* linesValue() const { return m_lines; }
    QLabel* quantityValue() const { return m_quantity; }
    QLabel* wasteValue() const { return m_waste; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLabel* m_lines = nullptr;
    QLabel* m_quantity = nullptr;
    QLabel* m_waste = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace zantiro
