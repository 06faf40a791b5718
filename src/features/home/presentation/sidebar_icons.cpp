/*
 * Turns a menu item's icon key into a glyph name by two static tables, one for keys that are glyph
 * names already and one for keys whose glyph is named differently. A key found in neither gives
 * the circle, so callers get a name to draw in each case.
 */
#include "features/home/presentation/sidebar_icons.h"

#include <QHash>
#include <QSet>

namespace zantiro {

QString sidebarIconName(const std::optional<QString>& key)
{
    // Built at the first call and kept. A key does not pass through unlisted: a new one has to be
    // added here or below, or its item shows the circle.
    static const QSet<QString> sameName {
        QStringLiteral("dashboard"),
        QStringLiteral("qr_code_scanner"),
        QStringLiteral("inventory"),
        QStringLiteral("inventory_2"),
        QStringLiteral("category"),
        QStringLiteral("shopping_cart"),
        QStringLiteral("shopping_cart_checkout"),
        QStringLiteral("description"),
        QStringLiteral("point_of_sale"),
        QStringLiteral("group"),
        QStringLiteral("groups"),
        QStringLiteral("settings"),
        QStringLiteral("manage_accounts"),
        QStringLiteral("receipt_long"),
        QStringLiteral("print"),
        QStringLiteral("tune"),
        QStringLiteral("logout"),
        QStringLiteral("assignment_return"),
        QStringLiteral("rule_folder"),
        QStringLiteral("local_shipping"),
        QStringLiteral("account_balance_wallet"),
        QStringLiteral("picture_as_pdf"),
        QStringLiteral("analytics"),
        QStringLiteral("insights"),
        QStringLiteral("query_stats"),
        QStringLiteral("bar_chart"),
        QStringLiteral("speed"),
        QStringLiteral("handshake"),
        QStringLiteral("diamond"),
        QStringLiteral("account_balance"),
        QStringLiteral("precision_manufacturing"),
        QStringLiteral("account_tree"),
        QStringLiteral("factory"),
        QStringLiteral("request_quote"),
        QStringLiteral("apartment"),
        QStringLiteral("domain"),
        QStringLiteral("construction"),
        QStringLiteral("badge"),
        QStringLiteral("home_work"),
    };
    // Only for keys drawn with another glyph. The set above is asked first, so a key put in both
    // would keep its own name.
    static const QHash<QString, QString> otherGlyph {
        { QStringLiteral("store"), QStringLiteral("store_mall_directory") },
        { QStringLiteral("pie_chart"), QStringLiteral("pie_chart_outline") },
        { QStringLiteral("help"), QStringLiteral("help_outline") },
    };
    // "settings" comes back unchanged, "store" becomes "store_mall_directory", and "Store" falls
    // to the circle because the comparison is case-sensitive. A missing key skips both lookups.
    if (key) {
        if (sameName.contains(*key))
            return *key;
        if (const auto it = otherGlyph.constFind(*key); it != otherGlyph.constEnd())
            return *it;
    }
    return QStringLiteral("circle");
}

} // namespace zantiro
