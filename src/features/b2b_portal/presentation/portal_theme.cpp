/*
 * Gives the portal its look through a palette and one style sheet, both set on the root widget.
 * Every rule in the sheet starts with the root's object name, so the rules reach only the root and
 * what is inside it. Text roles travel separately: setPortalText stores the role's number as a
 * property on a label, and textRules writes one rule for each number that matches that property.
 * The two sides meet only through the property name and the enum's integer value, so both must
 * change together.
 */
#include "features/b2b_portal/presentation/portal_theme.h"

#include "features/b2b_portal/public/b2b_status.h"

#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <utility>

namespace zantiro::b2b {

namespace {

// Each text role's name and rule.
constexpr std::pair<PortalText, const char*> kTexts[] {
    { PortalText::medium, "font-weight: 500;" },
    { PortalText::small, "font-size: 12px;" },
    { PortalText::label, "font-size: 14px; font-weight: 600;" },
    { PortalText::title, "font-size: 16px; font-weight: 600;" },
    { PortalText::sheetTitle, "font-size: 16px; font-weight: bold;" },
    { PortalText::dialogTitle, "font-size: 18px; font-weight: 600;" },
    { PortalText::heading, "font-size: 20px; font-weight: 600;" },
    { PortalText::total, "font-size: 20px; font-weight: 700;" },
    { PortalText::number, "font-size: 22px; font-weight: 600;" },
    { PortalText::productName, "font-size: 22px; font-weight: 500;" },
    { PortalText::display, "font-size: 24px; font-weight: 600;" },
    { PortalText::keyLabel, "font-size: 12pt;" },
    { PortalText::muted, "color: {outline};" },
    { PortalText::caption, "font-size: 12px; color: {outline};" },
    { PortalText::price, "font-weight: 700; color: {primary};" },
    { PortalText::wasPrice, "font-size: 12px; text-decoration: line-through; color: {outline};" },
    { PortalText::offerPrice, "font-weight: 700; color: {offer};" },
    { PortalText::promotionPrice, "font-weight: 600; color: {promotionPrice};" },
    { PortalText::alert, "font-weight: 600; color: {red};" },
    { PortalText::keyValue, "font-size: 18pt; font-weight: 700; color: {onSurface};" },
    { PortalText::keyValueAlert, "font-size: 18pt; font-weight: 700; color: {error};" },
    { PortalText::linkActive, "font-weight: 600; color: {green};" },
    { PortalText::linkIdle, "font-weight: 600; color: {outline};" },
};

// Builds one line for each entry of kTexts. With the scope "#b2bPortalRoot", the title role, whose
// value is 3, gives: #b2bPortalRoot QLabel[portalText="3"] { font-size: 16px; font-weight: 600; }.
// A role left out of the table would get no rule and keep the label's inherited look.
QString textRules(const QString& scope)
{
    QString rules;
    // Each arg call fills the lowest numbered marker left, so scope, role and rule must stay in
    // this order. The colour names in braces are not numbered markers and pass through untouched.
    for (const auto& [role, rule] : kTexts)
        rules += QStringLiteral("%1 QLabel[portalText=\"%2\"] { %3 }\n")
                     .arg(scope)
                     .arg(int(role))
                     .arg(QLatin1String(rule));
    // Colours are put in once, over the joined text. The braces are part of what is searched for,
    // so {promotionPrice} cannot be mistaken for another name. A new colour name in kTexts needs
    // its own line here, or it stays in the sheet as it is and the rule is not valid.
    rules.replace(QStringLiteral("{outline}"), PortalColors::outline.name());
    rules.replace(QStringLiteral("{primary}"), PortalColors::primary.name());
    rules.replace(QStringLiteral("{offer}"), PortalColors::offer.name());
    rules.replace(QStringLiteral("{promotionPrice}"), PortalColors::promotionPrice.name());
    rules.replace(QStringLiteral("{red}"), statusColourHex(StatusColour::red));
    rules.replace(QStringLiteral("{green}"), statusColourHex(StatusColour::green));
    rules.replace(QStringLiteral("{onSurface}"), PortalColors::onSurface.name());
    rules.replace(QStringLiteral("{error}"), PortalColors::error.name());
    return rules;
}

} // namespace

// The rules select on QLabel, so the role has an effect only on a label or a class derived from
// it, somewhere under the themed root.
void setPortalText(QWidget* text, PortalText role)
{
    text->setProperty("portalText", int(role));
    // Qt does not look at property selectors again when a property changes, so a label on screen
    // would keep its former style without this. Unpolish comes first to drop the old style, then
    // polish applies the new one. The new role may have another font size, so the layout is asked
    // to measure the label again.
    if (text->isVisible()) {
        text->style()->unpolish(text);
        text->style()->polish(text);
        text->updateGeometry();
    }
}

void applyPortalTheme(QWidget* root)
{
    // The sheet needs a name to scope its rules to. A name already set is kept; the fallback is
    // used only when there is none. The name is copied into the sheet as text, so renaming the
    // root afterwards would leave the rules matching nothing until this is called again.
    if (root->objectName().isEmpty())
        root->setObjectName(QStringLiteral("b2bPortalRoot"));
    // Starts from the root's present palette, so roles not set below keep their values. The
    // palette covers what is drawn from palette colours and not by a rule of the sheet, such as
    // placeholder text and selections.
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, PortalColors::background);
    palette.setColor(QPalette::Base, PortalColors::surface);
    palette.setColor(QPalette::WindowText, PortalColors::onSurface);
    palette.setColor(QPalette::Text, PortalColors::onSurface);
    palette.setColor(QPalette::ButtonText, PortalColors::onSurface);
    palette.setColor(QPalette::Highlight, PortalColors::primary);
    palette.setColor(QPalette::HighlightedText, PortalColors::onPrimary);
    palette.setColor(QPalette::PlaceholderText, PortalColors::onSurfaceVariant);
    root->setPalette(palette);
    // Has Qt fill the root with the palette's Window colour, the same background colour that the
    // sheet's first rule gives it.
    root->setAutoFillBackground(true);

    // textRules is appended last, but a rule that names a widget by its object name still outranks
    // a role rule, since it counts two names against one. A label inside portalBalanceCurrent
    // therefore takes onPrimaryContainer as its colour even when its role asks for grey.
    const QString scope = QLatin1Char('#') + root->objectName();
    // The first arg call fills %1 to %9 and the second %10 to %12, so a colour added in the middle
    // shifts every later number. The two rgba values are onSurface (25, 28, 26) at 12% and 38%,
    // for disabled fills and disabled text. A focused combo box goes from a 1px border with 8px
    // 10px padding to 2px with 7px 9px; both add up to 9 and 11, so it does not change size. In a
    // type selector Qt writes the :: of a namespace as --, hence zantiro--b2b--PortalStatusBadge,
    // which must follow any rename of that class.
    const QString sheet
        = QStringLiteral(R"(
%1 { background: %2; }
%1 QWidget#portalAppBar { background: %3; border-bottom: 1px solid %7; }
%1 QLabel#portalAppBarTitle { color: %4; font-size: 18px; font-weight: 600; }
%1 QLineEdit { background: %3; color: %4; border: 1px solid %7; border-radius: 12px;
    padding: 10px 8px; min-height: 24px; }
%1 QLineEdit:focus { border: 2px solid %5; }
%1 QComboBox { background: %3; color: %4; border: 1px solid %7; border-radius: 12px;
    padding: 8px 10px; min-height: 28px; }
%1 QComboBox:focus { border: 2px solid %5; padding: 7px 9px; }
%1 QPushButton#portalFilledButton { background: %5; color: %6; border: none; border-radius: 12px;
    min-height: 48px; font-weight: 600; font-size: 14px; padding: 0 16px; }
%1 QPushButton#portalFilledButton:disabled { background: %8; color: %9; }
%1 QPushButton#portalOutlinedButton { background: transparent; color: %5; border: 1px solid %10;
    border-radius: 20px; min-height: 40px; padding: 0 20px; font-weight: 600; }
%1 QPushButton#portalTextButton { background: transparent; color: %5; border: none; min-height: 40px;
    font-weight: 600; }
%1 QPushButton#portalTextButton:disabled { color: %9; }
%1 QPushButton:focus { outline: none; border: 2px solid %4; }
%1 QPushButton#portalTonalButton:focus, %1 QPushButton#portalTextButton:focus { border: 2px solid %5; }
%1 QLabel#portalFieldError { color: %11; font-size: 12px; padding-left: 12px; }
%1 QLabel#portalMuted { color: %10; }
%1 QWidget#portalBottomBar { background: %3; border-top: 1px solid %7; }
%1 QToolButton#portalDestination { border: none; border-radius: 16px; padding: 6px 12px; color: %4;
    font-size: 12px; }
%1 QToolButton#portalDestination:checked { font-weight: 700; color: %5; }
%1 QToolButton#portalDestination:focus { border: 2px solid %5; }
%1 QFrame#portalCard { background: %3; border: 1px solid %7; border-radius: 12px; }
%1 QFrame#portalCard:focus { border: 2px solid %5; }
%1 QPushButton#portalChip { background: %3; color: %4; border: 1px solid %10; border-radius: 8px;
    min-height: 32px; padding: 0 12px; }
%1 QPushButton#portalChip:checked { background: %12; border-color: %12; font-weight: 600; }
%1 QPushButton#portalChip:focus { border: 2px solid %5; }
%1 QToolButton#portalTonalButton { background: %12; border: none; border-radius: 20px; }
%1 QPushButton#portalTonalButton { background: %12; color: %4; border: none; border-radius: 20px;
    font-weight: 600; padding: 0 16px; }
%1 QPushButton#portalTonalButton:disabled { background: %8; color: %9; }
%1 QToolButton#portalTonalButton:disabled { background: %8; }
%1 QToolButton#portalTonalButton:focus { border: 2px solid %5; }
%1 QFrame#portalDivider { color: %7; }
%1 QFrame#portalInnerRow, %1 QFrame#portalPromotionRow { border: none; border-radius: 8px; }
%1 QFrame#portalInnerRow:focus, %1 QFrame#portalPromotionRow:focus { border: 2px solid %5; }
%1 QPushButton#portalOutlinedButton[portalDanger="true"] { color: %11; border-color: %11; border-radius: 12px; }
%1 QPushButton#portalCancelConfirm { background: %11; color: %6; border-radius: 12px; padding: 8px 16px; }
%1 QPushButton#portalSignOut { background: transparent; color: %11; border: 1px solid %11;
    border-radius: 20px; font-weight: 600; }
%1 QPushButton#portalSignOut:focus { border: 2px solid %11; }
%1 QFrame#portalBalanceCurrent { background: %12; border-radius: 12px; }
%1 QFrame#portalBalanceCurrent QLabel { color: {onPrimaryContainer}; }
%1 QLabel#portalBalanceAmount { font-size: 26px; font-weight: 700; }
%1 QPlainTextEdit#portalCartNote { border: 1px solid %7; border-radius: 12px; padding: 4px; }
%1 QLabel#portalCartBadge { background: %11; color: %6; border-radius: 8px; font-size: 10px;
    padding: 0 4px; min-width: 8px; }
%1 QLabel#portalSupplierAvatar { background: %12; border-radius: 20px; }
%1 QLabel#portalSupplierAvatar[portalAvatar="logo"] { background: transparent; }
%1 QLabel#portalAccountAvatar { background: %12; border-radius: 28px; }
%1 QLabel#portalCategoryChip { border: 1px solid %10; border-radius: 8px; padding: 2px 8px; }
%1 zantiro--b2b--PortalStatusBadge { border: 1px solid transparent; padding: 4px 10px; font-size: 12pt;
    font-weight: 600; }
)")
              .arg(scope, PortalColors::background.name(), PortalColors::surface.name(),
                  PortalColors::onSurface.name(), PortalColors::primary.name(),
                  PortalColors::onPrimary.name(), PortalColors::outlineVariant.name(),
                  QStringLiteral("rgba(25,28,26,0.12)"), QStringLiteral("rgba(25,28,26,0.38)"))
              .arg(PortalColors::outline.name(), PortalColors::error.name(),
                  PortalColors::primaryContainer.name());
    // style: the portal's own theme, one sheet scoped to its root, its colours its own palette.
    root->setStyleSheet(QString(sheet).replace(
                            QStringLiteral("{onPrimaryContainer}"), PortalColors::onPrimaryContainer.name())
        + textRules(scope));
}

} // namespace zantiro::b2b
