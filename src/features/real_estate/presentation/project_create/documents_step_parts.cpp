/*
 * Builds the small labels, chips, frames and texts used to show a document. The chip functions
 * turn a category or a status into a label and a colour, and the text functions turn a missing
 * author or a version number into something displayable. No state is kept between calls, and each
 * widget made here belongs to the parent passed in.
 */
#include "features/real_estate/presentation/project_create/documents_step_parts.h"

#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"

#include <QFrame>
#include <QLabel>

namespace zantiro::project_create {

namespace {

const QColor& kUpdatedAmber = AppTheme::colors().figureAmber;

} // namespace

// fromRgba keeps the alpha part of the value, which the plain QRgb constructor would ignore.
QColor documentCategoryColor(const DocumentCategory& category) { return QColor::fromRgba(category.argb); }

// Matches the French label exactly, accents and case included, so a reworded status falls through
// to grey.
QColor documentStatusColor(const QString& status)
{
    if (status == QStringLiteral("Nouveau"))
        return kAccent;
    if (status == QStringLiteral("Mis à jour"))
        return kUpdatedAmber;
    return kWizardGrey;
}

QLabel* documentsHeading(const QString& text, QWidget* parent)
{
    auto* label = wrapped(text, parent, Role::sectionTitle);
    label->setObjectName(QStringLiteral("documentsHeading"));
    return label;
}

StatusBadge* documentCategoryChip(const Attachment& document, QWidget* parent)
{
    const DocumentCategory& category = documentCategoryOf(document.category);
    auto* chip = new StatusBadge(category.label, documentCategoryColor(category), parent);
    chip->setObjectName(QStringLiteral("documentCategoryChip"));
    return chip;
}

StatusBadge* documentStatusChip(const QString& status, QWidget* parent)
{
    auto* chip = new StatusBadge(status, documentStatusColor(status), parent);
    chip->setObjectName(QStringLiteral("documentStatusChip"));
    return chip;
}

// Text made only of spaces counts as missing. Other text is returned as it is, with outer spaces
// kept.
QString documentTextOr(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? *text : QStringLiteral("—");
}

QString documentVersionText(const Attachment& document)
{
    // The ".0" is fixed text: version 12 gives "12.0".
    return QString::number(document.version) + QStringLiteral(".0");
}

QFrame* documentsFrame(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    setRole(frame, Role::panel);
    return frame;
}

} // namespace zantiro::project_create
