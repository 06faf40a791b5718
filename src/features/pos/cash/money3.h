#pragma once

#include <QString>

namespace zantiro {

// A till amount as the cash views and the closing ticket show it: French grouping (a narrow
// no-break space), a decimal comma, exactly three decimals, no currency. 1234.5 -> "1 234,500".
QString money3(double amount);

} // namespace zantiro
