// The till's catalogue on the stand-in: the tile geometry by width and mode, the family pictures,
// the families and a family's articles, a tap into the cart, answers that come too late, and the
// retries after a failure.
#include "till_entry_fixture.h"

#include "core/theme/app_theme.h"
#include "core/upload/file_upload_service.h"
#include "features/pos/presentation/entry/pos_catalog_cards.h"
#include "features/pos/presentation/entry/pos_tile_grid.h"
#include "features/pos/presentation/entry/product_grid.h"
#include "standin/answer.h"
#include "standin/routes/routes.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(zantiro::PosLayoutSpec)
Q_DECLARE_METATYPE(zantiro::ProductGridMetrics)

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The route pattern, used to hold or replace the answers for every family at once; counting
// requests needs the real path with its id.
const QString kByFamily = QStringLiteral("/api/products/category/{id}");

struct Fixture : TillEntryFixture {
    ProductGrid* grid = nullptr;

    Fixture()
    {
        // No picture from outside the stand-in during a test.
        catalogue().families[1].imageUrl.clear();
    }
    // Kept apart from the constructor, so that a test can change families or answers before the
    // grid loads them.
    void open(const PosLayoutSpec& spec = PosLayoutSpec::expanded)
    {
        // The window is the parent and deletes the grid, so the fixture keeps a plain pointer.
        grid = new ProductGrid(*container, spec, &window);
        grid->resize(800, 600);
        window.show();
        grid->show();
    }
    // Null until the family list has been answered and its cards built, so tests wait on it before
    // tapping.
    PosCatalogFamilyCard* family(qint64 id) const
    {
        return grid->findChild<PosCatalogFamilyCard*>(QStringLiteral("pos-grid-family-%1").arg(id));
    }
    // Searches only inside the article grid, which must exist: call it after open().
    QList<PosCatalogProductCard*> articleCards() const
    {
        return grid->findChild<PosTileGrid*>(QStringLiteral("pos-grid-articles"))
            ->findChildren<PosCatalogProductCard*>();
    }
    // Null when no articles are being loaded, so its presence alone tells the loading state.
    QWidget* loadingTile() const
    {
        return grid->findChild<QWidget*>(QStringLiteral("pos-grid-articles-loading"));
    }
    void tap(QWidget* tile) { QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center()); }
    QPushButton* button(const char* name) const
    {
        return grid->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    bool familiesShown() const { return grid->findChild<QWidget*>(QStringLiteral("families"))->isVisible(); }
    QList<standin::HttpRequest> articleRequests(qint64 familyId) const
    {
        return server.requestsTo(QStringLiteral("/api/products/category/%1").arg(familyId), "GET");
    }
    // The French sentence is the one the grid is expected to show in its error messages.
    static standin::Answer failure()
    {
        return standin::Answer::problem(503, QStringLiteral("Service Unavailable"),
            QStringLiteral("Catalogue indisponible."), QStringLiteral("UNAVAILABLE"), QString());
    }
};

QJsonObject product(qint64 id, const QString& name, std::optional<double> price)
{
    QJsonObject json { { "id", id }, { "name", name }, { "code", QStringLiteral("ART%1").arg(id) },
        { "reference", QStringLiteral("REF%1").arg(id) } };
    // Without a price the field is left out altogether, which is how a test gets an article with
    // no price.
    if (price)
        json.insert("sellingPriceTtc", *price);
    return json;
}

} // namespace

class TestProductGrid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    // Runs after every test function and data row, even a failed one, so no till or server state
    // reaches the next. Destroying the fixture also waits for its requests to end.
    void cleanup() { m_f.reset(); }

    void metricsFollowTheWidthAndTheMode_data();
    void metricsFollowTheWidthAndTheMode();
    void startsWithTheSharedFamilies();
    void aFamilysNameIsShownWithoutItsDirectionalControls_data();
    void aFamilysNameIsShownWithoutItsDirectionalControls();
    void aFamilyShowsItsArticlesAfterOneRequest();
    void anAnswerForAFamilyLeftIsDropped();
    void aTapAddsTheArticleToTheCart();
    void aFailedFamilyListOffersToRetry();
    void failedArticlesOfferToRetry();

private:
    // Builds a fresh till and runs the event loop for up to 10 seconds until the sector rules are
    // in. The reference is valid until cleanup() drops the fixture.
    Fixture& make()
    {
        m_f = std::make_unique<Fixture>();
        // A test reading the state before start-up has ended fails on it.
        if (!QTest::qWaitFor([this] { return m_f->started(); }, 10000))
            qWarning("the till did not start");
        return *m_f;
    }
    std::unique_ptr<Fixture> m_f;
};

void TestProductGrid::metricsFollowTheWidthAndTheMode_data()
{
    QTest::addColumn<PosLayoutSpec>("spec");
    QTest::addColumn<double>("width");
    QTest::addColumn<ProductGridMetrics>("metrics");
    QTest::newRow("expanded, 500") << PosLayoutSpec::expanded << 500.0
                                   << ProductGridMetrics { 150, 150, 4, 6, 1.65, true };
    // Just under the limit, the width still gets the same metrics as 500; 520 itself already
    // belongs to the next step.
    QTest::newRow("expanded, 519.9") << PosLayoutSpec::expanded << 519.9
                                     << ProductGridMetrics { 150, 150, 4, 6, 1.65, true };
    QTest::newRow("expanded, 520") << PosLayoutSpec::expanded << 520.0
                                   << ProductGridMetrics { 160, 170, 5, 8, 1.85, true };
    QTest::newRow("expanded, 720") << PosLayoutSpec::expanded << 720.0
                                   << ProductGridMetrics { 180, 190, 6, 10, 2.1, true };
    QTest::newRow("medium, 500") << PosLayoutSpec::medium << 500.0
                                 << ProductGridMetrics { 200, 200, 4, 6, 1.65, true };
    // The mode sets the first two values, 200 here against 180 and 190 when expanded, while the
    // rest follow the width alike in both.
    QTest::newRow("compact, 720") << PosLayoutSpec::compact << 720.0
                                  << ProductGridMetrics { 200, 200, 6, 10, 2.1, true };
}

void TestProductGrid::metricsFollowTheWidthAndTheMode()
{
    QFETCH(PosLayoutSpec, spec);
    QFETCH(double, width);
    QFETCH(ProductGridMetrics, metrics);
    QCOMPARE(resolveProductGridMetrics(spec, width), metrics);
}

void TestProductGrid::startsWithTheSharedFamilies()
{
    Fixture& f = make();
    // Has the id 0 and a name made only of spaces, to cover both the greyed card and the
    // replacement name.
    f.catalogue().families.append({ 0, QStringLiteral("FAM000"), QStringLiteral("  "), true, {} });
    f.open();
    QCOMPARE(
        f.grid->findChild<QLabel*>(QStringLiteral("pos-grid-title"))->text(), QStringLiteral("Familles"));
    QVERIFY(!f.button("pos-grid-back")->isVisible());
    QTRY_VERIFY(f.family(12));
    // The twelve families of the demo catalogue and the one appended above: a family without a
    // real id is still shown.
    QCOMPARE(f.grid->findChildren<PosCatalogFamilyCard*>().size(), 13);
    QCOMPARE(f.family(1)->name(), QStringLiteral("Boissons"));
    // The stand-in's picture of the first family is loaded.
    QTRY_VERIFY(f.family(1)->hasPicture());
    QVERIFY(!f.family(3)->hasPicture());

    // A family without a real id is greyed and does nothing.
    PosCatalogFamilyCard* unnamed = f.family(0);
    QCOMPARE(unnamed->name(), QStringLiteral("(Sans nom)"));
    QVERIFY(!unnamed->isEnabledCard());
    QVERIFY(f.family(1)->isEnabledCard());
    f.tap(unnamed);
    // The tap must neither select the family nor send a request for the id 0.
    QCOMPARE(f.grid->selectedFamilyId(), std::nullopt);
    QVERIFY(f.articleRequests(0).isEmpty());
}

void TestProductGrid::aFamilysNameIsShownWithoutItsDirectionalControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an override left open") << QStringLiteral("Laitiers") + QChar(0x202E) << "Laitiers";
    // Nothing is left once the mark is removed, so the name counts as missing and the replacement
    // is shown.
    QTest::newRow("a directional mark alone") << QString(QChar(0x202B)) << "(Sans nom)";
}

void TestProductGrid::aFamilysNameIsShownWithoutItsDirectionalControls()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    Fixture& f = make();
    f.catalogue().families.append({ 90, QStringLiteral("FAM090"), name, true, {} });
    f.open();
    QTRY_VERIFY(f.family(90));
    QCOMPARE(f.family(90)->name(), shown);
}

void TestProductGrid::aFamilyShowsItsArticlesAfterOneRequest()
{
    Fixture& f = make();
    f.open();
    QTRY_VERIFY(f.family(3));
    // Holds the answer back, so the checks below see the grid while it is still loading.
    f.server.holdAnswers("GET", kByFamily);
    f.tap(f.family(3));
    QCOMPARE(f.grid->selectedFamilyId(), 3);
    QVERIFY(f.button("pos-grid-back")->isVisible());
    QVERIFY(!f.grid->findChild<QLabel*>(QStringLiteral("pos-grid-title"))->isVisible());
    // The loading tile is there right after the tap, before the request is known to have reached
    // the server.
    QVERIFY(f.loadingTile());
    QVERIFY(f.articleCards().isEmpty());
    QTRY_COMPARE(f.server.heldCount(), 1);

    f.server.releaseHeld(standin::Answer::json(
        200, QJsonArray { product(7, "Pâtes petit", 1.25), product(8, "Sans prix", {}) }));
    QTRY_COMPARE(f.articleCards().size(), 2);
    QVERIFY(!f.loadingTile());
    QVERIFY(!f.grid->hasMore());
    // Looks the cards up again at each call, so it never keeps a pointer to a card that was
    // replaced.
    const auto price = [&](int i) {
        return f.articleCards()[i]->findChild<QLabel*>(QStringLiteral("pos-catalog-product-price"))->text();
    };
    QCOMPARE(price(0), QStringLiteral("1.250"));
    QCOMPARE(price(1), QStringLiteral("0.000"));
    // Showing two articles took one request, with no second one to find out whether more remain.
    QCOMPARE(f.articleRequests(3).size(), 1);

    // Back to the families; a family without articles shows an empty grid with no loading tile.
    f.tap(f.button("pos-grid-back"));
    QVERIFY(f.familiesShown());
    QCOMPARE(f.grid->selectedFamilyId(), std::nullopt);
    // Puts the normal article answers back in place of the hold, or the next tap would wait for a
    // release.
    standin::registerArticleRoutes(f.server);
    f.catalogue().products.removeIf([](const standin::StandinProduct& p) { return p.familyId == 4; });
    f.tap(f.family(4));
    // No card will ever appear for an empty family, so the end of loading is read from hasMore().
    QTRY_VERIFY(!f.grid->hasMore());
    QVERIFY(f.articleCards().isEmpty());
    QVERIFY(!f.loadingTile());
}

void TestProductGrid::anAnswerForAFamilyLeftIsDropped()
{
    Fixture& f = make();
    f.open();
    QTRY_VERIFY(f.family(3));
    f.server.holdAnswers("GET", kByFamily);
    f.tap(f.family(3));
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.tap(f.button("pos-grid-back"));
    // The count of 1 shows that the request was still held after going back, so its answer really
    // does come late.
    QCOMPARE(f.server.releaseHeld(standin::Answer::json(200, QJsonArray { product(9, "Tard", 2.0) })), 1);
    // Waits until the client has finished with the late answer; without this the checks below
    // could pass before it arrived.
    QTRY_COMPARE(f.inFlight->count, 0);
    QVERIFY(f.familiesShown());
    QVERIFY(f.grid->articles().isEmpty());
    QVERIFY(f.articleCards().isEmpty());

    // The next family shows its own answer.
    f.tap(f.family(5));
    // The hold is still in place, so this family's request is caught too and gets an answer of its
    // own.
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.server.releaseHeld(standin::Answer::json(200, QJsonArray { product(7, "Pâtes petit", 1.25) }));
    QTRY_COMPARE(f.articleCards().size(), 1);
    QCOMPARE(f.grid->articles().first().name, QStringLiteral("Pâtes petit"));
}

void TestProductGrid::aTapAddsTheArticleToTheCart()
{
    Fixture& f = make();
    // The article can only be added to a cart that the server has already opened.
    QVERIFY(f.state().shoppingCartId > 0);
    f.open();
    QTRY_VERIFY(f.family(1));
    f.tap(f.family(1));
    QTRY_VERIFY(!f.articleCards().isEmpty());
    // Copied before the tap, to compare the same article with the till's state, the request sent
    // and the server's cart.
    const Article first = f.grid->articles().first();
    f.tap(f.articleCards().first());
    QTRY_COMPARE(f.state().cart.size(), 1);
    QCOMPARE(f.state().cart.first().productId, *first.id);
    QCOMPARE(f.cartItemBodies().size(), 1);
    QCOMPARE(f.cartItemBodies().first().value("productId").toInteger(), *first.id);
    QCOMPARE(f.book().cart(standin::demo::companyCode.toString(), f.state().shoppingCartId)->items.size(), 1);
}

void TestProductGrid::aFailedFamilyListOffersToRetry()
{
    Fixture& f = make();
    // Set after start-up but before the grid opens, so the till starts normally and only the
    // family list fails.
    f.server.answerWith("POST", QStringLiteral("/api/categories/search"), Fixture::failure());
    f.open();
    // This error widget is there from the start and merely hidden, so visibility is what counts.
    // The one for articles is created on failure and removed afterwards, so there the tests look
    // for its existence.
    QTRY_VERIFY(f.grid->findChild<QWidget*>(QStringLiteral("pos-grid-families-error"))->isVisible());
    QCOMPARE(f.grid->findChild<QLabel*>(QStringLiteral("pos-grid-families-error-message"))->text(),
        QStringLiteral("Catalogue indisponible."));
    QVERIFY(!f.family(1));

    // The server has to answer normally again before the tap, as the retry sends its request
    // straight away.
    standin::registerFamilyRoutes(f.server);
    f.tap(f.button("pos-grid-families-error-retry"));
    QTRY_VERIFY(f.family(1));
    QVERIFY(f.familiesShown());
}

void TestProductGrid::failedArticlesOfferToRetry()
{
    Fixture& f = make();
    f.open();
    QTRY_VERIFY(f.family(2));
    // Replaced only once the families are shown, since a card is needed to tap on.
    f.server.answerWith("GET", kByFamily, Fixture::failure());
    f.tap(f.family(2));
    QTRY_VERIFY(f.grid->findChild<QWidget*>(QStringLiteral("pos-grid-articles-error")));
    QVERIFY(!f.loadingTile());
    QCOMPARE(f.grid->findChild<QLabel*>(QStringLiteral("pos-grid-articles-error-message"))->text(),
        QStringLiteral("Catalogue indisponible."));

    standin::registerArticleRoutes(f.server);
    f.tap(f.button("pos-grid-articles-error-retry"));
    QTRY_VERIFY(!f.articleCards().isEmpty());
    // A successful retry takes the error away as well as showing the articles.
    QVERIFY(!f.grid->findChild<QWidget*>(QStringLiteral("pos-grid-articles-error")));
    // One request failed and one came from the button; a retry made by the grid on its own would
    // raise the count.
    QCOMPARE(f.articleRequests(2).size(), 2);
}

QTEST_MAIN(TestProductGrid)
#include "test_product_grid.moc"
