#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>

namespace zantiro {

// The glyphs the kit and the pages draw; each is a line drawing on a 24 x 24 grid, tinted at use.
enum class AppIcon {
    error,
    info,
    warning,
    refresh,
    save,
    language,
    inbox,
    search,
    searchOff,
    wallet,
    receipt,
    close,
    check,
    inventory,
    chevronDown,
    chevronLeft,
    chevronRight,
    add,
    edit,
    remove,
    filter,
    // Points to where reading starts: drawn mirrored while the application reads right to left.
    back,
    visibility,
    store,
    storeFilled,
    print,
    download,
    share,
    image,
    upload,
    // The quotation's status actions and its lines' count.
    send,
    thumbDown,
    block,
    delivery,
    factory,
    list,
};

class AppIcons {
public:
    // Sharp at every size; the disabled mode is drawn in the theme's disabled colour.
    static QIcon icon(AppIcon glyph, const QColor& color);
    // In the theme's icon colour (primary); the bin in the error colour, as every deletion is red.
    static QIcon icon(AppIcon glyph);
    static QByteArray svg(AppIcon glyph, const QColor& color);
};

} // namespace zantiro
