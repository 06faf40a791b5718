#pragma once

#include "core/network/write_intent.h"
#include "core/platform/picked_file.h"
#include "features/articles/public/article.h"
#include "features/purchase/domain/ocr/ocr_ingestion_result.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_line_card.h"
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
class PickSheet;

struct OcrReceiptOrderEditPageParams {
    OcrIngestionResult result;
    qint64 supplierId = 0; // chosen on the scan page; wins over the server's draft
    qint64 warehouseId = 0;
    std::function<void()> onSaved; // after every save; passed on to the editor
    std::optional<PickedFile> sourceFile; // attached once the receipt order exists
};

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
    QPointer<PickSheet> pickSheet() const { return m_pick; }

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
    QCoro::Task<Achat> replace(Achat body);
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
    QList<OcrLineCard*> m_cards;
    bool m_saving = false;
    bool m_continuing = false;
    bool m_persisted = false;
    // Once the editor was opened, it holds the lines: this page no longer sends its own.
    bool m_editorOpened = false;
    std::optional<qint64> m_attachmentId;
    bool m_attachmentFailed = false;
    QPointer<PickSheet> m_pick;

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

} // namespace zantiro
