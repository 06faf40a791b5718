// The supplier form against the stand-in: the proposed code and "Générer un code", the checks and
// the body sent, a refused save and its focus, editing with the balance card, the withholding type
// fetched at each opening and filtered while typing; screenshots in French and Arabic.
#include "purchase_fixture.h"

#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "features/purchase/data/fournisseur/fournisseur_model.h"
#include "features/purchase/presentation/pages/fournisseur/detail_supplier_page.h"
#include "features/purchase/supplier_payment/presentation/supplier_balance_card.h"
#include "standin/routes/routes.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// Opens the page in a real navigator window and counts the calls of its saved callback. A supplier
// passed in opens the form for editing, std::nullopt for creating. The callback holds this, so a
// form must stay where it was built: keep it a local, neither copied nor moved. As a local it also
// ends before cleanup() resets the fixture whose container the page was given.
struct OpenForm {
    // Not owned: the navigator receives the page at push(). Once the form has closed, this pointer
    // serves for comparison alone.
    DetailSupplierPage* page;
    NavigatorWindow window;
    int saves = 0;

    OpenForm(PurchaseFixture& f, std::optional<Fournisseur> fournisseur, int width = 1000)
        : page(nullptr)
        , window(std::make_unique<QWidget>(), width)
    {
        // The page is made in the body, not in the initialiser list, because the window that takes
        // it must exist first.
        auto created
            = std::make_unique<DetailSupplierPage>(*f.container, std::move(fournisseur), [this] { ++saves; });
        // Taken before the push, since the move leaves created empty.
        page = created.get();
        window.navigator.push(std::move(created));
    }
    // Keys are the names the request body uses too, so what is typed under "contactNom" is looked
    // for under "contactNom" in the JSON sent.
    QLineEdit* edit(const char* key) const { return page->field(QString::fromLatin1(key))->lineEdit(); }
    // As the user types: replaces the field's text key by key.
    void type(const char* key, const QString& text) const
    {
        // Select and Backspace are a step of their own because keyClicks() sends nothing for an
        // empty text: with "" as text, this is what empties the field.
        edit(key)->selectAll();
        QTest::keyClick(edit(key), Qt::Key_Backspace);
        QTest::keyClicks(edit(key), text);
    }
    // Empty when the field is valid, which lets checksBeforeSending() compare it with an expected
    // message in both cases.
    QString error(const char* key) const { return page->field(QString::fromLatin1(key))->errorText(); }
    // Goes through the button as the user would. A disabled button ignores the click, so a test
    // that presses twice first waits for it to be enabled again.
    void save() const { QTest::mouseClick(page->editPage()->saveButton(), Qt::LeftButton); }
    // Compares addresses without reading the page, so it can be asked after the form has gone.
    bool isOpen() const { return window.navigator.currentPage() == page; }
};

// Reads the record straight from the server's book, with no request that would disturb the counts.
// The id has to be one the demo company holds, as the result is dereferenced at once.
Fournisseur stored(PurchaseFixture& f, qint64 id)
{
    // A supplier is looked up by company and id together.
    const std::optional<QJsonObject> json = f.book().find(standin::demo::companyCode.toString(), id);
    return FournisseurModel::fromJson(*json).toEntity();
}

} // namespace

class TestDetailSupplierPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        // The expected messages are French, so the locale is fixed once for the whole run;
        // savesScreenshots() changes it and puts it back.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Runs before each test and each data row, so every one starts from the same demo suppliers,
    // an empty request log and the same next code, FRS-031.
    void init() { m_f = std::make_unique<PurchaseFixture>(); }
    void cleanup()
    {
        // A reset request is never answered: the client's own count tells when all are over.
        const bool settled = QTest::qWaitFor([&] { return m_f->inFlight->count == 0; });
        // Lets whatever the last answers queued run while the fixture still exists.
        QCoreApplication::processEvents();
        // The fixture goes before the check, because a failing QVERIFY leaves the function at
        // once: the old fixture would then still be there while init() builds the next.
        m_f.reset();
        QVERIFY(settled);
    }
    void creatingProposesTheNextCode();
    void aCodeTypedBeforeTheProposalStays();
    void aFailedProposalLeavesTheCode();
    void checksBeforeSending_data();
    void checksBeforeSending();
    void savesANewSupplier();
    void aLostAnswerSavesOnce_data();
    void aLostAnswerSavesOnce();
    void aChangeEditedAfterALostAnswerGoesUnderANewKey();
    void aLostChangeOfOneDetailIsNotTakenForSaved_data();
    void aLostChangeOfOneDetailIsNotTakenForSaved();
    void aNewSupplierRetypedAfterALostAnswerIsMadeOnce_data();
    void aNewSupplierRetypedAfterALostAnswerIsMadeOnce();
    void aUsedCodeIsRefusedAndTheCaretGoesToCode();
    void editingShowsTheBalanceAndNoGenerateControl();
    void theWithholdingTypeIsFetchedAtEachOpeningAndFilteredLocally();
    void clearingTheWithholdingTypeSendsNoKey();
    void savesScreenshots();

private:
    // Creations only: the list's search is also a POST, but to /api/suppliers/search, which is
    // another path.
    QList<standin::HttpRequest> posts() const { return m_f->server.requestsTo("/api/suppliers", "POST"); }
    // The size of this list tells whether the picker asked the server again or worked on the types
    // it had.
    QList<standin::HttpRequest> typeRequests() const
    {
        return m_f->server.requestsTo("/api/purchase/withholding-tax-types", "GET");
    }
    std::unique_ptr<PurchaseFixture> m_f;
};

// Opens an empty form and checks what is there before any typing: the proposed code, the focus,
// the switch turned on and no withholding type.
void TestDetailSupplierPage::creatingProposesTheNextCode()
{
    OpenForm form(*m_f, std::nullopt);
    QCOMPARE(form.page->findChild<QLabel*>("generic_edit_title")->text(),
        QStringLiteral("Ajouter un fournisseur"));
    QVERIFY(!form.page->balanceCard());
    QVERIFY(form.page->generateButton());
    QCOMPARE(form.page->generateButton()->toolTip(), QStringLiteral("Générer un code"));
    // The proposal comes by request, so it is waited for; the check after it that generating is
    // over relies on this wait.
    QTRY_COMPARE(form.edit("code")->text(), QStringLiteral("FRS-031"));
    QVERIFY(!form.page->isGenerating());
    // Visibility is asked relative to the page, so the result does not depend on the window being
    // on screen.
    QVERIFY(form.page->generateButton()->isVisibleTo(form.page));
    // focusWidget() is null while no window of the application is active, so the window must be
    // active before the focus is compared.
    QVERIFY(QTest::qWaitForWindowActive(&form.window.navigator));
    QTRY_COMPARE(QApplication::focusWidget(), form.edit("raisonSociale"));
    QVERIFY(form.page->activeSwitch()->isChecked());
    QCOMPARE(form.page->activeSwitch()->text(), QStringLiteral("Actif"));
    QVERIFY(form.page->withholdingPicker()->selected() == std::nullopt);
}

// Typing wins over the proposal made at opening, yet a press on the button replaces what was
// typed. The answer is held so that the typing surely falls between request and answer.
void TestDetailSupplierPage::aCodeTypedBeforeTheProposalStays()
{
    m_f->server.holdAnswers("GET", "/api/suppliers/nextCode");
    OpenForm form(*m_f, std::nullopt);
    // Typing starts once the request is known to be waiting; otherwise the test could pass without
    // the proposal ever having been under way.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(form.page->isGenerating());
    QVERIFY(!form.page->generateButton()->isVisibleTo(form.page));
    form.type("code", QStringLiteral("F-99"));
    // The late answer carries a code that differs from F-99, so an overwrite would show in the
    // field.
    m_f->server.releaseHeld(standin::Answer::json(200, QJsonObject { { "code", "FRS-031" } }));
    QTRY_VERIFY(!form.page->isGenerating());
    QCOMPARE(form.edit("code")->text(), QStringLiteral("F-99"));

    // "Générer un code" replaces it, says so and goes on to the company name.
    standin::registerSupplierRoutes(m_f->server);
    // The ordinary route is back, so this second request is answered and not held. Being asked for
    // by the user, its code takes the place of F-99.
    QTest::mouseClick(form.page->generateButton(), Qt::LeftButton);
    QTRY_COMPARE(form.edit("code")->text(), QStringLiteral("FRS-031"));
    QTRY_COMPARE(shownSnackbar(form.page), QStringLiteral("Code généré : FRS-031"));
    QTRY_COMPARE(QApplication::focusWidget(), form.edit("raisonSociale"));
    // The form's values are read as well as the visible text: a code shown but not stored in them
    // would be missing from the save.
    QCOMPARE(form.page->editPage()->fieldValues().value("code").toString(), QStringLiteral("FRS-031"));
}

void TestDetailSupplierPage::aFailedProposalLeavesTheCode()
{
    // Set before the form is built, because the form asks for a code as it opens.
    m_f->server.answerWith("GET", "/api/suppliers/nextCode",
        standin::Answer::problem(503, "Service Unavailable", "Numérotation indisponible."));
    OpenForm form(*m_f, std::nullopt);
    // The server gave words of its own, and these are what the user reads.
    QTRY_COMPARE(shownSnackbar(form.page), QStringLiteral("Numérotation indisponible."));
    QVERIFY(form.edit("code")->text().isEmpty());
    QVERIFY(!form.page->isGenerating());
    // A code is put in before the second failure, to show that a failed answer does not empty a
    // filled field.
    form.type("code", QStringLiteral("F-7"));
    // An answer that is no JSON object is another failure: the page's own words.
    m_f->server.answerWith(
        "GET", "/api/suppliers/nextCode", standin::Answer::raw(200, "FRS-1", "text/plain"));
    QTest::mouseClick(form.page->generateButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(form.page), QStringLiteral("Erreur lors de la génération du code."));
    QCOMPARE(form.edit("code")->text(), QStringLiteral("F-7"));
    // The button has to return after a failure, or the user could not ask again.
    QVERIFY(form.page->generateButton()->isVisibleTo(form.page));
}

// Each row puts one text in one field of an otherwise valid form. A row with a message must send
// nothing; a row without one must be saved.
void TestDetailSupplierPage::checksBeforeSending_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: valid

    // The e-mail is optional: three blanks trim to an empty text, which is valid and is sent as
    // "".
    QTest::newRow("e-mail of blanks") << "email"
                                      << "   "
                                      << "";
    QTest::newRow("e-mail without dot after @") << "email"
                                                << "a@b"
                                                << "Adresse e-mail invalide";
    QTest::newRow("e-mail with a blank") << "email"
                                         << "a b@c.d"
                                         << "Adresse e-mail invalide";
    QTest::newRow("e-mail") << "email"
                            << " a@b.c "
                            << "";
    // Here trimming works the other way: blanks count as nothing typed, and the code is required.
    // The text replaces the proposed FRS-031.
    QTest::newRow("code of blanks") << "code"
                                    << "   "
                                    << "Champ requis";
    QTest::newRow("no company name") << "raisonSociale"
                                     << ""
                                     << "Champ requis";
}

void TestDetailSupplierPage::checksBeforeSending()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    OpenForm form(*m_f, std::nullopt);
    // The code must be there first: without it the valid rows would be stopped by the required
    // code.
    QTRY_COMPARE(form.edit("code")->text(), QStringLiteral("FRS-031"));
    // Filled in for every row, so that the field of the row is the only one that can be wrong; the
    // company name row then empties it again.
    form.type("raisonSociale", QStringLiteral("Zitouna Emballages"));
    form.type(field.toLatin1().constData(), text);
    form.save();
    // No waiting here: the checks have run and set their message by the time the press returns.
    QCOMPARE(form.error(field.toLatin1().constData()), message);
    if (!message.isEmpty()) {
        // A request queued by the press gets its chance to leave, so that the empty list after it
        // means something.
        QCoreApplication::processEvents();
        QVERIFY(posts().isEmpty());
        QVERIFY(form.isOpen());
        return;
    }
    QTRY_COMPARE(posts().size(), 1);
    QTRY_VERIFY(!form.isOpen());
    // Only the e-mail rows compare a value in the body, since trimming is what their valid texts
    // are about.
    if (field == u"email")
        QCOMPARE(posts().first().jsonObject().value("email"), QJsonValue(text.trimmed()));
}

// The plain path from the first press to the stored record, with the whole body compared and not
// just some keys.
void TestDetailSupplierPage::savesANewSupplier()
{
    OpenForm form(*m_f, std::nullopt);
    QTRY_COMPARE(form.edit("code")->text(), QStringLiteral("FRS-031"));
    // Blanks on both sides: the body below must hold the bare name.
    form.type("raisonSociale", QStringLiteral("  Zitouna Emballages "));
    form.type("phoneNumber", QStringLiteral("71 222 333"));
    form.save();
    // The message is looked for on the page now in front, because the form has closed and the
    // message outlives it.
    QTRY_COMPARE(shownSnackbar(form.window.navigator.currentPage()),
        QStringLiteral("Enregistrement effectué avec succès"));
    QVERIFY(!form.isOpen());
    QCOMPARE(form.saves, 1);
    const QJsonObject body = posts().last().jsonObject();
    // Comparing whole documents also catches a key too many. Fields left alone go as "" and not
    // null, the id is null, and with no withholding type chosen its key is absent. The order of
    // keys does not matter.
    QCOMPARE(QJsonDocument(body),
        QJsonDocument::fromJson(R"({"id":null,"code":"FRS-031","raisonSociale":"Zitouna Emballages",
            "matriculeFiscal":"","registreCommerce":"","email":"","phoneNumber":"71 222 333","contactNom":"",
            "description":"","active":true})"));
    QVERIFY(m_f->supplierWithCode(QStringLiteral("FRS-031")));
}

// A supplier's save (a new one, or a change of FRS-005) whose answer is lost, or refused before
// it is stored: one supplier with the code holding what was typed, the form closed once it is
// known to be saved, and every attempt under one key.
void TestDetailSupplierPage::aLostAnswerSavesOnce_data()
{
    // False creates FRS-031, true changes FRS-005. The faults are used up by the requests they
    // match, one each, and presses is how many times the user must save before the form closes.
    QTest::addColumn<bool>("change");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("presses");
    // With "reset" the server does the write and only its answer is lost; "status=503" refuses the
    // request before anything is written.
    const QString create = QStringLiteral("POST /api/suppliers reset");
    const QString update = QStringLiteral("PUT /api/suppliers/5 reset");
    const QString search = QStringLiteral("GET /api/suppliers/searchByCodeOrName status=503");
    // One press is enough: the form looks the supplier up by its code, finds it as sent and takes
    // the save as done.
    QTest::newRow("answer lost: read back") << false << QStringList { create } << 1;
    // The search fails as well, so the form cannot know. It stays open, and the second press
    // repeats the request under the first key, which must not make a second supplier.
    QTest::newRow("answer and read-back lost: the retry, same key")
        << false << QStringList { create, search } << 2;
    // Nothing was stored by the first press, so the repeated request is the one that creates the
    // supplier.
    QTest::newRow("5xx before the write: the retry creates it")
        << false << QStringList { QStringLiteral("POST /api/suppliers status=503") } << 2;
    QTest::newRow("change lost: read back") << true << QStringList { update } << 1;
    QTest::newRow("change and read-back lost: the retry, same key")
        << true << QStringList { update, search } << 2;
    QTest::newRow("5xx before the change: the retry, same key")
        << true << QStringList { QStringLiteral("PUT /api/suppliers/5 status=503") } << 2;
}

void TestDetailSupplierPage::aLostAnswerSavesOnce()
{
    QFETCH(bool, change);
    QFETCH(QStringList, faults);
    QFETCH(int, presses);
    const QString code = change ? QStringLiteral("FRS-005") : QStringLiteral("FRS-031");
    // The explicit optional gives both branches a common type; a bare Fournisseur and std::nullopt
    // have none.
    OpenForm form(*m_f, change ? std::optional<Fournisseur>(stored(*m_f, 5)) : std::nullopt);
    QTRY_COMPARE(form.edit("code")->text(), code);
    form.type("raisonSociale", QStringLiteral("Zitouna Emballages"));
    // Added after the form has loaded, so that the requests of its opening do not use up a fault
    // meant for the save.
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    // Runs presses - 1 times, thus not at all for a row with one press: these are the attempts
    // that must end unconfirmed.
    for (int press = 1; press < presses; ++press) {
        form.save();
        // The button comes back when the attempt and its read-back are over; the message is read
        // only then.
        QTRY_VERIFY(form.page->editPage()->saveButton()->isEnabled());
        const QString said = shownSnackbar(form.page);
        QVERIFY2(said.contains(QStringLiteral("n'est pas confirmé : réessayez")), qPrintable(said));
        QVERIFY(form.isOpen());
        QCOMPARE(form.saves, 0);
    }
    // The press that must succeed; by now the faults of the row leave it a way to be confirmed.
    form.save();
    QTRY_VERIFY(!form.isOpen());
    QCOMPARE(shownSnackbar(form.window.navigator.currentPage()),
        QStringLiteral("Enregistrement effectué avec succès"));
    QCOMPARE(form.saves, 1);
    // Counted over all suppliers, since a lookup by code would return one record and hide a
    // duplicate.
    int named = 0;
    for (const QJsonObject& supplier : m_f->suppliers())
        if (supplier.value("code").toString() == code) {
            ++named;
            QCOMPARE(supplier.value("raisonSociale").toString(), QStringLiteral("Zitouna Emballages"));
        }
    QCOMPARE(named, 1);
    const QList<standin::HttpRequest> writes
        = change ? m_f->server.requestsTo("/api/suppliers/5", "PUT") : posts();
    // One write for each press: a confirmed read-back must not be followed by another write.
    QCOMPARE(writes.size(), presses);
    QCOMPARE(writes.last().header("Idempotency-Key"), writes.first().header("Idempotency-Key"));
    // Two missing headers would compare equal above, so the key must also be there.
    QVERIFY(!writes.first().header("Idempotency-Key").isEmpty());
}

// The server set the first name, its answer and the read-back were lost; the user types another
// name: under the lost change's key the server would give back the first, and the second be lost.
void TestDetailSupplierPage::aChangeEditedAfterALostAnswerGoesUnderANewKey()
{
    // Two presses with different names, so two different changes: each needs a key of its own.
    OpenForm form(*m_f, stored(*m_f, 5));
    QTRY_COMPARE(form.edit("code")->text(), QStringLiteral("FRS-005"));
    form.type("raisonSociale", QStringLiteral("Zitouna Emballages"));
    // Both faults are needed: with the search working, the first press would be confirmed by the
    // read-back and the form would close before the second name could be typed.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT /api/suppliers/5 reset")));
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET /api/suppliers/searchByCodeOrName status=503")));
    form.save();
    QTRY_VERIFY(form.page->editPage()->saveButton()->isEnabled());
    QVERIFY(shownSnackbar(form.page).contains(QStringLiteral("n'est pas confirmé : réessayez")));
    form.type("raisonSociale", QStringLiteral("Zitouna Cartons"));
    form.save();
    QTRY_VERIFY(!form.isOpen());
    QCOMPARE(form.saves, 1);
    const QList<standin::HttpRequest> puts = m_f->server.requestsTo("/api/suppliers/5", "PUT");
    QCOMPARE(puts.size(), 2);
    // The opposite of aLostAnswerSavesOnce(), where nothing was retyped and the key had to stay
    // the same.
    QVERIFY(puts.last().header("Idempotency-Key") != puts.first().header("Idempotency-Key"));
    for (const QJsonObject& supplier : m_f->suppliers())
        if (supplier.value("code").toString() == u"FRS-005")
            QCOMPARE(supplier.value("raisonSociale").toString(), QStringLiteral("Zitouna Cartons"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestDetailSupplierPage::aLostChangeOfOneDetailIsNotTakenForSaved_data()
{
    // The member names both the form's field and the key in the stored JSON; "active" is the
    // exception, being a switch and no text field.
    QTest::addColumn<QString>("member");
    QTest::newRow("the description") << "description";
    QTest::newRow("the contact") << "contactNom";
    QTest::newRow("the trade register") << "registreCommerce";
    QTest::newRow("switched off") << "active";
}

// A change of one detail that never reached the server, while the read-back works: the supplier
// read back still holds the rest as sent, but not that detail, so the save is not confirmed, and
// the retry under the same key makes it.
void TestDetailSupplierPage::aLostChangeOfOneDetailIsNotTakenForSaved()
{
    QFETCH(QString, member);
    OpenForm form(*m_f, stored(*m_f, 5));
    QTRY_COMPARE(form.edit("code")->text(), QStringLiteral("FRS-005"));
    // One detail alone is touched, so a read-back that compared just the code and the company name
    // would wrongly call the change saved.
    if (member == u"active")
        form.page->activeSwitch()->click();
    else
        form.type(member.toLatin1().constData(), QStringLiteral("Revu en mars"));
    // "drop" loses the request before the server acts on it, unlike "reset". The search has no
    // fault, so the supplier read back is the old one.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT /api/suppliers/5 drop")));
    form.save();
    QTRY_VERIFY(form.page->editPage()->saveButton()->isEnabled());
    QVERIFY2(shownSnackbar(form.page).contains(QStringLiteral("n'est pas confirmé : réessayez")),
        qPrintable(shownSnackbar(form.page)));
    QVERIFY(form.isOpen());
    QCOMPARE(form.saves, 0);
    // Nothing was edited in between, so this is the same change again; with the fault used up it
    // reaches the server.
    form.save();
    QTRY_VERIFY(!form.isOpen());
    QCOMPARE(form.saves, 1);
    const QJsonObject held = *m_f->book().find(standin::demo::companyCode.toString(), 5);
    // FRS-005 starts without an "active" key, so the default is true: a record left unchanged
    // reads as true and fails the comparison.
    if (member == u"active")
        QCOMPARE(held.value("active").toBool(true), false);
    else
        QCOMPARE(held.value(member).toString(), QStringLiteral("Revu en mars"));
    const QList<standin::HttpRequest> puts = m_f->server.requestsTo("/api/suppliers/5", "PUT");
    // The dropped attempt is in the log too, which is what allows the two keys to be compared.
    QCOMPARE(puts.size(), 2);
    QCOMPARE(puts.last().header("Idempotency-Key"), puts.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestDetailSupplierPage::aNewSupplierRetypedAfterALostAnswerIsMadeOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first press
    // The supplier exists on the server after the first press, but neither the answer nor the
    // search tells the form so.
    const QStringList unread { QStringLiteral("POST /api/suppliers reset"),
        QStringLiteral("GET /api/suppliers/searchByCodeOrName status=503") };
    QTest::newRow("reset and unread") << unread;
    QTest::newRow("a 503 before the write")
        << QStringList { QStringLiteral("POST /api/suppliers status=503") };
    // The second POST meets the 409. The form must not stop there as for a code used by someone
    // else: the supplier is its own, and the new name still has to follow.
    QTest::newRow("unread, then a 409 on the retry")
        << (unread + QStringList { QStringLiteral("POST /api/suppliers status=409") });
}

// A new supplier whose creation stayed unconfirmed, its name retyped before the next press: the
// creation goes again as first sent under its key, and the new name follows as its update, so the
// server holds one supplier with the name last typed.
void TestDetailSupplierPage::aNewSupplierRetypedAfterALostAnswerIsMadeOnce()
{
    QFETCH(QStringList, faults);
    OpenForm form(*m_f, std::nullopt);
    QTRY_COMPARE(form.edit("code")->text(), QStringLiteral("FRS-031"));
    form.type("raisonSociale", QStringLiteral("Zitouna Emballages"));
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    form.save();
    QTRY_VERIFY(form.page->editPage()->saveButton()->isEnabled());
    QVERIFY(shownSnackbar(form.page).contains(QStringLiteral("n'est pas confirmé : réessayez")));
    // Typed after the creation was sent, so what the form shows and what the server may hold now
    // differ.
    form.type("raisonSociale", QStringLiteral("Zitouna Cartons"));
    form.save();
    QTRY_VERIFY(!form.isOpen());
    QCOMPARE(shownSnackbar(form.window.navigator.currentPage()),
        QStringLiteral("Enregistrement effectué avec succès"));
    int named = 0;
    for (const QJsonObject& supplier : m_f->suppliers())
        named += supplier.value("code").toString() == u"FRS-031" ? 1 : 0;
    // Checked before the supplier is fetched and dereferenced, as a failed comparison ends the
    // test here.
    QCOMPARE(named, 1);
    const std::optional<QJsonObject> made = m_f->supplierWithCode(QStringLiteral("FRS-031"));
    QCOMPARE(made->value("raisonSociale").toString(), QStringLiteral("Zitouna Cartons"));
    const QList<standin::HttpRequest> sent = posts();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // The repeated creation carries the first name, not the retyped one: a key stands for one
    // body, and the new name under the old key would be lost.
    QCOMPARE(
        sent.last().jsonObject().value("raisonSociale").toString(), QStringLiteral("Zitouna Emballages"));
    // The path is built from the id the server gave the supplier, which the form had to learn
    // before it could send the update.
    const QList<standin::HttpRequest> puts = m_f->server.requestsTo(
        QStringLiteral("/api/suppliers/%1").arg(made->value("id").toInteger()), "PUT");
    QCOMPARE(puts.size(), 1);
    // The update is another operation than the creation, so it goes under its own key.
    QVERIFY(puts.first().header("Idempotency-Key") != sent.first().header("Idempotency-Key"));
    // The repeated creation does not count as a reuse here, as its body is the same as the first
    // time.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// FRS-002 belongs to a demo supplier. The refusal comes from the server, after the form's own
// checks have passed.
void TestDetailSupplierPage::aUsedCodeIsRefusedAndTheCaretGoesToCode()
{
    OpenForm form(*m_f, std::nullopt);
    QTRY_COMPARE(form.edit("code")->text(), QStringLiteral("FRS-031"));
    form.type("code", QStringLiteral("FRS-002"));
    form.type("raisonSociale", QStringLiteral("Doublon"));
    form.type("contactNom", QStringLiteral("Sami"));
    // The focus starts away from the code field, so finding it there afterwards is the page's
    // doing.
    form.page->editPage()->saveButton()->setFocus();
    form.save();
    QTRY_COMPARE(posts().size(), 1);
    QCOMPARE(posts().first().status, 409);
    QTRY_VERIFY(form.page->editPage()->saveButton()->isEnabled());
    // The message names the code as it was typed and comes from the answer.
    QCOMPARE(shownSnackbar(form.page), QStringLiteral("Le code fournisseur FRS-002 est déjà utilisé."));
    QCOMPARE(QApplication::focusWidget(), form.edit("code"));
    QVERIFY(form.isOpen());
    // A refusal must cost the user nothing typed: the other fields keep their text for the next
    // try.
    QCOMPARE(form.edit("raisonSociale")->text(), QStringLiteral("Doublon"));
    QCOMPARE(form.edit("contactNom")->text(), QStringLiteral("Sami"));
    QCOMPARE(form.saves, 0);

    // Another refusal keeps the caret where it is.
    form.type("code", QStringLiteral("FRS-777"));
    // A problem without detail text, and with a status other than 409: neither the wording nor the
    // focus of the first refusal applies.
    m_f->server.answerWith("POST", "/api/suppliers", standin::Answer::problem(400, "Bad Request", {}));
    // Typing the new code left the focus in that field, so it is moved away before the press;
    // otherwise the last check could not hold.
    form.edit("contactNom")->setFocus();
    form.save();
    QTRY_COMPARE(posts().size(), 2);
    QTRY_VERIFY(form.page->editPage()->saveButton()->isEnabled());
    // A refusal without words of its own says what its status means, as every page does.
    QCOMPARE(shownSnackbar(form.page),
        QStringLiteral("Le serveur a refusé la demande : vérifiez ce qui est saisi puis réessayez."));
    QVERIFY(QApplication::focusWidget() != form.edit("code"));
}

void TestDetailSupplierPage::editingShowsTheBalanceAndNoGenerateControl()
{
    // FRS-005 carries no "active"; FRS-011 a nested withholding type.
    OpenForm form(*m_f, stored(*m_f, 5));
    QCOMPARE(form.page->findChild<QLabel*>("generic_edit_title")->text(),
        QStringLiteral("Modifier le fournisseur"));
    // When editing there is no button at all, as opposed to the hidden one while a code is being
    // fetched.
    QVERIFY(!form.page->generateButton());
    QVERIFY(form.page->balanceCard());
    // The balance arrives by its own request. Until then value(2) gives an empty string instead of
    // failing, which allows polling.
    QTRY_COMPARE(
        form.page->balanceCard()->chipTexts().value(2), QStringLiteral("Reste à payer : 400.000 DT"));
    // The record has no "active" key, and the absence is read as active.
    QVERIFY(form.page->activeSwitch()->isChecked());
    QCOMPARE(form.edit("code")->text(), QStringLiteral("FRS-005"));
    QCOMPARE(form.edit("raisonSociale")->text(), QStringLiteral("Médina Textiles"));
    // An existing supplier keeps its code, so none may be asked for.
    QVERIFY(m_f->server.requestsTo("/api/suppliers/nextCode").isEmpty());
    // The card comes first, then the code.
    QWidget* form0 = form.page->editPage()->form();
    // Both positions are mapped to the form, since widgets with different parents have no
    // comparable y of their own.
    QVERIFY(
        form.page->balanceCard()->mapTo(form0, QPoint()).y() < form.edit("code")->mapTo(form0, QPoint()).y());

    form.type("contactNom", QStringLiteral("Sonia M."));
    // Turns the switch off, so the body must carry an explicit false where the record had no key.
    form.page->activeSwitch()->click();
    form.save();
    QTRY_VERIFY(!form.isOpen());
    const standin::HttpRequest put = m_f->server.requestsTo("/api/suppliers/5", "PUT").last();
    QCOMPARE(put.status, 200);
    QCOMPARE(put.jsonObject().value("id"), QJsonValue(5));
    QCOMPARE(put.jsonObject().value("active"), QJsonValue(false));
    QCOMPARE(put.jsonObject().value("contactNom"), QJsonValue("Sonia M."));
    QCOMPARE(form.saves, 1);
}

void TestDetailSupplierPage::theWithholdingTypeIsFetchedAtEachOpeningAndFilteredLocally()
{
    OpenForm form(*m_f, stored(*m_f, 11));
    SearchablePicker<WithholdingTaxType>* picker = form.page->withholdingPicker();
    // The label comes from the supplier's own record: it is shown although no list has been
    // fetched yet, as the next check confirms.
    QCOMPARE(picker->display()->text(), QStringLiteral("Marchés (1.00%)"));
    QVERIFY(typeRequests().isEmpty());
    picker->openPopup();
    QTRY_COMPARE(picker->rowLabels(),
        (QStringList { "Honoraires (1.50%)", "Marchés (1.00%)", "Loyers (10.00%)", "Retenue 1.5% (1.50%)",
            "Retenue 5% (ancien barème) (5.00%)" }));
    QCOMPARE(typeRequests().size(), 1);
    QTest::keyClicks(picker->searchField(), QStringLiteral("LOY"));
    // The clock is the fixture's, moved by hand. The filter waits one second after the typing: at
    // 999 ms all five rows are still there, and the next millisecond applies it.
    m_f->scheduler.advance(999ms);
    QCOMPARE(picker->rowLabels().size(), 5);
    m_f->scheduler.advance(1ms);
    // The chosen type stays listed, so it can always be seen.
    QCOMPARE(picker->rowLabels(), (QStringList { "Loyers (10.00%)", "Marchés (1.00%)" }));
    QCOMPARE(typeRequests().size(), 1);
    // Row numbers refer to the filtered list, where row 0 is Loyers.
    picker->chooseRow(0);
    QCOMPARE(picker->display()->text(), QStringLiteral("Loyers (10.00%)"));
    // A second opening asks the server again and does not trust the types fetched before.
    picker->openPopup();
    QTRY_COMPARE(typeRequests().size(), 2);
    // Loyers is now both the match and the chosen type, so one row remains where there were two.
    QTRY_COMPARE(picker->rowLabels(), (QStringList { "Loyers (10.00%)" })); // the text typed still filters
    picker->closePopup();

    form.save();
    QTRY_VERIFY(!form.isOpen());
    const standin::HttpRequest put = m_f->server.requestsTo("/api/suppliers/11", "PUT").last();
    QCOMPARE(put.jsonObject().value("withholdingTaxTypeId"), QJsonValue(3));
    // The form sends just the id; the label in the stored record is filled in by the server.
    QCOMPARE(stored(*m_f, 11).withholdingTaxLabel, QStringLiteral("Loyers"));
}

void TestDetailSupplierPage::clearingTheWithholdingTypeSendsNoKey()
{
    // The list is made to fail for the whole test, to show that showing, clearing and saving the
    // type do not need it.
    m_f->server.answerWith("GET", "/api/purchase/withholding-tax-types",
        standin::Answer::problem(500, "Internal Server Error", "Indisponible"));
    OpenForm form(*m_f, stored(*m_f, 1));
    SearchablePicker<WithholdingTaxType>* picker = form.page->withholdingPicker();
    QCOMPARE(picker->display()->text(), QStringLiteral("Honoraires (1.50%)"));
    // A failed list concerns the drop-down only.
    picker->openPopup();
    QTRY_VERIFY(picker->statusText().startsWith(QStringLiteral("Erreur de chargement")));
    picker->closePopup();
    QVERIFY(picker->clearButton()->isVisibleTo(form.page));
    QTest::mouseClick(picker->clearButton(), Qt::LeftButton);
    QVERIFY(picker->display()->text().isEmpty());
    QVERIFY(!picker->clearButton()->isVisibleTo(form.page));
    // Null in the form's values becomes a missing key in the body, as checked after the save.
    QVERIFY(form.page->editPage()->fieldValues().value("withholdingTaxTypeId").isNull());
    form.save();
    QTRY_VERIFY(!form.isOpen());
    const standin::HttpRequest put = m_f->server.requestsTo("/api/suppliers/1", "PUT").last();
    QCOMPARE(put.status, 200);
    QVERIFY(!put.jsonObject().contains("withholdingTaxTypeId"));
    QVERIFY(!stored(*m_f, 1).withholdingTaxTypeId);
}

void TestDetailSupplierPage::savesScreenshots()
{
    {
        // This form lives in a block of its own, so its window is gone before the next one opens.
        OpenForm form(*m_f, std::nullopt, 1366);
        form.window.navigator.resize(1366, 768);
        QTRY_COMPARE(form.edit("code")->text(), QStringLiteral("FRS-031"));
        // An invalid e-mail, so that the picture shows the field with its message.
        form.type("email", QStringLiteral("a@b"));
        form.save();
        QVERIFY(QTest::qWaitForWindowExposed(&form.window.navigator));
        QCoreApplication::processEvents();
        QVERIFY(
            form.window.navigator.grab().save(QDir(testOutputDir()).filePath("supplier_form_new_fr.png")));
    }
    OpenForm form(*m_f, stored(*m_f, 3), 1366);
    form.window.navigator.resize(1366, 768);
    // Waits for the card's six chips, or the picture could be taken while the balance is still
    // loading.
    QTRY_COMPARE(form.page->balanceCard()->chipTexts().size(), 6);
    QVERIFY(QTest::qWaitForWindowExposed(&form.window.navigator));
    QCoreApplication::processEvents();
    QVERIFY(form.window.navigator.grab().save(QDir(testOutputDir()).filePath("supplier_form_edit_fr.png")));
    // The language changes while the form is open, so the picture also shows that an open page
    // follows.
    applyUiLocale(QLocale(QLocale::Arabic));
    // The layout must have turned to right-to-left before the grab.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QCoreApplication::processEvents();
    QVERIFY(form.window.navigator.grab().save(QDir(testOutputDir()).filePath("supplier_form_edit_ar.png")));
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

QTEST_MAIN(TestDetailSupplierPage)
#include "test_detail_supplier_page.moc"
