/*
 * Checks AsyncValue<int>, which can hold loading, a value and an error in combination. make()
 * builds five states from the factories and withPrevious(), and the table compares the flags, the
 * value and the branch that when() picks for each. The other tests cover the error text, which
 * value wins in withPrevious(), and equality.
 */
#include "core/state/async_value.h"

#include <QTest>

#include <stdexcept>

using namespace zantiro;

namespace {

enum class Shape { Loading, Data, Error, Refreshing, ErrorAfterData };

AsyncValue<int> make(Shape shape)
{
    const auto failure = AsyncValue<int>::failure(std::make_exception_ptr(std::runtime_error("boom")));
    switch (shape) {
    case Shape::Loading:
        return AsyncValue<int>::loading();
    case Shape::Data:
        return AsyncValue<int>::data(7);
    case Shape::Error:
        return failure;
    case Shape::Refreshing:
        // The new state comes first and the older one is the argument: the result is loading, yet
        // still carries the 7.
        return AsyncValue<int>::loading().withPrevious(AsyncValue<int>::data(7));
    case Shape::ErrorAfterData:
        return failure.withPrevious(AsyncValue<int>::data(7));
    }
    // Each enumerator returns above, but an enum may hold other integers, so the function needs a
    // return here too.
    return {};
}

} // namespace

class TstAsyncValue : public QObject {
    Q_OBJECT
private slots:
    void flags_data();
    void flags();
    void errorMessage();
    void withPreviousKeepsOwnValue();
    void equality();
};

void TstAsyncValue::flags_data()
{
    // Carried as int, which QTest already knows, so the local enum needs no metatype; flags()
    // casts it back.
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<bool>("hasError");
    QTest::addColumn<bool>("refreshing");
    QTest::addColumn<QString>("when"); // which branch of when() runs

    QTest::newRow("loading") << int(Shape::Loading) << true << false << false << false << "loading";
    QTest::newRow("data") << int(Shape::Data) << false << true << false << false << "data 7";
    QTest::newRow("error") << int(Shape::Error) << false << false << true << false << "error boom";
    // A held value wins over loading in when(), so the old 7 stays visible during a refresh.
    QTest::newRow("refreshing shows the previous data")
        << int(Shape::Refreshing) << true << true << false << true << "data 7";
    // Here the error wins instead: when() takes the error branch although value() still gives 7.
    QTest::newRow("failed refresh keeps the value, shows the error")
        << int(Shape::ErrorAfterData) << false << true << true << false << "error boom";
}

void TstAsyncValue::flags()
{
    QFETCH(int, shape);
    QFETCH(bool, loading);
    QFETCH(bool, hasValue);
    QFETCH(bool, hasError);
    QFETCH(bool, refreshing);
    QFETCH(QString, when);

    const AsyncValue<int> v = make(Shape(shape));
    QCOMPARE(v.isLoading(), loading);
    QCOMPARE(v.hasValue(), hasValue);
    QCOMPARE(v.hasError(), hasError);
    QCOMPARE(v.isRefreshing(), refreshing);
    QCOMPARE(v.value() != nullptr, hasValue);
    if (hasValue)
        QCOMPARE(*v.value(), 7);
    // The fallback -1 differs from the 7 used in every state with a value, so the two outcomes
    // can't be confused.
    QCOMPARE(v.valueOr(-1), hasValue ? 7 : -1);

    const QString shown = v.when([](int x) { return QStringLiteral("data %1").arg(x); },
        [] { return QStringLiteral("loading"); },
        [](const QString& message) -> QString { return QStringLiteral("error ") + message; });
    QCOMPARE(shown, when);
}

void TstAsyncValue::errorMessage()
{
    const auto fromException
        = AsyncValue<int>::failure(std::make_exception_ptr(std::runtime_error("Réseau")));
    QCOMPARE(fromException.errorMessage(), QStringLiteral("Réseau"));

    // A text given explicitly is used as it is. The thrown int is no std::exception and has no
    // message to offer, so without such a text the generic one below appears.
    const auto explicitText
        = AsyncValue<int>::failure(std::make_exception_ptr(42), QStringLiteral("Hors ligne"));
    QCOMPARE(explicitText.errorMessage(), QStringLiteral("Hors ligne"));

    const auto notAnException = AsyncValue<int>::failure(std::make_exception_ptr(42));
    QCOMPARE(notAnException.errorMessage(), QStringLiteral("Unknown error"));

    // The two-argument error branch gets the exception itself.
    bool rethrown = false;
    // when() accepts an error branch with either one or two parameters; the table test uses the
    // form with the message alone.
    fromException.when([](int) {}, [] {},
        [&](std::exception_ptr error, const QString&) {
            try {
                std::rethrow_exception(error);
            } catch (const std::runtime_error&) {
                rethrown = true;
            }
        });
    QVERIFY(rethrown);
}

void TstAsyncValue::withPreviousKeepsOwnValue()
{
    // The previous value only fills a gap: fresh data keeps its own 2 over the earlier 1, and a
    // previous state without a value adds none.
    const auto fresh = AsyncValue<int>::data(2).withPrevious(AsyncValue<int>::data(1));
    QCOMPARE(*fresh.value(), 2);
    QVERIFY(!AsyncValue<int>::loading().withPrevious(AsyncValue<int>::loading()).hasValue());
}

void TstAsyncValue::equality()
{
    QCOMPARE(AsyncValue<int>::data(1), AsyncValue<int>::data(1));
    QVERIFY(!(AsyncValue<int>::data(1) == AsyncValue<int>::data(2)));
    // These differ both in the value, 1 against 7, and in the loading flag.
    QVERIFY(!(AsyncValue<int>::data(1) == make(Shape::Refreshing)));
    QCOMPARE(AsyncValue<int>::loading(), AsyncValue<int>::loading());
}

QTEST_GUILESS_MAIN(TstAsyncValue)
#include "test_async_value.moc"
