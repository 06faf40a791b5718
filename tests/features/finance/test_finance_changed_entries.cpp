// A finance entry whose answer was lost and whose read-back failed, then changed by the user before
// pressing again (in the same dialog, or in one opened anew): the first entry is settled before
// anything else is sent, and a second one is recorded only when the user says so. Never a changed
// body under the first key (the stand-in refuses one with 422), never a new key while the first
// outcome is unknown.
#include "finance_page_opened.h"

#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/second_write.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/finance/presentation/tabs/finance_cash_dialogs.h"
#include "features/finance/presentation/tabs/finance_cash_tab.h"
#include "features/finance/presentation/tabs/finance_contributions_tab.h"
#include "features/finance/presentation/tabs/finance_distributions_tab.h"
#include "features/finance/presentation/tabs/finance_partner_dialogs.h"
#include "features/finance/presentation/tabs/finance_partners_tab.h"
#include "standin/books/finance_book.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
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

qsizetype countOf(const QList<QJsonObject>& records, const char* key, double value)
{
    return std::ranges::count_if(records, [&](const QJsonObject& r) {
        return std::abs(r.value(QLatin1StringView(key)).toDouble() - value) < 1e-9;
    });
}

// The dialog that asks before a second write, when one shows.
QDialog* secondWriteDialog()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget);
            dialog && dialog->isVisible() && dialog->objectName() == QLatin1String(kSecondWriteDialog))
            return dialog;
    return nullptr;
}

// One entry as the user makes it: its dialog opened (nothing typed), the field the user changes,
// the first figure and the changed one, and how many records of a figure the server holds.
struct Entry {
    int tab;
    QString post;
    QByteArray listMethod = "GET";
    QString list;
    std::function<FinanceFormDialog*(Opened&)> open;
    std::function<QLineEdit*(FinanceFormDialog*)> field;
    QString first;
    QString changed;
    QString shownFirst; // the field of a dialog opened anew over the first entry
    std::function<qsizetype(standin::FinanceBook&, double)> held;
    double firstValue;
    double changedValue;
    QString question; // asked once the first is found stored
};

QLineEdit* amountOf(FinanceFormDialog* dialog)
{
    if (auto* d = qobject_cast<FinanceExpenseDialog*>(dialog))
        return d->amount()->lineEdit();
    if (auto* d = qobject_cast<FinanceCashCountDialog*>(dialog))
        return d->amount()->lineEdit();
    if (auto* d = qobject_cast<FinanceContributionDialog*>(dialog))
        return d->amount()->lineEdit();
    if (auto* d = qobject_cast<FinanceDistributionDialog*>(dialog))
        return d->amount()->lineEdit();
    if (auto* d = qobject_cast<FinanceProfitActionDialog*>(dialog))
        return d->amount()->lineEdit();
    return qobject_cast<FinancePartnerDialog*>(dialog)->share()->lineEdit();
}

Entry entryNamed(const QString& name)
{
    if (name == QLatin1String("expense"))
        return { .tab = 4,
            .post = QStringLiteral("/api/company-expenses"),
            .list = QStringLiteral("/api/company-expenses/company/1"),
            .open
            = [](Opened& o) -> FinanceFormDialog* { return o.tab<FinanceCashTab>(4)->showExpenseDialog(); },
            .field = amountOf,
            .first = QStringLiteral("555"),
            .changed = QStringLiteral("556"),
            .shownFirst = QStringLiteral("555.000"),
            .held
            = [](standin::FinanceBook& b, double v) { return countOf(b.expenses(kTenant), "amount", v); },
            .firstValue = 555,
            .changedValue = 556,
            .question
            = QStringLiteral("La dépense de 555,000 est enregistrée. Enregistrer aussi 556,000 ?") };
    if (name == QLatin1String("cash count"))
        return { .tab = 4,
            .post = QStringLiteral("/api/cash-counts"),
            .list = QStringLiteral("/api/cash-counts/company/1"),
            .open
            = [](Opened& o) -> FinanceFormDialog* { return o.tab<FinanceCashTab>(4)->showCashCountDialog(); },
            .field = amountOf,
            .first = QStringLiteral("777,25"),
            .changed = QStringLiteral("778"),
            .shownFirst = QStringLiteral("777.250"),
            .held = [](standin::FinanceBook& b,
                        double v) { return countOf(b.counts(kTenant), "countedAmount", v); },
            .firstValue = 777.25,
            .changedValue = 778,
            .question
            = QStringLiteral("Le comptage de 777,250 est enregistré. Enregistrer aussi 778,000 ?") };
    if (name == QLatin1String("partner"))
        return { .tab = 1,
            .post = QStringLiteral("/api/company-partners"),
            .list = QStringLiteral("/api/company-partners/company/1"),
            .open = [](Opened& o) -> FinanceFormDialog* {
                FinancePartnerDialog* d = o.tab<FinancePartnersTab>(1)->showCreatePartnerDialog();
                if (d->fullName()->text().isEmpty())
                    typeInto(d->fullName()->lineEdit(), QStringLiteral("Nour Ben Salah"));
                return d;
            },
            .field = amountOf,
            .first = QStringLiteral("5"),
            .changed = QStringLiteral("6"),
            .shownFirst = QStringLiteral("5.0"),
            .held =
                [](standin::FinanceBook& b, double v) {
                    return std::ranges::count_if(b.partners(kTenant), [v](const QJsonObject& p) {
                        return p.value(QStringLiteral("fullName")).toString()
                            == QLatin1String("Nour Ben Salah")
                            && p.value(QStringLiteral("profitSharePercent")).toDouble() == v;
                    });
                },
            .firstValue = 5,
            .changedValue = 6,
            .question
            = QStringLiteral("L'associé Nour Ben Salah (5,0000 %) est enregistré. Enregistrer aussi "
                             "Nour Ben Salah (6,0000 %) ?") };
    if (name == QLatin1String("contribution"))
        return { .tab = 3,
            .post = QStringLiteral("/api/partner-capital-contributions"),
            .list = QStringLiteral("/api/partner-capital-contributions/company/1"),
            .open = [](Opened& o) -> FinanceFormDialog* {
                FinanceContributionDialog* d = o.tab<FinanceContributionsTab>(3)->showContributionDialog();
                if (d->partner()->currentIndex() < 0)
                    d->partner()->setCurrentIndex(0);
                return d;
            },
            .field = amountOf,
            .first = QStringLiteral("4321"),
            .changed = QStringLiteral("4322"),
            .shownFirst = QStringLiteral("4321.000"),
            .held = [](standin::FinanceBook& b,
                        double v) { return countOf(b.contributions(kTenant), "amount", v); },
            .firstValue = 4321,
            .changedValue = 4322,
            .question = QStringLiteral("L'apport de 4\u202F321,000 de Sami Ben Ali est enregistré. "
                                       "Enregistrer aussi 4\u202F322,000 ?") };
    if (name == QLatin1String("distribution"))
        return { .tab = 2,
            .post = QStringLiteral("/api/profit-distributions"),
            .list = QStringLiteral("/api/profit-distributions/company/1"),
            .open = [](Opened& o) -> FinanceFormDialog* {
                return o.tab<FinanceDistributionsTab>(2)->showDistributionDialog();
            },
            .field = amountOf,
            .first = QStringLiteral("10,5"),
            .changed = QStringLiteral("11"),
            .shownFirst = QStringLiteral("10.500"),
            .held = [](standin::FinanceBook& b,
                        double v) { return countOf(b.distributions(kTenant), "amountTotal", v); },
            .firstValue = 10.5,
            .changedValue = 11,
            .question
            = QStringLiteral("La distribution de 10,500 est enregistrée. Enregistrer aussi 11,000 ?") };
    // A partner's payout and reinvestment of its share of the profit.
    const bool pay = name == QLatin1String("payout");
    return { .tab = 1,
        .post = pay ? QStringLiteral("/api/partner-profit-actions/pay")
                    : QStringLiteral("/api/partner-profit-actions/reinvest"),
        .listMethod = pay ? "POST" : "GET",
        .list = pay ? QStringLiteral("/api/partner-fund-movements/search")
                    : QStringLiteral("/api/partner-capital-contributions/company/1"),
        .open = [pay](Opened& o) -> FinanceFormDialog* {
            PartnerCard* card = o.tab<FinancePartnersTab>(1)->cards().at(1);
            return pay ? card->showPayDialog() : card->showReinvestDialog();
        },
        .field = amountOf,
        .first = QStringLiteral("100"),
        .changed = QStringLiteral("120"),
        .shownFirst = QStringLiteral("100.000"),
        .held =
            [pay](standin::FinanceBook& b, double v) {
                const QString type = pay ? QStringLiteral("WITHDRAWAL") : QStringLiteral("PROFIT_REINVESTED");
                return countOf(b.fundMovements(kTenant, type), "amount", v);
            },
        .firstValue = 100,
        .changedValue = 120,
        .question = pay
            ? QStringLiteral("Le paiement de 100,000 est enregistré. Enregistrer aussi 120,000 ?")
            : QStringLiteral("Le réinvestissement de 100,000 est enregistré. Enregistrer aussi 120,000 ?") };
}

} // namespace

class TestFinanceChangedEntries : public QObject {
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
        // Every request answered, but those whose answer the fault switch threw away.
        QTRY_VERIFY(std::ranges::all_of(
            m_f->server.requests(), [this](const auto& r) { return r.status != 0 || r.path == m_lost; }));
        QCoreApplication::processEvents();
        m_f.reset();
    }

    void aChangedEntrySettlesTheFirst_data();
    void aChangedEntrySettlesTheFirst();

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
    void arm(const QStringList& faults)
    {
        for (const QString& words : faults) {
            m_f->server.faults().add(*standin::Fault::parse(words));
            if (words.endsWith(QLatin1String(" reset")))
                m_lost = words.section(QLatin1Char(' '), 1, 1);
        }
    }
    // The partners' cards, once their balances are read.
    static bool cardsReady(Opened& open)
    {
        const QList<PartnerCard*> cards = open.tab<FinancePartnersTab>(1)->cards();
        return cards.size() > 1 && cards.at(1)->payButton()->isEnabled();
    }

    std::unique_ptr<AppFixture> m_f;
    ProviderSubscription m_user;
    QString m_lost;
};

void TestFinanceChangedEntries::aChangedEntrySettlesTheFirst_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("first"); // faults of the first press: its answer lost and unread, or a 503
    QTest::addColumn<QString>("settle"); // faults of the press with the change
    QTest::addColumn<bool>("reopened"); // the change typed in a dialog opened anew
    QTest::addColumn<QString>("answer"); // to the question before a second entry; empty: none asked
    QTest::addColumn<int>("heldFirst"); // records of the first figure in the end
    QTest::addColumn<int>("heldChanged"); // and of the changed one

    for (const char* entry :
        { "expense", "cash count", "partner", "contribution", "distribution", "payout", "reinvestment" }) {
        const QString name = QString::fromLatin1(entry);
        // The first stored, its answer and its read-back lost: sent again as it was, it is
        // replayed; the dialog asks before the change.
        QTest::addRow("%s: %s", entry, "lost and unread, changed, a second entry wanted")
            << name << "lost" << QString() << false << "yes" << 1 << 1;
        QTest::addRow("%s: %s", entry, "lost and unread, changed, only the first")
            << name << "lost" << QString() << false << "no" << 1 << 0;
        // The dialog opened anew shows the first entry as it was sent; the change typed there.
        QTest::addRow("%s: %s", entry, "lost and unread, reopened, changed, a second entry wanted")
            << name << "lost" << QString() << true << "yes" << 1 << 1;
        QTest::addRow("%s: %s", entry, "lost and unread, reopened, changed, only the first")
            << name << "lost" << QString() << true << "no" << 1 << 0;
        // Refused before the write: sent again as it was, the first is made now; then asked.
        QTest::addRow("%s: %s", entry, "503 first, changed, only the first")
            << name << "503" << QString() << false << "no" << 1 << 0;
        // Sent again, the first is refused: it made nothing, the change goes at once.
        QTest::addRow("%s: %s", entry, "503 first, the first refused when sent again, the change goes")
            << name << "503"
            << "422" << false << QString() << 0 << 1;
        // Still unknown when sent again: the change waits, typed; the next press settles it.
        QTest::addRow("%s: %s", entry, "lost and unread twice, the change waits")
            << name << "lost"
            << "lost" << false << "no" << 1 << 0;
    }
}

void TestFinanceChangedEntries::aChangedEntrySettlesTheFirst()
{
    QFETCH(QString, entry);
    QFETCH(QString, first);
    QFETCH(QString, settle);
    QFETCH(bool, reopened);
    QFETCH(QString, answer);
    QFETCH(int, heldFirst);
    QFETCH(int, heldChanged);
    const Entry e = entryNamed(entry);
    standin::FinanceBook& book = m_f->server.book<standin::FinanceBook>();
    signIn();
    Opened open(*m_f, e.tab);
    QTRY_VERIFY(open.settled());
    if (e.tab == 1)
        QTRY_VERIFY(cardsReady(open));
    const auto faultsOf = [&e](const QString& kind) {
        // The read-back fails, and so does the list read again for the page.
        if (kind == QLatin1String("lost"))
            return QStringList { QStringLiteral("POST %1 reset").arg(e.post),
                QStringLiteral("%1 %2 status=500 2").arg(QString::fromLatin1(e.listMethod), e.list) };
        if (kind.isEmpty())
            return QStringList();
        return QStringList { QStringLiteral("POST %1 status=%2").arg(e.post, kind) };
    };

    QPointer<FinanceFormDialog> dialog = e.open(open);
    QVERIFY(dialog);
    typeInto(e.field(dialog), e.first);
    arm(faultsOf(first));
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    QTRY_VERIFY2(dialog->refusal().contains(QStringLiteral("pas confirmé")), qPrintable(dialog->refusal()));
    QTRY_VERIFY(dialog->acceptButton()->isEnabled());

    if (reopened) {
        dialog->reject();
        QTRY_VERIFY(!dialog);
        if (e.tab == 1)
            QTRY_VERIFY(cardsReady(open));
        dialog = e.open(open);
        QVERIFY(dialog);
        // The entry left unconfirmed, not a fresh form.
        QCOMPARE(e.field(dialog)->text(), e.shownFirst);
        QVERIFY(dialog->refusal().contains(QStringLiteral("pas confirmé")));
    }
    typeInto(e.field(dialog), e.changed);
    arm(faultsOf(settle));
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);

    if (settle == QLatin1String("lost")) {
        // Still unknown: nothing else sent, the change kept as typed.
        QTRY_VERIFY(!dialog->refusal().isEmpty() && dialog->acceptButton()->isEnabled());
        QVERIFY2(dialog->refusal().contains(QStringLiteral("pas confirmé")), qPrintable(dialog->refusal()));
        QCOMPARE(e.field(dialog)->text(), e.changed);
        QCOMPARE(e.held(book, e.changedValue), 0);
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    }
    if (!answer.isEmpty()) {
        QDialog* asking = nullptr;
        QTRY_VERIFY((asking = secondWriteDialog()));
        QCOMPARE(asking->findChild<QLabel*>(QStringLiteral("secondWrite_text"))->text(), e.question);
        QCOMPARE(e.held(book, e.changedValue), 0);
        QTest::mouseClick(asking->findChild<QPushButton*>(answer == QLatin1String("yes")
                                  ? QStringLiteral("secondWrite_confirm")
                                  : QStringLiteral("secondWrite_cancel")),
            Qt::LeftButton);
    }
    QTRY_VERIFY2(!dialog, qPrintable(dialog ? dialog->refusal() : QString()));
    QCOMPARE(e.held(book, e.firstValue), heldFirst);
    QCOMPARE(e.held(book, e.changedValue), heldChanged);

    // Never another body under a key, on the wire or refused by the server.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& post : m_f->server.requestsTo(e.post, "POST")) {
        const QByteArray key = post.header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == post.body, key.constData());
        bodies.insert(key, post.body);
    }
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

QTEST_MAIN(TestFinanceChangedEntries)
#include "test_finance_changed_entries.moc"
