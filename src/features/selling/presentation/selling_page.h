#pragma once

#include <QWidget>

namespace zantiro {

class ProviderContainer;

// The sales page of the shell until the sales list is built: its title and "Nouveau", which opens
// the editor on a new document.
class SellingPage : public QWidget {
    Q_OBJECT

public:
    explicit SellingPage(ProviderContainer& container, QWidget* parent = nullptr);

    void openNew();

private:
    ProviderContainer& m_container;
};

} // namespace zantiro
