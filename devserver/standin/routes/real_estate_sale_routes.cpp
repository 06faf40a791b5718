/*
 * Handles the sale of units: reservations, contracts with their leasing file, and the instalments
 * that pay a contract off. Records refer to each other by id in the RealEstateBook, so one request
 * often writes several of them: reserving or signing also changes the units, signing creates the
 * schedule, and a payment lowers both its instalment and its contract. A contract goes from DRAFT
 * to SIGNED to COMPLETED, or to CANCELED from the first two. Handlers check everything they may
 * refuse before their first write, so a refused request leaves the book unchanged.
 */
#include "standin/csv_sheet.h"
#include "standin/routes/real_estate_api.h"

#include "common/money/instalments.h"

#include <QByteArrayView>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace zantiro::standin::realestate {

namespace {

// Writes a unit's status together with the members that go with it, in one merge. A "status"
// inside `more` is overwritten by the argument.
void setUnitStatus(
    RealEstateBook& book, const QString& tenant, qint64 unitId, const QString& status, QJsonObject more = {})
{
    more.insert(key("status"), status);
    book.merge(tenant, Kind::unit, unitId, more);
}

// Lateness depends on the day of reading, so it is worked out for each answer and the stored
// instalment keeps its own status.
QJsonObject instalmentOut(const RealEstateBook& book, QJsonObject instalment)
{
    // The comparison is strict: an instalment due today isn't late until tomorrow, and a settled
    // one is never late.
    const bool late = unpaid(instalment) && dateOf(instalment.value(key("dueDate"))) < book.today();
    instalment.insert(key("late"), late);
    // Rounded to three decimals to hide binary fractions: 100 planned and 33.333 paid leave
    // 66.667. The floor at 0 covers a payment slightly above the plan, which the payment route
    // tolerates.
    instalment.insert(key("remainingAmount"),
        std::max(0.0,
            std::round((number(instalment, "plannedAmount") - number(instalment, "paidAmount")) * 1000)
                / 1000));
    // Only PLANNED turns into LATE. A partly paid instalment keeps PARTIAL and shows its delay
    // through the late flag alone.
    if (late && text(instalment, "status") == u"PLANNED")
        instalment.insert(key("status"), QStringLiteral("LATE"));
    return instalment;
}

void registerReservations(Api& api)
{
    RealEstateBook& book = api.book();
    api.get(QStringLiteral("/reservations"), [&book](const HttpRequest& request) {
        // When both filters are sent the project wins and the prospect is ignored. With neither,
        // the request is refused instead of listing the tenant's reservations.
        if (const std::optional<qint64> project = queryId(request, "projectId"))
            return Answer::json(
                200, arrayOf(book.where(tenantOf(request), Kind::reservation, key("projectId"), *project)));
        if (const std::optional<qint64> prospect = queryId(request, "prospectId"))
            return Answer::json(
                200, arrayOf(book.where(tenantOf(request), Kind::reservation, key("prospectId"), *prospect)));
        return badRequest(request, QStringLiteral("Indiquez le projet ou le prospect."));
    });
    const auto reservationOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> id = positivePathId(request, "id");
        return id ? book.find(tenantOf(request), Kind::reservation, *id) : std::nullopt;
    };
    api.get(QStringLiteral("/reservations/{id}"), [reservationOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = reservationOf(request);
        return found ? Answer::json(200, *found) : realEstateNotFound(request, QStringLiteral("Réservation"));
    });
    api.post(QStringLiteral("/reservations"), [&book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        QJsonObject body = request.jsonObject();
        const std::optional<QJsonObject> unit
            = book.find(tenant, Kind::unit, body.value(key("unitId")).toInteger());
        if (!unit)
            return realEstateNotFound(request, QStringLiteral("Unité"));
        // This is what keeps a unit from being reserved twice: the first reservation sets it to
        // RESERVED below, so a second request stops here.
        if (text(*unit, "status") != u"AVAILABLE")
            return realEstateConflict(request, QStringLiteral("Cette unité n'est plus disponible."));
        // The project is taken from the unit and overwrites whatever the body says. Its name and
        // the unit's label and type are copied onto the reservation, so reads need no further
        // lookup, but a later renaming doesn't reach reservations already saved.
        const qint64 projectId = unit->value(key("projectId")).toInteger();
        const std::optional<QJsonObject> project = book.find(tenant, Kind::project, projectId);
        body.insert(key("projectId"), projectId);
        body.insert(key("projectName"), project ? text(*project, "name") : QString());
        body.insert(key("unitLabel"), text(*unit, "unitNumber"));
        body.insert(key("unitType"), text(*unit, "unitType"));
        body.insert(key("status"), QStringLiteral("ACTIVE"));
        // A date left out and one sent as null both mean today.
        if (!body.contains(key("reservationDate")) || body.value(key("reservationDate")).isNull())
            body.insert(key("reservationDate"), RealEstateBook::day(book.today()));
        // The reservation comes first because the unit has to store the id it receives.
        const QJsonObject saved = book.create(tenant, Kind::reservation, body);
        setUnitStatus(book, tenant, unit->value(key("id")).toInteger(), QStringLiteral("RESERVED"),
            { { key("activeReservationId"), saved.value(key("id")) } });
        return Answer::json(201, saved);
    });
    // Confirming and canceling share one handler and differ only in the reservation's new status
    // and the unit's.
    for (const auto& [path, target, unitStatus] : { std::tuple { "/confirm", "CONFIRMED", "SOLD" },
             std::tuple { "/cancel", "CANCELED", "AVAILABLE" } }) {
        // Captured by name: Clang 14, which builds the sanitizer tree, cannot capture a binding.
        api.post(QStringLiteral("/reservations/{id}") + QString::fromLatin1(path),
            [&book, reservationOf, target = target, unitStatus = unitStatus](const HttpRequest& request) {
                const std::optional<QJsonObject> stored = reservationOf(request);
                if (!stored)
                    return realEstateNotFound(request, QStringLiteral("Réservation"));
                // A confirmed reservation may still be cancelled, which frees its unit.
                const QString status = text(*stored, "status");
                // The view compares the text; with plain char pointers, == would compare
                // addresses.
                const bool cancelling = QByteArrayView(target) == "CANCELED";
                // ACTIVE accepts both routes, CONFIRMED only the cancellation, and CANCELED
                // neither, so repeating a call gives a conflict.
                if (status != u"ACTIVE" && !(cancelling && status == u"CONFIRMED"))
                    return realEstateConflict(request,
                        QStringLiteral("Seule une réservation active peut être confirmée ou annulée."));
                const QString tenant = tenantOf(request);
                const qint64 unitId = stored->value(key("unitId")).toInteger();
                QJsonObject unitMembers;
                // Confirming counts as the sale, so the unit is dated today.
                if (QByteArrayView(unitStatus) == "SOLD")
                    unitMembers.insert(key("saleDate"), RealEstateBook::day(book.today()));
                setUnitStatus(book, tenant, unitId, QString::fromLatin1(unitStatus), unitMembers);
                // A merge sets members but doesn't take any away, so dropping the reservation's id
                // means replacing the whole unit. The unit is read again after setUnitStatus; a
                // copy taken earlier would put the old status back.
                QJsonObject unit = *book.find(tenant, Kind::unit, unitId);
                unit.remove(key("activeReservationId"));
                book.replace(tenant, Kind::unit, unitId, unit);
                return Answer::json(200,
                    *book.merge(tenant, Kind::reservation, stored->value(key("id")).toInteger(),
                        { { key("status"), QString::fromLatin1(target) } }));
            });
    }
}

void registerContracts(Api& api)
{
    RealEstateBook& book = api.book();
    api.get(QStringLiteral("/contracts"), [&book](const HttpRequest& request) {
        const std::optional<qint64> project = queryId(request, "projectId");
        // Contracts are listed by project only; a request without one is refused.
        if (!project)
            return badRequest(request, QStringLiteral("Le paramètre projectId est obligatoire."));
        return Answer::json(
            200, arrayOf(book.where(tenantOf(request), Kind::contract, key("projectId"), *project)));
    });
    const auto contractOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> id = positivePathId(request, "id");
        return id ? book.find(tenantOf(request), Kind::contract, *id) : std::nullopt;
    };
    api.get(QStringLiteral("/contracts/{id}"), [contractOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = contractOf(request);
        return found ? Answer::json(200, *found) : realEstateNotFound(request, QStringLiteral("Contrat"));
    });
    // The server's figures of the terms sent; none when they name no unit.
    const auto priced = [](QJsonObject body) -> std::optional<QJsonObject> {
        // Totals sent by the client are overwritten. Units at 100000 and 50000 with a discount of
        // 10000 give a total of 140000; a down payment of 40000 leaves 100000 to pay, and a VAT
        // rate of 19 gives 166600 with VAT. The remaining amount is worked out from the total
        // without VAT.
        const QJsonArray units = body.value(key("units")).toArray();
        if (units.isEmpty())
            return std::nullopt;
        double total = 0;
        for (const QJsonValue& unit : units)
            total += number(unit.toObject(), "agreedPrice");
        // A discount larger than the prices gives 0, not a negative total; the down payment is
        // held the same way.
        total = std::max(0.0, total - number(body, "discountAmount"));
        body.insert(key("totalAmount"), total);
        body.insert(key("remainingAmount"), std::max(0.0, total - number(body, "downPayment")));
        // Without a rate the member is removed, so a figure sent by the client, or left from
        // earlier terms, can't stay.
        if (number(body, "vatRate") > 0)
            body.insert(key("totalAmountWithVat"),
                total + std::round(total * number(body, "vatRate") / 100 * 1000) / 1000);
        else
            body.remove(key("totalAmountWithVat"));
        return body;
    };
    api.post(QStringLiteral("/contracts"), [&book, priced](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        const QJsonObject sent = request.jsonObject();
        if (!book.find(tenant, Kind::project, sent.value(key("projectId")).toInteger()))
            return realEstateNotFound(request, QStringLiteral("Projet"));
        std::optional<QJsonObject> body = priced(sent);
        if (!body)
            return badRequest(request, QStringLiteral("Un contrat porte sur au moins une unité."));
        // Set after pricing, over anything sent: a contract can't be created already signed.
        body->insert(key("status"), QStringLiteral("DRAFT"));
        // Counts the tenant's contracts across projects and years, so the sequence doesn't restart
        // in January. With 4 stored, the next number ends in 005; the padding is a minimum width,
        // so 1000 is written in full.
        const int count = int(book.all(tenant, Kind::contract).size()) + 1;
        body->insert(key("contractNumber"),
            QStringLiteral("CV-%1-%2").arg(book.today().year()).arg(count, 3, 10, QLatin1Char('0')));
        return Answer::json(201, book.create(tenant, Kind::contract, *body));
    });
    // A draft's terms, its number and status kept.
    api.put(QStringLiteral("/contracts/{id}"), [&book, contractOf, priced](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = contractOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Contrat"));
        if (text(*stored, "status") != u"DRAFT")
            return realEstateConflict(
                request, QStringLiteral("Seul un contrat en brouillon peut être modifié."));
        QJsonObject sent = request.jsonObject();
        // A body without projectId reads as 0 and is refused too, so the client has to send the
        // project back unchanged.
        if (sent.value(key("projectId")).toInteger() != stored->value(key("projectId")).toInteger())
            return badRequest(request, QStringLiteral("Un contrat reste dans son projet."));
        std::optional<QJsonObject> body = priced(sent);
        if (!body)
            return badRequest(request, QStringLiteral("Un contrat porte sur au moins une unité."));
        // The replacement keeps nothing of the old record by itself, so these three are copied
        // over from it. Values sent for them are overwritten, which also stops an edit from
        // changing the status.
        for (const char* kept : { "id", "contractNumber", "status" })
            body->insert(key(kept), stored->value(key(kept)));
        const qint64 id = stored->value(key("id")).toInteger();
        return Answer::json(200, *book.replace(tenantOf(request), Kind::contract, id, *body));
    });
    api.post(QStringLiteral("/contracts/{id}/sign"), [&book, contractOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = contractOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Contrat"));
        // Signing creates the instalments, so a second signature would add a second schedule;
        // leaving DRAFT prevents it.
        if (text(*stored, "status") != u"DRAFT")
            return realEstateConflict(
                request, QStringLiteral("Seul un contrat en brouillon peut être signé."));
        bool ok = false;
        // The parameter is required: missing or non-numeric text clears ok and is refused, while
        // an explicit 0 is accepted.
        const int count = request.queryValue(QStringLiteral("installmentCount")).toInt(&ok);
        if (!ok || count < 0 || count > 360)
            return badRequest(
                request, QStringLiteral("Le nombre d'échéances doit être compris entre 0 et 360."));
        const QString tenant = tenantOf(request);
        const qint64 id = stored->value(key("id")).toInteger();
        const double remaining = std::round(number(*stored, "remainingAmount") * 1000) / 1000;
        // Months between two due dates. An absent or unknown frequency falls through to monthly.
        const int stepMonths = text(*stored, "paymentFrequency") == u"QUARTERLY" ? 3
            : text(*stored, "paymentFrequency") == u"SEMIANNUAL"                 ? 6
            : text(*stored, "paymentFrequency") == u"ANNUAL"                     ? 12
                                                                                 : 1;
        // A count of 0 is a cash sale, settled at signature.
        const bool settled = count == 0 || remaining <= 0.0005;
        // A draft whose down payment covers the total counts as settled too, whatever the count
        // asked for. The amount was rounded to three decimals, so anything within 0.0005 is really
        // zero.
        if (!settled) {
            const QString mode = text(*stored, "paymentMode");
            // The last one takes what the rounding left, as the contract form previews it.
            const QList<Money> shares = evenInstalments(Money::of(remaining), count);
            // Numbers start at 1 while the list starts at 0. The first due date is one step after
            // signing: four quarterly instalments fall 3, 6, 9 and 12 months from today.
            for (int n = 1; n <= count; ++n) {
                const double planned = shares.at(n - 1).toDouble();
                // Due dates are counted from today, not from the previous one. Signed on 31
                // January, a monthly schedule falls on the last day of February and then on 31
                // March; chaining the dates would stay on the shorter day.
                book.create(tenant, Kind::instalment,
                    QJsonObject { { key("contractId"), id },
                        { key("projectId"), stored->value(key("projectId")) },
                        { key("installmentNumber"), n },
                        { key("dueDate"), RealEstateBook::day(book.today().addMonths(n * stepMonths)) },
                        { key("plannedAmount"), planned }, { key("plannedMode"), mode },
                        { key("paidAmount"), 0 }, { key("remainingAmount"), planned },
                        { key("status"), QStringLiteral("PLANNED") }, { key("late"), false } });
            }
        }
        // The units are sold at signature, whether or not instalments follow. activeContractId
        // ties them to this contract until it is canceled.
        for (const QJsonValue& unit : stored->value(key("units")).toArray())
            setUnitStatus(book, tenant, unit.toObject().value(key("unitId")).toInteger(),
                QStringLiteral("SOLD"),
                { { key("saleDate"), RealEstateBook::day(book.today()) }, { key("activeContractId"), id } });
        // A settled contract has no instalments, so no payment could complete it later: it has to
        // be completed here.
        QJsonObject members { { key("status"),
                                  settled ? QStringLiteral("COMPLETED") : QStringLiteral("SIGNED") },
            { key("signedDate"), RealEstateBook::day(book.today()) } };
        // A cash sale may still carry the draft's remaining amount, so it is brought to 0.
        if (settled)
            members.insert(key("remainingAmount"), 0);
        return Answer::json(200, *book.merge(tenant, Kind::contract, id, members));
    });
    api.get(QStringLiteral("/contracts/{id}/leasing"), [&book, contractOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = contractOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Contrat"));
        // The route below keeps one file per contract, so the first is the one to show.
        const QList<QJsonObject> files = book.where(
            tenantOf(request), Kind::leasing, key("contractId"), stored->value(key("id")).toInteger());
        return files.isEmpty() ? realEstateNotFound(request, QStringLiteral("Dossier de leasing"))
                               : Answer::json(200, files.first());
    });
    api.post(QStringLiteral("/contracts/{id}/leasing"), [&book, contractOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = contractOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Contrat"));
        const QString tenant = tenantOf(request);
        const qint64 id = stored->value(key("id")).toInteger();
        QJsonObject file;
        const QJsonObject body = request.jsonObject();
        // Only these members are taken from the body. One that wasn't sent is Undefined, which
        // insert doesn't store, so an update must send the whole file again: what it leaves out
        // isn't carried over from the old one.
        for (const char* member : { "leasingCompany", "fileNumber", "financedAmount", "durationMonths",
                 "monthlyPayment", "annualRate", "startDate", "status" })
            file.insert(key(member), body.value(key(member)));
        file.insert(key("contractId"), id);
        const QList<QJsonObject> files = book.where(tenant, Kind::leasing, key("contractId"), id);
        // The first call creates the file and answers 201; later ones replace it and answer 200.
        if (files.isEmpty())
            return Answer::json(201, book.create(tenant, Kind::leasing, file));
        return Answer::json(
            200, *book.replace(tenant, Kind::leasing, files.first().value(key("id")).toInteger(), file));
    });
    api.post(QStringLiteral("/contracts/{id}/cancel"), [&book, contractOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = contractOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Contrat"));
        const QString status = text(*stored, "status");
        // A draft or a signed contract can be canceled; a completed one can't, nor can one be
        // canceled twice.
        if (status == u"CANCELED" || status == u"COMPLETED")
            return realEstateConflict(request, QStringLiteral("Ce contrat ne peut plus être annulé."));
        const QString tenant = tenantOf(request);
        const qint64 id = stored->value(key("id")).toInteger();
        // Settled instalments keep their status, and amounts already received stay on the records.
        // Canceled ones are then refused by the payment route.
        for (const QJsonObject& instalment : book.where(tenant, Kind::instalment, key("contractId"), id))
            if (unpaid(instalment))
                book.merge(tenant, Kind::instalment, instalment.value(key("id")).toInteger(),
                    { { key("status"), QStringLiteral("CANCELED") } });
        for (const QJsonValue& unit : stored->value(key("units")).toArray()) {
            const qint64 unitId = unit.toObject().value(key("unitId")).toInteger();
            std::optional<QJsonObject> record = book.find(tenant, Kind::unit, unitId);
            // A unit no longer in the book is skipped, so it doesn't stop the others from being
            // freed.
            if (!record)
                continue;
            record->insert(key("status"), QStringLiteral("AVAILABLE"));
            // These members must disappear, not just change, hence the edited copy and the
            // replacement in place of setUnitStatus.
            record->remove(key("activeContractId"));
            record->remove(key("saleDate"));
            book.replace(tenant, Kind::unit, unitId, *record);
        }
        return Answer::json(
            200, *book.merge(tenant, Kind::contract, id, { { key("status"), QStringLiteral("CANCELED") } }));
    });
}

void registerInstalments(Api& api)
{
    RealEstateBook& book = api.book();
    api.get(QStringLiteral("/payment-schedules"), [&book](const HttpRequest& request) {
        QList<QJsonObject> records;
        // The contract wins when both filters are sent; with neither, the request is refused.
        if (const std::optional<qint64> contract = queryId(request, "contractId"))
            records = book.where(tenantOf(request), Kind::instalment, key("contractId"), *contract);
        else if (const std::optional<qint64> project = queryId(request, "projectId"))
            records = book.where(tenantOf(request), Kind::instalment, key("projectId"), *project);
        else
            return badRequest(request, QStringLiteral("Indiquez le contrat ou le projet."));
        QJsonArray items;
        // Stored records don't know they are late, so each one goes through instalmentOut.
        for (const QJsonObject& record : records)
            items.append(instalmentOut(book, record));
        return Answer::json(200, items);
    });
    // The project's schedule as a ";"-separated UTF-8 sheet, one instalment a line.
    api.get(QStringLiteral("/projects/{id}/schedule/export.csv"), [&book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        const std::optional<qint64> project = positivePathId(request, "id");
        // An unknown project is a 404, while a known one without instalments gives a sheet with
        // its header only.
        if (!project || !book.find(tenant, Kind::project, *project))
            return realEstateNotFound(request, QStringLiteral("Projet"));
        // Instalments hold only the contract's id, so the numbers are gathered once up front. An
        // id that isn't found gives an empty cell.
        QHash<qint64, QString> numbers;
        for (const QJsonObject& contract : book.where(tenant, Kind::contract, key("projectId"), *project))
            numbers.insert(contract.value(key("id")).toInteger(), text(contract, "contractNumber"));
        QByteArray csv
            = QByteArrayLiteral("Contrat;Échéance;Date d'échéance;Montant prévu;Payé;Reste;Statut\r\n");
        for (const QJsonObject& stored : book.where(tenant, Kind::instalment, key("projectId"), *project)) {
            // Goes through instalmentOut, as the JSON list does, so both show the same status and
            // remaining amount.
            const QJsonObject instalment = instalmentOut(book, stored);
            // Amounts have three decimals and a point whatever the machine's locale: 1234.5 is
            // written 1234.500.
            const QStringList cells { numbers.value(instalment.value(key("contractId")).toInteger()),
                QString::number(instalment.value(key("installmentNumber")).toInt()),
                text(instalment, "dueDate"), QString::number(number(instalment, "plannedAmount"), 'f', 3),
                QString::number(number(instalment, "paidAmount"), 'f', 3),
                QString::number(number(instalment, "remainingAmount"), 'f', 3), text(instalment, "status") };
            csv += csvLine(cells);
        }
        return Answer::raw(200, csv, "text/csv; charset=utf-8",
            { { "Content-Disposition",
                QStringLiteral("attachment; filename=\"echeancier-projet-%1.csv\"")
                    .arg(*project)
                    .toUtf8() } });
    });
    api.post(QStringLiteral("/payment-schedules/{id}/payments"), [&book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        const std::optional<qint64> id = positivePathId(request, "id");
        const std::optional<QJsonObject> stored
            = id ? book.find(tenant, Kind::instalment, *id) : std::nullopt;
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Échéance"));
        const QJsonObject body = request.jsonObject();
        // A missing amount, or one sent as text, reads as 0 and is refused below.
        const double amount = body.value(key("amount")).toDouble();
        const QDate paidDate = dateOf(body.value(key("paidDate")));
        if (!(amount > 0) || !paidDate.isValid())
            return badRequest(request, QStringLiteral("Indiquez un montant positif et la date du paiement."));
        // Checked before the amounts, so a canceled instalment can't take money even if part of it
        // is still due.
        if (!unpaid(*stored))
            return realEstateConflict(request, QStringLiteral("Cette échéance est déjà réglée ou annulée."));
        // Payments add up on the instalment. With 100 planned and 60 already paid, 40 settles it,
        // and 40.01 is refused.
        const double paid = number(*stored, "paidAmount") + amount;
        const double planned = number(*stored, "plannedAmount");
        // The 0.001 absorbs the error of adding decimals in binary, which could otherwise refuse
        // an exact last payment.
        if (paid > planned + 0.001)
            return realEstateConflict(
                request, QStringLiteral("Le montant dépasse le reste à payer de l'échéance."));
        // The same tolerance applies from below: 99.9995 of 100 counts as PAID, 60 as PARTIAL. The
        // amount accumulates, but paidDate keeps only the date of the latest payment recorded.
        QJsonObject members { { key("paidAmount"), paid }, { key("paidDate"), RealEstateBook::day(paidDate) },
            { key("status"), paid + 0.001 >= planned ? QStringLiteral("PAID") : QStringLiteral("PARTIAL") } };
        // A reference that wasn't sent isn't inserted, so the merge leaves the one from an earlier
        // payment in place.
        for (const char* reference : { "attachmentReference", "paymentReference", "paymentBank" })
            members.insert(key(reference), body.value(key(reference)));
        const QJsonObject paidInstalment = *book.merge(tenant, Kind::instalment, *id, members);
        const qint64 contractId = stored->value(key("contractId")).toInteger();
        // If the contract isn't found, the payment still stands on its instalment.
        if (const std::optional<QJsonObject> contract = book.find(tenant, Kind::contract, contractId)) {
            // Only this payment is subtracted, since earlier ones have already lowered the
            // contract: 300 remaining and 100 paid leave 200. Subtracting the instalment's whole
            // paid amount would count them twice.
            const double left
                = std::max(0.0, std::round((number(*contract, "remainingAmount") - amount) * 1000) / 1000);
            QJsonObject moved { { key("remainingAmount"), left } };
            // The payment that brings the balance to zero completes the contract, which can't be
            // canceled afterwards. Only a SIGNED one moves, so a canceled contract isn't revived.
            if (left <= 0.0005 && text(*contract, "status") == u"SIGNED")
                moved.insert(key("status"), QStringLiteral("COMPLETED"));
            book.merge(tenant, Kind::contract, contractId, moved);
        }
        return Answer::json(200, instalmentOut(book, paidInstalment));
    });
}

} // namespace

void registerSales(Api& api)
{
    registerReservations(api);
    registerContracts(api);
    registerInstalments(api);
}

} // namespace zantiro::standin::realestate
