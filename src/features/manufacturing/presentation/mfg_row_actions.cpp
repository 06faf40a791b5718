/*
 * Builds the action cell of a list row and wires it to the row's record. A list makes the cell
 * first, then binds its view button to the row's id and fills its menu entry by entry. Both kinds
 * of connection are tied to a context object, so a callback no longer runs once that object is
 * destroyed.
 */
#include "features/manufacturing/presentation/mfg_row_actions.h"

#include "common/widgets/icon_tool_button.h"
#include "core/theme/app_theme.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <utility>

namespace zantiro {

MfgRowActions mfgRowActions(const QString& prefix, QWidget* parent)
{
    MfgRowActions actions;
    actions.box = new QWidget(parent);
    actions.box->setObjectName(prefix + QStringLiteral("RowActions"));
    auto* row = new QHBoxLayout(actions.box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    actions.view = new QPushButton(QStringLiteral("Voir"), actions.box);
    actions.view->setObjectName(prefix + QStringLiteral("RowView"));
    actions.view->setProperty("variant", QStringLiteral("outlined"));
    setRole(actions.view, Role::denseButton);
    actions.view->setFixedHeight(32);
    row->addWidget(actions.view);
    QToolButton* more
        = rowMenuButton(QStringLiteral("Actions"), prefix + QStringLiteral("RowMenu"), actions.box);
    // A tool button does not take ownership of the menu it is given, so the menu is made its child
    // and goes with it.
    actions.menu = new QMenu(more);
    actions.menu->setObjectName(prefix + QStringLiteral("RowMenuEntries"));
    more->setMenu(actions.menu);
    row->addWidget(more);
    return actions;
}

void mfgOnView(const MfgRowActions& actions, std::optional<qint64> id, QObject* context,
    std::function<void(qint64)> open)
{
    // Meant to be called once per cell: a second call would add a connection beside the first, and
    // one click would then open both ids.
    actions.view->setEnabled(id.has_value());
    if (!id)
        return;
    QObject::connect(
        actions.view, &QPushButton::clicked, context, [id = *id, open = std::move(open)] { open(id); });
}

QAction* mfgMenuEntry(QMenu* menu, const QString& prefix, const QString& label, const char* value,
    bool enabled, QObject* context, std::function<void()> chosen)
{
    QAction* entry = menu->addAction(label);
    entry->setObjectName(prefix + QStringLiteral("Menu_") + QLatin1StringView(value));
    // The same text ends the object name and is held as data, so the entry can be told apart
    // without its displayed label.
    entry->setData(QString::fromLatin1(value));
    entry->setEnabled(enabled);
    QObject::connect(entry, &QAction::triggered, context, std::move(chosen));
    return entry;
}

} // namespace zantiro
