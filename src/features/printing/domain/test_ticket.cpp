/*
 * Builds the ESC/POS bytes of a short trial ticket: a bold title, a dashed rule, the time passed
 * in, the printer's name if there is one, then a feed and a full cut.
 */
#include "features/printing/public/test_ticket.h"

#include "features/printing/public/esc_pos_builder.h"

namespace zantiro {

QByteArray generateTestTicket(const QDateTime& now, const std::optional<QString>& printerName)
{
    EscPosBuilder builder(EscPosProfile::extraWide());
    const EscPosStyle centred { .align = EscPosAlign::center };
    builder.text(QStringLiteral("TEST IMPRESSION ZANTIRO"), { .align = EscPosAlign::center, .bold = true });
    builder.rule(QLatin1Char('-'));
    builder.text(now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), centred);
    // A name made of blanks counts as none.
    if (printerName && !printerName->trimmed().isEmpty())
        builder.text(QStringLiteral("Imprimante : ") + *printerName, centred);
    builder.feed();
    builder.cutFull();
    return builder.bytes();
}

} // namespace zantiro
