// The attachment record: what fromJson fills in and refuses, the size and type labels, the
// category table.
#include "common/attachments/attachment.h"
#include "core/util/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zantiro;

namespace {

// Feeds hand-written JSON through Attachment::fromJson and listFromJson, then sets fields directly
// to check the size and type labels, and looks category codes up in the table. Single objects go
// through one parsing helper, which yields an empty object when its text is not valid JSON. Qt
// Test pairs a slot ending in _data with the slot of the same name and runs the latter once for
// each row. The cases share no state, since each builds its own records, so their order does not
// matter.
QJsonObject parsed(const char* json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

class TestAttachment : public QObject {
    Q_OBJECT

private slots:
    void readsEveryField();
    void absentMembersTakeTheirDefaults();
    void refusesMalformedObjects_data();
    void refusesMalformedObjects();
    void anUnreadableDateIsNone();
    void listsAnArrayAndRefusesOtherShapes();
    void sizeLabel_data();
    void sizeLabel();
    void fileTypeLabel_data();
    void fileTypeLabel();
    void categoryOfACode_data();
    void categoryOfACode();
};

void TestAttachment::readsEveryField()
{
    // The version and the latest flag differ here from their defaults, 1 and true, so a reader
    // that skipped them would not pass.
    const Attachment a
        = Attachment::fromJson(parsed(R"({"id": 7, "entityType": "RECEIPT_ORDER", "entityId": 3,
        "fileName": "plan.pdf", "contentType": "application/pdf", "fileSize": 2048.9, "version": 3,
        "latest": false, "category": "TECHNICAL", "addedBy": "admin", "addedAt": "2026-03-04T10:15:00Z",
        "fileUrl": "/api/attachments/7/content"})"));
    QCOMPARE(a.id, 7);
    QCOMPARE(a.fileName, QStringLiteral("plan.pdf"));
    QCOMPARE(a.contentType, QStringLiteral("application/pdf"));
    QCOMPARE(a.fileSize, 2048); // a fraction is cut
    QCOMPARE(a.version, 3);
    QCOMPARE(a.latest, false);
    QCOMPARE(a.category, QStringLiteral("TECHNICAL"));
    QCOMPARE(a.addedBy, QStringLiteral("admin"));
    // The date is optional. A failed check returns from the test before the next line could
    // dereference an empty value.
    QVERIFY(a.addedAt);
    // Both sides are compared in UTC, so the result does not hang on the time zone in which the
    // record keeps its date.
    QCOMPARE(a.addedAt->toUTC(), QDateTime(QDate(2026, 3, 4), QTime(10, 15), Qt::UTC));
}

void TestAttachment::absentMembersTakeTheirDefaults()
{
    const Attachment a = Attachment::fromJson(parsed(R"({"id": 1, "entityId": 2})"));
    // A null QString equals an empty one, so either passes. The name has no "unknown" state,
    // unlike the content type, the category and the author, which become nullopt.
    QCOMPARE(a.fileName, QString());
    QCOMPARE(a.contentType, std::nullopt);
    QCOMPARE(a.fileSize, std::nullopt);
    QCOMPARE(a.version, 1);
    QCOMPARE(a.latest, true);
    QCOMPARE(a.category, std::nullopt);
    QCOMPARE(a.addedBy, std::nullopt);
    QCOMPARE(a.addedAt, std::nullopt);

    const Attachment nulls = Attachment::fromJson(parsed(R"({"id": 1, "entityId": 2, "contentType": null,
        "fileSize": null, "version": null, "latest": null, "category": null, "addedBy": null, "addedAt": null})"));
    // An explicit null must read just like an absent member. The comparison uses the record's own
    // equality. fileName is not among the nulls, so its handling of null is not settled here.
    QCOMPARE(nulls, a);

    // A name of another type is taken as its text form.
    QCOMPARE(Attachment::fromJson(parsed(R"({"id": 1, "entityId": 2, "fileName": 42})")).fileName,
        QStringLiteral("42"));
}

void TestAttachment::refusesMalformedObjects_data()
{
    // Each row must stay valid JSON. A typing slip would make parsed() return an empty object,
    // which is refused for its lack of an id, and the row would pass for the wrong reason.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no id") << QByteArray(R"({"entityId": 2})");
    // Numbers in quotes are not converted: "1" is refused where 1 is accepted.
    QTest::newRow("text id") << QByteArray(R"({"id": "1", "entityId": 2})");
    QTest::newRow("no entityId") << QByteArray(R"({"id": 1})");
    QTest::newRow("text entityId") << QByteArray(R"({"id": 1, "entityId": "2"})");
    // From this row on both ids are valid, so the refusal can only come from the optional member.
    // Such a member may be absent or null, but not of another type.
    QTest::newRow("numeric content type") << QByteArray(R"({"id": 1, "entityId": 2, "contentType": 5})");
    QTest::newRow("text size") << QByteArray(R"({"id": 1, "entityId": 2, "fileSize": "12"})");
    QTest::newRow("text version") << QByteArray(R"({"id": 1, "entityId": 2, "version": "2"})");
    QTest::newRow("text latest") << QByteArray(R"({"id": 1, "entityId": 2, "latest": "true"})");
    QTest::newRow("numeric category") << QByteArray(R"({"id": 1, "entityId": 2, "category": 3})");
    QTest::newRow("boolean addedBy") << QByteArray(R"({"id": 1, "entityId": 2, "addedBy": true})");
}

void TestAttachment::refusesMalformedObjects()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, Attachment::fromJson(parsed(json.constData())));
}

void TestAttachment::anUnreadableDateIsNone()
{
    // The member has the right type but its text is no date. That costs the record only its date,
    // whereas a wrong type in an id or in the size throws.
    QCOMPARE(
        Attachment::fromJson(parsed(R"({"id": 1, "entityId": 2, "addedAt": "hier"})")).addedAt, std::nullopt);
}

void TestAttachment::listsAnArrayAndRefusesOtherShapes()
{
    QCOMPARE(Attachment::listFromJson(QJsonArray()).size(), 0);
    const QJsonArray two
        = QJsonDocument::fromJson(R"([{"id": 5, "entityId": 1}, {"id": 4, "entityId": 1}])").array();
    const QList<Attachment> read = Attachment::listFromJson(two);
    QCOMPARE(read.size(), 2);
    // The ids run 5 then 4, so a reader that sorted by ascending id would be caught.
    QCOMPARE(read[0].id, 5); // the server's order
    QCOMPARE(read[1].id, 4);

    QVERIFY_THROWS_EXCEPTION(JsonTypeError, Attachment::listFromJson(QJsonObject()));
    // The outer shape is right here, but the item is a number instead of an object.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, Attachment::listFromJson(QJsonArray { 1 }));
    // One bad item spoils the whole answer.
    const QJsonArray spoiled = QJsonDocument::fromJson(R"([{"id": 5, "entityId": 1}, {"id": 4}])").array();
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, Attachment::listFromJson(spoiled));
}

void TestAttachment::sizeLabel_data()
{
    QTest::addColumn<std::optional<qint64>>("size");
    QTest::addColumn<QString>("label");
    // An unknown size gives an empty label, which keeps it apart from a file of zero bytes,
    // labelled "0 o".
    QTest::newRow("unknown") << std::optional<qint64>() << QString();
    QTest::newRow("zero") << std::optional<qint64>(0) << QStringLiteral("0 o");
    QTest::newRow("512") << std::optional<qint64>(512) << QStringLiteral("512 o");
    QTest::newRow("1023") << std::optional<qint64>(1023) << QStringLiteral("1023 o");
    // The unit changes at exactly 1024 bytes, and from there on the label has one decimal: 1536 /
    // 1024 gives 1.5.
    QTest::newRow("1024") << std::optional<qint64>(1024) << QStringLiteral("1.0 Ko");
    QTest::newRow("1536") << std::optional<qint64>(1536) << QStringLiteral("1.5 Ko");
    // The unit is chosen from the byte count, before rounding. 1048575 is one byte short of 1024 *
    // 1024, so it stays in Ko, and 1023.999 rounds to 1024.0 instead of moving up to 1.0 Mo.
    QTest::newRow("1048575") << std::optional<qint64>(1048575) << QStringLiteral("1024.0 Ko");
    QTest::newRow("1048576") << std::optional<qint64>(1048576) << QStringLiteral("1.0 Mo");
    QTest::newRow("50 Mo") << std::optional<qint64>(52428800) << QStringLiteral("50.0 Mo");
}

void TestAttachment::sizeLabel()
{
    QFETCH(std::optional<qint64>, size);
    QFETCH(QString, label);
    Attachment a;
    a.fileSize = size;
    QCOMPARE(a.sizeLabel(), label);
}

void TestAttachment::fileTypeLabel_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<std::optional<QString>>("contentType");
    QTest::addColumn<QString>("label");
    const std::optional<QString> png = QStringLiteral("image/png");
    // The text after the last point wins over the content type, which says PNG here, and over the
    // earlier "final".
    QTest::newRow("last extension") << "plan.final.DWG" << png << "DWG";
    QTest::newRow("lower case") << "devis.pdf" << std::optional<QString>() << "PDF";
    // Without an extension the label falls back to the content type as it stands, and without that
    // to a dash.
    QTest::newRow("no point") << "scan" << png << "image/png";
    QTest::newRow("no point, no type") << "scan" << std::optional<QString>() << "—";
    // Nothing follows the point, so the name counts as having no extension and the same fallbacks
    // apply.
    QTest::newRow("trailing point") << "scan." << png << "image/png";
    QTest::newRow("trailing point, no type") << "scan." << std::optional<QString>() << "—";
}

void TestAttachment::fileTypeLabel()
{
    QFETCH(QString, fileName);
    QFETCH(std::optional<QString>, contentType);
    QFETCH(QString, label);
    Attachment a;
    a.fileName = fileName;
    a.contentType = contentType;
    QCOMPARE(a.fileTypeLabel(), label);
}

void TestAttachment::categoryOfACode_data()
{
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("label");
    QTest::addColumn<quint32>("argb");
    QTest::newRow("administrative") << std::optional<QString>(QStringLiteral("ADMINISTRATIVE"))
                                    << "ADMINISTRATIVE"
                                    << "Administratif" << 0xFF2563EBu;
    QTest::newRow("legal") << std::optional<QString>(QStringLiteral("LEGAL")) << "LEGAL"
                           << "Juridique" << 0xFFDC2626u;
    QTest::newRow("photos") << std::optional<QString>(QStringLiteral("PHOTOS")) << "PHOTOS"
                            << "Photos" << 0xFF0891B2u;
    // Codes are matched with their case. Whatever the table does not hold falls back to OTHER, so
    // a lookup gives a usable label and colour for an unknown code too.
    QTest::newRow("lower case is unknown") << std::optional<QString>(QStringLiteral("legal")) << "OTHER"
                                           << "Autres" << 0xFF64748Bu;
    // A record may still carry this code: fromJson takes the category as text, without consulting
    // the table.
    QTest::newRow("supplier invoice is not a category")
        << std::optional<QString>(QStringLiteral("SUPPLIER_INVOICE")) << "OTHER"
        << "Autres" << 0xFF64748Bu;
    QTest::newRow("none") << std::optional<QString>() << "OTHER"
                          << "Autres" << 0xFF64748Bu;
}

void TestAttachment::categoryOfACode()
{
    QFETCH(std::optional<QString>, code);
    QFETCH(QString, expected);
    QFETCH(QString, label);
    QFETCH(quint32, argb);
    const DocumentCategory& category = documentCategoryOf(code);
    QCOMPARE(category.code, expected);
    QCOMPARE(category.label, label);
    QCOMPARE(category.argb, argb);
    // Adding or removing a category means changing this number; the rows above look up only some
    // of the entries.
    QCOMPARE(documentCategories().size(), 7);
}

QTEST_GUILESS_MAIN(TestAttachment)
#include "test_attachment.moc"
