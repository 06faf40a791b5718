#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zantiro {

class DayField;
class DayRangeFields;

// A list's "Filtres avancés" sheet ending with its start and end days: the sheet puts its header
// (with resetButton()) and its own fields into column(), then addDaysAndButtons() adds the days,
// "Fermer" and "Appliquer". "Appliquer" stays disabled while the start comes after the end;
// "Fermer" and every other close give nothing.
class DayRangeFilterSheet : public QDialog {
    Q_OBJECT

public:
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* applyButton() const { return m_apply; }
    DayField* startField() const;
    DayField* endField() const;
    QLabel* warning() const;
    std::optional<QDate> start() const;
    std::optional<QDate> end() const;
    // No start after the end (the same day is fine).
    bool canApply() const;
    void setDates(std::optional<QDate> start, std::optional<QDate> end);

protected:
    // The buttons are named "<name>_sheet_reset", "<name>_sheet_close" and "<name>_sheet_apply".
    DayRangeFilterSheet(const QString& name, std::optional<QDate> start, std::optional<QDate> end,
        std::function<QDate()> today, QWidget* parent);

    QVBoxLayout* column() const { return m_column; }
    // "Reset" clears the days, then runs onReset; "Appliquer", when allowed, runs onApply and
    // closes the sheet.
    void addDaysAndButtons(std::function<void()> onReset, std::function<void()> onApply);

private:
    QVBoxLayout* m_column = nullptr;
    DayRangeFields* m_dates = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace zantiro
