#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace zantiro {

// A list's one drop-down filter in the wide layouts: its caption, the drop-down `width` wide, and
// "Réinitialiser" (named `resetName`) only while a filter is set. `picked` runs when an entry is
// chosen, `reset` on "Réinitialiser".
class DropDownFilterBar : public QWidget {
public:
    DropDownFilterBar(const QString& caption, QComboBox* dropDown, int width, bool filtered,
        const QString& resetName, std::function<void()> picked, std::function<void()> reset, QWidget* parent);

    QComboBox* dropDown() const { return m_dropDown; }
    // Null while no filter is set.
    QPushButton* resetButton() const { return m_reset; }

private:
    QComboBox* m_dropDown;
    QPushButton* m_reset = nullptr;
};

// The same filter in the narrow layouts: a sheet "Filtres" with the caption and the drop-down, and
// "Réinitialiser" and "Appliquer" (named `<name>Reset` and `<name>Apply`), each running its action
// then closing the sheet.
class DropDownFilterSheet : public QDialog {
public:
    DropDownFilterSheet(const QString& name, const QString& caption, QComboBox* dropDown,
        std::function<void()> reset, std::function<void()> apply, QWidget* parent);

    QLabel* titleLabel() const { return m_title; }
    QComboBox* dropDown() const { return m_dropDown; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* applyButton() const { return m_apply; }

private:
    QLabel* m_title;
    QComboBox* m_dropDown;
    QPushButton* m_reset;
    QPushButton* m_apply;
};

// The chip of a filter that is set, under the list's search: its text and, given `clear`, a cross
// ("Effacer") that runs it; named `name`, `<name>Text` and `<name>Delete`.
QWidget* dropDownFilterChip(
    const QString& name, const QString& text, std::function<void()> clear, QWidget* parent);

// Opens a filter sheet window-modal with the focus in its drop-down; once it is closed by one of
// its buttons, `apply` takes its result().
template <class Sheet, class Apply> void openFilterSheet(Sheet* sheet, QObject* context, Apply apply)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    QObject::connect(sheet, &QDialog::finished, context, [sheet, apply] {
        if (sheet->result())
            apply(*sheet->result());
    });
    sheet->open();
    sheet->dropDown()->setFocus();
}

} // namespace zantiro
