/*
 * Builds a spinner with a muted caption below it, centred as a pair; all the work happens in the
 * constructor.
 */
#include "common/widgets/loading_animation.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro {

LoadingAnimation::LoadingAnimation(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadingAnimation"));
    auto* progress = new CircularProgressIndicator(this);
    progress->setObjectName(QStringLiteral("loadingProgress"));
    auto* text = new QLabel(QStringLiteral("Chargement en cours..."), this);
    text->setObjectName(QStringLiteral("loadingText"));
    QFont font = text->font();
    font.setPixelSize(16);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, AppTheme::colors().mutedText);
    text->setPalette(palette);

    auto* column = new QVBoxLayout(this);
    // With no default spacing, the gap between spinner and text is exactly the 16 pixels added
    // below.
    column->setSpacing(0);
    // This stretch and its equal at the end share the spare height, which keeps the pair
    // vertically centred.
    column->addStretch(1);
    column->addWidget(progress, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace zantiro
