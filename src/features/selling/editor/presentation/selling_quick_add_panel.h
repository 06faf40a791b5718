#pragma once

#include "features/articles/public/article.h"
#include "features/selling/editor/sale_editor_lines.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFrame>
#include <QString>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace zantiro {

struct QuickAddBoxes;

class ArticleController;
class Clock;
class ProviderContainer;
class QuickPickSheet;
class ScheduledCall;
class Scheduler;

// The keyboard line entry of the sale editor: an article found by reference, name or barcode, its
// quantity, price and rates, the computed prices, and "Ajouter" (or "Modifier" for a line loaded
// back). It owns no document data: each line it proposes goes out through proposed(), then
// changed(). Searches and detail fetches started before a reset are dropped when they end.
class SellingQuickAddPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kScanDelay { 120 };
    static constexpr std::chrono::milliseconds kPickDelay { 180 };
    static constexpr std::chrono::milliseconds kProposalGap { 200 };

    SellingQuickAddPanel(
        ProviderContainer& container, Scheduler& scheduler, Clock& clock, QWidget* parent = nullptr);
    ~SellingQuickAddPanel() override;

    void setReadOnly(bool readOnly);
    // Loads a document line for change: the button reads "Modifier" until the next proposal.
    void prefillFromLine(const Saleligne& line);
    void focusArticleDropdown();
    // The proposal of "Ajouter" / "Modifier" and of Enter in "Qté".
    void propose();

    bool isBusy() const { return m_busy; }
    bool isPickOpen() const { return m_pick != nullptr; }
    QuickPickSheet* pickSheet() const { return m_pick; }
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
    void proposed(const SellingQuickAddArgs& args);
    void changed();

private:
    QuickAddBoxes figureBoxes() const;
    ArticleController& articles() const;
    void articleEdited(const QString& text);
    void articleEntered();
    void recalculate(bool normalize);
    void focusQuantity();
    void openPick(const QString& query);
    void reset();
    void clearEdit();
    void emitProposal(SellingQuickAddArgs args);
    void showNotFound(const QString& code, bool asError);
    SellingQuickAddArgs argsFromBoxes(qint64 productId, const QString& label) const;
    void showAddLabel();

    QCoro::Task<> primeScan(QString code);
    QCoro::Task<> choose(Article article, int generation);
    QCoro::Task<> proposeNow();
    QCoro::Task<QList<Article>> searchForSheet(QString text);
    QCoro::Task<> pickFromSheet(Article article);

    ProviderContainer& m_container;
    Scheduler& m_scheduler;
    Clock& m_clock;
    bool m_readOnly = false;
    bool m_busy = false;
    int m_generation = 0;
    std::optional<Article> m_selected;
    std::optional<qint64> m_editProductId;
    QString m_editLabel;
    std::optional<QDateTime> m_lastAddAt;
    std::shared_ptr<ScheduledCall> m_typing;
    QuickPickSheet* m_pick = nullptr;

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
