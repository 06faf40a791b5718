#pragma once

#include <QFont>
#include <QString>

class QAction;
class QColor;
class QWidget;

namespace zantiro {

// What a widget is on its page. The application's one style sheet draws each role in every state
// (enabled, disabled, hovered, in both directions), so a page names the role and never writes a
// style of its own.
enum class Role {
    none,
    // Texts (labels).
    caption, // a small grey line under or beside a value
    muted, // secondary text at body size
    strong, // body text in bold
    emphasis, // body text half bold
    sectionTitle, // the title of a card, a section, a banner
    dialogTitle, // the title line of a dialog
    pageTitle, // the title of a page's header
    figure, // an amount or a count, in bold and never cut
    keyFigure, // the large figure of a key-figure card
    errorLine, // what is wrong with the field above it
    // Pills (labels or frames), coloured by their tone; a chip may be a button (a state it toggles,
    // a step already taken): tinted in its tone and edged in it.
    chip,
    badge,
    filledBadge, // a status in white on its tone
    iconTile, // the tinted square behind an icon
    notice, // a tinted strip of information
    // Areas (frames or widgets).
    card, // the theme's card: white, corners 16, margin 8
    panel, // a white area of a page with a thin edge
    selectedTile, // a panel the user picked
    surface, // a white area without edge
    headerBar, // a white bar with a rule under it
    footerBar, // a white bar with a rule over it: a page's totals and actions along its bottom
    band, // a light strip with a rule under it
    well, // a light area with a thin edge holding cards (a board's column)
    divider, // a one-pixel rule (see kit::divider)
    listRow, // a row of a list made of widgets; its state through setRowState
    // Controls.
    itemList, // an item view whose rows are ruled and whose current row stands out
    menuButton, // a tool button opening a menu, without an arrow of its own
    plainScroll, // a scroll area showing what is under it
    lineTabs, // a tab bar of plain labels, the current one underlined in the primary colour
    denseField, // a field of a dense row of figures: little padding, a little apart from the next
    figureField, // a figure such a row computes (read only): on the page's background, half bold
    denseButton, // a button in a dense row or a list row: the theme's padding is for a page's buttons
    rowMenu, // a list row's actions menu: entries 48 px high, an icon and a label
    tableHeader, // a table's header: its titles half bold on the lightest slate
    plainChoices, // a drop-down whose choices open as a plain list under it, every one in view
    filterChip, // a filter's pill holding its flat buttons: grey at rest, filled in its tone once set
    columnTitle, // a title over a column of rows made of widgets: bold and small, so that a title
                 // as wide as its column stays apart from the next
    avatar, // a round tile in the primary colour holding an initial or a glyph in white, of the
            // theme's avatar side
    fieldLabel, // the label over or beside a field, in the primary colour
    appBar, // a page's top bar filled in the primary colour, its labels and icon buttons in white
    dropDown, // a flat tool button opening a menu, with the theme's arrow (the language, the till's)
    bare, // a line edit without frame or fill, inside a control that draws them (last role)
};

// The colour of a pill, a notice, a text, a button or a menu entry; the colours themselves are
// asked by name with AppTheme::toneColor().
enum class Tone { neutral, info, success, warning, danger };

// A list row's state: the one the keyboard is on (Enter takes it), one of those picked, or one just
// added (tinted in the success colour a moment; any row, not only a list row).
enum class RowState { normal, current, selected, recent };

// The role's and the tone's names as the style sheet reads them ("caption", "danger").
QString roleName(Role role);
QString toneName(Tone tone);

// Set at any time: a widget already shown is drawn again at once (a badge whose status changed,
// a tile picked). setRole also gives an area the background its style asks for.
void setRole(QWidget* widget, Role role);
void setTone(QWidget* widget, Tone tone);
void setRowState(QWidget* widget, RowState state);
// A badge or a chip with an edge of its tone.
void setBordered(QWidget* widget, bool bordered);
// A badge smaller than the theme's, for a list whose narrow layout must hold it.
void setDense(QWidget* widget, bool dense);
// A text in a colour of the palette that no tone names (AppTheme::colors().figureRed, a Part's own
// red), on the widget's palette: it reads disabled as every text does.
void setInk(QWidget* widget, const QColor& color);
// A text in a size, weight and ink no role gives (a trend's green, a figure in its status colour),
// set on the widget's font and palette: a style sheet of its own would polish it again, in every
// line of a list.
void setTextLook(QWidget* widget, int pixelSize, QFont::Weight weight, const QColor& color);
// A field's state: locked (a value set elsewhere, on the chips' grey), off (its switch is off: tinted
// in the error colour).
enum class FieldState { normal, locked, off };
void setFieldState(QWidget* field, FieldState state);
// A card of fields over a document's lines (an editor's header): a picker among them shows by a
// primary edge that the keyboard is on it or that its list is open; compact, its fields take little
// padding, so that the lines keep their room. Set before the card is first shown.
enum class FieldCard { regular, compact };
void setFieldCard(QWidget* card, FieldCard kind);
// A menu entry's tone: a destructive one is drawn in the danger colour.
void setTone(QAction* action, Tone tone);
Role roleOf(const QWidget* widget);
Tone toneOf(const QWidget* widget);
Tone toneOf(const QAction* action);

// The rules of the roles, part of the application's style sheet (AppTheme::apply).
QString roleStyleSheet();

} // namespace zantiro
