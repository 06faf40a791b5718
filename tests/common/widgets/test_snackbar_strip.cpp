/*
 * Checks how a snackbar message gets a strip of room at the foot of a window, page area or dialog,
 * and when it goes away. Tests build a page, raise a message through SnackbarUtil from one of its
 * widgets, then read the outcome from the window's SnackbarHost: current() is the bar, holder()
 * the widget whose foot it stands at, owner() the page or dialog it belongs to, null for a shell's
 * notice. Layout results are awaited with the QTRY macros, while message expiry is driven by a
 * ManualScheduler, so no test waits out a real delay. The fixture's window, scheduler and host are
 * set up anew for each data row.
 */
#include "common/widgets/phase_test_banner.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/snackbar_util.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;
using zantiro::AppTheme;
using zantiro::ManualScheduler;
using zantiro::Navigator;
using zantiro::Snackbar;
using zantiro::SnackbarHost;
using zantiro::SnackbarUtil;
using zantiro::test::coveredBySnackbar;
using zantiro::test::outOfReachUnderSnackbar;

namespace {

// A page of rows in a scroll area, its figures and its action along its foot, as most pages are.
struct RowsPage {
    // The struct owns nothing: the other widgets go with the page, which belongs to its parent or,
    // built without one, to whoever takes it over.
    QWidget* page = nullptr;
    QScrollArea* scroll = nullptr;
    // Null if the page is built with no rows; the test that scrolls to it relies on the default of
    // 40.
    QLabel* lastRow = nullptr;
    QLabel* footer = nullptr;
    QPushButton* save = nullptr;
};

// With a null parent the caller must hand the page to an owner, as the tests do by wrapping it in
// a unique_ptr for a navigator's push().
RowsPage rowsPage(QWidget* parent, int rows = 40)
{
    RowsPage made;
    made.page = new QWidget(parent);
    auto* column = new QVBoxLayout(made.page);
    column->setContentsMargins(0, 0, 0, 0);
    made.scroll = new QScrollArea(made.page);
    // Lets the body take the viewport's width while its 40 rows still overflow in height, so there
    // is something to scroll.
    made.scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* lines = new QVBoxLayout(body);
    for (int i = 1; i <= rows; ++i) {
        auto* row = new QLabel(QStringLiteral("Ligne %1 — 12,500").arg(i), body);
        lines->addWidget(row);
        made.lastRow = row;
    }
    // The scroll area takes ownership of the body here, which is why it was created without a
    // parent.
    made.scroll->setWidget(body);
    // The only item with a stretch, so all height lost to a strip comes out of the rows; the
    // figures and the button keep their size and just move up. The strip test's exact height check
    // depends on this.
    column->addWidget(made.scroll, 1);
    made.footer = new QLabel(QStringLiteral("5 éléments au total"), made.page);
    column->addWidget(made.footer);
    made.save = new QPushButton(QStringLiteral("Sauvegarder"), made.page);
    column->addWidget(made.save);
    return made;
}

// Screen coordinates, so that widgets with different parents can be compared; geometry() alone is
// relative to each one's own parent.
QRect globalRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

} // namespace

// Qt Test runs each private slot as a test, apart from init and cleanup, and feeds it the rows of
// the slot of the same name ending in _data. A new test with rows needs both slots, spelled alike.
class TestSnackbarStrip : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aMessageTakesAStripOfItsOwnAtTheFoot_data();
    void aMessageTakesAStripOfItsOwnAtTheFoot();
    void theStripFollowsTheWindowAndGivesItsRoomBack();
    void aMainWindowGivesItsRoomToo();
    void aShellPageMessageStandsAtTheFootOfItsArea();
    void theTestBannerStaysAboveTheStrip();
    void staysAboveContentAddedLater();
    void aMessageWithADialogOpenStandsAtTheDialogsFoot_data();
    void aMessageWithADialogOpenStandsAtTheDialogsFoot();
    void aDialogThatCannotShrinkGrowsAndTakesItsHeightBack();
    void aWindowGoingWithItsDialogsTakesTheirMessageAlong_data();
    void aWindowGoingWithItsDialogsTakesTheirMessageAlong();

    void aMessageEndsWithItsPage_data();
    void aMessageEndsWithItsPage();
    void aShellMessageStaysAboveEveryPage();

    void theActionIsReachedByItsKey_data();
    void theActionIsReachedByItsKey();

private:
    // Null both when no message is up and when init stopped before it reached the host, so tests
    // can use it directly in a check.
    Snackbar* shown() const { return m_host ? m_host->current() : nullptr; }
    // A navigator in the window holding a first page and the page given.
    Navigator* navigatorWith(std::unique_ptr<QWidget> page);

    // Parent, direct or not, of the widgets the tests build in it, including dialogs left open, so
    // resetting it clears a test's leftovers.
    std::unique_ptr<QWidget> m_window;
    // Declared after the window, so it would be destroyed before it; cleanup resets the window
    // first, and the host never outlasts the clock it was given.
    std::unique_ptr<ManualScheduler> m_scheduler;
    // Borrowed from the window, and valid only between init and cleanup.
    SnackbarHost* m_host = nullptr;
};

// Qt Test calls this before each data row, not just once a test, so every row starts with an empty
// 800 by 600 window without a layout.
void TestSnackbarStrip::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_window->move(0, 0);
    m_window->show();
    // Sizes and visibility mean little until the window is on screen. On failure the macro returns
    // at once and the host stays null.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_scheduler = std::make_unique<ManualScheduler>();
    m_host = SnackbarHost::of(m_window.get());
    // Must come before the first message, so that its time is counted by the manual clock: it then
    // ends only when a test calls advance().
    m_host->setScheduler(m_scheduler.get());
}

void TestSnackbarStrip::cleanup()
{
    // The scheduler is left alone here and replaced by the next init, so it is still alive while
    // the window and its message are torn down.
    m_window.reset();
    m_host = nullptr;
    // The direction belongs to the application, not the window: without this an Arabic row would
    // leave the later tests mirrored.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// Leaves the navigator at depth 2, the given page on top of "home", so there is a page to go back
// to. It installs the window's layout, so a test calls it at most once and sets no other layout
// there.
Navigator* TestSnackbarStrip::navigatorWith(std::unique_ptr<QWidget> page)
{
    auto* column = new QVBoxLayout(m_window.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* navigator = new Navigator(m_window.get());
    column->addWidget(navigator);
    navigator->push(std::make_unique<QLabel>(QStringLiteral("Accueil")), QStringLiteral("home"));
    navigator->push(std::move(page), QStringLiteral("page"));
    return navigator;
}

void TestSnackbarStrip::aMessageTakesAStripOfItsOwnAtTheFoot_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("action");
    QTest::addColumn<bool>("arabic");
    // Long enough to wrap over several lines in an 800 wide window, so the strip's height cannot
    // be taken as fixed. The "long, Arabic" row reuses this French text: there only the layout
    // direction changes.
    const QString longer = QStringLiteral(
        "Le serveur a refusé l'enregistrement : la quantité demandée dépasse le stock du dépôt choisi, "
        "choisissez un autre dépôt ou réduisez la quantité avant d'enregistrer de nouveau ce document.");
    QTest::newRow("short") << QStringLiteral("Nomenclature supprimée.") << false << false;
    QTest::newRow("long") << longer << false << false;
    QTest::newRow("with an action") << QStringLiteral("Modifié ailleurs.") << true << false;
    QTest::newRow("long, Arabic") << longer << false << true;
    QTest::newRow("with an action, Arabic") << QStringLiteral("تعارض") << true << true;
}

// "Nomenclature supprimée." lay over "5 éléments au total", "Devis enregistré." over a row's
// Total TTC: the page now gives the message room of its own, its rows scroll above it.
void TestSnackbarStrip::aMessageTakesAStripOfItsOwnAtTheFoot()
{
    QFETCH(QString, message);
    QFETCH(bool, action);
    QFETCH(bool, arabic);
    if (arabic)
        QApplication::setLayoutDirection(Qt::RightToLeft);
    RowsPage made = rowsPage(nullptr);
    QWidget* page = made.page;
    // Ownership passes to the navigator here; the raw pointers in made stay usable as long as the
    // window lives.
    navigatorWith(std::unique_ptr<QWidget>(made.page));
    QTRY_VERIFY(made.save->isVisible());
    // Taken before the message, as the height the strip is to be subtracted from.
    const int scrollHeight = made.scroll->height();

    if (action)
        SnackbarUtil::showConflict(made.save, message, [] {});
    else
        SnackbarUtil::showError(made.save, message);
    Snackbar* bar = shown();
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(m_host->holder(), m_window.get());
    // The message was raised from the button, yet it belongs to the page around it, while the room
    // is given by the whole window.
    QCOMPARE(m_host->owner(), page);
    const int padding = AppTheme::sizes().snackbarStripPadding;
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge: a bar
    // at y 550 and 42 high has bottom 591 and edge 592, which fits a padding of 8 in a window 600
    // high.
    QCOMPARE(bar->geometry().bottom() + 1, 600 - padding);
    QCOMPARE(bar->width(), 800 - 2 * padding);
    // The page laid out above it: its action, its figures and its rows' end in sight.
    QTRY_VERIFY(made.save->mapTo(m_window.get(), QPoint(0, made.save->height())).y() <= bar->y() - padding);
    // The bar has padding above and below it: were it 42 high with a padding of 8, the rows would
    // lose 58. The wait above has let the layout settle, so this can be compared at once.
    QCOMPARE(made.scroll->height(), scrollHeight - (bar->height() + 2 * padding));
    QVERIFY2(
        coveredBySnackbar(page).isEmpty(), qPrintable(coveredBySnackbar(page).join(QStringLiteral("; "))));
    QVERIFY2(outOfReachUnderSnackbar(page).isEmpty(),
        qPrintable(outOfReachUnderSnackbar(page).join(QStringLiteral("; "))));
    // Scrolled to its end, the list must show its last row whole above the bar; a strip laid over
    // the rows would hide that row for good.
    made.scroll->ensureWidgetVisible(made.lastRow);
    QVERIFY(globalRect(made.lastRow).bottom() < globalRect(bar).top());
    if (action) {
        const auto* key = bar->findChild<QLabel*>(QStringLiteral("snackbarKey"));
        QVERIFY(key && key->isVisible());
        QCOMPARE(key->text(), QStringLiteral("F8"));
        // The action at the end, the text from the start, as the page reads.
        QTRY_COMPARE(bar->actionButton()->x() < bar->width() / 2, arabic);
    }
}

void TestSnackbarStrip::theStripFollowsTheWindowAndGivesItsRoomBack()
{
    RowsPage made = rowsPage(m_window.get());
    auto* column = new QVBoxLayout(m_window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(made.page);
    // Waits for the page to fill the window first, so that the later drop to 600 less the strip
    // can only come from the message.
    QTRY_COMPARE(made.page->height(), 600);
    SnackbarUtil::showInfo(m_window.get(), QStringLiteral("Hors ligne"));
    Snackbar* bar = shown();
    const int padding = AppTheme::sizes().snackbarStripPadding;
    QTRY_COMPARE(made.page->height(), 600 - bar->height() - 2 * padding);

    // Resized with the message up: the bar must move to the new foot and narrow to 500 less its
    // paddings, and the page must end above it again.
    m_window->resize(500, 400);
    QTRY_COMPARE(bar->geometry().bottom() + 1, 400 - padding);
    QCOMPARE(bar->width(), 500 - 2 * padding);
    QTRY_COMPARE(made.page->geometry().bottom() + 1, bar->y() - padding);

    // Four seconds on the manual clock are enough to end an info message, and it is gone as soon
    // as advance() returns.
    m_scheduler->advance(4s);
    QVERIFY(!shown());
    // Margins left behind would leave an empty band at the foot; the page must also get the full
    // 400 of the new height, not the old 600.
    QCOMPARE(m_window->contentsMargins(), QMargins());
    QTRY_COMPARE(made.page->height(), 400);
}

// The app's window: the navigator, its central widget, shrinks above the strip.
void TestSnackbarStrip::aMainWindowGivesItsRoomToo()
{
    // A window of its own, so shown() and the fixture's host do not see this message, and the test
    // asks SnackbarHost::of for this one. Its host is not given the manual clock either, hence
    // dismiss() to end the message.
    QMainWindow window;
    auto* navigator = new Navigator(&window);
    window.setCentralWidget(navigator);
    window.resize(1366, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RowsPage made = rowsPage(nullptr);
    navigator->push(std::make_unique<QLabel>(QStringLiteral("Accueil")), QStringLiteral("home"));
    navigator->push(std::unique_ptr<QWidget>(made.page), QStringLiteral("page"));
    QTRY_VERIFY(made.save->isVisible());
    SnackbarUtil::showSuccess(made.save, QStringLiteral("Devis enregistré."));
    Snackbar* bar = SnackbarHost::of(&window)->current();
    QTRY_COMPARE(navigator->geometry().bottom() + 1, bar->y() - AppTheme::sizes().snackbarStripPadding);
    QVERIFY2(coveredBySnackbar(made.page).isEmpty(),
        qPrintable(coveredBySnackbar(made.page).join(QStringLiteral("; "))));
    QVERIFY2(outOfReachUnderSnackbar(made.page).isEmpty(),
        qPrintable(outOfReachUnderSnackbar(made.page).join(QStringLiteral("; "))));
    SnackbarHost::of(&window)->dismiss();
    QTRY_COMPARE(navigator->height(), 768);
}

// Beside the open sidebar, a shell's page takes the message at the foot of the area it is shown in.
void TestSnackbarStrip::aShellPageMessageStandsAtTheFootOfItsArea()
{
    auto shell = std::make_unique<QWidget>();
    SnackbarHost::markAsShell(shell.get());
    auto* row = new QHBoxLayout(shell.get());
    row->setContentsMargins(0, 0, 0, 0);
    auto* sidebar = new QPushButton(QStringLiteral("Ventes"), shell.get());
    sidebar->setMinimumWidth(248);
    row->addWidget(sidebar, 0, Qt::AlignTop);
    auto* area = new QWidget(shell.get());
    SnackbarHost::markAsPageArea(area);
    auto* areaColumn = new QVBoxLayout(area);
    areaColumn->setContentsMargins(0, 0, 0, 0);
    RowsPage made = rowsPage(area);
    // This page is placed by a plain layout and not pushed on a navigator, so it is marked by
    // hand; the owner checked below is this page and not the shell around it.
    Navigator::markAsPage(made.page);
    areaColumn->addWidget(made.page);
    row->addWidget(area, 1);
    // Kept before the move, since the unique_ptr is empty afterwards and the shell is needed again
    // to raise its own notice.
    QWidget* shellPage = shell.get();
    navigatorWith(std::move(shell));
    QTRY_VERIFY(made.save->isVisible());

    SnackbarUtil::showSuccess(made.save, QStringLiteral("Nomenclature supprimée."));
    Snackbar* bar = shown();
    QCOMPARE(m_host->holder(), area);
    QCOMPARE(m_host->owner(), made.page);
    QCOMPARE(bar->parentWidget(), area);
    // The sidebar button is aligned to the top, so a bar at the foot could run under its column
    // without touching it. The left edge is what shows that the bar keeps to the area.
    QVERIFY(globalRect(bar).left() >= globalRect(area).left());
    QVERIFY(!globalRect(bar).intersects(globalRect(sidebar)));
    QVERIFY2(coveredBySnackbar(made.page).isEmpty(),
        qPrintable(coveredBySnackbar(made.page).join(QStringLiteral("; "))));
    QVERIFY2(outOfReachUnderSnackbar(made.page).isEmpty(),
        qPrintable(outOfReachUnderSnackbar(made.page).join(QStringLiteral("; "))));

    // The shell's own notice stands at the window's foot, above whatever page.
    SnackbarUtil::showInfo(shellPage, QStringLiteral("Nouvelle version disponible"));
    QCOMPARE(m_host->holder(), m_window.get());
    QCOMPARE(m_host->owner(), nullptr);
    // The notice replaced the page's message, so the area must have got its room back even though
    // a message is still up elsewhere.
    QCOMPARE(area->contentsMargins(), QMargins());
}

void TestSnackbarStrip::theTestBannerStaysAboveTheStrip()
{
    auto* column = new QVBoxLayout(m_window.get());
    column->setContentsMargins(0, 0, 0, 0);
    // The filler takes all spare height and pushes the banner down to the foot, the very place the
    // strip wants. A y above 0 then tells that the layout has run.
    column->addWidget(new QWidget(m_window.get()), 1);
    auto* banner = new zantiro::PhaseTestBanner(m_window.get());
    column->addWidget(banner);
    QTRY_VERIFY(banner->y() > 0);
    SnackbarUtil::showError(m_window.get(), QStringLiteral("Échec de la connexion"));
    Snackbar* bar = shown();
    QTRY_COMPARE(banner->geometry().bottom() + 1, bar->y() - AppTheme::sizes().snackbarStripPadding);
    QVERIFY(banner->isVisible());
}

void TestSnackbarStrip::staysAboveContentAddedLater()
{
    SnackbarUtil::showSuccess(m_window.get(), QStringLiteral("Vente validée"));
    // A child shown later stacks above its older siblings, so this filled page would cover the bar
    // unless the bar is raised again. Nothing waits between show() and the check, so that has to
    // happen at once.
    auto* page = new QWidget(m_window.get());
    page->setAutoFillBackground(true);
    page->setGeometry(m_window->rect());
    page->show();
    // A few pixels in from the corner, to probe the bar's body and not its edge. childAt() returns
    // the topmost, deepest child there, so the bar's own label or button counts as well.
    const QPoint inside = shown()->geometry().topLeft() + QPoint(4, 4);
    QWidget* top = m_window->childAt(inside);
    QVERIFY(top == shown() || shown()->isAncestorOf(top));
}

// A dialog's own message ends when the user closes the dialog, but goes on to the window when the
// dialog is accepted or deleted by code. A message from the page below outlives the dialog even
// when the user closes it.
void TestSnackbarStrip::aMessageWithADialogOpenStandsAtTheDialogsFoot_data()
{
    QTest::addColumn<bool>("fromTheDialog");
    QTest::addColumn<QRect>("dialogPlace");
    QTest::addColumn<QString>("closed");
    QTest::addColumn<bool>("staysAfter");
    // "Ajouter un utilisateur": its server error lay over the list's pager under the dialog.
    QTest::newRow("from the dialog, closed by the user")
        << true << QRect(200, 150, 400, 430) << "escape" << false;
    QTest::newRow("from the dialog, which closes itself")
        << true << QRect(200, 150, 400, 430) << "accept" << true;
    QTest::newRow("from the dialog, deleted at once")
        << true << QRect(200, 150, 400, 430) << "delete" << true;
    QTest::newRow("from the page under the dialog, closed by the user")
        << false << QRect(200, 150, 400, 430) << "escape" << true;
    // The till's payment sheet: "Paiement incomplet." lay over its figures.
    QTest::newRow("from a sheet over the whole window") << true << QRect(0, 0, 800, 600) << "escape" << false;
    // It binds Escape to a shortcut of its own, which takes the key before any widget sees it.
    QTest::newRow("from a sheet closed by its own Escape key")
        << true << QRect(0, 0, 800, 600) << "shortcut" << false;
}

void TestSnackbarStrip::aMessageWithADialogOpenStandsAtTheDialogsFoot()
{
    QFETCH(bool, fromTheDialog);
    QFETCH(QRect, dialogPlace);
    QFETCH(QString, closed);
    QFETCH(bool, staysAfter);

    RowsPage made = rowsPage(nullptr);
    QWidget* page = made.page;
    navigatorWith(std::unique_ptr<QWidget>(made.page));
    QTRY_VERIFY(made.save->isVisible());
    // Guarded, because the "delete" row destroys it and the last check has to know. It is a child
    // of the page, which ties it to the fixture window's host.
    QPointer<QDialog> dialog = new QDialog(page);
    // Without a frame the dialog's geometry is its whole extent, so the sheet row covers the 800
    // by 600 window exactly.
    dialog->setWindowFlag(Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(new QLabel(QStringLiteral("Payer crédit — V-000123 (Reste 25.500)"), dialog));
    auto* login = new QLineEdit(dialog);
    column->addWidget(login);
    column->addStretch(1);
    auto* add = new QPushButton(QStringLiteral("Ajouter"), dialog);
    column->addWidget(add);
    // A dialog is placed in screen coordinates, so the row's rectangle, given relative to the
    // window, is shifted by where the window really stands.
    dialog->setGeometry(dialogPlace.translated(m_window->mapToGlobal(QPoint(0, 0))));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const int addBottom = add->geometry().bottom();

    SnackbarUtil::showSuccess(fromTheDialog ? static_cast<QWidget*>(add) : made.save,
        QStringLiteral("Ce nom d'utilisateur existe déjà."));
    Snackbar* bar = shown();
    QVERIFY(bar->isVisible());
    // Holds for both sources: with the dialog open, even the page's message stands in the dialog.
    // Only the owner differs, and that decides what happens on closing.
    QCOMPARE(bar->parentWidget(), dialog);
    QCOMPARE(m_host->holder(), dialog);
    QCOMPARE(m_host->owner(), fromTheDialog ? dialog : page);
    QTRY_VERIFY(add->geometry().bottom() < bar->y());
    QVERIFY2(coveredBySnackbar(add).isEmpty(), qPrintable(coveredBySnackbar(add).join(QStringLiteral("; "))));
    // The button may move up to make room, but not down from where it stood before the message.
    QVERIFY(add->geometry().bottom() <= addBottom);

    if (closed == QLatin1String("shortcut")) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), dialog);
        // This context fires only while the focus is in the dialog or a child of it, hence the
        // setFocus() before the key is sent.
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        // The dialog is rejected from a zero timer, after the key press has been dealt with, so
        // closing has to be awaited. It must still count as closed by the user: this row expects
        // the message to end.
        connect(escape, &QShortcut::activated, dialog,
            [dialog] { QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); }); });
        login->setFocus();
        QTest::keyClick(login, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
    } else if (closed == QLatin1String("escape"))
        QTest::keyClick(login, Qt::Key_Escape);
    else if (closed == QLatin1String("accept"))
        dialog->accept();
    else
        delete dialog.data();
    if (staysAfter) {
        QTRY_COMPARE(m_host->holder(), m_window.get());
        // The same bar, moved and not made again, so it must have left the dialog before the
        // dialog could delete it as a child.
        QCOMPARE(shown(), bar);
        QVERIFY(bar->isVisible());
        QCOMPARE(m_host->owner(), page);
        QVERIFY2(coveredBySnackbar(page).isEmpty(),
            qPrintable(coveredBySnackbar(page).join(QStringLiteral("; "))));
    } else {
        QVERIFY(!shown());
    }
    // Closed dialogs still exist and must have given their margin back; for a deleted one there is
    // nothing to read, and two empty margins are compared.
    QCOMPARE(dialog ? dialog->contentsMargins() : QMargins(), QMargins());
}

// A dialog already at its least height grows by the strip, and gives that back with the message.
void TestSnackbarStrip::aDialogThatCannotShrinkGrowsAndTakesItsHeightBack()
{
    auto* dialog = new QDialog(m_window.get());
    auto* column = new QVBoxLayout(dialog);
    auto* note = new QLabel(QStringLiteral("Réservation importée"), dialog);
    // The dialog opens at the height its layout asks for, this 200 plus margins, so the strip
    // cannot be taken from the content.
    note->setMinimumHeight(200);
    column->addWidget(note);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const int height = dialog->height();
    SnackbarUtil::showError(note, QStringLiteral("Dépôt obligatoire."));
    QTRY_VERIFY(dialog->height() > height);
    // Shows that the dialog really grew, and did not squeeze the label to fit the bar.
    QCOMPARE(note->height(), 200);
    QVERIFY2(
        coveredBySnackbar(note).isEmpty(), qPrintable(coveredBySnackbar(note).join(QStringLiteral("; "))));
    m_host->dismiss();
    QTRY_COMPARE(dialog->height(), height);
}

void TestSnackbarStrip::aWindowGoingWithItsDialogsTakesTheirMessageAlong_data()
{
    QTest::addColumn<bool>("fromTheDialog");
    QTest::newRow("raised by the dialog") << true;
    QTest::newRow("raised by the page under it") << false;
}

// The users' list closed with "Ajouter un utilisateur" and its message open: the window deletes
// the dialog, which hides as it goes, and the message has no window left to go on to.
void TestSnackbarStrip::aWindowGoingWithItsDialogsTakesTheirMessageAlong()
{
    QFETCH(bool, fromTheDialog);
    // The navigator is itself the top-level window here, so that the test can destroy it whole
    // while the fixture's window stays.
    auto window = std::make_unique<Navigator>();
    window->resize(800, 600);
    window->push(std::make_unique<QLabel>(QStringLiteral("Utilisateurs")), QStringLiteral("users"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget* page = window->currentPage();
    auto* dialog = new QDialog(page);
    auto* column = new QVBoxLayout(dialog);
    auto* login = new QLineEdit(dialog);
    column->addWidget(login);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    SnackbarUtil::showSuccess(
        fromTheDialog ? static_cast<QWidget*>(login) : page, QStringLiteral("Enregistré."));
    // Guarded, so that its deletion can be seen. In both rows the bar is a child of the dialog,
    // hence the parent check below.
    QPointer<Snackbar> bar = SnackbarHost::of(page)->current();
    QCOMPARE(bar->parentWidget(), dialog);
    // Takes the page and the dialog with it, so their raw pointers must not be used from here on.
    window.reset();
    // No event loop runs at this point, so objects waiting on deleteLater() are deleted by hand
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!bar);
}

void TestSnackbarStrip::aMessageEndsWithItsPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("ends");
    // "Sélectionnez le dépôt d'où sortent les matériaux." outlived its page and covered the next
    // one's count; the prospect's "Archiver" followed the user to three other pages.
    for (const char* kind : { "hint", "success", "refusal", "action" }) {
        for (const char* leave : { "back button", "escape", "alt+left", "push by a click" })
            QTest::addRow("%s, %s", kind, leave) << kind << leave << true;
    }
    // "Enregistrement effectué avec succès" and the form closes of itself: the news is read on
    // the page it returns to. What asks for an action never goes on.
    QTest::newRow("success, its page closes itself") << "success"
                                                     << "pop" << false;
    QTest::newRow("success, its page opens another") << "success"
                                                     << "push" << false;
    QTest::newRow("action, its page closes itself") << "action"
                                                    << "pop" << true;
    QTest::newRow("refusal, its page closes itself") << "refusal"
                                                     << "pop" << true;
}

void TestSnackbarStrip::aMessageEndsWithItsPage()
{
    QFETCH(QString, kind);
    QFETCH(QString, leave);
    QFETCH(bool, ends);

    m_window->activateWindow();
    // The keys and the focus need an active window, not just a visible one.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto page = std::make_unique<QWidget>();
    auto* inner = new QVBoxLayout(page.get());
    auto* field = new QLineEdit(page.get());
    inner->addWidget(field);
    auto* open = new QPushButton(QStringLiteral("Ouvrir"), page.get());
    inner->addWidget(open);
    Navigator* navigator = navigatorWith(std::move(page));
    // Pushing from inside the click handler makes this a move by the user, unlike the "push" row,
    // which calls push() with no input before it.
    connect(open, &QPushButton::clicked, navigator, [navigator] {
        navigator->push(std::make_unique<QLabel>(QStringLiteral("Fiche")), QStringLiteral("detail"));
    });
    QTRY_VERIFY(field->isVisible());
    field->setFocus();

    int archived = 0;
    if (kind == QLatin1String("hint"))
        SnackbarUtil::showInfo(field, QStringLiteral("Sélectionnez le dépôt d'où sortent les matériaux."));
    else if (kind == QLatin1String("success"))
        SnackbarUtil::showSuccess(field, QStringLiteral("Enregistrement effectué avec succès"));
    else if (kind == QLatin1String("refusal"))
        SnackbarUtil::showRefusal(field, QStringLiteral("Videz le panier pour continuer."));
    else
        SnackbarUtil::showErrorWithAction(
            field, QStringLiteral("Suppression impossible."), [&] { ++archived; });
    // Guarded, because the bar is released a little after the host lets go of it: shown() is null
    // at once, while the object's end is awaited.
    QPointer<Snackbar> bar = shown();
    QVERIFY(bar);

    if (leave == QLatin1String("back button"))
        QTest::mouseClick(Navigator::backButtonOf(navigator->currentPage()), Qt::LeftButton);
    else if (leave == QLatin1String("escape"))
        QTest::keyClick(field, Qt::Key_Escape);
    else if (leave == QLatin1String("alt+left"))
        QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    else if (leave == QLatin1String("push by a click"))
        QTest::mouseClick(open, Qt::LeftButton);
    else if (leave == QLatin1String("pop"))
        navigator->pop();
    else
        navigator->push(std::make_unique<QLabel>(QStringLiteral("Fiche")), QStringLiteral("detail"));
    // Makes sure the page was really left: from depth 2, going back or popping gives 1 and pushing
    // gives 3. Otherwise a key that did nothing could pass unnoticed.
    QVERIFY(navigator->depth() != 2);

    if (ends) {
        QVERIFY(!shown());
        QTRY_VERIFY(!bar);
        QCOMPARE(m_window->contentsMargins(), QMargins());
    } else {
        // The message now belongs to the page on top, which is what lets it end with that page in
        // turn.
        QTRY_COMPARE(m_host->owner(), navigator->currentPage());
        QCOMPARE(shown(), bar.data());
        QVERIFY(bar->isVisible());
        // Its new page is left in turn by the user: it ends there.
        if (navigator->canPop()) {
            QTest::keyClick(navigator->currentPage(), Qt::Key_Escape);
            QVERIFY(!shown());
        }
    }
    // Ending or carrying on a message must not run its action.
    QCOMPARE(archived, 0);
}

void TestSnackbarStrip::aShellMessageStaysAboveEveryPage()
{
    auto shell = std::make_unique<QWidget>();
    // The mark is what sets this message apart from a page's own: it survives the click, the push
    // and the Escape below, any of which could otherwise end it.
    SnackbarHost::markAsShell(shell.get());
    auto* column = new QVBoxLayout(shell.get());
    auto* open = new QPushButton(QStringLiteral("Ventes"), shell.get());
    column->addWidget(open);
    QWidget* shellPage = shell.get();
    auto* layout = new QVBoxLayout(m_window.get());
    auto* navigator = new Navigator(m_window.get());
    layout->addWidget(navigator);
    navigator->push(std::move(shell), QStringLiteral("home"));
    QTRY_VERIFY(open->isVisible());
    SnackbarUtil::showInfo(shellPage, QStringLiteral("Votre session expire dans 5 minutes."));
    Snackbar* bar = shown();
    QTest::mouseClick(open, Qt::LeftButton);
    navigator->push(std::make_unique<QLabel>(QStringLiteral("Ventes")), QStringLiteral("sales"));
    QTest::keyClick(navigator->currentPage(), Qt::Key_Escape);
    QCOMPARE(navigator->depth(), 1);
    QCOMPARE(shown(), bar);
    QVERIFY(bar->isVisible());
    // Until now no time has passed on the manual clock, so the message stayed through the moves by
    // rule and not by chance; its normal time still ends it.
    m_scheduler->advance(4s);
    QVERIFY(!shown());
}

// "runs" is how often the action must have been called, and "stays" whether any message is up at
// the end. For "replaced" that is the new one, so it is true although the first is gone.
void TestSnackbarStrip::theActionIsReachedByItsKey_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<bool>("inDialog");
    QTest::newRow("Enter presses it") << "enter" << 1 << false << false;
    QTest::newRow("Space presses it") << "space" << 1 << false << false;
    QTest::newRow("Escape goes back, the message stays") << "escape" << 0 << true << false;
    QTest::newRow("its key again goes back") << "key" << 0 << true << false;
    QTest::newRow("replaced by another message") << "replaced" << 0 << true << false;
    QTest::newRow("Enter in a dialog") << "enter" << 1 << false << true;
    QTest::newRow("Escape in a dialog leaves it open") << "escape" << 0 << true << true;
}

// "Restaurer" of the wizard's draft, "Actualiser" of a conflict: reached without the mouse, and
// the keyboard back in the field it was in once done.
void TestSnackbarStrip::theActionIsReachedByItsKey()
{
    QFETCH(QString, then);
    QFETCH(int, runs);
    QFETCH(bool, stays);
    QFETCH(bool, inDialog);

    QWidget* window = m_window.get();
    auto* dialog = inDialog ? new QDialog(m_window.get()) : nullptr;
    if (dialog) {
        dialog->setWindowModality(Qt::WindowModal);
        // From here on the fields, focus and activation concern the dialog; the host stays the
        // fixture's, since the dialog is a child of its window.
        window = dialog;
        dialog->show();
    }
    auto* column = new QVBoxLayout(window);
    auto* field = new QLineEdit(window);
    column->addWidget(field);
    // A second field to tell a real return from chance: when a focused widget hides, Qt may pass
    // the focus along the tab order, which could land here.
    auto* next = new QLineEdit(window);
    column->addWidget(next);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());

    int restored = 0;
    SnackbarUtil::showConflict(field, QStringLiteral("Un brouillon est disponible."), [&] { ++restored; });
    Snackbar* bar = shown();
    QVERIFY(field->hasFocus()); // shown, it takes nothing from the field
    QTest::keyClick(field, Snackbar::kActionKey);
    // The key only moves the focus to the button; the action waits for a second key, so restored
    // is still 0 here.
    QVERIFY(bar->actionButton()->hasFocus());

    if (then == QLatin1String("enter"))
        QTest::keyClick(bar->actionButton(), Qt::Key_Return);
    else if (then == QLatin1String("space"))
        QTest::keyClick(bar->actionButton(), Qt::Key_Space);
    else if (then == QLatin1String("escape"))
        QTest::keyClick(bar->actionButton(), Qt::Key_Escape);
    else if (then == QLatin1String("key"))
        QTest::keyClick(bar->actionButton(), Snackbar::kActionKey);
    else
        SnackbarUtil::showInfo(field, QStringLiteral("Brouillon enregistré."));
    QCOMPARE(restored, runs);
    // Holds for every row, whether the action ran, was given up or its message was replaced under
    // the focus.
    QVERIFY(field->hasFocus());
    QCOMPARE(shown() != nullptr, stays);
    // Escape pressed on the bar's button must stop there: passed on to QDialog, it would close the
    // dialog.
    if (dialog)
        QVERIFY(dialog->isVisible());
}

// Supplies main() with a QApplication, which widgets need. The moc include below is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestSnackbarStrip)
#include "test_snackbar_strip.moc"
