#pragma once

#include <QString>
#include <QWidget>

namespace zantiro {

class ProviderContainer;

// Stands in for the navigation shell until it exists: "Accueil" and the signed-in user's name.
class HomePlaceholderPage : public QWidget {
    Q_OBJECT

public:
    static inline const QString kRoute = QStringLiteral("home");

    explicit HomePlaceholderPage(ProviderContainer& container, QWidget* parent = nullptr);
};

} // namespace zantiro
