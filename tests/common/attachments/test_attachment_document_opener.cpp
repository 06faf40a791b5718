// The desktop opener over a fake system opener and a temporary folder: where the bytes go, the
// names it refuses, and each failure's message.
#include "common/attachments/attachment_document_opener.h"
#include "core/platform/system_opener.h"
#include "support/await_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Drives IoAttachmentDocumentOpener against a throwaway folder and a fake system opener that notes
// each URL and gives a preset answer. Each test passes bytes and a name to failureOf(), which
// turns the outcome into a message, then looks at the recorded URLs and at the disk. The opener,
// the fake and the root path are members shared by the helper and the tests, and init() builds
// them anew before each test and each data row. Changes to the root or to the answer must
// therefore be made after init() and before the call.
class RecordingOpener : public SystemOpener {
public:
    QList<QUrl> opened;
    bool answer = true;
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return answer;
    }
};

// A file that cannot be opened reads as empty, so compare the result with non-empty bytes only: a
// missing file then fails the test.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAttachmentDocumentOpener : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesUnderItsLastComponentAndOpens_data();
    void writesUnderItsLastComponentAndOpens();
    void refusesHostileNames_data();
    void refusesHostileNames();
    void refusesEmptyBytes();
    void neverHandsOnWhatWindowsRuns_data();
    void neverHandsOnWhatWindowsRuns();
    void twoDocumentsOfOneNameKeepTheirOwnBytes();
    void aFailingWriteIsALocalFailure_data();
    void aFailingWriteIsALocalFailure();
    void nothingToOpenItWith();

private:
    // The message of the opener's failure; empty when it succeeds.
    QString failureOf(const QByteArray& bytes, const QString& name);

    // The opener is declared after the folder, the root and the fake it works with. Members are
    // destroyed in reverse order, so it goes first even if cleanup() has not run.
    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_root;
    RecordingOpener m_system;
    std::unique_ptr<IoAttachmentDocumentOpener> m_opener;
};

void TestAttachmentDocumentOpener::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_root = m_temp->path();
    // Clears the recorded URLs and sets the answer back to true, so one row's calls are not
    // counted in the next.
    m_system = {};
    // The root is given as a function, not as a value, and reads m_root when called. That is what
    // lets a test swap the folder after the opener has been built.
    m_opener = std::make_unique<IoAttachmentDocumentOpener>(m_system, [this] { return m_root; });
}

void TestAttachmentDocumentOpener::cleanup()
{
    // The opener is released before the folder is deleted from the disk.
    m_opener.reset();
    m_temp.reset();
}

// Waits for the opener's task to finish. Only AttachmentOpenException becomes a message; an
// exception of another kind leaves this helper and fails the test. Since empty text stands for
// success, a failure without a message would look like one.
QString TestAttachmentDocumentOpener::failureOf(const QByteArray& bytes, const QString& name)
{
    try {
        awaitTask(m_opener->open(bytes, name));
    } catch (const AttachmentOpenException& error) {
        return error.message();
    }
    return QString();
}

void TestAttachmentDocumentOpener::writesUnderItsLastComponentAndOpens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "devis.pdf"
                           << "devis.pdf";
    // Blanks and line ends around the name are dropped before it is used.
    QTest::newRow("trimmed") << "  devis.pdf \n"
                             << "devis.pdf";
    QTest::newRow("folders") << "dossier/2026/devis.pdf"
                             << "devis.pdf";
    // A backslash separates folders whatever the platform, as a slash does.
    QTest::newRow("backslashes") << "C:\\Users\\x\\devis.pdf"
                                 << "devis.pdf";
    // Climbing is not refused as such: only the last component counts, so "../../etc/passwd" is
    // written as "passwd" inside the document's own folder.
    QTest::newRow("climbing") << "../../etc/passwd"
                              << "passwd";
    QTest::newRow("accented") << "Procès-verbal été.docx"
                              << "Procès-verbal été.docx";
}

void TestAttachmentDocumentOpener::writesUnderItsLastComponentAndOpens()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QCOMPARE(failureOf(QByteArrayLiteral("%PDF-1.7"), name), QString());
    // One document means one call to the system opener. This check also guards first(), which
    // needs a non-empty list.
    QCOMPARE(m_system.opened.size(), 1);
    const QString path = m_system.opened.first().toLocalFile();
    QCOMPARE(QFileInfo(path).fileName(), written);
    // In a folder of its own right under the temporary folder, nowhere else.
    QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).absolutePath(), QFileInfo(m_root).absoluteFilePath());
    QCOMPARE(contentOf(path), QByteArrayLiteral("%PDF-1.7"));
    // In the shared temporary folder, the document and its folder are the user's alone.
    QVERIFY(test::ownerOnly(path));
    QVERIFY(test::ownerOnly(QFileInfo(path).absolutePath()));
}

void TestAttachmentDocumentOpener::refusesHostileNames_data()
{
    // The rows are judged by their last component after trimming. "a/../.." leaves "..", and
    // "dossier/" leaves nothing.
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "   ";
    QTest::newRow("point") << ".";
    QTest::newRow("two points") << "..";
    QTest::newRow("climbing to a folder") << "a/../..";
    QTest::newRow("ends in a slash") << "dossier/";
    QTest::newRow("ends in a backslash") << "dossier\\";
    // The colon makes the name invalid before its extension matters: the expected message is
    // kInvalidName, not kRunnable.
    QTest::newRow("drive") << "C:evil.exe";
    QTest::newRow("data stream") << "devis.pdf:Zone.Identifier";
    QTest::newRow("control character") << QStringLiteral("de\x01vis.pdf");
    QTest::newRow("device") << "CON";
    // Windows reserves device names whatever their case and extension, so "nul.txt" still means
    // the device.
    QTest::newRow("device with extension") << "nul.txt";
    QTest::newRow("device lower case") << "com1";
    QTest::newRow("device with trailing point") << "LPT1.";
    QTest::newRow("device behind folders") << "a/b/AUX.pdf";
}

void TestAttachmentDocumentOpener::refusesHostileNames()
{
    QFETCH(QString, name);
    QCOMPARE(failureOf(QByteArrayLiteral("x"), name), IoAttachmentDocumentOpener::kInvalidName);
    // A refusal must come before any effect: no URL handed on, and no file or folder left under
    // the root.
    QVERIFY(m_system.opened.isEmpty());
    QCOMPARE(QDir(m_root).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestAttachmentDocumentOpener::refusesEmptyBytes()
{
    // The name is valid here, so the message can only come from the missing bytes.
    QCOMPARE(failureOf(QByteArray(), QStringLiteral("devis.pdf")),
        QStringLiteral("Le document téléchargé est vide."));
    QVERIFY(m_system.opened.isEmpty());
}

void TestAttachmentDocumentOpener::neverHandsOnWhatWindowsRuns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("program") << "devis.exe" << true;
    QTest::newRow("program in capitals") << "DEVIS.EXE" << true;
    // Windows drops trailing points and blanks from a file name, so this one would end up as
    // "devis.exe". The check must look at the name without them.
    QTest::newRow("trailing point and blank") << "devis.exe. " << true;
    QTest::newRow("double extension") << "devis.pdf.exe" << true;
    QTest::newRow("installer") << "mise-a-jour.msi" << true;
    QTest::newRow("batch") << "plan.bat" << true;
    QTest::newRow("command") << "plan.cmd" << true;
    QTest::newRow("com") << "plan.com" << true;
    QTest::newRow("screen saver") << "photo.scr" << true;
    QTest::newRow("shortcut") << "permis.lnk" << true;
    QTest::newRow("html application") << "fiche.hta" << true;
    QTest::newRow("script") << "budget.js" << true;
    QTest::newRow("visual basic") << "budget.vbs" << true;
    QTest::newRow("script file") << "budget.wsf" << true;
    QTest::newRow("powershell") << "budget.ps1" << true;
    QTest::newRow("pdf") << "devis.pdf" << false;
    QTest::newRow("drawing") << "plan.dwg" << false;
    QTest::newRow("archive") << "photos.zip" << false;
    // Only the last extension decides: "devis.exe.pdf" opens as a PDF, while "devis.pdf.exe" above
    // is refused.
    QTest::newRow("exe inside the name") << "devis.exe.pdf" << false;
    QTest::newRow("no extension") << "LISEZMOI" << false;
}

void TestAttachmentDocumentOpener::neverHandsOnWhatWindowsRuns()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    // The bytes are the same for refused and accepted rows, so the decision rests on the name
    // alone.
    QCOMPARE(failureOf(QByteArrayLiteral("MZ"), name),
        refused ? IoAttachmentDocumentOpener::kRunnable : QString());
    QCOMPARE(m_system.opened.size(), refused ? 0 : 1);
    if (refused)
        QCOMPARE(QDir(m_root).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestAttachmentDocumentOpener::twoDocumentsOfOneNameKeepTheirOwnBytes()
{
    QCOMPARE(failureOf(QByteArrayLiteral("first"), QStringLiteral("scan.pdf")), QString());
    QCOMPARE(failureOf(QByteArrayLiteral("second"), QStringLiteral("scan.pdf")), QString());
    QCOMPARE(m_system.opened.size(), 2);
    const QString first = m_system.opened[0].toLocalFile();
    const QString second = m_system.opened[1].toLocalFile();
    // The paths must differ although the names are equal, which works because each document gets
    // its own folder.
    QVERIFY(first != second);
    // The first may still be open in its application: it is left as it was.
    QCOMPARE(contentOf(first), QByteArrayLiteral("first"));
    QCOMPARE(contentOf(second), QByteArrayLiteral("second"));
}

void TestAttachmentDocumentOpener::aFailingWriteIsALocalFailure_data()
{
    QTest::addColumn<bool>("noFolder");
    QTest::newRow("no temporary folder") << true;
    QTest::newRow("temporary folder is a file") << false;
}

void TestAttachmentDocumentOpener::aFailingWriteIsALocalFailure()
{
    QFETCH(bool, noFolder);
    if (noFolder) {
        // The opener gets an empty path when it asks for the temporary folder.
        m_root.clear();
    } else {
        // A regular file takes the place of the root, so no folder can be created beneath it. The
        // QFile closes at the end of this block, before the opener runs.
        m_root = m_temp->filePath(QStringLiteral("occupied"));
        QFile file(m_root);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    }
    QCOMPARE(failureOf(QByteArrayLiteral("x"), QStringLiteral("devis.pdf")),
        QStringLiteral("Le document a été téléchargé, mais son ouverture locale a échoué."));
    QVERIFY(m_system.opened.isEmpty());
}

void TestAttachmentDocumentOpener::nothingToOpenItWith()
{
    // The fake records the URL before it answers, so the refused call still counts as one below.
    // The document has been written by then, and only the last step fails.
    m_system.answer = false;
    QCOMPARE(failureOf(QByteArrayLiteral("x"), QStringLiteral("plan.dwg")),
        QStringLiteral("Aucune application compatible ne permet d’ouvrir ce document."));
    QCOMPARE(m_system.opened.size(), 1);
}

QTEST_GUILESS_MAIN(TestAttachmentDocumentOpener)
#include "support/file_modes.h"
#include "test_attachment_document_opener.moc"
