// The catalogue and kiosk layouts: one surface at a time below the expanded mode (an empty cart's
// summary does nothing, "Catalogue" goes back, a layout or mode change shows the catalogue
// again) and, expanded, a folded catalogue leaving its share of the width empty.
#include "pos_shell_fixture.h"

#include "core/theme/app_theme.h"
#include "features/pos/presentation/cart/pos_cart_panel.h"
#include "features/pos/presentation/cart/pos_cart_summary_bar.h"
#include "features/pos/presentation/entry/product_grid.h"
#include "features/pos/presentation/history/sales_history_sheet.h"
#include "features/pos/presentation/shell/pos_layout_views.h"
#include "features/pos/presentation/shell/pos_shell.h"
#include "support/await_task.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

// The first two tests drive a PosCatalogComposition alone, on blank widgets; the others go through
// a whole till kept in m_f, which make() replaces and cleanup() drops. A reference taken from
// make() is valid until then.
class TestPosLayouts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    // Qt Test runs this after a failed test too, so its till does not live on into the next one.
    void cleanup() { m_f.reset(); }

    void theSummaryShowsTheCartOnlyWithLines();
    void newInputsWhileInactiveShowTheCatalogue();
    void kioskAndBackOrExpandedAndBackShowTheCatalogue();
    void aFoldedCatalogueLeavesItsShareEmpty_data();
    void aFoldedCatalogueLeavesItsShareEmpty();
    void theSalesListTakesTheCartsPlaceAndOutlivesALayoutSwitch();

private:
    // Warns and returns when the till is not ready within 10 seconds: QVERIFY leaves with a bare
    // return, which a function returning a reference cannot have. The tests therefore check
    // ready() themselves first.
    PosShellFixture& make(int width)
    {
        m_f = std::make_unique<PosShellFixture>(true, width);
        if (!QTest::qWaitFor([this] { return m_f->ready(); }, 10000))
            qWarning("the till did not start");
        return *m_f;
    }
    std::unique_ptr<PosShellFixture> m_f;
};

void TestPosLayouts::theSummaryShowsTheCartOnlyWithLines()
{
    auto* catalog = new QWidget;
    auto* cart = new QWidget;
    PosCatalogComposition composition(PosLayoutSpec::compact, catalog, cart, 3, 2);
    auto* summary = composition.findChild<PosCartSummaryBar*>();
    composition.setInputs({ .itemCount = 0, .totalText = QStringLiteral("0,000"), .active = true });
    summary->click();
    QCOMPARE(composition.surface(), PosCompactSurface::catalog);

    composition.setInputs({ .itemCount = 1, .totalText = QStringLiteral("1,500"), .active = true });
    summary->click();
    QCOMPARE(composition.surface(), PosCompactSurface::cart);
    // New inputs while active keep the cart.
    composition.setInputs({ .itemCount = 2, .totalText = QStringLiteral("3,000"), .active = true });
    QCOMPARE(composition.surface(), PosCompactSurface::cart);
    composition.findChild<QPushButton*>(QStringLiteral("pos-back-to-catalog"))->click();
    QCOMPARE(composition.surface(), PosCompactSurface::catalog);
}

// Being set inactive is what sends the surface back: the same single item is passed both times, so
// nothing but the flag differs.
void TestPosLayouts::newInputsWhileInactiveShowTheCatalogue()
{
    auto* cart = new QWidget;
    PosCatalogComposition composition(PosLayoutSpec::medium, new QWidget, cart, 2, 3);
    composition.setInputs({ .itemCount = 1, .totalText = {}, .active = true });
    composition.requestCart();
    QCOMPARE(composition.surface(), PosCompactSurface::cart);
    composition.setInputs({ .itemCount = 1, .totalText = {}, .active = false });
    QCOMPARE(composition.surface(), PosCompactSurface::catalog);
}

// At 500 the till is compact, where one surface shows at a time. Leaving the layout and leaving
// the mode are tried in turn, with the cart asked for again in between, since the first return has
// already brought the catalogue back.
void TestPosLayouts::kioskAndBackOrExpandedAndBackShowTheCatalogue()
{
    PosShellFixture& f = make(500);
    QVERIFY(f.ready());
    QVERIFY(f.addCoca());
    PosCatalogComposition* composition = f.shell->catalogView()->composition();
    composition->requestCart();
    QCOMPARE(composition->surface(), PosCompactSurface::cart);
    awaitTask(f.notifier().setLayout(PosLayout::kiosk));
    awaitTask(f.notifier().setLayout(PosLayout::grid));
    QCOMPARE(composition->surface(), PosCompactSurface::catalog);

    composition->requestCart();
    QCOMPARE(composition->surface(), PosCompactSurface::cart);
    QVERIFY(f.resizeTo(1200));
    QVERIFY(f.resizeTo(500));
    // Asked for afresh, so the check does not depend on the same composition living through the
    // change to expanded and back.
    QCOMPARE(f.shell->catalogView()->composition()->surface(), PosCompactSurface::catalog);
}

// cartShare is the cart's part of the view's width, which must be the same once the catalogue is
// folded.
void TestPosLayouts::aFoldedCatalogueLeavesItsShareEmpty_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<double>("cartShare");
    QTest::newRow("catalogue") << int(PosLayout::grid) << 0.4;
    QTest::newRow("kiosk") << int(PosLayout::kiosk) << 0.6;
}

void TestPosLayouts::aFoldedCatalogueLeavesItsShareEmpty()
{
    QFETCH(int, layout);
    QFETCH(double, cartShare);
    PosShellFixture& f = make(1200);
    QVERIFY(f.ready());
    awaitTask(f.notifier().setLayout(PosLayout(layout)));
    PosCatalogView* view = layout == int(PosLayout::grid) ? f.shell->catalogView() : f.shell->kioskView();
    f.shell->foldButton()->click();
    QVERIFY(f.state().catalogCollapsed);
    QWidget* surface = view->findChild<QWidget*>(QStringLiteral("pos-catalog-surface"));
    // The width has to be settled before it is measured; a view not yet laid out would give a
    // meaningless share.
    QTRY_VERIFY(view->width() > 1000);
    // The surface may be emptied in two ways, by having no child widget or by hiding its first
    // one, and either passes.
    QVERIFY(surface->findChildren<QWidget*>().isEmpty()
        || !surface->findChildren<QWidget*>().first()->isVisible());
    // One pixel is taken off the width before the division. For a view 1001 wide, the catalogue
    // layout's 0.4 expects a cart near 400, and more than 380 but less than 420 passes; a cart
    // that had grown into the folded part would be far above.
    const double share = double(view->cartPanel()->width()) / (view->width() - 1);
    QVERIFY2(qAbs(share - cartShare) < 0.02, qPrintable(QString::number(share)));
}

void TestPosLayouts::theSalesListTakesTheCartsPlaceAndOutlivesALayoutSwitch()
{
    PosShellFixture& f = make(1200);
    QVERIFY(f.ready());
    QVERIFY(f.addCoca());
    awaitTask(f.notifier().setLayout(PosLayout::scan));
    QTRY_VERIFY(f.shell->salesButton()->isEnabled());
    f.shell->salesButton()->click();
    QTRY_VERIFY(f.state().showSalesHistory);
    QTRY_VERIFY(f.shell->scanView()->salesHistory()->isVisible());
    QVERIFY(!f.shell->scanView()->cartPanel()->isVisible());

    // The catalogue layout shows the cart even though the list was opened in scan. The flag is
    // looked at after the return, and still holds.
    awaitTask(f.notifier().setLayout(PosLayout::grid));
    QTRY_VERIFY(f.shell->catalogView()->cartPanel()->isVisible());
    awaitTask(f.notifier().setLayout(PosLayout::scan));
    QVERIFY(f.state().showSalesHistory);
    QTRY_VERIFY(f.shell->scanView()->salesHistory()->isVisible());
    QVERIFY(!f.shell->scanView()->cartPanel()->isVisible());

    // Closing the list brings the cart back, with its line.
    f.notifier().hideSalesHistoryPanel();
    QTRY_VERIFY(f.shell->scanView()->cartPanel()->isVisible());
    QCOMPARE(f.shell->scanView()->cartPanel()->rows().size(), 1);
}

QTEST_MAIN(TestPosLayouts)
#include "test_pos_layouts.moc"
