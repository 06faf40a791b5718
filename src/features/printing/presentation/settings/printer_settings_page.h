#pragma once

#include "features/printing/public/printer_prefs.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QStackedWidget;

namespace zantiro {

class CustomFormTextFieldForm;
class PrinterService;
class ProviderContainer;
class UsbDeviceList;
struct UsbDevice;

// How this workstation reaches its receipt printer: the transport, its address, whether the
// printer service shows its messages, and a test ticket. Only local preferences: nothing goes to
// the server. Each mode keeps its fields' texts while another is shown, and every mode's values
// are saved.
class PrinterSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit PrinterSettingsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~PrinterSettingsPage() override;

    // The modes in the order the drop-down offers them.
    static const QList<PrinterMode>& offeredModes();

    PrinterMode mode() const;
    QComboBox* modeBox() const { return m_mode; }
    // The fields of a mode, shown only while it is chosen.
    QWidget* fieldsOf(PrinterMode mode) const { return m_groups.value(int(mode)); }
    CustomFormTextFieldForm* windowsShareField() const { return m_windowsShare; }
    CustomFormTextFieldForm* cupsQueueField() const { return m_cupsQueue; }
    CustomFormTextFieldForm* linuxDeviceField() const { return m_linuxDevice; }
    CustomFormTextFieldForm* vendorIdField() const { return m_vendorId; }
    CustomFormTextFieldForm* productIdField() const { return m_productId; }
    CustomFormTextFieldForm* tcpHostField() const { return m_tcpHost; }
    CustomFormTextFieldForm* tcpPortField() const { return m_tcpPort; }
    QCheckBox* messagesSwitch() const { return m_messages; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* testButton() const { return m_test; }
    // Absent where the platform lists no USB devices.
    QPushButton* listDevicesButton() const { return m_listDevices; }

private:
    QWidget* buildModeFields(PrinterMode mode, QWidget* parent);
    QWidget* buildUsbFields(QWidget* parent);
    QWidget* buildTcpFields(QWidget* parent);
    void showPrefs(const PrinterPrefs& prefs);
    void setMode(PrinterMode mode);
    PrinterPrefs prefsFromPage() const;
    void save();
    void testPrint();
    void openUsbPicker();
    void takeDevice(const UsbDevice& device);

    std::shared_ptr<PrinterService> m_service;
    UsbDeviceList* m_usbDevices;
    QComboBox* m_mode = nullptr;
    QStackedWidget* m_fields = nullptr;
    QHash<int, QWidget*> m_groups;
    CustomFormTextFieldForm* m_windowsShare = nullptr;
    CustomFormTextFieldForm* m_cupsQueue = nullptr;
    CustomFormTextFieldForm* m_linuxDevice = nullptr;
    CustomFormTextFieldForm* m_vendorId = nullptr;
    CustomFormTextFieldForm* m_productId = nullptr;
    CustomFormTextFieldForm* m_tcpHost = nullptr;
    CustomFormTextFieldForm* m_tcpPort = nullptr;
    QCheckBox* m_messages = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_listDevices = nullptr;
};

} // namespace zantiro
