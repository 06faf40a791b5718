#include "features/company/users/utilisateur_controller.h"

#include "features/company/users/domain/utilisateur_use_cases.h"

#include <QPointer>

#include <utility>

namespace zantiro {

namespace {

// The write's answer, once the holder (if it still exists) reloaded its page.
QCoro::Task<Utilisateur> reloadAfter(UtilisateurController* controller, QCoro::Task<Utilisateur> write)
{
    QPointer<StateNotifierBase> self = controller;
    Utilisateur result = co_await write;
    if (self) {
        QCoro::Task<> reload = controller->loadPage();
        co_await reload;
    }
    co_return result;
}

} // namespace

UtilisateurController::UtilisateurController(std::shared_ptr<GetUtilisateursUseCase> get,
    std::shared_ptr<CreateUtilisateurUseCase> create, std::shared_ptr<UpdateUtilisateurStatusUseCase> status)
    : m_get(std::move(get))
    , m_create(std::move(create))
    , m_status(std::move(status))
{
}

UtilisateurController::~UtilisateurController() = default;

QCoro::Task<UtilisateurController::Page> UtilisateurController::fetchPage(int page, int size)
{
    return m_get->call(page, size);
}

QCoro::Task<Utilisateur> UtilisateurController::createUtilisateur(CreateUtilisateurRequest request)
{
    return reloadAfter(this, m_create->call(std::move(request)));
}

QCoro::Task<Utilisateur> UtilisateurController::updateStatus(qint64 id, QString status)
{
    return reloadAfter(this, m_status->call(id, std::move(status)));
}

} // namespace zantiro
