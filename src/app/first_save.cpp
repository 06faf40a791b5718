/*
 * Settles when held preference writes go out: at once if the window has no native handle or is
 * already exposed, else from an event filter that waits for the first expose. Both paths end in
 * the same function, which turns a PreferencesError into a warning, so callers need no handler for
 * it.
 */
#include "app/first_save.h"

#include "core/platform/preferences.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zantiro {

namespace {

Q_LOGGING_CATEGORY(lcFirstSave, "zantiro.preferences")

// Watches the native window: the widgets are painted and flushed while its expose is handled, so
// a write queued from there runs after the frame left.
class FirstExpose final : public QObject {
public:
    // Being a child of the native window, the filter goes with it if no expose comes. The
    // preferences are held by reference and must outlive it.
    FirstExpose(QWindow& window, Preferences& preferences)
        : QObject(&window)
        , m_preferences(preferences)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            // Removed at once, so a second expose cannot queue a second write.
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                writeHeldPreferences(m_preferences);
                deleteLater();
            });
        }
        return false;
    }

private:
    Preferences& m_preferences;
};

} // namespace

void writeHeldPreferences(Preferences& preferences)
{
    try {
        preferences.writeHeld();
    } catch (const PreferencesError& error) {
        qCWarning(lcFirstSave).noquote() << "held preferences not written:" << error.what();
    }
}

void writeHeldAfterFirstFrame(QWidget& window, Preferences& preferences)
{
    QWindow* native = window.windowHandle();
    if (!native || native->isExposed()) {
        writeHeldPreferences(preferences);
        return;
    }
    new FirstExpose(*native, preferences);
}

} // namespace zantiro
