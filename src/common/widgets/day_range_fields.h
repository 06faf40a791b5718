#pragma once

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace zantiro {

class DayField;

// "Date début" and "Date fin" of a filter sheet side by side, each with its picker and its cross,
// and under them, in the error colour, "La date début doit être avant la date fin." while the
// start comes after the end (the same day is fine). The days stay here until the caller reads
// them.
class DayRangeFields : public QWidget {
    Q_OBJECT

public:
    DayRangeFields(std::optional<QDate> start, std::optional<QDate> end, std::function<QDate()> today,
        QWidget* parent = nullptr);

    std::optional<QDate> start() const { return m_start; }
    std::optional<QDate> end() const { return m_end; }
    void setDates(std::optional<QDate> start, std::optional<QDate> end);
    // No start after the end.
    bool isValid() const;

    DayField* startField() const { return m_startField; }
    DayField* endField() const { return m_endField; }
    QLabel* warning() const { return m_warning; }

signals:
    void changed();

private:
    void refresh();

    std::function<QDate()> m_today;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    DayField* m_startField = nullptr;
    DayField* m_endField = nullptr;
    QWidget* m_warningRow = nullptr;
    QLabel* m_warning = nullptr;
};

} // namespace zantiro
