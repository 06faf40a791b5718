// The cart panel tied to the till state holder as a till page ties it, at an open till of the
// stand-in: a scanned article shows as a row that its buttons change on the server and in place.
#include "../entry/till_entry_fixture.h"

#include "common/money/fixed_decimals.h"
#include "core/async/fire_and_forget.h"
#include "features/pos/presentation/cart/pos_cart_panel.h"
#include "features/pos/presentation/cart/pos_cart_row.h"
#include "features/pos/presentation/entry/pos_quick_add_bar.h"
#include "standin/books/sales_book.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Each test builds its own Fixture, so no cart line or widget carries over. The listener captures
// this and the button callbacks hold the notifier, so both rely on the base fixture. C++ destroys
// the members declared here, the subscription among them, before those of the base.
struct Fixture : TillEntryFixture {
    PosQuickAddBar* bar = nullptr;
    PosCartPanel* panel = nullptr;
    ProviderSubscription subscription;
    // Both stay 0 if the catalogue has no article of that name; the row lookup by id in the first
    // test would then find nothing.
    qint64 coca = 0;
    double cocaPrice = 0;

    Fixture()
    {
        for (const standin::StandinProduct& p : catalogue().products)
            if (p.name == u"Coca Cola petit") {
                coca = p.id;
                cocaPrice = p.sellingPriceTtc;
            }
        // A plain pointer copied into the callbacks, because they run long after this
        // constructor's locals are gone.
        PosStateNotifier* till = &notifier();
        const double step = 1;
        bar = new PosQuickAddBar(*container, view, true, PosLayoutSpec::expanded, &window);
        // The plus and minus buttons send the new quantity, not a difference: from a line at 1,
        // plus asks for 1 + 1 = 2. Each call is started without waiting for its result, so a test
        // must wait for the state to change after a click.
        panel = new PosCartPanel(PosLayoutSpec::expanded, PosCartHost::catalogue,
            PosCartActions { .onDecrement
                = [till, step](
                      const PosLine& line) { fireAndForget(till->setQty(line, line.quantity - step)); },
                .onIncrement
                = [till, step](
                      const PosLine& line) { fireAndForget(till->setQty(line, line.quantity + step)); },
                .onEditLine = [](const PosLine&) {},
                .onDeleteLine = [till](const PosLine& line) { fireAndForget(till->deleteLine(line)); },
                .onEmptyCart = [till] { fireAndForget(till->emptyCart()); },
                .onPay = [] {},
                .onEditCartDiscount = [] {} },
            &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(bar);
        layout->addWidget(panel, 1);
        // The panel gets its totals from the notifier together with the state, so a change made by
        // a button comes back to the rows and the total by this one path.
        subscription = container->listen(
            posStateProvider,
            [this, till](const PosState& s) { panel->setState(s, till->subTotal(), till->total()); }, true);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // The label must already exist, since the found pointer is used unchecked.
    QString text(const QString& name) const { return panel->findChild<QLabel*>(name)->text(); }
    // Types the code and ends with Return, as a keyboard scanner does. It returns before the line
    // is sure to be in the cart, so the caller waits for the cart size.
    void scanCoca()
    {
        QTest::keyClicks(bar->articleField(), QStringLiteral("6191000197975"));
        QTest::keyClick(bar->articleField(), Qt::Key_Return);
    }
};

} // namespace

class TestPosCartTill : public QObject {
    Q_OBJECT

private slots:
    void scannedLinesChangeInPlaceAndGo();
    void aLineShowsTheTtcTheServerCounts();
};

void TestPosCartTill::scannedLinesChangeInPlaceAndGo()
{
    Fixture f;
    QVERIFY(QTest::qWaitFor([&f] { return f.started(); }, 10000));
    f.scanCoca();
    QTRY_COMPARE(f.state().cart.size(), 1);
    const QString row = QStringLiteral("pos-cart-row-%1").arg(f.coca);
    // QPointer turns null when the row is destroyed, so it serves to check both that the row
    // survives a quantity change and that it goes after the delete.
    const QPointer<PosCartLineRow> shown = f.panel->findChild<PosCartLineRow*>(row);
    QVERIFY(shown);
    QCOMPARE(f.text(QStringLiteral("pos-cart-title")), QStringLiteral("Panier (1 article)"));

    // The plus button goes to the server first; the row that shows the answer is the same one.
    const qint64 item = *f.state().cart.first().id;
    QTest::mouseClick(
        f.panel->findChild<QWidget*>(QStringLiteral("pos-cart-plus-%1").arg(f.coca)), Qt::LeftButton);
    QTRY_COMPARE(f.state().cart.first().quantity, 2.0);
    QCOMPARE(f.panel->findChild<PosCartLineRow*>(row), shown.data());
    QCOMPARE(f.text(QStringLiteral("pos-cart-quantity-%1").arg(f.coca)), QStringLiteral("2.000"));
    QCOMPARE(f.text(QStringLiteral("pos-cart-total")), fixedDecimals(2 * f.cocaPrice, 3));

    // Deleting takes the line off the server cart and the row off the panel, and the cursor goes
    // back to the article field for the next code.
    QTest::mouseClick(
        f.panel->findChild<QWidget*>(QStringLiteral("pos-cart-delete-%1").arg(f.coca)), Qt::LeftButton);
    QTRY_VERIFY(f.state().cart.isEmpty());
    // The request path carries the cart line's id, read before the delete while the line was still
    // there; the widget names carry the product id.
    QVERIFY(!f.server.requestsTo(QStringLiteral("/api/cart-item/%1").arg(item), "DELETE").isEmpty());
    QTRY_VERIFY(shown.isNull());
    QCOMPARE(f.text(QStringLiteral("pos-cart-empty-text")), QStringLiteral("Aucun article"));
    QTRY_COMPARE(f.window.focusWidget(), static_cast<QWidget*>(f.bar->articleField()));
}

// An article at 2.250 HT and 19 % costs 2.678 at the till, as the server counts that line (a binary
// product, 2.6774999..., would give 2.677).
void TestPosCartTill::aLineShowsTheTtcTheServerCounts()
{
    Fixture f;
    QVERIFY(QTest::qWaitFor([&f] { return f.started(); }, 10000));
    // With fodec at 0 only the 19 % applies: 2.25 × 1.19 = 2.6775, exactly halfway between two
    // thousandths, so the rounding decides the last digit.
    const auto article = std::find_if(
        f.catalogue().products.cbegin(), f.catalogue().products.cend(), [](const standin::StandinProduct& p) {
            return p.sellingPriceHt == 2.25 && p.tva == 0.19 && p.fodec == 0;
        });
    // Stops the test before the end iterator is dereferenced.
    QVERIFY(article != f.catalogue().products.cend());
    const qint64 id = article->id;
    QTest::keyClicks(f.bar->articleField(), article->reference);
    QTest::keyClick(f.bar->articleField(), Qt::Key_Return);
    QTRY_COMPARE(f.state().cart.size(), 1);
    QTRY_COMPARE(f.text(QStringLiteral("pos-cart-total")), QStringLiteral("2.678"));
    QVERIFY(f.panel->findChild<PosCartLineRow*>(QStringLiteral("pos-cart-row-%1").arg(id)));

    // The same quantity, price and rate as the scanned line, given straight to the server's book
    // so that its total can be held against the same 2.678.
    const QJsonObject line { { QStringLiteral("quantity"), 1 }, { QStringLiteral("unitPriceHt"), 2.25 },
        { QStringLiteral("tvaRate"), 0.19 } };
    const QJsonObject stored
        = f.server.book<standin::SalesBook>().addDraft(standin::demo::companyCode.toString(),
            QJsonObject { { QStringLiteral("saleDetails"), QJsonArray { line } } });
    QCOMPARE(
        fixedDecimals(stored.value(QLatin1StringView("totalAmount")).toDouble(), 3), QStringLiteral("2.678"));
}

QTEST_MAIN(TestPosCartTill)
#include "test_pos_cart_till.moc"
