// The attachments section against the stand-in: the whole round of one document (upload, list,
// new version, history, open, delete), the compact form and its count, the busy flag, a cancelled
// dialog, a failed load, and the messages of a failed opening.
#include "support/fake_platform.h"

#include "common/attachments/attachment_providers.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/attachments/open_attachment.h"
#include "core/platform/known_folders.h"
#include "core/platform/platform_providers.h"
#include "core/platform/system_opener.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "standin/faults.h"
#include "standin/multipart.h"
#include "support/app_fixture.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Half of the key, together with kProject, under which the seeds, sections and read-backs of these
// tests file their documents; change it in one place only and the lists come back empty.
const QString kType = QStringLiteral("REAL_ESTATE_PROJECT");
// Travels as text in the upload form, which is why the first test compares the second part with
// "41".
constexpr qint64 kProject = 41;

// Takes the place of the system opener: it notes the URL and reports success, so no program starts
// and the number of entries in opened is the number of openings that got through.
class RecordingOpener : public SystemOpener {
public:
    QList<QUrl> opened;
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    // Reads the file behind the latest URL, so it must still be on disk at that moment. Call it
    // only once something was opened, as last() needs a non-empty list; a file that can't be read
    // gives an empty array and a failed comparison.
    QByteArray lastContent() const
    {
        QFile file(opened.last().toLocalFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// All three folders are the same temporary directory, which QTemporaryDir deletes with the
// fixture, so downloads don't pile up in the real user folders.
class TempFolders : public KnownFolders {
public:
    QTemporaryDir dir;
    std::optional<QString> downloads() const override { return dir.path(); }
    std::optional<QString> documents() const override { return dir.path(); }
    QString temporary() const override { return dir.path(); }
};

// The container gets raw pointers to picker, opener and folders. Members die in reverse order and
// before the base, so window goes first, taking its sections along while the fakes and the
// container they refer to still exist. Keep window last.
struct Fixture : AppFixture {
    FakeFilePicker picker;
    RecordingOpener opener;
    TempFolders folders;
    QWidget window;

    // Runs before any section exists, so the first provider a section reads already gives the
    // fake.
    Fixture()
    {
        storeDemoAdminToken();
        // The casts pass the interface pointer instead of a pointer to the fake's own class. The
        // fixture keeps ownership: these are members, not heap objects.
        container->overrideWithValue(filePickerProvider, static_cast<FilePicker*>(&picker));
        container->overrideWithValue(systemOpenerProvider, static_cast<SystemOpener*>(&opener));
        container->overrideWithValue(knownFoldersProvider, static_cast<KnownFolders*>(&folders));
        // The parent argument installs the layout on window and gives it to the window to own;
        // show() relies on window.layout() not being null.
        new QVBoxLayout(&window);
        window.resize(640, 480);
    }

    // Adds one more section to the same window, which owns it as its parent. The window is shown
    // as well because the tests click with the mouse and ask isVisible(), which is false for a
    // child of a hidden window. Call it after seeding when the first load has to list the seeds.
    AttachmentsSection* show(AttachmentsSection::Params params)
    {
        auto* section = new AttachmentsSection(*container, std::move(params), &window);
        window.layout()->addWidget(section);
        window.show();
        return section;
    }
    // The plain form, with neither headerAction nor filter, used by the tests that don't deal with
    // the compact form.
    AttachmentsSection* showCard()
    {
        return show({ .entityType = kType,
            .entityId = kProject,
            .title = QStringLiteral("Pièces jointes"),
            .addLabel = QStringLiteral("Ajouter") });
    }
    // Uploads through the datasource and not through a section, so no snackbar appears and no
    // picker is asked. The content is the name itself: "bail.pdf" holds those 8 bytes. A fresh key
    // for each call makes two seeds two documents. It waits for the answer, so the returned id can
    // be used at once, but its POST stays in the server's record and counts in later request
    // checks.
    Attachment seed(const QString& name, const std::optional<QString>& category = std::nullopt)
    {
        AttachmentRemoteDatasource source(*client);
        return awaitTask(
            source.upload(kType, kProject, { name, name.toUtf8() }, category, IdempotencyKey::fresh()));
    }
    // Counts seeds and the test's own datasource reads along with the section's requests. The cast
    // to int is there for QCOMPARE, which wants both sides of the same type.
    int requestCount(const QString& path, QByteArrayView method) const
    {
        return int(server.requestsTo(path, method).size());
    }
};

// Reads the label even while it is hidden, so a text here doesn't prove that the user sees it; the
// first test checks isVisible() separately.
QString statusOf(AttachmentsSection* section)
{
    return section->findChild<QLabel*>(QStringLiteral("attachments_status"))->text();
}
QPushButton* addButton(AttachmentsSection* section)
{
    return section->findChild<QPushButton*>(QStringLiteral("attachments_add"));
}
// Gives null when the list has no row for this id, which the tests use as proof that a document is
// gone. A reload may replace rows, so ask again after one instead of keeping the pointer.
QWidget* rowOf(AttachmentsSection* section, qint64 id)
{
    return section->findChild<QWidget*>(QStringLiteral("attachment_row_%1").arg(id));
}
// A null row gives a null button instead of a crash. To prove that a button is absent, check the
// row first, or a lost row would pass for a lost button.
QToolButton* rowButton(QWidget* row, const char* name)
{
    return row ? row->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
}
// The question asked before a second upload, answered; empty when none comes.
QString answerSecondWrite(bool again)
{
    // Looks through all widgets of the application because the caller hands over no widget to
    // start from. Only a visible dialog counts, so one that was closed but not yet destroyed isn't
    // answered again.
    QDialog* shown = nullptr;
    const bool asked = QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget);
                dialog && dialog->isVisible() && dialog->objectName() == u"secondWrite")
                shown = dialog;
        return shown != nullptr;
    });
    // On a timeout the empty text makes the caller's comparison fail with both strings printed,
    // where going on would dereference a null dialog.
    if (!asked)
        return {};
    // Read before the click, since answering may close and destroy the dialog together with its
    // label.
    const QString question = shown->findChild<QLabel*>(QStringLiteral("secondWrite_text"))->text();
    QTest::mouseClick(shown->findChild<QPushButton*>(again ? QStringLiteral("secondWrite_confirm")
                                                           : QStringLiteral("secondWrite_cancel")),
        Qt::LeftButton);
    return question;
}

// Searches from the top-level window, so any widget inside it will do as a start. Several dialogs
// of one name can exist while closed ones await deletion; the visible one is returned, and null
// means that none is open, which the tests wait for after closing.
QDialog* openDialog(QWidget* anyWidget, const char* name)
{
    const QList<QDialog*> dialogs = anyWidget->window()->findChildren<QDialog*>(QString::fromLatin1(name));
    for (QDialog* dialog : dialogs) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// Each test function, and each data row of one, gets its own Fixture, so stored documents, faults,
// queued picks and recorded requests don't carry over, and exact request counts are possible.
class TestAttachmentsSection : public QObject {
    Q_OBJECT

private slots:
    // Once for the whole run and before the first widget is built, as the theme belongs to the
    // application and not to a fixture.
    void initTestCase() { AppTheme::apply(*qApp); }
    // Qt Test calls this before every data row too, but after the _data function, which therefore
    // can't use m_f.
    void init() { m_f = std::make_unique<Fixture>(); }
    // Destroys the fixture here and not by the next assignment in init(), where the new one would
    // be built while the old one was still alive.
    void cleanup() { m_f.reset(); }

    void aDocumentFromUploadToDeletion();
    void dismissingTheDeletionDeletesNothing();
    void compactFormCountsWhatItsFilterKeeps();
    void busyWhileAnUploadRuns();
    void aCancelledDialogChangesNothing();
    void aFailedLoadIsShownInPlaceOfTheList();
    void aFailedUploadKeepsTheList();
    void aLostUploadLeavesOneDocument_data();
    void aLostUploadLeavesOneDocument();
    void aTwinOfItsNameIsNotTakenForTheUpload();
    void anotherFileAfterALostUploadSettlesTheFirst_data();
    void anotherFileAfterALostUploadSettlesTheFirst();
    void aLostDeletionEndsWithTheDocumentGone_data();
    void aLostDeletionEndsWithTheDocumentGone();
    void openingFailuresHaveTheirMessage_data();
    void openingFailuresHaveTheirMessage();
    void screenshot();

private:
    std::unique_ptr<Fixture> m_f;
};

// The steps build on each other: id names version 1 and latestId version 2, and the counts of
// opened files add up from step to step.
void TestAttachmentsSection::aDocumentFromUploadToDeletion()
{
    AttachmentsSection* section = m_f->showCard();
    // Waits for the first load to end, so that the list read after the upload can't be confused
    // with it.
    QTRY_COMPARE(statusOf(section), QStringLiteral("Aucune pièce jointe."));

    // Upload: one file, no category, then the list again.
    m_f->picker.choices = { { { QStringLiteral("plan.pdf"), QByteArrayLiteral("%PDF-v1") } } };
    QTest::mouseClick(addButton(section), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(section), QStringLiteral("Pièce jointe ajoutée."));
    // One entry means the picker was asked once, and false that it was asked for a single file.
    QCOMPARE(m_f->picker.askedForMany, QList<bool> { false });
    const standin::HttpRequest post
        = m_f->server.requestsTo(QStringLiteral("/api/attachments"), "POST").last();
    const QList<standin::FormPart> parts = standin::formParts(post);
    // Type, id and one more part: a category would add a fourth. The checks below go by position,
    // so the order of the parts matters.
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0].data, kType.toUtf8());
    QCOMPARE(parts[1].data, QByteArrayLiteral("41"));
    // The snackbar doesn't prove that the list was read again, hence a wait of its own.
    QTRY_COMPARE(section->shown().size(), 1);
    const qint64 id = section->shown().first().id;
    QWidget* row = rowOf(section, id);
    QVERIFY(row);
    QCOMPARE(row->findChild<QLabel*>(QStringLiteral("attachment_name"))->text(), QStringLiteral("plan.pdf"));
    // "%PDF-v1" is 7 bytes long, shown in French as "7 o".
    QCOMPARE(row->findChild<QLabel*>(QStringLiteral("attachment_size"))->text(), QStringLiteral("7 o"));
    // findChild also finds hidden children, so this and the next line require that a first version
    // has no tag and no history button at all, not just invisible ones.
    QVERIFY(!row->findChild<QLabel*>(QStringLiteral("attachment_version_tag")));
    QVERIFY(!rowButton(row, "attachment_history"));
    // The label outlives the empty state and is only hidden once there are rows.
    QVERIFY(!section->findChild<QLabel*>(QStringLiteral("attachments_status"))->isVisible());

    // New version: the tag and the history button come with it.
    m_f->picker.choices = { { { QStringLiteral("plan-rev.pdf"), QByteArrayLiteral("%PDF-v2") } } };
    QTest::mouseClick(rowButton(row, "attachment_new_version"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(section), QStringLiteral("Nouvelle version ajoutée."));
    // value(0) gives a default Attachment if the list is empty at the moment of a poll; first()
    // would not allow that.
    QTRY_COMPARE(section->shown().value(0).version, 2);
    // A new version is a document with an id of its own, while version 1 keeps the old one. The
    // row is named after the latest id, so it has to be looked up again.
    const qint64 latestId = section->shown().first().id;
    row = rowOf(section, latestId);
    QVERIFY(row);
    QCOMPARE(row->findChild<QLabel*>(QStringLiteral("attachment_version_tag"))->text(), QStringLiteral("v2"));
    QVERIFY(rowButton(row, "attachment_history"));
    // Both versions share a single row: the list carries the latest and the dialog holds the rest.
    QCOMPARE(section->shown().size(), 1);

    // History: newest first, the current one green; its open button opens that version.
    QTest::mouseClick(rowButton(row, "attachment_history"), Qt::LeftButton);
    QTRY_VERIFY(openDialog(section, "attachment_history_dialog"));
    QDialog* history = openDialog(section, "attachment_history_dialog");
    QCOMPARE(history->windowTitle(), QStringLiteral("Historique — plan-rev.pdf"));
    QCOMPARE(history->width(), 360);
    const QList<QLabel*> badges = history->findChildren<QLabel*>(QStringLiteral("attachment_version_badge"));
    QCOMPARE(badges.size(), 2);
    QCOMPARE(badges[0]->text(), QStringLiteral("v2"));
    // The colour is checked through the dynamic property and not through pixels.
    QCOMPARE(badges[0]->property("latest").toBool(), true);
    QCOMPARE(badges[1]->text(), QStringLiteral("v1"));
    QCOMPARE(badges[1]->property("latest").toBool(), false);
    const QList<QLabel*> states = history->findChildren<QLabel*>(QStringLiteral("attachment_version_state"));
    QCOMPARE(states[0]->text(), QStringLiteral("Version actuelle"));
    QCOMPARE(states[1]->text(), QStringLiteral("Version antérieure"));
    // Entries in the dialog are named by the id of their version; id is still the one of the first
    // upload, so this is the button of v1.
    QToolButton* openOlder = history->findChild<QWidget*>(QStringLiteral("attachment_version_%1").arg(id))
                                 ->findChild<QToolButton*>(QStringLiteral("attachment_version_open"));
    QTest::mouseClick(openOlder, Qt::LeftButton);
    // The content is fetched before the opener is called, so the count is polled. The bytes then
    // tell which version came, which the count can't.
    QTRY_COMPARE(m_f->opener.opened.size(), 1);
    QCOMPARE(m_f->opener.lastContent(), QByteArrayLiteral("%PDF-v1"));
    QTest::mouseClick(
        history->findChild<QPushButton*>(QStringLiteral("attachment_history_close")), Qt::LeftButton);
    // Waits until the dialog is out of the way before the row underneath is clicked.
    QTRY_VERIFY(!openDialog(section, "attachment_history_dialog"));

    // A click on the row opens the current version, under its own name.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(8, row->height() / 2));
    // Two in total: the older version from the dialog, then this one.
    QTRY_COMPARE(m_f->opener.opened.size(), 2);
    QCOMPARE(m_f->opener.lastContent(), QByteArrayLiteral("%PDF-v2"));
    QCOMPARE(QFileInfo(m_f->opener.opened.last().toLocalFile()).fileName(), QStringLiteral("plan-rev.pdf"));

    // Delete after confirmation; the row goes with the reload, without a message of its own.
    QTest::mouseClick(rowButton(row, "attachment_delete"), Qt::LeftButton);
    QTRY_VERIFY(openDialog(section, "attachment_delete_dialog"));
    QDialog* confirm = openDialog(section, "attachment_delete_dialog");
    QCOMPARE(confirm->windowTitle(), QStringLiteral("Confirmation"));
    QCOMPARE(confirm->findChild<QLabel*>(QStringLiteral("attachment_delete_dialog_text"))->text(),
        QStringLiteral("Supprimer \"plan-rev.pdf\" ?"));
    QTest::mouseClick(
        confirm->findChild<QPushButton*>(QStringLiteral("attachment_delete_dialog_confirm")), Qt::LeftButton);
    // One deletion on the latest id empties the list: version 1 doesn't come back as a row once
    // version 2 is gone.
    QTRY_COMPARE(statusOf(section), QStringLiteral("Aucune pièce jointe."));
    QCOMPARE(m_f->requestCount(QStringLiteral("/api/attachments/%1").arg(latestId), "DELETE"), 1);
    QVERIFY(!rowOf(section, latestId));
    // Still the text of the upload before it, which shows that the deletion put up no message.
    QCOMPARE(shownSnackbar(section), QStringLiteral("Nouvelle version ajoutée."));
}

// Goes through both ways out of the question, the cancel button and reject(), which is also what
// Escape calls on a QDialog.
void TestAttachmentsSection::dismissingTheDeletionDeletesNothing()
{
    const Attachment seeded = m_f->seed(QStringLiteral("bail.pdf"));
    AttachmentsSection* section = m_f->showCard();
    QTRY_VERIFY(rowOf(section, seeded.id));
    // The second round also shows that a dismissed question leaves the row and its delete button
    // usable.
    for (const char* way : { "cancel", "close" }) {
        QTest::mouseClick(rowButton(rowOf(section, seeded.id), "attachment_delete"), Qt::LeftButton);
        QTRY_VERIFY(openDialog(section, "attachment_delete_dialog"));
        QDialog* confirm = openDialog(section, "attachment_delete_dialog");
        // way is a char pointer, and == would compare addresses instead of letters.
        if (qstrcmp(way, "cancel") == 0)
            QTest::mouseClick(
                confirm->findChild<QPushButton*>(QStringLiteral("attachment_delete_dialog_cancel")),
                Qt::LeftButton);
        else
            confirm->reject();
        QTRY_VERIFY(!openDialog(section, "attachment_delete_dialog"));
    }
    // Checked after both rounds, so one zero covers the two ways out.
    QCOMPARE(m_f->requestCount(QStringLiteral("/api/attachments/%1").arg(seeded.id), "DELETE"), 0);
    QVERIFY(rowOf(section, seeded.id));
}

void TestAttachmentsSection::compactFormCountsWhatItsFilterKeeps()
{
    m_f->seed(QStringLiteral("bon.pdf"));
    m_f->seed(QStringLiteral("photo.png"));
    m_f->seed(QStringLiteral("facture.pdf"), QStringLiteral("SUPPLIER_INVOICE"));
    // A document without a category differs from the invoice category and is kept: of the three
    // seeds, "bon.pdf" and "photo.png" pass and "facture.pdf" doesn't.
    const auto notInvoices
        = [](const Attachment& a) { return a.category != QStringLiteral("SUPPLIER_INVOICE"); };

    // Created without a parent; the section takes it into its header, as the check on its
    // grandparent below shows.
    auto* scan = new QPushButton(QStringLiteral("Scanner"));
    AttachmentsSection* kept = m_f->show({ .entityType = kType,
        .entityId = kProject,
        .title = QStringLiteral("Documents"),
        .addLabel = QStringLiteral("Importer un fichier"),
        .headerAction = scan,
        .filter = notInvoices });
    QVERIFY(kept->isCompact());
    // Three documents are stored and two pass the filter, so the count is taken after filtering.
    QTRY_COMPARE(statusOf(kept), QStringLiteral("2 pièces jointes"));
    QCOMPARE(kept->shown().size(), 2);
    QVERIFY(scan->parentWidget()->parentWidget() == kept);

    // Sits in the same window as the first section. statusOf() searches below the section it is
    // given, so the labels of the two don't mix.
    AttachmentsSection* invoicesOnly = m_f->show({ .entityType = kType,
        .entityId = kProject,
        .title = QStringLiteral("Factures"),
        .addLabel = QStringLiteral("Ajouter"),
        .headerAction = new QPushButton(QStringLiteral("Scanner")),
        .filter = [](const Attachment& a) { return a.category == QStringLiteral("SUPPLIER_INVOICE"); } });
    // One document takes the singular form of the text.
    QTRY_COMPARE(statusOf(invoicesOnly), QStringLiteral("1 pièce jointe"));

    AttachmentsSection* none = m_f->show({ .entityType = kType,
        .entityId = kProject,
        .title = QStringLiteral("Photos"),
        .addLabel = QStringLiteral("Ajouter"),
        .headerAction = new QPushButton(QStringLiteral("Scanner")),
        .filter = [](const Attachment&) { return false; } });
    // When the filter drops everything the text is the one of an entity without documents, not a
    // count of zero.
    QTRY_COMPARE(statusOf(none), QStringLiteral("Aucune pièce jointe."));
}

// Keeps an upload in flight by holding its answer, so that the state in between can be examined
// without a race.
void TestAttachmentsSection::busyWhileAnUploadRuns()
{
    const Attachment seeded = m_f->seed(QStringLiteral("bail.pdf"));
    AttachmentsSection* section = m_f->showCard();
    QTRY_VERIFY(rowOf(section, seeded.id));
    // Set only after the seed: that is a POST to the same path, and with its answer held seed()
    // would not get its result.
    m_f->server.holdAnswers("POST", QStringLiteral("/api/attachments"));
    // Two picks are queued although one is expected. If the disabled button still opened the
    // picker, the second would be there to be taken and the count of questions would show it.
    m_f->picker.choices = { { { QStringLiteral("a.pdf"), "A" } }, { { QStringLiteral("b.pdf"), "B" } } };
    QTest::mouseClick(addButton(section), Qt::LeftButton);
    // Once the server holds the request the upload is surely under way, and the checks below need
    // no polling.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(section->isBusy());
    QVERIFY(!addButton(section)->isEnabled());
    QVERIFY(section->findChild<QWidget*>(QStringLiteral("attachments_busy"))->isVisible());
    QToolButton* version = rowButton(rowOf(section, seeded.id), "attachment_new_version");
    QVERIFY(!version->isEnabled());
    // Delete stays available.
    QVERIFY(rowButton(rowOf(section, seeded.id), "attachment_delete")->isEnabled());
    // A disabled button swallows the click, so the picker has still been asked just once, by the
    // add button.
    QTest::mouseClick(version, Qt::LeftButton);
    QCOMPARE(m_f->picker.askedForMany.size(), 1);

    // Returns how many requests were let go, here the one upload. The answer is made up by the
    // test, so what follows looks at the busy state and not at the list.
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(
                 201, QJsonObject { { "id", 99 }, { "entityId", kProject }, { "fileName", "a.pdf" } })),
        1);
    QTRY_VERIFY(!section->isBusy());
    QVERIFY(addButton(section)->isEnabled());
    QVERIFY(!section->findChild<QWidget*>(QStringLiteral("attachments_busy"))->isVisible());
}

// No choices are queued, so the picker comes back without a file, as after a cancelled dialog.
void TestAttachmentsSection::aCancelledDialogChangesNothing()
{
    AttachmentsSection* section = m_f->showCard();
    QTRY_COMPARE(statusOf(section), QStringLiteral("Aucune pièce jointe."));
    QTest::mouseClick(addButton(section), Qt::LeftButton);
    // Waits until the picker was really asked; the zero POSTs below would also hold before the
    // click had any effect.
    QTRY_COMPARE(m_f->picker.askedForMany.size(), 1);
    QVERIFY(!section->isBusy());
    QCOMPARE(m_f->requestCount(QStringLiteral("/api/attachments"), "POST"), 0);
    // The one GET is the first load: a cancelled pick doesn't read the list again.
    QCOMPARE(m_f->requestCount(QStringLiteral("/api/attachments"), "GET"), 1);
    QCOMPARE(shownSnackbar(section), QString());
}

void TestAttachmentsSection::aFailedLoadIsShownInPlaceOfTheList()
{
    // Must stand before showCard(), since the section loads its list on its own once created.
    m_f->server.answerWith("GET", QStringLiteral("/api/attachments"),
        standin::Answer::problem(500, QStringLiteral("Internal Server Error"), QStringLiteral("Panne")));
    AttachmentsSection* section = m_f->showCard();
    // The text after "Erreur : " is the problem's detail, not its title "Internal Server Error".
    QTRY_COMPARE(statusOf(section), QStringLiteral("Erreur : Panne"));
    QCOMPARE(section->shown().size(), 0);
}

void TestAttachmentsSection::aFailedUploadKeepsTheList()
{
    const Attachment seeded = m_f->seed(QStringLiteral("bail.pdf"));
    AttachmentsSection* section = m_f->showCard();
    QTRY_VERIFY(rowOf(section, seeded.id));
    // Set after the seed, which posts to the same path and would get the 413 itself.
    m_f->server.answerWith("POST", QStringLiteral("/api/attachments"),
        standin::Answer::problem(
            413, QStringLiteral("Payload Too Large"), QStringLiteral("Fichier trop gros")));
    m_f->picker.choices = { { { QStringLiteral("gros.zip"), "Z" } } };
    QTest::mouseClick(addButton(section), Qt::LeftButton);
    // The wording of the failure is left open; what counts is that some message comes and that it
    // isn't the one of success.
    QTRY_VERIFY(!shownSnackbar(section).isEmpty());
    QVERIFY(shownSnackbar(section) != QStringLiteral("Pièce jointe ajoutée."));
    QTRY_VERIFY(!section->isBusy());
    QVERIFY(rowOf(section, seeded.id));
    // A 413 is a clear refusal, so nothing has to be looked up afterwards: the only GET is still
    // the first load. Compare the lost answers below, where the section reads back.
    QCOMPARE(m_f->requestCount(QStringLiteral("/api/attachments"), "GET"), 1);
}

void TestAttachmentsSection::aLostUploadLeavesOneDocument_data()
{
    QTest::addColumn<bool>("newVersion"); // else a new document
    QTest::addColumn<QStringList>("faults"); // on the first upload
    QTest::addColumn<bool>("pickedAgain");

    // Added to a row, this makes the read-back fail too, so the section can't find out whether the
    // upload was stored.
    const QString list = QStringLiteral("GET /api/attachments status=502");
    const QString versions = QStringLiteral("GET /api/attachments/*/versions status=502");
    // With "reset" the server stores the document but the answer doesn't arrive. The list can be
    // read, so the upload settles without a second pick.
    QTest::newRow("a document, reset, found in the list")
        << false << QStringList { "POST /api/attachments reset" } << false;
    QTest::newRow("a document, reset and unread, then picked again")
        << false << QStringList { "POST /api/attachments reset", list } << true;
    // Here nothing was stored, unlike after a reset, yet the user gets the same message and the
    // second pick has to create the document.
    QTest::newRow("a document, a 503 before the upload, then picked again")
        << false << QStringList { "POST /api/attachments status=503" } << true;
    QTest::newRow("a version, reset, found in the history")
        << true << QStringList { "POST /api/attachments/*/versions reset" } << false;
    QTest::newRow("a version, reset and unread, then picked again")
        << true << QStringList { "POST /api/attachments/*/versions reset", versions } << true;
}

// An upload whose answer is lost is listed once; a new version becomes v2, never v2 and v3; and
// what the user reads is French words, never the transport's text or an address.
void TestAttachmentsSection::aLostUploadLeavesOneDocument()
{
    QFETCH(bool, newVersion);
    QFETCH(QStringList, faults);
    QFETCH(bool, pickedAgain);
    // Serves two roles: the document that gets the new version, or an unrelated one that must
    // survive the upload of "devis.pdf".
    const Attachment seeded = m_f->seed(QStringLiteral("plan.pdf"));
    AttachmentsSection* section = m_f->showCard();
    QTRY_VERIFY(rowOf(section, seeded.id));
    const PickedFile file { newVersion ? QStringLiteral("plan.pdf") : QStringLiteral("devis.pdf"),
        "%PDF-1.4 v" };
    // After the seed and the first load, so that the faults strike the upload and its read-back
    // and not the preparation.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    // Looks the button up on each call, because the row may have been rebuilt since the previous
    // one.
    const auto upload = [&] {
        m_f->picker.choices = { { file } };
        QWidget* button = newVersion
            ? static_cast<QWidget*>(rowButton(rowOf(section, seeded.id), "attachment_new_version"))
            : static_cast<QWidget*>(addButton(section));
        QTest::mouseClick(button, Qt::LeftButton);
    };
    upload();
    const QString done
        = newVersion ? QStringLiteral("Nouvelle version ajoutée.") : QStringLiteral("Pièce jointe ajoutée.");
    if (pickedAgain) {
        // This ending is the promise that a repeated pick is not stored twice; the counts further
        // down hold the section to it.
        QTRY_VERIFY(shownSnackbar(section).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
        for (const char* leak : { "TransportError", "http", "127.0.0.1", "/api/" })
            QVERIFY2(!shownSnackbar(section).contains(QLatin1StringView(leak)),
                qPrintable(shownSnackbar(section)));
        // While busy the buttons are disabled and the second click would be lost.
        QTRY_VERIFY(!section->isBusy());
        m_f->server.faults().clear();
        QTRY_VERIFY(rowOf(section, seeded.id));
        upload();
    }
    // In the rows without a second pick this is the message of success although the answer was
    // lost: the read-back found the upload.
    QTRY_COMPARE(shownSnackbar(section), done);
    AttachmentRemoteDatasource source(*m_f->client);
    const QList<Attachment> stored = awaitTask(source.findByEntity(kType, kProject));
    // The entity's list holds one entry per document, so a version leaves it at 1, while
    // "devis.pdf" beside the seed makes 2.
    QCOMPARE(stored.size(), newVersion ? 1 : 2);
    if (newVersion) {
        QCOMPARE(stored.first().version, 2);
        // Asked with the id of version 1, the history still gives both versions.
        QCOMPARE(awaitTask(source.fetchVersions(seeded.id)).size(), 2);
    }
    const QString path = newVersion ? QStringLiteral("/api/attachments/%1/versions").arg(seeded.id)
                                    : QStringLiteral("/api/attachments");
    const QList<standin::HttpRequest> posts = m_f->server.requestsTo(path, "POST");
    // The seed went to the same path as a new document, but not to the path for versions. A
    // document picked again therefore has 3 POSTs, minus 1, which gives 2.
    const qsizetype seedPosts = newVersion ? 0 : 1;
    QCOMPARE(posts.size() - seedPosts, pickedAgain ? 2 : 1);
    // The retry has to carry the key of the first attempt, or the server could not recognise it.
    // With a single attempt both sides are the same request.
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.at(seedPosts).header("Idempotency-Key"));
    // Two requests without the header would also compare equal, so the key must not be empty.
    QVERIFY(!posts.last().header("Idempotency-Key").isEmpty());
}

// Someone else's document of the same name and size, added while this upload's answer was lost,
// is not this upload: the read-back compares the content too.
void TestAttachmentsSection::aTwinOfItsNameIsNotTakenForTheUpload()
{
    AttachmentsSection* section = m_f->showCard();
    // The section must have seen the empty list first, so that the twin is added behind its back.
    QTRY_COMPARE(statusOf(section), QStringLiteral("Aucune pièce jointe."));
    // "mine" and "your" have four letters each, so both files are 13 bytes long and carry the same
    // name; only the content tells them apart.
    const PickedFile mine { QStringLiteral("devis.pdf"), "%PDF-1.4 mine" };
    AttachmentRemoteDatasource source(*m_f->client);
    awaitTask(source.upload(
        kType, kProject, { mine.name, "%PDF-1.4 your" }, std::nullopt, IdempotencyKey::fresh()));
    // Added after the twin's upload, which posts to the same path. It isn't cleared before the
    // second click, so the test counts on the first attempt using it up.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/attachments status=503")));
    m_f->picker.choices = { { mine } };
    QTest::mouseClick(addButton(section), Qt::LeftButton);
    // The read-back works here and finds the twin, yet the upload is still reported as
    // unconfirmed. A comparison by name and size would have announced success.
    QTRY_VERIFY(shownSnackbar(section).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
    QTRY_VERIFY(!section->isBusy());
    m_f->picker.choices = { { mine } };
    QTest::mouseClick(addButton(section), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(section), QStringLiteral("Pièce jointe ajoutée."));
    // The twin and the user's own file: the second pick created a document instead of settling for
    // the other one.
    QTRY_COMPARE(section->shown().size(), 2);
    QCOMPARE(awaitTask(source.findByEntity(kType, kProject)).size(), 2);
}

void TestAttachmentsSection::anotherFileAfterALostUploadSettlesTheFirst_data()
{
    QTest::addColumn<bool>("newVersion"); // else a new document
    QTest::addColumn<QStringList>("faults"); // on the first upload and its read-back
    QTest::addColumn<bool>("reopened"); // the panel closed and opened again before the second pick
    QTest::addColumn<bool>("sameFile"); // picked again; else another file
    QTest::addColumn<bool>("again"); // another file: the answer to "… aussi … ?"

    // The first fault loses the answer of an upload that was stored, the second spoils the
    // read-back, so the outcome stays unknown.
    const QStringList document { "POST /api/attachments reset", "GET /api/attachments status=500" };
    const QStringList version { "POST /api/attachments/*/versions reset",
        "GET /api/attachments/*/versions status=500" };
    // Here the outcome is just as unknown to the section, but the server has nothing; sending the
    // first file again is what creates it.
    const QStringList refused { "POST /api/attachments status=503" };
    QTest::newRow("a document lost and unread, another file: the first kept")
        << false << document << false << false << false;
    QTest::newRow("a document lost and unread, another file: both")
        << false << document << false << false << true;
    QTest::newRow("a 503 before the upload, another file: the first made now, kept")
        << false << refused << false << false << false;
    QTest::newRow("a version lost and unread, another file: the first kept")
        << true << version << false << false << false;
    QTest::newRow("a version lost and unread, another file: both")
        << true << version << false << false << true;
    // The same file needs no question, so again is false here and has no effect beyond the
    // expected counts.
    QTest::newRow("a document lost and unread, the panel opened again, the same file")
        << false << document << true << true << false;
    QTest::newRow("a document lost and unread, the panel opened again, another file: the first kept")
        << false << document << true << false << false;
}

// Another file picked while the first upload's outcome is unknown is not sent under its key, nor
// under a new one before the first is settled: the first goes again as it was (replayed, or made
// now), and the user is asked before the second goes. The key and the file outlive the panel.
void TestAttachmentsSection::anotherFileAfterALostUploadSettlesTheFirst()
{
    QFETCH(bool, newVersion);
    QFETCH(QStringList, faults);
    QFETCH(bool, reopened);
    QFETCH(bool, sameFile);
    QFETCH(bool, again);
    const Attachment seeded = m_f->seed(QStringLiteral("plan.pdf"));
    AttachmentsSection* section = m_f->showCard();
    QTRY_VERIFY(rowOf(section, seeded.id));
    // The two differ in name, content and length, so the requests and the stored documents can be
    // told apart.
    const PickedFile first { QStringLiteral("devis.pdf"), "%PDF-1.4 devis" };
    const PickedFile second { QStringLiteral("offre.pdf"), "%PDF-1.4 offre, revue" };
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    // Captures section by reference, so after the panel was opened again it works on the new
    // section without being changed.
    const auto upload = [&](const PickedFile& file) {
        m_f->picker.choices = { { file } };
        QWidget* button = newVersion
            ? static_cast<QWidget*>(rowButton(rowOf(section, seeded.id), "attachment_new_version"))
            : static_cast<QWidget*>(addButton(section));
        QTest::mouseClick(button, Qt::LeftButton);
    };
    upload(first);
    QTRY_VERIFY(shownSnackbar(section).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
    QTRY_VERIFY(!section->isBusy());
    // From here on the server answers normally, so repeating the first upload can settle it.
    m_f->server.faults().clear();
    // Deleting the section drops all it held itself. The container lives on, and what the new
    // section knows of the unsettled upload must come from outside the old one.
    if (reopened) {
        delete section;
        section = m_f->showCard();
        QTRY_VERIFY(rowOf(section, seeded.id));
    }
    upload(sameFile ? first : second);
    const QString done
        = newVersion ? QStringLiteral("Nouvelle version ajoutée.") : QStringLiteral("Pièce jointe ajoutée.");
    if (!sameFile) {
        // The question states that the first file is saved, so it can come only after that upload
        // has been settled, and it names both files. An empty result means that no question
        // appeared in time.
        QCOMPARE(answerSecondWrite(again),
            newVersion
                ? QStringLiteral(
                    "La nouvelle version « devis.pdf » est enregistrée. Envoyer aussi « offre.pdf » ?")
                : QStringLiteral("Le document « devis.pdf » est enregistré. Ajouter aussi « offre.pdf » ?"));
    }
    // A message of success is awaited where the last step is an upload the user wanted: the same
    // file again, or the second one after a yes.
    if (sameFile || again)
        QTRY_COMPARE(shownSnackbar(section), done);
    QTRY_VERIFY(!section->isBusy());

    // On the server: the first file once, the second only when the user asked for it.
    AttachmentRemoteDatasource source(*m_f->client);
    QList<Attachment> added;
    // A version doesn't show as an entry of its own in the entity's list, so the history is read
    // instead. Taking out the seed leaves what this test added.
    if (newVersion) {
        added = awaitTask(source.fetchVersions(seeded.id));
        added.removeIf([&](const Attachment& a) { return a.id == seeded.id; });
    } else {
        added = awaitTask(source.findByEntity(kType, kProject));
        added.removeIf([&](const Attachment& a) { return a.id == seeded.id; });
    }
    QStringList names;
    for (const Attachment& a : std::as_const(added))
        names.append(a.fileName);
    // Sorted so that the comparison doesn't depend on the order in which the server lists them.
    names.sort();
    const QStringList expected
        = again ? QStringList { "devis.pdf", "offre.pdf" } : QStringList { "devis.pdf" };
    QCOMPARE(names, expected);
    // Versions stay in one row. Documents add up: the seed and "devis.pdf" make 2, and "offre.pdf"
    // makes it 3.
    QTRY_COMPARE(section->shown().size(), newVersion ? 1 : 1 + int(names.size()));
    const QString path = newVersion ? QStringLiteral("/api/attachments/%1/versions").arg(seeded.id)
                                    : QStringLiteral("/api/attachments");
    QList<standin::HttpRequest> posts = m_f->server.requestsTo(path, "POST");
    if (!newVersion)
        posts.removeFirst(); // the seed's
    // First attempt and its repetition make 2, also when the same file was picked; a yes to the
    // question adds the third.
    QCOMPARE(posts.size(), again ? 3 : 2);
    // The first file twice under its key, byte for byte; the second only under a key of its own.
    QCOMPARE(posts.at(1).header("Idempotency-Key"), posts.at(0).header("Idempotency-Key"));
    // The body of a multipart form contains its boundary, so the repetition must reuse that as
    // well; building the form afresh with a random boundary would break this.
    QCOMPARE(posts.at(1).body, posts.at(0).body);
    if (again)
        QVERIFY(posts.at(2).header("Idempotency-Key") != posts.at(0).header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestAttachmentsSection::aLostDeletionEndsWithTheDocumentGone_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first deletion
    QTest::addColumn<bool>("done"); // the first DELETE went through
    QTest::addColumn<bool>("settled"); // its outcome is known without a second press

    // The star stands in for the id, which isn't known yet: the rows are made before the fixture
    // has seeded anything.
    const QString remove = QStringLiteral("DELETE /api/attachments/*");
    QTest::newRow("reset, gone from the list") << QStringList { remove + " reset" } << true << true;
    // The deletion was done but can't be confirmed, so the second DELETE meets a document that is
    // already gone, and the user must not see that as an error.
    QTest::newRow("reset and unread, then deleted again: its 404 is this deletion's")
        << QStringList { remove + " reset", "GET /api/attachments status=502" } << true << false;
    // In contrast to a reset, a drop leaves the document in place, hence false for done.
    QTest::newRow("dropped before the server ran it, then deleted again")
        << QStringList { remove + " drop" } << false << false;
    QTest::newRow("a 503 before the deletion, then deleted again")
        << QStringList { remove + " status=503" } << false << false;
}

// A deletion whose answer is lost ends with the document gone and the list without it: never
// "introuvable" for the retry of a deletion the server did, never the transport's text.
void TestAttachmentsSection::aLostDeletionEndsWithTheDocumentGone()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, done);
    QFETCH(bool, settled);
    // A second document that isn't touched; without it an empty or unloaded list could pass for a
    // successful deletion.
    const Attachment kept = m_f->seed(QStringLiteral("bail.pdf"));
    const Attachment seeded = m_f->seed(QStringLiteral("plan.pdf"));
    AttachmentsSection* section = m_f->showCard();
    QTRY_VERIFY(rowOf(section, seeded.id));
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    // Goes through the confirmation each time, with the row and the dialog looked up anew, so it
    // serves the retry as well.
    const auto remove = [&] {
        QTest::mouseClick(rowButton(rowOf(section, seeded.id), "attachment_delete"), Qt::LeftButton);
        QTRY_VERIFY(openDialog(section, "attachment_delete_dialog"));
        QTest::mouseClick(openDialog(section, "attachment_delete_dialog")
                              ->findChild<QPushButton*>(QStringLiteral("attachment_delete_dialog_confirm")),
            Qt::LeftButton);
    };
    remove();
    const QString path = QStringLiteral("/api/attachments/%1").arg(seeded.id);
    if (!settled) {
        QTRY_VERIFY(shownSnackbar(section).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
        QVERIFY(shownSnackbar(section).contains(QStringLiteral("La suppression n'est pas confirmée")));
        for (const char* leak : { "TransportError", "http", "127.0.0.1", "/api/" })
            QVERIFY2(!shownSnackbar(section).contains(QLatin1StringView(leak)),
                qPrintable(shownSnackbar(section)));
        // Unsettled, the row stays for the retry.
        QVERIFY(rowOf(section, seeded.id));
        // Before the read below, which would otherwise run into a GET fault that is still waiting.
        m_f->server.faults().clear();
        AttachmentRemoteDatasource source(*m_f->client);
        // The row is on screen in both cases, but the server already differs: 1 document left if
        // the first DELETE ran, 2 if it didn't.
        QCOMPARE(awaitTask(source.findByEntity(kType, kProject)).size(), done ? 1 : 2);
        remove();
    }
    // Both conditions belong in one wait: the row of the deleted document is also absent while a
    // list is empty, and the kept one proves that the list is there.
    QTRY_VERIFY(!rowOf(section, seeded.id) && rowOf(section, kept.id));
    QVERIFY2(!shownSnackbar(section).contains(QStringLiteral("introuvable"), Qt::CaseInsensitive),
        qPrintable(shownSnackbar(section)));
    // A settled deletion mustn't leave the doubtful message either, as the list has already shown
    // the result.
    if (settled)
        QVERIFY(!shownSnackbar(section).contains(QStringLiteral("n'est pas confirmée")));
    AttachmentRemoteDatasource source(*m_f->client);
    const QList<Attachment> stored = awaitTask(source.findByEntity(kType, kProject));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().id, kept.id);
    const QList<standin::HttpRequest> deletes = m_f->server.requestsTo(path, "DELETE");
    // Settling by reading the list costs no further DELETE; only the user's second press sends
    // another.
    QCOMPARE(deletes.size(), settled ? 1 : 2);
}

void TestAttachmentsSection::openingFailuresHaveTheirMessage_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Qt Test turns the char literals into QString, which is what the column holds and QFETCH
    // needs. The curly apostrophes are part of the expected text.
    QTest::newRow("401") << 401 << "Votre session a expiré. Reconnectez-vous pour consulter le document.";
    QTest::newRow("403") << 403 << "Vous n’avez pas l’autorisation de consulter ce document.";
    QTest::newRow("404") << 404 << "Cette pièce jointe est introuvable ou a été supprimée.";
    QTest::newRow("500") << 500 << "Le téléchargement du document a échoué. Veuillez réessayer.";
    // A success status without content is treated as a failed download, with the same words as a
    // 500.
    QTest::newRow("empty 200") << 200 << "Le téléchargement du document a échoué. Veuillez réessayer.";
}

void TestAttachmentsSection::openingFailuresHaveTheirMessage()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    // The route is given as a pattern, so the answer applies to whatever id the test asks for and
    // no document has to be stored.
    const QString route = QStringLiteral("/api/attachments/{id}/content");
    // A problem answer has a body, so the empty 200 needs a raw one.
    if (status == 200)
        m_f->server.answerWith("GET", route, standin::Answer::raw(200, QByteArray(), "application/pdf"));
    else
        m_f->server.answerWith(
            "GET", route, standin::Answer::problem(status, QStringLiteral("Refus"), QStringLiteral("Refus")));
    // No section takes part: openAttachment() is called directly, and the window only gives the
    // snackbar a place.
    m_f->window.show();
    Attachment attachment;
    attachment.id = 5;
    attachment.fileName = QStringLiteral("plan.pdf");
    // Waits until the whole attempt is over, so the message can be compared at once without
    // polling. The server's own word "Refus" must not be what the user reads.
    awaitTask(openAttachment(&m_f->window, *m_f->container, attachment));
    QCOMPARE(shownSnackbar(&m_f->window), message);
    // A failed download ends before the opener, so no empty or partial file is handed to another
    // program.
    QVERIFY(m_f->opener.opened.isEmpty());
}

// Renders the plain and the compact form one above the other into an image for the eye; beyond the
// loaded counts and the saved file it asserts nothing about the look.
void TestAttachmentsSection::screenshot()
{
    m_f->seed(QStringLiteral("Permis de construire.pdf"));
    m_f->seed(QStringLiteral("Façade sud.png"));
    AttachmentsSection* card = m_f->showCard();
    AttachmentsSection* compact = m_f->show({ .entityType = kType,
        .entityId = kProject,
        .title = QStringLiteral("Documents"),
        .addLabel = QStringLiteral("Importer un fichier"),
        .headerAction = new QPushButton(QStringLiteral("Scanner avec le téléphone")) });
    // Each section loads for itself, so both are awaited, or the picture could show one of them
    // still loading.
    QTRY_COMPARE(card->shown().size(), 2);
    QTRY_COMPARE(compact->shown().size(), 2);
    const QString path = QDir(testOutputDir()).filePath(QStringLiteral("attachments_section.png"));
    // save() gives false when the file can't be written, so a bad output folder fails the test.
    QVERIFY(m_f->window.grab().save(path));
}

// Makes a QApplication, as the widgets need, and runs the slots. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestAttachmentsSection)
#include "test_attachments_section.moc"
