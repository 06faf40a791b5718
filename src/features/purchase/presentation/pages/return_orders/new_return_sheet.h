#pragma once

#include <QDialog>

#include <optional>

class QPushButton;

namespace zantiro {

enum class NewReturnChoice { free, fromReceipt };

// "Nouveau retour": the two ways of starting a return. Dismissed, it has no choice.
class NewReturnSheet : public QDialog {
    Q_OBJECT

public:
    explicit NewReturnSheet(QWidget* parent = nullptr);

    QPushButton* fromReceiptEntry() const { return m_fromReceipt; }
    QPushButton* freeEntry() const { return m_free; }
    const std::optional<NewReturnChoice>& choice() const { return m_choice; }

private:
    QPushButton* entry(const QString& icon, const QString& title, const QString& subtitle,
        const QString& name, NewReturnChoice choice);

    QPushButton* m_fromReceipt = nullptr;
    QPushButton* m_free = nullptr;
    std::optional<NewReturnChoice> m_choice;
};

} // namespace zantiro
