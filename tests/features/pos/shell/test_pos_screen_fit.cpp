// The till on a 1366 x 768 laptop with the menu docked (the page is 1118 wide): the catalogue
// layout's cart (two fifths of the page) shows every row's buttons and names, never cut, the name
// above the figures; the scan layout's cart, the whole page, keeps table rows of one line.
#include "pos_shell_fixture.h"

#include "core/theme/app_theme.h"
#include "core/ui/elided_lines_label.h"
#include "features/pos/presentation/cart/pos_cart_panel.h"
#include "features/pos/presentation/cart/pos_cart_row.h"
#include "support/await_task.h"
#include "support/test_output.h"

#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Inside every parent up to `top`: what the cashier sees of it.
bool wholeInside(const QWidget* widget, const QWidget* top)
{
    QRect shown(widget->mapTo(top, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent && parent != top;
         parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(top, QPoint(0, 0)), parent->size());
    return widget->isVisibleTo(top) && shown.size() == widget->size();
}

} // namespace

class TestPosScreenFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void catalogueCartRowsShowWhole_data();
    void catalogueCartRowsShowWhole();
};

void TestPosScreenFit::catalogueCartRowsShowWhole_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<bool>("namesAbove");
    QTest::newRow("catalogue, 1366 with the menu docked") << int(PosLayout::grid) << 1366 - 248 << true;
    QTest::newRow("scan, 1366 with the menu docked") << int(PosLayout::scan) << 1366 - 248 << false;
}

void TestPosScreenFit::catalogueCartRowsShowWhole()
{
    QFETCH(int, layout);
    QFETCH(int, pageWidth);
    QFETCH(bool, namesAbove);
    PosShellFixture f(true, pageWidth);
    QTRY_VERIFY_WITH_TIMEOUT(f.ready(), 10000);
    f.addProduct(
        QStringLiteral("Huile d'olive extra vierge de première pression à froid du Sahel tunisien, "
                       "récolte de l'année, bouteille en verre teinté de 75 cl avec bouchon verseur"),
        QStringLiteral("6190000000011"), 24.5);
    awaitTask(f.notifier().setLayout(PosLayout(layout)));
    QVERIFY(f.addCoca());
    const qsizetype before = f.state().cart.size();
    f.article()->setFocus();
    QTest::keyClicks(f.article(), QStringLiteral("6190000000011"));
    QTest::keyClick(f.article(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(f.state().cart.size(), before + 1, 10000);

    PosCartPanel* panel = nullptr;
    for (PosCartPanel* shown : f.shell->findChildren<PosCartPanel*>())
        if (shown->isVisible())
            panel = shown;
    QVERIFY(panel);
    QTRY_COMPARE(panel->rows().size(), 2);
    QTRY_VERIFY(panel->width() > 0);
    QApplication::processEvents();
    QVERIFY(f.window.grab().save(
        testOutputDir() + QStringLiteral("/pos_cart_%1_%2.png").arg(layout).arg(pageWidth)));
    for (PosCartLineRow* row : panel->rows()) {
        const QString id = QString::number(row->productId());
        for (const char* button :
            { "pos-cart-minus-", "pos-cart-plus-", "pos-cart-edit-", "pos-cart-delete-" }) {
            auto* found = row->findChild<QToolButton*>(QLatin1String(button) + id);
            QVERIFY2(found && wholeInside(found, panel), button);
        }
        auto* name = row->findChild<ElidedLinesLabel*>(QStringLiteral("pos-cart-name-") + id);
        QVERIFY(name);
        // Two lines at most, each whole: the label is at least as high as its lines (a row of
        // one line may be taller, for its buttons).
        QVERIFY(name->text().count(QLatin1Char('\n')) <= 1);
        QVERIFY2(name->height() >= name->heightForWidth(name->width()),
            qPrintable(
                QStringLiteral("%1 < %2").arg(name->height()).arg(name->heightForWidth(name->width()))));
        QVERIFY(wholeInside(name, panel));
        // The name above the figures where the panel is narrow, beside them where it is wide.
        auto* total = row->findChild<QLabel*>(QStringLiteral("pos-cart-total-") + id);
        QCOMPARE(total->mapTo(row, QPoint(0, 0)).y() >= name->mapTo(row, QPoint(0, name->height())).y(),
            namesAbove);
    }
    // The long name ends with an ellipsis on its second line.
    const qint64 olive = f.state().cart.last().productId;
    auto* longName = panel->findChild<ElidedLinesLabel*>(QStringLiteral("pos-cart-name-%1").arg(olive));
    QVERIFY(longName->isElided());
}

QTEST_MAIN(TestPosScreenFit)
#include "test_pos_screen_fit.moc"
