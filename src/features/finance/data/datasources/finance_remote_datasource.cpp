/*
 * Turns each finance operation into one HTTP call and its answer into a model. Reads go through
 * get, which returns the JSON value as received; writes build an OrderedBody and go through post,
 * which attaches the idempotency key and insists on an object. The movement search is a POST as
 * well, but goes straight to the client without a key. Answers pass objectOf or listOf, which
 * unwrap text and check the shape before a model's fromJson runs. Calls share nothing but the
 * client reference, so they need no particular order.
 */
#include "features/finance/data/datasources/finance_remote_datasource.h"

#include "core/network/body_decoding.h"
#include "core/network/dio_client.h"
#include "core/network/write_intent.h"
#include "core/util/json_read.h"
#include "features/finance/data/finance_endpoints.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zantiro {

namespace {

using finance_json::list;

// A body written key by key in the order given, every key present (a missing value as null).
class OrderedBody {
public:
    // QJsonObject would sort the keys, so the members are written as text. QJsonDocument takes
    // only an array or object as its root, hence each key and value is wrapped in a one-element
    // array for Qt to escape, and the brackets are cut off. Adding companyId with 1 writes
    // ["companyId"] and [1], leaving "companyId":1. A key added twice appears twice.
    OrderedBody& add(const char* key, const QJsonValue& value)
    {
        // Empty text means this is the first member, which takes no leading comma.
        if (!m_text.isEmpty())
            m_text += ',';
        m_text
            += QJsonDocument(QJsonArray { QString::fromLatin1(key) }).toJson(QJsonDocument::Compact).mid(1);
        // Removes the closing bracket that mid(1) left behind; the quotes stay.
        m_text.chop(1);
        m_text += ':';
        // Compact form adds no spaces or line breaks, so the brackets are exactly the first and
        // last byte: [12.5] has 6 bytes, and mid(1, 4) keeps 12.5.
        QByteArray written = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
        m_text += written.mid(1, written.size() - 2);
        return *this;
    }
    // The braces are added on each call and not stored, so add may still follow; with no members
    // the result is {}.
    QByteArray bytes() const { return '{' + m_text + '}'; }

private:
    QByteArray m_text;
};

// Absent text becomes JSON null, while present but empty text is sent as an empty string.
QJsonValue orNull(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); }

// A text answer holds the JSON itself.
QJsonValue decoded(const QJsonValue& body)
{
    if (!body.isString())
        return body;
    // Unwraps one level only: text that itself holds a JSON string comes back as a string and
    // fails the shape check in objectOf or listOf.
    const std::optional<QJsonValue> parsed = parseJson(body.toString().toUtf8());
    if (!parsed)
        throw JsonTypeError(QStringLiteral("the answer is text that is not JSON"));
    return *parsed;
}

QJsonObject objectOf(const QJsonValue& body)
{
    const QJsonValue value = decoded(body);
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("the answer is not a JSON object"));
    return value.toObject();
}

template <class T> QList<T> listOf(const QJsonValue& body)
{
    const QJsonValue value = decoded(body);
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("the answer is not a JSON array"));
    // The list reader takes a named member of an object, so the bare array is put under a
    // temporary "items" key to reuse it.
    return list<T>(QJsonObject { { QStringLiteral("items"), value } }, "items", &T::fromJson);
}

// The prefix must end in a slash: "/api/cash-counts/company/" gives "/api/cash-counts/company/1".
QString companyPath(const char* prefix)
{
    return QString::fromLatin1(prefix) + QString::number(FinanceEndpoints::kCompanyId);
}

// For ids that come from the caller: id 3 with the suffix "/health" ends in "company/3/health".
QString idPath(const char* prefix, qint64 id, const char* suffix = "")
{
    return QString::fromLatin1(prefix) + QString::number(id) + QString::fromLatin1(suffix);
}

} // namespace

FinanceRemoteDatasource::FinanceRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

// Path and query are taken by value so that the coroutine owns them while it is suspended. The
// shape is not checked here, as some callers expect an object and others an array.
QCoro::Task<QJsonValue> FinanceRemoteDatasource::get(QString path, QueryParameters query)
{
    QCoro::Task<QJsonValue> pending
        = m_client.getJson<QJsonValue>(FinanceEndpoints::url(path), std::move(query));
    co_return co_await pending;
}

// The body arrives as finished bytes, so the key order chosen through OrderedBody is not disturbed
// on the way to the client.
QCoro::Task<QJsonObject> FinanceRemoteDatasource::post(QString path, QByteArray body, IdempotencyKey key)
{
    HttpOptions options;
    // Has to come before options is moved into the call below, or the request would go out without
    // the key.
    key.applyTo(options);
    QCoro::Task<QJsonValue> pending = m_client.postJson<QJsonValue>(
        FinanceEndpoints::url(path), RequestData(body), {}, std::move(options));
    const QJsonValue answer = co_await pending;
    // A null or array answer throws here, after the server has replied, so an exception does not
    // prove that nothing was written.
    co_return objectOf(answer);
}

QCoro::Task<FinanceDashboardModel> FinanceRemoteDatasource::getDashboard()
{
    QCoro::Task<QJsonValue> pending = get(companyPath("/api/finance/dashboard/company/"));
    co_return FinanceDashboardModel::fromJson(objectOf(co_await pending));
}

// An answer that is not an array throws in listOf, so it cannot pass for a company without
// partners.
QCoro::Task<QList<CompanyPartnerModel>> FinanceRemoteDatasource::getPartners()
{
    QCoro::Task<QJsonValue> pending = get(companyPath("/api/company-partners/company/"));
    co_return listOf<CompanyPartnerModel>(co_await pending);
}

// A new partner is sent as active, with no way for the caller to choose otherwise. The share is
// not scaled: 25 goes out as 25, not 0.25.
QCoro::Task<CompanyPartnerModel> FinanceRemoteDatasource::createPartner(QString fullName,
    std::optional<QString> phone, std::optional<QString> email, double profitSharePercent,
    std::optional<QString> notes, IdempotencyKey key)
{
    OrderedBody body;
    body.add("companyId", FinanceEndpoints::kCompanyId)
        .add("fullName", fullName)
        .add("phone", orNull(phone))
        .add("email", orNull(email))
        .add("profitSharePercent", profitSharePercent)
        .add("notes", orNull(notes))
        .add("active", true);
    QCoro::Task<QJsonObject> pending
        = post(QStringLiteral("/api/company-partners"), body.bytes(), std::move(key));
    co_return CompanyPartnerModel::fromJson(co_await pending);
}

QCoro::Task<QList<PartnerCapitalContributionModel>> FinanceRemoteDatasource::getContributions()
{
    QCoro::Task<QJsonValue> pending = get(companyPath("/api/partner-capital-contributions/company/"));
    co_return listOf<PartnerCapitalContributionModel>(co_await pending);
}

// The enums go out as whatever apiName returns, so a change there changes the request format.
QCoro::Task<PartnerCapitalContributionModel> FinanceRemoteDatasource::createContribution(qint64 partnerId,
    double amount, PartnerContributionType contributionType, CashAccountType cashAccountType,
    std::optional<QString> note, IdempotencyKey key)
{
    OrderedBody body;
    body.add("companyId", FinanceEndpoints::kCompanyId)
        .add("partnerId", partnerId)
        .add("amount", amount)
        .add("contributionType", apiName(contributionType))
        .add("cashAccountType", apiName(cashAccountType))
        .add("note", orNull(note));
    QCoro::Task<QJsonObject> pending
        = post(QStringLiteral("/api/partner-capital-contributions"), body.bytes(), std::move(key));
    co_return PartnerCapitalContributionModel::fromJson(co_await pending);
}

QCoro::Task<QList<ProfitDistributionModel>> FinanceRemoteDatasource::getDistributions()
{
    QCoro::Task<QJsonValue> pending = get(companyPath("/api/profit-distributions/company/"));
    co_return listOf<ProfitDistributionModel>(co_await pending);
}

// The distribution is posted as already validated. Only the total is sent; no share per partner is
// computed here.
QCoro::Task<ProfitDistributionModel> FinanceRemoteDatasource::createDistribution(
    double amountTotal, std::optional<QString> note, IdempotencyKey key)
{
    OrderedBody body;
    body.add("companyId", FinanceEndpoints::kCompanyId)
        .add("amountTotal", amountTotal)
        .add("note", orNull(note))
        .add("validated", true);
    QCoro::Task<QJsonObject> pending
        = post(QStringLiteral("/api/profit-distributions"), body.bytes(), std::move(key));
    co_return ProfitDistributionModel::fromJson(co_await pending);
}

QCoro::Task<PageResponse<PartnerFundMovementModel>> FinanceRemoteDatasource::searchPartnerMovements(
    PartnerFundMovementType movementType)
{
    OrderedBody body;
    body.add("companyId", FinanceEndpoints::kCompanyId).add("movementType", apiName(movementType));
    // Fixed to page 0 with 20 rows, highest id first: of 50 matching movements this asks for the
    // 20 with the highest ids and offers no way to the other 30.
    const QueryParameters query { { QStringLiteral("page"), QStringLiteral("0") },
        { QStringLiteral("size"), QStringLiteral("20") },
        { QStringLiteral("sort"), QStringLiteral("id,desc") } };
    QCoro::Task<QJsonValue> pending = m_client.postJson<QJsonValue>(
        FinanceEndpoints::url(QStringLiteral("/api/partner-fund-movements/search")),
        RequestData(body.bytes()), query);
    const QJsonValue answer = co_await pending;
    co_return PageResponse<PartnerFundMovementModel>::fromJson(
        objectOf(answer), &PartnerFundMovementModel::fromJson);
}

// The path holds two ids, company before partner: partner 7 gives
// "/api/partner-profit-actions/available/1/7".
QCoro::Task<PartnerAvailableProfitModel> FinanceRemoteDatasource::getAvailableProfit(qint64 partnerId)
{
    QCoro::Task<QJsonValue> pending = get(QStringLiteral("/api/partner-profit-actions/available/")
        + QString::number(FinanceEndpoints::kCompanyId) + QLatin1Char('/') + QString::number(partnerId));
    co_return PartnerAvailableProfitModel::fromJson(objectOf(co_await pending));
}

// Takes no cash account, unlike payDistributedProfit, and reads the answer as a capital
// contribution, the model createContribution returns.
QCoro::Task<PartnerCapitalContributionModel> FinanceRemoteDatasource::reinvestDistributedProfit(
    qint64 partnerId, double amount, std::optional<QString> note, IdempotencyKey key)
{
    OrderedBody body;
    body.add("companyId", FinanceEndpoints::kCompanyId)
        .add("partnerId", partnerId)
        .add("amount", amount)
        .add("note", orNull(note));
    QCoro::Task<QJsonObject> pending
        = post(QStringLiteral("/api/partner-profit-actions/reinvest"), body.bytes(), std::move(key));
    co_return PartnerCapitalContributionModel::fromJson(co_await pending);
}

// The answer is read as a partner fund movement, the model searchPartnerMovements lists.
QCoro::Task<PartnerFundMovementModel> FinanceRemoteDatasource::payDistributedProfit(qint64 partnerId,
    double amount, CashAccountType cashAccountType, std::optional<QString> note, IdempotencyKey key)
{
    OrderedBody body;
    body.add("companyId", FinanceEndpoints::kCompanyId)
        .add("partnerId", partnerId)
        .add("amount", amount)
        .add("cashAccountType", apiName(cashAccountType))
        .add("note", orNull(note));
    QCoro::Task<QJsonObject> pending
        = post(QStringLiteral("/api/partner-profit-actions/pay"), body.bytes(), std::move(key));
    co_return PartnerFundMovementModel::fromJson(co_await pending);
}

QCoro::Task<QList<CashMovementModel>> FinanceRemoteDatasource::getCashMovements()
{
    QCoro::Task<QJsonValue> pending = get(companyPath("/api/cash-movements/company/"));
    co_return listOf<CashMovementModel>(co_await pending);
}

QCoro::Task<QList<CompanyExpenseModel>> FinanceRemoteDatasource::getExpenses()
{
    QCoro::Task<QJsonValue> pending = get(companyPath("/api/company-expenses/company/"));
    co_return listOf<CompanyExpenseModel>(co_await pending);
}

// The account goes under the key accountType here and in createCashCount, while the partner
// operations send cashAccountType; keep each operation's own name.
QCoro::Task<CompanyExpenseModel> FinanceRemoteDatasource::createExpense(CompanyExpenseType expenseType,
    double amount, CashAccountType accountType, std::optional<QString> note, IdempotencyKey key)
{
    OrderedBody body;
    body.add("companyId", FinanceEndpoints::kCompanyId)
        .add("expenseType", apiName(expenseType))
        .add("amount", amount)
        .add("accountType", apiName(accountType))
        .add("note", orNull(note));
    QCoro::Task<QJsonObject> pending
        = post(QStringLiteral("/api/company-expenses"), body.bytes(), std::move(key));
    co_return CompanyExpenseModel::fromJson(co_await pending);
}

QCoro::Task<QList<CashCountModel>> FinanceRemoteDatasource::getCashCounts()
{
    QCoro::Task<QJsonValue> pending = get(companyPath("/api/cash-counts/company/"));
    co_return listOf<CashCountModel>(co_await pending);
}

// No difference from a recorded balance is computed here; applyAdjustment only passes the caller's
// choice to the server.
QCoro::Task<CashCountModel> FinanceRemoteDatasource::createCashCount(CashAccountType accountType,
    double countedAmount, std::optional<QString> note, bool applyAdjustment, IdempotencyKey key)
{
    OrderedBody body;
    body.add("companyId", FinanceEndpoints::kCompanyId)
        .add("accountType", apiName(accountType))
        .add("countedAmount", countedAmount)
        .add("note", orNull(note))
        .add("applyAdjustment", applyAdjustment);
    QCoro::Task<QJsonObject> pending = post(QStringLiteral("/api/cash-counts"), body.bytes(), std::move(key));
    co_return CashCountModel::fromJson(co_await pending);
}

// Uses the company id it is given instead of kCompanyId, as do the gap analysis and evidence
// operations below.
QCoro::Task<FinancialHealthModel> FinanceRemoteDatasource::getFinancialHealth(qint64 companyId)
{
    QCoro::Task<QJsonValue> pending = get(idPath("/api/finance/integrity/company/", companyId, "/health"));
    co_return FinancialHealthModel::fromJson(objectOf(co_await pending));
}

QCoro::Task<FinancialGapAnalysisReportModel> FinanceRemoteDatasource::getFinancialGapAnalysis(
    qint64 companyId)
{
    QCoro::Task<QJsonValue> pending = get(idPath("/api/finance/gap-analysis/company/", companyId));
    co_return FinancialGapAnalysisReportModel::fromJson(objectOf(co_await pending));
}

// Reads the claim itself; its operations come page by page from getCashEvidenceChain, under the
// same path plus "/chain".
QCoro::Task<CashEvidenceClaimModel> FinanceRemoteDatasource::getCashEvidenceClaim(qint64 companyId)
{
    QCoro::Task<QJsonValue> pending
        = get(idPath("/api/finance/evidence/company/", companyId, "/cash-available"));
    co_return CashEvidenceClaimModel::fromJson(objectOf(co_await pending));
}

// Nothing is remembered between calls, so the caller supplies both page and snapshotMaxMovementId
// each time; the page size is fixed at 40. Page 2 for company 3 sends page=2 and size=40 to
// "company/3/cash-available/chain".
QCoro::Task<PageResponse<CashEvidenceOperationModel>> FinanceRemoteDatasource::getCashEvidenceChain(
    qint64 companyId, int page, qint64 snapshotMaxMovementId)
{
    QCoro::Task<QJsonValue> pending
        = get(idPath("/api/finance/evidence/company/", companyId, "/cash-available/chain"),
            { { QStringLiteral("snapshotMaxMovementId"), QString::number(snapshotMaxMovementId) },
                { QStringLiteral("page"), QString::number(page) },
                { QStringLiteral("size"), QStringLiteral("40") } });
    co_return PageResponse<CashEvidenceOperationModel>::fromJson(
        objectOf(co_await pending), &CashEvidenceOperationModel::fromJson);
}

} // namespace zantiro
