/*
 * Checks how printer settings survive the trip between stored JSON text and PrinterPrefs. Raw text
 * is put into in-memory preferences, load turns it into a struct, and save writes the struct back
 * in one fixed form. Reading is lenient about the port and about missing or null values, but a
 * wrong type or an unknown mode throws and leaves the stored text as it was. Each case starts from
 * its own empty store.
 */
#include "core/platform/preferences.h"
#include "core/util/json_read.h"
#include "features/printing/public/printer_prefs.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;

Q_DECLARE_METATYPE(zantiro::PrinterPrefs)

class TestPrinterPrefs : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void absentPreferenceReadsAsNothing();
    void savedTextKeepsKeyOrderAndNumbers();
    void mockKeepsTheOtherTransportsSettings();
};

namespace {

// Goes round PrinterPrefs::save, so a test can store text that save would not write, such as a
// port in quotes or broken JSON.
void storeText(InMemoryPreferences& preferences, const QString& text)
{
    preferences.setString(PrinterPrefs::kPreferenceKey, text);
}

PrinterPrefs tcp(std::optional<qint64> port)
{
    PrinterPrefs prefs;
    prefs.tcpPort = port;
    return prefs;
}

} // namespace

void TestPrinterPrefs::reads_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<PrinterPrefs>("expected");
    QTest::newRow("no keys: TCP, no host, messages shown") << "{}" << PrinterPrefs {};
    QTest::newRow("port as text") << R"({"tcpPort": "9101"})" << tcp(9101);
    QTest::newRow("port as number") << R"({"tcpPort": 9102})" << tcp(9102);
    // A port that is not a whole number reads as no port instead of refusing the whole setting,
    // unlike a vendor id of the wrong type below.
    QTest::newRow("port with a fraction") << R"({"tcpPort": 9100.5})" << tcp(std::nullopt);
    QTest::newRow("port not a number") << R"({"tcpPort": "abc"})" << tcp(std::nullopt);
    QTest::newRow("port null") << R"({"tcpPort": null})" << tcp(std::nullopt);

    PrinterPrefs windows;
    windows.mode = PrinterMode::windowsShare;
    // Four characters of source make the two leading backslashes. The raw JSON text doubles them
    // too, so both sides mean \\caisse\ticket.
    windows.windowsShareName = QStringLiteral("\\\\caisse\\ticket");
    windows.showSuccessSnack = false;
    QTest::newRow("windows, silent")
        << R"({"mode": 1, "windowsShareName": "\\\\caisse\\ticket", "showSuccessSnack": false})" << windows;
    PrinterPrefs usb;
    usb.mode = PrinterMode::androidUsb;
    usb.androidVendorId = 1208;
    usb.androidProductId = 514;
    // A null flag falls back to the default, which is to show messages.
    QTest::newRow("usb ids, null flag")
        << R"({"mode": 0, "androidVendorId": 1208, "androidProductId": 514, "showSuccessSnack": null})"
        << usb;
}

void TestPrinterPrefs::reads()
{
    QFETCH(QString, stored);
    QFETCH(PrinterPrefs, expected);
    InMemoryPreferences preferences;
    storeText(preferences, stored);
    const std::optional<PrinterPrefs> read = PrinterPrefs::load(preferences);
    // Stops the test before an empty optional is dereferenced below.
    QVERIFY(read);
    // Comparing the JSON forms covers every key that save would write.
    QCOMPARE(QJsonDocument(read->toJson()), QJsonDocument(expected.toJson()));
}

void TestPrinterPrefs::refuses_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("mode 6") << R"({"mode": 6})";
    QTest::newRow("mode -1") << R"({"mode": -1})";
    QTest::newRow("mode as text") << R"({"mode": "4"})";
    QTest::newRow("vendor id as text") << R"({"androidVendorId": "1208"})";
    QTest::newRow("host as number") << R"({"tcpHost": 192})";
    QTest::newRow("flag as text") << R"({"showSuccessSnack": "false"})";
    // Valid JSON is not enough, the top level has to be an object. Text that does not parse gives
    // the same error type.
    QTest::newRow("an array") << "[1]";
    QTest::newRow("not JSON") << "mode=4";
}

void TestPrinterPrefs::refuses()
{
    QFETCH(QString, stored);
    InMemoryPreferences preferences;
    storeText(preferences, stored);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, PrinterPrefs::load(preferences));
    QCOMPARE(preferences.getString(PrinterPrefs::kPreferenceKey), stored); // nothing repaired
}

void TestPrinterPrefs::absentPreferenceReadsAsNothing()
{
    InMemoryPreferences preferences;
    QVERIFY(!PrinterPrefs::load(preferences));
}

void TestPrinterPrefs::savedTextKeepsKeyOrderAndNumbers()
{
    InMemoryPreferences preferences;
    storeText(preferences, R"({"tcpHost": "192.168.1.50", "tcpPort": "9101"})");
    // The port goes in as text and comes out as a number, so a load followed by a save rewrites
    // older forms.
    PrinterPrefs::save(preferences, *PrinterPrefs::load(preferences));
    // An exact text comparison: key order, missing blanks and explicit nulls for unset values all
    // count.
    QCOMPARE(preferences.getString(PrinterPrefs::kPreferenceKey),
        QStringLiteral(R"({"mode":4,"windowsShareName":null,"linuxQueue":null,"linuxDevice":null,)"
                       R"("androidVendorId":null,"androidProductId":null,"tcpHost":"192.168.1.50",)"
                       R"("tcpPort":9101,"showSuccessSnack":true})"));
}

void TestPrinterPrefs::mockKeepsTheOtherTransportsSettings()
{
    InMemoryPreferences preferences;
    PrinterPrefs prefs;
    prefs.tcpHost = QStringLiteral("10.0.0.9");
    prefs.windowsShareName = QStringLiteral("EPSON TM-T20");
    prefs.mode = PrinterMode::mock;
    PrinterPrefs::save(preferences, prefs);
    // Switching to mock must not drop the host or the share name, so the user can switch back. An
    // empty optional would compare unequal, which covers a failed load too.
    QCOMPARE(PrinterPrefs::load(preferences), prefs);
}

QTEST_GUILESS_MAIN(TestPrinterPrefs)
#include "test_printer_prefs.moc"
