#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace zantiro {

struct PurchaseAnomaly;

// How the purchase control shows its anomalies: as cards (a list, or a grid of two columns) and as
// a table, with the labels, figures and colours the page's summary shares.
namespace purchase_control {

inline constexpr int kSectionGap = 12;

// Severity colours, also the summary's.
extern const QColor kHighRed;
extern const QColor kMediumOrange;
extern const QColor kLowBlue;

struct TypeEntry {
    const char* value; // nullptr: every type
    QString label;
};
// "Toutes" first, then the three types, as the filter offers them.
const std::array<TypeEntry, 4>& anomalyTypes();
// A type's label; "Toutes" for any type not listed.
QString anomalyTypeLabel(const QString& type);

QString fmtDate(const std::optional<QDateTime>& date);
QString three(double value);
QString productOf(const PurchaseAnomaly& a);

using OpenReceipt = std::function<void(const PurchaseAnomaly&)>;

// The severity as received, in its colour ("HIGH" red, "MEDIUM" orange, "LOW" blue, else grey).
QLabel* severityChip(const QString& severity, QWidget* parent);

// The cards scrolling one under the other, or two a row in cells of the grid's ratio. Only the
// cards on screen exist, so a long answer costs one screenful of widgets.
QWidget* anomalyCards(
    const QList<PurchaseAnomaly>& anomalies, bool grid, QWidget* parent, const OpenReceipt& onOpen);
// The table in a card (purchase_anomaly_table.cpp). Its columns are measured over the rows a few
// at a time, between the events, and a row's height once it comes on screen.
QWidget* anomalyTable(const QList<PurchaseAnomaly>& anomalies, QWidget* parent, const OpenReceipt& onOpen);

} // namespace purchase_control

} // namespace zantiro
