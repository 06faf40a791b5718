// Saving and sharing a document PDF: the folder chosen, the file written whole, what the share
// function is handed.
#include "documents_fixture.h"

#include "features/printing/documents/platform/pdf_platform_io.h"

#include <QDir>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// Calls savePdf and sharePdf directly, with folders that lie under one temporary directory, so
// nothing is written to the real folders of the machine.
class TestPdfPlatformIo : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning a new directory deletes the one of the test before it with its files, so each
        // row starts with an empty root.
        m_root = std::make_unique<QTemporaryDir>();
        // When this fails in init, Qt Test skips the test function, so no test writes below an
        // invalid root.
        QVERIFY(m_root->isValid());
        // Clears what an earlier row changed, such as downloadsFails or a folder that was reset.
        m_folders = {};
        // Only the path is set and the folder isn't created, so a successful save also shows that
        // savePdf makes it. The accents check that a path outside ASCII works.
        m_folders.downloadsFolder = m_root->filePath(QStringLiteral("Téléchargements"));
        m_folders.documentsFolder = m_root->filePath(QStringLiteral("Documents"));
        m_folders.temporaryFolder = m_root->filePath(QStringLiteral("tmp"));
    }
    void savesIntoTheDownloadsFolder();
    void withoutDownloadsFolderSavesIntoTheDocuments_data();
    void withoutDownloadsFolderSavesIntoTheDocuments();
    void aSecondSaveReplacesTheFile();
    void withNoFolderAtAllTheSaveFails();
    void aFailedSaveSaysWhatToDo_data();
    void aFailedSaveSaysWhatToDo();
    void sharesAFileOfTheTemporaryFolder();
    void theDesktopShareShowsTheFileInItsFolder();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    // Plain data that a test may change before it saves: a reset folder is one the system doesn't
    // name.
    FakeKnownFolders m_folders;
};

void TestPdfPlatformIo::savesIntoTheDownloadsFolder()
{
    const QByteArray bytes = pdfSaying(QStringLiteral("Facture"));
    const QString path = savePdf(m_folders, bytes, QStringLiteral("facture-F1.pdf"));
    // The returned path is made for showing to the user, so it is compared in the platform's own
    // separators.
    QCOMPARE(path, QDir::toNativeSeparators(*m_folders.downloadsFolder + QStringLiteral("/facture-F1.pdf")));
    QCOMPARE(readFile(path), bytes);
}

void TestPdfPlatformIo::withoutDownloadsFolderSavesIntoTheDocuments_data()
{
    // Both ways of having no downloads folder must lead to the same place: the system names none,
    // or asking for it fails.
    QTest::addColumn<bool>("fails");
    QTest::newRow("none named") << false;
    QTest::newRow("asking fails") << true;
}

void TestPdfPlatformIo::withoutDownloadsFolderSavesIntoTheDocuments()
{
    QFETCH(bool, fails);
    // Reset in both rows; the flag decides whether asking gives nothing or fails.
    m_folders.downloadsFolder.reset();
    m_folders.downloadsFails = fails;
    const QString path = savePdf(m_folders, "%PDF-1.4", QStringLiteral("devis-DV1.pdf"));
    QCOMPARE(path, QDir::toNativeSeparators(*m_folders.documentsFolder + QStringLiteral("/devis-DV1.pdf")));
    QCOMPARE(readFile(path), QByteArray("%PDF-1.4"));
}

void TestPdfPlatformIo::aSecondSaveReplacesTheFile()
{
    // The first file is longer than the second on purpose: 5000 bytes, then 5. An overwrite that
    // didn't cut the file would leave 4995 old bytes behind the new ones.
    const QString first = savePdf(m_folders, QByteArray(5000, 'a'), QStringLiteral("ticket-T1.pdf"));
    const QString second = savePdf(m_folders, "short", QStringLiteral("ticket-T1.pdf"));
    QCOMPARE(second, first);
    QCOMPARE(readFile(second), QByteArray("short"));
    // The folder must hold this one file: no numbered copy and no temporary file left over from
    // the writing.
    QCOMPARE(QDir(*m_folders.downloadsFolder).entryList(QDir::Files), QStringList { "ticket-T1.pdf" });
}

void TestPdfPlatformIo::withNoFolderAtAllTheSaveFails()
{
    // The temporary folder is still set, so this also shows that a save doesn't fall back to it.
    m_folders.downloadsFolder.reset();
    m_folders.documentsFolder.reset();
    QVERIFY_THROWS_EXCEPTION(PdfFileError, savePdf(m_folders, "%PDF", QStringLiteral("a.pdf")));
}

void TestPdfPlatformIo::aFailedSaveSaysWhatToDo_data()
{
    // The two rows break the two steps of a save, one after the other: making the folder, then
    // writing the file.
    QTest::addColumn<bool>("folderIsAFile"); // else the file's name is taken by a folder
    QTest::addColumn<QString>("message");
    QTest::newRow("folder not made") << true
                                     << "Le dossier d'enregistrement du PDF n'a pas pu être créé. Vérifiez "
                                        "les droits de ce poste sur ce dossier, puis réessayez.";
    QTest::newRow("file not written") << false
                                      << "Impossible d'enregistrer le PDF a.pdf. Libérez de la place sur le "
                                         "disque ou fermez le fichier s'il est ouvert, puis réessayez.";
}

// In words, with what to do next: neither the system's text nor the path.
void TestPdfPlatformIo::aFailedSaveSaysWhatToDo()
{
    QFETCH(bool, folderIsAFile);
    QFETCH(QString, message);
    const QString downloads = *m_folders.downloadsFolder;
    if (folderIsAFile) {
        // A plain file where the folder should be keeps the folder from being created, without any
        // change of permissions. Closing isn't needed here, as the QFile closes at the end of the
        // block.
        QFile blocker(downloads);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        // This makes the downloads folder and, in it, a folder with the file's name, so the save
        // gets past the first step and fails at the writing.
        QVERIFY(QDir().mkpath(downloads + QStringLiteral("/a.pdf")));
    }
    // Caught by hand because the text of the error is compared, which QVERIFY_THROWS_EXCEPTION
    // doesn't offer.
    try {
        savePdf(m_folders, "%PDF", QStringLiteral("a.pdf"));
        QFAIL("the save went through");
    } catch (const PdfFileError& error) {
        // The message has accents, so what() must be read as UTF-8 to match the expected text.
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

void TestPdfPlatformIo::sharesAFileOfTheTemporaryFolder()
{
    FakeShareService share;
    const QByteArray bytes = pdfSaying(QStringLiteral("Devis"));
    // Awaited to its end, so the file and the call to the share function are both there when the
    // checks start.
    awaitTask(
        sharePdf(m_folders, share, bytes, QStringLiteral("devis-DV2.pdf"), QStringLiteral("Devis DV2")));
    QCOMPARE(share.shared.size(), 1);
    // The shared file keeps the name given, so the receiver sees the document's name and not a
    // generated one.
    QCOMPARE(share.shared[0].path,
        QDir::toNativeSeparators(m_folders.temporaryFolder + QStringLiteral("/devis-DV2.pdf")));
    QCOMPARE(share.shared[0].mimeType, QStringLiteral("application/pdf"));
    QCOMPARE(share.shared[0].subject, QStringLiteral("Devis DV2"));
    QCOMPARE(share.shared[0].content, bytes);
}

void TestPdfPlatformIo::theDesktopShareShowsTheFileInItsFolder()
{
    FakeSystemOpener opener;
    DesktopShareService share(opener);
    awaitTask(sharePdf(m_folders, share, "%PDF", QStringLiteral("invoice.pdf"), QStringLiteral("Facture")));
    // The desktop service has one visible effect here: the folder is opened, not the PDF itself,
    // and it is opened once.
    QCOMPARE(opener.opened, QList<QUrl> { QUrl::fromLocalFile(m_folders.temporaryFolder) });
}

// The tests await tasks, which needs the application object this macro creates.
QTEST_MAIN(TestPdfPlatformIo)
#include "test_pdf_platform_io.moc"
