/*
 * Turns a list of key figures into badges, each an icon tile beside a label and its value, and
 * hands them to a flow layout that wraps them. All the work is done in the constructor; the banner
 * keeps no list of its items.
 */
#include "common/widgets/kit/entity_info_banner.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/icon_tile.h"
#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zantiro {

// The value label is made without a parent. It gets its owner when a banner is built from the
// item, so one item belongs in one banner only.
InfoBadgeItem InfoBadgeItem::text(const QString& icon, const QString& label, const QString& text)
{
    auto* value = new QLabel(text);
    value->setObjectName(QStringLiteral("info_badge_value"));
    setRole(value, Role::figure);
    return { icon, label, value };
}

EntityInfoBanner::EntityInfoBanner(const QList<InfoBadgeItem>& items, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("entity_info_banner"));
    setRole(this, Role::band);
    auto* flow = new FlowLayout(this, 16);
    flow->setContentsMargins(20, 12, 20, 12);
    for (const InfoBadgeItem& item : items) {
        // One widget around the icon and the texts makes the flow layout move them to a new line
        // together.
        auto* badge = new QWidget(this);
        badge->setObjectName(QStringLiteral("info_badge"));
        auto* row = new QHBoxLayout(badge);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The primary colour at 10 %.
        row->addWidget(new IconTile(item.icon, AppTheme::colors().primary, 32, 18, 0.10, badge));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* label = new QLabel(item.label, badge);
        label->setObjectName(QStringLiteral("info_badge_label"));
        setRole(label, Role::caption);
        texts->addWidget(label);
        // A null value leaves a badge with its label alone.
        if (item.value) {
            item.value->setParent(badge);
            texts->addWidget(item.value);
        }
        row->addLayout(texts);
        flow->addWidget(badge);
    }
}

} // namespace zantiro
