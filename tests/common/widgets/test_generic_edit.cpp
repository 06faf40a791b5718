// The edit page: validation, the busy save, its outcome messages, closing, and the second tab.
#include "common/paging/scripted_pages.h"

#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/generic_edit/generic_edit_page.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"

#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace zantiro;
using zantiro::test::PageRelease;

namespace {

// The record under edit: toEntity builds it from the form's values, and onSave and readBack
// receive it.
struct Family {
    QString label;
    QString code;
};

using FamilyEditor = GenericEditPage<Family>;

// What the scripted save does once it is released: return, or throw one kind of failure.
enum class Outcome {
    success,
    apiErrorWithDetail,
    apiErrorWithoutDetail,
    serverError,
    answerLost,
    otherError
};

// A navigator holding a first page and the editor on top, in its own window.
struct Harness {
    // Declared first, so destroyed last of the members. The destructor's body runs before any of
    // them goes, so a waiting save ends while the navigator and the release signal still exist.
    Navigator navigator;
    // Turns null when the page is deleted, which is how tests see that it has really gone. Check
    // it before calling field(), fill() or pressSave() after a close.
    QPointer<FamilyEditor> editor;
    PageRelease release; // lets the pending save finish
    // Read when the save resumes, not when it starts, so a test may change it between two presses.
    Outcome outcome = Outcome::success;
    // One entry per call of onSave, finished or not, so its size counts the saves started.
    QList<Family> saved;
    QList<IdempotencyKey> keys; // of each save
    // What the read-back finds after a lost answer; none: the page has no read-back.
    std::optional<bool> held;
    int readBacks = 0;
    // The values last given to toEntity. Empty means that no record was built at all.
    QVariantMap builtFrom;

    // A save still waiting is let finish: a coroutine left suspended for good is a leak.
    ~Harness() { finishSave(); }

    // Builds a complete set of parameters that a test may alter before open(). The callbacks
    // capture this harness by address, so it must stay in place and outlive the page.
    FamilyEditor::Params params()
    {
        FamilyEditor::Params p;
        p.title = QStringLiteral("Ajouter une famille");
        // Each field's onSaved stores its text under a key through "set", and toEntity reads the
        // same keys back from the map. A key spelled differently on either side would give an
        // empty member, not an error.
        p.fieldsBuilder = [](QWidget*, FamilyEditor::SetFieldValue set) {
            auto* label = new CustomFormTextFieldForm({
                .label = QStringLiteral("Libellé"),
                .validator = [](const QString& text) -> std::optional<QString> {
                    if (text.trimmed().isEmpty())
                        return QStringLiteral("Ce champ est obligatoire");
                    return std::nullopt;
                },
                .onSaved = [set](const QString& text) { set(QStringLiteral("label"), text); },
            });
            label->setObjectName(QStringLiteral("labelField"));
            auto* code = new CustomFormTextFieldForm({
                .label = QStringLiteral("Code"),
                .onSaved = [set](const QString& text) { set(QStringLiteral("code"), text); },
            });
            code->setObjectName(QStringLiteral("codeField"));
            return QList<QWidget*> { label, code };
        };
        p.toEntity = [this](const QVariantMap& values) {
            builtFrom = values;
            return Family { values.value(QStringLiteral("label")).toString(),
                values.value(QStringLiteral("code")).toString() };
        };
        p.onSave = [this](Family family, IdempotencyKey key) -> QCoro::Task<> {
            // Recorded before the first suspension, so a test can check what was sent while the
            // save is still held.
            saved.append(family);
            keys.append(key);
            auto released = qCoro(&release, &PageRelease::released); // named, as GCC 12 wants
            co_await released;
            switch (outcome) {
            case Outcome::success:
                co_return;
            case Outcome::apiErrorWithDetail:
                throw ApiError(std::nullopt, QStringLiteral("Forbidden"), 403,
                    QStringLiteral("Accès refusé : permission CATEGORY_WRITE requise"),
                    QStringLiteral("FORBIDDEN"), std::nullopt);
            case Outcome::apiErrorWithoutDetail:
                throw ApiError(std::nullopt, QStringLiteral("Bad Request"), 400, std::nullopt, std::nullopt,
                    std::nullopt);
            case Outcome::serverError:
                throw ApiError(std::nullopt, QStringLiteral("Internal Server Error"), 500, std::nullopt,
                    std::nullopt, std::nullopt);
            case Outcome::answerLost:
                // Status 0, as there was no HTTP answer: the request may or may not have been
                // carried out.
                throw ApiError(std::nullopt, std::nullopt, 0,
                    QStringLiteral("La connexion a été coupée avant la réponse du serveur."),
                    QStringLiteral("connectionError"), std::nullopt);
            case Outcome::otherError:
                throw std::runtime_error("disk full");
            }
        };
        // Decided when params() runs, so "held" must be set before that call. Setting it later
        // would leave the page without a read-back.
        if (held) {
            p.readBack = [this](Family) -> QCoro::Task<bool> {
                ++readBacks;
                co_return *held;
            };
        }
        return p;
    }
    // Pushes a plain page and then the editor, so the depth is 2 while editing and 1 once the
    // editor has closed.
    FamilyEditor& open(FamilyEditor::Params p)
    {
        navigator.push(std::make_unique<QLabel>(QStringLiteral("Familles")));
        auto page = std::make_unique<FamilyEditor>(std::move(p));
        // Taken before the move below, which leaves "page" empty.
        editor = page.get();
        navigator.push(std::move(page));
        navigator.resize(800, 600);
        navigator.show();
        return *editor;
    }

    // Looks a field up by object name, not by label. An unknown name gives null, which fill()
    // would dereference.
    CustomFormTextFieldForm* field(const char* name) const
    {
        return editor->findChild<CustomFormTextFieldForm*>(name);
    }
    void fill(const char* name, const QString& text) const
    {
        QTest::keyClicks(field(name)->lineEdit(), text);
    }
    // A real click and not a direct call, so a disabled button ignores it as it would for a user.
    void pressSave() const { QTest::mouseClick(editor->saveButton(), Qt::LeftButton); }
    // Resumes the waiting save, then runs the events it left pending. With no save waiting the
    // signal has no one to wake, so the extra call from the destructor does no harm.
    void finishSave()
    {
        emit release.released();
        QCoreApplication::processEvents();
    }
    // Empty when there is no host or no message showing, so comparing with QString() checks that
    // nothing is said.
    QString snackbar()
    {
        SnackbarHost* host = SnackbarHost::of(&navigator);
        return host && host->current() ? host->current()->message() : QString();
    }
};

} // namespace

// QTest keeps column values in QVariant, which needs these types declared before addColumn and
// QFETCH use them.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(std::optional<bool>)

class TestGenericEdit : public QObject {
    Q_OBJECT

private slots:
    // Set once before the tests, which compare with French wording.
    void initTestCase() { applyUiLocale(QLocale(QLocale::French, QLocale::France)); }
    void anInvalidFieldStopsTheSave();
    void savesTheRecordBuiltFromTheFields();
    void saveOutcome_data();
    void saveOutcome();
    void aRecordThatCannotBeBuiltIsReported();
    void aSaveEndingAfterThePageClosedShowsNothing();
    void secondTab_data();
    void secondTab();
};

void TestGenericEdit::anInvalidFieldStopsTheSave()
{
    Harness h;
    h.open(h.params());
    QCOMPARE(
        h.editor->findChild<QLabel*>("generic_edit_title")->text(), QStringLiteral("Ajouter une famille"));
    // Fills the optional field and leaves the required label empty, so validation has exactly one
    // reason to fail.
    h.fill("codeField", QStringLiteral("EPI"));
    h.pressSave();

    QCOMPARE(h.field("labelField")->errorText(), QStringLiteral("Ce champ est obligatoire"));
    QCOMPARE(h.editor->saveButton()->text(), QStringLiteral("Sauvegarder"));
    QVERIFY(!h.editor->isSaving());
    QVERIFY(h.saved.isEmpty());
    // Validation comes before building: toEntity was not even called.
    QVERIFY(h.builtFrom.isEmpty());
}

void TestGenericEdit::savesTheRecordBuiltFromTheFields()
{
    Harness h;
    h.open(h.params());
    h.fill("labelField", QStringLiteral("Epicerie fine"));
    h.fill("codeField", QStringLiteral("EPI"));
    h.pressSave();

    // The save is deliberately not released in this test, so every check from here on sees the
    // page in the middle of saving. The harness ends it on destruction.
    QCOMPARE(h.builtFrom, (QVariantMap { { "label", "Epicerie fine" }, { "code", "EPI" } }));
    QCOMPARE(h.saved.size(), 1);
    QCOMPARE(h.saved[0].label, QStringLiteral("Epicerie fine"));
    // Busy while the save runs: a second press sends nothing.
    QVERIFY(h.editor->isSaving());
    QCOMPARE(h.editor->saveButton()->text(), QStringLiteral("Enregistrement..."));
    QVERIFY(!h.editor->saveButton()->isEnabled());
    h.pressSave();
    QCOMPARE(h.saved.size(), 1);
}

void TestGenericEdit::saveOutcome_data()
{
    QTest::addColumn<Outcome>("outcome");
    // No value means no read-back at all; true or false is what one would find. The 403 row sets
    // true on purpose: a read-back after a refusal would wrongly report success, and the row would
    // fail.
    QTest::addColumn<std::optional<bool>>("held");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closes");
    const std::optional<bool> noReadBack;
    const QString unconfirmed
        = QStringLiteral(". L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    QTest::newRow("success") << Outcome::success << noReadBack << "Enregistrement effectué avec succès"
                             << true;
    // A refusal is said as every page says it (failureWords): a 403 by what it means, a refusal
    // without words by its status, an error's English text never.
    QTest::newRow("refused, with the server's detail")
        << Outcome::apiErrorWithDetail << std::optional(true)
        << "Vous n'avez pas l'autorisation d'effectuer cette action." << false;
    QTest::newRow("refused without detail")
        << Outcome::apiErrorWithoutDetail << noReadBack
        << "Le serveur a refusé la demande : vérifiez ce qui est saisi puis réessayez." << false;
    QTest::newRow("other error")
        << Outcome::otherError << noReadBack
        << "Une erreur est survenue. Réessayez, ou contactez le support si cela se répète." << false;
    // The server may have stored it: what it holds decides.
    QTest::newRow("a lost answer, found by reading back")
        << Outcome::answerLost << std::optional(true) << "Enregistrement effectué avec succès" << true;
    QTest::newRow("a lost answer, not found")
        << Outcome::answerLost << std::optional(false)
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse") + unconfirmed << false;
    QTest::newRow("a lost answer without a read-back")
        << Outcome::answerLost << noReadBack
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse") + unconfirmed << false;
    QTest::newRow("a server error, not found")
        << Outcome::serverError << std::optional(false)
        << QStringLiteral("Le serveur n'a pas pu traiter la demande") + unconfirmed << false;
}

void TestGenericEdit::saveOutcome()
{
    QFETCH(Outcome, outcome);
    QFETCH(std::optional<bool>, held);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    Harness h;
    h.outcome = outcome;
    // Has to come before params(), which adds the read-back only if a value is present.
    h.held = held;
    h.open(h.params());
    h.fill("labelField", QStringLiteral("Boissons"));
    h.pressSave();
    h.finishSave();

    QTRY_COMPARE(h.snackbar(), message);
    // Success pops the editor and leaves the first page; any failure keeps both.
    QCOMPARE(h.navigator.depth(), closes ? 1 : 2);
    // Only an unknown outcome is read back.
    const bool unknown = outcome == Outcome::answerLost || outcome == Outcome::serverError;
    // "held" is tested here for having a value, not for the value itself: a read-back that finds
    // nothing, optional(false), still counts as one call.
    QCOMPARE(h.readBacks, unknown && held ? 1 : 0);
    if (closes) {
        // The page leaves the stack first and is deleted later by the event loop, hence the wait.
        QTRY_VERIFY(!h.editor); // deleted once off the stack
        return;
    }
    // Still open, with the values typed, ready for another try.
    QVERIFY(!h.editor->isSaving());
    QCOMPARE(h.editor->saveButton()->text(), QStringLiteral("Sauvegarder"));
    QVERIFY(h.editor->saveButton()->isEnabled());
    QCOMPARE(h.field("labelField")->text(), QStringLiteral("Boissons"));
    // The retry is the same intent while the outcome is unknown, another one after a refusal.
    h.outcome = Outcome::success;
    // No typing is needed, since the form kept its values. This press adds the second key compared
    // below.
    h.pressSave();
    h.finishSave();
    QTRY_VERIFY(!h.editor);
    QCOMPARE(h.keys.size(), 2);
    QVERIFY(!h.keys.at(0).isEmpty());
    // After a lost answer or a 500 the first request may have been stored, so the same key lets
    // the server recognise the repeat. After the 403, the 400 or the local error the key must be a
    // new one.
    QCOMPARE(h.keys.at(1) == h.keys.at(0), unknown);
}

void TestGenericEdit::aRecordThatCannotBeBuiltIsReported()
{
    Harness h;
    FamilyEditor::Params p = h.params();
    // Replaced before open(), which moves the parameters into the page.
    p.toEntity = [](const QVariantMap&) -> Family { throw std::invalid_argument("bad value"); };
    h.open(std::move(p));
    h.fill("labelField", QStringLiteral("Boissons"));
    h.pressSave();

    // Checked right after the press, with nothing released: the failure happens before onSave is
    // reached and is reported within the click.
    QCOMPARE(h.snackbar(), QStringLiteral("Une erreur est survenue lors de l'enregistrement"));
    QVERIFY(h.saved.isEmpty());
    QVERIFY(!h.editor->isSaving());
    QVERIFY(h.editor->saveButton()->isEnabled());
}

void TestGenericEdit::aSaveEndingAfterThePageClosedShowsNothing()
{
    Harness h;
    h.open(h.params());
    h.fill("labelField", QStringLiteral("Boissons"));
    h.pressSave();
    // Leaves by the back button while the save is still suspended, so its coroutine outlives the
    // page.
    QTest::mouseClick(h.editor->findChild<QWidget*>("generic_edit_back"), Qt::LeftButton);
    QCOMPARE(h.navigator.depth(), 1);
    QTRY_VERIFY(!h.editor);

    // The save now succeeds with its page already deleted. It must neither announce success nor
    // pop again, which would take the first page away.
    h.finishSave();
    QCOMPARE(h.snackbar(), QString());
    QCOMPARE(h.navigator.depth(), 1); // the first page stays
}

void TestGenericEdit::secondTab_data()
{
    QTest::addColumn<int>("initialTabIndex");
    QTest::addColumn<int>("shown");
    // An index out of range goes to the nearest tab: with two tabs, 5 opens the last one, 1, and
    // -1 opens the first, 0.
    QTest::newRow("5") << 5 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("-1") << -1 << 0;
}

void TestGenericEdit::secondTab()
{
    QFETCH(int, initialTabIndex);
    QFETCH(int, shown);
    Harness h;
    FamilyEditor::Params p = h.params();
    // The label and the builder together give the page its second tab; params() sets neither.
    p.secondTabLabel = QStringLiteral("Historique");
    p.secondTabBuilder = [](QWidget*) { return new QLabel(QStringLiteral("Mouvements de stock")); };
    p.initialTabIndex = initialTabIndex;
    h.open(std::move(p));

    QTabWidget* tabs = h.editor->tabs();
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Informations"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Historique"));
    QCOMPARE(tabs->currentIndex(), shown);
    // The save button belongs to the form's tab only.
    QVERIFY(tabs->widget(0)->isAncestorOf(h.editor->saveButton()));
    // Checked on both tabs, so a button placed outside the tab widget, shared by the two, would
    // fail as well.
    QVERIFY(!tabs->widget(1)->isAncestorOf(h.editor->saveButton()));
}

QTEST_MAIN(TestGenericEdit)
#include "test_generic_edit.moc"
