#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QFrame;

namespace zantiro {

// The company's time zone: France and Tunisia, the chosen zone when it is another one, and
// "Autre (identifiant IANA)…", which asks for any identifier (the server judges it). Without a
// zone, a banner says the dates are computed in UTC.
class TimezoneField : public QWidget {
    Q_OBJECT

public:
    static inline const QString kOther = QStringLiteral("__other__");

    explicit TimezoneField(QWidget* parent = nullptr);

    // The zone shown, set from outside (loaded, or proposed from the country).
    void setZone(const std::optional<QString>& zone);
    std::optional<QString> zone() const { return m_zone; }

    QComboBox* comboBox() const { return m_combo; }
    QFrame* banner() const { return m_banner; }
    // The dialog of "Autre (identifiant IANA)…" while it is open.
    QDialog* otherDialog() const { return m_dialog.data(); }

private:
    void fill();
    void onActivated(int index);
    void askOther();

    QComboBox* m_combo;
    QFrame* m_banner;
    QPointer<QDialog> m_dialog;
    std::optional<QString> m_zone;
};

} // namespace zantiro
