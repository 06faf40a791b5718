/*
 * Turns a master-data record into a picker entry, joining its code and name into one label and
 * falling back on whichever is present, then on the id.
 */
#include "features/analytics/public/ref_item.h"

#include "core/util/joined_fields.h"
#include "features/analytics/public/analytics_readers.h"

#include <array>

namespace zantiro {

namespace {

// The members holding a name, by kind of record, in the order they are tried.
constexpr std::array kNameKeys { "name", "label", "fullName", "designation", "raisonSociale", "nom" };

QString firstNonEmpty(const QJsonObject& json)
{
    for (const char* key : kNameKeys) {
        // Trimmed before the test, so a blank "name" is passed over and a "label" of "Nord" is
        // used instead.
        const QString text = analytics::toStr(json.value(QLatin1String(key))).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace

RefItem RefItem::fromErp(const QJsonObject& json)
{
    const QString code = shownField(analytics::toStr(json.value(QLatin1String("code"))));
    const QString name = shownField(firstNonEmpty(json));
    RefItem item;
    item.id = analytics::toInt(json.value(QLatin1String("id")));
    // With neither code nor name, a record of id 7 is labelled "#7".
    if (!name.isEmpty())
        item.label = code.isEmpty() ? name : code + QStringLiteral(" · ") + name;
    else
        item.label = code.isEmpty() ? QStringLiteral("#%1").arg(item.id) : code;
    // With a code alone the label already is the code, and a subtitle would repeat it.
    if (!code.isEmpty() && !name.isEmpty())
        item.code = code;
    return item;
}

} // namespace zantiro
