#pragma once

#include "features/payroll/domain/entities/payroll_run.h"

#include <QAbstractTableModel>
#include <QList>

class QTableView;

namespace zantiro {

// The dashboard's runs as table rows: texts are written when a cell is drawn or measured, so a
// payroll of thousands of runs costs its answer, not a formatted item per cell.
class PayrollRunsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { employee, period, gross, deductions, net, status, paymentDate, kColumns };
    // The colour of a run's status chip, in the status column.
    static constexpr int kChipColorRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setRuns(QList<PayrollRunRow> runs);
    const QList<PayrollRunRow>& runs() const { return m_runs; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Each column of `view` as wide as its widest text and its heading, found without writing
    // every cell: the rows that can hold a column's widest text (each name and period once, the
    // largest and smallest amounts, each status and date once) are the ones measured.
    void fitColumns(QTableView& view) const;

private:
    QList<PayrollRunRow> m_runs;
};

} // namespace zantiro
