#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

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

QWidget* anomalyCard(const PurchaseAnomaly& a, QWidget* parent, const OpenReceipt& onOpen);
// The cards in a scroll area: one under the other, or two a row in cells of the grid's ratio.
QWidget* anomalyCards(
    const QList<PurchaseAnomaly>& anomalies, bool grid, QWidget* parent, const OpenReceipt& onOpen);
QWidget* anomalyTable(const QList<PurchaseAnomaly>& anomalies, QWidget* parent, const OpenReceipt& onOpen);

} // namespace purchase_control

} // namespace zantiro
