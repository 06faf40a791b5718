#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "features/clients/public/client.h"

#include <QDialog>

#include <optional>

class QPushButton;

namespace zantiro {

class ProviderContainer;
class Scheduler;

// Asks for the client of a finished order's delivery note: a picker of the first 50 clients
// matching what is typed (asked of the server), none chosen at first. "Créer BL" closes it with a
// client that has an id and refuses to close without one; "Annuler" closes it without.
class ManufacturingDeliveryClientDialog : public QDialog {
    Q_OBJECT

public:
    ManufacturingDeliveryClientDialog(
        ProviderContainer& container, Scheduler& scheduler, QWidget* parent = nullptr);

    SearchablePicker<Client>* picker() const { return m_picker; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }
    const std::optional<Client>& chosen() const { return m_chosen; }

private:
    void create();

    SearchablePicker<Client>* m_picker = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<Client> m_chosen;
};

} // namespace zantiro
