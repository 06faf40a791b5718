// A supplier's ledger: the request bodies and lenient readers, its holder (first load, failures,
// overlapping loads), the stand-in's ledger, and the page as a user sees it: totals and their
// tones, the table or the cards by width, the formats, and the filters with the day picker.
#include "purchase_fixture.h"

#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/util/json_read.h"
#include "features/purchase/supplier_ledger/data/supplier_ledger_models.h"
#include "features/purchase/supplier_ledger/supplier_ledger_controller.h"
#include "features/purchase/supplier_ledger/supplier_ledger_providers.h"
#include "features/purchase/supplier_payment/presentation/supplier_ledger_format.h"
#include "features/purchase/supplier_payment/presentation/supplier_ledger_page.h"
#include "support/await_task.h"
#include "support/list_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// The tests drive the real controller and page of a supplier's ledger against a local server that
// either runs its own ledger or returns an answer fixed by the test. LedgerFixture reaches the
// controller, its state and the recorded requests, while OpenLedger puts the page in a window and
// finds its widgets by object name. Looking the controller up for the first time makes it and
// starts its first load, so a fixed answer has to be installed before the state is read or the
// page built. Request counts therefore include that first load, and the tests wait for it to
// settle before they measure anything else.
Q_DECLARE_METATYPE(std::optional<SupplierLedgerFilterRequest>)

namespace {

constexpr qint64 kSupplier = 3;
// The supplier id is written out in the path, so it has to change together with kSupplier;
// otherwise asked() finds no requests and answer() is installed where nothing asks.
const QString kLedgerPath = QStringLiteral("/api/suppliers/3/ledger");

// Text that is not a JSON object gives an empty object, not an error. Bodies are compared as
// objects, so the order of their keys does not matter.
QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// A date left as nullopt is expected to be missing from the request body, not sent as null.
SupplierLedgerFilterRequest filterOf(
    std::optional<QString> from, std::optional<QString> to = std::nullopt, bool includeCanceled = false)
{
    SupplierLedgerFilterRequest filter;
    filter.dateFrom = std::move(from);
    filter.dateTo = std::move(to);
    filter.includeCanceled = includeCanceled;
    return filter;
}

// The id matches kSupplier, so the page shares the controller that LedgerFixture looks up; the
// code is what the header chip is checked against.
Fournisseur testSupplier()
{
    Fournisseur supplier;
    supplier.id = kSupplier;
    supplier.code = QStringLiteral("FRS-003");
    supplier.raisonSociale = QStringLiteral("Sté Test");
    return supplier;
}

struct LedgerFixture : PurchaseFixture {
    // Looked up in the container on each call. The first call makes the controller and so sends
    // the first request; later calls return the same one and ask nothing.
    SupplierLedgerController* controller()
    {
        return container->notifier(supplierLedgerControllerProvider(kSupplier));
    }
    const AsyncValue<SupplierLedger>& state() { return controller()->state(); }
    // Reading the state makes the controller if there is none yet, so waiting on this also starts
    // the first load. The count in flight is checked too, because a load that was overtaken can
    // still be running when the state no longer says loading.
    bool settled() { return !state().isLoading() && inFlight->count == 0; }
    QList<standin::HttpRequest> asked() const { return server.requestsTo(kLedgerPath, "POST"); }
    // Takes the place of the server's own ledger for this path, or of an answer set earlier, as
    // when a failure is followed by a good reload.
    void answer(const QByteArray& json)
    {
        server.answerWith("POST", kLedgerPath, standin::Answer::json(200, parsed(json)));
    }
};

// A ledger of one line: these totals, and these members over a minimal valid line.
QByteArray ledgerWith(const QByteArray& totals, const QByteArray& line)
{
    // The base line owes 10: debit 10, credit 0, balance 10, status VALIDATED. Rows that pass no
    // line members are judged on these values.
    QJsonObject entry = parsed(R"({"date":"2025-01-05T10:30:00","type":"RECEIPT_ORDER","documentCode":"BE-1",
        "label":"Bon","debitAmount":10,"creditAmount":0,"balance":10,"status":"VALIDATED"})");
    const QJsonObject changes = parsed("{" + line + "}");
    // Inserting under an existing key replaces its value, so "status":null overrides VALIDATED
    // while the members not named keep their base values.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        entry.insert(it.key(), it.value());
    // Both arguments are bare members without braces; an empty one becomes "{}" and changes
    // nothing. A total that is not given is absent from the answer, which also tests how the
    // reader treats a missing amount.
    QJsonObject ledger = parsed("{" + totals + "}");
    ledger.insert(QStringLiteral("supplierId"), kSupplier);
    ledger.insert(QStringLiteral("lines"), QJsonArray { entry });
    return QJsonDocument(ledger).toJson(QJsonDocument::Compact);
}

// The window owns the page, and the raw pointer is kept for lookups. Members are initialised in
// declaration order, so page must stay declared before window, which takes it over. The fixture
// has to outlive this object, since the page works on its container; the tests declare it first
// for that reason.
struct OpenLedger {
    LedgerFixture& f;
    SupplierLedgerPage* page;
    NavigatorWindow window;

    OpenLedger(LedgerFixture& fixture, int width)
        : f(fixture)
        , page(new SupplierLedgerPage(*fixture.container, testSupplier()))
        , window(std::unique_ptr<QWidget>(page), width)
    {
    }
    QLabel* chip(const char* name) const { return page->findChild<QLabel*>(QLatin1String(name)); }
    // Empty while the label does not exist, so a test can poll the text without checking for null
    // first.
    QString message() const
    {
        auto* label = page->findChild<QLabel*>(QStringLiteral("ledger_message"));
        return label ? label->text() : QString();
    }
    // Null while the page shows cards or has no lines yet, which is how the tests tell the layouts
    // apart.
    QTableWidget* table() const { return page->findChild<QTableWidget*>(QStringLiteral("ledger_table")); }
    // Looked up afresh each time, so null means the dialog is gone; the tests wait for that before
    // they click again.
    DayPickerDialog* picker() const { return page->findChild<DayPickerDialog*>(); }
};

} // namespace

class TestSupplierLedger : public QObject {
    Q_OBJECT

private slots:
    // Runs before any data function, so the texts built there and the labels checked later share
    // the French locale.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }

    void theBodyHoldsTheFilterGiven_data();
    void theBodyHoldsTheFilterGiven();
    void readsTheAnswerLeniently_data();
    void readsTheAnswerLeniently();
    void theFamilyLoadsOnceWhenMade();
    void aMalformedAnswerIsTheErrorState();
    void anOlderLoadAnsweredLastIsDropped();
    void theStandinRunsTheBalanceAndFilters();

    void formats_data();
    void formats();
    void theTotalsTakeTheirTones_data();
    void theTotalsTakeTheirTones();
    void theTableFromItsWidth_data();
    void theTableFromItsWidth();
    void aLedgerWithoutLinesShowsNoTotals();
    void aFailureShowsInWords();
    void theFiltersShowAtOnceThenReload();
    void savesScreenshots();
};

void TestSupplierLedger::theBodyHoldsTheFilterGiven_data()
{
    QTest::addColumn<std::optional<SupplierLedgerFilterRequest>>("filter");
    QTest::addColumn<QByteArray>("body");
    // No filter at all still sends includeCanceled as false, the same body as a filter with no
    // dates.
    QTest::newRow("none") << std::optional<SupplierLedgerFilterRequest>()
                          << QByteArray(R"({"includeCanceled":false})");
    QTest::newRow("start only") << std::optional(filterOf("2025-01-01T00:00:00.000", std::nullopt,
        false)) << QByteArray(R"({"dateFrom":"2025-01-01T00:00:00.000","includeCanceled":false})");
    QTest::newRow("both, cancelled")
        << std::optional(filterOf("2025-01-01T00:00:00.000", "2025-01-31T23:59:59.000", true))
        << QByteArray(
               R"({"dateFrom":"2025-01-01T00:00:00.000","dateTo":"2025-01-31T23:59:59.000","includeCanceled":true})");
}

void TestSupplierLedger::theBodyHoldsTheFilterGiven()
{
    QFETCH(std::optional<SupplierLedgerFilterRequest>, filter);
    QFETCH(QByteArray, body);
    LedgerFixture f;
    // The controller's first load must be over before the count is taken, or its request could be
    // mistaken for the one under test.
    QTRY_VERIFY(f.settled());
    const qsizetype before = f.asked().size();
    awaitTask(f.controller()->load(kSupplier, filter));
    QCOMPARE(f.asked().size(), before + 1);
    QCOMPARE(f.asked().last().jsonObject(), parsed(body));
}

void TestSupplierLedger::readsTheAnswerLeniently_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("remainingDue");
    QTest::addColumn<bool>("fails");
    // In the rows that fail, the line count and the amount are only fillers: reading throws before
    // either is compared.
    QTest::newRow("no lines") << QByteArray(R"({"supplierId":3,"remainingDue":1})") << 0 << 1.0 << false;
    // A null list reads as no lines, and an amount sent as text may use a decimal comma: "12,5"
    // becomes 12.5.
    QTest::newRow("null lines") << QByteArray(R"({"lines":null,"remainingDue":"12,5"})") << 0 << 12.5
                                << false;
    QTest::newRow("amount as text") << ledgerWith(R"("remainingDue":"12,5")", {}) << 1 << 12.5 << false;
    // Amounts are forgiving and fall back to 0, while the ids in the rows below are strict: text
    // or a fraction makes the whole answer fail, even when the fault is in a single line.
    QTest::newRow("unreadable amount") << ledgerWith(R"("remainingDue":"abc")", {}) << 1 << 0.0 << false;
    QTest::newRow("supplier id as text")
        << QByteArray(R"({"supplierId":"3","lines":[]})") << 0 << 0.0 << true;
    QTest::newRow("document id as text")
        << ledgerWith(R"("remainingDue":0)", R"("documentId":"7")") << 0 << 0.0 << true;
    QTest::newRow("payment id a fraction")
        << ledgerWith(R"("remainingDue":0)", R"("supplierPaymentId":1.5)") << 0 << 0.0 << true;
    QTest::newRow("lines not a list") << QByteArray(R"({"lines":"none"})") << 0 << 0.0 << true;
    QTest::newRow("a line not an object") << QByteArray(R"({"lines":[3]})") << 0 << 0.0 << true;
}

void TestSupplierLedger::readsTheAnswerLeniently()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, lines);
    QFETCH(double, remainingDue);
    QFETCH(bool, fails);
    // Both ways out check the flag, so a row fails the test if it throws unexpectedly and also if
    // it is read when it should have thrown. Another kind of exception is not accepted as a
    // refusal.
    try {
        const SupplierLedger ledger = SupplierLedgerModel::fromJson(parsed(answer)).toEntity();
        QVERIFY(!fails);
        QCOMPARE(ledger.lines.size(), lines);
        QCOMPARE(ledger.remainingDue, remainingDue);
    } catch (const JsonTypeError&) {
        QVERIFY(fails);
    }
}

void TestSupplierLedger::theFamilyLoadsOnceWhenMade()
{
    LedgerFixture f;
    f.controller();
    QTRY_VERIFY(f.settled());
    QCOMPARE(f.asked().size(), 1);
    QCOMPARE(f.asked().first().jsonObject(), parsed(R"({"includeCanceled":false})"));
    QVERIFY(f.state().hasValue());
    // Read again: the same holder, nothing asked.
    f.controller();
    QCOMPARE(f.asked().size(), 1);
}

void TestSupplierLedger::aMalformedAnswerIsTheErrorState()
{
    LedgerFixture f;
    // The same answer the reader refuses above, now sent through the controller: the exception
    // must end up in the state as an error, with no value beside it.
    f.answer(R"({"supplierId":"3","lines":[]})");
    QTRY_VERIFY(f.settled());
    QVERIFY(f.state().hasError());
    QVERIFY(!f.state().hasValue());
}

void TestSupplierLedger::anOlderLoadAnsweredLastIsDropped()
{
    LedgerFixture f;
    QTRY_VERIFY(f.settled());
    SupplierLedgerController* controller = f.controller();
    // The cancelled-lines load answers a second late; the one after it at once.
    f.server.faults().add(standin::Fault {
        .method = "POST", .path = kLedgerPath, .kind = standin::FaultKind::hold, .seconds = 1 });
    // A QCoro task starts when it is called, not when it is awaited, so this load is under way
    // before the next one is made.
    QCoro::Task<> older = controller->load(kSupplier, filterOf(std::nullopt, std::nullopt, true));
    // No line is dated 2099 or later, so the newer result is empty and cannot be confused with the
    // older one, which would bring lines.
    awaitTask(controller->load(kSupplier, filterOf("2099-01-01T00:00:00.000", std::nullopt, false)));
    QVERIFY(f.state().value() && f.state().value()->lines.isEmpty());
    // Awaited here so that the late answer has been handled before the second check; the ledger
    // must still be the empty one. It also keeps the task from outliving the fixture.
    awaitTask(std::move(older));
    QTRY_COMPARE(f.inFlight->count, 0);
    QVERIFY(f.state().value() && f.state().value()->lines.isEmpty());
}

void TestSupplierLedger::theStandinRunsTheBalanceAndFilters()
{
    LedgerFixture f;
    QTRY_VERIFY(f.settled());
    awaitTask(f.controller()->load(kSupplier, filterOf(std::nullopt, std::nullopt, true)));
    const SupplierLedger all = *f.state().value();
    QVERIFY(!all.lines.isEmpty());
    double running = 0;
    bool sawCanceled = false;
    QSet<QString> types;
    // The balance is worked out again line by line. A cancelled line adds nothing but still shows
    // the balance reached so far: after a balance of 10, a cancelled debit of 5 must show 10.
    for (const SupplierLedgerLine& line : all.lines) {
        const bool canceled = line.status == u"CANCELED";
        sawCanceled |= canceled;
        if (!canceled)
            running = std::round((running + line.debitAmount - line.creditAmount) * 1000) / 1000;
        QCOMPARE(line.balance, running);
        types << line.type.value_or(QString());
    }
    // Without these checks the loop would also pass on a ledger that has no cancelled line or
    // lacks one of the two types.
    QVERIFY(sawCanceled);
    QVERIFY(types.contains(QStringLiteral("RECEIPT_ORDER")));
    QVERIFY(types.contains(QStringLiteral("SUPPLIER_PAYMENT_ALLOCATION")));

    awaitTask(f.controller()->load(kSupplier));
    for (const SupplierLedgerLine& line : f.state().value()->lines)
        QVERIFY(line.status != u"CANCELED");

    // A start after the end: nothing, and no totals.
    awaitTask(f.controller()->load(
        kSupplier, filterOf("2025-06-01T00:00:00.000", "2025-01-31T23:59:59.000", false)));
    QVERIFY(f.state().value()->lines.isEmpty());
    QCOMPARE(f.state().value()->totalPurchases, 0.0);

    // An unknown supplier: the server's words.
    f.container->notifier(supplierLedgerControllerProvider(999));
    // The provider keeps one controller per id, so 999 gets its own, and repeating the lookup
    // while polling sends no further request.
    QTRY_VERIFY(!f.container->notifier(supplierLedgerControllerProvider(999))->state().isLoading());
    QVERIFY(f.container->notifier(supplierLedgerControllerProvider(999))->state().hasError());
}

void TestSupplierLedger::formats_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    QTest::newRow("money") << ledger::money(1234.5) << "1234.500 DT";
    // -0.0004 rounds to zero at three decimals, and the minus sign must go with it.
    QTest::newRow("money negative") << ledger::money(-0.0004) << "0.000 DT";
    QTest::newRow("iso date") << ledger::formatDate(QStringLiteral("2025-01-05T10:30:00")) << "05/01/2025";
    QTest::newRow("day only") << ledger::formatDate(QStringLiteral("2025-01-05")) << "05/01/2025";
    // A date that is not ISO keeps its day part and loses the time; text with no such part, as in
    // the next row, is shown unchanged.
    QTest::newRow("not iso") << ledger::formatDate(QStringLiteral("05/01/2025 10:30")) << "05/01/2025";
    QTest::newRow("short text") << ledger::formatDate(QStringLiteral("hier")) << "hier";
    QTest::newRow("no date") << ledger::formatDate(std::nullopt) << "-";
    QTest::newRow("empty date") << ledger::formatDate(QString()) << "-";
    // Known types are matched whatever their case; an unknown one, such as "Avoir" below, is shown
    // as it came.
    QTest::newRow("lower-case type") << ledger::typeLabel(QStringLiteral("receipt_order")) << "BE";
    QTest::newRow("payment") << ledger::typeLabel(QStringLiteral("DIRECT_PAYMENT")) << "Paiement";
    QTest::newRow("allocation") << ledger::typeLabel(QStringLiteral("SUPPLIER_PAYMENT_ALLOCATION"))
                                << "Règlement";
    QTest::newRow("advance") << ledger::typeLabel(QStringLiteral("SUPPLIER_ADVANCE")) << "Avance";
    QTest::newRow("other type") << ledger::typeLabel(QStringLiteral("Avoir")) << "Avoir";
    QTest::newRow("no type") << ledger::typeLabel(std::nullopt) << "-";
}

void TestSupplierLedger::formats()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

void TestSupplierLedger::theTotalsTakeTheirTones_data()
{
    QTest::addColumn<QByteArray>("totals");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("dueTone");
    QTest::addColumn<QString>("advanceTone");
    QTest::addColumn<QString>("balanceTone");
    QTest::addColumn<QString>("statusTone");
    // The empty line leaves the base balance of 10, still owed and so "danger", and the base
    // status VALIDATED, which is "success".
    QTest::newRow("nothing due") << QByteArray(R"("remainingDue":0,"advanceAvailable":0)") << QByteArray()
                                 << "neutral"
                                 << "neutral"
                                 << "danger"
                                 << "success";
    // The smallest amount shown already counts: 0.001 due is "danger". A balance of -2 is nothing
    // owed, hence "success", and the status is matched in lower case.
    QTest::newRow("a thousandth due") << QByteArray(R"("remainingDue":0.001,"advanceAvailable":5)")
                                      << QByteArray(R"("balance":-2,"status":"paid")") << "danger"
                                      << "warning"
                                      << "success"
                                      << "success";
    // A negative amount due is neutral like zero, and the missing advance reads as 0, so it is
    // neutral too. A balance of exactly 0 falls on the "success" side.
    QTest::newRow("cancelled") << QByteArray(R"("remainingDue":-1)")
                               << QByteArray(R"("balance":0,"status":"canceled")") << "neutral"
                               << "neutral"
                               << "success"
                               << "danger";
    QTest::newRow("no status") << QByteArray(R"("remainingDue":0)") << QByteArray(R"("status":null)")
                               << "neutral"
                               << "neutral"
                               << "danger"
                               << "warning";
}

void TestSupplierLedger::theTotalsTakeTheirTones()
{
    QFETCH(QByteArray, totals);
    QFETCH(QByteArray, line);
    QFETCH(QString, dueTone);
    QFETCH(QString, advanceTone);
    QFETCH(QString, balanceTone);
    QFETCH(QString, statusTone);
    LedgerFixture f;
    f.answer(ledgerWith(totals, line));
    OpenLedger open(f, 1200);
    // Waiting for the table as well as the load matters, because the chips and cells below are
    // used without a null check.
    QTRY_VERIFY(f.settled() && open.table());
    QCOMPARE(open.chip("ledger_total_due")->property("tone").toString(), dueTone);
    QCOMPARE(open.chip("ledger_total_advance")->property("tone").toString(), advanceTone);
    QCOMPARE(open.chip("ledger_total_paid")->property("tone").toString(), QStringLiteral("success"));
    // A table item has no dynamic properties, so the balance tone travels in its UserRole data;
    // the status is a widget set in the cell and carries a "tone" property like the totals.
    QCOMPARE(open.table()->item(0, 6)->data(Qt::UserRole).toString(), balanceTone);
    auto* status = open.table()->cellWidget(0, 7)->findChild<QLabel*>(QStringLiteral("ledger_status_chip"));
    QCOMPARE(status->property("tone").toString(), statusTone);
    // The status reads as sent.
    const QJsonValue sent
        = parsed(ledgerWith(totals, line)).value("lines").toArray().first().toObject().value("status");
    QCOMPARE(status->text(), sent.isString() ? sent.toString() : QStringLiteral("-"));
}

void TestSupplierLedger::theTableFromItsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("table");
    // 850 is the first width that shows the table; one pixel less gives the cards.
    QTest::newRow("849") << 849 << false;
    QTest::newRow("850") << 850 << true;
}

void TestSupplierLedger::theTableFromItsWidth()
{
    QFETCH(int, width);
    QFETCH(bool, table);
    LedgerFixture f;
    // The lower-case type and the non-ISO date check that both layouts pass their values through
    // the shared formats.
    f.answer(ledgerWith(R"("remainingDue":1)", R"("type":"receipt_order","date":"05/01/2025 10:30")"));
    OpenLedger open(f, width);
    QTRY_VERIFY(f.settled());
    // The layout follows the page's real width, so that has to be reached before table or cards
    // are judged.
    QTRY_COMPARE(open.page->width(), width);
    QTRY_COMPARE(bool(open.table()), table);
    QCOMPARE(bool(open.page->findChild<QWidget*>(QStringLiteral("ledger_cards_form"))), !table);
    QVERIFY(open.chip("ledger_total_purchases"));
    QCOMPARE(open.chip("ledger_total_due")->text(), QStringLiteral("Reste: 1.000 DT"));
    auto* type = open.page->findChild<QLabel*>(QStringLiteral("ledger_type_chip"));
    QCOMPARE(type->text(), QStringLiteral("BE"));
    if (table) {
        QCOMPARE(open.table()->item(0, 0)->text(), QStringLiteral("05/01/2025"));
        QCOMPARE(open.table()->item(0, 4)->text(), QStringLiteral("10.000 DT"));
    } else {
        // One line makes one card, so these four chips are the whole list, in the order date,
        // debit, credit, balance.
        QStringList small;
        for (QLabel* chip : open.page->findChildren<QLabel*>(QStringLiteral("ledger_small_chip")))
            small << chip->text();
        QCOMPARE(
            small, QStringList({ "05/01/2025", "Débit 10.000 DT", "Crédit 0.000 DT", "Solde 10.000 DT" }));
    }
}

void TestSupplierLedger::aLedgerWithoutLinesShowsNoTotals()
{
    LedgerFixture f;
    // The total of 10 is there on purpose: the totals stay hidden because there are no lines, not
    // because the amounts are zero.
    f.answer(R"({"supplierId":3,"totalPurchases":10,"lines":[]})");
    OpenLedger open(f, 1200);
    QTRY_COMPARE(open.message(), QStringLiteral("Aucune écriture trouvée."));
    QVERIFY(!open.page->findChild<QWidget*>(QStringLiteral("ledger_totals")));
    QCOMPARE(open.chip("ledger_code_chip")->text(), QStringLiteral("Code FRS-003"));
}

void TestSupplierLedger::aFailureShowsInWords()
{
    LedgerFixture f;
    // The words shown come from the problem's detail, not from its title or the status code.
    f.server.answerWith("POST", kLedgerPath,
        standin::Answer::problem(
            500, QStringLiteral("Internal Server Error"), QStringLiteral("Livret indisponible.")));
    OpenLedger open(f, 1200);
    QTRY_COMPARE(open.message(), QStringLiteral("Erreur : Livret indisponible."));
    // The header stays usable: the refresh tries again.
    f.answer(ledgerWith(R"("remainingDue":0)", {}));
    QTest::mouseClick(
        open.page->findChild<QAbstractButton*>(QStringLiteral("ledger_reload")), Qt::LeftButton);
    QTRY_VERIFY(open.table());
}

void TestSupplierLedger::theFiltersShowAtOnceThenReload()
{
    LedgerFixture f;
    OpenLedger open(f, 1200);
    QTRY_VERIFY(f.settled());
    const qsizetype first = f.asked().size();
    QCOMPARE(first, 1); // the holder's own load; the page asks nothing on opening
    // Both buttons stay in place across the reloads, so these pointers serve until the end of the
    // test.
    auto* start = open.page->findChild<QPushButton*>(QStringLiteral("ledger_date_from"));
    auto* end = open.page->findChild<QPushButton*>(QStringLiteral("ledger_date_to"));
    QCOMPARE(start->text(), QStringLiteral("Date début"));
    QCOMPARE(end->text(), QStringLiteral("Date fin"));

    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY(open.picker());
    // From 1 January five years back to 1 January two years ahead of the clock's year (2026).
    QCOMPARE(open.picker()->calendar()->minimumDate(), QDate(2021, 1, 1));
    QCOMPARE(open.picker()->calendar()->maximumDate(), QDate(2028, 1, 1));
    open.picker()->calendar()->setSelectedDate(QDate(2025, 1, 1));
    open.picker()->accept();
    QTRY_VERIFY(!open.picker());
    QTRY_COMPARE(start->text(), QStringLiteral("Du 01/01/2025"));
    QTRY_COMPARE(f.asked().size(), first + 1);
    // A start day is sent as its first moment, midnight.
    QCOMPARE(f.asked().last().jsonObject(),
        parsed(R"({"dateFrom":"2025-01-01T00:00:00.000","includeCanceled":false})"));

    QTest::mouseClick(end, Qt::LeftButton);
    QTRY_VERIFY(open.picker());
    QCOMPARE(open.picker()->calendar()->selectedDate(), QDate(2026, 1, 1)); // today on the clock
    open.picker()->calendar()->setSelectedDate(QDate(2025, 1, 31));
    open.picker()->accept();
    QTRY_VERIFY(!open.picker());
    QTRY_COMPARE(end->text(), QStringLiteral("Au 31/01/2025"));
    QTRY_COMPARE(f.asked().size(), first + 2);

    auto* canceled = open.page->findChild<QPushButton*>(QStringLiteral("ledger_include_canceled"));
    QTest::mouseClick(canceled, Qt::LeftButton);
    // Checked without waiting: the filter shows its new state at once, before the reload has
    // answered.
    QVERIFY(canceled->isChecked());
    QVERIFY(open.page->includeCanceled());
    QTRY_COMPARE(f.asked().size(), first + 3);
    // An end day is sent as its last second, so entries made during 31 January are still included.
    // The dates chosen earlier are kept when the switch changes.
    QCOMPARE(f.asked().last().jsonObject(),
        parsed(
            R"({"dateFrom":"2025-01-01T00:00:00.000","dateTo":"2025-01-31T23:59:59.000","includeCanceled":true})"));

    // Dismissing the start picker clears its date.
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY(open.picker());
    // The picker opens on the date already chosen, whereas the end picker, which had none, opened
    // on today.
    QCOMPARE(open.picker()->calendar()->selectedDate(), QDate(2025, 1, 1));
    open.picker()->reject();
    QTRY_VERIFY(!open.picker());
    QTRY_COMPARE(start->text(), QStringLiteral("Date début"));
    QTRY_COMPARE(f.asked().size(), first + 4);
    // The start date leaves the body entirely while the end date and the switch remain.
    QCOMPARE(f.asked().last().jsonObject(),
        parsed(R"({"dateTo":"2025-01-31T23:59:59.000","includeCanceled":true})"));

    QTest::mouseClick(open.page->findChild<QPushButton*>(QStringLiteral("ledger_reset")), Qt::LeftButton);
    QCOMPARE(end->text(), QStringLiteral("Date fin"));
    QVERIFY(!canceled->isChecked());
    // Clearing the end date and the switch together costs one reload, not one per filter.
    QTRY_COMPARE(f.asked().size(), first + 5);
    QCOMPARE(f.asked().last().jsonObject(), parsed(R"({"includeCanceled":false})"));
    QTRY_VERIFY(f.settled());
}

void TestSupplierLedger::savesScreenshots()
{
    for (const bool arabic : { false, true }) {
        applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
        const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("fr");
        // Two widths in two languages make four pictures: 1366 shows the table, 849 the cards.
        for (const int width : { 1366, 849 }) {
            LedgerFixture f;
            OpenLedger open(f, width);
            open.window.navigator.resize(width, 768);
            QTRY_VERIFY(f.settled());
            // Cancelled lines are switched on so that the pictures show them too.
            QTest::mouseClick(open.page->findChild<QPushButton*>(QStringLiteral("ledger_include_canceled")),
                Qt::LeftButton);
            QTRY_VERIFY(f.settled() && (open.table() || open.page->findChild<QWidget*>("ledger_cards_form")));
            // Handling one layout request can post others for nested widgets, so a few passes let
            // the sizes come to rest before the window is grabbed.
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
            QVERIFY(open.window.navigator.grab().save(
                QDir(testOutputDir())
                    .filePath(QStringLiteral("supplier_ledger_%1_%2.png").arg(lang).arg(width))));
        }
    }
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

QTEST_MAIN(TestSupplierLedger)
#include "test_supplier_ledger.moc"
