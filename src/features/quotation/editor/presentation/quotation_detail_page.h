#pragma once

#include "features/quotation/editor/presentation/quotation_status_actions.h"
#include "features/quotation/editor/quotation_draft.h"
#include "features/quotation/editor/quotation_quick_add_args.h"
#include "features/quotation/public/quotation.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace zantiro {

class AppErrorState;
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
    QString linesPillText() const;
    QString totalPillText() const;
    QString depositPillText() const;

    void save();
    // Leaves without a value.
    void close();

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
    bool m_closedReported = false;
    bool m_saved = false;
    bool m_watchingNavigator = false;

    PageAppBar* m_appBar = nullptr;
    QStackedWidget* m_body = nullptr;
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
