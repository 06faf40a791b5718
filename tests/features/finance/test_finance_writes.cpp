// Every finance entry against the stand-in with its fault switch: an answer lost after the server
// stored the entry, a lost answer whose read-back fails too (the user presses again), a 409 and a
// 5xx refused before the write. Each ends with the money recorded once, and the page showing
// what the server holds.
#include "finance_page_opened.h"

#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/presentation/tabs/finance_cash_dialogs.h"
#include "features/finance/presentation/tabs/finance_cash_tab.h"
#include "features/finance/presentation/tabs/finance_contributions_tab.h"
#include "features/finance/presentation/tabs/finance_distributions_tab.h"
#include "features/finance/presentation/tabs/finance_partner_dialogs.h"
#include "features/finance/presentation/tabs/finance_partners_tab.h"
#include "features/finance/providers/finance_providers.h"
#include "standin/books/finance_book.h"
#include "support/app_fixture.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTenant = QStringLiteral("demo");
const QStringList kAll { QStringLiteral("FINANCE_VIEW"), QStringLiteral("PARTNER_FINANCE_VIEW"),
    QStringLiteral("PARTNER_FINANCE_MANAGE"), QStringLiteral("PROFIT_DISTRIBUTION_VIEW"),
    QStringLiteral("PROFIT_DISTRIBUTION_MANAGE"), QStringLiteral("CASH_MOVEMENT_VIEW"),
    QStringLiteral("EXPENSE_VIEW"), QStringLiteral("EXPENSE_CREATE"), QStringLiteral("CASH_COUNT_MANAGE") };

using Opened = OpenedFinancePage;

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// One entry as the user makes it: where, the dialog filled, the request it sends, the list its
// read-back asks, and how many such records the server holds.
struct Entry {
    int tab;
    QByteArray method = "POST"; // every entry is a POST
    QString post;
    QByteArray listMethod = "GET";
    QString list;
    std::function<FinanceFormDialog*(Opened&)> open;
    std::function<qsizetype(standin::FinanceBook&)> held;
    // What the page shows of it, read from the state it draws.
    std::function<bool(const FinanceState&)> shown;
};

template <class T> bool listsAmount(const AsyncValue<QList<T>>& slice, double T::*amount, double value)
{
    const QList<T>* listed = slice.value();
    return listed && std::ranges::count_if(*listed, [&](const T& r) { return r.*amount == value; }) == 1;
}

qsizetype countOf(const QList<QJsonObject>& records, const char* key, double value)
{
    return std::ranges::count_if(
        records, [&](const QJsonObject& r) { return r.value(QLatin1StringView(key)).toDouble() == value; });
}

Entry entryNamed(const QString& name)
{
    if (name == QLatin1String("expense"))
        return { .tab = 4,
            .post = QStringLiteral("/api/company-expenses"),
            .list = QStringLiteral("/api/company-expenses/company/1"),
            .open =
                [](Opened& o) {
                    FinanceExpenseDialog* d = o.tab<FinanceCashTab>(4)->showExpenseDialog();
                    typeInto(d->amount()->lineEdit(), QStringLiteral("12500"));
                    return d;
                },
            .held = [](standin::FinanceBook& b) { return countOf(b.expenses(kTenant), "amount", 12500); },
            .shown =
                [](const FinanceState& s) {
                    return listsAmount(s.expenses, &CompanyExpenseModel::amount, 12500)
                        && listsAmount(s.cashMovements, &CashMovementModel::amount, 12500);
                } };
    if (name == QLatin1String("cash count"))
        return { .tab = 4,
            .post = QStringLiteral("/api/cash-counts"),
            .list = QStringLiteral("/api/cash-counts/company/1"),
            .open =
                [](Opened& o) {
                    FinanceCashCountDialog* d = o.tab<FinanceCashTab>(4)->showCashCountDialog();
                    typeInto(d->amount()->lineEdit(), QStringLiteral("777,25"));
                    return d;
                },
            .held
            = [](standin::FinanceBook& b) { return countOf(b.counts(kTenant), "countedAmount", 777.25); },
            .shown =
                [](const FinanceState& s) {
                    return listsAmount(s.cashCounts, &CashCountModel::countedAmount, 777.25);
                } };
    if (name == QLatin1String("partner"))
        return { .tab = 1,
            .post = QStringLiteral("/api/company-partners"),
            .list = QStringLiteral("/api/company-partners/company/1"),
            .open =
                [](Opened& o) {
                    FinancePartnerDialog* d = o.tab<FinancePartnersTab>(1)->showCreatePartnerDialog();
                    typeInto(d->fullName()->lineEdit(), QStringLiteral("Nour Ben Salah"));
                    typeInto(d->share()->lineEdit(), QStringLiteral("5"));
                    return d;
                },
            .held =
                [](standin::FinanceBook& b) {
                    return std::ranges::count_if(b.partners(kTenant), [](const QJsonObject& p) {
                        return p.value(QStringLiteral("fullName")).toString()
                            == QLatin1String("Nour Ben Salah");
                    });
                },
            .shown =
                [](const FinanceState& s) {
                    const QList<CompanyPartnerModel>* listed = s.partners.value();
                    return listed && std::ranges::count_if(*listed, [](const CompanyPartnerModel& p) {
                        return p.fullName == QLatin1String("Nour Ben Salah");
                    }) == 1;
                } };
    if (name == QLatin1String("contribution"))
        return { .tab = 3,
            .post = QStringLiteral("/api/partner-capital-contributions"),
            .list = QStringLiteral("/api/partner-capital-contributions/company/1"),
            .open =
                [](Opened& o) {
                    FinanceContributionDialog* d
                        = o.tab<FinanceContributionsTab>(3)->showContributionDialog();
                    d->partner()->setCurrentIndex(0);
                    typeInto(d->amount()->lineEdit(), QStringLiteral("4321"));
                    return d;
                },
            .held = [](standin::FinanceBook& b) { return countOf(b.contributions(kTenant), "amount", 4321); },
            .shown =
                [](const FinanceState& s) {
                    return listsAmount(s.contributions, &PartnerCapitalContributionModel::amount, 4321);
                } };
    if (name == QLatin1String("distribution"))
        return { .tab = 2,
            .post = QStringLiteral("/api/profit-distributions"),
            .list = QStringLiteral("/api/profit-distributions/company/1"),
            .open =
                [](Opened& o) {
                    FinanceDistributionDialog* d
                        = o.tab<FinanceDistributionsTab>(2)->showDistributionDialog();
                    if (d)
                        typeInto(d->amount()->lineEdit(), QStringLiteral("10,5"));
                    return d;
                },
            .held
            = [](standin::FinanceBook& b) { return countOf(b.distributions(kTenant), "amountTotal", 10.5); },
            .shown =
                [](const FinanceState& s) {
                    return listsAmount(s.distributions, &ProfitDistributionModel::amountTotal, 10.5);
                } };
    // A partner's payout and reinvestment of its share of the profit.
    const bool pay = name == QLatin1String("payout");
    return { .tab = 1,
        .post = pay ? QStringLiteral("/api/partner-profit-actions/pay")
                    : QStringLiteral("/api/partner-profit-actions/reinvest"),
        .listMethod = pay ? "POST" : "GET",
        .list = pay ? QStringLiteral("/api/partner-fund-movements/search")
                    : QStringLiteral("/api/partner-capital-contributions/company/1"),
        .open =
            [pay](Opened& o) {
                PartnerCard* card = o.tab<FinancePartnersTab>(1)->cards().at(1);
                FinanceProfitActionDialog* d = pay ? card->showPayDialog() : card->showReinvestDialog();
                typeInto(d->amount()->lineEdit(), QStringLiteral("100"));
                return d;
            },
        .held =
            [pay](standin::FinanceBook& b) {
                const QString type = pay ? QStringLiteral("WITHDRAWAL") : QStringLiteral("PROFIT_REINVESTED");
                return countOf(b.fundMovements(kTenant, type), "amount", 100);
            },
        .shown =
            [pay](const FinanceState& s) {
                const AsyncValue<PartnerAvailableProfitModel> profit = s.partnerAvailableProfits.value(2);
                const PartnerAvailableProfitModel* read = profit.value();
                return read && (pay ? read->totalWithdrawals : read->totalReinvestedProfit) == 100
                    && read->availableProfit == 900;
            } };
}

CustomFormTextFieldForm* amountFieldOf(FinanceFormDialog* dialog)
{
    if (auto* d = qobject_cast<FinanceExpenseDialog*>(dialog))
        return d->amount();
    if (auto* d = qobject_cast<FinanceCashCountDialog*>(dialog))
        return d->amount();
    if (auto* d = qobject_cast<FinanceContributionDialog*>(dialog))
        return d->amount();
    if (auto* d = qobject_cast<FinanceProfitActionDialog*>(dialog))
        return d->amount();
    return nullptr;
}

} // namespace

class TestFinanceWrites : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init() { m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true }); }
    void cleanup()
    {
        m_user = {};
        // Every request answered, but the one whose answer the fault switch threw away.
        const auto settled = [this] {
            return std::ranges::all_of(m_f->server.requests(),
                [this](const auto& r) { return r.status != 0 || (r.path == m_lost && r.method == "POST"); });
        };
        const bool answered = QTest::qWaitFor(settled);
        QCoreApplication::processEvents();
        m_f.reset();
        QVERIFY(answered);
    }

    void aLostAnswerRecordsOnce_data();
    void aLostAnswerRecordsOnce();
    void anEntryStillRunningIsWaitedFor_data();
    void anEntryStillRunningIsWaitedFor();
    void aRefusedAmountSendsNothing_data();
    void aRefusedAmountSendsNothing();

private:
    void signIn()
    {
        m_f->server.store().setRoleProfile(
            QStringLiteral("FINANCE_ALL"), { kAll, { QStringLiteral("finance") } });
        m_f->server.store().addUser(standin::User { 181, kTenant, QStringLiteral("tresorier"),
            QStringLiteral("tresorier@boutique-demo.example"), QStringLiteral("x"),
            { QStringLiteral("ROLE_FINANCE_ALL") } });
        m_f->signInAs(QStringLiteral("tresorier"), { QStringLiteral("ROLE_FINANCE_ALL") });
        m_user = m_f->container->listen(currentUserProvider, [](const AsyncValue<CurrentUser>&) {});
        QTRY_VERIFY(m_f->container->read(currentUserProvider).hasValue());
    }

    std::unique_ptr<AppFixture> m_f;
    ProviderSubscription m_user;
    QString m_lost; // the path whose answer a reset lost
};

void TestFinanceWrites::aLostAnswerRecordsOnce_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("closesAtOnce"); // the first press ends saved
    QTest::addColumn<int>("posts"); // in all, the user's retry included
    QTest::addColumn<int>("held"); // such records on the server in the end

    for (const char* entry :
        { "expense", "cash count", "partner", "contribution", "distribution", "payout", "reinvestment" }) {
        const QString name = QString::fromLatin1(entry);
        // Stored, answer lost: the list read back holds it, the dialog closes as saved.
        QTest::newRow(qPrintable(name + QStringLiteral(": reset, read back")))
            << name << QStringLiteral("reset") << true << 1 << 1;
        // Stored, answer lost, its read-back failing; the list read again for the page holds it:
        // the dialog closes as saved, never "pas confirmé" beside the entry listed.
        QTest::newRow(qPrintable(name + QStringLiteral(": reset, read-back failing, listed again")))
            << name << QStringLiteral("reset unread once") << true << 1 << 1;
        // Stored, answer lost, list unreadable: the user presses again under the same key.
        QTest::newRow(qPrintable(name + QStringLiteral(": reset, unread, retried")))
            << name << QStringLiteral("reset unread") << false << 2 << 1;
        // The same, but the user closes the dialog and records the same entry from a new one.
        QTest::newRow(qPrintable(name + QStringLiteral(": reset, unread, asked again from a new dialog")))
            << name << QStringLiteral("reset unread reopened") << false << 2 << 1;
        // Refused before the write (5xx): nothing there, the retry records it.
        QTest::newRow(qPrintable(name + QStringLiteral(": 503, retried")))
            << name << QStringLiteral("503") << false << 2 << 1;
        // Stored, answer lost, list unreadable; the retry is refused as done already (a server
        // that keeps no answers): the list read again holds it, the dialog closes as saved.
        QTest::newRow(qPrintable(name + QStringLiteral(": reset, unread, retry refused as done, re-read")))
            << name << QStringLiteral("reset unread 409") << false << 2 << 1;
        // A first attempt refused as done already is another's doing: the server's words, nothing
        // recorded, nothing read again.
        QTest::newRow(qPrintable(name + QStringLiteral(": 409 at once")))
            << name << QStringLiteral("409") << false << 1 << 0;
    }
}

void TestFinanceWrites::aLostAnswerRecordsOnce()
{
    QFETCH(QString, entry);
    QFETCH(QString, fault);
    QFETCH(bool, closesAtOnce);
    QFETCH(int, posts);
    QFETCH(int, held);
    const Entry e = entryNamed(entry);
    standin::FinanceBook& book = m_f->server.book<standin::FinanceBook>();
    signIn();
    Opened open(*m_f, e.tab);
    QTRY_VERIFY(open.settled());
    if (e.tab == 1)
        QTRY_VERIFY(!open.tab<FinancePartnersTab>(1)->cards().isEmpty()
            && open.tab<FinancePartnersTab>(1)->cards().at(1)->payButton()->isEnabled());
    QCOMPARE(e.held(book), 0);
    QPointer<FinanceFormDialog> dialog = e.open(open);
    QVERIFY(dialog);

    m_lost.clear();
    const bool unread = fault.startsWith(QLatin1String("reset unread"));
    if (fault == QLatin1String("reset") || unread) {
        m_f->server.faults().add(standin::Fault { .method = e.method, .path = e.post });
        m_lost = e.post;
    } else
        m_f->server.faults().add(standin::Fault { .method = e.method,
            .path = e.post,
            .kind = standin::FaultKind::status,
            .status = fault.toInt() });
    // The read-back, then the page's own reading of the list (unless only once).
    if (unread)
        m_f->server.faults().add(standin::Fault { .method = e.listMethod,
            .path = e.list,
            .kind = standin::FaultKind::status,
            .status = 500,
            .times = fault == QLatin1String("reset unread once") ? 1 : 2 });
    m_f->server.clearLog();
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);

    FinanceController* controller = m_f->container->notifier(financeControllerProvider);
    if (closesAtOnce) {
        QTRY_VERIFY(!dialog);
    } else {
        QTRY_VERIFY(!dialog->refusal().isEmpty());
        QTRY_VERIFY(dialog->acceptButton()->isEnabled());
        QVERIFY(dialog->isVisible());
        if (fault == QLatin1String("409")) {
            QVERIFY(dialog->refusal().startsWith(QStringLiteral("Erreur: ")));
            QCoreApplication::processEvents();
            QVERIFY(m_f->server.requestsTo(e.list, e.listMethod).isEmpty());
            QCOMPARE(m_f->server.requestsTo(e.post, e.method).size(), posts);
            QCOMPARE(e.held(book), held);
            dialog->reject();
            return;
        }
        QVERIFY2(dialog->refusal().contains(QStringLiteral("pas confirmé")), qPrintable(dialog->refusal()));
        QVERIFY(dialog->refusal().contains(QStringLiteral("ce ne sera pas fait deux fois")));
        // A payout or reinvestment the server did make shows in the balance read again before
        // the user decides to press again.
        if (auto* action = qobject_cast<FinanceProfitActionDialog*>(dialog.data())) {
            // A payment writes the balance as every finance amount, a reinvestment as its field.
            const bool pay = action->action() == FinanceProfitActionDialog::Action::pay;
            const QString left = pay ? QStringLiteral(u"900,000\u00A0TND") : QStringLiteral("900.000");
            const QString all = pay ? QStringLiteral(u"1\u202F000,000\u00A0TND") : QStringLiteral("1000.000");
            QTRY_COMPARE(action->availableLine(), QStringLiteral("Disponible: ") + (unread ? left : all));
        }
        if (fault == QLatin1String("reset unread reopened")) {
            dialog->reject();
            QTRY_VERIFY(!dialog);
            if (e.tab == 1)
                QTRY_VERIFY(open.tab<FinancePartnersTab>(1)->cards().size() > 1
                    && open.tab<FinancePartnersTab>(1)->cards().at(1)->payButton()->isEnabled());
            dialog = e.open(open);
            QVERIFY(dialog);
        }
        if (fault == QLatin1String("reset unread 409"))
            m_f->server.faults().add(standin::Fault {
                .method = e.method, .path = e.post, .kind = standin::FaultKind::status, .status = 409 });
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        QTRY_VERIFY2(!dialog, qPrintable(dialog ? dialog->refusal() : QString()));
    }
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(e.post, e.method);
    QCOMPARE(sent.size(), posts);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QCOMPARE(e.held(book), held);
    QTRY_VERIFY(e.shown(controller->state()));
}

void TestFinanceWrites::anEntryStillRunningIsWaitedFor_data()
{
    QTest::addColumn<QString>("entry");
    for (const char* entry :
        { "expense", "cash count", "partner", "contribution", "distribution", "payout", "reinvestment" })
        QTest::newRow(entry) << QString::fromLatin1(entry);
}

// The answer lost while the server still works on the entry: pressed again meanwhile, the server
// answers 409 IDEMPOTENCY_KEY_IN_PROGRESS and the dialog says to wait, never that it failed, and
// keeps the key; once the server is done, the retry under the same key is given the entry.
void TestFinanceWrites::anEntryStillRunningIsWaitedFor()
{
    QFETCH(QString, entry);
    const Entry e = entryNamed(entry);
    standin::FinanceBook& book = m_f->server.book<standin::FinanceBook>();
    signIn();
    Opened open(*m_f, e.tab);
    QTRY_VERIFY(open.settled());
    if (e.tab == 1)
        QTRY_VERIFY(!open.tab<FinancePartnersTab>(1)->cards().isEmpty()
            && open.tab<FinancePartnersTab>(1)->cards().at(1)->payButton()->isEnabled());
    QPointer<FinanceFormDialog> dialog = e.open(open);
    QVERIFY(dialog);
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 wait=3600").arg(e.post)));
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTRY_VERIFY(
        dialog->refusal().contains(QStringLiteral("pas confirmé")) && dialog->acceptButton()->isEnabled());
    QCOMPARE(m_f->server.waitingCount(), 1);

    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTRY_VERIFY2(dialog->refusal().startsWith(QStringLiteral("Le serveur traite encore l'envoi précédent")),
        qPrintable(dialog->refusal()));
    QTRY_VERIFY(dialog->acceptButton()->isEnabled());
    QVERIFY(!dialog->refusal().contains(QStringLiteral("Erreur")));
    QCOMPARE(e.held(book), 0);

    QCOMPARE(m_f->server.releaseWaits(), 1);
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTRY_VERIFY2(!dialog, qPrintable(dialog ? dialog->refusal() : QString()));
    QCOMPARE(e.held(book), 1);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(e.post, e.method);
    QCOMPARE(sent.size(), 3);
    for (const standin::HttpRequest& r : sent)
        QCOMPARE(r.header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // the first connection was closed unanswered
}

void TestFinanceWrites::aRefusedAmountSendsNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed"); // typed after the entry's own amount was erased
    QTest::addColumn<bool>("pasted"); // pasted whole rather than typed key by key
    QTest::addColumn<bool>("byEnter"); // Enter in the field, else the dialog's button
    QTest::addColumn<QString>("word"); // what the field says

    const QString negative = QStringLiteral("Montant négatif refusé.");
    for (const char* entry : { "expense", "cash count", "contribution", "payout" })
        for (const bool byEnter : { true, false }) {
            const QString name = QString::fromLatin1(entry)
                + (byEnter ? QStringLiteral(", Enter") : QStringLiteral(", button"));
            // The filter drops the minus and keeps "5"; the exponent's "e" and keeps "19".
            QTest::newRow(qPrintable(name + QStringLiteral(": typed -5")))
                << QString::fromLatin1(entry) << QStringLiteral("-5") << false << byEnter << negative;
            QTest::newRow(qPrintable(name + QStringLiteral(": typed 1e9")))
                << QString::fromLatin1(entry) << QStringLiteral("1e9") << false << byEnter
                << QStringLiteral("Montant invalide : un seul nombre, en chiffres.");
            // A paste refused whole leaves the entry's own amount in the field.
            QTest::newRow(qPrintable(name + QStringLiteral(": pasted -5")))
                << QString::fromLatin1(entry) << QStringLiteral("-5") << true << byEnter << negative;
            QTest::newRow(qPrintable(name + QStringLiteral(": pasted 1e9")))
                << QString::fromLatin1(entry) << QStringLiteral("1e9") << true << byEnter
                << QStringLiteral("Montant invalide : un seul nombre, en chiffres.");
        }
}

// What the field holds after a refused edit is not what was typed: pressed at once, nothing goes,
// and the field says why, whether the focus is still in it or on the button.
void TestFinanceWrites::aRefusedAmountSendsNothing()
{
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(bool, byEnter);
    QFETCH(QString, word);
    const Entry e = entryNamed(entry);
    signIn();
    Opened open(*m_f, e.tab);
    QTRY_VERIFY(open.settled());
    if (e.tab == 1)
        QTRY_VERIFY(!open.tab<FinancePartnersTab>(1)->cards().isEmpty()
            && open.tab<FinancePartnersTab>(1)->cards().at(1)->payButton()->isEnabled());
    QPointer<FinanceFormDialog> dialog = e.open(open);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    CustomFormTextFieldForm* field = amountFieldOf(dialog);
    QVERIFY(field);
    QLineEdit* edit = field->lineEdit();
    edit->setFocus();
    if (pasted) {
        QGuiApplication::clipboard()->setText(typed);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
    }
    QVERIFY2(readAmount(edit->text(), finance_ui::amountRule()).ok(), qPrintable(edit->text()));
    m_f->server.clearLog();
    if (byEnter)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);

    QVERIFY(dialog && dialog->isVisible());
    const auto* said = field->findChild<QLabel*>(QStringLiteral("formFieldError"));
    QVERIFY(said && said->isVisible());
    QCOMPARE(said->text(), word);

    // Erased and typed again, the amount goes: the one request sent is that one.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QStringLiteral("7"));
    if (byEnter)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(e.post, e.method);
    QCOMPARE(sent.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
    const QString key = body.contains(QStringLiteral("countedAmount")) ? QStringLiteral("countedAmount")
                                                                       : QStringLiteral("amount");
    QCOMPARE(body.value(key).toDouble(), 7.0);
}

QTEST_MAIN(TestFinanceWrites)
#include "test_finance_writes.moc"
