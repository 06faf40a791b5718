// The warehouses screen against the stand-in: what it shows, the local search, the reload trigger,
// and screenshots of its three layouts.
#include "depot_fixture.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "features/depots/presentation/depot_page.h"
#include "features/depots/public/providers.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// Keeps the order of the labels given, so a comparison checks the order of columns as well as
// their wording.
QStringList texts(const QList<ElidedLabel*>& labels)
{
    QStringList out;
    for (const ElidedLabel* label : labels)
        out.append(label->text());
    return out;
}

// A page open on the fixture's container, with shortcuts to what it shows. Declare it after the
// fixture: locals are destroyed in reverse order, so the page goes before the container it was
// built on.
struct OpenPage {
    DepotPage page;

    // The width decides the layout: 1280 gives the table, 900 the medium list, 420 the cards. It
    // is set before show(), so the page first appears at that size.
    OpenPage(DepotFixture& f, int width)
        : page(*f.container)
    {
        page.resize(width, 760);
        page.show();
    }
    GenericListPage<Depot>& list() const { return *page.list(); }
    // Only the rows on screen exist: the row of a record is scrolled into view.
    int rowCount() const
    {
        // Gives 0 while no layout is shown, which lets QTRY_COMPARE poll this from the moment the
        // page opens.
        GenericListLayoutView* layout = list().shownLayout();
        return layout ? layout->rowCount() : 0;
    }
    // Needs a shown layout, so the tests wait on rowCount() before they ask for a row.
    QWidget* row(int index) const { return list().shownLayout()->rowWidget(index); }
    QStringList names() const
    {
        QStringList out;
        // findChild returns one cell, the first it finds in the row, which is the name.
        for (int i = 0; i < rowCount(); ++i)
            out.append(row(i)->findChild<ElidedLabel*>("generic_list_cell")->text());
        return out;
    }
    QString label(const char* name) const { return page.findChild<ElidedLabel*>(name)->text(); }
    void type(const QString& text) const
    {
        auto* field = page.findChild<QLineEdit*>("generic_search_field");
        for (const QChar c : text) {
            // QLineEdit inserts the text an event carries, so the key code does not matter.
            // Sending to the field directly needs no focus or active window, and sendEvent returns
            // only once the event is handled.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
        }
    }
};

} // namespace

class TestDepotPage : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The French texts expected below, such as "éléments au total", go
    // with this locale.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void showsTheActiveWarehousesOfThePage();
    void offersNoActionWithoutAServerOperation();
    void searchesByNameInTheLoadedPage();
    void theReloadTriggerReloadsTheFirstPage();
    void savesScreenshotsOfTheThreeLayouts_data();
    void savesScreenshotsOfTheThreeLayouts();
};

void TestDepotPage::showsTheActiveWarehousesOfThePage()
{
    DepotFixture f;
    QJsonArray warehouses;
    // Every fourth warehouse is closed: 4, 8, 12, 16 and 20. That leaves 15 of the 20 to show.
    for (int i = 1; i <= 20; ++i)
        warehouses.append(
            warehouse(i, QStringLiteral("Dépôt %1").arg(i), i % 4 != 0, QStringLiteral("D-%1").arg(i)));
    // Set before the page opens, because opening it starts the load.
    f.server.answerWith(
        "POST", "/api/warehouses/search", standin::Answer::json(200, warehousePage(warehouses)));
    OpenPage open(f, 1280);

    QTRY_COMPARE(open.rowCount(), 15);
    // The total is the server's count, closed warehouses included, so it reads 20 above 15 rows.
    QCOMPARE(open.label("generic_list_total"), QStringLiteral("20 éléments au total"));
    QCOMPARE(open.label("generic_list_title"), QStringLiteral("Liste des Dépôts"));
    auto* table = qobject_cast<GenericListTable*>(open.list().shownLayout());
    QCOMPARE(texts(table->heading()->findChildren<ElidedLabel*>("generic_list_column_title")),
        (QStringList { "Nom du dépôt", "Code", "Actif" }));
    QCOMPARE(texts(open.row(0)->findChildren<ElidedLabel*>("generic_list_cell")),
        (QStringList { "Dépôt 1", "D-1", "Oui" }));
    QVERIFY(!open.names().contains(QStringLiteral("Dépôt 4")));
    // The list asks the controller for its first page, 20 at a time.
    QVERIFY(f.searches().last().rawQuery == QStringLiteral("page=0&size=20"));
}

void TestDepotPage::offersNoActionWithoutAServerOperation()
{
    DepotFixture f;
    OpenPage open(f, 1280);
    QTRY_COMPARE(open.rowCount(), 17); // 20 of the demo data, 3 of them closed
    // The add button exists but stays hidden, while the row buttons are not created at all.
    QVERIFY(!open.page.findChild<QPushButton*>("generic_list_add")->isVisible());
    QVERIFY(!open.page.findChild<QToolButton*>("generic_row_edit"));
    QVERIFY(!open.page.findChild<QToolButton*>("generic_row_delete"));
}

void TestDepotPage::searchesByNameInTheLoadedPage()
{
    DepotFixture f;
    OpenPage open(f, 1280);
    QTRY_COMPARE(open.rowCount(), 17);
    const qsizetype requests = f.searches().size();

    open.type(QStringLiteral("SFAX"));
    QCOMPARE(open.names(), (QStringList { "Dépôt Sfax Nord", "Entrepôt Sfax Sud" }));
    // The fixture's clock is manual, so a request delayed on it would go out only now. Without
    // this step the unchanged count would prove little.
    f.scheduler.advance(1s);
    QCoreApplication::processEvents();
    QCOMPARE(f.searches().size(), requests); // the search stays in the loaded page
    // The total still counts the server's 36, not the two rows left by the search.
    QCOMPARE(open.label("generic_list_total"), QStringLiteral("36 éléments au total"));
}

void TestDepotPage::theReloadTriggerReloadsTheFirstPage()
{
    DepotFixture f;
    OpenPage open(f, 1280);
    QTRY_COMPARE(open.rowCount(), 17);
    // Goes to page 2 first, so that a return to the first page can be seen in the names and the
    // page text.
    QTest::mouseClick(open.page.findChild<QToolButton*>("generic_list_next"), Qt::LeftButton);
    QTRY_COMPARE(open.label("generic_list_page_text"), QStringLiteral("Page 2 sur 2"));
    QCOMPARE(open.names().first(), QStringLiteral("Dépôt Béja"));

    // The trigger is a number, and raising it by one is a change the open page reacts to.
    f.container->setState(depotReloadTriggerProvider, f.container->read(depotReloadTriggerProvider) + 1);
    QTRY_COMPARE(open.names().first(), QStringLiteral("Dépôt central Tunis"));
    QCOMPARE(f.searches().last().rawQuery, QStringLiteral("page=0&size=20"));
    QCOMPARE(open.label("generic_list_page_text"), QStringLiteral("Page 1 sur 2"));
}

void TestDepotPage::savesScreenshotsOfTheThreeLayouts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("file");
    QTest::newRow("table") << 1280 << "depots_expanded.png";
    QTest::newRow("medium list") << 900 << "depots_medium.png";
    QTest::newRow("cards") << 420 << "depots_compact.png";
}

void TestDepotPage::savesScreenshotsOfTheThreeLayouts()
{
    QFETCH(int, width);
    QFETCH(QString, file);
    DepotFixture f;
    OpenPage open(f, width);
    // Waits for the rows, then for the window and its pending events, so the picture does not
    // catch a half-loaded page.
    QTRY_COMPARE(open.rowCount(), 17);
    QVERIFY(QTest::qWaitForWindowExposed(&open.page));
    QCoreApplication::processEvents();
    // The picture is compared with nothing; the test fails only if it cannot be saved. File names
    // are fixed, so a new run replaces the old pictures.
    QVERIFY(open.page.grab().save(QDir(testOutputDir()).filePath(file)));
}

// Widgets need a QApplication, which this macro creates; the guiless one makes only a
// QCoreApplication.
QTEST_MAIN(TestDepotPage)
#include "test_depot_page.moc"
