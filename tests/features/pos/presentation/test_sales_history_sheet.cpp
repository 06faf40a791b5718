/*
 * Checks the sales history sheet, the list of a page of sales with the detail and actions of the
 * chosen one, and the yes-or-no dialog used before a sale is cancelled. SheetFixture gives the
 * sheet actions that only record their calls, so a test sets sales, taps a row and reads both the
 * texts shown and the calls made. Choosing a sale that has an id asks for the full sale through a
 * coroutine, which a test can hold back to play a slow answer; a sale without an id is shown at
 * once. The sheet's own width decides whether list and detail stand side by side or take turns.
 */
#include "core/theme/app_theme.h"
#include "features/pos/presentation/history/sales_history_sheet.h"

#include "core/network/completion.h" // after the sheet: moc reads its standard headers in that order only
#include "features/pos/presentation/widgets/pos_widget_view.h"
#include "support/await_task.h"
#include "support/ran_dry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace zantiro;

namespace {

// No unit price is set: the one expected on screen is the total over the quantity, 30 / 3 =
// 10.000. Without a product id there is no name either.
Saleligne lineOf(std::optional<qint64> productId, double quantity, double totalTtc)
{
    Saleligne line;
    line.productId = productId;
    line.productName = productId ? std::optional(QStringLiteral("Produit %1").arg(*productId)) : std::nullopt;
    line.quantity = quantity;
    line.totalTtc = totalTtc;
    return line;
}

// Returns a sale that can still be changed, so tests adjust it before handing it to the sheet.
// Without an id it has no number, and choosing it starts no read.
std::shared_ptr<Sale> saleOf(std::optional<qint64> id, SaleType type = SaleType::normal)
{
    auto sale = std::make_shared<Sale>();
    sale->id = id;
    sale->type = type;
    sale->documentNumber = id ? std::optional(QStringLiteral("TK-%1").arg(*id)) : std::nullopt;
    sale->totalAmount = 12.5;
    sale->saleDate.dateTime = QDateTime(QDate(2026, 3, 2), QTime(10, 15));
    return sale;
}

// Full sales answered at once, but for the one held until `gate` opens.
QCoro::Task<SalePtr> answerFull(std::shared_ptr<Completion> gate, qint64 held, qint64 id, QStringList* asked)
{
    // Noted before any wait, so a request that is being held counts as asked too.
    asked->append(QString::number(id));
    if (id == held)
        co_await gate->wait();
    auto full = saleOf(id);
    // A number unlike the TK- one in the list, so a test can tell that the detail shows the loaded
    // sale and not the row's.
    full->documentNumber = QStringLiteral("FULL-%1").arg(id);
    full->saleDetails = { lineOf(id, 1, 12.5) };
    co_return full;
}

// Writes the action, a space and the id. The space stays when there is no sale or no id, hence the
// "print " expected further down.
QCoro::Task<> record(QStringList* calls, QString what, SalePtr sale)
{
    calls->append(what + QLatin1Char(' ') + (sale && sale->id ? QString::number(*sale->id) : QString()));
    co_return;
}

// A sheet over recorded actions.
struct SheetFixture {
    explicit SheetFixture(int width = 1200)
        : sheet(actions())
    {
        sheet.resize(width, 700);
        sheet.show();
    }

    // The callbacks read the fixture when they are called, not when they are made, so a test may
    // change heldId or mayCancel after the sheet exists.
    SalesHistoryActions actions()
    {
        return SalesHistoryActions {
            .onPageChanged =
                [this](int page) {
                    pages << page;
                    return record(&calls, QStringLiteral("page"), nullptr);
                },
            .onClose = [this] { calls << QStringLiteral("close"); },
            .onReprint = [this](SalePtr sale) { return record(&calls, QStringLiteral("print"), sale); },
            .onCancel = [this](SalePtr sale) { return record(&calls, QStringLiteral("cancel"), sale); },
            .onReturn = [this](SalePtr sale) { return record(&calls, QStringLiteral("return"), sale); },
            .loadFullSale = [this](qint64 id) { return answerFull(gate, heldId, id, &asked); },
            .mayCancel = [this] { return mayCancel; },
        };
    }

    // The widget of that name the cashier sees now.
    template <class T = QWidget> T* shown(const QString& name)
    {
        // A view that was replaced may still await deletion under the same name; flushing those
        // deletions keeps the search from finding it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (T* w : sheet.findChildren<T*>(QStringLiteral("pos-sales-history-") + name)) {
            // Visibility is taken relative to the sheet, so a widget inside a hidden pane does not
            // count.
            if (w->isVisibleTo(&sheet))
                return w;
        }
        return nullptr;
    }
    // Empty when the label is not shown, so comparing with a text also checks that the label is
    // there.
    QString text(const QString& name)
    {
        QLabel* l = shown<QLabel>(name);
        return l ? l->text() : QString();
    }
    // The index counts the rows on view from 0, with returns left out, and so may differ from the
    // place in the list given.
    void tapRow(int index)
    {
        QWidget* row = shown(QStringLiteral("row-%1").arg(index));
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
    }
    // Each entry reads label=value. The list is empty where the actions are buttons, as there is
    // no menu button then.
    QStringList menuEntries()
    {
        QStringList entries;
        if (auto* button = shown<QToolButton>(QStringLiteral("actions")))
            for (QAction* a : button->menu()->actions())
                entries << a->text() + QLatin1Char('=') + a->data().toString();
        return entries;
    }
    // Picks by the value stored in the entry, not by its label, and triggers it without opening
    // the menu. The menu button must be on view.
    void choose(const QString& value)
    {
        for (QAction* a : shown<QToolButton>(QStringLiteral("actions"))->menu()->actions()) {
            if (a->data().toString() == value)
                a->trigger();
        }
    }

    std::shared_ptr<Completion> gate = std::make_shared<Completion>();
    // No sale has the id -1, so by default no answer is held.
    qint64 heldId = -1;
    QStringList asked;
    QStringList calls;
    bool mayCancel = true;
    QList<int> pages;
    // Last, so that it is built after the members its actions use and destroyed before them.
    SalesHistorySheet sheet;
};

} // namespace

class TestSalesHistorySheet : public QObject {
    Q_OBJECT

private slots:
    // The look is the app's: the theme's roles draw the till's views.
    void initTestCase() { AppTheme::apply(*qApp); }
    void returnsAreNotRows();
    void pagerAtEachEnd();
    void arrangementByOwnWidth_data();
    void arrangementByOwnWidth();
    void progressiveDetailAndBack();
    void cancelledSaleOnlyPrints();
    void returnedQuantitiesInRed();
    void theServersTextsAreShownWithoutTheirDirectionalControls_data();
    void theServersTextsAreShownWithoutTheirDirectionalControls();
    void laterChoiceWinsOverEarlierAnswer();
    void newListClearsSelection();
    void questionAnswersOnlyForItsAction();
    void cancellingTakesTheRight_data();
    void cancellingTakesTheRight();
};

void TestSalesHistorySheet::returnsAreNotRows()
{
    SheetFixture f;
    QVERIFY(!f.text("empty").isEmpty());
    QCOMPARE(f.text("empty"), QStringLiteral("Aucune vente trouvée pour cette période."));

    QList<SalePtr> page;
    // Ids 6, 12 and 18 become returns, which leaves 17 of the 20 as rows 0 to 16.
    for (qint64 id = 1; id <= 20; ++id)
        page << saleOf(id, id % 6 == 0 ? SaleType::returnSale : SaleType::normal);
    auto unpaid = saleOf(1);
    unpaid->paymentStatus = PaymentStatus::UNPAID;
    auto partial = saleOf(2);
    partial->paymentStatus = PaymentStatus::PARTIAL_PAID;
    // Cancelled and unpaid at once: the row must say cancelled.
    auto cancelled = saleOf(3);
    cancelled->canceled = true;
    cancelled->paymentStatus = PaymentStatus::UNPAID;
    page[0] = unpaid;
    page[1] = partial;
    page[2] = cancelled;
    // Page 0 is shown as 1. The 47 is the total over all pages and is shown as given, while the
    // ticket count covers only the rows of this page.
    f.sheet.setSales(page, 0, 3, 47);
    QCOMPARE(f.text("count"), QStringLiteral("17 ticket(s)"));
    QVERIFY(f.shown("row-16"));
    QVERIFY(!f.shown("row-17"));
    QCOMPARE(f.text("status-0"), QStringLiteral("Non payée"));
    QCOMPARE(f.text("status-1"), QStringLiteral("Partiellement payée"));
    QCOMPARE(f.text("status-2"), QStringLiteral("Annulée"));
    QCOMPARE(f.text("status-3"), QStringLiteral("Payée"));
    QCOMPARE(f.text("page"), QStringLiteral("Page 1 / 3 (47 ventes)"));
    QCOMPARE(f.text("no-selection"), QStringLiteral("Sélectionnez un ticket à gauche pour voir le détail."));
}

void TestSalesHistorySheet::pagerAtEachEnd()
{
    // A single page needs no pager, so the first list must not show one.
    SheetFixture f;
    const QList<SalePtr> page { saleOf(1), saleOf(2) };
    f.sheet.setSales(page, 0, 1, 2);
    QVERIFY(!f.shown("pager"));

    f.sheet.setSales(page, 0, 3, 47);
    QVERIFY(!f.shown<QToolButton>("prev")->isEnabled());
    QVERIFY(f.shown<QToolButton>("next")->isEnabled());
    f.shown<QToolButton>("next")->click();
    QCOMPARE(f.pages, QList<int> { 1 });

    // From the last page, index 2, going back asks for 1, the same page that going on from 0 asked
    // for, hence two equal entries.
    f.sheet.setSales({ saleOf(3) }, 2, 3, 47);
    QVERIFY(f.shown<QToolButton>("prev")->isEnabled());
    QVERIFY(!f.shown<QToolButton>("next")->isEnabled());
    f.shown<QToolButton>("prev")->click();
    QCOMPARE(f.pages, QList<int>({ 1, 1 }));
}

void TestSalesHistorySheet::arrangementByOwnWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("box");
    QTest::newRow("599") << 599 << "compact";
    QTest::newRow("600") << 600 << "medium";
    QTest::newRow("1099") << 1099 << "medium";
    QTest::newRow("1100") << 1100 << "expanded-split";
}

void TestSalesHistorySheet::arrangementByOwnWidth()
{
    QFETCH(int, width);
    QFETCH(QString, box);
    // Opens at 300 and is then resized, so the arrangement must follow the present width and not
    // the one at opening.
    SheetFixture f(300);
    f.sheet.setSales({ saleOf(1) }, 0, 1, 1);
    f.sheet.resize(width, 700);
    QVERIFY(f.shown(box));
    const bool split = box == QLatin1StringView("expanded-split");
    // Split shows a close button, the narrower layouts a way back to the cart; both end in the
    // same onClose.
    QCOMPARE(f.shown("back-cart") != nullptr, !split);
    QCOMPARE(f.shown("close") != nullptr, split);
    (split ? f.shown<QAbstractButton>("close") : f.shown<QAbstractButton>("back-cart"))->click();
    QCOMPARE(f.calls, QStringList { "close" });
}

void TestSalesHistorySheet::progressiveDetailAndBack()
{
    // At 800 the list and the detail take turns, so each must hide the other.
    SheetFixture f(800);
    f.sheet.setSales({ saleOf(1), saleOf(2) }, 0, 2, 30);
    QVERIFY(f.shown("list"));
    QVERIFY(!f.shown("back-list"));
    QVERIFY(!f.shown("actions"));
    f.tapRow(1);
    // The FULL- number shows that the loaded sale has replaced the row's copy; it comes through a
    // coroutine, so it is awaited.
    QTRY_COMPARE(f.text("detail-number"), QStringLiteral("N° FULL-2"));
    QCOMPARE(f.text("title"), QStringLiteral("Détail de la vente"));
    QVERIFY(f.shown("detail"));
    QVERIFY(!f.shown("list"));
    QVERIFY(!f.shown("pager"));
    QCOMPARE(f.menuEntries(), QStringList({ "Imprimer=print", "Retour=return", "Annuler=cancel" }));
    f.choose(QStringLiteral("return"));
    QCOMPARE(f.calls, QStringList { "return 2" });

    f.shown<QAbstractButton>("back-list")->click();
    QVERIFY(f.shown("list"));
    QVERIFY(f.shown("pager"));
    QCOMPARE(f.text("title"), QStringLiteral("Historique des ventes"));
    // Going back to the list must not ask for the page again.
    QVERIFY(f.pages.isEmpty());

    // A sale without id is its own detail, without a read.
    f.sheet.setSales({ saleOf(std::nullopt) }, 0, 1, 1);
    f.tapRow(0);
    QCOMPARE(f.text("detail-paid"), QStringLiteral("Payé: 0.000  •  Reste: 0.000"));
    QCOMPARE(f.text("no-lines"), QStringLiteral("Aucune ligne pour ce ticket."));
    // The one read is that of sale 2 above; the sale without an id added none.
    QCOMPARE(f.asked, QStringList { "2" });
}

void TestSalesHistorySheet::cancelledSaleOnlyPrints()
{
    SheetFixture f;
    // Without an id the detail needs no read, so the checks can follow the tap directly.
    auto cancelled = saleOf(std::nullopt);
    cancelled->canceled = true;
    cancelled->cancelReason = QStringLiteral("Erreur de caisse");
    f.sheet.setSales({ cancelled }, 0, 1, 1);
    f.tapRow(0);
    QCOMPARE(f.text("detail-canceled"), QStringLiteral("⚠ Ticket annulé : Erreur de caisse"));
    QVERIFY(f.shown("print"));
    QVERIFY(!f.shown("return"));
    QVERIFY(!f.shown("cancel"));
    f.shown<QAbstractButton>("print")->click();
    QCOMPARE(f.calls, QStringList { "print " });

    // The choice stays when the sheet narrows; the menu offers the same.
    f.sheet.resize(500, 700);
    QVERIFY(f.shown("detail"));
    QCOMPARE(f.menuEntries(), QStringList { "Imprimer=print" });
}

void TestSalesHistorySheet::returnedQuantitiesInRed()
{
    SheetFixture f;
    auto sold = saleOf(std::nullopt);
    // Product 9 is sold 3 times and returned twice, product 10 is not returned, and the last line
    // has no product.
    sold->saleDetails = { lineOf(9, 3, 30), lineOf(10, 1, 5), lineOf(std::nullopt, 1, 2) };
    auto ret = saleOf(50, SaleType::returnSale);
    ret->documentNumber = QStringLiteral("RT-50");
    // Its second line has no product either; two missing ids must not be matched as the same
    // article.
    ret->saleDetails = { lineOf(9, 2, 20), lineOf(std::nullopt, 1, 2) };
    sold->relatedReturns = { ret };
    f.sheet.setSales({ sold }, 0, 1, 1);
    f.tapRow(0);

    QLabel* returned = f.shown<QLabel>("line-subtitle-0");
    QCOMPARE(returned->text(), QStringLiteral("Qté: 3.000   •   PU: 10.000   •   Retourné: 2.000"));
    // The colour is read from the label's palette, so the sheet has to set it there for this check
    // to see it.
    QCOMPARE(returned->palette().color(QPalette::WindowText), AppTheme::toneColor(Tone::danger));
    QCOMPARE(f.shown<QLabel>("line-title-0")->palette().color(QPalette::WindowText),
        AppTheme::toneColor(Tone::danger));
    QLabel* kept = f.shown<QLabel>("line-subtitle-1");
    QCOMPARE(kept->text(), QStringLiteral("Qté: 1.000   •   PU: 5.000"));
    QVERIFY(kept->palette().color(QPalette::WindowText) != AppTheme::toneColor(Tone::danger));
    // A line without product is never returned.
    QVERIFY(!f.text("line-subtitle-2").contains("Retourné"));
    // With neither name nor id, only the word and its space are left.
    QCOMPARE(f.text("line-title-2"), QStringLiteral("Article "));
    QCOMPARE(f.text("return-chip-0"), QStringLiteral("Retour RT-50 – 02/03/2026 10:15"));
}

void TestSalesHistorySheet::theServersTextsAreShownWithoutTheirDirectionalControls_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shownBy");
    QTest::addColumn<QString>("text");
    // Each left open would reverse what its line writes after it.
    QTest::newRow("the ticket's number") << "number"
                                         << "detail-number"
                                         << "N° TK-7";
    QTest::newRow("a line's article") << "article"
                                      << "line-title-0"
                                      << "Produit 9";
    // Once the mark is taken out the name is empty, so the sheet falls back to the product id, as
    // for an article without a name.
    QTest::newRow("an article that is a directional mark alone") << "no article"
                                                                 << "line-title-0"
                                                                 << "Article 9";
    QTest::newRow("why it was cancelled") << "reason"
                                          << "detail-canceled"
                                          << "⚠ Ticket annulé : Erreur de caisse";
    QTest::newRow("a return's number") << "return"
                                       << "return-chip-0"
                                       << "Retour RT-50 – 02/03/2026 10:15";
}

void TestSalesHistorySheet::theServersTextsAreShownWithoutTheirDirectionalControls()
{
    QFETCH(QString, field);
    QFETCH(QString, shownBy);
    QFETCH(QString, text);
    // U+202E, the right-to-left override: it turns round the text after it until it is closed, and
    // here nothing closes it.
    const QChar override(0x202E);
    SheetFixture f;
    auto sale = saleOf(std::nullopt);
    sale->documentNumber = QStringLiteral("TK-7");
    sale->saleDetails = { lineOf(9, 1, 5) };
    if (field == u"number")
        sale->documentNumber = QStringLiteral("TK-7") + override;
    if (field == u"article")
        sale->saleDetails[0].productName = QStringLiteral("Produit 9") + override;
    // U+2067, which opens a right-to-left isolate, and nothing else: the name is not empty but has
    // nothing to show.
    if (field == u"no article")
        sale->saleDetails[0].productName = QString(QChar(0x2067));
    if (field == u"reason") {
        sale->canceled = true;
        sale->cancelReason = QStringLiteral("Erreur de caisse") + override;
    }
    if (field == u"return") {
        auto ret = saleOf(50, SaleType::returnSale);
        ret->documentNumber = QStringLiteral("RT-50") + override;
        sale->relatedReturns = { ret };
    }
    f.sheet.setSales({ sale }, 0, 1, 1);
    f.tapRow(0);
    QCOMPARE(f.text(shownBy), text);
}

void TestSalesHistorySheet::laterChoiceWinsOverEarlierAnswer()
{
    SheetFixture f;
    // Holds the answer for sale 1 only, so that sale 2, chosen later, is answered first.
    f.heldId = 1;
    f.sheet.setSales({ saleOf(1), saleOf(2) }, 0, 1, 2);
    f.tapRow(0);
    QVERIFY(f.shown("loading"));
    f.tapRow(1);
    QTRY_COMPARE(f.text("detail-number"), QStringLiteral("N° FULL-2"));
    f.gate->complete();
    // Lets the late answer for sale 1 run its full course; checking sooner would pass before it
    // had a chance to overwrite the detail.
    QVERIFY(test::runUntilDry());
    QCOMPARE(f.text("detail-number"), QStringLiteral("N° FULL-2"));
    QCOMPARE(f.sheet.currentSale()->id, std::optional<qint64>(2));
    // The action must go to the sale on view, not to the one whose answer came last.
    f.shown<QAbstractButton>("cancel")->click();
    QCOMPARE(f.calls, QStringList { "cancel 2" });
    QCOMPARE(f.asked, QStringList({ "1", "2" }));
}

void TestSalesHistorySheet::newListClearsSelection()
{
    SheetFixture f(800);
    const QList<SalePtr> page { saleOf(1), saleOf(2) };
    f.sheet.setSales(page, 0, 2, 30);
    f.tapRow(0);
    QTRY_VERIFY(f.shown("detail-number"));
    // The same sales again keep the choice; a sale replaced (by its cancelled copy) does not.
    f.sheet.setSales(page, 0, 2, 30);
    QVERIFY(f.shown("detail"));
    auto replaced = page;
    // A new object with the same id as before. The chosen sale is the other one, in row 0, and
    // still its choice is dropped.
    replaced[1] = saleOf(2);
    f.sheet.setSales(replaced, 0, 2, 30);
    QVERIFY(!f.sheet.currentSale());
    QVERIFY(f.shown("list"));
    QVERIFY(!f.shown("detail"));
}

// The dialog the till's history operations ask through.
void TestSalesHistorySheet::questionAnswersOnlyForItsAction()
{
    const PosQuestion question { QStringLiteral("pos-cancel-sale-dialog"),
        QStringLiteral("Annuler la vente ?"),
        QStringLiteral("Voulez-vous vraiment annuler la vente 12? Le stock sera ré-ajusté."),
        QStringLiteral("Non"), QStringLiteral("Oui, annuler") };
    // The suffixes join the question's key to name the two buttons; only `_confirm` may answer
    // true.
    for (const char* button : { "_confirm", "_cancel" }) {
        QWidget window;
        window.show();
        PosWidgetView view(&window, nullptr);
        QCoro::Task<bool> asked = view.confirm(question);
        QDialog* dialog = nullptr;
        // The dialog may come up later, so the search is repeated until it gives something, and
        // the same expression keeps the pointer.
        QTRY_VERIFY((dialog = window.findChild<QDialog*>(question.key)));
        auto* pressed = dialog->findChild<QPushButton*>(question.key + QLatin1StringView(button));
        QVERIFY(pressed);
        QCOMPARE(pressed->text(),
            QLatin1StringView(button) == QLatin1StringView("_confirm") ? question.accept : question.refuse);
        pressed->click();
        QCOMPARE(test::awaitTask(std::move(asked), 5000),
            QLatin1StringView(button) == QLatin1StringView("_confirm"));
    }
    // The window closing with its question open answers no.
    auto* window = new QWidget();
    // This window is on the heap so that it can be deleted while the view and the pending task
    // still exist.
    window->show();
    PosWidgetView view(window, nullptr);
    QCoro::Task<bool> asked = view.confirm(question);
    QTRY_VERIFY(window->findChild<QDialog*>(question.key));
    delete window;
    // Without an answer at closing the awaiting code would never resume; it must resume, and with
    // no.
    QVERIFY(!test::awaitTask(std::move(asked), 5000));
}

// One width for each place where the actions appear: the menu in the medium layout and the buttons
// in the split one, from 1100 on.
void TestSalesHistorySheet::cancellingTakesTheRight_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("menu beside the detail") << 800;
    QTest::newRow("buttons under the detail") << 1200;
}

// Cancelling a sale voids it: a cashier without the right is not offered it, and is once the
// right is given.
void TestSalesHistorySheet::cancellingTakesTheRight()
{
    QFETCH(int, width);
    SheetFixture f(width);
    f.mayCancel = false;
    // The sheet is told of the change, as the right is looked up through a callback and nothing
    // else signals that its answer is new.
    f.sheet.rightsChanged();
    f.sheet.setSales({ saleOf(1), saleOf(2) }, 0, 1, 2);
    f.tapRow(1);
    QTRY_COMPARE(f.text("detail-number"), QStringLiteral("N° FULL-2"));
    // Asks the same question of either layout: an entry in the menu below 1100, a button from
    // there on.
    const auto offered = [&f, width] {
        return width < 1100 ? f.menuEntries().contains(QStringLiteral("Annuler=cancel"))
                            : f.shown("cancel") != nullptr;
    };
    QVERIFY(!offered());
    // Only cancelling is withheld; without this check a sheet offering no actions at all would
    // pass.
    QVERIFY(width < 1100 ? f.menuEntries().contains(QStringLiteral("Retour=return"))
                         : f.shown("return") != nullptr);

    f.mayCancel = true;
    // The sale stays chosen, so the action has to appear in the detail already open, without
    // another tap.
    f.sheet.rightsChanged();
    QVERIFY(offered());
}

QTEST_MAIN(TestSalesHistorySheet)
#include "test_sales_history_sheet.moc"
