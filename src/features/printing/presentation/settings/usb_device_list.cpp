/*
 * Provides a null USB device list, so the settings page omits its button.
 */
#include "features/printing/presentation/settings/usb_device_list.h"

namespace zantiro {

const Provider<UsbDeviceList*> usbDeviceListProvider([](Ref&) -> UsbDeviceList* { return nullptr; });

} // namespace zantiro
