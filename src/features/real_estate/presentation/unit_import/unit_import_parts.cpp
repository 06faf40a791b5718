/*
 * Makes the labels, boxes and icon lines that the wizard's steps are put together from. importText
 * is the base: the notice box and the icon line both build their label through it, so wrapping and
 * plain-text display are decided in one place. The code box is a read-only text edit that works
 * out its own height from its laid-out text when it is resized.
 */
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

QLabel* importText(const QString& words, QWidget* parent, Role role)
{
    auto* label = new QLabel(words, parent);
    label->setWordWrap(true);
    // Project names and server messages pass through here; plain text keeps a "<" in them an
    // ordinary character, where QLabel would otherwise guess at rich text.
    label->setTextFormat(Qt::PlainText);
    if (role != Role::none)
        setRole(label, role);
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
        // The box grows to its text instead of scrolling; a bar that appeared would also narrow
        // the viewport and wrap the lines again.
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
        // Rounded up so that a fraction does not clip the last line: a document 50.4 high with
        // edges of 1 and 1 gives 53.
        const int height = int(std::ceil(document()->size().height())) + edges.top() + edges.bottom();
        // setFixedHeight brings another resize; the comparison ends the round once the height has
        // settled.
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

QLabel* importBox(const QString& words, Tone tone, QWidget* parent)
{
    QLabel* box = importText(words, parent, Role::notice);
    setTone(box, tone);
    return box;
}

// An icon before a text, both in the line's colour.
QWidget* importIconLine(AppIcon icon, Tone tone, const QString& words, QWidget* parent, bool bold)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* mark = new QLabel(line);
    mark->setPixmap(AppIcons::icon(icon, AppTheme::toneColor(tone)).pixmap(20, 20));
    mark->setAlignment(Qt::AlignTop);
    row->addWidget(mark, 0, Qt::AlignTop);
    QLabel* label = importText(words, line, bold ? Role::strong : Role::none);
    setTone(label, tone);
    label->setObjectName(QStringLiteral("wizard_status_text"));
    row->addWidget(label, 1);
    return line;
}

// Without a project this gives an empty pair of quotes and the stop. The stop is part of the
// result, so callers put it last in their sentence.
QString quotedProjectName(const std::optional<RealEstateProject>& project)
{
    return QStringLiteral("\"") + (project ? project->name : QString()) + QStringLiteral("\".");
}

} // namespace zantiro
