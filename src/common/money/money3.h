#pragma once

#include <QString>

namespace zantiro {

// An amount in French figures whatever the interface language, as the till's cash views, its
// closing ticket and the suppliers' schedule show it: French grouping (a narrow no-break space,
// QLocale's French group separator), a decimal comma, exactly three decimals, no currency.
// 1234.5 -> "1 234,500".
QString money3(double amount);
// The same followed by a no-break space and "TND", as the finance, payroll and real-estate pages
// write an amount. 1234.5 -> "1 234,500 TND".
QString moneyTnd(double amount);

} // namespace zantiro
