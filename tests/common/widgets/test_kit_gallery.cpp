/*
 * Renders the kit's widgets into PNG files in the test output directory, once left to right and
 * once right to left. The free functions build widget trees, and two of them return whole windows
 * that a test slot owns, shows, waits for and grabs, while the question test opens its dialogs
 * over a bare window. The slots share one pair of data rows, and each fetches its direction and
 * file name from there and sets the direction before it creates a widget. No picture is compared
 * with a stored one: a run fails when a window isn't exposed, a lookup or the password check
 * fails, or a file can't be saved.
 */
#include "common/widgets/app_state_views.h"
#include "common/widgets/attachments/upload_dropzone.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/custom_text_field.h"
#include "common/widgets/filter_chip.h"
#include "common/widgets/kit/adaptive_section_navigation.h"
#include "common/widgets/kit/app_stepper.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/entity_info_banner.h"
#include "common/widgets/kit/section_card.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/workflow_progress_banner.h"
#include "common/widgets/language_selector.h"
#include "common/widgets/phase_test_banner.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "support/await_task.h"
#include "support/test_output.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zantiro;

namespace {

// Every widget gets the row as parent, and the row gets the caller's, so deleting the window frees
// them all.
QWidget* buttonRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QPushButton(QStringLiteral("Valider"), row));
    auto* flat = new QPushButton(QStringLiteral("Annuler"), row);
    flat->setFlat(true);
    layout->addWidget(flat);
    auto* outlined = new QPushButton(QStringLiteral("Exporter"), row);
    outlined->setProperty("variant", QStringLiteral("outlined"));
    layout->addWidget(outlined);
    layout->addWidget(new CustomButton(
        QStringLiteral("Sauvegarder"), [] {}, row));
    // The action is empty here, while the button above has a callable that does nothing, so the
    // row shows both cases.
    layout->addWidget(new CustomButton(QStringLiteral("Enregistrement..."), {}, row));
    // The stretch takes the spare width and pushes the language selector to the far edge: right in
    // the first data row, left in the mirrored one.
    layout->addStretch(1);
    layout->addWidget(new LanguageSelector(row));
    return row;
}

QWidget* iconRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Walks the enum by number from 0 up to and including chevronDown. This relies on the values
    // having no gaps and on chevronDown being the highest, as an icon numbered after it would not
    // be drawn.
    for (int i = 0; i <= static_cast<int>(AppIcon::chevronDown); ++i) {
        auto* icon = new QLabel(row);
        icon->setPixmap(AppIcons::icon(static_cast<AppIcon>(i)).pixmap(QSize(24, 24)));
        layout->addWidget(icon);
    }
    layout->addStretch(1);
    return row;
}

// The order of creation matters, because screenshot() finds two of these fields by their place
// among the window's children: the password as the second CustomTextField and the price as the
// first CustomFormTextFieldForm. Adding a field of either type ahead of them shifts those lookups.
QWidget* fields(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* user = new CustomTextField({ .label = QStringLiteral("Identifiant") }, box);
    user->setText(QStringLiteral("caisse1"));
    auto* password
        = new CustomTextField({ .label = QStringLiteral("Mot de passe"), .obscureText = true }, box);
    // Six letters, which screenshot() expects to see as six bullets; change the length here and
    // the count there together.
    password->setText(QStringLiteral("secret"));
    auto* price = new CustomFormTextFieldForm({ .label = QStringLiteral("Prix de vente TTC"),
                                                  .prefixIcon = AppIcon::wallet,
                                                  .textAlign = Qt::AlignRight,
                                                  .helpText = QStringLiteral("Prix affiché en caisse") },
        box);
    price->setText(QStringLiteral("12,500"));
    auto* code = new CustomFormTextFieldForm({ .label = QStringLiteral("Code"), .readOnly = true }, box);
    code->setText(QStringLiteral("ART-0042"));
    // The validator ignores its input and returns a message every time, so the validate() call
    // below can't succeed, whatever the text.
    auto* name = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Libellé"),
            .validator = [](const QString&) { return std::optional(QStringLiteral("Champ requis")); } },
        box);
    name->validate();
    // The list type is spelled out because the pointers have different types, so the loop couldn't
    // deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*> { user, password, price, code, name })
        layout->addWidget(w);
    // This line edit and the combo box below are bare Qt widgets, so their look comes from the
    // application's theme and not from a kit class.
    auto* plain = new QLineEdit(box);
    plain->setPlaceholderText(QStringLiteral("Champ du thème"));
    layout->addWidget(plain);
    auto* combo = new QComboBox(box);
    combo->addItems({ QStringLiteral("Dépôt central"), QStringLiteral("Magasin") });
    layout->addWidget(combo);
    return box;
}

// A plain QFrame, marked as a card only by its themeRole property, with one label for each of
// three text styles.
QWidget* card(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setProperty("themeRole", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(frame);
    const std::pair<TextStyle, QString> lines[] = {
        { TextStyle::titleLarge, QStringLiteral("Bienvenue") },
        { TextStyle::titleMedium, QStringLiteral("Connectez-vous pour accéder à votre espace.") },
        { TextStyle::body, QStringLiteral("Texte courant du corps de page.") },
    };
    for (const auto& [style, text] : lines) {
        auto* label = new QLabel(text, frame);
        AppTheme::applyTextStyle(label, style);
        layout->addWidget(label);
    }
    return frame;
}

QWidget* stateViews(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppLoadingState(QStringLiteral("Chargement de la liste…"), box));
    layout->addWidget(new AppEmptyState(QStringLiteral("Aucun résultat trouvé."),
        QStringLiteral("Modifiez la recherche ou les filtres sélectionnés."), AppIcon::searchOff, box));
    layout->addWidget(new AppErrorState(
        QStringLiteral("Impossible de charger la liste."), QStringLiteral("Veuillez réessayer."), [] {},
        box));
    return box;
}

// The caller owns the window, and the window owns everything inside. The inner layouts start
// without a parent and are adopted by addLayout().
std::unique_ptr<QWidget> gallery()
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("kitGallery"));
    window->setAutoFillBackground(true);
    window->resize(1100, 900);
    auto* outer = new QVBoxLayout(window.get());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    auto* left = new QVBoxLayout;
    left->addWidget(buttonRow(window.get()));
    left->addWidget(iconRow(window.get()));
    left->addWidget(fields(window.get()));
    left->addWidget(card(window.get()));
    left->addStretch(1);
    // The columns share the width 3 to 2 as far as minimum sizes allow: 1100 less two margins of
    // 16 leaves 1068, so about 640 and 427 before spacing.
    body->addLayout(left, 3);
    body->addWidget(stateViews(window.get()), 2);
    // The body takes all spare height, which keeps the banner at the bottom. The banner spans the
    // full width because the 16 pixel margins belong to the body, not to the outer layout.
    outer->addLayout(body, 1);
    outer->addWidget(new PhaseTestBanner(window.get()));
    return window;
}

// The record sheet's parts, as the real-estate and manufacturing pages put them together.
std::unique_ptr<QWidget> recordSheetGallery()
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("recordSheetGallery"));
    window->setAutoFillBackground(true);
    window->resize(1100, 900);
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Built without a parent, so nothing in this function would delete it; it relies on the header
    // to take it over. The label passed to the section card below is in the same position.
    auto* back = new QPushButton(QStringLiteral("<"));
    back->setFlat(true);
    column->addWidget(
        new EntityHeader(QStringLiteral("Résidence Les Jasmins"), QStringLiteral("Sousse, Sahloul"),
            { { QStringLiteral("Modifier"), QStringLiteral("edit"), [] {} },
                { QStringLiteral("Nouvelle unité"), QStringLiteral("add"), [] {}, true } },
            back, window.get()));
    column->addWidget(new EntityInfoBanner(
        { InfoBadgeItem::text(QStringLiteral("apartment"), QStringLiteral("Unités"), QStringLiteral("24")),
            InfoBadgeItem::text(
                QStringLiteral("payments"), QStringLiteral("Budget"), QStringLiteral("1 735 000,000 TND")) },
        window.get()));
    // One step for each of three statuses, so the picture shows them side by side.
    column->addWidget(new AppStepper(
        { { QStringLiteral("Type de programme"), QStringLiteral("Fait"), AppStepStatus::completed, {} },
            { QStringLiteral("Composition"), QString(), AppStepStatus::active, {} },
            { QStringLiteral("Surfaces"), QString(), AppStepStatus::upcoming, {} } },
        window.get()));
    column->addWidget(new WorkflowProgressBanner(WorkflowProgressBanner::manufacturing(1), window.get()));
    // The first document has a callback and the second has none, which covers both kinds of entry.
    column->addWidget(new LinkedDocumentsCard(
        { { QStringLiteral("Devis"), QStringLiteral("D-0017"), QStringLiteral("description"), [] {} },
            { QStringLiteral("OF"), QStringLiteral("OF-0003"), QStringLiteral("factory"), {} } },
        window.get()));
    // The layout mode is passed as a fixed value and doesn't follow the window's width, so
    // resizing the window here won't select another mode.
    column->addWidget(new AdaptiveSectionNavigation(
        { { QStringLiteral("Ventes"), QStringLiteral("point_of_sale") },
            { QStringLiteral("Stock"), QStringLiteral("inventory_2") } },
        0, [](int) {}, AppLayoutMode::expanded, QStringLiteral("Section"), window.get()));
    auto* body = new QHBoxLayout;
    body->setContentsMargins(16, 0, 16, 16);
    auto* fields = new QLabel(QStringLiteral("Surface habitable : 120 m²"));
    body->addWidget(new SectionCard(QStringLiteral("square_foot"), AppTheme::colors().primary,
                        QStringLiteral("3. Surfaces"), QStringLiteral("En m²"), fields, window.get()),
        1);
    auto* pills = new QVBoxLayout;
    pills->addWidget(new StatusBadge(QStringLiteral("SIGNÉ"), AppTheme::colors().success, window.get()));
    pills->addWidget(new StatusBadge(QStringLiteral("BROUILLON"), AppTheme::colors().warning, window.get()));
    auto* chip = new ChoiceChip(QStringLiteral("Ce mois"), window.get());
    // One chip is checked and the next is left as built, so both looks appear together.
    chip->setChecked(true);
    pills->addWidget(chip);
    pills->addWidget(new ChoiceChip(QStringLiteral("Cette année"), window.get()));
    pills->addWidget(deletableFilterChip(
        QStringLiteral("gallery_chip"), QStringLiteral("store"), QStringLiteral("Magasin La Marsa"), [] {},
        window.get()));
    pills->addStretch(1);
    body->addLayout(pills);
    column->addLayout(body, 1);
    return window;
}

} // namespace

// Qt Test runs the private slots and pairs each test with the slot of the same name ending in
// _data. Three tests with two rows make six runs, and as questionScreenshot() saves two pictures
// per row, a full pass writes eight files.
class TestKitGallery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void screenshot_data();
    void screenshot();
    void recordSheetScreenshot_data();
    void recordSheetScreenshot();
    void questionScreenshot_data();
    void questionScreenshot();
};

// Runs once before the tests, so every widget is built under the theme. It needs the application
// object, which QTEST_MAIN creates first.
void TestKitGallery::initTestCase() { AppTheme::apply(*qApp); }

// Runs after every data row, even a failed one. The direction belongs to the whole application, so
// without this a right-to-left row would leave it set for whatever runs next.
void TestKitGallery::cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

// The other two data slots call this one, so a row added here adds a run to all three tests.
void TestKitGallery::screenshot_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("file");
    QTest::newRow("left to right") << Qt::LeftToRight << QStringLiteral("uikit_gallery_ltr.png");
    QTest::newRow("right to left") << Qt::RightToLeft << QStringLiteral("uikit_gallery_rtl.png");
}

void TestKitGallery::screenshot()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, file);
    QApplication::setLayoutDirection(direction);

    // A failed QVERIFY returns from the function at once, and the smart pointer then still
    // destroys the window.
    const std::unique_ptr<QWidget> window = gallery();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Picks the price field, the first of its type, so the picture includes a field that was given
    // focus.
    window->findChild<CustomFormTextFieldForm*>()->lineEdit()->setFocus();
    // Index 1 is the password, since the user name field is created before it.
    const auto* password = window->findChildren<CustomTextField*>().at(1);
    QCOMPARE(password->lineEdit()->displayText(), QString(6, QChar(0x2022))); // the theme keeps the bullet
    // Called last, with the grab right after, so no timer or animation gets a turn in the event
    // loop before the picture is taken.
    SnackbarUtil::showConflict(
        window.get(), QStringLiteral("Ce document a été modifié ou déjà traité."), [] {});

    const QString path = QDir(zantiro::test::testOutputDir()).filePath(file);
    QVERIFY(window->grab().save(path));
}

void TestKitGallery::recordSheetScreenshot_data() { screenshot_data(); }

void TestKitGallery::recordSheetScreenshot()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, file);
    QApplication::setLayoutDirection(direction);
    const std::unique_ptr<QWidget> window = recordSheetGallery();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The prefix keeps this test from overwriting the files of screenshot(): the first row gives
    // record_sheet_uikit_gallery_ltr.png.
    const QString path
        = QDir(zantiro::test::testOutputDir()).filePath(QStringLiteral("record_sheet_") + file);
    QVERIFY(window->grab().save(path));
}

void TestKitGallery::questionScreenshot_data() { screenshot_data(); }

// Questions over their page: the title, the text, "Annuler" (or "Non") then the action.
void TestKitGallery::questionScreenshot()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, file);
    QApplication::setLayoutDirection(direction);
    QWidget window;
    window.resize(600, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    askConfirmation(&window,
        { .title = QStringLiteral("BE non validé"),
            .text = QStringLiteral("Seuls les BE validés peuvent recevoir un règlement fournisseur."),
            .confirmLabel = QStringLiteral("Confirmer la validation"),
            .objectName = QStringLiteral("gallery_question") },
        [] {});
    // The call above returns while the dialog is still open, so it can be looked up here. The
    // object name given in the options is the key, and the dialog must be a descendant of the
    // window to be found.
    auto* dialog = window.findChild<QDialog*>(QStringLiteral("gallery_question"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QString path = QDir(zantiro::test::testOutputDir()).filePath(QStringLiteral("question_") + file);
    // Grabs the dialog alone, so the page under it isn't in the picture.
    QVERIFY(dialog->grab().save(path));
    dialog->close();

    // The question before a second write: what is stored, what was asked since.
    QCoro::Task<bool> asking = askSecondWrite(
        &window, QStringLiteral("Le paiement de 5,000 est enregistré. Enregistrer aussi 48,000 ?"));
    // The task starts running when it is called, so the dialog is already there. It is kept in a
    // variable and not awaited yet, because nobody answers the question and the wait would come
    // before the picture.
    auto* second = window.findChild<QDialog*>(QString::fromLatin1(kSecondWriteDialog));
    QVERIFY(second);
    QVERIFY(QTest::qWaitForWindowExposed(second));
    QVERIFY(second->grab().save(
        QDir(zantiro::test::testOutputDir()).filePath(QStringLiteral("second_write_") + file)));
    second->close();
    // Closing the dialog comes first so that the question can end; the task is then run to its
    // finish while the window still exists. The answer itself is not checked.
    zantiro::test::awaitTask(std::move(asking));
}

// Provides main() with the application object. The moc include below is needed because a class
// with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestKitGallery)
#include "test_kit_gallery.moc"
