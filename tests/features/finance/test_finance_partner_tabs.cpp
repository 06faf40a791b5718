// The partners, distributions and contributions tabs of the finance page against the stand-in:
// what each shows by right, the cards and rows, the dialogs (amounts and shares as typed, the
// bodies sent, what is read again after, refusals, a request held) and screenshots in French and
// Arabic.
#include "finance_page_opened.h"

#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/finance/presentation/tabs/finance_contributions_tab.h"
#include "features/finance/presentation/tabs/finance_distributions_tab.h"
#include "features/finance/presentation/tabs/finance_partner_dialogs.h"
#include "features/finance/presentation/tabs/finance_partners_tab.h"
#include "standin/books/finance_book.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTenant = QStringLiteral("demo");
const QString kFinanceView = QStringLiteral("FINANCE_VIEW");
const QString kPartnersView = QStringLiteral("PARTNER_FINANCE_VIEW");
const QString kPartnersManage = QStringLiteral("PARTNER_FINANCE_MANAGE");
const QString kDistributionsView = QStringLiteral("PROFIT_DISTRIBUTION_VIEW");
const QString kDistributionsManage = QStringLiteral("PROFIT_DISTRIBUTION_MANAGE");
// The full set adds the cash movement right to the five above. The payment and contribution tests
// sign in with it and expect the cash movements to be read again.
const QStringList kAll { kFinanceView, kPartnersView, kPartnersManage, kDistributionsView,
    kDistributionsManage, QStringLiteral("CASH_MOVEMENT_VIEW") };

// These lines have the exact form financeRequests() builds, the method, one space and the path, so
// a change to that form has to be made in both places.
const QString kDashboard = QStringLiteral("GET /api/finance/dashboard/company/1");
const QString kPartners = QStringLiteral("GET /api/company-partners/company/1");
const QString kContributions = QStringLiteral("GET /api/partner-capital-contributions/company/1");
// A search sent as a POST but used as a read: it shows up among the reads that follow a payment,
// not as a change.
const QString kWithdrawals = QStringLiteral("POST /api/partner-fund-movements/search");
const QString kDistributions = QStringLiteral("GET /api/profit-distributions/company/1");
const QString kCash = QStringLiteral("GET /api/cash-movements/company/1");
// The partner's id has to stay the last path segment, because financeRequests() cuts the common
// prefix from this function and reads the id after the last slash.
QString profitOf(int id) { return QStringLiteral("GET /api/partner-profit-actions/available/1/%1").arg(id); }
// The three partners of the demo book in ascending id, the order into which financeRequests()
// sorts a run of these reads.
const QStringList kAllProfits { profitOf(1), profitOf(2), profitOf(3) };

// Amounts are written with U+202F between thousands and U+00A0 before the currency. With both
// turned into ordinary spaces, 1250.5 can be compared as "1 250,500 TND". Labels and messages that
// contain no amount do not need this.
QString plainSpaces(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

using Opened = OpenedFinancePage;

// What a card's figure box shows.
QString figure(PartnerCard* card, int index) { return plainSpaces(card->figures().at(index)->amount()); }

// Replaces the field's text as typing would.
void typeInto(QLineEdit* edit, const QString& text)
{
    // The Delete key empties the field before typing, which matters for rows whose text is empty:
    // keyClicks() then sends nothing, and without the Delete the prefilled amount would stay.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The text arrives in one piece through the clipboard and the paste shortcut, so the field judges
// it whole rather than key by key as with typeInto(). It overwrites whatever the clipboard held.
void pasteInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QApplication::clipboard()->setText(text);
    QTest::keySequence(edit, QKeySequence::Paste);
}

} // namespace

class TestFinancePartnerTabs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Theme and locale are set once for the whole run. The expected texts and amounts are
        // French, so a test that changes the locale has to put this one back, as
        // savesScreenshots() does.
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Qt Test calls init() and cleanup() around every data row, not only around every function, so
    // prepared answers, held requests and users from one row never reach the next.
    void init() { m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true }); }
    // The order matters: first the subscription into the container, then the wait for open
    // requests, then the fixture itself, and the verdict last.
    void cleanup()
    {
        m_user = {};
        // A status of 0 marks a request the server has logged but not answered yet. Waiting here
        // keeps the fixture from being torn down in the middle of an exchange.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Lets the app handle the last answers while its objects still exist.
        QCoreApplication::processEvents();
        m_f.reset();
        // QVERIFY returns from the function when it fails, so it comes after the reset. Placed
        // earlier, a failure would leave the old fixture alive while init() builds the next one.
        QVERIFY(settled);
    }

    // Qt Test finds these private slots through the meta-object and runs them in declaration
    // order. A slot ending in _data is not a test of its own: it fills the rows for the slot of
    // the same name without the ending.
    void partnerRights_data();
    void partnerRights();
    void partnerCards();
    void avatarsAndShares_data();
    void avatarsAndShares();
    void availableProfitDecidesTheActions_data();
    void availableProfitDecidesTheActions();
    void aFailedProfitStaysOnItsCard();
    void newPartnerShares_data();
    void newPartnerShares();
    void aRefusedPartnerKeepsTheDialog();
    void noMessageOnceTheTabIsLeft();
    void profitActions_data();
    void profitActions();
    void aSecondPayWhileHeldSendsNothing();
    void refreshReadsPartnersThenTotals_data();
    void refreshReadsPartnersThenTotals();

    void contributionRights_data();
    void contributionRights();
    void contributionCards();
    void contributionAmounts_data();
    void contributionAmounts();
    void noPartnerLoadedNothingSent();

    void distributionRights_data();
    void distributionRights();
    void theRemainderDecides_data();
    void theRemainderDecides();
    void distributionAmounts_data();
    void distributionAmounts();
    void distributionRows();
    void aRefusedDistributionKeepsTheDialog();

    void savesScreenshots();

private:
    // A user of the demo company holding only these rights, known before the page opens.
    void signInWith(const QStringList& permissions)
    {
        // The counter is raised here and used again for the id below. The first call gives role
        // PARTNERS1, user partners1 and id 191, the second PARTNERS2 and 192, so no two sign-ins
        // share a name.
        const QString role = QStringLiteral("PARTNERS%1").arg(++m_users);
        const QString name = role.toLower();
        // The profile is stored under the bare role name, while the user and the sign-in carry it
        // with the ROLE_ prefix. Both have to come from the same variable for the rights to be
        // found.
        m_f->server.store().setRoleProfile(role, { permissions, { QStringLiteral("finance") } });
        m_f->server.store().addUser(
            standin::User { 190 + m_users, kTenant, name, name + QStringLiteral("@boutique-demo.example"),
                QStringLiteral("x"), { QStringLiteral("ROLE_") + role } });
        m_f->signInAs(name, { QStringLiteral("ROLE_") + role });
        // The subscription outlives this function in m_user and is dropped by cleanup().
        m_user = m_f->container->listen(currentUserProvider, [](const AsyncValue<CurrentUser>&) {});
        // The tabs decide what to show from the user's rights, so the test goes on only when the
        // user has been read.
        QTRY_VERIFY(m_f->container->read(currentUserProvider).hasValue());
    }
    // What the finance section asked, in order.
    QStringList financeRequests() const
    {
        // Requests of other sections, such as the one for the current user, are left out. The
        // prefix /api/partner- covers contributions, fund movements and profit actions at once.
        // Expenses and cash counts are listed although no test here expects them, so an unexpected
        // read of either makes a comparison fail.
        static const QStringList prefixes { QStringLiteral("/api/finance/"),
            QStringLiteral("/api/company-partners"), QStringLiteral("/api/partner-"),
            QStringLiteral("/api/profit-distributions"), QStringLiteral("/api/cash-movements"),
            QStringLiteral("/api/company-expenses"), QStringLiteral("/api/cash-counts") };
        QStringList out;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (std::any_of(
                    prefixes.begin(), prefixes.end(), [&](const QString& p) { return r.path.startsWith(p); }))
                out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        // The partners' profits go out together, so they arrive in any order: a run of them is
        // read in the partners' order.
        const auto isProfit = [](const QString& line) { return line.startsWith(profitOf(0).chopped(1)); };
        // For ".../available/1/3" this gives 3. Comparing the ids as numbers also puts 1000, the
        // id a new partner gets, after 3.
        const auto partnerOf = [](const QString& line) { return line.section(QLatin1Char('/'), -1).toInt(); };
        // Only neighbouring profit reads are reordered; everything else keeps its place. With
        // partners, profit 3, profit 1, profit 2, dashboard, the first step finds an empty run at
        // partners and moves on by one, the second sorts the three profits to 1, 2, 3, and the
        // loop ends after the dashboard.
        for (auto run = out.begin(); run != out.end();) {
            auto end = std::find_if_not(run, out.end(), isProfit);
            std::sort(
                run, end, [&](const QString& a, const QString& b) { return partnerOf(a) < partnerOf(b); });
            // The line at end is known not to be a profit read and can be skipped. At the end of
            // the list there is nothing to skip, and adding one would step past it.
            run = end == out.end() ? end : end + 1;
        }
        return out;
    }
    // Counts POST requests only, so a GET to the same path does not hide or fake a submission.
    QList<standin::HttpRequest> posts(const QString& path) const
    {
        return m_f->server.requestsTo(path, "POST");
    }
    // Starts from the dashboard the demo book computes and replaces only the given keys, so the
    // other figures stay plausible. The answer is built at the time of the call and does not
    // follow later changes to the book.
    void answerDashboard(const QJsonObject& changes)
    {
        QJsonObject dashboard = m_f->server.book<standin::FinanceBook>().dashboard(kTenant);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            dashboard.insert(it.key(), it.value());
        m_f->server.answerWith(
            "GET", QStringLiteral("/api/finance/dashboard/company/1"), standin::Answer::json(200, dashboard));
    }
    // Works as answerDashboard() does, for one partner. The book's result is dereferenced without
    // a check, so the id has to be one of the demo partners, 1 to 3.
    void answerProfit(int partnerId, const QJsonObject& changes)
    {
        QJsonObject profit = *m_f->server.book<standin::FinanceBook>().availableProfit(kTenant, partnerId);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            profit.insert(it.key(), it.value());
        m_f->server.answerWith("GET",
            QStringLiteral("/api/partner-profit-actions/available/1/%1").arg(partnerId),
            standin::Answer::json(200, profit));
    }
    // The partners tab with every card's figures in.
    FinancePartnersTab* openPartners(Opened& open)
    {
        // QTRY_VERIFY and QVERIFY contain a plain return, which does not compile in a function
        // that returns a pointer. The lambdas give them a void function to return from; a failure
        // is recorded all the same.
        [&] { QTRY_VERIFY(open.settled()); }();
        // Page indexes used throughout: 1 is the partners tab, 2 the distributions and 3 the
        // contributions. Tab 4 serves only as a place to go when leaving one of them.
        auto* tab = open.tab<FinancePartnersTab>(1);
        [&] {
            QVERIFY(tab);
            // Cards appear as soon as the partners are read, before their profits are. Until then
            // they show the loading line and hide their buttons, so checking earlier would test
            // the waiting state.
            QTRY_VERIFY(!tab->cards().isEmpty() && std::ranges::none_of(tab->cards(), [](PartnerCard* c) {
                return c->profitLine() == QStringLiteral("Chargement du solde associé...");
            }));
        }();
        return tab;
    }

    // Owns the container and the server that everything else in a test refers to.
    std::unique_ptr<AppFixture> m_f;
    // Listens on the container in m_f and must go first. cleanup() sees to that, and the
    // declaration order does too, as members are destroyed in reverse.
    ProviderSubscription m_user;
    // Not reset between tests, so names and ids stay distinct over the whole run.
    int m_users = 0;
};

void TestFinancePartnerTabs::partnerRights_data()
{
    QTest::addColumn<QStringList>("permissions");
    // "add" is whether the button for a new partner shows; "actions" is whether the pay and
    // reinvest buttons do. The first follows the partners' manage right, the second the
    // distributions' manage right.
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("actions");
    QTest::newRow("all") << kAll << true << true;
    QTest::newRow("view only") << QStringList { kPartnersView } << false << false;
    QTest::newRow("view and partners manage")
        << QStringList { kPartnersView, kPartnersManage } << true << false;
    QTest::newRow("view and distributions manage")
        << QStringList { kPartnersView, kDistributionsManage } << false << true;
    // Both manage rights without the view right give nothing: the view right comes before the
    // others.
    QTest::newRow("no view") << QStringList { kPartnersManage, kDistributionsManage } << false << false;
}

void TestFinancePartnerTabs::partnerRights()
{
    QFETCH(QStringList, permissions);
    QFETCH(bool, add);
    QFETCH(bool, actions);
    signInWith(permissions);
    Opened open(*m_f, 1);
    QTRY_VERIFY(open.settled());
    auto* tab = open.tab<FinancePartnersTab>(1);
    QVERIFY(tab);
    // Without the view right a message takes the place of the cards. The dialog is also asked for
    // directly and must be null, so the right is checked where the dialog opens and not only by
    // hiding the button.
    if (!permissions.contains(kPartnersView)) {
        QCOMPARE(labelText(tab, "partners_message"),
            QStringLiteral("Vous n'avez pas l'autorisation de consulter les associés."));
        QVERIFY(tab->findChild<QLabel*>(QStringLiteral("partners_message"))->isVisibleTo(tab));
        QVERIFY(tab->cards().isEmpty());
        QVERIFY(!tab->showCreatePartnerDialog());
        return;
    }
    // The buttons stay hidden while profits load, so visibility is a matter of rights only after
    // this wait.
    tab = openPartners(open);
    QCOMPARE(tab->cards().size(), 3);
    QCOMPARE(tab->addButton()->isVisibleTo(tab), add);
    // Leila is used because the demo book leaves her profit to take. With Sami, who has nothing
    // left, the pay dialog would stay closed even with the right.
    PartnerCard* leila = tab->cards().at(1);
    QCOMPARE(leila->payButton()->isVisibleTo(tab), actions);
    QCOMPARE(leila->reinvestButton()->isVisibleTo(tab), actions);
    // As with the new partner, calling the method directly has to give null when the right is
    // missing.
    QCOMPARE(bool(leila->showPayDialog()), actions);
}

void TestFinancePartnerTabs::partnerCards()
{
    signInWith(kAll);
    Opened open(*m_f, 1);
    FinancePartnersTab* tab = openPartners(open);
    const QList<PartnerCard*> cards = tab->cards();
    QCOMPARE(cards.size(), 3);
    QCOMPARE(labelText(cards.at(0), "partner_name"), QStringLiteral("Sami Ben Ali"));
    QCOMPARE(cards.at(0)->avatar()->text(), QStringLiteral("S"));
    // Shares are written with four decimals and a point, even in the French interface, unlike the
    // amounts. The three add up to 100.
    QCOMPARE(cards.at(0)->share()->text(), QStringLiteral("40.0000 %"));
    QCOMPARE(cards.at(1)->share()->text(), QStringLiteral("33.3333 %"));
    QCOMPARE(cards.at(2)->share()->text(), QStringLiteral("26.6667 %"));
    // Sami was paid his whole share; Leila has hers.
    QCOMPARE(figure(cards.at(0), 3), QStringLiteral("0,000 TND"));
    // With nothing available the button still shows but is disabled; only a missing right or a
    // missing profit hides it.
    QVERIFY(!cards.at(0)->payButton()->isEnabled());
    QCOMPARE(cards.at(1)->figures().at(0)->label(), QStringLiteral("Distribué"));
    // Boxes are numbered distributed, withdrawn, reinvested, available. Leila was allotted 1 000
    // and withdrew nothing, so box 3 still shows the full 1 000.
    QCOMPARE(figure(cards.at(1), 0), QStringLiteral("1 000,000 TND"));
    QCOMPARE(figure(cards.at(1), 1), QStringLiteral("0,000 TND"));
    QCOMPARE(figure(cards.at(1), 3), QStringLiteral("1 000,000 TND"));
    QVERIFY(cards.at(1)->payButton()->isEnabled());
    QVERIFY(cards.at(1)->reinvestButton()->isEnabled());
    QCOMPARE(cards.at(1)->figures().at(0)->width(), 160);
}

void TestFinancePartnerTabs::avatarsAndShares_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonValue>("share");
    QTest::addColumn<QString>("avatar");
    QTest::addColumn<QString>("chip");
    // Without a name there is no initial, so the avatar falls back to a question mark. The share
    // also shows rounding to four decimals: 33.33333 becomes 33.3333.
    QTest::newRow("empty name") << QString() << QJsonValue(33.33333) << QStringLiteral("?")
                                << QStringLiteral("33.3333 %");
    // The initial is put in upper case with its accent kept.
    QTest::newRow("accented") << QStringLiteral("émile") << QJsonValue(12.5) << QStringLiteral("É")
                              << QStringLiteral("12.5000 %");
    // The server may send the share as text, and it reads the same as a number.
    QTest::newRow("share as text") << QStringLiteral("nour") << QJsonValue(QStringLiteral("25"))
                                   << QStringLiteral("N") << QStringLiteral("25.0000 %");
    // A default QJsonValue is null, which shows as a share of zero rather than an empty chip.
    QTest::newRow("no share") << QStringLiteral("Ali") << QJsonValue() << QStringLiteral("A")
                              << QStringLiteral("0.0000 %");
}

void TestFinancePartnerTabs::avatarsAndShares()
{
    QFETCH(QString, name);
    QFETCH(QJsonValue, share);
    QFETCH(QString, avatar);
    QFETCH(QString, chip);
    signInWith(kAll);
    // Prepared before the page opens, as the partners are read on opening. Id 2 exists in the demo
    // book, so the profit read that follows still gets an ordinary answer and openPartners() can
    // finish.
    m_f->server.answerWith("GET", QStringLiteral("/api/company-partners/company/1"),
        standin::Answer::json(200,
            QJsonArray { QJsonObject { { QStringLiteral("id"), 2 }, { QStringLiteral("fullName"), name },
                { QStringLiteral("profitSharePercent"), share } } }));
    Opened open(*m_f, 1);
    FinancePartnersTab* tab = openPartners(open);
    QCOMPARE(tab->cards().size(), 1);
    QCOMPARE(tab->cards().first()->avatar()->text(), avatar);
    QCOMPARE(tab->cards().first()->share()->text(), chip);
}

void TestFinancePartnerTabs::availableProfitDecidesTheActions_data()
{
    QTest::addColumn<double>("available");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("prefilled");
    // What the payment says is available, as every finance amount; the reinvestment says the
    // prefilled figure.
    QTest::addColumn<QString>("payable");
    // Zero and less both disable the two buttons; only an amount above zero enables them.
    QTest::newRow("0") << 0.0 << false << QString() << QString();
    QTest::newRow("-1") << -1.0 << false << QString() << QString();
    // The smallest amount three decimals can show. The field is prefilled with a point and no
    // grouping, while the payment's line uses the French currency format.
    QTest::newRow("0.001") << 0.001 << true << QStringLiteral("0.001") << QStringLiteral(u"0,001\u00A0TND");
    // With thousands the two forms differ more: "1250.500" in the field, grouped with a decimal
    // comma and a currency in the payment's line.
    QTest::newRow("1250.5") << 1250.5 << true << QStringLiteral("1250.500")
                            << QStringLiteral(u"1\u202F250,500\u00A0TND");
}

void TestFinancePartnerTabs::availableProfitDecidesTheActions()
{
    QFETCH(double, available);
    QFETCH(bool, enabled);
    QFETCH(QString, prefilled);
    QFETCH(QString, payable);
    signInWith(kAll);
    answerProfit(2, { { QStringLiteral("availableProfit"), available } });
    Opened open(*m_f, 1);
    PartnerCard* leila = openPartners(open)->cards().at(1);
    QCOMPARE(leila->payButton()->isEnabled(), enabled);
    QCOMPARE(leila->reinvestButton()->isEnabled(), enabled);
    // A disabled button is not the only barrier: the method behind it returns null as well.
    if (!enabled) {
        QVERIFY(!leila->showPayDialog());
        return;
    }
    // Pays first, then reinvests, on the same card. Each dialog has to be gone before the next
    // turn, or findChild() could return the old one.
    for (const bool pay : { true, false }) {
        QTest::mouseClick(pay ? leila->payButton() : leila->reinvestButton(), Qt::LeftButton);
        // The QPointer turns null when the dialog is deleted, which is how the wait at the end of
        // the loop knows it is gone.
        QPointer<FinanceProfitActionDialog> dialog = leila->findChild<FinanceProfitActionDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(),
            (pay ? QStringLiteral("Payer ") : QStringLiteral("Réinvestir "))
                + QStringLiteral("Leila Trabelsi"));
        QCOMPARE(dialog->width(), 420);
        QCOMPARE(dialog->availableLine(), QStringLiteral("Disponible: ") + (pay ? payable : prefilled));
        QCOMPARE(dialog->amount()->text(), prefilled);
        // Focus arrives through events after the window shows, hence the retry. Starting in the
        // amount lets the user type at once.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->amount()->lineEdit());
        // Only a payment takes money out of an account, so the reinvestment dialog has no account
        // choice and account() is null there.
        QCOMPARE(bool(dialog->account()), pay);
        if (pay) {
            QCOMPARE(dialog->account()->currentText(), QStringLiteral("CASHBOX"));
            QCOMPARE(dialog->account()->count(), 4);
        }
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
    }
}

void TestFinancePartnerTabs::aFailedProfitStaysOnItsCard()
{
    signInWith(kAll);
    // Three outcomes at once: partner 1 gets the book's answer, partner 2 an error, and partner 3
    // stays open until the test releases it.
    m_f->server.answerWith("GET", QStringLiteral("/api/partner-profit-actions/available/1/2"),
        standin::Answer::problem(500, QStringLiteral("Internal"), QStringLiteral("Base indisponible."),
            QStringLiteral("DOWN"), QStringLiteral("/x")));
    m_f->server.holdAnswers("GET", QStringLiteral("/api/partner-profit-actions/available/1/3"));
    Opened open(*m_f, 1);
    // The held request proves the page has asked for the profits, so the cards below are seen in
    // mid-load.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    auto* tab = open.tab<FinancePartnersTab>(1);
    QTRY_COMPARE(tab->cards().size(), 3);
    // Every card waits for the last answer.
    for (PartnerCard* card : tab->cards()) {
        QCOMPARE(card->profitLine(), QStringLiteral("Chargement du solde associé..."));
        // No action is offered while the amount is not known, even on the card whose own answer is
        // already in.
        QVERIFY(!card->payButton()->isVisibleTo(tab));
    }
    // releaseHeld() returns how many requests it answered; 1 shows that nothing else was held
    // along with it.
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(
                 200, *m_f->server.book<standin::FinanceBook>().availableProfit(kTenant, 3))),
        1);
    QTRY_VERIFY(open.settled());
    const QList<PartnerCard*> cards = tab->cards();
    // The server's detail appears behind a fixed prefix. The failed card offers no payment, while
    // its neighbours show their figures and buttons as usual.
    QTRY_COMPARE(cards.at(1)->profitLine(), QStringLiteral("Erreur profit associé: Base indisponible."));
    QVERIFY(!cards.at(1)->payButton()->isVisibleTo(tab));
    QCOMPARE(cards.at(0)->profitLine(), QString());
    QCOMPARE(cards.at(2)->profitLine(), QString());
    QCOMPARE(figure(cards.at(2), 3), QStringLiteral("800,000 TND"));
    QVERIFY(cards.at(2)->payButton()->isVisibleTo(tab));
}

void TestFinancePartnerTabs::newPartnerShares_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("held"); // what the field holds then
    QTest::addColumn<QJsonValue>("sent"); // undefined: refused, nothing sent
    // A decimal comma is accepted. The field keeps the text as typed, and the conversion to a
    // number shows only in the body sent.
    QTest::newRow("12,5") << QStringLiteral("12,5") << false << QStringLiteral("12,5") << QJsonValue(12.5);
    // The share goes out with all its decimals, although a card shows only four.
    QTest::newRow("33.33333") << QStringLiteral("33.33333") << false << QStringLiteral("33.33333")
                              << QJsonValue(33.33333);
    // An empty share counts as 0 and is sent, unlike an empty contribution amount, which is
    // refused.
    QTest::newRow("empty: 0") << QString() << false << QString() << QJsonValue(0);
    // A separator without a digit is not a number. Undefined marks the refusal because 0 is a
    // value the other rows really send.
    QTest::newRow("\",\": refused") << QStringLiteral(",") << false << QStringLiteral(",")
                                    << QJsonValue(QJsonValue::Undefined);
    // A trailing separator is ignored and the number in front of it is sent.
    QTest::newRow("\"12,\"") << QStringLiteral("12,") << false << QStringLiteral("12,") << QJsonValue(12);
    // The field takes none of it and says so: what it holds (nothing) is not what was pasted, and
    // nothing is sent.
    QTest::newRow("abc pasted") << QStringLiteral("abc") << true << QString()
                                << QJsonValue(QJsonValue::Undefined);
    // Arabic digits and their decimal sign are turned into Latin ones in the field itself. The row
    // has to paste, since keyClicks() sends only Latin-1 characters.
    QTest::newRow("Arabic digits") << QStringLiteral("١٢٫٥") << true << QStringLiteral("12,5")
                                   << QJsonValue(12.5);
}

void TestFinancePartnerTabs::newPartnerShares()
{
    QFETCH(QString, typed);
    QFETCH(bool, paste);
    QFETCH(QString, held);
    QFETCH(QJsonValue, sent);
    signInWith(kAll);
    Opened open(*m_f, 1);
    FinancePartnersTab* tab = openPartners(open);
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    QPointer<FinancePartnerDialog> dialog = tab->findChild<FinancePartnerDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Nouvel associé"));
    QCOMPARE(dialog->width(), 420);
    QTRY_COMPARE(QApplication::focusWidget(), dialog->fullName()->lineEdit());
    // The blanks around the name are there on purpose: the body checked below must hold "Nour
    // Gharbi" without them.
    QTest::keyClicks(dialog->fullName()->lineEdit(), QStringLiteral("  Nour Gharbi "));
    QTest::keyClicks(dialog->email()->lineEdit(), QStringLiteral("nour@x.tn"));
    if (paste)
        pasteInto(dialog->share()->lineEdit(), typed);
    else
        QTest::keyClicks(dialog->share()->lineEdit(), typed);
    QCOMPARE(dialog->share()->text(), held);
    // Drops the reads made when the page opened, so the list compared below starts with the
    // submission.
    m_f->server.clearLog();
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    // The refusal happens in the dialog before any request: the field shows its error and the
    // dialog stays open.
    if (sent.isUndefined()) {
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->share()->errorText().isEmpty());
        QCOMPARE(posts(QStringLiteral("/api/company-partners")).size(), 0);
        dialog->reject();
        return;
    }
    // The dialog closes only after the answer and the reads that follow it, which is why the log
    // can be compared below without another wait.
    QTRY_VERIFY(!dialog);
    QCOMPARE(shownSnackbar(tab), QStringLiteral("Associé ajouté"));
    const QJsonObject body = posts(QStringLiteral("/api/company-partners")).first().jsonObject();
    QCOMPARE(body.value(QStringLiteral("fullName")), QJsonValue(QStringLiteral("Nour Gharbi")));
    QCOMPARE(body.value(QStringLiteral("profitSharePercent")), sent);
    // Fields left empty go out as null, not as empty text. isNull() is false for a missing key, so
    // this also checks that the key is there.
    QVERIFY(body.value(QStringLiteral("phone")).isNull());
    QCOMPARE(body.value(QStringLiteral("email")), QJsonValue(QStringLiteral("nour@x.tn")));
    QVERIFY(body.value(QStringLiteral("notes")).isNull());
    QCOMPARE(body.value(QStringLiteral("active")), QJsonValue(true));
    // The new partner's available profit is read with the others'.
    QCOMPARE(financeRequests(),
        (QStringList { QStringLiteral("POST /api/company-partners"), kPartners } + kAllProfits
            + QStringList { profitOf(1000), kDashboard }));
    QTRY_COMPARE(tab->cards().size(), 4);
    QCOMPARE(labelText(tab->cards().last(), "partner_name"), QStringLiteral("Nour Gharbi"));
}

void TestFinancePartnerTabs::aRefusedPartnerKeepsTheDialog()
{
    signInWith(kAll);
    Opened open(*m_f, 1);
    FinancePartnersTab* tab = openPartners(open);
    FinancePartnerDialog* dialog = tab->showCreatePartnerDialog();
    // Three blanks pass the dialog, so the request goes out and it is the server that refuses the
    // name. This tests the path of a server refusal, not that of a field error.
    QTest::keyClicks(dialog->fullName()->lineEdit(), QStringLiteral("   "));
    QTest::keyClicks(dialog->share()->lineEdit(), QStringLiteral("10"));
    m_f->server.clearLog();
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog->refusal().isEmpty());
    QCOMPARE(dialog->refusal(), QStringLiteral("Erreur: Le nom de l'associé est obligatoire."));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->share()->text(), QStringLiteral("10"));
    QVERIFY(dialog->acceptButton()->isEnabled());
    // A single request: after a refusal nothing has changed, so neither partners nor totals are
    // read again.
    QCOMPARE(financeRequests(), QStringList { QStringLiteral("POST /api/company-partners") });
    QCOMPARE(shownSnackbar(tab), QString());
    dialog->reject();
}

void TestFinancePartnerTabs::noMessageOnceTheTabIsLeft()
{
    signInWith(kAll);
    Opened open(*m_f, 1);
    FinancePartnersTab* tab = openPartners(open);
    QPointer<FinancePartnerDialog> dialog = tab->showCreatePartnerDialog();
    QTest::keyClicks(dialog->fullName()->lineEdit(), QStringLiteral("Nour"));
    // Holding the answer gives the test time to leave the tab between the submission and its
    // result.
    m_f->server.holdAnswers("POST", QStringLiteral("/api/company-partners"));
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    open.page->selectTab(4);
    QVERIFY(!tab->isVisible());
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(201,
                 QJsonObject {
                     { QStringLiteral("id"), 9 }, { QStringLiteral("fullName"), QStringLiteral("Nour") } })),
        1);
    // The dialog closes on success although its tab is hidden by then.
    QTRY_VERIFY(!dialog);
    // A message would come after the reads, so these have to finish and pending events be handled
    // first. Otherwise the check below could pass simply because it ran too early.
    QTRY_VERIFY(!open.page->isRefreshing());
    QCoreApplication::processEvents();
    QCOMPARE(shownSnackbar(tab), QString());
}

void TestFinancePartnerTabs::profitActions_data()
{
    QTest::addColumn<bool>("pay");
    // An index into the cards, not an id: card 1 is partner 2 and card 2 is partner 3, as the
    // bodies show.
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("amount"); // empty: as prefilled
    // An index into the account list, 0 for CASHBOX and 1 for BANK. -1 goes with the
    // reinvestments, whose dialog has no such list.
    QTest::addColumn<int>("account");
    // Compared byte for byte, so the order of the keys and the way numbers are written count as
    // well.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("figures"); // distributed, withdrawn, reinvested, available

    const QString pay = QStringLiteral("POST /api/partner-profit-actions/pay");
    const QString reinvest = QStringLiteral("POST /api/partner-profit-actions/reinvest");
    // What the tab reads last, after the reads tied to the action. The dashboard and the acting
    // partner's profit therefore appear twice in each expected list.
    const QStringList refreshAll = QStringList { kPartners } + kAllProfits + QStringList { kDashboard };
    // The 250.5 moves from available to withdrawn: 1 000 - 250.5 = 749.5. What was distributed
    // does not change.
    QTest::newRow("pay 250,5 from the cash box")
        << true << 1 << QStringLiteral("250,5") << 0
        << QByteArray(
               R"({"companyId":1,"partnerId":2,"amount":250.5,"cashAccountType":"CASHBOX","note":null})")
        << QStringList { pay, kWithdrawals, kCash, kDashboard, profitOf(2) } + refreshAll
        << QStringList { "1 000,000 TND", "250,500 TND", "0,000 TND", "749,500 TND" };
    // The field is left as prefilled, so the whole 800 goes out and nothing stays available.
    QTest::newRow("pay all from the bank")
        << true << 2 << QString() << 1
        << QByteArray(R"({"companyId":1,"partnerId":3,"amount":800,"cashAccountType":"BANK","note":null})")
        << QStringList { pay, kWithdrawals, kCash, kDashboard, profitOf(3) } + refreshAll
        << QStringList { "800,000 TND", "800,000 TND", "0,000 TND", "0,000 TND" };
    // A reinvestment turns profit into capital, so contributions and distributions are read again
    // instead of withdrawals and cash movements.
    QTest::newRow("reinvest all") << false << 2 << QString() << -1
                                  << QByteArray(R"({"companyId":1,"partnerId":3,"amount":800,"note":null})")
                                  << QStringList { reinvest, kContributions, kDistributions, kDashboard,
                                         profitOf(3) }
            + refreshAll << QStringList { "800,000 TND", "0,000 TND", "800,000 TND", "0,000 TND" };
    // 1 000 - 100.25 leaves 899.75. The amount lands in the third box, reinvested, and withdrawn
    // stays at zero.
    QTest::newRow("reinvest 100.25") << false << 1 << QStringLiteral("100.25") << -1
                                     << QByteArray(
                                            R"({"companyId":1,"partnerId":2,"amount":100.25,"note":null})")
                                     << QStringList { reinvest, kContributions, kDistributions, kDashboard,
                                            profitOf(2) }
            + refreshAll << QStringList { "1 000,000 TND", "0,000 TND", "100,250 TND", "899,750 TND" };
}

void TestFinancePartnerTabs::profitActions()
{
    QFETCH(bool, pay);
    QFETCH(int, card);
    QFETCH(QString, amount);
    QFETCH(int, account);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, after);
    QFETCH(QStringList, figures);
    signInWith(kAll);
    Opened open(*m_f, 1);
    FinancePartnersTab* tab = openPartners(open);
    // Kept to check after the refresh that the card was updated in place and not replaced.
    PartnerCard* partner = tab->cards().at(card);
    QPointer<FinanceProfitActionDialog> dialog
        = pay ? partner->showPayDialog() : partner->showReinvestDialog();
    QVERIFY(dialog);
    // An empty row leaves the field untouched, so the prefilled amount is what gets sent.
    if (!amount.isEmpty())
        typeInto(dialog->amount()->lineEdit(), amount);
    if (account >= 0)
        dialog->account()->setCurrentIndex(account);
    // Cleared with the dialog already open, so the first request logged is the submission whose
    // body is checked below.
    m_f->server.clearLog();
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    // The dialog closed only once the partners and the totals were read again.
    QCOMPARE(financeRequests(), after);
    QCOMPARE(m_f->server.requests().first().body, body);
    QCOMPARE(tab->cards().at(card), partner); // the same partner keeps its card
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << figure(partner, i);
    QCOMPARE(shown, figures);
    // The button follows the new figure: it is disabled exactly when the last box has come down to
    // zero.
    QCOMPARE(partner->payButton()->isEnabled(), figures.last() != QStringLiteral("0,000 TND"));
}

void TestFinancePartnerTabs::aSecondPayWhileHeldSendsNothing()
{
    signInWith(kAll);
    Opened open(*m_f, 1);
    FinancePartnersTab* tab = openPartners(open);
    FinanceProfitActionDialog* dialog = tab->cards().at(1)->showPayDialog();
    // More than the 1 000 available. The dialog sends it all the same and leaves the upper limit
    // to the server, which the refusal below relies on.
    typeInto(dialog->amount()->lineEdit(), QStringLiteral("2000"));
    m_f->server.holdAnswers("POST", QStringLiteral("/api/partner-profit-actions/pay"));
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // Both buttons are off while the request is open, so it can be neither repeated nor abandoned
    // halfway.
    QVERIFY(!dialog->acceptButton()->isEnabled());
    QVERIFY(!dialog->cancelButton()->isEnabled());
    // Tries both ways to submit, the button and the Return key, as disabling the button alone
    // would not stop the key.
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTest::keyClick(dialog->amount()->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Checked in two places: one request held and one in the log, so a second one cannot have been
    // answered unnoticed.
    QCOMPARE(m_f->server.heldCount(), 1);
    QCOMPARE(posts(QStringLiteral("/api/partner-profit-actions/pay")).size(), 1);
    // Refused: the dialog stays with what was typed, and nothing is read again.
    m_f->server.clearLog();
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::problem(400, QStringLiteral("Bad Request"),
                 QStringLiteral("Le montant dépasse le bénéfice disponible."),
                 QStringLiteral("VALIDATION_ERROR"), QStringLiteral("/x"))),
        1);
    QTRY_COMPARE(dialog->refusal(), QStringLiteral("Erreur: Le montant dépasse le bénéfice disponible."));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->amount()->text(), QStringLiteral("2000"));
    QVERIFY(dialog->acceptButton()->isEnabled());
    // Gives a wrongly started refresh the chance to send its requests before the empty log is
    // checked.
    QCoreApplication::processEvents();
    QCOMPARE(financeRequests(), QStringList {});
    dialog->reject();
}

void TestFinancePartnerTabs::refreshReadsPartnersThenTotals_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("with the totals") << kAll
                                     << QStringList { kPartners } + kAllProfits + QStringList { kDashboard };
    // Without the finance view right the dashboard is not asked for at all, rather than asked for
    // and refused.
    QTest::newRow("without the totals")
        << QStringList { kPartnersView } << QStringList { kPartners } + kAllProfits;
}

void TestFinancePartnerTabs::refreshReadsPartnersThenTotals()
{
    QFETCH(QStringList, permissions);
    QFETCH(QStringList, read);
    signInWith(permissions);
    Opened open(*m_f, 1);
    FinancePartnersTab* tab = openPartners(open);
    m_f->server.clearLog();
    QTest::mouseClick(tab->refreshButton(), Qt::LeftButton);
    // Checked right after the click, with no wait: the refresh begins at once and disables its
    // button, so a second click cannot start another.
    QVERIFY(tab->isRefreshing());
    QVERIFY(!tab->refreshButton()->isEnabled());
    QTRY_VERIFY(!tab->isRefreshing());
    QCOMPARE(financeRequests(), read);
    // F5 within the tab does the same.
    m_f->server.clearLog();
    // The key is sent to a card and not to the tab, so this also shows that the shortcut works
    // when the focus is on something inside the tab.
    tab->cards().first()->setFocus();
    QTest::keyClick(tab->cards().first(), Qt::Key_F5);
    QTRY_VERIFY(!tab->isRefreshing());
    // Compares again until the whole list has arrived, because the reads come in one after
    // another.
    QTRY_COMPARE(financeRequests(), read);
}

void TestFinancePartnerTabs::contributionRights_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<bool>("button");
    QTest::newRow("view and manage") << kAll << true;
    QTest::newRow("view without manage") << QStringList { kPartnersView } << false;
    // As with the partners, the manage right alone shows nothing.
    QTest::newRow("manage without view") << QStringList { kPartnersManage } << false;
}

void TestFinancePartnerTabs::contributionRights()
{
    QFETCH(QStringList, permissions);
    QFETCH(bool, button);
    signInWith(permissions);
    Opened open(*m_f, 3);
    QTRY_VERIFY(open.settled());
    auto* tab = open.tab<FinanceContributionsTab>(3);
    QVERIFY(tab);
    QCOMPARE(tab->addButton()->isVisibleTo(tab), button);
    const QList<QFrame*> cards = tab->findChildren<QFrame*>(QStringLiteral("contribution_card"));
    // The message replaces the list, and the button's absence has already been checked above, so
    // nothing is left to test in this row.
    if (!permissions.contains(kPartnersView)) {
        QCOMPARE(labelText(tab, "contributions_message"),
            QStringLiteral("Vous n'avez pas l'autorisation de consulter les apports des associés."));
        QVERIFY(cards.isEmpty());
        return;
    }
    // The demo book's three contributions, with Sami's 20 000 first.
    QCOMPARE(cards.size(), 3);
    QCOMPARE(labelText(cards.first(), "contribution_title"), QStringLiteral("Sami Ben Ali"));
    QCOMPARE(plainSpaces(labelText(cards.first(), "contribution_amount")), QStringLiteral("20 000,000 TND"));
}

void TestFinancePartnerTabs::contributionCards()
{
    signInWith(kAll);
    // Two entries made to be uneven: the first is complete, the second has a type the app does not
    // know, no date, and its amount as text.
    m_f->server.answerWith("GET", QStringLiteral("/api/partner-capital-contributions/company/1"),
        standin::Answer::json(200,
            QJsonArray {
                QJsonObject { { QStringLiteral("partnerName"), QStringLiteral("Leila") },
                    { QStringLiteral("contributionType"), QStringLiteral("INITIAL") },
                    { QStringLiteral("contributionDate"), QStringLiteral("2025-03-01T14:05:00+01:00") },
                    { QStringLiteral("amount"), 1500.5 } },
                QJsonObject { { QStringLiteral("partnerName"), QStringLiteral("Karim") },
                    { QStringLiteral("contributionType"), QStringLiteral("OTHER") },
                    { QStringLiteral("amount"), QStringLiteral("12,5") } } }));
    Opened open(*m_f, 3);
    QTRY_VERIFY(open.settled());
    auto* tab = open.tab<FinanceContributionsTab>(3);
    const QList<QFrame*> cards = tab->findChildren<QFrame*>(QStringLiteral("contribution_card"));
    QCOMPARE(cards.size(), 2);
    // The time is the one written in the data, 14:05, with seconds and milliseconds added. The
    // offset +01:00 is not shown.
    QCOMPARE(
        labelText(cards.at(0), "contribution_subtitle"), QStringLiteral("INITIAL • 2025-03-01 14:05:00.000"));
    QCOMPARE(plainSpaces(labelText(cards.at(0), "contribution_amount")), QStringLiteral("1 500,500 TND"));
    // An unknown type shows as ADDITIONAL, and without a date the separator stays with nothing
    // after it.
    QCOMPARE(labelText(cards.at(1), "contribution_subtitle"), QStringLiteral("ADDITIONAL • "));

    // A failed refresh says so in place of the list; the button stays.
    m_f->server.answerWith("GET", QStringLiteral("/api/partner-capital-contributions/company/1"),
        standin::Answer::problem(500, QStringLiteral("Internal"), QStringLiteral("Base indisponible."),
            QStringLiteral("DOWN"), QStringLiteral("/x")));
    // Going to another tab and back makes the page read the contributions again, this time with
    // the error. The tab widget is kept, so the pointer stays valid.
    open.page->selectTab(4);
    QTRY_VERIFY(!open.page->isRefreshing());
    open.page->selectTab(3);
    QTRY_VERIFY(!open.page->isRefreshing());
    QCOMPARE(labelText(tab, "contributions_message"), QStringLiteral("Erreur apports: Base indisponible."));
    QVERIFY(tab->addButton()->isVisibleTo(tab));
}

void TestFinancePartnerTabs::contributionAmounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<double>("sent"); // -1: refused, nothing sent
    QTest::newRow("1500,5") << QStringLiteral("1500,5") << false << 1500.5;
    // The app's one reader takes a grouping by threes, typed or pasted.
    QTest::newRow("1 500,5 pasted") << QStringLiteral("1 500,5") << true << 1500.5;
    QTest::newRow("1 500,5 typed") << QStringLiteral("1 500,5") << false << 1500.5;
    // Unlike a share, an amount has no default: empty is refused.
    QTest::newRow("empty") << QString() << false << -1.0;
    QTest::newRow("abc pasted") << QStringLiteral("abc") << true << -1.0;
    QTest::newRow("\",\"") << QStringLiteral(",") << false << -1.0;
}

void TestFinancePartnerTabs::contributionAmounts()
{
    QFETCH(QString, typed);
    QFETCH(bool, paste);
    QFETCH(double, sent);
    signInWith(kAll);
    Opened open(*m_f, 3);
    QTRY_VERIFY(open.settled());
    auto* tab = open.tab<FinanceContributionsTab>(3);
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    QPointer<FinanceContributionDialog> dialog = tab->findChild<FinanceContributionDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->width(), 420);
    QTRY_COMPARE(QApplication::focusWidget(), dialog->partner());
    QCOMPARE(dialog->partner()->count(), 3);
    // No partner is chosen in advance, so the money cannot go to the wrong one by default. Until
    // one is chosen the dialog cannot be accepted.
    QCOMPARE(dialog->partner()->currentIndex(), -1);
    QCOMPARE(dialog->type()->currentText(), QStringLiteral("ADDITIONAL"));
    QCOMPARE(dialog->account()->currentText(), QStringLiteral("CASHBOX"));
    QVERIFY(!dialog->acceptButton()->isEnabled());
    // Index 1 is Leila, partner 2. The body and the profit read below both carry that id.
    dialog->partner()->setCurrentIndex(1);
    QVERIFY(dialog->acceptButton()->isEnabled());
    // Moves both lists off their defaults, so the body shows that the choices are sent: INITIAL
    // instead of ADDITIONAL, BANK instead of CASHBOX.
    dialog->type()->setCurrentIndex(0);
    dialog->account()->setCurrentIndex(1);
    if (paste)
        pasteInto(dialog->amount()->lineEdit(), typed);
    else
        typeInto(dialog->amount()->lineEdit(), typed);
    m_f->server.clearLog();
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    if (sent < 0) {
        QVERIFY(dialog->isVisible());
        // Only the beginning is compared, since the rest of the message depends on what is wrong.
        // The full text is printed if the check fails.
        QVERIFY2(dialog->amount()->errorText().startsWith(QStringLiteral("Montant invalide")),
            qPrintable(dialog->amount()->errorText()));
        QCOMPARE(posts(QStringLiteral("/api/partner-capital-contributions")).size(), 0);
        dialog->reject();
        return;
    }
    QTRY_VERIFY(!dialog);
    // The shortest form that reads back to the same number, so 1500.5 is written "1500.5" with no
    // padding, as in the JSON body.
    QCOMPARE(m_f->server.requests().first().body,
        QStringLiteral(R"({"companyId":1,"partnerId":2,"amount":%1,"contributionType":"INITIAL",)"
                       R"("cashAccountType":"BANK","note":null})")
            .arg(QString::number(sent, 'g', QLocale::FloatingPointShortest))
            .toUtf8());
    // Only the chosen partner's profit is read again; the partner list and the other profits are
    // left alone.
    QCOMPARE(financeRequests(),
        (QStringList { QStringLiteral("POST /api/partner-capital-contributions"), kContributions, kCash,
            kDashboard, profitOf(2) }));
    // The three of the demo book plus the new one, which comes last.
    QTRY_COMPARE(tab->findChildren<QFrame*>(QStringLiteral("contribution_card")).size(), 4);
    QFrame* added = tab->findChildren<QFrame*>(QStringLiteral("contribution_card")).last();
    QCOMPARE(labelText(added, "contribution_title"), QStringLiteral("Leila Trabelsi"));
    QVERIFY(labelText(added, "contribution_subtitle").startsWith(QStringLiteral("INITIAL • ")));
}

void TestFinancePartnerTabs::noPartnerLoadedNothingSent()
{
    signInWith(kAll);
    // The partner list fails while the contributions load normally, so the tab itself works but
    // the dialog has no one to offer.
    m_f->server.answerWith("GET", QStringLiteral("/api/company-partners/company/1"),
        standin::Answer::problem(500, QStringLiteral("Internal"), QStringLiteral("Base indisponible."),
            QStringLiteral("DOWN"), QStringLiteral("/x")));
    Opened open(*m_f, 3);
    QTRY_VERIFY(open.settled());
    auto* tab = open.tab<FinanceContributionsTab>(3);
    FinanceContributionDialog* dialog = tab->showContributionDialog();
    QCOMPARE(dialog->partner()->count(), 0);
    // A valid amount is filled in so that the missing partner is the only thing that can hold the
    // submission back.
    typeInto(dialog->amount()->lineEdit(), QStringLiteral("100"));
    QVERIFY(!dialog->acceptButton()->isEnabled());
    // Again both ways to submit are tried, the disabled button and the Return key.
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTest::keyClick(dialog->amount()->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(dialog->isVisible());
    QCOMPARE(posts(QStringLiteral("/api/partner-capital-contributions")).size(), 0);
    dialog->reject();
    // The partners tab says why.
    open.page->selectTab(1);
    // Changing tab starts a new read that fails in the same way; the message is checked when it is
    // done.
    QTRY_VERIFY(!open.page->isRefreshing());
    QCOMPARE(labelText(open.page->tab(1), "partners_message"),
        QStringLiteral("Erreur associés: Base indisponible."));
}

void TestFinancePartnerTabs::distributionRights_data()
{
    QTest::addColumn<QStringList>("permissions");
    // The summary needs the finance view right because its figures come from the dashboard. Its
    // button also needs the distributions' manage right.
    QTest::addColumn<bool>("summary");
    QTest::addColumn<bool>("button");
    QTest::newRow("all") << kAll << true << true;
    QTest::newRow("view and totals") << QStringList { kDistributionsView, kFinanceView } << true << false;
    // The manage right is there, but without totals no remainder is known, so neither the summary
    // nor the dialog appears.
    QTest::newRow("no totals") << QStringList { kDistributionsView, kDistributionsManage } << false << false;
    QTest::newRow("no view") << QStringList { kFinanceView, kDistributionsManage } << false << false;
}

void TestFinancePartnerTabs::distributionRights()
{
    QFETCH(QStringList, permissions);
    QFETCH(bool, summary);
    QFETCH(bool, button);
    signInWith(permissions);
    Opened open(*m_f, 2);
    QTRY_VERIFY(open.settled());
    auto* tab = open.tab<FinanceDistributionsTab>(2);
    QVERIFY(tab);
    // summary() is null when the card is not shown, so it has to be checked before its button is
    // used.
    QCOMPARE(bool(tab->summary()), summary);
    if (summary)
        QCOMPARE(tab->summary()->distributeButton()->isVisibleTo(tab), button);
    // The dialog follows the same rule as the button, even when asked for directly.
    QCOMPARE(bool(tab->showDistributionDialog()), button);
    if (!permissions.contains(kDistributionsView)) {
        QCOMPARE(labelText(tab, "distributions_message"),
            QStringLiteral("Vous n'avez pas l'autorisation de consulter les distributions de bénéfice."));
        return;
    }
    QCOMPARE(tab->findChildren<QFrame*>(QStringLiteral("distribution_card")).size(), 1);
}

void TestFinancePartnerTabs::theRemainderDecides_data()
{
    QTest::addColumn<double>("remainder");
    QTest::addColumn<QString>("prefilled"); // empty: the dialog does not open
    QTest::newRow("0") << 0.0 << QString();
    QTest::newRow("-5") << -5.0 << QString();
    QTest::newRow("1500.25") << 1500.25 << QStringLiteral("1500.250");
    // The decision uses the exact number and not the displayed one. 0.0004 is above zero, so the
    // dialog opens although the field reads "0.000".
    QTest::newRow("0.0004") << 0.0004 << QStringLiteral("0.000");
}

void TestFinancePartnerTabs::theRemainderDecides()
{
    QFETCH(double, remainder);
    QFETCH(QString, prefilled);
    signInWith(kAll);
    // Estimated and distributed stay the same in each row while the remainder changes, so rows
    // such as -5 show that the app takes maxDistributable as sent and does not subtract the two.
    answerDashboard({ { QStringLiteral("maxDistributable"), remainder },
        { QStringLiteral("totalProfitEstimated"), 4500.25 },
        { QStringLiteral("totalDistributedProfit"), 3000 } });
    Opened open(*m_f, 2);
    QTRY_VERIFY(open.settled());
    auto* tab = open.tab<FinanceDistributionsTab>(2);
    DistributionSummaryCard* summary = tab->summary();
    QVERIFY(summary);
    QStringList boxes;
    for (MiniSummaryCard* box : summary->boxes())
        boxes << box->label() + QLatin1Char('=') + plainSpaces(box->amount());
    QCOMPARE(boxes.first(), QStringLiteral("Bénéfice estimé=4 500,250 TND"));
    QCOMPARE(boxes.at(1), QStringLiteral("Déjà distribué=3 000,000 TND"));
    QCOMPARE(summary->boxes().first()->width(), 220);
    QVERIFY(summary->boxes().last()->property("highlighted").toBool());
    QCOMPARE(summary->distributeButton()->isEnabled(), !prefilled.isEmpty());
    QPointer<FinanceDistributionDialog> dialog;
    if (prefilled.isEmpty()) {
        QVERIFY(!tab->showDistributionDialog());
        return;
    }
    QTest::mouseClick(summary->distributeButton(), Qt::LeftButton);
    dialog = tab->findChild<FinanceDistributionDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->width(), 430);
    QCOMPARE(dialog->amount()->text(), prefilled);
    QTRY_COMPARE(QApplication::focusWidget(), dialog->amount()->lineEdit());
    // Types something else first, so the button has a change to undo when it puts the remainder
    // back.
    typeInto(dialog->amount()->lineEdit(), QStringLiteral("12"));
    QTest::mouseClick(dialog->maxButton(), Qt::LeftButton);
    QCOMPARE(dialog->amount()->text(), prefilled);
    // Both sides go through plainSpaces(), as the locale's own formatting also contains no-break
    // spaces.
    QCOMPARE(
        plainSpaces(labelText(dialog->findChild<QWidget*>(QStringLiteral("info_remainder")), "info_value")),
        plainSpaces(
            QLocale(QLocale::French, QLocale::France).toCurrencyString(remainder, QStringLiteral("TND"), 3)));
    // A new remainder meanwhile does not change the one the dialog opened with.
    answerDashboard({ { QStringLiteral("maxDistributable"), 10 } });
    // The change of tab makes the page read the dashboard again with a remainder of 10. The open
    // dialog keeps its own copy, so its limit does not move while the user is typing.
    open.page->selectTab(1);
    QTRY_VERIFY(!open.page->isRefreshing());
    QCOMPARE(dialog->remainder(), remainder);
    dialog->reject();
}

void TestFinancePartnerTabs::distributionAmounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("refusal"); // empty: sent
    QTest::addColumn<double>("sent");
    const QString zero = QStringLiteral("Le montant doit être supérieur à zéro");
    QTest::newRow("100,5") << QStringLiteral("100,5") << false << QString() << 100.5;
    // The limit itself is allowed: exactly 1174.025 is sent, and the last row shows that one
    // thousandth more is refused.
    QTest::newRow("the remainder") << QStringLiteral("1174.025") << false << QString() << 1174.025;
    // Zero and an empty field get the same message, as an empty field counts as zero here.
    QTest::newRow("0") << QStringLiteral("0") << false << zero << 0.0;
    QTest::newRow("empty") << QString() << false << zero << 0.0;
    // The paste refused whole: the field says why, not what its empty text would mean.
    QTest::newRow("abc pasted") << QStringLiteral("abc") << true
                                << QStringLiteral("Montant invalide : un seul nombre, en chiffres.") << 0.0;
    QTest::newRow("1174.026") << QStringLiteral("1174.026") << false
                              << QStringLiteral("Le montant dépasse le bénéfice restant (1 174,025 TND)")
                              << 0.0;
}

void TestFinancePartnerTabs::distributionAmounts()
{
    QFETCH(QString, typed);
    QFETCH(bool, paste);
    QFETCH(QString, refusal);
    QFETCH(double, sent);
    signInWith(kAll); // the demo book leaves 1 174,025 to share
    Opened open(*m_f, 2);
    QTRY_VERIFY(open.settled());
    auto* tab = open.tab<FinanceDistributionsTab>(2);
    QPointer<FinanceDistributionDialog> dialog = tab->showDistributionDialog();
    QVERIFY(dialog);
    if (paste)
        pasteInto(dialog->amount()->lineEdit(), typed);
    else
        typeInto(dialog->amount()->lineEdit(), typed);
    // The note is typed with blanks on both sides, and the body must hold it without them.
    QTest::keyClicks(dialog->note(), QStringLiteral(" Trimestre 2 "));
    m_f->server.clearLog();
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    // These refusals come from the dialog, so the log has to stay completely empty.
    if (!refusal.isEmpty()) {
        QVERIFY(dialog->isVisible());
        QCOMPARE(plainSpaces(dialog->amount()->errorText()), refusal);
        QCOMPARE(financeRequests(), QStringList {});
        dialog->reject();
        return;
    }
    QTRY_VERIFY(!dialog);
    QCOMPARE(shownSnackbar(tab), QStringLiteral("Distribution enregistrée"));
    QCOMPARE(m_f->server.requests().first().body,
        QStringLiteral(R"({"companyId":1,"amountTotal":%1,"note":"Trimestre 2","validated":true})")
            .arg(QString::number(sent, 'g', QLocale::FloatingPointShortest))
            .toUtf8());
    // A distribution changes what each partner can take, so all three profits are read again. The
    // partner list holds only names and shares and is not.
    QCOMPARE(financeRequests(),
        (QStringList { QStringLiteral("POST /api/profit-distributions"), kDistributions, kDashboard }
            + kAllProfits));
    const QList<QFrame*> rows = tab->findChildren<QFrame*>(QStringLiteral("distribution_card"));
    // The distribution already in the demo book plus the new one, which comes last.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(plainSpaces(labelText(rows.last(), "distribution_amount")),
        plainSpaces(
            QLocale(QLocale::French, QLocale::France).toCurrencyString(sent, QStringLiteral("TND"), 3)));
    // The partners' shares of it are in their available profits.
    open.page->selectTab(1);
    // Waits until the cards have their figures before Sami's is read.
    FinancePartnersTab* partners = openPartners(open);
    // Sami holds 40 % and had nothing available before, so his figure is exactly his share of this
    // distribution. Multiplying by 400 and dividing by 1000 takes 40 % rounded to three decimals:
    // 100.5 gives 40.2, and 1174.025 gives 469.61.
    QCOMPARE(figure(partners->cards().at(0), 3),
        plainSpaces(QLocale(QLocale::French, QLocale::France)
                        .toCurrencyString(std::round(sent * 400) / 1000, QStringLiteral("TND"), 3)));
}

void TestFinancePartnerTabs::distributionRows()
{
    signInWith(kAll);
    // Each entry lacks something: the first has no date, the second neither amount nor lines.
    m_f->server.answerWith("GET", QStringLiteral("/api/profit-distributions/company/1"),
        standin::Answer::json(200,
            QJsonArray {
                QJsonObject { { QStringLiteral("id"), 7 }, { QStringLiteral("amountTotal"), 400 },
                    { QStringLiteral("lines"),
                        QJsonArray { QJsonObject { { QStringLiteral("partnerName"), QStringLiteral("Leila") },
                            { QStringLiteral("sharePercent"), 25 }, { QStringLiteral("amount"), 100 } } } } },
                QJsonObject { { QStringLiteral("id"), 8 },
                    { QStringLiteral("distributionDate"), QStringLiteral("2025-03-01T14:05:00") } } }));
    Opened open(*m_f, 2);
    QTRY_VERIFY(open.settled());
    auto* tab = open.tab<FinanceDistributionsTab>(2);
    const QList<QFrame*> rows = tab->findChildren<QFrame*>(QStringLiteral("distribution_card"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(labelText(rows.at(0), "distribution_title"), QStringLiteral("Distribution #7"));
    // A missing date shows as a dash here, while a contribution leaves the place empty.
    QCOMPARE(labelText(rows.at(0), "distribution_subtitle"), QStringLiteral("-"));
    QCOMPARE(plainSpaces(labelText(rows.at(0), "distribution_amount")), QStringLiteral("400,000 TND"));
    // Day first and without seconds, unlike the contributions, which use another date format.
    QCOMPARE(labelText(rows.at(1), "distribution_subtitle"), QStringLiteral("01/03/2025 14:05"));
    auto* lines = rows.at(0)->findChild<QWidget*>(QStringLiteral("distribution_lines"));
    // The lines exist from the start but are folded away until the toggle is clicked, so they can
    // be looked up before they show.
    QVERIFY(!lines->isVisibleTo(tab));
    QTest::mouseClick(
        rows.at(0)->findChild<QToolButton*>(QStringLiteral("distribution_toggle")), Qt::LeftButton);
    QVERIFY(lines->isVisibleTo(tab));
    QCOMPARE(labelText(lines, "line_partner"), QStringLiteral("Leila"));
    QCOMPARE(labelText(lines, "line_share"), QStringLiteral("25.0000 %"));
    QCOMPARE(plainSpaces(labelText(lines, "line_amount")), QStringLiteral("100,000 TND"));

    // An empty list and a failed one say so; the summary stays.
    m_f->server.answerWith("GET", QStringLiteral("/api/profit-distributions/company/1"),
        standin::Answer::json(200, QJsonArray {}));
    // Leaving the tab and returning to it is what makes the page read the list again, this time
    // with the new answer.
    open.page->selectTab(1);
    QTRY_VERIFY(!open.page->isRefreshing());
    open.page->selectTab(2);
    QTRY_VERIFY(!open.page->isRefreshing());
    QCOMPARE(labelText(tab, "distributions_message"), QStringLiteral("Aucune distribution enregistrée."));
    m_f->server.answerWith("GET", QStringLiteral("/api/profit-distributions/company/1"),
        standin::Answer::problem(500, QStringLiteral("Internal"), QStringLiteral("Base indisponible."),
            QStringLiteral("DOWN"), QStringLiteral("/x")));
    // The same round trip once more, now with the error prepared.
    open.page->selectTab(1);
    QTRY_VERIFY(!open.page->isRefreshing());
    open.page->selectTab(2);
    QTRY_VERIFY(!open.page->isRefreshing());
    QCOMPARE(
        labelText(tab, "distributions_message"), QStringLiteral("Erreur distributions: Base indisponible."));
    // The summary comes from the dashboard, which did not fail, so an error in the list leaves it
    // in place.
    QVERIFY(tab->summary());
}

void TestFinancePartnerTabs::aRefusedDistributionKeepsTheDialog()
{
    signInWith(kAll);
    // The refusal is prepared before the page opens but touches only the POST, so the list still
    // loads normally.
    m_f->server.answerWith("POST", QStringLiteral("/api/profit-distributions"),
        standin::Answer::problem(400, QStringLiteral("Bad Request"), QStringLiteral("Exercice clôturé."),
            QStringLiteral("VALIDATION_ERROR"), QStringLiteral("/x")));
    Opened open(*m_f, 2);
    QTRY_VERIFY(open.settled());
    auto* tab = open.tab<FinanceDistributionsTab>(2);
    FinanceDistributionDialog* dialog = tab->showDistributionDialog();
    QVERIFY(dialog);
    // Well under the 1 174.025 that remain, so the dialog's own check lets it pass and the refusal
    // comes from the server.
    typeInto(dialog->amount()->lineEdit(), QStringLiteral("50"));
    m_f->server.clearLog();
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTRY_COMPARE(dialog->refusal(), QStringLiteral("Erreur: Exercice clôturé."));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->amount()->text(), QStringLiteral("50"));
    // Only the submission itself: a refused distribution starts no new reads and, as checked next,
    // shows no snackbar.
    QCOMPARE(financeRequests(), QStringList { QStringLiteral("POST /api/profit-distributions") });
    QCOMPARE(shownSnackbar(tab), QString());
    dialog->reject();
}

void TestFinancePartnerTabs::savesScreenshots()
{
    signInWith(kAll);
    for (const bool arabic : { false, true }) {
        // Set before the page is built, so that its texts and layout direction are made for this
        // language. Each pass opens its own page.
        applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
        Opened open(*m_f, 1);
        QTRY_VERIFY(open.settled());
        // The window has to be on screen first, so that its layout has its real size when it is
        // grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
        const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("fr");
        // Handling one layout request can post another for a nested widget, so a single pass may
        // leave the layout unfinished. Three passes let it come to rest before the picture is
        // taken.
        const auto settle = [] {
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
        };
        const auto save = [&](QWidget* widget, const QString& name) {
            settle();
            // The language is part of the name, as in finance_pay_fr.png, so the Arabic pass does
            // not overwrite the French pictures. The result of save() is returned, and a file that
            // cannot be written fails the test.
            return widget->grab().save(
                QDir(testOutputDir()).filePath(name + QLatin1Char('_') + lang + ".png"));
        };
        FinancePartnersTab* partners = openPartners(open);
        QVERIFY(save(&open.window.navigator, QStringLiteral("finance_partners")));
        FinanceProfitActionDialog* pay = partners->cards().at(1)->showPayDialog();
        QTRY_VERIFY(pay->isVisible());
        QVERIFY(save(pay, QStringLiteral("finance_pay")));
        // Each dialog is closed before the next opens, so none of them covers a later picture.
        pay->reject();
        FinancePartnerDialog* partner = partners->showCreatePartnerDialog();
        QTRY_VERIFY(partner->isVisible());
        QVERIFY(save(partner, QStringLiteral("finance_new_partner")));
        partner->reject();

        open.page->selectTab(2);
        QTRY_VERIFY(!open.page->isRefreshing());
        auto* distributions = open.tab<FinanceDistributionsTab>(2);
        // Unfolds the first distribution so that the partners' lines are in the picture too.
        QTest::mouseClick(
            distributions->findChild<QToolButton*>(QStringLiteral("distribution_toggle")), Qt::LeftButton);
        QVERIFY(save(&open.window.navigator, QStringLiteral("finance_distributions")));
        FinanceDistributionDialog* distribute = distributions->showDistributionDialog();
        QTRY_VERIFY(distribute->isVisible());
        QVERIFY(save(distribute, QStringLiteral("finance_distribute")));
        distribute->reject();

        open.page->selectTab(3);
        QTRY_VERIFY(!open.page->isRefreshing());
        QVERIFY(save(&open.window.navigator, QStringLiteral("finance_contributions")));
        FinanceContributionDialog* contribution
            = open.tab<FinanceContributionsTab>(3)->showContributionDialog();
        QTRY_VERIFY(contribution->isVisible());
        QVERIFY(save(contribution, QStringLiteral("finance_contribution")));
        contribution->reject();
    }
    // The locale is global to the application, so French is put back for any test that runs after
    // this one.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Provides main() with a QApplication, which the widgets need. The class is declared in a source
// file, so the generated meta-object code has to be included after it for the slots to be found.
QTEST_MAIN(TestFinancePartnerTabs)
#include "test_finance_partner_tabs.moc"
