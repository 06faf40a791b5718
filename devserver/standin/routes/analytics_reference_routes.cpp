/*
 * Answers the brand, family and sub-family searches from fixed lists. The three routes differ only
 * in the list they hand to search, which reads the page query, filters by tenant and by the body's
 * active flag, then gives pageAnswer the count and a row builder. The lists are constant, so
 * requests share no changing state.
 */
#include "standin/routes/routes.h"

#include "standin/demo_data.h"
#include "standin/page_query.h"
#include "standin/standin_server.h"

#include <QJsonObject>

#include <vector>

namespace zantiro::standin {

namespace {

// The tables below fill this by position, so the order of the fields matters.
struct ReferenceEntry {
    int id;
    const char* code;
    const char* name;
    bool active;
};

// The demo company's brands (those the analytics figures rank), families and sub-families; one of
// each is closed, so a search for the active ones leaves it out.
const std::vector<ReferenceEntry> kReferenceBrands { { 1, "MRQ-01", "Zitouna", true },
    { 2, "MRQ-02", "Délice", true }, { 3, "MRQ-03", "Vitalait", true }, { 4, "MRQ-04", "Safia", true },
    { 5, "MRQ-05", "Randa", true }, { 6, "MRQ-06", "Sicam", true }, { 7, "MRQ-07", "Jadida", false } };
const std::vector<ReferenceEntry> kFamilies { { 1, "FAM-01", "Épicerie", true },
    { 2, "FAM-02", "Boissons", true }, { 3, "FAM-03", "Produits laitiers", true },
    { 4, "FAM-04", "Hygiène", true }, { 5, "FAM-05", "Saisonnier", false } };
const std::vector<ReferenceEntry> kSubFamilies { { 1, "SF-011", "Conserves", true },
    { 2, "SF-012", "Pâtes et semoules", true }, { 3, "SF-021", "Eaux minérales", true },
    { 4, "SF-022", "Jus", true }, { 5, "SF-031", "Yaourts", true }, { 6, "SF-041", "Savons", true },
    { 7, "SF-099", "Fin de série", false } };

// A search of one list: the demo company's entries, only the active ones when the body asks so.
Answer search(const std::vector<ReferenceEntry>& entries, const HttpRequest& request)
{
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    const bool demo = request.session && request.session->tenant == demo::companyCode;
    // A flag that is absent or not a JSON boolean reads as false and lists the closed entries too:
    // seven brands, not six.
    const bool activeOnly = request.jsonObject().value(QStringLiteral("active")).toBool(false);
    // Filtered before paging, so the total counts the matching entries alone. The pointers lead
    // into the lists above, which live as long as the program; the row builder borrows this vector
    // and must run before search returns.
    std::vector<const ReferenceEntry*> shown;
    if (demo)
        for (const ReferenceEntry& entry : entries)
            if (entry.active || !activeOnly)
                shown.push_back(&entry);
    return pageAnswer(*query, qsizetype(shown.size()), [&shown](qsizetype i) {
        const ReferenceEntry& e = *shown[std::size_t(i)];
        return QJsonObject { { QStringLiteral("id"), e.id },
            { QStringLiteral("code"), QString::fromUtf8(e.code) },
            { QStringLiteral("name"), QString::fromUtf8(e.name) }, { QStringLiteral("active"), e.active } };
    });
}

} // namespace

void registerAnalyticsReferenceRoutes(StandinServer& server)
{
    server.route("POST", QStringLiteral("/api/brands/search"),
        [](const HttpRequest& request) { return search(kReferenceBrands, request); });
    server.route("POST", QStringLiteral("/api/families/search"),
        [](const HttpRequest& request) { return search(kFamilies, request); });
    server.route("POST", QStringLiteral("/api/sub-families/search"),
        [](const HttpRequest& request) { return search(kSubFamilies, request); });
}

} // namespace zantiro::standin
