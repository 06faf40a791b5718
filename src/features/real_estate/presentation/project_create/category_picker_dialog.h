#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;

namespace zantiro {

// Asks which category the documents just picked go under; "Autres" until another is chosen.
class CategoryPickerDialog final : public QDialog {
    Q_OBJECT

public:
    CategoryPickerDialog(int fileCount, QWidget* parent = nullptr);

    // "Catégorie de ce document", "Catégorie de ces 3 documents".
    static QString titleFor(int fileCount);
    // Window-modal over the window of `context`, deleted on close: the code on "Ajouter", none on
    // every other way out. Nothing runs once `context` is gone.
    static CategoryPickerDialog* ask(
        QWidget* context, int fileCount, std::function<void(std::optional<QString>)> onAnswer);

    QString selectedCode() const;
    QComboBox* categories() const { return m_categories; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QComboBox* m_categories = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace zantiro
