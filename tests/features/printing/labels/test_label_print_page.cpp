// The label page against the stand-in: what it loads and when, the ticks across pages and modes,
// the grid's columns, the request each layout sends, and what a failure shows.
#include "common/widgets/app_state_views.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "core/ui/platform/pdf_print_service.h"
#include "features/articles/client_settled.h"
#include "features/printing/labels/presentation/label_article_grid.h"
#include "features/printing/labels/presentation/label_articles_panel.h"
#include "features/printing/labels/presentation/label_family_panel.h"
#include "features/printing/labels/presentation/label_print_page.h"
#include "standin/routes/routes.h"
#include "support/app_fixture.h"
#include "support/fake_platform.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kSearch = QStringLiteral("/api/products/search");
const QString kLabels = QStringLiteral("/api/printing/labels/pdf");
using Edits = QList<std::pair<QString, QString>>;

// The clock is manual: the search field's delay passes only when a test calls scheduler.advance(),
// so no test depends on real typing speed.
struct LabelPageFixture : AppFixture {
    FakePdfPrintService printer;

    LabelPageFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
    }
    // Called before the page is built in the tests that print. The service is passed as a bare
    // pointer, so it must outlive the page that uses it.
    void printWith(PdfPrintService* service)
    {
        container->overrideWithValue(pdfPrintServiceProvider, service);
    }
    // The page's own loads (its sizes), not the product controller's page of its creation.
    QList<standin::HttpRequest> pageLoads() const
    {
        // Anchored at both ends: "page=0&size=12" counts, "page=0&size=120" doesn't. A new page
        // size has to be added here too, or its loads go uncounted.
        static const QRegularExpression sizes(QStringLiteral("^page=\\d+&size=(6|12|24|48)$"));
        QList<standin::HttpRequest> loads;
        for (const standin::HttpRequest& request : server.requestsTo(kSearch, "POST")) {
            if (sizes.match(request.rawQuery).hasMatch())
                loads << request;
        }
        return loads;
    }
};

// Opens the page in a window for the length of a test. The window owns the page and the pointer
// only refers to it. Members are initialised in the order of declaration, so page must stay above
// window, whose initialiser wraps that pointer.
struct OpenPage {
    LabelPrintPage* page;
    NavigatorWindow window;

    explicit OpenPage(LabelPageFixture& f, int width = 1280)
        : page(new LabelPrintPage(*f.container, true))
        , window(std::unique_ptr<QWidget>(page), width)
    {
    }
    LabelArticlesPanel* panel() const { return page->articlesPanel(); }
    // Searches the page's whole tree by object name and gives null when there is no child of that
    // name and type.
    template <class T = QToolButton> T* find(const char* name) const { return page->findChild<T*>(name); }
    CustomFormTextFieldForm* field(const QString& name) const
    {
        return page->findChild<CustomFormTextFieldForm*>(name);
    }
    // Looks only among the tiles now in the grid, so an article of another page gives null. Tests
    // therefore wait with QTRY_VERIFY(open.tile(id)), which covers both the load and the right
    // page.
    LabelArticleTile* tile(qint64 id) const
    {
        for (LabelArticleTile* tile : panel()->grid()->tiles()) {
            if (tile->article().id == id)
                return tile;
        }
        return nullptr;
    }
    bool settled() const { return !panel()->isLoading(); }
    // The rows may come after the popup opens, so this waits for the first ones before it chooses
    // row 0.
    void chooseFirstFamily() const
    {
        SearchablePicker<Famille>* picker = page->familyPanel()->picker();
        picker->openPopup();
        QTRY_VERIFY(!picker->rows().isEmpty());
        picker->chooseRow(0);
    }
};

// Written out by hand instead of built from the DTO, so a renamed field, a changed default or an
// extra key makes the request comparison fail.
QJsonObject defaultSpec()
{
    return QJsonDocument::fromJson(R"({"size": "MM_60x30", "marginMm": 6.0, "gutterMm": 4.0,
        "showCodeText": true, "showBarcode": false, "priceTtc": true, "currencySymbol": "DT",
        "columns": 3, "rows": 7, "showCutGuides": true, "drawBorder": true, "priceDecimals": 3})")
        .object();
}

// An Undefined value takes the key out, any other replaces it. A test can so tell a field that is
// not sent from one sent with its default.
QJsonObject specWith(const QString& key, const QJsonValue& value)
{
    QJsonObject spec = defaultSpec();
    if (value.isUndefined())
        spec.remove(key);
    else
        spec.insert(key, value);
    return spec;
}

// JSON arrays compare in order, so article 5 has to be ticked before article 9.
QJsonObject articlesFiveAndNine(const QJsonObject& spec)
{
    return { { "items",
                 QJsonArray { QJsonObject { { "productId", 5 }, { "quantity", 1 } },
                     QJsonObject { { "productId", 9 }, { "quantity", 1 } } } },
        { "spec", spec } };
}

} // namespace

class TestLabelPrintPage : public QObject {
    Q_OBJECT

private slots:
    // Once for the whole run, before the first page is built.
    void initTestCase() { AppTheme::apply(*qApp); }
    void init() { m_f = std::make_unique<LabelPageFixture>(); }
    // Lets the article loads finish and every request get its status before the fixture goes. The
    // two results are kept and verified only after the reset, because a failing QVERIFY returns at
    // once and would leave the fixture standing.
    void cleanup()
    {
        const bool settled = QTest::qWaitFor([&] { return articleLoadsSettled(*m_f->container); });
        // A request whose status is still 0 counts as unanswered.
        const bool settled2 = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Delivers what the last answers have queued while the objects it is meant for still
        // exist.
        QCoreApplication::processEvents();
        m_f.reset();
        QVERIFY(settled);
        QVERIFY(settled2);
    }
    void openingAsksPageZeroOfTwelveWithoutFilter();
    void oneCharacterDoesNotSearchErasingReloadsPageZero();
    void ticksSurvivePagingAndModesAndGoOutInTickOrder();
    void thePagingBarAndThePageTicks();
    void columnsFollowTheWidth_data();
    void columnsFollowTheWidth();
    void theRequestOfEachLayout_data();
    void theRequestOfEachLayout();
    void withoutAFamilyNothingIsSent();
    void aServerErrorIsShownWithItsText();
    void anEmptyAnswerIsAnErrorAndOpensNoDialog();
    void aFailedPageSaysSoAndRefreshLoadsAgain();

private:
    std::unique_ptr<LabelPageFixture> m_f;
};

void TestLabelPrintPage::openingAsksPageZeroOfTwelveWithoutFilter()
{
    OpenPage open(*m_f);
    QTRY_COMPARE(open.panel()->grid()->tiles().size(), 12);
    const QList<standin::HttpRequest> loads = m_f->pageLoads();
    // One load exactly: opening the page must not ask twice, for instance once for the page and
    // once for the empty search.
    QCOMPARE(loads.size(), 1);
    QCOMPARE(loads.first().rawQuery, QStringLiteral("page=0&size=12"));
    QCOMPARE(loads.first().jsonObject(), QJsonObject());
}

void TestLabelPrintPage::oneCharacterDoesNotSearchErasingReloadsPageZero()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.tile(1));
    open.find("labelPageForward")->click();
    QTRY_COMPARE(open.panel()->pageIndex(), 1);

    QLineEdit* search = open.panel()->searchField()->lineEdit();
    QTest::keyClicks(search, QStringLiteral("p"));
    // The delay of 250 ms runs out with a single character in the field, which must not send a
    // request.
    m_f->scheduler.advance(250ms);
    QTest::keyClicks(search, QStringLiteral("a"));
    // The second character starts a new delay, which runs out in two steps, 249 ms and then 1 ms.
    m_f->scheduler.advance(249ms);
    m_f->scheduler.advance(1ms);
    // The third load, after the opening and the next page. It asks for page 0 although page 1 was
    // shown, since a new search starts from the beginning.
    QTRY_COMPARE(m_f->pageLoads().size(), 3);
    QCOMPARE(m_f->pageLoads().last().rawQuery, QStringLiteral("page=0&size=12"));
    QCOMPARE(
        m_f->pageLoads().last().jsonObject(), (QJsonObject { { "name", "pa" }, { "stockStatus", "ALL" } }));
    // A request can be counted before the panel has taken its answer, so this waits for the end of
    // loading before the text is erased.
    QTRY_VERIFY(open.settled());

    search->clear();
    m_f->scheduler.advance(250ms);
    // Opening, the next page, "pa", then everything again: "p" alone asked nothing.
    QTRY_COMPARE(m_f->pageLoads().size(), 4);
    QCOMPARE(m_f->pageLoads().last().rawQuery, QStringLiteral("page=0&size=12"));
    QCOMPARE(m_f->pageLoads().last().jsonObject(), QJsonObject());
}

// Ticks 5, then 30, then 2. The order is neither that of the ids nor that of the pages, so a
// selection rebuilt from the grid or sorted on the way would not pass.
void TestLabelPrintPage::ticksSurvivePagingAndModesAndGoOutInTickOrder()
{
    m_f->printWith(&m_f->printer);
    OpenPage open(*m_f);
    QTRY_VERIFY(open.tile(5));
    open.tile(5)->checkBox()->click();
    open.find("labelPageForward")->click();
    QTRY_COMPARE(open.panel()->pageIndex(), 1);
    open.find("labelPageForward")->click();
    // With twelve articles a page, article 30 is on the third one (25 to 36), hence two steps
    // forward.
    QTRY_VERIFY(open.tile(30));
    open.tile(30)->checkBox()->click();
    open.find("labelPageBack")->click();
    QTRY_COMPARE(open.panel()->pageIndex(), 1);
    open.find("labelPageBack")->click();
    QTRY_VERIFY(open.tile(2));
    // Page 0 was left and shown again since the tick, so the tick has to be restored from the
    // selection.
    QVERIFY(open.tile(5)->checkBox()->isChecked());
    open.tile(2)->checkBox()->click();

    // With no family chosen the button goes off, although three articles are ticked. Going back to
    // the articles turns it on again without a new tick.
    open.page->modeChip(false)->click();
    QVERIFY(!open.page->generateButton()->isEnabled());
    open.page->modeChip(true)->click();
    QVERIFY(open.page->generateButton()->isEnabled());
    open.page->generateButton()->click();

    // A job at the printer means that the PDF has come back, so the request read next is certain
    // to have been sent.
    QTRY_COMPARE(m_f->printer.jobs.size(), 1);
    const QJsonArray items
        = m_f->server.requestsTo(kLabels, "POST").last().jsonObject().value("items").toArray();
    QCOMPARE(items,
        (QJsonArray { QJsonObject { { "productId", 5 }, { "quantity", 1 } },
            QJsonObject { { "productId", 30 }, { "quantity", 1 } },
            QJsonObject { { "productId", 2 }, { "quantity", 1 } } }));
}

void TestLabelPrintPage::thePagingBarAndThePageTicks()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.tile(1));
    // 300 articles at 12 a page make 25 pages.
    QCOMPARE(open.find<QLabel>("labelPageText")->text(), QStringLiteral("1 / 25"));
    QCOMPARE(open.find<QLabel>("labelArticlesCount")->text(), QStringLiteral("300 éléments"));
    QVERIFY(!open.find("labelPageBack")->isEnabled());
    QVERIFY(open.find("labelPageForward")->isEnabled());
    auto* tickAll = open.find<QPushButton>("labelTickAll");
    auto* untickAll = open.find<QPushButton>("labelUntickAll");
    QVERIFY(tickAll->isEnabled());
    QVERIFY(!untickAll->isEnabled());
    QVERIFY(open.page->hint()->isVisible());

    tickAll->click();
    // all_of also holds for an empty list; the wait for tile 1 above is what makes this check mean
    // something.
    QVERIFY(std::ranges::all_of(
        open.panel()->grid()->tiles(), [](auto* tile) { return tile->checkBox()->isChecked(); }));
    QVERIFY(untickAll->isEnabled());
    QVERIFY(open.page->generateButton()->isEnabled());
    QVERIFY(!open.page->hint()->isVisible());
    untickAll->click();
    QVERIFY(!open.page->generateButton()->isEnabled());
    QVERIFY(open.page->hint()->isVisible());

    auto* sizes = open.find<QComboBox>("labelPageSize");
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("48")));
    // setCurrentIndex() doesn't emit activated(), which QComboBox keeps for a choice made by the
    // user, so the test emits it to stand for that choice.
    emit sizes->activated(sizes->currentIndex());
    QTRY_COMPARE(open.panel()->grid()->tiles().size(), 48);
    // 300 articles at 48 a page fill six pages and leave 12 for a seventh, so the last index is 6.
    // The first step is expected to reach index 1, so the new size must have started again from
    // page 0.
    for (int page = 1; page < 7; ++page) {
        open.find("labelPageForward")->click();
        QTRY_COMPARE(open.panel()->pageIndex(), page);
    }
    QCOMPARE(open.find<QLabel>("labelPageText")->text(), QStringLiteral("7 / 7"));
    QVERIFY(!open.find("labelPageForward")->isEnabled());

    QTest::keyClicks(open.panel()->searchField()->lineEdit(), QStringLiteral("introuvable"));
    m_f->scheduler.advance(250ms);
    // The name alone says which view is current; the next check makes sure that it can be seen as
    // well.
    QTRY_COMPARE(open.panel()->shownView()->objectName(), QStringLiteral("labelArticlesEmpty"));
    QVERIFY(open.panel()->shownView()->isVisible());
    QCOMPARE(
        qobject_cast<QLabel*>(open.panel()->shownView())->text(), QStringLiteral("Aucun article trouvé."));
    QVERIFY(!open.find<QWidget>("labelPagingBar")->isVisible());
    QVERIFY(!open.find<QLabel>("labelArticlesCount")->isVisible());
}

// Widths are those of the window, in pixels.
void TestLabelPrintPage::columnsFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("1000") << 1000 << 3;
    QTest::newRow("300") << 300 << 1;
    QTest::newRow("2500") << 2500 << 6;
}

void TestLabelPrintPage::columnsFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    OpenPage open(*m_f, width);
    QTRY_VERIFY(open.tile(1));
    // Checked first: if the window didn't take the width asked for, the column count would be
    // judged against another width.
    QCOMPARE(open.page->width(), width);
    QCOMPARE(open.panel()->grid()->columns(), columns);
    const int tileWidth = open.tile(1)->width();
    // The height follows from the width: a tile 300 pixels wide is 125 high.
    QCOMPARE(open.tile(1)->height(), qRound(tileWidth / 2.4));
    // The second tile starts the second column, 12 pixels on; with one column it starts a row.
    const QRect second = open.tile(2)->geometry();
    // A tile's y is relative to its parent, so the first row is at 0. With several columns the
    // second tile stays at 0; with one column it must lie below.
    QCOMPARE(second.y() > 0, columns == 1);
}

void TestLabelPrintPage::theRequestOfEachLayout_data()
{
    QTest::addColumn<bool>("articles");
    QTest::addColumn<Edits>("edits");
    // "categoryId" stands for the family chosen.
    QTest::addColumn<QJsonObject>("expected");

    QTest::newRow("articles 5 and 9, the defaults") << true << Edits {} << articlesFiveAndNine(defaultSpec());
    // The family request has no "items", and no "search" key either while that field is empty.
    QTest::newRow("a family, the defaults")
        << false << Edits {}
        << QJsonObject { { "categoryId", 0 }, { "maxItems", 30 }, { "spec", defaultSpec() } };
    // An emptied maximum drops "maxItems" altogether instead of sending 30 or 0, and the search
    // loses the blanks around it.
    QTest::newRow("a family without a maximum, with a search")
        << false << Edits { { "labelFamilyMax", "" }, { "labelFamilySearch", "  moyen " } }
        << QJsonObject { { "categoryId", 0 }, { "search", "moyen" }, { "spec", defaultSpec() } };
    QTest::newRow("Colonnes empty") << true << Edits { { "labelColumns", "" } }
                                    << articlesFiveAndNine(specWith("columns", QJsonValue::Undefined));
    // Columns are whole numbers, so 3.5 is handled like an empty field: the key is left out,
    // neither rounded nor replaced with 3.
    QTest::newRow("Colonnes 3.5") << true << Edits { { "labelColumns", "3.5" } }
                                  << articlesFiveAndNine(specWith("columns", QJsonValue::Undefined));
    // Margin and gutter read as the app reads amounts: what is typed is what is sent.
    QTest::newRow("Marge 6,5 with a decimal comma")
        << true << Edits { { "labelMargin", "6,5" } } << articlesFiveAndNine(specWith("marginMm", 6.5));
    // The three characters are the digit seven, the Arabic decimal separator and the digit five,
    // so 7.5 is expected.
    QTest::newRow("Marge in Arabic-Indic digits")
        << true << Edits { { "labelMargin", QStringLiteral("\u0667\u066B\u0665") } }
        << articlesFiveAndNine(specWith("marginMm", 7.5));
    QTest::newRow("Gouttière 2.5 with a point")
        << true << Edits { { "labelGutter", "2.5" } } << articlesFiveAndNine(specWith("gutterMm", 2.5));
    QTest::newRow("Gouttière 0,25 with blanks around")
        << true << Edits { { "labelGutter", " 0,25 " } } << articlesFiveAndNine(specWith("gutterMm", 0.25));
    // Unlike the columns, these two keep their keys: an unreadable margin goes out as 6.0 and an
    // unreadable gutter as 4.0.
    QTest::newRow("Marge blank and Gouttière no number take the defaults")
        << true << Edits { { "labelMargin", "" }, { "labelGutter", "deux" } }
        << articlesFiveAndNine(defaultSpec());
    // Only the rows differ from the defaults: blanks give "DT" and "deux" gives 3, the default
    // values, while " 10 " is read as 10.
    QJsonObject fallbacks = specWith("currencySymbol", "DT");
    fallbacks.insert("priceDecimals", 3);
    fallbacks.insert("rows", 10);
    QTest::newRow("blank currency and unreadable decimals fall back")
        << true << Edits { { "labelCurrency", "   " }, { "labelDecimals", "deux" }, { "labelRows", " 10 " } }
        << articlesFiveAndNine(fallbacks);
}

void TestLabelPrintPage::theRequestOfEachLayout()
{
    QFETCH(bool, articles);
    QFETCH(Edits, edits);
    QFETCH(QJsonObject, expected);
    m_f->printWith(&m_f->printer);
    OpenPage open(*m_f);
    // Articles 5 and 9 are both on the first page, which comes in one load, so waiting for 9 is
    // enough for both.
    QTRY_VERIFY(open.tile(9));
    if (articles) {
        open.tile(5)->checkBox()->click();
        open.tile(9)->checkBox()->click();
    } else {
        open.page->modeChip(false)->click();
        open.chooseFirstFamily();
        // The id is known only once the family is chosen, so it replaces the row's 0 here. QFETCH
        // made a local copy, and the row itself stays as it was.
        expected.insert("categoryId", open.page->familyPanel()->family()->id);
    }
    for (const auto& [name, text] : edits) {
        QLineEdit* edit = open.field(name)->lineEdit();
        // With the old text selected, the first character typed replaces it. An empty edit types
        // nothing, which is why it needs the Delete key below.
        edit->selectAll();
        // keyClicks takes Latin-1 only; Arabic digits go as key events carrying their text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        // Makes sure that the field took the text as typed; otherwise the request would be
        // compared for an input that was never there.
        QCOMPARE(edit->text(), text);
    }
    open.page->generateButton()->click();
    QTRY_COMPARE(m_f->printer.jobs.size(), 1);
    QCOMPARE(m_f->server.requestsTo(kLabels, "POST").last().jsonObject(), expected);
    QCOMPARE(m_f->printer.jobs.first().documentName, QStringLiteral("Document"));
    QVERIFY(m_f->printer.jobs.first().bytes.startsWith("%PDF"));
    // The job is recorded while the page may still be finishing, so this waits until it can
    // generate again before the page is destroyed.
    QTRY_VERIFY(open.page->generateButton()->isEnabled());
}

void TestLabelPrintPage::withoutAFamilyNothingIsSent()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.tile(1));
    open.tile(1)->checkBox()->click();
    open.page->modeChip(false)->click();
    QVERIFY(!open.page->generateButton()->isEnabled());
    QVERIFY(open.page->hint()->isVisible());

    // Called directly because the disabled button takes no click. Article 1 is ticked, and in
    // family mode it must not be sent in place of the missing family.
    open.page->generate();
    QCOMPARE(shownSnackbar(open.page), QStringLiteral("Choisis une famille avant de générer."));
    QVERIFY(m_f->server.requestsTo(kLabels).isEmpty());
}

void TestLabelPrintPage::aServerErrorIsShownWithItsText()
{
    m_f->printWith(&m_f->printer);
    // The last text is the problem's detail, the part the user must see after "Erreur: "; the
    // title is not shown.
    m_f->server.answerWith("POST", kLabels,
        standin::Answer::problem(
            500, QStringLiteral("Internal Server Error"), QStringLiteral("Mise en page impossible.")));
    OpenPage open(*m_f);
    QTRY_VERIFY(open.tile(1));
    open.tile(1)->checkBox()->click();
    open.page->generateButton()->click();
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Erreur: Mise en page impossible."));
    QVERIFY(m_f->printer.jobs.isEmpty());
    QTRY_VERIFY(open.page->generateButton()->isEnabled());
    // The button must also get its own text back after a failure.
    QCOMPARE(open.page->generateButton()->text(), QStringLiteral("Générer le PDF"));
}

void TestLabelPrintPage::anEmptyAnswerIsAnErrorAndOpensNoDialog()
{
    int dialogs = 0;
    // The Qt service itself, with a dialog function that only counts its calls, so the test can
    // show that empty bytes never get as far as the dialog. It is declared before the page and so
    // outlives it.
    QtPdfPrintService printer([&dialogs](QPrinter&, int, QWidget*) -> QCoro::Task<bool> {
        ++dialogs;
        co_return false;
    });
    m_f->printWith(&printer);
    m_f->server.answerWith("POST", kLabels, standin::Answer::raw(200, QByteArray(), "application/pdf"));
    OpenPage open(*m_f);
    QTRY_VERIFY(open.tile(1));
    open.tile(1)->checkBox()->click();
    open.page->generateButton()->click();
    QTRY_VERIFY(shownSnackbar(open.page).startsWith(QStringLiteral("Erreur: ")));
    QCOMPARE(dialogs, 0);
    QTRY_VERIFY(open.page->generateButton()->isEnabled());
}

void TestLabelPrintPage::aFailedPageSaysSoAndRefreshLoadsAgain()
{
    // Set before the page opens, so its very first load fails.
    m_f->server.answerWith("POST", kSearch,
        standin::Answer::problem(
            500, QStringLiteral("Internal Server Error"), QStringLiteral("Base indisponible.")));
    OpenPage open(*m_f);
    QTRY_COMPARE(open.panel()->shownView()->objectName(), QStringLiteral("labelArticlesError"));
    auto* error = qobject_cast<AppErrorState*>(open.panel()->shownView());
    QVERIFY(error->isVisible());
    // The list shows a general sentence here, where a failed generation shows the server's own
    // text.
    QVERIFY(std::ranges::any_of(error->findChildren<QLabel*>(),
        [](QLabel* label) { return label->text() == QStringLiteral("Impossible de charger la liste."); }));

    // Puts the article routes back in place of the scripted failure, so that the refresh gets real
    // articles.
    standin::registerArticleRoutes(m_f->server);
    open.find("labelRefresh")->click();
    QTRY_COMPARE(open.panel()->shownView()->objectName(), QStringLiteral("labelArticlesContent"));
    QCOMPARE(open.panel()->grid()->tiles().size(), 12);
}

// With Qt Widgets this main creates a QApplication, which AppTheme::apply() needs in
// initTestCase().
QTEST_MAIN(TestLabelPrintPage)
#include "test_label_print_page.moc"
