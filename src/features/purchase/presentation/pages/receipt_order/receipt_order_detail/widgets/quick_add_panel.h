#pragma once

#include "common/widgets/sideways_row.h"
#include "core/async/widget_task.h"
#include "features/articles/presentation/public/quick_add_entry.h"
#include "features/articles/public/article.h"
#include "features/articles/public/quick_add_lookup.h"

#include <QCoroTask>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace zantiro {

class ArticleController;
class ProviderContainer;
class QuickAddInlineResults;
class PickSheet;
class Scheduler;
struct ReceiptOrderLine;

// A line as the operator typed it; the rates are percentages (8.5 for 8.5 %).
struct QuickAddRequest {
    Article article;
    double quantity = 0;
    int pieces = 1;
    double unitPriceHt = 0;
    double tvaPercent = 0;
    double fodecPercent = 0;
    double discountPercent = 0;
};

// The keyboard-first line entry of the purchase editors: an article named by reference, name or
// barcode, its quantity, pieces, price and rates, the live totals, and "Ajouter". It builds no
// document line: it resolves the article, reads and bounds the values and hands them to onAdd.
// From a window 1024 wide it is one dense row whose typed names open the pick sheet; narrower it
// is a full form that lists what it finds inline. A reset drops every answer still on its way.
class PurchaseQuickAddPanel final : public QFrame {
    Q_OBJECT

public:
    struct Params {
        bool readOnly = false;
        // A line to add. Whatever it throws is said as "Erreur ajout rapide : " and keeps the fields.
        std::function<void(const QuickAddRequest&)> onAdd {};
        // After every add attempt, whether it added or not.
        std::function<void()> onAfterQuickAdd {};
        // After each reset (an add, the clear button).
        std::function<void()> onReset {};
    };

    static constexpr int kDesktopFrom = 1024;
    static constexpr int kRowMinWidth = 1156;
    static constexpr int kFixedCellsWidth = 936; // the row but its article field
    static constexpr int kNarrowArticleWidth = 220;
    static constexpr int kFieldHeight = 44;
    static constexpr std::chrono::milliseconds kCodeDelay = QuickAddLookup::kCodeDelay;
    static constexpr std::chrono::milliseconds kPickDelay = QuickAddLookup::kPickDelay;
    static constexpr std::chrono::milliseconds kInlineDelay { 220 };
    static constexpr std::chrono::milliseconds kAddGap = QuickAddLookup::kAddGap;

    PurchaseQuickAddPanel(ProviderContainer& container, Params params, QWidget* parent = nullptr);
    ~PurchaseQuickAddPanel() override;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Loads a receipt-order line for change; the focus goes to "Qté" with its text selected.
    void prefillFromLine(const ReceiptOrderLine& line);
    void focusArticleDropdown();
    // Finds the article of a scanned or typed code and fills the fields without adding; the focus
    // goes to "Qté".
    void primeFromScan(const QString& code);

    bool isDesktop() const { return m_desktop; }
    bool isAdding() const { return m_entry->isAdding(); }
    bool isPickOpen() const { return m_pickOpen; }
    PickSheet* pickSheet() const;
    const std::optional<Article>& selectedArticle() const { return m_entry->selected(); }

    QLineEdit* articleField() const { return m_article; }
    QWidget* articleCell() const { return m_articleCell; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* piecesField() const { return m_pieces; }
    QLineEdit* priceField() const { return m_price; }
    QLineEdit* tvaField() const { return m_tva; }
    QLineEdit* fodecField() const { return m_fodec; }
    QLineEdit* discountField() const { return m_discount; }
    QLineEdit* unitTtcField() const { return m_unitTtc; }
    QLineEdit* totalHtField() const { return m_totalHt; }
    QLineEdit* totalTtcField() const { return m_totalTtc; }
    QPushButton* addButton() const { return m_add; }
    // The compact form's article clear button, shown while there is text to clear.
    QAction* clearAction() const { return m_clear; }
    QuickAddInlineResults* inlineResults() const { return m_inline; }
    QScrollArea* desktopRow() const { return m_rowScroll; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFields();
    void buildArrangements();
    void arrange(bool desktop);
    void followWindow();
    void sizeDesktopRow();
    void sizeInlineResults();

    ArticleController& articles() const;
    void articleEdited(const QString& text);
    void articleEntered();
    void showArticle(const Article& article, const std::optional<Article>& details);
    void recalc(bool normalise);
    void focusQuantity();
    void showInline();
    void clearInline();
    void setNoArticleButKeepQuery(const QString& text);
    void runInlineSearch(const QString& text);
    void openQuickPick(const QString& query);
    void inlineRowTapped(int row);
    void quickAdd();
    void reset();
    void refreshClearAction();

    QCoro::Task<> addSteps();
    QCoro::Task<QList<Article>> searchForPick(QString text);
    QCoro::Task<> pickFromSheet(Article article);
    QuickAddRequest request() const;

    ProviderContainer& m_container;
    Scheduler& m_scheduler;
    Params m_params;
    bool m_readOnly = false;
    bool m_desktop = true;
    bool m_arranged = false;

    QuickAddEntry* m_entry = nullptr;
    bool m_pickOpen = false;
    bool m_pickedInSheet = false; // the open sheet's pick was applied
    QPointer<PickSheet> m_pick;
    LatestAnswer m_inlineSearch;
    bool m_inlineLoading = false;
    QString m_inlineQuery;
    QList<Article> m_inlineResults;
    std::optional<QString> m_inlineError;
    QPointer<QWidget> m_window;

    QLineEdit* m_article = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_pieces = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_tva = nullptr;
    QLineEdit* m_fodec = nullptr;
    QLineEdit* m_discount = nullptr;
    QLineEdit* m_unitTtc = nullptr;
    QLineEdit* m_totalHt = nullptr;
    QLineEdit* m_totalTtc = nullptr;
    QPushButton* m_add = nullptr;
    QAction* m_clear = nullptr;
    QWidget* m_articleCell = nullptr;
    QLabel* m_articleCaption = nullptr;
    QList<QWidget*> m_cells; // article, then the others in the row's order, then the button's
    QWidget* m_buttonCell = nullptr;

    SidewaysRow* m_rowScroll = nullptr;
    QWidget* m_row = nullptr;
    QWidget* m_compact = nullptr;
    QWidget* m_compactCard = nullptr;
    QuickAddInlineResults* m_inline = nullptr;
};

} // namespace zantiro
