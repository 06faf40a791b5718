// The catalogue's tiles: a family's picture from its full address (or the placeholder), a greyed
// family that does nothing, an article's price, and the grid that lays tiles out by width.
#include "core/theme/app_theme.h"
#include "core/upload/file_upload_service.h"
#include "features/pos/presentation/entry/pos_catalog_cards.h"
#include "features/pos/presentation/entry/pos_tile_grid.h"
#include "standin/books/article_book.h"
#include "support/http_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

class TestPosCatalogCards : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }

    // The picture's address is resolved before the card sees it: fullImageUrl() does the work, and
    // the card passes the result to its loader.
    void familyPicturesComeFromTheirFullAddress_data();
    void familyPicturesComeFromTheirFullAddress();
    void theStandinsPictureIsShown();
    void onlyAnEnabledFamilyAnswersATap();
    void anArticleShowsItsPriceAndAnswersATap_data();
    void anArticleShowsItsPriceAndAnswersATap();
    void tilesFitTheWidth_data();
    void tilesFitTheWidth();
};

void TestPosCatalogCards::familyPicturesComeFromTheirFullAddress_data()
{
    QTest::addColumn<QString>("imageUrl");
    QTest::addColumn<bool>("underTheBase");
    QTest::addColumn<QString>("address"); // after the base URL when underTheBase
    QTest::newRow("a path under the base") << "/uploads/images/familles/demo-boissons.png" << true
                                           << "/uploads/images/familles/demo-boissons.png";
    QTest::newRow("trimmed") << "  /uploads/x.png " << true << "/uploads/x.png";
    QTest::newRow("a secure address")
        << "https://img.exemple.tn/f.png" << false << "https://img.exemple.tn/f.png";
    QTest::newRow("a plain address") << "http://img.exemple.tn/f.png" << false
                                     << "http://img.exemple.tn/f.png";
    // A blank address gives an empty one, not the bare base URL, and the loader must then not be
    // called.
    QTest::newRow("blank") << "   " << false << "";
}

void TestPosCatalogCards::familyPicturesComeFromTheirFullAddress()
{
    QFETCH(QString, imageUrl);
    QFETCH(bool, underTheBase);
    QFETCH(QString, address);
    HttpFixture http;
    FileUploadService images(*http.client);
    // The server's base URL is known only at run time, so the data rows give the part after it and
    // a flag that says whether to prepend it.
    const QString expected = underTheBase ? http.server.baseUrl().toString() + address : address;
    QStringList asked;
    // The loader has no suspension point and QCoro tasks start at once, so the address is recorded
    // as soon as the card calls it. That is why it can be compared right after construction.
    const PosCatalogFamilyCard card(
        QStringLiteral("Boissons"), images.fullImageUrl(imageUrl), true, [] {},
        [&asked](QString url) -> QCoro::Task<QByteArray> {
            asked.append(url);
            co_return QByteArray();
        });
    QCOMPARE(card.address(), expected);
    QCOMPARE(asked, expected.isEmpty() ? QStringList {} : QStringList { expected });
    // An answer that is no picture leaves the placeholder.
    QVERIFY(!card.hasPicture());
}

void TestPosCatalogCards::theStandinsPictureIsShown()
{
    HttpFixture http;
    // The token is for the tenant whose catalogue is made below, so the picture asked for belongs
    // to the same company.
    http.storeToken(http.server.issueToken(QStringLiteral("demo"), QStringLiteral("admin")));
    auto images = std::make_shared<FileUploadService>(*http.client);
    // The demo catalogue, and with it its pictures, is made on first use.
    http.server.book<standin::ArticleBook>().catalogue(QStringLiteral("demo"));
    // The loader keeps its own reference to the service, so a download still under way has a
    // service to work with. The fixture is declared first and outlives both, as the service uses
    // its client.
    const PosCatalogFamilyCard card(
        QStringLiteral("Boissons"),
        images->fullImageUrl(QStringLiteral("/uploads/images/familles/demo-boissons.png")), true, [] {},
        [images](QString url) { return images->loadImage(std::move(url)); });
    QTRY_VERIFY(card.hasPicture());
}

// Both cards add to the same counter, so one tap in total means that exactly one of them answered.
void TestPosCatalogCards::onlyAnEnabledFamilyAnswersATap()
{
    int taps = 0;
    const auto loader = [](QString) -> QCoro::Task<QByteArray> { co_return QByteArray(); };
    PosCatalogFamilyCard greyed(
        QStringLiteral("(Sans nom)"), {}, false, [&taps] { ++taps; }, loader);
    PosCatalogFamilyCard family(
        QStringLiteral("Boissons"), {}, true, [&taps] { ++taps; }, loader);
    for (PosCatalogFamilyCard* card : { &greyed, &family }) {
        // The cards are not in a layout, so they get a size here and the click lands at the centre
        // of a known rectangle.
        card->resize(150, 140);
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    }
    QCOMPARE(taps, 1);
    QVERIFY(!greyed.isEnabledCard());
    QCOMPARE(greyed.name(), QStringLiteral("(Sans nom)"));
}

void TestPosCatalogCards::anArticleShowsItsPriceAndAnswersATap_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << 0.0 << "0.000";
    QTest::newRow("three decimals") << 2.5 << "2.500";
    // 0.0625 is exact in binary, so this is a true tie at the third decimal. Rounding half to even
    // would give 0.062.
    QTest::newRow("a tie away from zero") << 0.0625 << "0.063";
}

void TestPosCatalogCards::anArticleShowsItsPriceAndAnswersATap()
{
    QFETCH(double, price);
    QFETCH(QString, shown);
    int taps = 0;
    PosCatalogProductCard card(
        QStringLiteral("Pâtes petit"), price, [&taps] { ++taps; }, true);
    card.resize(150, 80);
    QCOMPARE(card.findChild<QLabel*>(QStringLiteral("pos-catalog-product-price"))->text(), shown);
    QCOMPARE(card.findChild<QLabel*>(QStringLiteral("pos-catalog-product-name"))->text(),
        QStringLiteral("Pâtes petit"));
    QTest::mouseClick(&card, Qt::LeftButton, {}, card.rect().center());
    QCOMPARE(taps, 1);
}

void TestPosCatalogCards::tilesFitTheWidth_data()
{
    QTest::addColumn<double>("maxExtent");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    // 488 usable: three tiles of 150 and their gaps would fit, so four narrower ones do.
    QTest::newRow("500 wide, at most 150") << 150.0 << 4 << 6 << 500 << 4;
    // Two columns would share 484 after one gap, 242 each and over the limit of 200. Three share
    // 480, 160 each.
    QTest::newRow("500 wide, at most 200") << 200.0 << 4 << 6 << 500 << 3;
    // The margins leave 88, less than one tile of 150. The column count must not fall to 0; the
    // single tile shrinks instead.
    QTest::newRow("narrower than one tile") << 150.0 << 4 << 6 << 100 << 1;
}

void TestPosCatalogCards::tilesFitTheWidth()
{
    QFETCH(double, maxExtent);
    QFETCH(int, spacing);
    QFETCH(int, margin);
    QFETCH(int, width);
    QFETCH(int, columns);
    PosTileGrid grid;
    // The last argument is the ratio of width to height, which the height check below divides by.
    grid.setGeometryRules(maxExtent, spacing, margin, 2.0);
    for (int i = 0; i < 9; ++i)
        grid.addTile(new QWidget);
    grid.resize(width, 10);
    grid.show();
    QCOMPARE(grid.columnCount(), columns);
    const QSize tile = grid.tileSize();
    QVERIFY(tile.width() <= maxExtent);
    // The height is cut to a whole number: a tile 119 wide is 59 high, not 60.
    QCOMPARE(tile.height(), int(tile.width() / 2.0));
    // Every tile within the width, the grid as high as its rows.
    QVERIFY(grid.tiles().last()->geometry().right() < width);
    // Rounds up: nine tiles in four columns give 12 / 4 = 3 rows, the last holding a single tile.
    const int rows = (9 + columns - 1) / columns;
    QCOMPARE(grid.heightForWidth(width), 2 * margin + rows * tile.height() + (rows - 1) * spacing);
    // The tile at index columns is the first of the second row. The modulo keeps the index in
    // range should a case have nine columns, where tile 0 lies at the top margin.
    QCOMPARE(grid.tiles()[columns % 9]->y(), columns < 9 ? margin + tile.height() + spacing : margin);
}

QTEST_MAIN(TestPosCatalogCards)
#include "test_pos_catalog_cards.moc"
