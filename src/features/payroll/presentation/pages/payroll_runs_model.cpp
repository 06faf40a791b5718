/*
 * Turns payroll runs into table cells, formatting a text when the view asks for it. setRuns()
 * replaces the rows, data() answers through textOf(), and fitColumns() sets the widths from the
 * rows held at that moment, so it has to follow setRuns(). To limit the formatting,
 * candidateRows() picks the rows worth measuring by comparing raw values, and the view measures
 * just those.
 */
#include "features/payroll/presentation/pages/payroll_runs_model.h"

#include "common/dates/day_text.h"
#include "common/money/money3.h"
#include "core/theme/app_theme.h"
#include "features/payroll/presentation/pay_amount.h"

#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QTableView>

#include <algorithm>

namespace zantiro {

using payroll_ui::leftToRight;

namespace {

// Any column other than gross and deductions falls through to the net amount, so callers check
// first that the column is an amount.
double amountOf(const PayrollRunRow& run, int column)
{
    return column == PayrollRunsModel::gross     ? run.grossAmount
        : column == PayrollRunsModel::deductions ? run.deductionAmount
                                                 : run.netAmount;
}

QString textOf(const PayrollRunRow& run, int column)
{
    switch (column) {
    case PayrollRunsModel::employee:
        return run.employeeNameSnapshot;
    case PayrollRunsModel::period:
        // Both dates and the dash are wrapped as one piece, so the start stays before the end in a
        // right-to-left line.
        return leftToRight(
            DayText::slashed(run.periodStart) + QStringLiteral(" – ") + DayText::slashed(run.periodEnd));
    case PayrollRunsModel::gross:
    case PayrollRunsModel::deductions:
    case PayrollRunsModel::net:
        return leftToRight(moneyTnd(amountOf(run, column)));
    case PayrollRunsModel::status:
        return run.statusLabel();
    case PayrollRunsModel::paymentDate:
        return run.paymentDate ? leftToRight(DayText::slashed(*run.paymentDate)) : QStringLiteral("-");
    }
    return {};
}

// The rows whose text may be the widest of the column, measured by the view as it measures a
// column to its contents.
QList<int> candidateRows(const QList<PayrollRunRow>& runs, int column, const QFontMetrics& metrics)
{
    // Works on raw values, not on the finished texts, and chooses in one of three ways: the
    // extremes for amounts, an estimate for names, the first row of each distinct value for the
    // rest.
    QList<int> rows;
    if (column == PayrollRunsModel::gross || column == PayrollRunsModel::deductions
        || column == PayrollRunsModel::net) {
        // An amount's text grows with its digits and its sign.
        const auto [low, high] = std::minmax_element(
            runs.cbegin(), runs.cend(), [column](const PayrollRunRow& a, const PayrollRunRow& b) {
                return amountOf(a, column) < amountOf(b, column);
            });
        // The smallest counts too, as a large negative amount can be wider than the largest
        // positive one. Among -1500, 20 and 300, the rows of -1500 and 300 are kept. A single run
        // gives its row twice, which does no harm.
        rows = { int(low - runs.cbegin()), int(high - runs.cbegin()) };
        return rows;
    }
    if (column == PayrollRunsModel::employee) {
        // Names by the sum of their letters' widths, which shaping changes little: the few widest so
        // are the ones measured whole (measuring every name was most of the table's cost).
        constexpr qsizetype kMeasured = 8;
        // Each distinct character is measured once and then looked up, however many names contain
        // it.
        QHash<char16_t, int> letter;
        QSet<QString> seen;
        QList<std::pair<int, int>> widest; // estimate, row; the kMeasured largest
        for (int row = 0; row < runs.size(); ++row) {
            const QString& name = runs.at(row).employeeNameSnapshot;
            // A repeated name would otherwise take several of the eight places and push out other
            // wide names.
            if (seen.contains(name))
                continue;
            seen.insert(name);
            int estimate = 0;
            for (const QChar c : name) {
                auto found = letter.constFind(c.unicode());
                if (found == letter.constEnd())
                    found = letter.insert(c.unicode(), metrics.horizontalAdvance(c));
                estimate += *found;
            }
            if (widest.size() < kMeasured || estimate > widest.last().first) {
                // The list runs from widest to narrowest, so its last entry is the one to beat. A
                // new estimate goes after its equals: 70 put into 90, 70, 50 gives 90, 70, 70, 50.
                // A ninth entry then drops the last.
                widest.insert(std::upper_bound(widest.begin(), widest.end(), estimate,
                                  [](int e, const std::pair<int, int>& kept) { return e > kept.first; }),
                    { estimate, row });
                if (widest.size() > kMeasured)
                    widest.removeLast();
            }
        }
        for (const std::pair<int, int>& kept : std::as_const(widest))
            rows.append(kept.second);
        return rows;
    }
    // Periods, statuses and payment dates repeat: one row of each.
    QSet<QString> statuses;
    QSet<std::pair<qint64, qint64>> days;
    for (int row = 0; row < runs.size(); ++row) {
        const PayrollRunRow& run = runs.at(row);
        bool added = false;
        if (column == PayrollRunsModel::status) {
            added = !statuses.contains(run.status);
            statuses.insert(run.status);
        } else {
            // Day numbers stand in for the written dates, which saves formatting them to find
            // repeats. Runs without a payment date share the key 0, so their "-" is measured once.
            const std::pair<qint64, qint64> key = column == PayrollRunsModel::period
                ? std::pair(run.periodStart.date().toJulianDay(), run.periodEnd.date().toJulianDay())
                : std::pair(run.paymentDate ? run.paymentDate->date().toJulianDay() : 0, qint64(0));
            added = !days.contains(key);
            days.insert(key);
        }
        if (added)
            rows.append(row);
    }
    return rows;
}

} // namespace

void PayrollRunsModel::setRuns(QList<PayrollRunRow> runs)
{
    // The reset tells attached views to drop the indexes and selection they hold on the old rows.
    beginResetModel();
    m_runs = std::move(runs);
    endResetModel();
}

int PayrollRunsModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_runs.size());
}

int PayrollRunsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant PayrollRunsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_runs.size())
        return {};
    const PayrollRunRow& run = m_runs.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return textOf(run, column);
    case Qt::TextAlignmentRole: {
        const bool numeric = column == gross || column == deductions || column == net;
        return int(numeric ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    }
    case kChipColorRole:
        // The chip colour exists in the status column alone; elsewhere the role gives an invalid
        // value.
        return column == status
            ? QVariant(run.isPaid() ? AppTheme::colors().success : AppTheme::colors().draftChip)
            : QVariant();
    default:
        return {};
    }
}

QVariant PayrollRunsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles are looked up by section number, so they must keep the order of the Column enum.
    static const QStringList titles { QStringLiteral("Employé"), QStringLiteral("Période"),
        QStringLiteral("Brut"), QStringLiteral("Retenues"), QStringLiteral("Net"), QStringLiteral("Statut"),
        QStringLiteral("Date paiement") };
    return section >= 0 && section < titles.size() ? QVariant(titles.at(section)) : QVariant();
}

void PayrollRunsModel::fitColumns(QTableView& view) const
{
    const QFontMetrics metrics(view.font());
    for (int column = 0; column < kColumns; ++column) {
        // As the view measures a column to its contents: its cells (and the grid), or its heading.
        int content = 0;
        for (const int row : candidateRows(m_runs, column, metrics))
            content = std::max(content, view.sizeHintForIndex(index(row, column)).width());
        // One more pixel for the grid line drawn in the cell's width.
        if (view.showGrid())
            ++content;
        // The wider of cells and heading wins: cells of 91 px under a heading of 60 px give 91,
        // and the column is set to 107, or to 115 for the status. With no rows the heading alone
        // decides.
        const int width = std::max(content, view.horizontalHeader()->sectionSizeHint(column));
        // Room around the texts, and the status chips whole.
        view.setColumnWidth(column, width + (column == status ? 24 : 16));
    }
}

} // namespace zantiro
