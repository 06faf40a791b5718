// Which temporaries inside a co_await GCC 12 handles: each form below counts the objects it makes
// and checks that every one is destroyed exactly once (a second destruction also trips
// AddressSanitizer). Two forms are miscompiled by GCC 12 and are only built elsewhere; the script
// scripts/check-coawait-temporaries keeps them out of the tree.

#include <QCoroTask>
#include <QString>
#include <QTest>
#include <QTimer>

#include <coroutine>
#include <set>

namespace {

struct Census {
    std::set<const void*> live;
    int made = 0;
    int destroyedTwice = 0;
};
Census census;

struct Counted {
    int value = 1;
    explicit Counted(int v)
        : value(v)
    {
        enter();
    }
    Counted(const Counted& other)
        : value(other.value)
    {
        enter();
    }
    Counted& operator=(const Counted&) = delete;
    ~Counted()
    {
        if (!census.live.erase(this))
            ++census.destroyedTwice;
    }
    void enter()
    {
        census.live.insert(this);
        ++census.made;
    }
};

// Suspends for real: resumed from the event loop.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const
    {
        QTimer::singleShot(0, [h] { h.resume(); });
    }
    void await_resume() const noexcept { }
};

QCoro::Task<int> byValue(Counted c)
{
    co_await NextTurn {};
    co_return c.value;
}
QCoro::Task<int> byReference(const Counted& c)
{
    co_await NextTurn {};
    co_return c.value;
}
QCoro::Task<int> text(QString s)
{
    co_await NextTurn {};
    co_return int(s.size());
}
int plus(int a, const Counted& c) { return a + c.value; }

struct Holder {
    Counted c { 5 };
    QCoro::Task<int> get() const { return byReference(c); }
};

QCoro::Task<int> awaitForm(int form, bool flag)
{
    switch (form) {
    case 0:
        co_return co_await byValue(Counted(2));
    case 1:
        co_return co_await byReference(Counted(3));
    case 2:
        co_return co_await text(QStringLiteral("a") + QString::number(42));
    case 3:
        co_return plus(co_await byValue(Counted(4)), Counted(5));
    case 4:
        co_return co_await [](Counted c) -> QCoro::Task<int> {
            co_await NextTurn {};
            co_return c.value;
        }(Counted(8));
    case 5:
        co_return (co_await byValue(Counted(1))) + (co_await byReference(Counted(1)));
#if !defined(__GNUC__) || defined(__clang__) || __GNUC__ >= 13
    case 6: // GCC 12: the chosen task is destroyed twice (heap-use-after-free)
        co_return co_await (flag ? byValue(Counted(6)) : byReference(Counted(7)));
    case 7: // GCC 12: the Holder temporary is destroyed twice
        co_return co_await Holder {}.get();
#endif
    }
    Q_UNUSED(flag);
    co_return -1;
}

} // namespace

class TstCoawaitTemporaries : public QObject {
    Q_OBJECT
private slots:
    void eachTemporaryIsDestroyedOnce_data();
    void eachTemporaryIsDestroyedOnce();
};

void TstCoawaitTemporaries::eachTemporaryIsDestroyedOnce_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("expected");
    QTest::newRow("argument by value") << 0 << 2;
    QTest::newRow("argument by reference") << 1 << 3;
    QTest::newRow("string concatenation") << 2 << 3;
    QTest::newRow("awaited inside a call with another temporary") << 3 << 9;
    QTest::newRow("lambda called in place") << 4 << 8;
    QTest::newRow("two awaits in one expression") << 5 << 2;
#if !defined(__GNUC__) || defined(__clang__) || __GNUC__ >= 13
    QTest::newRow("conditional operator") << 6 << 6;
    QTest::newRow("member call on a temporary") << 7 << 5;
#endif
}

void TstCoawaitTemporaries::eachTemporaryIsDestroyedOnce()
{
    QFETCH(int, form);
    QFETCH(int, expected);
    census = {};
    int result = 0;
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        result = co_await awaitForm(form, true);
        done = true;
    };
    QCoro::Task<> running = run();
    QTRY_VERIFY(done);
    QCOMPARE(result, expected);
    QCOMPARE(census.destroyedTwice, 0);
    QVERIFY(census.live.empty());
}

QTEST_GUILESS_MAIN(TstCoawaitTemporaries)
#include "test_coawait_temporaries.moc"
