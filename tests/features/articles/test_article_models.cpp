// The product and family records: both product readers, the details answer, the write body and
// the search filter.
#include "core/util/json_read.h"
#include "features/articles/data/product_details_model.h"
#include "features/articles/public/article_model.h"
#include "features/articles/public/famille_model.h"
#include "features/articles/public/product_upsert_model.h"
#include "features/articles/public/stock_status_filter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace zantiro;

namespace {

// Q_ASSERT_X checks syntax only, so well-formed JSON that is not an object, such as an array,
// comes back as an empty object.
QJsonObject parse(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(text, &error).object();
    Q_ASSERT_X(error.error == QJsonParseError::NoError, "parse", text.constData());
    return object;
}

// -1 stands for an absent number in the tables below.
double orMinusOne(const std::optional<double>& value) { return value.value_or(-1); }

// The members stand without their outer braces so that a caller can append more before closing the
// object. The details rows in refusals_data that need one of category, sellingPrice or
// stockSummary gone write their own text instead.
const QByteArray kDetailsBase
    = R"("id":7,"code":"A7","name":"Thé","category":{"id":2},"sellingPrice":{"ht":10,"ttc":11.9},"stockSummary":{})";

// The comma is added here when extra has content, so extra must not start with one:
// details(R"("tva":19)") ends in "stockSummary":{},"tva":19}. With no argument the base members
// alone make the object.
QJsonObject details(const QByteArray& extra = {})
{
    return parse("{" + kDetailsBase + (extra.isEmpty() ? QByteArray() : "," + extra) + "}");
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// _data, which supplies its rows. Renaming one of a pair without the other leaves the test without
// its table.
class TestArticleModels : public QObject {
    Q_OBJECT

private slots:
    void bothReadersTakeTheSameFallbacks_data();
    void bothReadersTakeTheSameFallbacks();
    void defaultsDifferBetweenReaders();
    void refusals_data();
    void refusals();
    void convertsModelAndRecord();
    void detailsToRecord();
    void tierPriceWritesOnlyWhatItHas();
    void writeBodyKeepsEveryKey();
    void tierCopyKeepsWhatIsNotGiven();
    void filterBody_data();
    void filterBody();
    void familiesCompareByIdAndReadLeniently();
};

// Each row gives the values that Article::fromJson and ArticleModel::fromJson followed by toEntity
// must both produce. The number columns use -1 for absent, so no row can expect a real value of
// -1; tva has no absent state and expects 0 when the key is missing.
void TestArticleModels::bothReadersTakeTheSameFallbacks_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("sellingPriceHt");
    QTest::addColumn<double>("standardCostTtc");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("unit"); // "<none>" when absent
    QTest::addColumn<double>("tva");
    // This opening ends in a comma and has no brace, so each row must add at least one more member
    // before closing the object.
    const QByteArray id = R"("code":"A1","name":"Eau",)";
    QTest::newRow("nested price beats flat")
        << QByteArray("{" + id + R"("sellingPrice":{"ht":10},"sellingPriceHt":12})") << 10.0 << -1.0 << -1.0
        << "<none>" << 0.0;
    // A null inside the nested object counts as missing, so the flat 12 is taken instead of
    // leaving the price absent.
    QTest::newRow("nested null falls back on flat")
        << QByteArray("{" + id + R"("sellingPrice":{"ht":null},"sellingPriceHt":12})") << 12.0 << -1.0 << -1.0
        << "<none>" << 0.0;
    QTest::newRow("standard cost nested ttc")
        << QByteArray("{" + id + R"("standardCost":{"ttc":5.95},"standardCostTtc":7})") << -1.0 << 5.95
        << -1.0 << "<none>" << 0.0;
    // Quantity is looked for in three places: quantity itself, then stockSummary.totalOnHand, then
    // stockSummary.totalAvailable. Here 3 wins over the summary's 9.
    QTest::newRow("quantity beats the summary")
        << QByteArray("{" + id + R"("quantity":3,"stockSummary":{"totalOnHand":9}})") << -1.0 << -1.0 << 3.0
        << "<none>" << 0.0;
    // A negative stock on hand is a value like another: -2.5 is kept and the available 4 is not
    // used in its place.
    QTest::newRow("summary on hand") << QByteArray(
        "{" + id + R"("stockSummary":{"totalOnHand":-2.5,"totalAvailable":4}})")
                                     << -1.0 << -1.0 << -2.5 << "<none>" << 0.0;
    // Only a missing or null on-hand figure lets the available one through, which gives 4 here.
    QTest::newRow("summary available when on hand is null")
        << QByteArray("{" + id + R"("stockSummary":{"totalOnHand":null,"totalAvailable":4}})") << -1.0 << -1.0
        << 4.0 << "<none>" << 0.0;
    QTest::newRow("unit fallback") << QByteArray("{" + id + R"("unit":"KG"})") << -1.0 << -1.0 << -1.0 << "KG"
                                   << 0.0;
    QTest::newRow("product unit wins") << QByteArray("{" + id + R"("productUnit":"PIECE","unit":"KG"})")
                                       << -1.0 << -1.0 << -1.0 << "PIECE" << 0.0;
    // The rate is kept as it was sent: 19 stays 19.0 and is not turned into 0.19.
    QTest::newRow("integer rate not rescaled")
        << QByteArray("{" + id + R"("tva":19})") << -1.0 << -1.0 << -1.0 << "<none>" << 19.0;
}

// Both reading paths go through the same comparisons, so a fallback changed in one reader and not
// in the other fails here.
void TestArticleModels::bothReadersTakeTheSameFallbacks()
{
    QFETCH(QByteArray, json);
    QFETCH(double, sellingPriceHt);
    QFETCH(double, standardCostTtc);
    QFETCH(double, quantity);
    QFETCH(QString, unit);
    QFETCH(double, tva);
    const Article record = Article::fromJson(parse(json));
    const Article converted = ArticleModel::fromJson(parse(json)).toEntity();
    // A failed QCOMPARE returns from the slot, so the converted article is compared only once the
    // directly read one has passed.
    for (const Article& a : { record, converted }) {
        QCOMPARE(orMinusOne(a.sellingPriceHt), sellingPriceHt);
        QCOMPARE(orMinusOne(a.standardCostTtc), standardCostTtc);
        QCOMPARE(orMinusOne(a.quantity), quantity);
        // The marker keeps an absent unit apart from an empty one, which value_or(QString()) would
        // merge.
        QCOMPARE(a.productUnit.value_or(QStringLiteral("<none>")), unit);
        QCOMPARE(a.tva, tva);
    }
}

// The two readers part ways on missing keys: from the same two-member object the record leaves
// sellable and description absent, while the model fills in true and an empty text. Code that
// needs to tell "not sent" from "false" has to use the record.
void TestArticleModels::defaultsDifferBetweenReaders()
{
    const QJsonObject json = parse(R"({"code":"A1","name":"Eau"})");
    const Article record = Article::fromJson(json);
    const ArticleModel model = ArticleModel::fromJson(json);
    QCOMPARE(record.sellable, std::nullopt);
    QCOMPARE(model.sellable, true);
    QCOMPARE(record.description, std::nullopt);
    QCOMPARE(model.description, QString());
    // The record takes missing texts as empty where the model refuses them.
    const Article bare = Article::fromJson(QJsonObject {});
    // A null QString and an empty one compare equal, so this accepts either.
    QCOMPARE(bare.code, QString());
    QCOMPARE(bare.name, QString());
    // The record takes any value's text form for the unit, type and policy.
    const Article loose = Article::fromJson(parse(R"({"productType":7,"manufacturingPolicy":true})"));
    // The number 7 becomes the text "7" here, whereas ArticleModel::fromJson throws on a numeric
    // productType, as a row of refusals_data shows.
    QCOMPARE(loose.productType, QStringLiteral("7"));
    QCOMPARE(loose.manufacturingPolicy, QStringLiteral("true"));
}

// The reader column picks which of the three fromJson functions gets the text. The record rows can
// leave out code and name because that reader takes them as empty, so the throw must come from the
// one bad value in the row.
void TestArticleModels::refusals_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("model without code") << "model" << QByteArray(R"({"name":"Eau"})");
    QTest::newRow("model without name") << "model" << QByteArray(R"({"code":"A1"})");
    // A number in quotes is refused, not converted: "19" is not read as 19.
    QTest::newRow("model VAT as text") << "model" << QByteArray(R"({"code":"A1","name":"Eau","tva":"19"})");
    QTest::newRow("model type as number")
        << "model" << QByteArray(R"({"code":"A1","name":"Eau","productType":3})");
    // The category may be missing altogether, as the fallback rows above show, but once present it
    // must carry an id.
    QTest::newRow("model family without id")
        << "model" << QByteArray(R"({"code":"A1","name":"Eau","category":{"name":"B"}})");
    QTest::newRow("record price as text") << "record" << QByteArray(R"({"sellingPriceHt":"10"})");
    QTest::newRow("record nested price as text") << "record" << QByteArray(R"({"sellingPrice":{"ht":"10"}})");
    QTest::newRow("record code as number") << "record" << QByteArray(R"({"code":12})");
    QTest::newRow("record sellable as text") << "record" << QByteArray(R"({"sellable":"true"})");
    // A stockSummary of the wrong type is an error; it is not treated as a missing summary that
    // would leave the quantity absent.
    QTest::newRow("record stock summary not an object") << "record" << QByteArray(R"({"stockSummary":4})");
    // This row and the next two spell the object out because kDetailsBase already holds all three
    // required members, and each row drops just one of them.
    QTest::newRow("details without category")
        << "details"
        << QByteArray(R"({"id":7,"code":"A7","name":"Thé","sellingPrice":{},"stockSummary":{}})");
    QTest::newRow("details without selling price")
        << "details"
        << QByteArray(R"({"id":7,"code":"A7","name":"Thé","category":{"id":2},"stockSummary":{}})");
    QTest::newRow("details without stock summary")
        << "details"
        << QByteArray(R"({"id":7,"code":"A7","name":"Thé","category":{"id":2},"sellingPrice":{}})");
    // From here on the rows join the text by hand rather than through details(), so each added
    // member brings its own leading comma.
    QTest::newRow("details VAT as text") << "details" << QByteArray("{" + kDetailsBase + R"(,"tva":"0.19"})");
    QTest::newRow("details warehouse without code")
        << "details" << QByteArray("{" + kDetailsBase + R"(,"stockByWarehouse":[{"warehouseId":1}]})");
    // The receipt date must be readable as a date: the text "hier" has the right JSON type and is
    // still refused.
    QTest::newRow("details bad receipt date")
        << "details"
        << QByteArray(
               "{" + kDetailsBase + R"(,"lastPurchases":[{"receiptNumber":"BR1","receiptDate":"hier"}]})");
    QTest::newRow("details image without url")
        << "details" << QByteArray("{" + kDetailsBase + R"(,"images":[{"id":1}]})");
    QTest::newRow("details tier price as text")
        << "details" << QByteArray("{" + kDetailsBase + R"(,"tierPrices":[{"minQty":1,"priceHt":"5"}]})");
}

void TestArticleModels::refusals()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, json);
    // Parsing happens outside the checked call, so a row with broken JSON trips the assertion in
    // parse instead of passing as a refusal.
    const QJsonObject object = parse(json);
    // Each lambda has its own type, so the branches are wrapped in std::function to give the
    // conditional operator one common type. Any reader name other than "model" and "record"
    // selects the details reader. The lambdas capture object by reference, which holds because
    // read runs before the slot ends.
    const std::function<void()> read = reader == u"model"
        ? std::function<void()>([&] { ArticleModel::fromJson(object); })
        : reader == u"record" ? std::function<void()>([&] { Article::fromJson(object); })
                              : std::function<void()>([&] { ProductDetailsModel::fromJson(object); });
    // Only a JsonTypeError, or a type derived from it, passes; no exception at all or one of
    // another type fails the row.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, read());
}

// The data goes from JSON to model to record, then from the record back through a model to JSON,
// and finally from the record straight to JSON.
void TestArticleModels::convertsModelAndRecord()
{
    const ArticleModel model = ArticleModel::fromJson(parse(
        R"({"id":4.8,"code":"A4","name":"Lait","codeCategory":"FAM2","category":{"id":2,"code":"FAM2"}})"));
    // A fractional id is cut, not rounded: 4.8 gives 4, where rounding would give 5.
    QCOMPARE(model.id, 4);
    const Article article = model.toEntity();
    QCOMPARE(article.category->code, QStringLiteral("FAM2"));

    // Only the category and the description are removed from the copy, so the null codeCategory
    // below shows that fromEntity takes that code from the category and not from a value of its
    // own.
    Article withoutFamily = article;
    withoutFamily.category.reset();
    withoutFamily.description.reset();
    const QJsonObject written = ArticleModel::fromEntity(withoutFamily).toJson();
    // QJsonObject::value gives Undefined for a missing key, and isNull() is false for Undefined.
    // The check therefore proves that the key is written with a null, not left out.
    QVERIFY(written.value("codeCategory").isNull());
    QVERIFY(written.value("category").isNull());
    // The default text is returned for anything that is not a string, so this shows that an absent
    // description is written as an empty string and not as null.
    QCOMPARE(written.value("description").toString(QStringLiteral("<null>")), QString());
    QCOMPARE(ArticleModel::fromEntity(article).codeCategory, QStringLiteral("FAM2"));

    const QJsonObject record = article.toJson();
    // The count includes keys whose value is null, such as imageUrl, so a new field in the
    // record's JSON changes this number.
    QCOMPARE(record.size(), 19);
    QVERIFY(record.value("imageUrl").isNull());
    QCOMPARE(record.value("category").toObject().value("code").toString(), QStringLiteral("FAM2"));
}

void TestArticleModels::detailsToRecord()
{
    // The standard cost mixes both sources: its nested ht is null, so the flat standardCostHt of
    // 10 is used, while ttc comes from the nested 11.9. The selling price of 10 comes from
    // kDetailsBase.
    const ProductDetails full = ProductDetailsModel::fromJson(
        details(
            R"("standardCost":{"ht":null,"ttc":11.9},"standardCostHt":10,"manufacturingPolicy":"SERVICE_ONLY","pricingSnapshot":{"appliedCostBasis":"PMP","selectedCostHt":8},"stockByWarehouse":[{"warehouseId":3.0,"warehouseCode":"MAG","lastReceiptDate":"2025-03-01T14:05:09"}],"lastPurchases":[{"receiptNumber":"BR1","receiptDate":"2025-03-01T10:00:00Z"}])"))
                                    .toEntity();
    QCOMPARE(full.article.standardCostHt, 10.0);
    QCOMPARE(full.article.standardCostTtc, 11.9);
    QCOMPARE(full.article.sellingPriceHt, 10.0);
    QCOMPARE(full.article.manufacturingPolicy, QStringLiteral("SERVICE_ONLY"));
    QCOMPARE(full.article.description, QString());
    // The base's empty stockSummary is read in two ways: the article's quantity stays absent,
    // while the summary's own totalOnHand further down becomes 0.
    QCOMPARE(full.article.quantity, std::nullopt);
    QVERIFY(full.pricingSnapshot);
    QCOMPARE(full.pricingSnapshot->fallbackApplied, false);
    QCOMPARE(full.pricingSnapshot->selectedCostHt, 8.0);
    QCOMPARE(full.stockSummary.totalOnHand, 0.0);
    // An id sent as 3.0 reads as 3, and the row equals one built from the id and code alone
    // although the JSON also gives lastReceiptDate. The outer parentheses keep the commas in the
    // braces from splitting the macro's arguments.
    QCOMPARE(full.stockByWarehouse, (QList<StockByWarehouse> { { 3, "MAG" } }));

    // With the base members alone, the optional parts read as absent or empty and the rate as 0;
    // none of them makes the reader throw.
    const ProductDetails bare = ProductDetailsModel::fromJson(details()).toEntity();
    QCOMPARE(bare.pricingSnapshot, std::nullopt);
    QVERIFY(bare.tierPrices.isEmpty());
    QCOMPARE(bare.article.tva, 0.0);
}

void TestArticleModels::tierPriceWritesOnlyWhatItHas()
{
    const ProductDetails read
        = ProductDetailsModel::fromJson(details(R"("tierPrices":[{"priceHt":5}])")).toEntity();
    QCOMPARE(read.tierPrices.size(), 1);
    QCOMPARE(read.tierPrices.first().minQty, 0.0);
    // Whole objects are compared, so an extra key holding null would fail. The missing minQty was
    // read as 0 and is written as such, while the other values that were not sent stay out. The
    // write body below does the opposite and sends nulls.
    QCOMPARE(read.tierPrices.first().toJson(), (QJsonObject { { "minQty", 0 }, { "priceHt", 5 } }));
}

void TestArticleModels::writeBodyKeepsEveryKey()
{
    ProductUpsertModel body;
    body.name = QStringLiteral("Thé");
    body.codeCategory = QStringLiteral("FAM1");
    QJsonObject json = body.toJson();
    // Only name and codeCategory were set, yet all 19 keys are there. The isNull() checks that
    // follow would fail on a missing key, so unset values must go out as explicit nulls.
    QCOMPARE(json.size(), 19);
    QVERIFY(json.value("id").isNull());
    QVERIFY(json.value("code").isNull());
    QVERIFY(json.value("tierPrices").isNull());
    // Unlike id and code, this price goes out as a number even when nobody has set it.
    QVERIFY(json.value("sellingPriceHt").isDouble());

    // The values are matched to the fields by position: 10 is minQty, the first nullopt is maxQty
    // and 4.5 is priceHt. Reordering the fields of TierPriceUpsertModel would silently shift them.
    body.tierPrices = QList<TierPriceUpsertModel> { TierPriceUpsertModel {
        10, std::nullopt, 4.5, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt } };
    json = body.toJson();
    const QJsonObject tier = json.value("tierPrices").toArray().first().toObject();
    QCOMPARE(tier.size(), 8);
    QVERIFY(tier.value("startDate").isNull());
    QVERIFY(tier.value("maxQty").isNull());
    QCOMPARE(tier.value("priceHt").toDouble(), 4.5);
}

void TestArticleModels::tierCopyKeepsWhatIsNotGiven()
{
    const TierPriceUpsertModel tier { 1, 9, 5, 5.95, QStringLiteral("2025-01-01"), std::nullopt, true, 2 };
    // The nullopt for the first argument means "keep": minQty stays 1, while maxQty goes from 9 to
    // 20. The arguments left off at the end also keep priceTtc and priority.
    const TierPriceUpsertModel copy = tier.copyWith(std::nullopt, 20.0);
    QCOMPARE(copy.minQty, 1.0);
    QCOMPARE(copy.maxQty, 20.0);
    QCOMPARE(copy.priceTtc, 5.95);
    QCOMPARE(copy.priority, 2);
    // The start date does not follow that rule: when the call leaves it out, the copy has none,
    // although the source holds 2025-01-01.
    QCOMPARE(copy.startDate, std::nullopt);
}

void TestArticleModels::filterBody_data()
{
    QTest::addColumn<ArticleFilterRequest>("filter");
    QTest::addColumn<QJsonObject>("expected");
    QTest::newRow("all") << ArticleFilterRequest {} << QJsonObject { { "stockStatus", "ALL" } };
    // The texts are present but empty, and they are left out of the body just like absent ones.
    QTest::newRow("empty name, zero") << ArticleFilterRequest { QString(), QString(),
        StockStatusFilter::zero } << QJsonObject { { "stockStatus", "ZERO" } };
    QTest::newRow("name and type") << ArticleFilterRequest { QStringLiteral("thé"),
        QStringLiteral("FINISHED_PRODUCT"), StockStatusFilter::negative }
                                   << QJsonObject { { "name", "thé" }, { "productType", "FINISHED_PRODUCT" },
                                          { "stockStatus", "NEGATIVE" } };
    QTest::newRow("positive") << ArticleFilterRequest { std::nullopt, std::nullopt,
        StockStatusFilter::positive }
                              << QJsonObject { { "stockStatus", "POSITIVE" } };
}

void TestArticleModels::filterBody()
{
    QFETCH(ArticleFilterRequest, filter);
    QFETCH(QJsonObject, expected);
    // The whole object is compared, so a name or productType sent as null or as an empty text
    // would fail the row.
    QCOMPARE(filter.toJson(), expected);
}

void TestArticleModels::familiesCompareByIdAndReadLeniently()
{
    const auto family = [](qint64 id, const char* code, const char* name) {
        return Famille { id, QString::fromUtf8(code), QString::fromUtf8(name), false, std::nullopt };
    };
    // Code and name differ and the two are still equal, because only the id counts. Comparing
    // families therefore cannot show that one was renamed.
    QCOMPARE(family(3, "A", "Un"), family(3, "B", "Deux"));
    QVERIFY(!(family(3, "A", "Un") == family(4, "A", "Un")));
    QCOMPARE(family(3, "F3", "Thés").toString(), QStringLiteral("Famille(id: 3, name: Thés, code: F3)"));

    const Famille fromModel
        = FamilleModel::fromJson(parse(R"({"id":5.7,"name":"Thés","imageUrl":null})")).toEntity();
    // The id 5.7 is cut to 5, as for articles. The missing code and active flag become an empty
    // text and false in the record.
    QCOMPARE(fromModel.id, 5);
    QCOMPARE(fromModel.code, QString());
    QCOMPARE(fromModel.active, false);
    QCOMPARE(fromModel.imageUrl, std::nullopt);
    // Lenient reading covers missing keys and fractions, not wrong types: an id in quotes or a
    // text for active still throws.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, FamilleModel::fromJson(parse(R"({"id":"5"})")));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, FamilleModel::fromJson(parse(R"({"id":5,"active":"oui"})")));
    // Famille::fromJson takes the text form of the value, so the number 42 becomes "42".
    QCOMPARE(Famille::fromJson(parse(R"({"id":1,"imageUrl":42})")).imageUrl, QStringLiteral("42"));
    // The model itself keeps missing values as absent and writes them as nulls. The empty code and
    // the false seen above therefore come from toEntity, not from reading.
    QCOMPARE(FamilleModel::fromJson(parse(R"({"id":1})")).toJson(),
        (QJsonObject { { "id", 1 }, { "code", QJsonValue() }, { "name", QJsonValue() },
            { "active", QJsonValue() }, { "imageUrl", QJsonValue() } }));
}

// No widget is created here, so an application object without a GUI is enough. The .moc include is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestArticleModels)
#include "test_article_models.moc"
