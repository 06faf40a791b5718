#pragma once

#include "features/pos/cash/cash_count.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace zantiro {

class AmountInput;
class PosResponsiveDialogSurface;

// Asks the opening float and optional notes when the till finds no open session. The widget is
// the dialog's body; the dialog is its surface.
class OpenCashDialog : public QWidget {
    Q_OBJECT

public:
    // `window`: the window the dialog stands over. `earlier`: an opening whose outcome is unknown,
    // which the dialog shows in place of a blank form.
    explicit OpenCashDialog(QWidget* window, std::optional<OpenCashValues> earlier = std::nullopt);

    PosResponsiveDialogSurface* surface() const { return m_surface; }
    const std::optional<OpenCashValues>& result() const { return m_result; }

    // Shows the dialog and gives what it closed with; nothing when cancelled or dismissed.
    static QCoro::Task<std::optional<OpenCashValues>> ask(
        QWidget* window, std::optional<OpenCashValues> earlier = std::nullopt);

private:
    void submit();

    QLineEdit* m_amount = nullptr;
    AmountInput* m_amountInput = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    PosResponsiveDialogSurface* m_surface = nullptr;
    std::optional<OpenCashValues> m_result;
};

} // namespace zantiro
