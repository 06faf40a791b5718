// The upload drop zone: its hint, the extension and size checks of each chosen file, and what a
// choice hands over.
#include "support/fake_platform.h"

#include "common/widgets/attachments/upload_dropzone.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The order matters: the hint and the format errors list the extensions in this order, in
// capitals.
const QStringList kWizard { "pdf", "docx", "xlsx", "dwg", "jpg", "jpeg", "png", "zip" };
// 50 * 1024 * 1024 bytes, which the texts show as 50 Mo.
constexpr qint64 kLimit = 52'428'800;

// The content is filler of the asked length, so a file passes or fails by its name and size.
PickedFile fileOf(const QString& name, qint64 size = 10) { return { name, QByteArray(size, 'x') }; }

QStringList namesOf(const QList<PickedFile>& files)
{
    QStringList names;
    for (const PickedFile& file : files)
        names.append(file.name);
    return names;
}

} // namespace

class TestUploadDropzone : public QObject {
    Q_OBJECT

private slots:
    void hintListsTheFormatsAndTheLimit();
    void checksEachFile_data();
    void checksEachFile();
    void aChoiceReportsRejectionsThenHandsOverTheRest();
    void onlyRejectedFilesHandOverNothing();
    void aCancelledChoiceCallsNothing();
};

void TestUploadDropzone::hintListsTheFormatsAndTheLimit()
{
    // The text is built without a zone first, then the label of a real one must show the same.
    QCOMPARE(UploadDropzone::hint(kWizard, kLimit),
        QStringLiteral("PDF, DOCX, XLSX, DWG, JPG, JPEG, PNG, ZIP (Max 50 Mo par fichier)"));
    FakeFilePicker picker;
    UploadDropzone zone(picker, { .allowedExtensions = kWizard, .maxBytes = kLimit });
    QCOMPARE(zone.findChild<QLabel*>(QStringLiteral("upload_dropzone_hint"))->text(),
        UploadDropzone::hint(kWizard, kLimit));
}

void TestUploadDropzone::checksEachFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("error"); // empty: accepted
    const QString formats = QStringLiteral("PDF, DOCX, XLSX, DWG, JPG, JPEG, PNG, ZIP");
    QTest::newRow("accepted") << "plan.pdf" << qint64(10) << "";
    QTest::newRow("upper-case extension") << "Plan.PDF" << qint64(10) << "";
    // Without a point the whole name counts as the extension: "pdf" passes, and "README" below is
    // refused as .readme, in lower case.
    QTest::newRow("no point, named as a format") << "pdf" << qint64(10) << "";
    // The limit is inclusive: 52,428,800 bytes pass and 52,428,801 do not.
    QTest::newRow("exactly the limit") << "scan.jpg" << kLimit << "";
    QTest::newRow("one byte over") << "scan.jpg"
                                   << kLimit
            + 1 << "Fichier trop volumineux : \"scan.jpg\" dépasse la taille maximale de 50 Mo.";
    QTest::newRow("wrong extension") << "notes.txt" << qint64(10)
                                     << "Format non autorisé : \"notes.txt\" (.txt). Formats acceptés : "
            + formats + ".";
    QTest::newRow("no point") << "README" << qint64(10)
                              << "Format non autorisé : \"README\" (.readme). Formats acceptés : " + formats
            + ".";
    // The text after the last point decides, so the .pdf in the middle does not help.
    QTest::newRow("last extension counts")
        << "plan.pdf.exe" << qint64(10)
        << "Format non autorisé : \"plan.pdf.exe\" (.exe). Formats acceptés : " + formats + ".";
    // A refused format ends the check of that file, so the size adds no second message.
    QTest::newRow("wrong and too big: the format only")
        << "film.mov" << kLimit + 1
        << "Format non autorisé : \"film.mov\" (.mov). Formats acceptés : " + formats + ".";
}

void TestUploadDropzone::checksEachFile()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, error);
    // One file goes in, so exactly one of the two lists must be filled.
    const UploadDropzone::Checked checked = UploadDropzone::check({ fileOf(name, size) }, kWizard, kLimit);
    if (error.isEmpty()) {
        QCOMPARE(namesOf(checked.accepted), QStringList { name });
        QCOMPARE(checked.errors, QStringList());
    } else {
        QCOMPARE(checked.accepted.size(), 0);
        QCOMPARE(checked.errors, QStringList { error });
    }
}

void TestUploadDropzone::aChoiceReportsRejectionsThenHandsOverTheRest()
{
    FakeFilePicker picker;
    // The outer list holds choices, the inner one the files of a choice: here one choice of three
    // files, the middle one refused.
    picker.choices = { { fileOf(QStringLiteral("plan.pdf")), fileOf(QStringLiteral("notes.txt")),
        fileOf(QStringLiteral("photo.png")) } };
    // Both callbacks write to one list, which is how the order between them can be checked.
    QStringList events;
    QList<PickedFile> handed;
    UploadDropzone zone(picker,
        { .allowedExtensions = kWizard,
            .maxBytes = kLimit,
            .onFilesSelected =
                [&](QList<PickedFile> files) {
                    events.append(QStringLiteral("files"));
                    handed = files;
                },
            .onError = [&](const QString& message) { events.append(message); } });
    QTest::mouseClick(zone.findChild<QPushButton*>(QStringLiteral("upload_dropzone_button")), Qt::LeftButton);
    // One message for notes.txt and one hand-over for the other two files make 2 events.
    QTRY_COMPARE(events.size(), 2);
    QVERIFY(events[0].contains(QStringLiteral("\"notes.txt\" (.txt)")));
    QCOMPARE(events[1], QStringLiteral("files"));
    QCOMPARE(namesOf(handed), (QStringList { "plan.pdf", "photo.png" }));
    // One dialog was opened, and it allowed several files.
    QCOMPARE(picker.askedForMany, QList<bool> { true });

    // A click on the zone itself opens the dialog too.
    QTest::mouseClick(&zone, Qt::LeftButton, {}, QPoint(4, 4));
    // The list grows by one per opening, so 2 means that this click asked the picker again.
    QTRY_COMPARE(picker.askedForMany.size(), 2);
}

void TestUploadDropzone::onlyRejectedFilesHandOverNothing()
{
    FakeFilePicker picker;
    // Each file fails for another reason, the second by a single byte.
    picker.choices = { { fileOf(QStringLiteral("a.txt")), fileOf(QStringLiteral("b.pdf"), kLimit + 1) } };
    QStringList errors;
    bool handed = false;
    UploadDropzone zone(picker,
        { .allowedExtensions = kWizard,
            .maxBytes = kLimit,
            .onFilesSelected = [&](QList<PickedFile>) { handed = true; },
            .onError = [&](const QString& message) { errors.append(message); } });
    zone.choose();
    // Each refused file gets its own onError call, in the order of the choice.
    QTRY_COMPARE(errors.size(), 2);
    QVERIFY(errors[0].startsWith(QStringLiteral("Format non autorisé")));
    QVERIFY(errors[1].startsWith(QStringLiteral("Fichier trop volumineux")));
    QVERIFY(!handed);
}

void TestUploadDropzone::aCancelledChoiceCallsNothing()
{
    // No choice is given to the picker, which stands for a dialog closed without files.
    FakeFilePicker picker;
    bool called = false;
    UploadDropzone zone(picker,
        { .allowedExtensions = kWizard,
            .maxBytes = kLimit,
            .onFilesSelected = [&](QList<PickedFile>) { called = true; },
            .onError = [&](const QString&) { called = true; } });
    zone.choose();
    // Waits until the picker was asked, else the check below would hold before anything had
    // happened.
    QTRY_COMPARE(picker.askedForMany.size(), 1);
    QVERIFY(!called);
}

QTEST_MAIN(TestUploadDropzone)
#include "test_upload_dropzone.moc"
