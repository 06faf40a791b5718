#include "standin/books/real_estate_book.h"

#include "standin/books/book_helpers.h"
#include "standin/demo_data.h"

#include <QJsonArray>

#include <algorithm>

namespace zantiro::standin {

namespace {

struct Line {
    const char* category;
    const char* label;
    double planned;
    double actual;
    double committed;
    const char* lifecycle;
    int parent; // index in the table + 1, 0 for none
};

// Six categories, every lifecycle; "Gros œuvre" has sub-lines planned at 85 % of it, one of them
// spent past its budget.
const Line kJasminsLines[] = {
    { "LAND", "Acquisition du terrain", 1'200'000, 1'200'000, 1'200'000, "LOCKED", 0 },
    { "CONSTRUCTION", "Gros œuvre", 2'000'000, 1'550'000, 1'800'000, "ACTIVE", 0 },
    { "CONSTRUCTION", "Fondations", 600'000, 600'000, 600'000, "LOCKED", 2 },
    { "CONSTRUCTION", "Structure béton", 900'000, 950'000, 950'000, "ACTIVE", 2 },
    { "CONSTRUCTION", "Maçonnerie", 200'000, 0, 50'000, "DRAFT", 2 },
    { "PROFESSIONAL_FEES", "Honoraires de l'architecte", 180'000, 120'000, 180'000, "ACTIVE", 0 },
    { "MARKETING", "Campagne de lancement", 60'000, 15'000, 20'000, "DRAFT", 0 },
    { "FINANCIAL", "Intérêts intercalaires", 90'000, 40'000, 40'000, "ARCHIVED", 0 },
    { "ADMINISTRATIVE", "Permis et frais de notaire", 45'000, 47'500, 47'500, "ACTIVE", 0 },
    { "OTHER", "Poste partagé", 25'000, 0, 0, "ACTIVE", 0 },
};

struct Phase {
    const char* label;
    const char* status;
    int startMonths; // from today
    int endDays; // from today
};

// The works under way ended ten days ago: the late phase.
const Phase kJasminsPhases[] = {
    { "Études et permis", "DONE", -13, -300 },
    { "Terrassement", "DONE", -9, -200 },
    { "Gros œuvre", "IN_PROGRESS", -6, -10 },
    { "Second œuvre", "TODO", 1, 150 },
    { "Finitions", "TODO", 5, 280 },
    { "Remise des clés", "TODO", 10, 420 },
};

const char* const kProspectNames[] = { "Mehdi Trabelsi", "Sana Ben Salah", "Karim Jaziri", "Leila Mansouri",
    "Youssef Gharbi", "Amira Chaabane", "Hichem Bouazizi", "Rim Hammami" };
const char* const kProspectStatuses[]
    = { "NEW", "CONTACTED", "VISIT_SCHEDULED", "NEGOTIATION", "WON", "WON", "LOST", "NEW" };
const char* const kProspectSources[] = { "SITE_WEB", "FACEBOOK", "BOUCHE_A_OREILLE", "SALON", "APPEL_ENTRANT",
    "SITE_WEB", "PANNEAU_CHANTIER", "FACEBOOK" };

} // namespace

RealEstateBook::RealEstateBook(QDate today)
    : m_today(today)
{
    seedDemo();
}

QList<QJsonObject> RealEstateBook::all(const QString& tenant, Kind kind) const
{
    return m_companies.value(tenant).value(int(kind)).items;
}

QList<QJsonObject> RealEstateBook::where(
    const QString& tenant, Kind kind, const QString& member, qint64 id) const
{
    QList<QJsonObject> found;
    for (const QJsonObject& record : all(tenant, kind))
        if (record.value(member).toInteger(-1) == id)
            found.append(record);
    return found;
}

std::optional<QJsonObject> RealEstateBook::find(const QString& tenant, Kind kind, qint64 id) const
{
    for (const QJsonObject& record : all(tenant, kind))
        if (record.value(key("id")).toInteger() == id)
            return record;
    return std::nullopt;
}

QJsonObject RealEstateBook::create(const QString& tenant, Kind kind, QJsonObject record)
{
    Records& records = m_companies[tenant][int(kind)];
    record.insert(key("id"), ++records.lastId);
    records.items.append(record);
    return record;
}

std::optional<QJsonObject> RealEstateBook::replace(
    const QString& tenant, Kind kind, qint64 id, QJsonObject record)
{
    for (QJsonObject& stored : m_companies[tenant][int(kind)].items) {
        if (stored.value(key("id")).toInteger() != id)
            continue;
        record.insert(key("id"), id);
        stored = record;
        return stored;
    }
    return std::nullopt;
}

std::optional<QJsonObject> RealEstateBook::merge(
    const QString& tenant, Kind kind, qint64 id, const QJsonObject& members)
{
    for (QJsonObject& stored : m_companies[tenant][int(kind)].items) {
        if (stored.value(key("id")).toInteger() != id)
            continue;
        for (auto it = members.begin(); it != members.end(); ++it)
            stored.insert(it.key(), it.value());
        return stored;
    }
    return std::nullopt;
}

bool RealEstateBook::remove(const QString& tenant, Kind kind, qint64 id)
{
    QList<QJsonObject>& items = m_companies[tenant][int(kind)].items;
    return items.removeIf([&](const QJsonObject& record) {
        return record.value(key("id")).toInteger() == id;
    }) > 0;
}

void RealEstateBook::removeWhere(
    const QString& tenant, Kind kind, const std::function<bool(const QJsonObject&)>& test)
{
    m_companies[tenant][int(kind)].items.removeIf(test);
}

void RealEstateBook::seedDemo()
{
    const QString tenant = demo::companyCode.toString();
    const QDate t = m_today;

    // Projects; a project's type is stored as the label the client offers.
    create(tenant, Kind::project,
        QJsonObject {
            { key("name"), QStringLiteral("Résidence Les Jasmins") },
            { key("internalReference"), QStringLiteral("PRJ-2024-001") },
            { key("status"), QStringLiteral("IN_PROGRESS") },
            { key("projectType"), QStringLiteral("Résidentiel") },
            { key("address"), QStringLiteral("Rue des Jasmins, Les Berges du Lac 2") },
            { key("city"), QStringLiteral("Tunis") },
            { key("delegation"), QStringLiteral("La Marsa") },
            { key("latitude"), 36.8431 },
            { key("longitude"), 10.2726 },
            { key("startDate"), day(t.addMonths(-13)) },
            { key("plannedEndDate"), day(t.addMonths(14)) },
            { key("estimatedBudget"), 4'200'000 },
            { key("constructionProgressPercent"), 40 },
            { key("currency"), QStringLiteral("TND") },
            { key("vatRate"), 19 },
            { key("manager"), QStringLiteral("Nabil Ferchichi") },
            { key("commercialAgent"), QStringLiteral("Ines Karoui") },
            { key("ownerName"), QStringLiteral("Boutique Démo Promotion") },
            { key("architect"), QStringLiteral("Atelier Medina") },
            { key("studyOffice"), QStringLiteral("BET Structures Sud") },
            { key("generalContractor"), QStringLiteral("Entreprise Bâtir Plus") },
            { key("currentPhase"), QStringLiteral("GROS_OEUVRE") },
            { key("blockCount"), 2 },
            { key("maxFloors"), 3 },
            { key("plannedUnitsCount"), 24 },
            { key("landArea"), 3'200 },
            { key("buildableArea"), 2'600 },
            { key("description"),
                QStringLiteral("Deux blocs de standing autour d'un jardin, commerces au rez-de-chaussée.") },
        });
    create(tenant, Kind::project,
        QJsonObject {
            { key("name"), QStringLiteral("Villa Carthage") },
            { key("internalReference"), QStringLiteral("PRJ-2025-002") },
            { key("status"), QStringLiteral("PLANNED") },
            { key("projectType"), QStringLiteral("Villas") },
            { key("address"), QStringLiteral("Avenue Hannibal, Carthage") },
            { key("city"), QStringLiteral("Tunis") },
            { key("startDate"), day(t.addMonths(3)) },
            { key("plannedEndDate"), day(t.addMonths(21)) },
            { key("estimatedBudget"), 1'100'000 },
            { key("constructionProgressPercent"), 0 },
            { key("currency"), QStringLiteral("TND") },
        });
    create(tenant, Kind::project,
        QJsonObject {
            { key("name"), QStringLiteral("Les Oliviers de Sousse") },
            { key("internalReference"), QStringLiteral("PRJ-2021-007") },
            { key("status"), QStringLiteral("CLOSED") },
            { key("projectType"), QStringLiteral("Résidentiel") },
            { key("address"), QStringLiteral("Route de la Corniche, Sousse") },
            { key("city"), QStringLiteral("Sousse") },
            { key("startDate"), day(t.addYears(-5)) },
            { key("plannedEndDate"), day(t.addYears(-2)) },
            { key("estimatedBudget"), 2'500'000 },
            { key("constructionProgressPercent"), 100 },
            { key("currency"), QStringLiteral("TND") },
        });

    // Budget lines.
    QList<qint64> lineIds;
    for (const Line& line : kJasminsLines) {
        QJsonObject record {
            { key("projectId"), kJasmins },
            { key("category"), QString::fromLatin1(line.category) },
            { key("label"), QString::fromUtf8(line.label) },
            { key("plannedAmount"), line.planned },
            { key("actualAmount"), line.actual },
            { key("committedAmount"), line.committed },
            { key("lifecycleStatus"), QString::fromLatin1(line.lifecycle) },
            { key("responsible"), QStringLiteral("Nabil Ferchichi") },
            { key("startDate"), day(t.addMonths(-12)) },
        };
        if (line.parent > 0)
            record.insert(key("parentLineId"), lineIds.at(line.parent - 1));
        lineIds.append(create(tenant, Kind::budgetLine, record).value(key("id")).toInteger());
    }

    // Phases.
    int position = 0;
    for (const Phase& phase : kJasminsPhases)
        create(tenant, Kind::phase,
            QJsonObject {
                { key("projectId"), kJasmins },
                { key("label"), QString::fromUtf8(phase.label) },
                { key("status"), QString::fromLatin1(phase.status) },
                { key("responsible"), QStringLiteral("Nabil Ferchichi") },
                { key("startDate"), day(t.addMonths(phase.startMonths)) },
                { key("endDate"), day(t.addDays(phase.endDays)) },
                { key("position"), position++ },
            });

    // Units: blocks A and B, floors 0 to 2, four a floor. The ground floors hold the shops, the
    // parkings and the cellars; the floor plan places all but the second floor of block B and
    // the parkings and cellars.
    QHash<QString, qint64> units;
    for (const char block : { 'A', 'B' }) {
        for (int floor = 0; floor <= 2; ++floor) {
            for (int n = 1; n <= 4; ++n) {
                const QString number = QStringLiteral("%1-%2%3").arg(QLatin1Char(block)).arg(floor).arg(n);
                QString type = QStringLiteral("APARTMENT");
                if (floor == 0 && block == 'A' && n <= 2)
                    type = QStringLiteral("COMMERCIAL_LOCAL");
                else if (floor == 0 && block == 'B')
                    type = n <= 2 ? QStringLiteral("PARKING") : QStringLiteral("CELLAR");
                const bool small = type == u"PARKING" || type == u"CELLAR";
                const double surface
                    = small ? (type == u"PARKING" ? 12.5 : 8) : (type == u"APARTMENT" ? 95 + 10 * n : 120);
                QJsonObject unit {
                    { key("projectId"), kJasmins },
                    { key("unitType"), type },
                    { key("block"), QString(QLatin1Char(block)) },
                    { key("floor"), floor },
                    { key("unitNumber"), number },
                    { key("surfaceArea"), surface },
                    { key("totalSurfaceArea"), small ? surface : surface + 12 },
                    { key("salePrice"), small ? (type == u"PARKING" ? 25'000 : 15'000) : surface * 2'400 },
                    { key("orientation"), n % 2 ? QStringLiteral("SUD") : QStringLiteral("NORD") },
                    { key("status"), QStringLiteral("AVAILABLE") },
                };
                if (type == u"APARTMENT")
                    unit.insert(key("roomCount"), 2 + n % 3);
                if (!small && !(block == 'B' && floor == 2)) {
                    unit.insert(key("positionX"), 5 + (n - 1) * 23.5);
                    unit.insert(key("positionY"), 10);
                    unit.insert(key("positionWidth"), 21);
                    unit.insert(key("positionHeight"), 35);
                }
                units.insert(number, create(tenant, Kind::unit, unit).value(key("id")).toInteger());
            }
        }
    }
    const auto setUnit = [&](const char* number, const QJsonObject& members) {
        merge(tenant, Kind::unit, units.value(QString::fromLatin1(number)), members);
    };
    setUnit("A-11", { { key("status"), QStringLiteral("RESERVED") } });
    setUnit("B-12", { { key("status"), QStringLiteral("RESERVED") } });
    setUnit("A-12", { { key("status"), QStringLiteral("RESERVED") } });
    setUnit("A-21", { { key("status"), QStringLiteral("SOLD") }, { key("saleDate"), day(t.addMonths(-4)) } });
    setUnit("A-22",
        { { key("status"), QStringLiteral("DELIVERED") }, { key("saleDate"), day(t.addMonths(-10)) },
            { key("deliveryDate"), day(t.addMonths(-1)) } });
    setUnit("B-14", { { key("status"), QStringLiteral("CANCELED") } });
    // Sold on a promise dated ahead: its keys can only be handed over today.
    setUnit("B-13", { { key("status"), QStringLiteral("SOLD") }, { key("saleDate"), day(t.addDays(20)) } });

    // Prospects.
    QList<qint64> prospects;
    for (int i = 0; i < 8; ++i) {
        const QString name = QString::fromUtf8(kProspectNames[i]);
        QString email = name.toLower();
        email.replace(QLatin1Char(' '), QLatin1Char('.'));
        const bool villa = i == 7;
        const qint64 project = villa ? kCarthage : kJasmins;
        const QString projectName
            = villa ? QStringLiteral("Villa Carthage") : QStringLiteral("Résidence Les Jasmins");
        QJsonObject prospect {
            { key("fullName"), name },
            { key("phone"),
                QStringLiteral("+216 2%1 %2%3%4 %5%6%7")
                    .arg(i)
                    .arg(i + 1)
                    .arg(4)
                    .arg(7 - i)
                    .arg(3)
                    .arg(i)
                    .arg(9) },
            { key("email"), QString(email + QStringLiteral("@exemple.tn")) },
            { key("source"), QString::fromLatin1(kProspectSources[i]) },
            { key("interestedProjectId"), project },
            { key("interestedProjectName"), projectName },
            { key("status"), QString::fromLatin1(kProspectStatuses[i]) },
            { key("assignedTo"), QStringLiteral("Ines Karoui") },
            { key("nextFollowUpDate"), day(t.addDays(i - 2)) },
            { key("createdAt"), t.addMonths(-6 + i / 2).startOfDay().toString(Qt::ISODate) },
            { key("active"), true },
        };
        prospects.append(create(tenant, Kind::prospect, prospect).value(key("id")).toInteger());
    }
    // The second prospect's file: a requirement with decimals the form shows rounded, and a call to
    // make tomorrow. The others have none.
    merge(tenant, Kind::prospect, prospects.at(1),
        { { key("requirement"),
              QJsonObject { { key("id"), prospects.at(1) * 10 }, { key("preferredProjectId"), kJasmins },
                  { key("preferredProjectName"), QStringLiteral("Résidence Les Jasmins") },
                  { key("preferredUnitType"), QStringLiteral("APARTMENT") }, { key("surfaceMin"), 72.5 },
                  { key("budgetMin"), 260'000 }, { key("budgetMax"), 350'000.75 }, { key("roomsMin"), 2 },
                  { key("financingMode"), QStringLiteral("BANK_LOAN") }, { key("wantsParking"), true },
                  { key("wantsCellar"), false } } },
            { key("requirementPreferredProjectName"), QStringLiteral("Résidence Les Jasmins") },
            { key("requirementPreferredUnitType"), QStringLiteral("APARTMENT") },
            { key("requirementBudgetMax"), 350'000.75 },
            { key("activities"),
                QJsonArray { QJsonObject { { key("id"), prospects.at(1) * 1000 + 1 },
                    { key("prospectId"), prospects.at(1) }, { key("type"), QStringLiteral("CALL") },
                    { key("subject"), QStringLiteral("Rappeler pour la visite") },
                    { key("scheduledAt"),
                        t.addDays(1).startOfDay().addSecs(10 * 3600).toString(Qt::ISODate) },
                    { key("status"), QStringLiteral("PLANNED") },
                    { key("createdBy"), QStringLiteral("Ines Karoui") },
                    { key("createdAt"), t.startOfDay().toString(Qt::ISODate) } } } } });
    // The pipeline's own cases: a status the client does not know, assignees differing by case
    // only, follow-ups at six and seven days and none, an archived one, one without project, and
    // requirement summaries.
    struct Extra {
        const char* name;
        const char* status;
        const char* assignee;
        const char* source; // null: none
        qint64 project; // 0: none
        int followUp; // days from today; 99: none
        bool active;
        const char* wantedType; // null: no requirement summary
        double budgetMax;
    };
    const Extra extras[] = {
        { "Nadia Khelifi", "ON_HOLD", "Vente Nord", "SALON", kJasmins, 6, true, "APARTMENT", 320'000 },
        { "Omar Sassi", "CONTACTED", "vente nord", "SITE_WEB", kCarthage, 7, true, "APARTMENT", 0 },
        { "Fatma Dridi", "NEGOTIATION", "Vente Sud", nullptr, kJasmins, 99, true, nullptr, 0 },
        { "Walid Mejri", "LOST", "Vente Nord", "FACEBOOK", kJasmins, -1, false, nullptr, 0 },
        { "Salma Ayari", "VISIT_SCHEDULED", "Vente Sud", "SALON", 0, 0, true, "PARKING", 25'000 },
        { "Anis Ferchichi", "NEW", "Vente Nord", "APPEL_ENTRANT", kJasmins, 99, true, nullptr, 0 },
    };
    for (const Extra& extra : extras) {
        const QString name = QString::fromUtf8(extra.name);
        QString email = name.toLower();
        email.replace(QLatin1Char(' '), QLatin1Char('.'));
        QJsonObject prospect {
            { key("fullName"), name },
            { key("phone"), QStringLiteral("+216 9%1 %2 %3").arg(prospects.size()).arg(123).arg(456) },
            { key("email"), QString(email + QStringLiteral("@exemple.tn")) },
            { key("status"), QString::fromLatin1(extra.status) },
            { key("assignedTo"), QString::fromUtf8(extra.assignee) },
            { key("createdAt"), t.addMonths(-2).startOfDay().toString(Qt::ISODate) },
            { key("active"), extra.active },
        };
        if (extra.source)
            prospect.insert(key("source"), QString::fromLatin1(extra.source));
        if (extra.project) {
            prospect.insert(key("interestedProjectId"), extra.project);
            prospect.insert(key("interestedProjectName"),
                extra.project == kCarthage ? QStringLiteral("Villa Carthage")
                                           : QStringLiteral("Résidence Les Jasmins"));
        }
        if (extra.followUp != 99)
            prospect.insert(key("nextFollowUpDate"), day(t.addDays(extra.followUp)));
        if (extra.wantedType) {
            prospect.insert(key("requirementPreferredUnitType"), QString::fromLatin1(extra.wantedType));
            prospect.insert(key("requirementPreferredProjectName"),
                extra.project == kCarthage ? QStringLiteral("Villa Carthage")
                                           : QStringLiteral("Résidence Les Jasmins"));
            if (extra.budgetMax > 0)
                prospect.insert(key("requirementBudgetMax"), extra.budgetMax);
        }
        prospects.append(create(tenant, Kind::prospect, prospect).value(key("id")).toInteger());
    }

    // Reservations: one expiring in two days, one on a cheque deposit, one confirmed (the signed
    // sale), one cancelled.
    const auto reservation = [&](const char* unit, int prospect, qint64 clientId, const char* client,
                                 const char* status, QJsonObject extra) {
        QJsonObject record {
            { key("unitId"), units.value(QString::fromLatin1(unit)) },
            { key("unitLabel"), QString::fromLatin1(unit) },
            { key("unitType"), QStringLiteral("APARTMENT") },
            { key("projectId"), kJasmins },
            { key("projectName"), QStringLiteral("Résidence Les Jasmins") },
            { key("prospectId"), prospects.at(prospect) },
            { key("prospectName"), QString::fromUtf8(kProspectNames[prospect]) },
            { key("clientId"), clientId },
            { key("clientName"), QString::fromUtf8(client) },
            { key("status"), QString::fromLatin1(status) },
        };
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            if (it.value().isNull())
                record.remove(it.key()); // a member the record goes without
            else
                record.insert(it.key(), it.value());
        }
        return create(tenant, Kind::reservation, record).value(key("id")).toInteger();
    };
    const qint64 expiring = reservation("A-11", 2, 3, "Karim Jaziri", "ACTIVE",
        { { key("depositAmount"), 5'000 }, { key("depositPaymentMode"), QStringLiteral("CASH") },
            { key("reservationDate"), day(t.addDays(-12)) }, { key("expirationDate"), day(t.addDays(2)) } });
    const qint64 cheque = reservation("B-12", 3, 4, "Leila Mansouri", "ACTIVE",
        { { key("depositAmount"), 10'000 }, { key("depositPaymentMode"), QStringLiteral("CHECK") },
            { key("depositReference"), QStringLiteral("CHQ-458721") },
            { key("depositBank"), QStringLiteral("BIAT") }, { key("depositDueDate"), day(t.addDays(5)) },
            { key("reservationDate"), day(t.addDays(-3)) }, { key("expirationDate"), day(t.addDays(27)) } });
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
        if (clientId) {
            record.insert(key("clientId"), *clientId);
            record.insert(key("clientLabel"), QString::fromUtf8(client));
        }
        create(tenant, Kind::reservation, record);
        setUnit(unit, { { key("status"), QStringLiteral("RESERVED") } });
    };
    waiting("A-23", 3, "Sami Trabelsi", 25'000, "CHECK");
    waiting("A-24", 24, "Indivision Kefi", 20'000, "TRAITE");
    waiting("B-23", std::nullopt, "Visiteur du salon", 8'000, "VIREMENT_SEPA");
    create(tenant, Kind::unit,
        QJsonObject { { key("projectId"), kJasmins }, { key("unitType"), QStringLiteral("APARTMENT") },
            { key("block"), QStringLiteral("B") }, { key("floor"), 2 },
            { key("unitNumber"), QStringLiteral("B-25") }, { key("surfaceArea"), 80 },
            { key("totalSurfaceArea"), 92 }, { key("roomCount"), 2 },
            { key("orientation"), QStringLiteral("EST") }, { key("status"), QStringLiteral("AVAILABLE") } });
    // The prospect sheet's cases on Leila Mansouri: a confirmed sale and an expired one under one
    // client label, one without project, one cancelled.
    const QString leila = QStringLiteral("Leila Mansouri — CIN 08412377");
    reservation("A-22", 3, 4, "Leila Mansouri", "CONFIRMED",
        { { key("depositAmount"), 12'500 }, { key("depositPaymentMode"), QStringLiteral("BANK_TRANSFER") },
            { key("clientLabel"), leila }, { key("reservationDate"), day(t.addDays(-20)) },
            { key("expirationDate"), day(t.addDays(10)) } });
    reservation("A-32", 3, 4, "Leila Mansouri", "EXPIRED",
        { { key("depositAmount"), 2'000 }, { key("depositPaymentMode"), QStringLiteral("CASH") },
            { key("clientLabel"), leila }, { key("projectId"), QJsonValue::Null },
            { key("projectName"), QJsonValue::Null }, { key("reservationDate"), day(t.addMonths(-3)) },
            { key("expirationDate"), day(t.addMonths(-2)) } });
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
                 QJsonArray list;
                 const char* const subjects[] = { "Appel de suivi", "Visite de l'appartement A-22",
                     "Envoi de l'offre", "Premier contact" };
                 const char* const types[] = { "CALL", "VISIT", "EMAIL", "CALL" };
                 for (int i = 0; i < 4; ++i) {
                     QJsonObject a { { key("id"), 3000 + i }, { key("prospectId"), prospects.at(3) },
                         { key("type"), QString::fromLatin1(types[i]) },
                         { key("subject"), QString::fromUtf8(subjects[i]) },
                         { key("status"), i == 0 ? QStringLiteral("PLANNED") : QStringLiteral("COMPLETED") },
                         { key("createdBy"), QStringLiteral("Ines Karoui") } };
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
    merge(tenant, Kind::prospect, prospects.at(1),
        { { key("firstStatus"), QStringLiteral("NEW") },
            { key("statusMoves"),
                QJsonArray {
                    QJsonObject { { key("id"), 9001 }, { key("previousStatus"), QStringLiteral("NEW") },
                        { key("newStatus"), QStringLiteral("CONTACTED") },
                        { key("changedBy"), QStringLiteral("Ines Karoui") } } } } });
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
              if (number)
                  record.insert(key("contractNumber"), QString::fromLatin1(number));
              if (QByteArrayView(status) != "DRAFT")
                  record.insert(key("signedDate"), day(date));
              return create(tenant, Kind::contract, record).value(key("id")).toInteger();
          };
    contract("CV-2025-003", "A-12", 8, "Rim Hammami", "DRAFT", 300'000, 60'000, t.addDays(-1));
    const qint64 signedSale
        = contract("CV-2025-002", "A-21", 5, "Youssef Gharbi", "SIGNED", 252'000, 52'000, t.addMonths(-4));
    const qint64 completed = contract(
        "CV-2024-001", "A-22", 6, "Amira Chaabane", "COMPLETED", 276'000, 76'000, t.addMonths(-10));
    merge(
        tenant, Kind::unit, units.value(QStringLiteral("A-21")), { { key("activeContractId"), signedSale } });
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
    const qint64 resale
        = contract(nullptr, "B-13", 6, "Hichem Bouazizi", "SIGNED", 245'000, 95'000, t.addDays(-2));
    merge(tenant, Kind::unit, units.value(QStringLiteral("B-13")), { { key("activeContractId"), resale } });

    const auto instalment = [&](qint64 contractId, int number, const QDate& due, double amount, double paid,
                                const char* status, const char* mode = "CHECK") {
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
        if (paid > 0) {
            record.insert(key("paidDate"), day(std::min(due, t)));
            record.insert(key("paymentReference"), QStringLiteral("CHQ-%1%2").arg(contractId).arg(number));
            record.insert(key("paymentBank"), QStringLiteral("Attijari Bank"));
        }
        create(tenant, Kind::instalment, record);
    };
    // The signed sale: 200 000 in five quarters from its signature, 55 000 of it paid.
    instalment(signedSale, 1, t.addMonths(-3), 40'000, 40'000, "PAID");
    instalment(signedSale, 2, t.addDays(-20), 40'000, 0, "LATE", "TRAITE");
    instalment(signedSale, 3, t.addDays(1), 40'000, 15'000, "PARTIAL");
    instalment(signedSale, 4, t.addMonths(3), 40'000, 0, "PLANNED");
    instalment(signedSale, 5, t.addMonths(6), 40'000, 0, "PLANNED");
    merge(tenant, Kind::contract, signedSale, { { key("remainingAmount"), 145'000 } });
    for (int n = 1; n <= 4; ++n)
        instalment(completed, n, t.addMonths(-10 + 2 * n), 50'000, 50'000, "PAID");
    merge(tenant, Kind::contract, completed, { { key("remainingAmount"), 0 } });

    // Service expenses, each coverage, and the payments that cover them.
    const auto expense
        = [&](const char* description, const char* type, qint64 supplierId, const char* supplier,
              double amount, double paid, const char* status, const char* coverage, int daysAgo) {
              return create(tenant, Kind::serviceExpense,
                  QJsonObject {
                      { key("projectId"), kJasmins },
                      { key("supplierId"), supplierId },
                      { key("supplierName"), QString::fromUtf8(supplier) },
                      { key("description"), QString::fromUtf8(description) },
                      { key("serviceType"), QString::fromLatin1(type) },
                      { key("amount"), amount },
                      { key("expenseDate"), day(t.addDays(-daysAgo)) },
                      { key("status"), QString::fromLatin1(status) },
                      { key("paidAmount"), paid },
                      { key("validatedPaidAmount"), paid },
                      { key("remainingAmount"), amount - paid },
                      { key("paymentStatus"), QString::fromLatin1(coverage) },
                      { key("version"), 0 },
                  })
                  .value(key("id"))
                  .toInteger();
          };
    const qint64 study = expense("Plans d'exécution", "ETUDE_ARCHITECTURE", 1, "Atelier Medina", 36'000,
        36'000, "REALISEE", "PAYE", 120);
    const qint64 crane = expense("Location de la grue, trois mois", "LOCATION_MATERIEL", 2,
        "Loca-Engins Tunisie", 27'000, 12'000, "REALISEE", "PARTIELLEMENT_PAYE", 45);
    expense("Contrôle des fondations", "CONTROLE_TECHNIQUE", 3, "Bureau Véritas Tunisie", 8'500, 0,
        "PLANIFIEE", "NON_PAYE", 5);
    expense("Étanchéité des terrasses", "TRAVAUX_SPECIALISES", 4, "Étanche Pro", 14'000, 0, "ANNULEE",
        "NON_PAYE", 30);
    // Edited elsewhere all along: the server refuses each status change of it as stale.
    expense("Prestation partagée", "AUTRE", 5, "Médina Textiles", 3'000, 0, "PLANIFIEE", "NON_PAYE", 3);
    const auto payment = [&](qint64 expenseId, const char* code, const char* status, double amount,
                             const char* type, int daysAgo) {
        create(tenant, Kind::expensePayment,
            QJsonObject {
                { key("serviceExpenseId"), expenseId },
                { key("supplierPaymentCode"), QString::fromLatin1(code) },
                { key("supplierPaymentStatus"), QString::fromLatin1(status) },
                { key("paymentDate"),
                    t.addDays(-daysAgo).startOfDay().addSecs(10 * 3600).toString(Qt::ISODate) },
                { key("paymentType"), QString::fromLatin1(type) },
                { key("allocatedAmount"), amount },
            });
    };
    payment(study, "RF-2025-0041", "VALIDATED", 20'000, "BANK_TRANSFER", 110);
    payment(study, "RF-2025-0057", "VALIDATED", 16'000, "CHECK", 80);
    payment(crane, "RF-2025-0102", "VALIDATED", 12'000, "CHECK", 30);
    payment(crane, "RF-2025-0115", "DRAFT", 5'000, "CASH", 2);

    // Materials sent from the warehouses to the site.
    const auto allocation = [&](qint64 warehouse, const char* name, int daysAgo, QJsonArray lines) {
        create(tenant, Kind::stockAllocation,
            QJsonObject {
                { key("projectId"), kJasmins },
                { key("sourceWarehouseId"), warehouse },
                { key("sourceWarehouseName"), QString::fromUtf8(name) },
                { key("allocationDate"), day(t.addDays(-daysAgo)) },
                { key("responsible"), QStringLiteral("Nabil Ferchichi") },
                { key("lines"), lines },
            });
    };
    const auto material = [&](qint64 product, const char* productName, const char* reference,
                              const char* unit, double quantity, double unitCost) {
        return QJsonObject {
            { key("productId"), product },
            { key("productName"), QString::fromUtf8(productName) },
            { key("productReference"), QString::fromLatin1(reference) },
            { key("productUnit"), QString::fromUtf8(unit) },
            { key("quantity"), quantity },
            { key("unitCostHt"), unitCost },
            { key("totalCostHt"), quantity * unitCost },
        };
    };
    allocation(1, "Dépôt central Tunis", 60,
        { material(101, "Ciment CPJ 45", "CIM-45", "sac", 400, 14.5),
            material(102, "Fer à béton Ø12", "FER-12", "barre", 250, 38) });
    allocation(
        3, "Entrepôt Ben Arous", 12, { material(103, "Brique 12 trous", "BRQ-12", "palette", 18, 420) });

    seedClosedProjectUnits(tenant);
}

// The closed project has no VAT rate: its units have no price including tax. Blocks "A", "B2",
// "B10" and none; floors -1, 0, 1, 3 and none; a unit sold without contract, some without price
// or surface, one photo the picture route has and one it has not.
void RealEstateBook::seedClosedProjectUnits(const QString& tenant)
{
    struct Seed {
        const char* number;
        const char* block; // null: none
        std::optional<int> floor;
        const char* type;
        std::optional<double> surface;
        std::optional<double> price;
        const char* status;
        std::optional<int> rooms;
        const char* photo;
    };
    const Seed seeds[] = {
        { "OL-01", "A", -1, "PARKING", 12, 18'000, "SOLD", {}, nullptr },
        { "OL-02", "A", 0, "COMMERCIAL_LOCAL", 140, 420'000, "DELIVERED", {},
            "/public/real-estate/unit-photos/ol-02.png" },
        { "OL-03", "A", 1, "APARTMENT", 98, 235'000, "SOLD", 3,
            "/public/real-estate/unit-photos/missing.png" },
        { "OL-04", "A", 3, "APARTMENT", 120, 310'000, "DELIVERED", 4, nullptr },
        { "OL-05", "B2", -1, "CELLAR", 7, 9'000, "AVAILABLE", {}, nullptr },
        { "OL-06", "B2", 0, "APARTMENT", 85, 198'000, "RESERVED", 2, nullptr },
        { "OL-07", "B2", 1, "APARTMENT", {}, 205'000, "AVAILABLE", 2, nullptr },
        { "OL-08", "B2", 3, "APARTMENT", 110, {}, "CANCELED", 3, nullptr },
        { "OL-09", "B10", 0, "COMMERCIAL_LOCAL", 90, 260'000, "AVAILABLE", {}, nullptr },
        { "OL-10", "B10", 1, "APARTMENT", 102, 240'000, "DELIVERED", 3, nullptr },
        { "OL-11", "B10", 3, "APARTMENT", 125, 330'000, "SOLD", 4, nullptr },
        { "OL-12", "B10", {}, "PARKING", 12, 15'000, "AVAILABLE", {}, nullptr },
        { "OL-13", nullptr, 0, "APARTMENT", 75, {}, "AVAILABLE", 1, nullptr },
        { "OL-14", nullptr, 1, "APARTMENT", {}, {}, "AVAILABLE", 2, nullptr },
        { "OL-15", nullptr, {}, "CELLAR", 6, 8'000, "CANCELED", {}, nullptr },
        { nullptr, nullptr, 3, "APARTMENT", 130, 350'000, "AVAILABLE", 4, nullptr },
    };
    const QDate t = m_today;
    for (const Seed& seed : seeds) {
        QJsonObject unit {
            { key("projectId"), kClosedProject },
            { key("unitType"), QString::fromLatin1(seed.type) },
            { key("status"), QString::fromLatin1(seed.status) },
            { key("orientation"), QStringLiteral("EST") },
        };
        if (seed.number)
            unit.insert(key("unitNumber"), QString::fromLatin1(seed.number));
        if (seed.block)
            unit.insert(key("block"), QString::fromLatin1(seed.block));
        if (seed.floor)
            unit.insert(key("floor"), *seed.floor);
        if (seed.surface) {
            unit.insert(key("surfaceArea"), *seed.surface);
            unit.insert(key("totalSurfaceArea"), *seed.surface + 8);
        }
        if (seed.price)
            unit.insert(key("salePrice"), *seed.price);
        if (seed.rooms)
            unit.insert(key("roomCount"), *seed.rooms);
        if (seed.photo)
            unit.insert(key("photoUrl"), QString::fromLatin1(seed.photo));
        const QString status = QString::fromLatin1(seed.status);
        if (status == u"SOLD" || status == u"DELIVERED")
            unit.insert(key("saleDate"), day(t.addYears(-2)));
        if (status == u"DELIVERED")
            unit.insert(key("deliveryDate"), day(t.addYears(-1)));
        create(tenant, Kind::unit, unit);
    }
}

} // namespace zantiro::standin
