#include "features/finance/controllers/finance_controller.h"

#include "features/finance/domain/finance_repository.h"

#include <QPointer>

#include <cmath>
#include <exception>
#include <functional>
#include <vector>

namespace zantiro {

FinanceController::FinanceController(std::shared_ptr<FinanceRepository> repository)
    : StateNotifier<FinanceState>(FinanceState {})
    , m_repository(std::move(repository))
{
}

template <class T>
QCoro::Task<> FinanceController::refreshSlice(QCoro::Task<T> call, AsyncValue<T> FinanceState::*slice)
{
    const QPointer<StateNotifierBase> self(this);
    AsyncValue<T> landed;
    try {
        landed = AsyncValue<T>::data(co_await call);
    } catch (const std::exception&) {
        landed = AsyncValue<T>::failure(std::current_exception());
    }
    if (!self)
        co_return;
    FinanceState next = state();
    next.*slice = std::move(landed);
    setState(std::move(next));
}

QCoro::Task<> FinanceController::loadAll(LoadFlags flags)
{
    setState(state());
    std::vector<QCoro::Task<>> started;
    if (flags.canViewFinance)
        started.push_back(refreshDashboard());
    if (flags.canViewPartners) {
        started.push_back(refreshPartners());
        started.push_back(refreshContributions());
        started.push_back(refreshWithdrawals());
    }
    if (flags.canViewDistributions)
        started.push_back(refreshDistributions());
    if (flags.canViewCash) {
        started.push_back(refreshCash());
        started.push_back(refreshCashCounts());
    }
    if (flags.canViewExpenses)
        started.push_back(refreshExpenses());
    for (QCoro::Task<>& task : started)
        co_await task;
}

QCoro::Task<> FinanceController::refreshDashboard()
{
    return refreshSlice(m_repository->getDashboard(), &FinanceState::dashboard);
}

QCoro::Task<> FinanceController::refreshPartners()
{
    const QPointer<StateNotifierBase> self(this);
    QCoro::Task<> partners = refreshSlice(m_repository->getPartners(), &FinanceState::partners);
    co_await partners;
    if (!self)
        co_return;
    QCoro::Task<> profits = refreshPartnerAvailableProfits();
    co_await profits;
}

QCoro::Task<> FinanceController::refreshPartnerAvailableProfits()
{
    const QPointer<StateNotifierBase> self(this);
    const AsyncValue<QList<CompanyPartnerModel>> partners = state().partners;
    if (partners.isLoading() || partners.hasError() || !partners.value())
        co_return;
    const QList<CompanyPartnerModel> listed = *partners.value();
    FinanceState loading = state();
    loading.partnerAvailableProfits.clear();
    for (const CompanyPartnerModel& partner : listed)
        loading.partnerAvailableProfits.insert(
            partner.id, AsyncValue<PartnerAvailableProfitModel>::loading());
    setState(std::move(loading));

    // Each partner's figure is a read of its own: all are asked at once, then awaited in list order
    // (one after the other, a page of partners took a round trip each).
    std::vector<QCoro::Task<PartnerAvailableProfitModel>> asked;
    asked.reserve(listed.size());
    for (const CompanyPartnerModel& partner : listed)
        asked.push_back(m_repository->getAvailableProfit(partner.id));
    QMap<qint64, AsyncValue<PartnerAvailableProfitModel>> landed;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const qint64 id = listed.at(i).id;
        try {
            landed.insert(id, AsyncValue<PartnerAvailableProfitModel>::data(co_await asked[i]));
        } catch (const std::exception&) {
            landed.insert(id, AsyncValue<PartnerAvailableProfitModel>::failure(std::current_exception()));
        }
        if (!self)
            co_return;
    }
    FinanceState next = state();
    next.partnerAvailableProfits = std::move(landed);
    setState(std::move(next));
}

QCoro::Task<> FinanceController::refreshOnePartnerAvailableProfit(qint64 partnerId)
{
    const QPointer<StateNotifierBase> self(this);
    FinanceState loading = state();
    loading.partnerAvailableProfits.insert(partnerId, AsyncValue<PartnerAvailableProfitModel>::loading());
    setState(std::move(loading));
    AsyncValue<PartnerAvailableProfitModel> landed;
    try {
        QCoro::Task<PartnerAvailableProfitModel> asked = m_repository->getAvailableProfit(partnerId);
        landed = AsyncValue<PartnerAvailableProfitModel>::data(co_await asked);
    } catch (const std::exception&) {
        landed = AsyncValue<PartnerAvailableProfitModel>::failure(std::current_exception());
    }
    if (!self)
        co_return;
    FinanceState next = state();
    next.partnerAvailableProfits.insert(partnerId, std::move(landed));
    setState(std::move(next));
}

QCoro::Task<> FinanceController::refreshContributions()
{
    return refreshSlice(m_repository->getContributions(), &FinanceState::contributions);
}

QCoro::Task<> FinanceController::refreshDistributions()
{
    return refreshSlice(m_repository->getDistributions(), &FinanceState::distributions);
}

QCoro::Task<> FinanceController::refreshWithdrawals()
{
    FinanceState loading = state();
    loading.withdrawalsPage = AsyncValue<PageResponse<PartnerFundMovementModel>>::loading();
    setState(std::move(loading));
    return refreshSlice(m_repository->searchPartnerMovements(PartnerFundMovementType::WITHDRAWAL),
        &FinanceState::withdrawalsPage);
}

QCoro::Task<> FinanceController::refreshCash()
{
    return refreshSlice(m_repository->getCashMovements(), &FinanceState::cashMovements);
}

QCoro::Task<> FinanceController::refreshExpenses()
{
    return refreshSlice(m_repository->getExpenses(), &FinanceState::expenses);
}

QCoro::Task<> FinanceController::refreshCashCounts()
{
    return refreshSlice(m_repository->getCashCounts(), &FinanceState::cashCounts);
}

namespace {

// The refreshes after an entry, one after the other, while the holder lives.
QCoro::Task<> inOrder(QPointer<StateNotifierBase> self, std::vector<std::function<QCoro::Task<>()>> refreshes)
{
    for (const std::function<QCoro::Task<>()>& refresh : refreshes) {
        if (!self)
            co_return;
        QCoro::Task<> running = refresh();
        co_await running;
    }
}

// Money as the server keeps it, to the thousandth.
bool sameAmount(double a, double b) { return std::abs(a - b) < 0.0005; }

QString number(double value) { return QString::number(value, 'f', 3); }

// An entry known by its kind and what it sends.
QString targetOf(const char* kind, const QStringList& sent)
{
    return QString::fromLatin1(kind) + QChar(1) + sent.join(QChar(1));
}

template <class T> QSet<qint64> idsOf(const AsyncValue<QList<T>>& slice)
{
    QSet<qint64> ids;
    if (const QList<T>* listed = slice.value())
        for (const T& record : *listed)
            ids.insert(record.id);
    return ids;
}

QSet<qint64> idsOf(const AsyncValue<PageResponse<PartnerFundMovementModel>>& slice)
{
    QSet<qint64> ids;
    if (const PageResponse<PartnerFundMovementModel>* page = slice.value())
        for (const PartnerFundMovementModel& record : page->content)
            ids.insert(record.id);
    return ids;
}

// The newest record of the list that matches and was not listed before.
template <class T>
QCoro::Task<std::optional<T>> newestMatch(
    std::function<QCoro::Task<QList<T>>()> list, std::function<bool(const T&)> matches, QSet<qint64> before)
{
    QCoro::Task<QList<T>> reading = list();
    const QList<T> listed = co_await reading;
    std::optional<T> newest;
    for (const T& record : listed)
        if (!before.contains(record.id) && matches(record) && (!newest || record.id > newest->id))
            newest = record;
    co_return newest;
}

QCoro::Task<QList<PartnerFundMovementModel>> withdrawalsOf(std::shared_ptr<FinanceRepository> repository)
{
    QCoro::Task<PageResponse<PartnerFundMovementModel>> reading
        = repository->searchPartnerMovements(PartnerFundMovementType::WITHDRAWAL);
    co_return (co_await reading).content;
}

} // namespace

template <class T> struct FinanceController::Entry {
    // What the entry sends, written out: the same entry asked again (a dialog opened anew after a
    // lost answer) goes under the pending intent's key.
    QString target;
    std::function<QCoro::Task<T>(IdempotencyKey)> attempt;
    // The list the record lands in, newest first or not.
    std::function<QCoro::Task<QList<T>>()> list;
    std::function<bool(const T&)> matches;
    // Its ids as this holder last read them (empty when not read).
    QSet<qint64> listed;
    std::vector<std::function<QCoro::Task<>()>> refreshes;
};

template <class T> QCoro::Task<WriteResult<T>> FinanceController::record(WriteIntent asked, Entry<T> entry)
{
    const QPointer<StateNotifierBase> self(this);
    // The dialog's own intent, unless the same entry waits for its retry from an earlier one.
    const auto pending = m_pending.constFind(entry.target);
    WriteIntent intent
        = !asked.isPending() && pending != m_pending.cend() && pending->isPending() ? *pending : asked;
    const QString key = intent.key().value;
    // A retry keeps what was listed before the first attempt: the refresh after an unknown outcome
    // may already list the record the first attempt made.
    if (!intent.isPending() || !m_listedBefore.contains(key))
        m_listedBefore.insert(key, entry.listed);
    const QSet<qint64> before = m_listedBefore.value(key);
    QCoro::Task<WriteResult<T>> writing = writeOnce(
        intent, entry.attempt,
        [list = entry.list, matches = entry.matches, before] {
            return newestMatch<T>(list, matches, before);
        },
        ReadAfterDone::whenRetried);
    WriteResult<T> result = co_await writing;
    if (!self)
        co_return result;
    if (intent.isPending()) {
        m_pending.insert(entry.target, intent);
    } else {
        m_listedBefore.remove(key);
        m_pending.remove(entry.target);
    }
    // A first attempt refused as done already changed nothing of the user's: nothing to re-read.
    const bool refused = result.status == WriteStatus::refused
        || (result.status == WriteStatus::alreadyDone && !result.retried);
    if (!refused) {
        QCoro::Task<> after = inOrder(self, std::move(entry.refreshes));
        co_await after;
    }
    co_return result;
}

QCoro::Task<WriteResult<CompanyPartnerModel>> FinanceController::createPartner(WriteIntent intent,
    QString fullName, std::optional<QString> phone, std::optional<QString> email, double profitSharePercent,
    std::optional<QString> notes)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    Entry<CompanyPartnerModel> entry {
        .target = targetOf("partner",
            { fullName, phone.value_or(QString()), email.value_or(QString()), number(profitSharePercent),
                notes.value_or(QString()) }),
        .attempt =
            [=](IdempotencyKey key) {
                return repository->createPartner(fullName, phone, email, profitSharePercent, notes, key);
            },
        .list = [=] { return repository->getPartners(); },
        .matches =
            [=](const CompanyPartnerModel& p) {
                return p.fullName == fullName.trimmed() && p.phone == phone && p.email == email
                    && sameAmount(p.profitSharePercent, profitSharePercent) && p.notes == notes;
            },
        .listed = idsOf(state().partners),
        .refreshes = { [this] { return refreshPartners(); }, [this] { return refreshDashboard(); } },
    };
    return record(std::move(intent), std::move(entry));
}

QCoro::Task<WriteResult<PartnerCapitalContributionModel>> FinanceController::addContribution(
    WriteIntent intent, qint64 partnerId, double amount, PartnerContributionType contributionType,
    CashAccountType cashAccountType, std::optional<QString> note)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    Entry<PartnerCapitalContributionModel> entry {
        .target = targetOf("contribution",
            { QString::number(partnerId), number(amount), apiName(contributionType), apiName(cashAccountType),
                note.value_or(QString()) }),
        .attempt =
            [=](IdempotencyKey key) {
                return repository->createContribution(
                    partnerId, amount, contributionType, cashAccountType, note, key);
            },
        .list = [=] { return repository->getContributions(); },
        .matches =
            [=](const PartnerCapitalContributionModel& c) {
                return c.partnerId == partnerId && sameAmount(c.amount, amount)
                    && c.contributionType == contributionType && c.note == note;
            },
        .listed = idsOf(state().contributions),
        .refreshes = { [this] { return refreshContributions(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); },
            [this, partnerId] { return refreshOnePartnerAvailableProfit(partnerId); } },
    };
    return record(std::move(intent), std::move(entry));
}

QCoro::Task<WriteResult<ProfitDistributionModel>> FinanceController::createDistribution(
    WriteIntent intent, double amountTotal, std::optional<QString> note)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    Entry<ProfitDistributionModel> entry {
        .target = targetOf("distribution", { number(amountTotal), note.value_or(QString()) }),
        .attempt = [=](IdempotencyKey key) { return repository->createDistribution(amountTotal, note, key); },
        .list = [=] { return repository->getDistributions(); },
        .matches =
            [=](const ProfitDistributionModel& d) {
                return sameAmount(d.amountTotal, amountTotal) && d.note == note;
            },
        .listed = idsOf(state().distributions),
        .refreshes = { [this] { return refreshDistributions(); }, [this] { return refreshDashboard(); },
            [this] { return refreshPartnerAvailableProfits(); } },
    };
    return record(std::move(intent), std::move(entry));
}

QCoro::Task<WriteResult<PartnerCapitalContributionModel>> FinanceController::reinvestDistributedProfit(
    WriteIntent intent, qint64 partnerId, double amount, std::optional<QString> note)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    // A reinvestment is recorded as the partner's contribution.
    Entry<PartnerCapitalContributionModel> entry {
        .target
        = targetOf("reinvestment", { QString::number(partnerId), number(amount), note.value_or(QString()) }),
        .attempt =
            [=](IdempotencyKey key) {
                return repository->reinvestDistributedProfit(partnerId, amount, note, key);
            },
        .list = [=] { return repository->getContributions(); },
        .matches =
            [=](const PartnerCapitalContributionModel& c) {
                return c.partnerId == partnerId && sameAmount(c.amount, amount) && c.note == note;
            },
        .listed = idsOf(state().contributions),
        .refreshes = { [this] { return refreshContributions(); }, [this] { return refreshDistributions(); },
            [this] { return refreshDashboard(); },
            [this, partnerId] { return refreshOnePartnerAvailableProfit(partnerId); } },
    };
    return record(std::move(intent), std::move(entry));
}

QCoro::Task<WriteResult<PartnerFundMovementModel>> FinanceController::payDistributedProfit(WriteIntent intent,
    qint64 partnerId, double amount, CashAccountType cashAccountType, std::optional<QString> note)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    Entry<PartnerFundMovementModel> entry {
        .target = targetOf("payout",
            { QString::number(partnerId), number(amount), apiName(cashAccountType),
                note.value_or(QString()) }),
        .attempt =
            [=](IdempotencyKey key) {
                return repository->payDistributedProfit(partnerId, amount, cashAccountType, note, key);
            },
        .list = [=] { return withdrawalsOf(repository); },
        .matches =
            [=](const PartnerFundMovementModel& m) {
                return m.partnerId == partnerId && sameAmount(m.amount, amount) && m.note == note;
            },
        .listed = idsOf(state().withdrawalsPage),
        .refreshes = { [this] { return refreshWithdrawals(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); },
            [this, partnerId] { return refreshOnePartnerAvailableProfit(partnerId); } },
    };
    return record(std::move(intent), std::move(entry));
}

QCoro::Task<WriteResult<CompanyExpenseModel>> FinanceController::createExpense(WriteIntent intent,
    CompanyExpenseType expenseType, double amount, CashAccountType accountType, std::optional<QString> note)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    Entry<CompanyExpenseModel> entry {
        .target = targetOf("expense",
            { apiName(expenseType), number(amount), apiName(accountType), note.value_or(QString()) }),
        .attempt =
            [=](IdempotencyKey key) {
                return repository->createExpense(expenseType, amount, accountType, note, key);
            },
        .list = [=] { return repository->getExpenses(); },
        .matches =
            [=](const CompanyExpenseModel& e) {
                return e.expenseType == expenseType && sameAmount(e.amount, amount)
                    && e.accountType == accountType && e.note == note;
            },
        .listed = idsOf(state().expenses),
        .refreshes = { [this] { return refreshExpenses(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); } },
    };
    return record(std::move(intent), std::move(entry));
}

QCoro::Task<WriteResult<CashCountModel>> FinanceController::createCashCount(WriteIntent intent,
    CashAccountType accountType, double countedAmount, std::optional<QString> note, bool applyAdjustment)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    Entry<CashCountModel> entry {
        .target = targetOf("count",
            { apiName(accountType), number(countedAmount), note.value_or(QString()),
                applyAdjustment ? QStringLiteral("1") : QStringLiteral("0") }),
        .attempt =
            [=](IdempotencyKey key) {
                return repository->createCashCount(accountType, countedAmount, note, applyAdjustment, key);
            },
        .list = [=] { return repository->getCashCounts(); },
        .matches =
            [=](const CashCountModel& c) {
                return c.accountType == accountType && sameAmount(c.countedAmount, countedAmount)
                    && c.note == note;
            },
        .listed = idsOf(state().cashCounts),
        .refreshes = { [this] { return refreshCashCounts(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); } },
    };
    return record(std::move(intent), std::move(entry));
}

} // namespace zantiro
