#include "features/analytics/presentation/widgets/tab_body.h"

#include "features/analytics/presentation/widgets/analytics_palette.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zantiro::analytics {

QVBoxLayout* tabColumn(QWidget* body)
{
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 4, 0, 16);
    column->setSpacing(16);
    return column;
}

QLabel* centredNote(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMinimumHeight(60);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(kSlate.name()));
    return label;
}

} // namespace zantiro::analytics
