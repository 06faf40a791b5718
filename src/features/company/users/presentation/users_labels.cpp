/*
 * Builds the small grey and the bold labels of the users screens, each from the label's own font
 * so that only size or weight changes.
 */
#include "features/company/users/presentation/users_labels.h"

#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"

#include <QLabel>

namespace zantiro {

QLabel* smallGreyLabel(const QString& text, QWidget* parent, int pixelSize)
{
    auto* label = new QLabel(text, parent);
    QFont small = label->font();
    small.setPixelSize(pixelSize);
    label->setFont(small);
    // WindowText is the palette role QLabel draws its text with; the other colours stay as they
    // were.
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, AppTheme::colors().textSecondary);
    label->setPalette(grey);
    keepAlignedToLayout(label, Qt::AlignLeft);
    return label;
}

QLabel* headingLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    keepAlignedToLayout(label, Qt::AlignLeft);
    return label;
}

} // namespace zantiro
