#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "features/clients/public/client.h"
#include "features/clients/public/client_picks.h"

#include <QDialog>

#include <chrono>
#include <optional>

class QPushButton;

namespace zantiro {

class ProviderContainer;
class Scheduler;

// Asks for the client of a delivery note made from a quotation: one picker that starts on the
// quotation's client, loads the first 50 clients each time it opens and filters them as one types.
// "Créer BL" closes it with a client that has an id, and refuses to close without one.
class QuotationDeliveryClientDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPageSize = ClientPicks::kPageSize;
    static constexpr std::chrono::milliseconds kFilterDelay { 1000 };

    QuotationDeliveryClientDialog(ProviderContainer& container, Scheduler& scheduler,
        std::optional<Client> start, QWidget* parent = nullptr);

    // "First Last (Company)", the names alone, or the company alone.
    static QString clientLabel(const Client& client);

    SearchablePicker<Client>* picker() const { return m_picker; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The client chosen when closed by "Créer BL"; none otherwise.
    const std::optional<Client>& chosen() const { return m_chosen; }

private:
    void create();

    SearchablePicker<Client>* m_picker = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<Client> m_chosen;
};

} // namespace zantiro
