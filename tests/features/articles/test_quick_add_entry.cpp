// The article side the documents' line entries share, on the stand-in and a manual clock: what a
// pause in typing does, a scanner's burst looked up once, answers dropped after typing or a reset,
// the not-found words and their kind, and the add taken once.
#include "article_fixture.h"

#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "core/async/fire_and_forget.h"
#include "core/theme/app_theme.h"
#include "features/articles/presentation/public/quick_add_entry.h"
#include "features/articles/public/quick_add_lookup.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/gate.h"
#include "support/ran_dry.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QJsonObject>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kTenant = standin::demo::companyCode.toString();
// The article the successful lookups end on. The tests type its reference, which the entry must
// take for a code: the "a code" row expects a search at the code delay.
constexpr qint64 kProduct = 10;
const QString kSearchPath = QStringLiteral("/api/products/searchByReferenceOrName");
// Read as a code, so it is searched at the code delay, but it matches no article there.
const QString kUnknownCode = QStringLiteral("9999999999999");

} // namespace

class TestQuickAddEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void init()
    {
        // The fixture comes first, since entry() hands its container and scheduler to the entry.
        m_f = std::make_unique<ArticleFixture>();
        m_shown.clear();
        m_unfound.clear();
        m_picks.clear();
        m_focus.clear();
        // The host receives the entry and is also where the snackbars are looked for, so it is
        // shown and exposed before a test starts.
        m_host = std::make_unique<QWidget>();
        m_host->resize(800, 400);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }
    void cleanup()
    {
        // The host goes first and ends the entry while the fixture it uses still exists.
        m_host.reset();
        // What the entry's end posted runs before the client and the stand-in go.
        const bool dry = runUntilDry();
        m_f.reset();
        // Checked after the fixture is gone, because a failing QVERIFY returns at once and would
        // skip the reset.
        QVERIFY(dry);
    }

    void aPauseLooksUpACodeOrOpensThePick_data();
    void aPauseLooksUpACodeOrOpensThePick();
    void aScannersBurstIsLookedUpOnce();
    void anAnswerOnItsWayIsDropped_data();
    void anAnswerOnItsWayIsDropped();
    void whatNamesNoArticleIsSaid_data();
    void whatNamesNoArticleIsSaid();
    void anAddIsTakenOnce_data();
    void anAddIsTakenOnce();
    void aFailedAddIsSaidAndReleased();

private:
    // Builds the entry under test under m_host, so callers don't delete it. An article without an
    // id is recorded as 0, and the second article given to show is ignored. The scheduler also
    // serves as the clock, so one advance() moves both the typing pauses and the gap between two
    // adds.
    QuickAddEntry* entry(bool unfoundAddIsError = false)
    {
        return new QuickAddEntry(*m_f->container, m_f->scheduler,
            { .show = [this](const Article& article,
                          const std::optional<Article>&) { m_shown.append(article.id.value_or(0)); },
                .keepUnfound = [this](const QString& text) { m_unfound.append(text); },
                .openPick = [this](const QString& name) { m_picks.append(name); },
                .focusQuantity = [this] { m_focus = QStringLiteral("quantity"); },
                .focusArticle = [this] { m_focus = QStringLiteral("article"); } },
            { .noArticleWords = QStringLiteral("Renseigne l’article (réf/nom/code-barres)."),
                .failurePrefix = QStringLiteral("Erreur ajout rapide : "),
                .unfoundAddIsError = unfoundAddIsError,
                .clock = &m_f->scheduler },
            m_host.get());
    }
    QString reference(qint64 id)
    {
        return m_f->server.book<standin::ArticleBook>().catalogue(kTenant).product(id)->reference;
    }
    qsizetype searches() const { return m_f->server.requestsTo(kSearchPath, "GET").size(); }
    // False also when no snackbar is up, so a test waits for the message first and asks for its
    // kind afterwards.
    bool shownAsError() const
    {
        SnackbarHost* host = SnackbarHost::of(m_host.get());
        return host && host->current() && host->current()->kind() == SnackbarKind::error;
    }

    std::unique_ptr<ArticleFixture> m_f;
    std::unique_ptr<QWidget> m_host;
    QList<qint64> m_shown;
    QStringList m_unfound;
    QStringList m_picks;
    QString m_focus;
};

void TestQuickAddEntry::aPauseLooksUpACodeOrOpensThePick_data()
{
    QTest::addColumn<QString>("typed"); // "code": the product's reference
    QTest::addColumn<int>("searchesAtCodeDelay");
    QTest::addColumn<QStringList>("picksAtPickDelay");
    QTest::newRow("a code") << "code" << 1 << QStringList();
    // The name comes out trimmed, "  vis " as "vis", and goes to the pick without a search.
    QTest::newRow("a name") << "  vis " << 0 << QStringList { "vis" };
    // Blanks trim to nothing, so neither delay does anything.
    QTest::newRow("blanks") << "   " << 0 << QStringList();
}

void TestQuickAddEntry::aPauseLooksUpACodeOrOpensThePick()
{
    QFETCH(QString, typed);
    QFETCH(int, searchesAtCodeDelay);
    QuickAddEntry* e = entry();
    if (typed == u"code")
        typed = reference(kProduct);
    e->edited(typed);
    // One millisecond short of the delay, to pin the boundary: nothing may leave yet.
    m_f->scheduler.advance(QuickAddLookup::kCodeDelay - 1ms);
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(searches(), 0);
    m_f->scheduler.advance(1ms);
    QTRY_COMPARE(searches(), searchesAtCodeDelay);
    if (searchesAtCodeDelay > 0) {
        QTRY_COMPARE(m_shown, QList<qint64> { kProduct });
        QCOMPARE(e->selected()->id, std::optional<qint64>(kProduct));
        QCOMPARE(m_focus, QStringLiteral("quantity"));
    }
    QVERIFY(m_picks.isEmpty());
    // The code delay has passed already, so the difference brings the clock to exactly kPickDelay
    // after the typing. A code that found its article must not open the pick as well.
    m_f->scheduler.advance(QuickAddLookup::kPickDelay - QuickAddLookup::kCodeDelay);
    QTEST(m_picks, "picksAtPickDelay");
    QCOMPARE(searches(), searchesAtCodeDelay);
}

void TestQuickAddEntry::aScannersBurstIsLookedUpOnce()
{
    QuickAddEntry* e = entry();
    const QString code = reference(kProduct);
    // A scanner sends its characters a few milliseconds apart: no pause until the last.
    for (int i = 1; i <= code.size(); ++i) {
        // The entry receives the whole text so far, as from a text field, and each call must
        // restart the pause. Otherwise a prefix of the code would be searched in the middle of the
        // burst.
        e->edited(code.left(i));
        m_f->scheduler.advance(10ms);
    }
    m_f->scheduler.advance(QuickAddLookup::kCodeDelay);
    QTRY_COMPARE(m_shown, QList<qint64> { kProduct });
    QCOMPARE(searches(), 1);
    // The one search carries the complete code and not a shorter prefix.
    QVERIFY(m_f->server.requestsTo(kSearchPath, "GET").first().rawQuery.contains(code));
    QVERIFY(m_picks.isEmpty());
}

void TestQuickAddEntry::anAnswerOnItsWayIsDropped_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("typing") << "typing";
    QTest::newRow("a reset") << "reset";
    // Stands for setSelected() with no article, which must also cancel a lookup under way.
    QTest::newRow("a line loaded back") << "loaded";
}

void TestQuickAddEntry::anAnswerOnItsWayIsDropped()
{
    QFETCH(QString, then);
    const QString details = QStringLiteral("/api/products/%1").arg(kProduct);
    // A lookup takes two requests, the search and then the article's details. Holding the second
    // stops it at its last step, with the search already answered.
    m_f->server.holdAnswers("GET", details);
    QuickAddEntry* e = entry();
    e->edited(reference(kProduct));
    m_f->scheduler.advance(QuickAddLookup::kCodeDelay);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    if (then == u"typing")
        e->edited(QStringLiteral("v"));
    else if (then == u"reset")
        e->reset();
    else
        e->setSelected(std::nullopt);
    // The released answer holds a valid article, so nothing but the drop can explain that none is
    // shown. The count of 1 proves the request was still waiting when the text changed.
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(
                 200, QJsonObject { { "article", QJsonObject { { "id", kProduct }, { "tva", 0.19 } } } })),
        1);
    // Without this wait the checks below would pass simply because the answer had not arrived yet.
    QVERIFY(m_f->waitForWhatWasSent());
    QVERIFY(m_shown.isEmpty());
    QVERIFY(m_unfound.isEmpty());
    QVERIFY(!e->selected());
    QCOMPARE(shownSnackbar(m_host.get()), QString());
}

// Two ways lead to a message, a pause in typing and an add. A code without an article is kept as
// text and the focus moves on to the quantity, while an unknown name or an empty text is not kept
// and the focus goes back to the article. The unfoundAddIsError option decides the kind of message
// for an unknown name.
void TestQuickAddEntry::whatNamesNoArticleIsSaid_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("searchFails");
    QTest::addColumn<bool>("byAdd");
    QTest::addColumn<bool>("unfoundAddIsError");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("asError");
    QTest::addColumn<QStringList>("kept"); // the texts the row keeps without an article
    QTest::addColumn<QString>("focus");
    const QString unknown = QStringLiteral("Article introuvable: ") + kUnknownCode;
    QTest::newRow("an unknown code") << kUnknownCode << false << false << false << unknown << true
                                     << QStringList { kUnknownCode } << "quantity";
    // The code may well exist: said plainly.
    QTest::newRow("a code whose search fails") << kUnknownCode << true << false << false << unknown << false
                                               << QStringList { kUnknownCode } << "quantity";
    QTest::newRow("an add of nothing")
        << "  " << false << true << false << "Renseigne l’article (réf/nom/code-barres)." << true
        << QStringList() << "article";
    QTest::newRow("an add of an unknown name, plainly")
        << "zzz" << false << true << false << "Article introuvable: zzz" << false << QStringList()
        << "article";
    QTest::newRow("an add of an unknown name, as an error")
        << "zzz" << false << true << true << "Article introuvable: zzz" << true << QStringList() << "article";
    QTest::newRow("an add of an unknown code") << kUnknownCode << false << true << true << unknown << true
                                               << QStringList { kUnknownCode } << "quantity";
}

void TestQuickAddEntry::whatNamesNoArticleIsSaid()
{
    QFETCH(QString, typed);
    QFETCH(bool, searchFails);
    QFETCH(bool, byAdd);
    QFETCH(bool, unfoundAddIsError);
    QFETCH(QString, message);
    // The fault is in place before the entry exists, so its first search meets it.
    if (searchFails)
        m_f->server.faults().add(standin::Fault {
            .method = "GET", .path = kSearchPath, .kind = standin::FaultKind::status, .status = 500 });
    QuickAddEntry* e = entry(unfoundAddIsError);
    bool added = false;
    if (byAdd) {
        // Runs the lookup inside an add, as a line editor would. The steps write to the local
        // added, so the test must not end before they do.
        e->add([e, typed, &added]() -> QCoro::Task<> {
            QCoro::Task<std::optional<Article>> finding = e->articleToAdd(typed);
            added = (co_await finding).has_value();
        });
    } else {
        e->edited(typed);
        m_f->scheduler.advance(QuickAddLookup::kCodeDelay);
    }
    QTRY_COMPARE(shownSnackbar(m_host.get()), message);
    QTEST(shownAsError(), "asError");
    QTEST(m_unfound, "kept");
    QTEST(m_focus, "focus");
    // The message can appear before the steps have finished, so added is read after this wait.
    QTRY_VERIFY(!e->isAdding());
    QVERIFY(!added);
    QVERIFY(m_shown.isEmpty());
    QVERIFY(!e->selected());
}

void TestQuickAddEntry::anAddIsTakenOnce_data()
{
    QTest::addColumn<bool>("secondWhileRunning");
    QTest::addColumn<int>("secondAfter"); // ms after the first began
    QTest::addColumn<int>("runs");
    QTest::newRow("while the first runs") << true << 500 << 1;
    // One millisecond before the gap ends the second press is ignored; the next row shows that at
    // exactly kAddGap it is taken.
    QTest::newRow("a double press") << false << int(QuickAddLookup::kAddGap.count()) - 1 << 1;
    QTest::newRow("after the gap") << false << int(QuickAddLookup::kAddGap.count()) << 2;
}

void TestQuickAddEntry::anAddIsTakenOnce()
{
    QFETCH(bool, secondWhileRunning);
    QFETCH(int, secondAfter);
    QuickAddEntry* e = entry();
    // Keeps the first add suspended for as long as the test wants it running.
    Gate gate;
    int runs = 0;
    int afters = 0;
    auto steps = [&]() -> QCoro::Task<> {
        ++runs;
        co_await gate.wait();
    };
    // A gate opens once: a second run of the steps goes through it at once.
    e->add(steps, [&] { ++afters; });
    // No event loop has turned yet: add() runs the steps up to their first wait before it returns.
    QCOMPARE(runs, 1);
    QVERIFY(e->isAdding());
    if (!secondWhileRunning) {
        // The manual clock stands still while the first add ends, so secondAfter still counts from
        // its start.
        gate.resolve(0);
        QTRY_VERIFY(!e->isAdding());
    }
    m_f->scheduler.advance(std::chrono::milliseconds(secondAfter));
    e->add(steps, [&] { ++afters; });
    // Needed by the row whose first add is still waiting; in the others the gate is open already.
    gate.resolve(0);
    QTRY_VERIFY(!e->isAdding());
    QTEST(runs, "runs");
    // An ignored press calls neither its steps nor its closing callback, and a press that is taken
    // calls both.
    QCOMPARE(afters, runs);
}

void TestQuickAddEntry::aFailedAddIsSaidAndReleased()
{
    QuickAddEntry* e = entry();
    int afters = 0;
    e->add(
        []() -> QCoro::Task<> {
            throw std::runtime_error("Le serveur a refusé la ligne.");
            // Unreachable, but it makes the lambda a coroutine. The exception is then kept in the
            // task and met when the task is awaited, instead of leaving the call itself.
            co_return;
        },
        [&] { ++afters; });
    QTRY_COMPARE(
        shownSnackbar(m_host.get()), QStringLiteral("Erreur ajout rapide : Le serveur a refusé la ligne."));
    QVERIFY(shownAsError());
    QVERIFY(!e->isAdding());
    // The closing callback runs after a failure too, once.
    QCOMPARE(afters, 1);
}

QTEST_MAIN(TestQuickAddEntry)
#include "test_quick_add_entry.moc"
