/*
 * Drives the cart panel of the till in its three layouts and checks what a cashier would see and
 * reach: texts, visibility, button states, focus, row order and geometry. A Till fixture puts a
 * real panel in a window beside an article field; tests change its values, push them to the panel,
 * click widgets found by object name, and read back a log of the actions called. Flags such as
 * isSubmitting have to be set before show() or refresh(), since the panel sees them only when the
 * values are pushed. Row updates, menus and focus may settle later, so many checks poll with the
 * QTRY macros.
 */
#include "cart_lines.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"

#include "core/ui/bounded_text.h"
#include "features/pos/presentation/cart/cart_style.h"
#include "features/pos/presentation/cart/pos_cart_footer.h"
#include "features/pos/presentation/cart/pos_cart_panel.h"
#include "features/pos/presentation/cart/pos_cart_row.h"
#include "features/pos/presentation/cart/pos_cart_summary_bar.h"
#include "features/pos/presentation/layout/article_focus.h"
#include "features/pos/state/pos_state.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

// Lets a layout spec be a test data column, which the tests run per mode rely on.
Q_DECLARE_METATYPE(PosLayoutSpec)

namespace {

// The tests run per mode and the screenshots loop over this list, so a layout added here is
// covered by them; widthFor then needs a width for it too.
const PosLayoutSpec kModes[] = { PosLayoutSpec::expanded, PosLayoutSpec::medium, PosLayoutSpec::compact };

QString modeName(const PosLayoutSpec& spec) { return posLayoutModeName(spec.mode); }

// A till page of that mode's width.
int widthFor(const PosLayoutSpec& spec)
{
    switch (spec.mode) {
    case PosLayoutMode::compact:
        return 420;
    case PosLayoutMode::medium:
        return 800;
    // Leaves the switch for the return below it, so the function returns a value on each path and
    // the switch still names the three modes.
    case PosLayoutMode::expanded:
        break;
    }
    return 1200;
}

// Gives a test one row per layout, named after the mode. The column must stay "spec", the name the
// tests fetch.
void addModes()
{
    QTest::addColumn<PosLayoutSpec>("spec");
    for (const PosLayoutSpec& spec : kModes)
        QTest::newRow(qPrintable(modeName(spec))) << spec;
}

// A panel in a window beside an article field, its actions written to a log as "action:product".
struct Till {
    // Parent of the article field and the panel, which it deletes with itself; the raw pointers
    // below own nothing.
    QWidget window;
    QLineEdit* article;
    PosCartPanel* panel;
    QStringList log;
    // The panel's input as last set by the test. It lives between calls, so a flag set once stays
    // in force through later show() calls.
    PosCartValues values;

    explicit Till(const PosLayoutSpec& spec, PosCartHost host = PosCartHost::catalogue, int width = 0)
    {
        article = new QLineEdit(&window);
        article->setObjectName(QStringLiteral("article"));
        ArticleFocus::attach(article);
        // Makes a handler that logs its name with the line's product id, such as "increment:22".
        // It keeps only the pointer to the name, so pass string literals. It also keeps the
        // fixture's address, so a Till must stay where it was built.
        const auto lineAction = [this](const char* name) {
            return [this, name](
                       const PosLine& line) { log << QStringLiteral("%1:%2").arg(name).arg(line.productId); };
        };
        const auto action = [this](const char* name) { return [this, name] { log << QLatin1String(name); }; };
        // Selecting, quick editing and cancelling a return get no handler here; only the scan host
        // sets them below.
        PosCartActions actions { .onDecrement = lineAction("decrement"),
            .onIncrement = lineAction("increment"),
            .onEditLine = lineAction("edit"),
            .onDeleteLine = lineAction("delete"),
            .onEmptyCart = action("empty"),
            .onPay = action("pay"),
            .onEditCartDiscount = action("discount") };
        if (host == PosCartHost::scan) {
            // As the scan layout does: a tap selects, and the till shows its new state.
            actions.onSelectLine = [this](const PosLine& line) {
                log << QStringLiteral("select:%1").arg(line.productId);
                values.selectedProductId = line.productId;
                // Runs inside the click, so the highlight can be checked as soon as the click
                // returns.
                panel->setValues(values);
            };
            actions.onQuickEditLine = lineAction("quickEdit");
            actions.onCancelReturnMode = action("cancelReturn");
        }
        // The actions are moved into the panel, so handlers have to be set before this point.
        panel = new PosCartPanel(spec, host, std::move(actions), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(article);
        layout->addWidget(panel, 1);
        window.resize(width > 0 ? width : widthFor(spec), 720);
        window.show();
        window.activateWindow();
        // The focus checks need an active window. The result is dropped on purpose: where the
        // window never becomes active, tests that do not depend on focus can still go on.
        static_cast<void>(QTest::qWaitForWindowActive(&window));
    }

    // Replaces the lines, the sector rules and the sums, and leaves the other values as the test
    // set them. The sector falls back to retail on each call that does not name one, so a jewelry
    // test has to pass it again.
    void show(QList<PosLine> lines, SectorConfig config = SectorConfig::retail)
    {
        values.config = config;
        values.canEditCartDiscount = config.sector == SectorType::jewelry;
        values.lines = std::move(lines);
        double sum = 0;
        // Sums the stored list, since the parameter has just been moved from. The sum is of line
        // totals alone: a cart discount set by a test is shown but not taken off.
        for (const PosLine& line : values.lines)
            sum += line.total();
        values.subTotal = values.total = sum;
        panel->setValues(values);
    }
    // For tests that change a flag after show(): the panel learns of it only through this call.
    void refresh() { panel->setValues(values); }

    // Searches the panel's whole tree, hidden widgets included, and returns null if nothing has
    // that name. Finding a widget therefore does not mean it is shown; use visible() for that.
    template <class W = QWidget> W* find(const QString& name) const { return panel->findChild<W*>(name); }
    QString text(const QString& name) const
    {
        auto* label = find<QLabel>(name);
        // A label that does not exist gives a text naming it, so a comparison fails with a
        // readable message instead of a crash.
        return label ? label->text() : QStringLiteral("<no %1>").arg(name);
    }
    bool visible(const QString& name) const
    {
        QWidget* w = find(name);
        // Asks whether the widget would show if the window did, so the answer does not depend on
        // the window being on screen. An unknown name counts as not visible.
        return w && w->isVisibleTo(&window);
    }
    void click(const QString& name)
    {
        QWidget* w = find(name);
        // Ends only this helper on failure. The failure is recorded, but the calling test goes on
        // to its next line.
        QVERIFY2(w, qPrintable(name));
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Opens the menu under `button` and clicks its entry `entry`.
    void clickMenu(const QString& button, const QString& entry)
    {
        click(button);
        QMenu* menu = nullptr;
        // The menu may open after the click returns, so the lookup is repeated until it finds one
        // or times out.
        QTRY_VERIFY((menu = openMenu()) != nullptr);
        auto* action = menu->findChild<QAction*>(entry);
        QVERIFY2(action, qPrintable(entry));
        // Clicks the place where the entry is drawn instead of triggering the action, so the
        // menu's own handling decides: a disabled entry does nothing and leaves the menu open.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    QMenu* openMenu() const
    {
        // Takes the first visible menu, so a test that opens two in a row has to wait for the
        // first to close.
        for (QMenu* menu : panel->findChildren<QMenu*>())
            if (menu->isVisible())
                return menu;
        return nullptr;
    }
    // Product ids in the panel's row order, top to bottom. A product with both a sale and a return
    // line appears twice.
    QList<qint64> rowProducts() const
    {
        QList<qint64> ids;
        for (PosCartLineRow* row : panel->rows())
            ids << row->productId();
        return ids;
    }
};

// Oldest first, as the cart holds them: 10 for the coffee plus 2 × 12.5 for the sugar makes 35.
// The panel shows them the other way round, 22 above 11.
QList<PosLine> twoLines()
{
    return { saleLine(11, 1, 10, QStringLiteral("Café")), saleLine(22, 2, 12.5, QStringLiteral("Sucre")) };
}

// A widget may get its colour from its style sheet or from its palette; either counts.
bool styledWith(const QWidget* widget, const QColor& color)
{
    return widget->styleSheet().contains(cart_style::css(color))
        || widget->palette().color(QPalette::WindowText) == color;
}

} // namespace

// Tests share no widgets, since each builds its own. What does carry over is the application's
// theme and locale, so a test that changes one of them has to put it back.
class TestPosCartPanel : public QObject {
    Q_OBJECT

private slots:
    // The look is the app's: the theme's roles draw the till's views.
    void initTestCase() { AppTheme::apply(*qApp); }
    // The test of the same name without _data runs once per layout on this table.
    void emptyCart_data() { addModes(); }
    void emptyCart();
    void linesNewestFirstUnderTheirCount();
    void lineButtonsReachTheirActions_data() { addModes(); }
    void lineButtonsReachTheirActions();
    void emptyingRefocusesTheArticleField_data() { addModes(); }
    void emptyingRefocusesTheArticleField();
    void submittingDisablesPayAndEmpty_data() { addModes(); }
    void submittingDisablesPayAndEmpty();
    void savingShowsOnThePayButton_data() { addModes(); }
    void savingShowsOnThePayButton();
    void returnTotals_data();
    void returnTotals();
    void lineTextsOnScreen();
    void discountsInJewelryOnly();
    void scanSelectsAndHighlights();
    void rowsSurviveRedraws();
    void tabMeetsTheRowsAsTheyAreShown_data();
    void tabMeetsTheRowsAsTheyAreShown();
    void rowsStandOneUnderTheOther_data() { addModes(); }
    void rowsStandOneUnderTheOther();
    void stateAsEachLayoutShowsIt();
    void aNewModeRebuildsRowsAndFooter();
    void summaryBar();
    void aMessageCoversNoFooterFigureOrAction_data();
    void aMessageCoversNoFooterFigureOrAction();
    void screenshots();
};

void TestPosCartPanel::emptyCart()
{
    QFETCH(PosLayoutSpec, spec);
    Till till(spec);
    till.show({});
    const bool compact = spec.mode == PosLayoutMode::compact;
    QCOMPARE(till.visible(QStringLiteral("pos-cart-title")), !compact);
    // The compact layout hides the title but still keeps its text up to date, so this holds in the
    // three modes.
    QCOMPARE(till.text(QStringLiteral("pos-cart-title")), QStringLiteral("Panier"));
    QVERIFY(till.visible(QStringLiteral("pos-cart-empty-text")));
    QCOMPARE(till.text(QStringLiteral("pos-cart-empty-text")), QStringLiteral("Aucun article"));
    QVERIFY(!till.visible(QStringLiteral("pos-cart-list")));
    QVERIFY(!till.visible(QStringLiteral("pos-cart-expanded-header")));
    QVERIFY(!till.visible(QStringLiteral("pos-cart-return-banner")));
    auto* pay = till.find<QPushButton>(QStringLiteral("pos-cart-pay"));
    // An empty cart does not block paying here: the button stays enabled and the click reaches the
    // action.
    QVERIFY(pay->isEnabled());
    QCOMPARE(pay->text(), QStringLiteral("PAYER (F4)"));
    QTest::mouseClick(pay, Qt::LeftButton);
    QCOMPARE(till.log, QStringList { QStringLiteral("pay") });
    if (!compact) {
        QVERIFY(!till.find(QStringLiteral("pos-cart-empty"))->isEnabled());
        // The footer menu checked below belongs to the compact layout; the others have a button
        // for emptying instead.
        return;
    }
    QCOMPARE(till.text(QStringLiteral("pos-cart-item-count")), QStringLiteral("0 article"));
    QCOMPARE(till.text(QStringLiteral("pos-cart-total-label")), QStringLiteral("TOTAL"));
    till.click(QStringLiteral("pos-cart-footer-menu"));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = till.openMenu()) != nullptr);
    QStringList entries;
    // Marks disabled entries, so one comparison covers the wording, the order and the state of the
    // menu.
    for (QAction* entry : menu->actions())
        entries << entry->text() + (entry->isEnabled() ? QString() : QStringLiteral(" (off)"));
    // Outside jewelry: no discount entry; nothing to empty.
    QCOMPARE(entries,
        (QStringList { QStringLiteral("Sous-total 0.000 · TVA incluse (off)"),
            QStringLiteral("Vider le panier (off)") }));
    // The last entry is the disabled one for emptying the cart. Clicking it must add nothing to
    // the log, which still holds only the earlier "pay".
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().last()).center());
    QCOMPARE(till.log, QStringList { QStringLiteral("pay") });
    menu->close();
}

void TestPosCartPanel::linesNewestFirstUnderTheirCount()
{
    Till till(PosLayoutSpec::expanded);
    // Quantity 3 on one line still reads "1 article": the title counts lines, not pieces.
    till.show({ saleLine(11, 3, 10) });
    QCOMPARE(till.text(QStringLiteral("pos-cart-title")), QStringLiteral("Panier (1 article)"));
    till.show(twoLines());
    QCOMPARE(till.text(QStringLiteral("pos-cart-title")), QStringLiteral("Panier (2 articles)"));
    QCOMPARE(till.rowProducts(), (QList<qint64> { 22, 11 }));
    QVERIFY(till.visible(QStringLiteral("pos-cart-expanded-header")));
    QVERIFY(till.visible(QStringLiteral("pos-cart-list")));
    // Top to bottom on screen as well.
    QVERIFY(till.find(QStringLiteral("pos-cart-row-22"))->y()
        < till.find(QStringLiteral("pos-cart-row-11"))->y());
    QCOMPARE(till.text(QStringLiteral("pos-cart-subtotal")), QStringLiteral("35.000"));
    QCOMPARE(till.text(QStringLiteral("pos-cart-total")), QStringLiteral("35.000"));
    QCOMPARE(till.text(QStringLiteral("pos-cart-total-label")), QStringLiteral("TOTAL"));
    QCOMPARE(till.text(QStringLiteral("pos-cart-tax")), QStringLiteral("Incluse"));
    QCOMPARE(till.text(QStringLiteral("pos-cart-quantity-heading")), QStringLiteral("Qté"));
}

void TestPosCartPanel::lineButtonsReachTheirActions()
{
    QFETCH(PosLayoutSpec, spec);
    Till till(spec);
    till.show(twoLines());
    till.click(QStringLiteral("pos-cart-minus-11"));
    till.click(QStringLiteral("pos-cart-plus-22"));
    if (spec.mode == PosLayoutMode::compact) {
        // The compact row has no edit button of its own. Edit and delete sit in its menu, yet have
        // to log the same actions as the buttons of the wider layouts.
        QVERIFY(!till.find(QStringLiteral("pos-cart-edit-11")));
        QCOMPARE(till.find<QToolButton>(QStringLiteral("pos-cart-menu-11"))->toolTip(),
            QStringLiteral("Actions de la ligne"));
        till.clickMenu(QStringLiteral("pos-cart-menu-11"), QStringLiteral("pos-cart-menu-edit-11"));
        QTRY_VERIFY(!till.openMenu());
        till.clickMenu(QStringLiteral("pos-cart-menu-22"), QStringLiteral("pos-cart-menu-delete-22"));
    } else {
        till.click(QStringLiteral("pos-cart-edit-11"));
        till.click(QStringLiteral("pos-cart-delete-22"));
    }
    QCOMPARE(till.log,
        (QStringList { QStringLiteral("decrement:11"), QStringLiteral("increment:22"),
            QStringLiteral("edit:11"), QStringLiteral("delete:22") }));
    // The next code goes straight into the article field.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(till.article));
    // Rows of the catalogue layouts take no tap.
    QTest::mouseClick(till.find(QStringLiteral("pos-cart-row-11")), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(till.log.size(), 4);
}

void TestPosCartPanel::emptyingRefocusesTheArticleField()
{
    QFETCH(PosLayoutSpec, spec);
    Till till(spec);
    till.show(twoLines());
    // Moves the focus away first. Otherwise the field might have had it from the start, and the
    // last check would prove nothing.
    till.find(QStringLiteral("pos-cart-pay"))->setFocus();
    if (spec.mode == PosLayoutMode::compact)
        till.clickMenu(QStringLiteral("pos-cart-footer-menu"), QStringLiteral("pos-cart-empty-compact"));
    else
        till.click(QStringLiteral("pos-cart-empty"));
    QCOMPARE(till.log, QStringList { QStringLiteral("empty") });
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(till.article));
}

void TestPosCartPanel::submittingDisablesPayAndEmpty()
{
    QFETCH(PosLayoutSpec, spec);
    Till till(spec);
    // Set before show(), which leaves this flag alone and hands it to the panel with the lines.
    till.values.isSubmitting = true;
    till.show(twoLines());
    auto* pay = till.find<QPushButton>(QStringLiteral("pos-cart-pay"));
    QCOMPARE(pay->text(), QStringLiteral("Traitement…"));
    QVERIFY(!pay->isEnabled());
    QTest::mouseClick(pay, Qt::LeftButton);
    if (spec.mode == PosLayoutMode::compact) {
        till.clickMenu(QStringLiteral("pos-cart-footer-menu"), QStringLiteral("pos-cart-empty-compact"));
        // The menu is still open because a click on a disabled entry does not close it, so its
        // state can be read before it is closed by hand.
        QVERIFY(!till.openMenu()->findChild<QAction*>(QStringLiteral("pos-cart-empty-compact"))->isEnabled());
        till.openMenu()->close();
    } else {
        QVERIFY(!till.find(QStringLiteral("pos-cart-empty"))->isEnabled());
    }
    QVERIFY(till.log.isEmpty());

    // The answer came: both work again.
    till.values.isSubmitting = false;
    // The same button pointer is used after this call: new values update the footer in place and
    // do not rebuild it.
    till.refresh();
    QCOMPARE(pay->text(), QStringLiteral("PAYER (F4)"));
    QTest::mouseClick(pay, Qt::LeftButton);
    QCOMPARE(till.log, QStringList { QStringLiteral("pay") });
}

void TestPosCartPanel::returnTotals_data()
{
    QTest::addColumn<PosLayoutSpec>("spec");
    QTest::addColumn<QList<PosLine>>("lines");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("amount");

    const QList<PosLine> returns { returnLine(1, 1, 20.5, 3), returnLine(2, 1, 15, 1) };
    // 10 - 45.5 = -35.5. Return mode is on, but the sale line makes the cart mixed, so the sign
    // stays; the returns above (20.5 + 15) show a plain 35.500.
    const QList<PosLine> mixed { saleLine(3, 1, 10), returnLine(1, 1, 45.5, 2) };
    QTest::newRow("expanded, returns only") << PosLayoutSpec::expanded << returns << "À rendre au client"
                                            << "35.500";
    QTest::newRow("medium, returns only") << PosLayoutSpec::medium << returns << "À rendre au client"
                                          << "35.500";
    QTest::newRow("compact, returns only") << PosLayoutSpec::compact << returns << "À RENDRE"
                                           << "35.500";
    QTest::newRow("expanded, mixed: signed") << PosLayoutSpec::expanded << mixed << "À rendre au client"
                                             << "-35.500";
    QTest::newRow("compact, mixed: signed") << PosLayoutSpec::compact << mixed << "À RENDRE"
                                            << "-35.500";
}

void TestPosCartPanel::returnTotals()
{
    QFETCH(PosLayoutSpec, spec);
    QFETCH(QList<PosLine>, lines);
    // The scan host is needed here because only it gets the handler for cancelling a return, which
    // is clicked at the end.
    Till till(spec, PosCartHost::scan);
    till.values.isReturnMode = true;
    till.values.originalSaleCode = QStringLiteral("T-0042");
    till.show(lines);
    QTEST(till.text(QStringLiteral("pos-cart-total-label")), "label");
    // Only the expanded layout has column headings, so only there can the heading change with the
    // mode.
    if (spec.mode == PosLayoutMode::expanded)
        QCOMPARE(till.text(QStringLiteral("pos-cart-quantity-heading")), QStringLiteral("Retour / Vendu"));
    QTEST(till.text(QStringLiteral("pos-cart-total")), "amount");
    // The total takes the return colour for mixed carts too, not only where its sign is dropped.
    QVERIFY(styledWith(till.find(QStringLiteral("pos-cart-total")), cart_style::returnAccent()));
    QCOMPARE(till.find<QPushButton>(QStringLiteral("pos-cart-pay"))->text(),
        QStringLiteral("VALIDER LE RETOUR (F4)"));
    QVERIFY(till.visible(QStringLiteral("pos-cart-return-banner")));
    QCOMPARE(till.text(QStringLiteral("pos-cart-return-banner-text")),
        QStringLiteral("MODE RETOUR sur ticket T-0042"));
    till.click(QStringLiteral("pos-cart-cancel-return"));
    QCOMPARE(till.log, QStringList { QStringLiteral("cancelReturn") });
}

void TestPosCartPanel::lineTextsOnScreen()
{
    // Sold 5, returned 1 before: 3 now leaves 1, 6 now leaves nothing (in red where it says so).
    Till expanded(PosLayoutSpec::expanded, PosCartHost::scan);
    expanded.values.isReturnMode = true;
    // Widget names end in the product id, not the line id: the return line has id 11, but its
    // labels end in "-1".
    expanded.show({ returnLine(1, 3, 10, 5, 1), saleLine(42, 1, 4) });
    QCOMPARE(expanded.text(QStringLiteral("pos-cart-quantity-1")), QStringLiteral("RET : 3.000 / 5.000"));
    QCOMPARE(expanded.text(QStringLiteral("pos-cart-remaining-1")), QStringLiteral("Reste : 1.000"));
    QVERIFY(!styledWith(expanded.find(QStringLiteral("pos-cart-remaining-1")), cart_style::returnAccent()));
    QCOMPARE(expanded.text(QStringLiteral("pos-cart-name-1")), QStringLiteral("[RET] Retour 1"));
    QCOMPARE(expanded.text(QStringLiteral("pos-cart-name-42")), QStringLiteral("Article 42"));
    QCOMPARE(expanded.text(QStringLiteral("pos-cart-quantity-42")), QStringLiteral("1.000"));
    // A sale line has no sold quantity, so it gets no remaining line even in return mode.
    QVERIFY(!expanded.visible(QStringLiteral("pos-cart-remaining-42")));
    expanded.show({ returnLine(1, 6, 10, 5, 1) });
    QCOMPARE(expanded.text(QStringLiteral("pos-cart-remaining-1")), QStringLiteral("Reste : 0.000"));
    // The text alone cannot tell "nothing left" from "too many": 5 - 1 - 6 is -2 but reads 0.000.
    // The colour carries the difference in the expanded row.
    QVERIFY(styledWith(expanded.find(QStringLiteral("pos-cart-remaining-1")), cart_style::returnAccent()));

    Till medium(PosLayoutSpec::medium, PosCartHost::scan);
    medium.values.isReturnMode = true;
    medium.show({ returnLine(1, 6, 10, 5, 1) });
    QCOMPARE(medium.text(QStringLiteral("pos-cart-sold-1")), QStringLiteral("Vendu 5.000 · reste 0.000"));
    // The medium row puts what remains in its sold label, so its detail stops after the price; the
    // compact row joins both in one text.
    QCOMPARE(medium.text(QStringLiteral("pos-cart-detail-1")), QStringLiteral("6.000 × 10.000"));
    QCOMPARE(medium.find<QToolButton>(QStringLiteral("pos-cart-delete-1"))->toolTip(),
        QStringLiteral("Supprimer la ligne"));

    Till compact(PosLayoutSpec::compact, PosCartHost::scan);
    compact.values.isReturnMode = true;
    compact.show({ returnLine(1, 1, 2.5, 4), saleLine(2, 2, 12.5, QStringLiteral("Pain")) });
    // This label may shorten what it draws to fit the row, so the test reads the full text, which
    // does not depend on the width.
    QCOMPARE(compact.find<ElidedTextLabel>(QStringLiteral("pos-cart-detail-1"))->fullText(),
        QStringLiteral("1.000 × 2.500 · reste 3.000"));
    QCOMPARE(compact.find<ElidedTextLabel>(QStringLiteral("pos-cart-detail-2"))->fullText(),
        QStringLiteral("2.000 × 12.500"));
    QCOMPARE(compact.text(QStringLiteral("pos-cart-quantity-2")), QStringLiteral("2.000"));
    QCOMPARE(compact.find(QStringLiteral("pos-cart-compact-controls-2"))->height(), 44);
}

void TestPosCartPanel::discountsInJewelryOnly()
{
    const QList<PosLine> ring { withDiscount(saleLine(7, 2, 120, QStringLiteral("Bague")), 10) };
    Till jewelry(PosLayoutSpec::expanded);
    // Shown on the discount button as 6.000. It does not change the total, which the fixture sums
    // from the lines.
    jewelry.values.cartDiscount = 6;
    jewelry.show(ring, SectorConfig::jewelry);
    QCOMPARE(jewelry.text(QStringLiteral("pos-cart-price-7")), QStringLiteral("120.000→108.000"));
    QCOMPARE(jewelry.text(QStringLiteral("pos-cart-total-7")), QStringLiteral("240.000→216.000"));
    QVERIFY(jewelry.visible(QStringLiteral("pos-cart-discount-row")));
    auto* discount = jewelry.find<QPushButton>(QStringLiteral("pos-cart-discount"));
    QCOMPARE(discount->text(), QStringLiteral("6.000"));
    QTest::mouseClick(discount, Qt::LeftButton);
    QCOMPARE(jewelry.log, QStringList { QStringLiteral("discount") });

    Till retail(PosLayoutSpec::expanded);
    // The same ring under retail rules: the 10 % still counts in the 108 and 216, but the price
    // before it and the footer's discount row are gone.
    retail.show(ring);
    QCOMPARE(retail.text(QStringLiteral("pos-cart-price-7")), QStringLiteral("108.000"));
    QCOMPARE(retail.text(QStringLiteral("pos-cart-total-7")), QStringLiteral("216.000"));
    QVERIFY(!retail.visible(QStringLiteral("pos-cart-discount-row")));

    Till medium(PosLayoutSpec::medium);
    medium.show(ring, SectorConfig::jewelry);
    QCOMPARE(medium.text(QStringLiteral("pos-cart-discount-7")), QStringLiteral("Remise 10.00 %"));
    Till compact(PosLayoutSpec::compact);
    compact.values.cartDiscount = 6;
    compact.show(ring, SectorConfig::jewelry);
    QCOMPARE(compact.text(QStringLiteral("pos-cart-total-7")), QStringLiteral("240.000→216.000"));
    // The compact footer has its discount action in the menu. The empty cart test shows that this
    // entry does not exist outside jewelry.
    compact.clickMenu(QStringLiteral("pos-cart-footer-menu"), QStringLiteral("pos-cart-discount-compact"));
    QCOMPARE(compact.log, QStringList { QStringLiteral("discount") });
}

void TestPosCartPanel::scanSelectsAndHighlights()
{
    Till till(PosLayoutSpec::expanded, PosCartHost::scan);
    // A sale line and a return line of one product, and another product.
    till.show({ saleLine(5, 1, 10), returnLine(5, 1, 10, 2), saleLine(6, 1, 3) });
    for (PosCartLineRow* row : till.panel->rows())
        QVERIFY(!row->data().isSelected);
    QTest::mouseClick(till.panel->rows().last(), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(till.log.first(), QStringLiteral("select:5"));
    QStringList selected;
    for (PosCartLineRow* row : till.panel->rows())
        selected << QStringLiteral("%1%2").arg(row->productId()).arg(row->data().isSelected ? "*" : "");
    // Selection goes by product id, so tapping the sale line also marks the return line of product
    // 5.
    QCOMPARE(selected, (QStringList { QStringLiteral("6"), QStringLiteral("5*"), QStringLiteral("5*") }));

    till.log.clear();
    QTest::mouseDClick(till.panel->rows().first(), Qt::LeftButton, {}, QPoint(4, 4));
    // Looks for the entry instead of comparing the whole log, since the presses of a double click
    // can also log a selection.
    QVERIFY(till.log.contains(QStringLiteral("quickEdit:6")));
}

void TestPosCartPanel::tabMeetsTheRowsAsTheyAreShown_data()
{
    QTest::addColumn<PosLayoutSpec>("spec");
    QTest::addColumn<bool>("hidden"); // the lines came while another layout showed
    for (const PosLayoutSpec& spec : kModes) {
        QTest::newRow(qPrintable(modeName(spec))) << spec << false;
        QTest::newRow(qPrintable(modeName(spec) + QStringLiteral(", hidden"))) << spec << true;
    }
}

void TestPosCartPanel::tabMeetsTheRowsAsTheyAreShown()
{
    QFETCH(PosLayoutSpec, spec);
    QFETCH(bool, hidden);
    Till till(spec);
    // Rows created while the panel is hidden may be placed differently in the focus chain than
    // rows added on screen, hence the second run per layout.
    if (hidden)
        till.panel->hide();
    // Scanned one after the other, each on top of the ones before; then one deleted.
    QList<PosLine> lines;
    for (const qint64 product : { 11, 22, 33, 44 }) {
        lines.append(saleLine(product, 1, 2));
        till.show(lines);
    }
    // Takes out product 22, which leaves 11, 33 and 44, shown as 44, 33, 11.
    lines.removeAt(1);
    till.show(lines);
    if (hidden)
        till.panel->show();
    // Carries out pending deleteLater calls now, so the removed row is not still in the focus
    // chain when it is walked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<qint64> met;
    // The focus chain is a ring, so starting at the article field and stopping on coming back to
    // it visits each widget once.
    for (QWidget* next = till.article->nextInFocusChain(); next != till.article;
         next = next->nextInFocusChain()) {
        // Keeps only what the Tab key would stop at: visible widgets that accept Tab focus.
        if (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())
            continue;
        for (QWidget* up = next->parentWidget(); up; up = up->parentWidget()) {
            if (auto* row = qobject_cast<PosCartLineRow*>(up)) {
                // A row has several buttons, so stops that follow each other in one row count
                // once. A row met again after another one is added a second time, and the
                // comparison at the end then fails.
                if (met.isEmpty() || met.last() != row->productId())
                    met.append(row->productId());
                break;
            }
        }
    }
    QCOMPARE(till.rowProducts(), (QList<qint64> { 44, 33, 11 }));
    QCOMPARE(met, till.rowProducts());
}

void TestPosCartPanel::rowsSurviveRedraws()
{
    for (const PosLayoutSpec& spec : kModes) {
        Till till(spec);
        till.show(twoLines());
        // A QPointer turns null when its widget is deleted, so the test can tell a kept row from a
        // new one that happens to sit at the same address.
        const QPointer<PosCartLineRow> coffee = till.find<PosCartLineRow>(QStringLiteral("pos-cart-row-11"));
        const QPointer<PosCartLineRow> sugar = till.find<PosCartLineRow>(QStringLiteral("pos-cart-row-22"));
        QList<PosLine> lines = twoLines();
        lines[0].quantity = 4;
        till.show(lines);
        QCoreApplication::processEvents();
        // Changing a quantity has to update the existing widget. Replacing it would lose what it
        // holds, such as the focus.
        QCOMPARE(till.find<PosCartLineRow>(QStringLiteral("pos-cart-row-11")), coffee.data());
        QCOMPARE(coffee->data().line.quantity, 4.0);
        QCOMPARE(till.text(QStringLiteral("pos-cart-quantity-11")), QStringLiteral("4.000"));

        // A scan adds a line on top; a deletion takes only its own row.
        lines.append(saleLine(33, 1, 2));
        till.show(lines);
        QCOMPARE(till.rowProducts(), (QList<qint64> { 33, 22, 11 }));
        // The list is 11, 22, 33 at this point, so this removes the sugar, the middle row.
        lines.removeAt(1);
        till.show(lines);
        // Polled because the removed row may be deleted only once control is back in the event
        // loop.
        QTRY_VERIFY(sugar.isNull());
        QCOMPARE(till.rowProducts(), (QList<qint64> { 33, 11 }));
        QVERIFY(coffee);
        // Counts the widgets under the panel, not the entries of its list, so a row dropped from
        // the list but left alive would be noticed.
        QCOMPARE(till.panel->findChildren<PosCartLineRow*>().size(), 2);

        // A line that comes back after the cart emptied is a new row.
        till.show({});
        // Emptying has to delete the coffee row too; the rows that follow are built anew in the
        // usual order.
        QTRY_VERIFY(coffee.isNull());
        till.show(twoLines());
        QCOMPARE(till.rowProducts(), (QList<qint64> { 22, 11 }));
    }
}

// Rows one under the other, none over another, as high as they ask; a row that grows pushes the
// ones under it; a line scanned on top moves the others down; a short cart leaves nothing to
// scroll.
void TestPosCartPanel::rowsStandOneUnderTheOther()
{
    QFETCH(PosLayoutSpec, spec);
    Till till(spec);
    QList<PosLine> lines;
    // Thirty rows do not fit the window's 720 pixels in any of the layouts, which the scroll bar
    // check below depends on.
    for (int i = 1; i <= 30; ++i)
        lines.append(saleLine(i, 1, 2, QStringLiteral("Article %1").arg(i)));
    till.show(lines);
    // Returns a bool instead of using QVERIFY, so it can be polled until the layout has settled.
    const auto checkStacked = [&till]() -> bool {
        const QList<PosCartLineRow*> rows = till.panel->rows();
        for (int i = 0; i < rows.size(); ++i) {
            const QRect here = rows[i]->geometry();
            // A row whose text wraps gets its height from its width, so its size hint alone would
            // be the wrong measure.
            const int asked = rows[i]->hasHeightForWidth() ? rows[i]->heightForWidth(here.width())
                                                           : rows[i]->sizeHint().height();
            if (here.height() < asked || !rows[i]->isVisibleTo(&till.window))
                return false;
            // QRect's bottom() is the last pixel inside: a row at 0 with height 50 ends at 49, and
            // the next may start at 50. Equal values already mean an overlap of one pixel.
            if (i > 0 && here.top() <= rows[i - 1]->geometry().bottom())
                return false;
        }
        return true;
    };
    QTRY_VERIFY(checkStacked());
    auto* list = till.find<QScrollArea>(QStringLiteral("pos-cart-list"));
    QVERIFY(list);
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);

    // The oldest line (the last row) takes a long name: the rows under it follow its height.
    PosCartLineRow* oldest = till.panel->rows().last();
    const int before = oldest->height();
    lines[0].name = QStringLiteral("Un article au nom très long ").repeated(8);
    till.show(lines);
    // The compact row does not have to grow for a long name, so that layout is let through; in the
    // others the row must get taller.
    QTRY_VERIFY(oldest->height() > before || spec.mode == PosLayoutMode::compact);
    QTRY_VERIFY(checkStacked());

    // A scan on top: the others keep their order under it.
    lines.append(saleLine(99, 1, 5, QStringLiteral("Nouveau")));
    till.show(lines);
    QCOMPARE(till.panel->rows().first()->productId(), 99);
    QTRY_VERIFY(checkStacked());
    // Product 30 was on top before the scan and has to be directly under the new line.
    QCOMPARE(till.panel->rows().at(1)->productId(), 30);

    // Keeps the two oldest lines, the one with the long name included. The scroll range must
    // shrink to zero and not keep room for the removed rows.
    till.show(lines.mid(0, 2));
    QTRY_VERIFY(checkStacked());
    QTRY_COMPARE(list->verticalScrollBar()->maximum(), 0);
}

void TestPosCartPanel::stateAsEachLayoutShowsIt()
{
    PosState state;
    state.cfg = SectorConfig::jewelry;
    state.cart = { returnLine(5, 1, 10, 2) };
    state.isReturnMode = true;
    state.originalSaleCode = QStringLiteral("T-7");
    // The last edited product in the state becomes the selected one in the scan layout's values.
    state.lastEditedProductId = 5;
    state.isSubmitting = true;
    state.cartDiscount = 2;

    const PosCartValues scan = PosCartValues::fromState(state, -10, -10, PosCartHost::scan);
    QVERIFY(scan.isReturnMode);
    QCOMPARE(scan.originalSaleCode, std::optional<QString>(QStringLiteral("T-7")));
    QCOMPARE(scan.selectedProductId, std::optional<qint64>(5));
    QVERIFY(scan.canEditCartDiscount);
    QVERIFY(scan.isSubmitting);
    QCOMPARE(scan.cartDiscount, 2.0);
    QCOMPARE(scan.lines, state.cart);

    // The same state for the catalogue drops return mode, the ticket code and the selection, which
    // belong to the scan layout. The right to edit the cart discount follows the sector, so it
    // stays.
    const PosCartValues catalogue = PosCartValues::fromState(state, -10, -10, PosCartHost::catalogue);
    QVERIFY(!catalogue.isReturnMode);
    QVERIFY(!catalogue.originalSaleCode);
    QVERIFY(!catalogue.selectedProductId);
    QVERIFY(catalogue.canEditCartDiscount);

    // Before start-up has read the sector: retail rules.
    const PosCartValues early = PosCartValues::fromState(PosState {}, 0, 0, PosCartHost::scan);
    QVERIFY(!early.canEditCartDiscount);
    QCOMPARE(early.config, SectorConfig::retail);

    Till till(PosLayoutSpec::expanded, PosCartHost::catalogue);
    till.panel->setState(state, -10, -10);
    QVERIFY(!till.visible(QStringLiteral("pos-cart-return-banner")));
    // The catalogue ignores return mode, so a cart of returns keeps its minus sign here; in return
    // mode the same cart would read 10.000.
    QCOMPARE(till.text(QStringLiteral("pos-cart-total")), QStringLiteral("-10.000"));
}

void TestPosCartPanel::aNewModeRebuildsRowsAndFooter()
{
    Till till(PosLayoutSpec::expanded);
    till.show(twoLines());
    QVERIFY(till.find(QStringLiteral("pos-cart-empty")));
    // No values are pushed after this call: the rows and the total checked below come from those
    // the panel kept.
    till.panel->setSpec(PosLayoutSpec::compact);
    // The old rows may live on for a moment after the change, so the count is polled until only
    // the new ones are left.
    QTRY_COMPARE(till.panel->findChildren<PosCartLineRow*>().size(), 2);
    QCOMPARE(till.panel->findChildren<PosCompactCartRow*>().size(), 2);
    QCOMPARE(till.rowProducts(), (QList<qint64> { 22, 11 }));
    QVERIFY(!till.visible(QStringLiteral("pos-cart-title")));
    QVERIFY(!till.visible(QStringLiteral("pos-cart-expanded-header")));
    QVERIFY(!till.find(QStringLiteral("pos-cart-empty")));
    QCOMPARE(till.text(QStringLiteral("pos-cart-item-count")), QStringLiteral("2 articles"));
    QCOMPARE(till.text(QStringLiteral("pos-cart-total")), QStringLiteral("35.000"));
    // The rebuilt rows must still be wired to the actions given to the panel at construction.
    till.click(QStringLiteral("pos-cart-minus-22"));
    QCOMPARE(till.log, QStringList { QStringLiteral("decrement:22") });

    till.panel->setSpec(PosLayoutSpec::medium);
    QTRY_COMPARE(till.panel->findChildren<PosCompactCartRow*>().size(), 0);
    QCOMPARE(till.panel->findChildren<PosCartRow*>().size(), 2);
    QVERIFY(till.visible(QStringLiteral("pos-cart-title")));
    QVERIFY(till.find(QStringLiteral("pos-cart-empty"))->isEnabled());
}

void TestPosCartPanel::summaryBar()
{
    // Declared before the window, so the counter outlives the bar whose handler refers to it.
    int taps = 0;
    QWidget window;
    auto* bar = new PosCartSummaryBar([&taps] { ++taps; }, &window);
    bar->resize(400, PosCartSummaryBar::kHeight);
    window.show();
    const auto read
        = [bar](const char* name) { return bar->findChild<QLabel*>(QLatin1String(name))->text(); };

    bar->setValues(0, QStringLiteral("0,000"));
    QCOMPARE(read("pos-cart-summary-count"), QStringLiteral("Panier vide"));
    QVERIFY(!bar->findChild<QLabel*>(QStringLiteral("pos-cart-summary-total"))->isVisibleTo(&window));
    QCOMPARE(bar->accessibleName(), QStringLiteral("Panier vide"));
    // With nothing in the cart the bar is disabled, so the tap below must not open it.
    QVERIFY(!bar->isEnabled());
    QTest::mouseClick(bar, Qt::LeftButton);
    QCOMPARE(taps, 0);

    bar->setValues(1, QStringLiteral("12,500"));
    QCOMPARE(read("pos-cart-summary-count"), QStringLiteral("1 article"));
    QCOMPARE(read("pos-cart-summary-total"), QStringLiteral("12,500"));
    QCOMPARE(bar->accessibleName(), QStringLiteral("Ouvrir le panier, 1 article, total 12,500"));
    QVERIFY(bar->isEnabled());
    QTest::mouseClick(bar, Qt::LeftButton);
    QCOMPARE(taps, 1);

    bar->setValues(2, QStringLiteral("25,000"));
    QCOMPARE(read("pos-cart-summary-count"), QStringLiteral("2 articles"));
    // Pins the height as a number, where the resize above uses the class's own constant.
    QCOMPARE(bar->height(), 56);
}

// A cart write that waits for its answer: the pay button says so and waits too.
void TestPosCartPanel::savingShowsOnThePayButton()
{
    QFETCH(PosLayoutSpec, spec);
    Till till(spec);
    // A separate flag from isSubmitting, with its own wording on the button; both disable paying
    // until they are cleared.
    till.values.isSavingCart = true;
    till.show(twoLines());
    auto* pay = till.find<QPushButton>(QStringLiteral("pos-cart-pay"));
    QCOMPARE(pay->text(), QStringLiteral("Enregistrement…"));
    QVERIFY(!pay->isEnabled());
    QTest::mouseClick(pay, Qt::LeftButton);
    QVERIFY(till.log.isEmpty());
    till.values.isSavingCart = false;
    till.refresh();
    QCOMPARE(pay->text(), QStringLiteral("PAYER (F4)"));
    QVERIFY(pay->isEnabled());
}

void TestPosCartPanel::aMessageCoversNoFooterFigureOrAction_data()
{
    QTest::addColumn<PosLayoutSpec>("spec");
    QTest::addColumn<bool>("arabic");
    // Two rows per layout, one for each locale, which makes six runs.
    for (const PosLayoutSpec& spec : kModes) {
        QTest::newRow(qPrintable(modeName(spec) + QStringLiteral(", fr"))) << spec << false;
        QTest::newRow(qPrintable(modeName(spec) + QStringLiteral(", ar"))) << spec << true;
    }
}

// A cart of two lines, 768 high: "Client modifié." covers neither the footer's figures (the total,
// the count) nor its actions ("Vider le panier", pay) nor the lines' buttons.
void TestPosCartPanel::aMessageCoversNoFooterFigureOrAction()
{
    QFETCH(PosLayoutSpec, spec);
    QFETCH(bool, arabic);
    // Applied before the Till is built, so that its widgets are created under the locale being
    // tested.
    applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
    // Runs on any exit, a failed check included, so the screenshots that follow are taken in
    // French. Being declared before the Till, it takes effect after the widgets are gone.
    const auto restore = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    Till till(spec);
    // Keeps the width of the layout and changes only the height, since the fixture opens at 720.
    till.window.resize(till.window.width(), 768);
    till.show(twoLines());
    QTRY_COMPARE(till.panel->rows().size(), 2);
    SnackbarUtil::showInfo(till.panel, QStringLiteral("Client modifié."));
    QTRY_COMPARE(shownSnackbar(till.panel), QStringLiteral("Client modifié."));
    // Read while it shows: it closes by itself.
    QCoreApplication::processEvents();
    const QStringList covered = coveredBySnackbar(till.panel);
    // Puts what is covered into the failure message, so a failing run names it.
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral("; "))));
}

// Writes pictures to the test output folder for people to look at. The test itself fails only when
// a file cannot be saved; it does not compare the images.
void TestPosCartPanel::screenshots()
{
    const QDir out(test::testOutputDir());
    // A mix that fills the different parts of a row: a discount with its arrow, a return with 5 -
    // 1 - 3 = 1 left, and a line without a name with a fractional quantity, selected below.
    const QList<PosLine> lines { withDiscount(saleLine(7, 2, 120, QStringLiteral("Bague or 18 carats")), 10),
        returnLine(5, 3, 25, 5, 1), saleLine(42, 1.5, 12.5) };
    for (const PosLayoutSpec& spec : kModes) {
        Till till(spec, PosCartHost::scan);
        till.values.isReturnMode = true;
        till.values.originalSaleCode = QStringLiteral("T-0042");
        till.values.selectedProductId = 42;
        till.show(lines, SectorConfig::jewelry);
        QCoreApplication::processEvents(); // the layout takes the new texts' sizes
        QVERIFY(till.window.grab().save(out.filePath(QStringLiteral("pos-cart-%1.png").arg(modeName(spec)))));
    }
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new PosCartSummaryBar([] {}, &window);
    bar->setValues(2, QStringLiteral("35,000"));
    layout->addWidget(bar);
    window.resize(420, 80);
    window.show();
    QVERIFY(window.grab().save(out.filePath(QStringLiteral("pos-cart-summary.png"))));

    // While a payment is being validated.
    Till paying(PosLayoutSpec::medium);
    paying.values.isSubmitting = true;
    paying.show(twoLines());
    // Lets the pending layout and text changes take effect before the window is grabbed.
    QCoreApplication::processEvents();
    QVERIFY(paying.window.grab().save(out.filePath(QStringLiteral("pos-cart-paying.png"))));

    // While a cart write waits for its answer, in the narrowest layout.
    Till saving(PosLayoutSpec::compact);
    saving.values.isSavingCart = true;
    saving.show(twoLines());
    QCoreApplication::processEvents();
    QVERIFY(saving.window.grab().save(out.filePath(QStringLiteral("pos-cart-saving.png"))));
}

// Widgets need a QApplication, which this main creates before the first slot runs; initTestCase
// applies the theme to it.
QTEST_MAIN(TestPosCartPanel)
#include "test_pos_cart_panel.moc"
