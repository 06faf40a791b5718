#include "core/theme/theme_components.h"

#include "core/theme/app_theme.h"
#include "core/theme/css_color.h"

namespace zantiro {

namespace {

// The sheets and dialogs of the kit and the date filter.
QString sheetRules(const AppColors& c, const AppSizes& s)
{
    return QStringLiteral(
        // Its top edge parts it from the page it covers.
        "zantiro--BottomSheet { background: %1; border-top: %2px solid %3;"
        " border-top-left-radius: %4px; border-top-right-radius: %4px; }"
        "QWidget#dateFilterSheet { background: %1; border-top-left-radius: %5px;"
        " border-top-right-radius: %5px; }"
        "QPushButton[dateFilterChip=\"true\"] { background: %6; border: none; border-radius: %7px;"
        " padding: %8px %9px; color: %10; }"
        "QPushButton[dateFilterChip=\"true\"]:hover { background: %11; }"
        "QPushButton#dateFilterCustomRange { background: %12; color: %13; border: none;"
        " border-radius: %7px; }"
        // The rounded white card the date filter sits on: whole as a dialog, its top as a sheet.
        "QFrame#dateFilterFrame { background: %1; border-radius: %14px; }"
        "QFrame#dateFilterFrame[sheet=\"true\"] { border-radius: 0px; border-top-left-radius: %4px;"
        " border-top-right-radius: %4px; }"
        "QDialog#dateRangePicker QDialogButtonBox QPushButton { color: %15; background: transparent;"
        " border: none; padding: %16px %17px; font-weight: 600; }"
        "QDialog#dateRangePicker QWidget#qt_calendar_navigationbar { background: %15; }")
        .arg(cssColor(c.surface))
        .arg(s.hairline)
        .arg(cssColor(c.overlayPanelEdge))
        .arg(s.bottomSheetRadius)
        .arg(s.sheetRadius)
        .arg(cssColor(c.chip))
        .arg(s.chipRadius)
        .arg(s.chipPaddingV)
        .arg(s.chipPaddingH)
        .arg(cssColor(c.onChip), cssColor(c.chipHover), cssColor(c.dateButton), cssColor(c.onPrimary))
        .arg(s.dateDialogRadius)
        .arg(cssColor(c.dateAccent))
        .arg(s.textButtonPaddingV)
        .arg(s.textButtonPaddingH);
}

// The record sheet's parts: the stepper, the workflow banner, the linked documents, the section
// navigation.
QString recordSheetRules(const AppColors& c)
{
    return QStringLiteral(
        "QLabel#stepper_title { font-size: 12.5px; font-weight: 500; color: %1; }"
        "QLabel#stepper_title[@strong] { font-weight: 700; color: %2; }"
        "QLabel#stepper_subtitle { font-size: 10.5px; color: %3; }"
        "QLabel#workflow_step_label { font-size: 11px; font-weight: 500; color: %4; }"
        "QLabel#workflow_step_label[tone=\"success\"] { color: %5; }"
        "QLabel#workflow_step_label[tone=\"info\"] { color: %6; font-weight: 700; }"
        "QFrame#linked_documents_card { background: %7; border-radius: 10px; }"
        "QLabel#linked_documents_caption { font-weight: 600; }"
        "QFrame#linked_documents_card QFrame[@chip] { background: %8; border: 1px solid %9;"
        " border-radius: 12px; padding: 0px; }"
        "QFrame#linked_documents_card QFrame[@chip][tone=\"info\"] { border-color: %10; }"
        "QComboBox#adaptive_section_selector { font-weight: 700; padding: 12px; }"
        "QWidget#adaptive_section_expanded QPushButton:checked { background: %11; color: %6; border: none;"
        " border-radius: 8px; padding: 0px 14px; font-weight: 600; }")
        .arg(cssColor(c.slate), cssColor(c.ink), cssColor(c.slateLight), cssColor(c.pending),
            cssColor(c.success), cssColor(c.info), cssColor(c.shellBackground), cssColor(c.surface),
            cssTint(c.slate, 0.4))
        .arg(cssTint(c.info, 0.4), cssTint(c.primary, 0.12));
}

// The kit's chips that toggle: grey while off, filled once chosen; a status badge in a colour its
// page chose, which paints that colour itself.
QString chipRules(const AppColors& c, const AppSizes& s)
{
    return QStringLiteral(
        "zantiro--StatusBadge[pageColour=\"true\"] { background: transparent; border: none;"
        " padding: 2px 10px; font-size: %10px; font-weight: 700; }"
        // Room for the edge it paints.
        "zantiro--StatusBadge[pageColour=\"true\"][edge=\"bordered\"] { border: 1px solid transparent; }"
        // As specific as the theme's rules for buttons that toggle, which they follow.
        "zantiro--ChoiceChip[checkable=\"true\"] { background: %1; color: %2; border: 1px solid %3;"
        " border-radius: %4px; padding: %5px %6px; }"
        "zantiro--ChoiceChip[checkable=\"true\"]:hover { background: %7; }"
        "zantiro--ChoiceChip[checkable=\"true\"]:checked,"
        " zantiro--ChoiceChip[checkable=\"true\"]:checked:hover { background: %8; color: %9; border-color: "
        "%8; }")
        .arg(cssColor(c.chip), cssColor(c.onChip), cssColor(c.divider))
        .arg(s.chipRadius)
        .arg(s.chipPaddingV)
        .arg(s.chipPaddingH)
        .arg(cssColor(c.chipHover), cssColor(c.primary), cssColor(c.onPrimary))
        .arg(s.captionPx);
}

// The fields, messages and lists of the kit.
QString fieldRules(const AppColors& c, const AppSizes& s)
{
    return QStringLiteral(
        "zantiro--DayField { background: %1; border: 1px solid %2; border-radius: 10px; }"
        "zantiro--DayField[compact=\"true\"] { background: %3; }"
        "zantiro--DayField:focus { border: 2px solid %4; }"
        "QLabel#day_field_label { color: %5; }"
        // The red edge on the field's start side, also right to left.
        "QLabel#amountRefusal { background: %6; color: %7; border: none; border-left: 3px solid %8;"
        " border-radius: 4px; padding: 6px 10px; font-size: 12px; }"
        "QLabel#amountRefusal[mirrored=\"true\"] { border-left: none; border-right: 3px solid %8; }"
        "QPushButton#snackbarAction { color: %7; background: transparent; }"
        // The key that reaches the message's action, as a key cap.
        "QLabel#snackbarKey { color: %7; border: 1px solid %7; border-radius: 3px; padding: 0px 4px;"
        " font-size: 11px; }"
        "QPushButton#generic_list_add[variant=\"fab\"] { border-radius: %9px; padding: 0px; }"
        // A plain list beside the box rather than a menu laid over it: every choice in view, no
        // scroll arrows, no blank margins. Read as the box is made, so aimed through the bar.
        "QWidget#generic_list_paging_bar QComboBox { combobox-popup: 0; }"
        "QProgressBar#generic_list_progress { border: none; background: transparent; }"
        "QProgressBar#generic_list_progress::chunk { background: %10; }"
        "QLabel#attachment_version_badge { border-radius: 16px; color: %11; font-weight: 700;"
        " background: %12; }"
        "QLabel#attachment_version_badge[tone=\"success\"] { background: %13; }"
        "QLabel#attachment_version_tag { font-size: 11px; padding: 0px 4px; border-radius: 4px;"
        " background: %3; }"
        "QFrame#upload_dropzone { border: 2px dashed %10; border-radius: 12px; background: %14; }")
        .arg(cssColor(c.surface), cssColor(c.outline), cssColor(c.chip), cssColor(c.primaryDark),
            cssColor(c.textSecondary), cssColor(c.snackbar), cssColor(c.onSnackbar), cssColor(c.error))
        .arg(s.listAddButtonSide / 2)
        .arg(cssColor(c.primary), cssColor(c.onPrimary), cssColor(c.mutedText), cssColor(c.success),
            cssTint(c.primary, 0.05));
}

// The work shell: its frame, top bar, menu and their overlays.
QString shellRules(const AppColors& c, const AppSizes& s)
{
    return QStringLiteral(
        "QWidget#shellFrame { background: %1; }"
        "QWidget#shellScrim { background: %2; }"
        "QWidget#homeTopAppBar, QLabel#shellPlainTitleBar { background: %3; border: none;"
        " border-bottom: %4px solid %5; }"
        "QWidget#homeTopAppBar QToolButton { border: none; border-radius: %6px; background: transparent; }"
        "QWidget#homeTopAppBar QToolButton:hover { background: %7; }"
        "QWidget#homeTopAppBar QToolButton:pressed { background: %8; }"
        // The keyboard's place is always in sight.
        "QWidget#homeTopAppBar QToolButton:focus { border: %9px solid %10; }"
        "QLabel#shellTitle, QLabel#shellPlainTitleBar { font-weight: 700; font-size: %11px; color: %12; }"
        // Docked, a light border parts the menu from the page; sliding or in a drawer it lies over it,
        // with a darker edge. The border is on the page's side.
        "QWidget#shellSidebarPanel { background: %3; border: none; border-right: %4px solid %13; }"
        "QWidget#shellSidebarPanel[docked=\"true\"] { border-right-color: %5; }"
        "QWidget#shellSidebarPanel[mirrored=\"true\"] { border-right: none; border-left: %4px solid %13; }"
        "QWidget#shellSidebarPanel[mirrored=\"true\"][docked=\"true\"] { border-left-color: %5; }"
        // The rows draw their own focus ring; the footer's buttons get the same one.
        "QWidget#homeSidebarContent { background: %3; }"
        "QWidget#homeSidebarContent QToolButton:focus, QWidget#homeSidebarContent QPushButton:focus"
        " { border: %9px solid %10; border-radius: 8px; }"
        "QScrollArea#sidebarMenuArea, QScrollArea#sidebarMenuArea > QWidget > QWidget { background: %3; }"
        // The menu's bar lies over the list's margin: its handle alone, on the list's white.
        "QScrollBar#sidebarScrollBar:vertical { background: transparent; }"
        "QMenu#sidebarRailMenu::item { min-height: %14px; padding: 0px %15px 0px %16px; }"
        "QMenu#sidebarRailMenu::icon { padding-left: %17px; }"
        "QLabel#accountMenuItemText { color: %12; }"
        "QWidget#appVersionFooter { border: none; border-top: %4px solid %5; }"
        "QLabel#appVersionTitle { font-weight: 700; font-size: %19px; color: %12; }"
        "QLabel#appVersionSubtitle { font-size: %20px; color: %21; }"
        "QLabel#accountMenuItemText[tone=\"danger\"] { color: %18; }")
        .arg(cssColor(c.shellBackground), cssColor(c.scrim), cssColor(c.surface))
        .arg(s.hairline)
        .arg(cssColor(c.shellBorder))
        .arg(s.topBarButtonRadius)
        .arg(cssColor(c.topBarHoverTint), cssColor(c.topBarPressedTint))
        .arg(s.focusRingWidth)
        .arg(cssColor(c.primary))
        .arg(s.shellTitlePx)
        .arg(cssColor(c.topBarText), cssColor(c.overlayPanelEdge))
        .arg(s.popupItemHeight)
        .arg(s.popupItemPaddingEnd)
        .arg(s.popupItemPaddingStart)
        .arg(s.popupIconPadding)
        .arg(cssColor(c.error))
        .arg(s.footerTitlePx)
        .arg(s.footerCaptionPx)
        .arg(cssColor(c.menuMuted));
}

// The printing pages: the PDF preview, the USB picker, the print buttons' four looks (labelled:
// filled for the primary action, outlined for the others; icon only: plain, the primary one on a
// light tint of the primary colour).
QString printingRules(const AppColors& c, const AppSizes& s)
{
    return QStringLiteral(
        "QWidget#pdfPreviewPage { background: %1; }"
        "QWidget#usbPickerSheet { background: %2; border-top-left-radius: %3px; border-top-right-radius: "
        "%3px; }"
        "zantiro--PrintActionButton[printStyle] { background: transparent; border: none; padding: 0px;"
        " border-radius: %4px; }"
        "zantiro--PrintActionButton[printStyle=\"filled\"] { background: %5; border-radius: %6px; }"
        "zantiro--PrintActionButton[printStyle=\"outlined\"] { border: 1px solid %5; border-radius: %6px; }"
        "zantiro--PrintActionButton[printStyle=\"tinted\"] { background: %7; }"
        "zantiro--PrintActionButton[printStyle=\"filled\"]:hover { background: %8; }"
        "zantiro--PrintActionButton[printStyle=\"outlined\"]:hover, "
        "zantiro--PrintActionButton[printStyle=\"tinted\"]:hover,"
        " zantiro--PrintActionButton[printStyle=\"plain\"]:hover { background: %9; }"
        "zantiro--PrintActionButton[printStyle]:disabled { background: transparent; border-color: %10; }"
        "zantiro--PrintActionButton[printStyle=\"filled\"]:disabled,"
        " zantiro--PrintActionButton[printStyle=\"tinted\"]:disabled { background: %10; }"
        "zantiro--PrintActionButton QLabel { color: %5; font-weight: 600; }"
        "zantiro--PrintActionButton[printStyle=\"filled\"] QLabel { color: %11; }")
        .arg(cssColor(c.documentBackdrop), cssColor(c.surface))
        .arg(s.bottomSheetRadius)
        .arg(s.printIconButtonRadius)
        .arg(cssColor(c.primary))
        .arg(s.buttonRadius)
        .arg(cssTint(c.primary, 0.10), cssColor(c.primaryDark), cssColor(c.hoverTint), cssColor(c.divider),
            cssColor(c.onPrimary));
}

// The home page's greeting banner and the reminders' drop-down of the bell.
QString homeRules(const AppColors& c)
{
    return QStringLiteral(
        "QFrame#homeBanner { border-radius: 14px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
        " stop:0 %1, stop:1 %2); }"
        "QFrame#homeBanner QLabel { color: %3; }"
        "QFrame#homeBanner QLabel#homeCompany { color: %4; }"
        "QFrame#notificationDropdown { background: %5; border: 1px solid %6; border-radius: 8px; }"
        "QLabel#notificationDueDate { color: %7; }"
        "QLabel#notificationMessage[read=\"true\"], QLabel#notificationDueDate[read=\"true\"] { color: %8; }")
        .arg(cssColor(c.bannerFrom), cssColor(c.bannerTo), cssColor(c.onPrimary), cssColor(c.onPrimaryMuted),
            cssColor(c.surface), cssColor(c.divider), cssColor(c.textSecondary), cssColor(c.disabled));
}

} // namespace

QString componentStyleSheet()
{
    const AppColors& c = AppTheme::colors();
    const AppSizes& s = AppTheme::sizes();
    return sheetRules(c, s) + recordSheetRules(c) + chipRules(c, s) + fieldRules(c, s) + shellRules(c, s)
        + homeRules(c) + printingRules(c, s);
}

} // namespace zantiro
