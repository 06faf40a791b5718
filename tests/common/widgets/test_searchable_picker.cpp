// The shared searchable picker: what it asks and when, the latest answer only, a selection the
// answer lacks, failures, choosing with the mouse or the keyboard, the list filtered locally and
// the clear button.
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "support/gate.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <QToolButton>
#include <algorithm>

#include <chrono>
#include <deque>
#include <memory>

using namespace zantiro;
using namespace std::chrono_literals;

// Outside the anonymous namespace: the picker's coroutine frames hold it.
namespace pickertest {

struct Record {
    qint64 id = 0;
    QString name;
};

} // namespace pickertest

using pickertest::Record;

namespace {

const QList<Record> kRecords { { 1, "Boissons" }, { 2, "Biscuits" }, { 3, "Bonbons" }, { 4, "Épicerie" } };

// Each load waits for its own gate, so the test decides the order of the answers.
struct Loader {
    QStringList queries;
    std::deque<std::unique_ptr<test::Gate>> gates;

    QCoro::Task<QList<Record>> load(QString query)
    {
        queries.append(query);
        test::Gate* gate = gates.emplace_back(std::make_unique<test::Gate>()).get();
        co_await gate->wait();
        QList<Record> found;
        for (const Record& r : kRecords) {
            if (r.name.contains(query, Qt::CaseInsensitive))
                found.append(r);
        }
        co_return found;
    }
};

struct Harness {
    ManualScheduler scheduler;
    Loader loader;
    std::unique_ptr<SearchablePicker<Record>> picker;

    explicit Harness(SearchablePickerBase::Options options = {})
    {
        SearchablePicker<Record>::Params p;
        p.options = options;
        p.load = [this](QString query) { return loader.load(std::move(query)); };
        p.label = [](const Record& r) -> QString { return QString::number(r.id) + " - " + r.name; };
        p.idOf = [](const Record& r) { return QVariant(r.id); };
        p.options.searchHint = QStringLiteral("Rechercher par code ou nom…");
        p.options.debounce = 150ms;
        p.options.scheduler = &scheduler;
        picker = std::make_unique<SearchablePicker<Record>>(std::move(p));
        picker->resize(320, 40);
        picker->show();
    }
    // Loads a test left waiting end now, while the picker is still there to drop their answers:
    // a frame waiting on a gate that goes would never be freed.
    ~Harness()
    {
        for (const auto& gate : loader.gates)
            gate->resolve(0);
    }
    void type(const QString& text) { QTest::keyClicks(picker->searchField(), text); }
};

} // namespace

class TestSearchablePicker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void openingLoadsAndTypingWaitsForThePause();
    void onlyTheLatestAnswerIsShown();
    void aSelectionTheAnswerLacksIsListedLast();
    void aFailedLoadShowsItsError();
    void choosingARowSelectsItAndCloses();
    void aLocalFilterLoadsOncePerOpening();
    void theClearButtonEmptiesTheChoice();
    void theHighlightedRowReadsAsTheOthers_data();
    void theHighlightedRowReadsAsTheOthers();
    void enterTakesARowOfTheTextNowTyped_data();
    void enterTakesARowOfTheTextNowTyped();
};

void TestSearchablePicker::openingLoadsAndTypingWaitsForThePause()
{
    Harness h;
    QCOMPARE(h.picker->searchField()->placeholderText(), QStringLiteral("Rechercher par code ou nom…"));
    QTest::mouseClick(h.picker->display(), Qt::LeftButton);
    QVERIFY(h.picker->isPopupOpen());
    QCOMPARE(h.loader.queries, QStringList { "" });
    QCOMPARE(h.picker->statusText(), QStringLiteral("Chargement…"));
    h.loader.gates.back()->resolve(0);
    QTRY_COMPARE(h.picker->rowLabels().size(), 4);

    h.type(" bo");
    h.scheduler.advance(100ms);
    h.type("n ");
    h.scheduler.advance(149ms);
    QCOMPARE(h.loader.queries.size(), 1); // still typing
    h.scheduler.advance(1ms);
    QCOMPARE(h.loader.queries, (QStringList { "", "bon" })); // once, trimmed
    h.loader.gates.back()->resolve(0);
    QTRY_COMPARE(h.picker->rowLabels(), QStringList { "3 - Bonbons" });
}

void TestSearchablePicker::onlyTheLatestAnswerIsShown()
{
    Harness h;
    h.picker->openPopup();
    h.type("bis");
    h.scheduler.advance(150ms);
    h.type("x");
    h.scheduler.advance(150ms);
    QCOMPARE(h.loader.queries, (QStringList { "", "bis", "bisx" }));
    h.loader.gates.at(2)->resolve(0); // the latest answers first: nothing matches
    QTRY_COMPARE(h.picker->statusText(), QStringLiteral("Aucun résultat"));
    h.loader.gates.at(1)->resolve(0);
    h.loader.gates.at(0)->resolve(0);
    QCoreApplication::processEvents();
    QVERIFY(h.picker->rowLabels().isEmpty());
    QCOMPARE(h.picker->statusText(), QStringLiteral("Aucun résultat"));
}

void TestSearchablePicker::aSelectionTheAnswerLacksIsListedLast()
{
    Harness h;
    // Same id, another name: the same record, so it is not listed twice.
    h.picker->setSelected(Record { 2, "Biscuits (ancien nom)" });
    QCOMPARE(h.picker->display()->text(), QStringLiteral("2 - Biscuits (ancien nom)"));
    h.picker->openPopup();
    h.type("bis");
    h.scheduler.advance(150ms);
    h.loader.gates.back()->resolve(0);
    QTRY_COMPARE(h.picker->rowLabels(), QStringList { "2 - Biscuits" });

    h.picker->setSelected(Record { 4, "Épicerie" });
    h.picker->searchField()->clear();
    h.type("bo");
    h.scheduler.advance(150ms);
    h.loader.gates.back()->resolve(0);
    QTRY_COMPARE(h.picker->rowLabels(), (QStringList { "1 - Boissons", "3 - Bonbons", "4 - Épicerie" }));
}

void TestSearchablePicker::aFailedLoadShowsItsError()
{
    Harness h;
    h.picker->openPopup();
    h.loader.gates.back()->fail("Serveur injoignable");
    QTRY_VERIFY(h.picker->statusText().startsWith(QStringLiteral("Erreur de chargement : ")));
    QVERIFY(h.picker->rowLabels().isEmpty());
    QVERIFY(!h.picker->selected());
}

void TestSearchablePicker::choosingARowSelectsItAndCloses()
{
    Harness h;
    QSignalSpy picked(h.picker.get(), &SearchablePickerBase::picked);
    h.picker->openPopup();
    h.loader.gates.back()->resolve(0);
    QTRY_COMPARE(h.picker->rowLabels().size(), 4);
    QListWidget* list = h.picker->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(picked.size(), 1);
    QVERIFY(!h.picker->isPopupOpen());
    QCOMPARE(h.picker->selected()->id, 2);
    QCOMPARE(h.picker->display()->text(), QStringLiteral("2 - Biscuits"));

    // Keyboard: down into the list, down again, enter.
    h.picker->openPopup();
    h.loader.gates.back()->resolve(0);
    QTRY_COMPARE(h.picker->rowLabels().size(), 4);
    QTest::keyClick(h.picker->searchField(), Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(picked.size(), 2);
    QCOMPARE(h.picker->selected()->id, 2);
}

void TestSearchablePicker::enterTakesARowOfTheTextNowTyped_data()
{
    QTest::addColumn<bool>("filterLocally");
    QTest::addColumn<bool>("paused"); // the pause after the second text ended, its answer not in
    QTest::addColumn<QString>("second");
    QTest::addColumn<qint64>("taken"); // 0: nothing
    QTest::newRow("Enter before the pause") << false << false << "bis" << qint64(2);
    QTest::newRow("Enter while the answer is on its way") << false << true << "bis" << qint64(2);
    QTest::newRow("the second names nothing") << false << false << "zut" << qint64(0);
    QTest::newRow("filtered here, Enter before the pause") << true << false << "bis" << qint64(2);
}

void TestSearchablePicker::enterTakesARowOfTheTextNowTyped()
{
    QFETCH(bool, filterLocally);
    QFETCH(bool, paused);
    QFETCH(QString, second);
    QFETCH(qint64, taken);
    Harness h(SearchablePickerBase::Options { .filterLocally = filterLocally });
    QSignalSpy picked(h.picker.get(), &SearchablePickerBase::picked);
    h.picker->openPopup();
    h.loader.gates.back()->resolve(0);
    QTRY_COMPARE(h.picker->rowLabels().size(), 4);
    // A first text names one row, the one Enter would take alone.
    h.type("bon");
    h.scheduler.advance(150ms);
    if (!filterLocally)
        h.loader.gates.back()->resolve(0);
    QTRY_COMPARE(h.picker->rowLabels(), QStringList { "3 - Bonbons" });
    // The next one typed over it, and Enter.
    h.picker->searchField()->selectAll();
    h.type(second);
    if (paused)
        h.scheduler.advance(150ms);
    QTest::keyClick(h.picker->searchField(), Qt::Key_Return);
    if (!filterLocally) {
        QVERIFY(picked.isEmpty()); // the second text's answer is not in yet
        h.loader.gates.back()->resolve(0);
    }
    if (!taken) {
        QTRY_COMPARE(h.picker->statusText(), QStringLiteral("Aucun résultat"));
        QVERIFY(picked.isEmpty());
        QVERIFY(!h.picker->selected());
        return;
    }
    QTRY_COMPARE(picked.size(), 1);
    QCOMPARE(h.picker->selected()->id, taken);
}

void TestSearchablePicker::aLocalFilterLoadsOncePerOpening()
{
    Harness h({ .filterLocally = true });
    h.picker->openPopup();
    h.loader.gates.back()->resolve(0);
    QTRY_COMPARE(h.picker->rowLabels().size(), 4);
    h.type("BO");
    h.scheduler.advance(149ms);
    QCOMPARE(h.picker->rowLabels().size(), 4);
    h.scheduler.advance(1ms);
    QCOMPARE(h.picker->rowLabels(), (QStringList { "1 - Boissons", "3 - Bonbons" }));
    QCOMPARE(h.loader.queries, QStringList { "" });

    // Each opening asks again, with no query; text typed before the answer filters it.
    h.picker->closePopup();
    h.picker->openPopup();
    QCOMPARE(h.loader.queries, (QStringList { "", "" }));
    h.type("n");
    h.scheduler.advance(150ms);
    QCOMPARE(h.picker->statusText(), QStringLiteral("Chargement…"));
    h.loader.gates.back()->resolve(0);
    QTRY_COMPARE(h.picker->rowLabels(), QStringList { "3 - Bonbons" });
}

void TestSearchablePicker::theClearButtonEmptiesTheChoice()
{
    QVERIFY(!Harness().picker->clearButton());
    Harness h({ .clearable = true });
    QSignalSpy cleared(h.picker.get(), &SearchablePickerBase::cleared);
    QSignalSpy picked(h.picker.get(), &SearchablePickerBase::picked);
    QVERIFY(!h.picker->clearButton()->isVisibleTo(h.picker.get()));
    h.picker->setSelected(kRecords.at(2));
    QVERIFY(h.picker->clearButton()->isVisibleTo(h.picker.get()));
    QCOMPARE(cleared.size(), 0);
    QTest::mouseClick(h.picker->clearButton(), Qt::LeftButton);
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(picked.size(), 0);
    QVERIFY(!h.picker->selected());
    QVERIFY(h.picker->display()->text().isEmpty());
    QVERIFY(!h.picker->clearButton()->isVisibleTo(h.picker.get()));
    QVERIFY(h.loader.queries.isEmpty());
}

void TestSearchablePicker::theHighlightedRowReadsAsTheOthers_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Tunisia);
}

// A row draws its label in one order, highlighted or not: "2 - Biscuits" does not turn into
// "Biscuits - 2" under the keyboard in a right-to-left window.
void TestSearchablePicker::theHighlightedRowReadsAsTheOthers()
{
    QFETCH(QLocale, locale);
    applyUiLocale(locale);
    const auto back = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    Harness h;
    h.picker->openPopup();
    h.loader.gates.back()->resolve(0);
    QTRY_COMPARE(h.picker->rowLabels().size(), 4);
    QListWidget* list = h.picker->list();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const auto shape = [list](int row) {
        // Words closer than half the space between "2", "-" and "Biscuits" are one.
        return test::inkWords(list->viewport()->grab(list->visualItemRect(list->item(row))).toImage(), 5);
    };
    const QList<QPair<int, int>> plain = shape(1);
    QVERIFY(plain.size() >= 2); // "2", "-", "Biscuits", unless a font sets them closer
    QTest::keyClick(h.picker->searchField(), Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(list->item(1)->isSelected());
    // The same line: the widest word ("Biscuits") and the line's two ends at the same places, give
    // or take a pixel of the letters' smoothing (which on the highlight's fill may split a word at
    // a thin stroke); read again until the highlight's repaint has landed on a loaded machine.
    const auto widest = [](const QList<QPair<int, int>>& words) {
        return *std::max_element(words.cbegin(), words.cend(),
            [](const auto& a, const auto& b) { return a.second - a.first < b.second - b.first; });
    };
    const auto near = [](int a, int b) { return qAbs(a - b) <= 1; };
    const auto sameAsPlain = [&](const QList<QPair<int, int>>& words) {
        if (words.size() < 2)
            return false;
        const QPair<int, int> word = widest(words);
        const QPair<int, int> plainWord = widest(plain);
        return near(words.first().first, plain.first().first)
            && near(words.last().second, plain.last().second) && near(word.first, plainWord.first)
            && near(word.second, plainWord.second);
    };
    const auto describe = [](const QList<QPair<int, int>>& words) {
        QStringList parts;
        for (const auto& [from, to] : words)
            parts.append(QStringLiteral("%1-%2").arg(from).arg(to));
        return parts.join(QLatin1Char(' '));
    };
    QTRY_VERIFY2(sameAsPlain(shape(1)),
        qPrintable(QStringLiteral("highlighted %1, plain %2").arg(describe(shape(1)), describe(plain))));
}

QTEST_MAIN(TestSearchablePicker)
#include "test_searchable_picker.moc"
