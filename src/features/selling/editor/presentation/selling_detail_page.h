#pragma once

#include "core/network/write_once.h"
#include "core/state/provider_base.h"
#include "features/company/public/company_fiscal_settings.h"
#include "features/selling/editor/sale_draft.h"
#include "features/selling/editor/sale_editor_lines.h"
#include "features/selling/editor/sale_save_chain.h"

#include <QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QWidget>

#include <exception>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class Clock;
class ProviderContainer;
class SaleEditorSettlement;
class SaleLinesView;
class ScheduledCall;
class Scheduler;
class SellingHeaderCard;
class LinkedDocumentsCard;
class Navigator;
class PrintActionsWidget;
class SellingQuickAddPanel;
class UnsavedEdits;
class VenteController;
class WorkflowProgressBanner;

struct SellingDetailPageParams {
    std::optional<qint64> saleId; // none: a new draft, or a correction
    std::function<void()> onSaved {}; // after a successful explicit save, correction or validation
    std::function<void()> onClosed {}; // after those too, and each time the page leaves
    bool isCorrectionMode = false;
    std::optional<qint64> correctionSaleId {}; // the validated document a correction replaces
    std::optional<qint64> quotationId {};
    std::optional<qint64> manufacturingOrderId {};
    std::optional<QString> manufacturingOrderNumber {};
};

// The editor of one sales document: a new draft (a delivery note unless another type is chosen),
// a document opened by id (a draft goes on being edited, anything else is read-only), or the
// correction of a validated document. Lines come from the quick-add panel; the draft saves itself
// 1200 ms after each change, Ctrl+S saves and closes, Ctrl+Enter saves, validates and closes.
class SellingDetailPage : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kAutosaveDelay { 1200 };
    static constexpr std::chrono::milliseconds kRecentFlash { 900 };

    SellingDetailPage(
        ProviderContainer& container, SellingDetailPageParams params, QWidget* parent = nullptr);
    ~SellingDetailPage() override;

    bool isLoading() const { return m_loading; }
    QString loadError() const { return m_loadError; }
    bool isReadonly() const;
    bool isValidating() const { return m_validating; }
    SalePtr sale() const { return m_saves.saved(); }
    std::optional<qint64> currentSaleId() const { return m_saves.saleId(); }
    const QList<Saleligne>& lines() const { return m_lines; }
    DocumentTotals totals() const;
    std::optional<QDateTime> lastAutosaveAt() const { return m_lastAutosaveAt; }
    // The one chain of this document's saves; a save of another kind (the PDF's) joins it.
    SaleSaveChain& saves() { return m_saves; }

    SellingHeaderCard* headerCard() const { return m_header; }
    SellingQuickAddPanel* quickAddPanel() const { return m_quickAdd; }
    SaleLinesView* linesView() const { return m_linesView; }
    QLabel* titleLabel() const { return m_title; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* validateButton() const { return m_validate; }
    QPushButton* encaisserButton() const;
    QToolButton* pdfPreviewButton() const { return m_pdfPreview; }
    QToolButton* pdfPrintButton() const { return m_pdfPrint; }
    QPushButton* issueInvoiceButton() const { return m_issueInvoice; }
    // Null while the section does not apply.
    PrintActionsWidget* printBar() const { return m_printActions; }
    LinkedDocumentsCard* linkedDocsCard() const { return m_linkedDocs; }
    WorkflowProgressBanner* workflowBanner() const { return m_banner; }
    // The invoice issued from this delivery note, once issued.
    SalePtr issuedInvoice() const { return m_issuedInvoice; }

    // The form as it stands.
    SaleForm form() const;
    // The form check; the first failure is shown.
    bool validateForm();
    // The silent save of a draft; true when something was sent and saved.
    QCoro::Task<bool> saveDraftSilent();

    void onSaveDraft();
    void onValidate();
    // The A4 PDF of the document as it stands: the viewer, or the print dialog.
    void previewPdf();
    void printPdf();
    // "Créer Facture": the invoice of this validated delivery note, then its editor.
    void issueInvoiceWorkflow();
    // Leaves the page: runs onClosed, then pops it.
    void leave();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isTicket() const;
    bool isInvoiceDoc() const;
    bool isValidated() const;
    bool canSaveSilently() const;
    void buildBody();
    void start();
    void loadSale();
    // A draft's save refused as done while the validation is unknown: read validated, the
    // validation is settled and the page shows the sale; else the refusal is said over it.
    QCoro::Task<> settleValidation(std::exception_ptr refusal);
    void initCorrection();
    void showLoaded(const SalePtr& sale);
    void ready();
    void refresh();
    void refreshBottomBar();
    QString titleText() const;

    void receiveProposal(const SellingQuickAddArgs& args);
    void deleteLine(const Saleligne& line);
    void markRecent(const QString& key);
    void linesChanged();
    void scheduleAutosave();
    void cancelAutosave();
    void runAutosave();
    // The document an earlier correction made, given what was typed since as its update.
    QCoro::Task<SalePtr> correctionUpdate(SalePtr made);
    // The validation is confirmed, but the lines changed since the draft it validated: shows the
    // document as stored, read-only, and says what is not on it.
    void validatedAsSaved();
    // A draft save ended unknown: said in the bottom bar until a save settles it.
    void draftUnconfirmed(const std::exception_ptr& error);
    void correctionSave();
    // The correction posted, once the user is known to hold the right it takes.
    void sendCorrection();
    void finishAndLeave(const QString& message);
    QCoro::Task<WriteResult<SalePtr>> validateNow();
    // The sale's validation is in the user's unconfirmed writes, its outcome unknown.
    bool validationUnknown() const;
    // Refused as done: the document as the server holds it, with the server's words.
    QCoro::Task<> showStored(std::exception_ptr words);

    // Document actions (sale_editor_documents.cpp).
    QString documentLabel() const;
    bool isDeliveryNote() const;
    bool canIssueInvoice() const;
    std::optional<qint64> quotationId() const;
    std::optional<qint64> manufacturingOrderId() const;
    std::optional<QString> manufacturingOrderNumber() const;
    void buildAppBarPdfButtons(QHBoxLayout* barRow);
    void buildIssueInvoiceButton(QWidget* bottom);
    void refreshDocuments();
    // Each section is built only while the document is shown.
    void buildPrintBar(bool shown);
    void buildLinkedDocs(bool shown);
    void buildWorkflowBanner(bool shown);
    QCoro::Task<QByteArray> documentPdfBytesStrict();
    QCoro::Task<> issueInvoiceNow(qint64 deliveryNoteId);
    void openInvoice(const SalePtr& invoice);
    QCoro::Task<> openInvoiceAndWait(SalePtr invoice);

    ProviderContainer& m_container;
    Scheduler& m_scheduler;
    Clock& m_clock;
    VenteController& m_controller;
    SellingDetailPageParams m_params;
    bool m_isEdit;
    bool m_loading = true;
    QString m_loadError;
    SaleSaveChain m_saves;
    SalePtr m_sourceSale;
    QList<Saleligne> m_lines;
    QSet<QString> m_recentKeys;
    std::shared_ptr<ScheduledCall> m_autosave;
    UnsavedEdits* m_unsaved = nullptr;
    std::optional<QDateTime> m_lastAutosaveAt;
    bool m_validating = false;
    bool m_leaving = false; // an explicit save, correction or validation is on its way
    std::optional<DocType> m_loadedType;
    int m_linesGeneration = 0;
    int m_savedGeneration = 0;
    std::optional<CompanyFiscalSettings> m_settings;
    ProviderSubscription m_settingsSubscription;
    // The signed-in user, kept loaded: a correction cancels the document it corrects.
    ProviderSubscription m_userSubscription;

    QLabel* m_title = nullptr;
    QLabel* m_statusChip = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_error = nullptr;
    SellingHeaderCard* m_header = nullptr;
    SellingQuickAddPanel* m_quickAdd = nullptr;
    SaleLinesView* m_linesView = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_stamp = nullptr;
    QLabel* m_payment = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_draftTime = nullptr;
    // A draft save whose outcome is unknown, in words, until a save settles it.
    QLabel* m_draftUnconfirmed = nullptr;
    QString m_unconfirmedDraft;
    QPushButton* m_save = nullptr;
    QPushButton* m_validate = nullptr;
    SaleEditorSettlement* m_settlement = nullptr;
    QBoxLayout* m_bottomRow = nullptr;

    SalePtr m_issuedInvoice;
    bool m_issuingInvoice = false;
    QToolButton* m_pdfPreview = nullptr;
    QToolButton* m_pdfPrint = nullptr;
    QPushButton* m_issueInvoice = nullptr;
    QWidget* m_issuingRing = nullptr;
    QWidget* m_documentsBox = nullptr;
    QVBoxLayout* m_documents = nullptr;
    // What each section was last built from; a section is rebuilt only when it changes.
    QString m_printBarKey;
    QString m_linkedDocsKey;
    QString m_bannerKey;
    PrintActionsWidget* m_printActions = nullptr;
    QWidget* m_printCard = nullptr;
    LinkedDocumentsCard* m_linkedDocs = nullptr;
    WorkflowProgressBanner* m_banner = nullptr;
};

} // namespace zantiro
