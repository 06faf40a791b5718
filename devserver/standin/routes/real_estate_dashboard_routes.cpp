/*
 * Answers the real-estate dashboard with its charts and exports, and imports units from a
 * semicolon-separated file. The dashboard figures are worked out on each request from the tenant's
 * records in the book, completed by fixed demo amounts; nothing is cached between calls.
 * dashboardOf is the common base: the monthly evolution and the CSV export read its result, so
 * they agree with the main screen. The import is the one handler here that writes to the book, and
 * it does so only after the whole file has been checked.
 */
#include "standin/routes/routes.h"

#include "standin/books/real_estate_book.h"
#include "standin/csv_sheet.h"
#include "standin/multipart.h"
#include "standin/routes/real_estate_route_helpers.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringConverter>

#include <cmath>

namespace zantiro::standin {

namespace {

using Kind = RealEstateBook::Kind;

// importUnits reads the cells by their position in this header, so a column moved or added here
// must be moved there too. The header line is compared with it exactly, letter case included,
// apart from surrounding blanks.
const QString kImportHeader = QStringLiteral(
    "Bloc;Etage;NumeroUnite;Type;SurfaceHabitable;SurfaceTotale;PrixVente;Orientation;NombrePieces");

// Knows two cases only: 404, and everything else, which is labelled a bad request with a
// validation code. Another status would need its own title and code.
Answer dashboardProblem(const HttpRequest& request, int status, const QString& detail)
{
    return Answer::problem(status,
        status == 404 ? QStringLiteral("Not Found") : QStringLiteral("Bad Request"), detail,
        status == 404 ? QStringLiteral("NOT_FOUND") : QStringLiteral("VALIDATION_ERROR"), request.rawPath);
}

// --- Unit import -------------------------------------------------------------------------------

const QHash<QString, QString>& importTypes()
{
    // The keys are in lower case because the caller lowers the cell before looking it up. An
    // unknown type yields an empty string, which the import takes as its error signal.
    static const QHash<QString, QString> types { { QStringLiteral("appartement"),
                                                     QStringLiteral("APARTMENT") },
        { QStringLiteral("parking"), QStringLiteral("PARKING") },
        { QStringLiteral("cellier"), QStringLiteral("CELLAR") },
        { QStringLiteral("local commercial"), QStringLiteral("COMMERCIAL_LOCAL") } };
    return types;
}

// A number of the file: empty is none, a decimal comma is taken; anything else is an error.
std::optional<QJsonValue> importNumber(const QString& text, bool whole)
{
    const QString cell = text.trimmed();
    // An empty cell gives a JSON null, which is stored, while an unreadable one gives nullopt,
    // which rejects the line. The two must stay distinct.
    if (cell.isEmpty())
        return QJsonValue(QJsonValue::Null);
    bool ok = false;
    // "85,5" becomes 85.5. A thousands separator is not understood: "1.200,5" turns into "1.200.5"
    // and fails.
    const double value = QString(cell).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || (whole && value != std::floor(value)))
        return std::nullopt;
    return whole ? QJsonValue(qint64(value)) : QJsonValue(value);
}

// The whole file checked line by line; a commit creates every unit or none.
Answer importUnits(RealEstateBook& book, const HttpRequest& request)
{
    const QList<FormPart> parts = formParts(request);
    const std::optional<FormPart> projectPart = formPart(parts, QStringLiteral("projectId"));
    const std::optional<FormPart> filePart = formPart(parts, QStringLiteral("file"));
    bool ok = false;
    // ok stays false both when the part is absent and when its text is not a number, so the next
    // test covers both cases.
    const qint64 projectId = projectPart ? QString::fromUtf8(projectPart->data).toLongLong(&ok) : 0;
    if (!ok || !filePart)
        return dashboardProblem(request, 400, QStringLiteral("Le projet et le fichier sont obligatoires."));
    const QString tenant = tenantOf(request);
    if (!book.find(tenant, Kind::project, projectId))
        return dashboardProblem(request, 404, QStringLiteral("Projet introuvable."));
    // Checking without writing is the default: only the exact value "false" commits, so a
    // forgotten or misspelt parameter creates nothing.
    const bool dryRun = request.queryValue(QStringLiteral("dryRun")) != u"false";

    QString content = QString::fromUtf8(filePart->data);
    // A byte order mark left at the front is not removed by trimmed() and would make a correct
    // header look wrong.
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    QStringList lines = content.split(QLatin1Char('\n'));
    // References are compared trimmed and in lower case, so "a-101" collides with "A-101". Only
    // this project's units are collected: another project may use the same reference.
    QSet<QString> existing;
    for (const QJsonObject& unit : book.where(tenant, Kind::unit, key("projectId"), projectId))
        existing.insert(unit.value(key("unitNumber")).toString().trimmed().toLower());

    // Errors are gathered instead of stopping at the first. One line can add several, such as a
    // duplicate reference, an unknown type and a bad number, so errorCount may exceed
    // invalidLines.
    QJsonArray errors;
    const auto fail
        = [&errors](int line, const QString& reference, const char* code, const QString& message) {
              QJsonObject error { { key("line"), line }, { key("code"), QString::fromLatin1(code) },
                  { key("message"), message } };
              if (!reference.isEmpty())
                  error.insert(key("reference"), reference);
              errors.append(error);
          };
    // total counts the data lines, without the header or blank lines, whereas invalid also counts
    // a wrong header or an empty file. With a wrong header and three good lines, total is 3, three
    // are valid and invalid is 1.
    int total = 0, invalid = 0, duplicates = 0;
    QList<QJsonObject> units;
    QHash<QString, int> seen; // reference -> first line
    bool headerSeen = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Files with Windows line ends keep a carriage return after the split on the line feed.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // Numbering follows the file itself, from 1 and with blank lines included, so that a
        // message points to the line the user sees in an editor.
        const int number = i + 1;
        if (!headerSeen) {
            headerSeen = true;
            // The first line that is not blank is taken as the header, even when it is wrong.
            // Reading goes on after the error so that one pass reports the other faults too; the
            // count in invalid is enough to block the commit.
            if (line.trimmed() != kImportHeader) {
                fail(number, {}, "INVALID_HEADER",
                    QStringLiteral("L'en-tête attendu est « ") + kImportHeader + QStringLiteral(" »."));
                ++invalid;
            }
            continue;
        }
        ++total;
        const QStringList cells = line.split(QLatin1Char(';'));
        // The split knows no quoting, so a semicolon within a cell counts as a separator. Empty
        // cells count as columns, and this test is what makes the fixed indexes below valid.
        if (cells.size() != 9) {
            fail(number, {}, "INVALID_COLUMNS",
                QStringLiteral("La ligne doit compter 9 colonnes séparées par « ; »."));
            ++invalid;
            continue;
        }
        const QString reference = cells.at(2).trimmed();
        const QString type = importTypes().value(cells.at(3).trimmed().toLower());
        bool bad = false;
        if (reference.isEmpty()) {
            fail(number, {}, "MISSING_REFERENCE", QStringLiteral("La colonne NumeroUnite est obligatoire."));
            bad = true;
        } else if (seen.contains(reference.toLower())) {
            // The file is checked before the book, so a line adds at most one duplicate: a
            // reference already in the book gives DUPLICATE_IN_DB at its first line and
            // DUPLICATE_IN_FILE at the later ones.
            fail(number, reference, "DUPLICATE_IN_FILE",
                QStringLiteral("Référence déjà utilisée à la ligne %1 du fichier.")
                    .arg(seen.value(reference.toLower())));
            ++duplicates;
            bad = true;
        } else if (existing.contains(reference.toLower())) {
            fail(number, reference, "DUPLICATE_IN_DB",
                QStringLiteral("Une unité de ce projet porte déjà cette référence."));
            ++duplicates;
            bad = true;
        }
        if (!reference.isEmpty() && !seen.contains(reference.toLower()))
            seen.insert(reference.toLower(), number);
        if (type.isEmpty()) {
            fail(number, reference, "INVALID_TYPE",
                QStringLiteral("Type inconnu : Appartement, Parking, Cellier ou Local commercial."));
            bad = true;
        }
        // All five cells are read before the test, so a line with several unreadable numbers gets
        // a single INVALID_NUMBER error.
        const std::optional<QJsonValue> floor = importNumber(cells.at(1), true);
        const std::optional<QJsonValue> living = importNumber(cells.at(4), false);
        const std::optional<QJsonValue> whole = importNumber(cells.at(5), false);
        const std::optional<QJsonValue> price = importNumber(cells.at(6), false);
        const std::optional<QJsonValue> rooms = importNumber(cells.at(8), true);
        if (!floor || !living || !whole || !price || !rooms) {
            fail(number, reference, "INVALID_NUMBER", QStringLiteral("Un nombre de la ligne ne se lit pas."));
            bad = true;
        }
        // A line counts once in invalid, however many errors it gave.
        if (bad) {
            ++invalid;
            continue;
        }
        const auto orNull = [](const QString& text) {
            return text.trimmed().isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text.trimmed());
        };
        // Units are only collected here; nothing is written until the last line has been read.
        units.append(QJsonObject { { key("projectId"), projectId }, { key("block"), orNull(cells.at(0)) },
            { key("floor"), *floor }, { key("unitNumber"), reference }, { key("unitType"), type },
            { key("surfaceArea"), *living }, { key("totalSurfaceArea"), *whole },
            { key("salePrice"), *price }, { key("orientation"), orNull(cells.at(7)) },
            { key("roomCount"), *rooms }, { key("status"), QStringLiteral("AVAILABLE") } });
    }
    if (!headerSeen) {
        fail(1, {}, "EMPTY_FILE", QStringLiteral("Le fichier est vide."));
        ++invalid;
    }
    // A single invalid line refuses the whole file. A file with only its header is refused as
    // well, through total being 0, although it has no error to show.
    const bool allowed = invalid == 0 && total > 0;
    // The decision is taken before the first creation, which is what keeps a refused file from
    // leaving some of its units behind.
    if (!dryRun && allowed)
        for (const QJsonObject& unit : units)
            book.create(tenant, Kind::unit, unit);
    // A refused file still answers 200: the caller has to read allowed and errors. successCount
    // stays 0 on a dry run, even for a file that could be committed.
    return Answer::json(200,
        QJsonObject { { key("totalLines"), total }, { key("validLines"), int(units.size()) },
            { key("invalidLines"), invalid }, { key("duplicateCount"), duplicates },
            { key("successCount"), !dryRun && allowed ? int(units.size()) : 0 }, { key("allowed"), allowed },
            { key("errorCount"), int(errors.size()) }, { key("errors"), errors } });
}

// --- Dashboard ---------------------------------------------------------------------------------

// The demo's figures per project, by id: margin, rate and site progress; the closed project
// overran its schedule, the planned one loses money.
struct ProjectFigures {
    double margin;
    // Without a value the key is left out of the JSON, which differs from a rate of 0.
    std::optional<double> percent;
    // Not bounded by 100: the closed project stands at 140.
    std::optional<int> progress;
    // Added up over the projects to give the dashboard's total sales.
    double ca;
};
ProjectFigures figuresOf(qint64 id)
{
    switch (id) {
    case RealEstateBook::kJasmins:
        return { 1'180'000, 21.5, 40, 2'350'000 };
    case RealEstateBook::kCarthage:
        return { -85'000, -7.7, 0, 0 };
    case RealEstateBook::kClosedProject:
        return { 640'000, 18.2, 140, 3'100'000 };
    // A project outside the three demo ids adds nothing to the totals and shows neither rate nor
    // progress.
    default:
        return { 0, std::nullopt, std::nullopt, 0 };
    }
}

// Builds the summary in one pass over each kind of record. A tenant without projects gets zero
// amounts and an empty projectStates.
QJsonObject dashboardOf(const RealEstateBook& book, const QString& tenant)
{
    const QList<QJsonObject> projects = book.all(tenant, Kind::project);
    int sold = 0, reserved = 0, available = 0;
    for (const QJsonObject& unit : book.all(tenant, Kind::unit)) {
        const QString status = unit.value(key("status")).toString();
        // Each comparison adds 0 or 1. A delivered unit still counts as sold, and a unit with any
        // other status is in none of the three counts.
        sold += status == u"SOLD" || status == u"DELIVERED";
        reserved += status == u"RESERVED";
        available += status == u"AVAILABLE";
    }
    int active = 0;
    double margin = 0, sales = 0;
    QJsonArray states;
    for (const QJsonObject& project : projects) {
        const QString status = project.value(key("status")).toString();
        // Active means not ended: a status that is none of these three, an empty one included,
        // counts as active.
        active += status != u"TERMINE" && status != u"CLOSED" && status != u"COMPLETED";
        const ProjectFigures figures = figuresOf(project.value(key("id")).toInteger());
        margin += figures.margin;
        sales += figures.ca;
        QJsonObject state { { key("projectId"), project.value(key("id")) },
            { key("projectName"), project.value(key("name")) }, { key("status"), status },
            { key("estimatedMargin"), figures.margin } };
        if (figures.percent)
            state.insert(key("marginPercent"), *figures.percent);
        if (figures.progress)
            state.insert(key("constructionProgressPercent"), *figures.progress);
        states.append(state);
    }
    // The collected part is a fixed share of sales, and the remainder is got by subtraction so
    // that the two add up. With the three demo projects, sales are 5,450,000, collected 3,379,000
    // and remaining 2,071,000.
    const double collected = std::round(sales * 0.62);
    int prospects = 0;
    // A prospect without the active key counts as active; only an explicit false leaves it out.
    for (const QJsonObject& prospect : book.all(tenant, Kind::prospect))
        prospects += prospect.value(key("active")).toBool(true);
    // The late and due figures are constants, shown only when there is a project to attach them
    // to.
    const bool demo = !projects.isEmpty();
    return QJsonObject { { key("projectCount"), int(projects.size()) }, { key("unitsSoldCount"), sold },
        { key("unitsAvailableCount"), available }, { key("unitsReservedCount"), reserved },
        { key("lateScheduleCount"), demo ? 1 : 0 }, { key("lateAmountTotal"), demo ? 40'000.0 : 0.0 },
        { key("dueTomorrowScheduleCount"), demo ? 3 : 0 }, { key("prospectCount"), prospects },
        { key("activeProjectCount"), active }, { key("totalSalesTotal"), sales },
        { key("totalCollectedAmount"), collected }, { key("totalRemainingToCollect"), sales - collected },
        { key("totalEstimatedMargin"), margin }, { key("lowStockWarehouse"), demo },
        { key("projectStates"), states } };
}

// Gives a number of months from 1 to 36. A value outside that range is not clamped but replaced by
// the fallback: 48 gives 12 where the fallback is 12, as does a missing or unreadable parameter.
// monthlyEvolution divides by the result, so it must not be 0.
int monthsOf(const HttpRequest& request, int fallback)
{
    bool ok = false;
    const int months = request.queryValue(QStringLiteral("months")).toInt(&ok);
    return ok && months > 0 && months <= 36 ? months : fallback;
}

QJsonArray monthlyEvolution(const RealEstateBook& book, const QString& tenant, int months)
{
    const QJsonObject dashboard = dashboardOf(book, tenant);
    const double sales = dashboard.value(key("totalSalesTotal")).toDouble();
    const double collected = dashboard.value(key("totalCollectedAmount")).toDouble();
    QJsonArray points;
    for (int i = 0; i < months; ++i) {
        // The series ends with the current month: for 12 months, the first point is 11 months back
        // and the last is today's month.
        const QDate month = book.today().addMonths(i - months + 1);
        // The share grows evenly and is squared for the collected amount, so that collections
        // trail sales. At the second of four months it is 0.5: half of the sales and a quarter of
        // the collections. Both curves meet the dashboard totals at the last point.
        const double share = double(i + 1) / months;
        points.append(QJsonObject { { key("year"), month.year() }, { key("month"), month.month() },
            { key("cumulativeCa"), std::round(sales * share) },
            { key("cumulativeCollected"), std::round(collected * share * share) } });
    }
    return points;
}

QJsonArray caByProject(const RealEstateBook& book, const QString& tenant)
{
    const QList<QJsonObject> projects = book.all(tenant, Kind::project);
    // A first pass for the total, since each row needs it for its share.
    double total = 0;
    for (const QJsonObject& project : projects)
        total += figuresOf(project.value(key("id")).toInteger()).ca;
    QJsonArray rows;
    for (const QJsonObject& project : projects) {
        const double ca = figuresOf(project.value(key("id")).toInteger()).ca;
        // Multiplying by 1000 and dividing by 10 after rounding keeps one decimal: 2,350,000 of
        // 5,450,000 gives 43.1. When no project has sales the share is 0, which avoids a division
        // by zero.
        rows.append(QJsonObject { { key("projectId"), project.value(key("id")) },
            { key("projectName"), project.value(key("name")) }, { key("ca"), ca },
            { key("sharePercent"), total > 0 ? std::round(1000 * ca / total) / 10 : 0.0 } });
    }
    return rows;
}

QJsonArray cashForecast(const RealEstateBook& book, const QString& tenant, int months)
{
    QJsonArray points;
    // A tenant without projects gets an empty array rather than months of invented amounts.
    if (book.all(tenant, Kind::project).isEmpty())
        return points;
    static const double kExpected[] = { 120'000, 95'000, 160'000, 80'000, 140'000, 110'000 };
    // The forecast starts next month, whereas the evolution stops at the current one, so the two
    // series do not overlap. The amounts repeat every six months: the seventh point takes the
    // first amount again.
    for (int i = 0; i < months; ++i) {
        const QDate month = book.today().addMonths(i + 1);
        points.append(QJsonObject { { key("year"), month.year() }, { key("month"), month.month() },
            { key("expectedCollections"), kExpected[i % 6] } });
    }
    return points;
}

QJsonArray activity(const RealEstateBook& book, const QString& tenant, int limit)
{
    QJsonArray lines;
    // The clock is fixed at ten in the morning of the book's own day, so the same records give the
    // same times whenever the request comes.
    const QDateTime now(book.today(), QTime(10, 0));
    int hoursAgo = 1;
    const auto add = [&](const char* type, const QString& description, const QString& project) {
        // The limit is shared by the three loops below, in their order: contracts fill the list
        // first, and prospects appear only if room is left.
        if (lines.size() >= limit)
            return;
        QJsonObject line { { key("date"), now.addSecs(-3600 * hoursAgo).toString(Qt::ISODate) },
            { key("type"), QString::fromLatin1(type) }, { key("description"), description },
            { key("user"), QStringLiteral("admin") } };
        // A line of no project has none.
        if (!project.isEmpty())
            line.insert(key("projectName"), project);
        lines.append(line);
        // Moves on only when a line is added, which keeps the list from newest to oldest: 09:00,
        // 04:00, then 23:00 the day before.
        hoursAgo += 5;
    };
    // A contract whose project is not found passes an empty name, so its line carries no
    // projectName.
    for (const QJsonObject& contract : book.all(tenant, Kind::contract))
        add("CONTRAT", QStringLiteral("Contrat ") + contract.value(key("contractNumber")).toString(),
            book.find(tenant, Kind::project, contract.value(key("projectId")).toInteger())
                .value_or(QJsonObject())
                .value(key("name"))
                .toString());
    for (const QJsonObject& project : book.all(tenant, Kind::project))
        add("PROJET", QStringLiteral("Projet mis à jour"), project.value(key("name")).toString());
    for (const QJsonObject& prospect : book.all(tenant, Kind::prospect))
        add("PROSPECT", QStringLiteral("Nouveau prospect : ") + prospect.value(key("fullName")).toString(),
            {});
    return lines;
}

} // namespace

// Adds the routes to the server. The handlers hold the book by reference, so it has to live as
// long as they can be called.
void registerRealEstateDashboardRoutes(StandinServer& server)
{
    RealEstateBook& book = server.book<RealEstateBook>();
    const auto get = [&server](const QString& path, std::function<Answer(const HttpRequest&)> handler) {
        server.route("GET", kRealEstateRoot + path, std::move(handler));
    };
    server.route("POST", kRealEstateRoot + QStringLiteral("/units/import"),
        [&book](const HttpRequest& request) { return importUnits(book, request); });
    get(QStringLiteral("/projects/dashboard"), [&book](const HttpRequest& request) {
        return Answer::json(200, dashboardOf(book, tenantOf(request)));
    });
    get(QStringLiteral("/projects/dashboard/kpi-deltas"), [&book](const HttpRequest& request) {
        // Without projects there is nothing to compare, so the object is empty instead of holding
        // the fixed variations.
        if (book.all(tenantOf(request), Kind::project).isEmpty())
            return Answer::json(200, QJsonObject());
        return Answer::json(200,
            QJsonObject { { key("caDeltaPercent"), 4.8 }, { key("collectedDeltaPercent"), 2.1 },
                { key("remainingToCollectDeltaPercent"), -3.26 }, { key("marginDeltaPercent"), -1.4 } });
    });
    get(QStringLiteral("/projects/dashboard/monthly-evolution"), [&book](const HttpRequest& request) {
        return Answer::json(200, monthlyEvolution(book, tenantOf(request), monthsOf(request, 12)));
    });
    get(QStringLiteral("/projects/dashboard/ca-by-project"), [&book](const HttpRequest& request) {
        return Answer::json(200, caByProject(book, tenantOf(request)));
    });
    get(QStringLiteral("/projects/dashboard/cash-forecast"), [&book](const HttpRequest& request) {
        return Answer::json(200, cashForecast(book, tenantOf(request), monthsOf(request, 6)));
    });
    get(QStringLiteral("/projects/dashboard/activity"), [&book](const HttpRequest& request) {
        // A missing, unreadable, zero or negative limit becomes 15; there is no upper bound.
        bool ok = false;
        const int limit = request.queryValue(QStringLiteral("limit")).toInt(&ok);
        return Answer::json(200, activity(book, tenantOf(request), ok && limit > 0 ? limit : 15));
    });
    get(QStringLiteral("/projects/dashboard/export.csv"), [&book](const HttpRequest& request) {
        const QJsonObject dashboard = dashboardOf(book, tenantOf(request));
        QByteArray sheet = csvLine({ QStringLiteral("Projet"), QStringLiteral("Statut"),
            QStringLiteral("Marge estimée"), QStringLiteral("Taux de marge"), QStringLiteral("Avancement") });
        // The rows come from the dashboard's own states. A missing rate or progress gives an empty
        // cell, so that it is not mistaken for a real 0, such as the progress of the planned
        // project.
        for (const QJsonValue& value : dashboard.value(key("projectStates")).toArray()) {
            const QJsonObject state = value.toObject();
            sheet += csvLine(
                { state.value(key("projectName")).toString(), state.value(key("status")).toString(),
                    QString::number(state.value(key("estimatedMargin")).toDouble(), 'f', 3),
                    state.contains(key("marginPercent"))
                        ? QString::number(state.value(key("marginPercent")).toDouble(), 'f', 1)
                        : QString(),
                    state.contains(key("constructionProgressPercent"))
                        ? QString::number(state.value(key("constructionProgressPercent")).toInt())
                        : QString() });
        }
        return Answer::raw(200, sheet, QByteArrayLiteral("text/csv; charset=utf-8"));
    });
    get(QStringLiteral("/projects/dashboard/export.pdf"), [](const HttpRequest&) {
        // The document is the same for every tenant: the handler ignores the request and reads
        // nothing from the book.
        return Answer::raw(200, realEstateDemoPdf(QStringLiteral("Etat des projets immobiliers")),
            QByteArrayLiteral("application/pdf"));
    });
}

} // namespace zantiro::standin
