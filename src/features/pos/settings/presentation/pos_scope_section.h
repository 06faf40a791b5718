#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zantiro {

// "Scope": the company and the store this till works for, with "Enregistrer scope" and
// "Voir la config".
class PosScopeSection : public QWidget {
    Q_OBJECT

public:
    explicit PosScopeSection(QWidget* parent = nullptr);

    QLineEdit* companyId() const { return m_companyId; }
    QLineEdit* storeId() const { return m_storeId; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* viewConfigButton() const { return m_viewConfig; }

private:
    QLineEdit* m_companyId;
    QLineEdit* m_storeId;
    QPushButton* m_save;
    QPushButton* m_viewConfig;
};

} // namespace zantiro
