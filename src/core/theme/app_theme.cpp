#include "core/theme/app_theme.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/theme/css_color.h"
#include "core/theme/css_text.h"
#include "core/theme/icon_file_plugin.h"
#include "core/theme/sign_in_rules.h"
#include "core/theme/theme_components.h"
#include "core/theme/theme_role_rules.h"
#include "core/theme/theme_style.h"
#include "core/theme/theme_till.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QWidget>

namespace zantiro {

namespace {

// A field that cannot be changed: filled light grey, its value still readable. Widgets drawing
// their own field read the fill from the palette (disabled base).
const QColor kDisabledFill { 0xEE, 0xEE, 0xEE };
const QColor kDisabledFieldText { 0, 0, 0, 150 };

// Raised is the plain QPushButton; flat ones are text buttons; outlined and floating buttons
// are asked for with the "variant" property. The label is centred by the style sheet: without a
// text alignment of its own, Qt puts the text of an icon button right to left at the far end of a
// button wider than its label, the icon left near the middle. A button with a menu draws its arrow
// beside the label, in the room Qt keeps for it, not over the label's last letter in a corner.
QString buttonRules(const AppColors& c, const AppSizes& s)
{
    return QStringLiteral(
        "QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
        " padding: %4px %5px; font-weight: 600; text-align: center; }"
        "QPushButton:hover { background: %6; }"
        "QPushButton:pressed { background: %6; }"
        "QPushButton:disabled { background: rgba(0, 0, 0, 31); color: %7; }"
        "QPushButton[flat=\"true\"] { background: transparent; color: %1; padding: 8px 12px; }"
        "QPushButton[flat=\"true\"]:hover { background: %10; }"
        "QPushButton[flat=\"true\"]:disabled { color: %7; }"
        "QPushButton[variant=\"outlined\"] { background: transparent; color: %1;"
        " border: 1px solid %1; padding: %8px %9px; }"
        "QPushButton[variant=\"outlined\"]:hover { background: %10; }"
        "QPushButton[variant=\"outlined\"]:disabled { background: transparent; color: %7;"
        " border-color: %7; }"
        "QPushButton[variant=\"fab\"] { border-radius: 16px; padding: 16px; }"
        "QPushButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: right center; }")
        .arg(cssColor(c.primary), cssColor(c.onPrimary))
        .arg(s.buttonRadius)
        .arg(s.buttonPaddingV)
        .arg(s.buttonPaddingH)
        .arg(cssColor(c.primaryDark), cssColor(c.disabled))
        .arg(s.buttonPaddingV - 1)
        .arg(s.buttonPaddingH - 1)
        .arg(cssColor(c.hoverTint));
}

// A button that toggles (a segment, a filter) shows which way it is: outlined while off, filled
// once on. A text button answers no in a question; the destructive one is filled red, the
// outlinedDanger one (an action that ends a document) outlined in red.
QString stateButtonRules(const AppColors& c, const AppSizes& s)
{
    return QStringLiteral(
        "QPushButton[checkable=\"true\"] { background: %1; color: %2; border: 1px solid %3;"
        " padding: %4px %5px; }"
        "QPushButton[checkable=\"true\"]:hover { background: %6; }"
        "QPushButton[checkable=\"true\"]:checked { background: %2; color: %7; border-color: %2; }"
        "QPushButton[checkable=\"true\"]:checked:hover { background: %8; border-color: %8; }"
        "QPushButton[checkable=\"true\"]:disabled { background: %1; color: %9; border-color: %3; }"
        "QPushButton[checkable=\"true\"][flat=\"true\"] { background: transparent; border: none; }"
        "QPushButton[checkable=\"true\"][flat=\"true\"]:checked { background: %6; color: %2; }"
        "QPushButton[variant=\"text\"] { background: transparent; color: %2; padding: 8px 12px; }"
        "QPushButton[variant=\"text\"]:hover, QPushButton[variant=\"text\"]:focus { background: %6; }"
        "QPushButton[variant=\"text\"]:disabled { background: transparent; color: %9; }"
        // A link among others in a card's column: its label at the start of its line.
        "QPushButton[variant=\"link\"] { background: transparent; color: %2; border: none;"
        " text-align: left; padding: 6px 4px; }"
        "QPushButton[variant=\"link\"]:hover, QPushButton[variant=\"link\"]:focus { background: %6; }"
        "QPushButton[variant=\"link\"]:disabled { background: transparent; color: %9; }"
        "QPushButton[variant=\"destructive\"] { background: %10; color: %7; }"
        "QPushButton[variant=\"destructive\"]:hover, QPushButton[variant=\"destructive\"]:pressed"
        " { background: %11; }"
        "QPushButton[variant=\"outlinedDanger\"] { background: transparent; color: %10; border: 1px solid "
        "%10;"
        " padding: %4px %5px; }"
        "QPushButton[variant=\"outlinedDanger\"]:hover { background: %12; }"
        "QPushButton[variant=\"outlinedDanger\"]:disabled { background: transparent; color: %9; "
        "border-color: %3; }"
        // A button filled with a colour its caller chose paints that fill itself, in every state.
        "QPushButton[pageColour=\"true\"], QPushButton[pageColour=\"true\"]:hover,"
        " QPushButton[pageColour=\"true\"]:pressed, QPushButton[pageColour=\"true\"]:disabled"
        " { background: transparent; color: %7; }")
        .arg(cssColor(c.surface), cssColor(c.primary), cssColor(c.divider))
        .arg(s.buttonPaddingV - 1)
        .arg(s.buttonPaddingH - 1)
        .arg(cssColor(c.hoverTint), cssColor(c.onPrimary), cssColor(c.primaryDark), cssColor(c.disabled))
        .arg(cssColor(c.error), cssColor(c.error.darker(115)),
            cssColor(QColor(c.error.red(), c.error.green(), c.error.blue(), 20)));
}

// Style sheets take images only from files: each icon they show is written once, for the life of
// the process.
QString iconFile(AppIcon icon, const QColor& color, const QString& name)
{
    registerIconFilePlugins();
    static QTemporaryDir folder;
    const QString file = folder.filePath(name + QLatin1Char('.') + QString::fromUtf16(kIconFileSuffix));
    if (!QFile::exists(file)) {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(AppIcons::svg(icon, color));
    }
    return QDir::fromNativeSeparators(file);
}

QString comboArrowFile()
{
    return iconFile(AppIcon::chevronDown, AppTheme::colors().textSecondary, QStringLiteral("chevron_down"));
}

// Outlined, filled white; the focused border is one pixel wider, so the padding gives one back.
QString inputRules(const AppColors& c, const AppSizes& s)
{
    return QStringLiteral(
        "QLineEdit, QAbstractSpinBox, QComboBox, QPlainTextEdit, QTextEdit {"
        " background: %1; border: 1px solid %2; border-radius: %3px; padding: %4px %5px;"
        " selection-background-color: %2; selection-color: white; }"
        "QLineEdit { lineedit-password-character: 8226; }"
        "QLineEdit:focus, QAbstractSpinBox:focus, QComboBox:focus, QPlainTextEdit:focus,"
        " QTextEdit:focus { border: 2px solid %6; padding: %7px %8px; }"
        "QLineEdit:disabled, QAbstractSpinBox:disabled, QComboBox:disabled, QPlainTextEdit:disabled,"
        " QTextEdit:disabled { background: %11; border-color: %12; color: %9; }"
        // A note that takes no typing stays enabled, to be scrolled and copied, but reads as the
        // fields beside it that are disabled. By exact class: a text browser is no field.
        ".QPlainTextEdit:read-only, .QTextEdit:read-only { background: %11; border-color: %12; }"
        "QLineEdit[@bare], QLineEdit[@bare]:focus { background: transparent;"
        " border: none; border-radius: 0px; padding: 0px 4px; }"
        "QComboBox { padding-right: 36px; } QComboBox:focus { padding-right: 35px; }"
        // A style sheet's paddings are not mirrored: right to left, the arrow's room is on the left.
        "QComboBox[layoutDirection=\"RightToLeft\"] { padding-left: 36px; padding-right: %5px; }"
        "QComboBox[layoutDirection=\"RightToLeft\"]:focus { padding-left: 35px; padding-right: %8px; }"
        "QComboBox::drop-down { subcontrol-origin: border; subcontrol-position: center right;"
        " width: 32px; border: 0px solid transparent; background: transparent; }"
        "QComboBox::down-arrow { image: url(%10); width: 18px; height: 18px; }"
        "QLabel[@fieldLabel], QLabel#numberFieldLabel { color: %6; }")
        .arg(cssColor(c.surface), cssColor(c.primary))
        .arg(s.inputRadius)
        .arg(s.inputPaddingV)
        .arg(s.inputPaddingH)
        .arg(cssColor(c.primaryDark))
        .arg(s.inputPaddingV - 1)
        .arg(s.inputPaddingH - 1)
        .arg(cssColor(kDisabledFieldText), comboArrowFile(), cssColor(kDisabledFill), cssColor(c.divider));
}

// The states of a field the theme draws: locked (a value set elsewhere), off (its switch is off),
// and the cards of fields over a document's lines, whose pickers show by a primary edge that the
// keyboard is on them or their list is open (the marks PickerKeys sets). Descendant rules: a
// picker's pop-up, a child of the card, is tight with its fields.
QString fieldStateRules(const AppColors& c, const AppSizes& s)
{
    QString rules = QStringLiteral(
        "QLineEdit[fieldState=\"locked\"] { background: %1; }"
        "QLineEdit[fieldState=\"off\"] { background: %2; border-color: %3; }"
        "QWidget[fieldCard=\"compact\"] QLineEdit, QWidget[fieldCard=\"compact\"] QPlainTextEdit"
        " { padding: 6px 10px; }"
        "QWidget[fieldCard=\"compact\"] QLineEdit:focus, QWidget[fieldCard=\"compact\"] QPlainTextEdit:focus"
        " { padding: 5px 9px; }")
                        .arg(cssColor(c.chip), cssTint(c.error, 20 / 255.0), cssTint(c.error, 90 / 255.0));
    // The edge is a pixel wider than at rest: the padding gives one back.
    for (const char* card : { "regular", "compact" }) {
        const bool compact = QLatin1StringView(card) == QLatin1StringView("compact");
        rules += QStringLiteral("QWidget[fieldCard=\"%1\"] QLineEdit[popupOpen=\"true\"],"
                                " QWidget[fieldCard=\"%1\"] QLineEdit[keyboardFocus=\"true\"]"
                                " { border: 2px solid %2; padding: %3px %4px; }"
                                "QWidget[fieldCard=\"%1\"] QPushButton[keyboardFocus=\"true\"]"
                                " { border: 2px solid %2; }")
                     .arg(QLatin1StringView(card), cssColor(c.primary))
                     .arg(compact ? 5 : s.inputPaddingV - 1)
                     .arg(compact ? 9 : s.inputPaddingH - 1);
    }
    // A field that paints the frame above from a kept picture (CachedFrameLineEdit) draws no
    // frame or fill of its own; the border's width goes to the padding, so its text stays where
    // the frame puts it, at rest as focused.
    rules += QStringLiteral("QLineEdit[frameFromCache=\"true\"], QLineEdit[frameFromCache=\"true\"]:focus,"
                            " QLineEdit[frameFromCache=\"true\"]:disabled { background: transparent;"
                            " border: none; border-radius: 0px; padding: %1px %2px;"
                            " qproperty-frameLeftOut: true; }")
                 .arg(s.inputPaddingV + 1)
                 .arg(s.inputPaddingH + 1);
    return rules;
}

// Scroll bars, check boxes and drop-down buttons, the same everywhere: a filled handle darker than
// its track and no arrows; one indicator size whether ticked or not; the drop-down arrow beside
// its text and a flat tint when pressed.
QString controlRules(const AppColors& c, const AppSizes& s)
{
    const QString scroll = QStringLiteral(
        "QScrollBar:vertical { background: %1; width: %3px; margin: 0px; border: none; }"
        "QScrollBar:horizontal { background: %1; height: %3px; margin: 0px; border: none; }"
        "QScrollBar::handle { background: %2; border: none; border-radius: %4px; margin: 2px; }"
        "QScrollBar::handle:vertical { min-height: %5px; }"
        "QScrollBar::handle:horizontal { min-width: %5px; }"
        "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %6; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: "
        "none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                               .arg(cssColor(c.scrollTrack), cssColor(c.scrollHandle))
                               .arg(s.scrollBarThickness)
                               .arg(s.scrollBarThickness / 2 - 2)
                               .arg(s.scrollHandleMinLength)
                               .arg(cssColor(c.scrollHandleActive));
    const QString check = QStringLiteral(
        "QCheckBox { spacing: 8px; }"
        "QCheckBox::indicator { width: %1px; height: %1px; border: %2px solid %3; border-radius: 3px;"
        " background: %4; }"
        "QCheckBox::indicator:checked { border-color: %5; background: %5; image: url(%6); }"
        "QCheckBox::indicator:focus { border-color: %7; }"
        "QCheckBox::indicator:checked:focus { background: %7; }"
        "QCheckBox::indicator:disabled { border-color: %8; }"
        "QCheckBox::indicator:checked:disabled { background: %8; }")
                              .arg(s.checkIndicator - 2 * s.checkBorderWidth)
                              .arg(s.checkBorderWidth)
                              .arg(cssColor(c.checkBorder), cssColor(c.surface), cssColor(c.primary),
                                  iconFile(AppIcon::check, c.onPrimary, QStringLiteral("check_on_primary")),
                                  cssColor(c.primaryDark), cssColor(c.disabled));
    const QString dropDown
        = QStringLiteral("QToolButton[@dropDown] { background: transparent; color: %1; border: none;"
                         " border-radius: %2px; padding: 6px %3px 6px 8px; }"
                         "QToolButton[@dropDown][mirrored=\"true\"] { padding: 6px 8px 6px %3px; }"
                         "QToolButton[@dropDown]:hover, QToolButton[@dropDown]:focus { background: "
                         "%4; }"
                         "QToolButton[@dropDown]:pressed, QToolButton[@dropDown]:open { background: "
                         "%5; }"
                         "QToolButton[@dropDown]::menu-indicator { image: url(%6); width: %7px; height: %7px;"
                         " subcontrol-origin: padding; subcontrol-position: center right; right: 6px; }"
                         "QToolButton[@dropDown]::menu-indicator:pressed, "
                         "QToolButton[@dropDown]::menu-indicator:open"
                         " { position: relative; top: 0px; left: 0px; }")
              .arg(cssColor(c.textPrimary))
              .arg(s.dropDownRadius)
              .arg(s.dropDownArrow + 12)
              .arg(cssColor(c.hoverTint), cssColor(c.pressedTint), comboArrowFile())
              .arg(s.dropDownArrow);
    const QString signIn = QStringLiteral("QPushButton[variant=\"signIn\"] { border-radius: %1px; "
                                          "font-weight: bold; font-size: %2px; padding: 0px; }")
                               .arg(s.signInButtonRadius)
                               .arg(s.signInButtonFontPx);
    // A thin bar of work under way, in its tone: the chunk on a light tint of it.
    QString progress;
    for (const Tone tone : { Tone::info, Tone::success, Tone::warning, Tone::danger }) {
        const QColor ink = AppTheme::toneColor(tone);
        progress += QStringLiteral("QProgressBar[tone=\"%1\"] { border: none; background: %2; }"
                                   "QProgressBar[tone=\"%1\"]::chunk { background: %3; }")
                        .arg(toneName(tone), cssTint(ink, 0.25), cssColor(ink));
    }
    return scroll + check + dropDown + signIn + progress;
}

QString containerRules(const AppColors& c)
{
    return QStringLiteral("QMainWindow { background: %1; } QDialog { background: %4; }"
                          "QToolBar, QWidget[@appBar] { background: %2; color: %3; border: none;"
                          " border-bottom: 1px solid rgba(0, 0, 0, 40); }"
                          "QWidget[@appBar] QLabel, QToolBar QToolButton { color: %3; }"
                          // The filled bar's round icon buttons: no light panel of their own on the blue.
                          "QWidget[@appBar] QToolButton { background: transparent; border: none;"
                          " border-radius: 18px; padding: 6px; }"
                          "QWidget[@appBar] QToolButton:hover, QWidget[@appBar] QToolButton:focus"
                          " { background: rgba(255, 255, 255, 46); }"
                          "QWidget[@appBar] QToolButton:pressed { background: rgba(255, 255, 255, 77); }"
                          "QToolTip { background: %5; color: %6; border: none; padding: 4px 8px; }")
        .arg(cssColor(c.background), cssColor(c.primary), cssColor(c.onPrimary), cssColor(c.surface))
        .arg(cssColor(c.snackbar), cssColor(c.onSnackbar));
}

} // namespace

const AppColors& AppTheme::colors()
{
    static const AppColors colors;
    return colors;
}

const AppSizes& AppTheme::sizes()
{
    static const AppSizes sizes;
    return sizes;
}

AppThemeData AppTheme::light() { return AppThemeData { palette(), styleSheet() }; }

QPalette AppTheme::palette()
{
    const AppColors& c = colors();
    QPalette p;
    p.setColor(QPalette::Window, c.background);
    p.setColor(QPalette::WindowText, c.textPrimary);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, c.background);
    p.setColor(QPalette::Text, c.textPrimary);
    p.setColor(QPalette::PlaceholderText, c.textSecondary);
    p.setColor(QPalette::Button, c.surface);
    p.setColor(QPalette::ButtonText, c.textPrimary);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::ToolTipBase, c.snackbar);
    p.setColor(QPalette::ToolTipText, c.onSnackbar);
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        p.setColor(QPalette::Disabled, role, c.disabled);
    p.setColor(QPalette::Disabled, QPalette::Base, kDisabledFill);
    return p;
}

namespace {

// The rules as written, their blanks not yet squeezed out.
QString wholeSheet()
{
    return withRoleSelectors(buttonRules(AppTheme::colors(), AppTheme::sizes())
        + stateButtonRules(AppTheme::colors(), AppTheme::sizes())
        + inputRules(AppTheme::colors(), AppTheme::sizes())
        + fieldStateRules(AppTheme::colors(), AppTheme::sizes()) + containerRules(AppTheme::colors())
        + controlRules(AppTheme::colors(), AppTheme::sizes()) + roleStyleSheet() + componentStyleSheet()
        + tillStyleSheet());
}

} // namespace

QString AppTheme::styleSheet() { return compactCss(wholeSheet()); }

namespace {

// Whether the application holds only the sign-in screens' rules.
bool& signInRulesOnly()
{
    static bool only = false;
    return only;
}

void applyWith(QApplication& app, const QPalette& palette, const QString& styleSheet)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new ThemeStyle(fusion));
    QApplication::setPalette(palette);
    QFont body = QApplication::font();
    if (loadAppFonts())
        body.setFamilies({ QString::fromUtf16(kInterfaceFamily) });
    body.setPixelSize(AppTheme::sizes().bodyFontPx);
    QApplication::setFont(body);
    app.setStyleSheet(styleSheet);
}

} // namespace

void AppTheme::apply(QApplication& app)
{
    const AppThemeData theme = light();
    applyWith(app, theme.palette, theme.styleSheet);
    signInRulesOnly() = false;
}

void AppTheme::applyForSignIn(QApplication& app)
{
    // The rules are picked first and only those squeezed: the same text as picking from the
    // squeezed sheet, for a fifth of the squeezing at each start.
    applyWith(app, palette(), compactCss(signInRules(wholeSheet())));
    signInRulesOnly() = true;
}

void AppTheme::completeStyleSheet()
{
    if (!signInRulesOnly())
        return;
    signInRulesOnly() = false;
    qApp->setStyleSheet(styleSheet());
}

QColor AppTheme::toneColor(Tone tone)
{
    const AppColors& c = colors();
    switch (tone) {
    case Tone::info:
        return c.info;
    case Tone::success:
        return c.toneSuccess;
    case Tone::warning:
        return c.toneWarning;
    case Tone::danger:
        return c.toneDanger;
    case Tone::neutral:
        break;
    }
    return c.slate;
}

QFont AppTheme::font(TextStyle style)
{
    struct Metrics {
        int pixelSize;
        QFont::Weight weight;
    };
    const AppSizes& s = sizes();
    const Metrics metrics = [&]() -> Metrics {
        switch (style) {
        case TextStyle::titleLarge:
            return { 26, QFont::Bold };
        case TextStyle::titleMedium:
            return { 16, QFont::Medium };
        case TextStyle::labelLarge:
            return { 16, QFont::Bold };
        case TextStyle::brandTitle:
            return { s.brandTitlePx, QFont::Bold };
        case TextStyle::imageTitle:
            return { s.visualTitlePx, QFont::Bold };
        case TextStyle::imageLine:
            return { s.visualLinePx, QFont::Normal };
        case TextStyle::subtitle:
        case TextStyle::body:
            break;
        }
        return { s.bodyFontPx, QFont::Normal };
    }();
    QFont f = QApplication::font();
    f.setPixelSize(metrics.pixelSize);
    f.setWeight(metrics.weight);
    return f;
}

QColor AppTheme::textColor(TextStyle style)
{
    switch (style) {
    case TextStyle::titleMedium:
        return colors().textSecondary;
    case TextStyle::labelLarge:
        return colors().onPrimary;
    case TextStyle::subtitle:
        return colors().subtitleText;
    case TextStyle::imageTitle:
        return colors().onImage;
    case TextStyle::imageLine:
        return colors().onImageMuted;
    case TextStyle::titleLarge:
    case TextStyle::brandTitle:
    case TextStyle::body:
        break;
    }
    return colors().textPrimary;
}

void AppTheme::applyTextStyle(QWidget* widget, TextStyle style)
{
    widget->setFont(font(style));
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, textColor(style));
    p.setColor(QPalette::Text, textColor(style));
    widget->setPalette(p);
}

void AppTheme::repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace zantiro
