// The catalogue's readers and bodies: fallbacks of the names, strict members, dates and the
// members each body leaves out or writes as null.
#include "core/util/json_read.h"
#include "features/reference_catalog/data/reference_models.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zantiro;

namespace {

// The text must be a valid JSON object. QJsonDocument gives an empty object for anything else, so
// a slip in a literal would be read as {} instead of being reported.
QJsonObject parsed(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Counts JsonTypeError alone as a failed read. Another exception passes through and fails the
// test, so a wrong kind of error can't be taken for strictness.
template <class Read> bool readFails(Read read)
{
    try {
        read();
    } catch (const JsonTypeError&) {
        return true;
    }
    return false;
}

} // namespace

class TestReferenceModels : public QObject {
    Q_OBJECT

private slots:
    void namesFallBack();
    void aFoundProductIsReadStrictly_data();
    void aFoundProductIsReadStrictly();
    void countsAreCutAndNeverTexts();
    void importAnswers();
    void dates_data();
    void dates();
    void aPriceNeedsItsStartDate();
    void bodies();
};

void TestReferenceModels::namesFallBack()
{
    // Names are matched exactly, case and spaces included: "approved" and " TTC" both miss and
    // take the fallback of their enum, pending and ht. A missing name takes the same fallback.
    QCOMPARE(fromName<ReferenceStatus>(QStringLiteral("approved")), ReferenceStatus::pending);
    QCOMPARE(fromName<ReferenceStatus>(std::nullopt), ReferenceStatus::pending);
    QCOMPARE(fromName<ReferenceStatus>(QStringLiteral("REJECTED")), ReferenceStatus::rejected);
    QCOMPARE(fromName<RejectionReason>(QStringLiteral("SPAM")), RejectionReason::other);
    QCOMPARE(fromName<RejectionReason>(QStringLiteral("NOT_A_PRODUCT")), RejectionReason::notAProduct);
    QCOMPARE(fromName<PriceBasis>(QStringLiteral(" TTC")), PriceBasis::ht);
    QCOMPARE(fromName<ReferenceImportScope>(std::nullopt), ReferenceImportScope::selected);
    QCOMPARE(fromName<ReferenceImportOutcome>(QStringLiteral("DONE")), ReferenceImportOutcome::failed);
    // The variant without a fallback gives nothing for a name it doesn't know, where fromName
    // would have picked a value.
    QVERIFY(!fromNameOrNull<ReferencePriceImportOutcome>(QStringLiteral("price_applied")));
    QCOMPARE(fromNameOrNull<ReferencePriceImportOutcome>(QStringLiteral("NO_REFERENCE_PRICE")),
        ReferencePriceImportOutcome::noReferencePrice);
}

void TestReferenceModels::aFoundProductIsReadStrictly_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    // The one row that reads: 12.9 is cut to 12, not rounded to 13, and a null name is accepted.
    // The test body checks these very values, so another readable row would need the same ones.
    QTest::newRow("id cut") << QByteArray(R"({"id": 12.9, "name": null})") << false;
    QTest::newRow("no id") << QByteArray(R"({"name": "Thé"})") << true;
    QTest::newRow("id as text") << QByteArray(R"({"id": "12"})") << true;
    QTest::newRow("name a number") << QByteArray(R"({"id": 1, "name": 5})") << true;
    QTest::newRow("barcode a number") << QByteArray(R"({"id": 1, "barcode": 619})") << true;
    QTest::newRow("category a list") << QByteArray(R"({"id": 1, "category": []})") << true;
}

void TestReferenceModels::aFoundProductIsReadStrictly()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    // The read is tried once just to see whether it throws; the rows that must fail stop there,
    // and the model is read again below for its values.
    QCOMPARE(readFails([&] { ReferenceProductModel::fromJson(object); }), fails);
    if (fails)
        return;
    const ReferenceProductModel model = ReferenceProductModel::fromJson(object);
    QCOMPARE(model.id, 12);
    QCOMPARE(model.name, QString());
    QCOMPARE(model.status, ReferenceStatus::pending);

    // An empty category object gives a category with default members, while null gives no category
    // at all. The two must stay distinct, as a page shows them differently from each other only
    // through this optional.
    const ReferenceProductModel empty
        = ReferenceProductModel::fromJson(parsed(R"({"id": 3, "status": "APPROVED", "category": {}})"));
    QCOMPARE(empty.category, ReferenceCategorySummaryModel {});
    QCOMPARE(empty.status, ReferenceStatus::approved);
    QVERIFY(!ReferenceProductModel::fromJson(parsed(R"({"id": 3, "category": null})")).category);
}

void TestReferenceModels::countsAreCutAndNeverTexts()
{
    // A whole number written 3.0 reads as 3 and a missing count as 0, but the text "3" is refused
    // rather than converted.
    QCOMPARE(
        ReferenceBootstrapPreviewModel::fromJson(parsed(R"({"unknownReferences": 3.0})")).unknownReferences,
        3);
    QCOMPARE(ReferenceBootstrapPreviewModel::fromJson(parsed(R"({})")).tenantProducts, 0);
    QVERIFY(
        readFails([] { ReferenceBootstrapPreviewModel::fromJson(parsed(R"({"unknownReferences": "3"})")); }));
    QVERIFY(readFails([] { ReferenceBootstrapResultModel::fromJson(parsed(R"({"created": "1"})")); }));
}

void TestReferenceModels::importAnswers()
{
    // With almost every member missing, the scope falls back to selected, the counts to 0 and the
    // items to an empty list.
    const ReferenceImportResultModel bare = ReferenceImportResultModel::fromJson(parsed(R"({"skipped": 5})"));
    QCOMPARE(bare.scope, ReferenceImportScope::selected);
    QCOMPARE(bare.created, 0);
    QVERIFY(bare.items.isEmpty());

    // The second item has no result, so it reads as failed, and its missing barcode compares equal
    // to an empty string. A null includeReferencePrices is accepted here, where the text "yes"
    // below is not.
    const ReferenceImportResultModel full = ReferenceImportResultModel::fromJson(parsed(
        R"({"scope": "ALL", "includeReferencePrices": null, "requested": 2, "items": [
            {"referenceProductId": 4, "barcode": "619", "result": "CREATED", "priceOutcome": "PRICE_APPLIED"},
            {"referenceProductId": 5, "reason": ""}]})"));
    QCOMPARE(full.scope, ReferenceImportScope::all);
    QCOMPARE(full.items.size(), 2);
    QCOMPARE(full.items[0].result, ReferenceImportOutcome::created);
    QCOMPARE(full.items[1].result, ReferenceImportOutcome::failed);
    QCOMPARE(full.items[1].barcode, QString());
    QCOMPARE(full.items[1].reason, QString(""));

    // In turn: items that aren't a list, an item that isn't an object, an item without its product
    // id, an outcome given as a number, a text for a yes/no and a text for a count. The literal is
    // passed as the message, so a failure names its case.
    for (const char* bad : { R"({"items": {}})", R"({"items": [3]})", R"({"items": [{"barcode": "1"}]})",
             R"({"items": [{"referenceProductId": 1, "priceOutcome": 2}]})",
             R"({"includeReferencePrices": "yes"})", R"({"requested": "2"})" })
        QVERIFY2(readFails([bad] { ReferenceImportResultModel::fromJson(parsed(bad)); }), bad);
}

void TestReferenceModels::dates_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QDateTime>("first");
    // A text that isn't a date reads as no date and doesn't fail; a number in its place is a wrong
    // type and does.
    QTest::newRow("not a date") << QByteArray(R"({"firstSubmittedAt": "abc"})") << false << QDateTime();
    QTest::newRow("a number") << QByteArray(R"({"firstSubmittedAt": 5})") << true << QDateTime();
    // Without an offset the time stays as local time. With +02:00, 23:30 is moved to 21:30 and
    // marked UTC.
    QTest::newRow("as written") << QByteArray(R"({"firstSubmittedAt": "2026-03-04T23:30:00"})") << false
                                << QDateTime(QDate(2026, 3, 4), QTime(23, 30));
    QTest::newRow("zoned, in UTC") << QByteArray(R"({"firstSubmittedAt": "2026-03-04T23:30:00+02:00"})")
                                   << false << QDateTime(QDate(2026, 3, 4), QTime(21, 30), Qt::UTC);
}

void TestReferenceModels::dates()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    QFETCH(QDateTime, first);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    QCOMPARE(readFails([&] { ContributionSummaryModel::fromJson(object); }), fails);
    if (fails)
        return;
    const std::optional<QDateTime> read = ContributionSummaryModel::fromJson(object).firstSubmittedAt;
    QCOMPARE(read.has_value(), first.isValid());
    if (!read)
        return;
    QCOMPARE(*read, first);
    // QDateTime compares instants, so a local and a UTC value of the same moment are equal. The
    // time spec and the printed text are compared too, since they decide what the user reads.
    QCOMPARE(read->timeSpec(), first.timeSpec());
    QCOMPARE(read->toString(QStringLiteral("dd/MM/yyyy HH:mm")),
        first.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

void TestReferenceModels::aPriceNeedsItsStartDate()
{
    // The start date is required: missing or unreadable, it fails the read. In the same model an
    // unreadable createdAt merely gives no date, as the third case shows.
    QVERIFY(readFails([] { ReferenceProductPriceModel::fromJson(parsed(R"({"id": 1})")); }));
    QVERIFY(readFails(
        [] { ReferenceProductPriceModel::fromJson(parsed(R"({"id": 1, "effectiveFrom": "demain"})")); }));
    const ReferenceProductPriceModel price = ReferenceProductPriceModel::fromJson(
        parsed(R"({"id": 1, "effectiveFrom": "2026-01-01", "createdAt": "hier", "priceBasis": "ttc"})"));
    QCOMPARE(price.effectiveFrom.date(), QDate(2026, 1, 1));
    QVERIFY(!price.createdAt);
    QCOMPARE(price.priceBasis, PriceBasis::ht);
}

void TestReferenceModels::bodies()
{
    // With the scope ALL and no list, referenceProductIds is left out of the body, not written as
    // null.
    QCOMPARE(ReferenceImportRequestModel({ ReferenceImportScope::all, std::nullopt, false }).toJson(),
        parsed(R"({"scope": "ALL", "includeReferencePrices": false})"));
    QCOMPARE(ReferenceImportRequestModel({ ReferenceImportScope::selected, QList<qint64> { 4, 9 }, true })
                 .toJson(),
        parsed(R"({"scope": "SELECTED", "referenceProductIds": [4, 9], "includeReferencePrices": true})"));
    // Two treatments of absence in one body: brandName and country are written as null, while
    // referenceCategoryId disappears.
    QCOMPARE(ReferenceProductCorrectionRequestModel(
                 { QStringLiteral("Thé"), std::nullopt, std::nullopt, std::nullopt })
                 .toJson(),
        parsed(R"({"name": "Thé", "brandName": null, "country": null})"));
    QCOMPARE(ReferenceProductCorrectionRequestModel(
                 { QStringLiteral("Thé"), QStringLiteral("K"), 7, QStringLiteral("TN") })
                 .toJson(),
        parsed(R"({"name": "Thé", "brandName": "K", "referenceCategoryId": 7, "country": "TN"})"));
    QCOMPARE(ReferenceProductRejectRequestModel({ RejectionReason::duplicate, std::nullopt }).toJson(),
        parsed(R"({"rejectionReason": "DUPLICATE", "rejectionComment": null})"));
    // The year 987 is written 0987, so the date keeps its four-digit year. The absent sale price
    // and country are written as null.
    QCOMPARE(
        ReferenceProductPriceCreateRequestModel(
            { 1.5, std::nullopt, PriceBasis::ttc, QStringLiteral("TND"), std::nullopt, QDate(987, 3, 4) })
            .toJson(),
        parsed(R"({"purchasePrice": 1.5, "salePrice": null, "priceBasis": "TTC", "currency": "TND",
                   "country": null, "effectiveFrom": "0987-03-04"})"));
}

QTEST_GUILESS_MAIN(TestReferenceModels)
#include "test_reference_models.moc"
