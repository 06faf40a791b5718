#include "core/network/answer_size_limit.h"
#include "core/network/file_download.h"
#include "core/network/transport_error.h"
#include "support/await_task.h"
#include "support/http_fixture.h"
#include "support/server_apart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;

namespace {

const QString kReport = QStringLiteral("/api/analytics/reports/low-stock.pdf");
constexpr qint64 kMib = 1024 * 1024;
// Past the bound of a download that names none (64 MiB), by sizes of their own: a bound grown
// past them fails here at once, named, rather than by a test streaming gigabytes until it times out.
constexpr qint64 kPastTheBound = 65 * kMib;

QByteArray boundWords()
{
    return QByteArray(QByteArray("kMaxDownloadBytes is ") + QByteArray::number(kMaxDownloadBytes) + " bytes ("
        + QByteArray::number(kMaxDownloadBytes / kMib) + " MiB), not 64 MiB");
}

// What a download left: the error's detail (empty: none), and the file where it was asked.
struct Downloaded {
    QString refusal;
    std::optional<QByteArray> file;
};

Downloaded downloadInto(DioClient& client, FileDownload download, const QString& target)
{
    Downloaded out;
    try {
        awaitTask(downloadToFile(client, std::move(download), target));
    } catch (const ApiError& error) {
        out.refusal = error.toUserMessage();
    }
    QFile written(target);
    if (written.open(QIODevice::ReadOnly))
        out.file = written.readAll();
    return out;
}

} // namespace

// A file taken from the server straight into the file the user chose: bounded, checked, whole.
class TestFileDownload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_f = std::make_unique<HttpFixture>(std::chrono::seconds(60)); }
    void cleanup() { m_f.reset(); }

    void aLongAnswerIsRefusedUnreadAndNothingIsLeft_data();
    void aLongAnswerIsRefusedUnreadAndNothingIsLeft();
    void anAnswerOfAnotherKindIsNotKept_data();
    void anAnswerOfAnotherKindIsNotKept();
    void aRefusalGivesTheServersWordsAndKeepsTheOldFile();
    void aStreamIsTakenInOnlyAsItIsRead_data();
    void aStreamIsTakenInOnlyAsItIsRead();
    void getBytesIsBoundedToo();
    void theRawPipelineIsBoundedToo();

private:
    std::unique_ptr<HttpFixture> m_f;
};

void TestFileDownload::aLongAnswerIsRefusedUnreadAndNothingIsLeft_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<bool>("kept");
    QTest::newRow("within the bound, announced") << kMib << true << true;
    QTest::newRow("within the bound, chunked") << kMib << false << true;
    QTest::newRow("past it, announced: refused at once") << 50 * kMib << true << false;
    // No length said: refused as soon as it passes, the server stopped with it.
    QTest::newRow("past it, chunked") << 50 * kMib << false << false;
}

void TestFileDownload::aLongAnswerIsRefusedUnreadAndNothingIsLeft()
{
    QFETCH(qint64, size);
    QFETCH(bool, announced);
    QFETCH(bool, kept);
    const auto progress = m_f->server.answerLong(
        "GET", kReport, { .status = 200, .totalBytes = size, .announceLength = announced });
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("stock-bas.csv"));
    const Downloaded done = downloadInto(
        *m_f->client, { .path = kReport, .kind = DownloadKind::text, .maxBytes = 2 * kMib }, target);
    QCOMPARE(progress->requests, 1);
    if (kept) {
        QCOMPARE(done.refusal, QString());
        QVERIFY(done.file);
        QCOMPARE(done.file->size(), size);
        QVERIFY(done.file->startsWith("{\"filler\":\"xxx"));
        return;
    }
    QCOMPARE(done.refusal, AnswerSizeLimit::messageFor(2 * kMib));
    QCOMPARE(done.refusal,
        QStringLiteral(
            "La réponse du serveur dépasse la taille maximale acceptée (2 Mo) ; elle n'a pas été lue."));
    QVERIFY(!done.file);
    QCOMPARE(progress->completed, 0);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {});
}

void TestFileDownload::anAnswerOfAnotherKindIsNotKept_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("refusal"); // empty: kept
    const QString notPdf = QStringLiteral(
        "Le serveur n'a pas envoyé un document PDF : rien n'a été enregistré. Réessayez plus tard.");
    const QString notTheFile = QStringLiteral(
        "Le serveur n'a pas envoyé le fichier attendu : rien n'a été enregistré. Réessayez plus tard.");
    const QString empty
        = QStringLiteral("Le fichier est vide : le serveur n'a envoyé aucune donnée. Réessayez plus tard.");
    const int pdf = int(DownloadKind::pdf);
    const int text = int(DownloadKind::text);
    QTest::newRow("a PDF") << QByteArray("%PDF-1.4 rapport") << QByteArray("application/pdf") << pdf
                           << QString();
    QTest::newRow("an HTML page sent as a PDF")
        << QByteArray("<!DOCTYPE html><html><body>Connexion</body></html>") << QByteArray("application/pdf")
        << pdf << notPdf;
    QTest::newRow("a short text as a PDF")
        << QByteArray("PDF") << QByteArray("application/pdf") << pdf << notPdf;
    QTest::newRow("a CSV") << QByteArray("\xEF\xBB\xBFProduit;Stock\nLait;3\n") << QByteArray("text/csv")
                           << text << QString();
    QTest::newRow("an HTML page as a CSV")
        << QByteArray("  <html><head></head></html>") << QByteArray("text/html") << text << notTheFile;
    QTest::newRow("nothing") << QByteArray() << QByteArray("text/csv") << text << empty;
}

void TestFileDownload::anAnswerOfAnotherKindIsNotKept()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, type);
    QFETCH(int, kind);
    QFETCH(QString, refusal);
    m_f->server.answerWith("GET", kReport, Answer::raw(200, body, type));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("rapport"));
    const Downloaded done
        = downloadInto(*m_f->client, { .path = kReport, .kind = DownloadKind(kind) }, target);
    QCOMPARE(done.refusal, refusal);
    QCOMPARE(done.file.has_value(), refusal.isEmpty());
    if (done.file)
        QCOMPARE(*done.file, body);
}

// A refused download leaves the file the user chose as it was: never half replaced.
void TestFileDownload::aRefusalGivesTheServersWordsAndKeepsTheOldFile()
{
    m_f->server.answerWith("GET", kReport,
        Answer::problem(500, QStringLiteral("Internal Server Error"),
            QStringLiteral("Le rapport n'a pas pu être généré.")));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("stock-bas.pdf"));
    QFile before(target);
    QVERIFY(before.open(QIODevice::WriteOnly));
    before.write("%PDF-1.4 ancien");
    before.close();
    const Downloaded done
        = downloadInto(*m_f->client, { .path = kReport, .kind = DownloadKind::pdf }, target);
    QCOMPARE(done.refusal, QStringLiteral("Le rapport n'a pas pu être généré."));
    QCOMPARE(done.file, std::optional<QByteArray>("%PDF-1.4 ancien"));
}

void TestFileDownload::aStreamIsTakenInOnlyAsItIsRead_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("a file without a length") << 200;
    QTest::newRow("a refusal without a length") << 500;
}

// A hostile server sends an endless body without a length while the window is busy: the client
// takes in no more than it reads, and stops at the bound.
void TestFileDownload::aStreamIsTakenInOnlyAsItIsRead()
{
    QFETCH(int, status);
    constexpr qint64 kBound = 8 * kMib;
    // The network layer's read-ahead, the system's socket buffers at both ends and the server's
    // own: what a client reading nothing may still let the server write.
    constexpr qint64 kHeld = 48 * kMib;
    // What another reader takes meanwhile: a client taking in all it is sent would be far past kHeld.
    constexpr qint64 kMeanwhile = 512 * kMib;
    const std::shared_ptr<FloodWhileBusy> flood
        = floodWhileBusy(m_f->server, "GET", kReport, status, kMeanwhile, kHeld);
    const OnItsOwnThread apart(m_f->server);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("stock-bas.csv"));
    const Downloaded done = downloadInto(
        *m_f->client, { .path = kReport, .kind = DownloadKind::text, .maxBytes = kBound }, target);

    QVERIFY2(flood->writtenMeanwhile <= kHeld,
        qPrintable(QStringLiteral("%1 bytes taken in while nothing was read").arg(flood->writtenMeanwhile)));
    // The other reader was answered all along: the server was not held back by anything else.
    QVERIFY2(flood->readMeanwhile >= kMeanwhile, qPrintable(QString::number(flood->readMeanwhile)));
    QCOMPARE(done.refusal,
        QStringLiteral(
            "La réponse du serveur dépasse la taille maximale acceptée (8 Mo) ; elle n'a pas été lue."));
    QVERIFY(!done.file);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {});
    QCOMPARE(flood->progress->completed, 0);
    QVERIFY2(flood->progress->written.load() <= kBound + kHeld,
        qPrintable(QStringLiteral("%1 bytes taken in for a bound of %2")
                       .arg(flood->progress->written.load())
                       .arg(kBound)));
}

// Bytes held whole are bounded as well, unless the caller bounds them lower.
void TestFileDownload::getBytesIsBoundedToo()
{
    QVERIFY2(kMaxDownloadBytes < kPastTheBound && kMaxDownloadBytes > kPastTheBound - 2 * kMib,
        boundWords().constData());
    const auto progress = m_f->server.answerLong(
        "GET", kReport, { .status = 200, .totalBytes = kPastTheBound, .announceLength = true });
    try {
        awaitTask(m_f->client->getBytes(kReport, QStringLiteral("*/*")));
        QFAIL(QByteArray(QByteArray("65 MiB taken whole: ") + boundWords()).constData());
    } catch (const ApiError& error) {
        QCOMPARE(error.toUserMessage(), AnswerSizeLimit::messageFor(kMaxDownloadBytes));
    }
    QCOMPARE(progress->completed, 0);
}

// A request on the raw pipeline that names no bound has one too.
void TestFileDownload::theRawPipelineIsBoundedToo()
{
    QVERIFY2(kMaxDownloadBytes < kPastTheBound && kMaxDownloadBytes > kPastTheBound - 2 * kMib,
        boundWords().constData());
    // Past the bound, then the line held: a client waiting for the end would hang.
    const auto progress = m_f->server.answerLong("GET", kReport,
        { .status = 200,
            .totalBytes = kPastTheBound + kMib,
            .announceLength = false,
            .writeAtMost = kPastTheBound });
    HttpOptions options;
    options.responseType = ResponseType::bytes;
    try {
        awaitTask(m_f->client->dio().get(kReport, {}, options));
        QFAIL(QByteArray(QByteArray("65 MiB taken whole: ") + boundWords()).constData());
    } catch (const TransportError& error) {
        QCOMPARE(error.message(), AnswerSizeLimit::messageFor(kMaxDownloadBytes));
    }
    QCOMPARE(progress->completed, 0);
}

QTEST_GUILESS_MAIN(TestFileDownload)
#include "test_file_download.moc"
