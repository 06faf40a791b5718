/*
 * Fills the demo company's lists with fixed records whose dates count from m_today, so overdue,
 * current and future cases hold whatever day the book is made. Each step stores its records
 * through create(), which numbers them in call order, so the order of calls and of table rows
 * decides the ids. Projects come first because later records name them by the header's constants.
 * The unit and prospect steps return their ids for the sales step. Optional members are left out
 * of the JSON when a table row has no value for them.
 */
#include "standin/books/real_estate_book.h"

#include "standin/books/book_helpers.h"
#include "standin/demo_data.h"

#include <QJsonArray>

#include <optional>

namespace zantiro::standin {

namespace {

// One budget line of the project under way. Nothing here sums sub-lines into their parent, so a
// changed amount has to be carried to the other row by hand. Today the actual amounts of the three
// sub-lines, 600,000 + 950,000 + 0, match the 1,550,000 of "Gros œuvre".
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

// One phase of the works. Its start counts in months and its end in days, so compare them in one
// unit when changing a row: "Second œuvre" starts in one month, about day 30, and ends on day 150.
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

// The three prospect arrays are read with one index, so entry i of each belongs to the same
// prospect. seedProspects() loops to a fixed 8: the arrays and that bound have to change together.
const char* const kProspectNames[] = { "Mehdi Trabelsi", "Sana Ben Salah", "Karim Jaziri", "Leila Mansouri",
    "Youssef Gharbi", "Amira Chaabane", "Hichem Bouazizi", "Rim Hammami" };
const char* const kProspectStatuses[]
    = { "NEW", "CONTACTED", "VISIT_SCHEDULED", "NEGOTIATION", "WON", "WON", "LOST", "NEW" };
const char* const kProspectSources[] = { "SITE_WEB", "FACEBOOK", "BOUCHE_A_OREILLE", "SALON", "APPEL_ENTRANT",
    "SITE_WEB", "PANNEAU_CHANTIER", "FACEBOOK" };

} // namespace

// Runs once, from the constructor, on empty lists. The order matters twice: ids follow it, and
// seedSales() needs the ids that the unit and prospect steps return.
void RealEstateBook::seedDemo()
{
    // Only this company gets records. Any other starts with empty lists and numbers its own
    // records from 1.
    const QString tenant = demo::companyCode.toString();
    seedProjects(tenant);
    const QHash<QString, qint64> units = seedUnits(tenant);
    const QList<qint64> prospects = seedProspects(tenant);
    // Receives units by their number, such as "A-11", and prospects by their position in the list,
    // so neither step has to know the ids the other gave.
    seedSales(tenant, units, prospects);
    seedSiteCosts(tenant);
    // Comes after seedUnits(), so that the project under way holds unit ids 1 to 24 and the closed
    // project's units take later ones.
    seedClosedProjectUnits(tenant);
}

// The three projects, and the budget lines and phases of the one under way.
void RealEstateBook::seedProjects(const QString& tenant)
{
    // One base day for all the dates below. addMonths() keeps the day of the month where it exists
    // and otherwise takes the month's last day: 31 March less one month gives the end of February.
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
    // Created second, so it gets id 2, the value of kCarthage. Moving this call would make the
    // records that use the constant point to another project.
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
    // Created third, to match kClosedProject, under which seedClosedProjectUnits() files its
    // units. Its planned end, two years back, is also the sale date given to the sold and
    // delivered units there.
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
    // Rows are created in table order and lineIds grows with them, so the id of row n sits at
    // index n - 1 by the time a later row names it as parent.
    for (const Line& line : kJasminsLines) {
        // Labels hold accents and are read as UTF-8. Category and lifecycle are ASCII codes, for
        // which Latin-1 gives the same text; an accented string read that way would come out
        // garbled.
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
        // A parent has to stand above its sub-lines in the table, or at() would reach past the ids
        // known so far. "Fondations" has parent 2, so it takes lineIds.at(1), the id of "Gros
        // œuvre". A top-level line gets no "parentLineId" member at all.
        if (line.parent > 0)
            record.insert(key("parentLineId"), lineIds.at(line.parent - 1));
        // create() returns the record with its new id, the only place to learn it, since the local
        // record stays without one.
        lineIds.append(create(tenant, Kind::budgetLine, record).value(key("id")).toInteger());
    }

    // Phases.
    int position = 0;
    // Positions count from 0 in table order, so reordering the table reorders the phases. "Gros
    // œuvre" is late because it is still IN_PROGRESS with an end ten days back; a DONE phase with
    // a past end is simply finished.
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
}

// Creates the 24 units of the project under way as available, then changes seven of them, leaving
// 17 available. Returns the id of each unit by its number, so later steps can name a unit without
// relying on the creation order.
QHash<QString, qint64> RealEstateBook::seedUnits(const QString& tenant)
{
    const QDate t = m_today;
    // Units: blocks A and B, floors 0 to 2, four a floor. The ground floors hold the shops, the
    // parkings and the cellars; the floor plan places all but the second floor of block B and
    // the parkings and cellars.
    QHash<QString, qint64> units;
    // The nesting fixes the ids: twelve per block, four per floor. A-11 is the fifth unit created
    // and B-13 the nineteenth (12 + 4 + 3).
    for (const char block : { 'A', 'B' }) {
        for (int floor = 0; floor <= 2; ++floor) {
            for (int n = 1; n <= 4; ++n) {
                // Block, floor, then rank on the floor: "B-12" is the second unit on the first
                // floor of block B. One digit each for floor and rank keeps the number
                // unambiguous, which holds while both stay below 10.
                const QString number = QStringLiteral("%1-%2%3").arg(QLatin1Char(block)).arg(floor).arg(n);
                QString type = QStringLiteral("APARTMENT");
                // Only the ground floors differ from the default. A-01 and A-02 are shops while
                // A-03 and A-04 stay apartments; B-01 and B-02 are parkings, B-03 and B-04
                // cellars. That leaves 18 apartments.
                if (floor == 0 && block == 'A' && n <= 2)
                    type = QStringLiteral("COMMERCIAL_LOCAL");
                else if (floor == 0 && block == 'B')
                    type = n <= 2 ? QStringLiteral("PARKING") : QStringLiteral("CELLAR");
                // Parkings and cellars share three exceptions below: a fixed price, no extra total
                // surface and no place on the floor plan.
                const bool small = type == u"PARKING" || type == u"CELLAR";
                // Apartments grow with their rank, from 105 for n = 1 to 135 for n = 4, and shops
                // have 120.
                const double surface
                    = small ? (type == u"PARKING" ? 12.5 : 8) : (type == u"APARTMENT" ? 95 + 10 * n : 120);
                // Price and total surface follow from the surface, except for the small units.
                // A-11 has 105, so a total of 117 and a price of 105 × 2,400 = 252,000; a shop
                // costs 120 × 2,400 = 288,000.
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
                // Gives 3, 4, 2 and 3 rooms for ranks 1 to 4. Other types have no "roomCount"
                // member, which is not the same as a count of 0.
                if (type == u"APARTMENT")
                    unit.insert(key("roomCount"), 2 + n % 3);
                // The four places of a floor start at 5, 28.5, 52 and 75.5. With a width of 21
                // that leaves a gap of 2.5 between neighbours, and the last one ends at 96.5.
                // Units left out here have no position members, so they can be told from one
                // placed at 0.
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
    // Changes only the members given and keeps the rest of the unit. The number has to be one
    // built above: an unknown one reads as id 0, which no record has, so merge() would find
    // nothing and the call would pass without effect.
    const auto setUnit = [&](const char* number, const QJsonObject& members) {
        merge(tenant, Kind::unit, units.value(QString::fromLatin1(number)), members);
    };
    // Reserved units get a status only. Sold and delivered ones also need their dates, since every
    // unit was created without them.
    setUnit("A-11", { { key("status"), QStringLiteral("RESERVED") } });
    setUnit("B-12", { { key("status"), QStringLiteral("RESERVED") } });
    setUnit("A-12", { { key("status"), QStringLiteral("RESERVED") } });
    setUnit("A-21", { { key("status"), QStringLiteral("SOLD") }, { key("saleDate"), day(t.addMonths(-4)) } });
    // The sale comes nine months before the delivery, keeping the two dates in the order the
    // statuses imply.
    setUnit("A-22",
        { { key("status"), QStringLiteral("DELIVERED") }, { key("saleDate"), day(t.addMonths(-10)) },
            { key("deliveryDate"), day(t.addMonths(-1)) } });
    setUnit("B-14", { { key("status"), QStringLiteral("CANCELED") } });
    // Sold on a promise dated ahead: its keys can only be handed over today.
    setUnit("B-13", { { key("status"), QStringLiteral("SOLD") }, { key("saleDate"), day(t.addDays(20)) } });
    return units;
}

// Creates eight prospects from the parallel arrays, then six special cases, and returns the ids in
// that order. Callers pick prospects by position, so new ones belong at the end of the list.
QList<qint64> RealEstateBook::seedProspects(const QString& tenant)
{
    const QDate t = m_today;
    // Prospects.
    QList<qint64> prospects;
    // Several members are derived from i to spread the cases. Follow-ups run from two days ago (i
    // = 0) through today (i = 2) to five days ahead (i = 7). Creation dates use whole division, so
    // prospects share a month in pairs: six months ago for i = 0 and 1, three months ago for i = 6
    // and 7.
    for (int i = 0; i < 8; ++i) {
        const QString name = QString::fromUtf8(kProspectNames[i]);
        // The mailbox name is the full name in lower case with each space turned into a dot, so a
        // name of three words gives two dots. Accents would be kept, which is why the names in the
        // tables have none.
        QString email = name.toLower();
        email.replace(QLatin1Char(' '), QLatin1Char('.'));
        // Only the last prospect is interested in "Villa Carthage". The project's name is stored
        // beside its id, so the two have to be chosen by the same test.
        const bool villa = i == 7;
        const qint64 project = villa ? kCarthage : kJasmins;
        const QString projectName
            = villa ? QStringLiteral("Villa Carthage") : QStringLiteral("Résidence Les Jasmins");
        // Each placeholder of the phone takes one digit, which holds only for i from 0 to 7: 7 - i
        // would turn negative after that.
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
        // The ids are kept because the merge below, and the caller, find a prospect by its
        // position in this list.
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
        // One row per special case. Null, 0 and 99 mark a missing value, and the loop then leaves
        // the member out of the record.
        const char* name;
        const char* status;
        const char* assignee;
        const char* source; // null: none
        qint64 project; // 0: none
        // Here 0 is a real value, a follow-up due today, so it cannot also mean none.
        int followUp; // days from today; 99: none
        bool active;
        const char* wantedType; // null: no requirement summary
        // Read only when wantedType is set. A value of 0 gives a requirement summary without a
        // maximum budget.
        double budgetMax;
    };
    // The assignees "Vente Nord" and "vente nord" differ on purpose, as do the follow-ups at 6 and
    // 7 days, on either side of one week. Evening them out would lose the cases they stand for.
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
        // The phone takes the length of the list so far, 8 for the first row and one more for each
        // next, so no two rows share a number.
        QJsonObject prospect {
            { key("fullName"), name },
            { key("phone"), QStringLiteral("+216 9%1 %2 %3").arg(prospects.size()).arg(123).arg(456) },
            { key("email"), QString(email + QStringLiteral("@exemple.tn")) },
            { key("status"), QString::fromLatin1(extra.status) },
            { key("assignedTo"), QString::fromUtf8(extra.assignee) },
            { key("createdAt"), t.addMonths(-2).startOfDay().toString(Qt::ISODate) },
            { key("active"), extra.active },
        };
        // Without this test a null source would be stored as an empty string instead of being
        // absent.
        if (extra.source)
            prospect.insert(key("source"), QString::fromLatin1(extra.source));
        // Ids start at 1, so 0 is free to mean no project. The name has two choices only: a row
        // naming a project other than these two would need a branch of its own.
        if (extra.project) {
            prospect.insert(key("interestedProjectId"), extra.project);
            prospect.insert(key("interestedProjectName"),
                extra.project == kCarthage ? QStringLiteral("Villa Carthage")
                                           : QStringLiteral("Résidence Les Jasmins"));
        }
        if (extra.followUp != 99)
            prospect.insert(key("nextFollowUpDate"), day(t.addDays(extra.followUp)));
        // The summary is stored as flat members, without the full "requirement" object that the
        // second prospect has. The row without project takes the second name, so its summary
        // mentions "Résidence Les Jasmins" although it has no "interestedProjectId".
        if (extra.wantedType) {
            prospect.insert(key("requirementPreferredUnitType"), QString::fromLatin1(extra.wantedType));
            prospect.insert(key("requirementPreferredProjectName"),
                extra.project == kCarthage ? QStringLiteral("Villa Carthage")
                                           : QStringLiteral("Résidence Les Jasmins"));
            // The second row uses this: it wants an apartment but has a budget of 0, so its
            // summary has a type and a project and no maximum.
            if (extra.budgetMax > 0)
                prospect.insert(key("requirementBudgetMax"), extra.budgetMax);
        }
        prospects.append(create(tenant, Kind::prospect, prospect).value(key("id")).toInteger());
    }
    // Fourteen ids by now: positions 0 to 7 come from the arrays, 8 to 13 from the special cases.
    return prospects;
}

// Service expenses, the payments covering them, and the materials sent to the site.
void RealEstateBook::seedSiteCosts(const QString& tenant)
{
    const QDate t = m_today;
    // Service expenses, each coverage, and the payments that cover them.
    const auto expense
        = [&](const char* description, const char* type, qint64 supplierId, const char* supplier,
              double amount, double paid, const char* status, const char* coverage, int daysAgo) {
              // The remaining amount is derived, but the paid amount and the coverage code are
              // taken as given. They are not computed from the payments created below, so both
              // have to be kept in step by hand. The returned id is what ties a payment to its
              // expense.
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
    // Fully covered: its two validated payments, 20,000 and 16,000, add up to the 36,000 given as
    // paid, which leaves 0.
    const qint64 study = expense("Plans d'exécution", "ETUDE_ARCHITECTURE", 1, "Atelier Medina", 36'000,
        36'000, "REALISEE", "PAYE", 120);
    // Partly covered: 12,000 of 27,000 is paid, so 15,000 remains. The draft payment of 5,000
    // below is not counted in the paid amount.
    const qint64 crane = expense("Location de la grue, trois mois", "LOCATION_MATERIEL", 2,
        "Loca-Engins Tunisie", 27'000, 12'000, "REALISEE", "PARTIELLEMENT_PAYE", 45);
    // The returned id is dropped here and for the next two expenses, as no payment refers to them.
    // With nothing paid, the remaining amount equals the full one.
    expense("Contrôle des fondations", "CONTROLE_TECHNIQUE", 3, "Bureau Véritas Tunisie", 8'500, 0,
        "PLANIFIEE", "NON_PAYE", 5);
    // A cancelled expense still keeps its amount and a remaining 14,000, so whoever adds up
    // expenses has to look at the status.
    expense("Étanchéité des terrasses", "TRAVAUX_SPECIALISES", 4, "Étanche Pro", 14'000, 0, "ANNULEE",
        "NON_PAYE", 30);
    // Edited elsewhere all along: the server refuses each status change of it as stale.
    expense("Prestation partagée", "AUTRE", 5, "Médina Textiles", 3'000, 0, "PLANIFIEE", "NON_PAYE", 3);
    const auto payment = [&](qint64 expenseId, const char* code, const char* status, double amount,
                             const char* type, int daysAgo) {
        // Adds the payment's own record and does not touch the expense. The time is ten hours
        // after the start of the day, since payments carry a date and time where expenses carry a
        // date only.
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
    // Payments are dated after the expense they cover: this expense is 120 days old and its
    // payments 110 and 80.
    payment(study, "RF-2025-0041", "VALIDATED", 20'000, "BANK_TRANSFER", 110);
    payment(study, "RF-2025-0057", "VALIDATED", 16'000, "CHECK", 80);
    payment(crane, "RF-2025-0102", "VALIDATED", 12'000, "CHECK", 30);
    // The only payment not validated, which is why the expense's paid amount stops at 12,000 and
    // does not reach 17,000.
    payment(crane, "RF-2025-0115", "DRAFT", 5'000, "CASH", 2);

    // Materials sent from the warehouses to the site.
    const auto allocation = [&](qint64 warehouse, const char* name, int daysAgo, QJsonArray lines) {
        // One record per delivery, with its material lines nested inside. No total is stored for
        // the whole: it has to be summed from the lines.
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
    // Builds one line and stores nothing; the line exists only inside the allocation it is passed
    // to. Its total is computed here, so it always agrees with quantity and unit cost.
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
    // The two lines come to 400 × 14.5 = 5,800 and 250 × 38 = 9,500, so this delivery is worth
    // 15,300 before tax.
    allocation(1, "Dépôt central Tunis", 60,
        { material(101, "Ciment CPJ 45", "CIM-45", "sac", 400, 14.5),
            material(102, "Fer à béton Ø12", "FER-12", "barre", 250, 38) });
    // A second warehouse and a recent date, with a single line of 18 × 420 = 7,560.
    allocation(
        3, "Entrepôt Ben Arous", 12, { material(103, "Brique 12 trous", "BRQ-12", "palette", 18, 420) });
}

// The closed project has no VAT rate: its units have no price including tax. Blocks "A", "B2",
// "B10" and none; floors -1, 0, 1, 3 and none; a unit sold without contract, some without price
// or surface, one photo the picture route has and one it has not.
void RealEstateBook::seedClosedProjectUnits(const QString& tenant)
{
    // One unit of the closed project. Numbers are optional rather than marked by a special value,
    // because floor 0 and floor -1 both occur as real floors.
    struct Seed {
        // Null in the last row only, for a unit without a number.
        const char* number;
        const char* block; // null: none
        std::optional<int> floor;
        const char* type;
        std::optional<double> surface;
        std::optional<double> price;
        const char* status;
        std::optional<int> rooms;
        // Null for no photo; otherwise the path stored as it stands.
        const char* photo;
    };
    // Sixteen rows: seven available, three sold, three delivered, two cancelled and one reserved.
    // "B2" and "B10" are there for ordering: as plain text "B10" comes first, by number it comes
    // second. OL-14 lacks both surface and price, while OL-07 lacks only the surface and OL-08 and
    // OL-13 only the price.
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
        // Only these four members are sure to be present. Whatever reads units has to cope with
        // any of the others being absent.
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
        // Tests whether a floor is given, not its value, so the ground floor, 0, is stored too.
        if (seed.floor)
            unit.insert(key("floor"), *seed.floor);
        // Both surfaces are present or absent together. The 8 is added for every type here, so the
        // cellar OL-05 goes from 7 to 15, whereas seedUnits() adds nothing for parkings and
        // cellars.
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
        // A delivered unit was sold first, so it gets both dates, the delivery one year after the
        // sale. A reserved, available or cancelled unit gets neither.
        if (status == u"SOLD" || status == u"DELIVERED")
            unit.insert(key("saleDate"), day(t.addYears(-2)));
        if (status == u"DELIVERED")
            unit.insert(key("deliveryDate"), day(t.addYears(-1)));
        // The id is not kept, as nothing else in this step refers to these units; they are found
        // again through their "projectId".
        create(tenant, Kind::unit, unit);
    }
}

} // namespace zantiro::standin
