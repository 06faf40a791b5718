// The printer settings page over in-memory preferences: its first opening, the modes and their
// fields, what saving stores, the test ticket over TCP to a printer on loopback, and the USB picker.
#include "common/widgets/custom_form_text_field_form.h"
#include "core/platform/preferences.h"
#include "core/theme/app_theme.h"
#include "features/printing/presentation/settings/printer_settings_page.h"
#include "features/printing/presentation/settings/usb_device_list.h"
#include "features/printing/presentation/settings/usb_picker_sheet.h"
#include "features/printing/public/printer_prefs.h"
#include "standin/receipt_printer.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

class FakeUsbDevices : public UsbDeviceList {
public:
    QList<UsbDevice> devices;
    bool fails = false;

    QCoro::Task<QList<UsbDevice>> listDevices() override
    {
        if (fails)
            throw std::runtime_error("no USB list");
        co_return devices;
    }
};

struct OpenSettings {
    PrinterSettingsPage* page;
    NavigatorWindow window;

    explicit OpenSettings(AppFixture& f)
        : page(new PrinterSettingsPage(*f.container))
        , window(std::unique_ptr<QWidget>(page), 1000)
    {
    }
    void choose(PrinterMode mode) const
    {
        QComboBox* box = page->modeBox();
        box->setCurrentIndex(int(PrinterSettingsPage::offeredModes().indexOf(mode)));
        emit box->activated(box->currentIndex());
    }
    static void retype(CustomFormTextFieldForm* field, const QString& text)
    {
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(field->lineEdit(), text);
    }
};

} // namespace

class TestPrinterSettingsPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void init() { m_f = std::make_unique<AppFixture>(); }
    void cleanup() { m_f.reset(); }
    void aFirstOpeningShowsMockAndTheInitialTexts();
    void onlyTheChosenModesFieldsShowAndEveryTextStays();
    void openingShowsWhatWasSaved();
    void savingStoresEveryModesFields();
    void numericFieldsTakeDigitsOnly();
    void aTcpTestTicketReachesThePrinter();
    void theUsbPickerFillsBothIds();
    void withoutAUsbListNothingIsOffered();

private:
    std::optional<PrinterPrefs> stored() { return PrinterPrefs::load(m_f->preferences); }
    std::unique_ptr<AppFixture> m_f;
};

void TestPrinterSettingsPage::aFirstOpeningShowsMockAndTheInitialTexts()
{
    OpenSettings open(*m_f);
    PrinterSettingsPage* page = open.page;
    QCOMPARE(page->mode(), PrinterMode::mock);
    QCOMPARE(page->modeBox()->currentText(), QStringLiteral("MOCK (test)"));
    QCOMPARE(page->windowsShareField()->text(), QStringLiteral("\\\\localhost\\\\MAIN"));
    QCOMPARE(page->cupsQueueField()->text(), QString());
    QCOMPARE(page->linuxDeviceField()->text(), QStringLiteral("/dev/usb/lp0"));
    QCOMPARE(page->vendorIdField()->text(), QString());
    QCOMPARE(page->productIdField()->text(), QString());
    QCOMPARE(page->tcpHostField()->text(), QStringLiteral("192.168.1.124"));
    QCOMPARE(page->tcpPortField()->text(), QStringLiteral("9100"));
    QVERIFY(page->messagesSwitch()->isChecked());

    QTest::mouseClick(page->testButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Aucune configuration d'imprimante."));
    QVERIFY(!stored());
}

void TestPrinterSettingsPage::onlyTheChosenModesFieldsShowAndEveryTextStays()
{
    OpenSettings open(*m_f);
    QStringList entries;
    for (int i = 0; i < open.page->modeBox()->count(); ++i)
        entries << open.page->modeBox()->itemText(i);
    QCOMPARE(entries,
        (QStringList { "MOCK (test)", "Android — USB (ESC/POS)", "Windows — Partage SMB", "Linux — CUPS (lp)",
            "Linux — Device brut (/dev/usb/lp0)", "WiFi / LAN — TCP (IP:9100)" }));

    for (PrinterMode mode : PrinterSettingsPage::offeredModes()) {
        open.choose(mode);
        for (PrinterMode other : PrinterSettingsPage::offeredModes())
            QCOMPARE(open.page->fieldsOf(other)->isVisible(), other == mode);
    }
    open.choose(PrinterMode::networkTcp);
    OpenSettings::retype(open.page->tcpHostField(), QStringLiteral("10.0.0.7"));
    open.choose(PrinterMode::linuxCups);
    OpenSettings::retype(open.page->cupsQueueField(), QStringLiteral("caisse"));
    open.choose(PrinterMode::networkTcp);
    QCOMPARE(open.page->tcpHostField()->text(), QStringLiteral("10.0.0.7"));
    QCOMPARE(open.page->cupsQueueField()->text(), QStringLiteral("caisse"));
}

void TestPrinterSettingsPage::openingShowsWhatWasSaved()
{
    PrinterPrefs prefs;
    prefs.mode = PrinterMode::networkTcp;
    prefs.tcpHost = QStringLiteral("10.1.1.9");
    prefs.linuxQueue = QStringLiteral("tickets");
    prefs.androidVendorId = 1155;
    prefs.showSuccessSnack = false;
    PrinterPrefs::save(m_f->preferences, prefs);

    OpenSettings open(*m_f);
    QCOMPARE(open.page->mode(), PrinterMode::networkTcp);
    QVERIFY(open.page->fieldsOf(PrinterMode::networkTcp)->isVisible());
    QCOMPARE(open.page->tcpHostField()->text(), QStringLiteral("10.1.1.9"));
    QCOMPARE(open.page->tcpPortField()->text(), QStringLiteral("9100"));
    QCOMPARE(open.page->cupsQueueField()->text(), QStringLiteral("tickets"));
    QCOMPARE(open.page->vendorIdField()->text(), QStringLiteral("1155"));
    QCOMPARE(open.page->productIdField()->text(), QString());
    // What was not saved shows its initial text.
    QCOMPARE(open.page->windowsShareField()->text(), QStringLiteral("\\\\localhost\\\\MAIN"));
    QCOMPARE(open.page->linuxDeviceField()->text(), QStringLiteral("/dev/usb/lp0"));
    QVERIFY(!open.page->messagesSwitch()->isChecked());
}

void TestPrinterSettingsPage::savingStoresEveryModesFields()
{
    OpenSettings open(*m_f);
    open.choose(PrinterMode::windowsShare);
    OpenSettings::retype(open.page->windowsShareField(), QStringLiteral("  BIXOLON  "));
    open.choose(PrinterMode::linuxCups);
    OpenSettings::retype(open.page->cupsQueueField(), QStringLiteral("   "));
    open.choose(PrinterMode::networkTcp);
    OpenSettings::retype(open.page->tcpPortField(), QString());
    QTest::mouseClick(open.page->saveButton(), Qt::LeftButton);

    QCOMPARE(shownSnackbar(open.page), QStringLiteral("Configuration sauvegardée."));
    PrinterPrefs expected;
    expected.mode = PrinterMode::networkTcp;
    expected.windowsShareName = QStringLiteral("BIXOLON");
    expected.linuxDevice = QStringLiteral("/dev/usb/lp0");
    expected.tcpHost = QStringLiteral("192.168.1.124");
    QCOMPARE(stored(), std::optional<PrinterPrefs>(expected));
}

void TestPrinterSettingsPage::numericFieldsTakeDigitsOnly()
{
    OpenSettings open(*m_f);
    open.choose(PrinterMode::androidUsb);
    for (CustomFormTextFieldForm* field : { open.page->vendorIdField(), open.page->productIdField() }) {
        OpenSettings::retype(field, QStringLiteral("1a1-5 5,"));
        QCOMPARE(field->text(), QStringLiteral("1155"));
    }
    open.choose(PrinterMode::networkTcp);
    OpenSettings::retype(open.page->tcpPortField(), QStringLiteral("91.00"));
    QCOMPARE(open.page->tcpPortField()->text(), QStringLiteral("9100"));
}

void TestPrinterSettingsPage::aTcpTestTicketReachesThePrinter()
{
    standin::StandinReceiptPrinter printer;
    QVERIFY(printer.listen());
    QSignalSpy jobs(&printer, &standin::StandinReceiptPrinter::jobReceived);
    OpenSettings open(*m_f);
    open.choose(PrinterMode::networkTcp);
    OpenSettings::retype(open.page->tcpHostField(), QStringLiteral("127.0.0.1"));
    OpenSettings::retype(open.page->tcpPortField(), QString::number(printer.port()));
    QTest::mouseClick(open.page->saveButton(), Qt::LeftButton);
    QTest::mouseClick(open.page->testButton(), Qt::LeftButton);

    QTRY_COMPARE(jobs.size(), 1);
    const QByteArray job = jobs.first().first().toByteArray();
    QVERIFY(job.startsWith(
        QByteArray(QByteArray::fromHex("1B2400001B61311B45011C2E") + "TEST IMPRESSION ZANTIRO")));
    QVERIFY(job.endsWith(QByteArray::fromHex("1B64020A0A0A0A0A1D5630")));
    QTRY_COMPARE(
        shownSnackbar(open.page), QStringLiteral("Ticket envoyé à 127.0.0.1:%1 (TCP).").arg(printer.port()));
}

void TestPrinterSettingsPage::theUsbPickerFillsBothIds()
{
    FakeUsbDevices usb;
    usb.devices = { UsbDevice { 1155, 22336, {}, {} },
        UsbDevice { 1046, 20497, QStringLiteral("XP-58"), QStringLiteral("Xprinter") } };
    m_f->container->overrideWithValue(usbDeviceListProvider, static_cast<UsbDeviceList*>(&usb));
    OpenSettings open(*m_f);
    open.choose(PrinterMode::androidUsb);
    QVERIFY(open.page->listDevicesButton()->isVisible());
    QTest::mouseClick(open.page->listDevicesButton(), Qt::LeftButton);

    UsbPickerSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = open.page->window()->findChild<UsbPickerSheet*>()) && sheet->isVisible());
    QStringList titles;
    QStringList subtitles;
    for (QLabel* label : sheet->findChildren<QLabel*>("usbDeviceTitle"))
        titles << label->text();
    for (QLabel* label : sheet->findChildren<QLabel*>("usbDeviceSubtitle"))
        subtitles << label->text();
    QCOMPARE(titles, (QStringList { "USB 0483:5740", "XP-58" }));
    QCOMPARE(subtitles,
        (QStringList { "VID: 0x0483 (1155) • PID: 0x5740 (22336)",
            "Xprinter • VID: 0x0416 (1046) • PID: 0x5011 (20497)" }));

    QListWidget* list = sheet->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(open.page->vendorIdField()->text(), QStringLiteral("1155"));
    QCOMPARE(open.page->productIdField()->text(), QStringLiteral("22336"));
    QTRY_VERIFY(!open.page->window()->findChild<UsbPickerSheet*>());
    QVERIFY(!stored());

    usb.devices.clear();
    QTest::mouseClick(open.page->listDevicesButton(), Qt::LeftButton);
    QTRY_VERIFY((sheet = open.page->window()->findChild<UsbPickerSheet*>()) && sheet->isVisible());
    QCOMPARE(sheet->findChild<QLabel*>("usbPickerEmpty")->text(),
        QStringLiteral("Aucun périphérique USB détecté.\nVérifie le câble/OTG et le filtre USB "
                       "(AndroidManifest + res/xml/device_filter.xml)."));
    sheet->reject();
}

void TestPrinterSettingsPage::withoutAUsbListNothingIsOffered()
{
    OpenSettings open(*m_f);
    open.choose(PrinterMode::androidUsb);
    QVERIFY(!open.page->listDevicesButton());
    QVERIFY(open.page->vendorIdField()->isVisible());
}

QTEST_MAIN(TestPrinterSettingsPage)
#include "test_printer_settings_page.moc"
