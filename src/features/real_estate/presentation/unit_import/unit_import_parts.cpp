#include "features/real_estate/presentation/unit_import/unit_import_parts.h"

#include "core/theme/app_theme.h"

#include <QColor>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTextEdit>

#include <cmath>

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

namespace {

// As tall as its wrapped lines, at whatever width the step gives it.
class CodeBox final : public QTextEdit {
public:
    CodeBox(const QString& words, QWidget* parent)
        : QTextEdit(parent)
    {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setPlainText(words);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTextEdit::resizeEvent(event);
        document()->setTextWidth(viewport()->width());
        const QMargins edges = contentsMargins() + viewportMargins();
        const int height = int(std::ceil(document()->size().height())) + edges.top() + edges.bottom();
        if (height != this->height())
            setFixedHeight(height);
    }
};

} // namespace

QWidget* importCodeBox(const QString& words, QWidget* parent, bool grey)
{
    auto* box = new CodeBox(words, parent);
    if (grey)
        setRole(box, Role::muted);
    return box;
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
