// The pick sheet worked by keys alone: Down goes from the search into the results, Up on the first
// row comes back, Enter takes the highlighted row, Alt+n the n-th, Escape closes, typing on the
// results goes on in the search; the highlighted row reads in the theme's highlight; Enter takes a
// row of the text now typed, whatever the stand-in still holds of an earlier one.
#include "common/widgets/picker/pick_sheet.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "standin/answer.h"
#include "support/http_fixture.h"
#include "support/settled.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>

using namespace zantiro;

namespace {

// Labels count from 1 and items from 0: the row "Article 2" carries the item 1, the number that
// later appears in picked.
QCoro::Task<QList<PickSheet::Row>> answerWith(int count)
{
    QList<PickSheet::Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append({ QStringLiteral("Article %1").arg(i + 1), QString(), QString(), i });
    co_return rows;
}

struct Sheet {
    // Declared before the window and the sheet, so it is destroyed after them; the sheet is given
    // it at construction.
    ManualScheduler scheduler;
    QWidget window;
    QPointer<PickSheet> sheet;
    QList<int> picked;

    Sheet(int rows, bool firstHighlighted)
    {
        window.resize(900, 700);
        window.show();
        PickSheet::Options options;
        options.firstHighlighted = firstHighlighted;
        // The sheet opens with "x" in its search, which is why typing "yz" later gives "xyz".
        sheet = new PickSheet(
            QStringLiteral("x"), [rows](QString) { return answerWith(rows); },
            [this](std::any item) -> QCoro::Task<> {
                // any_cast throws unless the item holds exactly an int, the type answerWith
                // stores.
                picked.append(std::any_cast<int>(item));
                co_return;
            },
            scheduler, options, &window);
        // Closing also deletes the sheet, so the tests can see that it closed by the QPointer
        // turning null.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
        QApplication::setActiveWindow(sheet);
        sheet->searchField()->setFocus();
        // Time only moves when the test moves it: this ends the debounce pause, so the first
        // search starts without real waiting. The tests still wait for the rows themselves.
        scheduler.advance(options.debounce);
    }
    // Deletes the sheet while the scheduler, the window and picked still exist. After a close the
    // QPointer is already null and this does nothing.
    ~Sheet() { delete sheet; }

    // Where the keyboard is in the sheet.
    QWidget* keyboard() const { return sheet->focusWidget(); }
};

// The stand-in's search: two rows named after the text, none for "rien".
void routeSearch(test::HttpFixture& f)
{
    f.server.route(
        "GET", QStringLiteral("/test/search/{text}"),
        [](const standin::HttpRequest& request) {
            // The text "beta" gives "beta 1" and "beta 2"; "rien" is no error but a 200 with an
            // empty array.
            const QString text = request.pathParams.value(QStringLiteral("text"));
            QJsonArray rows;
            if (text != u"rien")
                for (const int n : { 1, 2 })
                    rows.append(QStringLiteral("%1 %2").arg(text).arg(n));
            return standin::Answer::json(200, rows);
        },
        standin::StandinServer::Access::Public);
}

// The text is taken by value because the coroutine suspends at the request and the caller's string
// may be gone when it resumes. The client is a bare pointer and must outlive the search. The label
// doubles as the item, so a pick here yields a QString and not an int.
QCoro::Task<QList<PickSheet::Row>> searchStandin(DioClient* client, QString text)
{
    const QJsonValue answer = co_await client->getJson(QStringLiteral("/test/search/") + text);
    QList<PickSheet::Row> rows;
    for (const QJsonValue& label : answer.toArray())
        rows.append({ label.toString(), QString(), QString(), label.toString() });
    co_return rows;
}

} // namespace

class TestPickSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One test compares pixels with the theme's primary colour, so the theme has to be applied
    // before any sheet is made.
    void initTestCase() { AppTheme::apply(*qApp); }
    void keys_data();
    void keys();
    void escapeClosesWithoutAPick();
    void typingOnTheResultsGoesOnInTheSearch();
    void theHighlightReadsInTheThemesColour();
    void enterTakesARowOfTheTextNowTyped_data();
    void enterTakesARowOfTheTextNowTyped();
};

void TestPickSheet::keys_data()
{
    // Both highlight and picked count rows from 0, with -1 for none, while Alt+n counts from 1:
    // Alt+2 picks 1.
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("firstHighlighted");
    QTest::addColumn<QList<int>>("keys"); // a key pressed with Alt is negative
    QTest::addColumn<int>("highlight"); // once the keys are pressed, before any pick
    QTest::addColumn<bool>("inResults");
    QTest::addColumn<int>("picked"); // -1: nothing
    QTest::newRow("Enter takes the first row")
        << 3 << true << QList<int> { Qt::Key_Return } << 0 << false << 0;
    QTest::newRow("Down goes into the results, one row on")
        << 3 << true << QList<int> { Qt::Key_Down } << 1 << true << -1;
    QTest::newRow("Down, Enter") << 3 << true << QList<int> { Qt::Key_Down, Qt::Key_Return } << 1 << true
                                 << 1;
    // The highlight starts at 0 and goes 1, 2, then stays at 2 for the last two presses, with no
    // wrap to the top.
    QTest::newRow("Down stops on the last row")
        << 3 << true << QList<int> { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down } << 2 << true
        << -1;
    // Down moves to row 1, the first Up to row 0 still within the results, and only the second Up
    // returns to the search.
    QTest::newRow("Up on the first row comes back to the search")
        << 3 << true << QList<int> { Qt::Key_Down, Qt::Key_Up, Qt::Key_Up } << 0 << false << -1;
    QTest::newRow("Up in the search stays on the first row")
        << 3 << true << QList<int> { Qt::Key_Up } << 0 << false << -1;
    QTest::newRow("nothing highlighted: Down takes the first row")
        << 3 << false << QList<int> { Qt::Key_Down } << 0 << true << -1;
    QTest::newRow("nothing highlighted: Down, Enter")
        << 3 << false << QList<int> { Qt::Key_Down, Qt::Key_Return } << 0 << true << 0;
    QTest::newRow("nothing highlighted: Enter takes nothing")
        << 3 << false << QList<int> { Qt::Key_Return } << -1 << false << -1;
    // A single result leaves no doubt about what is meant, so it is picked although the highlight
    // is still -1.
    QTest::newRow("nothing highlighted: Enter takes a lone row")
        << 1 << false << QList<int> { Qt::Key_Return } << -1 << false << 0;
    QTest::newRow("Alt+2") << 3 << true << QList<int> { -Qt::Key_2 } << 0 << false << 1;
    // In a row that picks, highlight and inResults describe the state before the last key: here,
    // after Down alone.
    QTest::newRow("Alt+2 from the results")
        << 3 << true << QList<int> { Qt::Key_Down, -Qt::Key_2 } << 1 << true << 1;
    QTest::newRow("Alt+4 with three rows") << 3 << true << QList<int> { -Qt::Key_4 } << 0 << false << -1;
    QTest::newRow("Alt+0") << 3 << true << QList<int> { -Qt::Key_0 } << 0 << false << -1;
    QTest::newRow("no rows: Down stays in the search")
        << 0 << true << QList<int> { Qt::Key_Down, Qt::Key_Return } << -1 << false << -1;
}

void TestPickSheet::keys()
{
    QFETCH(int, rows);
    QFETCH(bool, firstHighlighted);
    QFETCH(QList<int>, keys);
    QFETCH(int, highlight);
    QFETCH(bool, inResults);
    QFETCH(int, picked);
    Sheet s(rows, firstHighlighted);
    QTRY_COMPARE(s.sheet->rows().size(), rows);
    const bool picks = picked >= 0;
    for (int i = 0; i < keys.size(); ++i) {
        const int key = keys.at(i);
        // The last key of a picking row closes and deletes the sheet, so its state has to be
        // compared before that key is sent.
        if (picks && i == keys.size() - 1) {
            QCOMPARE(s.sheet->highlight(), highlight);
            QCOMPARE(s.keyboard() == s.sheet->resultsView(), inResults);
        }
        // The focused widget is asked for again at each key, since the key before may have moved
        // it between search and results. The sign marks Alt and the absolute value is the key; the
        // code of Key_0 is not zero, so Alt+0 can be written this way too.
        QTest::keyClick(s.keyboard(), Qt::Key(std::abs(key)), key < 0 ? Qt::AltModifier : Qt::NoModifier);
    }
    if (!picks) {
        QCOMPARE(s.sheet->highlight(), highlight);
        QCOMPARE(s.keyboard() == s.sheet->resultsView(), inResults);
        QVERIFY(s.picked.isEmpty());
        QVERIFY(s.sheet->isVisible());
        return;
    }
    // The whole list is compared, so a row picked twice fails as well as a wrong one.
    QCOMPARE(s.picked, QList<int> { picked });
    QTRY_VERIFY(!s.sheet);
}

void TestPickSheet::escapeClosesWithoutAPick()
{
    for (const bool fromResults : { false, true }) {
        // A new sheet for each round, because Escape destroys the one before.
        Sheet s(2, true);
        QTRY_COMPARE(s.sheet->rows().size(), 2);
        if (fromResults)
            QTest::keyClick(s.keyboard(), Qt::Key_Down);
        QCOMPARE(s.keyboard() == s.sheet->resultsView(), fromResults);
        QTest::keyClick(s.keyboard(), Qt::Key_Escape);
        QTRY_VERIFY(!s.sheet);
        QVERIFY(s.picked.isEmpty());
    }
}

void TestPickSheet::typingOnTheResultsGoesOnInTheSearch()
{
    Sheet s(3, true);
    QTRY_COMPARE(s.sheet->rows().size(), 3);
    QTest::keyClick(s.keyboard(), Qt::Key_Down);
    QCOMPARE(s.keyboard(), s.sheet->resultsView());
    // The target is worked out once, so both letters are sent to the results view, even after the
    // first has moved the keyboard to the search.
    QTest::keyClicks(s.keyboard(), QStringLiteral("yz"));
    QCOMPARE(s.keyboard(), s.sheet->searchField());
    // The letters are added after the "x" already there; moving the focus must not select the old
    // text, or typing would replace it.
    QCOMPARE(s.sheet->searchField()->text(), QStringLiteral("xyz"));
    QVERIFY(s.picked.isEmpty());
}

void TestPickSheet::theHighlightReadsInTheThemesColour()
{
    // In both directions, whether the results have the keyboard or not.
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        QGuiApplication::setLayoutDirection(direction);
        Sheet s(3, true);
        QTRY_COMPARE(s.sheet->rows().size(), 3);
        for (const bool inResults : { false, true }) {
            if (inResults)
                QTest::keyClick(s.keyboard(), Qt::Key_Down);
            QListView* view = s.sheet->resultsView();
            QTRY_VERIFY(view->isVisible());
            // The viewport is grabbed and not the view, because visualRect gives its rectangles in
            // viewport coordinates.
            const QImage shot = view->viewport()->grab().toImage();
            // The first pass finds row 0 highlighted from the start, the second has pressed Down
            // on the same sheet and finds row 1. Row 2 is highlighted in neither, so it serves as
            // the comparison.
            const int row = inResults ? 1 : 0;
            const QRect highlighted = view->visualRect(view->model()->index(row, 0));
            const QRect other = view->visualRect(view->model()->index(2, 0));
            // Past the label, where only the row's background is drawn.
            const int x = direction == Qt::LeftToRight ? highlighted.right() - 20 : highlighted.left() + 20;
            // The theme's primary itself, no frame or gloss over it.
            QCOMPARE(shot.pixelColor(x, highlighted.center().y()), AppTheme::colors().primary);
            QVERIFY(shot.pixelColor(x, other.center().y()) != AppTheme::colors().primary);
            // Its label in the highlight's own text colour, light on the primary.
            int light = 0;
            // Walks a single line of pixels through the middle of the row. Lightness runs to 255,
            // and one pixel above 200 is enough to show light text there.
            for (int at = highlighted.left(); at <= highlighted.right(); ++at)
                light += shot.pixelColor(at, highlighted.center().y()).lightness() > 200 ? 1 : 0;
            QVERIFY(light > 0);
        }
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestPickSheet::enterTakesARowOfTheTextNowTyped_data()
{
    // When held equals second, the rows of "alpha" arrive normally and the later answer is kept
    // waiting; when held is "alpha", the very first answer waits and the sheet has no rows yet.
    QTest::addColumn<QString>("held"); // the text whose answer the stand-in holds, none when empty
    QTest::addColumn<bool>("paused"); // the pause after the second text has ended before Enter
    QTest::addColumn<bool>("heldLandsFirst"); // the held answer is released before Enter
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("taken"); // empty: nothing, and "Aucun résultat"
    QTest::newRow("Enter before the pause: the first text's rows still shown")
        << QString() << false << false << "beta"
        << "beta 1";
    QTest::newRow("Enter while the second's answer is held") << "beta" << true << false << "beta"
                                                             << "beta 1";
    QTest::newRow("the second's answer landed before Enter") << "beta" << true << true << "beta"
                                                             << "beta 1";
    QTest::newRow("the first's answer held, landing after Enter") << "alpha" << false << false << "beta"
                                                                  << "beta 1";
    QTest::newRow("the first's answer held, landing before Enter") << "alpha" << false << true << "beta"
                                                                   << "beta 1";
    QTest::newRow("the second text names nothing") << QString() << false << false << "rien" << QString();
    QTest::newRow("the second text names nothing, its answer held")
        << "rien" << true << false << "rien" << QString();
}

void TestPickSheet::enterTakesARowOfTheTextNowTyped()
{
    QFETCH(QString, held);
    QFETCH(bool, paused);
    QFETCH(bool, heldLandsFirst);
    QFETCH(QString, second);
    QFETCH(QString, taken);
    test::HttpFixture f;
    routeSearch(f);
    // Has to be in place before the sheet exists, or its first search for "alpha" would be
    // answered straight away.
    if (!held.isEmpty())
        f.server.holdAnswers("GET", QStringLiteral("/test/search/") + held);
    QWidget window;
    window.resize(900, 700);
    window.show();
    QStringList picked;
    PickSheet::Options options;
    auto* sheet = new PickSheet(
        QStringLiteral("alpha"),
        [client = f.client.get()](QString text) { return searchStandin(client, text); },
        [&picked](std::any item) -> QCoro::Task<> {
            picked.append(std::any_cast<QString>(item));
            co_return;
        },
        f.scheduler, options, &window);
    // Tells whether the sheet has closed, which the bare pointer cannot once the sheet is deleted.
    QPointer<PickSheet> alive = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    QApplication::setActiveWindow(sheet);
    sheet->searchField()->setFocus();
    f.scheduler.advance(options.debounce);
    if (held != u"alpha")
        QTRY_COMPARE(sheet->rows().size(), 2);
    else
        QTRY_COMPARE(f.server.heldCount(), 1);
    // The next code typed over the search, as a counter or a wedge scanner does, and Enter.
    sheet->searchField()->selectAll();
    // The clock stands still while these letters are typed, so the pause after the second text
    // ends only if the test advances it.
    QTest::keyClicks(sheet->searchField(), second);
    if (paused)
        f.scheduler.advance(options.debounce);
    if (held == second && paused)
        QTRY_COMPARE(f.server.heldCount(), 1);
    // Sends what the route would have sent for the held text, and returns how many waiting
    // requests were answered.
    const auto answerHeld = [&] {
        QJsonArray rows;
        if (held != u"rien")
            rows = QJsonArray { QString(held + QStringLiteral(" 1")), QString(held + QStringLiteral(" 2")) };
        return f.server.releaseHeld(standin::Answer::json(200, rows));
    };
    if (heldLandsFirst) {
        QCOMPARE(answerHeld(), 1);
        QVERIFY(test::requestsSettled(f));
    }
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    if (!heldLandsFirst && !held.isEmpty()) {
        QVERIFY(test::requestsSettled(f, 1));
        // While the second text's own answer is held, nothing may be picked. When it is the
        // first's that is held, "beta" may already have been answered and picked.
        QVERIFY(picked.isEmpty() || held != second);
        answerHeld();
    }
    QVERIFY(test::requestsSettled(f));
    if (taken.isEmpty()) {
        QVERIFY(picked.isEmpty());
        QVERIFY(alive);
        QTRY_VERIFY(sheet->emptyText()->isVisible());
        QCOMPARE(sheet->emptyText()->text(), QStringLiteral("Aucun résultat"));
        // Nothing was picked, so the sheet is still open and has not deleted itself. It goes here,
        // before picked, which its callback refers to, leaves scope.
        delete sheet;
        return;
    }
    // The first row of the text now typed, and nothing besides: a late answer for "alpha" must not
    // add a pick of its own.
    QCOMPARE(picked, QStringList { taken });
    QTRY_VERIFY(!alive);
}

QTEST_MAIN(TestPickSheet)
#include "test_pick_sheet.moc"
