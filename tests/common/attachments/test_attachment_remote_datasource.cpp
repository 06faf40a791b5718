// The attachment datasource against the stand-in: each operation's request as the stand-in
// received it (multipart parts, query, Accept, JSON body) and its failures.
#include "common/attachments/attachment_remote_datasource.h"
#include "core/util/json_read.h"
#include "standin/faults.h"
#include "standin/multipart.h"
#include "support/app_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kType = QStringLiteral("RECEIPT_ORDER");

struct Fixture : AppFixture {
    // The base class is built first, so its client exists by the time the datasource is bound to
    // it.
    AttachmentRemoteDatasource source { *client };
    Fixture() { storeDemoAdminToken(); }

    // Runs the upload to its end and returns the record the server answered with. Each call draws
    // a fresh idempotency key, so two uploads of the same file are two documents and not a retry.
    Attachment upload(const QString& name, const QByteArray& bytes, qint64 entityId = 9,
        std::optional<QString> category = std::nullopt)
    {
        return awaitTask(
            source.upload(kType, entityId, { name, bytes }, std::move(category), IdempotencyKey::fresh()));
    }
    // Parses the most recent request, whatever it was. Call it right after the upload under test,
    // before a listing or another request replaces it.
    QList<standin::FormPart> lastParts() const { return standin::formParts(server.lastRequest()); }
};

QStringList namesOf(const QList<standin::FormPart>& parts)
{
    QStringList names;
    for (const standin::FormPart& part : parts)
        names.append(part.name);
    return names;
}

} // namespace

class TestAttachmentRemoteDatasource : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each data row, so documents, scripted answers and
    // faults do not carry over.
    void init() { m_f = std::make_unique<Fixture>(); }
    void cleanup() { m_f.reset(); }

    void uploadSendsTheFormWithoutCategory();
    void uploadSendsTheCategoryWhenGiven();
    void listsTheRecordsDocuments();
    void downloadAsksForTheContentType_data();
    void downloadAsksForTheContentType();
    void anEmptyDownloadIsAnApiErrorOf200();
    void newVersionAndHistory();
    void updateMetadataSendsBothMembers();
    void deleteRemovesTheDocument();
    void emptyAnswersOfTheRawOperations_data();
    void emptyAnswersOfTheRawOperations();
    void rawOperationsFailWithTheTransportsError();
    void aMalformedListIsATypeError();
    void aRetryUnderItsKeySendsTheSameBytes_data();
    void aRetryUnderItsKeySendsTheSameBytes();

private:
    std::unique_ptr<Fixture> m_f;
};

void TestAttachmentRemoteDatasource::uploadSendsTheFormWithoutCategory()
{
    const Attachment created = m_f->upload(QStringLiteral("facture.pdf"), QByteArrayLiteral("%PDF-1"));
    // Held by value, so later requests do not change what is checked here.
    const standin::HttpRequest post = m_f->server.lastRequest();
    QCOMPARE(post.method, QByteArrayLiteral("POST"));
    QCOMPARE(post.path, QStringLiteral("/api/attachments"));
    QVERIFY(post.header("Authorization").startsWith("Bearer "));
    const QList<standin::FormPart> parts = m_f->lastParts();
    // Names and order are both fixed. Without a category the part is left out altogether, not sent
    // empty. The check also protects the indexed reads below, since a mismatch ends the test.
    QCOMPARE(namesOf(parts), (QStringList { "entityType", "entityId", "file" }));
    QCOMPARE(parts[0].data, QByteArrayLiteral("RECEIPT_ORDER"));
    QCOMPARE(parts[1].data, QByteArrayLiteral("9"));
    QCOMPARE(parts[2].fileName, QStringLiteral("facture.pdf"));
    QCOMPARE(parts[2].data, QByteArrayLiteral("%PDF-1"));
    QCOMPARE(created.fileName, QStringLiteral("facture.pdf"));
    // The caller gave only a name and bytes, yet the record comes back with a type that fits the
    // extension.
    QCOMPARE(created.contentType, QStringLiteral("application/pdf"));
    // "%PDF-1" is six bytes long.
    QCOMPARE(created.fileSize, 6);
    QCOMPARE(created.category, std::nullopt);
}

void TestAttachmentRemoteDatasource::uploadSendsTheCategoryWhenGiven()
{
    const Attachment created
        = m_f->upload(QStringLiteral("plan.dwg"), "DWG", 4, QStringLiteral("SUPPLIER_INVOICE"));
    const QList<standin::FormPart> parts = m_f->lastParts();
    QCOMPARE(namesOf(parts), (QStringList { "entityType", "entityId", "file", "category" }));
    // The code travels as plain text and returns unchanged, although the category table does not
    // know it and would show it as OTHER.
    QCOMPARE(parts[3].data, QByteArrayLiteral("SUPPLIER_INVOICE"));
    QCOMPARE(created.category, QStringLiteral("SUPPLIER_INVOICE"));
}

void TestAttachmentRemoteDatasource::listsTheRecordsDocuments()
{
    // A record without documents gives an empty list, not an error.
    QCOMPARE(awaitTask(m_f->source.findByEntity(kType, 9)).size(), 0);
    const Attachment first = m_f->upload(QStringLiteral("a.pdf"), "A");
    const Attachment second = m_f->upload(QStringLiteral("b.png"), "B");
    // Belongs to record 10, so it must not show up among the documents of record 9.
    m_f->upload(QStringLiteral("other.pdf"), "C", 10);
    const QList<Attachment> listed = awaitTask(m_f->source.findByEntity(kType, 9));
    QCOMPARE(listed.size(), 2);
    // The documents come back in the order in which they were uploaded.
    QCOMPARE(listed[0].id, first.id);
    QCOMPARE(listed[1].id, second.id);
    const standin::HttpRequest get = m_f->server.lastRequest();
    QCOMPARE(get.queryValue(QStringLiteral("entityType")), kType);
    QCOMPARE(get.queryValue(QStringLiteral("entityId")), QStringLiteral("9"));
}

void TestAttachmentRemoteDatasource::downloadAsksForTheContentType_data()
{
    QTest::addColumn<std::optional<QString>>("contentType");
    QTest::addColumn<QByteArray>("accept");
    QTest::newRow("its type") << std::optional<QString>(QStringLiteral("image/png"))
                              << QByteArray("image/png");
    // Without a known type the request accepts anything, rather than leaving the choice to a
    // default of the client.
    QTest::newRow("no type") << std::optional<QString>() << QByteArray("*/*");
}

void TestAttachmentRemoteDatasource::downloadAsksForTheContentType()
{
    QFETCH(std::optional<QString>, contentType);
    QFETCH(QByteArray, accept);
    // The first byte is not ASCII, so a detour through text would alter the content and fail the
    // comparison.
    const Attachment created = m_f->upload(QStringLiteral("photo.png"), QByteArrayLiteral("\x89PNG"));
    const QByteArray bytes = awaitTask(m_f->source.downloadContent(created.id, contentType));
    QCOMPARE(bytes, QByteArrayLiteral("\x89PNG"));
    const standin::HttpRequest get = m_f->server.lastRequest();
    QCOMPARE(get.path, QStringLiteral("/api/attachments/%1/content").arg(created.id));
    QCOMPARE(get.header("Accept"), accept);
}

void TestAttachmentRemoteDatasource::anEmptyDownloadIsAnApiErrorOf200()
{
    // The scripted answer takes over the route for any id, which is why the download below can ask
    // for document 3 without uploading it.
    m_f->server.answerWith("GET", QStringLiteral("/api/attachments/{id}/content"),
        standin::Answer::raw(200, QByteArray(), "application/pdf"));
    const std::optional<ApiError> error = apiErrorOf(m_f->source.downloadContent(3, std::nullopt));
    QVERIFY(error);
    // The error keeps the status of the answer. An ApiError can thus carry a success code, and
    // callers cannot take 200 to mean that bytes arrived.
    QCOMPARE(error->status(), 200);
}

void TestAttachmentRemoteDatasource::newVersionAndHistory()
{
    const Attachment first = m_f->upload(QStringLiteral("contrat.pdf"), "v1");
    const Attachment second = awaitTask(m_f->source.uploadNewVersion(
        first.id, { QStringLiteral("contrat-signé.pdf"), "v2" }, IdempotencyKey::fresh()));
    // Only the file is sent: the record it belongs to follows from the id in the path.
    QCOMPARE(namesOf(m_f->lastParts()), QStringList { "file" });
    QCOMPARE(m_f->server.lastRequest().path, QStringLiteral("/api/attachments/%1/versions").arg(first.id));
    QCOMPARE(second.version, 2);
    QVERIFY(second.latest);

    // Asked with the id of the first version, which is no longer the latest, and still answered
    // with the whole history, newest first.
    const QList<Attachment> versions = awaitTask(m_f->source.fetchVersions(first.id));
    QCOMPARE(versions.size(), 2);
    QCOMPARE(versions[0].version, 2);
    QVERIFY(versions[0].latest);
    QCOMPARE(versions[1].version, 1);
    QVERIFY(!versions[1].latest);
    // The list shows the document once, at its current version.
    const QList<Attachment> listed = awaitTask(m_f->source.findByEntity(kType, 9));
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].version, 2);
}

void TestAttachmentRemoteDatasource::updateMetadataSendsBothMembers()
{
    const Attachment created = m_f->upload(QStringLiteral("scan.pdf"), "S");
    // The category comes before the file name. Both are optional texts, so swapping them would
    // compile without complaint.
    const Attachment renamed = awaitTask(m_f->source.updateMetadata(
        created.id, QStringLiteral("LEGAL"), std::nullopt, IdempotencyKey::fresh()));
    const standin::HttpRequest put = m_f->server.lastRequest();
    QCOMPARE(put.method, QByteArrayLiteral("PUT"));
    const QJsonObject body = put.jsonObject();
    // A member that was not given is sent as an explicit null instead of being left out. The
    // server reads the null as "unchanged": the name is still scan.pdf in the answer.
    QVERIFY(body.contains(QStringLiteral("fileName")));
    QVERIFY(body.value(QStringLiteral("fileName")).isNull());
    QCOMPARE(body.value(QStringLiteral("category")).toString(), QStringLiteral("LEGAL"));
    QCOMPARE(renamed.category, QStringLiteral("LEGAL"));
    QCOMPARE(renamed.fileName, QStringLiteral("scan.pdf"));
}

void TestAttachmentRemoteDatasource::deleteRemovesTheDocument()
{
    const Attachment created = m_f->upload(QStringLiteral("scan.pdf"), "S");
    awaitTask(m_f->source.deleteAttachment(created.id, IdempotencyKey::fresh()));
    QCOMPARE(m_f->server.lastRequest().method, QByteArrayLiteral("DELETE"));
    QCOMPARE(awaitTask(m_f->source.findByEntity(kType, 9)).size(), 0);
    // A fresh key makes this a new request. Under the first key it would be a retry, which the
    // server may answer with the earlier result instead of the 404 wanted here.
    const std::optional<ApiError> again
        = apiErrorOf(m_f->source.deleteAttachment(created.id, IdempotencyKey::fresh()));
    QVERIFY(again);
    QCOMPARE(again->status(), 404);
}

void TestAttachmentRemoteDatasource::emptyAnswersOfTheRawOperations_data()
{
    // Qt Test stores a bare string literal as a QString, so the QByteArray column needs its values
    // wrapped while the text columns do not.
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("route");
    // Selects the call in the test's lambda: 0 uploads, 1 sends a new version, and 2 updates the
    // metadata.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message");
    QTest::newRow("upload") << QByteArray("POST") << "/api/attachments" << 0
                            << "Réponse vide lors de l'envoi de la pièce jointe.";
    QTest::newRow("new version") << QByteArray("POST") << "/api/attachments/{id}/versions" << 1
                                 << "Réponse vide lors de l'envoi de la nouvelle version.";
    QTest::newRow("metadata") << QByteArray("PUT") << "/api/attachments/{id}" << 2
                              << "Réponse vide lors de la modification du document.";
}

void TestAttachmentRemoteDatasource::emptyAnswersOfTheRawOperations()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, route);
    QFETCH(int, operation);
    QFETCH(QString, message);
    // The status reports success but there is no body, so there is no record to build and the
    // operation has to fail by itself.
    m_f->server.answerWith(method, route, standin::Answer::empty(201));
    const auto run = [this, operation]() -> QCoro::Task<Attachment> {
        if (operation == 0)
            return m_f->source.upload(
                kType, 1, { QStringLiteral("a.pdf"), "A" }, std::nullopt, IdempotencyKey::fresh());
        if (operation == 1)
            return m_f->source.uploadNewVersion(1, { QStringLiteral("a.pdf"), "A" }, IdempotencyKey::fresh());
        return m_f->source.updateMetadata(1, std::nullopt, QStringLiteral("b.pdf"), IdempotencyKey::fresh());
    };
    try {
        awaitTask(run());
        // Reached only when nothing was thrown. QFAIL records the failure and returns from the
        // test.
        QFAIL("an empty answer was taken as a document");
    } catch (const ApiError&) {
        QFAIL("an empty answer is not an ApiError");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
}

void TestAttachmentRemoteDatasource::rawOperationsFailWithTheTransportsError()
{
    // The server answers with a proper problem document, yet the upload does not turn it into an
    // ApiError. A download and a deletion do report ApiError in the tests above, so callers must
    // handle both kinds.
    m_f->server.answerWith("POST", QStringLiteral("/api/attachments"),
        standin::Answer::problem(
            413, QStringLiteral("Payload Too Large"), QStringLiteral("Fichier trop gros")));
    bool failed = false;
    try {
        awaitTask(m_f->source.upload(
            kType, 1, { QStringLiteral("a.pdf"), "A" }, std::nullopt, IdempotencyKey::fresh()));
    } catch (const ApiError&) {
        QFAIL("the upload's failure is the pipeline's own, not an ApiError");
    } catch (const std::exception&) {
        failed = true;
    }
    QVERIFY(failed);
}

void TestAttachmentRemoteDatasource::aMalformedListIsATypeError()
{
    // The item has an id but no entityId, which fromJson refuses. The JsonTypeError reaches the
    // caller through the task without being wrapped.
    m_f->server.answerWith("GET", QStringLiteral("/api/attachments"),
        standin::Answer::json(200, QJsonArray { QJsonObject { { "id", 1 } } }));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(m_f->source.findByEntity(kType, 9)));
}

void TestAttachmentRemoteDatasource::aRetryUnderItsKeySendsTheSameBytes_data()
{
    QTest::addColumn<bool>("newVersion");
    QTest::newRow("an upload") << false;
    QTest::newRow("a new version") << true;
}

// The multipart body is drawn from the key: its retry is the same request, byte for byte, which
// the server answers with what the first attempt made instead of refusing it as another one.
void TestAttachmentRemoteDatasource::aRetryUnderItsKeySendsTheSameBytes()
{
    QFETCH(bool, newVersion);
    const Attachment first = m_f->upload(QStringLiteral("plan.pdf"), "v1");
    const QString path = newVersion ? QStringLiteral("/api/attachments/%1/versions").arg(first.id)
                                    : QStringLiteral("/api/attachments");
    // The fault is added only after the first upload. In the upload row both go to the same path,
    // so adding it earlier would break the setup instead of the attempt under test.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 reset").arg(path)));
    // One key and one file serve both attempts. A key drawn inside the lambda would make the
    // second attempt a different request.
    const IdempotencyKey key = IdempotencyKey::fresh();
    const PickedFile file { QStringLiteral("plan-b.pdf"), "v2 bytes" };
    const auto send = [&] {
        return newVersion ? m_f->source.uploadNewVersion(first.id, file, key)
                          : m_f->source.upload(kType, 9, file, std::nullopt, key);
    };
    // The first attempt fails on the client's side. The same call is then made again by hand, and
    // this time it has to succeed.
    QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(send()));
    const Attachment retried = awaitTask(send());
    const QList<standin::HttpRequest> posts = m_f->server.requestsTo(path, "POST");
    // The last two requests are the failed attempt and its retry. In the upload row the setup's
    // own request went to this path too, so counting from the end is what picks the right pair.
    QCOMPARE(posts.last().body, posts.at(posts.size() - 2).body);
    // The Content-Type header of a multipart request names the boundary used in the body, so it
    // has to stay the same as well.
    QCOMPARE(posts.last().header("Content-Type"), posts.at(posts.size() - 2).header("Content-Type"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    const QList<Attachment> listed = awaitTask(m_f->source.findByEntity(kType, 9));
    // The retry must not create a second copy. A new version leaves one document in the list; a
    // plain upload leaves two, plan.pdf and plan-b.pdf, where a duplicate would make three.
    QCOMPARE(listed.size(), newVersion ? 1 : 2);
    // The same check on the history: v1 and the new version make two, while a separate upload
    // starts its own history with one.
    QCOMPARE(
        awaitTask(m_f->source.fetchVersions(newVersion ? first.id : retried.id)).size(), newVersion ? 2 : 1);
    m_f->server.clearLog();
}

// Needs only an event loop for the network tasks, so the generated main() sets up QCoreApplication
// and no display.
QTEST_GUILESS_MAIN(TestAttachmentRemoteDatasource)
#include "test_attachment_remote_datasource.moc"
