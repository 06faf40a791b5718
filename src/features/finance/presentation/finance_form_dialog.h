#pragma once

#include <QCoroTask>
#include <QDialog>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace zantiro {

// The frame of the finance entry dialogs: a title, the fields, a line for a refusal and the two
// buttons. Its request runs with both buttons off; a refusal keeps the dialog and what was typed
// and says "Erreur: " and why; success closes it.
class FinanceFormDialog : public QDialog {
    Q_OBJECT

public:
    FinanceFormDialog(const QString& title, const QString& acceptText, const QString& name, QWidget* parent);

    QBoxLayout* fields() const { return m_fields; }
    QPushButton* acceptButton() const { return m_accept; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString refusal() const;
    bool isSending() const { return m_sending; }

protected:
    // Where typing starts: it takes the focus when the dialog shows.
    void setFirstField(QWidget* field) { m_first = field; }
    void showEvent(QShowEvent* event) override;
    // The request of the typed values, or none when a field refuses them (nothing is sent).
    virtual std::optional<std::function<QCoro::Task<>()>> request() = 0;

private:
    void send();
    void setSending(bool sending);

    QBoxLayout* m_fields;
    QLabel* m_refusal;
    QPushButton* m_cancel;
    QPushButton* m_accept;
    QWidget* m_first = nullptr;
    bool m_sending = false;
};

} // namespace zantiro
