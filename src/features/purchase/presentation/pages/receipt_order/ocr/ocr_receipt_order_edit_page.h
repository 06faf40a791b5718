#pragma once

#include "core/network/write_intent.h"
#include "core/platform/picked_file.h"
#include "features/articles/public/article.h"
#include "features/purchase/domain/ocr/ocr_ingestion_result.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_review_rules.h"
#include "features/purchase/public/achat.h"

#include <QCoroTask>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace zantiro {

class BusyButton;
class PageAppBar;
class ProviderContainer;
class QuickAddPick;

struct OcrReceiptOrderEditPageParams {
    OcrIngestionResult result;
    qint64 supplierId = 0; // chosen on the scan page; wins over the server's draft
    qint64 warehouseId = 0;
    std::function<void()> onSaved; // after every save; passed on to the editor
    std::optional<PickedFile> sourceFile; // attached once the receipt order exists
};

// One editable line: the invoice's line, the article the user maps it to, the server's review.
struct OcrLineDraft {
    std::optional<QString> description;
    std::optional<Article> article;
    OcrLineReview review;
    // The card's fields.
    QLineEdit* quantity = nullptr;
    QLineEdit* unitCost = nullptr;
    QLineEdit* vat = nullptr;
    QLineEdit* fodec = nullptr;
    QLineEdit* discount = nullptr;

    bool mapped() const { return article && article->id; }
    // Blank or unreadable counts as 0.
    static double parse(const QLineEdit* field);
    double unitCostNet() const;
    double lineHt() const;
};

class OcrLineCard;

// The second step of a supplier-invoice capture: every invoice line mapped to an article and
// corrected where the server doubts it, then saved as a draft receipt order with the invoice file
// attached, or saved and continued in the receipt-order editor.
class OcrReceiptOrderEditPage : public QWidget {
    Q_OBJECT

public:
    OcrReceiptOrderEditPage(
        ProviderContainer& container, OcrReceiptOrderEditPageParams params, QWidget* parent = nullptr);
    ~OcrReceiptOrderEditPage() override;

    const Achat& achat() const { return m_achat; }
    int lineCount() const { return int(m_cards.size()); }
    OcrLineCard* card(int index) const { return m_cards.value(index); }
    OcrLineDraft& line(int index);
    BusyButton* saveButton() const { return m_save; }
    BusyButton* continueButton() const { return m_continue; }
    bool isBusy() const { return m_saving || m_continuing; }
    bool isDraft() const;
    bool allLinesMapped() const;
    bool persisted() const { return m_persisted; }
    std::optional<qint64> attachmentId() const { return m_attachmentId; }
    bool attachmentFailed() const { return m_attachmentFailed; }
    bool editorOpened() const { return m_editorOpened; }
    QPointer<QuickAddPick> pickSheet() const { return m_pick; }

    // The receipt order to send.
    Achat buildAchat() const;
    void pickProduct(int index);
    void addLine();
    void removeLine(int index);
    void onSave();
    void onContinueToDetail();

private:
    void addCard(std::unique_ptr<OcrLineDraft> draft, const OcrReviewRules::LineTexts& texts);
    void applyArticle(OcrLineDraft* draft, const Article& article);
    QCoro::Task<QList<Article>> searchArticles(QString text);
    QCoro::Task<bool> persist();
    QCoro::Task<> attachSourceFileIfNeeded();
    QCoro::Task<> saveNow();
    QCoro::Task<> continueNow();
    QCoro::Task<> reloadAfterEditor();
    // Says why the save failed; a lost answer is settled before anything is sent again.
    QCoro::Task<> settleFailure(std::exception_ptr error);
    QWidget* buildOcrCard();
    void refreshHeader();
    void refresh();

    ProviderContainer& m_container;
    OcrReceiptOrderEditPageParams m_params;
    Achat m_achat;
    // The receipt order's creation, kept while its answer is lost: saving again creates it once.
    WriteIntent m_createIntent;
    // The invoice file's upload: kept while its answer is lost, so the next save sends it again
    // under the same key.
    WriteIntent m_attachIntent;
    QList<OcrLineCard*> m_cards;
    bool m_saving = false;
    bool m_continuing = false;
    bool m_persisted = false;
    // Once the editor was opened, it holds the lines: this page no longer sends its own.
    bool m_editorOpened = false;
    std::optional<qint64> m_attachmentId;
    bool m_attachmentFailed = false;
    QPointer<QuickAddPick> m_pick;

    PageAppBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_reviewBanner = nullptr;
    QLabel* m_totals[4] {};
    QLabel* m_totalsNote = nullptr;
    QLabel* m_linesTitle = nullptr;
    QWidget* m_addLine = nullptr;
    QVBoxLayout* m_lines = nullptr;
    BusyButton* m_save = nullptr;
    BusyButton* m_continue = nullptr;
};

// The card of one line: its article row, its fields, its concerns; its frame tells its state.
class OcrLineCard : public QFrame {
    Q_OBJECT

public:
    OcrLineCard(std::unique_ptr<OcrLineDraft> draft, const OcrReviewRules::LineTexts& texts,
        std::function<void()> onPick, std::function<void()> onRemove, std::function<void()> onEdited,
        QWidget* parent = nullptr);
    ~OcrLineCard() override;

    OcrLineDraft& draft() { return *m_draft; }
    const OcrLineDraft& draft() const { return *m_draft; }
    QString articleText() const;
    QString totalText() const;
    bool discountShown() const;
    bool articleRequiredShown() const;
    QStringList concernTexts() const;
    QStringList hintTexts() const;
    QColor frameColor() const;
    QWidget* concernsBanner() const { return m_concerns; }
    QWidget* articleRow() const { return m_articleRow; }

    void setBusy(bool busy);
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildConcerns();

    std::unique_ptr<OcrLineDraft> m_draft;
    std::function<void()> m_onEdited;
    QWidget* m_articleRow = nullptr;
    QLabel* m_articleIcon = nullptr;
    QLabel* m_article = nullptr;
    QLabel* m_required = nullptr;
    QWidget* m_hint = nullptr;
    QLabel* m_hintText = nullptr;
    QWidget* m_discountField = nullptr;
    QLabel* m_total = nullptr;
    QWidget* m_concerns = nullptr;
    QWidget* m_remove = nullptr;
    QColor m_frame;
    bool m_busy = false;
    bool m_articleDrawn = false;
    std::optional<qint64> m_articleShown;
};

} // namespace zantiro
