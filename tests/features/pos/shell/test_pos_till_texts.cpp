// What the till page writes on the stand-in: a line's quantity and price read the same in the cart,
// in the quick-add bar after F2 and in the quick pick; a customer the picker cannot read is said.
#include "pos_shell_fixture.h"

#include "core/theme/app_theme.h"
#include "features/pos/presentation/entry/pos_quick_pick.h"
#include "features/pos/presentation/shell/pos_shell_controls.h"
#include "standin/answer.h"
#include "standin/page_query.h"
#include "support/snackbar_probe.h"

#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

constexpr int kWaitMs = 10000;
const QString kCoca = QStringLiteral("6191000197975"); // "Coca Cola petit"

struct TextsFixture : PosShellFixture {
    explicit TextsFixture(const QString& sector = QStringLiteral("RETAIL"))
        : PosShellFixture(true, 1280, sector)
    {
    }
    QLineEdit* quantity() const { return shell->quickAddBar()->quantityField(); }
    PickSheet* pick() const
    {
        PickSheet* found = window.findChild<PickSheet*>(QString::fromLatin1(PosQuickPick::kName));
        return found ? found : shownInDialog<PickSheet>();
    }
    // The text a cart row shows under this name, whichever widget draws it.
    QString cartText(const QString& name) const
    {
        for (QWidget* widget : shell->findChildren<QWidget*>(name)) {
            if (!widget->isVisible())
                continue;
            if (auto* label = qobject_cast<QLabel*>(widget))
                return label->text();
            if (auto* field = qobject_cast<QLineEdit*>(widget))
                return field->text();
        }
        return QStringLiteral("<none>");
    }
    void key(int key)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &window, Qt::Key(key));
    }
};

} // namespace

class TestPosTillTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void aLineReadsInTheBarAndThePickAsInTheCart_data();
    void aLineReadsInTheBarAndThePickAsInTheCart();
    void aCustomerWithoutIdIsSaid();
};

void TestPosTillTexts::aLineReadsInTheBarAndThePickAsInTheCart_data()
{
    QTest::addColumn<QString>("sector");
    QTest::addColumn<QString>("quantity");
    QTest::newRow("a shop: three decimals") << "RETAIL"
                                            << "1.000";
    QTest::newRow("a restaurant: whole pieces") << "RESTAURANT"
                                                << "1";
}

void TestPosTillTexts::aLineReadsInTheBarAndThePickAsInTheCart()
{
    QFETCH(QString, sector);
    QFETCH(QString, quantity);
    TextsFixture f(sector);
    QVERIFY(QTest::qWaitFor([&] { return f.ready(); }, kWaitMs));
    const qint64 coca = f.catalogue().productByReference(kCoca)->id;
    QVERIFY(f.addCoca());
    const QString row = QString::number(coca);
    QTRY_COMPARE(f.cartText(QStringLiteral("pos-cart-quantity-") + row), quantity);

    // F2: the line's quantity in the bar, as its row writes it.
    QTRY_VERIFY(!f.shell->quickAddBar()->isWorking());
    f.scheduler.advance(PosQuickAddBar::kRefocusDelay);
    QTRY_VERIFY(f.article()->hasFocus());
    f.key(Qt::Key_F2);
    QTRY_VERIFY(f.quantity()->hasFocus());
    QCOMPARE(f.quantity()->text(), quantity);

    // The quick pick prices the article in millimes, as the cart does.
    QTest::keyClick(f.quantity(), Qt::Key_Escape);
    f.article()->setFocus();
    f.article()->clear();
    QTest::keyClicks(f.article(), QStringLiteral("coca"));
    f.scheduler.advance(PosQuickAddBar::kPickDelay);
    QTRY_VERIFY(f.pick());
    f.scheduler.advance(PosQuickPick::kDebounce);
    QTRY_VERIFY(!f.pick()->items<Article>().isEmpty());
    const QList<Article> found = f.pick()->items<Article>();
    const auto at
        = std::find_if(found.cbegin(), found.cend(), [coca](const Article& a) { return a.id == coca; });
    QVERIFY(at != found.cend());
    const QString figure = f.pick()->rows().at(at - found.cbegin()).figure;
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d{3}$")).match(figure).hasMatch(), qPrintable(figure));
    const QString price = f.cartText(QStringLiteral("pos-cart-price-") + row);
    const QString detail = f.cartText(QStringLiteral("pos-cart-detail-") + row);
    QVERIFY2(price == figure || detail.contains(figure), qPrintable(price + QStringLiteral(" / ") + detail));
    f.pick()->reject();
}

// A row of the picker without an id is no customer the server could take: the sale stays with the
// counter, and the page says so until the cashier's next step.
void TestPosTillTexts::aCustomerWithoutIdIsSaid()
{
    TextsFixture f;
    QVERIFY(QTest::qWaitFor([&] { return f.ready(); }, kWaitMs));
    const QJsonObject unread { { "firstName", "Mme" }, { "lastName", "Sans Fiche" }, { "walkIn", false },
        { "customerType", "INDIVIDUAL" }, { "active", true } };
    f.server.answerWith("POST", QStringLiteral("/api/clients/search"),
        standin::pageAnswer(standin::PageQuery { 0, 20 }, 1, [&unread](qsizetype) { return unread; }));
    QTest::mouseClick(f.shell->clientChip()->pickButton(), Qt::LeftButton);
    QWidget* customer = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (auto* picker = PosShellFixture::shownTopLevel(QStringLiteral("pos-client-picker")))
                customer = picker->findChild<QWidget*>(QStringLiteral("pos-client-picker-row-0"));
            else
                customer = f.window.findChild<QWidget*>(QStringLiteral("pos-client-picker-row-0"));
            return customer && customer->isVisible();
        },
        kWaitMs));
    QTest::mouseClick(customer, Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(f.shell),
        QStringLiteral("La fiche de « Mme Sans Fiche » est illisible (sans identifiant) : la vente est "
                       "au Client Comptoir. Choisissez un autre client ou faites corriger sa fiche."));
    QCOMPARE(f.shell->clientChip()->label(), QStringLiteral("Client Comptoir"));
    QCOMPARE(f.state().selectedClientId, std::nullopt);
}

QTEST_MAIN(TestPosTillTexts)
#include "test_pos_till_texts.moc"
