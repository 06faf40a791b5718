/*
 * Checks, without any network traffic, how the client turns an answer or a transport failure into
 * an ApiError. One table covers the first step, reading a body of any kind as a JSON object or
 * giving none. The other test calls the full mapping with hand-built answers and failures and pins
 * down which source wins for status, code and detail. The helpers build those inputs and turn the
 * optional object into text that can be compared.
 */
#include "core/network/dio_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;

namespace {

QString textOf(const std::optional<QJsonObject>& map)
{
    return map ? QString::fromUtf8(QJsonDocument(*map).toJson(QJsonDocument::Compact))
               : QStringLiteral("<none>");
}

RequestOptions requestTo(const QString& path)
{
    RequestOptions options;
    options.baseUrl = QStringLiteral("http://h/p");
    options.path = path;
    return options;
}

// Builds an answer as if it had been received. Leaving out the reason gives an empty phrase, and a
// body of {} means that there was none.
Response answer(int status, ResponseBody body, QString reason = {})
{
    Response r;
    r.requestOptions = requestTo(QStringLiteral("/x"));
    r.statusCode = status;
    r.statusMessage = std::move(reason);
    r.data = std::move(body);
    return r;
}

} // namespace

// Lets the type be stored in a test data column. It must stand at global scope and before the
// first use of the type as a column.
Q_DECLARE_METATYPE(ResponseBody)

class TestErrorMapping : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void coerceToMap_data();
    void coerceToMap();
    void toApiError();
};

void TestErrorMapping::coerceToMap_data()
{
    QTest::addColumn<ResponseBody>("body");
    QTest::addColumn<QString>("map");

    const QString fffd = QString(QChar::ReplacementCharacter);
    const QJsonObject withFffd { { "detail", QString(QLatin1Char('a') + fffd + QLatin1Char('b')) },
        { "nested", QJsonObject { { "t", fffd } } }, { "n", 1 } };
    QTest::newRow("none") << ResponseBody() << "<none>";
    // Only the top level is sanitised.
    QTest::newRow("object") << ResponseBody(QJsonValue(withFffd))
                            << QStringLiteral(R"({"detail":"a?b","n":1,"nested":{"t":"%1"}})").arg(fffd);
    QTest::newRow("UTF-8 bytes") << ResponseBody(QByteArray("{\"d\":\"\xc3\xa9t\xc3\xa9\"}"))
                                 << QStringLiteral(R"({"d":"été"})");
    // E9 followed by "t" is not valid UTF-8, so the bytes are read as Latin-1 and give the same
    // text as the row above.
    QTest::newRow("Latin-1 bytes") << ResponseBody(QByteArray("{\"d\":\"\xe9t\xe9\"}"))
                                   << QStringLiteral(R"({"d":"été"})");
    QTest::newRow("bytes not JSON") << ResponseBody(QByteArray("<html/>")) << "<none>";
    // This parses, but the top level is an array, so there is no map; the object inside is not
    // picked out.
    QTest::newRow("bytes of an array") << ResponseBody(QByteArray("[{}]")) << "<none>";
    QTest::newRow("text") << ResponseBody(QStringLiteral("{\"d\":\"x%1\"}").arg(fffd)) << R"({"d":"x?"})";
    QTest::newRow("text not JSON") << ResponseBody(QStringLiteral("Bad Gateway")) << "<none>";
    // A JSON string whose content is itself the text of an object is parsed once more and yields
    // that object.
    QTest::newRow("JSON text of an object")
        << ResponseBody(QJsonValue(QStringLiteral(R"({"code":"C"})"))) << R"({"code":"C"})";
    QTest::newRow("JSON array") << ResponseBody(QJsonValue(QJsonArray { 1 })) << "<none>";
    QTest::newRow("JSON number") << ResponseBody(QJsonValue(4)) << "<none>";
}

void TestErrorMapping::coerceToMap()
{
    QFETCH(ResponseBody, body);
    QTEST(textOf(DioClient::_coerceToMap(body)), "map");
}

// The mapping takes an answer and a failure, either of which may be null; each case here passes
// just one of them.
void TestErrorMapping::toApiError()
{
    // A refusal's own ApiError wins over everything else.
    const ApiError guard(std::nullopt, std::nullopt, 400, QStringLiteral("d"),
        QStringLiteral("POS_STORE_MISSING"), std::nullopt);
    // Status 500 is set in both the answer and its body, so a result of 400 can only come from the
    // attached ApiError.
    const Response body500 = answer(500, QJsonValue(QJsonObject { { "status", 500 } }));
    const TransportError refusal(
        TransportErrorKind::badResponse, QStringLiteral("m"), requestTo("/x"), body500, guard);
    QCOMPARE(DioClient::_toApiError(nullptr, &refusal).toString(), guard.toString());

    // The failure's answer gives status and body; an object without status takes the HTTP one.
    const TransportError bad(TransportErrorKind::badResponse, QStringLiteral("m"), requestTo("/x"),
        answer(418, QJsonValue(QJsonObject { { "code", "TEA" } })));
    ApiError e = DioClient::_toApiError(nullptr, &bad);
    QCOMPARE(e.status(), std::optional<int>(418));
    QCOMPARE(e.code(), std::optional<QString>(QStringLiteral("TEA")));

    // The body's own status stays, even when it differs.
    const Response said422 = answer(400, QJsonValue(QJsonObject { { "status", 422 } }));
    QCOMPARE(DioClient::_toApiError(&said422, nullptr).status(), std::optional<int>(422));

    // Without any status the object keeps none.
    const TransportError noAnswerWithBody(TransportErrorKind::unknown, QString(), requestTo("/x"),
        answer(0, QJsonValue(QJsonObject { { "detail", "d" } })));
    QCOMPARE(DioClient::_toApiError(nullptr, &noAnswerWithBody).status(), std::nullopt);

    // Plain messages: the failure's, then the reason phrases, then the last resort.
    const TransportError timeout(
        TransportErrorKind::connectionTimeout, QStringLiteral("took too long \uFFFD"), requestTo("/x"));
    e = DioClient::_toApiError(nullptr, &timeout);
    QCOMPARE(e.toString(),
        QStringLiteral(
            "ApiError(status=0, code=connectionTimeout, title=null, detail=took too long ?, path=null)"));

    // The failure has no message of its own, so the detail falls back to the reason phrase of its
    // answer.
    const TransportError silent(
        TransportErrorKind::badResponse, QString(), requestTo("/x"), answer(503, {}, "Service Unavailable"));
    QCOMPARE(DioClient::_toApiError(nullptr, &silent).detail(),
        std::optional<QString>(QStringLiteral("Service Unavailable")));

    // With no failure, body or reason phrase left to use, the detail is a fixed sentence built
    // around the status.
    const Response noContent = answer(204, {});
    e = DioClient::_toApiError(&noContent, nullptr);
    QCOMPARE(e.toString(),
        QStringLiteral("ApiError(status=204, code=HTTP_ERROR, title=null, detail=Erreur réseau (status=204), "
                       "path=null)"));
}

QTEST_GUILESS_MAIN(TestErrorMapping)
#include "test_error_mapping.moc"
