/*
 * Pins down how a server or transport failure becomes an ApiError and then a sentence for the
 * user. One table feeds fields to the constructor and compares the French message; another parses
 * JSON bodies and compares the fields, with a third for bodies that must be refused. In the tables
 * -1 and an empty string stand for an absent value, because a plain column cannot hold an
 * optional. The last test covers copying and the text form.
 */
#include "core/network/api_error.h"
#include "core/util/json_read.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;

namespace {

// A null pointer becomes an absent value, whereas "" would become a present but empty string.
std::optional<QString> opt(const char* s)
{
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

} // namespace

class TestApiError : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void userMessage_data();
    void userMessage();
    void fromJson_data();
    void fromJson();
    void fromJsonRejectsWrongTypes_data();
    void fromJsonRejectsWrongTypes();
    void copyWithAndToString();
};

void TestApiError::userMessage_data()
{
    QTest::addColumn<int>("status"); // -1: none
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    // Needed because the detail has three states: absent, present but blank, and filled. An empty
    // string alone could not tell the first two apart.
    QTest::addColumn<bool>("hasDetail");
    QTest::addColumn<QString>("expected");

    const QString forbidden = QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action.");
    // For 403 the fixed sentence wins even over a usable detail.
    QTest::newRow("403 ignores detail") << 403 << ""
                                        << ""
                                        << "Stock insuffisant" << true << forbidden;
    QTest::newRow("403 alone") << 403 << ""
                               << ""
                               << "" << false << forbidden;
    // The detail repeats the code as a prefix. Trimming and removing "STOCK_LOW:" leaves "Stock
    // insuffisant".
    QTest::newRow("code prefix colon") << 400 << "STOCK_LOW"
                                       << ""
                                       << "STOCK_LOW: Stock insuffisant  " << true << "Stock insuffisant";
    QTest::newRow("code prefix spaced colon")
        << 400 << "STOCK_LOW"
        << ""
        << "  STOCK_LOW : Stock insuffisant" << true << "Stock insuffisant";
    // The prefix is compared with its case, so "stock_low:" does not match STOCK_LOW and the
    // detail is shown whole.
    QTest::newRow("prefix in other case stays")
        << 400 << "STOCK_LOW"
        << ""
        << "stock_low: Stock insuffisant" << true << "stock_low: Stock insuffisant";
    QTest::newRow("409 without detail")
        << 409 << ""
        << ""
        << "" << false << "Ce document a été modifié ou déjà traité. Veuillez rafraîchir la page.";
    // A detail of spaces counts as none and gives the same sentence as the row above.
    QTest::newRow("409 blank detail")
        << 409 << ""
        << ""
        << "   " << true << "Ce document a été modifié ou déjà traité. Veuillez rafraîchir la page.";
    // Unlike 403, a 409 gives way to a detail that says something.
    QTest::newRow("409 with detail") << 409 << ""
                                     << ""
                                     << "Déjà validé" << true << "Déjà validé";
    // Without a detail the message is joined from the bracketed status, the code and the trimmed
    // title. A missing part leaves no gap, as the next row shows with "[502]" alone.
    QTest::newRow("500 status code title") << 500 << "INTERNAL"
                                           << "  Erreur serveur  "
                                           << "" << false << "[500] INTERNAL Erreur serveur";
    QTest::newRow("status only") << 502 << ""
                                 << ""
                                 << "" << false << "[502]";
    // The transport's own texts are English and its codes are names: neither reaches a screen.
    QTest::newRow("transport 0")
        << 0 << "connectionError"
        << ""
        << "" << false
        << "Connexion au serveur impossible ou interrompue. Vérifiez la connexion puis "
           "réessayez.";
    // Both the title and the English detail are passed over: the code receiveTimeout picks the
    // sentence.
    QTest::newRow("receive time-out")
        << 0 << "receiveTimeout"
        << "Erreur réseau"
        << "No data was received for 20000 ms; the request was aborted." << true
        << "Le serveur n'a pas répondu à temps. Vérifiez la connexion puis réessayez.";
    QTest::newRow("connection time-out")
        << 0 << "connectionTimeout"
        << ""
        << "The connection took longer than 10000 ms and was aborted." << true
        << "Le serveur ne répond pas. Vérifiez la connexion puis réessayez.";
    // The status is carried into the sentence in brackets, so 502 stays visible to the user.
    QTest::newRow("refused status without a problem body")
        << 502 << "badResponse"
        << ""
        << "The server answered with the status code 502, which this request does not accept." << true
        << "Le serveur a répondu par une erreur (502). Réessayez plus tard.";
    // Even a status of success can carry an error, here a body that could not be parsed.
    QTest::newRow("success not JSON")
        << 200 << "unknown"
        << ""
        << "The answer is not valid JSON." << true << "Réponse du serveur illisible. Réessayez plus tard.";
    // The code is the same as in the 502 row, but this detail is already French and is shown as it
    // is. The code alone therefore does not decide; the detail has to be looked at too.
    QTest::newRow("answer refused unread, our French kept")
        << 0 << "badResponse"
        << ""
        << "Réponse trop volumineuse" << true << "Réponse trop volumineuse";
    QTest::newRow("a refusal before sending, our French kept")
        << 0 << "unknown"
        << ""
        << "Requête non envoyée" << true << "Requête non envoyée";
    // With no status there are no brackets, just the title.
    QTest::newRow("title only") << -1 << ""
                                << "Oups"
                                << "" << false << "Oups";
    // The last resort when every field is absent, so the user never gets an empty message.
    QTest::newRow("nothing") << -1 << ""
                             << ""
                             << "" << false << "Une erreur est survenue.";
    // Trimmed first, so a bare "E1: " no longer carries the full prefix.
    QTest::newRow("bare prefix") << -1 << "E1"
                                 << ""
                                 << "E1: " << true << "E1:";
}

void TestApiError::userMessage()
{
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    QFETCH(bool, hasDetail);
    QFETCH(QString, expected);
    // Turns the table's markers back into absent values: an empty title or code and a negative
    // status become nullopt. Status 0 is kept, since it marks the transport errors. A blank detail
    // passes through when hasDetail is set.
    const ApiError e(std::nullopt, title.isEmpty() ? std::nullopt : std::optional<QString>(title),
        status < 0 ? std::nullopt : std::optional<int>(status),
        hasDetail ? std::optional<QString>(detail) : std::nullopt,
        code.isEmpty() ? std::nullopt : std::optional<QString>(code), std::nullopt);
    QCOMPARE(e.toUserMessage(), expected);
}

void TestApiError::fromJson_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("pathArg");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("path");

    // The body has its own path, which wins over the "/x" passed as an argument.
    QTest::newRow("problem json") << QByteArray(R"({"type":"about:blank","title":"Not Found","status":404,
        "detail":"Produit introuvable","path":"/api/products/9"})")
                                  << "/x" << 404 << ""
                                  << "Not Found"
                                  << "Produit introuvable"
                                  << "/api/products/9";
    // The code and message come from the nested error object, the status from the top level. The
    // message fills the detail.
    QTest::newRow("error object wins, top status")
        << QByteArray(R"({"status":422,"error":{"code":"VALIDATION","message":"Quantité invalide"}})") << ""
        << 422 << "VALIDATION"
        << ""
        << "Quantité invalide"
        << "";
    // Only the first element of the array is read, so "autre" is dropped. The title still comes
    // from the top level.
    QTest::newRow("errors array first element")
        << QByteArray(R"({"title":"Bad Request","errors":[{"detail":"Champ requis"},{"detail":"autre"}]})")
        << "" << -1 << ""
        << "Bad Request"
        << "Champ requis"
        << "";
    QTest::newRow("detail before message")
        << QByteArray(R"({"detail":"le détail","message":"le message"})") << "" << -1 << ""
        << ""
        << "le détail"
        << "";
    // The nested object is searched first, for detail and message alike. So the inner message
    // "dedans" beats the outer detail "haut", although detail beats message on one level.
    QTest::newRow("inner message before top detail")
        << QByteArray(R"({"detail":"haut","error":{"message":"dedans"}})") << "" << -1 << ""
        << ""
        << "dedans"
        << "";
    // Each field falls back on its own: the code comes from the nested object, the detail from the
    // top message because the nested one has none.
    QTest::newRow("top message as last resort")
        << QByteArray(R"({"message":"m","error":{"code":"C"}})") << "" << -1 << "C"
        << ""
        << "m"
        << "";
    QTest::newRow("path argument as fallback") << QByteArray(R"({"status":500})") << "/api/sales" << 500 << ""
                                               << ""
                                               << ""
                                               << "/api/sales";
    // A JSON null counts as absent, so the outer code "TOP" is used while the detail still comes
    // from inside.
    QTest::newRow("null inner falls back to top")
        << QByteArray(R"({"code":"TOP","error":{"code":null,"detail":"d"}})") << "" << -1 << "TOP"
        << ""
        << "d"
        << "";
    // An empty array has no first element, and the top-level fields are used instead.
    QTest::newRow("empty errors array uses top")
        << QByteArray(R"({"errors":[],"detail":"top"})") << "" << -1 << ""
        << ""
        << "top"
        << "";
    // JSON does not separate integers from floating-point numbers, so 400.0 is accepted as 400.
    QTest::newRow("integral status written as float") << QByteArray(R"({"status":400.0})") << "" << 400 << ""
                                                      << ""
                                                      << ""
                                                      << "";
}

void TestApiError::fromJson()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, pathArg);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    QFETCH(QString, path);
    const ApiError e = ApiError::fromJson(QJsonDocument::fromJson(body).object(),
        pathArg.isEmpty() ? std::nullopt : std::optional<QString>(pathArg));
    // The fallback values match the table's markers for an absent field. A field present but empty
    // would therefore compare the same as one that is missing.
    QCOMPARE(e.status().value_or(-1), status);
    QCOMPARE(e.code().value_or(QString()), code);
    QCOMPARE(e.title().value_or(QString()), title);
    QCOMPARE(e.detail().value_or(QString()), detail);
    QCOMPARE(e.path().value_or(QString()), path);
}

// Values of the wrong type must throw, unlike missing or null ones, which fall back. A body with a
// bad field is not read in part.
void TestApiError::fromJsonRejectsWrongTypes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("status as text") << QByteArray(R"({"status":"404"})");
    QTest::newRow("detail as object") << QByteArray(R"({"detail":{"fr":"x"}})");
    QTest::newRow("fractional status") << QByteArray(R"({"status":404.5})");
    // This is 2^32 + 400. A conversion cut to 32 bits would turn it into a believable 400, so the
    // range has to be checked first.
    QTest::newRow("status beyond int") << QByteArray(R"({"status":4294967696})");
    QTest::newRow("inner code as number") << QByteArray(R"({"error":{"code":12}})");
}

void TestApiError::fromJsonRejectsWrongTypes()
{
    QFETCH(QByteArray, body);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, ApiError::fromJson(QJsonDocument::fromJson(body).object()));
}

void TestApiError::copyWithAndToString()
{
    const ApiError e(opt("t"), opt("Titre"), 500, std::nullopt, opt("HTTP_ERROR"), opt("/p"));
    // Without an argument the copy keeps the status; given 404 it changes that field and leaves
    // the title and code alone.
    QCOMPARE(e.copyWith().status(), std::optional<int>(500));
    const ApiError c = e.copyWith(404);
    QCOMPARE(c.status(), std::optional<int>(404));
    QCOMPARE(c.title(), e.title());
    QCOMPARE(c.code(), e.code());
    // The absent detail is written as null, so the text keeps the same five fields whatever is
    // set.
    QCOMPARE(c.toString(),
        QStringLiteral("ApiError(status=404, code=HTTP_ERROR, title=Titre, detail=null, path=/p)"));
    QCOMPARE(ApiError().toString(),
        QStringLiteral("ApiError(status=null, code=null, title=null, detail=null, path=null)"));
    // what() gives the same text as toString() in UTF-8, so a handler that knows only
    // std::exception still logs the full error.
    QCOMPARE(QString::fromUtf8(c.what()), c.toString());
}

QTEST_GUILESS_MAIN(TestApiError)
#include "test_api_error.moc"
