#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QHBoxLayout;
class QObject;
class QPushButton;
class QScrollArea;
class QWidget;

namespace zantiro {

class EmployeePickerField;
class ProviderContainer;

// What the forms of a project's records (a budget line, a site phase) share.

// The responsible, one of the employees or the name the record already had; a pick goes to
// `picked`.
EmployeePickerField* recordFormResponsible(ProviderContainer& container, QWidget* content,
    const QString& objectName, const QString& current, QObject* context,
    std::function<void(const QString&)> picked);

// The start and end buttons side by side ("<prefix>_start_date", "<prefix>_end_date"), neither the
// default; a press asks `pick` (true for the start).
QHBoxLayout* recordFormDateRow(QWidget* content, const QString& prefix, QPushButton*& start,
    QPushButton*& end, QObject* context, std::function<void(bool start)> pick);
// The day picker over the form from `current`, within the forms' days; the day goes to `chosen`
// while the form lives.
void pickRecordFormDay(QDialog* form, const std::optional<QDate>& current, std::function<void(QDate)> chosen);

// The fields scrolled above "Annuler" and "Enregistrer" (the default), "<prefix>_cancel" and
// "<prefix>_save", 420 wide; "Annuler" rejects, the caller connects "Enregistrer".
struct RecordFormFrame {
    QScrollArea* scroll = nullptr;
    QPushButton* save = nullptr;
};
RecordFormFrame frameRecordForm(
    QDialog* form, QWidget* content, const QString& prefix, const QString& scrollName = {});

} // namespace zantiro
