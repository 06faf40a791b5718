/*
 * Gives widgets a look by naming it: the setters store a role, tone or state as a dynamic
 * property, which the selectors of the application's style sheet match. Most go through
 * setStyleProperty(), which skips an unchanged value and otherwise has the widget read the sheet
 * again; setInk() and setTextLook() work on palette and font instead. roleOf() and toneOf() turn
 * the stored names back into values. On the sheet's side, roleStyleSheet() joins the rules and
 * withRoleSelectors() rewrites their "[@name]" marks to the same property the setters write.
 */
#include "core/theme/theme_roles.h"

#include "core/theme/app_theme.h"
#include "core/theme/theme_role_rules.h"

#include <QAction>
#include <QLabel>
#include <QPalette>
#include <QSet>
#include <QSizePolicy>
#include <QVariant>
#include <QWidget>

namespace zantiro {

namespace {

constexpr const char* kRoleProperty = "themeRole";
// The rules spell out tone, edge and dense themselves, as in [tone="info"], so a rename here must
// be made there too. Only the role's property name is filled in by withRoleSelectors().
constexpr const char* kToneProperty = "tone";
constexpr const char* kRowStateProperty = "rowState";
constexpr const char* kEdgeProperty = "edge";
constexpr const char* kDenseProperty = "dense";
// The last value of Role: a new role goes after it, and in roleName().
constexpr Role kLastRole = Role::bare;

// Roles drawn with a background of their own: a plain QWidget paints one only when asked.
bool isArea(Role role)
{
    // The default hides a missing case from the compiler: a new role that paints a background must
    // be added here by hand.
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
    case Role::appBar:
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
        // The children's own properties have not changed, only the parent's that their rules look
        // at. The search stops at direct children, so this loop reaches nothing nested deeper.
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            AppTheme::repolish(child);
            child->updateGeometry();
        }
    }
}

void setStyleProperty(QWidget* widget, const char* name, const QString& value)
{
    // An invalid QVariant makes Qt remove a dynamic property, so an empty value clears it. A
    // property that was never set also reads as invalid, so clearing it again stops at the
    // comparison below and costs no restyle.
    const QVariant wanted = value.isEmpty() ? QVariant() : QVariant(value);
    if (widget->property(name) == wanted)
        return;
    widget->setProperty(name, wanted);
    // After the property is stored: both the sheet and the roleOf() call in restyle() must see the
    // new value.
    restyle(widget);
}

} // namespace

// These strings are the names the rules write as "[@name]", and each must be unique, since
// roleOf() takes the first match. Role::none gives an empty name, so setRole() with it removes the
// property.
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
    case Role::fieldLabel:
        return QStringLiteral("fieldLabel");
    case Role::appBar:
        return QStringLiteral("appBar");
    case Role::dropDown:
        return QStringLiteral("dropDown");
    case Role::bare:
        return QStringLiteral("bare");
    }
    return {};
}

// Neutral has a name of its own, so setting it stores "neutral" rather than clearing the property.
// The pill rules write no rule for that name, which leaves the untoned look in force.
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
    // Qt then repaints the row as the pointer enters and leaves, which a plain widget does not do
    // by itself.
    if (role == Role::listRow)
        widget->setAttribute(Qt::WA_Hover);
    if (role == Role::figure || role == Role::keyFigure) {
        // Never narrower than its text: a layout short of room widens its window rather than cut it.
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setWordWrap(false);
        // Minimum takes the size hint as the least width and still lets the widget grow; the
        // vertical policy is kept. Wrapping is off first because a wrapping label may give a hint
        // narrower than its text on one line.
        QSizePolicy policy = widget->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Minimum);
        widget->setSizePolicy(policy);
    }
    if (role == Role::avatar) {
        // Its radius is half this side.
        const int side = AppTheme::sizes().avatarSide;
        // pillRules() halves the same size for the corner radius: a side of 40 would give a radius
        // of 20, a circle. Fixing both sides keeps a layout from stretching it.
        widget->setFixedSize(side, side);
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setAlignment(Qt::AlignCenter);
    }
    // Last, so the restyle comes once the attributes and size policy are in place.
    setStyleProperty(widget, kRoleProperty, roleName(role));
}

void setTone(QWidget* widget, Tone tone) { setStyleProperty(widget, kToneProperty, toneName(tone)); }

void setRowState(QWidget* widget, RowState state)
{
    // One property holds the state, so a row has one at a time and a new one replaces the old. A
    // state not named here clears it.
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
    // Starts from the widget's palette to keep its other colours. Labels, fields and buttons draw
    // their text with different palette roles, hence the three; the disabled group is left out, so
    // its text keeps its own colour.
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            palette.setColor(group, role, color);
    }
    widget->setPalette(palette);
}

void setFieldState(QWidget* field, FieldState state)
{
    setStyleProperty(field, "fieldState",
        state == FieldState::locked    ? QStringLiteral("locked")
            : state == FieldState::off ? QStringLiteral("off")
                                       : QString());
}

void setFieldCard(QWidget* card, FieldCard kind)
{
    // Both kinds store a name, so a regular card can still be told from a widget never marked as
    // one.
    setStyleProperty(card, "fieldCard",
        kind == FieldCard::compact ? QStringLiteral("compact") : QStringLiteral("regular"));
}

void setTextLook(QWidget* widget, int pixelSize, QFont::Weight weight, const QColor& color)
{
    // Copied from the current font to keep its family and style. The pixel size must be above
    // zero, or Qt refuses it.
    QFont look = widget->font();
    look.setPixelSize(pixelSize);
    look.setWeight(weight);
    widget->setFont(look);
    setInk(widget, color);
}

// The style sheet does not match actions, so the tone is only stored, for toneOf() to read back.
// The widgets showing the action are asked to repaint, without a restyle.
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
    // The values from caption to kLastRole must run without a gap: roleName() gives an empty name
    // for an unknown value, which would match a widget that has no role.
    for (int i = int(Role::caption); i <= int(kLastRole); ++i) {
        if (roleName(Role(i)) == name)
            return Role(i);
    }
    return Role::none;
}

QString withRoleSelectors(QString sheet)
{
    // One pass over the sheet, each "[@name]" looked up, rather than the whole sheet searched
    // again for each role (2.4 M instructions of every start, 0.3 M so).
    static const QSet<QString> roles = [] {
        QSet<QString> names;
        for (int i = int(Role::caption); i <= int(kLastRole); ++i)
            names.insert(roleName(Role(i)));
        return names;
    }();
    const QStringView text(sheet);
    QString out;
    // Each known mark grows by 11 characters: "[@chip]" has 7 and its selector 18. The extra
    // quarter is room for that, not a limit.
    out.reserve(sheet.size() + sheet.size() / 4);
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u"[@"); at >= 0; at = text.indexOf(u"[@", from)) {
        const qsizetype close = text.indexOf(u']', at + 2);
        // A mark that is never closed ends the pass; the copy after the loop keeps it as it
        // stands.
        if (close < 0)
            break;
        // In "QFrame[@chip]:hover", at is 6 and close is 12, so the name is the 4 characters from
        // 8, and the next search starts at 13.
        const QStringView name = text.sliced(at + 2, close - at - 2);
        out += text.sliced(from, at - from);
        if (roles.contains(name.toString()))
            out += u'[' + QLatin1String(kRoleProperty) + QStringLiteral("=\"") + name + QStringLiteral("\"]");
        else
            out += text.sliced(at, close + 1 - at);
        from = close + 1;
    }
    out += text.sliced(from);
    return out;
}

namespace {

// A missing or unknown name reads as neutral. A tone left out of kTones would also come back as
// neutral, even though setTone() stored it.
Tone toneNamed(const QString& name)
{
    for (const Tone tone : role_rules::kTones) {
        if (toneName(tone) == name)
            return tone;
    }
    return Tone::neutral;
}

} // namespace

Tone toneOf(const QWidget* widget) { return toneNamed(widget->property(kToneProperty).toString()); }

Tone toneOf(const QAction* action) { return toneNamed(action->property(kToneProperty).toString()); }

// The result still holds "[@name]" marks, which match no widget until withRoleSelectors() has
// rewritten them.
QString roleStyleSheet()
{
    const AppColors& c = AppTheme::colors();
    const AppSizes& s = AppTheme::sizes();
    return role_rules::textRules(c, s) + role_rules::pillRules(c, s) + role_rules::areaRules(c, s)
        + role_rules::controlRules(c) + role_rules::buttonRules(c, s) + role_rules::chipButtonRules(c, s);
}

} // namespace zantiro
