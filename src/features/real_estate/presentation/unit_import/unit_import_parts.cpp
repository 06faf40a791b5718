#include "features/real_estate/presentation/unit_import/unit_import_parts.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>

namespace zantiro {

QLabel* importText(const QString& words, QWidget* parent, const QString& style)
{
    auto* label = new QLabel(words, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// A monospace box the user may select from.
QLabel* importCodeBox(const QString& words, QWidget* parent, bool grey)
{
    QLabel* label = importText(words, parent,
        QStringLiteral("font-family: monospace; padding: 8px; background: #F5F5F5; border: 1px solid #E0E0E0;"
                       " border-radius: 6px; color: %1;")
            .arg(grey ? QStringLiteral("#757575") : QStringLiteral("#111827")));
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

QLabel* importBox(const QString& words, const QString& colour, const QString& tint, QWidget* parent)
{
    return importText(words, parent,
        QStringLiteral("padding: 10px; border: 1px solid %1; border-radius: 6px; background: %2; color: %1;")
            .arg(colour, tint));
}

// An icon before a text, both in the line's colour.
QWidget* importIconLine(AppIcon icon, const QString& colour, const QString& words, QWidget* parent, bool bold)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* mark = new QLabel(line);
    mark->setPixmap(AppIcons::icon(icon, QColor(colour)).pixmap(20, 20));
    mark->setAlignment(Qt::AlignTop);
    row->addWidget(mark, 0, Qt::AlignTop);
    QLabel* label = importText(words, line,
        QStringLiteral("color: %1;%2").arg(colour, bold ? QStringLiteral(" font-weight: 700;") : QString()));
    label->setObjectName(QStringLiteral("wizard_status_text"));
    row->addWidget(label, 1);
    return line;
}

QString quotedProjectName(const std::optional<RealEstateProject>& project)
{
    return QStringLiteral("\"") + (project ? project->name : QString()) + QStringLiteral("\".");
}

} // namespace zantiro
