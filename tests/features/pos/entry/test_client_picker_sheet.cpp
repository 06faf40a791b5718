// The client picker against the stand-in: pages of 20 until every customer is loaded, the local
// name filter, the row titles, the two ways to choose, and a failed page that keeps the list.
#include "../../clients/client_fixture.h"

#include "core/async/widget_task.h"
#include "core/theme/app_theme.h"
#include "features/clients/presentation/public/client_picker_sheet.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/providers.h"
#include "standin/answer.h"
#include "standin/books/client_book.h"
#include "standin/routes/routes.h"
#include "support/await_task.h"

#include <QApplication>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The token, the counter customer and the customers must share one tenant, since the book's
// create() writes to the tenant it is given. A record made under another name would not belong to
// the company the token is issued for.
const QString kTenant = QStringLiteral("picker");

// A company of `count` customers besides one counter customer: Jean Dupont first, then one known
// only by its e-mail, one inactive, and at id 17 one with neither name nor e-mail.
struct Fixture : ClientFixture {
    // As a member of the derived struct, the window is destroyed before the base fixture and the
    // container it holds. The sheet is a child of the window, so it goes before the controller it
    // was given.
    QWidget window;
    // A plain observer: the window owns the sheet, and open() lets it delete itself on closing.
    // The tests that go through pick() set this from the window's children before they use the
    // helpers below.
    ClientPickerSheet* sheet = nullptr;

    // Records go in before a sheet is opened, so the first page asked for already sees the full
    // count.
    explicit Fixture(int count)
    {
        storeToken(server.issueToken(kTenant, QStringLiteral("admin")));
        standin::ClientBook& book = server.book<standin::ClientBook>();
        // Created first, the counter customer takes id 1 and shifts the others by one: customer i
        // has id i + 1, so a fixture of 20 has rows 2 to 21.
        book.create(kTenant, QJsonObject { { "walkIn", true }, { "customerType", "WALK_IN" } });
        for (int i = 1; i <= count; ++i)
            book.create(kTenant, customer(i));
        window.resize(900, 700);
        window.show();
    }

    // The numbers that stand apart are 1, 2, 3 and 16. With the shift by one they are rows 2, 3, 4
    // and 17, which is how the tests address them.
    static QJsonObject customer(int i)
    {
        // Customer 3 is inactive but keeps an ordinary name, so its title and its place in the
        // filter results are those of any other customer.
        QJsonObject record { { "walkIn", false }, { "customerType", "INDIVIDUAL" }, { "active", i != 3 } };
        if (i == 1) {
            record.insert("firstName", "Jean");
            record.insert("lastName", "Dupont");
        } else if (i == 2) {
            record.insert("email", "seule@exemple.tn");
        } else if (i != 16) { // the counter customer took id 1: customer 16 has id 17
            record.insert("firstName", QStringLiteral("Prénom%1").arg(i));
            record.insert("lastName", QStringLiteral("Nom%1").arg(i));
        }
        return record;
    }

    // Builds the sheet directly instead of through pick(), so there is no task to wait for and the
    // tests can look at its state right after opening, before the first page has come.
    void open()
    {
        ClientController* controller = container->notifier(clientControllerProvider);
        sheet = new ClientPickerSheet(*controller, &window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    }

    // Keeps the searches that ask for 20 records, so a client search made with another page size
    // does not upset the counts.
    QList<standin::HttpRequest> pageRequests() const
    {
        QList<standin::HttpRequest> pages;
        for (const standin::HttpRequest& r : searches())
            if (r.queryValue(QStringLiteral("size")) == u"20")
                pages.append(r);
        return pages;
    }
    // Page numbers in the order the server got them. A retry shows up as a repeated number, and a
    // skipped page as a gap.
    QStringList pagesAsked() const
    {
        QStringList asked;
        for (const standin::HttpRequest& r : pageRequests())
            asked.append(r.queryValue(QStringLiteral("page")));
        return asked;
    }
    // findChildren() also returns hidden widgets, so a filtered row must leave the sheet's tree,
    // not merely be hidden, before its title drops out of this list.
    QStringList titles() const
    {
        QStringList shown;
        for (QLabel* label : sheet->findChildren<QLabel*>(QStringLiteral("pos-client-picker-row-title")))
            shown.append(label->text());
        return shown;
    }
    // Counts title labels rather than row widgets, because the labels inside a row share the row's
    // name prefix.
    int rowCount() const { return int(titles().size()); }
    // Null when there is no such row, which the tests use to show that the counter customer is
    // absent.
    QWidget* row(qint64 id) const
    {
        return sheet->findChild<QWidget*>(QStringLiteral("pos-client-picker-row-%1").arg(id));
    }
    // The button stays in the sheet when there is nothing more to load and is merely hidden, so
    // tests ask isVisible(). The loading and error widgets are tested for null instead.
    QPushButton* more() const
    {
        return sheet->findChild<QPushButton*>(QStringLiteral("pos-client-picker-more"));
    }
    QWidget* loading() const
    {
        return sheet->findChild<QWidget*>(QStringLiteral("pos-client-picker-loading"));
    }
    QLabel* error() const { return sheet->findChild<QLabel*>(QStringLiteral("pos-client-picker-error")); }
    // setText() emits textChanged but not textEdited. The tests compare the rows straight after
    // this call, so the filter has to be applied synchronously.
    void filter(const QString& text)
    {
        sheet->findChild<QLineEdit*>(QStringLiteral("pos-client-picker-search"))->setText(text);
    }
};

} // namespace

class TestClientPickerSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    // Runs after each test and each data row, even when a failed check has returned early, so no
    // window or server is carried into the next one.
    void cleanup() { m_f.reset(); }

    void twentyCustomersTakeOneRequest();
    void fortyFiveCustomersTakeThreePages();
    void filtersTheLoadedCustomersByEachName_data();
    void filtersTheLoadedCustomersByEachName();
    void aCustomerOnAPageNotLoadedIsNotFound();
    void titlesFallBackOnTheEmailThenTheId();
    void titlesAreShownWithoutTheirDirectionalControls_data();
    void titlesAreShownWithoutTheirDirectionalControls();
    void choosingACustomerOrTheCounter_data();
    void choosingACustomerOrTheCounter();
    void closingWithoutAChoiceGivesNothing();
    void aFailedPageKeepsTheListAndRetries();
    void theSheetGrowsWithItsRows();
    void theCurrentRowStandsOut();
    void theFirstDownHighlightsTheFirstRow();

private:
    // The new fixture is built before the assignment destroys the old one. A test that calls this
    // twice must reset m_f first if the two must not live side by side.
    Fixture& make(int count)
    {
        m_f = std::make_unique<Fixture>(count);
        return *m_f;
    }
    std::unique_ptr<Fixture> m_f;
};

// Twenty is the boundary case: the first page is full, yet nothing follows it, so a full page
// alone must not be taken as a sign of another.
void TestClientPickerSheet::twentyCustomersTakeOneRequest()
{
    Fixture& f = make(20);
    f.open();
    // Checked before the event loop has run, while the first request is still unanswered.
    QVERIFY(f.loading());
    QTRY_COMPARE(f.rowCount(), 20);
    QVERIFY(!f.loading());
    QVERIFY(!f.more()->isVisible());
    // The walk-in customer is never listed, and the request says so.
    QVERIFY(!f.row(1));
    QCOMPARE(f.pageRequests().size(), 1);
    // The whole body is compared, so an extra search criterion would fail here as well as a
    // missing one.
    QCOMPARE(f.pageRequests().first().json().object(), (QJsonObject { { "walkIn", false } }));

    // Scrolling to the end asks for nothing more.
    auto* list = f.sheet->findChild<QScrollArea*>(QStringLiteral("pos-client-picker-list"));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCOMPARE(f.pageRequests().size(), 1);
}

// 45 customers make pages of 20, 20 and 5. The second is asked for with the button and the third
// by scrolling, so both ways of loading are covered in one run.
void TestClientPickerSheet::fortyFiveCustomersTakeThreePages()
{
    Fixture& f = make(45);
    f.open();
    QTRY_COMPARE(f.rowCount(), 20);
    QVERIFY(f.more()->isVisible());
    QTest::mouseClick(f.more(), Qt::LeftButton);
    QVERIFY(f.loading());
    // With the button hidden while a page is under way, a second click cannot ask for the same
    // page.
    QVERIFY(!f.more()->isVisible());
    QTRY_COMPARE(f.rowCount(), 40);
    QVERIFY(f.more()->isVisible());

    // The last page comes by scrolling near the end.
    auto* list = f.sheet->findChild<QScrollArea*>(QStringLiteral("pos-client-picker-list"));
    // The scroll range appears once the new rows are laid out. While the maximum is still 0,
    // setting the bar to it would change no value and trigger no load.
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QTRY_COMPARE(f.rowCount(), 45);
    QVERIFY(!f.more()->isVisible());
    QCOMPARE(f.pagesAsked(), (QStringList { "0", "1", "2" }));
}

void TestClientPickerSheet::filtersTheLoadedCustomersByEachName_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("part of a last name") << "dup" << QStringList { "Jean Dupont" };
    QTest::newRow("trimmed, any case") << "  DUPONT " << QStringList { "Jean Dupont" };
    QTest::newRow("a first name") << "jean" << QStringList { "Jean Dupont" };
    // Each name is matched on its own, so text that spans the first and last names matches neither
    // "Jean" nor "Dupont".
    QTest::newRow("both names together") << "jean dupont" << QStringList {};
    QTest::newRow("an e-mail is no name") << "seule" << QStringList {};
    // Nine rows: 10 to 15 and 17 to 19. Customer 1 is Jean Dupont and customer 16 has no name, so
    // neither can match.
    QTest::newRow("several") << "prénom1"
                             << QStringList { "Prénom10 Nom10", "Prénom11 Nom11", "Prénom12 Nom12",
                                    "Prénom13 Nom13", "Prénom14 Nom14", "Prénom15 Nom15", "Prénom17 Nom17",
                                    "Prénom18 Nom18", "Prénom19 Nom19" };
}

void TestClientPickerSheet::filtersTheLoadedCustomersByEachName()
{
    QFETCH(QString, query);
    QFETCH(QStringList, shown);
    Fixture& f = make(20);
    f.open();
    QTRY_COMPARE(f.rowCount(), 20);
    f.filter(query);
    QCOMPARE(f.titles(), shown);
    // Clearing the text brings back the 20 loaded rows, and the count of one request below shows
    // that neither step went to the server.
    f.filter(QString());
    QCOMPARE(f.rowCount(), 20);
    QCOMPARE(f.pageRequests().size(), 1);
}

// The filter works on what is loaded. Customer 30 is on the second page, so it matches nothing
// until that page arrives, and the filter must then be applied to the new rows too.
void TestClientPickerSheet::aCustomerOnAPageNotLoadedIsNotFound()
{
    Fixture& f = make(45);
    f.open();
    QTRY_COMPARE(f.rowCount(), 20);
    f.filter(QStringLiteral("nom30"));
    QCOMPARE(f.rowCount(), 0);
    // An empty result must keep this button usable, or a customer further on could not be reached
    // while a filter is set.
    QTest::mouseClick(f.more(), Qt::LeftButton);
    QTRY_COMPARE(f.pageRequests().size(), 2);
    QTRY_COMPARE(f.titles(), QStringList { "Prénom30 Nom30" });
}

void TestClientPickerSheet::titlesFallBackOnTheEmailThenTheId()
{
    Fixture& f = make(20);
    f.open();
    QTRY_COMPARE(f.rowCount(), 20);
    // Looks inside one row, so a title is tied to its id and not to its position in the list.
    const auto titleOf = [&](qint64 id) {
        return f.row(id)->findChild<QLabel*>(QStringLiteral("pos-client-picker-row-title"))->text();
    };
    QCOMPARE(titleOf(2), QStringLiteral("Jean Dupont"));
    QCOMPARE(titleOf(3), QStringLiteral("seule@exemple.tn"));
    QCOMPARE(titleOf(17), QStringLiteral("Client #17"));
    // Only the inactive customer carries the chip.
    QVERIFY(f.row(4)->findChild<QLabel*>(QStringLiteral("pos-client-picker-row-inactive")));
    QCOMPARE(f.sheet->findChildren<QLabel*>(QStringLiteral("pos-client-picker-row-inactive")).size(), 1);
}

void TestClientPickerSheet::titlesAreShownWithoutTheirDirectionalControls_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("title");
    // U+202E starts a right-to-left override that lasts until it is closed. Left in a title, it
    // could reverse the text that follows it.
    QTest::newRow("a last name with an override left open")
        << "lastName" << QStringLiteral("Dupont") + QChar(0x202E) << "Dupont";
    QTest::newRow("an e-mail with an override left open")
        << "email" << QStringLiteral("seule@exemple.tn") + QChar(0x202E) << "seule@exemple.tn";
    // Once the control is removed nothing is left of this e-mail, so the title must fall through
    // to the id as if there were no e-mail.
    QTest::newRow("an e-mail that is a directional mark alone")
        << "email" << QString(QChar(0x2067)) << "Client #2";
}

void TestClientPickerSheet::titlesAreShownWithoutTheirDirectionalControls()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, title);
    // With no numbered customers, the record created next takes id 2, right after the counter
    // customer. That is where the expected "Client #2" comes from.
    Fixture& f = make(0);
    f.server.book<standin::ClientBook>().create(kTenant,
        QJsonObject {
            { "walkIn", false }, { "customerType", "INDIVIDUAL" }, { "active", true }, { field, value } });
    f.open();
    QTRY_COMPARE(f.titles(), QStringList { title });
}

void TestClientPickerSheet::choosingACustomerOrTheCounter_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("a customer") << "pos-client-picker-row-2" << qint64(2) << "Jean Dupont";
    QTest::newRow("an inactive customer") << "pos-client-picker-row-4" << qint64(4) << "Prénom3 Nom3";
    // The counter is returned with id -1, not with the id 1 that its record has in the book.
    QTest::newRow("the counter") << "pos-client-picker-counter" << qint64(-1) << "Client Comptoir";
}

void TestClientPickerSheet::choosingACustomerOrTheCounter()
{
    QFETCH(QString, control);
    QFETCH(qint64, id);
    QFETCH(QString, name);
    Fixture& f = make(20);
    ClientController* controller = f.container->notifier(clientControllerProvider);
    // Two levels: the outer optional says that the task has ended, the inner one holds its result.
    // A cancelled pick is thus told apart from one still waiting.
    std::optional<std::optional<ClientPickerResult>> chosen;
    startTask(&f.window, ClientPickerSheet::pick(*controller, &f.window),
        [&chosen](std::optional<ClientPickerResult> result) { chosen = std::move(result); });
    // pick() creates the sheet itself, so the test has to find it under the window before the
    // fixture's helpers can be used.
    QTRY_VERIFY(f.window.findChild<ClientPickerSheet*>());
    f.sheet = f.window.findChild<ClientPickerSheet*>();
    QTRY_COMPARE(f.rowCount(), 20);
    QWidget* target = f.sheet->findChild<QWidget*>(control);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() / 2));
    QTRY_VERIFY(chosen.has_value());
    QCOMPARE(*chosen, (ClientPickerResult { id, name }));
    // The result can arrive while the closed sheet still exists, so its removal is awaited
    // separately.
    QTRY_VERIFY(!f.window.findChild<ClientPickerSheet*>());
}

void TestClientPickerSheet::closingWithoutAChoiceGivesNothing()
{
    Fixture& f = make(20);
    ClientController* controller = f.container->notifier(clientControllerProvider);
    std::optional<std::optional<ClientPickerResult>> chosen;
    startTask(&f.window, ClientPickerSheet::pick(*controller, &f.window),
        [&chosen](std::optional<ClientPickerResult> result) { chosen = std::move(result); });
    QTRY_VERIFY(f.window.findChild<ClientPickerSheet*>());
    f.sheet = f.window.findChild<ClientPickerSheet*>();
    QTRY_COMPARE(f.rowCount(), 20);
    f.sheet->reject();
    // The outer value must be set even though nothing was chosen: closing the sheet ends the task
    // and does not leave its caller waiting.
    QTRY_VERIFY(chosen.has_value());
    QCOMPARE(*chosen, std::nullopt);
}

void TestClientPickerSheet::aFailedPageKeepsTheListAndRetries()
{
    Fixture& f = make(45);
    f.open();
    QTRY_COMPARE(f.rowCount(), 20);
    // Replaces the search route after the first page has loaded, so the failure meets a list that
    // already has 20 rows.
    f.server.answerWith("POST", QStringLiteral("/api/clients/search"),
        standin::Answer::problem(503, QStringLiteral("Service Unavailable"),
            QStringLiteral("Serveur indisponible."), QStringLiteral("UNAVAILABLE"),
            QStringLiteral("/api/clients/search")));
    QTest::mouseClick(f.more(), Qt::LeftButton);
    QTRY_VERIFY(f.error());
    // The text shown is the detail of the problem answer, not its title or its code.
    QCOMPARE(f.error()->text(), QStringLiteral("Serveur indisponible."));
    QVERIFY(!f.loading());
    QCOMPARE(f.rowCount(), 20);
    QVERIFY(f.more()->isVisible());

    // "Charger plus" asks for the same page again.
    standin::registerClientRoutes(f.server);
    QTest::mouseClick(f.more(), Qt::LeftButton);
    // The error goes at the click, before the new answer is in.
    QVERIFY(!f.error());
    QTRY_COMPARE(f.rowCount(), 40);
    // The failed page is asked for again: had the page number moved on at the failure, the last
    // entry would be "2" and customers 21 to 40 would be missing.
    QCOMPARE(f.pagesAsked(), (QStringList { "0", "1", "1" }));
}

// The row Enter takes is plain to see: its fill stands out from the other rows' and its edge is
// drawn in the brand colour.
void TestClientPickerSheet::theCurrentRowStandsOut()
{
    Fixture& f = make(5);
    f.open();
    QTRY_COMPARE(f.rowCount(), 5);
    auto* search = f.sheet->findChild<QLineEdit*>(QStringLiteral("pos-client-picker-search"));
    QTest::keyClick(search, Qt::Key_Down);
    QWidget* current = nullptr;
    QWidget* other = nullptr;
    // The pattern ends in digits to leave out the title and chip labels, whose names start the
    // same way. The conditional picks which pointer to assign, so other ends up as the last row
    // that is not current.
    for (QWidget* row :
        f.sheet->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^pos-client-picker-row-\\d+$"))))
        (row->property("current").toBool() ? current : other) = row;
    QVERIFY(current && other);
    const QImage shown = current->grab().toImage();
    const QImage plain = other->grab().toImage();
    // The same point is read in both images, near the right edge and at mid-height, so the two
    // fills are compared at the same place.
    const QPoint inside(shown.width() - 12, shown.height() / 2);
    const QColor fill = shown.pixelColor(inside);
    const QColor rest = plain.pixelColor(inside);
    // Sum of the red, green and blue differences, from 0 to 765. A shift of 14 on each channel
    // gives 42 and passes the limit of 40 below; 13 gives 39 and fails.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    QVERIFY2(distance(fill, rest) >= 40, qPrintable(fill.name() + QStringLiteral(" on ") + rest.name()));
    // The middle of the topmost pixel line lies on the edge. The limit of 90 leaves room for
    // blending with the colours around it.
    const QColor edge = shown.pixelColor(shown.width() / 2, 0);
    QVERIFY2(distance(edge, AppTheme::colors().primary) < 90, qPrintable(edge.name()));
}

// One row highlighted, the one Enter takes: none before the arrows move, the first after one Down.
void TestClientPickerSheet::theFirstDownHighlightsTheFirstRow()
{
    Fixture& f = make(3);
    f.open();
    QTRY_COMPARE(f.rowCount(), 3);
    // Fetched once and read again after the key presses, so moving the highlight must restyle
    // these widgets and not rebuild them.
    const QList<QWidget*> rows
        = f.sheet->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^pos-client-picker-row-\\d+$")));
    const auto highlighted = [&] {
        QStringList names;
        for (QWidget* row : rows)
            if (row->property("rowState").toString() == u"current")
                names.append(row->objectName());
        return names;
    };
    QCOMPARE(highlighted(), QStringList());
    auto* search = f.sheet->findChild<QLineEdit*>(QStringLiteral("pos-client-picker-search"));
    // With no row highlighted, Enter must not choose one on its own: the sheet stays open.
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(f.sheet->isVisible());
    QTest::keyClick(search, Qt::Key_Down);
    QCOMPARE(highlighted(), QStringList { rows.first()->objectName() });
    QTest::keyClick(search, Qt::Key_Return);
    // Qt defers the deletion asked for by WA_DeleteOnClose to the event loop, so the result is
    // read here before the loop runs again.
    QVERIFY(f.sheet->result());
    QCOMPARE(
        QStringLiteral("pos-client-picker-row-%1").arg(f.sheet->result()->id), rows.first()->objectName());
}

QTEST_MAIN(TestClientPickerSheet)

// Opened before its rows come, the sheet must not stay one row high once they are there.
void TestClientPickerSheet::theSheetGrowsWithItsRows()
{
    Fixture& f = make(20);
    f.open();
    QTRY_COMPARE(f.rowCount(), 20);
    // Waited for, because the height follows the rows only after they have been laid out.
    QTRY_COMPARE(f.sheet->height(), f.sheet->maxSheetHeight());
    auto* list = f.sheet->findChild<QScrollArea*>(QStringLiteral("pos-client-picker-list"));
    int inView = 0;
    for (qint64 id = 2; id <= 21; ++id) {
        QWidget* row = f.row(id);
        // The row's rectangle in viewport coordinates. contains() wants it wholly inside, so a row
        // cut off at the edge is not counted.
        const QRect shown(row->mapTo(list->viewport(), QPoint(0, 0)), row->size());
        inView += list->viewport()->rect().contains(shown) ? 1 : 0;
    }
    QVERIFY2(inView >= 6, qPrintable(QString::number(inView)));

    // Ends the first window and server before the second fixture is built, since make() would
    // otherwise construct the new one beside the old.
    m_f.reset();
    Fixture& few = make(2);
    few.open();
    QTRY_COMPARE(few.rowCount(), 2);
    QTRY_VERIFY(few.row(3)->isVisible());
    // The counterpart of the check above: with two rows the sheet must stay small, so always
    // opening at the maximum height would fail here.
    QVERIFY(few.sheet->height() < few.sheet->maxSheetHeight() / 2);
}

#include "test_client_picker_sheet.moc"
