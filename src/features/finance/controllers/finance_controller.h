#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"
#include "core/state/state_notifier.h"
#include "features/finance/controllers/finance_state.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QSet>

#include <memory>
#include <optional>

namespace zantiro {

class FinanceRepository;

// The one state holder of the finance section: loads the slices it is asked for and, after each
// entry, refreshes exactly the slices that entry changed. A refresh puts its answer, or its
// failure, into the state as it stands when the answer lands, so overlapping refreshes keep each
// other's slices; only the withdrawals pass through loading. A refresh never raises.
class FinanceController final : public StateNotifier<FinanceState> {
public:
    struct LoadFlags {
        bool canViewCash = false;
        bool canViewDistributions = false;
        bool canViewExpenses = false;
        bool canViewFinance = false;
        bool canViewPartners = false;
    };

    explicit FinanceController(std::shared_ptr<FinanceRepository> repository, UnconfirmedWrites writes = {});

    // The chosen refreshes started together; done when all are.
    QCoro::Task<> loadAll(LoadFlags flags);

    QCoro::Task<> refreshDashboard();
    // Then the available profit of each partner listed.
    QCoro::Task<> refreshPartners();
    // One partner after the other; every entry loading until the last answer, then all at once.
    QCoro::Task<> refreshPartnerAvailableProfits();
    QCoro::Task<> refreshOnePartnerAvailableProfit(qint64 partnerId);
    QCoro::Task<> refreshContributions();
    QCoro::Task<> refreshDistributions();
    QCoro::Task<> refreshWithdrawals();
    QCoro::Task<> refreshCash();
    QCoro::Task<> refreshExpenses();
    QCoro::Task<> refreshCashCounts();

    // Where an entry is made: one form per kind, one per partner for a payout or a reinvestment.
    // An entry left unconfirmed waits there, in the user's unconfirmed writes.
    enum class EntryKind { partner, contribution, distribution, reinvestment, payout, expense, cashCount };
    static QString slotOf(EntryKind kind, qint64 partnerId = 0);
    // What the entry left unconfirmed at that slot sent, under its request's keys ("amount",
    // "note"...), for a dialog opened anew to show that entry rather than a fresh form; none when
    // nothing waits there.
    std::optional<QJsonObject> unconfirmed(const QString& slot) const;

    // The entries. Each is one write under its slot's intent in the user's unconfirmed writes
    // (docs/writes.md). After an unknown outcome the list the record belongs to is read back, and
    // a record holding what was sent (jsonSame of the model's toJson) that was not there before
    // the first attempt counts as saved; so does one in the list the refreshes below read again,
    // when the read-back itself failed. Asked again with other
    // values while the first is unconfirmed, the first is settled in their place (`earlier`): it
    // has no update, so the dialog asks before a second write. Unless refused, the slices the entry
    // changes are read again (the dialogs' balances with them) whatever the outcome, so that
    // nothing is resent on a stale figure. A refusal refreshes nothing, nor does a first attempt
    // refused as done already (another's doing, nothing of the user's changed).
    QCoro::Task<WriteResult<CompanyPartnerModel>> createPartner(QString fullName,
        std::optional<QString> phone, std::optional<QString> email, double profitSharePercent,
        std::optional<QString> notes);
    QCoro::Task<WriteResult<PartnerCapitalContributionModel>> addContribution(qint64 partnerId, double amount,
        PartnerContributionType contributionType, CashAccountType cashAccountType,
        std::optional<QString> note);
    QCoro::Task<WriteResult<ProfitDistributionModel>> createDistribution(
        double amountTotal, std::optional<QString> note);
    QCoro::Task<WriteResult<PartnerCapitalContributionModel>> reinvestDistributedProfit(
        qint64 partnerId, double amount, std::optional<QString> note);
    QCoro::Task<WriteResult<PartnerFundMovementModel>> payDistributedProfit(
        qint64 partnerId, double amount, CashAccountType cashAccountType, std::optional<QString> note);
    QCoro::Task<WriteResult<CompanyExpenseModel>> createExpense(CompanyExpenseType expenseType, double amount,
        CashAccountType accountType, std::optional<QString> note);
    QCoro::Task<WriteResult<CashCountModel>> createCashCount(
        CashAccountType accountType, double countedAmount, std::optional<QString> note, bool applyAdjustment);

private:
    template <class T> QCoro::Task<> refreshSlice(QCoro::Task<T> call, AsyncValue<T> FinanceState::*slice);

    template <class T> struct Entry;
    template <class T> QCoro::Task<WriteResult<T>> record(Entry<T> entry);

    std::shared_ptr<FinanceRepository> m_repository;
    // What an entry whose outcome is unknown keeps with its intent: the records listed before its
    // first attempt (what a read-back must not take for its own) and what it sent.
    struct Pending {
        QSet<qint64> before;
        QJsonObject typed;
    };
    UnconfirmedWrites m_writes;
};

} // namespace zantiro
