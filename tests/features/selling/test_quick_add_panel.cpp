// The editors' shared quick-add row as a widget with the app's theme, on the stand-in and a manual
// clock: the row never reaches past its card (French and Arabic), a line loaded back proposes what
// it was, and a search the server fails leaves the code typed and says so.
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "features/selling/presentation/public/quick_add_panel.h"
#include "features/selling/presentation/public/quick_pick_sheet.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// Drives one quick-add row with real key events, then reads back its texts, signals, focus and
// pixel geometry. Each test gets its own fixture, navigator and page from init, and cleanup takes
// them down again. A test sets the layout direction first where it needs one, calls showAt to pick
// the window's width, and only then types or measures. Delays pass when a test advances the
// fixture's scheduler, while layout and replies are waited for through the event loop.
class TestQuickAddPanel : public QObject {
    Q_OBJECT

private slots:
    // The theme goes on once, before any widget exists, because the width tests measure with its
    // fonts and paddings.
    void initTestCase() { AppTheme::apply(*qApp); }
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        m_navigator = std::make_unique<Navigator>();
        auto page = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(page.get());
        // The fixture's scheduler is passed twice, as the panel's scheduler and as its clock, so
        // one advance() moves both together.
        m_panel = new QuickAddPanel(*m_f->container, m_f->scheduler,
            { .noArticleWords = QStringLiteral("Renseigne l'article."),
                .failurePrefix = QStringLiteral("Erreur : "),
                .clock = &m_f->scheduler },
            page.get());
        column->addWidget(m_panel);
        // The stretch takes the spare height of the window, so the row stays at its own height at
        // the top.
        column->addStretch(1);
        // The page is handed over here with the panel as its child; m_panel stays behind as a
        // plain pointer into it.
        m_navigator->push(std::move(page));
    }
    void cleanup()
    {
        // The direction belongs to the whole application: left as it was, an Arabic case would
        // mirror the tests that follow.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // The navigator goes first: its page holds the panel, which was built on the fixture's
        // container and scheduler.
        m_navigator.reset();
        m_f.reset();
    }

    void theRowStaysInsideItsCard_data();
    void theRowStaysInsideItsCard();
    void aLineLoadedBackProposesWhatItWas_data();
    void aLineLoadedBackProposesWhatItWas();
    void aFailedSearchKeepsTheCodeAndSaysSo();
    void longNamesReadWholeInThePick_data();
    void longNamesReadWholeInThePick();
    void aReadOnlyRowReadsAsDisabled();
    void twoDigitRatesShowWhole_data();
    void twoDigitRatesShowWhole();

private:
    // The width is the window's, not the row's. Waiting for exposure matters because sizes and
    // focus are not settled before the window is on screen.
    void showAt(int width)
    {
        m_navigator->resize(width, 400);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<Navigator> m_navigator;
    // Not owned: it lives as long as the page pushed in init, and each init points it at a new
    // panel.
    QuickAddPanel* m_panel = nullptr;
};

void TestQuickAddPanel::theRowStaysInsideItsCard_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("arabic");
    // True where the row is expected to be wider than its viewport, so that part of it is reached
    // by scrolling.
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("wide, French") << 1366 << false << false;
    QTest::newRow("wide, Arabic") << 1366 << true << false;
    // The sale editor beside the open sidebar at 1366.
    QTest::newRow("editor width, French") << 1090 << false << true;
    QTest::newRow("narrow, Arabic") << 800 << true << true;
}

void TestQuickAddPanel::theRowStaysInsideItsCard()
{
    QFETCH(int, width);
    QFETCH(bool, arabic);
    QFETCH(bool, scrolls);
    QGuiApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    showAt(width);
    auto* scroll = m_panel->findChild<QScrollArea*>(QStringLiteral("quickAddScroll"));
    QVERIFY(scroll);
    // Retried because the layout settles through the event loop; the geometry read below relies on
    // this wait.
    QTRY_COMPARE(scroll->width(), m_panel->contentsRect().width() - 16);
    // Fails if the row's least width pushes the card wider instead of being taken up by the scroll
    // area.
    QVERIFY(m_panel->width() <= m_navigator->width());
    QCOMPARE(scroll->horizontalScrollBar()->maximum() > 0, scrolls);
    QWidget* row = scroll->widget();
    // geometry() is relative to a widget's own parent, so these comparisons hold while the button
    // and the article's holder both sit directly in the row.
    const QRect button = m_panel->addButton()->geometry();
    const QRect article = m_panel->articleField()->parentWidget()->geometry();
    if (!scrolls) {
        // Every box within sight: the article field takes what the others leave.
        QCOMPARE(row->width(), scroll->viewport()->width());
        QVERIFY(article.width() > QuickAddPanel::kNarrowArticle);
    } else {
        // In a narrow window both widths stop at their constants: the row shrinks no further than
        // kWideRow, nor the article than kNarrowArticle.
        QCOMPARE(row->width(), QuickAddPanel::kWideRow);
        QCOMPARE(article.width(), QuickAddPanel::kNarrowArticle);
    }
    // QRect::right() is left + width - 1, hence the strict comparison: a button 100 wide at 900
    // ends at 999 and just fits a row of 1000.
    QVERIFY2(button.right() < row->width() && button.left() >= 0, "the button is inside its row");
    // The article comes first where reading starts, the button last.
    if (!arabic)
        QVERIFY(article.left() < button.left());
    else
        QVERIFY(article.left() > button.left());
}

void TestQuickAddPanel::aLineLoadedBackProposesWhatItWas_data()
{
    QTest::addColumn<qint64>("productId"); // 0: none
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("button");
    // The label expected in the proposal: the trimmed name, failing that the shown text, failing
    // that the word "Article".
    QTest::addColumn<QString>("label");
    // The spaces around the name must go, and the code in the shown text must not reach the label.
    QTest::newRow("named product") << qint64(7) << QStringLiteral(" Gâteau ")
                                   << QStringLiteral("Gâteau (G-7)") << QStringLiteral("Modifier")
                                   << QStringLiteral("Gâteau");
    QTest::newRow("product without a name takes the text")
        << qint64(8) << QString() << QStringLiteral("Réf 8") << QStringLiteral("Modifier")
        << QStringLiteral("Réf 8");
    QTest::newRow("nothing to call it")
        << qint64(9) << QString() << QString() << QStringLiteral("Modifier") << QStringLiteral("Article");
    // Without a product the text is looked up as typed; nothing is proposed here.
    QTest::newRow("no product") << qint64(0) << QStringLiteral("Libre") << QStringLiteral("Libre")
                                << QStringLiteral("Ajouter") << QString();
}

void TestQuickAddPanel::aLineLoadedBackProposesWhatItWas()
{
    QFETCH(qint64, productId);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(QString, button);
    QFETCH(QString, label);
    showAt(1366);
    QList<QuickAddProposal> proposed;
    int changed = 0;
    connect(m_panel, &QuickAddPanel::lineProposed, this,
        [&proposed](const QuickAddProposal& line) { proposed << line; });
    connect(m_panel, &QuickAddPanel::changed, this, [&changed] { ++changed; });
    // A productId of 0 becomes an empty optional here, which is what makes the panel treat the
    // line as having no product.
    m_panel->loadLine({ .productId = productId ? std::optional(productId) : std::nullopt,
        .productCode = QStringLiteral("G-7"),
        .productName = name,
        .shown = shown,
        .quantity = 2,
        .unitPriceHt = 10,
        .tvaRate = 19,
        .fodecRate = 1,
        .discountRate = 10 });
    QCOMPARE(m_panel->addButton()->text(), button);
    QCOMPARE(m_panel->articleField()->text(), shown);
    // 10 less 10 %, then 1 % and 19 %: 10.8171 a unit; the line is counted as its document counts it,
    // VAT and FODEC each on the base of 18: 18 + 3.420 + 0.180.
    QCOMPARE(m_panel->unitTtcField()->text(), QStringLiteral("10.817"));
    // Twice the unit price would give 21.634, so 21.600 shows that the total is not simply the
    // unit price times the quantity.
    QCOMPARE(m_panel->totalTtcField()->text(), QStringLiteral("21.600"));
    if (!productId)
        return;
    // Loading a product leaves the focus in the quantity, so Return alone is enough to propose the
    // line.
    QCOMPARE(QApplication::focusWidget(), m_panel->quantityField());
    QTest::keyClick(m_panel->quantityField(), Qt::Key_Return);
    QCOMPARE(proposed.size(), 1);
    // Counted since before loadLine, so loading and proposing together emit changed just once.
    QCOMPARE(changed, 1);
    const QuickAddProposal line = proposed.first();
    QCOMPARE(line.productId, productId);
    QCOMPARE(line.productCode, QStringLiteral("G-7"));
    QCOMPARE(line.label, label);
    // With nothing shown the description is still set, to an empty text; an unset optional would
    // fail here.
    QCOMPARE(line.description, std::optional<QString>(shown.trimmed()));
    QCOMPARE(line.quantity, 2.0);
    QCOMPARE(line.discountRate, 10.0);
    // Proposed, the row starts again on an empty article.
    QCOMPARE(m_panel->addButton()->text(), QStringLiteral("Ajouter"));
    QVERIFY(m_panel->articleField()->text().isEmpty());
    QCOMPARE(m_panel->quantityField()->text(), QStringLiteral("1"));
}

void TestQuickAddPanel::aFailedSearchKeepsTheCodeAndSaysSo()
{
    showAt(1366);
    // Added before any key is typed, so that the first lookup already meets the error 500.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET /api/products/searchByReferenceOrName status=500")));
    m_panel->articleField()->setFocus();
    QTest::keyClicks(m_panel->articleField(), QStringLiteral("6191234567890"));
    // The pause after the last key passes only on the manual clock; without this step the search
    // would not start.
    m_f->scheduler.advance(QuickAddPanel::kScanDelay);
    // The reply comes through the event loop, hence the retry. The message names the code and does
    // not use the failure prefix given in init.
    QTRY_COMPARE(shownSnackbar(m_panel), QStringLiteral("Article introuvable: 6191234567890"));
    QCOMPARE(m_panel->articleField()->text(), QStringLiteral("6191234567890"));
    QVERIFY(!m_panel->selectedArticle());
    // The focus moves on to the quantity even though no article was found.
    QCOMPARE(QApplication::focusWidget(), m_panel->quantityField());
}

void TestQuickAddPanel::longNamesReadWholeInThePick_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::newRow("French") << false;
    QTest::newRow("Arabic") << true;
}

// The pick's results once cut an article's name to the sheet's first narrow width.
void TestQuickAddPanel::longNamesReadWholeInThePick()
{
    QFETCH(bool, arabic);
    QGuiApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    standin::Catalogue& catalogue
        = m_f->server.book<standin::ArticleBook>().catalogue(standin::demo::companyCode.toString());
    standin::StandinProduct product;
    // Taking the catalogue's next id and moving it on keeps this product's id apart from the
    // others.
    product.id = catalogue.nextProductId++;
    product.code = QStringLiteral("CHOC-200");
    product.name = QStringLiteral("Chocolat noir aux éclats de noisettes torréfiées, tablette de 200 g");
    product.reference = QStringLiteral("CHOC-200");
    catalogue.products.append(product);
    showAt(1090);
    m_panel->articleField()->setFocus();
    QTest::keyClicks(m_panel->articleField(), QStringLiteral("Chocolat noir"));
    m_f->scheduler.advance(QuickAddPanel::kPickDelay);
    // pickSheet() is tested for null first, since the sheet may not be there until the delay has
    // passed and the search has answered.
    QTRY_VERIFY(m_panel->pickSheet() && m_panel->pickSheet()->isVisible());
    PickSheet* sheet = m_panel->pickSheet();
    QListView* results = sheet->resultsView();
    // The sheet can be visible before its results are in, and with no rows the loop below would
    // pass without checking anything.
    QTRY_VERIFY(results->model()->rowCount() > 0);
    QVERIFY(sheet->width() <= m_navigator->width());
    for (int row = 0; row < results->model()->rowCount(); ++row) {
        // Wrapped at the label's width, the whole label fits in its room, within the row and sight.
        const QRect line = results->visualRect(results->model()->index(row, 0));
        const QRect room = sheet->labelRect(row);
        const QString text = sheet->rows().at(row).label;
        // A height of 10000 leaves the wrapped text free to grow downwards, so the height found is
        // what the label really needs. The width is checked as well because a single word too long
        // for the room cannot be wrapped.
        const QRect needed
            = results->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text);
        QVERIFY2(line.width() <= results->viewport()->width() && line.contains(room)
                && needed.width() <= room.width() && needed.height() <= room.height(),
            qPrintable(QStringLiteral("%1: %2 for %3").arg(text).arg(room.width()).arg(needed.width())));
    }
    m_panel->pickSheet()->reject();
}

// A cancelled document's row: its figure boxes looked as if they took typing.
void TestQuickAddPanel::aReadOnlyRowReadsAsDisabled()
{
    showAt(1366);
    const QList<QLineEdit*> boxes = m_panel->findChildren<QLineEdit*>();
    // A fixed count keeps the loops from passing on an empty list, and makes a box added to or
    // taken from the row show up here.
    QCOMPARE(boxes.size(), 9);
    m_panel->setReadOnly(true);
    for (const QLineEdit* box : boxes)
        QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
    QVERIFY(!m_panel->addButton()->isEnabled());
    // Unlocking must bring back the very same boxes, so the list gathered before locking is used
    // again.
    m_panel->setReadOnly(false);
    for (const QLineEdit* box : boxes)
        QVERIFY2(box->isEnabled(), qPrintable(box->objectName()));
    QVERIFY(m_panel->addButton()->isEnabled());
}

void TestQuickAddPanel::twoDigitRatesShowWhole_data()
{
    QTest::addColumn<bool>("arabic");
    // Focus has a case of its own because a style can draw a focused box with other paddings,
    // leaving less room for the digits.
    QTest::addColumn<bool>("focused");
    QTest::newRow("French") << false << false;
    QTest::newRow("French, typing in the rate") << false << true;
    QTest::newRow("Arabic") << true << false;
}

// A rate of 19 % once showed "ı9.00": its first digit cut by the box's paddings.
void TestQuickAddPanel::twoDigitRatesShowWhole()
{
    QFETCH(bool, arabic);
    QFETCH(bool, focused);
    QGuiApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    showAt(1090);
    // Figures with two digits before the point, or more, so that the boxes are measured with wide
    // contents.
    m_panel->loadLine({ .productId = 7,
        .productCode = QStringLiteral("G-7"),
        .productName = QStringLiteral("Gâteau"),
        .shown = QStringLiteral("Gâteau"),
        .quantity = 12.5,
        .unitPriceHt = 1234.5,
        .tvaRate = 19,
        .fodecRate = 10,
        .discountRate = 12.5 });
    auto* tva = m_panel->findChild<QLineEdit*>(QStringLiteral("quickTva"));
    QVERIFY(tva);
    if (focused) {
        tva->setFocus();
        // Focus arrives through the event loop, so the box is measured only once it really has it.
        QTRY_VERIFY(tva->hasFocus());
    }
    for (const char* name : { "quickQuantity", "quickPriceHt", "quickTva", "quickFodec", "quickDiscount",
             "quickUnitTtc", "quickTotalHt", "quickTotalTtc" }) {
        auto* box = m_panel->findChild<QLineEdit*>(QLatin1StringView(name));
        QVERIFY(box);
        // QLineEdit's own initStyleOption is protected, so the option is filled by hand. The frame
        // width and the sunken state must be in it for the style to return the contents a framed
        // box really has.
        QStyleOptionFrame option;
        option.initFrom(box);
        option.rect = box->rect();
        option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        option.state |= QStyle::State_Sunken;
        // QLineEdit keeps 2 px each side inside its contents, and the cursor's width.
        const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() - 4
            - box->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box);
        const int needed = box->fontMetrics().horizontalAdvance(box->text());
        // The message gives the room first and the need second: "40 px for 44" means the text is 4
        // px too wide.
        QVERIFY2(needed <= room,
            qPrintable(QStringLiteral("%1 \"%2\": %3 px for %4")
                           .arg(box->objectName(), box->text())
                           .arg(room)
                           .arg(needed)));
    }
}

// Makes the QApplication that widgets need and runs the private slots. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestQuickAddPanel)
#include "test_quick_add_panel.moc"
