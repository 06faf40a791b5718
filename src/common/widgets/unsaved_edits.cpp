/*
 * Holds back a way out of an editor while edits are pending, saves, then runs it. leave() and the
 * navigation hook both ask letGo(), which returns true to go at once or keeps the callback for
 * saveThenLeave() to run later.
 */
#include "common/widgets/unsaved_edits.h"

#include "common/widgets/confirm_dialog.h"
#include "core/async/fire_and_forget.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <utility>

namespace zantiro {

UnsavedEdits::UnsavedEdits(
    QWidget* page, std::function<bool()> pending, std::function<QCoro::Task<bool>()> save)
    : LeaveHook(page)
    , m_page(page)
    , m_pending(std::move(pending))
    , m_save(std::move(save))
{
}

void UnsavedEdits::leave(std::function<void()> go)
{
    if (letGo(go))
        go();
}

bool UnsavedEdits::letGo(std::function<void()> go)
{
    if (m_saving) {
        // Back, then a page switch during one save: just the switch runs.
        m_go = std::move(go); // one leave at a time: the latest asked
        return false;
    }
    if (m_released || !m_pending())
        return true;
    m_go = std::move(go);
    fireAndForget(saveThenLeave());
    return false;
}

QCoro::Task<> UnsavedEdits::saveThenLeave()
{
    // The page may be destroyed during the save, so members are touched again only after this
    // pointer is checked.
    QPointer<UnsavedEdits> self = this;
    m_saving = true;
    bool saved = false;
    try {
        QCoro::Task<bool> saving = m_save();
        saved = co_await saving;
    } catch (const std::exception&) {
        // Not saved: the user is asked below.
    }
    if (!self)
        co_return;
    m_saving = false;
    // Emptied before running, so that go can ask to leave again.
    const std::function<void()> go = std::exchange(m_go, {});
    if (!go)
        co_return;
    if (saved) {
        go();
        co_return;
    }
    askConfirmation(m_page,
        Confirmation { .title = QStringLiteral("Modifications non enregistrées"),
            .text = QStringLiteral(
                "Les dernières modifications n'ont pas pu être enregistrées sur le serveur. Quitter quand "
                "même ?"),
            .confirmLabel = QStringLiteral("Quitter sans enregistrer"),
            .cancelLabel = QStringLiteral("Rester"),
            .objectName = QStringLiteral("unsavedEditsConfirm"),
            .destructive = true },
        [self, go] {
            if (!self)
                return;
            // Set before go, which may come back through letGo() with the edits still pending.
            self->m_released = true;
            go();
        });
}

} // namespace zantiro
