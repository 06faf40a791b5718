#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QToolButton;

namespace zantiro {

// A supplier row's controls: "Solde", "Livret" and, for users who manage suppliers, "Actions".
// Compact, for the narrow actions column of the medium list, the two buttons show their icon
// only, with their label as tooltip.
class SupplierRowActions : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> balance;
        std::function<void()> ledger;
        // None: no "Actions" button. Given the button, to place its menu under it.
        std::function<void(QWidget* button)> menu;
    };

    SupplierRowActions(Actions actions, bool compact, QWidget* parent = nullptr);

    QPushButton* balanceButton() const { return m_balance; }
    QPushButton* ledgerButton() const { return m_ledger; }
    // Null without the right to manage suppliers.
    QToolButton* actionsButton() const { return m_actions; }
    bool isCompact() const { return m_compact; }

private:
    QPushButton* m_balance = nullptr;
    QPushButton* m_ledger = nullptr;
    QToolButton* m_actions = nullptr;
    bool m_compact = false;
};

} // namespace zantiro
