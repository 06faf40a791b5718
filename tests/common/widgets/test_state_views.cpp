/*
 * Checks state pages, a titled page, a refresh action and confirmation dialogs by building the
 * real widgets, showing them and reading back geometry, focus, palettes, painted pixels and
 * callback counts. Qt Test calls the slots in declaration order, and a slot ending in _data fills
 * the table whose rows its namesake then runs one by one. Widgets are built inside the test body,
 * so rows share nothing but the application and its theme, which is applied before the first test.
 * Child widgets are found by object name, which makes those names part of what is tested. Dialog
 * tests wait for the window, ask, find the dialog under it, then answer.
 */
#include "common/widgets/app_state_views.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_deletion.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/plain_title_page.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/second_write.h"
#include "core/theme/app_theme.h"
#include "support/await_task.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using zantiro::AppEmptyState;
using zantiro::AppErrorState;
using zantiro::AppIcon;
using zantiro::AppLoadingState;
using zantiro::AppStateFrame;
using zantiro::CircularProgressIndicator;
using zantiro::installRefreshAction;
using zantiro::PlainTitlePage;

namespace {

// Searches the whole tree below the view and gives null when no QLabel has that name. Callers use
// the result unchecked, so a renamed label crashes the test instead of failing a comparison.
QLabel* label(const QWidget& view, const char* name)
{
    return view.findChild<QLabel*>(QString::fromLatin1(name));
}

// The content's place inside the frame.
QRect contentRect(const AppStateFrame& frame)
{
    // The content's own geometry() is relative to its direct parent; mapTo() adds up the offsets
    // to the frame, and needs the frame to be an ancestor of the content.
    const QWidget* content = frame.content();
    return QRect(content->mapTo(&frame, QPoint(0, 0)), content->size());
}

} // namespace

class TestStateViews : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot, the _data ones included, so tables and tests alike can
    // read the theme's colours and sizes.
    void initTestCase() { zantiro::AppTheme::apply(*qApp); }
    void loadingShowsSpinnerAndMessage();
    void empty_data();
    void empty();
    void errorRetries();
    void errorShowsItsTextsWhole_data();
    void errorShowsItsTextsWhole();
    void frameWidths_data();
    void frameWidths();
    void shortAreaScrolls();
    void titlePageKeepsTheFocusFromItsBackButton();
    void titlePageFollowsTheDirection();
    void refreshRunsFromItsButtonAndF5WithinItsPage();
    void destructiveQuestionDeletesOnlyOnItsButton_data();
    void destructiveQuestionDeletesOnlyOnItsButton();
    void aSecondWriteIsAskedBeforeItIsMade_data();
    void aSecondWriteIsAskedBeforeItIsMade();
    void questionTitleReadsAsATitle_data();
    void questionTitleReadsAsATitle();
    void confirmTakesTheCallersColour_data();
    void confirmTakesTheCallersColour();
};

void TestStateViews::loadingShowsSpinnerAndMessage()
{
    // No wait for exposure here: show() lays the widget out before it returns, which is enough for
    // visibility and geometry.
    AppLoadingState view(QStringLiteral("Chargement de la liste…"));
    view.resize(600, 400);
    view.show();
    auto* progress = view.findChild<CircularProgressIndicator*>(QStringLiteral("stateProgress"));
    QVERIFY(progress->isVisible());
    QVERIFY(progress->isSpinning());
    QCOMPARE(label(view, "stateMessage")->text(), QStringLiteral("Chargement de la liste…"));
    QCOMPARE(view.accessibleName(), QStringLiteral("Chargement de la liste…"));
    // bottom() is the last row inside a QRect, hence the extra 1: a spinner ending on row 139 and
    // a label starting on row 156 leave 156 - 139 - 1 = 16 free rows. Both geometries must be
    // relative to the same parent for this to hold.
    QCOMPARE(label(view, "stateMessage")->geometry().top() - progress->geometry().bottom() - 1, 16);

    // The check follows with no event loop in between, so the spinner has to stop during hide()
    // itself, not on a later timer tick.
    view.hide();
    QVERIFY(!progress->isSpinning()); // no busy animation behind another page
}

void TestStateViews::empty_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("with message") << QStringLiteral("Modifiez la recherche ou les filtres sélectionnés.");
    QTest::newRow("without message") << QString();
}

void TestStateViews::empty()
{
    QFETCH(QString, message);
    AppEmptyState view(QStringLiteral("Aucun résultat trouvé."), message, AppIcon::searchOff);
    view.resize(600, 400);
    view.show();

    // isVisible() is true only once the ancestors are shown too, so these checks have to come
    // after show().
    QVERIFY(label(view, "stateIcon")->isVisible());
    // The size is taken after dividing by the device pixel ratio: a 96 x 96 pixmap at ratio 2
    // still counts as 48 x 48.
    QCOMPARE(label(view, "stateIcon")->pixmap().deviceIndependentSize(), QSizeF(48, 48));
    QCOMPARE(label(view, "stateTitle")->text(), QStringLiteral("Aucun résultat trouvé."));
    // The label is looked up in both rows, so without a message it must still exist, hidden,
    // rather than be left out.
    QCOMPARE(label(view, "stateMessage")->isVisible(), !message.isEmpty());
    // Without a message the title ends the content: no gap is left under it.
    const QLabel* last = message.isEmpty() ? label(view, "stateTitle") : label(view, "stateMessage");
    // With a content height of 150 the last label must end on row 149; any spacing or margin kept
    // below it makes the two sides differ.
    QCOMPARE(last->geometry().bottom() + 1, view.content()->height());
}

void TestStateViews::errorRetries()
{
    // Declared before the view, so the counter outlives the callback that holds a reference to it.
    int retries = 0;
    AppErrorState view(QStringLiteral("Impossible de charger la liste."),
        QStringLiteral("Veuillez réessayer."), [&] { ++retries; });
    view.resize(600, 400);
    view.show();

    QCOMPARE(label(view, "stateTitle")->text(), QStringLiteral("Impossible de charger la liste."));
    QCOMPARE(label(view, "stateMessage")->text(), QStringLiteral("Veuillez réessayer."));
    QPushButton* retry = view.retryButton();
    QCOMPARE(retry->text(), QStringLiteral("Réessayer"));
    QVERIFY(retry->height() >= 48);
    QVERIFY(!retry->icon().isNull());
    // Clicked twice to show that the button stays usable after a retry and that each click runs
    // the callback once; the count is read without waiting, so the call must be direct.
    QTest::mouseClick(retry, Qt::LeftButton);
    QTest::mouseClick(retry, Qt::LeftButton);
    QCOMPARE(retries, 2);
}

void TestStateViews::errorShowsItsTextsWhole_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("message");
    const QString french = QStringLiteral("Connexion au serveur impossible ou interrompue. Vérifiez la "
                                          "connexion puis réessayez, ou appelez votre administrateur.");
    const QString arabic
        = QStringLiteral("تعذّر الاتصال بالخادم أو انقطع. تحقّق من الاتصال ثم أعد المحاولة، أو اتصل بالمسؤول.");
    // Two rows for each width, six in all: the text and its direction always change together.
    for (const int width : { 1366, 800, 400 }) {
        QTest::addRow("french, %d", width) << Qt::LeftToRight << width << french;
        QTest::addRow("arabic, %d", width) << Qt::RightToLeft << width << arabic;
    }
}

void TestStateViews::errorShowsItsTextsWhole()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, width);
    QFETCH(QString, message);
    AppErrorState view(QStringLiteral("Impossible de charger la liste."), message, [] {});
    // Set before show(), so that the first layout is already made in the tested direction.
    view.setLayoutDirection(direction);
    view.resize(width, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (const char* name : { "stateTitle", "stateMessage" }) {
        const QLabel* shown = label(view, name);
        // heightForWidth() is the height the wrapped text needs at the width the label was given.
        // A label 40 high whose text needs 60 would lose its last lines, and fails here with
        // "stateMessage: 40 < 60".
        QVERIFY2(shown->height() >= shown->heightForWidth(shown->width()),
            qPrintable(QStringLiteral("%1: %2 < %3")
                           .arg(QString::fromLatin1(name))
                           .arg(shown->height())
                           .arg(shown->heightForWidth(shown->width()))));
    }
    const QPushButton* retry = view.retryButton();
    QVERIFY2(retry->height() >= retry->sizeHint().height(),
        qPrintable(QStringLiteral("%1 < %2").arg(retry->height()).arg(retry->sizeHint().height())));
    // A button can have its full height and still stick out of a content that is too short. The
    // geometry is compared with the content's own rect, so the button must be a direct child of
    // the content.
    QVERIFY2(view.content()->rect().contains(retry->geometry()),
        qPrintable(QStringLiteral("%1 > %2").arg(retry->geometry().bottom()).arg(view.content()->height())));
}

void TestStateViews::frameWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("contentWidth");
    // The content takes the width less both margins, up to 520. At 400 that is 400 - 2 * 16 = 368;
    // at 560 it would be 528 and is capped, though the margin is still 16; at 800, 800 - 2 * 24 =
    // 752 is capped as well.
    QTest::newRow("compact area") << 400 << 16 << 368;
    QTest::newRow("just below 600") << 560 << 16 << 520;
    QTest::newRow("medium area") << 800 << 24 << 520;
    QTest::newRow("wide area") << 1400 << 24 << 520;
}

void TestStateViews::frameWidths()
{
    QFETCH(int, width);
    QFETCH(int, margin);
    QFETCH(int, contentWidth);

    AppEmptyState view(QStringLiteral("Aucune donnée disponible."),
        QStringLiteral("Un texte assez long pour "
                       "passer à la ligne quand la zone est étroite, et encore un peu plus."),
        AppIcon::inbox);
    view.resize(width, 500);
    view.show();
    QCOMPARE(view.contentMargin(), margin);
    const QRect content = contentRect(view);
    QCOMPARE(content.width(), contentWidth);
    // For the four rows the left edge comes to 16, 20, 140 and 440. Only in the first does it
    // equal the margin; in the others the cap leaves more room.
    QCOMPARE(content.left(), (width - contentWidth) / 2); // centred
    QVERIFY(content.left() >= margin);
}

void TestStateViews::shortAreaScrolls()
{
    AppErrorState view(
        QStringLiteral("Impossible de charger les données."), QStringLiteral("Veuillez réessayer."), [] {});
    view.resize(400, 120);
    view.show();
    QScrollBar* bar = view.verticalScrollBar();
    // The scroll range may be settled only after events are handled, so this retries; reading the
    // maximum too early would scroll to 0 and test nothing.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // Taken after the scroll, in the viewport's coordinates, so it is where the button now
    // appears. The whole button must fit, not just an edge of it.
    const QRect retry(view.retryButton()->mapTo(view.viewport(), QPoint(0, 0)), view.retryButton()->size());
    QVERIFY(view.viewport()->rect().contains(retry)); // the button is still reachable
}

void TestStateViews::titlePageKeepsTheFocusFromItsBackButton()
{
    // A page replaced under the keyboard focus: Qt would hand that focus to "Retour".
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* previous = new QLineEdit(&window);
    column->addWidget(previous);
    window.show();
    // A widget receives the focus only in an active window, so exposure alone would not be enough
    // here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    previous->setFocus();
    QTest::keyClick(previous, Qt::Key_Tab); // the window now shows keyboard focus
    // Deleted at once rather than with deleteLater(), so the focus is already without an owner
    // when the new page is added and shown.
    delete previous;
    auto* page = new PlainTitlePage(QStringLiteral("Finance"), true, &window);
    column->addWidget(page);
    page->show();
    auto* back = page->findChild<QPushButton*>(QStringLiteral("plainTitlePageBack"));
    // The page itself has to end up with the focus. This is retried because focus can move while
    // events are handled; checking the button first could pass before anything had moved.
    QTRY_COMPARE(QApplication::focusWidget(), page);
    QVERIFY(!back->hasFocus());
    // The button is passed over only at the opening: one Tab from the page must still reach it, or
    // it would be lost to keyboard users.
    QTest::keyClick(page, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), back);
}

void TestStateViews::titlePageFollowsTheDirection()
{
    PlainTitlePage page(QStringLiteral("Tableau de bord"));
    auto* title = page.findChild<QLabel*>(QStringLiteral("plainTitlePageTitle"));
    // Qt mirrors AlignLeft by itself in a right-to-left widget unless AlignAbsolute is set. The
    // mask keeps that flag, so the test requires the page to name the real side, and to swap it
    // when the direction changes.
    QCOMPARE(title->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
    page.setLayoutDirection(Qt::RightToLeft);
    QTRY_COMPARE(title->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
}

// F5 belongs to the page holding the focus: the page beside it does not refresh.
void TestStateViews::refreshRunsFromItsButtonAndF5WithinItsPage()
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* first = new QWidget;
    auto* second = new QWidget;
    layout->addWidget(first);
    layout->addWidget(second);
    int firstRuns = 0;
    int secondRuns = 0;
    // The returned button is not placed by the call; the test puts it in a layout itself. The
    // second page's button is left aside, as only its key is tried.
    auto* button = installRefreshAction(first, [&] { ++firstRuns; });
    installRefreshAction(second, [&] { ++secondRuns; });
    auto* firstField = new QLineEdit(first);
    auto* secondField = new QLineEdit(second);
    (new QVBoxLayout(first))->addWidget(firstField);
    (new QVBoxLayout(second))->addWidget(secondField);
    // Must come after the QVBoxLayout is set on the first page: until then layout() is null.
    first->layout()->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    button->click();
    QCOMPARE(firstRuns, 1);
    // The focus is moved before the key is sent because the focus, not the receiver of the event,
    // decides which page's shortcut applies.
    firstField->setFocus();
    QTest::keyClick(firstField, Qt::Key_F5);
    QCOMPARE(firstRuns, 2);
    QCOMPARE(secondRuns, 0);
    secondField->setFocus();
    QTest::keyClick(secondField, Qt::Key_F5);
    // Still 2, one from the click and one from the first F5: the second F5 went to the other page
    // alone.
    QCOMPARE(firstRuns, 2);
    QCOMPARE(secondRuns, 1);
    QCOMPARE(button->toolTip(), QStringLiteral("Actualiser"));
}

// Enter, like Escape, answers no: the focus opens on "Annuler"; "Supprimer" still answers yes
// to a click or to Enter once the user has moved to it.
void TestStateViews::destructiveQuestionDeletesOnlyOnItsButton_data()
{
    // Three kinds of question by four ways to answer, twelve rows; only the rows that first move
    // to the confirm button expect a yes. The key travels as an int and is cast back when it is
    // pressed.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("moveToConfirm");
    QTest::addColumn<bool>("confirmed");
    for (const char* kind : { "deletion", "question", "questionWithText" }) {
        QTest::addRow("%s, Enter", kind)
            << QString::fromLatin1(kind) << int(Qt::Key_Return) << false << false;
        QTest::addRow("%s, keypad Enter", kind)
            << QString::fromLatin1(kind) << int(Qt::Key_Enter) << false << false;
        QTest::addRow("%s, Escape", kind)
            << QString::fromLatin1(kind) << int(Qt::Key_Escape) << false << false;
        QTest::addRow("%s, on Supprimer, Enter", kind)
            << QString::fromLatin1(kind) << int(Qt::Key_Return) << true << true;
    }
}

void TestStateViews::destructiveQuestionDeletesOnlyOnItsButton()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(bool, moveToConfirm);
    QFETCH(bool, confirmed);
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    int answers = 0;
    const zantiro::Confirmation question { .title = QStringLiteral("Confirmation"),
        .text = QStringLiteral("Supprimer \"devis.pdf\" ?"),
        .confirmLabel = QStringLiteral("Supprimer"),
        .objectName = QStringLiteral("delete"),
        .destructive = true };
    // These calls must return while the question is still open: the dialog is looked up right
    // after them, and a blocking exec() would leave nobody to press the key.
    if (kind == QLatin1String("deletion"))
        zantiro::confirmDeletion(&window, QStringLiteral("delete"), [&] { ++answers; });
    else if (kind == QLatin1String("question"))
        zantiro::askConfirmation(&window, question, [&] { ++answers; });
    else
        zantiro::askConfirmationWithText(
            &window, question, QStringLiteral("Motif"), [&](const QString&) { ++answers; });
    // confirmDeletion() adds "_dialog" to the name it is given, while the other two use it as it
    // is. The buttons are named "delete_cancel" and "delete_confirm" in all three cases.
    const QString dialogName
        = kind == QLatin1String("deletion") ? QStringLiteral("delete_dialog") : QStringLiteral("delete");
    // A QPointer turns null if the dialog is deleted on closing, which lets the wait further down
    // accept a dialog that is gone as well as one that is hidden.
    QPointer<QDialog> dialog = window.findChild<QDialog*>(dialogName);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("delete_cancel"));
    auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("delete_confirm"));
    QVERIFY(cancel && confirm);
    QCOMPARE(confirm->property("variant").toString(), QStringLiteral("destructive"));
    // The default button is what Enter presses from a field that is not a button, so this is what
    // keeps Enter in the reason field from deleting.
    QVERIFY(cancel->isDefault());
    QVERIFY(!confirm->isDefault());
    // The question with a reason opens where typing starts.
    if (kind == QLatin1String("questionWithText"))
        QTRY_COMPARE(
            QApplication::focusWidget(), dialog->findChild<QLineEdit*>(QStringLiteral("delete_field")));
    else
        QTRY_COMPARE(QApplication::focusWidget(), cancel);
    if (moveToConfirm)
        confirm->setFocus();
    // Sent to whatever holds the focus, as a real key press would be. In the "questionWithText"
    // row that moves to the confirm button the reason is still empty, and the answer is a yes all
    // the same.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    // An exact count, so a callback run twice for one answer fails too.
    QCOMPARE(answers, confirmed ? 1 : 0);
}

void TestStateViews::aSecondWriteIsAskedBeforeItIsMade_data()
{
    // Holding the button's object name lets the test click it by lookup, with "escape" as the one
    // value that is no button.
    QTest::addColumn<QString>("answer"); // the button clicked, or "escape"
    QTest::addColumn<bool>("again");
    QTest::newRow("Enregistrer aussi") << QStringLiteral("secondWrite_confirm") << true;
    QTest::newRow("Non") << QStringLiteral("secondWrite_cancel") << false;
    QTest::newRow("Escape") << QStringLiteral("escape") << false;
}

// What is stored and what was asked since, in the user's words; only its button writes again.
void TestStateViews::aSecondWriteIsAskedBeforeItIsMade()
{
    QFETCH(QString, answer);
    QFETCH(bool, again);
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QString question
        = QStringLiteral("Le paiement de 5,000 de <b>Client</b> est enregistré. Enregistrer aussi 48,000 ?");
    // A QCoro task starts running when it is called, up to its first suspension, so the dialog
    // already exists on the next line. The task is kept and awaited only after the answer, since
    // awaiting it here would wait for a click that never comes.
    QCoro::Task<bool> asking = zantiro::askSecondWrite(&window, question);
    QPointer<QDialog> dialog = window.findChild<QDialog*>(QString::fromLatin1(zantiro::kSecondWriteDialog));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* text = dialog->findChild<QLabel*>(QStringLiteral("secondWrite_text"));
    QVERIFY(text);
    // Words of the server (a name) are never read as markup.
    QCOMPARE(text->textFormat(), Qt::PlainText);
    // The question holds "<b>Client</b>" on purpose: the tags must come back as typed.
    QCOMPARE(text->text(), question);
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("secondWrite_confirm"))->text(),
        QStringLiteral("Enregistrer aussi"));
    if (answer == QLatin1String("escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        dialog->findChild<QPushButton*>(answer)->click();
    // The task can only be moved, not copied. Closing by Escape must finish it with false rather
    // than leave it waiting.
    QCOMPARE(zantiro::test::awaitTask(std::move(asking)), again);
}

void TestStateViews::questionTitleReadsAsATitle_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("ltr") << Qt::LeftToRight;
    QTest::newRow("rtl") << Qt::RightToLeft;
}

// A question's title was drawn in the light grey of a subtitle, as if disabled.
void TestStateViews::questionTitleReadsAsATitle()
{
    QFETCH(Qt::LayoutDirection, direction);
    QWidget window;
    window.setLayoutDirection(direction);
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The fields left out of the braces keep their defaults, so this is a question that is not
    // marked destructive. Nothing confirms it, hence the empty callback.
    zantiro::askConfirmation(&window,
        { .title = QStringLiteral("Avance fournisseur détectée"),
            .text = QStringLiteral("Le règlement dépasse les montants affectés aux BE."),
            .confirmLabel = QStringLiteral("Confirmer"),
            .objectName = QStringLiteral("advance") },
        [] {});
    QPointer<QDialog> dialog = window.findChild<QDialog*>(QStringLiteral("advance"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* title = dialog->findChild<QLabel*>(QStringLiteral("advance_title"));
    auto* text = dialog->findChild<QLabel*>(QStringLiteral("advance_text"));
    QVERIFY(title && text);
    const zantiro::AppColors& c = zantiro::AppTheme::colors();
    QCOMPARE(title->palette().color(QPalette::WindowText), c.textPrimary);
    // pixelSize() is -1 for a font sized in points, so this also requires the title to be sized in
    // pixels.
    QCOMPARE(title->font().pixelSize(), zantiro::AppTheme::sizes().dialogTitlePx);
    QVERIFY(title->font().bold());
    // Drawn darker than the text under it, not in the disabled grey: its darkest pixel is near black.
    const QImage image = title->grab().toImage();
    // Glyph edges are blended with the background, so no single pixel can be relied on; the
    // minimum over the whole picture finds the core of a stroke. Grabbing also shows what is
    // really painted, which the palette alone does not prove.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, image.pixelColor(x, y).lightness());
    QVERIFY2(darkest < 60, qPrintable(QString::number(darkest)));
    QVERIFY(title->font().pixelSize() > text->font().pixelSize());
    // Closed before the window goes out of scope, so no open question reaches the next row.
    dialog->close();
}

void TestStateViews::confirmTakesTheCallersColour_data()
{
    const zantiro::AppColors& c = zantiro::AppTheme::colors();
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<QColor>("fill");
    // An invalid QColor stands for "no colour chosen", and the expected fill is then the theme's
    // error colour.
    QTest::newRow("a colour of its caller") << c.deleteRed << c.deleteRed;
    QTest::newRow("none: the destructive red") << QColor() << c.error;
}

// The confirm button is filled with the colour its caller chose, at rest and pressed, its label in
// white on it; without one it is the theme's destructive button.
void TestStateViews::confirmTakesTheCallersColour()
{
    QFETCH(QColor, chosen);
    QFETCH(QColor, fill);
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    zantiro::askConfirmation(&window,
        { .title = QStringLiteral("Supprimer cette unité"),
            .confirmLabel = QStringLiteral("Supprimer"),
            .objectName = QStringLiteral("unit"),
            .destructive = true,
            .confirmColor = chosen },
        [] {});
    QPointer<QDialog> dialog = window.findChild<QDialog*>(QStringLiteral("unit"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("unit_confirm"));
    QVERIFY(confirm);
    // Enter still answers no.
    QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("unit_cancel"))->isDefault());
    // Samples the middle column near the top edge, above the label: (60, 3) in a picture 120 wide.
    // Each call grabs the button anew, so the retry below sees the current painting and not an old
    // picture.
    const auto fillOf = [confirm] {
        const QImage image = confirm->grab().toImage();
        return image.pixelColor(image.width() / 2, 3);
    };
    QTRY_COMPARE(fillOf(), fill);
    const QImage image = confirm->grab().toImage();
    // Its label, in the middle of it.
    int lightest = 0;
    // Looks only at the middle half of the width and the middle third of the height: for 120 x 48,
    // columns 30 to 89 and rows 16 to 31. This keeps light pixels around the button's corners from
    // passing for the label.
    for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y)
        for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
            lightest = std::max(lightest, image.pixelColor(x, y).lightness());
    QVERIFY2(lightest > 240, qPrintable(QString::number(lightest)));
    // The pressed fill is compared only for a caller's colour; for the theme's own button nothing
    // is required of the pressed state.
    if (chosen.isValid()) {
        // setDown() shows the pressed look without emitting clicked(), so the question stays open
        // and unanswered. It is undone before the dialog closes.
        confirm->setDown(true);
        QCOMPARE(fillOf(), fill);
        confirm->setDown(false);
    }
    dialog->close();
}

// Creates the QApplication before running the slots, which is why qApp can be used in
// initTestCase(). The .moc include has to stay, since the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestStateViews)
#include "test_state_views.moc"
