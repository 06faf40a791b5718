#pragma once

#include "common/money/sale_line_math.h"
#include "features/articles/presentation/public/quick_add_entry.h"
#include "features/articles/public/article.h"
#include "features/articles/public/quick_add_lookup.h"

#include <QCoroTask>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace zantiro {

struct QuickAddBoxes;

class ArticleController;
class Clock;
class ProviderContainer;
class PickSheet;
class Scheduler;
class SidewaysRow;

// The line the row proposes; rates are percentages as typed.
struct QuickAddProposal {
    qint64 productId = 0;
    QString productCode; // empty when a line loaded back had none
    QString label; // the article's name, else its reference, else "Article"
    double quantity = 1; // 0.001 to 999999
    double unitPriceHt = 0;
    double tvaRate = 0;
    double fodecRate = 0;
    double discountRate = 0;
    std::optional<QString> unit; // only for an article just chosen
    std::optional<QString> description; // only for a line loaded back: the article text, trimmed
};

// A document line loaded back into the row for change; without a product it is only shown, and
// "Ajouter" looks its text up as typed.
struct QuickAddLineBack {
    std::optional<qint64> productId;
    QString productCode;
    QString productName;
    QString shown; // the article field's text
    double quantity = 1;
    double unitPriceHt = 0;
    double tvaRate = 0;
    double fodecRate = 0;
    double discountRate = 0;
};

// The editors' keyboard line entry: an article found by reference, name or barcode, its quantity,
// price, VAT, FODEC and discount, the prices they give, and "Ajouter" (or "Modifier" for a line
// loaded back). It holds no lines: each line goes out through lineProposed(), then changed().
// Searches and details started before a reset are dropped when they end. From kWideRow on the
// article field takes what the other boxes leave; below, the row keeps that width and scrolls
// sideways inside the panel.
class QuickAddPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kScanDelay = QuickAddLookup::kCodeDelay;
    static constexpr std::chrono::milliseconds kPickDelay = QuickAddLookup::kPickDelay;
    static constexpr std::chrono::milliseconds kProposalGap = QuickAddLookup::kAddGap;
    static constexpr int kWideRow = 1100;
    static constexpr int kNarrowArticle = 240;

    struct Options {
        // Said when "Ajouter" is pressed with no article typed.
        QString noArticleWords;
        // Put before the failure's own words.
        QString failurePrefix;
        // The computed prices' text; three decimals without it.
        std::function<QString(double)> figureText {};
        // The totals of the line as typed (rates as fractions), as its document counts it once added;
        // the sale line rule without it.
        std::function<SaleLineTotals(
            Decimal quantity, Decimal unitPriceHt, Decimal discountRate, Decimal tvaRate, Decimal fodecRate)>
            lineTotals {};
        // With a clock, a proposal within kProposalGap of the last one is dropped (a double press).
        Clock* clock = nullptr;
    };

    QuickAddPanel(ProviderContainer& container, Scheduler& scheduler, Options options, QWidget* parent);
    ~QuickAddPanel() override;

    void setReadOnly(bool readOnly);
    // The button reads "Modifier" until the next reset or typing.
    void loadLine(const QuickAddLineBack& line);
    void focusArticleDropdown();
    // "Ajouter" / "Modifier", and Enter in "Qté" after its normalizing.
    void add();

    bool isAdding() const { return m_entry->isAdding(); }
    bool isReEditing() const { return m_edited.has_value(); }
    bool isPickOpen() const;
    PickSheet* pickSheet() const;
    const std::optional<Article>& selectedArticle() const { return m_entry->selected(); }

    QLineEdit* articleField() const { return m_article; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* priceField() const { return m_price; }
    QLineEdit* tvaField() const { return m_tva; }
    QLineEdit* fodecField() const { return m_fodec; }
    QLineEdit* discountField() const { return m_discount; }
    QLineEdit* unitTtcField() const { return m_unitTtc; }
    QLineEdit* totalHtField() const { return m_totalHt; }
    QLineEdit* totalTtcField() const { return m_totalTtc; }
    QPushButton* addButton() const { return m_add; }

signals:
    void lineProposed(const QuickAddProposal& proposal);
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct EditedProduct {
        qint64 productId = 0;
        QString code;
        QString name;
    };

    QuickAddBoxes figureBoxes() const;
    ArticleController& articles() const;
    QString figure(double value) const;
    void buildRow();
    void fitRow();
    void articleEdited(const QString& text);
    void showArticle(const Article& article, const std::optional<Article>& details);
    void keepUnfound(const QString& text);
    void recalculate(bool normalize);
    void focusQuantity();
    void leaveReEdit();
    void openPick(const QString& query);
    void reset();
    void propose(QuickAddProposal proposal);
    QuickAddProposal fromBoxes(qint64 productId, const QString& code, const QString& label) const;
    // The proposal of an article just chosen: its label, code and unit, no description.
    QuickAddProposal proposalOf(const Article& article) const;

    QCoro::Task<> addNow();
    QCoro::Task<QList<Article>> searchForSheet(QString text);
    QCoro::Task<> pickFromSheet(Article article);

    ProviderContainer& m_container;
    Scheduler& m_scheduler;
    Options m_options;
    bool m_readOnly = false;
    QuickAddEntry* m_entry = nullptr;
    std::optional<EditedProduct> m_edited;
    QPointer<PickSheet> m_pick; // null once the sheet is gone, however it went

    SidewaysRow* m_scroll = nullptr;
    QWidget* m_row = nullptr;
    QWidget* m_articleCell = nullptr;
    QLineEdit* m_article = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_tva = nullptr;
    QLineEdit* m_fodec = nullptr;
    QLineEdit* m_discount = nullptr;
    QLineEdit* m_unitTtc = nullptr;
    QLineEdit* m_totalHt = nullptr;
    QLineEdit* m_totalTtc = nullptr;
    QPushButton* m_add = nullptr;
};

} // namespace zantiro
