/*
 * Builds the printer settings form and moves values between its fields, the stored preferences and
 * the printer service. The constructor creates one group of fields for each offered mode, selects
 * MOCK, then lays the loaded preferences over the initial texts. Saving gathers the fields of
 * every group into one PrinterPrefs. The test print and the USB listing run as tasks started on
 * the page, and a picked device comes back as two numbers in the USB fields. The groups must exist
 * before setMode runs, and all the fields before showPrefs or prefsFromPage.
 */
#include "features/printing/presentation/settings/printer_settings_page.h"

#include "common/money/text_input_formatters.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/printing/presentation/public/printer_snackbar_sink.h"
#include "features/printing/presentation/settings/usb_device_list.h"
#include "features/printing/presentation/settings/usb_picker_sheet.h"
#include "features/printing/public/printer_service.h"
#include "features/printing/public/printing_providers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <exception>

namespace zantiro {

namespace {

// The initial texts of a workstation that never saved a printer.
const QString kWindowsShare = QStringLiteral("\\\\localhost\\\\MAIN");
// Serves twice, like the share, host and port texts: as the field's first text and as the fallback
// in showPrefs when the preferences hold no value.
const QString kLinuxDevice = QStringLiteral("/dev/usb/lp0");
const QString kTcpHost = QStringLiteral("192.168.1.124");
const QString kTcpPort = QString::number(PrinterPrefs::kDefaultTcpPort);

// The switch has no default branch, so a compiler that warns about unhandled enumerators can point
// at a newly added mode. The empty text after it covers a value outside the listed cases.
QString modeText(PrinterMode mode)
{
    switch (mode) {
    case PrinterMode::mock:
        return QStringLiteral("MOCK (test)");
    case PrinterMode::androidUsb:
        return QStringLiteral("Android — USB (ESC/POS)");
    case PrinterMode::windowsShare:
        return QStringLiteral("Windows — Partage SMB");
    case PrinterMode::linuxCups:
        return QStringLiteral("Linux — CUPS (lp)");
    case PrinterMode::linuxDevice:
        return QStringLiteral("Linux — Device brut (/dev/usb/lp0)");
    case PrinterMode::networkTcp:
        return QStringLiteral("WiFi / LAN — TCP (IP:9100)");
    }
    return {};
}

QLabel* caption(const QString& text, QWidget* parent, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold)
        setRole(label, Role::strong);
    return label;
}

// A caption restyled: setRole gives it the caption role in place of the plain look.
QLabel* tip(const QString& text, QWidget* parent)
{
    QLabel* label = caption(text, parent);
    setRole(label, Role::caption);
    return label;
}

// Callers pass an empty label and hint when a caption above the field already says what to type.
// The name becomes the object name and must be Latin-1.
CustomFormTextFieldForm* textField(
    const QString& label, const QString& hint, const char* name, const QString& text, QWidget* parent)
{
    auto* field = new CustomFormTextFieldForm({ .label = label }, parent);
    field->setObjectName(QLatin1StringView(name));
    field->lineEdit()->setPlaceholderText(hint);
    field->setText(text);
    return field;
}

// Digits only: what the numeric keyboard types.
CustomFormTextFieldForm* digitsField(
    const QString& label, const QString& hint, const char* name, const QString& text, QWidget* parent)
{
    auto* field = new CustomFormTextFieldForm(
        { .label = label,
            .inputFormatters = { std::make_shared<CharacterFilterFormatter>(QStringLiteral("0123456789")) } },
        parent);
    field->setObjectName(QLatin1StringView(name));
    // The hint only asks an on-screen keyboard to show digits and does not filter what a hardware
    // keyboard types, hence the formatter above.
    field->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    field->lineEdit()->setPlaceholderText(hint);
    field->setText(text);
    return field;
}

// Spaces at both ends are dropped, and a text with nothing else counts as absent: " lp0 " gives
// "lp0", while "   " gives no value rather than an empty string.
std::optional<QString> trimmedOrAbsent(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Reads base 10 only. " 9100 " gives 9100; an empty text, or a number too large for 64 bits, fails
// the conversion and gives no value. A typed 0 is a value, not an absence.
std::optional<qint64> integerOrAbsent(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The reverse of integerOrAbsent for display: 1155 becomes "1155" and an absent value an empty
// field, so that showing and then reading it again keeps it absent.
QString numberOrEmpty(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QString();
}

// The page's test print keeps the page's service alive until it ends, the page gone or not.
QCoro::Task<> testPrintWith(std::shared_ptr<PrinterService> service, PrinterMessageSink messages)
{
    // The parameters are taken by value because a coroutine stores them in its own frame; a
    // reference could dangle once the caller has returned and this wait is still pending.
    co_await service->testPrint(std::move(messages));
}

} // namespace

// Built on the first call and then shared. The constructor makes both the drop-down entries and
// the field groups from this list, and setMode looks up its index here, so a mode missing from it
// would have no entry and no group.
const QList<PrinterMode>& PrinterSettingsPage::offeredModes()
{
    static const QList<PrinterMode> modes { PrinterMode::mock, PrinterMode::androidUsb,
        PrinterMode::windowsShare, PrinterMode::linuxCups, PrinterMode::linuxDevice,
        PrinterMode::networkTcp };
    return modes;
}

// The service is held by shared pointer so that a test print can share it. The USB list is a plain
// pointer that may be null, and the page does not delete it.
PrinterSettingsPage::PrinterSettingsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_service(std::make_shared<PrinterService>(container.read(printerServiceContextProvider)))
    , m_usbDevices(container.read(usbDeviceListProvider))
{
    setObjectName(QStringLiteral("printerSettingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar
        = new PageAppBar(QStringLiteral("Paramètres imprimante"), {}, false, this, PageAppBar::Look::filled);
    column->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(16, 16, 16, 16);
    content->setSpacing(12);

    content->addWidget(caption(QStringLiteral("Mode d'impression"), body, true));
    m_mode = new QComboBox(body);
    m_mode->setObjectName(QStringLiteral("printerMode"));
    // The enum value travels as item data, so mode() and the handler below do not depend on an
    // entry's position.
    for (PrinterMode mode : offeredModes())
        m_mode->addItem(modeText(mode), int(mode));
    // activated is emitted for the user's choices only, not for setCurrentIndex, so setMode can
    // move the drop-down without being called again from here.
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        // No choice counts as MOCK.
        setMode(index < 0 ? PrinterMode::mock : PrinterMode(m_mode->itemData(index).toInt()));
    });
    content->addWidget(m_mode);

    m_fields = new QStackedWidget(body);
    // buildModeFields also sets the field pointers of the class as it goes. Every group is built
    // now, shown or not, since showPrefs and prefsFromPage use all the fields without null checks.
    for (PrinterMode mode : offeredModes()) {
        QWidget* group = buildModeFields(mode, m_fields);
        m_groups.insert(int(mode), group);
        m_fields->addWidget(group);
    }
    content->addWidget(m_fields);

    m_messages = new QCheckBox(QStringLiteral("Afficher un SnackBar de succès/erreur"), body);
    m_messages->setObjectName(QStringLiteral("printerMessages"));
    m_messages->setChecked(true);
    content->addWidget(m_messages);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_save = new QPushButton(
        AppIcons::icon(AppIcon::save, AppTheme::colors().onPrimary), QStringLiteral("Sauvegarder"), body);
    m_save->setObjectName(QStringLiteral("printerSave"));
    connect(m_save, &QPushButton::clicked, this, &PrinterSettingsPage::save);
    buttons->addWidget(m_save, 1);
    m_test = new QPushButton(AppIcons::icon(AppIcon::print), QStringLiteral("Test d'impression"), body);
    m_test->setObjectName(QStringLiteral("printerTest"));
    connect(m_test, &QPushButton::clicked, this, &PrinterSettingsPage::testPrint);
    buttons->addWidget(m_test, 1);
    content->addLayout(buttons);
    content->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // Done before loading, so that the drop-down, the visible group and the size policies agree
    // even when there are no preferences or reading them throws.
    setMode(PrinterMode::mock);
    // Unreadable preferences leave the initial values: saving overwrites them.
    try {
        // An empty optional skips showPrefs and keeps the initial texts.
        if (const std::optional<PrinterPrefs> prefs = m_service->loadPrefs())
            showPrefs(*prefs);
    } catch (const std::exception& error) {
        qWarning("Printer preferences not read: %s", error.what());
    }
}

PrinterSettingsPage::~PrinterSettingsPage() = default;

// The USB and TCP modes have builders of their own; the others share the column made here. MOCK
// matches no case and gets an empty group, which it still needs because setMode looks up a group
// for every mode.
QWidget* PrinterSettingsPage::buildModeFields(PrinterMode mode, QWidget* parent)
{
    if (mode == PrinterMode::androidUsb)
        return buildUsbFields(parent);
    if (mode == PrinterMode::networkTcp)
        return buildTcpFields(parent);
    auto* group = new QWidget(parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    switch (mode) {
    case PrinterMode::windowsShare:
        column->addWidget(
            caption(QStringLiteral("Windows — Nom de partage (ex: \\\\\\localhost\\\\TYS)"), group));
        m_windowsShare = textField(QString(), QString(), "printerWindowsShare", kWindowsShare, group);
        column->addWidget(m_windowsShare);
        break;
    case PrinterMode::linuxCups:
        column->addWidget(caption(QStringLiteral("Linux — Nom de file CUPS (lpstat -p)"), group));
        m_cupsQueue = textField(QString(), QString(), "printerCupsQueue", QString(), group);
        column->addWidget(m_cupsQueue);
        break;
    case PrinterMode::linuxDevice:
        column->addWidget(caption(QStringLiteral("Linux — Device brut"), group));
        m_linuxDevice = textField(QString(), QString(), "printerLinuxDevice", kLinuxDevice, group);
        column->addWidget(m_linuxDevice);
        break;
    default:
        break;
    }
    // The stretch takes the spare height, keeping the fields at the top of the group.
    column->addStretch(1);
    return group;
}

// The identifiers can be typed by hand or filled in by takeDevice. The button's pointer stays null
// when there is no USB list, so code that uses it has to check.
QWidget* PrinterSettingsPage::buildUsbFields(QWidget* parent)
{
    auto* group = new QWidget(parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->addWidget(caption(QStringLiteral("Android — USB (ESC/POS)\nSélectionne ton périphérique pour "
                                              "pré-remplir VID/PID."),
                           group),
        1);
    // Offered only where the platform lists USB devices (not the desktop).
    if (m_usbDevices) {
        m_listDevices = new QPushButton(QStringLiteral("Lister périphériques"), group);
        m_listDevices->setObjectName(QStringLiteral("printerListDevices"));
        connect(m_listDevices, &QPushButton::clicked, this, &PrinterSettingsPage::openUsbPicker);
        heading->addWidget(m_listDevices);
    }
    column->addLayout(heading);
    auto* ids = new QHBoxLayout;
    ids->setSpacing(12);
    // Both identifiers are entered in decimal, as integerOrAbsent reads them: a device documented
    // as 0x0483 is typed as 1155.
    m_vendorId = digitsField(QStringLiteral("Vendor ID (ex: 1155)"), QStringLiteral("ex: 1155"),
        "printerVendorId", QString(), group);
    ids->addWidget(m_vendorId, 1);
    m_productId = digitsField(QStringLiteral("Product ID (ex: 22336)"), QStringLiteral("ex: 22336"),
        "printerProductId", QString(), group);
    ids->addWidget(m_productId, 1);
    column->addLayout(ids);
    column->addWidget(
        tip(QStringLiteral("Astuce : assure-toi que l’OTG est actif et que l’imprimante expose un "
                           "port série (CDC/FTDI/CH340). Une imprimante de classe USB « Printer » "
                           "pure peut ne pas apparaître dans la liste des périphériques."),
            group));
    column->addStretch(1);
    return group;
}

// Unlike the USB identifiers, both fields start filled in, so the mode has an address and a port
// before anything is typed.
QWidget* PrinterSettingsPage::buildTcpFields(QWidget* parent)
{
    auto* group = new QWidget(parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(caption(QStringLiteral("WiFi/LAN — TCP (ESC/POS)"), group));
    m_tcpHost = textField(QStringLiteral("IP imprimante"), QStringLiteral("ex: 192.168.1.124"),
        "printerTcpHost", kTcpHost, group);
    column->addWidget(m_tcpHost);
    m_tcpPort
        = digitsField(QStringLiteral("Port"), QStringLiteral("9100"), "printerTcpPort", kTcpPort, group);
    column->addWidget(m_tcpPort);
    column->addWidget(
        tip(QStringLiteral(
                "Astuce: l’imprimante doit être sur le même réseau Wi-Fi. Port le plus courant: 9100."),
            group));
    column->addStretch(1);
    return group;
}

// Reads the drop-down itself, so there is no second copy of the mode to keep in step.
PrinterMode PrinterSettingsPage::mode() const { return PrinterMode(m_mode->currentData().toInt()); }

// The one place that changes the mode, for a user's choice as well as for loaded preferences: it
// keeps the drop-down, the visible group and the height in step. The index comes from
// offeredModes(), whose order the entries follow.
void PrinterSettingsPage::setMode(PrinterMode mode)
{
    m_mode->setCurrentIndex(int(offeredModes().indexOf(mode)));
    m_fields->setCurrentWidget(m_groups.value(int(mode)));
    // The stack takes the height of the shown fields only.
    for (QWidget* group : std::as_const(m_groups))
        group->setSizePolicy(QSizePolicy::Preferred,
            group == m_fields->currentWidget() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
}

// Fills the fields of all modes, not just those of the saved one, so switching mode afterwards
// shows the stored values. An absent share, device, host or port shows its initial text; an absent
// queue or USB identifier shows an empty field.
void PrinterSettingsPage::showPrefs(const PrinterPrefs& prefs)
{
    setMode(prefs.mode);
    m_messages->setChecked(prefs.showSuccessSnack);
    m_windowsShare->setText(prefs.windowsShareName.value_or(kWindowsShare));
    m_linuxDevice->setText(prefs.linuxDevice.value_or(kLinuxDevice));
    m_tcpHost->setText(prefs.tcpHost.value_or(kTcpHost));
    m_cupsQueue->setText(prefs.linuxQueue.value_or(QString()));
    m_vendorId->setText(numberOrEmpty(prefs.androidVendorId));
    m_productId->setText(numberOrEmpty(prefs.androidProductId));
    // The fallback is already text while the preference is a number, so value_or cannot serve
    // here.
    m_tcpPort->setText(prefs.tcpPort ? QString::number(*prefs.tcpPort) : kTcpPort);
}

// Reads hidden groups too, which keeps the settings of the modes not chosen. A cleared field is
// stored as absent, not as an empty string, so showPrefs meets the same absence it has a fallback
// for.
PrinterPrefs PrinterSettingsPage::prefsFromPage() const
{
    PrinterPrefs prefs;
    prefs.mode = mode();
    prefs.windowsShareName = trimmedOrAbsent(m_windowsShare->text());
    prefs.linuxQueue = trimmedOrAbsent(m_cupsQueue->text());
    prefs.linuxDevice = trimmedOrAbsent(m_linuxDevice->text());
    prefs.androidVendorId = integerOrAbsent(m_vendorId->text());
    prefs.androidProductId = integerOrAbsent(m_productId->text());
    prefs.tcpHost = trimmedOrAbsent(m_tcpHost->text());
    prefs.tcpPort = integerOrAbsent(m_tcpPort->text());
    prefs.showSuccessSnack = m_messages->isChecked();
    return prefs;
}

// This confirmation does not depend on the message check box, whose state is only stored in the
// preferences.
void PrinterSettingsPage::save()
{
    m_service->savePrefs(prefsFromPage());
    SnackbarUtil::showSuccess(this, QStringLiteral("Configuration sauvegardée."));
}

// Nothing from the form is passed to the service: fields edited but not saved are not part of this
// call. The sink holds the page weakly, so messages arriving after the page is gone are not shown.
void PrinterSettingsPage::testPrint()
{
    // A failure is told by the service's own messages (when they are on): nothing more here.
    startTask(
        this, testPrintWith(m_service, printerSnackbarSink(this)), [] {}, [](const std::exception_ptr&) {});
}

// Reached only from the list button, which exists only when m_usbDevices is not null; any other
// caller must check that first.
void PrinterSettingsPage::openUsbPicker()
{
    QPointer<PrinterSettingsPage> self(this);
    startTask(
        this, m_usbDevices->listDevices(),
        [self](const QList<UsbDevice>& devices) {
            // An empty list opens the sheet as well, and the sheet then says that nothing was
            // found. It belongs to the window rather than to the page, so it can outlast the page;
            // hence the check of self when a device is picked. It deletes itself on closing, so no
            // pointer to it is kept.
            auto* sheet = new UsbPickerSheet(
                devices,
                [self](const UsbDevice& device) {
                    if (self)
                        self->takeDevice(device);
                },
                self->window());
            sheet->open();
        },
        // No list, no sheet.
        [](const std::exception_ptr&) {});
}

// Changes the two fields only; the choice is stored when the user saves. An identifier the
// platform did not give is written as 0, not left empty, so prefsFromPage reads it as the number
// 0.
void PrinterSettingsPage::takeDevice(const UsbDevice& device)
{
    m_vendorId->setText(QString::number(device.vendorId.value_or(0)));
    m_productId->setText(QString::number(device.productId.value_or(0)));
}

} // namespace zantiro
