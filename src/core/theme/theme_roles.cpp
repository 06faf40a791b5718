#include "core/theme/theme_roles.h"

#include "core/theme/app_theme.h"
#include "core/theme/css_color.h"

#include <QAction>
#include <QLabel>
#include <QPalette>
#include <QSizePolicy>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <array>

namespace zantiro {

namespace {

constexpr const char* kRoleProperty = "themeRole";
constexpr const char* kToneProperty = "tone";
constexpr const char* kRowStateProperty = "rowState";
constexpr const char* kEdgeProperty = "edge";
constexpr const char* kDenseProperty = "dense";

constexpr std::array kTones { Tone::neutral, Tone::info, Tone::success, Tone::warning, Tone::danger };

// `ink` at `alpha` laid over `base`, opaque: a tile reads the same on any background.
QString ruleBlend(const QColor& base, const QColor& ink, double alpha)
{
    const auto mix = [alpha](int from, int to) { return qRound(from + (to - from) * alpha); };
    return cssColor(
        QColor(mix(base.red(), ink.red()), mix(base.green(), ink.green()), mix(base.blue(), ink.blue())));
}

// Roles drawn with a background of their own: a plain QWidget paints one only when asked.
bool isArea(Role role)
{
    switch (role) {
    case Role::chip:
    case Role::badge:
    case Role::filledBadge:
    case Role::iconTile:
    case Role::notice:
    case Role::card:
    case Role::panel:
    case Role::selectedTile:
    case Role::surface:
    case Role::headerBar:
    case Role::footerBar:
    case Role::band:
    case Role::well:
    case Role::divider:
    case Role::listRow:
    case Role::filterChip:
        return true;
    default:
        return false;
    }
}

// Unpolished and polished again, so the style sheet reads the new property; its size hint may
// have changed with its font or padding.
void restyle(QWidget* widget)
{
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return; // read when it is first polished
    AppTheme::repolish(widget);
    widget->updateGeometry();
    // A filter pill's rules aim at its buttons: they read its tone again too.
    if (roleOf(widget) == Role::filterChip) {
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            AppTheme::repolish(child);
            child->updateGeometry();
        }
    }
}

void setStyleProperty(QWidget* widget, const char* name, const QString& value)
{
    const QVariant wanted = value.isEmpty() ? QVariant() : QVariant(value);
    if (widget->property(name) == wanted)
        return;
    widget->setProperty(name, wanted);
    restyle(widget);
}

// Labels, the one widget the text roles style.
QString textRoleRules(const AppColors& c, const AppSizes& s)
{
    QString rules = QStringLiteral(
        "QLabel[themeRole=\"caption\"] { color: %1; font-size: %2px; }"
        "QLabel[themeRole=\"muted\"] { color: %1; }"
        "QLabel[themeRole=\"strong\"] { font-weight: 700; }"
        "QLabel[themeRole=\"columnTitle\"] { color: %3; font-size: %2px; font-weight: 700; }"
        "QLabel[themeRole=\"emphasis\"] { font-weight: 600; }"
        // On a light surface (labelLarge is white, for filled buttons).
        "QLabel[themeRole=\"sectionTitle\"] { color: %3; font-size: %4px; font-weight: 700; }"
        "QLabel[themeRole=\"dialogTitle\"] { color: %3; font-size: %5px; font-weight: 700; }"
        "QLabel[themeRole=\"pageTitle\"] { color: %6; font-size: %7px; font-weight: 700; }"
        "QLabel[themeRole=\"figure\"] { color: %6; font-weight: 700; }"
        "QLabel[themeRole=\"keyFigure\"] { color: %6; font-size: %8px; font-weight: 800; }"
        "QLabel[themeRole=\"errorLine\"] { color: %9; font-size: %2px; }")
                        .arg(cssColor(c.slate))
                        .arg(s.captionPx)
                        .arg(cssColor(c.textPrimary))
                        .arg(s.sectionTitlePx)
                        .arg(s.dialogTitlePx)
                        .arg(cssColor(c.ink))
                        .arg(s.pageTitlePx)
                        .arg(s.keyFigurePx)
                        .arg(cssColor(c.error));
    // A label coloured by its tone alone: a status written in words, an amount owed.
    for (const Tone tone : kTones) {
        if (tone != Tone::neutral)
            rules += QStringLiteral("QLabel[tone=\"%1\"] { color: %2; }")
                         .arg(toneName(tone), cssColor(AppTheme::toneColor(tone)));
    }
    // After the tones, so a disabled text reads disabled whatever its tone.
    QStringList disabled;
    for (const char* role : { "caption", "muted", "columnTitle", "sectionTitle", "dialogTitle", "pageTitle",
             "figure", "keyFigure", "errorLine" })
        disabled << QStringLiteral("QLabel[themeRole=\"%1\"]:disabled").arg(QLatin1StringView(role));
    for (const Tone tone : kTones)
        disabled << QStringLiteral("QLabel[tone=\"%1\"]:disabled").arg(toneName(tone));
    rules
        += disabled.join(QStringLiteral(", ")) + QStringLiteral(" { color: %1; }").arg(cssColor(c.disabled));
    return rules;
}

// Pills: a neutral look, then one per tone (after it, so the tone wins).
QString pillRoleRules(const AppColors& c, const AppSizes& s)
{
    QString rules = QStringLiteral(
        "QFrame[themeRole=\"badge\"] { color: %1; background: %2; border: none;"
        " border-radius: %3px; padding: 2px 10px; font-size: %4px; font-weight: 700; }"
        // A tool button is a chip with its icon beside its text.
        "QFrame[themeRole=\"chip\"], QToolButton[themeRole=\"chip\"] { color: %5; background: %6;"
        " border: 1px solid %7; border-radius: %8px; }"
        // A frame holding the chip's parts lays them out itself.
        "QLabel[themeRole=\"chip\"] { padding: 4px 10px; }"
        // Tighter, in a bar of figures that wraps onto several lines.
        "QToolButton[themeRole=\"chip\"] { padding: 2px 8px; }"
        "QFrame[themeRole=\"iconTile\"] { background: %9; border: none;"
        " border-radius: %10px; }"
        "QFrame[themeRole=\"notice\"] { color: %11; background: %12;"
        " border: 1px solid %13; border-radius: %14px; }"
        "QLabel[themeRole=\"notice\"] { padding: 8px 12px; }")
                        .arg(cssColor(c.slate), cssTint(c.slate, 0.12))
                        .arg(s.badgeRadius)
                        .arg(s.captionPx)
                        .arg(cssColor(c.onChip), cssColor(c.chip), cssColor(c.divider))
                        .arg(s.chipRadius)
                        .arg(cssTint(c.slate, 0.12))
                        .arg(s.iconTileRadius)
                        .arg(cssColor(c.textPrimary), cssColor(c.shellBackground), cssColor(c.rule))
                        .arg(s.noticeRadius);
    for (const Tone tone : kTones) {
        if (tone == Tone::neutral)
            continue; // the grey ones above
        const QColor ink = AppTheme::toneColor(tone);
        const QString name = toneName(tone);
        rules += QStringLiteral("QFrame[themeRole=\"badge\"][tone=\"%1\"] { color: %2; background: %3; }"
                                "QFrame[themeRole=\"iconTile\"][tone=\"%1\"] { background: %3; }")
                     .arg(name, cssColor(ink), cssTint(ink, 0.12));
        rules += QStringLiteral(
            "QFrame[themeRole=\"chip\"][tone=\"%1\"], QToolButton[themeRole=\"chip\"][tone=\"%1\"]"
            " { color: %2; background: %3; border-color: %4; }"
            // A toned notice is its tint alone.
            "QFrame[themeRole=\"notice\"][tone=\"%1\"] { background: %5; border: none; }")
                     .arg(name, cssColor(ink), cssTint(ink, 0.12), cssTint(ink, 0.5), cssTint(ink, 0.08));
    }
    rules += QStringLiteral("QFrame[themeRole=\"badge\"][edge=\"bordered\"] { border: 1px solid %1; }")
                 .arg(cssTint(c.slate, 0.5));
    rules += QStringLiteral("QFrame[themeRole=\"badge\"][dense=\"true\"] { border-radius: 8px;"
                            " padding: 1px 5px; font-size: 11px; }");
    rules += QStringLiteral("QFrame[themeRole=\"filledBadge\"] { color: %1; background: %2; border: none;"
                            " border-radius: %3px; padding: 2px 8px; font-size: %4px; font-weight: 700; }")
                 .arg(cssColor(c.onPrimary), cssColor(c.slate))
                 .arg(s.badgeRadius)
                 .arg(s.captionPx);
    for (const Tone tone : kTones) {
        if (tone != Tone::neutral)
            rules += QStringLiteral("QFrame[themeRole=\"filledBadge\"][tone=\"%1\"] { background: %2; }")
                         .arg(toneName(tone), cssColor(AppTheme::toneColor(tone)));
    }
    for (const Tone tone : kTones) {
        if (tone != Tone::neutral)
            rules += QStringLiteral(
                "QFrame[themeRole=\"badge\"][edge=\"bordered\"][tone=\"%1\"] { border-color: %2; }")
                         .arg(toneName(tone), cssTint(AppTheme::toneColor(tone), 0.5));
    }
    rules += QStringLiteral("QFrame[themeRole=\"badge\"]:disabled, QFrame[themeRole=\"chip\"]:disabled,"
                            " QToolButton[themeRole=\"chip\"]:disabled { color: %1; }")
                 .arg(cssColor(c.disabled));
    // Round: its radius half the side setRole gives it.
    rules += QStringLiteral("QLabel[themeRole=\"avatar\"] { background: %1; color: %2; border: none;"
                            " border-radius: %3px; font-weight: 700; }")
                 .arg(cssColor(c.primary), cssColor(c.onPrimary))
                 .arg(s.avatarSide / 2);
    return rules;
}

QString areaRoleRules(const AppColors& c, const AppSizes& s)
{
    QString rules = QStringLiteral(
        "QWidget[themeRole=\"card\"] { background: %1; border: 1px solid %2; border-radius: %3px;"
        " margin: %4px; }"
        "QWidget[themeRole=\"panel\"] { background: %1; border: 1px solid %5; border-radius: %6px; }"
        // The same edge's width as a panel, so a tile picked does not move its content.
        "QWidget[themeRole=\"selectedTile\"] { background: %13; border: 1px solid %8; border-radius: %6px; }"
        "QWidget[themeRole=\"surface\"] { background: %1; border: none; }"
        "QWidget[themeRole=\"headerBar\"] { background: %1; border: none; border-bottom: 1px solid %5; }"
        "QWidget[themeRole=\"footerBar\"] { background: %1; border: none; border-top: 1px solid %5; }"
        "QWidget[themeRole=\"band\"] { background: %9; border: none; border-bottom: 1px solid %5; }"
        "QWidget[themeRole=\"well\"] { background: %9; border: 1px solid %5; border-radius: %6px; }"
        "QWidget[themeRole=\"divider\"] { background: %5; border: none; }"
        // A transparent edge at rest, so the current row's edge does not move its content.
        "QWidget[themeRole=\"listRow\"] { background: transparent; border: 1px solid transparent;"
        " border-radius: %10px; }"
        "QWidget[themeRole=\"listRow\"]:hover { background: %11; }"
        "QWidget[themeRole=\"listRow\"][rowState=\"selected\"] { background: %7; }"
        "QWidget[themeRole=\"listRow\"][rowState=\"current\"] { background: %12; border-color: %8; }")
                        .arg(cssColor(c.surface), cssColor(c.divider))
                        .arg(s.cardRadius)
                        .arg(s.cardMargin)
                        .arg(cssColor(c.rule))
                        .arg(s.panelRadius)
                        .arg(cssTint(c.primary, 0.08), cssColor(c.primary), cssColor(c.shellBackground))
                        .arg(s.listRowRadius)
                        .arg(cssColor(c.hoverTint), cssTint(c.primary, 0.14),
                            ruleBlend(c.surface, c.primary, 0.08));
    rules += QStringLiteral("QWidget[rowState=\"recent\"] { background: %1; }")
                 .arg(cssTint(c.success, 20 / 255.0));
    // A panel or a card with a tone says so by its edge (a warning to read, an item not seen yet).
    for (const Tone tone : kTones) {
        if (tone != Tone::neutral)
            rules += QStringLiteral("QWidget[themeRole=\"panel\"][tone=\"%1\"],"
                                    " QWidget[themeRole=\"card\"][tone=\"%1\"] { border-color: %2; }")
                         .arg(toneName(tone), cssColor(AppTheme::toneColor(tone)));
    }
    // An area the keyboard can take (a tile opened by Enter) shows where it is by its edge.
    rules += QStringLiteral("QWidget[themeRole=\"card\"]:focus, QWidget[themeRole=\"panel\"]:focus,"
                            " QWidget[themeRole=\"selectedTile\"]:focus, QWidget[themeRole=\"listRow\"]:focus"
                            " { border-color: %1; }")
                 .arg(cssColor(c.primary));
    return rules;
}

// A chip that is a push button: after the buttons' tones, which would fill it. It keeps its tone
// when disabled, as a state shown rather than an action refused. (A tool button chip has the
// frames' look, above.)
QString chipButtonRules(const AppColors& c, const AppSizes& s)
{
    QString rules = QStringLiteral("QPushButton[themeRole=\"chip\"] { color: %1; background: %2;"
                                   " border: 1px solid %3; border-radius: %4px; padding: 4px 12px; }"
                                   "QPushButton[themeRole=\"chip\"]:hover { background: %5; }")
                        .arg(cssColor(c.onChip), cssColor(c.chip), cssColor(c.divider))
                        .arg(s.chipRadius)
                        .arg(cssColor(c.chipHover));
    for (const Tone tone : kTones) {
        if (tone == Tone::neutral)
            continue;
        const QColor ink = AppTheme::toneColor(tone);
        rules += QStringLiteral("QPushButton[themeRole=\"chip\"][tone=\"%1\"],"
                                " QPushButton[themeRole=\"chip\"][tone=\"%1\"]:disabled"
                                " { color: %2; background: %3; border-color: %2; }"
                                "QPushButton[themeRole=\"chip\"][tone=\"%1\"]:hover { background: %4; }")
                     .arg(toneName(tone), cssColor(ink), cssTint(ink, 0.10), cssTint(ink, 0.18));
    }
    return rules;
}

QString controlRoleRules(const AppColors& c, const AppSizes& s)
{
    QString rules = QStringLiteral(
        "QAbstractItemView[themeRole=\"itemList\"] { background: %1; border: none; }"
        "QAbstractItemView[themeRole=\"itemList\"]::item { border-bottom: 1px solid %2; padding: 6px 8px;"
        " color: %3; }"
        "QAbstractItemView[themeRole=\"itemList\"]::item:hover { background: %4; }"
        "QAbstractItemView[themeRole=\"itemList\"]::item:selected { background: %5; color: %6; }"
        "QAbstractItemView[themeRole=\"itemList\"]::item:disabled { color: %7; }"
        // A picker's results: the row Enter takes stands out in the highlight itself.
        "QAbstractItemView[pickerResults=\"true\"]::item:selected { background: %8; color: %9; }"
        "QToolButton[themeRole=\"menuButton\"] { border: none; background: transparent; }"
        "QToolButton[themeRole=\"menuButton\"]:hover { background: %4; }"
        "QToolButton[themeRole=\"menuButton\"]::menu-indicator { image: none; width: 0px; }"
        "QScrollArea[themeRole=\"plainScroll\"] { background: transparent; border: none; }"
        "QScrollArea[themeRole=\"plainScroll\"] > #qt_scrollarea_viewport,"
        " QScrollArea[themeRole=\"plainScroll\"] > #qt_scrollarea_viewport > QWidget"
        " { background: transparent; }"
        // The bottom edge on every tab, transparent but the current one's: no tab moves.
        "QTabBar[themeRole=\"lineTabs\"]::tab { color: %10; background: transparent; padding: 10px 14px;"
        " border: none; border-bottom: 2px solid transparent; }"
        "QTabBar[themeRole=\"lineTabs\"]::tab:selected { color: %8; border-bottom-color: %8; }"
        "QTabBar[themeRole=\"lineTabs\"]::tab:disabled { color: %7; }"
        "QMenu[themeRole=\"rowMenu\"]::item { min-height: 48px; padding: 0px 20px 0px 12px; }"
        "QHeaderView[themeRole=\"tableHeader\"]::section { background: %11; color: %3; border: none;"
        " padding: 6px; font-weight: 600; }")
                        .arg(cssColor(c.surface), cssColor(c.rule), cssColor(c.textPrimary),
                            cssColor(c.hoverTint), cssTint(c.primary, 0.16), cssColor(c.ink),
                            cssColor(c.disabled), cssColor(c.primary), cssColor(c.onPrimary))
                        .arg(cssColor(c.slate), cssColor(c.slateWash));
    // A dense row's fields; the focused edge is a pixel wider, so the padding gives one back.
    rules += QStringLiteral(
        "QLineEdit[themeRole=\"denseField\"], QLineEdit[themeRole=\"figureField\"]"
        " { padding: 4px 8px; margin: 0px 2px; }"
        "QLineEdit[themeRole=\"denseField\"]:focus { padding: 3px 7px; }"
        "QLineEdit[themeRole=\"figureField\"] { background: %1; font-weight: 600; }"
        "QPushButton[themeRole=\"denseButton\"] { padding: 4px 12px; }"
        // A row has no room for a menu's arrow: the button's face says it.
        "QPushButton[themeRole=\"denseButton\"]::menu-indicator { image: none; width: 0px; }")
                 .arg(cssColor(c.background));
    // A tonal button: the primary colour's tint, for an action beside the page's main one.
    rules += QStringLiteral(
        "QPushButton[variant=\"tonal\"] { background: %1; color: %2; border: none; border-radius: 8px;"
        " padding: 6px 16px; font-weight: 600; }"
        "QPushButton[variant=\"tonal\"]:hover, QPushButton[variant=\"tonal\"]:pressed { background: %3; }"
        "QPushButton[variant=\"tonal\"]:disabled { background: %4; color: %5; }")
                 .arg(cssTint(c.primary, 0.14), cssColor(c.primaryDark), cssTint(c.primary, 0.22),
                     cssTint(c.disabled, 0.12), cssColor(c.disabled));
    // A tonal tool button opens a menu among a filter's pills: a pill itself, room for its arrow on
    // either side so that the arrow covers no letter in either direction.
    rules += QStringLiteral(
        "QToolButton[variant=\"tonal\"] { background: %1; color: %2; border: none; border-radius: %6px;"
        " padding: 5px 22px; font-weight: 600; }"
        "QToolButton[variant=\"tonal\"]:hover, QToolButton[variant=\"tonal\"]:pressed,"
        " QToolButton[variant=\"tonal\"]:open { background: %3; }"
        "QToolButton[variant=\"tonal\"]:disabled { background: %4; color: %5; }"
        "QToolButton[variant=\"tonal\"]::menu-indicator { subcontrol-origin: padding;"
        " subcontrol-position: right center; right: 6px; }")
                 .arg(cssTint(c.primary, 0.14), cssColor(c.primaryDark), cssTint(c.primary, 0.22),
                     cssTint(c.disabled, 0.12), cssColor(c.disabled))
                 .arg(s.filterChipRadius);
    // A secondary action beside a page's title (an export): dark on the lightest slate, a thin edge;
    // its sides leave room for a menu's arrow on either side.
    rules += QStringLiteral(
        "QPushButton[variant=\"soft\"] { background: %1; color: %2; border: 1px solid %3;"
        " border-radius: %4px; padding: 6px 26px; font-weight: 600; }"
        "QPushButton[variant=\"soft\"]:hover, QPushButton[variant=\"soft\"]:pressed { background: %3; }"
        "QPushButton[variant=\"soft\"]:disabled { background: %1; color: %5; }")
                 .arg(cssColor(c.slateWash), cssColor(c.ink), cssColor(c.rule))
                 .arg(s.softButtonRadius)
                 .arg(cssColor(c.disabled));
    // A filter's pill: its buttons lie flat on it, in slate at rest; once a value is set it is filled
    // with its tone and they are written on it.
    rules += QStringLiteral(
        "QFrame[themeRole=\"filterChip\"] { background: %1; border: 1px solid %2; border-radius: %3px; }"
        "QFrame[themeRole=\"filterChip\"] QPushButton, QFrame[themeRole=\"filterChip\"] QPushButton:hover,"
        " QFrame[themeRole=\"filterChip\"] QPushButton:pressed { color: %4; background: transparent;"
        " border: none; padding: 5px 6px; font-weight: 500; text-align: left; }"
        "QFrame[themeRole=\"filterChip\"] QToolButton { background: transparent; border: none; }")
                 .arg(cssColor(c.slateWash), cssColor(c.rule))
                 .arg(s.filterChipRadius)
                 .arg(cssColor(c.menuText));
    for (const Tone tone : kTones) {
        if (tone == Tone::neutral)
            continue;
        const QColor ink = AppTheme::toneColor(tone);
        rules += QStringLiteral(
            "QFrame[themeRole=\"filterChip\"][tone=\"%1\"] { background: %2; border-color: %2; }"
            "QFrame[themeRole=\"filterChip\"][tone=\"%1\"] QPushButton,"
            " QFrame[themeRole=\"filterChip\"][tone=\"%1\"] QPushButton:hover,"
            " QFrame[themeRole=\"filterChip\"][tone=\"%1\"] QPushButton:pressed { color: %3; font-weight: "
            "600; }")
                     .arg(toneName(tone), cssColor(ink), cssColor(c.onPrimary));
    }
    // A flat checkable button drawn as a tab: the checked one underlined in the primary colour, an edge
    // on every one so that none moves.
    rules += QStringLiteral(
        "QPushButton[variant=\"tab\"] { color: %1; background: transparent; border: none;"
        " border-bottom: 2px solid transparent; border-radius: 0px; padding: 6px 4px; }"
        "QPushButton[variant=\"tab\"]:checked { color: %2; background: transparent; font-weight: 700;"
        " border-bottom-color: %2; }"
        "QPushButton[variant=\"tab\"]:hover { background: %4; }"
        // Over a checkable button's fill when the pointer is on the current tab.
        "QPushButton[variant=\"tab\"]:checked:hover { background: %4; color: %2; border-color: %2; }"
        "QPushButton[variant=\"tab\"]:disabled { color: %3; }")
                 .arg(cssColor(c.slate), cssColor(c.primary), cssColor(c.disabled), cssColor(c.hoverTint));
    // A button's tone: a filled one takes the tone's colour, a text or outlined one its ink.
    for (const Tone tone : kTones) {
        if (tone == Tone::neutral)
            continue;
        const QColor ink = AppTheme::toneColor(tone);
        rules += QStringLiteral(
            "QPushButton[tone=\"%1\"] { background: %2; color: %3; }"
            "QPushButton[tone=\"%1\"]:hover, QPushButton[tone=\"%1\"]:pressed { background: %4; }"
            "QPushButton[tone=\"%1\"][flat=\"true\"], QPushButton[tone=\"%1\"][variant=\"text\"]"
            " { background: transparent; color: %2; }"
            "QPushButton[tone=\"%1\"][variant=\"outlined\"] { background: transparent; color: %2;"
            " border-color: %2; }"
            "QPushButton[tone=\"%1\"][flat=\"true\"]:hover, QPushButton[tone=\"%1\"][variant=\"text\"]:hover,"
            " QPushButton[tone=\"%1\"][variant=\"outlined\"]:hover { background: %5; }")
                     .arg(toneName(tone), cssColor(ink), cssColor(c.onPrimary), cssColor(ink.darker(115)),
                         cssTint(ink, 0.08));
    }
    for (const Tone tone : kTones) {
        if (tone == Tone::neutral)
            continue;
        rules += QStringLiteral(
            "QPushButton[tone=\"%1\"]:disabled { background: rgba(0, 0, 0, 31); color: %2; }"
            "QPushButton[tone=\"%1\"][flat=\"true\"]:disabled, "
            "QPushButton[tone=\"%1\"][variant=\"text\"]:disabled,"
            " QPushButton[tone=\"%1\"][variant=\"outlined\"]:disabled { background: transparent; "
            "border-color: %2; }")
                     .arg(toneName(tone), cssColor(c.disabled));
    }
    return rules + chipButtonRules(c, s);
}

} // namespace

QString roleName(Role role)
{
    switch (role) {
    case Role::none:
        return {};
    case Role::caption:
        return QStringLiteral("caption");
    case Role::muted:
        return QStringLiteral("muted");
    case Role::strong:
        return QStringLiteral("strong");
    case Role::emphasis:
        return QStringLiteral("emphasis");
    case Role::sectionTitle:
        return QStringLiteral("sectionTitle");
    case Role::dialogTitle:
        return QStringLiteral("dialogTitle");
    case Role::pageTitle:
        return QStringLiteral("pageTitle");
    case Role::figure:
        return QStringLiteral("figure");
    case Role::keyFigure:
        return QStringLiteral("keyFigure");
    case Role::errorLine:
        return QStringLiteral("errorLine");
    case Role::chip:
        return QStringLiteral("chip");
    case Role::badge:
        return QStringLiteral("badge");
    case Role::filledBadge:
        return QStringLiteral("filledBadge");
    case Role::iconTile:
        return QStringLiteral("iconTile");
    case Role::notice:
        return QStringLiteral("notice");
    case Role::card:
        return QStringLiteral("card");
    case Role::panel:
        return QStringLiteral("panel");
    case Role::selectedTile:
        return QStringLiteral("selectedTile");
    case Role::surface:
        return QStringLiteral("surface");
    case Role::headerBar:
        return QStringLiteral("headerBar");
    case Role::footerBar:
        return QStringLiteral("footerBar");
    case Role::band:
        return QStringLiteral("band");
    case Role::well:
        return QStringLiteral("well");
    case Role::divider:
        return QStringLiteral("divider");
    case Role::listRow:
        return QStringLiteral("listRow");
    case Role::itemList:
        return QStringLiteral("itemList");
    case Role::menuButton:
        return QStringLiteral("menuButton");
    case Role::plainScroll:
        return QStringLiteral("plainScroll");
    case Role::lineTabs:
        return QStringLiteral("lineTabs");
    case Role::denseField:
        return QStringLiteral("denseField");
    case Role::figureField:
        return QStringLiteral("figureField");
    case Role::denseButton:
        return QStringLiteral("denseButton");
    case Role::rowMenu:
        return QStringLiteral("rowMenu");
    case Role::tableHeader:
        return QStringLiteral("tableHeader");
    case Role::plainChoices:
        return QStringLiteral("plainChoices");
    case Role::filterChip:
        return QStringLiteral("filterChip");
    case Role::columnTitle:
        return QStringLiteral("columnTitle");
    case Role::avatar:
        return QStringLiteral("avatar");
    }
    return {};
}

QString toneName(Tone tone)
{
    switch (tone) {
    case Tone::neutral:
        return QStringLiteral("neutral");
    case Tone::info:
        return QStringLiteral("info");
    case Tone::success:
        return QStringLiteral("success");
    case Tone::warning:
        return QStringLiteral("warning");
    case Tone::danger:
        return QStringLiteral("danger");
    }
    return {};
}

void setRole(QWidget* widget, Role role)
{
    if (isArea(role))
        widget->setAttribute(Qt::WA_StyledBackground);
    if (role == Role::listRow)
        widget->setAttribute(Qt::WA_Hover);
    if (role == Role::figure || role == Role::keyFigure) {
        // Never narrower than its text: a layout short of room widens its window rather than cut it.
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setWordWrap(false);
        QSizePolicy policy = widget->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Minimum);
        widget->setSizePolicy(policy);
    }
    if (role == Role::avatar) {
        // Its radius is half this side.
        const int side = AppTheme::sizes().avatarSide;
        widget->setFixedSize(side, side);
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setAlignment(Qt::AlignCenter);
    }
    setStyleProperty(widget, kRoleProperty, roleName(role));
}

void setTone(QWidget* widget, Tone tone) { setStyleProperty(widget, kToneProperty, toneName(tone)); }

void setRowState(QWidget* widget, RowState state)
{
    const QString name = state == RowState::current ? QStringLiteral("current")
        : state == RowState::selected               ? QStringLiteral("selected")
        : state == RowState::recent                 ? QStringLiteral("recent")
                                                    : QString();
    setStyleProperty(widget, kRowStateProperty, name);
}

void setBordered(QWidget* widget, bool bordered)
{
    setStyleProperty(widget, kEdgeProperty, bordered ? QStringLiteral("bordered") : QString());
}

void setDense(QWidget* widget, bool dense)
{
    setStyleProperty(widget, kDenseProperty, dense ? QStringLiteral("true") : QString());
}

void setInk(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            palette.setColor(group, role, color);
    }
    widget->setPalette(palette);
}

void setTextLook(QWidget* widget, int pixelSize, QFont::Weight weight, const QColor& color)
{
    QFont look = widget->font();
    look.setPixelSize(pixelSize);
    look.setWeight(weight);
    widget->setFont(look);
    setInk(widget, color);
}

void setTone(QAction* action, Tone tone)
{
    if (action->property(kToneProperty).toString() == toneName(tone))
        return;
    action->setProperty(kToneProperty, toneName(tone));
    // A menu already shown draws the entry again.
    for (QObject* object : action->associatedObjects()) {
        if (auto* shown = qobject_cast<QWidget*>(object))
            shown->update();
    }
}

Role roleOf(const QWidget* widget)
{
    const QString name = widget->property(kRoleProperty).toString();
    for (int i = int(Role::caption); i <= int(Role::avatar); ++i) {
        if (roleName(Role(i)) == name)
            return Role(i);
    }
    return Role::none;
}

namespace {

Tone toneNamed(const QString& name)
{
    for (const Tone tone : kTones) {
        if (toneName(tone) == name)
            return tone;
    }
    return Tone::neutral;
}

} // namespace

Tone toneOf(const QWidget* widget) { return toneNamed(widget->property(kToneProperty).toString()); }

Tone toneOf(const QAction* action) { return toneNamed(action->property(kToneProperty).toString()); }

QString roleStyleSheet()
{
    const AppColors& c = AppTheme::colors();
    const AppSizes& s = AppTheme::sizes();
    return textRoleRules(c, s) + pillRoleRules(c, s) + areaRoleRules(c, s) + controlRoleRules(c, s);
}

} // namespace zantiro
