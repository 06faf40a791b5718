// The till's opening and close of the cash session retried after an unknown outcome, against the
// stand-in's fault switch: the dialog shows what was first sent, the request first sent is what
// settles, and the cashier is told when what was typed since was not applied.
#include "../scripted_pos_view.h"
#include "../till_fixture.h"

#include "features/pos/providers.h"
#include "features/pos/state/pos_state_notifier.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;
using standin::Fault;
using standin::FaultKind;

namespace {

const QString kStatus = QStringLiteral("/pos/api/me/cash/status");
const QString kOpen = QStringLiteral("/pos/api/me/cash/open");
const QString kClose = QStringLiteral("/pos/api/me/cash/close");

Fault lost(const QString& path, FaultKind kind)
{
    Fault f { .method = "POST", .path = path, .kind = kind };
    f.status = 503;
    return f;
}

// The status unreadable for its next `times` reads: the read-back after a lost answer among them.
Fault statusUnreadable(int times)
{
    return Fault {
        .method = "GET", .path = kStatus, .kind = FaultKind::status, .status = 500, .times = times
    };
}

struct CashRetryFixture : TillFixture {
    explicit CashRetryFixture(bool sessionOpen)
        : TillFixture(AppFixtureOptions { .manualClock = true })
    {
        if (sessionOpen)
            openSession(100);
        printer = useFilePrinter();
        pos().attachView(scripted);
    }

    PosStateNotifier& pos() { return *container->notifier(posStateProvider); }
    const PosState& state() { return pos().state(); }
    bool started() { return state().cfg.has_value(); }
    const standin::TillSession* openOnServer() { return book().openSession(tenant, kDevice); }
    // Every request sent to the path went under one key with one body.
    bool oneRequest(const QString& path) const
    {
        const QList<standin::HttpRequest> sent = server.requestsTo(path);
        for (const standin::HttpRequest& request : sent) {
            if (request.header("Idempotency-Key") != sent.first().header("Idempotency-Key")
                || QJsonDocument::fromJson(request.body) != QJsonDocument::fromJson(sent.first().body))
                return false;
        }
        return !sent.isEmpty();
    }

    const QString tenant = standin::demo::companyCode.toString();
    std::shared_ptr<ScriptedPosView> scripted = std::make_shared<ScriptedPosView>();
    QString printer;
};

CloseCashValues counted(double cash, bool print = true)
{
    return CloseCashValues { { { QStringLiteral("CASH"), cash } }, std::nullopt, print };
}

} // namespace

class TestPosCashRetries : public QObject {
    Q_OBJECT

private slots:
    void anOpeningRetried_data();
    void anOpeningRetried();
    void aCloseRetried_data();
    void aCloseRetried();
};

void TestPosCashRetries::anOpeningRetried_data()
{
    QTest::addColumn<int>("kind"); // the fault of the first opening
    QTest::addColumn<double>("typed"); // the float typed on the retry; 150 first
    QTest::addColumn<QString>("told");
    const QString opened = QStringLiteral("Caisse ouverte.");
    // The retry's status read finds the session the first opening made: the till works in it.
    QTest::newRow("stored, answer cut")
        << int(FaultKind::reset) << 120.0 << QStringLiteral("Une session de caisse est déjà ouverte.");
    QTest::newRow("answered 503 before, the same float again") << int(FaultKind::status) << 150.0 << opened;
    QTest::newRow("answered 503 before, another float typed")
        << int(FaultKind::status) << 120.0
        << QStringLiteral("Caisse ouverte avec le fond de caisse envoyé la première fois (150,000) : le fond "
                          "saisi ensuite (120,000) n'a pas été appliqué.");
}

// The opening's answer lost and the status unreadable: the next "Ouvrir la caisse" shows the float
// first sent, and whatever is typed then, the session opened is that first opening's, once.
void TestPosCashRetries::anOpeningRetried()
{
    QFETCH(int, kind);
    QFETCH(double, typed);
    QFETCH(QString, told);
    CashRetryFixture f(false);
    QTRY_VERIFY(f.started());
    f.server.faults().add(lost(kOpen, FaultKind(kind)));
    f.server.faults().add(statusUnreadable(2)); // the status read before the opening, and after it
    f.scripted->openings = { OpenCashValues { 150, QStringLiteral("matin") } };
    awaitTask(f.pos().openCash(f.scripted));
    QVERIFY(!f.state().hasOpenCash);
    QVERIFY(f.scripted->toasts.last().startsWith(QStringLiteral("Ouverture de caisse non confirmée : ")));

    f.scripted->openings = { OpenCashValues { typed, std::nullopt } };
    awaitTask(f.pos().openCash(f.scripted));
    QVERIFY(f.state().hasOpenCash);
    QCOMPARE(f.scripted->toasts.last(), told);
    if (FaultKind(kind) == FaultKind::status) {
        // The dialog opened again over the opening first sent.
        QCOMPARE(f.scripted->openedOver.size(), 2);
        QVERIFY(f.scripted->openedOver.last());
        QCOMPARE(f.scripted->openedOver.last()->openingCash, 150.0);
        QCOMPARE(f.scripted->openedOver.last()->notes, QStringLiteral("matin"));
    }
    const standin::TillSession* open = f.openOnServer();
    QVERIFY(open);
    QCOMPARE(open->openingCashAmount, 150.0);
    QCOMPARE(open->notes, QStringLiteral("matin"));
    QVERIFY(!f.book().session(open->id + 1)); // one session
    QVERIFY(f.oneRequest(kOpen));
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

void TestPosCashRetries::aCloseRetried_data()
{
    QTest::addColumn<int>("kind"); // the fault of the first close
    QTest::addColumn<double>("typed"); // the cash counted on the retry; 95 first
    QTest::addColumn<QString>("told");
    const QString closed = QStringLiteral("Clôture effectuée. Écart total: -5,000");
    // The session is closed: the till settles the close sent first without asking a new count.
    QTest::newRow("stored, answer cut") << int(FaultKind::reset) << 0.0 << closed;
    QTest::newRow("answered 503 before, the same count again") << int(FaultKind::status) << 95.0 << closed;
    QTest::newRow("answered 503 before, another count typed") << int(FaultKind::status) << 97.0
                                                              << closed
            + QStringLiteral(
                " Le comptage saisi ensuite n'a pas été appliqué : la clôture garde celui envoyé la "
                "première fois.");
}

// The close's answer lost and the status unreadable: the next "Clôturer" shows the count first
// sent; a close has no update, so a count typed since is not applied, and the cashier is told.
void TestPosCashRetries::aCloseRetried()
{
    QFETCH(int, kind);
    QFETCH(double, typed);
    QFETCH(QString, told);
    CashRetryFixture f(true);
    QTRY_VERIFY(f.started());
    QTRY_VERIFY(f.state().hasOpenCash);
    const qint64 session = f.openOnServer()->id;
    f.server.faults().add(lost(kClose, FaultKind(kind)));
    f.server.faults().add(statusUnreadable(1));
    f.scripted->closings = { counted(95) };
    awaitTask(f.pos().closeCash(f.scripted));
    QVERIFY(f.state().hasOpenCash);
    QVERIFY(f.scripted->toasts.last().startsWith(QStringLiteral("Clôture non confirmée : ")));
    QVERIFY(TillFixture::printed(f.printer).isEmpty());

    f.scripted->closings = { counted(typed) };
    awaitTask(f.pos().closeCash(f.scripted));
    QVERIFY(!f.state().hasOpenCash);
    QCOMPARE(f.scripted->toasts.last(), told);
    if (FaultKind(kind) == FaultKind::status) {
        QCOMPARE(f.scripted->closedOver.size(), 2);
        QVERIFY(f.scripted->closedOver.last());
        QCOMPARE(f.scripted->closedOver.last()->countedByType, counted(95).countedByType);
    } else {
        QCOMPARE(f.scripted->closedOver.size(), 1); // no count asked of a closed session
    }
    QVERIFY(!f.book().session(session)->open);
    QCOMPARE(f.book().session(session)->countedByType.value(QStringLiteral("CASH")), 95.0);
    QVERIFY(f.oneRequest(kClose));
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
    // The closing ticket counts what the server recorded.
    const QByteArray ticket = TillFixture::printed(f.printer);
    QVERIFY(ticket.contains("CLOTURE DE CAISSE"));
    QVERIFY(ticket.contains("95,000"));
    QVERIFY(!ticket.contains("97,000"));
}

QTEST_MAIN(TestPosCashRetries)
#include "test_pos_cash_retries.moc"
