// A page that starts a request and is closed before the answer: the request ends, the page's
// continuation never runs.

#include "core/async/widget_task.h"
#include "support/http_fixture.h"

#include <QTest>
#include <QWidget>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;

namespace {

// The marker sets ended when this coroutine's body is left, by an answer or by an exception, so
// the test can wait for the end. The flag must outlive the coroutine.
QCoro::Task<QJsonValue> load(DioClient& client, bool& ended)
{
    struct Ended {
        bool& flag;
        ~Ended() { flag = true; }
    } marker { ended };
    QCoro::Task<QJsonValue> pending = client.getJson(QStringLiteral("/slow"));
    co_return co_await pending;
}

} // namespace

class TstPageMidRequest : public QObject {
    Q_OBJECT
private slots:
    void closedPageHearsNothing_data();
    void closedPageHearsNothing();
};

void TstPageMidRequest::closedPageHearsNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("answer") << 200;
    QTest::newRow("failure") << 500;
}

void TstPageMidRequest::closedPageHearsNothing()
{
    QFETCH(int, status);
    HttpFixture f;
    f.server.holdAnswers("GET", QStringLiteral("/slow"));
    auto page = std::make_unique<QWidget>();
    bool ended = false;
    int heard = 0;
    // Both handlers count, so neither a 200 nor a 500 may reach the closed page.
    startTask(
        page.get(), load(*f.client, ended), [&](const QJsonValue&) { ++heard; },
        [&](const std::exception_ptr&) { ++heard; });
    // The request must have reached the server before the page goes, or nothing would be in
    // flight.
    QTRY_COMPARE(f.server.heldCount(), 1);
    page.reset();
    QCOMPARE(f.server.releaseHeld(Answer::raw(status, "{}", "application/json")), 1);
    // Only after the task has ended does a count of 0 prove silence.
    QTRY_VERIFY(ended);
    QCOMPARE(heard, 0);
}

QTEST_MAIN(TstPageMidRequest)
#include "test_page_mid_request.moc"
