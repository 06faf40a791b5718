#pragma once

#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

namespace zantiro {

class ProviderContainer;

// The debts list's filters: the customer id (stored as typed, applied by the next refresh), a
// chip per status (each toggle refreshes), "Rafraîchir" and "Par client".
class DebtFiltersBar : public QWidget {
    Q_OBJECT

public:
    DebtFiltersBar(ProviderContainer& container, std::function<void()> refresh, QWidget* parent = nullptr);

private:
    ProviderContainer& m_container;
    std::function<void()> m_refresh;
    QLineEdit* m_customer;
};

} // namespace zantiro
