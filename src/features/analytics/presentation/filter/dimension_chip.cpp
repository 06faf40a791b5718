/*
 * Shows one dimension of the shared filter as a chip and lets the user set or clear it. A click on
 * either button only writes to the filter notifier; the chip itself does not listen to the filter,
 * so its owner must pass each new filter to showFilter(). From there the id is stored, the list of
 * entries is watched or let go, and showLabel() redraws text, icon, delete mark and tone. The same
 * redraw runs when the watched list changes, which is how a bare number turns into a name.
 */
#include "features/analytics/presentation/filter/dimension_chip.h"

#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/analytics/presentation/filter/dimension_picker_sheet.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/analytics_reference_providers.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace zantiro {

DimensionChip::DimensionChip(
    ProviderContainer& container, AnalyticsDimension dimension, const QString& baseLabel, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_dimension(dimension)
    , m_baseLabel(baseLabel)
    , m_button(new QPushButton(baseLabel, this))
    , m_clear(new QToolButton(this))
{
    // FilterBar::chip() finds a chip by this exact name, prefix and query key together, so both
    // places must change together.
    setObjectName(QStringLiteral("analytics_chip_") + queryKey(dimension));
    setProperty("analyticsChip", true);
    setRole(this, Role::filterChip);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    m_button->setObjectName(QStringLiteral("analytics_chip_button"));
    m_button->setFlat(true);
    m_button->setIconSize(QSize(18, 18));
    m_clear->setObjectName(QStringLiteral("analytics_chip_clear"));
    m_clear->setAutoRaise(true);
    m_clear->setToolTip(QStringLiteral("Retirer"));
    m_clear->setIcon(MaterialIcons::icon(QStringLiteral("close"), AppTheme::colors().onPrimary));
    m_clear->setIconSize(QSize(14, 14));
    row->addWidget(m_button);
    row->addWidget(m_clear);
    connect(m_button, &QPushButton::clicked, this, &DimensionChip::openPicker);
    connect(m_clear, &QToolButton::clicked, this,
        [this] { m_container.notifier(analyticsFilterProvider)->setDimension(m_dimension, std::nullopt); });
    // Reads the filter once for the first display; later changes come through showFilter().
    showFilter(m_container.read(analyticsFilterProvider).filter);
}

DimensionChip::~DimensionChip() = default;

QString DimensionChip::iconFor(AnalyticsDimension dimension)
{
    switch (dimension) {
    case AnalyticsDimension::warehouse:
        return QStringLiteral("home_work");
    case AnalyticsDimension::store:
        return QStringLiteral("storefront");
    case AnalyticsDimension::client:
        return QStringLiteral("person_outline");
    case AnalyticsDimension::supplier:
        return QStringLiteral("local_shipping");
    case AnalyticsDimension::category:
        return QStringLiteral("category");
    case AnalyticsDimension::family:
        return QStringLiteral("account_tree");
    case AnalyticsDimension::subFamily:
        return QStringLiteral("segment");
    case AnalyticsDimension::brand:
        return QStringLiteral("diamond");
    // A dimension without a glyph of its own falls back to the general one.
    default:
        return QStringLiteral("tune");
    }
}

void DimensionChip::showFilter(const AnalyticsFilter& filter)
{
    const std::optional<qint64> id = filter.id(m_dimension);
    // Must be read before m_id is overwritten: only the step from unset to set starts a
    // subscription. Going from entry 12 to entry 15 keeps the one already held, and clearing the
    // dimension drops it.
    const bool wasActive = m_id.has_value();
    m_id = id;
    const FutureProvider<QList<RefItem>>* list = refProviderFor(m_dimension);
    if (!m_id) {
        m_list = {};
    } else if (!wasActive && list) {
        m_list = m_container.listen(*list, [this](const AsyncValue<QList<RefItem>>&) { showLabel(); });
    }
    showLabel();
}

void DimensionChip::showLabel()
{
    const bool active = m_id.has_value();
    QString label = m_baseLabel;
    if (active) {
        // The numbered form is set first and stays while the list has no value yet, has failed or
        // lacks the id; a match below replaces it.
        label = QStringLiteral("%1 #%2").arg(m_baseLabel).arg(*m_id);
        if (const FutureProvider<QList<RefItem>>* list = refProviderFor(m_dimension)) {
            const AsyncValue<QList<RefItem>> state = m_container.read(*list);
            if (const QList<RefItem>* items = state.value()) {
                for (const RefItem& item : *items) {
                    if (item.id == *m_id) {
                        label = item.label;
                        break;
                    }
                }
            }
        }
    }
    m_button->setText(label);
    m_button->setToolTip(label);
    const QColor foreground = active ? AppTheme::colors().onPrimary : analytics::kSlate;
    m_button->setIcon(MaterialIcons::icon(iconFor(m_dimension), foreground));
    m_clear->setVisible(active);
    // Filled in the primary colour once a value is set.
    setTone(this, active ? Tone::info : Tone::neutral);
}

void DimensionChip::openPicker()
{
    // A dimension without a list of entries has nothing to pick from, so the click does nothing.
    const FutureProvider<QList<RefItem>>* list = refProviderFor(m_dimension);
    if (!list)
        return;
    auto* sheet = new DimensionPickerSheet(m_container, m_baseLabel, *list, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The sheet deletes itself on closing, hence the guarded pointer. The choice is written to the
    // filter and not to the chip, whose label follows when showFilter() is called.
    connect(sheet, &QDialog::accepted, this, [this, sheet = QPointer(sheet)] {
        if (sheet && sheet->chosen())
            m_container.notifier(analyticsFilterProvider)->setDimension(m_dimension, sheet->chosen()->id);
    });
    sheet->open();
}

QString DimensionChip::text() const { return m_button->text(); }

} // namespace zantiro
