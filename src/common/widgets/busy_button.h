#pragma once

#include <QIcon>
#include <QPushButton>
#include <QSize>
#include <QString>

namespace zantiro {

class CircularProgressIndicator;

// A button that shows a small progress indicator in place of its icon and text while its action
// runs, keeping its size. Whether it may be pressed meanwhile is the caller's choice.
class BusyButton : public QPushButton {
    Q_OBJECT

public:
    explicit BusyButton(const QString& text, QWidget* parent = nullptr);
    BusyButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The label shown when not busy.
    void setLabel(const QString& text);
    QString label() const { return m_text; }

private:
    CircularProgressIndicator* m_spinner;
    QIcon m_icon;
    QString m_text;
    QSize m_minimumBefore;
    bool m_busy = false;
};

} // namespace zantiro
