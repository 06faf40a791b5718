#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "features/real_estate/domain/real_estate_project_budget_line.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace zantiro {

struct BudgetPanelActions;
class ProviderContainer;

// The changes a budget view asks for a project's lines: the line dialog, the questions before a
// deletion or an unlock, the budget-line holder's write and its reload, and the module's messages
// over the host. The sheet's budget tab and the wizard's budget step share it. A line is written
// while its dialog is open: a lost answer leaves the dialog open as typed, and the dialog opened
// again over an unconfirmed write shows that write.
class BudgetLineActions final : public QObject {
    Q_OBJECT

public:
    using Lines = std::function<QList<RealEstateProjectBudgetLine>()>;

    // `lines`: what the host shows now, handed to the dialog.
    BudgetLineActions(ProviderContainer& container, QWidget* host, Lines lines);

    QCoro::Task<> openAddBudgetLine(qint64 projectId);
    QCoro::Task<> openAddSubLine(qint64 projectId, RealEstateProjectBudgetLine parent);
    QCoro::Task<> editBudgetLine(RealEstateProjectBudgetLine line);
    QCoro::Task<> deleteBudgetLine(RealEstateProjectBudgetLine line);
    QCoro::Task<> transitionBudgetLine(RealEstateProjectBudgetLine line, QString target);
    // A new line prefilled by the host (a category card); its failure is said without the
    // conflict's refresh.
    QCoro::Task<> createPrefilled(qint64 projectId, RealEstateProjectBudgetLine line);

    // The panel's five actions on these; `projectId` is asked at each add.
    BudgetPanelActions panelActions(std::function<std::optional<qint64>()> projectId);

    void handleBudgetLineError(const std::exception_ptr& error, QWidget* over = nullptr);

private:
    QCoro::Task<> addThroughDialog(qint64 projectId, std::optional<RealEstateProjectBudgetLine> line,
        std::optional<RealEstateProjectBudgetLine> parent, QString done, bool conflictAware);
    // The dialog's write of a new line, or of the line `id`; true when the dialog closes: the
    // server holds the line, or refused it (said over the host). Unconfirmed, said over the
    // dialog, which stays open.
    QCoro::Task<bool> store(QPointer<QWidget> dialog, std::optional<qint64> id,
        RealEstateProjectBudgetLine sent, QString done, bool conflictAware);
    QCoro::Task<WriteResult<RealEstateProjectBudgetLine>> update(qint64 id, RealEstateProjectBudgetLine sent);
    static QString newLineSlot(qint64 projectId);
    static QString lineSlot(qint64 lineId);
    // "DELETE", "UNLOCK" or a lifecycle target, then the holder's reload.
    QCoro::Task<> send(qint64 id, QString action);
    // Messages after an awaited call are shown only while the host's window is.
    bool stillShown() const;

    ProviderContainer& m_container;
    QPointer<QWidget> m_host;
    Lines m_lines;
    // The lines' writes, for the session: a dialog opened again, from this view or another, finds
    // an unconfirmed one.
    UnconfirmedWrites m_writes;
};

} // namespace zantiro
