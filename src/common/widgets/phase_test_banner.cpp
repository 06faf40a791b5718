#include "common/widgets/phase_test_banner.h"

#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zantiro {

PhaseTestBanner::PhaseTestBanner(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("phaseTestBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* text = new QLabel(QStringLiteral("🚧 Version en phase de test – Merci pour vos retours."), this);
    text->setObjectName(QStringLiteral("phaseTestText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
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
