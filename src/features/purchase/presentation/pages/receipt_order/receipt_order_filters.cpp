/*
 * Builds the controls that narrow the receipt order list: a bar of fields, a row of deletable
 * chips and a sheet. The bar and the chips hold no filter state of their own. Each callback copies
 * the filters it was built with, changes one field and hands the whole set to `onChange`, so the
 * caller must build them again from the new filters, or the next change starts from the old ones.
 * The sheet instead keeps its edits to itself and leaves them in a result for the caller to read.
 * Both drop-downs store the status code as item data, which is read back the same way.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_filters.h"

#include "common/dates/day_text.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/day_field.h"
#include "common/widgets/filter_chip.h"
#include "common/widgets/icon_tool_button.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/purchase/domain/receipt_order/receipt_order_list_format.h"
#include "features/purchase/presentation/purchase_widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

// In drop-down order, after the entry for no status: "DRAFT" is at index 1, "CANCELED" at index 3.
// Upper case is needed, as the current status is upper-cased before it is looked up.
constexpr const char* kStatuses[] = { "DRAFT", "VALIDATED", "CANCELED" };

using purchase_widgets::resetIcon;
using purchase_widgets::verifiedIcon;

} // namespace

QComboBox* receiptOrderStatusDropDown(
    const std::optional<QString>& current, const QString& allLabel, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("receipt_order_status"));
    box->setAccessibleName(QStringLiteral("Statut"));
    // Empty item data marks "no status". This entry must stay at index 0, which the fallback below
    // and the sheet's reset both select.
    box->addItem(verifiedIcon(AppTheme::colors().textSecondary), allLabel, QString());
    for (const char* status : kStatuses) {
        const QString code = QString::fromLatin1(status);
        box->addItem(ReceiptOrderListFormat::statusLabel(code).value_or(code), code);
    }
    // "validated" is looked up as "VALIDATED" and gives index 2. A code that is not listed gives
    // -1 and shows the first entry, so reading the drop-down back then yields no status.
    const int index = current ? box->findData(current->toUpper()) : 0;
    box->setCurrentIndex(index < 0 ? 0 : index);
    return box;
}

// Also gives none when nothing is selected, since the invalid data turns into an empty string.
std::optional<QString> receiptOrderStatusOf(const QComboBox* dropDown)
{
    const QString code = dropDown->currentData().toString();
    return code.isEmpty() ? std::nullopt : std::optional<QString>(code);
}

DesktopReceiptOrderFilters::DesktopReceiptOrderFilters(const ReceiptOrderFilters& current,
    std::function<QDate()> today, std::function<void(ReceiptOrderFilters)> onChange, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receipt_order_desktop_filters"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_status = receiptOrderStatusDropDown(current.status, QStringLiteral("Tous"), this);
    m_status->setFixedWidth(150);
    QFont small = m_status->font();
    small.setPixelSize(13);
    m_status->setFont(small);
    m_status->setToolTip(QStringLiteral("Statut"));
    // `activated` comes from the user's choice only, not from `setCurrentIndex`. It also comes
    // when the same entry is picked again, so `onChange` can receive filters equal to the current
    // ones.
    connect(m_status, &QComboBox::activated, this, [this, current, onChange] {
        ReceiptOrderFilters next = current;
        next.status = receiptOrderStatusOf(m_status);
        onChange(next);
    });
    // A day handed over as `nullopt` leaves this side of the range open; the other date is kept as
    // it was.
    m_from = compactDayField(
        QStringLiteral("Du"), current.dateFrom, today,
        [current, onChange](std::optional<QDate> day) {
            ReceiptOrderFilters next = current;
            next.dateFrom = day;
            onChange(next);
        },
        this);
    m_from->setObjectName(QStringLiteral("receipt_order_filter_from"));
    m_to = compactDayField(
        QStringLiteral("Au"), current.dateTo, today,
        [current, onChange](std::optional<QDate> day) {
            ReceiptOrderFilters next = current;
            next.dateTo = day;
            onChange(next);
        },
        this);
    m_to->setObjectName(QStringLiteral("receipt_order_filter_to"));
    m_hideCanceled = new ChoiceChip(QStringLiteral("Masquer annulés"), this);
    m_hideCanceled->setObjectName(QStringLiteral("receipt_order_hide_canceled"));
    // Set before the connection below: `toggled` also fires for changes made in code, so the
    // initial state would otherwise call `onChange` during construction.
    m_hideCanceled->setChecked(current.excludeCanceled);
    connect(m_hideCanceled, &QPushButton::toggled, this, [current, onChange](bool hide) {
        ReceiptOrderFilters next = current;
        next.excludeCanceled = hide;
        onChange(next);
    });
    m_reset = new QPushButton(resetIcon(), QStringLiteral("Reset"), this);
    m_reset->setObjectName(QStringLiteral("receipt_order_filters_reset"));
    m_reset->setProperty("variant", QStringLiteral("outlined"));
    m_reset->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Ignores the current filters altogether: with cancelled orders shown, "Reset" hides them
    // again.
    connect(m_reset, &QPushButton::clicked, this, [onChange] { onChange(ReceiptOrderFilters::reset()); });
    row->addWidget(m_status);
    row->addWidget(m_from);
    row->addWidget(m_to);
    row->addWidget(m_hideCanceled);
    row->addWidget(m_reset);
    row->addStretch(1);
}

// The widgets belong to `parent`, but placing them in a layout is left to the caller. A status
// with both dates gives four widgets, "Reset" last. The list is empty only when nothing is set and
// cancelled orders are shown.
QList<QWidget*> receiptOrderFilterChips(
    const ReceiptOrderFilters& current, std::function<void(ReceiptOrderFilters)> onChange, QWidget* parent)
{
    QList<QWidget*> chips;
    if (current.status)
        chips << deletableFilterChip(
            QStringLiteral("receipt_order_status_chip"), QStringLiteral("check_circle_outline"),
            ReceiptOrderListFormat::statusLabel(current.status).value_or(*current.status),
            [current, onChange] {
                ReceiptOrderFilters next = current;
                next.status.reset();
                onChange(next);
            },
            parent);
    if (current.dateFrom)
        chips << deletableFilterChip(
            QStringLiteral("receipt_order_from_chip"), QStringLiteral("calendar_today"),
            QStringLiteral("Du ") + DayText::slashed(*current.dateFrom),
            [current, onChange] {
                ReceiptOrderFilters next = current;
                next.dateFrom.reset();
                onChange(next);
            },
            parent);
    if (current.dateTo)
        chips << deletableFilterChip(
            QStringLiteral("receipt_order_to_chip"), QStringLiteral("date_range"),
            QStringLiteral("Au ") + DayText::slashed(*current.dateTo),
            [current, onChange] {
                ReceiptOrderFilters next = current;
                next.dateTo.reset();
                onChange(next);
            },
            parent);
    // Hiding the cancelled orders has no chip of its own but counts as active, so a fresh list
    // shows "Reset" alone.
    if (current.isActive()) {
        QFrame* frame = filterChipFrame(QStringLiteral("receipt_order_reset_chip_frame"), parent);
        auto* reset = new QToolButton(frame);
        reset->setObjectName(QStringLiteral("receipt_order_reset_chip"));
        reset->setAutoRaise(true);
        reset->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        reset->setIcon(resetIcon());
        reset->setText(QStringLiteral("Reset"));
        QObject::connect(
            reset, &QToolButton::clicked, reset, [onChange] { onChange(ReceiptOrderFilters::reset()); });
        // Relies on `filterChipFrame` having given the frame a layout.
        frame->layout()->addWidget(reset);
        chips << frame;
    }
    return chips;
}

// The base class takes the two dates, this class adds the status. `excludeCanceled` is neither
// shown nor part of the result, so the caller has to carry it over from its own filters.
ReceiptOrderFiltersSheet::ReceiptOrderFiltersSheet(
    const ReceiptOrderFilters& current, std::function<QDate()> today, QWidget* parent)
    : DayRangeFilterSheet(
        QStringLiteral("receipt_order"), current.dateFrom, current.dateTo, std::move(today), parent)
{
    const AppColors& c = AppTheme::colors();
    auto* header = new QHBoxLayout;
    auto* badge = new QLabel(this);
    badge->setFixedSize(38, 38);
    badge->setAlignment(Qt::AlignCenter);
    setRole(badge, Role::iconTile);
    setTone(badge, Tone::info);
    badge->setPixmap(MaterialIcons::icon(QStringLiteral("tune"), c.primary).pixmap(QSize(20, 20)));
    auto* title = new QLabel(QStringLiteral("Filtres avancés"), this);
    title->setObjectName(QStringLiteral("receipt_order_filters_title"));
    AppTheme::applyTextStyle(title, TextStyle::titleMedium);
    QFont heavy = title->font();
    heavy.setWeight(QFont::ExtraBold);
    title->setFont(heavy);
    header->addWidget(badge);
    header->addWidget(title, 1);
    header->addWidget(resetButton());
    column()->addLayout(header);

    auto* statusCaption = new QLabel(QStringLiteral("Statut"), this);
    setRole(statusCaption, Role::fieldLabel);
    column()->addWidget(statusCaption);
    m_status = receiptOrderStatusDropDown(current.status, QStringLiteral("Tous les statuts"), this);
    statusCaption->setBuddy(m_status);
    column()->addWidget(m_status);

    // Added last so that the days and buttons come below the status. The first callback puts the
    // status back to none without touching `m_result`. The second reads all three values at the
    // moment it runs; until then `m_result` is empty, which differs from a result whose three
    // fields are empty, meaning no status and no dates were chosen.
    addDaysAndButtons([this] { m_status->setCurrentIndex(0); },
        [this] {
            m_result = Result { receiptOrderStatusOf(m_status), start(), end() };
        });
}

} // namespace zantiro
