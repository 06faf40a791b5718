// The unit import wizard: the local preview of a file, then the wizard against the stand-in (the
// dry run and its report, the commit, a held answer, failures in words) and the browser's button.
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_picker.h"
#include "core/ui/platform/file_saver.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/unit_import/real_estate_unit_import_wizard.h"
#include "features/real_estate/presentation/unit_import/unit_import_preview.h"
#include "features/real_estate/presentation/units/real_estate_units_browse_page.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/multipart.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/fake_platform.h"
#include "support/list_probe.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using Kind = standin::RealEstateBook::Kind;
using Step = RealEstateUnitImportWizard::WizStep;

namespace {

const QString kImport = QStringLiteral("/api/real-estate/units/import");
constexpr qint64 kJasmins = standin::RealEstateBook::kJasmins;
constexpr qint64 kCarthage = standin::RealEstateBook::kCarthage;

// A valid file with two rows. The first three bytes of the template are its UTF-8 byte-order mark,
// and the lines end in CRLF where the template uses a bare LF. The parking row ends in ";;", which
// leaves its last two fields empty while keeping nine columns.
QByteArray twoUnits()
{
    return unitImportTemplate().left(3) + unitImportHeader().toUtf8()
        + "\r\nA;2;IMP-201;Appartement;70;76;410000;Est;3\r\nA;2;IMP-202;Parking;12;12;15000;;\r\n";
}

// Gives an empty string both when no label has that name and when the label is hidden, so a
// comparison with a text proves that it is shown. Visibility is taken relative to the root, so a
// label on a step that is not the current one counts as hidden.
QString shownText(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QLatin1StringView(name));
    return label && label->isVisibleTo(root) ? label->text() : QString();
}

} // namespace

class TestRealEstateUnitImport : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole class. The expected texts are French, so a test that changes the
    // locale has to set this one again before it ends.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init();
    void cleanup();

    // The file as the wizard sees it before the server.
    void preview_data();
    void preview();
    void theTemplateIsExact();
    void theTemplateStepNeverScrollsSideways();
    void fileLine();

    // The wizard against the stand-in.
    void theSavedTemplateGivenTwoUnitsImportsThem();
    void oneDryRunPerValidation();
    void aNewFileClearsTheReport();
    void aFileBeyondTheBoundIsNotRead_data();
    void aFileBeyondTheBoundIsNotRead();
    void aRefusedDryRunKeepsNextDisabled();
    void whileTheCommitRunsNothingReacts();
    void aRefusedCommitCreatesNothingAndReloadsNothing();
    void failuresReachTheErrorBoxInWords_data();
    void failuresReachTheErrorBoxInWords();
    void aLostCommitIsReadBack();
    void aFileChosenAfterALostCommitWaitsForIt();
    void aCancelledTemplateSaveWritesNothing();
    void theBrowserOpensItAndACancelClosesIt();

    void screenshots();

private:
    // Shows a new wizard owned by the fixture and returns a plain pointer to it, valid until the
    // next call, a reset of m_wizard or cleanup(). The callback counts in m_imported, which is how
    // tests tell that the wizard reported an import to its opener.
    RealEstateUnitImportWizard* openWizard(std::optional<qint64> project = kJasmins)
    {
        const QList<RealEstateProject> projects
            = awaitTask(m_f->container->read(realEstateRepositoryProvider)->getProjects());
        m_wizard = std::make_unique<RealEstateUnitImportWizard>(
            *m_f->container, projects, project, [this] { ++m_imported; });
        m_wizard->show();
        return m_wizard.get();
    }
    // From the first step to the report of a dry run of the file.
    void validate(RealEstateUnitImportWizard* wizard, const QByteArray& bytes)
    {
        wizard->rightButton()->click();
        QCOMPARE(wizard->step(), Step::selectFile);
        // The fake picker answers with what is set here, so it has to be set before pickFile() is
        // called.
        m_picker.next = PickedFile { QStringLiteral("unites.csv"), bytes };
        awaitTask(wizard->pickFile());
        wizard->rightButton()->click();
        QCOMPARE(wizard->step(), Step::preview);
        // Leaving the preview is what sends the dry run; there is no separate button for it.
        wizard->rightButton()->click();
        QCOMPARE(wizard->step(), Step::validate);
        // Either outcome ends the wait, a report or an error, so the failure tests can use this
        // helper too. Not being busy would not be enough alone, since it says nothing of whether
        // an answer came.
        QTRY_VERIFY(!wizard->isBusy() && (wizard->validationResult() || wizard->errorMessage()));
    }
    // Dry runs and commits go to the same path, so both are counted here, in the order they
    // arrived. After one validation and one commit the size is 2, the first being the dry run.
    QList<standin::HttpRequest> imports() const { return m_f->server.requestsTo(kImport, "POST"); }
    int unitsNamed(const QString& number) const
    {
        const auto units = m_f->server.book<standin::RealEstateBook>().all(
            standin::demo::companyCode.toString(), Kind::unit);
        return int(std::ranges::count_if(units, [&](const QJsonObject& u) {
            return u.value(QStringLiteral("unitNumber")).toString() == number;
        }));
    }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<RealEstateUnitImportWizard> m_wizard;
    std::unique_ptr<NavigatorWindow> m_window;
    FakeFileSaver m_saver;
    FakeFilePicker m_picker;
    std::unique_ptr<QTemporaryDir> m_folder;
    // How many times the wizard's callback ran: 1 after an accepted import, 0 after a refusal or
    // an unconfirmed commit.
    int m_imported = 0;
    // How many requests a test expects to stay without an answer. A test that arms a "reset" fault
    // sets it to 1, or cleanup() would wait for an answer that never comes and fail.
    qsizetype m_lostAnswers = 0;
};

void TestRealEstateUnitImport::init()
{
    m_f = std::make_unique<AppFixture>();
    m_f->storeDemoAdminToken();
    // The fakes are cleared by assignment, so their addresses stay the same while no answer or
    // count from the test before is left in them.
    m_saver = {};
    m_picker = {};
    m_imported = 0;
    m_lostAnswers = 0;
    m_folder = std::make_unique<QTemporaryDir>();
    // The container is handed plain pointers to members of this class, cast to the interfaces the
    // providers serve. The fakes must therefore outlive the container, which cleanup() ensures by
    // dropping the fixture while they still exist.
    m_f->container->overrideWithValue(fileSaverProvider, static_cast<FileSaver*>(&m_saver));
    m_f->container->overrideWithValue(filePickerProvider, static_cast<FilePicker*>(&m_picker));
}

void TestRealEstateUnitImport::cleanup()
{
    // Every answer written, but those a fault cut on purpose.
    const bool settled = QTest::qWaitFor([&] {
        // A recorded request with status 0 has had no answer written. The wait ends when exactly
        // the expected number is left: 0 in most tests, 1 where the connection was reset.
        return (std::ranges::count_if(m_f->server.requests(), [](const auto& r) { return r.status == 0; }))
            == (m_lostAnswers);
    });
    // The widgets go first, since they were built on the fixture's container. Deletions they
    // posted are then delivered by hand, as no event loop is running here to do it, and only after
    // that does the fixture go.
    m_wizard.reset();
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_f.reset();
    // Checked last because a failed QVERIFY returns at once: placed earlier, it would skip the
    // teardown and leave this test's widgets and server to the next one.
    QVERIFY(settled);
}

// --- The preview ---------------------------------------------------------------------------------

void TestRealEstateUnitImport::preview_data()
{
    // The columns are the input, the number of data lines, the number of header fields, whether
    // the header is the expected one, and the first data line as shown.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("firstLine");

    const QByteArray header = unitImportHeader().toUtf8();
    // The template begins with a byte-order mark, yet its header matches: the mark is dropped
    // before the comparison.
    QTest::newRow("the template picked again")
        << unitImportTemplate() << 1 << 9 << true << "A;1;A-101;Appartement;75;80;450000;Sud;3";
    // The first data line is expected without a trailing carriage return, so CRLF must be taken as
    // one line end.
    QTest::newRow("Windows line ends")
        << QByteArray(header + "\r\nA;1;X;Parking;;;;;\r\n") << 1 << 9 << true << "A;1;X;Parking;;;;;";
    // The header is the first line that is not blank, not simply the first line. A line holding
    // only spaces, a tab or a byte-order mark counts as blank, which leaves one data line here.
    QTest::newRow("blank lines are neither counted nor shown")
        << QByteArray("\n  \n" + header + "\n\t\n\xEF\xBB\xBF\nA;1;X;Parking;;;;;\n   \n") << 1 << 9 << true
        << "A;1;X;Parking;;;;;";
    QTest::newRow("a lone byte-order mark") << QByteArray("\xEF\xBB\xBF") << 0 << 0 << false << "";
    QTest::newRow("an empty file") << QByteArray() << 0 << 0 << false << "";
    // The header still splits into nine fields, but the comparison is sensitive to case, so it
    // does not match.
    QTest::newRow("another letter case")
        << QByteArray(header.toLower() + "\nA;1;X;Parking;;;;;\n") << 1 << 9 << false << "A;1;X;Parking;;;;;";
    QByteArray commas = header;
    commas.replace(';', ',');
    // Only the semicolon separates fields, so a header written with commas is a single field and
    // the file shows 1 column instead of 9.
    QTest::newRow("a comma as separator")
        << QByteArray(commas + "\nA,1,X,Parking,,,,,\n") << 1 << 1 << false << "A,1,X,Parking,,,,,";
    QByteArray twelve = header + "\n";
    for (int i = 1; i <= 12; ++i)
        twelve += "A;1;L-" + QByteArray::number(i) + ";Parking;;;;;\n";
    // The count covers all 12 lines, while the lines kept for display stop at kPreviewLines;
    // preview() checks the two separately.
    QTest::newRow("twelve lines are all counted") << twelve << 12 << 9 << true << "A;1;L-1;Parking;;;;;";
    QTest::newRow("invalid UTF-8 is replaced, never stops the preview")
        << QByteArray(header + "\nA;1;\xC3\x28-1;Parking;;;;;\n") << 1 << 9 << true
        << QStringLiteral("A;1;\uFFFD(-1;Parking;;;;;");
    // One mark is removed and the second stays glued to the first field. There are still nine
    // fields, but the first one differs, so the header does not match.
    QTest::newRow("a mark inside the header is the first one only")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" + header + "\n") << 0 << 9 << false << "";
    // What a preview keeps is bounded: a line of 1 MB shows as its first 200 characters.
    const QByteArray megabyte(1024 * 1024, 'x');
    // The cut line is 200 characters and an ellipsis, 201 in all, and the header before it is
    // still recognised.
    QTest::newRow("a 1 MB line previewed cut") << QByteArray(header + "\n" + megabyte + "\n") << 1 << 9
                                               << true << QString(QString(200, u'x') + QChar(0x2026));
    // With no semicolon the whole megabyte is one header field. Its length is checked by the loop
    // at the end of preview(), and the line after it is still counted as data.
    QTest::newRow("a 1 MB first line: its field cut")
        << QByteArray(megabyte + "\nA;1;X;Parking;;;;;\n") << 1 << 1 << false << "A;1;X;Parking;;;;;";
}

void TestRealEstateUnitImport::preview()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    QFETCH(int, columns);
    QFETCH(bool, matches);
    QFETCH(QString, firstLine);
    const UnitImportPreview preview = parseUnitImportPreview(bytes);
    QCOMPARE(preview.dataLineCount, lines);
    // The lines kept are the smaller of the count and the bound: with 12 data lines the count says
    // 12 but no more than kPreviewLines are stored.
    QCOMPARE(preview.dataLines.size(), std::min<qsizetype>(lines, kPreviewLines));
    QCOMPARE(preview.headerFields.size(), columns);
    QCOMPARE(preview.headerMatches, matches);
    // value(0) gives an empty string when there is no data line, so the rows without data can
    // expect "" and need no case of their own.
    QCOMPARE(preview.dataLines.value(0), firstLine);
    // The one extra character allowed is the ellipsis that marks a cut field.
    for (const QString& field : preview.headerFields)
        QVERIFY(field.size() <= kPreviewLineChars + 1);
}

void TestRealEstateUnitImport::theTemplateIsExact()
{
    // The mark is a literal of its own for a reason: the "B" of "Bloc" is a hexadecimal digit, and
    // written right after \xBF it would be read as part of that escape.
    QCOMPARE(unitImportTemplate(),
        QByteArray(
            "\xEF\xBB\xBF"
            "Bloc;Etage;NumeroUnite;Type;SurfaceHabitable;SurfaceTotale;PrixVente;Orientation;NombrePieces\n"
            "A;1;A-101;Appartement;75;80;450000;Sud;3\n"));
}

// The header the file must start with, shown whole within the wizard's width: wrapped, never
// scrolled sideways, and selected as it is (no mark added where it wraps).
void TestRealEstateUnitImport::theTemplateStepNeverScrollsSideways()
{
    RealEstateUnitImportWizard* wizard = openWizard();
    // Sizes and positions mean nothing before the window is on screen, so the geometry is only
    // examined after this.
    QVERIFY(QTest::qWaitForWindowExposed(wizard));
    // The box is found by its text, which also proves that the header is shown unaltered.
    QTextEdit* header = nullptr;
    for (QTextEdit* box : wizard->findChildren<QTextEdit*>())
        if (box->isVisible() && box->toPlainText() == unitImportHeader())
            header = box;
    QVERIFY(header);
    for (QScrollArea* area : wizard->findChildren<QScrollArea*>())
        if (area->isVisible())
            QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
    QWidget* step = header->parentWidget();
    // Waited for rather than checked once, as the layout may still be settling after the window
    // appears.
    QTRY_VERIFY(step->rect().contains(header->geometry()));
    // Its lines whole: the box as tall as its wrapped text.
    QTRY_VERIFY(header->viewport()->height() + 2 >= int(header->document()->size().height()));
    // Taller than a single line, which shows that the text did wrap at this width and that the
    // checks above were put to use.
    QVERIFY(header->height() > header->fontMetrics().lineSpacing());
    header->selectAll();
    // Qt puts a separator character in selectedText() where the document has a line break, so
    // equality proves the wrapping is visual only and a copied header stays one line.
    QCOMPARE(header->textCursor().selectedText(), unitImportHeader());
}

void TestRealEstateUnitImport::fileLine()
{
    // 12 600 bytes divided by 1024 is 12.30, shown as 12.3. The extension is what follows the last
    // dot, so "lots.v2.csv" gives "csv", and its letter case is kept as in the second call.
    QCOMPARE(unitImportFileLine(QStringLiteral("lots.v2.csv"), 12'600), QStringLiteral("12.3 Ko · csv"));
    QCOMPARE(unitImportFileLine(QStringLiteral("lots.CSV"), 0), QStringLiteral("0.0 Ko · CSV"));
}

// --- The wizard ----------------------------------------------------------------------------------

void TestRealEstateUnitImport::theSavedTemplateGivenTwoUnitsImportsThem()
{
    RealEstateUnitImportWizard* wizard = openWizard();
    QCOMPARE(wizard->title(), QStringLiteral("Importer des unités — Étape 1/6 : Modèle"));
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("modele.csv"));
    // The path the fake save dialog will answer with; left unset, it stands for a cancelled
    // dialog.
    m_saver.next = path;
    awaitTask(wizard->downloadTemplate());
    QCOMPARE(m_saver.suggestedName, QStringLiteral("modele-import-unites.csv"));
    QCOMPARE(shownSnackbar(wizard), QStringLiteral("Modèle enregistré : ") + path);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QByteArray bytes = saved.readAll();
    QCOMPARE(bytes, unitImportTemplate());
    // The user replaces the example by two units of their own.
    bytes.replace("A;1;A-101;Appartement;75;80;450000;Sud;3\n",
        "A;2;IMP-201;Appartement;70;76;410000;Est;3\nA;2;IMP-202;Parking;12;12;15000;;\n");

    wizard->rightButton()->click();
    // A disabled button is what keeps the user on this step until a file is chosen.
    QVERIFY(!wizard->rightButton()->isEnabled()); // no file yet
    m_picker.next = PickedFile { QStringLiteral("modele.csv"), bytes };
    awaitTask(wizard->pickFile());
    QVERIFY(wizard->rightButton()->isEnabled());
    wizard->rightButton()->click();
    QCOMPARE(wizard->title(), QStringLiteral("Importer des unités — Étape 3/6 : Aperçu"));
    QCOMPARE(shownText(wizard, "wizard_preview_counts"),
        QStringLiteral("2 ligne(s) de données détectée(s), 9 colonne(s)."));
    // The warning label must not exist at all when the header matches, so the lookup is expected
    // to give null.
    QVERIFY(!wizard->findChild<QLabel*>(QStringLiteral("wizard_header_warning")));
    QCOMPARE(wizard->rightButton()->text(), QStringLiteral("Valider le fichier"));
    wizard->rightButton()->click();
    QTRY_VERIFY(wizard->validationResult().has_value());
    QVERIFY(wizard->validationResult()->allowed);
    QCOMPARE(shownText(wizard, "wizard_status_text"),
        QStringLiteral("2 ligne(s) valide(s) — prêtes à être importées."));

    // The dry run: the multipart parts and the flag, nothing created.
    QCOMPARE(imports().size(), 1);
    // Copied out, as the commit further down adds a second request to the same list.
    const standin::HttpRequest dry = imports().first();
    QCOMPARE(dry.rawQuery, QStringLiteral("dryRun=true"));
    const QList<standin::FormPart> parts = standin::formParts(dry);
    QCOMPARE(standin::formPart(parts, QStringLiteral("projectId"))->data, QByteArray::number(kJasmins));
    const std::optional<standin::FormPart> file = standin::formPart(parts, QStringLiteral("file"));
    QCOMPARE(file->fileName, std::optional<QString>(QStringLiteral("modele.csv")));
    // The file is sent byte for byte, its byte-order mark included; the preview's parsing does not
    // alter what is uploaded.
    QCOMPARE(file->data, bytes);
    // The dry run was accepted, yet the book must still hold neither unit: only the commit may
    // create them.
    QCOMPARE(unitsNamed(QStringLiteral("IMP-201")), 0);

    wizard->rightButton()->click();
    QCOMPARE(wizard->step(), Step::confirm);
    QCOMPARE(shownText(wizard, "wizard_confirm_summary"),
        QStringLiteral("2 unité(s) seront créées dans le projet \"Résidence Les Jasmins\"."));
    QCOMPARE(wizard->rightButton()->text(), QStringLiteral("Confirmer l'import"));
    wizard->rightButton()->click();
    QTRY_COMPARE(wizard->step(), Step::result);
    QCOMPARE(m_imported, 1);
    // One dry run and one commit. They differ by the flag in the query, checked on the next line.
    QCOMPARE(imports().size(), 2);
    QCOMPARE(imports().last().rawQuery, QStringLiteral("dryRun=false"));
    QCOMPARE(unitsNamed(QStringLiteral("IMP-201")), 1);
    QCOMPARE(unitsNamed(QStringLiteral("IMP-202")), 1);
    QCOMPARE(shownText(wizard, "wizard_status_text"),
        QStringLiteral("2 unité(s) importée(s) avec succès dans \"Résidence Les Jasmins\"."));

    // Another file: back to the start, the project kept, nothing else.
    wizard->leftButton()->click();
    QCOMPARE(wizard->step(), Step::templateStep);
    QVERIFY(!wizard->file() && !wizard->validationResult() && !wizard->importResult());
    QCOMPARE(wizard->selectedProject()->id, std::optional<qint64>(kJasmins));
}

void TestRealEstateUnitImport::oneDryRunPerValidation()
{
    RealEstateUnitImportWizard* wizard = openWizard();
    validate(wizard, twoUnits());
    QCOMPARE(imports().size(), 1);
    // To the confirmation and back: the report stays, no new dry run.
    wizard->rightButton()->click();
    QCOMPARE(wizard->step(), Step::confirm);
    wizard->leftButton()->click();
    QCOMPARE(wizard->step(), Step::validate);
    // An unwanted request might still be on its way, so traffic is left to end before the count is
    // trusted.
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(imports().size(), 1);
    QVERIFY(wizard->validationResult());
    // Back to correct, the same file, forward through "Valider le fichier": a new one.
    QCOMPARE(wizard->leftButton()->text(), QStringLiteral("Précédent (corriger)"));
    wizard->leftButton()->click();
    QCOMPARE(wizard->step(), Step::selectFile);
    // Two clicks: the first goes from the file to the preview, the second leaves the preview and
    // sends the dry run again, even though the file has not changed.
    wizard->rightButton()->click();
    wizard->rightButton()->click();
    QTRY_COMPARE(imports().size(), 2);
    QTRY_VERIFY(!wizard->isBusy());
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(imports().size(), 2);
}

void TestRealEstateUnitImport::aFileBeyondTheBoundIsNotRead_data()
{
    // The marker is replaced in the test itself, since the file's folder only exists while the
    // test runs.
    QTest::addColumn<QString>("path"); // "{big}": a regular file past the bound
    QTest::addColumn<QString>("said");
    QTest::newRow("over 16 Mo") << "{big}"
                                << "Fichier trop volumineux : 16 Mo au plus.";
#ifdef Q_OS_UNIX
    // A device reports no size and gives bytes without end.
    QTest::newRow("a device") << "/dev/zero"
                              << "« zero » n'est pas un fichier ordinaire : il n'a pas été lu.";
#endif
}

// Chosen in the dialog, a file the wizard may not take is refused before it is read whole.
void TestRealEstateUnitImport::aFileBeyondTheBoundIsNotRead()
{
    QFETCH(QString, path);
    QFETCH(QString, said);
    QTemporaryDir folder;
    if (path == u"{big}") {
        path = folder.filePath(QStringLiteral("unites.csv"));
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // One byte past the bound, the smallest size that must be refused. Resizing sets the
        // length without writing 16 MB of content, and the file closes with this block, before it
        // is picked.
        QVERIFY(big.resize(kMaxUnitImportBytes + 1));
    }
    RealEstateUnitImportWizard* wizard = openWizard();
    wizard->rightButton()->click(); // the file's step, which says the bound
    auto* bound = wizard->findChild<QLabel*>(QStringLiteral("wizard_file_bound"));
    QVERIFY(bound);
    QCOMPARE(bound->text(), QStringLiteral("16 Mo au plus."));
    // A path is given here instead of ready-made bytes, so the refusal comes from looking at the
    // file.
    m_picker.nextPath = path;
    awaitTask(wizard->pickFile());
    // The wizard must hand its own bound to the picker, as the picker is what stops the reading; a
    // check on the bytes afterwards would come too late.
    QCOMPARE(m_picker.askedLimit, std::optional<qint64>(kMaxUnitImportBytes));
    QVERIFY(!wizard->file());
    QTRY_COMPARE(shownSnackbar(wizard), said);
    QCOMPARE(wizard->findChild<QLabel*>(QStringLiteral("wizard_file_bound"))->text(),
        QStringLiteral("16 Mo au plus."));
}

void TestRealEstateUnitImport::aNewFileClearsTheReport()
{
    RealEstateUnitImportWizard* wizard = openWizard();
    validate(wizard, twoUnits());
    QVERIFY(wizard->validationResult());
    // From the report the left button leads back to the file's step, where another file can be
    // chosen.
    wizard->leftButton()->click();
    m_picker.next = PickedFile { QStringLiteral("autre.csv"), unitImportTemplate() };
    awaitTask(wizard->pickFile());
    QVERIFY(!wizard->validationResult());
    QCOMPARE(wizard->file()->name, QStringLiteral("autre.csv"));
    wizard->rightButton()->click();
    QCOMPARE(wizard->preview().dataLines,
        QStringList { QStringLiteral("A;1;A-101;Appartement;75;80;450000;Sud;3") });
    // A cancelled dialog keeps the file.
    wizard->leftButton()->click();
    // With no answer set, the fake behaves as a dialog the user cancelled.
    m_picker.next.reset();
    awaitTask(wizard->pickFile());
    QCOMPARE(wizard->file()->name, QStringLiteral("autre.csv"));
}

void TestRealEstateUnitImport::aRefusedDryRunKeepsNextDisabled()
{
    RealEstateUnitImportWizard* wizard = openWizard();
    // A reference twice in the file, and one the project holds already.
    const QByteArray bytes = unitImportHeader().toUtf8()
        + "\nA;1;DUP-1;Appartement;70;76;410000;Est;3\nA;1;DUP-1;Parking;;;;;\nA;1;A-12;Parking;;;;;\n";
    // Three data rows, two of them refused: the second DUP-1 repeats the first, and A-12 is
    // already in the project. The first DUP-1 is not counted as invalid, hence "2 sur 3".
    validate(wizard, bytes);
    QVERIFY(!wizard->validationResult()->allowed);
    QVERIFY(!wizard->rightButton()->isEnabled());
    // click() does nothing on a disabled button, so the step must stay the same.
    wizard->rightButton()->click();
    QCOMPARE(wizard->step(), Step::validate);
    QCOMPARE(shownText(wizard, "wizard_status_text"),
        QStringLiteral("2 ligne(s) invalide(s) sur 3 — aucune unité ne sera créée."));
    QCOMPARE(shownText(wizard, "wizard_duplicates"), QStringLiteral("Dont 2 doublon(s) de référence."));
    QList<QWidget*> rows = wizard->findChildren<QWidget*>(QStringLiteral("wizard_error_row"));
    QCOMPARE(rows.size(), 2);
    QVERIFY(std::ranges::all_of(rows, [](QWidget* row) { return row->property("duplicate").toBool(); }));
    QCOMPARE(rows.first()->findChild<QLabel*>(QStringLiteral("wizard_error_title"))->text(),
        QStringLiteral("Ligne 3 — DUP-1"));
    QCOMPARE(unitsNamed(QStringLiteral("DUP-1")), 0);
}

void TestRealEstateUnitImport::whileTheCommitRunsNothingReacts()
{
    RealEstateUnitImportWizard* wizard = openWizard();
    validate(wizard, twoUnits());
    wizard->rightButton()->click();
    // Armed after the dry run so that it meets the commit. It keeps the answer back long enough
    // for the checks below to run while the wizard is busy.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST ") + kImport + QStringLiteral(" hold=2")));
    wizard->rightButton()->click();
    QVERIFY(wizard->isBusy());
    QVERIFY(!wizard->closeButton()->isEnabled());
    QVERIFY(!wizard->leftButton()->isEnabled());
    QVERIFY(!wizard->rightButton()->isEnabled());
    // Each way out or forward is tried while the commit runs. A second commit would show in the
    // request count below, and a closed wizard in isVisible().
    wizard->closeButton()->click();
    wizard->leftButton()->click();
    wizard->rightButton()->click();
    wizard->reject(); // Escape
    QVERIFY(wizard->isVisible());
    QCOMPARE(wizard->step(), Step::confirm);
    QTRY_COMPARE_WITH_TIMEOUT(wizard->step(), Step::result, 5000);
    QCOMPARE(imports().size(), 2);
    QCOMPARE(m_imported, 1);
    QVERIFY(wizard->closeButton()->isEnabled());
}

void TestRealEstateUnitImport::aRefusedCommitCreatesNothingAndReloadsNothing()
{
    RealEstateUnitImportWizard* wizard = openWizard();
    validate(wizard, twoUnits());
    // Another user imports one of the references between the dry run and the commit.
    m_f->server.book<standin::RealEstateBook>().create(standin::demo::companyCode.toString(), Kind::unit,
        QJsonObject { { "projectId", kJasmins }, { "unitNumber", "IMP-202" }, { "unitType", "PARKING" },
            { "status", "AVAILABLE" } });
    wizard->rightButton()->click();
    wizard->rightButton()->click();
    QTRY_COMPARE(wizard->step(), Step::result);
    // A refusal is an answer, not a failure: the wizard reaches its result step, with a result
    // that is not allowed and no error box.
    QVERIFY(!wizard->importResult()->allowed);
    QCOMPARE(m_imported, 0);
    // IMP-201 was free, but one refused row stops the whole file, so it must not exist either.
    QCOMPARE(unitsNamed(QStringLiteral("IMP-201")), 0);
    QCOMPARE(shownText(wizard, "wizard_status_text"),
        QStringLiteral("L'import a été refusé — aucune unité créée."));
}

void TestRealEstateUnitImport::failuresReachTheErrorBoxInWords_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("commit");
    QTest::addColumn<bool>("retryImports"); // the retried commit is accepted
    QTest::newRow("the dry run meets a 500") << "status=500" << false << false;
    QTest::newRow("the dry run loses its connection") << "reset" << false << false;
    QTest::newRow("the dry run's answer is cut") << "malformed" << false << false;
    QTest::newRow("the commit meets a 503") << "status=503" << true << true;
    // The units were made, and reading them back failed too: the retry goes under the commit's
    // key and is given the first attempt's answer; nothing is made twice.
    QTest::newRow("the commit's answer is lost") << "reset" << true << true;
}

void TestRealEstateUnitImport::failuresReachTheErrorBoxInWords()
{
    QFETCH(QString, fault);
    QFETCH(bool, commit);
    QFETCH(bool, retryImports);
    RealEstateUnitImportWizard* wizard = openWizard();
    // A reset connection leaves that request without an answer for good, which cleanup() has to
    // know.
    if (fault == u"reset")
        m_lostAnswers = 1;
    // Kept as a function because the moment matters: before validation the fault meets the dry
    // run, after it the commit. It is used up by one request, so the retry goes through.
    const auto arm = [&] {
        m_f->server.faults().add(
            *standin::Fault::parse(QStringLiteral("POST ") + kImport + QLatin1Char(' ') + fault));
    };
    if (commit) {
        validate(wizard, twoUnits());
        wizard->rightButton()->click();
        arm();
        // A commit that loses its answer makes the wizard read the units back, and finding them
        // would end in success. Failing that read as well is what brings up the error box.
        if (fault == u"reset")
            m_f->server.faults().add(standin::Fault { .method = "GET",
                .path = QStringLiteral("/api/real-estate/units"),
                .kind = standin::FaultKind::status });
        wizard->rightButton()->click();
        QTRY_VERIFY(wizard->errorMessage().has_value());
        QCOMPARE(wizard->step(), Step::confirm);
        QCOMPARE(m_imported, 0);
    } else {
        arm();
        validate(wizard, twoUnits());
    }
    // 1 for a failed dry run, 2 for a failed commit; the checks on the retry are relative to it.
    const qsizetype sent = imports().size();
    const QString message = shownText(wizard, "wizard_error");
    qInfo() << "said:" << message;
    QVERIFY(!message.isEmpty());
    QCOMPARE(message, *wizard->errorMessage());
    // The message is for the user, so no address, protocol or error class name may show through.
    for (const char* technical : { "127.0.0.1", "http", "Exception", "Error" })
        QVERIFY2(!message.contains(QLatin1String(technical)), qPrintable(message));
    // Not repeated by itself; "Réessayer" does.
    QVERIFY(requestsSettled(*m_f));
    // Everything has settled and the count has not moved, so the wizard did not resend on its own.
    QCOMPARE(imports().size(), sent);
    wizard->findChild<QPushButton*>(QStringLiteral("wizard_retry"))->click();
    QTRY_COMPARE(imports().size(), sent + 1);
    QTRY_VERIFY(!wizard->isBusy());
    QVERIFY(!wizard->errorMessage());
    QCOMPARE(wizard->step(), commit ? Step::result : Step::validate);
    QCOMPARE(m_imported, retryImports ? 1 : 0);
    // Exactly 1 in the lost-answer row too, where the first attempt had already created the units:
    // a retry that made them again would give 2.
    QCOMPARE(unitsNamed(QStringLiteral("IMP-201")), commit ? 1 : 0);
    QCOMPARE(unitsNamed(QStringLiteral("IMP-202")), commit ? 1 : 0);
    if (commit)
        QCOMPARE(shownText(wizard, "wizard_status_text").left(2), QStringLiteral("2 "));
}

// The commit's answer is lost but the units are there: the wizard reads them back, says they are
// imported and the list is read again, without a second commit.
void TestRealEstateUnitImport::aLostCommitIsReadBack()
{
    RealEstateUnitImportWizard* wizard = openWizard();
    // The commit's request stays unanswered even though the import succeeds in the end, so
    // cleanup() must still expect it.
    m_lostAnswers = 1;
    validate(wizard, twoUnits());
    wizard->rightButton()->click();
    // Only the POST is made to fail. The read of the units that follows is left working, unlike in
    // the test after this one.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST ") + kImport + QStringLiteral(" reset")));
    wizard->rightButton()->click();
    QTRY_COMPARE(wizard->step(), Step::result);
    QVERIFY(!wizard->errorMessage());
    QVERIFY(wizard->importResult()->allowed);
    // The count comes from what was read back, as the commit's own answer never arrived.
    QCOMPARE(wizard->importResult()->successCount, 2);
    QVERIFY(shownText(wizard, "wizard_status_text").startsWith(QStringLiteral("2 unité(s) importée(s)")));
    QCOMPARE(m_imported, 1);
    QCOMPARE(imports().size(), 2); // the dry run and one commit
    QCOMPARE(unitsNamed(QStringLiteral("IMP-201")), 1);
    QCOMPARE(unitsNamed(QStringLiteral("IMP-202")), 1);
}

// The commit's answer lost and its read-back failing, the wizard closed and opened again, another
// file validated and imported: the first commit is settled first under its key, and the result says
// its units went in and that the file chosen since did not, where a new key used to import the
// second file beside the first and count only its units.
void TestRealEstateUnitImport::aFileChosenAfterALostCommitWaitsForIt()
{
    RealEstateUnitImportWizard* wizard = openWizard();
    m_lostAnswers = 1;
    validate(wizard, twoUnits());
    wizard->rightButton()->click();
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST ") + kImport + QStringLiteral(" reset")));
    // Without this fault the read-back would find the units and settle the commit at once, leaving
    // nothing pending for the second wizard.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET /api/real-estate/units status=502")));
    wizard->rightButton()->click();
    QTRY_VERIFY(wizard->errorMessage()
        && wizard->errorMessage()->contains(QStringLiteral("L'import n'est pas confirmé")));
    QCOMPARE(m_imported, 0);

    // The first wizard is destroyed before the second is built, while the fixture and its
    // container stay. Whatever is remembered of the unsettled commit must therefore live outside
    // the wizard.
    m_wizard.reset();
    wizard = openWizard();
    const QByteArray other = unitImportTemplate().left(3) + unitImportHeader().toUtf8()
        + "\r\nA;3;IMP-301;Appartement;70;76;410000;Est;3\r\n";
    // The dry run of the new file is not held back by the pending commit; only its import is.
    validate(wizard, other);
    QVERIFY(wizard->validationResult());
    wizard->rightButton()->click();
    wizard->rightButton()->click();
    QTRY_COMPARE(wizard->step(), Step::result);
    QVERIFY(!wizard->errorMessage());
    // The first file had two units and this one has a single unit, so a count of 2 shows that the
    // result is about the first file.
    QCOMPARE(wizard->importResult()->successCount, 2);
    QVERIFY(shownText(wizard, "wizard_status_text").startsWith(QStringLiteral("2 unité(s) importée(s)")));
    QVERIFY(wizard->findChildren<QLabel*>().size() > 0);
    bool named = false;
    // The sentence is looked for in all the labels, so the check does not depend on which one
    // carries it.
    for (const QLabel* label : wizard->findChildren<QLabel*>())
        named = named
            || label->text().contains(QStringLiteral("le fichier choisi ensuite n'a pas été importé"));
    QVERIFY(named);
    QCOMPARE(unitsNamed(QStringLiteral("IMP-201")), 1);
    QCOMPARE(unitsNamed(QStringLiteral("IMP-202")), 1);
    QCOMPARE(unitsNamed(QStringLiteral("IMP-301")), 0);
    // Requests without the key are left out, so only the commits are compared. There are two, the
    // lost one and the one sent from the second wizard, and they must carry the same key for the
    // server to treat them as one import.
    QList<QByteArray> commitKeys;
    for (const standin::HttpRequest& r : imports())
        if (!r.header("Idempotency-Key").isEmpty())
            commitKeys << r.header("Idempotency-Key");
    QCOMPARE(commitKeys.size(), 2);
    QCOMPARE(commitKeys.last(), commitKeys.first());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestRealEstateUnitImport::aCancelledTemplateSaveWritesNothing()
{
    RealEstateUnitImportWizard* wizard = openWizard();
    awaitTask(wizard->downloadTemplate());
    // The dialog was opened once and its cancellation respected: no message and no file in the
    // folder.
    QCOMPARE(m_saver.asked, 1);
    QCOMPARE(shownSnackbar(wizard), QString());
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList());
    // A folder that cannot be written is said, not shown as saved.
    m_saver.next = QDir(m_folder->path()).filePath(QStringLiteral("absent/modele.csv"));
    awaitTask(wizard->downloadTemplate());
    const QString message = shownSnackbar(wizard);
    QVERIFY(!message.isEmpty());
    QVERIFY(!message.startsWith(QStringLiteral("Modèle enregistré")));
}

void TestRealEstateUnitImport::theBrowserOpensItAndACancelClosesIt()
{
    // The page opens the wizard itself and the test has no pointer to it, so it is looked for
    // among the application's top-level windows. Hidden ones are passed over, as a closed wizard
    // may still be waiting for its deletion.
    const auto shownWizard = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* wizard = qobject_cast<RealEstateUnitImportWizard*>(top); wizard && wizard->isVisible())
                return wizard;
        return static_cast<RealEstateUnitImportWizard*>(nullptr);
    };
    auto* page = new RealEstateUnitsBrowsePage(*m_f->container);
    // The window takes ownership of the page, so the plain pointer is good only until m_window is
    // reset.
    m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), 1366);
    m_f->navigation.setNavigator(&m_window->navigator);
    QTRY_COMPARE(page->loadState(), RealEstateUnitsBrowsePage::Load::loaded);
    // The projects load apart from the units, so both are waited for before the import is opened.
    QTRY_VERIFY(m_f->container->read(realEstateProjectControllerProvider).hasValue());
    // Started without waiting for its end, so that the test can go on and press the wizard's
    // buttons.
    fireAndForget(page->openImport());
    QTRY_VERIFY(shownWizard());
    RealEstateUnitImportWizard* wizard = shownWizard();
    QCOMPARE(wizard->step(), Step::templateStep);
    QCOMPARE(wizard->leftButton()->text(), QStringLiteral("Annuler"));
    wizard->leftButton()->click();
    QTRY_VERIFY(!shownWizard());
    // Lets the first wizard be deleted for good, so that the next search can only find the second
    // one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opened again and left with the page: it goes with it.
    fireAndForget(page->openImport());
    QTRY_VERIFY(shownWizard());
    // The navigator belongs to the window, so the navigation must let go of it before the window
    // is destroyed.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shownWizard());
}

void TestRealEstateUnitImport::screenshots()
{
    RealEstateUnitImportWizard* wizard = openWizard();
    const QByteArray bytes = unitImportHeader().toUtf8()
        + "\nA;1;DUP-1;Appartement;70;76;410000;Est;3\nA;1;DUP-1;Parking;;;;;\nA;1;X;Villa;;;;;\n";
    // Sends pending layout requests and then other events, three times over, because one layout
    // pass can ask for another. The picture is taken after that, and the result says whether it
    // could be saved.
    const auto save = [](QWidget* widget, const char* name) {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return widget->grab().save(QDir(testOutputDir()).filePath(QLatin1StringView(name)));
    };
    QVERIFY(save(wizard, "real_estate_unit_import_template_fr.png"));
    validate(wizard, bytes);
    QVERIFY(save(wizard, "real_estate_unit_import_report_fr.png"));
    applyUiLocale(QLocale(QLocale::Arabic));
    // The pending picture depends on the mirrored layout, so the direction is waited for before it
    // is taken.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(save(wizard, "real_estate_unit_import_report_ar.png"));
    // The locale belongs to the whole application and not to the fixture, so it is put back by
    // hand.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Widgets need a QApplication, which this macro creates before running the slots. The generated
// moc code is included after it because the class is declared in a source file, not in a header.
QTEST_MAIN(TestRealEstateUnitImport)
#include "test_real_estate_unit_import.moc"
