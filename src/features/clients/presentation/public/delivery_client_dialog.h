#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "features/clients/public/client.h"
#include "features/clients/public/client_picks.h"

#include <QDialog>

#include <chrono>
#include <functional>
#include <optional>

class QPushButton;

namespace zantiro {

class ProviderContainer;
class Scheduler;

// Asks for the client of a delivery note: one picker of the first 50 clients and "Créer BL",
// which closes it with a client that has an id and refuses to close without one; "Annuler"
// closes it without. Typing starts at the picker.
class DeliveryClientDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPageSize = ClientPicks::kPageSize;
    static constexpr std::chrono::milliseconds kFilterDelay { 1000 };

    struct Options {
        QString title;
        std::optional<Client> start; // the client chosen at first
        // The first page loaded each time the list opens and filtered as one types, instead of
        // the server asked for what is typed.
        bool filterLoaded = false;
        // Typing on the closed picker opens its list.
        bool typingOpensList = false;
        std::function<QString(const Client&)> label = &ClientPicks::label;
    };

    DeliveryClientDialog(
        ProviderContainer& container, Scheduler& scheduler, Options options, QWidget* parent = nullptr);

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
