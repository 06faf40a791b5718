#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zantiro {

struct PosDeviceBinding;

// "Enrôlement caisse (Pairing)": this computer's device id, the pairing code with "Associer" and
// "Clear local", the line saying how the last pairing went, and the register bound now.
class PosPairingCard : public QWidget {
    Q_OBJECT

public:
    explicit PosPairingCard(QWidget* parent = nullptr);

    QString pairingCode() const;
    QPushButton* pairButton() const { return m_pair; }
    QPushButton* clearButton() const { return m_clearLocal; }

    // None: the binding is not known yet (loading, or failed without one).
    void showBinding(const PosDeviceBinding* binding);
    void setMessage(const std::optional<QString>& text);

private:
    QLabel* m_deviceUuid;
    QLineEdit* m_pairingCode;
    QPushButton* m_pair;
    QPushButton* m_clearLocal;
    QLabel* m_message;
    QLabel* m_currentRegister;
    QLabel* m_pairedAt;
};

} // namespace zantiro
