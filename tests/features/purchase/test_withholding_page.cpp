// The withholding tax types page on the stand-in: its cards, the form's rate in percent and its
// refusals, what create, edit and delete send, a write that holds the other actions, the
// read-only view; and its screenshots.
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/withholding/presentation/withholding_tax_type_form_dialog.h"
#include "features/purchase/withholding/presentation/withholding_tax_type_page.h"
#include "standin/books/supplier_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/floating_probe.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTypes = QStringLiteral("/api/purchase/withholding-tax-types");

// Types as a user would, through key events, because QLineEdit::setText() does not emit textEdited
// and ignores the validator. The old content is selected and deleted first, so an empty text
// leaves the field empty.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        // The character travels as the event's text, which QLineEdit inserts whatever the key
        // code. This lets Arabic digits through, where QTest::keyClicks would narrow them to
        // Latin-1. sendEvent() delivers at once and takes no ownership, so the event may live on
        // the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

// Shows the page in a navigator window and gives the tests short ways to its cards, form and
// confirmation. The window owns the page and `page` is just a pointer to it. The fixture passed in
// must outlive this object, since the page works on its container.
struct OpenPage {
    WithholdingTaxTypePage* page;
    NavigatorWindow window;

    // Members are initialised in the order they are declared, so `page` must stay declared before
    // `window`: the window takes ownership of a pointer that has to be set by then.
    explicit OpenPage(AppFixture& f)
        : page(new WithholdingTaxTypePage(*f.container))
        , window(std::unique_ptr<QWidget>(page), 1366)
    {
        window.navigator.resize(1366, 768);
    }
    // Null while no card has this id. text() and action() use the result unchecked, so a test
    // waits for the cards before calling them.
    QWidget* card(qint64 id) const
    {
        return page->findChild<QWidget*>(QStringLiteral("withholding_card_%1").arg(id));
    }
    QString text(qint64 id, const char* name) const
    {
        return card(id)->findChild<QLabel*>(QLatin1StringView(name))->text();
    }
    // Null when the card has no such button, which is how the tests tell a missing action from a
    // disabled one.
    QToolButton* action(qint64 id, const char* name) const
    {
        return card(id)->findChild<QToolButton*>(QLatin1StringView(name));
    }
    // Null when no form is open. It is asked for anew each time instead of being kept in a
    // variable, because the dialog goes away after a successful save.
    WithholdingTaxTypeFormDialog* dialog() const { return page->openDialog(); }
    void fill(const QString& code, const QString& label, const QString& rate) const
    {
        typeInto(dialog()->codeField()->lineEdit(), code);
        typeInto(dialog()->labelField()->lineEdit(), label);
        typeInto(dialog()->rateField()->lineEdit(), rate);
    }
    void submit() const { QTest::mouseClick(dialog()->submitButton(), Qt::LeftButton); }
    // Searched from the page's window, not from the page, so it is found wherever in that window
    // it is parented. A dismissed dialog may still be found while hidden, which is why callers
    // also check isVisible().
    QDialog* confirmation() const
    {
        return page->window()->findChild<QDialog*>("withholding_delete_confirm");
    }
};

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every row has
// its own fixture, server data and request log. A test opens its page as a local, which is
// destroyed before cleanup() drops the fixture. A test that arms a fault closing the connection
// without an answer must add it to m_resets, or cleanup() waits in vain and fails.
class TestWithholdingPage : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole class. The texts compared in the tests are French, so a test that
    // changes the locale has to put it back.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->storeDemoAdminToken();
    }
    void cleanup()
    {
        // Every request answered, but those a fault closed without an answer.
        const bool settled = QTest::qWaitFor([&] {
            // Status 0 marks a request with no answer yet. One whose connection was closed by a
            // fault keeps it for good, so up to m_resets of these are accepted.
            return std::ranges::count_if(m_f->server.requests(), [](const auto& r) { return r.status == 0; })
                <= m_resets;
        });
        m_resets = 0;
        // Lets events already queued run while the fixture they may refer to still exists.
        QCoreApplication::processEvents();
        m_f.reset();
        // Checked last because QVERIFY returns from the function on failure, which would skip
        // dropping the fixture.
        QVERIFY(settled);
    }

    void cardsShowRateAndStatusAndReloadAtEachOpening();
    void theFormReadsTheRateInPercent_data();
    void theFormReadsTheRateInPercent();
    void aRefusedCreateKeepsTheDialogAndWhatWasTyped();
    void editingPutsTheEditedIdAndKeepsAnUntouchedRate();
    void deletingAsksFirst();
    void aLostAnswerWritesOnce_data();
    void aLostAnswerWritesOnce();
    void aChangeRefusedAsDoneReadsTheListAgain_data();
    void aChangeRefusedAsDoneReadsTheListAgain();
    void aChangeEditedAfterALostAnswerGoesUnderANewKey();
    void aTypeEditedAfterALostAnswerIsWrittenOnce_data();
    void aTypeEditedAfterALostAnswerIsWrittenOnce();
    void aWriteUnderWayHoldsTheOtherActions();
    void withoutTheRightThereIsNoAddEditOrDelete();
    void anUnreadableAnswerShowsInPlaceOfTheList();
    void theAddButtonLeavesTheLastCardClear_data();
    void theAddButtonLeavesTheLastCardClear();
    void savesScreenshots();

private:
    standin::SupplierBook& book() { return m_f->server.book<standin::SupplierBook>(); }
    std::unique_ptr<AppFixture> m_f;
    // Number of requests in the current row that faults close without an answer; cleanup() sets it
    // back to 0.
    qsizetype m_resets = 0;
};

void TestWithholdingPage::cardsShowRateAndStatusAndReloadAtEachOpening()
{
    {
        // The inner block destroys this first page before the next one opens, so the second GET
        // belongs to the second opening.
        OpenPage open(*m_f);
        QTRY_COMPARE(open.page->cards().size(), 5);
        // The right to edit depends on the signed-in user, which is loaded apart from the list.
        // The cards being there does not mean that it is known.
        QTRY_VERIFY(open.page->canEdit());
        QCOMPARE(open.text(4, "withholding_title"), QStringLiteral("Retenue 1.5%"));
        // The subtitle joins the code and the rate, with 0.015 shown as 1.50%; the badge repeats
        // the rate alone.
        QCOMPARE(open.text(4, "withholding_subtitle"), QStringLiteral("RS_1_5 • Taux: 1.50%"));
        QCOMPARE(open.text(4, "withholding_badge"), QStringLiteral("1.50%"));
        QCOMPARE(open.text(4, "withholding_status"), QStringLiteral("Actif"));
        QCOMPARE(open.text(5, "withholding_status"), QStringLiteral("Inactif"));
        QTRY_VERIFY(open.action(4, "withholding_edit")); // once the user is known
        QVERIFY(open.page->addButton()->isVisible());
    }
    OpenPage again(*m_f);
    QTRY_COMPARE(m_f->server.requestsTo(kTypes, "GET").size(), 2);
    QTRY_COMPARE(again.page->cards().size(), 5);
}

// `sent` is the fraction expected in the request body, or -1.0 when the form must refuse the
// input. The form divides the typed percentage by 100, so "1,5" goes out as 0.015.
void TestWithholdingPage::theFormReadsTheRateInPercent_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<double>("sent");
    QTest::addColumn<QString>("codeError");
    QTest::addColumn<QString>("rateError");
    QTest::newRow("decimal comma") << "RS_2"
                                   << "1,5" << 0.015 << QString() << QString();
    // Both ends of the range are accepted: 100 is sent as 1.0, and 0 in the next row as 0.0.
    QTest::newRow("a hundred") << "RS_100"
                               << "100" << 1.0 << QString() << QString();
    QTest::newRow("zero") << "RS_0"
                          << "0" << 0.0 << QString() << QString();
    // Arabic-Indic digits with the Arabic decimal separator, which read as 2.5 and are sent as
    // 0.025.
    QTest::newRow("Arabic digits") << "RS_AR"
                                   << "٢٫٥" << 0.025 << QString() << QString();
    // A number outside 0 to 100 and a text that is no number have different messages; the rows for
    // an empty rate and a lone comma cover the second.
    QTest::newRow("above a hundred") << "RS_X"
                                     << "100.5" << -1.0 << QString() << "Le taux doit être entre 0 et 100";
    QTest::newRow("negative") << "RS_X"
                              << "-1" << -1.0 << QString() << "Le taux doit être entre 0 et 100";
    QTest::newRow("empty") << "RS_X"
                           << "" << -1.0 << QString() << "Taux invalide";
    QTest::newRow("a lone comma") << "RS_X"
                                  << "," << -1.0 << QString() << "Taux invalide";
    // A code made of spaces counts as missing. The rate is valid here, so its field must show no
    // error.
    QTest::newRow("no code") << "  "
                             << "2" << -1.0 << "Code obligatoire" << QString();
}

void TestWithholdingPage::theFormReadsTheRateInPercent()
{
    QFETCH(QString, code);
    QFETCH(QString, rate);
    QFETCH(double, sent);
    QFETCH(QString, codeError);
    QFETCH(QString, rateError);
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->cards().size(), 5);
    QTRY_VERIFY(open.page->canEdit());
    QTest::mouseClick(open.page->addButton(), Qt::LeftButton);
    QTRY_VERIFY(open.dialog() && open.dialog()->isVisible());
    QCOMPARE(open.dialog()->windowTitle(), QStringLiteral("Ajouter une retenue"));
    QCOMPARE(open.dialog()->submitButton()->text(), QStringLiteral("Créer"));
    // A new type starts as active, which the body check below relies on, since the test does not
    // touch the switch.
    QVERIFY(open.dialog()->activeSwitch()->isChecked());
    open.fill(code, QStringLiteral("Retenue test"), rate);
    open.submit();
    // The form refuses the input by itself: it stays open with its errors and the rate exactly as
    // typed.
    if (sent < 0) {
        QCOMPARE(open.dialog()->codeField()->errorText(), codeError);
        QCOMPARE(open.dialog()->rateField()->errorText(), rateError);
        QVERIFY(open.dialog()->isVisible());
        QCOMPARE(open.dialog()->rateField()->text(), rate);
        // Gives a request that was wrongly started the chance to go out before the log is checked.
        QCoreApplication::processEvents();
        QVERIFY(m_f->server.requestsTo(kTypes, "POST").isEmpty());
        return;
    }
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Retenue créée avec succès."));
    QTRY_VERIFY(!open.dialog());
    const QJsonObject body = m_f->server.requestsTo(kTypes, "POST").last().jsonObject();
    // The server assigns the id, so a new type is sent with 0.
    QCOMPARE(body.value("id"), QJsonValue(0));
    QCOMPARE(body.value("code"), QJsonValue(code));
    QCOMPARE(body.value("label"), QJsonValue("Retenue test"));
    QCOMPARE(body.value("rate").toDouble(), sent);
    QCOMPARE(body.value("active"), QJsonValue(true));
    // The five seeded types plus the new one, once the list has been read again.
    QTRY_COMPARE(open.page->cards().size(), 6);
}

void TestWithholdingPage::aRefusedCreateKeepsTheDialogAndWhatWasTyped()
{
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->cards().size(), 5);
    QTRY_VERIFY(open.page->canEdit());
    open.page->openForm();
    QTRY_VERIFY(open.dialog());
    // This code belongs to seeded type 4. The form accepts the input, so the refusal has to come
    // from the server.
    open.fill(QStringLiteral("RS_1_5"), QStringLiteral("Doublon"), QStringLiteral("1,5"));
    open.submit();
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Erreur : Le code RS_1_5 est déjà utilisé."));
    QVERIFY(open.dialog() && open.dialog()->isVisible());
    QCOMPARE(open.dialog()->labelField()->text(), QStringLiteral("Doublon"));
    // The form and the page must be usable again after a refusal, so the user can correct the code
    // and retry.
    QVERIFY(open.dialog()->submitButton()->isEnabled());
    QVERIFY(open.page->addButton()->isEnabled());
    QCOMPARE(m_f->server.requestsTo(kTypes, "GET").size(), 1); // nothing reloaded
}

void TestWithholdingPage::editingPutsTheEditedIdAndKeepsAnUntouchedRate()
{
    book().updateWithholdingTaxType(2,
        QJsonObject { { "code", "RS-MAR" }, { "label", "Marchés" }, { "rate", 0.07 }, { "active", true } });
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->cards().size(), 5);
    QTRY_VERIFY(open.page->canEdit());
    QTest::mouseClick(open.action(2, "withholding_edit"), Qt::LeftButton);
    QTRY_VERIFY(open.dialog());
    QCOMPARE(open.dialog()->windowTitle(), QStringLiteral("Modifier la retenue"));
    QCOMPARE(open.dialog()->submitButton()->text(), QStringLiteral("Modifier"));
    // The field shows the product unrounded. The test then changes just the label, and the rate
    // must still go out as 0.07.
    QCOMPARE(open.dialog()->rateField()->text(), QStringLiteral("7.000000000000001"));
    typeInto(open.dialog()->labelField()->lineEdit(), QStringLiteral("Marchés publics"));
    open.submit();
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Retenue modifiée avec succès."));
    const QList<standin::HttpRequest> puts = m_f->server.requestsTo(kTypes + QStringLiteral("/2"), "PUT");
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts.first().jsonObject().value("id"), QJsonValue(2));
    QCOMPARE(puts.first().jsonObject().value("rate").toDouble(), 0.07);
    QTRY_COMPARE(open.text(2, "withholding_title"), QStringLiteral("Marchés publics"));

    // An edited rate of 0.015 shows as 1.5; retyped, it is read again.
    QTest::mouseClick(open.action(1, "withholding_edit"), Qt::LeftButton);
    QTRY_VERIFY(open.dialog());
    QCOMPARE(open.dialog()->rateField()->text(), QStringLiteral("1.5"));
    // Typing in the field makes the form read it afresh: "2" is divided by 100 and sent as 0.02.
    typeInto(open.dialog()->rateField()->lineEdit(), QStringLiteral("2"));
    open.submit();
    QTRY_COMPARE(m_f->server.requestsTo(kTypes + QStringLiteral("/1"), "PUT").size(), 1);
    QCOMPARE(m_f->server.requestsTo(kTypes + QStringLiteral("/1"), "PUT")
                 .first()
                 .jsonObject()
                 .value("rate")
                 .toDouble(),
        0.02);
}

void TestWithholdingPage::deletingAsksFirst()
{
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->cards().size(), 5);
    QTRY_VERIFY(open.page->canEdit());
    QTest::mouseClick(open.action(3, "withholding_delete"), Qt::LeftButton);
    QTRY_VERIFY(open.confirmation());
    QVERIFY(open.confirmation()->findChild<QLabel*>() != nullptr);
    // The question is looked for among all the labels of the dialog, so the test does not depend
    // on which of them holds it.
    QStringList texts;
    for (const QLabel* label : open.confirmation()->findChildren<QLabel*>())
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("Voulez-vous vraiment supprimer \"Loyers\" ?")));
    open.confirmation()->reject(); // dismissed
    // Either the dialog is gone or it is merely hidden; both count as dismissed.
    QTRY_VERIFY(!open.confirmation() || !open.confirmation()->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(m_f->server.requestsTo(kTypes + QStringLiteral("/3"), "DELETE").isEmpty());
    // An empty string means that no snackbar is shown: dismissing the question is silent.
    QCOMPARE(shownSnackbar(open.page), QString());

    QTest::mouseClick(open.action(3, "withholding_delete"), Qt::LeftButton);
    QTRY_VERIFY(open.confirmation() && open.confirmation()->isVisible());
    QTest::mouseClick(
        open.confirmation()->findChild<QPushButton*>("withholding_delete_confirm_confirm"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Retenue supprimée."));
    QCOMPARE(m_f->server.requestsTo(kTypes + QStringLiteral("/3"), "DELETE").size(), 1);
    QTRY_COMPARE(open.page->cards().size(), 4);
    QVERIFY(!book().withholdingTaxType(3));
}

// A type's creation, change or removal whose answer is lost: the server's types read back say it
// is done, and a creation pressed again goes under the same key: one type.
void TestWithholdingPage::aLostAnswerWritesOnce_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("said");
    const QString create = QStringLiteral("POST /api/purchase/withholding-tax-types reset");
    // One press is enough: the page reads the list, finds the new type in it and reports success.
    QTest::newRow("creation lost: read back")
        << "create" << QStringList { create } << 1 << "Retenue créée avec succès.";
    QTest::newRow("creation and read-back lost: the retry, same key")
        << "create"
        << QStringList { create, QStringLiteral("GET /api/purchase/withholding-tax-types status=503") } << 2
        << "Retenue créée avec succès.";
    QTest::newRow("change lost: read back")
        << "update" << QStringList { QStringLiteral("PUT /api/purchase/withholding-tax-types/2 reset") } << 1
        << "Retenue modifiée avec succès.";
    QTest::newRow("change and read-back lost: the retry, same key")
        << "update"
        << QStringList { QStringLiteral("PUT /api/purchase/withholding-tax-types/2 reset"),
               QStringLiteral("GET /api/purchase/withholding-tax-types status=503") }
        << 2 << "Retenue modifiée avec succès.";
    // Here the server did answer, but without changing anything. The retry under the same key is
    // then the request that makes the change.
    QTest::newRow("a 503 before the change: the retry, same key")
        << "update" << QStringList { QStringLiteral("PUT /api/purchase/withholding-tax-types/2 status=503") }
        << 2 << "Retenue modifiée avec succès.";
    // Switched off, the type stays in the list the page reads back, marked inactive; a change
    // the server never got is not taken for saved because the rest of the type is unchanged.
    QTest::newRow("switched off, the change lost: read back")
        << "switch off" << QStringList { QStringLiteral("PUT /api/purchase/withholding-tax-types/2 reset") }
        << 1 << "Retenue modifiée avec succès.";
    // The list read back still shows the type as active, so the page has to ask for a second
    // press.
    QTest::newRow("switched off, the change never sent: the retry, same key")
        << "switch off" << QStringList { QStringLiteral("PUT /api/purchase/withholding-tax-types/2 drop") }
        << 2 << "Retenue modifiée avec succès.";
    QTest::newRow("removal lost: read back")
        << "delete" << QStringList { QStringLiteral("DELETE /api/purchase/withholding-tax-types/3 reset") }
        << 1 << "Retenue supprimée.";
    QTest::newRow("removal and read-back lost: the retry, same key")
        << "delete"
        << QStringList { QStringLiteral("DELETE /api/purchase/withholding-tax-types/3 reset"),
               QStringLiteral("GET /api/purchase/withholding-tax-types status=503") }
        << 2 << "Retenue supprimée.";
    // The type is still there after the 503, so the second confirmation is the one that removes
    // it.
    QTest::newRow("a 503 before the removal: the retry, same key")
        << "delete"
        << QStringList { QStringLiteral("DELETE /api/purchase/withholding-tax-types/3 status=503") } << 2
        << "Retenue supprimée.";
}

void TestWithholdingPage::aLostAnswerWritesOnce()
{
    QFETCH(QString, write);
    QFETCH(QStringList, faults);
    QFETCH(int, presses);
    QFETCH(QString, said);
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->cards().size(), 5);
    QTRY_VERIFY(open.page->canEdit());
    // Armed after the list has loaded; otherwise the 503 on GET would hit the opening read instead
    // of the read-back.
    for (const QString& fault : faults) {
        m_f->server.faults().add(*standin::Fault::parse(fault));
        // Resets and drops leave a request without an answer, so cleanup() must know of them. A
        // 503 is an answer and does not count.
        m_resets += fault.endsWith(QStringLiteral(" reset")) || fault.endsWith(QStringLiteral(" drop"));
    }
    if (write == u"create") {
        open.page->openForm();
        QTRY_VERIFY(open.dialog());
        open.fill(QStringLiteral("RS_3"), QStringLiteral("Retenue 3%"), QStringLiteral("3"));
    } else if (write == u"update") {
        QTest::mouseClick(open.action(2, "withholding_edit"), Qt::LeftButton);
        QTRY_VERIFY(open.dialog());
        typeInto(open.dialog()->labelField()->lineEdit(), QStringLiteral("Marchés publics"));
    } else if (write == u"switch off") {
        QTest::mouseClick(open.action(2, "withholding_edit"), Qt::LeftButton);
        QTRY_VERIFY(open.dialog());
        QVERIFY(open.dialog()->activeSwitch()->isChecked());
        // The switch is the one thing changed, so the read-back has to compare the active flag to
        // tell whether the change was saved.
        open.dialog()->activeSwitch()->click();
    }
    // Each press but the last must end in the message asking to retry. A removal goes through its
    // confirmation again each time, whereas the form stays open with what was typed and is just
    // submitted again.
    for (int press = 1; press <= presses; ++press) {
        if (write == u"delete") {
            QTest::mouseClick(open.action(3, "withholding_delete"), Qt::LeftButton);
            QTRY_VERIFY(open.confirmation() && open.confirmation()->isVisible());
            QTest::mouseClick(
                open.confirmation()->findChild<QPushButton*>("withholding_delete_confirm_confirm"),
                Qt::LeftButton);
        } else {
            open.submit();
        }
        if (press < presses) {
            QTRY_VERIFY(shownSnackbar(open.page).contains(QStringLiteral("n'est pas confirmée : réessayez")));
            if (write == u"delete") {
                // The button is disabled while the removal is under way, so the next round must
                // wait until it can be clicked.
                QTRY_VERIFY(open.action(3, "withholding_delete")
                    && open.action(3, "withholding_delete")->isEnabled());
            } else {
                QVERIFY(open.dialog() && open.dialog()->isVisible());
                QTRY_VERIFY(open.dialog()->submitButton()->isEnabled());
            }
        }
    }
    QTRY_COMPARE(shownSnackbar(open.page), said);
    QTRY_VERIFY(!open.dialog() || !open.dialog()->isVisible());
    if (write == u"create") {
        int made = 0;
        for (const QJsonObject& type : book().withholdingTaxTypes())
            made += type.value("code").toString() == u"RS_3";
        QCOMPARE(made, 1);
        const QList<standin::HttpRequest> posts = m_f->server.requestsTo(kTypes, "POST");
        // As many requests as presses: the page does not resend by itself.
        QCOMPARE(posts.size(), presses);
        QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
        QTRY_COMPARE(open.page->cards().size(), 6);
    } else if (write == u"update") {
        const QList<standin::HttpRequest> puts = m_f->server.requestsTo(kTypes + "/2", "PUT");
        QCOMPARE(puts.size(), presses);
        // Two missing keys would compare as equal too, so the first one is checked for being
        // there.
        QVERIFY(!puts.first().header("Idempotency-Key").isEmpty());
        QCOMPARE(puts.last().header("Idempotency-Key"), puts.first().header("Idempotency-Key"));
        QCOMPARE(book().withholdingTaxType(2)->value("label").toString(), QStringLiteral("Marchés publics"));
        QTRY_COMPARE(open.text(2, "withholding_title"), QStringLiteral("Marchés publics"));
    } else if (write == u"switch off") {
        const QList<standin::HttpRequest> puts = m_f->server.requestsTo(kTypes + "/2", "PUT");
        QCOMPARE(puts.size(), presses);
        QCOMPARE(puts.last().header("Idempotency-Key"), puts.first().header("Idempotency-Key"));
        QCOMPARE(book().withholdingTaxType(2)->value("active").toBool(), false);
        QTRY_COMPARE(open.text(2, "withholding_status"), QStringLiteral("Inactif"));
        // Switching a type off does not remove its card.
        QCOMPARE(open.page->cards().size(), 5);
    } else {
        const QList<standin::HttpRequest> deletes = m_f->server.requestsTo(kTypes + "/3", "DELETE");
        QCOMPARE(deletes.size(), presses);
        QVERIFY(!deletes.first().header("Idempotency-Key").isEmpty());
        QCOMPARE(deletes.last().header("Idempotency-Key"), deletes.first().header("Idempotency-Key"));
        QVERIFY(!book().withholdingTaxType(3));
        // One card fewer than the five seeded, once the list has been read again.
        QTRY_COMPARE(open.page->cards().size(), 4);
    }
}

void TestWithholdingPage::aChangeRefusedAsDoneReadsTheListAgain_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("change") << "update";
    QTest::newRow("removal") << "delete";
}

// A 409 changed nothing: the server's words, never "réessayez", and the list as the server holds it.
void TestWithholdingPage::aChangeRefusedAsDoneReadsTheListAgain()
{
    QFETCH(QString, write);
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->cards().size(), 5);
    QTRY_VERIFY(open.page->canEdit());
    // Counted before the write, so that a higher number below proves a read caused by the refusal
    // and not by the opening.
    const qsizetype reads = m_f->server.requestsTo(kTypes, "GET").size();
    if (write == u"update") {
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT %1/2 status=409").arg(kTypes)));
        QTest::mouseClick(open.action(2, "withholding_edit"), Qt::LeftButton);
        QTRY_VERIFY(open.dialog());
        typeInto(open.dialog()->labelField()->lineEdit(), QStringLiteral("Marchés publics"));
        open.submit();
    } else {
        m_f->server.faults().add(
            *standin::Fault::parse(QStringLiteral("DELETE %1/3 status=409").arg(kTypes)));
        QTest::mouseClick(open.action(3, "withholding_delete"), Qt::LeftButton);
        QTRY_VERIFY(open.confirmation() && open.confirmation()->isVisible());
        QTest::mouseClick(open.confirmation()->findChild<QPushButton*>("withholding_delete_confirm_confirm"),
            Qt::LeftButton);
    }
    QTRY_VERIFY(shownSnackbar(open.page).contains(standin::Fault::statusDetail(409)));
    QVERIFY2(!shownSnackbar(open.page).contains(QStringLiteral("réessayez")),
        qPrintable(shownSnackbar(open.page)));
    QTRY_VERIFY(m_f->server.requestsTo(kTypes, "GET").size() > reads);
    // Still five cards: the type whose removal was refused is listed as before.
    QTRY_COMPARE(open.page->cards().size(), 5);
    if (write == u"update") {
        // The form keeps the typed label although the list behind it was read again, so the user's
        // input is not lost.
        QVERIFY(open.dialog() && open.dialog()->isVisible());
        QCOMPARE(open.dialog()->labelField()->lineEdit()->text(), QStringLiteral("Marchés publics"));
        QVERIFY(book().withholdingTaxType(2)->value("label").toString() != QStringLiteral("Marchés publics"));
    } else {
        QVERIFY(book().withholdingTaxType(3));
    }
}

// Only the switch changed after a lost change: the first change is settled under its key as it was
// sent, then the switch goes as the type's change under a key of its own, else the server would
// give back the first change and the switch be lost.
void TestWithholdingPage::aChangeEditedAfterALostAnswerGoesUnderANewKey()
{
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->cards().size(), 5);
    QTRY_VERIFY(open.page->canEdit());
    // The change is applied and its answer lost, then the read-back fails as well, so the page
    // cannot know that the label was saved.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT %1/2 reset").arg(kTypes)));
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET %1 status=503").arg(kTypes)));
    // These faults are added without the counting done in other tests, so the one reset is entered
    // by hand.
    ++m_resets;
    QTest::mouseClick(open.action(2, "withholding_edit"), Qt::LeftButton);
    QTRY_VERIFY(open.dialog());
    typeInto(open.dialog()->labelField()->lineEdit(), QStringLiteral("Marchés publics"));
    open.submit();
    QTRY_VERIFY(shownSnackbar(open.page).contains(QStringLiteral("n'est pas confirmée : réessayez")));
    QTRY_VERIFY(open.dialog()->submitButton()->isEnabled());
    // Type 2 starts as active, so the click below switches it off.
    QVERIFY(open.dialog()->activeSwitch()->isChecked());
    open.dialog()->activeSwitch()->click();
    QTRY_VERIFY(!open.dialog()->activeSwitch()->isChecked());
    open.submit();
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Retenue modifiée avec succès."));
    const QList<standin::HttpRequest> puts = m_f->server.requestsTo(kTypes + "/2", "PUT");
    // The lost change, the same change repeated with its key and body, and then the switch under a
    // new key. The two presses thus make three requests.
    QCOMPARE(puts.size(), 3);
    QCOMPARE(puts.at(1).header("Idempotency-Key"), puts.first().header("Idempotency-Key"));
    QCOMPARE(puts.at(1).body, puts.first().body);
    QVERIFY(puts.last().header("Idempotency-Key") != puts.first().header("Idempotency-Key"));
    QCOMPARE(book().withholdingTaxType(2)->value("active").toBool(), false);
    // The label from the first change has to survive the second one, which carries the whole type.
    QCOMPARE(book().withholdingTaxType(2)->value("label").toString(), QStringLiteral("Marchés publics"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// A type written while its answer is lost and the read-back fails, then edited before the next
// press: the first type is settled under its key (replayed, or made now), never sent changed
// under it, and what was typed since goes as that type's change. One type, as typed, listed.
void TestWithholdingPage::aTypeEditedAfterALostAnswerIsWrittenOnce_data()
{
    // `faults` hit the first submission and `settleFaults` the one after the edit. `change` says
    // what is done in between: the label or the code is retyped, or the form is closed and
    // reopened. `waits` is true when the second submission must end unconfirmed too, so that a
    // third is needed. `code` and `label` are the values that must be stored in the end.
    QTest::addColumn<QString>("write");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QStringList>("settleFaults");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    // The write is applied, but neither its answer nor the list read afterwards reaches the page.
    const QStringList lostCreation { QStringLiteral("POST %1 reset").arg(kTypes),
        QStringLiteral("GET %1 status=503").arg(kTypes) };
    const QStringList lostChange { QStringLiteral("PUT %1/2 reset").arg(kTypes),
        QStringLiteral("GET %1 status=503").arg(kTypes) };
    QTest::newRow("creation lost, unread; the label changed")
        << "create" << lostCreation << QStringList() << "label" << false << "RS_TEST"
        << "Retenue test bis";
    QTest::newRow("creation lost, unread; the code changed")
        << "create" << lostCreation << QStringList() << "code" << false << "RS_TEST2"
        << "Retenue test";
    // The same two faults strike twice. The first write is still unsettled after the second press,
    // so the new label may not be sent yet and must stay in the form.
    QTest::newRow("creation lost, and again on the retry: the change waits")
        << "create" << lostCreation << lostCreation << "label" << true << "RS_TEST"
        << "Retenue test bis";
    // Nothing was made by the first POST. Settling it creates the type with the old label, and the
    // new label follows as a change of that type.
    QTest::newRow("a 503 before the creation, then the label changed")
        << "create" << QStringList { QStringLiteral("POST %1 status=503").arg(kTypes) } << QStringList()
        << "label" << false << "RS_TEST"
        << "Retenue test bis";
    // The write may already be done, so a form opened afresh must show the values sent and not
    // start empty.
    QTest::newRow("creation lost, unread; the form opened again shows what was sent")
        << "create" << lostCreation << QStringList() << "reopen" << false << "RS_TEST"
        << "Retenue test";
    // Type 2 has the code RS-MAR, which this row leaves as it is.
    QTest::newRow("change lost, unread; the label changed again")
        << "update" << lostChange << QStringList() << "label" << false << "RS-MAR"
        << "Retenue test bis";
    QTest::newRow("change lost, unread; the form opened again shows what was sent")
        << "update" << lostChange << QStringList() << "reopen" << false << "RS-MAR"
        << "Retenue test";
}

void TestWithholdingPage::aTypeEditedAfterALostAnswerIsWrittenOnce()
{
    QFETCH(QString, write);
    QFETCH(QStringList, faults);
    QFETCH(QStringList, settleFaults);
    QFETCH(QString, change);
    QFETCH(bool, waits);
    QFETCH(QString, code);
    QFETCH(QString, label);
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->cards().size(), 5);
    QTRY_VERIFY(open.page->canEdit());
    // Counts resets alone for cleanup(), since no row of this test uses a drop.
    const auto arm = [this](const QStringList& words) {
        for (const QString& fault : words) {
            m_f->server.faults().add(*standin::Fault::parse(fault));
            m_resets += fault.endsWith(QStringLiteral(" reset"));
        }
    };
    const auto openForm = [&] {
        if (write == u"create")
            QTest::mouseClick(open.page->addButton(), Qt::LeftButton);
        else
            QTest::mouseClick(open.action(2, "withholding_edit"), Qt::LeftButton);
        QTRY_VERIFY(open.dialog() && open.dialog()->isVisible());
    };
    // Submits once and expects the outcome to stay unknown: the message asks to retry and the form
    // remains open and can be submitted again.
    const auto unconfirmed = [&] {
        open.submit();
        QTRY_VERIFY(shownSnackbar(open.page).contains(QStringLiteral("n'est pas confirmée : réessayez")));
        QVERIFY(open.dialog() && open.dialog()->isVisible());
        QTRY_VERIFY(open.dialog()->submitButton()->isEnabled());
    };
    openForm();
    if (write == u"create")
        open.fill(QStringLiteral("RS_TEST"), QStringLiteral("Retenue test"), QStringLiteral("2,5"));
    else
        typeInto(open.dialog()->labelField()->lineEdit(), QStringLiteral("Retenue test"));
    // Armed once the form is filled in, so the GET fault is left for the read-back that follows
    // the submission.
    arm(faults);
    // After a 503 on the write itself, the test asks for some message but not for the wording used
    // when an answer is lost.
    if (faults.first().contains(QStringLiteral("status=503"))) {
        open.submit();
        QTRY_VERIFY(!shownSnackbar(open.page).isEmpty());
        QTRY_VERIFY(open.dialog()->submitButton()->isEnabled());
    } else {
        unconfirmed();
    }

    if (change == u"reopen") {
        // Closing the form must not make the page forget the unsettled write; the reopened form is
        // compared with what was sent.
        open.dialog()->reject();
        QTRY_VERIFY(!open.dialog());
        openForm();
        QCOMPARE(open.dialog()->codeField()->text(), code);
        QCOMPARE(open.dialog()->labelField()->text(), label);
        if (write == u"create")
            QCOMPARE(open.dialog()->rateField()->text(), QStringLiteral("2.5"));
    } else if (change == u"label") {
        typeInto(open.dialog()->labelField()->lineEdit(), label);
    } else {
        typeInto(open.dialog()->codeField()->lineEdit(), code);
    }
    // Armed right before the next press, so these faults fall on the attempt to settle the first
    // write.
    arm(settleFaults);
    if (waits) {
        unconfirmed();
        QCOMPARE(open.dialog()->labelField()->text(), label); // kept as typed
    }
    // This press does two things in turn: it settles the first write under its own key and then
    // sends what was edited since, if anything.
    open.submit();
    QTRY_COMPARE(shownSnackbar(open.page),
        write == u"create" ? QStringLiteral("Retenue créée avec succès.")
                           : QStringLiteral("Retenue modifiée avec succès."));
    QTRY_VERIFY(!open.dialog());

    // Matches by the start of the code or of the label, so a copy left over from before the edit
    // would be counted too: "RS_TEST" also finds RS_TEST2, and "Retenue test" also finds "Retenue
    // test bis".
    QList<QJsonObject> made;
    for (const QJsonObject& type : book().withholdingTaxTypes())
        if (type.value("code").toString().startsWith(QStringLiteral("RS_TEST"))
            || type.value("label").toString().startsWith(QStringLiteral("Retenue test")))
            made << type;
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first().value("code").toString(), code);
    QCOMPARE(made.first().value("label").toString(), label);
    const qint64 id = made.first().value("id").toInteger();
    QTRY_VERIFY(open.card(id) && open.text(id, "withholding_title") == label);
    // A creation adds a card to the five, while a change leaves their number as it was.
    QTRY_COMPARE(open.page->cards().size(), write == u"create" ? 6 : 5);
    // The first write settled under its key before anything else went; never another body under a
    // key, on the wire or refused by the server.
    QList<QByteArray> keys;
    // Remembers for each key the method, path and body it was first sent with, so that a later use
    // of the key can be compared with them.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& sent : m_f->server.requests()) {
        const QByteArray key = sent.header("Idempotency-Key");
        // Requests without a key, such as the reads of the list, do not matter here.
        if (key.isEmpty())
            continue;
        keys << key;
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == sent.method + sent.path.toUtf8() + sent.body,
            key.constData());
        bodies.insert(key, sent.method + sent.path.toUtf8() + sent.body);
    }
    // At least the first attempt and its repetition carry a key. The next check wants the second
    // keyed request to have the first one's key, so the edit cannot have gone out before the
    // settling.
    QVERIFY(keys.size() >= 2);
    QCOMPARE(keys.at(1), keys.at(0));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestWithholdingPage::aWriteUnderWayHoldsTheOtherActions()
{
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->cards().size(), 5);
    QTRY_VERIFY(open.page->canEdit());
    // The POST arrives but its answer is kept back until releaseHeld(), which leaves the page in
    // the middle of a write for as long as the checks need.
    m_f->server.holdAnswers("POST", kTypes);
    open.page->openForm();
    QTRY_VERIFY(open.dialog());
    open.fill(QStringLiteral("RS_3"), QStringLiteral("Retenue 3%"), QStringLiteral("3"));
    open.submit();
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(open.page->isBusy());
    QVERIFY(!open.page->addButton()->isEnabled());
    QVERIFY(!open.action(1, "withholding_edit")->isEnabled());
    QVERIFY(!open.action(1, "withholding_delete")->isEnabled());
    QVERIFY(!open.dialog()->submitButton()->isEnabled());
    open.submit(); // a second press sends nothing more
    // Called directly, past the disabled button: the page itself must decline to ask while a write
    // is running.
    open.page->askDelete({ 1, {}, QStringLiteral("Honoraires"), 0.015, true });
    QCoreApplication::processEvents();
    QVERIFY(!open.confirmation());
    // The answer is given by hand here; it ends the write and frees the actions again.
    m_f->server.releaseHeld(standin::Answer::json(
        201, QJsonObject { { "id", 9 }, { "code", "RS_3" }, { "label", "Retenue 3%" }, { "rate", 0.03 } }));
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Retenue créée avec succès."));
    QTRY_VERIFY(open.page->addButton()->isEnabled());
    // Checked after the release, so a POST queued by the second press would have been counted.
    QCOMPARE(m_f->server.requestsTo(kTypes, "POST").size(), 1);
}

void TestWithholdingPage::withoutTheRightThereIsNoAddEditOrDelete()
{
    // Takes the place of the administrator that init() signed in.
    m_f->signInAs(standin::demo::cashierUser.toString(), { QStringLiteral("ROLE_CASHIER") });
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->cards().size(), 5);
    // Before the user is known canEdit() is false for everyone, so the check below would prove
    // nothing without this wait.
    QTRY_VERIFY(m_f->container->read(currentUserProvider).hasValue());
    QCoreApplication::processEvents();
    QVERIFY(!open.page->canEdit());
    QVERIFY(!open.page->addButton()->isVisible());
    QCOMPARE(open.text(5, "withholding_status"), QStringLiteral("Inactif"));
    // For this user the buttons are missing from the card, not merely disabled.
    QVERIFY(!open.action(1, "withholding_edit"));
    QVERIFY(!open.action(1, "withholding_delete"));
    // The page also refuses a direct call, so the form cannot be reached by another way than the
    // hidden button.
    open.page->openForm();
    QVERIFY(!open.dialog());
}

void TestWithholdingPage::anUnreadableAnswerShowsInPlaceOfTheList()
{
    // The active flag must be a boolean. One record with text in it makes the whole answer
    // unreadable, so no card is shown at all.
    m_f->server.answerWith("GET", kTypes,
        standin::Answer::json(200, QJsonArray { QJsonObject { { "id", 1 }, { "active", "oui" } } }));
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->messageText(), QStringLiteral("La réponse du serveur est illisible."));
    QVERIFY(open.page->cards().isEmpty());
    // Now the answer is valid but empty. Reloading must replace the error with the message for an
    // empty list, which shows that the page recovers without being reopened.
    m_f->server.answerWith("GET", kTypes, standin::Answer::json(200, QJsonArray {}));
    QTest::mouseClick(open.page->findChild<QToolButton*>("withholding_reload"), Qt::LeftButton);
    QTRY_COMPARE(open.page->messageText(), QStringLiteral("Aucune retenue trouvée"));
}

// Both directions are tested because the button's corner and the cards' layout are mirrored in
// right-to-left.
void TestWithholdingPage::theAddButtonLeavesTheLastCardClear_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// Fifteen types beside the open sidebar, scrolled to the end: "Ajouter" stands at the window's
// end corner and leaves the last card whole.
void TestWithholdingPage::theAddButtonLeavesTheLastCardClear()
{
    QFETCH(Qt::LayoutDirection, direction);
    QGuiApplication::setLayoutDirection(direction);
    // The direction belongs to the whole application. The guard restores it even when a failed
    // check returns early, so later tests are not laid out mirrored.
    const auto back = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    // Adds ten types to the five seeded, with rates from 0.06 to 0.15, before the page opens and
    // reads them.
    for (int i = 6; i <= 15; ++i)
        book().addWithholdingTaxType(QJsonObject { { "code", QStringLiteral("RS_%1").arg(i) },
            { "label", QStringLiteral("Retenue %1%").arg(i) }, { "rate", i / 100.0 }, { "active", true } });
    OpenPage open(*m_f);
    // Takes the sidebar's 248 pixels off the window, which leaves 1118 for the page.
    open.window.navigator.resize(1366 - 248, 768);
    QTRY_COMPARE(open.page->cards().size(), 15);
    QTRY_VERIFY(open.page->addButton()->isVisible());
    QWidget* last = open.page->cards().last();
    // Climbs from the card to the list's content widget, then to the viewport, then to the scroll
    // area. If the cards are nested differently the cast gives null, and the next check stops the
    // test.
    auto* scroll = qobject_cast<QScrollArea*>(last->parentWidget()->parentWidget()->parentWidget());
    QVERIFY(scroll);
    // The content must be taller than the viewport; without overflow there would be no end to
    // scroll to and the test would say nothing.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scrollToEnd(scroll);
    // The helper returns a description of what is wrong, so an empty string is a pass and a
    // failure prints the reason.
    QTRY_COMPARE(floatingButtonFault(open.page->addButton(), last, scroll->viewport()), QString());
}

void TestWithholdingPage::savesScreenshots()
{
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->cards().size(), 5);
    QTRY_VERIFY(open.page->canEdit());
    QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
    // A layout pass in one widget can post new layout requests for others, so requests and events
    // are worked through three times before a picture is taken.
    const auto settle = [] {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    };
    // Returns whether the picture was written, so a failing output folder fails the test instead
    // of passing unnoticed.
    const auto save = [&](QWidget* widget, const char* name) {
        settle();
        return widget->grab().save(QDir(testOutputDir()).filePath(QLatin1StringView(name)));
    };
    QVERIFY(save(&open.window.navigator, "withholding_types_fr.png"));
    QTest::mouseClick(open.action(4, "withholding_edit"), Qt::LeftButton);
    QTRY_VERIFY(open.dialog() && open.dialog()->isVisible());
    QVERIFY(save(open.dialog(), "withholding_form_fr.png"));
    open.dialog()->reject();
    QTRY_VERIFY(!open.dialog());

    applyUiLocale(QLocale(QLocale::Arabic));
    // Switching to Arabic must also mirror the application, and the picture is taken after that
    // has happened.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(save(&open.window.navigator, "withholding_types_ar.png"));
    open.page->openForm();
    QTRY_VERIFY(open.dialog() && open.dialog()->isVisible());
    // A lone minus is no valid rate, so the submission is refused and the form stays open, showing
    // its error for the picture.
    open.fill(QStringLiteral("RS_2"), QStringLiteral("Retenue 2%"), QStringLiteral("-"));
    open.submit();
    QVERIFY(save(open.dialog(), "withholding_form_ar.png"));
    open.dialog()->reject();
    // Puts back the French locale set by initTestCase(), which applies to the whole process.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Widgets need a QApplication, which this macro creates before initTestCase() applies the theme to
// it.
QTEST_MAIN(TestWithholdingPage)
#include "test_withholding_page.moc"
