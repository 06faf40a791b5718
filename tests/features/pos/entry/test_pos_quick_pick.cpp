// The quick pick over a scripted search: one search per burst of typing, the keys, the single hit
// of a code-like query picked by itself, one pick at most, and the latest query's answer only.
// Qt's headers before the coroutine ones: moc cannot read <coroutine> first.
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "features/pos/presentation/entry/pos_quick_pick.h"
#include "scripted_search.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// Drives the quick pick with a scripted search and a scheduler moved by hand, so that typing, the
// debounce and each answer happen in the order a test states. Opening the sheet queues a search
// for the first query; advancing the scheduler by the debounce starts it, and answering it by its
// index fills the rows. Picks end up in a list of the fixture. The sheet deletes itself when
// closed, so a null sheet pointer is how the tests see that it has closed, and nothing may be read
// through it afterwards.
struct Fixture {
    ScriptedSearch search;
    ManualScheduler scheduler;
    QList<Article> picked;
    std::shared_ptr<Completion> pickGate; // holds onPick until opened, when set
    QWidget window;
    QPointer<PickSheet> sheet;

    explicit Fixture(const QString& query)
    {
        window.resize(900, 700);
        window.show();
        sheet = PosQuickPick::create(
            query, search.function(),
            [this](Article a) {
                // Recorded before the gate is waited for, so a test can count a pick that is still
                // being taken in.
                picked.append(a);
                return hold(pickGate);
            },
            scheduler, &window);
        // Closing deletes the sheet, which clears the QPointer; the checks for a closed sheet rest
        // on this.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    }
    // Does nothing when the sheet has already deleted itself. Otherwise the sheet goes before the
    // search, scheduler and list that its callbacks use.
    ~Fixture() { delete sheet; }

    // Takes the gate by value, so the coroutine keeps it alive while suspended. Without a gate it
    // ends at once and the pick completes straight away.
    static QCoro::Task<> hold(std::shared_ptr<Completion> gate)
    {
        if (gate)
            co_await gate->wait();
    }
    QLineEdit* query() const { return sheet->searchField(); }
    // Waits out the debounce and answers the search it started.
    void answerLast(QList<Article> articles)
    {
        scheduler.advance(PosQuickPick::kDebounce);
        // The newest call is the last in the list. A search must have been started by now, since
        // an empty list would give the index -1.
        search.answer(search.calls.size() - 1, std::move(articles));
    }
    // Asks about visibility relative to the sheet, so the result doesn't depend on the window
    // being on screen.
    bool emptyShown() const { return sheet->emptyText()->isVisibleTo(sheet); }
};

// The second article is left without a price, which the rows show as 0.000.
const QList<Article> kTwo { article(11, QStringLiteral("Chocolat noir"), 2.5),
    article(12, QStringLiteral("Chocolat au lait")) };

} // namespace

class TestPosQuickPick : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }

    void searchesOncePerBurstOfTyping();
    void showsEachResultWithItsPositionAndPrice();
    void showsAnArticlesNameWithoutItsDirectionalControls_data();
    void showsAnArticlesNameWithoutItsDirectionalControls();
    void arrowsStopAtBothEnds();
    void picksByKey_data();
    void picksByKey();
    void enterWithoutResultsDoesNothing();
    void picksOnceWhateverAsks();
    void picksASingleHitOfACodeLikeQuery_data();
    void picksASingleHitOfACodeLikeQuery();
    void dropsTheAnswerOfAnOlderQuery();
    void closingPicksNothing();
};

void TestPosQuickPick::searchesOncePerBurstOfTyping()
{
    Fixture f(QStringLiteral("CH"));
    QVERIFY(f.emptyShown());
    f.scheduler.advance(100ms);
    QTest::keyClicks(f.query(), QStringLiteral("OC"));
    // 259 ms have gone by since opening but only 159 since the last key, so a debounce that typing
    // didn't restart would have searched already.
    f.scheduler.advance(159ms);
    QVERIFY(f.search.calls.isEmpty());
    f.scheduler.advance(1ms);
    QCOMPARE(f.search.queries(), QStringList { "CHOC" });
    // Starting a search doesn't hide the empty text; only the results do.
    QVERIFY(f.emptyShown());
    f.search.answer(0, kTwo);
    QCOMPARE(f.sheet->items<Article>().size(), 2);
    // The first row is highlighted as soon as results arrive, so Enter works without an arrow key.
    QCOMPARE(f.sheet->highlight(), 0);
    QVERIFY(!f.emptyShown());
}

void TestPosQuickPick::showsEachResultWithItsPositionAndPrice()
{
    Fixture f(QStringLiteral("CHOC"));
    f.answerLast(kTwo);
    const QList<PickSheet::Row>& rows = f.sheet->rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).label, QStringLiteral("Chocolat noir"));
    QCOMPARE(rows.at(0).figure, QStringLiteral("2.500"));
    QCOMPARE(rows.at(1).figure, QStringLiteral("0.000"));
    // Positions count from one and are padded to two digits: index 0 gives 01, index 9 gives 10.
    QCOMPARE(PickSheet::positionText(0), QStringLiteral("01"));
    QCOMPARE(PickSheet::positionText(9), QStringLiteral("10"));
}

void TestPosQuickPick::showsAnArticlesNameWithoutItsDirectionalControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a plain name") << "Chocolat noir"
                                  << "Chocolat noir";
    // Left open, it would reverse the price drawn after it.
    QTest::newRow("an override left open")
        << QStringLiteral("Chocolat noir") + QChar(0x202E) << "Chocolat noir";
    // Only the control character goes; the right-to-left letters of the name stay as they are.
    QTest::newRow("an isolate never closed") << QChar(0x2067) + QStringLiteral("شوكولا") << "شوكولا";
}

void TestPosQuickPick::showsAnArticlesNameWithoutItsDirectionalControls()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    Fixture f(QStringLiteral("CHOC"));
    f.answerLast({ article(11, name, 2.5) });
    QCOMPARE(f.sheet->rows().size(), 1);
    QCOMPARE(f.sheet->rows().at(0).label, shown);
}

void TestPosQuickPick::arrowsStopAtBothEnds()
{
    Fixture f(QStringLiteral("CHOC"));
    QTest::keyClick(f.query(), Qt::Key_Down); // no results yet: no row to highlight
    QCOMPARE(f.sheet->highlight(), -1);
    f.answerLast(kTwo);
    // Up on the first row stays there instead of wrapping round to the last.
    QTest::keyClick(f.query(), Qt::Key_Up);
    QCOMPARE(f.sheet->highlight(), 0);
    QTest::keyClick(f.query(), Qt::Key_Down);
    // The first Down goes from row 0 to row 1, and this one finds no further row and stays.
    QTest::keyClick(f.query(), Qt::Key_Down);
    QCOMPARE(f.sheet->highlight(), 1);
    QTest::keyClick(f.query(), Qt::Key_Up);
    QCOMPARE(f.sheet->highlight(), 0);
}

void TestPosQuickPick::picksByKey_data()
{
    QTest::addColumn<QList<int>>("keys"); // a key pressed with Alt is negative
    QTest::addColumn<qint64>("picked"); // 0: nothing
    QTest::newRow("Alt+2") << QList<int> { -Qt::Key_2 } << qint64(12);
    QTest::newRow("Alt+1") << QList<int> { -Qt::Key_1 } << qint64(11);
    // A digit beyond the last row picks nothing, and neither does 0, as positions start at 1.
    QTest::newRow("Alt+3 with two results") << QList<int> { -Qt::Key_3 } << qint64(0);
    QTest::newRow("Alt+0") << QList<int> { -Qt::Key_0 } << qint64(0);
    QTest::newRow("Enter") << QList<int> { Qt::Key_Return } << qint64(11);
    QTest::newRow("Down, Enter") << QList<int> { Qt::Key_Down, Qt::Key_Return } << qint64(12);
}

void TestPosQuickPick::picksByKey()
{
    QFETCH(QList<int>, keys);
    QFETCH(qint64, picked);
    Fixture f(QStringLiteral("CHOC"));
    f.answerLast(kTwo);
    // The sign only carries the modifier: -Qt::Key_2 is sent as the key 2 with Alt held.
    for (int key : keys)
        QTest::keyClick(f.query(), Qt::Key(std::abs(key)), key < 0 ? Qt::AltModifier : Qt::NoModifier);
    if (picked == 0) {
        QVERIFY(f.picked.isEmpty());
        QVERIFY(f.sheet);
        QVERIFY(f.sheet->isVisible());
        // The digit of an Alt shortcut must not be typed into the query, even when it picks
        // nothing.
        QCOMPARE(f.query()->text(), QStringLiteral("CHOC"));
        return;
    }
    QCOMPARE(f.picked.size(), 1);
    QCOMPARE(f.picked.first().id, picked);
    // Waits, because a widget that deletes itself on closing goes only when the event loop runs
    // again.
    QTRY_VERIFY(!f.sheet);
}

void TestPosQuickPick::enterWithoutResultsDoesNothing()
{
    Fixture f(QStringLiteral("XYZ"));
    f.answerLast({});
    QTest::keyClick(f.query(), Qt::Key_Return);
    QVERIFY(f.picked.isEmpty());
    QVERIFY(f.sheet->isVisible());
    QVERIFY(f.emptyShown());
}

void TestPosQuickPick::picksOnceWhateverAsks()
{
    Fixture f(QStringLiteral("CHOC"));
    // Set before the first pick, since the callback passes on the gate it finds at that moment.
    f.pickGate = std::make_shared<Completion>();
    f.answerLast(kTwo);
    QTest::keyClick(f.query(), Qt::Key_Return);
    QTest::keyClick(f.query(), Qt::Key_Return);
    QTest::keyClick(f.query(), Qt::Key_2, Qt::AltModifier);
    // The first Enter is still waiting at the gate, so the second Enter and Alt+2 must both be
    // ignored.
    QVERIFY(f.sheet->isPicking());
    QCOMPARE(f.picked.size(), 1);
    // The sheet closes once the pick has been taken in.
    QVERIFY(f.sheet->isVisible());
    f.pickGate->complete();
    QTRY_VERIFY(!f.sheet);
    QCOMPARE(f.picked.size(), 1);
}

void TestPosQuickPick::picksASingleHitOfACodeLikeQuery_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("hits");
    QTest::addColumn<bool>("picked");
    QTest::newRow("13 digits, one hit") << "6191000079190" << 1 << true;
    QTest::newRow("13 digits, two hits") << "6191000079190" << 2 << false;
    QTest::newRow("5 characters, one hit") << "ABC12" << 1 << false;
    // Digits aren't required: six plain letters are enough, while the five characters of ABC12 are
    // too few.
    QTest::newRow("a plain name of 6 letters") << "chocol" << 1 << true;
    QTest::newRow("an accented letter") << "CAFÉ NOIR" << 1 << false;
}

void TestPosQuickPick::picksASingleHitOfACodeLikeQuery()
{
    QFETCH(QString, query);
    QFETCH(int, hits);
    QFETCH(bool, picked);
    Fixture f(query);
    // One hit takes only the first article, two take both.
    f.answerLast(kTwo.mid(0, hits));
    // Read without waiting: the pick by itself has to be under way when the answer returns.
    QCOMPARE(f.picked.size(), picked ? 1 : 0);
    if (picked)
        QTRY_VERIFY(!f.sheet);
    else
        QCOMPARE(f.sheet->items<Article>().size(), hits);
}

void TestPosQuickPick::dropsTheAnswerOfAnOlderQuery()
{
    Fixture f(QStringLiteral("6191000079190"));
    f.scheduler.advance(PosQuickPick::kDebounce);
    QTest::keyClick(f.query(), Qt::Key_Backspace);
    f.scheduler.advance(PosQuickPick::kDebounce);
    // Removing the last of the 13 digits leaves 12, and each query was left alone long enough to
    // start its own search.
    QCOMPARE(f.search.queries(), (QStringList { "6191000079190", "619100007919" }));
    // The newer query answers first, the older one last: only the newer answer stays.
    f.search.answer(1, kTwo);
    // A single hit for a 13-digit query would be picked by itself, so letting this answer through
    // would add a wrong article, not just replace the rows.
    f.search.answer(0, { article(99, QStringLiteral("Ancien")) });
    QCOMPARE(f.sheet->items<Article>().size(), 2);
    QCOMPARE(f.sheet->items<Article>().first().id, 11);
    QVERIFY(f.picked.isEmpty());

    // An answer for a query already edited, with no newer search started yet, is dropped too.
    QTest::keyClicks(f.query(), QStringLiteral("0"));
    f.scheduler.advance(PosQuickPick::kDebounce);
    // The scheduler isn't advanced after this key, so the search for the shortened query is still
    // waiting when the third answer comes.
    QTest::keyClick(f.query(), Qt::Key_Backspace);
    f.search.answer(2, { article(98, QStringLiteral("Périmé")) });
    QVERIFY(f.picked.isEmpty());
    // The rows of the last accepted answer stay while the query is being edited.
    QCOMPARE(f.sheet->items<Article>().first().id, 11);
}

void TestPosQuickPick::closingPicksNothing()
{
    Fixture f(QStringLiteral("CHOC"));
    f.answerLast(kTwo);
    QTest::mouseClick(f.sheet->findChild<QWidget*>(QStringLiteral("pickClose")), Qt::LeftButton);
    QTRY_VERIFY(!f.sheet);
    QVERIFY(f.picked.isEmpty());
}

QTEST_MAIN(TestPosQuickPick)
#include "test_pos_quick_pick.moc"
