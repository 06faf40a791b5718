/*
 * Fills a tenant's book with a coherent set of sales, laid over units and prospects that already
 * exist. Reservations come first and contracts next, and the ids their creation returns are merged
 * back into units or handed to the leasing file and the instalments, so the order of the steps
 * matters. Dates are offsets from the book's own day, which keeps states such as late or expiring
 * true whenever the seeding runs. Amounts are written by hand to agree with each other: a change
 * to a price, a down payment or an instalment has to be carried into the remaining amounts too.
 */
#include "standin/books/real_estate_book.h"

#include "standin/books/book_helpers.h"

#include <QByteArrayView>
#include <QJsonArray>

#include <algorithm>
#include <optional>

namespace zantiro::standin {

// The demo's sales of the project under way: reservations, contracts and their instalments, over
// the units and prospects made before.
void RealEstateBook::seedSales(
    const QString& tenant, const QHash<QString, qint64>& units, const QList<qint64>& prospects)
{
    // Offsets from this one day keep dates and statuses in step: the instalment marked LATE below
    // stays twenty days overdue whatever the day of the run.
    const QDate t = m_today;
    // Units are named by their label here and looked up in the hash the caller passes. A label
    // missing from it gives id 0, so the labels used below must match those the units were made
    // with.
    const auto setUnit = [&](const char* number, const QJsonObject& members) {
        merge(tenant, Kind::unit, units.value(QString::fromLatin1(number)), members);
    };

    // Reservations: one expiring in two days, one on a cheque deposit, one confirmed (the signed
    // sale), one cancelled.
    const auto reservation = [&](const char* unit, int prospect, qint64 clientId, const char* client,
                                 const char* status, QJsonObject extra) {
        // The prospect index is a position in the list, not an id. The calls below reach index 6,
        // so the list needs at least seven entries, and each prospect used must already be stored
        // because its full name is read from its record.
        QJsonObject record {
            { key("unitId"), units.value(QString::fromLatin1(unit)) },
            { key("unitLabel"), QString::fromLatin1(unit) },
            { key("unitType"), QStringLiteral("APARTMENT") },
            { key("projectId"), kJasmins },
            { key("projectName"), QStringLiteral("Résidence Les Jasmins") },
            { key("prospectId"), prospects.at(prospect) },
            { key("prospectName"),
                find(tenant, Kind::prospect, prospects.at(prospect))->value(key("fullName")) },
            { key("clientId"), clientId },
            { key("clientName"), QString::fromUtf8(client) },
            { key("status"), QString::fromLatin1(status) },
        };
        // The extra members are laid over the defaults, so they can replace a default as well as
        // add to it. A JSON null removes the member instead of storing null: the A-32 reservation
        // below loses projectId and projectName this way.
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            if (it.value().isNull())
                record.remove(it.key()); // a member the record goes without
            else
                record.insert(it.key(), it.value());
        }
        // The id is assigned by the creation, so it has to be read from the record that comes
        // back. The units are linked to it further down.
        return create(tenant, Kind::reservation, record).value(key("id")).toInteger();
    };
    // The id is kept because unit A-11 is pointed at this reservation later; the same goes for the
    // cheque reservation on B-12.
    const qint64 expiring = reservation("A-11", 2, 3, "Karim Jaziri", "ACTIVE",
        { { key("depositAmount"), 5'000 }, { key("depositPaymentMode"), QStringLiteral("CASH") },
            { key("reservationDate"), day(t.addDays(-12)) }, { key("expirationDate"), day(t.addDays(2)) } });
    const qint64 cheque = reservation("B-12", 3, 4, "Leila Mansouri", "ACTIVE",
        { { key("depositAmount"), 10'000 }, { key("depositPaymentMode"), QStringLiteral("CHECK") },
            { key("depositReference"), QStringLiteral("CHQ-458721") },
            { key("depositBank"), QStringLiteral("BIAT") }, { key("depositDueDate"), day(t.addDays(5)) },
            { key("reservationDate"), day(t.addDays(-3)) }, { key("expirationDate"), day(t.addDays(27)) } });
    // This reservation expires four months back, the very day the contract CV-2025-002 on the same
    // unit and client is signed below. Move one date and the other has to follow.
    reservation("A-21", 4, 5, "Youssef Gharbi", "CONFIRMED",
        { { key("depositAmount"), 15'000 }, { key("depositPaymentMode"), QStringLiteral("BANK_TRANSFER") },
            { key("reservationDate"), day(t.addMonths(-5)) },
            { key("expirationDate"), day(t.addMonths(-4)) } });
    reservation("B-13", 6, 7, "Hichem Bouazizi", "CANCELED",
        { { key("depositAmount"), 3'000 }, { key("depositPaymentMode"), QStringLiteral("CASH") },
            { key("reservationDate"), day(t.addMonths(-2)) }, { key("expirationDate"), day(t.addMonths(-1)) },
            { key("notes"), QStringLiteral("Le client a renoncé.") } });
    // Confirmed reservations still waiting for their contract: one on a cheque deposit whose
    // client the client search finds by its label, one whose label finds no client, one without
    // client on a deposit mode no contract knows. And an apartment not priced yet.
    const auto waiting = [&](const char* unit, std::optional<qint64> clientId, const char* client,
                             double deposit, const char* mode) {
        // Unlike the reservations above, these carry no prospect members at all, so a reader of
        // reservations cannot count on prospectId being there.
        QJsonObject record {
            { key("unitId"), units.value(QString::fromLatin1(unit)) },
            { key("unitLabel"), QString::fromLatin1(unit) },
            { key("unitType"), QStringLiteral("APARTMENT") },
            { key("projectId"), kJasmins },
            { key("projectName"), QStringLiteral("Résidence Les Jasmins") },
            { key("clientName"), QString::fromUtf8(client) },
            { key("depositAmount"), deposit },
            { key("depositPaymentMode"), QString::fromLatin1(mode) },
            { key("status"), QStringLiteral("CONFIRMED") },
            { key("reservationDate"), day(t.addDays(-20)) },
            { key("expirationDate"), day(t.addDays(10)) },
        };
        // Without a client id the record has neither clientId nor clientLabel, and just clientName
        // tells who it is for. The label repeats the name given, whatever client the id belongs
        // to.
        if (clientId) {
            record.insert(key("clientId"), *clientId);
            record.insert(key("clientLabel"), QString::fromUtf8(client));
        }
        create(tenant, Kind::reservation, record);
        // The reservation helper above leaves the unit alone, so the status is set here. Without
        // this step the unit would keep the status it was made with while a confirmed reservation
        // holds it.
        setUnit(unit, { { key("status"), QStringLiteral("RESERVED") } });
    };
    waiting("A-23", 3, "Sami Trabelsi", 25'000, "CHECK");
    waiting("A-24", 24, "Indivision Kefi", 20'000, "TRAITE");
    waiting("B-23", std::nullopt, "Visiteur du salon", 8'000, "VIREMENT_SEPA");
    // The price member is left out rather than set to 0, which is what makes the unit unpriced. It
    // is also absent from the units hash, so the label lookups in this method cannot reach it.
    create(tenant, Kind::unit,
        QJsonObject { { key("projectId"), kJasmins }, { key("unitType"), QStringLiteral("APARTMENT") },
            { key("block"), QStringLiteral("B") }, { key("floor"), 2 },
            { key("unitNumber"), QStringLiteral("B-25") }, { key("surfaceArea"), 80 },
            { key("totalSurfaceArea"), 92 }, { key("roomCount"), 2 },
            { key("orientation"), QStringLiteral("EST") }, { key("status"), QStringLiteral("AVAILABLE") } });
    // The prospect sheet's cases on Leila Mansouri: a confirmed sale and an expired one under one
    // client label, one without project, one cancelled.
    const QString leila = QStringLiteral("Leila Mansouri — CIN 08412377");
    // The label must be the same text in this reservation and the expired one, since they are
    // meant to fall under one client label; hence the shared constant.
    reservation("A-22", 3, 4, "Leila Mansouri", "CONFIRMED",
        { { key("depositAmount"), 12'500 }, { key("depositPaymentMode"), QStringLiteral("BANK_TRANSFER") },
            { key("clientLabel"), leila }, { key("reservationDate"), day(t.addDays(-20)) },
            { key("expirationDate"), day(t.addDays(10)) } });
    // The nulls take out the project members that the helper fills in by default.
    reservation("A-32", 3, 4, "Leila Mansouri", "EXPIRED",
        { { key("depositAmount"), 2'000 }, { key("depositPaymentMode"), QStringLiteral("CASH") },
            { key("clientLabel"), leila }, { key("projectId"), QJsonValue::Null },
            { key("projectName"), QJsonValue::Null }, { key("reservationDate"), day(t.addMonths(-3)) },
            { key("expirationDate"), day(t.addMonths(-2)) } });
    // No deposit mode and no client label are given, so this record lacks both members. Its note
    // names A-22, the unit of the confirmed reservation above.
    reservation("B-22", 3, 4, "Leila Mansouri", "CANCELED",
        { { key("depositAmount"), 8'000 }, { key("reservationDate"), day(t.addMonths(-4)) },
            { key("expirationDate"), day(t.addMonths(-3)) },
            { key("notes"), QStringLiteral("Échange contre l'appartement A-22.") } });
    // Leila's requirement and activities; on Sana (her requirement above, her follow-up past) a
    // history move the server wrote without its date, so that section fails alone.
    merge(tenant, Kind::prospect, prospects.at(3),
        { { key("requirement"),
              QJsonObject { { key("preferredProjectId"), kJasmins },
                  { key("preferredProjectName"), QStringLiteral("Résidence Les Jasmins") },
                  { key("preferredUnitType"), QStringLiteral("APARTMENT") }, { key("budgetMin"), 250'000 },
                  { key("budgetMax"), 1'234'567.6 }, { key("surfaceMin"), 80.5 }, { key("roomsMax"), 4 },
                  { key("floorMin"), 0 }, { key("floorMax"), 3 },
                  { key("financingMode"), QStringLiteral("BANK_LOAN") }, { key("wantsParking"), true } } },
            { key("activities"), [&] {
                 // The list is built in a lambda called on the spot, so that it can sit inside the
                 // member list of the merge.
                 QJsonArray list;
                 const char* const subjects[] = { "Appel de suivi", "Visite de l'appartement A-22",
                     "Envoi de l'offre", "Premier contact" };
                 // Types and subjects are paired by position, and the loop bound of 4 is written
                 // out: a new activity needs an entry in both arrays and a higher bound.
                 const char* const types[] = { "CALL", "VISIT", "EMAIL", "CALL" };
                 // Index 0 is the planned activity, set for tomorrow at 10:00. The others are
                 // completed and lie 7, 14 and 21 days back at 09:07, so the list runs from the
                 // latest moment to the earliest.
                 for (int i = 0; i < 4; ++i) {
                     QJsonObject a { { key("id"), 3000 + i }, { key("prospectId"), prospects.at(3) },
                         { key("type"), QString::fromLatin1(types[i]) },
                         { key("subject"), QString::fromUtf8(subjects[i]) },
                         { key("status"), i == 0 ? QStringLiteral("PLANNED") : QStringLiteral("COMPLETED") },
                         { key("createdBy"), QStringLiteral("Ines Karoui") } };
                     // A planned activity has scheduledAt and a completed one occurredAt, not
                     // both; the test must stay in line with the status chosen above.
                     if (i == 0)
                         a.insert(key("scheduledAt"),
                             t.addDays(1).startOfDay().addSecs(10 * 3600).toString(Qt::ISODate));
                     else
                         a.insert(key("occurredAt"),
                             t.addDays(-7 * i).startOfDay().addSecs(9 * 3600 + 7 * 60).toString(Qt::ISODate));
                     list.append(a);
                 }
                 return list;
             }() } });
    // The single move starts from NEW, the same value as firstStatus, so the history joins up even
    // though the move has no date.
    merge(tenant, Kind::prospect, prospects.at(1),
        { { key("firstStatus"), QStringLiteral("NEW") },
            { key("statusMoves"),
                QJsonArray {
                    QJsonObject { { key("id"), 9001 }, { key("previousStatus"), QStringLiteral("NEW") },
                        { key("newStatus"), QStringLiteral("CONTACTED") },
                        { key("changedBy"), QStringLiteral("Ines Karoui") } } } } });
    // The link from unit to reservation can be made no earlier than this, as it needs the id the
    // reservation received.
    merge(tenant, Kind::unit, units.value(QStringLiteral("A-11")),
        { { key("activeReservationId"), expiring } });
    merge(
        tenant, Kind::unit, units.value(QStringLiteral("B-12")), { { key("activeReservationId"), cheque } });

    // Contracts: a draft, a signed sale with paid, late, partial and planned instalments, a
    // completed one, a leasing sale with its file, a cancelled one and a draft the server has not
    // numbered yet.
    const auto contract
        = [&](const char* number, const char* unit, qint64 clientId, const char* client, const char* status,
              double price, double downPayment, const QDate& date, const char* mode = "MIXED") {
              // The remaining amount starts as price less down payment, for example 252 000 - 52
              // 000 = 200 000, and takes no account of instalments. Contracts with paid
              // instalments get it corrected by a merge at the end. The sole unit carries the
              // whole price as its agreed price.
              QJsonObject record {
                  { key("contractDate"), day(date) },
                  { key("clientId"), clientId },
                  { key("clientName"), QString::fromUtf8(client) },
                  { key("projectId"), kJasmins },
                  { key("projectName"), QStringLiteral("Résidence Les Jasmins") },
                  { key("discountAmount"), 0 },
                  { key("totalAmount"), price },
                  { key("downPayment"), downPayment },
                  { key("remainingAmount"), price - downPayment },
                  { key("paymentMode"), QString::fromLatin1(mode) },
                  { key("paymentFrequency"), QStringLiteral("QUARTERLY") },
                  { key("status"), QString::fromLatin1(status) },
                  { key("currency"), QStringLiteral("TND") },
                  { key("salesAgent"), QStringLiteral("Ines Karoui") },
                  { key("units"),
                      QJsonArray { QJsonObject { { key("unitId"), units.value(QString::fromLatin1(unit)) },
                          { key("agreedPrice"), price } } } },
              };
              // A null number leaves the member out altogether, which is how a contract not
              // numbered yet is represented.
              if (number)
                  record.insert(key("contractNumber"), QString::fromLatin1(number));
              // The view compares the text; comparing the two char pointers directly would compare
              // addresses. Each status other than DRAFT gets a signature date equal to the
              // contract date, the cancelled contract included.
              if (QByteArrayView(status) != "DRAFT")
                  record.insert(key("signedDate"), day(date));
              return create(tenant, Kind::contract, record).value(key("id")).toInteger();
          };
    contract("CV-2025-003", "A-12", 8, "Rim Hammami", "DRAFT", 300'000, 60'000, t.addDays(-1));
    // After the down payment 200 000 is left, which the five instalments of 40 000 below split
    // exactly.
    const qint64 signedSale
        = contract("CV-2025-002", "A-21", 5, "Youssef Gharbi", "SIGNED", 252'000, 52'000, t.addMonths(-4));
    // Here too 200 000 is left, 276 000 - 76 000, and the loop at the end pays it in four
    // instalments of 50 000.
    const qint64 completed = contract(
        "CV-2024-001", "A-22", 6, "Amira Chaabane", "COMPLETED", 276'000, 76'000, t.addMonths(-10));
    merge(
        tenant, Kind::unit, units.value(QStringLiteral("A-21")), { { key("activeContractId"), signedSale } });
    // The price less the down payment, 250 000 - 25 000, is the 225 000 given as the financed
    // amount of the leasing file. The file stores this contract's id, so the contract has to come
    // first.
    const qint64 leasingSale = contract(
        "CV-2025-004", "B-11", 9, "Sami Trabelsi", "DRAFT", 250'000, 25'000, t.addDays(-6), "LEASING");
    create(tenant, Kind::leasing,
        QJsonObject { { key("contractId"), leasingSale },
            { key("leasingCompany"), QStringLiteral("Tunisie Leasing") },
            { key("fileNumber"), QStringLiteral("TL-2025-0412") }, { key("financedAmount"), 225'000 },
            { key("durationMonths"), 84 }, { key("monthlyPayment"), 3'450.5 }, { key("annualRate"), 9.25 },
            { key("startDate"), day(t.addDays(24)) }, { key("status"), QStringLiteral("ACTIVE") } });
    contract("CV-2024-007", "B-14", 7, "Hichem Bouazizi", "CANCELED", 220'000, 20'000, t.addMonths(-3));
    contract(nullptr, "A-13", 10, "Nour Ben Salah", "DRAFT", 280'000, 30'000, t, "CHECK");
    // Two signed sales of one unit (a resale signed over the first): the handover sums up the later.
    contract("CV-2025-005", "B-13", 6, "Hichem Bouazizi", "SIGNED", 240'000, 40'000, t.addDays(-20));
    // This sale is signed but has no number, so a missing number does not imply a draft. It is
    // dated two days ago against twenty for the first sale, and its id is the one the unit keeps.
    const qint64 resale
        = contract(nullptr, "B-13", 6, "Hichem Bouazizi", "SIGNED", 245'000, 95'000, t.addDays(-2));
    merge(tenant, Kind::unit, units.value(QStringLiteral("B-13")), { { key("activeContractId"), resale } });

    const auto instalment = [&](qint64 contractId, int number, const QDate& due, double amount, double paid,
                                const char* status, const char* mode = "CHECK") {
        // The status is taken from the caller and not worked out from the amounts or the due date,
        // so the three must be chosen to agree. The late flag does follow from the status.
        QJsonObject record {
            { key("contractId"), contractId },
            { key("projectId"), kJasmins },
            { key("installmentNumber"), number },
            { key("dueDate"), day(due) },
            { key("plannedAmount"), amount },
            { key("plannedMode"), QString::fromLatin1(mode) },
            { key("paidAmount"), paid },
            { key("remainingAmount"), amount - paid },
            { key("status"), QString::fromLatin1(status) },
            { key("late"), QByteArrayView(status) == "LATE" },
        };
        // An instalment with nothing paid gets no payment members. The payment date is the due
        // date or today, whichever is earlier: the partial one due tomorrow counts as paid today,
        // never in the future.
        if (paid > 0) {
            record.insert(key("paidDate"), day(std::min(due, t)));
            record.insert(key("paymentReference"), QStringLiteral("CHQ-%1%2").arg(contractId).arg(number));
            record.insert(key("paymentBank"), QStringLiteral("Attijari Bank"));
        }
        create(tenant, Kind::instalment, record);
    };
    // The signed sale: 200 000 in five quarters from its signature, 55 000 of it paid.
    instalment(signedSale, 1, t.addMonths(-3), 40'000, 40'000, "PAID");
    // A different planned mode from the others, with nothing paid, so it has an overdue amount of
    // 40 000 and no payment reference.
    instalment(signedSale, 2, t.addDays(-20), 40'000, 0, "LATE", "TRAITE");
    instalment(signedSale, 3, t.addDays(1), 40'000, 15'000, "PARTIAL");
    instalment(signedSale, 4, t.addMonths(3), 40'000, 0, "PLANNED");
    instalment(signedSale, 5, t.addMonths(6), 40'000, 0, "PLANNED");
    // The paid parts are 40 000 and 15 000, so 200 000 - 55 000 = 145 000 replaces the amount
    // written when the contract was created.
    merge(tenant, Kind::contract, signedSale, { { key("remainingAmount"), 145'000 } });
    // The due dates fall 8, 6, 4 and 2 months back, starting two months after the contract date,
    // so each instalment is already past due and paid.
    for (int n = 1; n <= 4; ++n)
        instalment(completed, n, t.addMonths(-10 + 2 * n), 50'000, 50'000, "PAID");
    merge(tenant, Kind::contract, completed, { { key("remainingAmount"), 0 } });
}

} // namespace zantiro::standin
