/*
 * Serves ready-made assistant findings: a short list for the caller's own company, and a detailed
 * report on a chosen company for the super-administrator. Only the demo company has findings;
 * another company gets an empty list. The texts are fixed, apart from the article's name, read
 * from ArticleBook, and the time of generation. These handlers change no data, so they can be
 * called in any order.
 */
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

// The demo article in negative stock that the assistant asks to check.
constexpr qint64 kNegativeArticle = 23;

// The defaults describe a point with nothing to open: the target is NONE, and the id and label are
// sent as null instead of being left out.
QJsonObject point(const QString& severity, const QString& problem, const QString& impact,
    const QString& action, const QString& target = QStringLiteral("NONE"), const QJsonValue& id = {},
    const QJsonValue& label = {})
{
    return { { QStringLiteral("severity"), severity }, { QStringLiteral("problem"), problem },
        { QStringLiteral("impact"), impact }, { QStringLiteral("recommendedAction"), action },
        { QStringLiteral("actionTarget"), target }, { QStringLiteral("relatedEntityId"), id },
        { QStringLiteral("relatedEntityLabel"), label } };
}

QString articleName(StandinServer& server, const QString& tenant)
{
    // The catalogue may not hold this article, in which case the pointer is null and the label
    // becomes "Article 23".
    const StandinProduct* product = server.book<ArticleBook>().catalogue(tenant).product(kNegativeArticle);
    return product ? product->name : QStringLiteral("Article %1").arg(kNegativeArticle);
}

// Seven points for the demo company, of which the page shows five.
QJsonArray companyPoints(StandinServer& server, const QString& tenant)
{
    // An exact comparison with the demo company's code; other companies get an empty array, not an
    // error.
    if (tenant != demo::companyCode.toString())
        return {};
    // The points are not sorted by severity: the last orange one comes after the two green ones.
    // Some impacts are empty and others read "Aucun.", and one action is empty, so a reader of
    // this list has to cope with both forms.
    return {
        point(QStringLiteral("RED"), QStringLiteral("Stock négatif sur un article vendu"),
            QStringLiteral("Les marges et la valeur du stock sont faussées."),
            QStringLiteral("Vérifiez les entrées de stock de cet article."), QStringLiteral("PRODUCT_DETAIL"),
            kNegativeArticle, articleName(server, tenant)),
        point(QStringLiteral("RED"), QStringLiteral("Caisse enregistrée négative"),
            QStringLiteral("La trésorerie affichée est inférieure à zéro."),
            QStringLiteral("Enregistrez les apports ou ventes manquants.")),
        point(QStringLiteral("ORANGE"), QStringLiteral("Chèque fournisseur échu non régularisé"),
            QStringLiteral("Aucun."), QStringLiteral("Confirmez l'encaissement du chèque.")),
        point(QStringLiteral("ORANGE"), QStringLiteral("Bons de réception non payés depuis plus de 60 jours"),
            QStringLiteral("Des dettes fournisseurs s'accumulent."),
            QStringLiteral("Planifiez les règlements.")),
        point(QStringLiteral("GREEN"), QStringLiteral("Comptage de caisse récent"), QString(),
            QStringLiteral("Continuez les comptages hebdomadaires.")),
        point(QStringLiteral("GREEN"), QStringLiteral("Ventes validées du jour"), QStringLiteral("Aucun."),
            QString()),
        point(QStringLiteral("ORANGE"), QStringLiteral("Article sans prix d'achat"), QString(),
            QStringLiteral("Renseignez son coût standard.")),
    };
}

// The domain, evidence level, confidence, visibility and action target are the same for each
// finding. Parameters typed as JSON values are those that may be null, such as the detail or the
// related entity.
QJsonObject rootPoint(const QString& rule, const QString& severity, const QString& problem,
    const QString& cause, const QJsonValue& detail, const QString& impact, const QString& action,
    const QString& owner, const QJsonValue& entityType, const QJsonValue& entityId,
    const QJsonValue& entityLabel, const QJsonArray& affected)
{
    return { { QStringLiteral("ruleCode"), rule }, { QStringLiteral("domain"), QStringLiteral("STOCK") },
        { QStringLiteral("severity"), severity }, { QStringLiteral("problem"), problem },
        { QStringLiteral("rootCause"), cause }, { QStringLiteral("rootCauseDetail"), detail },
        { QStringLiteral("evidenceLevel"), QStringLiteral("LEDGER") },
        { QStringLiteral("confidence"), QStringLiteral("HIGH") }, { QStringLiteral("impact"), impact },
        { QStringLiteral("recommendedAction"), action }, { QStringLiteral("actionOwner"), owner },
        { QStringLiteral("visibility"), QStringLiteral("ROOT_ONLY") },
        { QStringLiteral("actionTarget"), QStringLiteral("PRODUCT_DETAIL") },
        { QStringLiteral("relatedEntityType"), entityType }, { QStringLiteral("relatedEntityId"), entityId },
        { QStringLiteral("relatedEntityLabel"), entityLabel },
        { QStringLiteral("affectedEntityIds"), affected } };
}

QJsonObject rootReport(StandinServer& server, const QString& tenant)
{
    // Whether this list is empty also decides the counts at the end: all 0 without findings,
    // otherwise a fixed 1 red, 1 orange and 4 green, although the list holds a single green one.
    // Adding a finding here does not change them.
    QJsonArray diagnostics;
    if (tenant == demo::companyCode.toString()) {
        // The three findings cover different shapes: one tied to an article, which also appears
        // among its affected ids, one tied to a cash account without a label, and one with no
        // related entity at all.
        diagnostics = {
            rootPoint(QStringLiteral("STOCK_NEGATIVE_SOLD"), QStringLiteral("RED"),
                QStringLiteral("Article vendu avec un stock négatif"), QStringLiteral("MISSING_RECEIPT"),
                QStringLiteral("Aucun bon de réception avant la première vente."),
                QStringLiteral("Valeur du stock sous-estimée."),
                QStringLiteral("Saisir le bon de réception manquant."), QStringLiteral("PURCHASING"),
                QStringLiteral("PRODUCT"), kNegativeArticle, articleName(server, tenant),
                QJsonArray { kNegativeArticle, 46, 69 }),
            rootPoint(QStringLiteral("CASH_NEGATIVE_LEDGER"), QStringLiteral("ORANGE"),
                QStringLiteral("Caisse négative dans le grand livre"), QStringLiteral("UNRECORDED_INFLOW"),
                QJsonValue(), QStringLiteral("Trésorerie affichée fausse."),
                QStringLiteral("Enregistrer l'apport."), QStringLiteral("OWNER"),
                QStringLiteral("CASH_ACCOUNT"), 1, QJsonValue(), QJsonArray()),
            rootPoint(QStringLiteral("SALES_DAILY_OK"), QStringLiteral("GREEN"),
                QStringLiteral("Ventes du jour cohérentes"), QStringLiteral("NONE"), QJsonValue(), QString(),
                QString(), QStringLiteral("NONE"), QJsonValue(), QJsonValue(), QJsonValue(), QJsonArray()),
        };
    }
    // The counts are the server's own, not those of the list.
    return { { QStringLiteral("tenantId"), tenant },
        { QStringLiteral("generatedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate) },
        { QStringLiteral("redCount"), diagnostics.isEmpty() ? 0 : 1 },
        { QStringLiteral("orangeCount"), diagnostics.isEmpty() ? 0 : 1 },
        { QStringLiteral("greenCount"), diagnostics.isEmpty() ? 0 : 4 },
        { QStringLiteral("diagnostics"), diagnostics } };
}

bool isRoot(StandinServer& server, const HttpRequest& request)
{
    // The session is dereferenced below, so a request without one is answered here as not root.
    if (!request.session)
        return false;
    // The username "root", in any letter case, is enough by itself, whatever the company and
    // without looking at roles.
    if (request.session->username.toLower() == QLatin1StringView("root"))
        return true;
    // Other users need the exact role text ROLE_ROOT. The first user with the session's exact
    // username decides, and a username not found in the tenant means no.
    for (const User& user : server.store().users(request.session->tenant))
        if (user.username == request.session->username)
            return user.roles.contains(QStringLiteral("ROLE_ROOT"));
    return false;
}

} // namespace

void registerCopilotRoutes(StandinServer& server)
{
    server.route("GET", QStringLiteral("/api/copilot"), [&server](const HttpRequest& request) {
        // The list follows the company of the session; no role is tested on this route.
        const QString tenant = request.session ? request.session->tenant : QString();
        return Answer::json(200,
            QJsonObject {
                { QStringLiteral("generatedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate) },
                { QStringLiteral("diagnostics"), companyPoints(server, tenant) } });
    });
    server.route("GET", QStringLiteral("/api/root/copilot/{tenant}"), [&server](const HttpRequest& request) {
        // Tested before the company is looked up, so other callers get the same 403 whether or not
        // it exists.
        if (!isRoot(server, request))
            return Answer::problem(403, QStringLiteral("Forbidden"),
                QStringLiteral("Réservé au super-administrateur."), QStringLiteral("FORBIDDEN"),
                request.rawPath);
        // The company comes from the path, not the session, so the report can be about another
        // company than the caller's.
        const QString tenant = request.pathParams.value(QStringLiteral("tenant"));
        // Existence is judged by users: a company without a single one is answered as not found.
        if (server.store().users(tenant).isEmpty()) // a company the server does not hold
            return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Société introuvable."),
                QStringLiteral("TENANT_NOT_FOUND"), request.rawPath);
        // A known company other than the demo one still gets a 200, with no findings and counts of
        // 0.
        return Answer::json(200, rootReport(server, tenant));
    });
}

} // namespace zantiro::standin
