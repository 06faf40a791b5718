#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace zantiro {

class ScheduledCall;
class Scheduler;

// A person picked among the employees: the names are fetched anew at each opening of the menu and
// filtered there, a second after the last keystroke, without another request.
class EmployeePickerField final : public QWidget {
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<QStringList>()>;

    EmployeePickerField(Scheduler& scheduler, Loader loader, QWidget* parent = nullptr);
    ~EmployeePickerField() override;

    void setValue(const QString& name);
    QString value() const { return m_value; }

    QLineEdit* display() const { return m_display; }
    QToolButton* clearButton() const { return m_clear; }
    // Null while the menu is closed.
    QFrame* menu() const { return m_menu; }
    QLineEdit* searchBox() const { return m_search; }
    QListWidget* list() const { return m_list; }

    void openMenu();

signals:
    // A name chosen, or "" when cleared.
    void picked(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNames();
    void choose(const QString& name);

    Scheduler& m_scheduler;
    Loader m_loader;
    QString m_value;
    QLineEdit* m_display = nullptr;
    QToolButton* m_clear = nullptr;
    QPointer<QFrame> m_menu;
    QLineEdit* m_search = nullptr;
    QListWidget* m_list = nullptr;
    QStringList m_names;
    std::shared_ptr<ScheduledCall> m_filterCall;
    int m_opening = 0;
};

} // namespace zantiro
