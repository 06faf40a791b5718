#pragma once

#include "core/navigation/leave_hook.h"

#include <QCoroTask>

#include <functional>

class QWidget;

namespace zantiro {

// What keeps an autosaving editor from dropping what was typed when it is left: with a save
// pending (its timer running, or one in flight) the back button, Escape, Alt+Left, the navigator's
// back and a page switch first save, then leave; when that save fails the user chooses between
// staying and leaving without it. The editor's own way out goes through leave().
//
//   m_unsaved = new UnsavedEdits(this, [this] { return m_autosave || m_saves.isSaving(); },
//       [this] { return saveDraftSilent(); });
//   void Editor::back() { m_unsaved->leave([this] { navigator->pop(); }); }
class UnsavedEdits final : public LeaveHook {
    Q_OBJECT

public:
    // `pending`: something typed is not on the server yet. `save`: sends it now (it waits for a
    // save in flight first) and tells whether the server has it; a failure or false asks.
    UnsavedEdits(QWidget* page, std::function<bool()> pending, std::function<QCoro::Task<bool>()> save);

    bool isSaving() const { return m_saving; }
    // Runs `go` now when nothing is pending, else once saved (or once the user chose to leave).
    void leave(std::function<void()> go);

    bool letGo(std::function<void()> go) override;

private:
    QCoro::Task<> saveThenLeave();

    QWidget* m_page;
    std::function<bool()> m_pending;
    std::function<QCoro::Task<bool>()> m_save;
    std::function<void()> m_go; // the latest way out asked while saving
    bool m_saving = false;
    bool m_released = false; // the user chose to leave without the save
};

} // namespace zantiro
