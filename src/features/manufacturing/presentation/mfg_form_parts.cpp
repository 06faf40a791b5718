/*
 * Builds two pieces of a form sheet: a small pill with a caption and a figure, and a stack that
 * holds a waiting page and a scrolling form. Both return pointers to the inner widgets, which the
 * caller fills or switches, while Qt parents own them.
 */
#include "features/manufacturing/presentation/mfg_form_parts.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>

namespace zantiro {

// The returned value label is still empty; the caller sets its text. The pill itself is added at
// the end of the bar, so the order of calls is the order shown.
QLabel* mfgFigurePill(QHBoxLayout* bar, QWidget* parent, const QString& label, const char* valueName,
    bool glyph, const QString& pillName)
{
    auto* pill = new QFrame(parent);
    pill->setObjectName(pillName);
    setRole(pill, Role::panel);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(4);
    if (glyph) {
        auto* mark = new QLabel(pill);
        mark->setPixmap(
            MaterialIcons::icon(QStringLiteral("account_tree"), AppTheme::colors().primary).pixmap(14, 14));
        row->addWidget(mark);
    }
    auto* caption = new QLabel(label + QLatin1Char(' '), pill);
    setRole(caption, Role::caption);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    row->addWidget(caption);
    auto* value = new QLabel(pill);
    value->setObjectName(QLatin1StringView(valueName));
    setRole(value, Role::figure);
    QFont small = value->font();
    small.setPixelSize(12);
    value->setFont(small);
    row->addWidget(value);
    bar->addWidget(pill);
    return value;
}

MfgSheetBody mfgSheetBody(const QString& namePrefix, QWidget* parent)
{
    MfgSheetBody sheet;
    sheet.stack = new QStackedWidget(parent);
    auto* waiting = new QWidget(sheet.stack);
    auto* waitColumn = new QVBoxLayout(waiting);
    sheet.progress = new QProgressBar(waiting);
    sheet.progress->setObjectName(namePrefix + QStringLiteral("Progress"));
    // An equal minimum and maximum of 0 make Qt show a busy bar with no percentage.
    sheet.progress->setRange(0, 0);
    sheet.progress->setTextVisible(false);
    sheet.progress->setMaximumWidth(240);
    waitColumn->addStretch(1);
    waitColumn->addWidget(sheet.progress, 0, Qt::AlignCenter);
    waitColumn->addStretch(1);
    // Added first, so it is page 0 and the one shown until the caller switches to the form at
    // index 1.
    sheet.stack->addWidget(waiting);

    sheet.scroll = new QScrollArea(sheet.stack);
    sheet.scroll->setObjectName(namePrefix + QStringLiteral("Scroll"));
    // Lets the content follow the width of the viewport instead of keeping its own size.
    sheet.scroll->setWidgetResizable(true);
    sheet.scroll->setFrameShape(QFrame::NoFrame);
    sheet.content = new QWidget(sheet.scroll);
    sheet.content->setObjectName(namePrefix + QStringLiteral("Content"));
    sheet.form = new QVBoxLayout(sheet.content);
    sheet.form->setContentsMargins(16, 12, 16, 12);
    sheet.form->setSpacing(10);
    // Set once the content has its layout, as QScrollArea requires; it then owns the content.
    sheet.scroll->setWidget(sheet.content);
    sheet.stack->addWidget(sheet.scroll);
    return sheet;
}

} // namespace zantiro
