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
#include "support/offscreen_screens.h"
#include "support/ran_dry.h"
#include "support/snackbar_probe.h"
#include "support/widget_probe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

class FakeUsbDevices : public UsbDeviceList {
public:
    // Handed out as it stands at each call, so a test can change it between two openings of the
    // picker.
    QList<UsbDevice> devices;
    bool fails = false;

    QCoro::Task<QList<UsbDevice>> listDevices() override
    {
        if (fails)
            throw std::runtime_error("no USB list");
        co_return devices;
    }
};

// The window takes ownership of the page, and page is only a way to reach it, valid while the
// window keeps it. Members are initialised in the order they are declared, so page must stay above
// window, whose initialiser uses it.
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
        // The row is the mode's place in offeredModes(), so both lists must keep the same order. A
        // mode that is not offered gives -1, which clears the selection.
        QComboBox* box = page->modeBox();
        box->setCurrentIndex(int(PrinterSettingsPage::offeredModes().indexOf(mode)));
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand.
        emit box->activated(box->currentIndex());
    }
    static void retype(CustomFormTextFieldForm* field, const QString& text)
    {
        // Real key events pass through the field's input filtering, which setting the text
        // directly could bypass. An empty text just leaves the field cleared.
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(field->lineEdit(), text);
    }
};

} // namespace

class TestPrinterSettingsPage : public QObject {
    Q_OBJECT

public:
    // Pop-up lists placed as on a 1366 x 768 laptop.
    static void initMain() { useOffscreenScreens({ QRect(0, 0, 1366, 768) }); }

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    // QtTest calls init and cleanup around every test and every data row, so preferences saved by
    // one never reach the next.
    void init() { m_f = std::make_unique<AppFixture>(); }
    void cleanup() { m_f.reset(); }
    void aFirstOpeningShowsMockAndTheInitialTexts();
    void onlyTheChosenModesFieldsShowAndEveryTextStays();
    void theModeListShowsEveryModeWhole_data();
    void theModeListShowsEveryModeWhole();
    void openingShowsWhatWasSaved();
    void savingStoresEveryModesFields();
    void numericFieldsTakeDigitsOnly();
    void aTcpTestTicketReachesThePrinter();
    void theUsbPickerFillsBothIds();
    void withoutAUsbListNothingIsOffered();

private:
    // Empty when nothing has been saved, which lets tests check that an action did not save.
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

    // The fields already show usable texts, but the test print goes by the saved configuration,
    // and there is none. Pressing the button must not save one either.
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

    // Checks every pair of modes. fieldsOf must return a widget for each offered mode, mock
    // included, since the result is used without a null check.
    for (PrinterMode mode : PrinterSettingsPage::offeredModes()) {
        open.choose(mode);
        for (PrinterMode other : PrinterSettingsPage::offeredModes())
            QCOMPARE(open.page->fieldsOf(other)->isVisible(), other == mode);
    }
    // Two fields are edited in different modes, then the first mode is chosen again: hiding a
    // field must not reset its text.
    open.choose(PrinterMode::networkTcp);
    OpenSettings::retype(open.page->tcpHostField(), QStringLiteral("10.0.0.7"));
    open.choose(PrinterMode::linuxCups);
    OpenSettings::retype(open.page->cupsQueueField(), QStringLiteral("caisse"));
    open.choose(PrinterMode::networkTcp);
    QCOMPARE(open.page->tcpHostField()->text(), QStringLiteral("10.0.0.7"));
    QCOMPARE(open.page->cupsQueueField()->text(), QStringLiteral("caisse"));
}

void TestPrinterSettingsPage::theModeListShowsEveryModeWhole_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// Beside the open sidebar at 1366 x 768, the opened mode list draws each mode whole within its rows,
// hung from the field's reading-start edge; closed, the field shows the chosen network mode whole.
void TestPrinterSettingsPage::theModeListShowsEveryModeWhole()
{
    QFETCH(Qt::LayoutDirection, direction);
    // The direction belongs to the whole application, so the guard puts it back even when a failed
    // check returns early; otherwise later tests would run right to left.
    QGuiApplication::setLayoutDirection(direction);
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    OpenSettings open(*m_f);
    // The sidebar takes 248 of the 1366 pixels, leaving 1118 for the page.
    open.window.navigator.resize(1366 - 248, 768);
    QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
    QComboBox* box = open.page->modeBox();
    QTRY_VERIFY(box->isVisible());
    open.choose(PrinterMode::networkTcp);
    QCOMPARE(box->currentText(), QStringLiteral("WiFi / LAN — TCP (IP:9100)"));

    // The closed field: its text's ink as wide as the text, inside the part the style gives it.
    QStyleOptionComboBox option;
    // The style works out the text area from this option, so it must carry the box's own geometry,
    // direction and text.
    option.initFrom(box);
    option.editable = false;
    option.currentText = box->currentText();
    const QRect textArea
        = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // One pixel is left out on each side so that a line drawn along the edge is not counted as
    // ink.
    const QRect closedInk = inkBounds(box, textArea.adjusted(1, 1, -1, -1));
    const int closedWidth = box->fontMetrics().horizontalAdvance(box->currentText());
    // The advance width includes blank space around the glyphs, so ink may be up to 3 pixels
    // narrower: a text of 180 needs at least 177. A text cut short with an ellipsis would fall
    // below that.
    QVERIFY2(closedInk.width() >= closedWidth - 3,
        qPrintable(QStringLiteral("%1 of %2 px drawn").arg(closedInk.width()).arg(closedWidth)));

    box->showPopup();
    QAbstractItemView* view = box->view();
    QWidget* popup = view->window();
    QTRY_VERIFY(popup->isVisible());
    // The list is measured only once pending events have run, so that its layout and position have
    // settled.
    QVERIFY(runUntilDry());
    const QRect field(box->mapToGlobal(QPoint(0, 0)), box->size());
    // The reading-start edge is the left one for French and the right one for Arabic.
    if (direction == Qt::LeftToRight)
        QCOMPARE(popup->geometry().left(), field.left());
    else
        QCOMPARE(popup->geometry().right(), field.right());
    QWidget* viewport = view->viewport();
    for (int row = 0; row < box->count(); ++row) {
        const QModelIndex index = view->model()->index(row, box->modelColumn());
        const QRect rect = view->visualRect(index);
        const QString text = box->itemText(row);
        const int wanted = view->fontMetrics().horizontalAdvance(text);
        const QRect ink = inkBounds(viewport, rect.intersected(viewport->rect()));
        const QString seen
            = QStringLiteral("\"%1\": %2 of %3 px drawn in a row of %4, %5 to %6 in a list of %7")
                  .arg(text)
                  .arg(ink.width())
                  .arg(wanted)
                  .arg(rect.width())
                  .arg(ink.left())
                  .arg(ink.right())
                  .arg(viewport->width());
        // The row must lie fully inside the viewport, so no mode may need scrolling to be seen.
        QVERIFY2(rect.top() >= 0 && rect.bottom() < viewport->height(), qPrintable(seen));
        // Ink touching the first or last pixel column would suggest clipped text. In a viewport
        // 300 wide, it must stay within columns 1 to 298.
        QVERIFY2(ink.width() >= wanted - 3 && ink.left() > 0 && ink.right() < viewport->width() - 1,
            qPrintable(seen));
    }
    box->hidePopup();
}

void TestPrinterSettingsPage::openingShowsWhatWasSaved()
{
    PrinterPrefs prefs;
    prefs.mode = PrinterMode::networkTcp;
    prefs.tcpHost = QStringLiteral("10.1.1.9");
    prefs.linuxQueue = QStringLiteral("tickets");
    // Only the vendor id is saved, so the product id must open empty rather than as a zero.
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
    // Surrounding spaces are dropped on saving, so BIXOLON alone is expected below.
    OpenSettings::retype(open.page->windowsShareField(), QStringLiteral("  BIXOLON  "));
    open.choose(PrinterMode::linuxCups);
    OpenSettings::retype(open.page->cupsQueueField(), QStringLiteral("   "));
    open.choose(PrinterMode::networkTcp);
    // expected never sets a port or a queue, so an emptied port and a blank queue must be stored
    // as a fresh PrinterPrefs holds them.
    OpenSettings::retype(open.page->tcpPortField(), QString());
    QTest::mouseClick(open.page->saveButton(), Qt::LeftButton);

    QCOMPARE(shownSnackbar(open.page), QStringLiteral("Configuration sauvegardée."));
    PrinterPrefs expected;
    expected.mode = PrinterMode::networkTcp;
    expected.windowsShareName = QStringLiteral("BIXOLON");
    // The device and the host were never typed: the initial texts on show are saved too, even for
    // modes that are not chosen.
    expected.linuxDevice = QStringLiteral("/dev/usb/lp0");
    expected.tcpHost = QStringLiteral("192.168.1.124");
    QCOMPARE(stored(), std::optional<PrinterPrefs>(expected));
}

void TestPrinterSettingsPage::numericFieldsTakeDigitsOnly()
{
    OpenSettings open(*m_f);
    open.choose(PrinterMode::androidUsb);
    for (CustomFormTextFieldForm* field : { open.page->vendorIdField(), open.page->productIdField() }) {
        // Letters, signs, spaces and commas are dropped one by one, leaving 1, 1, 5, 5.
        OpenSettings::retype(field, QStringLiteral("1a1-5 5,"));
        QCOMPARE(field->text(), QStringLiteral("1155"));
    }
    open.choose(PrinterMode::networkTcp);
    // The dot is dropped, not read as a decimal point, so 91.00 becomes 9100.
    OpenSettings::retype(open.page->tcpPortField(), QStringLiteral("91.00"));
    QCOMPARE(open.page->tcpPortField()->text(), QStringLiteral("9100"));
}

void TestPrinterSettingsPage::aTcpTestTicketReachesThePrinter()
{
    standin::StandinReceiptPrinter printer;
    QVERIFY(printer.listen());
    // The spy has to exist before the print starts, or the signal could be missed.
    QSignalSpy jobs(&printer, &standin::StandinReceiptPrinter::jobReceived);
    OpenSettings open(*m_f);
    open.choose(PrinterMode::networkTcp);
    OpenSettings::retype(open.page->tcpHostField(), QStringLiteral("127.0.0.1"));
    OpenSettings::retype(open.page->tcpPortField(), QString::number(printer.port()));
    // Saving comes first because the test ticket uses the stored configuration, not the texts on
    // the page.
    QTest::mouseClick(open.page->saveButton(), Qt::LeftButton);
    QTest::mouseClick(open.page->testButton(), Qt::LeftButton);

    QTRY_COMPARE(jobs.size(), 1);
    const QByteArray job = jobs.first().first().toByteArray();
    // Only the start and the end of the job are pinned, so the ticket's body can change without
    // breaking this test.
    QVERIFY(job.startsWith(
        QByteArray(QByteArray::fromHex("1B2400001B61311B45011C2E") + "TEST IMPRESSION ZANTIRO")));
    QVERIFY(job.endsWith(QByteArray::fromHex("1B64020A0A0A0A0A1D5630")));
    // The snackbar may appear after the printer has its job, so it is awaited separately.
    QTRY_COMPARE(
        shownSnackbar(open.page), QStringLiteral("Ticket envoyé à 127.0.0.1:%1 (TCP).").arg(printer.port()));
}

void TestPrinterSettingsPage::theUsbPickerFillsBothIds()
{
    FakeUsbDevices usb;
    // The first device has no names, to exercise the fallback title; the second has both.
    usb.devices = { UsbDevice { 1155, 22336, {}, {} },
        UsbDevice { 1046, 20497, QStringLiteral("XP-58"), QStringLiteral("Xprinter") } };
    // Set before the page is built: without a device list the page has no list button at all. The
    // cast gives the provider the interface pointer rather than the fake's own type.
    m_f->container->overrideWithValue(usbDeviceListProvider, static_cast<UsbDeviceList*>(&usb));
    OpenSettings open(*m_f);
    open.choose(PrinterMode::androidUsb);
    QVERIFY(open.page->listDevicesButton()->isVisible());
    QTest::mouseClick(open.page->listDevicesButton(), Qt::LeftButton);

    UsbPickerSheet* sheet = nullptr;
    // The sheet opens only after the device list has been awaited, so it is looked up again until
    // it is there and visible.
    QTRY_VERIFY((sheet = open.page->window()->findChild<UsbPickerSheet*>()) && sheet->isVisible());
    QStringList titles;
    QStringList subtitles;
    for (QLabel* label : sheet->findChildren<QLabel*>("usbDeviceTitle"))
        titles << label->text();
    for (QLabel* label : sheet->findChildren<QLabel*>("usbDeviceSubtitle"))
        subtitles << label->text();
    // Without a product name the title falls back to the ids in four-digit hexadecimal: 1155 is
    // 0483 and 22336 is 5740. The subtitle gains the maker's name only when there is one.
    QCOMPARE(titles, (QStringList { "USB 0483:5740", "XP-58" }));
    QCOMPARE(subtitles,
        (QStringList { "VID: 0x0483 (1155) • PID: 0x5740 (22336)",
            "Xprinter • VID: 0x0416 (1046) • PID: 0x5011 (20497)" }));

    QListWidget* list = sheet->list();
    // Item views receive mouse events on their viewport, and visualItemRect is in its coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(open.page->vendorIdField()->text(), QStringLiteral("1155"));
    QCOMPARE(open.page->productIdField()->text(), QStringLiteral("22336"));
    // Waits until the sheet is really gone, so that the next lookup cannot find this one again.
    QTRY_VERIFY(!open.page->window()->findChild<UsbPickerSheet*>());
    // Picking a device only fills the two fields; storing them still takes the save button.
    QVERIFY(!stored());

    // The second press must ask for the devices again instead of showing the earlier two.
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
    // The button is absent, not hidden, so callers must check for null; the ids can still be typed
    // by hand.
    QVERIFY(!open.page->listDevicesButton());
    QVERIFY(open.page->vendorIdField()->isVisible());
}

QTEST_MAIN(TestPrinterSettingsPage)
#include "test_printer_settings_page.moc"
