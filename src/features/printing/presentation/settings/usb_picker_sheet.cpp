/*
 * Shows USB devices in a sheet along the bottom of a window and hands the clicked one to a
 * callback. The constructor builds either a message for an empty list or one row for each device,
 * in the order given, so a row's index is also the device's index. The text helpers write the
 * identifiers in hexadecimal, with the decimal value beside it in the subtitle. A pick closes the
 * sheet before it runs the callback.
 */
#include "features/printing/presentation/settings/usb_picker_sheet.h"

#include "common/widgets/kit/color_bar.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace zantiro {

namespace {

// Gives both notations, since the settings fields take decimal: 1155 under the name VID reads
// "VID: 0x0483 (1155)". An absent identifier reads as 0.
QString idText(const std::optional<qint64>& id, const char* name)
{
    const qint64 value = id.value_or(0);
    return QLatin1StringView(name) + QStringLiteral(": 0x") + _hex4(value) + QStringLiteral(" (")
        + QString::number(value) + QLatin1Char(')');
}

QWidget* deviceRow(const UsbDevice& device, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(16);
    auto* icon = new QLabel(row);
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("print"), AppTheme::colors().textSecondary).pixmap(QSize(24, 24)));
    line->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(usbDeviceTitle(device), row);
    title->setObjectName(QStringLiteral("usbDeviceTitle"));
    texts->addWidget(title);
    auto* subtitle = new QLabel(usbDeviceSubtitle(device), row);
    subtitle->setObjectName(QStringLiteral("usbDeviceSubtitle"));
    setRole(subtitle, Role::muted);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    return row;
}

} // namespace

// Pads to at least four digits and cuts nothing off: 1155 gives "0483", 22336 gives "5740" and 0
// gives "0000". Callers add the "0x" themselves, so it stays in lower case.
QString _hex4(qint64 value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper(); }

// A device without a product name is titled by its identifiers, for example "USB 0483:5740".
QString usbDeviceTitle(const UsbDevice& device)
{
    if (!device.productName.isEmpty())
        return device.productName;
    return QStringLiteral("USB ") + _hex4(device.vendorId.value_or(0)) + QLatin1Char(':')
        + _hex4(device.productId.value_or(0));
}

QString usbDeviceSubtitle(const UsbDevice& device)
{
    QStringList parts;
    if (!device.manufacturerName.isEmpty())
        parts << device.manufacturerName;
    parts << idText(device.vendorId, "VID") << idText(device.productId, "PID");
    return parts.join(QStringLiteral(" • "));
}

UsbPickerSheet::UsbPickerSheet(const QList<UsbDevice>& devices, OnPicked onPicked, QWidget* window)
    : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint)
    , m_devices(devices)
    , m_onPicked(std::move(onPicked))
{
    setObjectName(QStringLiteral("usbPickerSheet"));
    // Lets the opener create the sheet with new and forget it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal); // drawn as a sheet by the theme's rule
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 16);
    column->setSpacing(8);
    auto* handle = new ColorBar(AppTheme::colors().divider, 2, this);
    handle->setObjectName(QStringLiteral("usbPickerHandle"));
    handle->setFixedSize(40, 4);
    column->addWidget(handle, 0, Qt::AlignHCenter);

    // m_list stays null in this branch.
    if (devices.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("Aucun périphérique USB détecté.\nVérifie le câble/OTG et le "
                                                "filtre USB (AndroidManifest + res/xml/device_filter.xml)."),
            this);
        empty->setObjectName(QStringLiteral("usbPickerEmpty"));
        empty->setWordWrap(true);
        empty->setContentsMargins(16, 16, 16, 16);
        column->addWidget(empty);
    } else {
        m_list = new QListWidget(this);
        m_list->setObjectName(QStringLiteral("usbPickerList"));
        m_list->setFrameShape(QFrame::NoFrame);
        setRole(m_list, Role::itemList);
        for (const UsbDevice& device : devices) {
            auto* item = new QListWidgetItem(m_list);
            QWidget* row = deviceRow(device, m_list);
            // A list item does not take its height from the widget set on it, so the row's size is
            // passed on by hand.
            item->setSizeHint(row->sizeHint());
            m_list->setItemWidget(item, row);
        }
        connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pick(m_list->row(item)); });
        column->addWidget(m_list);
    }

    if (window) {
        const QRect area = window->geometry();
        // The height is the content's plus 40, up to two thirds of the window: in a window 900
        // high, content of 300 gives 340, and the limit is 600.
        resize(area.width(), std::min(sizeHint().height() + 40, area.height() * 2 / 3));
        // Comes after resize because it uses the final height. QRect::bottom() is the last row
        // inside the rectangle, so 1 is added to make the lower edges meet.
        move(area.left(), area.bottom() + 1 - height());
    }
}

void UsbPickerSheet::pick(int row)
{
    if (row < 0 || row >= m_devices.size())
        return;
    // The device and the callback are copied first: accept() closes a sheet that deletes itself on
    // closing, so nothing after it relies on the members.
    const UsbDevice device = m_devices.at(row);
    const OnPicked onPicked = m_onPicked;
    accept();
    onPicked(device);
}

} // namespace zantiro
