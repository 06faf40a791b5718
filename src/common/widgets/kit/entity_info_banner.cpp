#include "common/widgets/kit/entity_info_banner.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zantiro {

InfoBadgeItem InfoBadgeItem::text(const QString& icon, const QString& label, const QString& text)
{
    auto* value = new QLabel(text);
    value->setObjectName(QStringLiteral("info_badge_value"));
    value->setStyleSheet(
        QStringLiteral("font-size: 14px; font-weight: 700; color: %1;").arg(kit::kInk.name()));
    return { icon, label, value };
}

EntityInfoBanner::EntityInfoBanner(const QList<InfoBadgeItem>& items, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("entity_info_banner"));
    setStyleSheet(QStringLiteral("#entity_info_banner { background: %1; border-bottom: 1px solid %2; }")
                      .arg(AppTheme::colors().shellBackground.name(), kit::kRule.name()));
    auto* flow = new FlowLayout(this, 16);
    flow->setContentsMargins(20, 12, 20, 12);
    const QColor primary = AppTheme::colors().primary;
    for (const InfoBadgeItem& item : items) {
        auto* badge = new QWidget(this);
        badge->setObjectName(QStringLiteral("info_badge"));
        auto* row = new QHBoxLayout(badge);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* square = new QLabel(badge);
        square->setFixedSize(32, 32);
        square->setAlignment(Qt::AlignCenter);
        square->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                                  .arg(kit::tint(primary, 0.10).name(QColor::HexArgb)));
        square->setPixmap(kit::icon(item.icon, primary).pixmap(QSize(18, 18)));
        row->addWidget(square);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* label = new QLabel(item.label, badge);
        label->setObjectName(QStringLiteral("info_badge_label"));
        label->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(kit::kSlate.name()));
        texts->addWidget(label);
        if (item.value) {
            item.value->setParent(badge);
            texts->addWidget(item.value);
        }
        row->addLayout(texts);
        flow->addWidget(badge);
    }
}

} // namespace zantiro
