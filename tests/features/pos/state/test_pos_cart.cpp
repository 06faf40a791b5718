#include "pos_fixture.h"

#include "core/async/fire_and_forget.h"
#include "features/pos/presentation/layout/article_focus.h"
#include "support/await_task.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kItems = QStringLiteral("/api/cart-item");

// A missing or non-numeric quantity reads as 0.0, so it fails a comparison with a real quantity.
double quantityOf(const QJsonObject& item) { return item.value(QStringLiteral("quantity")).toDouble(); }

} // namespace

class TestPosCart : public QObject {
    Q_OBJECT

private slots:
    void twoScansMakeOneLine();
    void jewelleryTapsStepByFiveMilligrams();
    void restaurantCountsWholeUnits();
    void aNegativeQuantityMakesAReturnLineBeside();
    void typedQuantityReplacesTheLines();
    void setQtyKindChangeKeepsThePlace();
    void setQtyZeroDeletes();
    void unknownCodeBeepsOnce();
    void anUnreadablePriceIsSaidInFrench_data();
    void anUnreadablePriceIsSaidInFrench();
    void ambiguousNameAddsNothing();
    void barcodeFallsBackToTheFirstArticle();
    void scansAskedTogetherRunOneAtATime();
    void refusedCallKeepsTheServersLine_data();
    void refusedCallKeepsTheServersLine();
    void halfDoneKindChangeShowsWhatTheServerHolds();
    void withoutSessionNothingIsAdded();
    void totals_data();
    void totals();
    void emptyCartAsksFirst_data();
    void emptyCartAsksFirst();
    void editLineInRetailKeepsThePrice();
    void cartDiscountIsAnAmountOutsideRetail();
    void aTypedRetailQuantityIsKeptAsTyped_data();
    void aTypedRetailQuantityIsKeptAsTyped();
};

// A scan adds to the line already there: 1 + 1 = 2 on one line.
void TestPosCart::twoScansMakeOneLine()
{
    PosFixture f;
    f.openTill();
    QTRY_VERIFY(f.started());
    const QString code = f.product(1).reference;
    awaitTask(f.pos().quickAddByCode(code, f.view, 1));
    awaitTask(f.pos().quickAddByCode(code, f.view, 1));
    QCOMPARE(f.state().cart.size(), 1);
    QCOMPARE(f.state().cart.first().quantity, 2.0);
    QCOMPARE(f.state().lastEditedProductId, std::optional<qint64>(1));
    const qint64 cart = f.state().shoppingCartId;
    const qint64 item = *f.state().cart.first().id;
    // The whole list is compared, so an extra call fails too: the first scan creates the item by
    // POST, the second changes that same item by PATCH.
    QCOMPARE(f.itemCalls(),
        QStringList({ QStringLiteral("POST /api/cart-item/shopping-cart/%1").arg(cart),
            QStringLiteral("PATCH /api/cart-item/%1/shopping-cart/%2").arg(item).arg(cart) }));
    QCOMPARE(f.storedItems().size(), 1);
    QCOMPARE(quantityOf(f.storedItems().first()), 2.0);
}

// In this sector the first tap puts 0.001 and the next adds 0.005, which makes 0.006. The weight
// grows while the number of pieces stays at 1.
void TestPosCart::jewelleryTapsStepByFiveMilligrams()
{
    PosFixture f;
    f.asJeweller();
    f.openTill();
    QTRY_VERIFY(f.started());
    const Article gold = f.article(f.productByReference(standin::demo::goldReference.toString()).id);
    awaitTask(f.pos().addArticleToCart(gold));
    QCOMPARE(f.state().cart.first().quantity, 0.001);
    awaitTask(f.pos().addArticleToCart(gold));
    QCOMPARE(f.state().cart.size(), 1);
    QCOMPARE(f.state().cart.first().quantity, 0.006);
    QCOMPARE(f.state().cart.first().numberPiece, std::optional<qint64>(1));
    QCOMPARE(quantityOf(f.storedItems().first()), 0.006);

    // Two scans: 0.002 g, still one piece.
    awaitTask(f.pos().emptyCart());
    // A scan adds the quantity it is given, not the tap's step: 0.001 + 0.001 = 0.002. The cart is
    // emptied first so that the sum does not start from 0.006.
    awaitTask(f.pos().quickAddByCode(standin::demo::goldReference.toString(), f.view, 0.001));
    awaitTask(f.pos().quickAddByCode(standin::demo::goldReference.toString(), f.view, 0.001));
    QCOMPARE(f.state().cart.first().quantity, 0.002);
    QCOMPARE(f.state().cart.first().numberPiece, std::optional<qint64>(1));
}

// The sector decides the rounding: 2.4 is stored as 2, and a tap then adds a whole unit, giving 3.
void TestPosCart::restaurantCountsWholeUnits()
{
    PosFixture f;
    f.asRestaurant();
    f.openTill();
    QTRY_VERIFY(f.started());
    const Article coffee = f.article(f.productByReference(QStringLiteral("RS-CAFE-01")).id);
    awaitTask(f.pos().quickAddArticle(coffee, f.view, 2.4)); // no decimals
    QCOMPARE(f.state().cart.first().quantity, 2.0);
    awaitTask(f.pos().addArticleToCart(coffee));
    QCOMPARE(f.state().cart.first().quantity, 3.0);
}

// The sign chooses the kind of line, and the line itself holds a positive quantity: -2 becomes a
// return line of 2 next to the sale line of 1.
void TestPosCart::aNegativeQuantityMakesAReturnLineBeside()
{
    PosFixture f;
    f.openTill();
    QTRY_VERIFY(f.started());
    const Article article = f.article(3);
    awaitTask(f.pos().quickAddArticle(article, f.view, 1));
    awaitTask(f.pos().quickAddArticle(article, f.view, -2));
    QCOMPARE(f.state().cart.size(), 2);
    const PosLine returned = f.state().cart.last();
    QCOMPARE(returned.lineType, PosLineType::returnLine);
    QCOMPARE(returned.quantity, 2.0);
    QCOMPARE(f.storedItems().last().value(QStringLiteral("lineType")).toString(), QStringLiteral("RETURN"));
    // The return counts against the sale: 1 × price - 2 × price = -1 × price.
    QCOMPARE(f.pos().subTotal(), -f.state().cart.first().unitPrice);
}

// quickAddArticle sets the quantity where quickAddByCode adds to it: 5 followed by 3 leaves 3, not
// 8.
void TestPosCart::typedQuantityReplacesTheLines()
{
    PosFixture f;
    f.openTill();
    QTRY_VERIFY(f.started());
    const Article article = f.article(4);
    awaitTask(f.pos().quickAddArticle(article, f.view, 5));
    awaitTask(f.pos().quickAddArticle(article, f.view, 3));
    QCOMPARE(f.state().cart.first().quantity, 3.0);
    awaitTask(f.pos().quickAddArticle(article, f.view, 0)); // 0 counts as the default quantity
    QCOMPARE(f.state().cart.first().quantity, 1.0);
    QCOMPARE(quantityOf(f.storedItems().first()), 1.0);
}

// Going from sale to return needs a new item on the server, yet the line must not jump in the
// cart. An edit within the same kind does move the line to the end.
void TestPosCart::setQtyKindChangeKeepsThePlace()
{
    PosFixture f;
    f.openTill();
    QTRY_VERIFY(f.started());
    awaitTask(f.pos().quickAddArticle(f.article(5), f.view, 2));
    awaitTask(f.pos().quickAddArticle(f.article(6), f.view, 1));
    const PosLine first = f.state().cart.first();
    // Taken after both adds, so that mid() below leaves only the calls of the kind change.
    const QStringList before = f.itemCalls();

    awaitTask(f.pos().setQty(first, -1));
    // The old item goes before the new one is added. The id therefore changes, and a PosLine
    // copied before the change no longer names a stored item.
    QCOMPARE(f.itemCalls().mid(before.size()),
        QStringList({ QStringLiteral("DELETE /api/cart-item/%1").arg(*first.id),
            QStringLiteral("POST /api/cart-item/shopping-cart/%1").arg(f.state().shoppingCartId) }));
    QCOMPARE(f.state().cart.size(), 2);
    QCOMPARE(f.state().cart.first().productId, qint64(5)); // in place
    QCOMPARE(f.state().cart.first().lineType, PosLineType::returnLine);
    QVERIFY(f.state().cart.first().id != first.id);
    QCOMPARE(f.storedItems().size(), 2);

    // The cart was 5, 6 and becomes 6, 5. The line is read afresh from the state because the kind
    // change gave it a new id.
    awaitTask(f.pos().setQty(f.state().cart.first(), -3)); // the same kind: to the end
    QCOMPARE(f.state().cart.last().productId, qint64(5));
    QCOMPARE(f.state().cart.last().quantity, 3.0);
    // Finds the line by its product and moves it in the same way: 6, 5 becomes 5, 6.
    awaitTask(f.pos().setQtyForProductId(6, 4));
    QCOMPARE(f.state().cart.last().productId, qint64(6));
    QCOMPARE(f.state().cart.last().quantity, 4.0);
}

// Quantity 0 is a deletion here, whereas quickAddArticle takes 0 as the default quantity. The mark
// of the last edited product goes with the line.
void TestPosCart::setQtyZeroDeletes()
{
    PosFixture f;
    f.openTill();
    QTRY_VERIFY(f.started());
    awaitTask(f.pos().quickAddArticle(f.article(7), f.view, 2));
    awaitTask(f.pos().setQty(f.state().cart.first(), 0));
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(f.storedItems().isEmpty());
    QCOMPARE(f.state().lastEditedProductId, std::nullopt);
}

// A code that matches nothing gives one message and one beep, and no cart call is sent.
void TestPosCart::unknownCodeBeepsOnce()
{
    PosFixture f;
    f.openTill();
    QTRY_VERIFY(f.started());
    awaitTask(f.pos().quickAddByCode(QStringLiteral("ZZQX"), f.view, 1));
    QCOMPARE(shownSnackbar(&f.window), QStringLiteral("Aucun article pour \"ZZQX\"."));
    QCOMPARE(f.alert->played, 1);
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(f.itemCalls().isEmpty());
}

// An unreadable price names the article and where to correct it; another unreadable member gets
// the general message about the server's answer.
void TestPosCart::anUnreadablePriceIsSaidInFrench_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("said");
    QTest::newRow("price 1e308")
        << "sellingPriceHt"
        << "Article \"ZZQX\" refusé : son prix est illisible. Corrigez-le dans la fiche "
           "article.";
    QTest::newRow("another member") << "id"
                                    << "Erreur recherche article : la réponse du serveur est illisible.";
}

// A scan whose article the server sends with a price no till can read says so in French, not as
// `"sellingPriceHt": 9.3457943925233638e+307 is no business figure`.
void TestPosCart::anUnreadablePriceIsSaidInFrench()
{
    QFETCH(QString, member);
    QFETCH(QString, said);
    PosFixture f;
    f.openTill();
    QTRY_VERIFY(f.started());
    // A readable article to begin with; the next statement spoils one member, so the message can
    // come from that member alone.
    QJsonObject article { { "id", 7 }, { "reference", "ZZQX" }, { "designation", "Fût" },
        { "sellingPriceHt", 12.5 }, { "sellingPriceTtc", 14.875 } };
    // The id is spoiled by its type, a string where a number belongs, and the price by its size.
    article[member] = member == QLatin1String("id") ? QJsonValue(QStringLiteral("sept")) : QJsonValue(1e308);
    // The look-up answers with exactly one article, so neither the "no article" nor the "several
    // articles" message can take the place of the expected one.
    f.server.answerWith("GET", QStringLiteral("/api/products/searchByReferenceOrName"),
        standin::Answer::json(200,
            QJsonObject { { "content", QJsonArray { article } }, { "totalElements", 1 }, { "totalPages", 1 },
                { "number", 0 }, { "size", 2 } }));
    awaitTask(f.pos().quickAddByCode(QStringLiteral("ZZQX"), f.view, 1));
    QCOMPARE(shownSnackbar(&f.window), said);
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(f.itemCalls().isEmpty());
}

// Several matches are a question for the cashier: the message points to the article search,
// nothing is added and, unlike an unknown code, there is no beep.
void TestPosCart::ambiguousNameAddsNothing()
{
    PosFixture f;
    f.openTill();
    QTRY_VERIFY(f.started());
    awaitTask(f.pos().quickAddByCode(QStringLiteral("Halva"), f.view, 1));
    QCOMPARE(shownSnackbar(&f.window),
        QStringLiteral("Plusieurs articles pour \"Halva\". Utilisez la recherche Article en haut."));
    QCOMPARE(f.alert->played, 0);
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(f.itemCalls().isEmpty());
}

// The longer text "Halva petit" is no reference either, but here the till adds an article where
// "Halva" alone was turned down as ambiguous.
void TestPosCart::barcodeFallsBackToTheFirstArticle()
{
    PosFixture f;
    f.openTill();
    QTRY_VERIFY(f.started());
    // Six characters, no reference: the look-up's first article is taken.
    awaitTask(f.pos().quickAddByCode(QStringLiteral("Halva petit"), f.view, 1));
    QCOMPARE(f.state().cart.size(), 1);
    // The line's name carries the reference in brackets before the designation, which also proves
    // that product 56 was the one taken.
    QCOMPARE(f.state().cart.first().name,
        std::optional<QString>(QStringLiteral("[%1] Halva petit").arg(f.product(56).reference)));
}

// The scans must queue. If they overlapped, each could find the cart still empty and post a line
// of its own, or add 1 to the same old quantity.
void TestPosCart::scansAskedTogetherRunOneAtATime()
{
    PosFixture f;
    f.openTill();
    const QString code = f.product(2).reference;
    // Asked before start-up ended, none awaited: each runs on what the one before left.
    PosStateNotifier& pos = f.pos();
    for (int i = 0; i < 3; ++i)
        fireAndForget(pos.quickAddByCode(code, f.view, 1));
    // Nothing was awaited, so the checks poll. The cart may hold its one line after the first scan
    // already; the quantity shows when all three are through: 1 + 1 + 1 = 3.
    QTRY_COMPARE(f.state().cart.size(), 1);
    QTRY_COMPARE(f.state().cart.first().quantity, 3.0);
    QTRY_COMPARE(f.storedItems().size(), 1);
    QCOMPARE(quantityOf(f.storedItems().first()), 3.0);
}

// One row for each call that alters a stored item: a changed quantity goes by PATCH, a deletion by
// DELETE.
void TestPosCart::refusedCallKeepsTheServersLine_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("PATCH") << QByteArray("PATCH");
    QTest::newRow("DELETE") << QByteArray("DELETE");
}

void TestPosCart::refusedCallKeepsTheServersLine()
{
    QFETCH(QByteArray, method);
    PosFixture f;
    f.openTill();
    QTRY_VERIFY(f.started());
    awaitTask(f.pos().quickAddArticle(f.article(8), f.view, 2));
    const PosLine line = f.state().cart.first();
    // The refusal only bites on the exact path: PATCH names the item and its cart, DELETE the item
    // alone.
    const QString path = method == "PATCH"
        ? QStringLiteral("/api/cart-item/%1/shopping-cart/%2").arg(*line.id).arg(f.state().shoppingCartId)
        : QStringLiteral("/api/cart-item/%1").arg(*line.id);
    // Set after the line was added, so the add goes through and only the call under test is
    // refused.
    f.server.answerWith(method, path,
        standin::Answer::problem(
            409, QStringLiteral("Conflict"), QStringLiteral("Refusé"), QStringLiteral("NO"), path));
    // The refusal reaches the caller as an exception. An operation that swallowed it would fail
    // here, even with the cart left right.
    const bool patch = method == "PATCH";
    if (patch)
        QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(f.pos().setQty(line, 5)));
    else
        QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(f.pos().deleteLine(line)));
    // Compares the whole line, not just its quantity: a change shown before the server agreed must
    // have been taken back.
    QCOMPARE(f.state().cart, QList<PosLine>({ line })); // as the server still holds it
    QCOMPARE(quantityOf(f.storedItems().first()), 2.0);

    // The queue goes on after a failure.
    f.server.removeRoute(method, path);
    // With the refusal lifted, the same line still works because its id was kept. A queue stuck on
    // the failed task would not get to 6.
    awaitTask(f.pos().setQty(line, 6));
    QCOMPARE(f.state().cart.first().quantity, 6.0);
}

// A kind change is a DELETE followed by a POST. Here the first succeeds and the second fails, so
// the till may show neither the old line nor the new one.
void TestPosCart::halfDoneKindChangeShowsWhatTheServerHolds()
{
    PosFixture f;
    // setQty takes no view, so its message needs one attached beforehand.
    f.pos().attachView(f.view);
    f.openTill();
    QTRY_VERIFY(f.started());
    awaitTask(f.pos().quickAddArticle(f.article(9), f.view, 1));
    const QString add = QStringLiteral("/api/cart-item/shopping-cart/%1").arg(f.state().shoppingCartId);
    // Only the adding route fails, and only from here on: the line of article 9 is already stored
    // and its DELETE still works.
    f.server.answerWith("POST", add,
        standin::Answer::problem(
            500, QStringLiteral("Server Error"), QStringLiteral("Panne"), QStringLiteral("DOWN"), add));
    // A 500 may have stored the line or not: the till reads the server's cart back and says so.
    awaitTask(f.pos().setQty(f.state().cart.first(), -1));
    QVERIFY(f.storedItems().isEmpty()); // the old item was deleted
    QVERIFY(f.state().cart.isEmpty());
    QCOMPARE(shownSnackbar(&f.window),
        QStringLiteral("Panne : la modification n'a pas été enregistrée, recommencez-la."));
}

// No openTill() here: start-up still ends, but both ways of adding, by tap and by code, are turned
// away before a cart call is sent.
void TestPosCart::withoutSessionNothingIsAdded()
{
    PosFixture f;
    f.pos().attachView(f.view); // the catalogue's taps speak through the till page
    QTRY_VERIFY(f.started());
    awaitTask(f.pos().addArticleToCart(f.article(1)));
    awaitTask(f.pos().quickAddByCode(f.product(1).reference, f.view, 1));
    QCOMPARE(shownSnackbar(&f.window),
        QStringLiteral("Ouvrez une session de caisse avant d'ajouter des articles."));
    // One beep for each refused attempt.
    QCOMPARE(f.alert->played, 2);
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(f.itemCalls().isEmpty());
}

// "kept" is the discount left in the state, "total" what is due. They are separate because a
// restaurant keeps the 5 and still asks 100, while a jeweller asks 100 - 5 = 95.
void TestPosCart::totals_data()
{
    QTest::addColumn<QString>("sector");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("kept");
    QTest::addColumn<double>("total");
    QTest::newRow("jewelry 100 - 5") << "JEWELRY" << 100.0 << 5.0 << 5.0 << 95.0;
    QTest::newRow("retail ignores it") << "RETAIL" << 100.0 << 5.0 << 0.0 << 100.0;
    QTest::newRow("restaurant ignores it") << "RESTAURANT" << 100.0 << 5.0 << 5.0 << 100.0;
    // The field is capped at the subtotal: the "0" of "80" is refused, and the "8" it leaves is not
    // what was typed: nothing is applied.
    QTest::newRow("80 on 50 applies nothing") << "JEWELRY" << 50.0 << 80.0 << 0.0 << 50.0;
}

// Each row sells one unit, so the subtotal equals the price. Retail refuses the discount with a
// message; the other sectors go through the dialog.
void TestPosCart::totals()
{
    QFETCH(QString, sector);
    QFETCH(double, price);
    QFETCH(double, discount);
    QFETCH(double, kept);
    PosFixture f;
    // Only the sector preference changes; company and cashier stay the default ones. It has to be
    // set before start-up reads it.
    f.preferences.setString(SessionService::kSectorType, sector);
    f.openTill();
    QTRY_VERIFY(f.started());
    // The price is changed on the server first, since the article read on the next line must
    // already carry it.
    f.product(10).sellingPriceTtc = price;
    Article article = f.article(10);
    awaitTask(f.pos().quickAddArticle(article, f.view, 1));
    if (sector == QStringLiteral("RETAIL")) {
        awaitTask(f.pos().editCartDiscount(f.view));
        QCOMPARE(shownSnackbar(&f.window), QStringLiteral("Remise panier désactivée en Retail."));
    } else {
        // Through the cart-discount dialog, capped at the subtotal.
        fireAndForget(f.pos().editCartDiscount(f.view));
        // The dialog appears some time after the call, so the assignment sits inside the polled
        // condition. The doubled parentheses mark it as meant.
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = f.window.findChild<QDialog*>(QStringLiteral("pos-line-edit-dialog"))));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pos-line-edit-discount"));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        // Typed key by key rather than with setText, so that the field's own limits apply to each
        // character.
        QTest::keyClicks(field, QString::number(discount));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("pos-line-edit-submit")), Qt::LeftButton);
        // A submit that applies nothing may leave the dialog open. Closing it lets the pending
        // edit end before the discount is checked.
        if (dialog->isVisible())
            dialog->reject();
        QTRY_COMPARE(f.state().cartDiscount, kept);
    }
    // The subtotal stays free of the cart discount; only the total below may carry it.
    QCOMPARE(f.pos().subTotal(), price);
    QTEST(f.pos().total(), "total");
}

// The dialog opens on its confirming button, so Enter alone empties the cart and Esc alone keeps
// it.
void TestPosCart::emptyCartAsksFirst_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("Enter empties") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc sends nothing") << int(Qt::Key_Escape) << false;
}

void TestPosCart::emptyCartAsksFirst()
{
    QFETCH(int, key);
    QFETCH(bool, emptied);
    PosFixture f;
    auto* column = new QVBoxLayout(&f.window);
    auto* articleField = new QLineEdit(&f.window);
    column->addWidget(articleField);
    // Registers a field of the test's own as the article field, so that the return of the focus
    // can be checked without the till page.
    ArticleFocus::attach(articleField);
    f.openTill();
    QTRY_VERIFY(f.started());
    awaitTask(f.pos().quickAddArticle(f.article(11), f.view, 1));
    const QStringList before = f.itemCalls();

    // Awaiting this would block the test: the task waits for an answer that the test gives further
    // down.
    fireAndForget(f.pos().confirmEmptyCart(f.view));
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = f.window.findChild<QDialog*>(QStringLiteral("pos-empty-cart-dialog"))));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Vider le panier ?"));
    QPushButton* confirm = dialog->findChild<QPushButton*>(QStringLiteral("pos-empty-cart-confirm"));
    QCOMPARE(confirm->text(), QStringLiteral("Vider"));
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_VERIFY(confirm->hasFocus());
    // The key goes to the widget that really has the focus, as a cashier's would, not straight to
    // the button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    if (emptied) {
        QTRY_VERIFY(f.state().cart.isEmpty());
        QVERIFY(f.storedItems().isEmpty());
        // Asks the window which child holds its focus. That answer stands even if the window is
        // not the active one after the dialog closes, where hasFocus() would be false.
        QTRY_COMPARE(f.window.focusWidget(), articleField);
    } else {
        QTRY_VERIFY(!f.window.findChild<QDialog*>(QStringLiteral("pos-empty-cart-dialog")));
        QCOMPARE(f.state().cart.size(), 1);
        // Esc must leave the server alone too: the list of calls is the one from before the
        // dialog.
        QCOMPARE(f.itemCalls(), before);
    }
}

// The tier price belongs to the amount shown in the dialog. The stored line keeps the article's
// own price and no discount, so the tier does not end up in unitPrice.
void TestPosCart::editLineInRetailKeepsThePrice()
{
    PosFixture f;
    f.openTill();
    QTRY_VERIFY(f.started());
    const Article tiered = f.article(standin::demo::tierArticleId);
    awaitTask(f.pos().quickAddArticle(tiered, f.view, 1));
    fireAndForget(f.pos().editLine(f.view, f.state().cart.first()));
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = f.window.findChild<QDialog*>(QStringLiteral("pos-line-edit-dialog"))));
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QVERIFY(!dialog->findChild<QLineEdit*>(QStringLiteral("pos-line-edit-discount"))); // none in retail
    auto* qty = dialog->findChild<QLineEdit*>(QStringLiteral("pos-line-edit-qty"));
    qty->setFocus();
    QTRY_VERIFY(qty->hasFocus());
    qty->selectAll();
    // 12 lies in the tier of 10 to 20. The amount follows while typing, before the submit: 163.860
    // is 12 × 13.655.
    QTest::keyClicks(qty, QStringLiteral("12"));
    // The tier of 10 to 20 (85 %) shows in the amount.
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("pos-line-edit-total"))->text(),
        QStringLiteral("163.860"));
    QTest::mouseClick(
        dialog->findChild<QPushButton*>(QStringLiteral("pos-line-edit-submit")), Qt::LeftButton);
    QTRY_COMPARE(f.state().cart.first().quantity, 12.0);
    QCOMPARE(f.state().cart.first().unitPrice, tiered.sellingPriceTtc.value());
    QCOMPARE(f.state().cart.first().discount.value_or(0), 0.0);
    QCOMPARE(quantityOf(f.storedItems().first()), 12.0);
}

// Point and comma must give the same number, and Enter must do what the button does. The two
// refused rows break different rules: 1.15 is no whole number, 0.4 is under the least of 1.
void TestPosCart::aTypedRetailQuantityIsKeptAsTyped_data()
{
    QTest::addColumn<bool>("wholeUnits");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<double>("stored"); // 0: refused, the line keeps its quantity
    QTest::newRow("retail, point, Appliquer") << false << QStringLiteral("1.15") << false << 1.15;
    QTest::newRow("retail, comma, Appliquer") << false << QStringLiteral("1,15") << false << 1.15;
    QTest::newRow("retail, point, Enter twice") << false << QStringLiteral("2.375") << true << 2.375;
    QTest::newRow("whole units, Appliquer") << true << QStringLiteral("1.15") << false << 0.0;
    QTest::newRow("below the least, Appliquer") << false << QStringLiteral("0.4") << false << 0.0;
}

// The quantity typed is the one stored, never cut nor raised: kept, or refused in words.
void TestPosCart::aTypedRetailQuantityIsKeptAsTyped()
{
    QFETCH(bool, wholeUnits);
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(double, stored);
    PosFixture f;
    // A shop takes decimals and a restaurant does not, so the whole-unit row needs the other
    // company and, below, an article from its catalogue.
    if (wholeUnits)
        f.asRestaurant();
    f.openTill();
    QTRY_VERIFY(f.started());
    const Article sold = f.article(
        wholeUnits ? f.productByReference(QStringLiteral("RS-CAFE-01")).id : standin::demo::tierArticleId);
    awaitTask(f.pos().quickAddArticle(sold, f.view, 1));
    fireAndForget(f.pos().editLine(f.view, f.state().cart.first()));
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = f.window.findChild<QDialog*>(QStringLiteral("pos-line-edit-dialog"))));
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* qty = dialog->findChild<QLineEdit*>(QStringLiteral("pos-line-edit-qty"));
    qty->setFocus();
    QTRY_VERIFY(qty->hasFocus());
    qty->selectAll();
    QTest::keyClicks(qty, typed);
    // The first Enter goes to the quantity field, the second to whatever has the focus by then.
    // Sending both to the field would not test where the focus went.
    if (byEnter) {
        QTest::keyClick(qty, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("pos-line-edit-submit")), Qt::LeftButton);
    }
    if (stored == 0) {
        // Refused in words, in the dialog still open; the line keeps its quantity.
        const auto shown = [&f]() -> QString {
            const auto* open = f.window.findChild<QDialog*>(QStringLiteral("pos-line-edit-dialog"));
            const auto* error
                = open ? open->findChild<QLabel*>(QStringLiteral("pos-line-edit-error")) : nullptr;
            return error && error->isVisible() ? error->text() : QString();
        };
        QTRY_COMPARE(shown(),
            wholeUnits ? QStringLiteral("Quantité invalide : un nombre entier.")
                       : QStringLiteral("Quantité >= 1.000 requise."));
        // The line was added with 1, and both sides must still say so: neither 1.15 cut to 1.0 nor
        // 0.4 raised to 1.0 would show here, which is why the message is checked first.
        QCOMPARE(f.state().cart.first().quantity, 1.0);
        QCOMPARE(quantityOf(f.storedItems().first()), 1.0);
        // The dialog is still open in the refused rows, so the checks below for a closed one do
        // not apply.
        return;
    }
    // An accepted quantity closes the dialog. The state is then polled, because the change still
    // has to go through the server.
    QTRY_VERIFY(!f.window.findChild<QDialog*>(QStringLiteral("pos-line-edit-dialog")));
    QTRY_COMPARE(f.state().cart.first().quantity, stored);
    QCOMPARE(quantityOf(f.storedItems().first()), stored);
}

// Outside retail the cart discount opens the line-edit dialog, where retail only shows a message.
// Cancelling it leaves the discount at 0.
void TestPosCart::cartDiscountIsAnAmountOutsideRetail()
{
    PosFixture f;
    f.asJeweller();
    f.openTill();
    QTRY_VERIFY(f.started());
    fireAndForget(f.pos().editCartDiscount(f.view));
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = f.window.findChild<QDialog*>(QStringLiteral("pos-line-edit-dialog"))));
    QTest::mouseClick(
        dialog->findChild<QPushButton*>(QStringLiteral("pos-line-edit-cancel")), Qt::LeftButton);
    QTRY_VERIFY(!f.window.findChild<QDialog*>(QStringLiteral("pos-line-edit-dialog")));
    QCOMPARE(f.state().cartDiscount, 0.0);
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPosCart)
#include "test_pos_cart.moc"
