#include "common/widgets/phase_test_banner.h"

#include "common/widgets/wrapped_label.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QPainter>

namespace zantiro {

PhaseTestBanner::PhaseTestBanner(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("phaseTestBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The emoji is kept by the colour font as a PNG: a wrapped label decodes it once, not per width.
    auto* text
        = new WrappedLabel(QStringLiteral("🚧 Version en phase de test – Merci pour vos retours."), this);
    text->setObjectName(QStringLiteral("phaseTestText"));
    text->setAlignment(Qt::AlignCenter);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, AppTheme::colors().onPrimary);
    text->setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(text);
}

void PhaseTestBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::colors().warning);
}

} // namespace zantiro
