#pragma once

#include <QWidget>

namespace zantiro {

class FeatureContext;
class ProviderContainer;

// "Échéancier fournisseurs": the suppliers' schedule on a page of its own, pushed above the shell.
class PurchasePaymentReminderPage : public QWidget {
    Q_OBJECT

public:
    explicit PurchasePaymentReminderPage(ProviderContainer& container, QWidget* parent = nullptr);
};

// The page's route.
void registerPurchasePaymentReminderPages(FeatureContext& context);

} // namespace zantiro
