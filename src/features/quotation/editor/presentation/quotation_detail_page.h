#pragma once

#include "core/network/write_intent.h"
#include "features/clients/public/client.h"
#include "features/manufacturing/public/manufacturing_order.h"
#include "features/quotation/editor/presentation/quotation_status_actions.h"
#include "features/quotation/editor/quotation_draft.h"
#include "features/quotation/editor/quotation_quick_add_args.h"
#include "features/quotation/public/quotation.h"
#include "features/quotation/public/quotation_writes.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace zantiro {

class AppErrorState;
class LinkedDocumentsCard;
class PrintActionsWidget;
class WorkflowProgressBanner;
class PageAppBar;
class ProviderContainer;
class QuotationController;
class QuotationHeaderCard;
class QuotationLinesTable;
class QuotationQuickAddPanel;
class Scheduler;

struct QuotationDetailPageParams {
    std::optional<qint64> id; // none: a new quotation
    // When the page has left the navigator: true after a successful save, false every other way.
    std::function<void(bool saved)> onClosed {};
};

// The editor of one quotation: a new one, or one opened by id (a draft goes on being edited,
// anything else is read-only). The heading in the header card, the lines from the quick-add row,
// an estimate of the total and of the deposit; saved only by "Enregistrer", which closes the page.
// Leaving discards what was not saved, without a question.
class QuotationDetailPage : public QWidget {
    Q_OBJECT

public:
    QuotationDetailPage(
        ProviderContainer& container, QuotationDetailPageParams params, QWidget* parent = nullptr);
    ~QuotationDetailPage() override;

    bool isLoading() const { return m_loading; }
    bool hasLoadError() const { return m_loadError.has_value(); }
    bool isReadonly() const;
    bool isSaving() const { return m_busy.saving; }
    const std::optional<Quotation>& quotation() const { return m_quotation; }
    const QList<QuotationLine>& lines() const { return m_lines; }
    QuotationForm form() const;
    double estimateTotalTtc() const;
    double depositAmount() const;

    PageAppBar* appBar() const { return m_appBar; }
    QuotationHeaderCard* headerCard() const { return m_header; }
    QuotationQuickAddPanel* quickAddPanel() const { return m_quickAdd; }
    QuotationLinesTable* linesTable() const { return m_table; }
    AppErrorState* errorView() const { return m_errorView; }
    QLabel* emptyLinesLabel() const { return m_emptyLines; }
    QPushButton* closeButton() const { return m_close; }
    // The bottom bar's status controls, in order (the chip is a button that does nothing).
    QList<QPushButton*> statusButtons() const { return m_statusButtons; }
    QPushButton* statusButton(QuotationAction action) const;
    QLabel* statusHint() const { return m_hint; }
    // The cards above the header, each null while not shown.
    WorkflowProgressBanner* workflowBanner() const { return m_banner; }
    LinkedDocumentsCard* linkedDocs() const { return m_linkedDocs; }
    PrintActionsWidget* printActions() const { return m_printActions; }
    QWidget* printCard() const { return m_printCard; }
    // The orders a preparation made on this page answered; empty on each opening.
    const QList<ManufacturingOrder>& orders() const { return m_orders; }
    QString linesPillText() const;
    QString totalPillText() const;
    QString depositPillText() const;

    void save();
    // Leaves without a value.
    void close();

    // The bottom bar's operations.
    void runAction(QuotationAction action);
    void send() { runAction(QuotationAction::send); }
    void accept() { runAction(QuotationAction::accept); }
    void reject() { runAction(QuotationAction::reject); }
    void cancelQuotation() { runAction(QuotationAction::cancel); }
    void prepareManufacturing();
    void createDeliveryNoteDirect();
    void viewOrders();
    void viewDeliveryNote();

    // "Devis DV-2026-0001", or "Devis #12" without number; the PDF's "devis-….pdf" likewise.
    static QString pdfTitle(const Quotation& quotation);
    static QString pdfFileName(const Quotation& quotation);

    // "Devis enregistré." after a save; "432.684 DT".
    static QString fmtMoney(double amount);

signals:
    // A status action other than the save, for the workflow that handles it.
    void statusActionTriggered(QuotationAction action);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildBody();
    QWidget* buildBottomBar();
    void start();
    void load();
    QCoro::Task<> loadNow(qint64 id);
    // The quotation as the server holds it on the page: its texts, client, depot and lines.
    QCoro::Task<> showStored(Quotation quotation);
    // A line added or removed while a step's outcome is unknown: said once, kept on the page.
    void editTyped();
    // The step whose outcome is unknown, if one is.
    std::optional<QuotationStep> stepUnknown() const;
    // A step left unknown is known done over a page changed since: the quotation as stored,
    // read-only, and the words that what was typed since is not on it. False: nothing typed since.
    bool stepSettled(QuotationStep step, const Quotation& stored);
    QCoro::Task<> loadSelectedClientAndDepot(Quotation quotation);
    void showLoaded(const Quotation& quotation);
    QCoro::Task<> saveNow(Quotation quotation, std::optional<qint64> updateId);
    void addOrReplaceFromQuickAdd(const QuotationQuickAddArgs& args);
    void removeLine(int index);
    void editLine(int index);
    void refresh();
    void refreshLines();
    void refreshTotals();
    void refreshStatusActions();
    void takeStartFocusLater();
    void onStatusAction(QuotationAction action);
    void finishStatusStep(QuotationAction action, bool confirmed);
    QCoro::Task<> statusStep(QuotationAction action, bool confirmed, qint64 id);
    QCoro::Task<> readAgain(qint64 id);
    void readAgainQuietly();
    void takeQuotation(const Quotation& quotation);
    QCoro::Task<> prepareNow(qint64 id);
    void pickClientForBl(std::function<void(std::optional<Client>)> onChosen);
    QCoro::Task<> issueDeliveryNote(qint64 quotationId, Client client);
    void pushSaleEditor(qint64 saleId, qint64 quotationId);
    void rebuildCards();
    QWidget* buildWorkflowBanner();
    QWidget* buildLinkedDocs();
    QWidget* buildPrintBar();
    void leave(bool saved);
    void reportClosed();

    ProviderContainer& m_container;
    Scheduler& m_scheduler;
    QuotationController& m_controller;
    QuotationDetailPageParams m_params;
    bool m_loading;
    std::optional<QString> m_loadError;
    std::optional<Quotation> m_quotation;
    QList<QuotationLine> m_lines;
    QuotationBusy m_busy;
    // What the page held when a step's outcome went unknown, to tell what was typed since.
    std::optional<Quotation> m_shownAtUnknownStep;
    bool m_editHeldSaid = false;
    QList<ManufacturingOrder> m_orders;
    bool m_closedReported = false;
    bool m_saved = false;
    bool m_watchingNavigator = false;

    PageAppBar* m_appBar = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_cardsBox = nullptr;
    QBoxLayout* m_cardsColumn = nullptr;
    WorkflowProgressBanner* m_banner = nullptr;
    LinkedDocumentsCard* m_linkedDocs = nullptr;
    QWidget* m_printCard = nullptr;
    PrintActionsWidget* m_printActions = nullptr;
    std::optional<Quotation> m_cardsShownFor;
    qsizetype m_cardsOrders = -1;
    AppErrorState* m_errorView = nullptr;
    QuotationHeaderCard* m_header = nullptr;
    QuotationQuickAddPanel* m_quickAdd = nullptr;
    QuotationLinesTable* m_table = nullptr;
    QLabel* m_emptyLines = nullptr;
    QLabel* m_linesPill = nullptr;
    QLabel* m_totalPill = nullptr;
    QLabel* m_depositPill = nullptr;
    QPushButton* m_close = nullptr;
    QBoxLayout* m_bottomRow = nullptr;
    QBoxLayout* m_actionsRow = nullptr;
    QLabel* m_hint = nullptr;
    QList<QPushButton*> m_statusButtons;
    QList<std::optional<QuotationAction>> m_statusActions;
    QuotationStatusActions m_shownActions;
    bool m_actionsBuilt = false;
};

} // namespace zantiro
