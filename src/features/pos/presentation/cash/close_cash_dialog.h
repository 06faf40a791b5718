#pragma once

#include "features/cash/public/cash_models.h"
#include "features/pos/cash/cash_count.h"
#include "features/pos/presentation/layout/pos_layout_spec.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace zantiro {

class PosResponsiveDialogSurface;

// Where the cashier counts the drawer at the end of a session: the server's summary, one counting
// field per expected payment type (filled with the expected amount), the differences as typed,
// notes and whether to print the closing ticket. The widget is the dialog's body.
class CloseCashDialog : public QWidget {
    Q_OBJECT

public:
    // `earlier`: a close whose outcome is unknown, which the dialog shows in place of the expected
    // amounts.
    CloseCashDialog(const CashPreviewResponse& preview, QWidget* window,
        std::optional<CloseCashValues> earlier = std::nullopt);

    PosResponsiveDialogSurface* surface() const { return m_surface; }
    const CashCount& count() const { return m_count; }
    const std::optional<CloseCashValues>& result() const { return m_result; }

    // Shows the dialog; nothing when cancelled or dismissed.
    static QCoro::Task<std::optional<CloseCashValues>> ask(const CashPreviewResponse& preview,
        QWidget* window, std::optional<CloseCashValues> earlier = std::nullopt);

private:
    // The counting card for the frame's mode; the fields survive it.
    QWidget* body(const PosLayoutSpec& spec);
    QWidget* summaryCard(QWidget* parent) const;
    QWidget* countingCard(PosLayoutMode mode, QWidget* parent);
    void onChange(const QString& code, const QString& text);
    void refreshDifferences();
    void submit();

    CashPreviewResponse m_preview;
    CashCount m_count;
    QHash<QString, QLineEdit*> m_fields;
    QHash<QString, QLabel*> m_differences;
    QLabel* m_expectedTotal = nullptr;
    QLabel* m_countedTotal = nullptr;
    QLabel* m_differenceTotal = nullptr;
    QVBoxLayout* m_cardSlot = nullptr;
    QWidget* m_card = nullptr;
    std::optional<PosLayoutMode> m_cardMode;
    QPlainTextEdit* m_notes = nullptr;
    QCheckBox* m_print = nullptr;
    PosResponsiveDialogSurface* m_surface = nullptr;
    std::optional<CloseCashValues> m_result;
};

} // namespace zantiro
