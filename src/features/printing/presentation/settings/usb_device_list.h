#pragma once

#include "core/state/providers.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// A USB serial device as the platform lists it.
struct UsbDevice {
    std::optional<qint64> vendorId;
    std::optional<qint64> productId;
    QString productName;
    QString manufacturerName;
};

// The platform's USB serial devices, where it has such a list (device builds). The desktop has
// none: its provider gives null and the settings page offers no device list.
class UsbDeviceList {
public:
    virtual ~UsbDeviceList() = default;
    // Throws when the list cannot be obtained.
    virtual QCoro::Task<QList<UsbDevice>> listDevices() = 0;
};

extern const Provider<UsbDeviceList*> usbDeviceListProvider;

} // namespace zantiro
