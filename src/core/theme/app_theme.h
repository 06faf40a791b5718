#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include "core/theme/theme_roles.h"

class QApplication;
class QWidget;

namespace zantiro {

// The named colours of the one light theme; pages take colours from here, never from literals.
struct AppColors {
    QColor primary { 0x00, 0x7C, 0xF0 };
    QColor onPrimary { Qt::white };
    QColor primaryDark { 0x00, 0x5F, 0xCC }; // focused input border, input labels
    QColor secondary { 0x00, 0xDF, 0xD8 };
    QColor background { 0xF5, 0xF7, 0xFA };
    QColor surface { Qt::white };
    QColor error { 0xFF, 0x52, 0x52 };
    QColor success { 0x2E, 0x7D, 0x32 };
    QColor warning { 0xF5, 0x7C, 0x00 };
    QColor snackbar { 0x32, 0x32, 0x32 };
    QColor onSnackbar { Qt::white };
    QColor outline { 0x79, 0x74, 0x7E };
    QColor fieldBorder { 0x75, 0x75, 0x75 };
    QColor divider { 0xE0, 0xE0, 0xE0 };
    QColor mutedText { 0x9E, 0x9E, 0x9E };
    QColor textPrimary { 0, 0, 0, 222 }; // 87 % black
    QColor textSecondary { 0, 0, 0, 138 }; // 54 % black
    QColor disabled { 0, 0, 0, 97 }; // 38 % black
    // The work shell: its frame, the menu's texts and the top bar.
    QColor shellBackground { 0xF8, 0xFA, 0xFC };
    QColor shellBorder { 0xE2, 0xE8, 0xF0 };
    QColor menuText { 0x33, 0x41, 0x55 };
    QColor menuMuted { 0x64, 0x74, 0x8B };
    QColor topBarText { 0x0F, 0x17, 0x2A };
    // The kit's controls and the sign-in page.
    QColor scrollTrack { 0xF1, 0xF3, 0xF5 };
    QColor scrollHandle { 0xB4, 0xBC, 0xC6 }; // darker than its track, so it reads as the thing to drag
    QColor scrollHandleActive { 0x8C, 0x96, 0xA3 };
    QColor checkBorder { 0x75, 0x75, 0x75 };
    QColor hoverTint { 0x00, 0x7C, 0xF0, 20 }; // the primary colour over a light surface
    QColor pressedTint { 0x00, 0x7C, 0xF0, 38 };
    QColor subtitleText { 0x61, 0x61, 0x61 };
    QColor onImage { Qt::white };
    QColor imageBackdrop { Qt::black }; // behind the sign-in picture, and its shade
    QColor onImageMuted { 0xFF, 0xFF, 0xFF, 230 };
    // The work shell's overlays: the scrim under a sliding menu, the edge of a menu over the page,
    // the top bar's buttons under the pointer and pressed.
    QColor scrim { 0, 0, 0, 71 };
    QColor overlayPanelEdge { 0xCB, 0xD5, 0xE1 };
    QColor topBarHoverTint { 0x0F, 0x17, 0x2A, 15 };
    QColor menuHoverTint { 0x0F, 0x17, 0x2A, 12 }; // an entry of the account menu under the pointer
    QColor topBarPressedTint { 0x0F, 0x17, 0x2A, 30 };
    // The period filter and its range picker: blue accent, blue 600, grey 100 and 200.
    QColor dateAccent { 0x44, 0x8A, 0xFF };
    QColor dateInRange { 0xDC, 0xE8, 0xFF };
    QColor dateButton { 0x1E, 0x88, 0xE5 };
    QColor dateText { Qt::black };
    QColor chip { 0xF5, 0xF5, 0xF5 };
    QColor chipHover { 0xEE, 0xEE, 0xEE };
    QColor onChip { Qt::black };
    // Behind the pages of a PDF shown on screen.
    QColor documentBackdrop { 0xE9, 0xED, 0xF2 };
    // The roles' inks and rules: dark slate for titles and figures, slate for captions, a light
    // slate rule for the edges of panels and bars.
    QColor ink { 0x0F, 0x17, 0x2A };
    QColor slate { 0x64, 0x74, 0x8B };
    QColor slateLight { 0x94, 0xA3, 0xB8 };
    QColor rule { 0xE2, 0xE8, 0xF0 };
    // The state colours of texts, badges, edges and marks (AppTheme::toneColor): dark enough to be
    // read on white. The error above is the messages' and the fields'.
    QColor toneDanger { 0xD3, 0x2F, 0x2F };
    QColor toneWarning { 0xEF, 0x6C, 0x00 };
    QColor toneSuccess { 0x2E, 0x7D, 0x32 };
    // The till: its dark keypad, the violet of its return mode, its cart's lines, and the dim behind
    // its payment dialog and under the guard of a closed cash session.
    QColor keypad { 0x1F, 0x29, 0x37 };
    QColor keypadKey { 0x37, 0x41, 0x51 };
    QColor returnBand { 0xED, 0xE7, 0xF6 };
    QColor onReturnBand { 0x4A, 0x14, 0x8C };
    QColor returnLine { 0xFF, 0xEB, 0xEE };
    QColor saleLine { 0xF5, 0xF5, 0xF5 };
    QColor dialogDim { 0, 0, 0, 89 };
    QColor guardDim { 0, 0, 0, 140 };
    QColor info { 0x00, 0x7C, 0xF0 };
    // The figures' red, amber and green of the home dashboard and the analytics (setInk).
    QColor figureRed { 0xDC, 0x26, 0x26 };
    QColor figureAmber { 0xF5, 0x9E, 0x0B };
    QColor figureGreen { 0x16, 0xA3, 0x4A };
    // The analytics' other accents: a key figure's tile, a stock counter.
    QColor figureViolet { 0x7C, 0x3A, 0xED };
    QColor figureSky { 0x0E, 0xA5, 0xE9 };
    QColor figureOrange { 0xEA, 0x58, 0x0C };
    QColor figurePink { 0xEC, 0x48, 0x99 };
    QColor cardShadow { 0, 0, 0, 10 }; // the soft shadow under a key-figure card
    QColor raisedShadow { 0, 0, 0, 56 }; // under a header raised over what scrolls beneath it
    // The version footer's marks (up to date, a version available, one required, also in the update
    // dialogs) and its WhatsApp disc.
    QColor versionUpToDate { 0x38, 0x8E, 0x3C };
    QColor versionAvailable { 0x25, 0x63, 0xEB };
    QColor versionRequired { 0xFF, 0x8F, 0x00 };
    QColor whatsApp { 0x25, 0xD3, 0x66 };
    // A feature announcement's mark: an important one orange, a minor one grey (a major one blue).
    QColor importantNews { 0xFF, 0x98, 0x00 };
    QColor minorNews { 0, 0, 0, 115 };
    // The home page's greeting banner: a blue gradient, its second line a little dimmer.
    QColor bannerFrom { 0x1D, 0x4E, 0xD8 };
    QColor bannerTo { 0x3B, 0x82, 0xF6 };
    QColor onPrimaryMuted { 0xFF, 0xFF, 0xFF, 220 };
    // A step not reached yet (the stepper, the progress banners).
    QColor pending { 0xB0, 0xBE, 0xC5 };
    // A draft's chip in payroll (a run, an advance still to deduct).
    QColor draftChip { 0xF9, 0xA8, 0x25 };
    // A deep red of the Parts' own: the health banner's alert, a payroll deduction's mark.
    QColor alertRed { 0xC6, 0x28, 0x28 };
    // The financial health banner: the colours its bands are tinted from (alert, warning,
    // healthy) and the grey band while it waits or failed.
    QColor healthAlertBand { 0xF4, 0x43, 0x36 };
    QColor healthWarningBand { 0xFF, 0x98, 0x00 };
    QColor healthGoodBand { 0x4C, 0xAF, 0x50 };
    QColor healthIdleBand { 0xE6, 0xE0, 0xE9 };
    // The sales margin card's day bars: the revenue behind, the margin over it.
    QColor revenueBar { 0x90, 0xCA, 0xF9 };
    QColor marginBar { 0x43, 0xA0, 0x47 };
    // The lightest slate: behind a table's titles, a filter at rest, a secondary action.
    QColor slateWash { 0xF1, 0xF5, 0xF9 };
    // An invoice line read from a scan: its frame light red for a serious concern, light orange for
    // another, a faint green when it reads right (an article missing is the error colour).
    QColor scanSerious { 0xE5, 0x73, 0x73 };
    QColor scanConcern { 0xFF, 0xB7, 0x4D };
    QColor scanFine { 0x4C, 0xAF, 0x50, 102 };
    // A purchase anomaly's gravity: high red, medium orange, low blue.
    QColor gravityHigh { 0xE5, 0x39, 0x35 };
    QColor gravityMedium { 0xFB, 0x8C, 0x00 };
    QColor gravityLow { 0x1E, 0x88, 0xE5 };
    // Real estate's status colours, the same in every view of units, prospects and activities:
    // available or won green, reserved amber, sold blue, delivered or contacted violet, other grey.
    QColor statusGreen { 0x0C, 0xA3, 0x0C };
    QColor statusAmber { 0xF9, 0xA8, 0x25 };
    QColor statusBlue { 0x15, 0x65, 0xC0 };
    QColor statusViolet { 0x6D, 0x28, 0xD9 };
    QColor statusGrey { 0x9E, 0x9E, 0x9E };
    // A prospect's negotiation gold, its lost or late red, and its follow-up due today.
    QColor statusGold { 0xFA, 0xB2, 0x19 };
    QColor statusRed { 0xD0, 0x3B, 0x3B };
    QColor statusDarkAmber { 0xB8, 0x86, 0x0B };
    // Real estate's delete red (a unit's or a prospect's "Supprimer"), darker than the danger tone.
    QColor deleteRed { 0xB9, 0x1C, 0x1C };
    // Real estate's own marks: a project's cost and sold units in blue, what is reserved or waits
    // in ochre, the empty part of a bar or a plan's grid in pale slate, its texts in soft ink and
    // deep slate.
    QColor figureBlue { 0x25, 0x63, 0xEB };
    QColor figureOchre { 0xD9, 0x77, 0x06 };
    QColor slatePale { 0xCB, 0xD5, 0xE1 };
    QColor inkSoft { 0x1E, 0x29, 0x3B };
    QColor slateDeep { 0x47, 0x55, 0x69 };
};

// Sizes in logical pixels.
struct AppSizes {
    int buttonRadius = 12;
    int buttonPaddingH = 20;
    int buttonPaddingV = 14;
    int inputRadius = 10;
    int inputPaddingH = 16;
    int inputPaddingV = 12;
    int formFieldRadius = 12;
    int plainFieldRadius = 4;
    int cardRadius = 16;
    int cardMargin = 8;
    // Around a message's bar, in the strip it takes at the foot of its page or dialog.
    int snackbarStripPadding = 8;
    int stateViewMaxWidth = 520;
    int bodyFontPx = 14;
    // The kit's controls and the sign-in page.
    int scrollBarThickness = 12;
    int scrollHandleMinLength = 32;
    int checkIndicator = 18;
    int checkBorderWidth = 2;
    int dropDownRadius = 8;
    int dropDownArrow = 16;
    int signInButtonRadius = 8;
    int signInButtonFontPx = 15;
    int brandTitlePx = 18;
    int visualTitlePx = 34;
    int visualLinePx = 16;
    // The generic list: the round add button of its narrow layouts.
    int listAddButtonSide = 44;
    // Borders one pixel wide: the shell's separators and edges.
    int hairline = 1;
    // The ring around what has the keyboard's focus, painted or drawn by a rule.
    int focusRingWidth = 2;
    // The work shell: titles, captions, the rail's marker, the top bar's round buttons, the menu's
    // pop-up rows.
    int shellTitlePx = 16;
    int shellCaptionPx = 12;
    int shellBadgeRadius = 8;
    int railIndicatorRadius = 2;
    int topBarButtonRadius = 20;
    int popupItemHeight = 48;
    int popupItemPaddingStart = 10;
    int popupItemPaddingEnd = 16;
    int popupIconPadding = 10;
    int dialogTitlePx = 18;
    // The version footer of the menu.
    int footerTitlePx = 12;
    int footerCaptionPx = 11;
    // The period filter: the sheet's top corners, its chips, the card it sits on.
    int sheetRadius = 24;
    int chipRadius = 12;
    int chipPaddingV = 12;
    int chipPaddingH = 16;
    int dateDialogRadius = 16;
    int bottomSheetRadius = 20;
    int textButtonPaddingV = 8;
    int textButtonPaddingH = 12;
    // A print action shown as an icon alone: round.
    int printIconButtonRadius = 18;
    // The roles (theme_roles.h).
    int captionPx = 12;
    int sectionTitlePx = 16;
    int pageTitlePx = 20;
    int keyFigurePx = 22;
    int panelRadius = 12;
    int badgeRadius = 10;
    int iconTileRadius = 8;
    int noticeRadius = 8;
    int listRowRadius = 8;
    int filterChipRadius = 14;
    int softButtonRadius = 10;
    int avatarSide = 36;
    // A round tool button floating over a list (QToolButton, variant "fab").
    int fabSide = 52;
    // A floating button's gap to the edges of what it floats over, and to the last row above it.
    int fabMargin = 16;
};

enum class TextStyle {
    titleLarge,
    titleMedium,
    body,
    labelLarge,
    brandTitle,
    subtitle,
    imageTitle,
    imageLine
};

// What light() builds: the palette and the application style sheet, for the Fusion style.
struct AppThemeData {
    QPalette palette;
    QString styleSheet;
};

class AppTheme {
public:
    static AppThemeData light();
    static const AppColors& colors();
    static const AppSizes& sizes();

    // Fusion, the palette, the style sheet and the 14 px body font.
    static void apply(QApplication& app);
    // The same with only the rules the sign-in screens may use, for the program's start: Qt parses
    // and keeps the whole sheet it is given before the first window shows.
    static void applyForSignIn(QApplication& app);
    // The whole sheet after applyForSignIn, before the first page behind the sign-in is built;
    // nothing when it is set already.
    static void completeStyleSheet();

    // A state colour by its name (Tone::danger is the error colour), for what paints by hand:
    // charts, custom painting, an icon's colour.
    static QColor toneColor(Tone tone);

    static QFont font(TextStyle style);
    static QColor textColor(TextStyle style);
    // Font and foreground colour of the style, set on the widget itself.
    static void applyTextStyle(QWidget* widget, TextStyle style);
    // For widgets whose look follows a dynamic property of the style sheet.
    static void repolish(QWidget* widget);

private:
    static QPalette palette();
    static QString styleSheet();
};

} // namespace zantiro
