#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace zantiro {

// The session-expired dialog: window-modal, no close button, deaf to Escape; its one button is
// the only way out. The button disables itself and emits confirmed(); the dialog stays until
// closeDialog(), so the logout runs behind it.
class ReloginDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReloginDialog(bool tenantMismatch, QWidget* parent = nullptr);

    void closeDialog();

public Q_SLOTS:
    void reject() override;

Q_SIGNALS:
    void confirmed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_message;
    QPushButton* m_button;
    bool m_closing = false;
};

} // namespace zantiro
