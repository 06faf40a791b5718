// The till page on the stand-in: its mode by width with the article field's text kept, the fold
// button, the cash-required overlay, the cash menu by state, the cashier's name, the cash error
// toast, and a start-up whose first cart is refused.
#include "pos_shell_fixture.h"

#include "core/network/api_error.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/cash/public/cash_controller.h"
#include "features/cash/public/cash_providers.h"
#include "features/pos/presentation/cash/open_cash_dialog.h"
#include "features/pos/presentation/context/pos_context_bar.h"
#include "features/pos/presentation/shell/cash_menu_button.h"
#include "features/pos/presentation/shell/cash_required_overlay.h"
#include "features/pos/presentation/shell/pos_layout_views.h"
#include "features/pos/presentation/shell/pos_shell_command_bar.h"
#include "features/pos/presentation/shell/pos_shell_controls.h"
#include "features/pos/presentation/shell/pos_shell_header.h"
#include "standin/answer.h"
#include "support/await_task.h"
#include "support/snackbar_probe.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Separators would appear as empty strings, so comparing with a list of entries also fixes their
// order and the absence of separators.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->text());
    return texts;
}

// The console lines the page writes for its cash error toasts.
QStringList g_toastLines;
QtMessageHandler g_previousHandler = nullptr;
// Listens without swallowing: every message goes on to the earlier handler, so the test log stays
// whole. Lines are picked by their exact prefix, so a change of that wording in the page would
// leave the list empty and fail the counts in eachDistinctCashErrorIsToastedOnce.
void recordToastLines(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QStringLiteral(">>> CASH ERROR TOAST: ")))
        g_toastLines.append(message);
    g_previousHandler(type, context, message);
}

} // namespace

// Tests that need a running till take it from make() and act on its shell, state or server. Where
// the preferences or the server's answers must be set before the page starts, the test builds a
// PosShell of its own on a fixture. Tests share m_f and g_toastLines, and cleanup() empties both.
class TestPosShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        g_previousHandler = qInstallMessageHandler(recordToastLines);
    }
    void cleanup()
    {
        // The page goes first, so that a line written while it is being destroyed is cleared too
        // and not counted in the next test.
        m_f.reset();
        g_toastLines.clear();
    }

    void theWidthChoosesTheModeAndTheArticleTextStays();
    void theFoldButtonShowsOnlyWhenExpandedOutsideScan_data();
    void theFoldButtonShowsOnlyWhenExpandedOutsideScan();
    void theFoldPointsWhereTheCatalogueGoes_data();
    void theFoldPointsWhereTheCatalogueGoes();
    void theOverlayTakesNoClickButF4OpensTheCash();
    void theCashMenuFollowsTheSession_data();
    void theCashMenuFollowsTheSession();
    void theCashierNameIsTrimmedOrCaissier_data();
    void theCashierNameIsTrimmedOrCaissier();
    void theClientChipNamesTheClientOrTheCounter_data();
    void theClientChipNamesTheClientOrTheCounter();
    void theModeControlsChooseTheLayout_data();
    void theModeControlsChooseTheLayout();
    void eachDistinctCashErrorIsToastedOnce();
    void aCashErrorWhileLoadingIsToasted();
    void aRefusedFirstCartStillEndsLoadingAndTheNextScanMakesIt();

private:
    // The session is open unless asked otherwise, and 1200 is an expanded width. A till not ready
    // in 10 seconds is reported as a warning, as QVERIFY cannot be used in a function that returns
    // a value; the tests check ready() again.
    PosShellFixture& make(bool openCash = true, int width = 1200)
    {
        m_f = std::make_unique<PosShellFixture>(openCash, width);
        if (!QTest::qWaitFor([this] { return m_f->ready(); }, 10000))
            qWarning("the till did not start");
        return *m_f;
    }
    std::unique_ptr<PosShellFixture> m_f;
};

void TestPosShell::theWidthChoosesTheModeAndTheArticleTextStays()
{
    PosShellFixture& f = make(true, 1200);
    QVERIFY(f.ready());
    f.article()->setFocus();
    // Typed in small letters and read below as "COC": the field holds capitals. The text must
    // survive each change of mode, hence it is typed once, before the first.
    QTest::keyClicks(f.article(), QStringLiteral("coc"));
    struct Step {
        int width;
        PosLayoutMode mode;
        int toolbarHeight;
        bool contextBar;
        QString title;
    };
    // 599 and 600 stand on the two sides of the limit between compact and medium; 1100 is already
    // expanded. The last step goes back down to 599, so the text is followed in both directions.
    const Step steps[] = {
        { 599, PosLayoutMode::compact, 48, false, QStringLiteral("POS") },
        { 600, PosLayoutMode::medium, 56, true, QStringLiteral("Zantiro POS") },
        { 1100, PosLayoutMode::expanded, 56, true, QStringLiteral("Zantiro POS") },
        { 599, PosLayoutMode::compact, 48, false, QStringLiteral("POS") },
    };
    for (const Step& step : steps) {
        QVERIFY(f.resizeTo(step.width));
        const QString where = QStringLiteral("width %1").arg(step.width);
        QVERIFY2(f.shell->spec().mode == step.mode, qPrintable(where));
        QVERIFY2(f.article()->text() == QStringLiteral("COC"),
            qPrintable(where + QStringLiteral(": ") + f.article()->text()));
        QCOMPARE(f.shell->frame()->findChild<QWidget*>(QStringLiteral("pos-toolbar"))->height(),
            step.toolbarHeight);
        QCOMPARE(f.shell->contextBar() != nullptr, step.contextBar);
        QCOMPARE(
            f.shell->header()->findChild<QLabel*>(QStringLiteral("pos-header-title"))->text(), step.title);
        const bool twoRows = f.shell->frame()->findChild<QWidget*>(QStringLiteral("pos-compact-command-row"));
        QCOMPARE(twoRows, step.mode == PosLayoutMode::compact);
    }
}

// Both conditions are needed: the three expanded rows differ by layout alone, and the last two
// have a layout that shows the button at 1200 but not at their smaller width.
void TestPosShell::theFoldButtonShowsOnlyWhenExpandedOutsideScan_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("shown");
    QTest::newRow("expanded, catalogue") << 1200 << int(PosLayout::grid) << true;
    QTest::newRow("expanded, kiosk") << 1200 << int(PosLayout::kiosk) << true;
    QTest::newRow("expanded, scan") << 1200 << int(PosLayout::scan) << false;
    QTest::newRow("medium, catalogue") << 900 << int(PosLayout::grid) << false;
    QTest::newRow("compact, kiosk") << 500 << int(PosLayout::kiosk) << false;
}

void TestPosShell::theFoldButtonShowsOnlyWhenExpandedOutsideScan()
{
    QFETCH(int, width);
    QFETCH(int, layout);
    QFETCH(bool, shown);
    PosShellFixture& f = make(true, width);
    QVERIFY(f.ready());
    awaitTask(f.notifier().setLayout(PosLayout(layout)));
    QToolButton* fold = f.shell->foldButton();
    // No button and a hidden one count alike, as either leaves the cashier nothing to press.
    QCOMPARE(fold && fold->isVisible(), shown);
    if (!shown)
        return;
    QCOMPARE(fold->toolTip(), QStringLiteral("Replier le catalogue"));
    fold->click();
    QVERIFY(f.state().catalogCollapsed);
    QCOMPARE(fold->toolTip(), QStringLiteral("Déplier le catalogue"));
    fold->click();
    QVERIFY(!f.state().catalogCollapsed);
}

// The arrow points to where the catalogue will move. Changing either the direction or the fold
// reverses it, and changing both gives the same glyph again: left for French open and for Arabic
// folded.
void TestPosShell::theFoldPointsWhereTheCatalogueGoes_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("collapsed");
    QTest::addColumn<int>("glyph");
    QTest::newRow("fr, open: folds to the left") << Qt::LeftToRight << false << int(AppIcon::chevronLeft);
    QTest::newRow("fr, folded: opens to the right") << Qt::LeftToRight << true << int(AppIcon::chevronRight);
    QTest::newRow("ar, open: folds to the right") << Qt::RightToLeft << false << int(AppIcon::chevronRight);
    QTest::newRow("ar, folded: opens to the left") << Qt::RightToLeft << true << int(AppIcon::chevronLeft);
}

void TestPosShell::theFoldPointsWhereTheCatalogueGoes()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, collapsed);
    QFETCH(int, glyph);
    PosShellFixture& f = make(true, 1200);
    QVERIFY(f.ready());
    // The direction is set on a page already built, so the button has to follow the change and not
    // just the direction it started with.
    f.shell->setLayoutDirection(direction);
    QToolButton* fold = f.shell->foldButton();
    QVERIFY(fold);
    if (collapsed)
        fold->click();
    QCOMPARE(f.state().catalogCollapsed, collapsed);
    const QSize side(24, 24);
    // QIcon has no comparison, so both icons are drawn at the same size and their pixels compared.
    QCOMPARE(fold->icon().pixmap(side).toImage(), AppIcons::icon(AppIcon(glyph)).pixmap(side).toImage());
    // At the end of the bar, as far from the window's edge in Arabic as in French.
    QWidget* bar = f.shell->frame()->findChild<QWidget*>(QStringLiteral("pos-toolbar"));
    QTRY_VERIFY(bar->layout()->geometry().isValid());
    // Forces any pending placement, since the button's position may date from before the change of
    // direction.
    bar->layout()->activate();
    // QRect::right() is the last pixel inside, hence the extra 1. In a bar 1000 wide, a button
    // ending at pixel 991 gives 1000 - 991 - 1 = 8, the same as a button starting at x = 8 from
    // right to left.
    const int fromEdge
        = direction == Qt::LeftToRight ? bar->width() - fold->geometry().right() - 1 : fold->x();
    QCOMPARE(fromEdge, 8);
}

void TestPosShell::theOverlayTakesNoClickButF4OpensTheCash()
{
    PosShellFixture& f = make(false);
    QVERIFY(f.ready());
    CashRequiredOverlay* overlay = f.shell->overlay();
    QVERIFY(overlay->scrim()->isVisible());
    QVERIFY(!f.article()->isEnabled());
    QVERIFY(!f.shell->salesButton()->isEnabled() || !f.shell->salesButton()->isVisible());
    // Whatever lies under the body, the scrim is what a click reaches.
    QTRY_VERIFY(overlay->width() > 500);
    // childAt() gives the deepest visible child, which may be something the scrim contains, so a
    // descendant counts as the scrim.
    QWidget* hit = overlay->childAt(overlay->rect().center());
    QVERIFY(hit == overlay->scrim() || overlay->scrim()->isAncestorOf(hit));

    // The article field is disabled without a session, so the key is sent to the frame.
    f.shell->frame()->setFocus();
    QTest::keyClick(f.shell->frame(), Qt::Key_F4);
    QTRY_VERIFY(PosShellFixture::shownInDialog<OpenCashDialog>());
}

void TestPosShell::theCashMenuFollowsTheSession_data()
{
    QTest::addColumn<bool>("session");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("status");
    QTest::newRow("closed") << false << QStringList { QStringLiteral("Ouvrir la caisse") }
                            << QStringLiteral("Caisse fermée");
    QTest::newRow("open") << true
                          << QStringList { QStringLiteral("Prévisualiser (attendus)"),
                                 QStringLiteral("Clôturer la caisse") }
                          << QStringLiteral("Caisse ouverte");
}

void TestPosShell::theCashMenuFollowsTheSession()
{
    QFETCH(bool, session);
    QFETCH(QStringList, entries);
    QFETCH(QString, status);
    PosShellFixture& f = make(session);
    QVERIFY(f.ready());
    QCOMPARE(menuTexts(f.shell->cashMenu()->menu()), entries);
    QCOMPARE(f.shell->cashMenu()->toolTip(), status);
    // The end alone is compared, which leaves the pill free to put something before the status.
    QVERIFY(f.shell->header()->statusPill()->text().endsWith(status));
    QCOMPARE(f.shell->overlay()->scrim()->isVisible(), !session);
}

void TestPosShell::theCashierNameIsTrimmedOrCaissier_data()
{
    QTest::addColumn<QString>("stored"); // "<none>": absent
    QTest::addColumn<QString>("shown");
    QTest::newRow("trimmed") << "  Amira  "
                             << "Amira";
    QTest::newRow("blanks") << "   "
                            << "Caissier";
    QTest::newRow("absent") << "<none>"
                            << "Caissier";
}

void TestPosShell::theCashierNameIsTrimmedOrCaissier()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    PosShellFixture f0(true); // the fixture writes a name; a second page reads what the test stores
    if (stored == u"<none>")
        f0.preferences.remove(QStringLiteral("username"));
    else
        f0.preferences.setString(QStringLiteral("username"), stored);
    PosShell page(*f0.container);
    QCOMPARE(page.cashierName(), shown);
}

void TestPosShell::theClientChipNamesTheClientOrTheCounter_data()
{
    QTest::addColumn<QString>("name"); // "<none>": no client
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("clearable");
    QTest::newRow("none") << "<none>"
                          << "Client Comptoir" << false;
    QTest::newRow("blanks") << "   "
                            << "Client Comptoir" << false;
    QTest::newRow("a client") << "Sami Ben Ali"
                              << "Sami Ben Ali" << true;
    // An override left open would reverse what the bar writes after the name.
    QTest::newRow("a client's name with an override left open")
        << QStringLiteral("Sami Ben Ali") + QChar(0x202E) << "Sami Ben Ali" << true;
    // U+2067 is a right-to-left isolate, invisible by itself. Once it is taken out nothing is
    // left, so the chip falls back to the counter and offers no clearing.
    QTest::newRow("a directional mark alone") << QString(QChar(0x2067)) << "Client Comptoir" << false;
}

void TestPosShell::theClientChipNamesTheClientOrTheCounter()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(bool, clearable);
    int picks = 0;
    int clears = 0;
    ClientChip chip(
        name == u"<none>" ? std::nullopt : std::optional(name), [&picks] { ++picks; },
        [&clears] { ++clears; }, true);
    QCOMPARE(chip.label(), label);
    QCOMPARE(chip.pickButton()->toolTip(), label);
    // isHidden() and not isVisible(): this chip is never shown, so isVisible() would be false for
    // the button in every row.
    QCOMPARE(!chip.clearButton()->isHidden(), clearable);
    QVERIFY(chip.maximumWidth() <= ClientChip::kCompactMaxWidth);
    chip.pickButton()->click();
    QCOMPARE(picks, 1);
    QCOMPARE(clears, 0);

    // Tab on it shows it: the primary colour along its edge, which it has not without the keyboard.
    QWidget window;
    // Focus needs a window that is shown and active, so the chip gets one here. The field is
    // created before the chip, and Tab follows the order of creation, so one Tab from the field
    // reaches the chip.
    auto* row = new QHBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* shown = new ClientChip(
        std::nullopt, [] {}, [] {}, true, &window);
    row->addWidget(before);
    row->addWidget(shown);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    const auto primaryPixels = [shown] {
        const QImage image = shown->pickButton()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == AppTheme::colors().primary ? 1 : 0;
        }
        return count;
    };
    // The resting count is the base, as the chip may have some primary colour without focus.
    const int rest = primaryPixels();
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(shown->pickButton()->hasFocus());
    // The gain must exceed the button's width, so a few stray pixels are not enough: with 0 at
    // rest and a button 160 wide, at least 161 are needed.
    QVERIFY2(primaryPixels() > rest + shown->pickButton()->width(),
        qPrintable(QStringLiteral("%1 against %2").arg(primaryPixels()).arg(rest)));
}

void TestPosShell::theModeControlsChooseTheLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("drop-down, medium") << 900;
    QTest::newRow("segments, expanded") << 1200;
}

void TestPosShell::theModeControlsChooseTheLayout()
{
    QFETCH(int, width);
    PosShellFixture& f = make(true, width);
    QVERIFY(f.ready());
    PosModeControl* control = f.shell->modeControl();
    QCOMPARE(f.state().layout, PosLayout::grid);
    // The width decides which control exists: a null drop-down means that the segments are used
    // instead.
    if (QComboBox* dropdown = control->dropdown()) {
        QCOMPARE(dropdown->currentText(), QStringLiteral("Catalogue"));
        QCOMPARE(dropdown->count(), 3);
        // Emits the signal by hand, as a user's choice would. The emission by itself does not move
        // the box's current index, so the layout must follow the signal's argument.
        dropdown->activated(0); // "Scan"
    } else {
        QCOMPARE(control->segments().size(), 3);
        // Both controls share one order, Scan first and Catalogue second, so index 0 asks for the
        // scan layout in either branch.
        QVERIFY(control->segments().at(1)->isChecked());
        control->segments().at(0)->click();
    }
    QTRY_COMPARE(f.state().layout, PosLayout::scan);
    QCOMPARE(f.shell->layouts()->currentWidget(), f.shell->scanView());
    QVERIFY(f.shell->salesButton()->isVisible());
    QCOMPARE(f.preferences.getString(QStringLiteral("posLayout")), QStringLiteral("scan"));
}

void TestPosShell::eachDistinctCashErrorIsToastedOnce()
{
    PosShellFixture& f = make(true);
    QVERIFY(f.ready());
    const QString preview = QStringLiteral("/pos/api/me/cash/preview");
    f.server.answerWith(
        "GET", preview, standin::Answer::problem(500, QStringLiteral("Erreur A"), {}, {}, {}));
    // The error goes two ways: thrown to the awaiting caller as an ApiError, and shown as a toast
    // by the page.
    QVERIFY_THROWS_EXCEPTION(ApiError, awaitTask(f.notifier().previewCash(f.shell->context())));
    QTRY_VERIFY(shownSnackbar(f.shell).contains(QStringLiteral("Erreur A")));
    QCOMPARE(g_toastLines.size(), 1);
    f.server.answerWith(
        "GET", preview, standin::Answer::problem(502, QStringLiteral("Erreur B"), {}, {}, {}));
    QVERIFY_THROWS_EXCEPTION(ApiError, awaitTask(f.notifier().previewCash(f.shell->context())));
    QTRY_VERIFY(shownSnackbar(f.shell).contains(QStringLiteral("Erreur B")));
    // Two lines for two errors: a repeat of the first would make it three.
    QCOMPARE(g_toastLines.size(), 2);
}

void TestPosShell::aCashErrorWhileLoadingIsToasted()
{
    TillEntryFixture base(true);
    keepPicturesOnTheStandin(base);
    // Start-up waits for its first cart, so the page keeps its loading frame.
    base.server.holdAnswers("POST", QStringLiteral("/api/shopping-cart/cash-register/{registerId}/create"));
    base.server.answerWith("GET", QStringLiteral("/pos/api/me/cash/preview"),
        standin::Answer::problem(500, QStringLiteral("Caisse injoignable"), {}, {}, {}));
    // Built here, after the answers are set, because the cart request has to find its route held
    // when start-up sends it. A till from make() would already have its cart.
    PosShell page(*base.container, &base.window);
    base.window.show();
    // One held request shows that start-up has reached its first cart and is stopped there, which
    // keeps the page loading for the rest of the test.
    QTRY_COMPARE(base.server.heldCount(), 1);
    QVERIFY(page.isLoading());
    CashController* cash
        = base.container->notifier(cashControllerProvider(CashControllerKey { TillFixture::kCashierId }));
    // The refusal also reaches this caller. It is caught and dropped because the toast is what is
    // tested, and an exception let through would end the test first.
    try {
        awaitTask(cash->preview());
    } catch (const std::exception&) {
    }
    QTRY_VERIFY(shownSnackbar(&page).contains(QStringLiteral("Caisse injoignable")));
    QVERIFY(page.isLoading());
}

void TestPosShell::aRefusedFirstCartStillEndsLoadingAndTheNextScanMakesIt()
{
    const QString create = QStringLiteral("/api/shopping-cart/cash-register/%1/create");
    auto f = std::make_unique<TillEntryFixture>(true);
    keepPicturesOnTheStandin(*f);
    // The register id comes from the session that the fixture opened, so the refused route is the
    // one the page will ask for.
    const qint64 registerId
        = f->book().openSession(standin::demo::companyCode.toString(), TillFixture::kDevice)->cashRegisterId;
    f->server.answerWith(
        "POST", create.arg(registerId), standin::Answer::problem(500, QStringLiteral("Refus"), {}, {}, {}));
    PosShell page(*f->container, &f->window);
    f->window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!page.isLoading(), 10000);
    // An id below 1 means that there is no cart yet.
    QVERIFY(f->state().shoppingCartId < 1);

    // With the refusal gone, the creation can succeed when the scan below asks for it.
    f->server.removeRoute("POST", create.arg(registerId));
    QLineEdit* article = page.quickAddBar()->articleField();
    QTRY_VERIFY(article->isEnabled());
    // Digits and then Return, as a scanner types them. The scan has to make the missing cart
    // before its line can be added, which is why both the line and an id of at least 1 are
    // checked.
    QTest::keyClicks(article, QStringLiteral("6191000197975"));
    QTest::keyClick(article, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(f->state().cart.size() == 1, 10000);
    QVERIFY(f->state().shoppingCartId >= 1);
}

QTEST_MAIN(TestPosShell)
#include "test_pos_shell.moc"
