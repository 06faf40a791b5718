/*
 * Feeds the same JSON literals to the number readers of many features and checks which ones they
 * refuse with JsonTypeError. kits() wraps each reader as a function of one object and notes what
 * sort of input it takes. The data method crosses that list with the literals and works out from
 * the sort whether a refusal is due. A row carries just the kit's index, and the test builds the
 * list again to find the reader, so the list must come out in the same order on each call. A
 * further reader needs only its own entry in kits().
 */
#include "core/util/json_read.h"
#include "features/analytics/public/analytics_readers.h"
#include "features/articles/domain/stock_history.h"
#include "features/b2b_portal/public/b2b_records.h"
#include "features/clients/data/lenient_json.h"
#include "features/debts/public/debt_json.h"
#include "features/finance/domain/models/finance_json.h"
#include "features/payroll/domain/entities/payroll_json.h"
#include "features/purchase/domain/ocr/ocr_json.h"
#include "features/purchase/domain/purchase_json.h"
#include "features/purchase/purchase_control/data/purchase_control_models.h"
#include "features/real_estate/data/real_estate_json.h"
#include "features/selling/data/sale_json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace zantiro;

namespace {

// What a reader takes.
enum class Takes {
    // JSON numbers and texts that hold a decimal. Other text is not refused, but a text naming an
    // infinity or "NaN" is.
    decimals,
    integers, // whole numbers only: a decimal text is unreadable there, not refused
    numbers, // JSON numbers only: any text refuses
};

// One reader of a record kit, given the member "n" of {"n": <literal>}.
struct Kit {
    const char* name;
    Takes takes;
    // The value read is dropped: what counts is whether the call throws.
    std::function<void(const QJsonObject&)> read;
};

// Some readers below take the literal "n" instead of this constant, so the two must stay the same.
const QString kN = QStringLiteral("n");

QList<Kit> kits()
{
    return {
        { "core decimal", Takes::decimals, [](const QJsonObject& o) { json::toDouble(o.value(kN)); } },
        { "core strict number", Takes::numbers, [](const QJsonObject& o) { json::optNumber(o, kN); } },
        { "core integer", Takes::integers, [](const QJsonObject& o) { json::lenientInt(o.value(kN)); } },
        { "real estate decimal", Takes::decimals, [](const QJsonObject& o) { rejson::decimal(o, kN); } },
        { "real estate decimal if readable", Takes::decimals,
            [](const QJsonObject& o) { rejson::optionalDecimalIfReadable(o, kN); } },
        { "real estate strict number", Takes::numbers,
            [](const QJsonObject& o) { rejson::strictNumber(o, kN); } },
        { "real estate count", Takes::numbers, [](const QJsonObject& o) { rejson::count(o, kN); } },
        { "real estate integer", Takes::integers,
            [](const QJsonObject& o) { rejson::optionalInteger(o, kN); } },
        { "purchase decimal", Takes::decimals, [](const QJsonObject& o) { purchase_json::decimal(o, "n"); } },
        { "purchase control anomaly count", Takes::integers,
            [](const QJsonObject& o) {
                // This count is read inside the model's fromJson, so the value is passed on under
                // the field name the model knows. The other fields are left out.
                PurchaseAnomalySummaryModel::fromJson({ { QStringLiteral("totalAnomalies"), o.value(kN) } });
            } },
        { "purchase control gap", Takes::decimals,
            [](const QJsonObject& o) {
                // The same model again, this time through a decimal field, so both of its ways of
                // reading are covered.
                PurchaseAnomalySummaryModel::fromJson({ { QStringLiteral("totalGapAmount"), o.value(kN) } });
            } },
        { "invoice capture", Takes::decimals, [](const QJsonObject& o) { ocrJson::number(o.value(kN)); } },
        { "analytics number", Takes::decimals,
            [](const QJsonObject& o) { analytics::toDouble(o.value(kN)); } },
        { "analytics integer", Takes::integers, [](const QJsonObject& o) { analytics::toInt(o.value(kN)); } },
        { "finance decimal", Takes::decimals, [](const QJsonObject& o) { finance_json::decimal(o, "n"); } },
        { "finance integer", Takes::integers, [](const QJsonObject& o) { finance_json::integer(o, "n"); } },
        { "payroll decimal", Takes::decimals,
            [](const QJsonObject& o) { payroll::JsonReader(o).decimal("n"); } },
        { "client amount", Takes::decimals, [](const QJsonObject& o) { clientjson::amount(o, kN); } },
        { "debt amount", Takes::decimals, [](const QJsonObject& o) { DebtJson::amount(o.value(kN)); } },
        { "sale document amount", Takes::decimals,
            [](const QJsonObject& o) { salejson::numAsDouble(o.value(kN), 0); } },
        { "portal amount", Takes::decimals, [](const QJsonObject& o) { b2b::asDouble(o.value(kN)); } },
        { "stock history quantity", Takes::decimals,
            [](const QJsonObject& o) { stockNumberOf(o.value(kN)); } },
    };
}

} // namespace

class TestFigureBounds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyKitRefusesWhatNoFigureReaches_data();
    void everyKitRefusesWhatNoFigureReaches();
};

void TestFigureBounds::everyKitRefusesWhatNoFigureReaches_data()
{
    QTest::addColumn<int>("kit");
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<bool>("refused");

    struct Value {
        const char* literal;
        // Expected outcome for readers of decimals and of integers. Readers that take only numbers
        // have no flag of their own, as theirs is worked out below.
        bool refusedAsDecimal;
        bool refusedAsInteger;
    };
    // 1e308 is still a finite double, the largest being about 1.8e308, so its refusal comes from a
    // bound and not from an infinity. The fraction in -3.5 is no reason to refuse, even for the
    // integer readers.
    const Value values[] = {
        { "12", false, false }, // a figure: read by every kit
        { "-3.5", false, false }, { "1e308", true, true }, { "-1e308", true, true },
        { "1e20", true, true }, // a count of 1e20
        { "\"1e308\"", true, false }, // unreadable where only whole numbers are taken
        { "\"NaN\"", true, true }, { "\"-Infinity\"", true, true }, { "\"inf\"", true, true },
        { "\"douze\"", false, false }, // unreadable text: the kit's own default, as before
    };
    const QList<Kit> all = kits();
    for (int k = 0; k < all.size(); ++k) {
        for (const Value& value : values) {
            // The opening quote tells a JSON text from a JSON number.
            const bool text = value.literal[0] == '"';
            // Strict readers refuse any text, and numbers as the decimal readers do. The text
            // "1e308" is thus refused by decimal and strict readers but not by integer ones, while
            // "douze" is refused by the strict ones alone.
            const bool refused = all[k].takes == Takes::numbers ? text || value.refusedAsDecimal
                : all[k].takes == Takes::integers               ? value.refusedAsInteger
                                                                : value.refusedAsDecimal;
            // The index stands for the kit, since a struct holding a function is not registered as
            // a column type. The row name joins reader and literal, as in "core decimal, 12".
            QTest::addRow("%s, %s", all[k].name, value.literal) << k << QByteArray(value.literal) << refused;
        }
    }
}

// A number past any business figure reads as unreadable (the answer is refused) in every kit, so
// no page shows "inf", a wrapped integer or a made-up 0, and nothing rounds it to an integer.
void TestFigureBounds::everyKitRefusesWhatNoFigureReaches()
{
    QFETCH(int, kit);
    QFETCH(QByteArray, literal);
    QFETCH(bool, refused);
    const QJsonObject json = QJsonDocument::fromJson("{\"n\": " + literal + "}").object();
    // Guards against a literal that does not parse: the object would be empty, and the reader
    // would be judged on a missing member.
    QVERIFY(json.contains(kN));
    // Copied, because kits() returns a temporary list and a reference into it would dangle after
    // this line.
    const Kit reader = kits().at(kit);
    // In the other branch an exception that escapes fails the test, so merely returning is the
    // check.
    if (refused)
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, reader.read(json));
    else
        reader.read(json);
}

QTEST_MAIN(TestFigureBounds)
#include "test_figure_bounds.moc"
