// The quick client dialog against the stand-in: the body it posts, its validation, the busy
// state, a refusal, and cancelling.
#include "client_fixture.h"

#include "core/theme/app_theme.h"
#include "features/clients/presentation/public/quick_client_dialog.h"
#include "standin/books/client_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Owns the parent window and the one dialog under test, and borrows the server and container of
// ClientFixture. Members of a derived class are destroyed before its base, so the window goes
// while the server and container still stand.
struct Fixture : ClientFixture {
    QWidget window;
    QuickClientDialog* dialog = nullptr;

    // The window is shown before the dialog opens over it. open() returns at once, unlike exec(),
    // so the test goes on to press the buttons itself.
    Fixture()
    {
        window.resize(800, 600);
        window.show();
        dialog = new QuickClientDialog(*container, &window);
        dialog->open();
    }
    // The dialog closed, and another one opened as the form's "+" opens it.
    void reopen()
    {
        // The old dialog is gone before the new one exists, while the container and server stay
        // the same. Whatever the next dialog shows of an earlier creation therefore can't have
        // been kept in the dialog object.
        delete dialog;
        dialog = new QuickClientDialog(*container, &window);
        dialog->open();
    }
    // Looks the field up by object name. The name must belong to a QLineEdit inside the current
    // dialog, because the pointer is used at once.
    QString typed(const char* field) const
    {
        return dialog->findChild<QLineEdit*>(QString::fromLatin1(field))->text();
    }
    // setText replaces the whole content and emits textChanged but not textEdited, so a dialog
    // listening only for the latter would not notice this typing.
    void type(const char* field, const QString& text)
    {
        dialog->findChild<QLineEdit*>(QString::fromLatin1(field))->setText(text);
    }
    QPushButton* button(const char* name) const
    {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Gives the creations the server received, in the order that first() and last() rely on.
    // Searches under /api/clients/search are not among them: a press settled by reading back still
    // counts as one post.
    QList<standin::HttpRequest> posts() const
    {
        return server.requestsTo(QStringLiteral("/api/clients"), "POST");
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot named with the suffix _data fills the table
// for the slot of the same name without it. The two names must stay in step, or the test runs
// without its rows.
class TestQuickClientDialog : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init(), so that every fixture builds its widgets with the theme
    // already in place.
    void initTestCase() { AppTheme::apply(*qApp); }
    // Qt Test calls this before each data row, not just each test function. The rows of
    // aLostAnswerLeavesOneClient rely on it: they all store the same last name and each expects to
    // find exactly one.
    void init() { m_f = std::make_unique<Fixture>(); }
    // Also runs when a check has failed and the test function returned early, so a half-finished
    // dialog does not live on into the next row.
    void cleanup() { m_f.reset(); }

    void buildsAPrivateCustomer_data();
    void buildsAPrivateCustomer();
    void createsAndClosesWithTheServersCustomer();
    void blankNamesAreRefusedBeforeSending();
    void busyWhileTheCreationRuns();
    void aRefusalKeepsTheDialogOpen();
    void cancellingCreatesNothing();
    void aLostAnswerLeavesOneClient_data();
    void aLostAnswerLeavesOneClient();
    void aClientRetypedAfterALostAnswerIsMadeOnce_data();
    void aClientRetypedAfterALostAnswerIsMadeOnce();
    void aCreationStillRunningIsWaitedFor();
    void aCreationOutlivesItsDialog_data();
    void aCreationOutlivesItsDialog();
    void anOlderTwinIsNotTheSave_data();
    void anOlderTwinIsNotTheSave();

private:
    std::unique_ptr<Fixture> m_f;
};

void TestQuickClientDialog::buildsAPrivateCustomer_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("email");
    // Optional, so that a row can tell an absent value from an empty string. The two give
    // different bodies: an absent phone leaves its key out.
    QTest::addColumn<std::optional<QString>>("sentPhone");
    QTest::addColumn<std::optional<QString>>("sentEmail");
    // Only the outer blanks go: " 22 333 444 " becomes "22 333 444", with its inner spaces kept.
    QTest::newRow("all four, trimmed") << " Zoé "
                                       << " Ben Ali"
                                       << " 22 333 444 "
                                       << " zoe@exemple.tn " << std::optional<QString>("22 333 444")
                                       << std::optional<QString>("zoe@exemple.tn");
    // Three spaces trim to nothing, and the phone becomes absent rather than "". The blank first
    // name beside it stays an empty string.
    QTest::newRow("blank phone and e-mail are absent")
        << ""
        << "Trabelsi"
        << "   "
        << "" << std::optional<QString>() << std::optional<QString>();
}

void TestQuickClientDialog::buildsAPrivateCustomer()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, phone);
    QFETCH(QString, email);
    QFETCH(std::optional<QString>, sentPhone);
    QFETCH(std::optional<QString>, sentEmail);
    // clientFrom is called on the class with plain strings, so this test checks the mapping from
    // the four fields without pressing a button or sending anything.
    const Client client = QuickClientDialog::clientFrom(first, last, phone, email);
    QCOMPARE(client.customerType, QStringLiteral("INDIVIDUAL"));
    QCOMPARE(client.walkIn, false);
    QCOMPARE(client.firstName, first.trimmed());
    QCOMPARE(client.lastName, last.trimmed());
    QCOMPARE(client.phone, sentPhone);
    QCOMPARE(client.email, sentEmail);
    QCOMPARE(client.invoiceRequired, false);
    QCOMPARE(client.receiptOnly, false);
    QCOMPARE(client.creditAllowed, false);
    QCOMPARE(client.creditLimit, 0.0);
    QCOMPARE(client.active, true);
    // No id before sending: the id comes with the server's answer, as
    // createsAndClosesWithTheServersCustomer checks on created().
    QCOMPARE(client.id, std::nullopt);
    QCOMPARE(client.companyName, std::nullopt);
    QCOMPARE(client.loyaltyCardNo, std::nullopt);
    QCOMPARE(client.billingAddress, std::nullopt);
}

void TestQuickClientDialog::createsAndClosesWithTheServersCustomer()
{
    QCOMPARE(m_f->dialog->windowTitle(), QStringLiteral("Nouveau client"));
    m_f->type("quick_client_last_name", QStringLiteral("  Trabelsi "));
    m_f->type("quick_client_phone", QStringLiteral(" "));
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    // The answer arrives through the event loop, so the macro keeps processing events until
    // created() is filled. The plain checks below can then read the final state straight away.
    QTRY_VERIFY(m_f->dialog->created().has_value());
    QCOMPARE(m_f->dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_f->dialog->isVisible());
    QVERIFY(m_f->dialog->created()->id);
    QCOMPARE(m_f->dialog->created()->lastName, QStringLiteral("Trabelsi"));

    QCOMPARE(m_f->posts().size(), 1);
    const QJsonObject body = m_f->posts().first().jsonObject();
    QCOMPARE(body.value("customerType").toString(), QStringLiteral("INDIVIDUAL"));
    QCOMPARE(body.value("firstName").toString(), QString());
    // toString() gives an empty string for a missing key too, so the comparison above can't tell
    // the two apart. This line proves that the blank first name is really sent.
    QVERIFY(body.contains("firstName"));
    QCOMPARE(body.value("lastName").toString(), QStringLiteral("Trabelsi"));
    // The phone field was given a single blank, which must not travel as "phone": "".
    QVERIFY(!body.contains("phone"));
    QVERIFY(!body.contains("email"));
    // Each default is the opposite of the expected value, so a missing key fails the check.
    // Without walkIn in the body, toBool(true) would give true and not the false expected here.
    QCOMPARE(body.value("walkIn").toBool(true), false);
    QCOMPARE(body.value("active").toBool(false), true);
    QCOMPARE(body.value("creditLimit").toDouble(-1), 0.0);
}

void TestQuickClientDialog::blankNamesAreRefusedBeforeSending()
{
    m_f->type("quick_client_first_name", QStringLiteral("   "));
    m_f->type("quick_client_last_name", QStringLiteral(" "));
    // A valid e-mail is filled in to show that it does not make up for the missing names: at least
    // one of the two must hold more than blanks.
    m_f->type("quick_client_email", QStringLiteral("zoe@exemple.tn"));
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    // Compared without waiting, since the refusal is expected within the click itself, before any
    // request is made.
    QCOMPARE(shownSnackbar(m_f->dialog), QStringLiteral("Indiquez au moins le nom ou le prénom du client."));
    QVERIFY(m_f->dialog->isVisible());
    QVERIFY(!m_f->dialog->isBusy());
    QCOMPARE(m_f->posts().size(), 0);
}

void TestQuickClientDialog::busyWhileTheCreationRuns()
{
    // Must be set before the press. The server then receives the creation but keeps its answer
    // back, which leaves the dialog in its busy state for as long as the checks need.
    m_f->server.holdAnswers("POST", QStringLiteral("/api/clients"));
    m_f->type("quick_client_first_name", QStringLiteral("Zoé"));
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    // One held answer means that the request has reached the server, so the checks below look at a
    // creation truly in progress.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(m_f->dialog->isBusy());
    QCOMPARE(m_f->button("quick_client_create")->text(), QStringLiteral("Création..."));
    QVERIFY(!m_f->button("quick_client_create")->isEnabled());
    QVERIFY(!m_f->button("quick_client_cancel")->isEnabled());
    // A second press on the disabled button must do nothing. The held count is read at once and
    // would miss a request still on its way, which is why the posts are counted again at the end.
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    QCOMPARE(m_f->server.heldCount(), 1);

    // The test writes this answer itself. The id 77 appears nowhere else, so finding it in
    // created() shows that the dialog hands over the customer from the answer and not the one it
    // built from its fields.
    m_f->server.releaseHeld(standin::Answer::json(201, QJsonObject { { "id", 77 }, { "firstName", "Zoé" } }));
    QTRY_VERIFY(m_f->dialog->created().has_value());
    QCOMPARE(m_f->dialog->created()->id, 77);
    QCOMPARE(m_f->posts().size(), 1);
}

void TestQuickClientDialog::aRefusalKeepsTheDialogOpen()
{
    // A definite answer from the server, unlike the lost ones further down: the dialog shows the
    // server's own wording and does not call the creation unconfirmed.
    m_f->server.answerWith("POST", QStringLiteral("/api/clients"),
        standin::Answer::problem(
            400, QStringLiteral("Bad Request"), QStringLiteral("Adresse e-mail déjà utilisée")));
    m_f->type("quick_client_first_name", QStringLiteral("Zoé"));
    m_f->type("quick_client_email", QStringLiteral("zoe@exemple.tn"));
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    // Waits for both the end of the busy state and the message, so the checks below don't depend
    // on which of the two comes first.
    QTRY_VERIFY(!m_f->dialog->isBusy() && !shownSnackbar(m_f->dialog).isEmpty());
    QVERIFY(shownSnackbar(m_f->dialog).contains(QStringLiteral("Adresse e-mail déjà utilisée")));
    QVERIFY(m_f->dialog->isVisible());
    QVERIFY(!m_f->dialog->created());
    // What was typed must survive the refusal, so that the user can correct the address and press
    // again.
    QCOMPARE(
        m_f->dialog->findChild<QLineEdit*>("quick_client_email")->text(), QStringLiteral("zoe@exemple.tn"));
    // The label must return from "Création..." to its idle text, or the dialog would still look
    // busy.
    QCOMPARE(m_f->button("quick_client_create")->text(), QStringLiteral("Créer et sélectionner"));
}

void TestQuickClientDialog::cancellingCreatesNothing()
{
    m_f->type("quick_client_first_name", QStringLiteral("Zoé"));
    QTest::mouseClick(m_f->button("quick_client_cancel"), Qt::LeftButton);
    QCOMPARE(m_f->dialog->result(), int(QDialog::Rejected));
    QVERIFY(!m_f->dialog->isVisible());
    QVERIFY(!m_f->dialog->created());
    // The first name typed above was enough for a creation, so the empty list comes from the
    // cancelling and not from the validation.
    QCOMPARE(m_f->posts().size(), 0);
}

void TestQuickClientDialog::aLostAnswerLeavesOneClient_data()
{
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    QTest::addColumn<QString>("firstMessage"); // none: the first press creates and selects
    // Whether the last creation sent carries the key of the first. In rows with a single press
    // both are the same request, so the value is true there.
    QTest::addColumn<bool>("sameKey");

    // Common ending of the messages for an outcome the dialog could not establish. It opens with
    // the full stop that closes the reason put before it, which is why the reasons are written
    // without one.
    const QString unconfirmed
        = QStringLiteral(". L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    const QString cut = QStringLiteral("La connexion au serveur a été coupée avant sa réponse") + unconfirmed;
    // Only the creation's answer is lost. The search that follows works and finds the customer, so
    // one press and one post are enough.
    QTest::newRow("reset, found by reading back")
        << QStringList { "POST /api/clients reset" } << QString() << true;
    QTest::newRow("a cut answer, found by reading back")
        << QStringList { "POST /api/clients malformed" } << QString() << true;
    // The search fails as well, so the dialog can't tell whether the customer exists. It must say
    // so and keep its key for the second press.
    QTest::newRow("reset and unread, then the retry")
        << QStringList { "POST /api/clients reset", "POST /api/clients/search status=502" } << cut << true;
    // The search is left working here, but nothing was written for it to find, so the creation
    // stays unconfirmed until the retry.
    QTest::newRow("a 503 before the write, then the retry")
        << QStringList { "POST /api/clients status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration") + unconfirmed << true;
    // The two faults on the creation path are used in turn: the first press meets the reset, the
    // second the 409. No third post is expected, so the dialog must get the customer in another
    // way than by sending it again.
    QTest::newRow("unread, then a 409 on the retry") << QStringList { "POST /api/clients reset",
        "POST /api/clients/search status=502", "POST /api/clients status=409" }
                                                     << cut << true;
    // A 422 settles the first attempt: nothing was created and the message has no "réessayez"
    // ending. The next press is a new attempt under a new key, hence false.
    QTest::newRow("refused, then created")
        << QStringList { "POST /api/clients status=422" }
        << QStringLiteral("Erreur 422 simulée par le serveur de démonstration.") << false;
}

// One press of "Créer et sélectionner" makes one customer, and the dialog gives the one the
// server holds, whatever the network loses.
void TestQuickClientDialog::aLostAnswerLeavesOneClient()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, sameKey);
    const QString name = QStringLiteral("Jaziri-Unique");
    // Counts in the server's own book, not in what the dialog reports. The unusual last name keeps
    // any other customer of the company out of the count.
    const auto stored = [this, &name] {
        const QList<QJsonObject> clients
            = m_f->server.book<standin::ClientBook>().clients(standin::demo::companyCode.toString());
        return std::count_if(clients.cbegin(), clients.cend(),
            [&name](const QJsonObject& c) { return c.value("lastName").toString() == name; });
    };
    m_f->type("quick_client_first_name", QStringLiteral("Karim"));
    m_f->type("quick_client_last_name", name);
    m_f->type("quick_client_phone", QStringLiteral("98 765 432"));
    // All the faults are put in place before the first press, including those meant for the retry.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));

    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(m_f->dialog), firstMessage);
        // The button is disabled while the dialog is busy, so a second click made too early would
        // be lost and the test would wait in vain.
        QTRY_VERIFY(!m_f->dialog->isBusy());
        QVERIFY(m_f->dialog->isVisible());
        QVERIFY(!m_f->dialog->created());
        QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    }
    QTRY_VERIFY(m_f->dialog->created().has_value());
    QCOMPARE(m_f->dialog->result(), int(QDialog::Accepted));
    QCOMPARE(stored(), 1);
    QCOMPARE(m_f->dialog->created()->lastName, name);
    QVERIFY(m_f->dialog->created()->id);
    const QList<standin::HttpRequest> sent = m_f->posts();
    // An empty message stands for a row settled in one press. The others need exactly one retry,
    // so a silent extra post by the dialog would fail here.
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : 2);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(sent.last().header("Idempotency-Key") == sent.first().header("Idempotency-Key"), sameKey);
}

void TestQuickClientDialog::aClientRetypedAfterALostAnswerIsMadeOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first press

    // The pair that leaves the dialog without any knowledge of the outcome: the creation's answer
    // is lost and so is the search meant to replace it.
    const QStringList unread { "POST /api/clients reset", "POST /api/clients/search status=502" };
    QTest::newRow("reset and unread") << unread;
    QTest::newRow("a 503 before the write") << QStringList { "POST /api/clients status=503" };
    QTest::newRow("unread, a 409 on the retry") << (unread + QStringList { "POST /api/clients status=409" });
    // The customer is made, then the update carrying the corrected phone loses its answer. The
    // dialog must still end with the new phone and not report the old one.
    QTest::newRow("unread, and the update's answer lost too")
        << (unread + QStringList { "PUT /api/clients/* reset" });
}

// The phone corrected after a creation left unconfirmed: the customer is made once, as first sent
// under the first press's key, and the phone follows as its update; the dialog gives the customer
// with the phone as last typed, where the retry used to give the first back over the correction.
void TestQuickClientDialog::aClientRetypedAfterALostAnswerIsMadeOnce()
{
    QFETCH(QStringList, faults);
    const QString name = QStringLiteral("Jaziri-Corrige");
    m_f->type("quick_client_first_name", QStringLiteral("Karim"));
    m_f->type("quick_client_last_name", name);
    m_f->type("quick_client_phone", QStringLiteral("98 765 432"));
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    // The reason at the head of the message differs between rows (a cut connection or a 503), so
    // only the word shared by the unconfirmed ones is looked for.
    QTRY_VERIFY(shownSnackbar(m_f->dialog).contains(QStringLiteral("réessayez")));
    QTRY_VERIFY(!m_f->dialog->isBusy());
    QVERIFY(!m_f->dialog->created());

    // One digit changes, from 432 to 433, so each check below can tell which version a request,
    // the book or the dialog holds.
    m_f->type("quick_client_phone", QStringLiteral("98 765 433"));
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    QTRY_VERIFY(m_f->dialog->created().has_value());
    QCOMPARE(m_f->dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_f->dialog->created()->phone, std::optional<QString>(QStringLiteral("98 765 433")));
    const QList<QJsonObject> clients
        = m_f->server.book<standin::ClientBook>().clients(standin::demo::companyCode.toString());
    QList<QJsonObject> mine;
    std::copy_if(clients.cbegin(), clients.cend(), std::back_inserter(mine),
        [&name](const QJsonObject& c) { return c.value("lastName").toString() == name; });
    QCOMPARE(mine.size(), 1);
    QCOMPARE(mine.first().value("phone").toString(), QStringLiteral("98 765 433"));
    const QList<standin::HttpRequest> sent = m_f->posts();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // The retry repeats the first body, old phone included, because its key already stands for
    // that body. The row thus sends 432, then 432 again, and 433 only in the PUT.
    QCOMPARE(sent.last().jsonObject().value("phone").toString(), QStringLiteral("98 765 432"));
    // The path needs the id the server gave, so it is taken from the stored customer found above.
    const QList<standin::HttpRequest> updates = m_f->server.requestsTo(
        QStringLiteral("/api/clients/%1").arg(mine.first().value("id").toInteger()), "PUT");
    // At least one update, with no exact count, as one row loses the answer to the first.
    QVERIFY(!updates.isEmpty());
    // The update is another operation than the creation and must not share its key.
    QVERIFY(updates.first().header("Idempotency-Key") != sent.first().header("Idempotency-Key"));
}

// The server still working on the first creation when the retry comes (409
// IDEMPOTENCY_KEY_IN_PROGRESS): the dialog says to wait and retry, never that it failed, and the
// retry once the first is done goes under the same key and is given its customer: one on the server.
void TestQuickClientDialog::aCreationStillRunningIsWaitedFor()
{
    const QString name = QStringLiteral("Jaziri-Patient");
    m_f->type("quick_client_first_name", QStringLiteral("Karim"));
    m_f->type("quick_client_last_name", name);
    // Keeps the first creation unfinished on the server until releaseWaits() is called below, well
    // after the dialog has stopped waiting for it.
    m_f->server.faults().add(*standin::Fault::parse("POST /api/clients wait=3600"));
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(m_f->dialog).contains(QStringLiteral("n'est pas confirmé")));
    QTRY_VERIFY(!m_f->dialog->isBusy());
    // The dialog is free again while its creation is still pending on the server. This is the
    // state in which the second press must be told to wait.
    QCOMPARE(m_f->server.waitingCount(), 1);

    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    QTRY_VERIFY(
        shownSnackbar(m_f->dialog).startsWith(QStringLiteral("Le serveur traite encore l'envoi précédent")));
    QTRY_VERIFY(!m_f->dialog->isBusy());
    QVERIFY(!m_f->dialog->created());
    QVERIFY(m_f->dialog->isVisible());

    // Exactly one wait is released: the second press was answered at once and did not queue
    // another creation behind the first.
    QCOMPARE(m_f->server.releaseWaits(), 1);
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    QTRY_VERIFY(m_f->dialog->created().has_value());
    int mine = 0;
    for (const QJsonObject& c :
        m_f->server.book<standin::ClientBook>().clients(standin::demo::companyCode.toString()))
        mine += c.value("lastName").toString() == name;
    QCOMPARE(mine, 1);
    const QList<standin::HttpRequest> sent = m_f->posts();
    // One post for each press: the first left waiting, the second told to wait, the third given
    // the customer.
    QCOMPARE(sent.size(), 3);
    for (const standin::HttpRequest& r : sent)
        QCOMPARE(r.header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestQuickClientDialog::aCreationOutlivesItsDialog_data()
{
    QTest::addColumn<QString>("phoneAgain"); // typed in the dialog opened again; empty: as shown
    QTest::addColumn<QString>("stored"); // the phone the one customer ends with
    QTest::newRow("created again as shown") << QString() << "98 765 432";
    // Here the second post still goes out under the first key, and the new phone has to reach the
    // stored customer apart from it.
    QTest::newRow("the phone corrected in the new dialog") << "98 765 433"
                                                           << "98 765 433";
}

// The answer lost and the read-back failing, the dialog cancelled and opened again: it shows the
// creation still unconfirmed, and "Créer et sélectionner" sends it under its first key, so the
// server holds one customer, where the new dialog used to make a second one under a new key.
void TestQuickClientDialog::aCreationOutlivesItsDialog()
{
    QFETCH(QString, phoneAgain);
    QFETCH(QString, stored);
    const QString name = QStringLiteral("Jaziri-Rouvert");
    m_f->type("quick_client_first_name", QStringLiteral("Karim"));
    m_f->type("quick_client_last_name", name);
    m_f->type("quick_client_phone", QStringLiteral("98 765 432"));
    m_f->server.faults().add(*standin::Fault::parse("POST /api/clients reset"));
    m_f->server.faults().add(*standin::Fault::parse("POST /api/clients/search status=502"));
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(m_f->dialog).contains(QStringLiteral("n'est pas confirmé")));
    QTRY_VERIFY(!m_f->dialog->isBusy());
    // Cancelling drops the dialog but not the unconfirmed creation, as the reopened dialog shows.
    // created() stays empty, because nothing has been confirmed to the caller.
    QTest::mouseClick(m_f->button("quick_client_cancel"), Qt::LeftButton);
    QVERIFY(!m_f->dialog->created());

    m_f->reopen();
    // Nothing has been typed in this dialog yet, so these values can only come from the creation
    // left pending by the one before.
    QCOMPARE(m_f->typed("quick_client_last_name"), name);
    QCOMPARE(m_f->typed("quick_client_phone"), QStringLiteral("98 765 432"));
    if (!phoneAgain.isEmpty())
        m_f->type("quick_client_phone", phoneAgain);
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    QTRY_VERIFY(m_f->dialog->created().has_value());
    QList<QJsonObject> mine;
    for (const QJsonObject& c :
        m_f->server.book<standin::ClientBook>().clients(standin::demo::companyCode.toString()))
        if (c.value("lastName").toString() == name)
            mine.append(c);
    QCOMPARE(mine.size(), 1);
    QCOMPARE(mine.first().value("phone").toString(), stored);
    QCOMPARE(m_f->dialog->created()->id, mine.first().value("id").toInteger());
    const QList<standin::HttpRequest> sent = m_f->posts();
    // One post per dialog. In the row with the corrected phone, a third would mean that the
    // correction was sent as another creation.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());

    // Settled: the next dialog is a new customer's, empty.
    m_f->reopen();
    QCOMPARE(m_f->typed("quick_client_last_name"), QString());
}

void TestQuickClientDialog::anOlderTwinIsNotTheSave_data()
{
    QTest::addColumn<QString>("member"); // where the twin differs from what the dialog writes
    // A QJsonValue lets the same column hold the card's text and the flags' booleans.
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("a loyalty card") << "loyaltyCardNo" << QJsonValue("CF-0042");
    QTest::newRow("an invoice always") << "invoiceRequired" << QJsonValue(true);
    QTest::newRow("a receipt only") << "receiptOnly" << QJsonValue(true);
    QTest::newRow("inactive") << "active" << QJsonValue(false);
}

// A customer stored before with the same names and phone but another member is not the one the
// dialog made: its creation lost before the server saw it is not claimed done with the twin.
void TestQuickClientDialog::anOlderTwinIsNotTheSave()
{
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    const QString tenant = standin::demo::companyCode.toString();
    // Starts as the very customer the dialog will send, with the same flags and limit as in
    // buildsAPrivateCustomer, so that the row's member is the only difference.
    QJsonObject twin { { "customerType", "INDIVIDUAL" }, { "walkIn", false }, { "firstName", "Karim" },
        { "lastName", "Jaziri-Jumeau" }, { "phone", "98 765 430" }, { "invoiceRequired", false },
        { "receiptOnly", false }, { "creditAllowed", false }, { "creditLimit", 0 }, { "active", true } };
    // Replaces the value when the key is already there, as for "active", and adds it otherwise, as
    // for "loyaltyCardNo".
    twin.insert(member, value);
    // Stored straight into the book before any press. The id is kept to tell the twin from the
    // customer made later.
    const qint64 twinId
        = m_f->server.book<standin::ClientBook>().create(tenant, twin).value("id").toInteger();
    m_f->type("quick_client_first_name", QStringLiteral("Karim"));
    m_f->type("quick_client_last_name", QStringLiteral("Jaziri-Jumeau"));
    m_f->type("quick_client_phone", QStringLiteral("98 765 430"));
    m_f->server.faults().add(*standin::Fault::parse("POST /api/clients drop"));
    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    // The search has no fault here, so reading back can see the twin. The dialog must still call
    // its creation unconfirmed, because the twin differs in one member.
    QTRY_VERIFY(shownSnackbar(m_f->dialog).contains(QStringLiteral("n'est pas confirmé")));
    QTRY_VERIFY(!m_f->dialog->isBusy());
    QVERIFY(!m_f->dialog->created());

    QTest::mouseClick(m_f->button("quick_client_create"), Qt::LeftButton);
    QTRY_VERIFY(m_f->dialog->created().has_value());
    QVERIFY(m_f->dialog->created()->id != twinId);
    int namesakes = 0;
    for (const QJsonObject& c : m_f->server.book<standin::ClientBook>().clients(tenant))
        namesakes += c.value("lastName").toString() == u"Jaziri-Jumeau";
    // The twin and the new customer. One would mean that the twin was taken for the creation,
    // three that the retry made it twice.
    QCOMPARE(namesakes, 2);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// Creates the QApplication before the test object, so qApp and the widgets are usable in the
// slots. The .moc include below is needed because the Q_OBJECT class is declared in a .cpp and not
// in a header.
QTEST_MAIN(TestQuickClientDialog)
#include "test_quick_client_dialog.moc"
