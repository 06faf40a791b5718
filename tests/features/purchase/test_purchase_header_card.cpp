// The purchase editors' header card on the stand-in and a manual clock: the supplier's default
// withholding type, the keyboard path from supplier to line entry, the pickers' lists, the chips,
// the read-only and purchase-order inputs, the date picker and the two arrangements.
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/theme/app_theme.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card_rules.h"
#include "support/app_fixture.h"
#include "support/ran_dry.h"
#include "support/test_output.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// The supplier test counts these two paths apart: typed text goes by GET to this one with the text
// in "value", while the plain list is a POST to kSearch with a page "size".
const QString kCodeSearch = QStringLiteral("/api/suppliers/searchByCodeOrName");
const QString kSearch = QStringLiteral("/api/suppliers/search");

// The rate is a fraction, so 0.015 stands for 1.5 percent. Fields not set here keep the defaults
// of WithholdingTaxType.
WithholdingTaxType type(qint64 id, const QString& code, const QString& label, double rate)
{
    WithholdingTaxType t;
    t.id = id;
    t.code = code;
    t.label = label;
    t.rate = rate;
    return t;
}

Depot depot(qint64 id, const QString& name)
{
    Depot d;
    d.id = id;
    d.name = name;
    return d;
}

// The purchase-order editor's inputs: no warehouse choice, no withholding, no stamp.
HeaderCardInputs orderInputs(bool isEdit) { return { .isEdit = isEdit, .depotLocked = true }; }

} // namespace

// QtTest runs the private slots: initTestCase once, then init and cleanup around each test
// function, and around each row where a _data slot supplies rows. Each row therefore starts with a
// new fixture and new values, and nothing chosen in one row reaches the next.
class TestPurchaseHeaderCard : public QObject {
    Q_OBJECT

private slots:
    // Applied before any card is built, because several tests compare painted pixels with
    // AppTheme::colors().
    void initTestCase() { AppTheme::apply(*qApp); }
    void init()
    {
        // With the manual clock a test can stop at 399 ms and then step the last millisecond, so
        // the search delays are checked exactly and without real waiting.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        m_values = std::make_shared<HeaderCardValues>();
    }
    void cleanup()
    {
        // The layout direction belongs to the whole application and the Arabic screenshots change
        // it. Reset here rather than in that test, it is restored even when a check there returned
        // early.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // The host owns the card, and the card was built on the fixture's container, so the
        // widgets go before the fixture does.
        m_host.reset();
        // The result is kept and checked last: a failing QVERIFY returns from the function at once
        // and would skip the reset of the fixture.
        const bool dry = runUntilDry();
        m_f.reset();
        QVERIFY(dry);
    }

    void matchingTypes_data();
    void matchingTypes();
    void aSupplierPickSetsItsDefaultType_data();
    void aSupplierPickSetsItsDefaultType();
    void theKeyboardPath_data();
    void theKeyboardPath();
    void theSupplierSearchWaits400ms_data();
    void theSupplierSearchWaits400ms();
    void aChosenWarehouseBeyondThePageIsListedLast();
    void theWithholdingListFiltersAfterASecond();
    void theChips();
    void aPickerShowsTheKeyboardAndItsOpenList();
    void theFieldOfAWithholdingOffIsTinted();
    void aReadOnlyDocument();
    void purchaseOrderInputs();
    void theDatePicker_data();
    void theDatePicker();
    void theArrangementFollowsTheWidth_data();
    void theArrangementFollowsTheWidth();
    void screenshots_data();
    void screenshots();

private:
    // Seed m_values before calling this when the card should start from them. The host owns the
    // returned card, so the pointer holds until cleanup or the next call. The default width of 900
    // leaves the card in its wide arrangement.
    HeaderCard* showCard(const HeaderCardInputs& inputs, int width = 900)
    {
        m_host = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(m_host.get());
        auto* card = new HeaderCard(*m_f->container, m_values, inputs, m_host.get());
        column->addWidget(card);
        // The stretch takes the spare height of the host, so the card stays at the top instead of
        // being pulled to the full 420 pixels.
        column->addStretch(1);
        m_host->resize(width, 420);
        m_host->show();
        m_host->activateWindow();
        // A widget has the keyboard focus only in an active window, so the focus checks depend on
        // this wait. It warns instead of using QVERIFY, whose bare return does not compile in a
        // function that returns a pointer.
        if (!QTest::qWaitForWindowActive(m_host.get()))
            qWarning("the host window was not shown");
        return card;
    }
    // The colour of the widget's pixel at `at`, as the window shows it.
    QColor shown(QWidget* widget, QPoint at) const
    {
        // The whole host is grabbed, not the widget alone, so whatever lies behind a translucent
        // part is in the picture too. The point is given in the widget's coordinates and has to be
        // mapped to the host's.
        return m_host->grab().toImage().pixelColor(widget->mapTo(m_host.get(), at));
    }
    // The edge is two pixels wide, in the primary colour: its second pixel tells it from the
    // one-pixel edge at rest.
    bool marked(QLineEdit* field) const
    {
        return shown(field, QPoint(1, field->height() / 2)) == AppTheme::colors().primary;
    }
    // Opens the picker and waits for rows.
    template <class T> bool openWithRows(SearchablePicker<T>* picker)
    {
        // The rows arrive after the popup opens, so this runs the event loop until the list has
        // some. On a timeout it returns false, which is why callers wrap it in QVERIFY before they
        // read rows() or rowLabels().
        picker->openPopup();
        return QTest::qWaitFor([picker] { return picker->list()->count() > 0; });
    }
    int rowOf(SearchablePickerBase* picker, const QString& label)
    {
        return int(picker->rowLabels().indexOf(label));
    }

    // Members are destroyed in reverse order, so the fixture, declared first, outlives the host
    // and its card even without cleanup.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<QWidget> m_host;
    // Shared with the card: tests put the starting values in here and read the user's choices back
    // from the same object.
    std::shared_ptr<HeaderCardValues> m_values;
};

void TestPurchaseHeaderCard::matchingTypes_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<qint64>>("ids");
    // A query of blanks counts as no query and keeps the whole list in its order.
    QTest::newRow("blank") << "  " << QList<qint64> { 1, 2, 3 };
    QTest::newRow("a label, any case") << "HONO" << QList<qint64> { 1 };
    QTest::newRow("a code") << "rs-m" << QList<qint64> { 2 };
    // The rate is searched as the fraction, not as the percentage shown in the picker. "0.015"
    // finds type 1 alone, because the 0.01 of type 2 does not contain it.
    QTest::newRow("a rate as written") << "0.015" << QList<qint64> { 1 };
    // Found inside "0.1" but not inside "0.015" or "0.01", where a zero follows the point, so type
    // 3 is the one match.
    QTest::newRow("part of a rate") << "0.1" << QList<qint64> { 3 };
    QTest::newRow("nothing") << "zz" << QList<qint64> {};
}

void TestPurchaseHeaderCard::matchingTypes()
{
    QFETCH(QString, query);
    const QList<WithholdingTaxType> types { type(1, "RS-HON", "Honoraires", 0.015),
        type(2, "RS-MAR", "Marchés", 0.01), type(3, "RS-LOY", "Loyers", 0.1) };
    QList<qint64> ids;
    for (const WithholdingTaxType& t : HeaderCardRules::matchingTypes(types, query))
        ids.append(t.id);
    // The lists are compared element by element, so the order of the matches counts as well as
    // which ones they are.
    QTEST(ids, "ids");
}

void TestPurchaseHeaderCard::aSupplierPickSetsItsDefaultType_data()
{
    // The demo suppliers: FRS-001 sends its type nested, FRS-003 flat, FRS-002 has none.
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<bool>("withholdingOn");
    // An empty optional stands for a supplier without a default type.
    QTest::addColumn<std::optional<qint64>>("typeId");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nested") << "Société Tunisienne des Emballages" << true << std::optional<qint64>(1)
                            << "Honoraires (1.50%)";
    // This row runs with the withholding off and still expects type 2: the pick sets the type
    // whatever the switch says.
    QTest::newRow("flat") << "Sahel Distribution SARL" << false << std::optional<qint64>(2)
                          << "Marchés (1.00%)";
    QTest::newRow("none clears a type chosen by hand")
        << "Grossiste El Amen" << true << std::optional<qint64>() << "";
}

void TestPurchaseHeaderCard::aSupplierPickSetsItsDefaultType()
{
    QFETCH(QString, supplier);
    QFETCH(bool, withholdingOn);
    QFETCH(std::optional<qint64>, typeId);
    // Id 4 is the default of none of the rows, so each pick has to change the type, and the last
    // row has to clear it.
    m_values->withholdingTaxType = type(4, "RS_1_5", "Retenue 1.5%", 0.015);
    HeaderCard* card = showCard({ .withholdingEnabled = withholdingOn });
    // The spies are attached once the card is built, so they count what the pick causes and
    // nothing from its construction.
    QSignalSpy typeChanges(card, &HeaderCard::withholdingTaxTypeChanged);
    QSignalSpy supplierChanges(card, &HeaderCard::fournisseurChanged);
    QVERIFY(openWithRows(card->supplierPicker()));
    // chooseRow takes an index into rows(), so the iterator is turned into its distance from the
    // start. A supplier that is not found gives rows().size(), which the check below stops before
    // it is used.
    const int row
        = int(std::find_if(card->supplierPicker()->rows().cbegin(), card->supplierPicker()->rows().cend(),
                  [&](const Fournisseur& f) { return f.raisonSociale == supplier; })
            - card->supplierPicker()->rows().cbegin());
    QVERIFY(row < card->supplierPicker()->rows().size());
    card->supplierPicker()->chooseRow(row);
    QCOMPARE(supplierChanges.size(), 1);
    QCOMPARE(m_values->fournisseur->raisonSociale, supplier);
    QCOMPARE(typeChanges.size(), 1);
    // The signal carries an optional, so "no type" arrives as an empty value in the one report and
    // needs no signal of its own.
    const auto reported = typeChanges.first().first().value<std::optional<WithholdingTaxType>>();
    QCOMPARE(reported ? std::optional<qint64>(reported->id) : std::nullopt, typeId);
    QCOMPARE(
        m_values->withholdingTaxType ? std::optional<qint64>(m_values->withholdingTaxType->id) : std::nullopt,
        typeId);
    // The stored type must be complete and not just an id: the text in the field is made from its
    // label and rate.
    if (typeId) {
        QCOMPARE(m_values->withholdingTaxType->active, true);
        QVERIFY(m_values->withholdingTaxType->rate > 0);
    }
    QTEST(card->withholdingPicker()->display()->text(), "shown");
}

void TestPurchaseHeaderCard::theKeyboardPath_data()
{
    QTest::addColumn<bool>("isEdit");
    QTest::addColumn<bool>("depotLocked");
    QTest::addColumn<bool>("depotChosen");
    QTest::addColumn<bool>("visitsDepot");
    // The warehouse is visited when the document is new, the choice is not locked and no warehouse
    // is set. Each of the other rows changes one of these three and expects the path to skip it.
    QTest::newRow("a new document") << false << false << false << true;
    QTest::newRow("an existing document") << true << false << false << false;
    QTest::newRow("a warehouse already chosen") << false << false << true << false;
    QTest::newRow("a single warehouse, locked") << false << true << false << false;
}

void TestPurchaseHeaderCard::theKeyboardPath()
{
    QFETCH(bool, isEdit);
    QFETCH(bool, depotLocked);
    QFETCH(bool, depotChosen);
    QFETCH(bool, visitsDepot);
    if (depotChosen)
        m_values->depot = depot(1, "Dépôt central Tunis");
    HeaderCard* card = showCard({ .isEdit = isEdit, .depotLocked = depotLocked });
    QSignalSpy completed(card, &HeaderCard::headerCompleted);
    // Typing starts on the supplier, new document or not.
    QTRY_VERIFY(card->supplierPicker()->display()->hasFocus());
    QVERIFY(card->supplierFocused());
    QTest::keyClick(card->supplierPicker()->display(), Qt::Key_Down);
    QTRY_VERIFY(card->supplierPicker()->list()->count() > 0);
    // The first Return goes to the search box and the second to the list, where it takes the
    // current row. The supplier must be set by the time the second key returns, as the next check
    // does not wait.
    QTest::keyClick(card->supplierPicker()->searchField(), Qt::Key_Return);
    QTest::keyClick(card->supplierPicker()->list(), Qt::Key_Return);
    QVERIFY(m_values->fournisseur);
    // Waits for either outcome, because which one comes depends on the row. The comparison after
    // it tells them apart: if the warehouse has no focus here, the header was completed.
    QTRY_VERIFY(completed.size() == 1 || card->depotFocused());
    QCOMPARE(card->depotFocused(), visitsDepot);
    if (!visitsDepot)
        return;
    // Moving on to the warehouse must not report the header as complete; the signal comes once,
    // after the warehouse is picked.
    QCOMPARE(completed.size(), 0);
    QTest::keyClick(card->depotPicker()->display(), Qt::Key_Down);
    QTRY_VERIFY(card->depotPicker()->list()->count() > 0);
    QTest::keyClick(card->depotPicker()->searchField(), Qt::Key_Return);
    QTest::keyClick(card->depotPicker()->list(), Qt::Key_Return);
    QVERIFY(m_values->depot);
    QTRY_COMPARE(completed.size(), 1);
}

void TestPurchaseHeaderCard::theSupplierSearchWaits400ms_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byCode");
    // The blanks around the word test the trimming: " sahel " must reach the server as "sahel".
    QTest::newRow("a name") << " sahel " << true;
    QTest::newRow("blanks only") << "   " << false;
}

void TestPurchaseHeaderCard::theSupplierSearchWaits400ms()
{
    QFETCH(QString, typed);
    QFETCH(bool, byCode);
    HeaderCard* card = showCard({});
    QVERIFY(openWithRows(card->supplierPicker()));
    // Opening the list has already sent requests to this path, so later counts are measured
    // against this number.
    const qsizetype before = m_f->server.requestsTo(kSearch, "POST").size();
    QCOMPARE(m_f->server.requestsTo(kSearch, "POST").last().queryValue("size"), QStringLiteral("50"));
    QTest::keyClicks(card->supplierPicker()->searchField(), typed);
    m_f->scheduler.advance(399ms);
    // Lets requests already on their way arrive. Without it the counts below could be unchanged
    // merely because a request sent too early had not been recorded yet.
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(m_f->server.requestsTo(kCodeSearch, "GET").size(), 0);
    QCOMPARE(m_f->server.requestsTo(kSearch, "POST").size(), before);
    m_f->scheduler.advance(1ms);
    if (byCode) {
        QTRY_COMPARE(m_f->server.requestsTo(kCodeSearch, "GET").size(), 1);
        QCOMPARE(
            m_f->server.requestsTo(kCodeSearch, "GET").first().queryValue("value"), QStringLiteral("sahel"));
        // Code or name, the newest first.
        QTRY_COMPARE(card->supplierPicker()->rowLabels(),
            (QStringList { QStringLiteral("FRS-007 - Olivier du Sahel"),
                QStringLiteral("FRS-003 - Sahel Distribution SARL") }));
    } else {
        // Blanks are no search, so the plain list is loaded again, and that too waits the full 400
        // ms.
        QTRY_COMPARE(m_f->server.requestsTo(kSearch, "POST").size(), before + 1);
        QTRY_VERIFY(card->supplierPicker()->list()->count() > 1);
        QCOMPARE(m_f->server.requestsTo(kCodeSearch, "GET").size(), 0);
    }
}

void TestPurchaseHeaderCard::aChosenWarehouseBeyondThePageIsListedLast()
{
    m_values->depot = depot(999, "Entrepôt Zriba");
    HeaderCard* card = showCard({});
    QVERIFY(openWithRows(card->depotPicker()));
    const QStringList labels = card->depotPicker()->rowLabels();
    // More than two rows show that the server's warehouses are listed as well, not just the chosen
    // one.
    QVERIFY(labels.size() > 2);
    QCOMPARE(labels.last(), QStringLiteral("Entrepôt Zriba"));
    // The chosen warehouse is added to the list once and not repeated.
    QCOMPARE(labels.count(QStringLiteral("Entrepôt Zriba")), 1);
    const QList<standin::HttpRequest> asked = m_f->server.requestsTo("/api/warehouses/search", "POST");
    QCOMPARE(asked.last().queryValue("size"), QStringLiteral("50"));
}

void TestPurchaseHeaderCard::theWithholdingListFiltersAfterASecond()
{
    HeaderCard* card = showCard({ .withholdingEnabled = true });
    QVERIFY(openWithRows(card->withholdingPicker()));
    // Counted after the list has loaded, so that any request caused by the typing would show as a
    // difference.
    const qsizetype loads = m_f->server.requestsTo("/api/purchase/withholding-tax-types", "GET").size();
    QVERIFY(card->withholdingPicker()->rowLabels().contains(QStringLiteral("Loyers (10.00%)")));
    QTest::keyClicks(card->withholdingPicker()->searchField(), "loy");
    m_f->scheduler.advance(999ms);
    QVERIFY(card->withholdingPicker()->list()->count() > 1);
    m_f->scheduler.advance(1ms);
    // Compared without waiting: the filter has done its work by the time the clock's last
    // millisecond returns.
    QCOMPARE(card->withholdingPicker()->rowLabels(), QStringList { QStringLiteral("Loyers (10.00%)") });
    // Filtered here: the server is not asked again.
    QCOMPARE(m_f->server.requestsTo("/api/purchase/withholding-tax-types", "GET").size(), loads);
    QSignalSpy changes(card, &HeaderCard::withholdingTaxTypeChanged);
    // Row 0 is counted in the filtered list, so it must give Loyers, id 3, and not the first type
    // of the full list.
    card->withholdingPicker()->chooseRow(0);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(m_values->withholdingTaxType->id, 3);
}

void TestPurchaseHeaderCard::theChips()
{
    // A type is set from the start so that switching the withholding off has something to clear.
    m_values->withholdingTaxType = type(1, "RS-HON", "Honoraires", 0.015);
    HeaderCard* card
        = showCard({ .withholdingEnabled = true, .stampAvailable = true, .stampApplied = false });
    QPushButton* withholding = card->withholdingChip();
    QPushButton* stamp = card->stampChip();
    QCOMPARE(withholding->text(), QStringLiteral("Retenue"));
    QCOMPARE(withholding->toolTip(), QStringLiteral("Retenue activé"));
    QVERIFY(stamp->isVisible());
    QCOMPARE(stamp->text(), QStringLiteral("Timbre OFF"));
    QCOMPARE(stamp->toolTip(), QStringLiteral("Timbre désactivé"));
    QSignalSpy stampChanges(card, &HeaderCard::stampChanged);
    QTest::mouseClick(stamp, Qt::LeftButton);
    QCOMPARE(stampChanges.size(), 1);
    // The signal carries the state asked for, the opposite of the one shown, so a stamp that is
    // off reports true.
    QCOMPARE(stampChanges.first().first().toBool(), true);
    // The page keeps the switch: it says so with its next inputs.
    card->setInputs({ .withholdingEnabled = true, .stampAvailable = true, .stampApplied = true });
    QCOMPARE(stamp->text(), QStringLiteral("Timbre"));

    // Each is edged in its tint: the stamp applied in blue, the withholding on in orange, off in red.
    const auto edge = [this](QPushButton* chip) { return shown(chip, QPoint(0, chip->height() / 2)); };
    // The tints are told apart by the relation of their channels, not by exact values. A pixel of
    // (240, 150, 60) is orange, and not red because its green and blue are 90 apart; (230, 100,
    // 100) is red, and not orange because its green is no higher than its blue.
    const auto orange = [](QColor c) { return c.red() > c.green() + 20 && c.green() > c.blue() + 20; };
    const auto red = [](QColor c) { return c.red() > c.green() + 40 && qAbs(c.green() - c.blue()) < 10; };
    QTRY_VERIFY(edge(stamp).blue() > edge(stamp).red() + 40);
    QTRY_VERIFY2(orange(edge(withholding)), qPrintable(edge(withholding).name()));

    // Off: the chosen type goes, and the field says why it is closed.
    QSignalSpy switches(card, &HeaderCard::withholdingEnabledChanged);
    QSignalSpy typeChanges(card, &HeaderCard::withholdingTaxTypeChanged);
    QTest::mouseClick(withholding, Qt::LeftButton);
    QCOMPARE(switches.size(), 1);
    QCOMPARE(switches.first().first().toBool(), false);
    // The type is cleared and reported by the click itself, before the page has answered with new
    // inputs.
    QCOMPARE(typeChanges.size(), 1);
    QVERIFY(!typeChanges.first().first().value<std::optional<WithholdingTaxType>>());
    QVERIFY(!m_values->withholdingTaxType);
    card->setInputs({ .withholdingEnabled = false, .stampAvailable = true, .stampApplied = true });
    QCOMPARE(withholding->text(), QStringLiteral("Retenue OFF"));
    QVERIFY(!card->withholdingPicker()->isEnabled());
    QVERIFY(card->withholdingHint()->isVisible());
    QCOMPARE(card->withholdingPicker()->display()->text(), QString());
    QTRY_VERIFY2(red(edge(withholding)), qPrintable(edge(withholding).name()));

    // On again: still no type until one is picked.
    QTest::mouseClick(withholding, Qt::LeftButton);
    QCOMPARE(switches.last().first().toBool(), true);
    // Still the one report from switching off: switching on neither restores the old type nor
    // reports the empty one again.
    QCOMPARE(typeChanges.size(), 1);
    card->setInputs({ .withholdingEnabled = true, .stampAvailable = true, .stampApplied = true });
    QVERIFY(card->withholdingPicker()->isEnabled());
    QVERIFY(!card->withholdingHint()->isVisible());
    QVERIFY(!m_values->withholdingTaxType);
}

void TestPurchaseHeaderCard::aPickerShowsTheKeyboardAndItsOpenList()
{
    HeaderCard* card = showCard({});
    QLineEdit* supplier = card->supplierPicker()->display();
    QLineEdit* depot = card->depotPicker()->display();
    QTRY_VERIFY(supplier->hasFocus());
    QTRY_VERIFY(marked(supplier));
    QVERIFY(!marked(depot));

    // Its list open, the focus in its search box: the warehouse keeps the edge, the supplier is back at rest.
    card->depotPicker()->openPopup();
    // The focus is now in the search box and no longer in the field, so the edge cannot follow the
    // field's own focus alone.
    QTRY_VERIFY(card->depotPicker()->searchField()->hasFocus());
    QTRY_VERIFY(marked(depot));
    QVERIFY(!marked(supplier));

    QTest::keyClick(card->depotPicker()->searchField(), Qt::Key_Escape);
    QTRY_VERIFY(!card->depotPicker()->searchField()->isVisible());
    // Closed, the field has the keyboard again: still marked, until the focus goes on.
    QTRY_VERIFY(depot->hasFocus());
    QVERIFY(marked(depot));
    card->numberField()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!marked(depot));
    QVERIFY(!marked(supplier));
}

void TestPurchaseHeaderCard::theFieldOfAWithholdingOffIsTinted()
{
    HeaderCard* card = showCard({ .withholdingEnabled = true });
    QLineEdit* field = card->withholdingPicker()->display();
    // Three pixels down is inside the field, past an edge that is at most two pixels wide.
    const QPoint inside(field->width() / 2, 3);
    QTRY_COMPARE(shown(field, inside), AppTheme::colors().surface);

    card->setInputs({ .withholdingEnabled = false });
    // The error colour's light tint: red above the other two.
    QTRY_VERIFY(shown(field, inside) != AppTheme::colors().surface);
    const QColor off = shown(field, inside);
    QVERIFY2(off.red() > off.green() + 8 && off.red() > off.blue() + 8, qPrintable(off.name()));

    card->setInputs({ .withholdingEnabled = true });
    QTRY_COMPARE(shown(field, inside), AppTheme::colors().surface);
}

void TestPurchaseHeaderCard::aReadOnlyDocument()
{
    m_values->number = QStringLiteral("BE-0042");
    m_values->date = QStringLiteral("2024-03-07");
    // The withholding is on and the stamp available, so the chips can be hidden here for no other
    // reason than the read-only flag.
    HeaderCard* card
        = showCard({ .isEdit = true, .readOnly = true, .withholdingEnabled = true, .stampAvailable = true });
    QVERIFY(m_f->waitForWhatWasSent());
    QVERIFY(!card->withholdingChip()->isVisible());
    QVERIFY(!card->stampChip()->isVisible());
    QVERIFY(!card->numberField()->isEnabled());
    QCOMPARE(card->numberField()->text(), QStringLiteral("BE-0042"));
    // The pickers are different instances of one template, so the list names their common base to
    // hold all three.
    for (SearchablePickerBase* picker : std::initializer_list<SearchablePickerBase*> {
             card->supplierPicker(), card->depotPicker(), card->withholdingPicker() })
        QVERIFY(!picker->isEnabled());
    // An editable existing document starts with the focus on the supplier; a read-only one must
    // not take it.
    QVERIFY(!card->supplierPicker()->display()->hasFocus());
    QVERIFY(!card->supplierFocused());
    // Tries both ways in, the direct call and the click, then lets pending work finish, so a
    // dialog that opens late would still be found.
    card->openDatePicker();
    QTest::mouseClick(card->dateField(), Qt::LeftButton);
    QVERIFY(runUntilDry());
    QVERIFY(!m_host->findChild<DayPickerDialog*>());
}

void TestPurchaseHeaderCard::purchaseOrderInputs()
{
    HeaderCard* card = showCard(orderInputs(false));
    QVERIFY(!card->depotPicker()->isEnabled());
    QVERIFY(!card->withholdingPicker()->isEnabled());
    QVERIFY(card->withholdingHint()->isVisible());
    QCOMPARE(card->withholdingHint()->text(), QStringLiteral("Retenue désactivée"));
    QCOMPARE(card->withholdingChip()->text(), QStringLiteral("Retenue OFF"));
    QVERIFY(!card->stampChip()->isVisible());
    QVERIFY(card->numberField()->isEnabled());
    // Tapped, the chip asks; the order's page does not answer, so nothing changes.
    QSignalSpy switches(card, &HeaderCard::withholdingEnabledChanged);
    // As in theChips, the click asks and the card waits for new inputs, so the text stays as it
    // was without them.
    QTest::mouseClick(card->withholdingChip(), Qt::LeftButton);
    QCOMPARE(switches.size(), 1);
    QCOMPARE(card->withholdingChip()->text(), QStringLiteral("Retenue OFF"));
    QVERIFY(!card->withholdingPicker()->isEnabled());
}

void TestPurchaseHeaderCard::theDatePicker_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("opensOn");
    QTest::addColumn<bool>("chooses");
    QTest::addColumn<QString>("after");
    QTest::newRow("a date, another chosen") << "2024-03-07" << QDate(2024, 3, 7) << true << "2024-03-09";
    // Text that is no date opens the calendar on today, and cancelling leaves the text as it was
    // typed.
    QTest::newRow("no date: today") << "hier" << QDate::currentDate() << false << "hier";
    // The calendar opens on the date part alone, and cancelling must keep the time in the stored
    // text.
    QTest::newRow("a date-time") << "2023-12-31T10:00:00" << QDate(2023, 12, 31) << false
                                 << "2023-12-31T10:00:00";
}

void TestPurchaseHeaderCard::theDatePicker()
{
    QFETCH(QString, text);
    QFETCH(QDate, opensOn);
    QFETCH(bool, chooses);
    m_values->date = text;
    HeaderCard* card = showCard({});
    QTest::keyClick(card->dateField(), Qt::Key_Return);
    DayPickerDialog* dialog = nullptr;
    // The macro evaluates its condition again on each try, so the assignment inside it looks the
    // dialog up afresh until one exists and is visible.
    QTRY_VERIFY((dialog = m_host->findChild<DayPickerDialog*>()) && dialog->isVisible());
    QCOMPARE(dialog->calendar()->selectedDate(), opensOn);
    QCOMPARE(dialog->calendar()->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(dialog->calendar()->maximumDate(), QDate(2100, 1, 1));
    if (chooses) {
        // Selecting a day moves the calendar's mark; the value is taken over by the OK button,
        // found by its object name.
        dialog->calendar()->setSelectedDate(QDate(2024, 3, 9));
        QTest::mouseClick(dialog->findChild<QPushButton*>("date_pick_ok"), Qt::LeftButton);
    } else {
        dialog->reject();
    }
    // findChild also finds hidden dialogs, so this waits until the dialog is gone from the host
    // and not merely closed.
    QTRY_VERIFY(!m_host->findChild<DayPickerDialog*>());
    QTEST(m_values->date, "after");
    QTEST(card->dateField()->text(), "after");
}

void TestPurchaseHeaderCard::theArrangementFollowsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    // 599 and 600 lie on either side of the switch: 600 is already wide.
    QTest::newRow("599") << 599 << false;
    QTest::newRow("600") << 600 << true;
    QTest::newRow("1300") << 1300 << true;
}

void TestPurchaseHeaderCard::theArrangementFollowsTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    // The host is 40 pixels wider to leave room for the margins of its layout, so that the card
    // itself can be fixed at exactly the width under test.
    HeaderCard* card = showCard({ .withholdingEnabled = true }, width + 40);
    card->setFixedWidth(width);
    QTRY_COMPARE(card->isWide(), wide);
    QVERIFY(runUntilDry());
    // y() is relative to a widget's own parent, so the rows are compared through the widgets that
    // hold the fields and not through the fields.
    QWidget* number = card->numberField()->parentWidget();
    QWidget* date = card->dateField()->parentWidget();
    QWidget* supplier = card->supplierPicker()->parentWidget();
    QWidget* depot = card->depotPicker()->parentWidget();
    QCOMPARE(card->numberField()->height(), HeaderCard::kFieldHeight);
    QCOMPARE(card->withholdingPicker()->height(),
        wide ? HeaderCard::kWideWithholdingHeight : HeaderCard::kFieldHeight);
    if (!wide) {
        // Narrow, the fields are stacked in a single column, so each pair is one above the other
        // and the widths are equal.
        QVERIFY(date->y() > number->y());
        QVERIFY(depot->y() > supplier->y());
        QCOMPARE(number->width(), supplier->width());
        return;
    }
    QCOMPARE(date->y(), number->y());
    // Two pixels of tolerance, as an odd width cannot be halved evenly.
    QVERIFY(qAbs(number->width() - date->width()) <= 2);
    QCOMPARE(depot->y(), supplier->y());
    // The supplier gets about three parts to the warehouse's two, for example 600 to 400, or 1.5.
    // The cast comes before the division, which would otherwise cut 1.5 down to 1.
    const double ratio = double(supplier->width()) / depot->width();
    QVERIFY2(ratio > 1.4 && ratio < 1.6, qPrintable(QString::number(ratio)));
}

void TestPurchaseHeaderCard::screenshots_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("arabic");
    QTest::newRow("wide-fr") << 1366 << false;
    QTest::newRow("wide-ar") << 1366 << true;
    QTest::newRow("narrow-fr") << 480 << false;
    QTest::newRow("narrow-ar") << 480 << true;
    QTest::newRow("order-fr") << 1024 << false;
}

void TestPurchaseHeaderCard::screenshots()
{
    QFETCH(int, width);
    QFETCH(bool, arabic);
    if (arabic)
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The row's name selects the inputs: a tag that starts with "order" shows the card as the
    // purchase order has it.
    const bool order = QByteArray(QTest::currentDataTag()).startsWith("order");
    m_values->number = QStringLiteral("BE-2024-0042");
    m_values->date = QStringLiteral("2024-03-07");
    m_values->depot = depot(1, "Dépôt central Tunis");
    HeaderCard* card = showCard(order
            ? orderInputs(false)
            : HeaderCardInputs { .withholdingEnabled = true, .stampAvailable = true, .stampApplied = true },
        width);
    QVERIFY(openWithRows(card->supplierPicker()));
    // A supplier is picked so that the picture shows a filled card, with the default type that
    // comes with it.
    card->supplierPicker()->chooseRow(0);
    m_host->resize(width, card->sizeHint().height() + 24);
    // Laying out an inner widget can post a new layout request for its parent, so one pass may not
    // be enough for the new size to settle.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(runUntilDry());
    // The row's tag is part of the name, as in purchase_header_card_wide-fr.png, so the rows do
    // not overwrite one another. The test checks that the picture is saved, not how it looks.
    const QString name
        = QStringLiteral("purchase_header_card_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(m_host->grab().save(QDir(testOutputDir()).filePath(name)));
}

// Supplies main() with the application object that the widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestPurchaseHeaderCard)
#include "test_purchase_header_card.moc"
