/*
 * Turns a print request into a PDF sheet of product labels. The "spec" object is first checked
 * into a layout; labels are then collected from the listed items or, when there are none, from one
 * product family, and the complete list goes to the PDF writer in a single call. The first bad
 * value ends the request with a refusal, so a partial sheet is never sent.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/pdf/label_sheet_writer.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>
#include <variant>

namespace zantiro::standin {

namespace {

// Upper bound for both columns and rows; the refusal message quotes it.
constexpr int kMaxGrid = 20;
constexpr int kMaxDecimals = 6;
constexpr int kMaxLabels = 5000;

// Maps a size code to width and height in millimetres. The match is exact, so a missing size,
// other casing or an unlisted code gives no value and layoutOf refuses it.
std::optional<QSizeF> labelSizeOf(const QString& wire)
{
    if (wire == u"MM_40x25")
        return QSizeF(40, 25);
    if (wire == u"MM_60x30")
        return QSizeF(60, 30);
    if (wire == u"MM_80x40")
        return QSizeF(80, 40);
    return std::nullopt;
}

// Empty means the key is absent or not a number, which leaves the choice to the code that uses it.
// A fraction such as 2.5 does not convert and becomes 0, which the lower bound of 1 in layoutOf
// then refuses for columns and rows.
std::optional<int> optionalInt(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    return value.isDouble() ? std::optional<int>(value.toInt()) : std::nullopt;
}

// The layout, or the refusal of a value the server cannot lay out.
std::variant<LabelSheetLayout, QString> layoutOf(const QJsonObject& spec)
{
    LabelSheetLayout layout;
    const std::optional<QSizeF> size = labelSizeOf(spec.value(QStringLiteral("size")).toString());
    if (!size)
        return QStringLiteral("Taille d'étiquette inconnue.");
    layout.labelMm = *size;
    // The defaults, 6 and 4 mm, apply to a missing value and also to one of another JSON type: the
    // text "10" gives 6.
    layout.marginMm = spec.value(QStringLiteral("marginMm")).toDouble(6);
    layout.gutterMm = spec.value(QStringLiteral("gutterMm")).toDouble(4);
    if (layout.marginMm < 0 || layout.marginMm > 50 || layout.gutterMm < 0 || layout.gutterMm > 50)
        return QStringLiteral("Marge ou gouttière hors limites (0 à 50 mm).");
    layout.columns = optionalInt(spec, QStringLiteral("columns"));
    layout.rows = optionalInt(spec, QStringLiteral("rows"));
    // An unset count passes unchecked and stays unset in the layout; a count that is given must
    // lie between 1 and kMaxGrid.
    for (const std::optional<int>& count : { layout.columns, layout.rows }) {
        if (count && (*count < 1 || *count > kMaxGrid))
            return QStringLiteral("Colonnes et lignes : de 1 à %1.").arg(kMaxGrid);
    }
    // A missing, non-numeric or fractional value falls back to 3; only whole numbers reach the
    // range check.
    layout.priceDecimals = spec.value(QStringLiteral("priceDecimals")).toInt(3);
    if (layout.priceDecimals < 0 || layout.priceDecimals > kMaxDecimals)
        return QStringLiteral("Décimales : de 0 à %1.").arg(kMaxDecimals);
    layout.showCodeText = spec.value(QStringLiteral("showCodeText")).toBool(true);
    layout.showBarcode = spec.value(QStringLiteral("showBarcode")).toBool(false);
    layout.currencySymbol = spec.value(QStringLiteral("currencySymbol")).toString(QStringLiteral("DT"));
    layout.showCutGuides = spec.value(QStringLiteral("showCutGuides")).toBool(true);
    layout.drawBorder = spec.value(QStringLiteral("drawBorder")).toBool(true);
    return layout;
}

PrintedLabel labelOf(const StandinProduct& product, bool priceTtc)
{
    return { product.name, product.code, product.reference,
        priceTtc ? product.sellingPriceTtc : product.sellingPriceHt };
}

// True when any one of name, code or reference contains the text, ignoring case; an empty search
// lets each product through.
bool matches(const StandinProduct& product, const QString& search)
{
    return search.isEmpty() || product.name.contains(search, Qt::CaseInsensitive)
        || product.code.contains(search, Qt::CaseInsensitive)
        || product.reference.contains(search, Qt::CaseInsensitive);
}

Answer labelsPdf(StandinServer& server, const HttpRequest& request)
{
    // Drawing text in Qt needs a QGuiApplication. Checking for it first turns a server started
    // with only a QCoreApplication into a clear 500 answer.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Answer::problem(500, QStringLiteral("Internal Server Error"),
            QStringLiteral("The stand-in writes PDFs only inside a QGuiApplication."));
    const QJsonObject body = request.jsonObject();
    const std::variant<LabelSheetLayout, QString> layout
        = layoutOf(body.value(QStringLiteral("spec")).toObject());
    // From here on the variant is known to hold a layout, so the std::get at the end cannot throw.
    if (const QString* refusal = std::get_if<QString>(&layout))
        return badRequest(request, *refusal);
    // Sent inside "spec" but kept out of the layout: it chooses which of the product's two prices
    // is printed, the tax-inclusive one by default.
    const bool priceTtc
        = body.value(QStringLiteral("spec")).toObject().value(QStringLiteral("priceTtc")).toBool(true);

    Catalogue& catalogue
        = server.book<ArticleBook>().catalogue(request.session ? request.session->tenant : QString());
    QList<PrintedLabel> labels;
    const QJsonArray items = body.value(QStringLiteral("items")).toArray();
    for (const QJsonValue& item : items) {
        const QJsonObject line = item.toObject();
        const qint64 id = line.value(QStringLiteral("productId")).toInteger();
        const StandinProduct* product = catalogue.product(id);
        if (!product)
            return notFound(request, QStringLiteral("Article introuvable : %1.").arg(id));
        const int quantity = line.value(QStringLiteral("quantity")).toInt(1);
        // Checked before copying, against the running total: with 4990 labels collected, a
        // quantity of 10 passes and 11 is refused. A missing quantity counts as 1.
        if (quantity < 1 || labels.size() + quantity > kMaxLabels)
            return badRequest(request, QStringLiteral("Quantité d'étiquettes invalide."));
        for (int copy = 0; copy < quantity; ++copy)
            labels << labelOf(*product, priceTtc);
    }
    // "categoryId" counts only when no items are listed; with items present it is ignored.
    if (items.isEmpty() && body.contains(QStringLiteral("categoryId"))) {
        const qint64 familyId = body.value(QStringLiteral("categoryId")).toInteger();
        if (!catalogue.family(familyId))
            return notFound(request, QStringLiteral("Famille introuvable : %1.").arg(familyId));
        const QString search = body.value(QStringLiteral("search")).toString().trimmed();
        const std::optional<int> maxItems = optionalInt(body, QStringLiteral("maxItems"));
        for (const StandinProduct& product : catalogue.products) {
            // Each product adds one label here, so the label count is also the product count. The
            // cut follows catalogue order, and a "maxItems" of 0 stops at once and ends in the
            // refusal below.
            if (maxItems && labels.size() >= *maxItems)
                break;
            if (product.familyId == familyId && product.active && matches(product, search))
                labels << labelOf(product, priceTtc);
        }
    }
    // Reached with an empty list when the body names neither items nor a family, or when no
    // product of the family passes the filter.
    if (labels.isEmpty())
        return badRequest(request, QStringLiteral("Aucun article à imprimer."));
    return Answer::raw(
        200, writeLabelSheetPdf(labels, std::get<LabelSheetLayout>(layout)), "application/pdf");
}

} // namespace

void registerLabelRoutes(StandinServer& server)
{
    server.route("POST", QStringLiteral("/api/printing/labels/pdf"),
        [&server](const HttpRequest& request) { return labelsPdf(server, request); });
}

} // namespace zantiro::standin
