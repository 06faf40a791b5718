#pragma once

#include <QCoroTask>
#include <QDialog>

#include <functional>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QPushButton;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro::b2b {

// The small forms of the supplier pages: a title, notes, labelled fields in order and the actions
// "Annuler" and the confirming one (named "<name>_confirm" and "<name>_cancel"). The first field
// takes the focus; Enter in the last one confirms.
class SupplierDialog : public QDialog {
    Q_OBJECT

public:
    SupplierDialog(
        QWidget* parent, const QString& objectName, const QString& title, const QString& confirmLabel);

    // A line in the theme's outline colour (the e-mail, the client's name).
    void addNote(const QString& text);
    QLineEdit* addField(const QString& objectName, const QString& label, const QString& text = {},
        const QString& helpText = {});
    // Asked on the confirming action: false keeps the dialog open.
    void setCheck(std::function<bool()> check) { m_check = std::move(check); }
    QPushButton* confirmButton() const { return m_confirm; }

    // Opens it window-modal and waits: true only for the confirming action. The dialog stays for
    // the caller to read, then deletes itself once the caller's turn of the event loop is over; it
    // also goes with its parent (the page).
    QCoro::Task<bool> run();

private:
    void confirm();

    QVBoxLayout* m_fields;
    QPushButton* m_confirm;
    QLineEdit* m_last = nullptr;
    std::function<bool()> m_check;
};

} // namespace zantiro::b2b
