#pragma once

#include "common/widgets/day_field.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QTest>
#include <QWidget>

namespace zantiro::test {

// The shown top-level dialog of that class; null when none is shown.
template <class D> D* openDialogOf()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<D*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Opens the picker of a day field with a click and picks `day` in it; false when no picker opened.
// A check in a helper cannot end the test that called it: call it as QVERIFY(pickDay(...)).
[[nodiscard]] inline bool pickDay(DayField* field, const QDate& day)
{
    QTest::mouseClick(field, Qt::LeftButton);
    DayPickerDialog* picker = nullptr;
    if (!QTest::qWaitFor([&] { return (picker = openDialogOf<DayPickerDialog>()) != nullptr; }))
        return false;
    picker->calendar()->setSelectedDate(day);
    emit picker->calendar()->activated(day);
    return true;
}

} // namespace zantiro::test
