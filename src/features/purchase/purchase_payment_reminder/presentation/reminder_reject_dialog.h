#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace zantiro {

// "Marquer comme rejeté": the instrument named in `message` and an optional reason. Only
// "Confirmer le rejet" answers; "Annuler" and every other close give nothing.
class ReminderRejectDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReminderRejectDialog(const QString& message, QWidget* parent = nullptr);

    QPlainTextEdit* reasonField() const { return m_reason; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The reason trimmed, as typed.
    QString reason() const;

private:
    QPlainTextEdit* m_reason = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Opens the dialog window-modal over `context`; onConfirmed gets the trimmed reason (empty when
// none was typed) only when the rejection is confirmed and `context` still exists.
void askRejectReason(QWidget* context, const QString& message, std::function<void(QString)> onConfirmed);

} // namespace zantiro
