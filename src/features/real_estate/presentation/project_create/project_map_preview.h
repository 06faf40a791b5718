#pragma once

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;

namespace zantiro {

class ElidedLabel;

// Where the typed coordinates and address show until a real map exists: a grey box with a map
// icon, the two coordinates with six decimals (or "Aperçu carte à venir") and the address.
class PlaceholderProjectMapPreview final : public QFrame {
    Q_OBJECT

public:
    explicit PlaceholderProjectMapPreview(QWidget* parent = nullptr);

    void setValues(std::optional<double> latitude, std::optional<double> longitude, const QString& address);
    QString coordinates() const;
    // Empty and hidden while the address is blank.
    QString address() const;

private:
    QLabel* m_coordinates = nullptr;
    ElidedLabel* m_address = nullptr;
};

} // namespace zantiro
