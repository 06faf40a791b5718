// The user's holder of unconfirmed writes: the targets it lists under a prefix are those whose
// outcome is still unknown, and only those.
#include "common/writes/unconfirmed_writes.h"

#include <QTest>

using namespace zantiro;

class TestUnconfirmedWrites : public QObject {
    Q_OBJECT

private slots:
    void listsThePendingTargetsUnderAPrefix_data();
    void listsThePendingTargetsUnderAPrefix();
};

void TestUnconfirmedWrites::listsThePendingTargetsUnderAPrefix_data()
{
    QTest::addColumn<QStringList>("pending"); // left unknown
    QTest::addColumn<QStringList>("settled"); // taken, then answered
    QTest::addColumn<QStringList>("forgotten"); // left unknown, then forgotten
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("none held") << QStringList {} << QStringList {} << QStringList {}
                               << QStringLiteral("payroll/") << QStringList {};
    // The list comes back sorted, not in the order taken: employees/2 precedes runs/7 although it
    // was taken last. clients/3 falls outside the prefix.
    QTest::newRow("only under the prefix, in order")
        << QStringList { "payroll/runs/7/pay", "clients/3/delete", "payroll/employees/2/advance" }
        << QStringList {} << QStringList {} << QStringLiteral("payroll/")
        << QStringList { "payroll/employees/2/advance", "payroll/runs/7/pay" };
    // An answered write has a known outcome, so its target is left out although the prefix
    // matches.
    QTest::newRow("a settled write is not listed")
        << QStringList { "payroll/employees/2/advance" } << QStringList { "payroll/employees/2/contract" }
        << QStringList {} << QStringLiteral("payroll/") << QStringList { "payroll/employees/2/advance" };
    // payroll/runs/7/pay stands in both lists, since the test forgets a target it first left
    // unknown.
    QTest::newRow("a forgotten write is not listed")
        << QStringList { "payroll/employees/2/advance", "payroll/runs/7/pay" } << QStringList {}
        << QStringList { "payroll/runs/7/pay" } << QStringLiteral("payroll/")
        << QStringList { "payroll/employees/2/advance" };
    // The match includes the slash: "payrolls/1/x" does not start with "payroll/", but would with
    // "payroll".
    QTest::newRow("a name that only begins alike is another feature's")
        << QStringList { "payrolls/1/x", "payroll/1/x" } << QStringList {} << QStringList {}
        << QStringLiteral("payroll/") << QStringList { "payroll/1/x" };
}

void TestUnconfirmedWrites::listsThePendingTargetsUnderAPrefix()
{
    QFETCH(QStringList, pending);
    QFETCH(QStringList, settled);
    QFETCH(QStringList, forgotten);
    QFETCH(QString, prefix);
    QFETCH(QStringList, listed);
    UnconfirmedWrites writes;
    // Taken and settled in one step; an unknown outcome keeps the target held.
    for (const QString& target : pending)
        writes.take(target).settle(WriteFailure::unknown);
    // std::nullopt means no failure: the write was answered and its target is released.
    for (const QString& target : settled)
        writes.take(target).settle(std::nullopt);
    // Runs after the first loop, which put these targets there.
    for (const QString& target : forgotten)
        writes.forget(target);
    // A copy shares the targets.
    const UnconfirmedWrites copy = writes;
    // Compared with order, so the expected lists must be written sorted. The copy was made after
    // the changes and has to show them.
    QCOMPARE(copy.targetsUnder(prefix), listed);
}

QTEST_GUILESS_MAIN(TestUnconfirmedWrites)
#include "test_unconfirmed_writes.moc"
