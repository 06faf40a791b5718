#pragma once

#include "features/cash/public/cash_models.h"

#include <QCoroTask>
#include <QDialog>

class QGridLayout;
class QVBoxLayout;

namespace zantiro {

// What the server expects the open session to hold, by payment type and in summary; read-only
// and not refreshed while shown.
class PreviewSheet : public QDialog {
    Q_OBJECT

public:
    PreviewSheet(const CashPreviewResponse& preview, QWidget* parent);

    // The expected cash plus the credit paid in.
    static double cashToFind(const CashPreviewResponse& preview);

    // Shows the sheet over the window of `parent` until it is closed.
    static QCoro::Task<> present(const CashPreviewResponse& preview, QWidget* parent);

private:
    void addCards(QVBoxLayout* column, QWidget* parent);
    void addExpected(QVBoxLayout* column, QWidget* parent);
    void addSummary(QVBoxLayout* column, QWidget* parent);

    CashPreviewResponse m_preview;
};

} // namespace zantiro
