// A scanner at every scan field: its digits and Enter sent as key events with no pause between
// them, with the keyboard left where the page's own actions leave it (a pick sheet open on the
// previous code, a list opened, F2, Escape, a refusal). What is counted or added is what was
// scanned, or a refusal is said in words. On the stand-in, a manual clock, the app's theme.
#include "../features/pos/shell/pos_shell_fixture.h"

#include "common/widgets/scan_catcher.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "features/inventory/presentation/inventory_detail_page.h"
#include "features/inventory/presentation/inventory_quick_pick.h"
#include "features/inventory/public/inventory_routes.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTenant = standin::demo::companyCode.toString();
const QString kWater = QStringLiteral("6191000007919"); // "Eau minérale petit"
const QString kSearch = QStringLiteral("/api/products/searchByReferenceOrName");

// A wedge scanner: the characters then Enter, to whatever holds the keyboard at each one.
void scan(const QString& code)
{
    for (const QChar c : code)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

} // namespace

class TestScannerPaths : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void theCountSheetCountsTheReferenceTyped_data();
    void theCountSheetCountsTheReferenceTyped();
    void theTillAddsTheCodeScanned_data();
    void theTillAddsTheCodeScanned();
};

void TestScannerPaths::theCountSheetCountsTheReferenceTyped_data()
{
    QTest::addColumn<bool>("paused"); // the pick's pause ended after the second reference
    QTest::addColumn<bool>("held"); // the stand-in holds the second reference's answer a second
    QTest::newRow("typed over the pick, Enter at once") << false << false;
    QTest::newRow("Enter while its answer is held") << true << true;
    QTest::newRow("Enter after the pause, its answer in") << true << false;
}

// A reference and Enter open the pick sheet on it; the next reference typed over its search and
// Enter count that one, never the row the previous search left highlighted.
void TestScannerPaths::theCountSheetCountsTheReferenceTyped()
{
    QFETCH(bool, paused);
    QFETCH(bool, held);
    AppFixture f(AppFixtureOptions { .manualClock = true });
    provideCountableProductSearch(*f.container);
    f.storeDemoAdminToken();
    const qint64 id = awaitTask(
        f.container->read(createInventoryUC)->call(1, QList<qint64> { 1, 2 }, IdempotencyKey::fresh()))
                          .id;
    standin::Catalogue& catalogue = f.server.book<standin::ArticleBook>().catalogue(kTenant);
    const QString first = catalogue.product(1)->code; // "ART0001": the pick opens on it
    const QString second = catalogue.product(2)->code;
    NavigatorWindow window { std::make_unique<QWidget>(), 1366 };
    f.navigation.setNavigator(&window.navigator);
    window.navigator.resize(1366, 768);
    auto page = std::make_unique<InventoryDetailPage>(*f.container, id);
    InventoryDetailPage* sheet = page.get();
    window.navigator.push(std::move(page), InventoryRoutes::kDetail);
    QTRY_VERIFY(sheet->content()->isVisible() && !sheet->progress()->isVisible());
    QApplication::setActiveWindow(window.navigator.window());
    sheet->scanField()->setFocus();
    QTRY_VERIFY(sheet->scanField()->hasFocus());

    QTest::keyClicks(sheet->scanField(), first);
    QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    QTRY_VERIFY(sheet->quickPick());
    InventoryQuickPick* pick = sheet->quickPick();
    f.scheduler.advance(InventoryQuickPick::kDebounce);
    QTRY_COMPARE(pick->results().size(), 1);
    QCOMPARE(pick->results().first().id, 1);
    if (held)
        f.server.faults().add(standin::Fault {
            .method = "GET", .path = kSearch, .kind = standin::FaultKind::hold, .seconds = 1 });
    const qsizetype searches = f.server.requestsTo(kSearch, "GET").size();
    pick->field()->selectAll();
    QTest::keyClicks(pick->field(), second);
    if (paused)
        f.scheduler.advance(InventoryQuickPick::kDebounce);
    if (held)
        QTRY_COMPARE(f.server.requestsTo(kSearch, "GET").size(), searches + 1);
    else if (paused)
        QTRY_COMPARE(pick->results().first().id, 2);
    QTest::keyClick(pick->field(), Qt::Key_Return);
    QVERIFY(requestsSettled(f));
    QTRY_VERIFY(!sheet->quickPick());
    const QList<standin::HttpRequest> counted
        = f.server.requestsTo(QStringLiteral("/api/inventory/%1/lines").arg(id), "POST");
    QCOMPARE(counted.size(), 1);
    QCOMPARE(counted.first().jsonObject().value("productId").toInteger(), 2);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Ajouté: '") + catalogue.product(2)->name + u'\'');
    f.navigation.setNavigator(nullptr);
}

void TestScannerPaths::theTillAddsTheCodeScanned_data()
{
    QTest::addColumn<QString>("before"); // what the cashier did after a first line was added
    QTest::newRow("the article field ready") << "";
    QTest::newRow("F2: the keyboard in Qté") << "F2";
    QTest::newRow("F2 then Escape") << "F2 Escape";
    QTest::newRow("F2, a quantity refused") << "F2 refused";
    QTest::newRow("Ventes caisse opened by its button") << "sales";
}

// Whatever the cashier did last, the code scanned is the article added, at the default quantity,
// and the line the first scan made keeps its quantity.
void TestScannerPaths::theTillAddsTheCodeScanned()
{
    QFETCH(QString, before);
    PosShellFixture f;
    QTRY_VERIFY(f.ready());
    QVERIFY(f.addCoca());
    const qsizetype lines = f.state().cart.size();
    QTRY_VERIFY(f.article()->hasFocus());
    QLineEdit* quantity = f.shell->quickAddBar()->quantityField();
    if (before.startsWith(u"F2")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QTRY_VERIFY(quantity->hasFocus());
    }
    if (before == u"F2 Escape") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(f.article()->hasFocus());
        QCOMPARE(f.article()->text(), QString());
    }
    if (before == u"F2 refused") {
        f.server.faults().add(standin::Fault { .method = "*",
            .path = QStringLiteral("/api/cart-item/**"),
            .kind = standin::FaultKind::status,
            .status = 409 });
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("3"));
        QTest::keyClick(quantity, Qt::Key_Return);
        QTRY_VERIFY(!shownSnackbar(f.shell).isEmpty());
        QTRY_VERIFY(f.article()->hasFocus());
        QCOMPARE(f.article()->text(), QString());
    }
    if (before == u"sales") {
        QTest::mouseClick(f.shell->salesButton(), Qt::LeftButton);
        QTRY_VERIFY(f.state().showSalesHistory);
        QVERIFY(runUntilDry());
        // The keyboard stays off the article field, on the till itself.
        QVERIFY(!ScanCatcher::takesText(QApplication::focusWidget()));
    }
    scan(kWater);
    QTRY_COMPARE(f.state().cart.size(), lines + 1);
    QVERIFY(!f.state().showSalesHistory);
    QCOMPARE(f.state().cart.first().quantity, 1.0);
    QVERIFY(f.state().cart.last().name.value_or(QString()).endsWith(QStringLiteral("Eau minérale petit")));
    QTRY_VERIFY(f.article()->hasFocus());
    QTRY_COMPARE(f.article()->text(), QString());
}

QTEST_MAIN(TestScannerPaths)
#include "test_scanner_paths.moc"
