#pragma once

#include "features/articles/public/article.h"
#include "features/quotation/editor/quotation_quick_add_args.h"

#include <QCoroTask>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace zantiro {

struct QuickAddBoxes;

class ArticleController;
class ProviderContainer;
class QuickPickSheet;
class ScheduledCall;
class Scheduler;
struct QuotationLine;

// The quotation editor's keyboard line entry: an article found by reference, name or barcode, its
// quantity, price, VAT, FODEC and discount, the prices they give, and "Ajouter" (or "Modifier" for
// a line loaded back). It holds no lines: each line goes out through proposed(). Searches and
// details started before a reset are dropped when they end.
class QuotationQuickAddPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kScanDelay { 120 };
    static constexpr std::chrono::milliseconds kPickDelay { 180 };
    // From this width the article field takes what the other controls leave.
    static constexpr int kWideRow = 1100;
    static constexpr int kNarrowArticle = 240;

    QuotationQuickAddPanel(ProviderContainer& container, Scheduler& scheduler, QWidget* parent = nullptr);
    ~QuotationQuickAddPanel() override;

    void setReadOnly(bool readOnly);
    // Loads a line back for change: the button reads "Modifier" until the next reset or typing.
    void prefillFromLine(const QuotationLine& line);
    void focusArticleDropdown();
    // "Ajouter" / "Modifier", and Enter in "Qté" after its normalizing.
    void add();

    bool isAdding() const { return m_adding; }
    bool isReEditing() const { return m_edited.has_value(); }
    bool isPickOpen() const;
    QuickPickSheet* pickSheet() const;
    const std::optional<Article>& selectedArticle() const { return m_selected; }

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
    void proposed(const QuotationQuickAddArgs& args);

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
    void buildRow();
    void fitRow();
    void articleEdited(const QString& text);
    void articleEntered();
    void recalculate(bool normalize);
    void focusQuantity();
    void leaveReEdit();
    void openPick(const QString& query);
    void reset();
    void propose(QuotationQuickAddArgs args);
    QuotationQuickAddArgs fromBoxes(qint64 productId, const QString& code, const QString& label) const;
    // The proposal of an article just chosen: its label, code and unit, no description.
    QuotationQuickAddArgs argsOf(const Article& article) const;

    QCoro::Task<> primeFromScan(QString text);
    QCoro::Task<> applyArticle(Article article, int generation);
    QCoro::Task<> addNow();
    QCoro::Task<QList<Article>> searchForSheet(QString text);
    QCoro::Task<> pickFromSheet(Article article);

    ProviderContainer& m_container;
    Scheduler& m_scheduler;
    bool m_readOnly = false;
    bool m_adding = false;
    int m_generation = 0;
    std::optional<Article> m_selected;
    std::optional<EditedProduct> m_edited;
    std::shared_ptr<ScheduledCall> m_typing;
    QPointer<QuickPickSheet> m_pick; // null once the sheet is gone, however it went

    QScrollArea* m_scroll = nullptr;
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
