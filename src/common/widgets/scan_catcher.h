#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
class QWidget;

namespace zantiro {

class Clock;
class ScanBuffer;

// Hands a page the codes a keyboard-wedge scanner types while the focus is somewhere in the page
// but not in a field that takes text (a button, a row, the page itself): keys arriving less than
// ScanBuffer::kGapMs apart and ended by Enter. Keys typed into a text field stay the field's.
class ScanCatcher final : public QObject {
    Q_OBJECT

public:
    // Watches the keys of the whole application for as long as `scope` lives; owned by `scope`.
    ScanCatcher(QWidget* scope, const Clock& clock, std::function<void(const QString& code)> onCode);
    ~ScanCatcher() override;

    // Whether a widget takes typed text itself (an editable line, text or spin box).
    static bool takesText(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool press(QKeyEvent* key);

    QWidget* m_scope;
    std::unique_ptr<ScanBuffer> m_buffer;
    std::function<void(const QString&)> m_onCode;
};

} // namespace zantiro
