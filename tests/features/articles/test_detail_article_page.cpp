// The article editor against the stand-in: sector rules, loading, the type rules, the family
// picker, the barcode lookup and what the save sends.
#include "article_fixture.h"
#include "client_settled.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/network/dio_client.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/articles/data/article_endpoints.h"
#include "features/articles/presentation/article_form_grid.h"
#include "features/articles/presentation/article_prices_section.h"
#include "features/articles/presentation/detail_article_page.h"
#include "features/articles/presentation/stock_history_tab.h"
#include "features/articles/presentation/tier_prices_panel.h"
#include "features/reference_catalog/presentation/public/reference_lookup_banner.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kProducts = QStringLiteral("/api/products");

// A details answer of product 900 with what a case needs changed.
QJsonObject detailsJson(const QJsonObject& changes = {})
{
    // The stored HT of 9 does not match the TTC of 11.9 at 19 %, which is 10 without tax. The
    // mismatch shows whether the page takes the stored HT or derives it from the TTC. The tier has
    // an HT alone, and "active" is left out, so the cases can also see what the page fills in.
    QJsonObject json {
        { "id", 900 },
        { "reference", "6190000000900" },
        { "code", "ART900" },
        { "name", "Thé vert" },
        { "description", "Boîte de 25 sachets" },
        { "productUnit", "PIECE" },
        { "productType", "FINISHED_PRODUCT" },
        { "manufacturingPolicy", "MAKE_TO_STOCK" },
        { "category", QJsonObject { { "id", 1 }, { "code", "FAM001" }, { "name", "Boissons" } } },
        { "tva", 0.19 },
        { "fodec", 0 },
        { "standardCost", QJsonObject { { "ht", 5 }, { "ttc", 5.95 } } },
        { "sellingPrice", QJsonObject { { "ht", 9 }, { "ttc", 11.9 } } },
        { "stockSummary", QJsonObject { { "totalOnHand", 12.5 } } },
        { "tierPrices", QJsonArray { QJsonObject { { "minQty", 10 }, { "priceHt", 8 } } } },
        { "sellable", true },
    };
    // A change replaces a whole top-level value and nothing is merged inside it, so a case
    // changing one price has to give the full "sellingPrice" object. A key can only be taken out
    // afterwards, with remove() on the result.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// Opens the editor in a navigator window and drives it as a user would. The navigator owns the
// page, and the QPointer turns null once the page has left the stack and is deleted, so the cases
// read "!open.page" as "the editor closed". After a save that may close it, the page has to be
// checked before it is used.
struct OpenEditor {
    QPointer<DetailArticlePage> page;
    NavigatorWindow window;

    OpenEditor(ArticleFixture& f, std::optional<qint64> id, std::function<void()> onSaved = {})
        : page(new DetailArticlePage(*f.container, id, std::move(onSaved)))
        , window(std::make_unique<QWidget>())
    {
        // Above another page, as above the shell, so that it can leave the stack.
        window.navigator.push(std::unique_ptr<QWidget>(page.data()));
    }
    // The field has to exist in the sector under test: field() gives null for one that is not
    // offered, as for the quantity in a restaurant, and this call dereferences it.
    QString text(const char* key) const { return page->field(QString::fromLatin1(key))->text(); }
    // The keys go in one at a time, so the page reacts to each partial text: "7.5" passes through
    // "7" and "7.". Use typeIn where a case needs a single edit.
    void type(const char* key, const QString& text) const
    {
        QLineEdit* edit = page->field(QString::fromLatin1(key))->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Focus into the barcode, then away from it.
    void leaveBarcode() const
    {
        // The lookup starts when the barcode loses the focus, so the field must really have had
        // it. Both moves are waited for, since focus arrives through the window and may come late.
        QLineEdit* barcode = page->field(QStringLiteral("barcode"))->lineEdit();
        barcode->setFocus();
        QTRY_VERIFY(barcode->hasFocus());
        page->field(QStringLiteral("imageUrl"))->lineEdit()->setFocus();
        QTRY_VERIFY(!barcode->hasFocus());
    }
    void save() const { QTest::mouseClick(page->editPage()->saveButton(), Qt::LeftButton); }
    void choose(QComboBox* box, const QVariant& data) const
    {
        const int index = box->findData(data);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand to reach code that listens to the user's choice.
        emit box->activated(index);
    }
    // The whole text replaced in one edit, as a paste does.
    void typeIn(QLineEdit* edit, const QString& text) const
    {
        edit->selectAll();
        // An empty text is made by deleting the selection, which is one edit too. The page thus
        // goes from the old value straight to nothing, without passing through shorter numbers.
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Backspace);
            return;
        }
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    void chooseType(const QString& code) const
    {
        // The index is not checked here as it is in choose(), so the caller first waits for the
        // box to be filled. findData gives -1 for a code that is not there yet.
        QComboBox* box = page->typeBox();
        const int index = box->findData(code);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
};

} // namespace

class TestDetailArticlePage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QTest calls this once, before the first case. The edge colours compared in
        // typingStartsWithTheName are read from the theme applied here.
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // QTest calls this before each row as well as each test, so canned answers, faults,
    // preferences, the request log and the catalogue never pass from one case to the next.
    void init() { m_f = std::make_unique<ArticleFixture>(); }
    void cleanup()
    {
        // The two outcomes are kept and checked only at the end: a failing QVERIFY returns at
        // once, and before the reset it would leave the fixture alive with its requests still
        // running.
        const bool settled = QTest::qWaitFor([&] { return articleLoadsSettled(*m_f->container); });
        const bool settled2 = QTest::qWaitFor([&] {
            // A status of 0 marks a request that has no answer yet. One cut off by a fault keeps
            // it for good, which is why cases with a "reset" clear the log before they end.
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        QCoreApplication::processEvents();
        m_f.reset();
        QVERIFY(settled);
        QVERIFY(settled2);
    }
    void typingStartsWithTheName_data();
    void typingStartsWithTheName();
    void sectorRules_data();
    void sectorRules();
    void aNewArticleStartsFromItsSector_data();
    void aNewArticleStartsFromItsSector();
    void anEditedArticleShowsItsPricesOverTheTaxFactor();
    void theServiceTypeRules();
    void aFailedLoadOffersARetry();
    void savingANewArticleWithAFamilyPicked();
    void withoutAFamilyNothingIsSent();
    void aLostAnswerLeavesOneArticle_data();
    void aLostAnswerLeavesOneArticle();
    void aNewArticleRetypedAfterALostAnswerIsMadeOnce_data();
    void aNewArticleRetypedAfterALostAnswerIsMadeOnce();
    void aStoredArticleRetypedAfterALostAnswerKeepsTheEdit();
    // QTest pairs a data slot with its test by name, so this one may stand apart from its test in
    // the list.
    void aTwinDifferingInOneFieldIsNotTakenForTheSave_data();
    void aBarcodeOfAnotherArticleIsARefusal_data();
    void aBarcodeOfAnotherArticleIsARefusal();
    void aTwinDifferingInOneFieldIsNotTakenForTheSave();
    void savingAnEditedArticle_data();
    void savingAnEditedArticle();
    void theBarcodeIsLookedUpOnFocusLoss_data();
    void theBarcodeIsLookedUpOnFocusLoss();
    void applyingAReferenceFillsOnlyWhatIsEmpty();
    void aFamilyChosenDuringTheSearchWins();
    void priceReactions_data();
    void priceReactions();
    void aRateChangeMovesWhatFollowsHt();
    void theMarginFollowsTheAppliedBasis();
    void anotherCostBasisReloadsOnlyTheServersCosts();
    void theCompanyBasisArrivesOnANewArticle();
    void tierPrices();
    void tierFiguresReadAsAmounts_data();
    void tierFiguresReadAsAmounts();
    void aTierProblemDoesNotBlockTheSave();
    void aTierPriceTypedKeyByKeySavesItsTtc();
    void theFormWrapsAtTheExpandedWidth_data();
    void theFormWrapsAtTheExpandedWidth();
    void anEditedArticleHasItsMovementsTab();

private:
    // Sets what the next reads of article 900 get. A later call replaces the answer, which lets a
    // case open the editor on one version and reload or retry on another. Call it before the
    // action that reads.
    void answerDetails(const QJsonObject& json)
    {
        m_f->server.answerWith("GET", kProducts + "/900", standin::Answer::json(200, json));
    }
    std::unique_ptr<ArticleFixture> m_f;
};

// Opened, the form gives the keyboard to the article's name once it is there, drawn with the focus
// edge while the fields at rest keep the resting one; opened on its movements, it leaves the name
// alone.
void TestDetailArticlePage::typingStartsWithTheName_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("onMovements");
    QTest::newRow("new") << false << false;
    QTest::newRow("stored, read first") << true << false;
    QTest::newRow("stored, on its movements") << true << true;
}

void TestDetailArticlePage::typingStartsWithTheName()
{
    QFETCH(bool, stored);
    QFETCH(bool, onMovements);
    if (stored)
        answerDetails(detailsJson());
    // The page is built directly rather than through OpenEditor, which does not pass the fourth
    // argument, the one that opens the page on its movements.
    auto* page = new DetailArticlePage(
        *m_f->container, stored ? std::optional<qint64>(900) : std::nullopt, {}, onMovements);
    NavigatorWindow window(std::make_unique<QWidget>());
    window.navigator.push(std::unique_ptr<QWidget>(page));
    window.navigator.activateWindow();
    // QApplication::focusWidget() gives null while no window of the application is active, so the
    // focus checks below mean nothing before this wait has succeeded.
    QVERIFY(QTest::qWaitForWindowActive(&window.navigator));
    QTRY_VERIFY(page->editPage() && !page->isLoading());
    QLineEdit* name = page->field(QStringLiteral("name"))->lineEdit();
    if (onMovements) {
        // Waiting for some widget to hold the focus comes first. Without it the next check would
        // pass on a null focus widget, before the page had placed the focus at all.
        QTRY_VERIFY(QApplication::focusWidget());
        QVERIFY(QApplication::focusWidget() != name);
        QTRY_VERIFY(!page->historyTab()->isLoading());
        return;
    }
    QTRY_COMPARE(QApplication::focusWidget(), name);
    const AppColors& colors = AppTheme::colors();
    const auto frameOf = [page](const char* key) {
        return page->field(QString::fromLatin1(key))->findChild<QWidget*>(QStringLiteral("formFieldFrame"));
    };
    // The frame is read at its outermost row and the one inside it. With the focus both are the
    // primary colour; at rest the first is the border colour and the second already the surface,
    // so the resting edge is one row thin.
    QCOMPARE(topEdge(frameOf("name"), 0), colors.primary);
    QCOMPARE(topEdge(frameOf("name"), 1), colors.primary);
    QCOMPARE(topEdge(frameOf("barcode"), 0), colors.fieldBorder);
    QCOMPARE(topEdge(frameOf("barcode"), 1), colors.surface);
}

void TestDetailArticlePage::sectorRules_data()
{
    QTest::addColumn<QString>("sector");
    QTest::addColumn<QStringList>("labels"); // name, barcode, family, prices
    QTest::addColumn<bool>("fullPrices");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("type");
    QTest::newRow("restaurant") << "RESTAURANT"
                                << QStringList { "Nom du produit", "Code / Référence",
                                       "Famille / Catégorie menu", "Prix de vente" }
                                << false << "QUANTITY"
                                << "FINISHED_PRODUCT";
    QTest::newRow("carpentry") << "CARPENTRY"
                               << QStringList { "Nom article / matière", "Code à barre",
                                      "Famille matière / article", "Prix & marge" }
                               << true << "PIECE"
                               << "RAW_MATERIAL";
    QTest::newRow("retail") << "RETAIL"
                            << QStringList { "Nom d'article", "Code à barre", "Famille", "Prix & marge" }
                            << true << "QUANTITY"
                            << "FINISHED_PRODUCT";
    // The sector's name is matched with its case: "restaurant" in small letters is no known sector
    // and gets the same labels, unit and type as having none.
    QTest::newRow("case counts") << "restaurant"
                                 << QStringList { "Nom d'article", "Code à barre", "Famille", "Prix & marge" }
                                 << true << "QUANTITY"
                                 << "FINISHED_PRODUCT";
    QTest::newRow("no sector") << ""
                               << QStringList { "Nom d'article", "Code à barre", "Famille", "Prix & marge" }
                               << true << "QUANTITY"
                               << "FINISHED_PRODUCT";
}

void TestDetailArticlePage::sectorRules()
{
    QFETCH(QString, sector);
    QFETCH(QStringList, labels);
    QFETCH(bool, fullPrices);
    QFETCH(QString, unit);
    QFETCH(QString, type);
    // The table writes "no sector" as an empty text, which becomes std::nullopt here, so the rules
    // are asked with an absent sector and not with an empty one.
    const ArticleSectorRules rules
        = ArticleSectorRules::of(sector.isEmpty() ? std::nullopt : std::optional<QString>(sector));
    // The extra parentheses keep the braces' commas from being read as separate macro arguments.
    // The other comparisons with a braced list need them too.
    QCOMPARE(
        (QStringList { rules.nameLabel(), rules.barcodeLabel(), rules.familyLabel(), rules.pricesTitle() }),
        labels);
    QCOMPARE(rules.fullPrices(), fullPrices);
    QCOMPARE(rules.defaultUnit(), unit);
    QCOMPARE(rules.defaultType(), type);
}

void TestDetailArticlePage::aNewArticleStartsFromItsSector_data()
{
    QTest::addColumn<QString>("sector");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("stockLabel"); // empty: no stock section
    QTest::newRow("retail") << "RETAIL"
                            << "QUANTITY"
                            << "FINISHED_PRODUCT"
                            << "Quantité";
    QTest::newRow("carpentry") << "CARPENTRY"
                               << "PIECE"
                               << "RAW_MATERIAL"
                               << "Stock actuel (pièce)";
    QTest::newRow("restaurant") << "RESTAURANT"
                                << "QUANTITY"
                                << "FINISHED_PRODUCT"
                                << "";
}

void TestDetailArticlePage::aNewArticleStartsFromItsSector()
{
    QFETCH(QString, sector);
    QFETCH(QString, unit);
    QFETCH(QString, type);
    QFETCH(QString, stockLabel);
    // The page takes its sector from the preferences, so it has to be stored before the editor
    // opens.
    m_f->preferences.setString(QStringLiteral("sectorType"), sector);
    OpenEditor open(*m_f, std::nullopt);
    // A new article has nothing to load, so its form is there at once and needs no waiting, unlike
    // the form of a stored one.
    QVERIFY(open.page->editPage());
    QCOMPARE(open.page->codes(), (ArticleCodes { unit, type, QStringLiteral("STOCK_ONLY") }));
    QCOMPARE(open.page->sellableChip()->text(), QStringLiteral("Article vendable OFF"));
    QCOMPARE(open.page->editPage()->findChild<QLabel*>("generic_edit_title")->text(),
        QStringLiteral("Ajouter un article"));
    QVERIFY(!open.page->editPage()->tabs());
    // The codes above are set from the start, while the boxes select theirs only once their
    // choices have arrived. That is why the boxes are waited for and the codes are not.
    QTRY_COMPARE(open.page->typeBox()->currentData().toString(), type);
    QTRY_COMPARE(open.page->unitBox()->currentData().toString(), unit);
    QCOMPARE(open.page->policyBox()->currentData().toString(), QStringLiteral("STOCK_ONLY"));
    QCOMPARE(open.page->field("name")->text(), QString());
    // Stock minimum and maximum are never offered: nothing would carry them.
    QVERIFY(!open.page->field("stockMin") && !open.page->field("stockMax"));
    if (stockLabel.isEmpty()) {
        // For a restaurant these fields are not built at all, rather than hidden. The case ends
        // here because the checks after it would dereference them.
        QVERIFY(!open.page->field("quantity") && !open.page->field("standardCostHt") && !open.page->tvaBox());
        return;
    }
    QCOMPARE(open.page->field("quantity")->findChild<QLabel*>("formFieldLabel")->text(), stockLabel);
    QCOMPARE(open.page->field("quantity")->text(), QString());
    QCOMPARE(open.page->tvaBox()->currentText(), QStringLiteral("0 %"));
    QCOMPARE(open.page->fodecBox()->currentText(), QStringLiteral("0 %"));
}

void TestDetailArticlePage::anEditedArticleShowsItsPricesOverTheTaxFactor()
{
    answerDetails(detailsJson({ { "tva", 0.13 } }));
    OpenEditor open(*m_f, 900);
    // Right after opening, the article is still being read. The form appears only with the answer,
    // so the fields may not be touched before the wait that follows.
    QVERIFY(open.page->isLoading());
    QTRY_VERIFY(open.page->editPage());
    QCOMPARE(open.page->editPage()->findChild<QLabel*>("generic_edit_title")->text(),
        QStringLiteral("Modifier l'article"));
    QCOMPARE(open.text("sellingPriceTtc"), QStringLiteral("11.900"));
    QCOMPARE(open.text("sellingPriceHt"), QStringLiteral("10.531")); // 11.9 / 1.13
    QCOMPARE(open.text("quantity"), QStringLiteral("12.50"));
    QCOMPARE(open.text("standardCostHt"), QStringLiteral("5.000"));
    QCOMPARE(open.text("name"), QStringLiteral("Thé vert"));
    QCOMPARE(open.text("barcode"), QStringLiteral("6190000000900"));
    QCOMPARE(open.page->familyPicker()->display()->text(), QStringLiteral("FAM001 - Boissons"));
    QCOMPARE(open.page->sellableChip()->text(), QStringLiteral("Article vendable"));
    QCOMPARE(open.page->policyBox()->currentData().toString(), QStringLiteral("MAKE_TO_STOCK"));
    // A rate that is not a fixed choice is offered too, in order.
    QStringList rates;
    // The items are read in their order in the box, so the comparison checks both that 13 % was
    // added and that it stands between 7 % and 19 %.
    for (int i = 0; i < open.page->tvaBox()->count(); ++i)
        rates.append(open.page->tvaBox()->itemText(i));
    QCOMPARE(rates, (QStringList { "0 %", "7 %", "13 %", "19 %" }));
    QCOMPARE(open.page->tvaBox()->currentText(), QStringLiteral("13 %"));

    // At 19 % without FODEC a TTC of 11.900 is an HT of 10.000, whatever the stored HT.
    answerDetails(detailsJson());
    OpenEditor edited(*m_f, 900);
    QTRY_VERIFY(edited.page->editPage());
    QCOMPARE(edited.text("sellingPriceHt"), QStringLiteral("10.000"));

    // A typed price is written with 3 decimals once left.
    QLineEdit* ht = edited.page->field("sellingPriceHt")->lineEdit();
    // The text is rewritten when the field loses the focus, so the field must hold it first. While
    // typing goes on the text stays as typed, "12,5" with its comma.
    ht->setFocus();
    QTRY_VERIFY(ht->hasFocus());
    edited.type("sellingPriceHt", QStringLiteral("12,5"));
    edited.page->field("name")->lineEdit()->setFocus();
    QTRY_COMPARE(edited.text("sellingPriceHt"), QStringLiteral("12.500"));
}

void TestDetailArticlePage::theServiceTypeRules()
{
    QJsonObject service = detailsJson({ { "productType", "SERVICE" }, { "productUnit", "HOUR" } });
    // The answer comes without a policy, so SERVICE_ONLY below can only come from the type.
    service.remove("manufacturingPolicy");
    answerDetails(service);
    OpenEditor loaded(*m_f, 900);
    QTRY_VERIFY(loaded.page->editPage());
    QCOMPARE(loaded.page->codes().manufacturingPolicy, QStringLiteral("SERVICE_ONLY"));
    QVERIFY(loaded.page->policyReadOnly()->isVisible());
    QVERIFY(!loaded.page->policyBox()->isVisible());
    QCOMPARE(loaded.page->policyReadOnly()->text(), QStringLiteral("Service (aucune fabrication)"));

    OpenEditor open(*m_f, std::nullopt);
    QTRY_VERIFY(open.page->typeBox()->count() > 0);
    open.chooseType(QStringLiteral("SERVICE"));
    // Choosing the service type moves the unit and the policy with it. Going back to a product,
    // next, resets the policy to STOCK_ONLY but leaves the unit at SERVICE: the change is not
    // undone as a whole.
    QCOMPARE(open.page->codes(), (ArticleCodes { "SERVICE", "SERVICE", "SERVICE_ONLY" }));
    open.chooseType(QStringLiteral("FINISHED_PRODUCT"));
    QCOMPARE(open.page->codes(), (ArticleCodes { "SERVICE", "FINISHED_PRODUCT", "STOCK_ONLY" }));
    QVERIFY(open.page->policyBox()->isVisible());
}

void TestDetailArticlePage::aFailedLoadOffersARetry()
{
    m_f->server.answerWith(
        "GET", kProducts + "/900", standin::Answer::problem(500, "Internal Server Error", "Panne"));
    OpenEditor open(*m_f, 900);
    QTRY_VERIFY(open.page->errorView()->isVisible());
    QVERIFY(!open.page->isLoading());
    QCOMPARE(open.page->errorView()->retryButton()->text(), QStringLiteral("Réessayer"));
    // The good answer has to be in place before the button is pressed, since the same page loads
    // again at that press.
    answerDetails(detailsJson());
    QTest::mouseClick(open.page->errorView()->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(open.page->editPage());
    QCOMPARE(open.text("name"), QStringLiteral("Thé vert"));
}

void TestDetailArticlePage::savingANewArticleWithAFamilyPicked()
{
    int saved = 0;
    OpenEditor open(*m_f, std::nullopt, [&saved] { ++saved; });
    open.type("name", QStringLiteral("Eau gazeuse"));
    // The blanks around the barcode are dropped in what is sent, and an image address made only of
    // blanks goes as null rather than as an empty text.
    open.type("barcode", QStringLiteral("  6191112223334 "));
    open.type("imageUrl", QStringLiteral("   "));
    open.type("sellingPriceTtc", QStringLiteral("1,190"));

    // The family picker asks the server as one types.
    SearchablePicker<Famille>* picker = open.page->familyPicker();
    QTest::mouseClick(picker->display(), Qt::LeftButton);
    // The picker shows families before anything is typed. Waiting for more than one row proves
    // that the single row seen later comes from the search.
    QTRY_VERIFY(picker->rowLabels().size() > 1);
    QTest::keyClicks(picker->searchField(), QStringLiteral("Bois"));
    // The search waits for a pause in the typing, timed by the fixture's scheduler and not by the
    // real clock. Without this step forward no request would leave.
    m_f->scheduler.advance(150ms);
    QTRY_COMPARE(picker->rowLabels(), QStringList { "FAM001 - Boissons" });
    QCOMPARE(m_f->requests("/api/categories/searchByCodeOrName", "GET").last().rawQuery,
        QStringLiteral("value=Bois&page=0&size=20"));
    picker->chooseRow(0);

    open.save();
    QTRY_COMPARE(m_f->requests(kProducts, "POST").size(), 1);
    // The whole body is compared, so a key too many fails as surely as a missing one. The id and
    // the code are null because the article does not exist yet, and the quantity is not part of
    // what is sent.
    const QJsonObject expected {
        { "id", QJsonValue::Null },
        { "reference", "6191112223334" },
        { "code", QJsonValue::Null },
        { "name", "Eau gazeuse" },
        { "description", QJsonValue::Null },
        { "active", true },
        { "tva", 0 },
        { "fodec", 0 },
        { "sellingPriceHt", 1.19 }, // the TTC typed at 0 % tax
        { "sellingPriceTtc", 1.19 },
        { "standardCostHt", 0 },
        { "standardCostTtc", 0 },
        { "productUnit", "QUANTITY" },
        { "productType", "FINISHED_PRODUCT" },
        { "manufacturingPolicy", "STOCK_ONLY" },
        { "codeCategory", "FAM001" },
        { "tierPrices", QJsonValue::Null },
        { "imageUrl", QJsonValue::Null },
        { "sellable", false },
    };
    QCOMPARE(m_f->requests(kProducts, "POST").last().json(), QJsonDocument(expected));
    QTRY_COMPARE(saved, 1);
    QTRY_VERIFY(!open.page);
    // The message is looked for on the navigator, because the page that saved has already closed
    // by then.
    QCOMPARE(shownSnackbar(&open.window.navigator), QStringLiteral("Enregistrement effectué avec succès"));
}

void TestDetailArticlePage::withoutAFamilyNothingIsSent()
{
    int saved = 0;
    OpenEditor open(*m_f, std::nullopt, [&saved] { ++saved; });
    open.save();
    // The checks come in two stages. An empty name is marked on its own field; once the name is
    // filled, the missing family is told in a message. Neither stage sends anything, and the page
    // stays open with its text.
    QCOMPARE(open.page->field("name")->errorText(), QStringLiteral("Champ requis"));
    open.type("name", QStringLiteral("Eau gazeuse"));
    open.save();
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Choisissez une famille d'article Champ requis"));
    QVERIFY(m_f->requests(kProducts, "POST").isEmpty());
    QCOMPARE(saved, 0);
    QVERIFY(open.page);
    QCOMPARE(open.text("name"), QStringLiteral("Eau gazeuse"));
}

void TestDetailArticlePage::aLostAnswerLeavesOneArticle_data()
{
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    QTest::addColumn<int>("presses"); // of "Sauvegarder"
    QTest::addColumn<QString>("firstMessage"); // after the first press
    QTest::addColumn<int>("posts");
    QTest::addColumn<bool>("sameKey"); // every POST under the first one's key

    const QString saved = QStringLiteral("Enregistrement effectué avec succès");
    const QString unconfirmed
        = QStringLiteral(". L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    // The article was made and its answer lost: reading back finds it, and the page closes.
    QTest::newRow("reset, found by reading back")
        << QStringList { "POST /api/products reset" } << 1 << saved << 1 << true;
    QTest::newRow("a cut answer, found by reading back")
        << QStringList { "POST /api/products malformed" } << 1 << saved << 1 << true;
    // Nothing read back: the retry goes under the same key and the server gives the first back.
    QTest::newRow("reset and unread, then the retry")
        << QStringList { "POST /api/products reset", "GET /api/products/searchByReferenceOrName status=502" }
        << 2 << QStringLiteral("La connexion au serveur a été coupée avant sa réponse") + unconfirmed << 2
        << true;
    // Refused before the write: the retry makes the one article.
    QTest::newRow("a 503 before the write, then the retry")
        << QStringList { "POST /api/products status=503" } << 2
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration") + unconfirmed << 2 << true;
    // The retry refused because the first went through: read again, it is saved.
    QTest::newRow("unread, then a 409 on the retry")
        << QStringList { "POST /api/products reset", "GET /api/products/searchByReferenceOrName status=502",
               "POST /api/products status=409" }
        << 2 << QStringLiteral("La connexion au serveur a été coupée avant sa réponse") + unconfirmed << 2
        << true;
    // A refusal changed nothing: the next press is another intent.
    QTest::newRow("refused, then saved")
        << QStringList { "POST /api/products status=422" } << 2
        << QStringLiteral("Erreur 422 simulée par le serveur de démonstration.") << 2 << false;
}

// One press of "Sauvegarder" makes one article, whatever the network loses.
void TestDetailArticlePage::aLostAnswerLeavesOneArticle()
{
    QFETCH(QStringList, faults);
    QFETCH(int, presses);
    QFETCH(QString, firstMessage);
    QFETCH(int, posts);
    QFETCH(bool, sameKey);

    const QString name = QStringLiteral("Eau de source 1,5 L");
    const auto stored = [this, &name] {
        // Counts in the server's own catalogue rather than trusting the page, so an article made
        // twice shows up even when the page reports a plain success.
        const standin::Catalogue& catalogue
            = m_f->server.book<standin::ArticleBook>().catalogue(standin::demo::companyCode.toString());
        return std::count_if(catalogue.products.cbegin(), catalogue.products.cend(),
            [&name](const standin::StandinProduct& p) { return p.name == name; });
    };
    int openerTold = 0;
    OpenEditor open(*m_f, std::nullopt, [&openerTold] { ++openerTold; });
    open.type("name", name);
    open.type("barcode", QStringLiteral("6191112229999"));
    SearchablePicker<Famille>* picker = open.page->familyPicker();
    QTest::mouseClick(picker->display(), Qt::LeftButton);
    QTRY_VERIFY(picker->rowLabels().size() > 1);
    picker->chooseRow(0);
    // The faults go in after the form is filled, so none of them is spent on the requests that
    // filled it. A fault serves once: the retry after "status=503" gets through, and two faults on
    // POST hit the first and the second press in turn.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));

    open.save();
    QTRY_COMPARE(shownSnackbar(&open.window.navigator), firstMessage);
    if (presses == 2) {
        QVERIFY(open.page);
        // The save button is off while a save is under way, and a click on it then would be lost,
        // so the second press waits for it.
        QTRY_VERIFY(open.page->editPage()->saveButton()->isEnabled());
        QCOMPARE(openerTold, 0);
        open.save();
        QTRY_COMPARE(
            shownSnackbar(&open.window.navigator), QStringLiteral("Enregistrement effectué avec succès"));
    }
    QTRY_VERIFY(!open.page);
    QCOMPARE(openerTold, 1);
    QCOMPARE(stored(), 1);
    const QList<standin::HttpRequest> sent = m_f->requests(kProducts, "POST");
    QCOMPARE(sent.size(), posts);
    // Without this check the comparison of the keys would also pass for two requests that carry
    // none.
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // The key stands for one intent. After an unknown outcome the retry repeats it, so the server
    // can recognise the request; after a refusal nothing was written, and the next press gets a
    // new key. With a single POST the first and the last are the same request, so the check holds
    // by itself.
    QCOMPARE(sent.last().header("Idempotency-Key") == sent.first().header("Idempotency-Key"), sameKey);
    // A request a fault cut off is never answered: the log would hold the cleanup's wait.
    m_f->server.clearLog();
}

void TestDetailArticlePage::aNewArticleRetypedAfterALostAnswerIsMadeOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press

    const QStringList unread { "POST /api/products reset",
        "GET /api/products/searchByReferenceOrName status=502" };
    // The creation goes again as first sent, then the name typed since as the article's update.
    QTest::newRow("reset and unread") << unread;
    QTest::newRow("a 503 before the write") << QStringList { "POST /api/products status=503" };
    QTest::newRow("unread, a 409 on the retry") << (unread + QStringList { "POST /api/products status=409" });
    // Four faults over two presses: the creation's answer is lost, the read-back fails, the
    // retried creation is refused with a 409, or here goes through, and then the update loses its
    // answer. The save must still end well without a third press.
    QTest::newRow("unread, and the update's answer lost too")
        << (unread + QStringList { "PUT /api/products/* reset" });
}

// A new article whose creation stayed unconfirmed is made once, under the first press's key, and
// the name typed after goes to it as its update: the server holds one article of that barcode, as
// last typed, where the retry used to hand back the first article over the edit.
void TestDetailArticlePage::aNewArticleRetypedAfterALostAnswerIsMadeOnce()
{
    QFETCH(QStringList, faults);
    const QString barcode = QStringLiteral("6191112228888");
    int openerTold = 0;
    OpenEditor open(*m_f, std::nullopt, [&openerTold] { ++openerTold; });
    open.type("name", QStringLiteral("Eau de source"));
    open.type("barcode", barcode);
    SearchablePicker<Famille>* picker = open.page->familyPicker();
    QTest::mouseClick(picker->display(), Qt::LeftButton);
    QTRY_VERIFY(picker->rowLabels().size() > 1);
    picker->chooseRow(0);
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));

    open.save();
    QTRY_VERIFY(shownSnackbar(&open.window.navigator).contains(QStringLiteral("réessayez")));
    QVERIFY(open.page);
    QTRY_VERIFY(open.page->editPage()->saveButton()->isEnabled());
    // The name changes between the two presses, so what the form holds now differs from the
    // request whose outcome is unknown.
    open.type("name", QStringLiteral("Eau de source gazeuse"));
    open.save();
    QTRY_VERIFY(!open.page);
    QCOMPARE(shownSnackbar(&open.window.navigator), QStringLiteral("Enregistrement effectué avec succès"));
    // The count is not fixed: the second press does two writes, the creation and the update, and
    // the case asks only that the opener heard of the save.
    QVERIFY(openerTold >= 1);

    const standin::Catalogue& catalogue
        = m_f->server.book<standin::ArticleBook>().catalogue(standin::demo::companyCode.toString());
    // The barcode typed in the form is stored as the article's reference, so counting references
    // finds a second article made for the same barcode.
    QCOMPARE(std::ranges::count(catalogue.products, barcode, &standin::StandinProduct::reference), 1);
    const auto made = std::ranges::find(catalogue.products, barcode, &standin::StandinProduct::reference);
    QCOMPARE(made->name, QStringLiteral("Eau de source gazeuse"));
    const QList<standin::HttpRequest> posts = m_f->requests(kProducts, "POST");
    QCOMPARE(posts.size(), 2);
    QVERIFY(!posts.first().header("Idempotency-Key").isEmpty());
    // The retry has to repeat the first request: same key, same old name, and further down the
    // same body byte for byte. The new name may not travel under that key, since the server would
    // answer with the first result and the edit would be lost. It goes in a PUT with a key of its
    // own.
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    QCOMPARE(posts.last().jsonObject().value("name").toString(), QStringLiteral("Eau de source"));
    const QList<standin::HttpRequest> updates
        = m_f->requests(kProducts + QStringLiteral("/%1").arg(made->id), "PUT");
    QVERIFY(!updates.isEmpty());
    QVERIFY(updates.first().header("Idempotency-Key") != posts.first().header("Idempotency-Key"));
    // The update names the article the server made.
    QCOMPARE(updates.last().jsonObject().value("id").toInteger(), made->id);
    QCOMPARE(updates.last().jsonObject().value("code").toString(), made->code);
    QCOMPARE(updates.last().jsonObject().value("name").toString(), QStringLiteral("Eau de source gazeuse"));
    QCOMPARE(posts.last().body, posts.first().body);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // A request a fault cut off is never answered: the log would hold the cleanup's wait.
    m_f->server.clearLog();
}

// A stored article's change left unconfirmed, then edited again: the new body is another intent,
// so the server does not give the first change back and drop the edit.
void TestDetailArticlePage::aStoredArticleRetypedAfterALostAnswerKeepsTheEdit()
{
    const standin::Catalogue& catalogue
        = m_f->server.book<standin::ArticleBook>().catalogue(standin::demo::companyCode.toString());
    // This case uses an article of the demo catalogue and not the canned 900, because the server
    // must really apply the change for the final name to be checked.
    const qint64 id = catalogue.products.first().id;
    const QString path = kProducts + QStringLiteral("/%1").arg(id);
    OpenEditor open(*m_f, id);
    QTRY_VERIFY(open.page->editPage());
    open.type("name", QStringLiteral("Premier nom"));
    // The faults are added once the page has loaded: set earlier, the one on GET would be spent on
    // opening the article. Here it hits the read-back after the lost PUT, so the page cannot learn
    // whether the change was stored.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT %1 reset").arg(path)));
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET %1 status=502").arg(path)));
    open.save();
    QTRY_VERIFY(shownSnackbar(&open.window.navigator).contains(QStringLiteral("réessayez")));
    QTRY_VERIFY(open.page->editPage()->saveButton()->isEnabled());
    open.type("name", QStringLiteral("Second nom"));
    open.save();
    QTRY_VERIFY(!open.page);
    QCOMPARE(shownSnackbar(&open.window.navigator), QStringLiteral("Enregistrement effectué avec succès"));
    QCOMPARE(m_f->server.book<standin::ArticleBook>()
                 .catalogue(standin::demo::companyCode.toString())
                 .product(id)
                 ->name,
        QStringLiteral("Second nom"));
    const QList<standin::HttpRequest> updates = m_f->requests(path, "PUT");
    // An update replaces the article, so the second one can simply go with the new name under a
    // new key. There is no need to repeat the first, unlike a creation, where repeating is what
    // prevents a second article.
    QCOMPARE(updates.size(), 2);
    QVERIFY(updates.last().header("Idempotency-Key") != updates.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestDetailArticlePage::aTwinDifferingInOneFieldIsNotTakenForTheSave_data()
{
    QTest::addColumn<bool>("stored"); // the stored article edited, else a new one beside its twin
    QTest::addColumn<QString>("field"); // the one figure that differs
    QTest::newRow("a stored article, only its standard cost changed") << true << "standardCostHt";
    QTest::newRow("a new article, an older one of its name and family at another cost")
        << false << "standardCostHt";
    QTest::newRow("a stored article, only its selling price changed") << true << "sellingPriceHt";
    QTest::newRow("a new article, an older one of its name and family at another price")
        << false << "sellingPriceHt";
}

// A 503 leaves the save unknown and the read-back runs: the article it finds holds everything the
// save sent but one figure, so it is not the save, and the retry makes it.
void TestDetailArticlePage::aTwinDifferingInOneFieldIsNotTakenForTheSave()
{
    QFETCH(bool, stored);
    QFETCH(QString, field);
    // The bytes are kept in a variable because type() takes a plain pointer, which has to stay
    // valid during each call.
    const QByteArray key = field.toLatin1();
    // Only the two figures of the table are known here: any field other than "sellingPriceHt" is
    // read as the standard cost, so a new row on another field needs a new branch.
    const auto figure = [&field](const standin::StandinProduct& product) {
        return field == u"sellingPriceHt" ? product.sellingPriceHt : product.standardCostHt;
    };
    const QString name = QStringLiteral("Sirop de menthe");
    // The first row is taken for the twin as well as for the new article, which gives both the
    // same family. With the same name, the typed figure is all that sets them apart.
    const auto chooseFamily = [](OpenEditor& open) {
        SearchablePicker<Famille>* picker = open.page->familyPicker();
        QTest::mouseClick(picker->display(), Qt::LeftButton);
        QTRY_VERIFY(picker->rowLabels().size() > 1);
        picker->chooseRow(0);
    };
    const auto catalogue = [this]() -> standin::Catalogue& {
        return m_f->server.book<standin::ArticleBook>().catalogue(standin::demo::companyCode.toString());
    };
    std::optional<qint64> id;
    if (stored) {
        id = catalogue().products.first().id;
    } else {
        // The twin is made through the form itself, so it is stored the way the page would store
        // any article, with the figure at 5 against the 7.5 typed later.
        OpenEditor twin(*m_f, std::nullopt);
        twin.type("name", name);
        chooseFamily(twin);
        twin.type(key.constData(), QStringLiteral("5"));
        twin.save();
        QTRY_VERIFY(!twin.page);
    }
    // Counted after the twin was made, so a new article adds exactly one and an edited one adds
    // none.
    const qsizetype before = catalogue().products.size();
    OpenEditor open(*m_f, id);
    QTRY_VERIFY(open.page->editPage());
    if (!stored) {
        open.type("name", name);
        chooseFamily(open);
    }
    open.type(key.constData(), QStringLiteral("7.5"));
    const QString path = stored ? kProducts + QStringLiteral("/%1").arg(*id) : kProducts;
    // A 503 writes nothing, so whatever the read-back finds is the older article. Taking it for
    // the save would close the page and lose the 7.5.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("%1 %2 status=503").arg(stored ? "PUT" : "POST", path)));
    open.save();
    QTRY_VERIFY2(shownSnackbar(&open.window.navigator).contains(QStringLiteral("réessayez")),
        qPrintable(shownSnackbar(&open.window.navigator)));
    QVERIFY(open.page);
    QTRY_VERIFY(open.page->editPage()->saveButton()->isEnabled());
    open.save();
    QTRY_VERIFY(!open.page);
    QCOMPARE(shownSnackbar(&open.window.navigator), QStringLiteral("Enregistrement effectué avec succès"));
    QCOMPARE(catalogue().products.size(), before + (stored ? 0 : 1));
    // A new article is expected at the end of the catalogue. The twin stands before it with the
    // same name, so searching by name could return the wrong one.
    const standin::StandinProduct& saved = stored ? *catalogue().product(*id) : catalogue().products.last();
    QCOMPARE(figure(saved), 7.5);
    if (!stored)
        QCOMPARE(saved.name, name);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestDetailArticlePage::aBarcodeOfAnotherArticleIsARefusal_data()
{
    QTest::addColumn<bool>("stored"); // a stored article given the barcode, else a new one
    QTest::addColumn<bool>("retried"); // a 503 first, and the barcode taken before the retry
    QTest::newRow("a new article") << false << false;
    QTest::newRow("a stored article") << true << false;
    // Another user made the very article meanwhile: the refusal of the retry is theirs, not this
    // save's, even though the article read back holds all it sent.
    QTest::newRow("a new article, taken between its attempts") << false << true;
}

// "déjà associé à un autre article" is another article's doing: the page says it in the server's
// words and keeps what is typed, never taking that article for its save.
void TestDetailArticlePage::aBarcodeOfAnotherArticleIsARefusal()
{
    QFETCH(bool, stored);
    QFETCH(bool, retried);
    standin::Catalogue& catalogue
        = m_f->server.book<standin::ArticleBook>().catalogue(standin::demo::companyCode.toString());
    // A copy, not a reference: the catalogue can grow during the case, which could leave a
    // reference into its list dangling.
    const standin::StandinProduct other = catalogue.products.at(1);
    // In the retried case the barcode must be free at first, so that the other user can take it
    // between the two attempts. In the others it already belongs to the second article of the
    // catalogue.
    const QString barcode = retried ? QStringLiteral("6191112227777") : other.reference;
    const std::optional<qint64> id
        = stored ? std::optional<qint64>(catalogue.products.first().id) : std::nullopt;
    const qsizetype before = catalogue.products.size();
    OpenEditor open(*m_f, id);
    QTRY_VERIFY(open.page->editPage());
    if (!stored) {
        open.type("name", QStringLiteral("Eau de table"));
        SearchablePicker<Famille>* picker = open.page->familyPicker();
        QTest::mouseClick(picker->display(), Qt::LeftButton);
        QTRY_VERIFY(picker->rowLabels().size() > 1);
        picker->chooseRow(0);
    }
    open.type("barcode", barcode);
    const QString path = stored ? kProducts + QStringLiteral("/%1").arg(*id) : kProducts;
    const QByteArray method = stored ? "PUT" : "POST";
    if (retried) {
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 status=503").arg(kProducts)));
        open.save();
        QTRY_VERIFY(shownSnackbar(&open.window.navigator).contains(QStringLiteral("réessayez")));
        QTRY_VERIFY(open.page->editPage()->saveButton()->isEnabled());
        // The other user's request repeats the page's own body, taken from the log, under a fresh
        // key. The article it makes matches everything this page sent, so comparing the contents
        // could not tell whose it is; the refusal of the retry has to decide.
        const QJsonObject sent = m_f->requests(kProducts, "POST").first().jsonObject();
        HttpOptions elsewhere;
        IdempotencyKey::fresh().applyTo(elsewhere);
        awaitTask(m_f->client->postJson<QJsonObject>(
            ArticleEndpoints::productsUrl(), RequestData(sent), {}, std::move(elsewhere)));
    }
    open.save();
    QTRY_COMPARE(shownSnackbar(&open.window.navigator),
        QStringLiteral("Ce code-barres est déjà associé à un autre article."));
    QVERIFY(open.page);
    QTRY_VERIFY(open.page->editPage()->saveButton()->isEnabled());
    QCOMPARE(open.text("barcode"), barcode);
    // The one article more in the retried case is the other user's. The page itself has added
    // nothing.
    QCOMPARE(catalogue.products.size(), before + (retried ? 1 : 0));
    QCOMPARE(std::ranges::count(catalogue.products, barcode, &standin::StandinProduct::reference), 1);
    if (stored)
        QCOMPARE(catalogue.product(*id)->reference, catalogue.products.first().reference);
    QCOMPARE(m_f->requests(path, method).size(), retried ? 3 : 1); // the other user's, retried
}

void TestDetailArticlePage::savingAnEditedArticle_data()
{
    QTest::addColumn<QString>("sector");
    QTest::addColumn<QJsonValue>("standardCostHt");
    QTest::addColumn<QJsonValue>("tierPrices");
    // The tier as it is sent, with all its keys: what the loaded tier did not have goes as null,
    // except "active", which becomes true.
    const QJsonArray tiers { QJsonObject { { "minQty", 10 }, { "maxQty", QJsonValue::Null }, { "priceHt", 8 },
        { "priceTtc", QJsonValue::Null }, { "startDate", QJsonValue::Null }, { "endDate", QJsonValue::Null },
        { "active", true }, { "priority", QJsonValue::Null } } };
    QTest::newRow("retail") << "RETAIL" << QJsonValue(5) << QJsonValue(tiers);
    // In a restaurant the loaded cost of 5 and the loaded tier are not sent back: the cost goes as
    // 0 and the tiers as null.
    QTest::newRow("restaurant") << "RESTAURANT" << QJsonValue(0) << QJsonValue(QJsonValue::Null);
}

void TestDetailArticlePage::savingAnEditedArticle()
{
    QFETCH(QString, sector);
    QFETCH(QJsonValue, standardCostHt);
    QFETCH(QJsonValue, tierPrices);
    m_f->preferences.setString(QStringLiteral("sectorType"), sector);
    answerDetails(detailsJson());
    m_f->server.answerWith("PUT", kProducts + "/900", standin::Answer::json(200, detailsJson()));
    OpenEditor open(*m_f, 900);
    QTRY_VERIFY(open.page->editPage());
    open.type("imageUrl", QStringLiteral(" https://img.exemple.tn/the.png "));
    open.save();
    QTRY_COMPARE(m_f->requests(kProducts + "/900", "PUT").size(), 1);
    const QJsonObject body = m_f->requests(kProducts + "/900", "PUT").last().jsonObject();
    QCOMPARE(body.value("id"), QJsonValue(900));
    QCOMPARE(body.value("code"), QJsonValue("ART900"));
    QCOMPARE(body.value("description"), QJsonValue("Boîte de 25 sachets"));
    QCOMPARE(body.value("active"), QJsonValue(true));
    QCOMPARE(body.value("codeCategory"), QJsonValue("FAM001"));
    QCOMPARE(body.value("sellingPriceTtc"), QJsonValue(11.9));
    // The HT sent is the one derived from the TTC, 11.9 / 1.19 = 10, and not the 9 that was
    // loaded, although no price was touched here.
    QCOMPARE(body.value("sellingPriceHt"), QJsonValue(10));
    QCOMPARE(body.value("standardCostHt"), standardCostHt);
    QCOMPARE(body.value("tierPrices"), tierPrices);
    QCOMPARE(body.value("imageUrl"), QJsonValue("https://img.exemple.tn/the.png"));
    QCOMPARE(body.value("manufacturingPolicy"), QJsonValue("MAKE_TO_STOCK"));
    QCOMPARE(body.value("sellable"), QJsonValue(true));
    QTRY_VERIFY(!open.page);
}

void TestDetailArticlePage::theBarcodeIsLookedUpOnFocusLoss_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("asked"); // empty: no request
    QTest::addColumn<QString>("notice"); // empty: nothing shown
    QTest::addColumn<bool>("card");
    QTest::newRow("found, trimmed") << "  6191234567890 "
                                    << "6191234567890"
                                    << "" << true;
    QTest::newRow("unknown")
        << "6190000000001"
        << "6190000000001"
        << "Ce code-barres n'est pas encore connu d'Zantiro. Vous pouvez créer le produit normalement."
        << false;
    // The server is asked about this code, but its answer brings neither a card nor a notice, so
    // the banner has to disappear.
    QTest::newRow("ineligible") << "2000000123456"
                                << "2000000123456"
                                << "" << false;
    // Too short to be looked up: no request leaves, and the result of an earlier barcode is taken
    // away.
    QTest::newRow("five characters") << "61912"
                                     << ""
                                     << "" << false;
}

void TestDetailArticlePage::theBarcodeIsLookedUpOnFocusLoss()
{
    QFETCH(QString, typed);
    QFETCH(QString, asked);
    QFETCH(QString, notice);
    QFETCH(bool, card);
    OpenEditor open(*m_f, std::nullopt);
    ReferenceLookupBanner* banner = open.page->referenceBanner();
    // An earlier result goes back to idle when a short barcode is left.
    open.type("barcode", QStringLiteral("6199876543210"));
    // The first barcode puts a card on the screen, so the hiding checked afterwards is a real
    // change and not the banner's starting state.
    open.leaveBarcode();
    QTRY_VERIFY(banner->card()->isVisible());
    const QString lookups = QStringLiteral("/api/reference/products/by-barcode/");

    open.type("barcode", typed);
    // Counted before the field is left, so that exactly one more request is expected. One loss of
    // focus may not ask twice.
    const qsizetype before = m_f->requests(lookups + asked, "GET").size();
    open.leaveBarcode();
    if (asked.isEmpty()) {
        QTRY_VERIFY(!banner->isVisible());
        return;
    }
    QTRY_COMPARE(m_f->requests(lookups + asked, "GET").size(), before + 1);
    // Waits for the answer itself. The checks after it also expect things not to show, and before
    // the answer they would pass for no reason.
    QTRY_VERIFY(m_f->requests(lookups + asked, "GET").last().status != 0);
    QTRY_COMPARE(banner->card()->isVisible(), card);
    QTRY_COMPARE(banner->isVisible(), card || !notice.isEmpty());
    QTRY_VERIFY(!banner->progress()->isVisible());
    if (!notice.isEmpty())
        QCOMPARE(banner->notice()->text(), notice);
    if (card)
        QCOMPARE(
            banner->productLine()->text(), QStringLiteral("Eau minérale naturelle 1,5 L · Source Bleue"));
}

void TestDetailArticlePage::applyingAReferenceFillsOnlyWhatIsEmpty()
{
    OpenEditor open(*m_f, std::nullopt);
    ReferenceLookupBanner* banner = open.page->referenceBanner();
    open.type("barcode", QStringLiteral("6199876543210"));
    open.leaveBarcode();
    QTRY_VERIFY(banner->card()->isVisible());
    QCOMPARE(banner->categoryLine()->text(), QStringLiteral("Confiserie"));
    QTest::mouseClick(banner->applyButton(), Qt::LeftButton);
    QCOMPARE(open.text("name"), QStringLiteral("Chocolat au lait 100 g"));
    // The name is filled at once, but the family has to be found on the server by its code first,
    // so only the family is waited for.
    QTRY_COMPARE(open.page->familyPicker()->display()->text(), QStringLiteral("FAM008 - Confiserie"));
    QCOMPARE(m_f->requests("/api/categories/searchByCodeOrName", "GET").last().rawQuery,
        QStringLiteral("value=FAM008&page=0&size=5"));
    QCOMPARE(open.text("barcode"), QStringLiteral("6199876543210"));
    QVERIFY(banner->card()->isVisible());

    // What the user typed or chose stays.
    OpenEditor typed(*m_f, std::nullopt);
    typed.type("name", QStringLiteral("Mon chocolat"));
    typed.page->familyPicker()->setSelected(Famille { 2, "FAM002", "Épicerie", true, std::nullopt });
    typed.type("barcode", QStringLiteral("6199876543210"));
    typed.leaveBarcode();
    QTRY_VERIFY(typed.page->referenceBanner()->card()->isVisible());
    // The number of searches is taken before the click: with a family already chosen, applying the
    // reference should not even ask for one.
    const qsizetype searches = m_f->requests("/api/categories/searchByCodeOrName", "GET").size();
    QTest::mouseClick(typed.page->referenceBanner()->applyButton(), Qt::LeftButton);
    QCOMPARE(typed.text("name"), QStringLiteral("Mon chocolat"));
    QCOMPARE(typed.page->familyPicker()->selected()->code, QStringLiteral("FAM002"));
    QCOMPARE(m_f->requests("/api/categories/searchByCodeOrName", "GET").size(), searches);
}

void TestDetailArticlePage::aFamilyChosenDuringTheSearchWins()
{
    OpenEditor open(*m_f, std::nullopt);
    open.type("barcode", QStringLiteral("6191234567890"));
    open.leaveBarcode();
    QTRY_VERIFY(open.page->referenceBanner()->card()->isVisible());
    // The click starts the search, and the family is set before the event loop runs again. The
    // answer therefore cannot arrive first, and the order under test is certain.
    QTest::mouseClick(open.page->referenceBanner()->applyButton(), Qt::LeftButton);
    // The user picks a family before the search's answer comes back.
    open.page->familyPicker()->setSelected(Famille { 3, "FAM003", "Produits laitiers", true, std::nullopt });
    QTRY_COMPARE(m_f->requests("/api/categories/searchByCodeOrName", "GET").size(), 1);
    QTRY_VERIFY(m_f->requests("/api/categories/searchByCodeOrName", "GET").last().status != 0);
    // The server having answered does not mean that the page has read it. Running the pending
    // events gives a late answer its chance to overwrite the choice before the check.
    QCoreApplication::processEvents();
    QCOMPARE(open.page->familyPicker()->selected()->code, QStringLiteral("FAM003"));
}

void TestDetailArticlePage::priceReactions_data()
{
    QTest::addColumn<double>("tva");
    QTest::addColumn<double>("fodec");
    QTest::addColumn<QStringList>("typed"); // "key=text", in order
    QTest::addColumn<QStringList>("expected"); // "key=text"
    QTest::newRow("HT gives TTC at 1.2019")
        << 0.19 << 0.01 << QStringList { "sellingPriceHt=10" } << QStringList { "sellingPriceTtc=12.019" };
    QTest::newRow("TTC gives HT at 1.2019") << 0.19 << 0.01 << QStringList { "sellingPriceTtc=12.019" }
                                            << QStringList { "sellingPriceHt=10.000" };
    // One typed margin moves two prices: 8 × 1.25 = 10 without tax, then 10 × 1.19 = 11.9 with it.
    // The cost with tax, 8 × 1.19 = 9.52, came from the cost typed before.
    QTest::newRow("a cost and a margin give the price")
        << 0.19 << 0.0 << QStringList { "standardCostHt=8", "margin=25" }
        << QStringList { "standardCostTtc=9.520", "sellingPriceHt=10.000", "sellingPriceTtc=11.900" };
    QTest::newRow("a cost TTC gives its HT")
        << 0.19 << 0.0 << QStringList { "standardCostTtc=11,9" } << QStringList { "standardCostHt=10.000" };
    QTest::newRow("below the cost the margin is negative")
        << 0.0 << 0.0 << QStringList { "standardCostHt=10", "sellingPriceHt=9" }
        << QStringList { "margin=-10.0" };
    // With no cost the margin shows 0, and a margin typed on it gives a price of 0, which replaces
    // the 9 typed before.
    QTest::newRow("no cost: margin 0 and a margin gives 0")
        << 0.0 << 0.0 << QStringList { "sellingPriceHt=9", "margin=30" }
        << QStringList { "sellingPriceHt=0.000", "sellingPriceTtc=0.000" };
}

void TestDetailArticlePage::priceReactions()
{
    QFETCH(double, tva);
    QFETCH(double, fodec);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    OpenEditor open(*m_f, std::nullopt);
    // The rates are chosen before any price is typed: changed afterwards, they would themselves
    // move the prices that include tax.
    open.choose(open.page->tvaBox(), tva);
    open.choose(open.page->fodecBox(), fodec);
    for (const QString& step : typed) {
        const QStringList kv = step.split('=');
        open.typeIn(open.page->field(kv[0])->lineEdit(), kv[1]);
    }
    for (const QString& want : expected) {
        const QStringList kv = want.split('=');
        QCOMPARE(open.page->field(kv[0])->text(), kv[1]);
    }
}

void TestDetailArticlePage::aRateChangeMovesWhatFollowsHt()
{
    // At the article's 19 % these costs read 4 × 1.19 = 4.760 and 4.5 × 1.19 = 5.355 with tax. At
    // 7 % the first becomes 4.280.
    QJsonObject json = detailsJson(
        { { "pricingSnapshot", QJsonObject { { "pmpCostHt", 4 }, { "lastPurchasePriceHt", 4.5 } } } });
    json.insert("tierPrices",
        QJsonArray { QJsonObject { { "minQty", 1 }, { "maxQty", 9 }, { "priceHt", 8 } },
            QJsonObject { { "minQty", 10 }, { "priceHt", 7 }, { "priceTtc", 9 } } });
    answerDetails(json);
    OpenEditor open(*m_f, 900);
    QTRY_VERIFY(open.page->editPage());
    QCOMPARE(open.text("pmpTtc"), QStringLiteral("4.760"));
    QCOMPARE(open.text("lastPurchaseTtc"), QStringLiteral("5.355"));

    open.choose(open.page->tvaBox(), 0.07);
    // The price excluding tax stays; what includes tax follows.
    QCOMPARE(open.text("sellingPriceHt"), QStringLiteral("10.000"));
    QCOMPARE(open.text("sellingPriceTtc"), QStringLiteral("10.700"));
    QCOMPARE(open.text("standardCostHt"), QStringLiteral("5.000"));
    QCOMPARE(open.text("standardCostTtc"), QStringLiteral("5.350"));
    QCOMPARE(open.text("pmpTtc"), QStringLiteral("4.280"));
    // A tier with only its HT gets a TTC; one with both keeps them.
    const QList<TierPriceUpsertModel>& tiers = open.page->tiersPanel()->tiers();
    QCOMPARE(fixedDecimals(*tiers[0].priceTtc), QStringLiteral("8.560"));
    // 7 × 1.07 would be 7.49, so the 9 shows that a tier which came with both prices is left
    // alone.
    QCOMPARE(tiers[1].priceTtc, 9.0);
    QCOMPARE(tiers[1].priceHt, 7.0);
}

void TestDetailArticlePage::theMarginFollowsTheAppliedBasis()
{
    // Standard cost applied: the margin follows the cost as it is typed.
    answerDetails(detailsJson({ { "pricingSnapshot",
        QJsonObject { { "appliedCostBasis", "STANDARD_COST" }, { "selectedCostHt", 5 } } } }));
    OpenEditor standard(*m_f, 900);
    QTRY_VERIFY(standard.page->editPage());
    QCOMPARE(standard.text("margin"), QStringLiteral("100.0")); // 10 on 5
    // The selling price without tax is 10, derived from the TTC, so a cost of 8 gives (10 - 8) / 8
    // = 25 %.
    standard.typeIn(standard.page->field("standardCostHt")->lineEdit(), QStringLiteral("8"));
    QCOMPARE(standard.text("margin"), QStringLiteral("25.0"));

    // PMP applied: the server's selected cost, whatever standard cost is typed.
    answerDetails(detailsJson(
        { { "pricingSnapshot", QJsonObject { { "appliedCostBasis", "PMP" }, { "selectedCostHt", 8 } } } }));
    OpenEditor pmp(*m_f, 900);
    QTRY_VERIFY(pmp.page->editPage());
    QCOMPARE(pmp.text("margin"), QStringLiteral("25.0"));
    // On the typed cost of 2 the margin would jump to 400 %. It stays on the selected cost of 8.
    pmp.typeIn(pmp.page->field("standardCostHt")->lineEdit(), QStringLiteral("2"));
    QCOMPARE(pmp.text("margin"), QStringLiteral("25.0"));
}

void TestDetailArticlePage::anotherCostBasisReloadsOnlyTheServersCosts()
{
    answerDetails(detailsJson(
        { { "stockByWarehouse",
              QJsonArray { QJsonObject { { "warehouseId", 4 }, { "warehouseCode", "DEP-04" } } } },
            { "pricingSnapshot",
                QJsonObject { { "requestedCostBasis", "PMP" }, { "appliedCostBasis", "PMP" } } } }));
    OpenEditor open(*m_f, 900);
    QTRY_VERIFY(open.page->editPage());
    ArticlePricesSection* prices = open.page->pricesSection();
    QStringList views;
    for (int i = 0; i < prices->viewBox()->count(); ++i)
        views << prices->viewBox()->itemText(i);
    QCOMPARE(views, (QStringList { "Globale", "Dépôt DEP-04" }));
    // isHidden() looks at the widget's own state. isVisible() would also be false because of a
    // parent that is not shown, and the check would pass without proving anything.
    QVERIFY(prices->fallbackLine()->isHidden());
    // Typed and not saved before the reloads, to see that they bring new costs without putting the
    // loaded price back.
    open.typeIn(open.page->field("sellingPriceHt")->lineEdit(), QStringLiteral("12"));

    answerDetails(detailsJson(
        { { "stockByWarehouse",
              QJsonArray { QJsonObject { { "warehouseId", 4 }, { "warehouseCode", "DEP-04" } } } },
            { "pricingSnapshot",
                QJsonObject { { "pmpCostHt", 6 }, { "lastPurchasePriceHt", 6.5 },
                    { "requestedCostBasis", "LAST_PURCHASE" }, { "appliedCostBasis", "PMP" },
                    { "fallbackApplied", true }, { "globalFallbackApplied", true },
                    { "selectedCostHt", 6 } } } }));
    open.choose(prices->viewBox(), 4);
    open.choose(prices->basisBox(), QStringLiteral("LAST_PURCHASE"));
    // One read for the opening, one for the warehouse and one for the basis.
    QTRY_COMPARE(m_f->requests(kProducts + "/900", "GET").size(), 3);
    // The two reloads travel on their own connections, so the stand-in may log them either way
    // round: the basis reload is the one asking for LAST_PURCHASE, and it keeps the warehouse.
    const QList<standin::HttpRequest> gets = m_f->requests(kProducts + "/900", "GET");
    const auto basisReload
        = std::find_if(gets.cbegin(), gets.cend(), [](const standin::HttpRequest& request) {
              return request.queryValue("costBasis") == QStringLiteral("LAST_PURCHASE");
          });
    QVERIFY(basisReload != gets.cend());
    QCOMPARE(basisReload->queryValue("warehouseId"), QStringLiteral("4"));
    QTRY_COMPARE(open.text("pmpHt"), QStringLiteral("6.000"));
    QTRY_VERIFY(prices->reloadingBar()->isHidden());
    QCOMPARE(open.text("lastPurchaseHt"), QStringLiteral("6.500"));
    QCOMPARE(prices->viewLine()->text(), QStringLiteral("Vue : Dépôt DEP-04"));
    QVERIFY(!prices->globalFallbackLine()->isHidden());
    QCOMPARE(prices->globalFallbackLine()->text(),
        QStringLiteral("Aucun coût exploitable dans ce dépôt. Coût global utilisé."));
    QVERIFY(!prices->fallbackLine()->isHidden());
    QCOMPARE(
        prices->fallbackLine()->text(), QStringLiteral("Coût demandé : LAST_PURCHASE · coût utilisé : PMP"));
    // What the user typed stays; the margin is on the new selected cost.
    QCOMPARE(open.text("sellingPriceHt"), QStringLiteral("12"));
    // (12 - 6) / 6 = 100 %: the typed price on the cost that the reload brought.
    QCOMPARE(open.text("margin"), QStringLiteral("100.0"));

    answerDetails(detailsJson({ { "pricingSnapshot", QJsonObject { { "fallbackApplied", true } } } }));
    open.choose(prices->basisBox(), QStringLiteral("STANDARD_COST"));
    // The answer names neither basis this time. The requested one is then the choice made in the
    // box, and the one used reads as unavailable.
    QTRY_COMPARE(prices->fallbackLine()->text(),
        QStringLiteral("Coût demandé : STANDARD_COST · coût utilisé : indisponible"));
    // The chosen warehouse is no longer among those loaded.
    QCOMPARE(prices->viewLine()->text(), QStringLiteral("Vue : Dépôt #"));
}

void TestDetailArticlePage::theCompanyBasisArrivesOnANewArticle()
{
    m_f->server.answerWith("GET", "/api/settings/profitability",
        standin::Answer::json(200, QJsonObject { { "profitabilityCostBasis", "STANDARD_COST" } }));
    OpenEditor open(*m_f, std::nullopt);
    // The company's basis comes with the settings, after the form is shown, so the case waits for
    // the margin before it looks at the box.
    QTRY_COMPARE(open.text("margin"), QStringLiteral("0.0"));
    QCOMPARE(open.page->pricesSection()->requestedBasis(), ProfitabilityCostBasis::STANDARD_COST);
    QCOMPARE(open.page->pricesSection()->basisBox()->currentText(), QStringLiteral("Coût standard"));
    // Creating, a choice is only recorded.
    open.choose(open.page->pricesSection()->basisBox(), QStringLiteral("PMP"));
    // There is no stored article to read costs for, so choosing a basis may not lead to any
    // request that carries one.
    QVERIFY(std::ranges::none_of(
        m_f->server.requests(), [](const auto& r) { return r.hasQueryItem("costBasis"); }));
    QVERIFY(open.page->pricesSection()->reloadingBar()->isHidden());
}

void TestDetailArticlePage::tierPrices()
{
    OpenEditor open(*m_f, std::nullopt);
    open.choose(open.page->tvaBox(), 0.19);
    TierPricesPanel* panel = open.page->tiersPanel();
    QVERIFY(!panel->header()->isChecked());
    QTest::mouseClick(panel->header(), Qt::LeftButton);
    QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    QTRY_COMPARE(panel->rowCount(), 1);
    QCOMPARE(panel->rowField(0, "min")->text(), QStringLiteral("1.000"));
    QCOMPARE(panel->rowField(0, "max")->text(), QString());
    QCOMPARE(panel->rowField(0, "ht")->text(), QString());
    QCOMPARE(panel->rowField(0, "priority")->text(), QStringLiteral("0"));
    QVERIFY(panel->rowActive(0)->isChecked());
    // A new row starts from a quantity of 1 and has no price, so the panel says at once what is
    // missing. The message goes as soon as the first price is typed.
    QCOMPARE(panel->subtitle()->text(), QStringLiteral("Chaque palier doit avoir un prix HT ou TTC"));

    // Typed key by key, a price gives the other, which follows it; the field typed in keeps its text.
    QLineEdit* ht = panel->rowField(0, "ht")->lineEdit();
    QTest::keyClicks(ht, QStringLiteral("10"));
    // The box being typed in is not rewritten to three decimals, which would disturb the typing.
    // The computed one is, since nobody is typing in it.
    QCOMPARE(panel->rowField(0, "ht")->text(), QStringLiteral("10"));
    QCOMPARE(panel->rowField(0, "ttc")->text(), QStringLiteral("11.900"));
    QVERIFY(panel->subtitle()->isHidden());
    ht->selectAll();
    QTest::keyClicks(ht, QStringLiteral("25"));
    QCOMPARE(panel->rowField(0, "ttc")->text(), QStringLiteral("29.750"));
    // A TTC typed by hand stays; the HT emptied then comes back from it at once.
    QLineEdit* ttc = panel->rowField(0, "ttc")->lineEdit();
    ttc->selectAll();
    QTest::keyClicks(ttc, QStringLiteral("30"));
    ht->selectAll();
    QTest::keyClicks(ht, QStringLiteral("24"));
    // The typed 30 stays although 24 × 1.19 is 28.56. Emptying the HT next computes it from that
    // TTC: 30 / 1.19 = 25.210.
    QCOMPARE(panel->tiers()[0].priceTtc, 30.0);
    open.typeIn(ht, QString());
    QCOMPARE(fixedDecimals(*panel->tiers()[0].priceHt), QStringLiteral("25.210"));
    open.typeIn(panel->rowField(0, "max")->lineEdit(), QStringLiteral("10"));
    QCOMPARE(panel->tiers()[0].maxQty, 10.0);

    QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    QTRY_COMPARE(panel->rowCount(), 2);
    open.typeIn(panel->rowField(1, "min")->lineEdit(), QStringLiteral("10"));
    open.typeIn(panel->rowField(1, "ttc")->lineEdit(), QStringLiteral("9"));
    open.typeIn(panel->rowField(1, "priority")->lineEdit(), QStringLiteral("2"));
    // The first tier ends at 10 and the second starts at 10. Both bounds count, so that quantity
    // belongs to the two of them.
    QCOMPARE(panel->subtitle()->text(), QStringLiteral("Chevauchement de quantités détecté."));
    // Emptying the maximum removes it.
    open.typeIn(panel->rowField(0, "max")->lineEdit(), QString());
    QVERIFY(!panel->tiers()[0].maxQty);

    // Removing the first row leaves one showing the second tier.
    QTest::mouseClick(panel->rowDelete(0), Qt::LeftButton);
    QTRY_COMPARE(panel->rowCount(), 1);
    // The fields are asked for again by row number. The ones held in ht and ttc belonged to the
    // deleted row and may not be used after it.
    QCOMPARE(panel->rowField(0, "min")->text(), QStringLiteral("10.000"));
    QCOMPARE(panel->rowField(0, "ttc")->text(), QStringLiteral("9.000"));
    QCOMPARE(panel->rowField(0, "priority")->text(), QStringLiteral("2"));
    // An emptied minimum counts as 0 and is reported, unlike an emptied maximum, which makes the
    // tier open-ended.
    open.typeIn(panel->rowField(0, "min")->lineEdit(), QString());
    QCOMPARE(panel->subtitle()->text(), QStringLiteral("Chaque palier doit avoir minQty > 0"));
}

void TestDetailArticlePage::tierFiguresReadAsAmounts_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown"); // each box holds "7" before
    QTest::addColumn<bool>("refused");
    QTest::addColumn<double>("value");

    QTest::newRow("decimal comma") << false << QStringLiteral("2,5") << QStringLiteral("2,5") << false << 2.5;
    QTest::newRow("decimal point") << false << QStringLiteral("2.5") << QStringLiteral("2.5") << false << 2.5;
    // The digits are turned into Latin ones and the Arabic decimal separator into a comma, so the
    // box shows "12,5" and the tier takes 12.5.
    QTest::newRow("arabic-indic digits")
        << false << QStringLiteral("١٢٫٥") << QStringLiteral("12,5") << false << 12.5;
    QTest::newRow("arabic-indic paste")
        << true << QStringLiteral("٣٠") << QStringLiteral("30") << false << 30.0;
    QTest::newRow("a paste with letters is refused whole")
        << true << QStringLiteral("12abc") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("inf refused") << true << QStringLiteral("inf") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("nan refused") << true << QStringLiteral("nan") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("a fourth decimal refused")
        << true << QStringLiteral("1,2345") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("no sign") << true << QStringLiteral("-5") << QStringLiteral("7") << true << 7.0;
}

// The quantities and prices of a tier: what the box shows, whether it says why it refused, and the
// figure the tier takes.
void TestDetailArticlePage::tierFiguresReadAsAmounts()
{
    QFETCH(bool, pasted);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    QFETCH(double, value);
    OpenEditor open(*m_f, std::nullopt);
    TierPricesPanel* panel = open.page->tiersPanel();
    QTest::mouseClick(panel->header(), Qt::LeftButton);
    QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    QTRY_COMPARE(panel->rowCount(), 1);
    // The minimum is a plain number while the other three figures are optional. Wrapping it gives
    // all branches one type, so a single comparison serves the four boxes.
    const auto figure = [panel](const QString& key) {
        const TierPriceUpsertModel tier = panel->tiers()[0];
        return key == QLatin1String("min") ? std::optional(tier.minQty)
            : key == QLatin1String("max")  ? tier.maxQty
            : key == QLatin1String("ht")   ? tier.priceHt
                                           : tier.priceTtc;
    };
    // TTC before HT: a price typed in one box fills the other, which then no longer starts at "7".
    for (const QString& key :
        { QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("ttc"), QStringLiteral("ht") }) {
        CustomFormTextFieldForm* field = panel->rowField(0, key);
        QLineEdit* edit = field->lineEdit();
        edit->setFocus();
        open.typeIn(edit, QStringLiteral("7"));
        QCOMPARE(edit->text(), QStringLiteral("7"));
        if (pasted) {
            open.typeIn(edit, input);
        } else {
            // The characters are sent as key events that carry their own text, because keyClicks
            // goes through Latin-1, which has no Arabic-Indic digits.
            edit->selectAll();
            for (const QChar c : input)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QCOMPARE(edit->text(), shown);
        AmountInput* amount = AmountInput::of(edit);
        QVERIFY2(amount, qPrintable(key));
        // A reason for the refusal must be there exactly when the row expects one: it fails both
        // on a silent refusal and on a complaint about an accepted text.
        QVERIFY2(amount->refusal().isEmpty() != refused, qPrintable(key));
        QCOMPARE(figure(key), std::optional(value));
    }
}

void TestDetailArticlePage::aTierProblemDoesNotBlockTheSave()
{
    QJsonObject json = detailsJson();
    json.insert("tierPrices",
        QJsonArray { QJsonObject { { "minQty", 1 }, { "maxQty", 10 }, { "priceHt", 8 }, { "priority", 1 } },
            QJsonObject { { "minQty", 10 }, { "priceHt", 7 }, { "active", false } } });
    answerDetails(json);
    m_f->server.answerWith("PUT", kProducts + "/900", standin::Answer::json(200, detailsJson()));
    OpenEditor open(*m_f, 900);
    QTRY_VERIFY(open.page->editPage());
    // The first tier ends at 10, where the second starts, so the panel warns from the moment the
    // article is loaded. The warning informs and does not stop the save: both tiers are sent as
    // they were loaded, the inactive one included.
    QCOMPARE(
        open.page->tiersPanel()->subtitle()->text(), QStringLiteral("Chevauchement de quantités détecté."));
    open.save();
    QTRY_COMPARE(m_f->requests(kProducts + "/900", "PUT").size(), 1);
    const QJsonArray expected {
        QJsonObject { { "minQty", 1 }, { "maxQty", 10 }, { "priceHt", 8 }, { "priceTtc", QJsonValue::Null },
            { "startDate", QJsonValue::Null }, { "endDate", QJsonValue::Null }, { "active", true },
            { "priority", 1 } },
        QJsonObject { { "minQty", 10 }, { "maxQty", QJsonValue::Null }, { "priceHt", 7 },
            { "priceTtc", QJsonValue::Null }, { "startDate", QJsonValue::Null },
            { "endDate", QJsonValue::Null }, { "active", false }, { "priority", QJsonValue::Null } },
    };
    QCOMPARE(m_f->requests(kProducts + "/900", "PUT").last().jsonObject().value("tierPrices"),
        QJsonValue(expected));
    QTRY_VERIFY(!open.page);
}

// As a user types: "2", then "5", at 19 % (the article's VAT, no FODEC).
void TestDetailArticlePage::aTierPriceTypedKeyByKeySavesItsTtc()
{
    answerDetails(detailsJson({ { "tierPrices", QJsonArray {} } }));
    m_f->server.answerWith("PUT", kProducts + "/900", standin::Answer::json(200, detailsJson()));
    OpenEditor open(*m_f, 900);
    QTRY_VERIFY(open.page->editPage());
    TierPricesPanel* panel = open.page->tiersPanel();
    QTest::mouseClick(panel->header(), Qt::LeftButton);
    QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    QTRY_COMPARE(panel->rowCount(), 1);
    // The "2" computes a TTC of 2.38, and the "5" has to move it to 25 × 1.19 = 29.75. A TTC
    // frozen at the first key would be saved as 2.38.
    QTest::keyClicks(panel->rowField(0, "ht")->lineEdit(), QStringLiteral("25"));
    open.save();
    QTRY_COMPARE(m_f->requests(kProducts + "/900", "PUT").size(), 1);
    const QJsonObject tier = m_f->requests(kProducts + "/900", "PUT")
                                 .last()
                                 .jsonObject()
                                 .value("tierPrices")
                                 .toArray()
                                 .first()
                                 .toObject();
    QCOMPARE(tier.value("priceHt").toDouble(), 25.0);
    QCOMPARE(fixedDecimals(tier.value("priceTtc").toDouble()), QStringLiteral("29.750"));
}

void TestDetailArticlePage::theFormWrapsAtTheExpandedWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("expanded") << 1280 << true;
    QTest::newRow("medium") << 900 << false;
    QTest::newRow("compact") << 500 << false;
}

void TestDetailArticlePage::theFormWrapsAtTheExpandedWidth()
{
    QFETCH(int, width);
    QFETCH(bool, wrapped);
    OpenEditor open(*m_f, std::nullopt);
    // The window is resized after the form is open, so the layout has to follow a change of width
    // and not only the width it started with.
    open.window.navigator.resize(width, 760);
    QTRY_COMPARE(open.page->grids().first()->isWrapped(), wrapped);
    QVERIFY(std::ranges::all_of(
        open.page->grids(), [wrapped](ArticleFormGrid* g) { return g->isWrapped() == wrapped; }));
    QWidget* name = open.page->field("name");
    QWidget* barcode = open.page->field("barcode");
    if (wrapped) {
        // Side by side at the section's field width.
        QTRY_COMPARE(name->width(), 540);
        QCOMPARE(barcode->width(), 540);
        // The positions are mapped to the page because the two fields may sit in different
        // parents, whose own coordinates cannot be compared.
        QCOMPARE(name->mapTo(open.page, QPoint()).y(), barcode->mapTo(open.page, QPoint()).y());
        QCOMPARE(barcode->mapTo(open.page, QPoint()).x() - name->mapTo(open.page, QPoint()).x(), 540 + 12);
    } else {
        // One per line, at the section's width.
        const QWidget* card = open.page->findChild<QWidget*>("article_basics");
        QTRY_COMPARE(name->width(), card->contentsRect().width() - 32);
        QCOMPARE(barcode->width(), name->width());
        QVERIFY(barcode->mapTo(open.page, QPoint()).y() > name->mapTo(open.page, QPoint()).y());
        QCOMPARE(name->mapTo(open.page, QPoint()).x(), barcode->mapTo(open.page, QPoint()).x());
    }
}

void TestDetailArticlePage::anEditedArticleHasItsMovementsTab()
{
    answerDetails(detailsJson());
    OpenEditor open(*m_f, 900);
    QTRY_VERIFY(open.page->editPage());
    QTabWidget* tabs = open.page->editPage()->tabs();
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Mouvements"));
    QCOMPARE(tabs->currentIndex(), 0);
    // The movements are read although the first tab is the one shown, so the case waits for them
    // to finish before it goes on.
    QVERIFY(open.page->historyTab());
    QTRY_VERIFY(!open.page->historyTab()->isLoading());

    // The navigator takes the page over at the push, so this pointer is good only as long as the
    // page stays on the stack.
    auto* onMovements = new DetailArticlePage(*m_f->container, 900, {}, true);
    open.window.navigator.push(std::unique_ptr<QWidget>(onMovements));
    QTRY_VERIFY(onMovements->editPage());
    QCOMPARE(onMovements->editPage()->tabs()->currentIndex(), 1);
    // Each of the two pages reads the movements for itself, hence at least two requests.
    QTRY_VERIFY(m_f->requests(kProducts + "/900/stock-history", "GET").size() >= 2);
}

// Widgets, focus and the clipboard need a full QApplication, which this macro creates before it
// runs the cases.
QTEST_MAIN(TestDetailArticlePage)
#include "test_detail_article_page.moc"
