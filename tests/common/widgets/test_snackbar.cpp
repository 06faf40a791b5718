/*
 * Puts snack bars on a real window and checks what they look like, when they go away and which
 * words they show for a failure. Time is driven by hand: the bar's host takes its clock from a
 * manual scheduler, so a test states to the millisecond when a message closes. The bar tests go
 * through SnackbarUtil and then read the current bar back from the host. The wording tests need no
 * bar for the most part: they build an exception, or provoke one through a local HTTP server with
 * an injected fault, and compare the sentence made of it. Window, scheduler and host are made
 * afresh for each table row, so no message leaks into the next one.
 */
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/snackbar_util.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/transport_error.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "core/util/json_read.h"
#include "standin/faults.h"
#include "support/http_fixture.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <exception>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;
using zantiro::ApiError;
using zantiro::AppTheme;
using zantiro::ManualScheduler;
using zantiro::Snackbar;
using zantiro::SnackbarHost;
using zantiro::SnackbarKind;
using zantiro::SnackbarUtil;

// Lets these types be columns of the test tables. The macro specialises a Qt template, so it has
// to stand outside any namespace.
Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(SnackbarKind)

namespace {

// An error with a status and, if given, a detail; the other members stay absent. The test is
// isNull(), not isEmpty(): leaving the argument out means no detail, while an empty but non-null
// string would be passed on as a detail.
ApiError apiError(int status, const QString& detail = QString())
{
    return ApiError(std::nullopt, std::nullopt, status,
        detail.isNull() ? std::nullopt : std::optional(detail), std::nullopt, std::nullopt);
}

// Wraps the value under its static type, so thrown(42) holds an int and
// thrown(QStringLiteral(...)) a QString, neither of which a handler for std::exception catches.
template <typename E> std::exception_ptr thrown(E error) { return std::make_exception_ptr(std::move(error)); }

// Which SnackbarUtil call a row of kinds() makes. It is separate from SnackbarKind because several
// calls end in the same kind: error, apiError, exception and refusal are all expected as
// SnackbarKind::error.
enum class Show { success, error, info, apiError, exception, conflict, errorWithAction, refusal };

} // namespace

// Kept below the unnamed namespace for the same reason as the two above; the enum's name is still
// visible here.
Q_DECLARE_METATYPE(Show)

class TestSnackbar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void kinds_data();
    void kinds();
    void newestReplacesOlder();
    void replacedMessageTimerDoesNotCloseTheNewOne();
    void conflictActionRefreshesAndCloses();
    void failureReporting_data();
    void failureReporting();
    void swipe_data();
    void swipe();
    void actionMirrorsRightToLeft();

    void extractMessage_data();
    void extractMessage();
    void isConflict_data();
    void isConflict();
    void failedRequestsInWords_data();
    void failedRequestsInWords();
    void everyPathSaysAFailureInTheSameWords_data();
    void everyPathSaysAFailureInTheSameWords();
    void lostWritesInWords_data();
    void serverWordsNotFrenchAreSaidInFrench_data();
    void serverWordsNotFrenchAreSaidInFrench();
    void lostWritesInWords();

private:
    // The bar now on screen, or null once it has closed. Ask again after each step that may
    // replace or close it instead of keeping an older pointer.
    Snackbar* shown() const { return m_host ? m_host->current() : nullptr; }

    std::unique_ptr<QWidget> m_window;
    // Outlives the window it serves: cleanup() destroys the window first, and the old scheduler
    // stays until the next init() replaces it. Keep that order, since the host holds a plain
    // pointer to it.
    std::unique_ptr<ManualScheduler> m_scheduler;
    // Not owned: fetched from the window in init() and set to null in cleanup() once that window
    // is gone, so shown() then gives null instead of reading a stale pointer.
    SnackbarHost* m_host = nullptr;
};

// Qt Test runs this before each table row, not once per function, so every row starts with an
// empty window and a clock of its own.
void TestSnackbar::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_window->show();
    m_scheduler = std::make_unique<ManualScheduler>();
    m_host = SnackbarHost::of(m_window.get());
    // Has to come before the first message, so that the bar's closing is counted on the manual
    // clock and not in real time.
    m_host->setScheduler(m_scheduler.get());
}

void TestSnackbar::cleanup()
{
    m_window.reset();
    m_host = nullptr;
    // The direction belongs to the whole application. Undoing it here and not at the end of
    // actionMirrorsRightToLeft() restores it even when a check there fails and returns early.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestSnackbar::kinds_data()
{
    QTest::addColumn<Show>("show");
    QTest::addColumn<SnackbarKind>("kind");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("action");
    // Stands for two expectations: true means a duration of 4 s after which the bar is gone, false
    // a nominal 6 s that does not close it.
    QTest::addColumn<bool>("closesByItself");

    const auto& c = AppTheme::colors();
    const QString text = QStringLiteral("Article enregistré");
    // The green is spelled out here, whereas the other rows take their background from the theme
    // and follow it when it changes.
    QTest::newRow("success") << Show::success << SnackbarKind::success << QColor(0x2E, 0x7D, 0x32) << text
                             << QString() << true;
    QTest::newRow("error") << Show::error << SnackbarKind::error << c.error << text << QString() << true;
    QTest::newRow("info") << Show::info << SnackbarKind::info << c.snackbar << text << QString() << true;
    // The expected text has no outer spaces although kinds() passes " Stock insuffisant ", so this
    // row also checks the trimming.
    QTest::newRow("api error") << Show::apiError << SnackbarKind::error << c.error
                               << QStringLiteral("Stock insuffisant") << QString() << true;
    QTest::newRow("exception") << Show::exception << SnackbarKind::error << c.error
                               << QStringLiteral("Connexion perdue") << QString() << true;
    // A bar with a button waits for the user, hence false in the last column.
    QTest::newRow("conflict") << Show::conflict << SnackbarKind::conflict << c.error << text
                              << QStringLiteral("Actualiser") << false;
    // Same colour as a plain error; what sets it apart is its kind, the button's label and that it
    // stays.
    QTest::newRow("error with action") << Show::errorWithAction << SnackbarKind::errorWithAction << c.error
                                       << text << QStringLiteral("Archiver") << false;
    // "le panier du serveur est illisible, videz-le pour continuer" was gone before it was read.
    QTest::newRow("refusal asking for an action")
        << Show::refusal << SnackbarKind::error << c.error << text << QString() << false;
}

// One call per row, then the same checks for all: look, text, button, and finally the behaviour
// around the 4 s mark.
void TestSnackbar::kinds()
{
    QFETCH(Show, show);
    QFETCH(SnackbarKind, kind);
    QFETCH(QColor, background);
    QFETCH(QString, message);
    QFETCH(QString, action);
    QFETCH(bool, closesByItself);

    QWidget* page = m_window.get();
    const QString text = QStringLiteral("Article enregistré");
    switch (show) {
    case Show::success:
        SnackbarUtil::showSuccess(page, text);
        break;
    case Show::error:
        SnackbarUtil::showError(page, text);
        break;
    case Show::info:
        SnackbarUtil::showInfo(page, text);
        break;
    case Show::apiError:
        // The detail is padded on purpose; the message column expects it without the spaces.
        SnackbarUtil::showApiError(page, apiError(400, QStringLiteral(" Stock insuffisant ")));
        break;
    case Show::exception:
        SnackbarUtil::showException(page, std::runtime_error("Connexion perdue"));
        break;
    case Show::conflict:
        // The callback does nothing because this test looks at the button without pressing it;
        // conflictActionRefreshesAndCloses() covers the press.
        SnackbarUtil::showConflict(page, text, [] {});
        break;
    case Show::errorWithAction:
        SnackbarUtil::showErrorWithAction(page, text, [] {});
        break;
    case Show::refusal:
        SnackbarUtil::showRefusal(page, text);
        break;
    }

    // Checked before use, so a call that shows nothing fails the row instead of crashing the run.
    Snackbar* bar = shown();
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->kind(), kind);
    QCOMPARE(bar->background(), background);
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("snackbarMessage"))->text(), message);
    // Bars without an action have no button at all, and the table writes that as an empty string.
    QCOMPARE(bar->actionButton() ? bar->actionButton()->text() : QString(), action);
    QCOMPARE(bar->duration(), closesByItself ? 4000ms : 6000ms);

    // Stops one millisecond short of 4 s: the bar must still be the same one. The next step of 1
    // ms lands exactly on 4000 ms, where a self-closing bar has to go.
    m_scheduler->advance(3999ms);
    QCOMPARE(shown(), bar);
    m_scheduler->advance(1ms);
    if (closesByItself) {
        QVERIFY(!shown());
        // The closed bar can still be asked here because no event loop has run since it closed, so
        // a deletion put off with deleteLater() has not happened yet.
        QVERIFY(!bar->isVisible());
    } else {
        // Untouched, it is still there long after its nominal duration.
        m_scheduler->advance(10s);
        // By now 3999 ms + 1 ms + 10 s = 14 s have passed, well over the 6 s that duration()
        // gives.
        QCOMPARE(shown(), bar);
        QVERIFY(bar->isVisible());
    }
}

// A new message takes the place of the old one instead of queueing behind it or stacking on it,
// even when the old one was waiting for an answer.
void TestSnackbar::newestReplacesOlder()
{
    int refreshes = 0;
    SnackbarUtil::showConflict(m_window.get(), QStringLiteral("Conflit"), [&] { ++refreshes; });
    SnackbarUtil::showSuccess(m_window.get(), QStringLiteral("Enregistré"));
    // Carries out pending deleteLater() calls now. Without it a replaced bar awaiting deletion
    // could still be a child of the window and be counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto bars = m_window->findChildren<Snackbar*>();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first(), shown());
    QCOMPARE(shown()->kind(), SnackbarKind::success);
    // Being replaced is not an answer: the conflict's action must not run.
    QCOMPARE(refreshes, 0);
}

// Each message is timed from its own start. The first, shown at 0 s, would end at 4 s; the second,
// shown at 3 s, must last until 7 s.
void TestSnackbar::replacedMessageTimerDoesNotCloseTheNewOne()
{
    SnackbarUtil::showInfo(m_window.get(), QStringLiteral("Premier"));
    m_scheduler->advance(3s);
    SnackbarUtil::showInfo(m_window.get(), QStringLiteral("Second"));
    Snackbar* second = shown();
    // Now at 4.5 s, past the end of the first message; a timer left over from it would have closed
    // the second, which is only 1.5 s old.
    m_scheduler->advance(1500ms);
    QCOMPARE(shown(), second);
    // Now at 7 s, the second message's full 4 s.
    m_scheduler->advance(2500ms);
    QVERIFY(!shown());
}

// Pressing the action runs the callback exactly once, and the bar is already gone when it does.
void TestSnackbar::conflictActionRefreshesAndCloses()
{
    int refreshes = 0;
    bool goneBeforeRefresh = false;
    SnackbarUtil::showConflict(m_window.get(), QStringLiteral("Modifié ailleurs"), [&] {
        // Read inside the callback, since after the click the order could no longer be told. With
        // the bar gone first, a callback that shows a message of its own finds the place free.
        goneBeforeRefresh = !shown();
        ++refreshes;
    });
    QTest::mouseClick(shown()->actionButton(), Qt::LeftButton);
    QCOMPARE(refreshes, 1);
    QVERIFY(goneBeforeRefresh);
    QVERIFY(!shown());
}

// The status decides the kind: 409 gives a conflict bar with its refresh action, while a 500 or an
// exception that is no ApiError gives a plain error. The detail or text is shown in each case.
void TestSnackbar::failureReporting_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<SnackbarKind>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("conflict") << thrown(apiError(409, QStringLiteral("Déjà validé")))
                              << SnackbarKind::conflict << QStringLiteral("Déjà validé");
    QTest::newRow("other api error") << thrown(apiError(500, QStringLiteral("Panne"))) << SnackbarKind::error
                                     << QStringLiteral("Panne");
    QTest::newRow("any other error") << thrown(std::logic_error("Oups")) << SnackbarKind::error
                                     << QStringLiteral("Oups");
}

void TestSnackbar::failureReporting()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(SnackbarKind, kind);
    QFETCH(QString, message);

    int refreshes = 0;
    // The refresh callback is handed over whatever the error is, so callers need not look at the
    // status themselves.
    SnackbarUtil::showFailure(m_window.get(), error, [&] { ++refreshes; });
    QCOMPARE(shown()->kind(), kind);
    QCOMPARE(shown()->message(), message);
    // The button exists for the conflict kind; pressing it in the error rows would go through a
    // null pointer.
    if (kind == SnackbarKind::conflict) {
        shown()->actionButton()->click();
        QCOMPARE(refreshes, 1);
    }
}

void TestSnackbar::swipe_data()
{
    // The drag as a share of the bar's own width, negative to the left, so the rows hold whatever
    // width the text gives the bar. The point where a drag starts to dismiss lies between 0.1 and
    // 0.5.
    QTest::addColumn<double>("dragOfWidth");
    QTest::addColumn<bool>("dismissed");
    QTest::newRow("short drag snaps back") << 0.1 << false;
    QTest::newRow("long drag to the right") << 0.5 << true;
    QTest::newRow("long drag to the left") << -0.5 << true;
}

// Drags the bar sideways by its padding. Past the threshold it is dismissed, in either direction;
// short of it, it returns to where it was.
void TestSnackbar::swipe()
{
    QFETCH(double, dragOfWidth);
    QFETCH(bool, dismissed);

    SnackbarUtil::showConflict(m_window.get(), QStringLiteral("Conflit"), [] {});
    Snackbar* bar = shown();
    const QPoint rest = bar->pos();
    const QPoint grip(4, 3); // the padding, beside the text
    // For a bar 400 px wide, 0.1 gives 40 and -0.5 gives -200; rounded because positions are whole
    // pixels.
    const int dx = qRound(bar->width() * dragOfWidth);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    // Mouse positions are relative to the bar, which has not moved yet at this point, so the
    // offset is added to the grip. The bar must follow the pointer one for one.
    QTest::mouseMove(bar, grip + QPoint(dx, 0));
    QCOMPARE(bar->x(), rest.x() + dx);
    // The bar moved under the pointer: release where the pointer now is.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip);

    QCOMPARE(shown() == nullptr, dismissed);
    // A dismissed bar is no longer looked at; one that stays must be back at its exact starting
    // place, not merely close to it.
    if (!dismissed)
        QCOMPARE(bar->pos(), rest);
}

void TestSnackbar::actionMirrorsRightToLeft()
{
    // Set before the message is shown, so the bar is built in a right-to-left application;
    // cleanup() puts it back.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    SnackbarUtil::showConflict(m_window.get(), QStringLiteral("تعارض"), [] {});
    Snackbar* bar = shown();
    // Retried because the layout places the button when events are processed, which may be after
    // the call returns. Once this holds, the label's place below can be read directly.
    QTRY_VERIFY(bar->actionButton()->geometry().right() < bar->width() / 2);
    const auto* label = bar->findChild<QLabel*>(QStringLiteral("snackbarMessage"));
    QVERIFY(label->geometry().left() > bar->actionButton()->geometry().right());
}

// Which text of an error may reach the user: a French sentence is kept and trimmed, and the rest
// gives way to a fixed sentence, chosen by status or kind of failure where one is known and
// generic otherwise.
void TestSnackbar::extractMessage_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("expected");

    // A text for a developer or in English never reaches the screen as it stands.
    const QString generic
        = QStringLiteral("Une erreur est survenue. Réessayez, ou contactez le support si cela se répète.");
    QTest::newRow("api conflict") << thrown(apiError(409, QStringLiteral("Le bon a changé")))
                                  << QStringLiteral("Le bon a changé");
    // With no detail to show, a 409 still has a sentence of its own that tells the user to
    // refresh.
    QTest::newRow("api conflict without detail")
        << thrown(apiError(409))
        << QStringLiteral("Ce document a été modifié ou déjà traité. Veuillez rafraîchir la page.");
    // For a 403 the fixed sentence wins over whatever the server wrote.
    QTest::newRow("api 403 ignores its detail")
        << thrown(apiError(403, QStringLiteral("Forbidden")))
        << QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action.");
    QTest::newRow("api other") << thrown(apiError(400, QStringLiteral("Stock insuffisant")))
                               << QStringLiteral("Stock insuffisant");
    QTest::newRow("plain text trimmed")
        << thrown(std::runtime_error("  Connexion perdue \n")) << QStringLiteral("Connexion perdue");
    // what() gives plain bytes, which have to be read as UTF-8 for the accents and the curly
    // apostrophe to survive.
    QTest::newRow("utf-8 text") << thrown(std::runtime_error("Échec de l’envoi"))
                                << QStringLiteral("Échec de l’envoi");
    // A text that is a JSON object is opened and its detail taken, so the braces never show.
    QTest::newRow("json detail before title")
        << thrown(std::runtime_error(R"({"title":"T","detail":"Quantité invalide"})"))
        << QStringLiteral("Quantité invalide");
    // Spaces are dropped twice: around the object, so that it is still recognised as JSON, and
    // around the message inside it.
    QTest::newRow("json message trimmed")
        << thrown(std::runtime_error(R"( {"message":"  Refusé  "})")) << QStringLiteral("Refusé");
    QTest::newRow("json title only in English")
        << thrown(std::runtime_error(R"({"title":"Bad Request"})")) << generic;
    // A null detail counts as absent and the next member is tried.
    QTest::newRow("json null detail falls to message")
        << thrown(std::runtime_error(R"({"detail":null,"message":"Montant refusé"})"))
        << QStringLiteral("Montant refusé");
    QTest::newRow("json empty detail is no sentence")
        << thrown(std::runtime_error(R"({"detail":"","message":"M"})")) << generic;
    QTest::newRow("json number detail is no sentence")
        << thrown(std::runtime_error(R"({"detail":3,"title":"T"})")) << generic;
    QTest::newRow("json without the members") << thrown(std::runtime_error(R"({"code":"E1"})")) << generic;
    QTest::newRow("broken json") << thrown(std::runtime_error("{pas du json")) << generic;
    QTest::newRow("a reader's diagnostic")
        << thrown(std::runtime_error("basic_string::_M_create")) << generic;
    QTest::newRow("a bare code") << thrown(std::runtime_error("POS_REGISTER_MISMATCH")) << generic;
    // Counterpart of the row above: a bare code is refused, but the same sort of code within a
    // French sentence does not spoil the sentence.
    QTest::newRow("a sentence naming a code")
        << thrown(std::runtime_error("Le code RS_1_5 est déjà utilisé."))
        << QStringLiteral("Le code RS_1_5 est déjà utilisé.");
    QTest::newRow("an English text") << thrown(std::runtime_error("Connection refused by the server"))
                                     << generic;
    QTest::newRow("blank text") << thrown(std::runtime_error("   ")) << generic;
    QTest::newRow("thrown text") << thrown(QStringLiteral(" Délai dépassé "))
                                 << QStringLiteral("Délai dépassé");
    // Neither a std::exception nor a text, so there is nothing to quote.
    QTest::newRow("other object") << thrown(42) << generic;
    QTest::newRow("no error") << std::exception_ptr() << generic;
    // An upload's own failure: never its method and address.
    zantiro::RequestOptions upload;
    upload.method = "POST";
    upload.path = QStringLiteral("http://127.0.0.1:8181/parameters/api/attachments");
    // The error carries its request, address included, and a text of its own; the expected
    // sentence uses neither and is the one for a lost connection.
    QTest::newRow("an upload cut off")
        << thrown(zantiro::TransportError(zantiro::TransportErrorKind::connectionError,
               QStringLiteral("La connexion au serveur a échoué."), upload))
        << QStringLiteral(
               "Connexion au serveur impossible ou interrompue. Vérifiez la connexion puis réessayez.");
}

void TestSnackbar::extractMessage()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, expected);
    QCOMPARE(SnackbarUtil::extractMessage(error), expected);
    // Rethrowing a null exception_ptr is undefined behaviour, so the "no error" row ends with the
    // check above.
    if (!error)
        return;
    // The overload taking an exception by reference must give the same words as the one taking a
    // pointer. Rows holding a QString or an int have no such overload to try and end in the empty
    // handler.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        QCOMPARE(SnackbarUtil::extractMessage(e), expected);
    } catch (...) {
    }
}

void TestSnackbar::isConflict_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<bool>("conflict");
    QTest::newRow("api 409") << thrown(apiError(409)) << true;
    QTest::newRow("api 400") << thrown(apiError(400)) << false;
    // A default ApiError has no status at all, which must read as "not a conflict".
    QTest::newRow("api without status") << thrown(ApiError()) << false;
    // The status has to come from an ApiError: neither the text "409" here nor the number 409 in
    // the next row counts.
    QTest::newRow("other exception") << thrown(std::runtime_error("409")) << false;
    QTest::newRow("other object") << thrown(409) << false;
}

void TestSnackbar::isConflict()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(bool, conflict);
    QCOMPARE(SnackbarUtil::isConflict(error), conflict);
}

void TestSnackbar::failedRequestsInWords_data()
{
    QTest::addColumn<QString>("fault");
    // How long the client waits for an answer. The 150 ms row is the one meant to run out, against
    // a held answer; 10 s keeps the others from ending in a timeout instead of their own fault.
    QTest::addColumn<int>("receiveTimeoutMs");
    QTest::addColumn<QString>("expected");

    // Starts with a space because it is appended to a finished sentence.
    const QString retry = QStringLiteral(" Vérifiez la connexion puis réessayez.");
    // The expected text comes from the fault itself, so the row follows the server's wording when
    // that changes.
    QTest::newRow("a 500 with its detail")
        << "GET /api/words status=500" << 10'000 << zantiro::standin::Fault::statusDetail(500);
    QTest::newRow("a 409 with its detail")
        << "GET /api/words status=409" << 10'000 << zantiro::standin::Fault::statusDetail(409);
    QTest::newRow("closed unanswered")
        << "GET /api/words drop 0" << 10'000
        << QStringLiteral("Connexion au serveur impossible ou interrompue.") + retry;
    QTest::newRow("no answer in time")
        << "GET /api/words hold=2" << 150 << QStringLiteral("Le serveur n'a pas répondu à temps.") + retry;
}

// What a page shows of a failed request: words, never the error's dump, its status or its path.
void TestSnackbar::failedRequestsInWords()
{
    QFETCH(QString, fault);
    QFETCH(int, receiveTimeoutMs);
    QFETCH(QString, expected);
    zantiro::test::HttpFixture f { std::chrono::milliseconds(receiveTimeoutMs) };
    // The route would answer 200; the fault added next is what makes the request fail.
    f.server.answerWith(
        "GET", QStringLiteral("/api/words"), zantiro::standin::Answer::json(200, QJsonObject {}));
    f.server.faults().add(*zantiro::standin::Fault::parse(fault));

    std::exception_ptr error;
    try {
        zantiro::test::awaitTask(f.client->getJson<QJsonObject>(QStringLiteral("/api/words")));
    } catch (...) {
        error = std::current_exception();
    }
    // A request that got through would leave the pointer null; it fails here and not further on
    // with a misleading text.
    QVERIFY(error);
    const QString words = zantiro::failureWords(error);
    QCOMPARE(words, expected);
    // Adds to the comparison above in the rows whose expected text comes from statusDetail():
    // there equality alone would not show that the wording itself is free of technical parts.
    for (const char* leak : { "ApiError(", "status=", "/api/", "127.0.0.1" })
        QVERIFY2(!words.contains(QLatin1StringView(leak)), qPrintable(words));
}

void TestSnackbar::everyPathSaysAFailureInTheSameWords_data()
{
    // Breaks the answer on its way, whereas status and body describe what the server would say
    // undisturbed; a row without a fault fails through these two.
    QTest::addColumn<QString>("fault"); // empty: none
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("expected");

    const QJsonObject named { { QStringLiteral("name"), QStringLiteral("Vis") } };
    // Sound JSON with status 200, so the request succeeds and the failure arises later, when the
    // number 5 is read as a text. The next row fails earlier, in the request itself, and has a
    // different sentence.
    QTest::newRow("a member of another type")
        << QString() << 200 << QJsonObject { { QStringLiteral("name"), 5 } }
        << QStringLiteral("La réponse du serveur est illisible.");
    QTest::newRow("a cut answer") << QStringLiteral("GET /api/words malformed") << 200 << named
                                  << QStringLiteral("Réponse du serveur illisible. Réessayez plus tard.");
    QTest::newRow("a transport failure")
        << QStringLiteral("GET /api/words drop 0") << 200 << named
        << QStringLiteral(
               "Connexion au serveur impossible ou interrompue. Vérifiez la connexion puis réessayez.");
    // The French detail is shown and the English title beside it ignored. With both in English, as
    // in the next row, the sentence follows from the status 422.
    QTest::newRow("a refusal in French")
        << QString() << 422
        << QJsonObject { { QStringLiteral("title"), QStringLiteral("Unprocessable Entity") },
               { QStringLiteral("detail"), QStringLiteral("Le code article existe déjà.") } }
        << QStringLiteral("Le code article existe déjà.");
    QTest::newRow("a refusal in English")
        << QString() << 422
        << QJsonObject { { QStringLiteral("title"), QStringLiteral("Unprocessable Entity") },
               { QStringLiteral("detail"), QStringLiteral("Article code already exists") } }
        << QStringLiteral("Le serveur a refusé la demande : vérifiez ce qui est saisi puis réessayez.");
}

// A failed read reaches the screen in the same words whichever way a page reports it: the words
// function, the snack bars' text and their failure messages.
void TestSnackbar::everyPathSaysAFailureInTheSameWords()
{
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(QJsonObject, body);
    QFETCH(QString, expected);
    zantiro::test::HttpFixture f;
    f.server.answerWith("GET", QStringLiteral("/api/words"), zantiro::standin::Answer::json(status, body));
    if (!fault.isEmpty())
        f.server.faults().add(*zantiro::standin::Fault::parse(fault));

    std::exception_ptr error;
    try {
        const QJsonObject read
            = zantiro::test::awaitTask(f.client->getJson<QJsonObject>(QStringLiteral("/api/words")));
        // The result is not needed: the call is there to throw when "name" is not a text. Being in
        // the same try block, it lets a bad answer and a failed request arrive in the same
        // variable.
        zantiro::json::reqText(read, QStringLiteral("name"));
    } catch (...) {
        error = std::current_exception();
    }
    QVERIFY(error);
    QCOMPARE(zantiro::failureWords(error), expected);
    QCOMPARE(SnackbarUtil::extractMessage(error), expected);
    // Pages that catch by reference use the other overloads, which must not word the failure
    // differently.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        QCOMPARE(zantiro::failureWords(e), expected);
        QCOMPARE(SnackbarUtil::extractMessage(e), expected);
    }
    SnackbarUtil::showException(m_window.get(), error);
    QCOMPARE(shown()->message(), expected);
    // No row has status 409, so this takes the plain error way and the refresh callback stays
    // unused.
    SnackbarUtil::showFailure(m_window.get(), error, [] {});
    QCOMPARE(shown()->message(), expected);
}

void TestSnackbar::lostWritesInWords_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("receiveTimeoutMs");
    // Written without its full stop, since writeFailureWords() continues it with ". " and the
    // sentence about the confirmation.
    QTest::addColumn<QString>("cause");

    QTest::newRow("reset after the write")
        << "POST /api/words reset" << 10'000
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse");
    QTest::newRow("no answer in time")
        << "POST /api/words hold=2" << 150 << QStringLiteral("Le serveur n'a pas répondu à temps");
    QTest::newRow("a cut answer") << "POST /api/words malformed" << 10'000
                                  << QStringLiteral("La réponse du serveur est illisible");
    // A 503 does not tell whether the write was done, so it is reported as unconfirmed like a lost
    // connection, with the server's French detail as the cause.
    QTest::newRow("a 503 with its detail")
        << "POST /api/words status=503" << 10'000
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration");
}

// A write whose outcome is unknown says so in words, and that the retry will not do it twice.
void TestSnackbar::lostWritesInWords()
{
    QFETCH(QString, fault);
    QFETCH(int, receiveTimeoutMs);
    QFETCH(QString, cause);
    zantiro::test::HttpFixture f { std::chrono::milliseconds(receiveTimeoutMs) };
    // Undisturbed, the write would succeed with 201; the fault is what hides or spoils that
    // answer.
    f.server.answerWith("POST", QStringLiteral("/api/words"),
        zantiro::standin::Answer::json(201, QJsonObject { { "id", 1 } }));
    f.server.faults().add(*zantiro::standin::Fault::parse(fault));

    // writeOnce() hands the key to the lambda, which must put it on the request: the promise that
    // a retry is not done twice rests on it. The lambda holds the fixture by reference, which is
    // sound because awaitTask() finishes before the fixture goes.
    const zantiro::WriteResult<QJsonObject> lost = zantiro::test::awaitTask(
        zantiro::writeOnce(zantiro::WriteIntent(), [&f](zantiro::IdempotencyKey key) {
            zantiro::HttpOptions options;
            key.applyTo(options);
            return f.client->postJson<QJsonObject>(QStringLiteral("/api/words"), QJsonObject {}, {}, options);
        }));
    // The failure comes back as a status with the error beside it, instead of being thrown out of
    // awaitTask().
    QCOMPARE(lost.status, zantiro::WriteStatus::unknown);
    const QString words = zantiro::writeFailureWords(lost);
    QCOMPARE(words,
        cause
            + QStringLiteral(
                ". L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois."));
    // The second argument replaces just the words that name what is unconfirmed; the cause before
    // and the advice after stay the same.
    QCOMPARE(zantiro::writeFailureWords(lost, QStringLiteral("Le paiement n'est pas confirmé")),
        cause
            + QStringLiteral(". Le paiement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois."));
    // The transport's own text, which an edit page shows as the detail, is French and names no address.
    const QString detail = SnackbarUtil::extractMessage(lost.failure);
    // Both texts are searched, as the detail is not compared with a fixed sentence above. The list
    // includes English words, to catch a library's own message passing through.
    for (const QString& text : { words, detail }) {
        for (const char* leak :
            { "ApiError(", "TransportError", "status=", "/api/", "127.0.0.1", "connection", "the request" })
            QVERIFY2(!text.contains(QLatin1StringView(leak)), qPrintable(text));
    }
}

void TestSnackbar::serverWordsNotFrenchAreSaidInFrench_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("expected"); // what failureWords says of it

    // Shared by 400 and 422: both mean that the input was refused.
    const QString checkInput
        = QStringLiteral("Le serveur a refusé la demande : vérifiez ce qui est saisi puis réessayez.");
    // Has no accent, so French must be recognised by more than accented letters.
    QTest::newRow("French kept") << 400 << QString() << QStringLiteral("Montant invalide")
                                 << QStringLiteral("Montant invalide");
    QTest::newRow("French with accents kept")
        << 409 << QStringLiteral("SALE_STATE") << QStringLiteral("Cette vente est déjà validée.")
        << QStringLiteral("Cette vente est déjà validée.");
    QTest::newRow("an English refusal") << 400 << QStringLiteral("VALIDATION_ERROR")
                                        << QStringLiteral("Amount must be positive") << checkInput;
    QTest::newRow("English, 422") << 422 << QString() << QStringLiteral("The field is required")
                                  << checkInput;
    QTest::newRow("English, 404") << 404 << QString() << QStringLiteral("Resource not found")
                                  << QStringLiteral(
                                         "L'élément demandé est introuvable : actualisez la page.");
    // Here the code outranks the status: a plain 422 would say to check the input, which would
    // mislead, as the obstacle is an earlier request not yet confirmed.
    QTest::newRow("a key reused, in English")
        << 422 << QStringLiteral("IDEMPOTENCY_KEY_REUSED")
        << QStringLiteral("Idempotency key was already used with a different payload")
        << QStringLiteral("La demande précédente n'est pas confirmée : réessayez, elle sera renvoyée telle "
                          "qu'elle était avant vos modifications.");
}

// A server that answers in English is said in French, by what its status means.
void TestSnackbar::serverWordsNotFrenchAreSaidInFrench()
{
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, detail);
    QFETCH(QString, expected);
    // Title and path are the same in all rows, whatever the status, and appear in no expected
    // sentence.
    const zantiro::ApiError error(std::nullopt, QStringLiteral("Bad Request"), status, detail,
        code.isEmpty() ? std::nullopt : std::optional(code), QStringLiteral("/api/words"));
    QCOMPARE(zantiro::failureWords(std::make_exception_ptr(error)), expected);
    // An English 5xx detail is no cause to show either.
    zantiro::WriteEnd lost;
    // Filled in by hand, without a request, to give an unknown outcome whose cause is in English.
    // The sentence for a 500 then takes the place of the server's detail, ahead of the usual words
    // about the confirmation.
    lost.status = zantiro::WriteStatus::unknown;
    lost.failure = std::make_exception_ptr(zantiro::ApiError(std::nullopt, std::nullopt, 500,
        QStringLiteral("Internal server error"), std::nullopt, std::nullopt));
    QCOMPARE(zantiro::writeFailureWords(lost),
        QStringLiteral("Le serveur n'a pas pu traiter la demande. L'enregistrement n'est pas confirmé : "
                       "réessayez, ce ne sera pas fait deux fois."));
}

// Creates the QApplication the widgets need and runs the slots. The moc include follows because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestSnackbar)
#include "test_snackbar.moc"
