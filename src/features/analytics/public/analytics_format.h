#pragma once

#include <QString>
#include <QtGlobal>

namespace zantiro {

// The French figures of the analytics section, whatever the interface language: digits grouped by
// thousands with U+202F, a decimal comma, U+00A0 before "TND" and the compact units. A figure that
// is not finite reads "—".
class AnalyticsFormat {
public:
    // "1 234,50 TND".
    static QString money(double x);
    // Three significant digits: "999 TND", "1,5 k TND", "1,23 M TND" (then "Md", "Bn").
    static QString moneyCompact(double x);
    // The same without the currency, for quantities: "1,5 k".
    static QString compact(double x);
    // "12 345".
    static QString integer(qint64 n);
    // "12,500".
    static QString qty(double x);
    // x already a percentage: "12,50 %".
    static QString percent(double x);
    // The sign follows x, the digits its rounded size: "+3,1 %", "-0,0 %", "0,0 %".
    static QString signedPercent(double x);
};

} // namespace zantiro
