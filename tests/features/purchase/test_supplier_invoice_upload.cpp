// The supplier's invoice filed among a receipt order's documents against the stand-in: a lost
// answer settled by the documents read back (holding the file's bytes, so an older invoice of the
// same name is not taken for it), a retry under the same key, and another file asked while the
// first is unconfirmed, which settles the first instead of going under its key.
#include "purchase_fixture.h"

#include "common/attachments/attachment_remote_datasource.h"
#include "features/purchase/controllers/supplier_invoice_upload.h"
#include "standin/books/attachment_book.h"
#include "standin/multipart.h"

#include <QHash>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kAttachments = QStringLiteral("/api/attachments");
constexpr qint64 kOrder = 41;

} // namespace

class TestSupplierInvoiceUpload : public QObject {
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<PurchaseFixture>(); }
    void cleanup() { m_f.reset(); }

    void aLostUploadFilesTheInvoiceOnce_data();
    void aLostUploadFilesTheInvoiceOnce();

private:
    // The receipt order's invoices as the stand-in holds them, oldest first.
    QList<QByteArray> invoices() const
    {
        QList<QByteArray> held;
        for (const standin::AttachmentBook::Version& stored :
            m_f->server.book<standin::AttachmentBook>().latestOf(
                supplier_invoice_upload::kEntityType, kOrder))
            if (stored.category == supplier_invoice_upload::kCategory)
                held << stored.bytes;
        return held;
    }

    std::unique_ptr<PurchaseFixture> m_f;
};

void TestSupplierInvoiceUpload::aLostUploadFilesTheInvoiceOnce_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("olderTwin"); // an older invoice of the same name and size is filed
    QTest::addColumn<bool>("anotherFile"); // the retry asks another file
    QTest::addColumn<int>("posts");
    QTest::addColumn<QList<QByteArray>>("held");
    const QByteArray first("%PDF-1.4 F-9");
    const QByteArray older("%PDF-1.4 F-8");
    const QString lost = QStringLiteral("POST /api/attachments reset");
    const QString unread = QStringLiteral("GET /api/attachments status=503");
    QTest::newRow("answer lost: found holding its bytes")
        << QStringList { lost } << false << false << 1 << QList<QByteArray> { first };
    QTest::newRow("answer lost, documents unread: the retry, same key")
        << QStringList { lost, unread } << false << false << 2 << QList<QByteArray> { first };
    QTest::newRow("a 503 before the upload: the retry makes it")
        << QStringList { QStringLiteral("POST /api/attachments status=503") } << false << false << 2
        << QList<QByteArray> { first };
    QTest::newRow("never arrived, an older invoice of that name and size: not taken for it")
        << QStringList { QStringLiteral("POST /api/attachments drop") } << true << false << 2
        << QList<QByteArray> { older, first };
    QTest::newRow("answer lost, documents unread, then another file: the first settled")
        << QStringList { lost, unread } << false << true << 2 << QList<QByteArray> { first };
}

void TestSupplierInvoiceUpload::aLostUploadFilesTheInvoiceOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, olderTwin);
    QFETCH(bool, anotherFile);
    QFETCH(int, posts);
    QFETCH(QList<QByteArray>, held);
    auto source = std::make_shared<AttachmentRemoteDatasource>(*m_f->client);
    const PickedFile file { QStringLiteral("facture.pdf"), QByteArray("%PDF-1.4 F-9") };
    if (olderTwin)
        awaitTask(source->upload(supplier_invoice_upload::kEntityType, kOrder,
            { file.name, QByteArray("%PDF-1.4 F-8") }, supplier_invoice_upload::kCategory,
            IdempotencyKey::fresh()));
    const qsizetype before = m_f->server.requestsTo(kAttachments, "POST").size();
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    WriteIntent intent;
    const WriteResult<Attachment> lostOne
        = awaitTask(supplier_invoice_upload::attach(source, intent, kOrder, file));
    if (posts == 1) {
        QCOMPARE(lostOne.status, WriteStatus::found);
        QCOMPARE(lostOne.record->fileName, file.name);
    } else {
        QCOMPARE(lostOne.status, WriteStatus::unknown);
        const PickedFile retried = anotherFile
            ? PickedFile { QStringLiteral("facture-corrigee.pdf"), QByteArray("%PDF-1.4 F-9 bis") }
            : file;
        const WriteResult<Attachment> again
            = awaitTask(supplier_invoice_upload::attach(source, intent, kOrder, retried));
        QCOMPARE(again.earlier, anotherFile);
        QVERIFY(anotherFile ? again.earlierIsSaved() : again.isSaved());
        QCOMPARE(again.record->fileName, file.name);
    }
    QCOMPARE(invoices(), held);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kAttachments, "POST").mid(before);
    QCOMPARE(sent.size(), posts);
    // Every attempt under one key, each the same parts (the boundary drawn from the key).
    for (const standin::HttpRequest& request : sent) {
        QCOMPARE(request.header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
        QCOMPARE(request.body, sent.first().body);
    }
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

QTEST_MAIN(TestSupplierInvoiceUpload)
#include "test_supplier_invoice_upload.moc"
