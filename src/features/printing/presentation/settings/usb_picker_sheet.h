#pragma once

#include "features/printing/presentation/settings/usb_device_list.h"

#include <QDialog>
#include <QList>

#include <functional>

class QListWidget;

namespace zantiro {

// "0483" for 1155: upper-case hexadecimal on at least 4 digits.
QString _hex4(qint64 value);
// The product name, else "USB " + the two ids in hex4.
QString usbDeviceTitle(const UsbDevice& device);
// The manufacturer (when known), then both ids in hex4 and in decimal, joined by " • ".
QString usbDeviceSubtitle(const UsbDevice& device);

// The devices to choose from, in a sheet at the bottom of the window; tapping one hands it over
// and closes the sheet.
class UsbPickerSheet : public QDialog {
    Q_OBJECT

public:
    using OnPicked = std::function<void(const UsbDevice& device)>;

    UsbPickerSheet(const QList<UsbDevice>& devices, OnPicked onPicked, QWidget* window);

    QListWidget* list() const { return m_list; }
    // What tapping the row does.
    void pick(int row);

private:
    QList<UsbDevice> m_devices;
    OnPicked m_onPicked;
    QListWidget* m_list = nullptr;
};

} // namespace zantiro
