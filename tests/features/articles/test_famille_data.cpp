// The family requests and controller against the stand-in, and the image upload.
#include "article_fixture.h"

#include "core/network/api_error.h"
#include "core/network/transport_error.h"
#include "core/state/provider_container.h"
#include "core/upload/file_upload_service.h"
#include "features/articles/data/famille_remote_datasource.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"

#include <QJsonDocument>
#include <QTest>

#include <stdexcept>

using namespace zantiro;
using namespace zantiro::test;

class TestFamilleData : public QObject {
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<ArticleFixture>(); }
    void cleanup() { m_f.reset(); }
    void searchChoosesItsRequest_data();
    void searchChoosesItsRequest();
    void nextCode_data();
    void nextCode();
    void createSendsIdZeroAndReloads();
    void aFailedWriteReloadsNothing();
    void deleteReloadsPageZero();
    void aRenameReachesListeners();
    void uploadsAnImage();
    void uploadFailures();
    void fullImageUrl_data();
    void fullImageUrl();

private:
    // The container owns the notifier, so the pointer is good until cleanup() drops the fixture.
    // Callers wait for isLoading() to end before they read state().value().
    FamilleController* controller() { return m_f->container->notifier(familleControllerProvider); }
    std::unique_ptr<ArticleFixture> m_f;
};

void TestFamilleData::searchChoosesItsRequest_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("rawQuery");
    // Three blanks trim to nothing, so this is a plain listing: the paged POST, without a value
    // parameter.
    QTest::newRow("blank") << "   " << QByteArray("POST") << "/api/categories/search"
                           << "page=1&size=20";
    // The blanks around the text are removed before it is sent: " bo " becomes value=bo.
    QTest::newRow("trimmed") << " bo " << QByteArray("GET") << "/api/categories/searchByCodeOrName"
                             << "value=bo&page=1&size=20";
}

void TestFamilleData::searchChoosesItsRequest()
{
    QFETCH(QString, query);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, rawQuery);
    FamilleRemoteDatasource datasource(*m_f->client);
    // Page 1 rather than 0 shows that the page argument reaches the query.
    awaitTask(datasource.fetchFamilles(1, 20, query));
    const standin::HttpRequest request = m_f->server.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    QCOMPARE(request.rawQuery, rawQuery);
    // Only the listing POST has a body to check, and it must be an empty object, not an absent
    // one.
    if (method == "POST")
        QCOMPARE(request.json(), QJsonDocument(QJsonObject {}));
    QCOMPARE(request.status, 200);
}

void TestFamilleData::nextCode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code"); // empty: fails
    QTest::addColumn<QString>("title");
    // The code may come as a JSON string or as bare text. Here the quotes and the line break after
    // them are both stripped, which leaves FAM013.
    QTest::newRow("quoted with a line break") << QByteArray("\"FAM013\"\n") << "FAM013"
                                              << "";
    QTest::newRow("bare") << QByteArray("FAM7") << "FAM7"
                          << "";
    // Once the quotes are stripped nothing is left, and that is an error although the status is
    // 200.
    QTest::newRow("two quotes") << QByteArray("\"\"") << ""
                                << "Code vide";
    QTest::newRow("empty text") << QByteArray() << ""
                                << "Code vide";
}

void TestFamilleData::nextCode()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    QFETCH(QString, title);
    m_f->server.answerWith("GET", "/api/categories/nextCode", standin::Answer::raw(200, body, "text/plain"));
    FamilleRemoteDatasource datasource(*m_f->client);
    if (!code.isEmpty()) {
        QCOMPARE(awaitTask(datasource.getNextCode()), code);
        return;
    }
    // apiErrorOf() runs the task and gives the ApiError it ended on; an empty optional means that
    // there was none.
    const std::optional<ApiError> error = apiErrorOf(datasource.getNextCode());
    QVERIFY(error);
    QVERIFY2(error->title() == title, qPrintable(error->toString()));
    QVERIFY(error->path()->endsWith(QStringLiteral("/api/categories/nextCode")));
}

void TestFamilleData::createSendsIdZeroAndReloads()
{
    FamilleController* c = controller();
    QTRY_VERIFY(!c->state().isLoading());
    QCOMPARE(c->state().value()->page.content.size(), 12);
    const QString code = awaitTask(c->getNextCode());
    QCOMPARE(code, QStringLiteral("FAM013"));
    // The id 99 is there to be ignored: the request checked below must carry 0, since the server
    // numbers new families.
    awaitTask(c->addFamille(
        Famille { 99, code, QStringLiteral("Épices"), true, std::nullopt }, IdempotencyKey::fresh()));
    const QJsonObject sent = m_f->requests("/api/categories", "POST").last().json().object();
    QCOMPARE(sent.value("id").toInteger(), 0);
    QCOMPARE(sent.value("code").toString(), code);
    // No wait is needed here: the task of addFamille() ends after the reload, so the state already
    // holds 12 + 1 families.
    QCOMPARE(c->state().value()->page.content.size(), 13);
    QCOMPARE(
        m_f->requests("/api/categories/search", "POST").last().rawQuery, QStringLiteral("page=0&size=20"));
}

void TestFamilleData::aFailedWriteReloadsNothing()
{
    FamilleController* c = controller();
    QTRY_VERIFY(!c->state().isLoading());
    // Counted after the first load has ended, so that a reload caused by the failed write would be
    // the only thing to raise it.
    const qsizetype loads = m_f->requests("/api/categories/search", "POST").size();
    // The demo code FAM001 is taken.
    const std::optional<ApiError> error = apiErrorOf(
        c->addFamille(Famille { 0, QStringLiteral("FAM001"), QStringLiteral("Doublon"), true, std::nullopt },
            IdempotencyKey::fresh()));
    QVERIFY(error);
    QCOMPARE(error->status(), 400);
    QCOMPARE(m_f->requests("/api/categories/search", "POST").size(), loads);
}

void TestFamilleData::deleteReloadsPageZero()
{
    FamilleController* c = controller();
    QTRY_VERIFY(!c->state().isLoading());
    awaitTask(c->addFamille(Famille { 0, QStringLiteral("VIDE"), QStringLiteral("Vide"), true, std::nullopt },
        IdempotencyKey::fresh()));
    // The reloaded page is read for the id, because the server chose it; the new family is the
    // last of the list.
    const Famille created = c->state().value()->page.content.last();
    // Taken after the creation, whose own reload would otherwise be counted with that of the
    // deletion.
    const qsizetype loads = m_f->requests("/api/categories/search", "POST").size();
    awaitTask(c->deleteFamille(created, IdempotencyKey::fresh()));
    QCOMPARE(
        m_f->requests(QStringLiteral("/api/categories/%1").arg(created.id), "DELETE").first().status, 204);
    QCOMPARE(m_f->requests("/api/categories/search", "POST").size(), loads + 1);
    QCOMPARE(c->state().value()->page.content.size(), 12);
}

void TestFamilleData::aRenameReachesListeners()
{
    FamilleController* c = controller();
    QTRY_VERIFY(!c->state().isLoading());
    int changes = 0;
    // Connected once the first load is over, so the counter sees only what the update publishes.
    QObject::connect(c, &StateNotifierBase::stateChanged, c, [&changes] { ++changes; });
    // This is a copy: changing its name leaves the controller's state alone until the update has
    // gone through the server.
    Famille first = c->state().value()->page.content.first();
    first.name = QStringLiteral("Boissons fraîches");
    awaitTask(c->updateFamille(first, IdempotencyKey::fresh()));
    QCOMPARE(m_f->requests(QStringLiteral("/api/categories/%1").arg(first.id), "PUT")
                 .last()
                 .json()
                 .object()
                 .value("id")
                 .toInteger(),
        first.id);
    // Listeners hear of the write and its reload as one change. An intermediate loading state
    // would make this 2.
    QCOMPARE(changes, 1);
    QCOMPARE(c->state().value()->page.content.first().name, first.name);
}

void TestFamilleData::uploadsAnImage()
{
    const std::shared_ptr<FileUploadService> service = m_f->container->read(fileUploadServiceProvider);
    // The length 27 is 26 written bytes plus the literal's closing zero. The content holds line
    // breaks, a line that starts with two dashes and a zero byte, which a text-minded reader of
    // the form would cut or take for a boundary.
    const QByteArray bytes("\x89PNG\r\n\x1a\n--pas une limite\r\n", 27);
    const IdempotencyKey key = IdempotencyKey::fresh();
    const QString url = awaitTask(service->uploadImage(QStringLiteral("thé.png"), bytes, key));
    QVERIFY(url.startsWith(QStringLiteral("/uploads/images/familles/")));
    const standin::HttpRequest request = m_f->requests("/api/uploads/images/familles", "POST").last();
    const QByteArray contentType = request.header("Content-Type");
    QVERIFY(contentType.startsWith("multipart/form-data; boundary="));
    QVERIFY(request.header("Authorization").startsWith("Bearer "));
    QCOMPARE(QString::fromUtf8(request.header("Idempotency-Key")), key.value);
    // One part "file" under the form's boundary, then the closing boundary.
    const QByteArray boundary = "--" + contentType.mid(contentType.indexOf('=') + 1);
    const QByteArray partHead = boundary + "\r\n"
        + "Content-Disposition: form-data; name=\"file\"; filename=\"thé.png\"\r\n"
        + "Content-Type: application/octet-stream\r\n\r\n";
    const QByteArray closing = "\r\n" + boundary + "--\r\n";
    QVERIFY(request.body.startsWith(partHead));
    QVERIFY(request.body.endsWith(closing));
    // One delimiter opens the part and one closes the form, so a third would mean another part.
    QCOMPARE(request.body.count(boundary), 2);
    // The stand-in keeps what it read from the part: the bytes came through whole.
    const QByteArray stored
        = awaitTask(m_f->client->getBytes(service->fullImageUrl(url), QStringLiteral("image/*")));
    QCOMPARE(stored, bytes);
}

void TestFamilleData::uploadFailures()
{
    const std::shared_ptr<FileUploadService> service = m_f->container->read(fileUploadServiceProvider);
    // An object without a url and one with a blank url both come with status 200, and both must
    // fail with the same message.
    for (const QJsonObject& answer : { QJsonObject {}, QJsonObject { { "url", "  " } } }) {
        m_f->server.answerWith("POST", "/api/uploads/images/familles", standin::Answer::json(200, answer));
        try {
            awaitTask(service->uploadImage(QStringLiteral("a.png"), "x", IdempotencyKey::fresh()));
            // Reached only when uploadImage() does not throw.
            QFAIL("the upload succeeded");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("URL image vide."));
        }
    }
    m_f->server.answerWith("POST", "/api/uploads/images/familles",
        standin::Answer::problem(413, "Payload Too Large", "Trop gros", "TOO_LARGE"));
    // A refusal by the server keeps its own exception type, so callers can tell it from an answer
    // without an address.
    QVERIFY_THROWS_EXCEPTION(TransportError,
        awaitTask(service->uploadImage(QStringLiteral("a.png"), "x", IdempotencyKey::fresh())));
}

void TestFamilleData::fullImageUrl_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected"); // "<base>" stands for the client's base URL
    // The blanks are trimmed first, then the base URL is put in front of the path.
    QTest::newRow("path in blanks") << "  /uploads/a.png "
                                    << "<base>/uploads/a.png";
    QTest::newRow("https") << "https://cdn.test/a.png"
                           << "https://cdn.test/a.png";
    QTest::newRow("http") << "http://cdn.test/a.png"
                          << "http://cdn.test/a.png";
    // A blank value stays empty; adding the base URL to it would give an address that names no
    // picture.
    QTest::newRow("blank") << "   "
                           << "";
}

void TestFamilleData::fullImageUrl()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const std::shared_ptr<FileUploadService> service = m_f->container->read(fileUploadServiceProvider);
    // The base URL is known only once the fixture runs, so the data rows carry a marker that is
    // filled in here.
    expected.replace(QStringLiteral("<base>"), m_f->client->dio().options().baseUrl);
    QCOMPARE(service->fullImageUrl(stored), expected);
}

QTEST_GUILESS_MAIN(TestFamilleData)
#include "test_famille_data.moc"
