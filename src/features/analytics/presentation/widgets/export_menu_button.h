#pragma once

#include <QPushButton>
#include <QString>

class QMenu;

namespace zantiro {

class CircularProgressIndicator;
class ProviderContainer;

// "Exporter": downloads the server's report for the current filter as CSV or PDF and hands the
// file to the system's share function. One export at a time; a failure says so and the button
// is usable again.
class ExportMenuButton : public QPushButton {
    Q_OBJECT

public:
    ExportMenuButton(
        ProviderContainer& container, QString reportKey, QString subject, QWidget* parent = nullptr);

    // "csv" or "pdf"; ignored while an export runs. The user chooses where it goes (the save
    // dialog, in the Downloads folder at first); the report is streamed there from the server,
    // bounded and checked to be of its format, then handed to the system's share function.
    void exportAs(const QString& format);
    bool isBusy() const { return m_busy; }
    QMenu* formats() const { return m_menu; }

private:
    void setBusy(bool busy);

    ProviderContainer& m_container;
    QString m_reportKey;
    QString m_subject;
    QMenu* m_menu;
    CircularProgressIndicator* m_progress;
    bool m_busy = false;
};

} // namespace zantiro
