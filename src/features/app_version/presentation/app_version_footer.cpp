#include "features/app_version/presentation/public/app_version_footer.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/delayed_tool_tip.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro {

AppVersionFooter::AppVersionFooter(ProviderContainer&, bool collapsible, bool expanded, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appVersionFooter"));
    const QString version = QStringLiteral("Version " ZANTIRO_VERSION);
    auto* row = new QHBoxLayout(this);
    if (collapsible && !expanded) {
        row->setContentsMargins(0, 8, 0, 8);
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("appVersionStatusIcon"));
        icon->setPixmap(MaterialIcons::icon(QStringLiteral("info"), AppTheme::colors().menuMuted).pixmap(20, 20));
        icon->setToolTip(version);
        DelayedToolTip::install(icon);
        row->addWidget(icon, 0, Qt::AlignCenter);
        return;
    }
    row->setContentsMargins(16, 10, 16, 12);
    auto* label = new QLabel(version, this);
    label->setObjectName(QStringLiteral("appVersionLabel"));
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppTheme::colors().menuMuted.name()));
    row->addWidget(label);
}

} // namespace zantiro
