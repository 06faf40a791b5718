#include "features/b2b_portal/presentation/portal_theme.h"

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
};

QString textRules(const QString& scope)
{
    QString rules;
    for (const auto& [role, rule] : kTexts)
        rules += QStringLiteral("%1 QLabel[portalText=\"%2\"] { %3 }\n")
                     .arg(scope)
                     .arg(int(role))
                     .arg(QLatin1String(rule));
    return rules;
}

} // namespace

void setPortalText(QWidget* text, PortalText role)
{
    text->setProperty("portalText", int(role));
    if (text->isVisible()) {
        text->style()->unpolish(text);
        text->style()->polish(text);
        text->updateGeometry();
    }
}

void applyPortalTheme(QWidget* root)
{
    if (root->objectName().isEmpty())
        root->setObjectName(QStringLiteral("b2bPortalRoot"));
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
    root->setAutoFillBackground(true);

    const QString scope = QLatin1Char('#') + root->objectName();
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
%1 QPushButton#portalFilledButton { background: %5; color: %6; border: none; border-radius: 12px;
    min-height: 48px; font-weight: 600; font-size: 14px; padding: 0 16px; }
%1 QPushButton#portalFilledButton:disabled { background: %8; color: %9; }
%1 QPushButton#portalOutlinedButton { background: transparent; color: %5; border: 1px solid %10;
    border-radius: 20px; min-height: 40px; padding: 0 20px; font-weight: 600; }
%1 QPushButton#portalTextButton { background: transparent; color: %5; border: none; min-height: 40px;
    font-weight: 600; }
%1 QPushButton#portalTextButton:disabled { color: %9; }
%1 QPushButton:focus { outline: none; border: 2px solid %4; }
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
)")
              .arg(scope, PortalColors::background.name(), PortalColors::surface.name(),
                  PortalColors::onSurface.name(), PortalColors::primary.name(),
                  PortalColors::onPrimary.name(), PortalColors::outlineVariant.name(),
                  QStringLiteral("rgba(25,28,26,0.12)"), QStringLiteral("rgba(25,28,26,0.38)"))
              .arg(PortalColors::outline.name(), PortalColors::error.name(),
                  PortalColors::primaryContainer.name());
    // style: the portal's own theme, one sheet scoped to its root, its colours its own palette.
    root->setStyleSheet(sheet + textRules(scope));
}

} // namespace zantiro::b2b
