#pragma once

#include "core/network/write_intent.h"
#include "features/stock/stock_exit/domain/stock_exit.h"
#include "features/stock/stock_exit/domain/stock_exit_form.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class UnsavedEdits;
class AppErrorState;
class Clock;
class ProviderContainer;
class QuickAddExitPanel;
class ScheduledCall;
class Scheduler;
class StockExitController;
class StockExitHeaderCard;
class StockExitLineReadonlyRow;
class StockExitSaveChain;

struct StockExitDetailPageParams {
    std::optional<qint64> id {}; // none: a new exit
    bool readonly = false; // opened to look only
    std::function<void()> onSaved {}; // after an explicit save or a validation, before closing
    std::function<void()> onClosed {}; // once the page has left the navigator, whichever way
};

// The editor of one stock exit, made for the keyboard and a barcode scanner: the warehouse once,
// then articles scanned or picked, each line replacing the one of the same product. A draft is
// saved 1.5 s after the lines or the warehouse changed; Ctrl+S saves and closes, Ctrl+Enter saves,
// posts and closes, Ctrl+N adds an empty line. Validated, cancelled or "readonly" exits only show.
class StockExitDetailPage final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kAutosaveMs = 1500;
    static constexpr int kHighlightMs = 1200;
    static constexpr int kAddedMessageMs = 900;

    StockExitDetailPage(
        ProviderContainer& container, StockExitDetailPageParams params, QWidget* parent = nullptr);
    ~StockExitDetailPage() override;

    bool isLoading() const { return m_loading; }
    bool isReadonly() const;
    const QList<StockExitLine>& lines() const { return m_lines; }
    std::optional<qint64> currentId() const;
    StockExitHeaderCard* headerCard() const { return m_header; }
    QuickAddExitPanel* quickAdd() const { return m_quickAdd; }
    QList<StockExitLineReadonlyRow*> rows() const { return m_rows; }
    QWidget* body() const { return m_body; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* validateButton() const { return m_validate; }
    QPushButton* addLineButton() const { return m_addLine; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* autosaveLabel() const { return m_autosaveNote; }
    QLabel* statusChip() const { return m_chip; }
    AppErrorState* loadError() const { return m_error; }
    bool isHighlighted(qint64 productId) const { return m_highlighted.contains(productId); }

    void saveDraft(); // Ctrl+S
    void validateExit(); // Ctrl+Enter
    void addEmptyLine(); // Ctrl+N

private:
    void buildForm();
    void load();
    void showExit(const StockExit& exit);
    void showLoadFailure(const std::exception_ptr& error);
    void pickSingleWarehouse();
    void addOrReplaceLine(const Article& article, double quantity, double unitCostHt, double unitCostTtc);
    void removeLine(int index);
    void redrawLines();
    void redrawFooter();
    void applyReadonly();
    StockExitForm form() const;
    std::optional<StockExit> silentBody(std::optional<qint64> id) const;
    void scheduleAutosave();
    void cancelAutosave();
    void autosaveNow();
    bool checkForm();
    QCoro::Task<> validateNow();
    // The exit as stored holds what the form holds now, its status aside.
    // The exit's validation is in the user's unconfirmed writes, its outcome unknown.
    bool validationUnknown() const;
    bool storedAsTyped(const StockExit& stored) const;
    void readAgain();
    // A draft's save refused as done while the validation is unknown: read validated, the page
    // shows the exit as stored and names what was typed since; else the refusal is said.
    QCoro::Task<> settleValidation(std::exception_ptr refusal);
    void closePage();

    ProviderContainer& m_container;
    StockExitDetailPageParams m_params;
    StockExitController& m_controller;
    Scheduler& m_scheduler;
    const Clock& m_clock;
    std::unique_ptr<StockExitSaveChain> m_chain;
    std::optional<StockExit> m_loaded;
    QList<StockExitLine> m_lines;
    QSet<qint64> m_highlighted;
    bool m_loading = false;
    // Said once that a change typed while the validation is unknown is kept unsent.
    bool m_editHeldSaid = false;
    bool m_validating = false;
    bool m_depotLocked = false;
    bool m_closing = false;
    bool m_rowsReadonly = false;
    std::shared_ptr<ScheduledCall> m_autosave;
    UnsavedEdits* m_unsaved = nullptr;
    std::optional<QDateTime> m_lastAutosave;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_body = nullptr;
    AppErrorState* m_error = nullptr;
    QLabel* m_chip = nullptr;
    StockExitHeaderCard* m_header = nullptr;
    QuickAddExitPanel* m_quickAdd = nullptr;
    QWidget* m_linesHeader = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QList<StockExitLineReadonlyRow*> m_rows;
    QPushButton* m_addLine = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_autosaveNote = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_validate = nullptr;
};

} // namespace zantiro
