#pragma once

#include "core/state/provider_base.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QStackedLayout;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

// The supplier a screen works with: nothing without an active link, the supplier's name for one,
// a drop-down of the active links for several.
class SupplierSelector : public QWidget {
    Q_OBJECT
public:
    explicit SupplierSelector(ProviderContainer& container, QWidget* parent = nullptr);
    // Null unless there are several suppliers to choose from.
    QComboBox* choice() const { return m_choice; }

private:
    void rebuild();

    ProviderContainer& m_container;
    ProviderSubscription m_session;
    ProviderSubscription m_selected;
    QWidget* m_content = nullptr;
    QComboBox* m_choice = nullptr;
};

// Shows build(supplier) once a supplier is selected; until then the account's links are reloaded
// from the server, with the explanation and "Rafraîchir" when none of them is active.
class RequireSupplier : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(const Membership& supplier)>;
    RequireSupplier(ProviderContainer& container, Builder build, QWidget* parent = nullptr);

private:
    void update();
    void showState();
    void setView(QWidget* view);

    ProviderContainer& m_container;
    Builder m_build;
    ProviderSubscription m_selected;
    ProviderSubscription m_me;
    QStackedLayout* m_stack;
    std::optional<QString> m_builtFor;
};

} // namespace zantiro::b2b
