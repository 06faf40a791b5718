/*
 * Loads the finance section's slices into one shared state and records the user's money entries so
 * that a repeated attempt does not post twice. The refresh methods mostly pass a repository call
 * to refreshSlice, which writes one member of the state when the answer lands. The entry methods
 * describe their request, the record expected back and the slices to read again in an Entry, and
 * record carries it out. There the write is kept under its slot until its outcome is known, and a
 * doubtful outcome is checked against the list the record belongs to. Code that resumes after a
 * suspension checks a QPointer to the controller before it touches the state.
 */
#include "features/finance/controllers/finance_controller.h"

#include "core/util/json_holds.h"
#include "features/finance/data/finance_endpoints.h"
#include "features/finance/domain/finance_repository.h"

#include <QPointer>

#include <exception>
#include <functional>
#include <vector>

namespace zantiro {

// Starts from a default state and asks for nothing: the first reads come from loadAll or a single
// refresh.
FinanceController::FinanceController(std::shared_ptr<FinanceRepository> repository, UnconfirmedWrites writes)
    : StateNotifier<FinanceState>(FinanceState {})
    , m_repository(std::move(repository))
    , m_writes(std::move(writes))
{
}

// Awaits the call, turns its value or exception into an AsyncValue, and stores that in the member
// the pointer names. Until then the slice keeps what it held, so old figures stay in the state
// while new ones are read.
template <class T>
QCoro::Task<> FinanceController::refreshSlice(QCoro::Task<T> call, AsyncValue<T> FinanceState::*slice)
{
    // Taken before the first suspension, while the controller surely exists. The pointer turns
    // null when the controller is destroyed, and the answer is then dropped.
    const QPointer<StateNotifierBase> self(this);
    AsyncValue<T> landed;
    try {
        landed = AsyncValue<T>::data(co_await call);
    } catch (const std::exception&) {
        landed = AsyncValue<T>::failure(std::current_exception());
    }
    if (!self)
        co_return;
    // The copy must be taken after the await. If contributions land while the dashboard read is
    // pending, a copy made earlier would put the old contributions back.
    FinanceState next = state();
    next.*slice = std::move(landed);
    setState(std::move(next));
}

QCoro::Task<> FinanceController::loadAll(LoadFlags flags)
{
    setState(state());
    // QCoro tasks run eagerly up to their first suspension, so each push_back adds a refresh that
    // is already under way. With only canViewPartners and canViewCash set, five refreshes overlap:
    // partners, contributions, withdrawals, cash and cash counts.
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
    // This loop only waits. The slices land in the order of their answers, not in the order of the
    // vector, which must keep the tasks until the last one is done.
    for (QCoro::Task<>& task : started)
        co_await task;
}

QCoro::Task<> FinanceController::refreshDashboard()
{
    // The task for the repository call moves into refreshSlice's frame, so nothing in this method
    // has to outlive its return.
    return refreshSlice(m_repository->getDashboard(), &FinanceState::dashboard);
}

QCoro::Task<> FinanceController::refreshPartners()
{
    // The profit reads take their partner ids from the state, so the partners slice must land
    // first. If reading the partners failed, the slice holds the failure, and the second step
    // returns without touching the profits already there.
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
    // Without a partner list there is nobody to ask about, and the map stays as it is. An empty
    // list does go on, and leaves the map empty.
    if (partners.isLoading() || partners.hasError() || !partners.value())
        co_return;
    // A copy, because another refresh may replace the state's list while the profits are awaited,
    // and the answers are matched to partners by position in this one.
    const QList<CompanyPartnerModel> listed = *partners.value();
    FinanceState loading = state();
    // Clearing first drops the figures of partners that are no longer listed.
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
    // Both lists share the index: asked[2] is the answer for listed.at(2).
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const qint64 id = listed.at(i).id;
        // The try is inside the loop so that one partner's failure is stored under that partner's
        // id and the others still get their figures.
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

// Changes a single key of the map, where refreshPartnerAvailableProfits replaces it whole: for
// partner 7, entry 7 goes to loading and then to its value or failure. The state is copied again
// after the await, so other entries that landed meanwhile are kept. A partner not yet in the map
// is added.
QCoro::Task<> FinanceController::refreshOnePartnerAvailableProfit(qint64 partnerId)
{
    const QPointer<StateNotifierBase> self(this);
    FinanceState loading = state();
    loading.partnerAvailableProfits.insert(partnerId, AsyncValue<PartnerAvailableProfitModel>::loading());
    setState(std::move(loading));
    AsyncValue<PartnerAvailableProfitModel> landed;
    try {
        // Asked inside the try, so that an exception thrown by the call itself also becomes the
        // partner's failure instead of leaving the entry loading.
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
    // Published before the request is made, so the page cannot show the earlier withdrawals as
    // current while the read lasts.
    FinanceState loading = state();
    loading.withdrawalsPage = AsyncValue<PageResponse<PartnerFundMovementModel>>::loading();
    setState(std::move(loading));
    // The search is limited to withdrawals, as in withdrawalsOf, so a payout's record is looked
    // for among the same kind of movement in the state and in the read-back.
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
        // The refreshes capture the controller as a bare pointer, so the check must come before
        // each call: the controller may have ended during the previous refresh. The functions stay
        // in this frame, and their captures, such as a partner id, live as long as the refresh
        // that uses them.
        if (!self)
            co_return;
        QCoro::Task<> running = refresh();
        co_await running;
    }
}

// Absent text becomes a JSON null under its key, which keeps it distinct from text that is present
// but empty.
QJsonValue textOrNull(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); }

// The ids a slice holds at this moment. A slice without a value gives an empty set, which excludes
// no record in newestIn.
template <class T> QSet<qint64> idsOf(const AsyncValue<QList<T>>& slice)
{
    QSet<qint64> ids;
    if (const QList<T>* listed = slice.value())
        for (const T& record : *listed)
            ids.insert(record.id);
    return ids;
}

// The withdrawals arrive as a page, so only the ids in that page's content are known.
QSet<qint64> idsOf(const AsyncValue<PageResponse<PartnerFundMovementModel>>& slice)
{
    QSet<qint64> ids;
    if (const PageResponse<PartnerFundMovementModel>* page = slice.value())
        for (const PartnerFundMovementModel& record : page->content)
            ids.insert(record.id);
    return ids;
}

// The newest record listed that holds what was sent and was not listed before.
template <class T>
std::optional<T> newestIn(const QList<T>& listed, const QJsonObject& sent, const QStringList& serverFilled,
    const QSet<qint64>& before)
{
    std::optional<T> newest;
    // The greatest id wins, so the order of the list does not matter. With ids 4 and 5 listed
    // before, and 5, 6 and 8 all holding what was sent, 5 is passed over and 8 is chosen over 6.
    for (const T& record : listed)
        if (!before.contains(record.id) && jsonSame(record.toJson(), sent, serverFilled)
            && (!newest || record.id > newest->id))
            newest = record;
    return newest;
}

// Reads the list anew instead of relying on the state, which may predate the write. A failed read
// leaves through the co_await as an exception, which keeps it distinct from a list that was read
// and holds no match. The parameters are by value because they are used after the suspension.
template <class T>
QCoro::Task<std::optional<T>> newestMatch(std::function<QCoro::Task<QList<T>>()> list, QJsonObject sent,
    QStringList serverFilled, QSet<qint64> before)
{
    QCoro::Task<QList<T>> reading = list();
    const QList<T> listed = co_await reading;
    co_return newestIn(listed, sent, serverFilled, before);
}

// A slice without a value counts as an empty list, so a search in it simply finds nothing.
template <class T> QList<T> listedIn(const AsyncValue<QList<T>>& slice)
{
    const QList<T>* listed = slice.value();
    return listed ? *listed : QList<T> {};
}

QList<PartnerFundMovementModel> listedIn(const AsyncValue<PageResponse<PartnerFundMovementModel>>& slice)
{
    const PageResponse<PartnerFundMovementModel>* page = slice.value();
    return page ? page->content : QList<PartnerFundMovementModel> {};
}

// The shared pointer is a by-value parameter, so the frame keeps the repository alive through the
// read even if the controller ends first.
QCoro::Task<QList<PartnerFundMovementModel>> withdrawalsOf(std::shared_ptr<FinanceRepository> repository)
{
    QCoro::Task<PageResponse<PartnerFundMovementModel>> reading
        = repository->searchPartnerMovements(PartnerFundMovementType::WITHDRAWAL);
    co_return (co_await reading).content;
}

// The members of what was sent that the server decides, left out of the comparison.
QJsonObject leftToServer(QJsonObject sent, const QStringList& serverFilled)
{
    // The names are set to null rather than removed, so the object keeps its keys. For a
    // contribution, id, partnerName and contributionDate become null while amount and note stay as
    // sent.
    for (const QString& name : serverFilled)
        sent.insert(name, QJsonValue());
    return sent;
}

} // namespace

// Builds the key under which an entry waits, and record and unconfirmed must be given the same
// text to meet there. A payout to partner 7 gives "payout 7" and so is held apart from one to
// partner 8. Contributions share one slot whichever partner they are for, and the kinds without a
// partner in their slot ignore partnerId.
QString FinanceController::slotOf(EntryKind kind, qint64 partnerId)
{
    switch (kind) {
    case EntryKind::partner:
        return QStringLiteral("partner");
    case EntryKind::contribution:
        return QStringLiteral("contribution");
    case EntryKind::distribution:
        return QStringLiteral("distribution");
    case EntryKind::reinvestment:
        return QStringLiteral("reinvestment %1").arg(partnerId);
    case EntryKind::payout:
        return QStringLiteral("payout %1").arg(partnerId);
    case EntryKind::expense:
        return QStringLiteral("expense");
    case EntryKind::cashCount:
        return QStringLiteral("cash count");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind has no case.
    return {};
}

namespace {

// The slot's target in the user's unconfirmed writes.
QString targetOf(const QString& slot) { return QStringLiteral("finance/") + slot; }

} // namespace

// Reads the Pending that record keeps under the same target. Only the typed values are handed out,
// since the ids listed before serve the read-back alone.
std::optional<QJsonObject> FinanceController::unconfirmed(const QString& slot) const
{
    const std::optional<Pending> pending = m_writes.first<Pending>(targetOf(slot));
    if (!pending)
        return std::nullopt;
    return pending->typed;
}

// One entry as data, so that record can treat the different kinds alike: how to send it, how to
// recognise its record and what to read again. The functions differ in lifetime. attempt and list
// may run after the controller has ended and must not capture it, while shown and refreshes do
// capture it and are called only after a check that it lives.
template <class T> struct FinanceController::Entry {
    QString slot;
    // The request's values under its keys, for a dialog opened anew over the entry left unconfirmed.
    QJsonObject typed;
    std::function<QCoro::Task<T>(IdempotencyKey)> attempt;
    // The list the record lands in, newest first or not.
    std::function<QCoro::Task<QList<T>>()> list;
    // The record as sent, written by its model's toJson, and the members the server fills.
    QJsonObject sent;
    // A member whose value the server chooses must be named here. Otherwise the value sent would
    // be compared with the server's, and the saved record would not be recognised.
    QStringList serverFilled;
    // Its ids as this holder last read them (empty when not read).
    QSet<qint64> listed;
    // The list as the refreshes below leave it in the state.
    std::function<QList<T>()> shown;
    // Run one after the other in this order, so the list the record lands in comes first.
    std::vector<std::function<QCoro::Task<>()>> refreshes;
};

// Takes one entry from sending to a page that is up to date: it joins the slot's waiting write or
// starts one, sends it, forgets it once settled, reads the changed slices again, and gives a
// doubtful outcome a last look in the refreshed list. The entry is passed by value because its
// functions are needed across several suspensions.
template <class T> QCoro::Task<WriteResult<T>> FinanceController::record(Entry<T> entry)
{
    const QPointer<StateNotifierBase> self(this);
    // The entry left unconfirmed at this slot, from this dialog or an earlier one, goes first: its
    // key is bound to its request, which writeOnce settles before anything else is sent.
    UnconfirmedWrites writes = m_writes; // outlives this holder's end
    const QString target = targetOf(entry.slot);
    // A Pending already waiting wins over this entry's own, because its ids date from before the
    // first attempt. Say 1 and 2 were listed then and the record was saved as 3: on a retry the
    // page may list 3 as well, and a newly taken set would exclude the very record being looked
    // for.
    const Pending pending = writes.first<Pending>(target).value_or(Pending { entry.listed, entry.typed });
    const WriteIntent intent = writes.take(target);
    // Kept before anything is sent, so that the values can be shown again under this slot if the
    // dialog closes while the outcome is still open.
    writes.keep(target, pending);
    const QJsonObject sent = leftToServer(entry.sent, entry.serverFilled);
    // The read-back captures copies and neither the entry nor the controller, so it can still run
    // when the controller has ended.
    QCoro::Task<WriteResult<T>> writing = writeOnce(
        intent, entry.attempt,
        [list = entry.list, sent, filled = entry.serverFilled, before = pending.before] {
            return newestMatch<T>(list, sent, filled, before);
        },
        ReadAfterDone::whenRetried);
    WriteResult<T> result = co_await writing;
    // An intent still pending has no known outcome, and its target stays for the next try. A
    // settled one is removed so that the next entry starts with its own values and ids. This comes
    // before the check of self because the write must be cleared even if the controller has ended.
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return result;
    // A first attempt refused as done already changed nothing of the user's: nothing to re-read.
    const bool refused = result.status == WriteStatus::refused
        || (result.status == WriteStatus::alreadyDone && !result.retried);
    if (!refused) {
        // Only the refreshes are moved out of the entry: shown and serverFilled are still needed
        // below.
        QCoro::Task<> after = inOrder(self, std::move(entry.refreshes));
        co_await after;
        if (!self)
            co_return result;
    }
    // The read-back failed but the list read again for the page holds the entry: the page shows it,
    // so the dialog says it is recorded rather than unconfirmed beside it. (An earlier request
    // settled in place of this one sent other values, which `sent` does not hold.)
    if (result.status == WriteStatus::unknown && !result.earlier && entry.shown && intent.isPending())
        if (std::optional<T> listed = newestIn(entry.shown(), sent, entry.serverFilled, pending.before)) {
            WriteIntent(intent).settle(std::nullopt); // copies share the intent
            writes.forget(target);
            // The status, the flag, the failure and the record change together, so that the result
            // does not carry a record beside the error of the failed read-back.
            result.status = WriteStatus::found;
            result.found = true;
            result.failure = {};
            result.record = std::move(listed);
        }
    co_return result;
}

// Describes the entry twice: typed holds the arguments as given, for the form, and sent holds the
// record as it should come back from the list. Nothing is sent here, since the request is made by
// attempt when record runs it.
QCoro::Task<WriteResult<CompanyPartnerModel>> FinanceController::createPartner(QString fullName,
    std::optional<QString> phone, std::optional<QString> email, double profitSharePercent,
    std::optional<QString> notes)
{
    // A local copy for the lambdas to capture. Naming m_repository inside them would capture the
    // controller instead, and a write under way could then outlive what it uses. The other entry
    // methods follow the same rule.
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    CompanyPartnerModel sent;
    sent.companyId = FinanceEndpoints::kCompanyId;
    // The read-back looks for the trimmed name, while typed and the request keep it as given: a
    // name entered with a trailing space is looked for without it.
    sent.fullName = fullName.trimmed();
    sent.phone = phone;
    sent.email = email;
    sent.profitSharePercent = profitSharePercent;
    sent.notes = notes;
    sent.active = true;
    Entry<CompanyPartnerModel> entry {
        .slot = slotOf(EntryKind::partner),
        .typed = { { QStringLiteral("fullName"), fullName }, { QStringLiteral("phone"), textOrNull(phone) },
            { QStringLiteral("email"), textOrNull(email) },
            { QStringLiteral("profitSharePercent"), profitSharePercent },
            { QStringLiteral("notes"), textOrNull(notes) } },
        .attempt =
            [=](IdempotencyKey key) {
                return repository->createPartner(fullName, phone, email, profitSharePercent, notes, key);
            },
        .list = [=] { return repository->getPartners(); },
        .sent = sent.toJson(),
        .serverFilled = { QStringLiteral("id") },
        .listed = idsOf(state().partners),
        .shown = [this] { return listedIn(state().partners); },
        .refreshes = { [this] { return refreshPartners(); }, [this] { return refreshDashboard(); } },
    };
    return record(std::move(entry));
}

// The cash account is part of the request and of the typed values but is not set on the expected
// record, so the read-back matches on the partner, amount, type and note. Cash is read again along
// with the contributions, and the available profit only for the partner concerned.
QCoro::Task<WriteResult<PartnerCapitalContributionModel>> FinanceController::addContribution(qint64 partnerId,
    double amount, PartnerContributionType contributionType, CashAccountType cashAccountType,
    std::optional<QString> note)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    PartnerCapitalContributionModel sent;
    sent.companyId = FinanceEndpoints::kCompanyId;
    sent.partnerId = partnerId;
    sent.amount = amount;
    sent.contributionType = contributionType;
    sent.note = note;
    sent.active = true;
    Entry<PartnerCapitalContributionModel> entry {
        .slot = slotOf(EntryKind::contribution),
        .typed = { { QStringLiteral("partnerId"), partnerId }, { QStringLiteral("amount"), amount },
            { QStringLiteral("contributionType"), apiName(contributionType) },
            { QStringLiteral("cashAccountType"), apiName(cashAccountType) },
            { QStringLiteral("note"), textOrNull(note) } },
        .attempt =
            [=](IdempotencyKey key) {
                return repository->createContribution(
                    partnerId, amount, contributionType, cashAccountType, note, key);
            },
        .list = [=] { return repository->getContributions(); },
        .sent = sent.toJson(),
        .serverFilled
        = { QStringLiteral("id"), QStringLiteral("partnerName"), QStringLiteral("contributionDate") },
        .listed = idsOf(state().contributions),
        .shown = [this] { return listedIn(state().contributions); },
        .refreshes = { [this] { return refreshContributions(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); },
            [this, partnerId] { return refreshOnePartnerAvailableProfit(partnerId); } },
    };
    return record(std::move(entry));
}

// A distribution can move the available profit of any partner, so all of them are read again
// rather than one. That refresh uses the partner list already in the state and does not fetch the
// list itself.
QCoro::Task<WriteResult<ProfitDistributionModel>> FinanceController::createDistribution(
    double amountTotal, std::optional<QString> note)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    ProfitDistributionModel sent;
    sent.companyId = FinanceEndpoints::kCompanyId;
    sent.amountTotal = amountTotal;
    sent.note = note;
    // The request carries neither this flag nor the next one: they describe the record as it is
    // expected back.
    sent.validated = true;
    sent.active = true;
    Entry<ProfitDistributionModel> entry {
        .slot = slotOf(EntryKind::distribution),
        .typed
        = { { QStringLiteral("amountTotal"), amountTotal }, { QStringLiteral("note"), textOrNull(note) } },
        .attempt = [=](IdempotencyKey key) { return repository->createDistribution(amountTotal, note, key); },
        .list = [=] { return repository->getDistributions(); },
        .sent = sent.toJson(),
        // The server splits the total among the partners.
        .serverFilled = { QStringLiteral("id"), QStringLiteral("distributionDate"), QStringLiteral("lines") },
        .listed = idsOf(state().distributions),
        .shown = [this] { return listedIn(state().distributions); },
        .refreshes = { [this] { return refreshDistributions(); }, [this] { return refreshDashboard(); },
            [this] { return refreshPartnerAvailableProfits(); } },
    };
    return record(std::move(entry));
}

// Looks for its record among the contributions, as addContribution does, but waits in a slot per
// partner. The contribution type is left unset and named among the server's members, so it plays
// no part in the match. No cash account is involved, so the distributions are read again instead
// of the cash movements.
QCoro::Task<WriteResult<PartnerCapitalContributionModel>> FinanceController::reinvestDistributedProfit(
    qint64 partnerId, double amount, std::optional<QString> note)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    // A reinvestment is recorded as the partner's contribution, of the server's type.
    PartnerCapitalContributionModel sent;
    sent.companyId = FinanceEndpoints::kCompanyId;
    sent.partnerId = partnerId;
    sent.amount = amount;
    sent.note = note;
    sent.active = true;
    Entry<PartnerCapitalContributionModel> entry {
        .slot = slotOf(EntryKind::reinvestment, partnerId),
        .typed = { { QStringLiteral("partnerId"), partnerId }, { QStringLiteral("amount"), amount },
            { QStringLiteral("note"), textOrNull(note) } },
        .attempt =
            [=](IdempotencyKey key) {
                return repository->reinvestDistributedProfit(partnerId, amount, note, key);
            },
        .list = [=] { return repository->getContributions(); },
        .sent = sent.toJson(),
        .serverFilled = { QStringLiteral("id"), QStringLiteral("partnerName"),
            QStringLiteral("contributionDate"), QStringLiteral("contributionType") },
        .listed = idsOf(state().contributions),
        .shown = [this] { return listedIn(state().contributions); },
        .refreshes = { [this] { return refreshContributions(); }, [this] { return refreshDistributions(); },
            [this] { return refreshDashboard(); },
            [this, partnerId] { return refreshOnePartnerAvailableProfit(partnerId); } },
    };
    return record(std::move(entry));
}

// The record looked for is a fund movement of the partner, not a distribution. As with a
// contribution, the cash account is in the request and the typed values but is not set on the
// expected record.
QCoro::Task<WriteResult<PartnerFundMovementModel>> FinanceController::payDistributedProfit(
    qint64 partnerId, double amount, CashAccountType cashAccountType, std::optional<QString> note)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    PartnerFundMovementModel sent;
    sent.companyId = FinanceEndpoints::kCompanyId;
    sent.partnerId = partnerId;
    // Must stay the type that withdrawalsOf and refreshWithdrawals search for, or the record could
    // not be recognised in either list.
    sent.movementType = PartnerFundMovementType::WITHDRAWAL;
    sent.amount = amount;
    sent.note = note;
    sent.active = true;
    Entry<PartnerFundMovementModel> entry {
        .slot = slotOf(EntryKind::payout, partnerId),
        .typed = { { QStringLiteral("partnerId"), partnerId }, { QStringLiteral("amount"), amount },
            { QStringLiteral("cashAccountType"), apiName(cashAccountType) },
            { QStringLiteral("note"), textOrNull(note) } },
        .attempt =
            [=](IdempotencyKey key) {
                return repository->payDistributedProfit(partnerId, amount, cashAccountType, note, key);
            },
        .list = [=] { return withdrawalsOf(repository); },
        .sent = sent.toJson(),
        .serverFilled = { QStringLiteral("id"), QStringLiteral("partnerName"), QStringLiteral("movementDate"),
            QStringLiteral("referenceType"), QStringLiteral("referenceId") },
        .listed = idsOf(state().withdrawalsPage),
        .shown = [this] { return listedIn(state().withdrawalsPage); },
        .refreshes = { [this] { return refreshWithdrawals(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); },
            [this, partnerId] { return refreshOnePartnerAvailableProfit(partnerId); } },
    };
    return record(std::move(entry));
}

// Expenses share one slot whatever their type, so a second expense entered while the first is
// unconfirmed has the first settled before it.
QCoro::Task<WriteResult<CompanyExpenseModel>> FinanceController::createExpense(
    CompanyExpenseType expenseType, double amount, CashAccountType accountType, std::optional<QString> note)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    CompanyExpenseModel sent;
    sent.companyId = FinanceEndpoints::kCompanyId;
    sent.expenseType = expenseType;
    sent.amount = amount;
    // Unlike in a contribution or a payout, the account belongs to the expected record, so an
    // equal amount paid from another account is not taken for this expense.
    sent.accountType = accountType;
    sent.note = note;
    sent.active = true;
    Entry<CompanyExpenseModel> entry {
        .slot = slotOf(EntryKind::expense),
        .typed = { { QStringLiteral("expenseType"), apiName(expenseType) },
            { QStringLiteral("amount"), amount }, { QStringLiteral("accountType"), apiName(accountType) },
            { QStringLiteral("note"), textOrNull(note) } },
        .attempt =
            [=](IdempotencyKey key) {
                return repository->createExpense(expenseType, amount, accountType, note, key);
            },
        .list = [=] { return repository->getExpenses(); },
        .sent = sent.toJson(),
        .serverFilled = { QStringLiteral("id"), QStringLiteral("expenseDate") },
        .listed = idsOf(state().expenses),
        .shown = [this] { return listedIn(state().expenses); },
        .refreshes = { [this] { return refreshExpenses(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); } },
    };
    return record(std::move(entry));
}

// The adjustment flag is sent and kept in the typed values but is not set on the expected record.
// The cash movements are read again whether or not it is set.
QCoro::Task<WriteResult<CashCountModel>> FinanceController::createCashCount(
    CashAccountType accountType, double countedAmount, std::optional<QString> note, bool applyAdjustment)
{
    const std::shared_ptr<FinanceRepository> repository = m_repository;
    CashCountModel sent;
    sent.companyId = FinanceEndpoints::kCompanyId;
    sent.accountType = accountType;
    // The count itself is what the read-back can compare. For 480 counted, the record is looked
    // for by 480, and the system's figure and the difference are left to the server.
    sent.countedAmount = countedAmount;
    sent.note = note;
    sent.active = true;
    Entry<CashCountModel> entry {
        .slot = slotOf(EntryKind::cashCount),
        .typed = { { QStringLiteral("accountType"), apiName(accountType) },
            { QStringLiteral("countedAmount"), countedAmount }, { QStringLiteral("note"), textOrNull(note) },
            { QStringLiteral("applyAdjustment"), applyAdjustment } },
        .attempt =
            [=](IdempotencyKey key) {
                return repository->createCashCount(accountType, countedAmount, note, applyAdjustment, key);
            },
        .list = [=] { return repository->getCashCounts(); },
        .sent = sent.toJson(),
        // The server sets the system's figure beside the count, and the difference.
        .serverFilled = { QStringLiteral("id"), QStringLiteral("countDate"), QStringLiteral("systemAmount"),
            QStringLiteral("differenceAmount") },
        .listed = idsOf(state().cashCounts),
        .shown = [this] { return listedIn(state().cashCounts); },
        .refreshes = { [this] { return refreshCashCounts(); }, [this] { return refreshCash(); },
            [this] { return refreshDashboard(); } },
    };
    return record(std::move(entry));
}

} // namespace zantiro
