#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace zantiro::b2b {

// The portal's own light theme, a green scheme from its seed colour. It is set on the portal's
// root widget only: the application around it keeps its theme.
struct PortalColors {
    static inline const QColor seed { 0x0F, 0x7A, 0x4F };
    static inline const QColor primary { 0x00, 0x6C, 0x45 };
    static inline const QColor onPrimary { 0xFF, 0xFF, 0xFF };
    static inline const QColor primaryContainer { 0x9E, 0xF2, 0xC4 };
    static inline const QColor onPrimaryContainer { 0x00, 0x21, 0x0F };
    static inline const QColor background { 0xF6, 0xF7, 0xF9 };
    static inline const QColor surface { 0xFB, 0xFD, 0xF8 };
    static inline const QColor onSurface { 0x19, 0x1C, 0x1A };
    static inline const QColor onSurfaceVariant { 0x40, 0x49, 0x43 };
    static inline const QColor outline { 0x70, 0x79, 0x73 };
    static inline const QColor outlineVariant { 0xC0, 0xC9, 0xC1 };
    static inline const QColor error { 0xBA, 0x1A, 0x1A };
    // A promotion's price and its mark.
    static inline const QColor offer { 0xE6, 0x4A, 0x19 };
    static inline const QColor promotionPrice { 0xFF, 0x57, 0x22 };
};

// Palette and style sheet on root, its rules scoped to root's object name.
void applyPortalTheme(QWidget* root);

// What a text of the portal is; the portal's style sheet draws it (its size and weight).
enum class PortalText {
    medium, // 500
    small, // 12 px
    label, // 14 px, 600
    title, // 16 px, 600: a card's or a section's title
    sheetTitle, // 16 px, bold
    dialogTitle, // 18 px, 600
    heading, // 20 px, 600: a record's number
    total, // 20 px, 700: the amount to pay
    number, // 22 px, 600
    productName, // 22 px, 500
    display, // 24 px, 600: the sign-in's title
    keyLabel, // 12 pt: a key figure's caption
    muted, // in the outline's grey
    caption, // 12 px, grey
    price, // 700, in the primary colour
    wasPrice, // 12 px, grey, struck through
    offerPrice, // 700, in the offer's orange
    promotionPrice, // 600, in the promotion's orange
    alert, // 600, in the status red
    keyValue, // 18 pt, 700: a key figure
    keyValueAlert, // the same in the error red
    linkActive, // 600, in the status green
    linkIdle, // 600, grey
};
// Sets the text's role; the widget is polished again when already shown.
void setPortalText(QWidget* text, PortalText role);

} // namespace zantiro::b2b
