/*
 * A tool button whose menu is built from one static table of languages. The index into that table
 * ties everything together: the menu holds its actions in the same order, and m_current stores the
 * index on show. A user's pick and a call to setCurrentLocale both end in showEntry, but only the
 * pick emits localeSelected.
 */
#include "common/widgets/language_selector.h"

#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "gen_l10n/app_localizations.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace zantiro {

LanguageSelector::LanguageSelector(QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("languageSelector"));
    setIcon(AppIcons::icon(AppIcon::language));
    setIconSize(QSize(20, 20));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    // Never narrower than the language's name: a tool button squeezed elides its text ("Fr…is").
    setSizePolicy(QSizePolicy::Minimum, sizePolicy().verticalPolicy());
    setRole(this, Role::dropDown);
    // The style sheet's padding does not follow the direction: the room for the arrow does.
    followLayoutDirection(this, [this] {
        setProperty("mirrored", isRightToLeft());
        // A style sheet rule that depends on a dynamic property is not re-evaluated when the
        // property changes, hence the repolish.
        AppTheme::repolish(this);
    });

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("languageMenu"));
    // An action group is exclusive by default, so checking one entry unchecks the previous one.
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < entries().size(); ++i) {
        QAction* action = menu->addAction(entries()[i].label);
        action->setObjectName(QStringLiteral("language_") + entries()[i].locale.name());
        action->setCheckable(true);
        group->addAction(action);
        // The signal is triggered, not toggled: setChecked in showEntry does not fire it, so
        // showing an entry from code emits nothing.
        connect(action, &QAction::triggered, this, [this, i] {
            showEntry(i);
            emit localeSelected(entries()[i].locale);
        });
    }
    // The menu must be set before showEntry runs, which reaches the actions through menu().
    setMenu(menu);
    showEntry(0);
}

const QList<LanguageSelector::Entry>& LanguageSelector::entries()
{
    static const QList<Entry> entries {
        { QStringLiteral("Français"), QLocale(QLocale::French) },
        { QStringLiteral("English"), QLocale(QLocale::English) },
        { QStringLiteral("العربية"), QLocale(QLocale::Arabic) },
        { QStringLiteral("تونسي"), QLocale(QLocale::Arabic, QLocale::Tunisia) },
    };
    return entries;
}

void LanguageSelector::setCurrentLocale(const QLocale& locale) { showEntry(entryIndexFor(locale)); }

QLocale LanguageSelector::currentLocale() const { return entries()[m_current].locale; }

int LanguageSelector::entryIndexFor(const QLocale& locale)
{
    const QLocale resolved = resolveSupportedLocale(locale);
    for (int i = 0; i < entries().size(); ++i) {
        if (entries()[i].locale == resolved)
            return i;
    }
    // A locale that resolves to no entry falls back to the first one, "Français".
    return 0;
}

void LanguageSelector::showEntry(int index)
{
    m_current = index;
    setText(entries()[index].label);
    // Relies on the menu holding one action per entry and nothing else, such as a separator.
    menu()->actions()[index]->setChecked(true);
}

} // namespace zantiro
