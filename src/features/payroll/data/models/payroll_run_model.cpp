/*
 * Reads payroll runs from JSON at two depths and writes the body that asks for a new one.
 * PayrollRunModel::fromJson builds a whole run with its lines. PayrollRunModel::rowsFromJson
 * builds table rows only: readObjectMembers hands over the wanted members of each run, and when it
 * gives the text up, rowsOfDocument parses it all and starts again. Both paths end in RowReader,
 * whose two row overloads must give the same row for the same run. The order of RowMember ties
 * together the name list, the member arrays and those overloads.
 */
#include "features/payroll/data/models/payroll_run_model.h"

#include "core/network/body_decoding.h"
#include "core/util/json_members.h"
#include "core/util/json_read.h"
#include "features/analytics/public/analytics_readers.h"
#include "features/payroll/data/models/json_write.h"
#include "features/payroll/domain/entities/payroll_json.h"

#include <QHash>
#include <QJsonArray>

#include <array>

namespace zantiro {

PayrollRun PayrollRunModel::fromJson(const QJsonObject& json, const QDateTime& now)
{
    const payroll::JsonReader r(json);
    PayrollRun run;
    run.id = r.optInt("id");
    // The employee and the contract have no default: a run missing either throws here, and no run
    // is returned.
    run.employeeId = r.reqNumber("employeeId");
    run.contractId = r.reqNumber("contractId");
    run.projectId = r.optInt("projectId");
    run.projectName = r.optText("projectName");
    // An unreadable date falls back to now just as a missing one does, while paymentDate below
    // stays none.
    run.periodStart = r.dateOr("periodStart", now);
    run.periodEnd = r.dateOr("periodEnd", now);
    run.paymentDate = r.date("paymentDate");
    run.paymentMethod = r.text("paymentMethod", QStringLiteral("BANK_TRANSFER"));
    run.paymentReference = r.optText("paymentReference");
    run.status = r.text("status", QStringLiteral("DRAFT"));
    run.grossAmount = r.decimal("grossAmount");
    run.deductionAmount = r.decimal("deductionAmount");
    run.netAmount = r.decimal("netAmount");
    run.notes = r.optText("notes");
    run.employeeNameSnapshot = r.text("employeeNameSnapshot");
    run.employeePositionSnapshot = r.optText("employeePositionSnapshot");
    run.baseSalarySnapshot = r.decimal("baseSalarySnapshot");
    run.contractTypeSnapshot = r.text("contractTypeSnapshot");
    const QJsonValue lines = json.value(QStringLiteral("lines"));
    // Null or absent leaves the list empty; any other value that is not an array fails the run, so
    // a malformed answer is not taken for a run without lines.
    if (!lines.isNull() && !lines.isUndefined()) {
        if (!lines.isArray())
            throw JsonTypeError(QStringLiteral("\"lines\": expected array"));
        run.lines = json::objectList<PayrollLine>(lines.toArray(), &PayrollLineModel::fromJson, u"lines");
    }
    return run;
}

namespace {

// The members a runs' row shows, in the order the row reads them.
enum RowMember { name, periodStart, periodEnd, paymentDate, status, gross, deduction, net, kRowMembers };

// Must follow RowMember entry by entry, since the enum value is the index: paymentDate is 3, so
// names[3] has to be "paymentDate". A member added to one goes at the same place in the other,
// before kRowMembers, which is thereby the count (8).
const QList<QLatin1StringView>& rowMemberNames()
{
    // Built once and shared by both reading paths; rowsOfDocument asks for it again for each
    // member of each run.
    static const QList<QLatin1StringView> names { QLatin1StringView("employeeNameSnapshot"),
        QLatin1StringView("periodStart"), QLatin1StringView("periodEnd"), QLatin1StringView("paymentDate"),
        QLatin1StringView("status"), QLatin1StringView("grossAmount"), QLatin1StringView("deductionAmount"),
        QLatin1StringView("netAmount") };
    return names;
}

// Rows read from their members, as payroll::JsonReader reads them. A payroll's dates and
// statuses repeat (a period's ends, a pay day), so each distinct text is read once.
class RowReader {
public:
    explicit RowReader(const QDateTime& now)
        : m_now(now)
    {
    }

    // From the members as the answer writes them.
    PayrollRunRow row(const JsonMember* members)
    {
        PayrollRunRow row;
        const JsonMember& who = members[name];
        // A string is taken directly; any other kind goes through the JSON value and the lenient
        // reading, where null or absent gives an empty name.
        row.employeeNameSnapshot
            = who.kind == JsonMember::Kind::string ? who.string() : text(who.value(), {});
        row.periodStart = date(members[periodStart]).value_or(m_now);
        row.periodEnd = date(members[periodEnd]).value_or(m_now);
        row.paymentDate = date(members[paymentDate]);
        const JsonMember& state = members[status];
        if (state.kind == JsonMember::Kind::string) {
            // The lookup key only borrows the bytes of the answer, so a status already met costs
            // no copy. The key inserted below is made with toByteArray, so the hash owns what it
            // keeps.
            auto found = m_statuses.constFind(QByteArray::fromRawData(state.text.data(), state.text.size()));
            if (found == m_statuses.constEnd())
                found = m_statuses.insert(state.text.toByteArray(), state.string());
            // Rows with the same status share one string's data: a thousand "PAID" runs hold one
            // text, not a thousand.
            row.status = *found;
        } else {
            // Null or absent gives "DRAFT"; these rarer kinds are not cached.
            row.status = text(state.value(), QStringLiteral("DRAFT"));
        }
        row.grossAmount = json::toDouble(members[gross].value());
        row.deductionAmount = json::toDouble(members[deduction].value());
        row.netAmount = json::toDouble(members[net].value());
        return row;
    }

    // From the members of a document read whole.
    PayrollRunRow row(const QJsonValue* members)
    {
        PayrollRunRow row;
        row.employeeNameSnapshot = text(members[name], {});
        row.periodStart = date(members[periodStart]).value_or(m_now);
        row.periodEnd = date(members[periodEnd]).value_or(m_now);
        row.paymentDate = date(members[paymentDate]);
        row.status = text(members[status], QStringLiteral("DRAFT"));
        row.grossAmount = json::toDouble(members[gross]);
        row.deductionAmount = json::toDouble(members[deduction]);
        row.netAmount = json::toDouble(members[net]);
        return row;
    }

private:
    // The same rule as payroll::JsonReader::text, for a value already taken out of its object.
    // Change both together, or a run's row and its full reading will differ.
    static QString text(const QJsonValue& value, const QString& fallback)
    {
        if (value.isNull() || value.isUndefined())
            return fallback;
        return json::lenientText(value).value_or(fallback);
    }

    // Caches the result even when it is none, so an unreadable text is not tried again on the next
    // row. With 1000 runs of one period, its two ends are converted twice in all, not 2000 times.
    // The now default is applied by the caller, outside the cache, which lets paymentDate share it
    // and stay none.
    std::optional<QDateTime> date(const JsonMember& member)
    {
        // Only strings are cached; for another kind the conversion itself decides whether it makes
        // a date.
        if (member.kind != JsonMember::Kind::string)
            return analytics::toDateTime(member.value());
        auto found = m_rawDays.constFind(QByteArray::fromRawData(member.text.data(), member.text.size()));
        if (found == m_rawDays.constEnd())
            found = m_rawDays.insert(member.text.toByteArray(), analytics::toDateTime(member.value()));
        return *found;
    }

    // The same cache for a parsed document, keyed by the decoded string because the text as
    // written is gone by then.
    std::optional<QDateTime> date(const QJsonValue& value)
    {
        if (!value.isString())
            return analytics::toDateTime(value);
        const QString text = value.toString();
        auto found = m_days.constFind(text);
        if (found == m_days.constEnd())
            found = m_days.insert(text, analytics::toDateTime(value));
        return *found;
    }

    // One moment for the whole list, so every row lacking a period end gets the same date.
    QDateTime m_now;
    // Two date caches because the two paths have different keys; a reader serves one path, so the
    // other cache stays empty.
    QHash<QByteArray, std::optional<QDateTime>> m_rawDays; // by the text as written
    QHash<QString, std::optional<QDateTime>> m_days;
    QHash<QByteArray, QString> m_statuses; // by the text as written
};

// The whole document read, for a text the members reader leaves to the JSON parser; none when
// it is no JSON at all.
std::optional<QList<PayrollRunRow>> rowsOfDocument(const QByteArray& text, const QDateTime& now)
{
    const std::optional<QJsonValue> document = parseJson(text);
    if (!document)
        return std::nullopt;
    // Valid JSON of the wrong shape throws, whereas text that is no JSON returned none above:
    // callers must handle both outcomes.
    if (!document->isArray())
        throw JsonTypeError(QStringLiteral("payroll runs: expected a JSON array"));
    const QJsonArray runs = document->toArray();
    RowReader reader(now);
    QList<PayrollRunRow> rows;
    rows.reserve(runs.size());
    // Reused from run to run: the inner loop overwrites all eight slots, an absent member as
    // undefined, so nothing of the previous run is left in the next row.
    std::array<QJsonValue, kRowMembers> members;
    for (const QJsonValue& value : runs) {
        if (!value.isObject())
            throw JsonTypeError(QStringLiteral("payroll runs: expected objects"));
        const QJsonObject run = value.toObject();
        for (int i = 0; i < kRowMembers; ++i)
            members[size_t(i)] = run.value(rowMemberNames()[i]);
        rows.append(reader.row(members.data()));
    }
    return rows;
}

} // namespace

// The cheap path comes first. The callback appends a row as each run is read, so rows may already
// be partly filled when readObjectMembers returns false.
std::optional<QList<PayrollRunRow>> PayrollRunModel::rowsFromJson(
    const QByteArray& text, const QDateTime& now)
{
    // Only the members a row shows are built: a run's other members and lines are passed over.
    RowReader reader(now);
    QList<PayrollRunRow> rows;
    const bool read = readObjectMembers(
        text, rowMemberNames(), [&](const JsonMember* members) { rows.append(reader.row(members)); });
    // On false the partial rows are dropped and rowsOfDocument fills a list of its own; adding to
    // this one would repeat the runs already read.
    return read ? rows : rowsOfDocument(text, now);
}

QJsonObject PayrollRunModel::toGenerateJson(const PayrollRunGeneration& g)
{
    // Both arrays are sent even when empty, as [] and not null.
    QJsonArray manual;
    for (const ManualPayrollLine& line : g.manualLines)
        manual.append(
            QJsonObject { { QStringLiteral("code"), line.code }, { QStringLiteral("label"), line.label },
                { QStringLiteral("type"), line.type }, { QStringLiteral("amount"), line.amount } });
    QJsonArray advances;
    for (const qint64 id : g.advanceIds)
        advances.append(id);
    payroll::BodyWriter out;
    out.add("employeeId", g.employeeId);
    out.add("projectId", payroll::orNull(g.projectId));
    // The period's ends are plain dates here, wrapped into an optional by the call; they become
    // null only if json::dateOnly gives no text.
    out.add("periodStart", payroll::dateOrNull(g.periodStart));
    out.add("periodEnd", payroll::dateOrNull(g.periodEnd));
    out.add("paymentMethod", g.paymentMethod);
    out.add("paymentReference", payroll::orNull(g.paymentReference));
    out.add("notes", payroll::orNull(g.notes));
    out.add("manualLines", manual);
    out.add("advanceIds", advances);
    return out.object();
}

} // namespace zantiro
