/*
 * Checks how PaginatedResponse is read from JSON and mapped to another record type. JSON text goes
 * through `parse` into an object, and fromJson then reads the counts itself and hands each element
 * of the content to `readItem`. Missing or wrongly typed fields end in a JsonTypeError, whether
 * the page or a record is at fault. The mapping test builds its page by hand and needs no JSON.
 */
#include "common/paging/paginated_response.h"
#include "core/util/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using zantiro::JsonTypeError;
using zantiro::PaginatedResponse;

namespace {

struct Item {
    qint64 id = 0;
    QString name;
    // Lets QCOMPARE compare whole lists of items, order included.
    bool operator==(const Item&) const = default;
};

// The record reader handed to fromJson. It needs both fields, and its JsonTypeError is the one
// letsTheRecordReadersErrorThrough expects to see.
Item readItem(const QJsonObject& json)
{
    return Item { zantiro::json::reqInt(json, QStringLiteral("id")),
        zantiro::json::reqText(json, QStringLiteral("name")) };
}

// Text that is not valid JSON gives an empty object instead of an error, so a typo in a row would
// look like a page with every field missing.
QJsonObject parse(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

} // namespace

class TestPaginatedResponse : public QObject {
    Q_OBJECT

private slots:
    void readsAPage();
    void readsAnEmptyPage();
    void refusesMalformedPages_data();
    void refusesMalformedPages();
    void letsTheRecordReadersErrorThrough();
    void mapsRecordsAndKeepsCounts();
};

void TestPaginatedResponse::readsAPage()
{
    // "size" and "last" are not among the members compared here; their presence must not disturb
    // the reading.
    const PaginatedResponse<Item> page = PaginatedResponse<Item>::fromJson(
        parse(R"({"content":[{"id":7,"name":"Tunis"},{"id":3,"name":"Sfax"}],"totalPages":2,)"
              R"("totalElements":12,"number":1,"size":10,"last":true})"),
        readItem);
    QCOMPARE(page.content, (QList<Item> { { 7, "Tunis" }, { 3, "Sfax" } })); // the server's order
    QCOMPARE(page.totalPages, 2);
    QCOMPARE(page.totalElements, 12);
    QCOMPARE(page.number, 1);
}

void TestPaginatedResponse::readsAnEmptyPage()
{
    const PaginatedResponse<Item> page = PaginatedResponse<Item>::fromJson(
        parse(R"({"content":[],"totalPages":0,"totalElements":0,"number":4})"), readItem);
    QVERIFY(page.content.isEmpty());
    QCOMPARE(page.totalPages, 0);
    QCOMPARE(page.totalElements, 0);
    // The number is kept as sent, even though page 4 lies beyond a total of 0 pages.
    QCOMPARE(page.number, 4);
}

// Each row breaks one thing and leaves the rest valid, so a row that is accepted points to the
// check that is missing.
void TestPaginatedResponse::refusesMalformedPages_data()
{
    QTest::addColumn<QByteArray>("json");
    // The three valid counts without braces, to be joined to a faulty content. Rows that fault a
    // count spell out their own.
    const QByteArray counts = R"("totalPages":1,"totalElements":1,"number":0)";
    QTest::newRow("no content") << QByteArray("{" + counts + "}");
    QTest::newRow("null content") << QByteArray(R"({"content":null,)" + counts + "}");
    QTest::newRow("content is an object") << QByteArray(R"({"content":{"id":1,"name":"a"},)" + counts + "}");
    // The first element is good, so the reading has to check every element and not just the first.
    QTest::newRow("element is not an object")
        << QByteArray(R"({"content":[{"id":1,"name":"a"},2],)" + counts + "}");
    QTest::newRow("no number") << QByteArray(R"({"content":[],"totalPages":1,"totalElements":1})");
    QTest::newRow("number is null") << QByteArray(
        R"({"content":[],"totalPages":1,"totalElements":1,"number":null})");
    QTest::newRow("totalPages with a fraction")
        << QByteArray(R"({"content":[],"totalPages":2.5,"totalElements":1,"number":0})");
    QTest::newRow("totalPages as text")
        << QByteArray(R"({"content":[],"totalPages":"2","totalElements":1,"number":0})");
    QTest::newRow("no totalElements") << QByteArray(R"({"content":[],"totalPages":1,"number":0})");
}

void TestPaginatedResponse::refusesMalformedPages()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, PaginatedResponse<Item>::fromJson(parse(json.constData()), readItem));
}

void TestPaginatedResponse::letsTheRecordReadersErrorThrough()
{
    const QJsonObject json = parse(R"({"content":[{"id":1,"name":"a"},{"name":"b"}],"totalPages":1,)"
                                   R"("totalElements":2,"number":0})");
    // A plain try is used because the message matters too: it has to name the field the record
    // lacks. QFAIL is reached only if nothing was thrown.
    try {
        PaginatedResponse<Item>::fromJson(json, readItem);
        QFAIL("a record without id was read");
    } catch (const JsonTypeError& error) {
        QVERIFY2(error.message().contains(QStringLiteral("\"id\"")), qPrintable(error.message()));
    }
}

void TestPaginatedResponse::mapsRecordsAndKeepsCounts()
{
    PaginatedResponse<Item> page;
    page.content = { { 1, "a" }, { 2, "b" } };
    page.totalPages = 3;
    page.totalElements = 30;
    page.number = 2;
    // Only the content changes type, from Item to QString. The counts describe the whole result on
    // the server, so two records here still go with a total of 30.
    const PaginatedResponse<QString> names = page.map([](const Item& item) { return item.name; });
    QCOMPARE(names.content, (QStringList { "a", "b" }));
    QCOMPARE(names.totalPages, 3);
    QCOMPARE(names.totalElements, 30);
    QCOMPARE(names.number, 2);
}

QTEST_GUILESS_MAIN(TestPaginatedResponse)
#include "test_paginated_response.moc"
