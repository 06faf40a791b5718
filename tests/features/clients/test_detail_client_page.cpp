// The customer form against the stand-in: its checks and the body it sends, the stored types, the
// counter customer's read-only view, a failed save, the paired fields and the credit block.
#include "client_fixture.h"
#include "support/list_probe.h"

#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "features/clients/presentation/client_credit_status_block.h"
#include "features/clients/presentation/detail_client_page.h"
#include "features/clients/presentation/pair_row.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/client_model.h"
#include "features/clients/public/providers.h"
#include "standin/books/client_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// One form under test in its own navigator window. The page's save callback captures this, so an
// OpenForm must stay where it was built: a copy or a move would leave the callback counting in the
// old object. Tests create it as a local and talk to the page through its fields, switches and
// save button. Once a save has closed the form they go on with isOpen(), saves and the window, and
// no longer reach into the page.
struct OpenForm {
    // Not owned: the navigator takes the page over in the constructor, so nothing here may delete
    // it, and it is not to be dereferenced after the navigator has dropped it.
    DetailClientPage* page;
    NavigatorWindow window;
    // Raised by the page's callback once per write reported to the opener. It holds 0 before the
    // constructor body runs, so the callback never meets an unset count.
    int saves = 0;

    // Without a client the page opens as the creation form. The width matters to tests that look
    // at the layout; the others take the default of 900.
    OpenForm(ClientFixture& f, std::optional<Client> client, int width = 900)
        : page(nullptr)
        , window(std::make_unique<QWidget>(), width)
    {
        auto created
            = std::make_unique<DetailClientPage>(*f.container, std::move(client), [this] { ++saves; });
        // The raw pointer is taken before the push, because the unique_ptr is empty once it has
        // been moved from.
        page = created.get();
        window.navigator.push(std::move(created));
    }
    // Replaces a field's text the way a paste would. insert() lets a validator on the edit turn
    // the text down, while setText() would put it there regardless, and the rows expecting a
    // refused typing would then test nothing a user can do.
    void type(const QString& key, const QString& text) const
    {
        QLineEdit* edit = page->field(key)->lineEdit();
        edit->clear();
        edit->insert(text);
    }
    // Needs a page with an edit view: the counter customer's read-only page has a null editPage().
    // A click on a disabled button does nothing, so a test that saves twice first waits for the
    // button to be enabled again.
    void save() const { QTest::mouseClick(page->editPage()->saveButton(), Qt::LeftButton); }
    // Compares pointers without dereferencing the page, so it can still be asked after the form
    // has closed. Closing follows the server's answer, which is why callers wait for it with
    // QTRY_VERIFY.
    bool isOpen() const { return window.navigator.currentPage() == page; }
};

// Builds a customer through the model's own JSON reading, so members left out of the text get
// whatever the model gives them. Text that is not valid JSON yields an empty object rather than an
// error: a typing slip in a row would quietly open a different customer from the one intended.
Client stored(const char* json)
{
    return ClientModel::fromJson(QJsonDocument::fromJson(json).object()).toEntity();
}

} // namespace

// Each test, and each row of a data-driven one, runs against a new fixture with its own server and
// container, so request counts, faults and stored customers do not carry over. The forms are
// locals of the test functions and are destroyed before cleanup() drops the fixture whose
// container they were given.
class TestDetailClientPage : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first fixture exists. The theme has to be in place before
    // typingStartsWithTheName compares painted edges with its colours, and the messages compared
    // in the tests are the French ones.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init() { m_f = std::make_unique<ClientFixture>(); }
    // Dropping the fixture here, and not leaving it to the next init(), keeps two of them from
    // living at once: the assignment in init() builds the new one before it would release the old.
    void cleanup() { m_f.reset(); }
    void typingStartsWithTheName_data();
    void typingStartsWithTheName();
    void checksAndSends_data();
    void checksAndSends();
    void initialTexts_data();
    void initialTexts();
    void storedTypesOpenAsTheyAre();
    void hiddenCompanyFieldsTravel();
    void aCounterCustomerOpensReadOnly();
    void aFailedSaveKeepsTheValues();
    void aLostAnswerLeavesOneClient_data();
    void aLostAnswerLeavesOneClient();
    void anOlderTwinIsNotTheSave_data();
    void anOlderTwinIsNotTheSave();
    void aLostEditThenChangedIsSavedOnce_data();
    void aLostEditThenChangedIsSavedOnce();
    void pairsSitSideBySideFrom540();
    void switchesShowTheirSubtitleUnderThem_data();
    void switchesShowTheirSubtitleUnderThem();
    void showsTheStoredCreditPosition();

private:
    // Creations alone. The search is also a POST, but to /api/clients/search, and is not counted:
    // aLostAnswerLeavesOneClient expects a single entry here even when the customer was found by
    // reading back.
    QList<standin::HttpRequest> posts() const { return m_f->server.requestsTo("/api/clients", "POST"); }
    std::unique_ptr<ClientFixture> m_f;
};

// Opened, the form gives the keyboard to the name its type asks for, drawn with the focus edge;
// the fields at rest keep the resting one. A counter customer's view takes no typing.
void TestDetailClientPage::typingStartsWithTheName_data()
{
    QTest::addColumn<QString>("json"); // empty: a new customer
    QTest::addColumn<QString>("focused"); // the field's key; empty: no field takes it
    QTest::addColumn<QString>("resting");
    QTest::newRow("new") << ""
                         << "firstName"
                         << "lastName";
    QTest::newRow("company") << R"({"id":10,"customerType":"COMPANY","companyName":"Atlas"})"
                             << "companyName"
                             << "taxIdentifier";
    // The first name is stored and yet the company name takes the keyboard: a type the form does
    // not know is laid out like a company.
    QTest::newRow("unknown type") << R"({"id":3,"customerType":"VIP","firstName":"Sami"})"
                                  << "companyName"
                                  << "email";
    QTest::newRow("counter customer") << R"({"id":59,"customerType":"WALK_IN"})"
                                      << ""
                                      << "";
}

void TestDetailClientPage::typingStartsWithTheName()
{
    QFETCH(QString, json);
    QFETCH(QString, focused);
    QFETCH(QString, resting);
    // The empty string stands for no client at all, which is not the same as a client read from an
    // empty object. The temporary bytes behind constData() live until the end of the full
    // expression, long enough for stored() to parse them.
    OpenForm form(*m_f, json.isEmpty() ? std::nullopt : std::optional(stored(json.toUtf8().constData())));
    form.window.navigator.activateWindow();
    // QApplication::focusWidget() stays null while none of the application's windows is active, so
    // the focus checks below would fail on an inactive window whatever the form did.
    QVERIFY(QTest::qWaitForWindowActive(&form.window.navigator));
    if (focused.isEmpty()) {
        // Waits for some widget to hold the focus first. With a null focus widget the cast on the
        // next line would give null as well and the check would pass without having looked at
        // anything.
        QTRY_VERIFY(QApplication::focusWidget());
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        return;
    }
    QLineEdit* edit = form.page->field(focused)->lineEdit();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    const AppColors& colors = AppTheme::colors();
    QWidget* frame = form.page->field(focused)->findChild<QWidget*>(QStringLiteral("formFieldFrame"));
    QCOMPARE(topEdge(frame, 0), colors.primary);
    // The second depth tells the thickness apart: a focused field is still in the primary colour
    // there, whereas a resting one has gone from its border colour to the surface.
    QCOMPARE(topEdge(frame, 1), colors.primary);
    QWidget* other = form.page->field(resting)->findChild<QWidget*>(QStringLiteral("formFieldFrame"));
    QCOMPARE(topEdge(other, 0), colors.fieldBorder);
    QCOMPARE(topEdge(other, 1), colors.surface);
}

// Each row describes a new customer as typed and one outcome. A row with a field name expects a
// message on that field and no request; a row without one expects a creation whose body holds at
// least the listed members. The mark <refused> stands for any non-empty message, where the wording
// is not what is being checked.
void TestDetailClientPage::checksAndSends_data()
{
    QTest::addColumn<bool>("company");
    QTest::addColumn<bool>("credit");
    QTest::addColumn<QStringList>("edits"); // "key=text"
    QTest::addColumn<QString>("field"); // the field showing a message; empty: the form is sent
    QTest::addColumn<QString>("expected"); // the message, or the body member as JSON ("absent")

    const QStringList names { "firstName=Zoé", "lastName=Ben Ali" };
    const QStringList company { "companyName=Atlas", "taxIdentifier=123A", "billingAddress=Tunis" };
    QTest::newRow("new customer: no id")
        << false << false << names << ""
        << R"({"walkIn":false,"loyaltyPoints":0,"active":true,"customerType":"INDIVIDUAL"})";
    QTest::newRow("blank first name")
        << false << false << QStringList { "firstName=  ", "lastName=Ben" } << "firstName"
        << "Obligatoire";
    QTest::newRow("company without name")
        << true << false << QStringList { "taxIdentifier=1", "billingAddress=Tunis" } << "companyName"
        << "Obligatoire";
    QTest::newRow("company without billing address")
        << true << false << QStringList { "companyName=Atlas", "taxIdentifier=1" } << "billingAddress"
        << "Obligatoire pour une société";
    // The empty first name is the point of this row: a company is not asked for a person's name,
    // and the member still travels as an empty string rather than being left out.
    QTest::newRow("company sent") << true << false << company << ""
                                  << R"({"companyName":"Atlas","customerType":"COMPANY","firstName":""})";
    QTest::newRow("e-mail without dot")
        << false << false << names + QStringList { "email=zoe@mail" } << "email"
        << "Email invalide";
    QTest::newRow("empty e-mail sent empty") << false << false << names << ""
                                             << R"({"email":""})";
    // Comma and point are both decimal marks in the ceiling: "1000,5" here and "1000.5" in the
    // next row must both reach the server as the number 1000.5.
    QTest::newRow("ceiling with comma") << false << true << names + QStringList { "creditLimit=1000,5" } << ""
                                        << R"({"creditLimit":1000.5,"creditAllowed":true})";
    QTest::newRow("ceiling with point") << false << true << names + QStringList { "creditLimit=1000.5" } << ""
                                        << R"({"creditLimit":1000.5})";
    QTest::newRow("negative ceiling")
        << false << true << names + QStringList { "creditLimit=-1" } << "creditLimit"
        << "<refused>";
    // The space between groups is dropped, so "1 000" is sent as 1000 and not cut down to 1.
    QTest::newRow("pasted grouped ceiling")
        << false << true << names + QStringList { "creditLimit=1 000" } << ""
        << R"({"creditLimit":1000})";
    QTest::newRow("ceiling inf") << false << true << names + QStringList { "creditLimit=inf" }
                                 << "creditLimit"
                                 << "<refused>";
    QTest::newRow("ceiling nan") << false << true << names + QStringList { "creditLimit=nan" }
                                 << "creditLimit"
                                 << "<refused>";
    // 1e400 is beyond the range of a double, whose largest value is about 1.8e308. A plain
    // conversion would overflow, so the field has to report it as it does "inf" and "nan".
    QTest::newRow("ceiling 1e400") << false << true << names + QStringList { "creditLimit=1e400" }
                                   << "creditLimit"
                                   << "<refused>";
    QTest::newRow("arabic-indic ceiling") << false << true << names + QStringList { "creditLimit=١٥٠٠" } << ""
                                          << R"({"creditLimit":1500})";
    // Nothing is typed in the ceiling, and it is sent all the same, as 0 next to creditAllowed
    // false.
    QTest::newRow("credit off") << false << false << names << ""
                                << R"({"creditLimit":0,"creditAllowed":false})";
    QTest::newRow("points 12a") << false << false << names + QStringList { "loyaltyPoints=12a" }
                                << "loyaltyPoints"
                                << "<refused>";
    QTest::newRow("points in arabic-indic digits")
        << false << false << names + QStringList { "loyaltyPoints=١٢٠" } << ""
        << R"({"loyaltyPoints":120})";
    QTest::newRow("points grouped by threes")
        << false << false << names + QStringList { "loyaltyPoints=1 200" } << ""
        << R"({"loyaltyPoints":1200})";
    // Points are whole numbers: "1 200" above is a grouping and gives 1200, while "12,5" must be
    // refused and neither rounded to 12 nor read as 125.
    QTest::newRow("points with a decimal comma refused")
        << false << false << names + QStringList { "loyaltyPoints=12,5" } << "loyaltyPoints"
        << "<refused>";
    QTest::newRow("points with a decimal point refused")
        << false << false << names + QStringList { "loyaltyPoints=12.5" } << "loyaltyPoints"
        << "<refused>";
    QTest::newRow("points inf") << false << false << names + QStringList { "loyaltyPoints=inf" }
                                << "loyaltyPoints"
                                << "<refused>";
    QTest::newRow("points nan") << false << false << names + QStringList { "loyaltyPoints=nan" }
                                << "loyaltyPoints"
                                << "<refused>";
    QTest::newRow("negative points refused")
        << false << false << names + QStringList { "loyaltyPoints=-3" } << "loyaltyPoints"
        << "<refused>";
}

// Fills a new form from the row, presses save once and then follows one of two paths: a message on
// the form with nothing sent, or one POST followed by the form closing.
void TestDetailClientPage::checksAndSends()
{
    QFETCH(bool, company);
    QFETCH(bool, credit);
    QFETCH(QStringList, edits);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    OpenForm form(*m_f, std::nullopt);
    QVERIFY(form.page->typeTile("INDIVIDUAL")->isChecked());
    // The type and the credit switch come before the typing because they decide which fields are
    // shown and checked: the ceiling, for one, is hidden while credit is off.
    if (company)
        QTest::mouseClick(form.page->typeTile("COMPANY"), Qt::LeftButton);
    if (credit)
        form.page->switchFor("creditAllowed")->click();
    for (const QString& edit : edits)
        form.type(edit.section(QLatin1Char('='), 0, 0), edit.section(QLatin1Char('='), 1));
    form.save();

    if (!field.isEmpty()) {
        // A refused typing leaves a figure the user did not type: the field says why, nothing goes.
        if (expected == QLatin1String("<refused>"))
            QVERIFY(!form.page->field(field)->errorText().isEmpty());
        else
            QCOMPARE(form.page->field(field)->errorText(), expected);
        QVERIFY(form.isOpen());
        // Nothing was started: not even the customers' list holder.
        QVERIFY(!m_f->container->exists(clientControllerProvider));
        return;
    }
    QTRY_COMPARE(posts().size(), 1);
    const QJsonObject body = posts().first().jsonObject();
    // The server gives the id, so a creation must not carry one, not even as null: contains()
    // would find that too.
    QVERIFY(!body.contains("id"));
    const QJsonObject members = QJsonDocument::fromJson(expected.toUtf8()).object();
    // Compares just the members the row names; others in the body are ignored. A member missing
    // from the body reads as undefined, which equals none of the expected values, so it fails the
    // comparison.
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it.value() == QJsonValue(QStringLiteral("absent")))
            QVERIFY2(!body.contains(it.key()), qPrintable(it.key()));
        else
            QCOMPARE(body.value(it.key()), it.value());
    }
    QTRY_VERIFY(!form.isOpen());
    QCOMPARE(form.saves, 1);
}

void TestDetailClientPage::initialTexts_data()
{
    QTest::addColumn<QByteArray>("json"); // empty: a new customer
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    QTest::newRow("new: points") << QByteArray() << "loyaltyPoints"
                                 << "0";
    QTest::newRow("new: ceiling") << QByteArray() << "creditLimit"
                                  << "0.0";
    QTest::newRow("new: e-mail") << QByteArray() << "email"
                                 << "";
    QTest::newRow("whole ceiling") << QByteArray(R"({"id":3,"creditLimit":1500})") << "creditLimit"
                                   << "1500.0";
    QTest::newRow("decimal ceiling") << QByteArray(R"({"id":3,"creditLimit":12.5})") << "creditLimit"
                                     << "12.5";
    QTest::newRow("a million, no exponent")
        << QByteArray(R"({"id":3,"creditLimit":1000000})") << "creditLimit"
        << "1000000.0";
    QTest::newRow("stored points") << QByteArray(R"({"id":3,"loyaltyPoints":42})") << "loyaltyPoints"
                                   << "42";
    QTest::newRow("stored text") << QByteArray(R"({"id":3,"phone":"+216 71"})") << "phone"
                                 << "+216 71";
}

void TestDetailClientPage::initialTexts()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, key);
    QFETCH(QString, text);
    OpenForm form(*m_f, json.isEmpty() ? std::nullopt : std::optional<Client>(stored(json)));
    QCOMPARE(form.page->field(key)->text(), text);
    if (json.isEmpty()) {
        QVERIFY(form.page->switchFor("active")->isChecked());
        QVERIFY(!form.page->switchFor("creditAllowed")->isChecked());
        // isVisibleTo() asks whether the field would show if the page did, so the answer does not
        // depend on the window being on screen yet.
        QVERIFY(!form.page->field("creditLimit")->isVisibleTo(form.page));
    }
}

// An empty stored type opens as an individual, whereas an unknown one is neither replaced nor
// corrected: "VIP" goes back to the server as "VIP". The inner block closes the first form before
// the second one opens.
void TestDetailClientPage::storedTypesOpenAsTheyAre()
{
    {
        OpenForm form(*m_f, stored(R"({"id":3,"customerType":"","firstName":"Sami","lastName":"T"})"));
        QVERIFY(form.page->typeTile("INDIVIDUAL")->isChecked());
        QVERIFY(!form.page->field("companyName")->isVisibleTo(form.page));
    }
    // An unknown type shows the company fields, highlights no tile and checks no type-bound field:
    // no last name, company name nor billing address, and it is sent as it is.
    OpenForm form(*m_f, stored(R"({"id":3,"customerType":"VIP","firstName":"Sami","taxIdentifier":"T-9"})"));
    QVERIFY(!form.page->typeTile("INDIVIDUAL")->isChecked());
    QVERIFY(!form.page->typeTile("COMPANY")->isChecked());
    QVERIFY(form.page->field("companyName")->isVisibleTo(form.page));
    form.save();
    QTRY_VERIFY(!form.isOpen());
    // Taken after the form has closed, when the PUT is known to have been logged; first() on an
    // empty list would abort the run instead of failing the test.
    const QJsonObject body = m_f->server.requestsTo("/api/clients/3", "PUT").first().jsonObject();
    QCOMPARE(body.value("id"), 3);
    QCOMPARE(body.value("customerType"), QStringLiteral("VIP"));
    QCOMPARE(body.value("companyName"), QStringLiteral(""));
}

// Turning a company into an individual hides the company fields but must not empty them. The
// stored values still go out with the update, so changing the type by mistake and saving does not
// wipe them.
void TestDetailClientPage::hiddenCompanyFieldsTravel()
{
    OpenForm form(*m_f,
        stored(R"({"id":10,"customerType":"COMPANY","companyName":"Atlas","taxIdentifier":"0987B",)"
               R"("vatNumber":"TVA-1","registrationNumber":"RC-2","billingAddress":"Ben Arous"})"));
    QVERIFY(form.page->typeTile("COMPANY")->isChecked());
    QTest::mouseClick(form.page->typeTile("INDIVIDUAL"), Qt::LeftButton);
    QVERIFY(!form.page->field("companyName")->isVisibleTo(form.page));
    // The stored company has no personal names, and an individual cannot be saved without them, so
    // both are typed before the save.
    form.type("firstName", "Sami");
    form.type("lastName", "Trabelsi");
    form.save();
    QTRY_VERIFY(!form.isOpen());
    const QJsonObject body = m_f->server.requestsTo("/api/clients/10", "PUT").first().jsonObject();
    QCOMPARE(body.value("customerType"), QStringLiteral("INDIVIDUAL"));
    QCOMPARE(body.value("firstName"), QStringLiteral("Sami"));
    for (const auto& [key, value] : { std::pair { "companyName", "Atlas" }, { "taxIdentifier", "0987B" },
             { "vatNumber", "TVA-1" }, { "registrationNumber", "RC-2" } })
        QCOMPARE(body.value(key), QString::fromUtf8(value));
    QCOMPARE(form.saves, 1);
}

// A WALK_IN customer gets a view without an edit page: a title and the values that exist, with the
// credit switch's false written as "Non".
void TestDetailClientPage::aCounterCustomerOpensReadOnly()
{
    m_f->server.clearLog();
    OpenForm form(
        *m_f, stored(R"({"id":59,"customerType":"WALK_IN","phone":"+216 1","creditAllowed":false})"));
    QVERIFY(!form.page->editPage());
    QCOMPARE(
        form.page->findChild<QLabel*>("client_walk_in_title")->text(), QStringLiteral("Client comptoir"));
    QStringList values;
    for (const QLabel* label : form.page->findChildren<QLabel*>("client_walk_in_value"))
        values << label->text();
    QCOMPARE(values, (QStringList { "+216 1", "Non" })); // no e-mail row without an e-mail
    // exists() looks without creating, unlike notifier(), which would start the holder and spoil
    // the check. Showing this view must start neither the customers' list nor a credit status
    // request for customer 59.
    QVERIFY(!m_f->container->exists(clientControllerProvider));
    QVERIFY(!m_f->container->exists(clientCreditStatusProvider(59)));
}

// A 500 on the creation must leave the form open with its texts and report nothing to the opener.
// The second press then sends a body equal to the first, which shows that no field was altered by
// the failure.
void TestDetailClientPage::aFailedSaveKeepsTheValues()
{
    m_f->server.answerWith(
        "POST", "/api/clients", standin::Answer::problem(500, "Erreur", "Base indisponible"));
    OpenForm form(*m_f, std::nullopt);
    form.type("firstName", "Zoé");
    form.type("lastName", "Ben Ali");
    form.type("phone", "+216 55");
    form.save();
    QTRY_COMPARE(posts().size(), 1);
    // The button coming back is the sign that the first save has ended. Pressing earlier could hit
    // a disabled button, and no second request would follow.
    QTRY_VERIFY(form.page->editPage()->saveButton()->isEnabled());
    QVERIFY(form.isOpen());
    QCOMPARE(form.saves, 0);
    QCOMPARE(form.page->field("phone")->text(), QStringLiteral("+216 55"));

    m_f->server.answerWith("POST", "/api/clients",
        standin::Answer::json(201, QJsonObject { { "id", 99 }, { "firstName", "Zoé" } }));
    form.save();
    QTRY_COMPARE(posts().size(), 2);
    QCOMPARE(posts().at(1).jsonObject(), posts().at(0).jsonObject());
    QTRY_VERIFY(!form.isOpen());
}

// Combines ways of losing the answer with what the user does next. A reset loses the answer after
// the customer was written, which is why the first row needs no second POST; a 503 comes before
// the write. Each fault is spent on one request, so in the conflict rows the first POST meets the
// reset and the retry meets the 409.
void TestDetailClientPage::aLostAnswerLeavesOneClient_data()
{
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    QTest::addColumn<bool>("retried"); // "Sauvegarder" pressed again after the first message
    QTest::addColumn<bool>("retyped"); // the e-mail changed before the second press

    // With the search failing too, the form cannot read back whether the customer was written, so
    // it has to say that the save is not confirmed and leave the next press to the user.
    const QStringList unread { "POST /api/clients reset", "POST /api/clients/search status=502" };
    const QStringList refusedFirst { "POST /api/clients status=503" };
    const QStringList conflict = unread + QStringList { "POST /api/clients status=409" };
    QTest::newRow("reset, found by reading back")
        << QStringList { "POST /api/clients reset" } << false << false;
    QTest::newRow("reset and unread, then the retry") << unread << true << false;
    QTest::newRow("a 503 before the write, then the retry") << refusedFirst << true << false;
    QTest::newRow("unread, then a 409 on the retry") << conflict << true << false;
    // The creation goes again as first sent, then the e-mail typed since as its update.
    QTest::newRow("reset and unread, then retyped") << unread << true << true;
    QTest::newRow("a 503 before the write, then retyped") << refusedFirst << true << true;
    QTest::newRow("unread, a 409 on the retry, then retyped") << conflict << true << true;
}

// One press of "Sauvegarder" makes one customer, whatever the network loses.
void TestDetailClientPage::aLostAnswerLeavesOneClient()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, retried);
    QFETCH(bool, retyped);
    const QString name = QStringLiteral("Mejri-Unique");
    // Counts the customers in the server's own book by a last name used nowhere else in this test,
    // so it sees what was really written and not what the form believes. Inside this function the
    // lambda hides the helper of the same name.
    const auto stored = [this, &name] {
        const QList<QJsonObject> clients
            = m_f->server.book<standin::ClientBook>().clients(standin::demo::companyCode.toString());
        return std::count_if(clients.cbegin(), clients.cend(),
            [&name](const QJsonObject& c) { return c.value("lastName").toString() == name; });
    };
    // The holder's own first load is done before the faults apply.
    ClientController* controller = m_f->container->notifier(clientControllerProvider);
    QTRY_VERIFY(!controller->state().isLoading());
    OpenForm form(*m_f, std::nullopt);
    form.type("firstName", "Sonia");
    form.type("lastName", name);
    form.type("email", "sonia@exemple.tn");
    // Added after the first load and the typing, so the first requests they can catch are those of
    // the save.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));

    form.save();
    if (retried) {
        QTRY_VERIFY(shownSnackbar(form.page).contains(QStringLiteral("n'est pas confirmé")));
        QTRY_VERIFY(form.page->editPage()->saveButton()->isEnabled());
        QVERIFY(form.isOpen());
        QCOMPARE(form.saves, 0);
        if (retyped)
            form.type("email", "sonia.mejri@exemple.tn");
        form.save();
    }
    QTRY_VERIFY(!form.isOpen());
    QCOMPARE(shownSnackbar(&form.window.navigator), QStringLiteral("Enregistrement effectué avec succès"));
    // The opener hears of each write: the creation, then the update.
    QCOMPARE(form.saves, retyped ? 2 : 1);
    QCOMPARE(stored(), 1);
    const QList<QJsonObject> clients
        = m_f->server.book<standin::ClientBook>().clients(standin::demo::companyCode.toString());
    // The count of 1 just above guarantees that the search finds a customer, so the iterator can
    // be dereferenced below without a check against the end.
    const auto made = std::find_if(clients.cbegin(), clients.cend(),
        [&name](const QJsonObject& c) { return c.value("lastName").toString() == name; });
    QCOMPARE(made->value("email").toString(),
        retyped ? QStringLiteral("sonia.mejri@exemple.tn") : QStringLiteral("sonia@exemple.tn"));
    const QList<standin::HttpRequest> sent = posts();
    QCOMPARE(sent.size(), retried ? 2 : 1);
    // The retry must repeat the key of the first creation: that is how the server can tell a
    // repeat from a second customer. When nothing was retried, the one request is compared with
    // itself.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // The retry carries the address as first sent, even after retyping, because a changed body
    // under the same key would be a different request. The new address goes out in the PUT counted
    // below.
    QCOMPARE(sent.last().jsonObject().value("email").toString(), QStringLiteral("sonia@exemple.tn"));
    const QList<standin::HttpRequest> updates
        = m_f->server.requestsTo(QStringLiteral("/api/clients/%1").arg(made->value("id").toInteger()), "PUT");
    QCOMPARE(updates.size(), retyped ? 1 : 0);
}

// Each row changes one member against the twin and leaves the names and e-mail equal, so a
// comparison that skipped that member would take the twin for the new customer. For "active" the
// click turns the switch off, since a new form opens with it on.
void TestDetailClientPage::anOlderTwinIsNotTheSave_data()
{
    QTest::addColumn<QString>("field"); // a text "key=value", or the key of a switch turned over
    QTest::addColumn<QString>("member"); // what the new customer holds that the twin does not
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("the loyalty card") << "loyaltyCardNo=CF-0099"
                                      << "loyaltyCardNo" << QJsonValue("CF-0099");
    QTest::newRow("the points") << "loyaltyPoints=12"
                                << "loyaltyPoints" << QJsonValue(12);
    QTest::newRow("an invoice always") << "invoiceRequired"
                                       << "invoiceRequired" << QJsonValue(true);
    QTest::newRow("a receipt only") << "receiptOnly"
                                    << "receiptOnly" << QJsonValue(true);
    QTest::newRow("inactive") << "active"
                              << "active" << QJsonValue(false);
}

// A customer saved before with the same names and e-mail is not taken for the save of one that
// differs from it in any member the form writes: the lost creation is not claimed saved, and the
// retry makes the customer as typed.
void TestDetailClientPage::anOlderTwinIsNotTheSave()
{
    QFETCH(QString, field);
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    const QString name = QStringLiteral("Jumeau-Unique");
    // Customers with the shared last name, in the book's order. The checks at the end count on the
    // twin coming first and the new customer last.
    const auto mine = [this, &name] {
        QList<QJsonObject> found;
        for (const QJsonObject& c :
            m_f->server.book<standin::ClientBook>().clients(standin::demo::companyCode.toString()))
            if (c.value("lastName").toString() == name)
                found.append(c);
        return found;
    };
    ClientController* controller = m_f->container->notifier(clientControllerProvider);
    QTRY_VERIFY(!controller->state().isLoading());
    const auto typeNames = [&name](OpenForm& form) {
        form.type("firstName", "Sonia");
        form.type("lastName", name);
        form.type("email", "sonia.jumeau@exemple.tn");
    };
    {
        OpenForm twin(*m_f, std::nullopt);
        typeNames(twin);
        twin.save();
        QTRY_VERIFY(!twin.isOpen());
    }
    QCOMPARE(mine().size(), 1);

    OpenForm form(*m_f, std::nullopt);
    typeNames(form);
    // An equals sign marks a text to type; without one the whole string is the key of a switch to
    // click.
    if (field.contains('='))
        form.type(field.section('=', 0, 0), field.section('=', 1));
    else
        form.page->switchFor(field)->click();
    // The creation never reaches the server, and its answer never comes.
    m_f->server.faults().add(*standin::Fault::parse("POST /api/clients drop"));
    form.save();
    QTRY_VERIFY(shownSnackbar(&form.window.navigator).contains(QStringLiteral("n'est pas confirmé")));
    QVERIFY(form.isOpen());
    QTRY_VERIFY(form.page->editPage()->saveButton()->isEnabled());
    QCOMPARE(form.saves, 0);
    // Still the twin alone: the dropped request wrote nothing. Reading back finds a customer with
    // the same names and e-mail, and the form must not have closed on the strength of it.
    QCOMPARE(mine().size(), 1);

    form.save();
    QTRY_VERIFY(!form.isOpen());
    QCOMPARE(shownSnackbar(&form.window.navigator), QStringLiteral("Enregistrement effectué avec succès"));
    const QList<QJsonObject> both = mine();
    QCOMPARE(both.size(), 2);
    // The twin must differ from the row's value. Otherwise the check on the new customer would
    // prove nothing, as either record could satisfy it.
    QVERIFY(both.first().value(member) != value);
    QCOMPARE(both.last().value(member), value);
    // The retry has to be the same request as the first attempt, and the twin's save a different
    // one: a key that came back with other content would be listed here.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestDetailClientPage::aLostEditThenChangedIsSavedOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first press
    QTest::addColumn<bool>("changed"); // the e-mail typed again before the second press
    // The id is given by the book while the test runs, so the path is written with a wildcard. The
    // search is made to fail as well, which keeps the form from reading back whether the edit
    // arrived.
    const QStringList unread { "PUT /api/clients/* reset", "POST /api/clients/search status=500" };
    QTest::newRow("lost and unread, then the retry") << unread << false;
    QTest::newRow("lost and unread, then changed") << unread << true;
    QTest::newRow("a 503 before the write, then the retry")
        << QStringList { "PUT /api/clients/* status=503" } << false;
    QTest::newRow("a 503 before the write, then changed")
        << QStringList { "PUT /api/clients/* status=503" } << true;
}

// A stored customer's edit whose answer is lost, then typed again: the customer ends holding what
// was typed last, one record, and no request goes under a key that went with another.
void TestDetailClientPage::aLostEditThenChangedIsSavedOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, changed);
    const QString tenant = standin::demo::companyCode.toString();
    // Written straight into the book, without a request, and before the holder's first load, so
    // that load can already include it and the request log holds nothing about its creation.
    const QJsonObject made = m_f->server.book<standin::ClientBook>().create(tenant,
        QJsonObject { { "customerType", "INDIVIDUAL" }, { "walkIn", false }, { "firstName", "Hela" },
            { "lastName", "Edition-Unique" }, { "email", "hela@exemple.tn" }, { "active", true } });
    const qint64 id = made.value("id").toInteger();
    ClientController* controller = m_f->container->notifier(clientControllerProvider);
    QTRY_VERIFY(!controller->state().isLoading());
    OpenForm form(*m_f, ClientModel::fromJson(made).toEntity());
    form.type("email", "hela.b@exemple.tn");
    // From here on the first PUT fails and the one after it goes through, so the second press is
    // what brings the form to close.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    form.save();
    QTRY_VERIFY(shownSnackbar(form.page).contains(QStringLiteral("n'est pas confirmé")));
    QTRY_VERIFY(form.page->editPage()->saveButton()->isEnabled());
    QVERIFY(form.isOpen());
    if (changed)
        form.type("email", "hela.ben@exemple.tn");
    form.save();
    QTRY_VERIFY(!form.isOpen());
    QCOMPARE(shownSnackbar(&form.window.navigator), QStringLiteral("Enregistrement effectué avec succès"));
    const std::optional<QJsonObject> stored = m_f->server.book<standin::ClientBook>().find(tenant, id);
    QVERIFY(stored);
    QCOMPARE(stored->value("email").toString(), changed ? "hela.ben@exemple.tn" : "hela.b@exemple.tn");
    // The comparison adds 1 for each match and 0 otherwise. More than one would mean that the
    // retried edit had created a customer instead of updating this one.
    int namesakes = 0;
    for (const QJsonObject& c : m_f->server.book<standin::ClientBook>().clients(tenant))
        namesakes += c.value("lastName").toString() == u"Edition-Unique";
    QCOMPARE(namesakes, 1);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// Checks both sides of the limit: a row of 540 pixels keeps its two fields next to each other, one
// of 539 stacks them.
void TestDetailClientPage::pairsSitSideBySideFrom540()
{
    OpenForm form(*m_f, std::nullopt, 1000);
    QTRY_VERIFY(form.page->isVisible());
    auto* row = form.page->findChild<PairRow*>("client_pair_row");
    // What the window is wider than the row by, taken as constant while resizing. If a window of
    // 1000 held a row of 900, the margin would be 100, and windows of 640 and 639 would give rows
    // of 540 and 539. Waiting for the exact row width below confirms it.
    const int margin = form.window.navigator.width() - row->width();
    for (const int width : { 540, 539 }) {
        form.window.navigator.resize(width + margin, 760);
        QTRY_COMPARE(row->width(), width);
        QCOMPARE(row->isSideBySide(), width >= 540);
    }
}

// The captions as a new customer shows them. The credit row is therefore read with credit off, the
// state in which a new form opens.
void TestDetailClientPage::switchesShowTheirSubtitleUnderThem_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("subtitle");

    QTest::newRow("invoice") << "invoiceRequired"
                             << "Une facture est toujours générée pour ce client";
    QTest::newRow("receipt") << "receiptOnly"
                             << "Reçu simple — pas de facture formelle";
    QTest::newRow("credit") << "creditAllowed"
                            << "Paiement comptant uniquement";
    QTest::newRow("active") << "active"
                            << "Un compte inactif ne peut pas effectuer d'achats";
}

void TestDetailClientPage::switchesShowTheirSubtitleUnderThem()
{
    QFETCH(QString, key);
    QFETCH(QString, subtitle);
    OpenForm form(*m_f, std::nullopt);
    QVERIFY(QTest::qWaitForWindowExposed(&form.window.navigator));
    const QCheckBox* check = form.page->switchFor(key);
    // The caption is searched for under the switch's own parent, since the object name is shared
    // by all four captions and a search from the page could return another switch's.
    const QLabel* caption = check->parentWidget()->findChild<QLabel*>("client_switch_subtitle");
    QVERIFY(caption);
    QCOMPARE(caption->text(), subtitle);
    QTRY_VERIFY(caption->isVisible());
    // Both positions are mapped to the page because each widget's own coordinates are relative to
    // its parent. The caption must start at the same left edge and no higher than the switch's
    // bottom: a switch at 100 with a height of 20 asks for 120 or more.
    const QPoint at = caption->mapTo(form.page, QPoint(0, 0));
    const QPoint switchAt = check->mapTo(form.page, QPoint(0, 0));
    QCOMPARE(at.x(), switchAt.x());
    QVERIFY(at.y() >= switchAt.y() + check->height());
}

// The block shows the server's figures for customer 9, not the form's: the ceiling passed in is 1,
// yet 3000.000 is expected. The rest follows from the debt of 860: 3000 - 860 leaves 2140
// available, and 860 / 3000 is 28.67 %, shown as 29 %.
void TestDetailClientPage::showsTheStoredCreditPosition()
{
    OpenForm form(*m_f,
        stored(
            R"({"id":9,"customerType":"INDIVIDUAL","firstName":"Walid","creditAllowed":true,"creditLimit":1})"));
    QTRY_VERIFY(!form.page->creditStatusBlock()->texts().isEmpty());
    QCOMPARE(form.page->creditStatusBlock()->texts(),
        (QStringList { "Encours actuel", "860.000", "Plafond", "3000.000", "Disponible", "2140.000",
            "Utilisation : 29 %" }));
    // Switching credit off shows "0" in the ceiling and sends 0.
    form.page->switchFor("creditAllowed")->click();
    QCOMPARE(form.page->field("creditLimit")->text(), QStringLiteral("0"));
    // Switching credit on again does not bring the earlier ceiling back: it stays at "0" until a
    // new one is typed.
    form.page->switchFor("creditAllowed")->click();
    QCOMPARE(form.page->field("creditLimit")->text(), QStringLiteral("0"));
    QVERIFY(QTest::qWaitForWindowExposed(&form.window.navigator));
    form.window.navigator.resize(900, 1800); // the whole form, credit block included
    QTRY_COMPARE(form.window.navigator.height(), 1800);
    // The picture is for a person to look at and is compared with nothing; the check fails only if
    // it cannot be written.
    QVERIFY(form.window.navigator.grab().save(QDir(testOutputDir()).filePath("client_form.png")));

    // Set before the form for customer 13 opens, since the block asks for the status on opening. A
    // failure there shows one line in place of the figures.
    m_f->server.answerWith(
        "GET", "/api/clients/13/credit-status", standin::Answer::problem(500, "Erreur", "Panne"));
    OpenForm failing(*m_f, stored(R"({"id":13,"firstName":"Salma"})"));
    QTRY_COMPARE(failing.page->creditStatusBlock()->texts(), QStringList { "Statut crédit indisponible" });
    OpenForm fresh(*m_f, std::nullopt);
    // A customer not yet saved has no id to ask a credit status for, so the page has no block at
    // all rather than an empty one.
    QVERIFY(!fresh.page->creditStatusBlock());
}

// Supplies main() with the application object that initTestCase() applies the theme to. The moc
// include after it is needed because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestDetailClientPage)
#include "test_detail_client_page.moc"
