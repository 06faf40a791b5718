/*
 * Converts the cash models to and from JSON, with two ways of reading. The session answers are
 * read strictly through number(), wholeOrZero() and amounts(), where a wrong type throws; the till
 * context is read through lenientWhole() and text(), where an unusable value falls back to 0 or an
 * empty string. The two requests are written with every member present, even when there are no
 * notes.
 */
#include "features/cash/public/cash_models.h"

#include "common/money/receipt_math.h"
#include "core/util/json_read.h"

#include <QJsonValue>

namespace zantiro {

namespace {

// An object's entries with a number; null keys or values skipped; any other value: nothing.
AmountsByType amounts(const QJsonObject& json, const QString& key)
{
    AmountsByType out;
    const QJsonValue value = json.value(key);
    // An absent key gives an empty map, the same as an empty object, so callers cannot tell the
    // two apart.
    if (!value.isObject())
        return out;
    const QJsonObject map = value.toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // For example, {"CASH": 12.5, "CHECK": null} gives one entry, CASH with 12.5; CHECK is
        // left out, not stored as 0.
        if (it->isNull() || it->isUndefined())
            continue;
        // Unlike null, an amount sent as text such as "12.5" fails the whole read.
        if (!it->isDouble())
            throw JsonTypeError(QStringLiteral("\"%1.%2\": not a number").arg(key, it.key()));
        // The dotted name, such as "expectedByType.CASH", says which entry the figure belongs to.
        out.insert(it.key(), json::figure(it->toDouble(), QString(key + QLatin1Char('.') + it.key())));
    }
    return out;
}

// A missing total becomes 0 here, so it looks the same as a real zero afterwards.
double number(const QJsonObject& json, const QString& key) { return json::optNumber(json, key).value_or(0); }

qint64 wholeOrZero(const QJsonObject& json, const QString& key)
{
    return json::optIntegerPart(json, key).value_or(0);
}

// Missing notes are sent as an explicit null; an undefined value would make QJsonObject drop the
// member.
QJsonValue orNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// An integer, else the integer of its text form, else 0.
qint64 lenientWhole(const QJsonValue& value)
{
    if (const std::optional<qint64> whole = json::integralValue(value))
        return *whole;
    bool ok = false;
    // Empty text, "12.5", "12a" and a number too large for 64 bits all leave ok false, and so give
    // 0; "42" gives 42.
    const qint64 parsed = json::lenientText(value).value_or(QString()).trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
}

QString text(const QJsonObject& json, const QString& key)
{
    return json::lenientText(json.value(key)).value_or(QString());
}

} // namespace

CashStatusResponse CashStatusResponse::fromJson(const QJsonObject& json)
{
    CashStatusResponse r;
    // A missing flag reads as closed.
    r.open = json::optBool(json, QStringLiteral("open")).value_or(false);
    r.sessionId = json::optIntegerPart(json, QStringLiteral("sessionId"));
    r.cashRegisterId = json::optIntegerPart(json, QStringLiteral("cashRegisterId"));
    // Without the text, openedAt stays empty; text that is there but malformed fails the whole
    // status, not just this member.
    if (const std::optional<QString> openedAt = json::optText(json, QStringLiteral("openedAt"))) {
        const QDateTime parsed = QDateTime::fromString(*openedAt, Qt::ISODateWithMs);
        if (!parsed.isValid())
            throw JsonTypeError(QStringLiteral("\"openedAt\": not an ISO-8601 date-time"));
        r.openedAt = parsed;
    }
    r.openedByUserId = json::optIntegerPart(json, QStringLiteral("openedByUserId"));
    return r;
}

QJsonObject CashOpenRequest::toJson() const
{
    // The opening amount goes out as held, without the r3 step that CashCloseRequest applies to
    // its counts.
    return QJsonObject {
        { QStringLiteral("cashRegisterId"), cashRegisterId },
        { QStringLiteral("openedByUserId"), openedByUserId },
        { QStringLiteral("openingCashAmount"), openingCashAmount },
        { QStringLiteral("notes"), orNull(notes) },
    };
}

CashPreviewResponse CashPreviewResponse::fromJson(const QJsonObject& json)
{
    CashPreviewResponse r;
    // Both ids are plain numbers here, with 0 for a missing one, where CashStatusResponse keeps an
    // empty optional.
    r.sessionId = wholeOrZero(json, QStringLiteral("sessionId"));
    r.cashRegisterId = wholeOrZero(json, QStringLiteral("cashRegisterId"));
    r.expectedByType = amounts(json, QStringLiteral("expectedByType"));
    r.expectedTotal = number(json, QStringLiteral("expectedTotal"));
    r.openingCashAmount = number(json, QStringLiteral("openingCashAmount"));
    r.salesInTotal = number(json, QStringLiteral("salesInTotal"));
    r.creditOutTotal = number(json, QStringLiteral("creditOutTotal"));
    r.creditInTotal = number(json, QStringLiteral("creditInTotal"));
    r.refundOutTotal = number(json, QStringLiteral("refundOutTotal"));
    r.netExpectedTotal = number(json, QStringLiteral("netExpectedTotal"));
    return r;
}

QJsonObject CashCloseRequest::toJson() const
{
    // Only the JSON copy goes through r3; countedByType keeps its own values. With no counts, an
    // empty object is sent.
    QJsonObject counted;
    for (auto it = countedByType.begin(); it != countedByType.end(); ++it)
        counted.insert(it.key(), ReceiptMath::r3(it.value()));
    return QJsonObject {
        { QStringLiteral("closedByUserId"), closedByUserId },
        { QStringLiteral("countedByType"), counted },
        { QStringLiteral("notes"), orNull(notes) },
    };
}

CashCloseResponse CashCloseResponse::fromJson(const QJsonObject& json)
{
    CashCloseResponse r;
    // The ids stay optional, so an answer without them can be told from one that sends 0.
    r.sessionId = json::optIntegerPart(json, QStringLiteral("sessionId"));
    r.cashRegisterId = json::optIntegerPart(json, QStringLiteral("cashRegisterId"));
    r.expectedByType = amounts(json, QStringLiteral("expectedByType"));
    r.countedByType = amounts(json, QStringLiteral("countedByType"));
    r.differenceByType = amounts(json, QStringLiteral("differenceByType"));
    // The totals and differences are taken as the server sent them; nothing is recomputed from the
    // maps or checked against them.
    r.expectedTotal = number(json, QStringLiteral("expectedTotal"));
    r.countedTotal = number(json, QStringLiteral("countedTotal"));
    r.differenceTotal = number(json, QStringLiteral("differenceTotal"));
    r.openingCashAmount = number(json, QStringLiteral("openingCashAmount"));
    r.salesInTotal = number(json, QStringLiteral("salesInTotal"));
    r.creditOutTotal = number(json, QStringLiteral("creditOutTotal"));
    r.creditInTotal = number(json, QStringLiteral("creditInTotal"));
    r.refundOutTotal = number(json, QStringLiteral("refundOutTotal"));
    r.netExpectedTotal = number(json, QStringLiteral("netExpectedTotal"));
    return r;
}

MeContextModel MeContextModel::fromJson(const QJsonObject& json)
{
    MeContextModel m;
    m.storeId = lenientWhole(json.value(QStringLiteral("storeId")));
    // The store's code and name lose their outer spaces; the register's texts below keep theirs.
    m.storeCode = text(json, QStringLiteral("storeCode")).trimmed();
    m.storeName = text(json, QStringLiteral("storeName")).trimmed();
    m.cashRegisterId = lenientWhole(json.value(QStringLiteral("cashRegisterId")));
    m.cashRegisterCode = text(json, QStringLiteral("cashRegisterCode"));
    m.cashRegisterName = text(json, QStringLiteral("cashRegisterName"));
    // Comparing with a JSON true needs no type check first: 1, the text "true" and an absent
    // member all compare unequal and give false.
    m.cashRegisterActive = json.value(QStringLiteral("cashRegisterActive")) == QJsonValue(true);
    m.deviceUuid = text(json, QStringLiteral("deviceUuid"));
    m.sessionOpen = json.value(QStringLiteral("sessionOpen")) == QJsonValue(true);
    // The absence test keeps "no session" apart from 0: null leaves the optional empty, while text
    // such as "abc" sets it to 0.
    if (!json::isAbsent(json, QStringLiteral("sessionId")))
        m.sessionId = lenientWhole(json.value(QStringLiteral("sessionId")));
    // Kept as text and not parsed, so a malformed date-time does not fail this read as it does in
    // CashStatusResponse.
    if (!json::isAbsent(json, QStringLiteral("openedAt")))
        m.openedAt = text(json, QStringLiteral("openedAt"));
    if (!json::isAbsent(json, QStringLiteral("openedByUserId")))
        m.openedByUserId = lenientWhole(json.value(QStringLiteral("openedByUserId")));
    return m;
}

} // namespace zantiro
