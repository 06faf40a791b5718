// The gallery's sales pages: documents, quotations, clients and their debts.
#include "features/clients/presentation/history/client_history_page.h"
#include "features/clients/public/client_model.h"
#include "features/debts/presentation/pages/debt_by_client_page.h"
#include "features/selling/ticket_details/presentation/sale_ticket_details_page.h"
#include "page_gallery.h"
#include "standin/books/client_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"

#include <QJsonObject>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The first validated document of the type.
qint64 validatedSale(SceneContext& context, QLatin1StringView type)
{
    // Goes through the current tenant's documents in the order the book gives them and stops at
    // the first that is both VALIDATED and of the wanted type. A draft invoice standing earlier in
    // the book is therefore skipped.
    for (const QJsonObject& sale :
        context.fixture.server.book<standin::SalesBook>().documents(context.tenant())) {
        if (sale.value(QLatin1StringView("docStatus")).toString() == QLatin1StringView("VALIDATED")
            && sale.value(QLatin1StringView("documentType")).toString() == type)
            return sale.value(QLatin1StringView("id")).toInteger();
    }
    // Zero means that no document matched. Callers pass the value on unchecked, so the demo data
    // must hold a validated INVOICE and a validated RECEIPT.
    return 0;
}

// A client's file, pushed as the client list opens it; then what opens from it, if anything.
Scene clientHistory(const QString& name, std::function<bool(QWidget*)> open = {})
{
    // The page is built inside the closure because it needs the container and the tenant, which
    // come only with the context.
    Scene scene = pushedScene(name, [](SceneContext& c) {
        // The demo customer must exist in this tenant's book, as the optional is dereferenced just
        // below without a test.
        const std::optional<QJsonObject> customer = c.fixture.server.book<standin::ClientBook>().find(
            c.tenant(), standin::demo::clientFileCustomer);
        // The client is made from the same JSON record as the name given to the page, so the two
        // cannot disagree.
        const Client client = ClientModel::fromJson(*customer).toEntity();
        // The last argument is a coroutine that finishes at once, so the page has a callback to
        // run but nothing happens in it.
        return std::make_unique<ClientHistoryPage>(c.container, standin::demo::clientFileCustomer,
            standin::ClientBook::nameOf(*customer), client, []() -> QCoro::Task<> { co_return; });
    });
    // By default this is an empty function, as for client_history, which shows the file and opens
    // nothing from it.
    scene.open = std::move(open);
    return scene;
}

const QList<Scene>& scenes()
{
    // Entries can be written in place as long as one expression makes them; the preview scene
    // needs a field set afterwards and so comes from a lambda called on the spot.
    static const QList<Scene> list {
        shellScene(QStringLiteral("selling"), QStringLiteral("selling")),
        openedScene(QStringLiteral("sale_new"), QStringLiteral("selling"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("generic_list_add")); }),
        openedScene(QStringLiteral("sale_open"), QStringLiteral("selling"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("selling_row_view")); }),
        routeScene(QStringLiteral("sale_invoice"), QStringLiteral("sellingDetail"),
            [](SceneContext& c) {
                // The id is looked up when the arguments are asked for, not when the list is
                // built, because the lookup needs the context.
                return QVariantMap { { QStringLiteral("saleId"),
                    validatedSale(c, QLatin1StringView("INVOICE")) } };
            }),
        [] {
            // Uses the same route and the same invoice as sale_invoice; what differs is the step
            // that opens the preview.
            Scene preview = routeScene(
                QStringLiteral("sale_pdf_preview"), QStringLiteral("sellingDetail"), [](SceneContext& c) {
                    return QVariantMap { { QStringLiteral("saleId"),
                        validatedSale(c, QLatin1StringView("INVOICE")) } };
                });
            // The print bar is built once the sale is read, which can come after the page shows loaded.
            preview.open = [](QWidget* page) {
                return once(page, [](QWidget* p) { return clickButtonText(p, QStringLiteral("Aperçu")); });
            };
            return preview;
        }(),
        pushedScene(QStringLiteral("sale_ticket"),
            [](SceneContext& c) {
                // This page is constructed directly with its id, without a route, and takes a
                // receipt where the two scenes above take an invoice.
                return std::make_unique<SaleTicketDetailsPage>(
                    c.container, validatedSale(c, QLatin1StringView("RECEIPT")));
            }),
        shellScene(QStringLiteral("quotations"), QStringLiteral("quotations")),
        openedScene(QStringLiteral("quotation_new"), QStringLiteral("quotations"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("generic_list_add")); }),
        openedScene(QStringLiteral("quotation_open"), QStringLiteral("quotations"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("quotationRowView")); }),
        shellScene(QStringLiteral("client"), QStringLiteral("client")),
        openedScene(QStringLiteral("client_new"), QStringLiteral("client"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("generic_list_add")); }),
        openedScene(QStringLiteral("client_open"), QStringLiteral("client"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("client_row_view")); }),
        clientHistory(QStringLiteral("client_history")),
        clientHistory(QStringLiteral("client_collect"),
            [](QWidget* page) {
                // The button is searched for on the widget that once passes in, and the click's
                // result tells once whether it was found.
                return once(
                    page, [](QWidget* shown) { return clickButton(shown, QStringLiteral("collectAction")); });
            }),
        clientHistory(QStringLiteral("client_pay_debt"),
            [](QWidget* page) {
                // Tabs count from 0, so this is the second one. It is chosen before payDebt is
                // looked for.
                chooseTab(page, 1);
                return once(
                    page, [](QWidget* shown) { return clickButton(shown, QStringLiteral("payDebt")); });
            }),
        shellScene(QStringLiteral("debts"), QStringLiteral("debts")),
        shellScene(QStringLiteral("debtsByClient"), QStringLiteral("debtsByClient")),
        openedScene(QStringLiteral("debt_client"), QStringLiteral("debtsByClient"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("openClient")); }),
        pushedScene(QStringLiteral("debts_by_client_pushed"),
            [](SceneContext& c) { return std::make_unique<DebtByClientPage>(c.container, true); }),
    };
    return list;
}

} // namespace

class TestGallerySales : public GallerySuite {
    Q_OBJECT

public:
    // Takes the function, so no document or client is looked up when the suite is constructed.
    TestGallerySales()
        : GallerySuite(scenes)
    {
    }
};

QTEST_MAIN(TestGallerySales)
#include "test_gallery_sales.moc"
