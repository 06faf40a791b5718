// The supplier list against the stand-in: gated on the controller's page, with its retry; the
// columns, the remaining due and its failure; the right to manage suppliers; the status filter and
// its chips; the balance dialog, the ledger and the row menu; screenshots in French and Arabic.
#include "purchase_fixture.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/purchase/presentation/pages/fournisseur/detail_supplier_page.h"
#include "features/purchase/presentation/pages/fournisseur/fournisseur_page.h"
#include "features/purchase/presentation/pages/fournisseur/supplier_remaining_due_cell.h"
#include "features/purchase/supplier_payment/presentation/supplier_balance_card.h"
#include "features/purchase/supplier_payment/presentation/supplier_ledger_page.h"
#include "standin/routes/routes.h"
#include "support/list_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

struct OpenList {
    // A plain pointer for access only: the page is handed over to the window in a unique_ptr, so
    // it must not be deleted here. It is declared before the window because members are
    // initialised in this order and the window's initialiser uses it.
    FournisseurPage* page;
    NavigatorWindow window;

    explicit OpenList(PurchaseFixture& f, int width = 1280)
        : page(new FournisseurPage(*f.container))
        , window(std::unique_ptr<QWidget>(page), width)
    {
    }
    // Every balance asked has its answer: no request outlives the test.
    ~OpenList()
    {
        // The body of the destructor runs while the window and its page still exist. The cells are
        // looked up anew at each try, since the rows may change while waiting.
        const bool settled = QTest::qWaitFor([this] {
            const auto cells = page->findChildren<SupplierRemainingDueCell*>();
            return std::none_of(cells.cbegin(), cells.cend(), [](const auto* c) { return c->isLoading(); });
        });
        // Only a warning: the check that fails a test is in cleanup, on the server's own requests.
        if (!settled)
            qWarning("balances still loading");
    }
    // The list is null until the controller's page has arrived, so the order of the conditions
    // matters. At least one row is required: a result without rows would never count as ready.
    bool ready() const { return page->list() && !page->list()->isLoading() && probe().rowCount() > 0; }
    // Dereferences the list, so callers wait for ready() first; row() has its own check and gives
    // -1 while there is no list.
    ListProbe probe() const { return ListProbe { *page->list() }; }
    int row(const QString& code) const { return page->list() ? probe().rowOf(code) : -1; }
    QStringList cells(const QString& code) const { return probe().cells(row(code)); }
    QStringList codes() const
    {
        QStringList out;
        // The code is the first column; value(0) gives an empty string for a row without cells
        // instead of failing.
        for (int i = 0; i < probe().rowCount(); ++i)
            out << probe().cells(i).value(0);
        return out;
    }
    // The row's shown control of that name; a recycled row may keep hidden ones of another record.
    template <class W> W* rowControl(const QString& code, const char* name) const
    {
        const int index = row(code);
        if (index < 0)
            return nullptr;
        QWidget* shown = probe().row(index);
        // Visibility is asked relative to the row, so the answer does not depend on whether the
        // window itself is on screen.
        for (W* w : shown->findChildren<W*>(QLatin1StringView(name)))
            if (w->isVisibleTo(shown))
                return w;
        return nullptr;
    }
    QString remainingDue(const QString& code) const
    {
        auto* cell = rowControl<SupplierRemainingDueCell>(code, "supplier_remaining_due");
        return cell ? cell->text() : QStringLiteral("<none>");
    }
    QComboBox* statusCombo() const { return page->findChild<QComboBox*>("supplier_status_combo"); }
    // The status chips come first and the reset chip after them; the expected lists, such as
    // Inactif then Reset, rely on that order.
    QStringList chipTexts() const
    {
        QStringList out;
        for (QLabel* label : page->findChildren<QLabel*>("supplier_status_chip_text"))
            if (label->isVisibleTo(page))
                out << label->text();
        for (QToolButton* reset : page->findChildren<QToolButton*>("supplier_reset_chip"))
            if (reset->isVisibleTo(page))
                out << reset->text();
        return out;
    }
    template <class W> W* shown(const char* name) const
    {
        for (W* w : page->findChildren<W*>(QLatin1StringView(name)))
            if (w->isVisibleTo(page))
                return w;
        return nullptr;
    }
    // Index 0 is Tous, 1 Actifs and 2 Inactifs. Setting the index from code does not emit
    // activated, which Qt keeps for the user's choice, so the signal is emitted by hand, after the
    // index has changed.
    void choose(int index) const
    {
        statusCombo()->setCurrentIndex(index);
        emit statusCombo()->activated(index);
    }
};

} // namespace

class TestFournisseurPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        // The compared texts are French, so the locale is set before the first page is built. It
        // belongs to the whole process and holds for the tests that follow.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init() { m_f = std::make_unique<PurchaseFixture>(); }
    void cleanup()
    {
        // A status of 0 marks a request not yet answered.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Lets the pending events be handled while the fixture still exists.
        QCoreApplication::processEvents();
        m_f.reset();
        // A failed QVERIFY returns at once, so it comes last: the fixture is dropped whether or
        // not the requests settled.
        QVERIFY(settled);
    }
    void theListWaitsForTheControllersPage();
    void showsTheSuppliersAndWhatRemainsDue();
    void aFailedBalanceShowsADashInItsRowOnly();
    void aFailedFirstPageOffersARetry();
    void withoutTheRightNoAddNorActions();
    void theStatusFilterKeepsOnlyThatStatus();
    void everyResetBringsAllBack_data();
    void everyResetBringsAllBack();
    void theBalanceOpensInADialog();
    void theLedgerOpensForASupplier();
    void theRowMenuEditsOnly();
    void theMediumListShowsIconButtons();
    void namesReadAsTyped_data();
    void namesReadAsTyped();
    // Slots run in the order of their declaration, so the test that switches the interface to
    // Arabic comes after all those that compare French texts.
    void savesScreenshots();

private:
    std::unique_ptr<PurchaseFixture> m_f;
};

void TestFournisseurPage::theListWaitsForTheControllersPage()
{
    // Held before the page opens, so that its very first search is caught.
    m_f->server.holdAnswers("POST", "/api/suppliers/search");
    OpenList open(*m_f);
    // One held request and no list yet: the list has not sent a search of its own.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(!open.page->list());
    QVERIFY(open.page->findChild<QWidget*>("fournisseur_page_progress")->isVisibleTo(open.page));
    standin::registerSupplierRoutes(m_f->server); // the stand-in's own search again
    // The normal route is back before the release; otherwise the list's own search would be held
    // as well. The released page is empty, yet 20 rows appear below, so they can only come from
    // the second search.
    m_f->server.releaseHeld(standin::Answer::json(200, supplierPage({})));
    // The controller's page only gates the list, which then loads its own first page.
    QTRY_VERIFY(open.ready());
    QCOMPARE(m_f->searches().size(), 2);
    QCOMPARE(m_f->searches().last().rawQuery, QStringLiteral("page=0&size=20"));
    QCOMPARE(open.probe().rowCount(), 20);
}

void TestFournisseurPage::showsTheSuppliersAndWhatRemainsDue()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    QCOMPARE(open.page->list()->findChild<ElidedLabel*>("generic_list_title")->text(),
        QStringLiteral("Fournisseurs"));
    QCOMPARE(open.page->list()->findChild<ElidedLabel*>("generic_list_subtitle")->text(),
        QStringLiteral("Recherche, consultation et suivi des fournisseurs"));
    QCOMPARE(open.codes().first(), QStringLiteral("FRS-030")); // the newest first
    // FRS-011 is still on the first page of 20, while FRS-003, FRS-005 and FRS-006 are reached
    // only through the next button.
    QTRY_VERIFY(open.row(QStringLiteral("FRS-011")) >= 0);
    const QStringList eleven = open.cells(QStringLiteral("FRS-011"));
    QCOMPARE(eleven.value(1), QStringLiteral("Laiterie Centrale"));
    // The phone isolated left to right, so it reads the same in Arabic.
    QCOMPARE(eleven.value(2), QChar(0x2066) + QStringLiteral("+216 71 507 683") + QChar(0x2069));
    QCOMPARE(eleven.last(), QStringLiteral("Oui"));
    QCOMPARE(open.cells(QStringLiteral("FRS-014")).last(), QStringLiteral("Non"));

    // The second page holds FRS-003 (owing 1234.5) and FRS-005, which has no "active" flag.
    auto* next = open.page->list()->findChild<QWidget*>("generic_list_next");
    QVERIFY(next);
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_VERIFY(open.row(QStringLiteral("FRS-003")) >= 0);
    QTRY_COMPARE(open.remainingDue(QStringLiteral("FRS-003")), QStringLiteral("1234.500 DT"));
    QCOMPARE(open.cells(QStringLiteral("FRS-005")).last(), QStringLiteral("Oui"));
    QCOMPARE(open.cells(QStringLiteral("FRS-006")).value(1), QStringLiteral("Carthage Agro"));
    // Owing nothing shows as an amount, not as the dash of a failure.
    QTRY_COMPARE(open.remainingDue(QStringLiteral("FRS-006")), QStringLiteral("0.000 DT"));
    // One request in all for supplier 3, however often the cell was read while waiting.
    QCOMPARE(m_f->balanceRequests(3).size(), 1);
}

void TestFournisseurPage::aFailedBalanceShowsADashInItsRowOnly()
{
    // Set before the page opens, because the rows ask for their balances as soon as they are
    // shown.
    m_f->server.answerWith("GET", "/api/supplier-payments/suppliers/28/balance",
        standin::Answer::problem(500, "Internal Server Error", "Panne"));
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    QTRY_COMPARE(open.remainingDue(QStringLiteral("FRS-028")), QStringLiteral("-"));
    // Another row of the same page still gets its amount, so one failure does not spread.
    QTRY_COMPARE(open.remainingDue(QStringLiteral("FRS-023")), QStringLiteral("1000.000 DT"));
}

void TestFournisseurPage::namesReadAsTyped_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("shown");
    // The override U+202E is never closed, so it would turn the rest of the line. Only that
    // character goes; the space after it stays.
    QTest::newRow("an override left open")
        << QStringLiteral("Mehdi\u202e Hammami") << QStringLiteral("Mehdi Hammami");
    // Isolates and embeddings are dropped too, opening and closing ones alike, even in the middle
    // of a word.
    QTest::newRow("isolates and an embedding")
        << QStringLiteral("\u2066Mehdi\u2069 \u2067Ham\u2068mami\u202b") << QStringLiteral("Mehdi Hammami");
    // Tags are neither interpreted nor removed: the reader sees the angle brackets.
    QTest::newRow("markup stays characters")
        << QStringLiteral("<b>Mehdi</b>") << QStringLiteral("<b>Mehdi</b>");
    const QString word(10'000, QLatin1Char('m'));
    // The whole word is expected back, without a cut; only the control at its end is missing.
    QTest::newRow("a word of 10,000 characters") << word + QChar(0x202e) << word;
}

// A supplier's name shows as typed: no direction control of it turns what follows.
void TestFournisseurPage::namesReadAsTyped()
{
    QFETCH(QString, sent);
    QFETCH(QString, shown);
    // This answer serves both the controller's search and the list's own, so the single supplier
    // is what the list shows.
    m_f->server.answerWith("POST", "/api/suppliers/search",
        standin::Answer::json(200,
            supplierPage({ QJsonObject {
                { "id", 77 }, { "code", "FRS-077" }, { "raisonSociale", sent }, { "active", true } } })));
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    QCOMPARE(open.cells(QStringLiteral("FRS-077")).value(1), shown);
}

void TestFournisseurPage::aFailedFirstPageOffersARetry()
{
    m_f->server.answerWith("POST", "/api/suppliers/search",
        standin::Answer::problem(503, "Service Unavailable", "Serveur en maintenance."));
    OpenList open(*m_f);
    QTRY_VERIFY(open.page->errorView()->isVisibleTo(open.page));
    QVERIFY(!open.page->list());
    // The title carries the detail sent by the server behind a fixed prefix, not the status line
    // "Service Unavailable".
    QCOMPARE(open.page->errorView()->findChild<QLabel*>("stateTitle")->text(),
        QStringLiteral("Erreur : Serveur en maintenance."));
    // The normal route must be back before the click, or the retry would meet the same 503.
    standin::registerSupplierRoutes(m_f->server);
    QTest::mouseClick(open.page->errorView()->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(open.ready());
    QVERIFY(!open.page->errorView()->isVisibleTo(open.page));
}

void TestFournisseurPage::withoutTheRightNoAddNorActions()
{
    m_f->signInAs(standin::demo::cashierUser.toString(), { QStringLiteral("ROLE_CASHIER") });
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    // Waits until the rights have been answered. Without this the checks below could pass merely
    // because no right had arrived yet. The size test also keeps first() from being called on an
    // empty list.
    QTRY_VERIFY(m_f->server.requestsTo("/api/me/context").size() == 1
        && m_f->server.requestsTo("/api/me/context").first().status != 0);
    QCoreApplication::processEvents();
    QVERIFY(!open.page->canManage());
    // The button may be missing or merely hidden; either is accepted.
    auto* add = open.page->findChild<QWidget*>("generic_list_add");
    QVERIFY(!add || !add->isVisibleTo(open.page));
    const QString code = open.codes().first();
    // Reading stays possible without the right: balance and ledger are offered, only the actions
    // menu is not.
    QVERIFY(open.rowControl<QPushButton>(code, "supplier_row_balance"));
    QVERIFY(open.rowControl<QPushButton>(code, "supplier_row_ledger"));
    QVERIFY(!open.rowControl<QToolButton>(code, "supplier_row_actions"));
}

void TestFournisseurPage::theStatusFilterKeepsOnlyThatStatus()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    QTRY_VERIFY(open.page->canManage());
    // Kept to show later that the filter changes nothing in what is sent.
    const QByteArray firstBody = m_f->searches().last().body;
    const qsizetype before = m_f->searches().size();
    QCOMPARE(open.statusCombo()->width(), 150);
    open.choose(2); // "Inactifs"
    // Choosing a status does send a new search, but neither its body nor its query mentions the
    // status: the filter works on the rows received.
    QTRY_COMPARE(m_f->searches().size(), before + 1);
    QTRY_VERIFY(open.ready());
    QCOMPARE(m_f->searches().last().body, firstBody); // the same request
    QCOMPARE(m_f->searches().last().rawQuery, QStringLiteral("page=0&size=20"));
    // Only the inactive suppliers among the 20 rows of page 0 are shown; the other pages are not
    // searched for more.
    QCOMPARE(open.codes(), (QStringList { "FRS-027", "FRS-020", "FRS-014" })); // of the first page
    QCOMPARE(open.chipTexts(), (QStringList { "Inactif", "Reset" }));

    open.choose(1); // "Actifs": the one without flag counts as active
    QTRY_COMPARE(m_f->searches().size(), before + 2);
    QTRY_VERIFY(open.ready());
    QVERIFY(!open.codes().contains(QStringLiteral("FRS-014")));
    // The 20 rows of the first page less the 3 inactive ones.
    QCOMPARE(open.codes().size(), 17);
    QCOMPARE(open.chipTexts(), (QStringList { "Actif", "Reset" }));
}

void TestFournisseurPage::everyResetBringsAllBack_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("deleting the chip") << "supplier_status_chip_delete";
    QTest::newRow("the Reset chip") << "supplier_reset_chip";
    QTest::newRow("the Reset button") << "supplier_status_reset";
    // An empty name stands for the combo itself, which is set with choose and not clicked.
    QTest::newRow("choosing Tous") << "";
}

void TestFournisseurPage::everyResetBringsAllBack()
{
    QFETCH(QString, control);
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    open.choose(2);
    QTRY_COMPARE(open.chipTexts(), (QStringList { "Inactif", "Reset" }));
    // Both the chips and the 3 rows must show the filter before it is reset; otherwise the 20 rows
    // awaited below could be those from before the filter.
    QTRY_COMPARE(open.codes().size(), 3);
    if (control.isEmpty())
        open.choose(0);
    else
        QTest::mouseClick(open.shown<QAbstractButton>(control.toLatin1().constData()), Qt::LeftButton);
    QTRY_COMPARE(open.codes().size(), 20);
    QVERIFY(open.chipTexts().isEmpty());
    // The combo must follow even when the reset came from a chip or the button.
    QCOMPARE(open.statusCombo()->currentText(), QStringLiteral("Tous"));
    QVERIFY(!open.page->status());
}

void TestFournisseurPage::theBalanceOpensInADialog()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    QTest::mouseClick(
        open.rowControl<QPushButton>(QStringLiteral("FRS-023"), "supplier_row_balance"), Qt::LeftButton);
    QDialog* dialog = nullptr;
    // The dialog is looked up again at each try, and the last result stays in the pointer for the
    // lines below.
    QTRY_VERIFY((dialog = open.page->findChild<QDialog*>("supplier_balance_dialog")));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Mahdia Conserves"));
    // Its title and the balance's read as titles, not as grey.
    for (const char* name : { "supplier_balance_dialog_title", "supplier_balance_title" }) {
        auto* title = dialog->findChild<QLabel*>(QLatin1StringView(name));
        QVERIFY2(title, name);
        // The style may not have been applied yet; polishing first makes the palette and the font
        // read below the final ones.
        title->ensurePolished();
        QVERIFY2(title->palette().color(title->foregroundRole()) == AppTheme::colors().textPrimary, name);
        QVERIFY2(title->font().bold(), name);
    }
    auto* card = dialog->findChild<SupplierBalanceCard*>();
    QCOMPARE(card->width(), 620);
    // The amounts agree with each other: 5400 bought less 4400 paid leaves 1000 to pay, and with
    // no advance the net balance is 1000 too.
    QTRY_COMPARE(card->chipTexts(),
        (QStringList { "Achats validés : 5400.000 DT", "Déjà payé : 4400.000 DT",
            "Reste à payer : 1000.000 DT", "Avance dispo : 0.000 DT", "Solde net : 1000.000 DT",
            "BE ouverts : 2" }));
    // The row has already asked for the same supplier's balance, so the reload is checked against
    // the count taken just before the click, not against a fixed number.
    const qsizetype asked = m_f->balanceRequests(23).size();
    QTest::mouseClick(card->findChild<QToolButton*>("supplier_balance_reload"), Qt::LeftButton);
    QTRY_COMPARE(m_f->balanceRequests(23).size(), asked + 1);
    // The reload must be over before the route is changed, so that the failure below comes from
    // the next request.
    QTRY_VERIFY(!card->isLoading());

    m_f->server.answerWith("GET", "/api/supplier-payments/suppliers/23/balance",
        standin::Answer::problem(500, "Internal Server Error", "Solde indisponible."));
    card->reload();
    QTRY_COMPARE(card->errorText(), QStringLiteral("Erreur solde fournisseur : Solde indisponible."));
    // On failure the earlier amounts disappear instead of standing beside the error.
    QVERIFY(card->chipTexts().isEmpty());
    // The row shows the failure too: both watch the same balance.
    QTRY_COMPARE(open.remainingDue(QStringLiteral("FRS-023")), QStringLiteral("-"));
    // The retry needs the normal route back first, as on the failed first page.
    standin::registerSupplierRoutes(m_f->server);
    QTest::mouseClick(card->findChild<QToolButton*>("supplier_balance_retry"), Qt::LeftButton);
    QTRY_COMPARE(card->chipTexts().size(), 6);
    QTest::mouseClick(dialog->findChild<QPushButton*>("supplier_balance_dialog_close"), Qt::LeftButton);
    // Closing must remove the dialog from the page's children, not just hide it; this may take a
    // turn of the event loop.
    QTRY_VERIFY(!open.page->findChild<QDialog*>("supplier_balance_dialog"));
}

void TestFournisseurPage::theLedgerOpensForASupplier()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    QTest::mouseClick(
        open.rowControl<QPushButton>(QStringLiteral("FRS-029"), "supplier_row_ledger"), Qt::LeftButton);
    // The navigator has changed page by the time the click returns, so nothing is awaited. The
    // cast gives null if another page is on top.
    auto* ledger = qobject_cast<SupplierLedgerPage*>(open.window.navigator.currentPage());
    QVERIFY(ledger);
    QCOMPARE(ledger->title(), QStringLiteral("Livret fournisseur"));
    QCOMPARE(ledger->fournisseur().id, 29);
    // Back to the list, so that the check below can tell that openLedger pushed nothing.
    QVERIFY(open.window.navigator.pop());

    // Without id, neither the balance nor the ledger opens.
    Fournisseur unsaved;
    open.page->openLedger(unsaved);
    open.page->openBalanceDialog(unsaved);
    QCOMPARE(open.window.navigator.currentPage(), open.page);
    QVERIFY(!open.page->findChild<QDialog*>("supplier_balance_dialog"));
}

void TestFournisseurPage::theRowMenuEditsOnly()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    // The rights may arrive after the rows, so the button is awaited before it is fetched and
    // clicked.
    QTRY_VERIFY(open.rowControl<QToolButton>(QStringLiteral("FRS-025"), "supplier_row_actions"));
    QToolButton* actions = open.rowControl<QToolButton>(QStringLiteral("FRS-025"), "supplier_row_actions");
    QCOMPARE(actions->toolTip(), QStringLiteral("Actions"));
    QTest::mouseClick(actions, Qt::LeftButton);
    QMenu* menu = nullptr;
    // The left side assigns the pointer and, while it is null, keeps isVisible from being called.
    QTRY_VERIFY((menu = open.page->findChild<QMenu*>("supplier_actions_menu")) && menu->isVisible());
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << action->text();
    QCOMPARE(entries, QStringList { "Éditer" }); // no removal until the server defines one
    menu->actions().first()->trigger();
    auto* form = qobject_cast<DetailSupplierPage*>(open.window.navigator.currentPage());
    QVERIFY(form);
    // The form opens already filled with the record of the row.
    QCOMPARE(form->field("code")->text(), QStringLiteral("FRS-025"));
    QVERIFY(form->balanceCard());
    // The form has a balance request of its own, and OpenList waits only for the cells of the
    // list.
    QTRY_VERIFY(!form->balanceCard()->isLoading());
}

void TestFournisseurPage::theMediumListShowsIconButtons()
{
    // A width of 900 gives the medium layout, where the buttons lose their text and the tooltip
    // carries the name; back at 1280 the text returns.
    OpenList open(*m_f, 900);
    QTRY_VERIFY(open.ready());
    QCOMPARE(open.page->list()->layoutMode(), GenericListLayoutMode::medium);
    const QString code = open.codes().first();
    QPushButton* balance = open.rowControl<QPushButton>(code, "supplier_row_balance");
    QVERIFY(balance->text().isEmpty());
    QCOMPARE(balance->toolTip(), QStringLiteral("Solde"));
    QCOMPARE(open.rowControl<QPushButton>(code, "supplier_row_ledger")->toolTip(), QStringLiteral("Livret"));
    // Whole inside the row, with the menu button.
    QTRY_VERIFY(open.rowControl<QToolButton>(code, "supplier_row_actions"));
    QWidget* row = open.probe().row(open.row(code));
    QWidget* menu = open.rowControl<QToolButton>(code, "supplier_row_actions");
    // The button's position is brought into the row's coordinates, then its whole rectangle must
    // fit, not just its corner.
    QVERIFY(row->rect().contains(QRect(balance->mapTo(row, QPoint()), balance->size())));
    QVERIFY(row->rect().contains(QRect(menu->mapTo(row, QPoint()), menu->size())));
    open.window.navigator.resize(1280, 760);
    QTRY_COMPARE(open.page->list()->layoutMode(), GenericListLayoutMode::expanded);
    // The button is looked up again, since the change of layout may have replaced it.
    QCOMPARE(open.rowControl<QPushButton>(code, "supplier_row_balance")->text(), QStringLiteral("Solde"));
}

void TestFournisseurPage::savesScreenshots()
{
    OpenList open(*m_f, 1366);
    open.window.navigator.resize(1366, 768);
    QTRY_VERIFY(open.ready());
    QTRY_VERIFY(open.page->canManage());
    open.choose(2);
    QTRY_COMPARE(open.codes().size(), 3);
    open.choose(0);
    QTRY_COMPARE(open.codes().size(), 20);
    // No cell may still be loading, so that the picture shows amounts.
    QTRY_VERIFY(std::ranges::none_of(
        open.page->findChildren<SupplierRemainingDueCell*>(), [](const auto* c) { return c->isLoading(); }));
    QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
    QCoreApplication::processEvents();
    // save returns false when the picture cannot be written, which fails the test.
    QVERIFY(open.window.navigator.grab().save(QDir(testOutputDir()).filePath("suppliers_list_fr.png")));
    open.choose(2);
    QTRY_COMPARE(open.codes().size(), 3);
    QCoreApplication::processEvents();
    QVERIFY(
        open.window.navigator.grab().save(QDir(testOutputDir()).filePath("suppliers_list_inactive_fr.png")));

    applyUiLocale(QLocale(QLocale::Arabic));
    // The direction must have turned before the picture is taken; the Arabic pages are laid out
    // from right to left.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QCoreApplication::processEvents();
    QVERIFY(open.window.navigator.grab().save(QDir(testOutputDir()).filePath("suppliers_list_ar.png")));
    open.window.navigator.resize(900, 700);
    QCoreApplication::processEvents();
    QVERIFY(
        open.window.navigator.grab().save(QDir(testOutputDir()).filePath("suppliers_list_ar_medium.png")));
    // French is set again before the narrow picture and the dialog, whose pictures are saved under
    // French names.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    open.window.navigator.resize(520, 700);
    QCoreApplication::processEvents();
    QVERIFY(
        open.window.navigator.grab().save(QDir(testOutputDir()).filePath("suppliers_list_fr_narrow.png")));

    open.window.navigator.resize(1366, 768);
    QTest::mouseClick(
        open.rowControl<QPushButton>(open.codes().first(), "supplier_row_balance"), Qt::LeftButton);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = open.page->findChild<QDialog*>("supplier_balance_dialog")));
    // Six chips mean that the balance has arrived; before that the dialog would be pictured
    // without its amounts.
    QTRY_COMPARE(dialog->findChild<SupplierBalanceCard*>()->chipTexts().size(), 6);
    QCoreApplication::processEvents();
    QVERIFY(dialog->grab().save(QDir(testOutputDir()).filePath("suppliers_balance_dialog_fr.png")));
    dialog->close();
}

// Widgets need a full QApplication, which this macro creates; initTestCase applies the theme to it
// through qApp.
QTEST_MAIN(TestFournisseurPage)
#include "test_fournisseur_page.moc"
