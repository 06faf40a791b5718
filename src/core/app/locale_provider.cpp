/*
 * Starts the locale state at French, whatever language the system uses.
 */
#include "core/app/locale_provider.h"

namespace zantiro {

const StateProvider<QLocale> localeProvider([](Ref&) { return QLocale(QLocale::French); });

} // namespace zantiro
