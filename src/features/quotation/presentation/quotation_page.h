#pragma once

#include <QWidget>

class QPushButton;

namespace zantiro {

class ProviderContainer;

// "Ventes → Devis" until the list of quotations comes: its title and "Nouveau", which opens the
// editor on a new quotation.
class QuotationPage : public QWidget {
    Q_OBJECT

public:
    explicit QuotationPage(ProviderContainer& container, QWidget* parent = nullptr);

    QPushButton* newButton() const { return m_new; }
    void openNew();

private:
    ProviderContainer& m_container;
    QPushButton* m_new = nullptr;
};

} // namespace zantiro
