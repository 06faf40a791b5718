#include "features/company/users/utilisateur_controller.h"

#include "common/paging/page_walk.h"
#include "core/network/set_once.h"
#include "features/company/users/domain/utilisateur_use_cases.h"

#include <QPointer>

#include <utility>

namespace zantiro {

namespace {

constexpr int kReadBackPageSize = 100;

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

// Names are unique on the server whatever their case; the rest is what the user chose.
bool isAsAsked(const Utilisateur& user, const CreateUtilisateurRequest& request)
{
    return user.username.compare(request.username, Qt::CaseInsensitive) == 0
        && user.email.compare(request.email, Qt::CaseInsensitive) == 0 && user.roles == request.roles;
}

bool sameRequest(const CreateUtilisateurRequest& a, const CreateUtilisateurRequest& b)
{
    return a.username == b.username && a.email == b.email && a.phone == b.phone
        && a.initialPassword == b.initialPassword && a.roles == b.roles;
}

QCoro::Task<std::optional<Utilisateur>> findInList(
    std::shared_ptr<GetUtilisateursUseCase> get, CreateUtilisateurRequest request)
{
    return findInPages<Utilisateur>([get](int page) { return get->call(page, kReadBackPageSize); },
        [request](const Utilisateur& user) { return isAsAsked(user, request); });
}

// The account with that id once it holds the status asked for.
QCoro::Task<std::optional<Utilisateur>> withStatus(
    std::shared_ptr<GetUtilisateursUseCase> get, qint64 id, QString status)
{
    const AccountStatus wanted
        = status == QLatin1StringView("BLOCKED") ? AccountStatus::blocked : AccountStatus::active;
    QCoro::Task<std::optional<Utilisateur>> finding
        = findInPages<Utilisateur>([get](int page) { return get->call(page, kReadBackPageSize); },
            [id](const Utilisateur& user) { return user.id == id; });
    const std::optional<Utilisateur> user = co_await finding;
    co_return user && user->accountStatus == wanted ? user : std::nullopt;
}

} // namespace

UtilisateurController::UtilisateurController(std::shared_ptr<GetUtilisateursUseCase> get,
    std::shared_ptr<CreateUtilisateurUseCase> create, std::shared_ptr<UpdateUtilisateurStatusUseCase> status,
    UnconfirmedWrites writes)
    : m_get(std::move(get))
    , m_create(std::move(create))
    , m_status(std::move(status))
    , m_writes(std::move(writes))
{
}

UtilisateurController::~UtilisateurController() = default;

QCoro::Task<UtilisateurController::Page> UtilisateurController::fetchPage(int page, int size)
{
    return m_get->call(page, size);
}

QCoro::Task<Utilisateur> UtilisateurController::createUtilisateur(
    CreateUtilisateurRequest request, IdempotencyKey key)
{
    return reloadAfter(this, m_create->call(std::move(request), std::move(key)));
}

QCoro::Task<std::optional<Utilisateur>> UtilisateurController::findCreated(CreateUtilisateurRequest request)
{
    return findInList(m_get, std::move(request));
}

QCoro::Task<UtilisateurCreation> UtilisateurController::createOnce(CreateUtilisateurRequest request)
{
    QPointer<StateNotifierBase> self = this;
    const QString target = QStringLiteral("users/create");
    UnconfirmedWrites writes = m_writes; // outlives this holder's end
    const std::optional<CreateUtilisateurRequest> pending = writes.first<CreateUtilisateurRequest>(target);
    if (pending && !sameRequest(*pending, request)) {
        // The server has no route to change an account's name, e-mail or password: sending the
        // changed form, even under a new key, would make a second account next to the one the
        // lost attempt may have made. The list says which it is.
        const CreateUtilisateurRequest first = *pending;
        std::optional<Utilisateur> made;
        std::exception_ptr unread;
        try {
            QCoro::Task<std::optional<Utilisateur>> reading = findInList(m_get, first);
            made = co_await reading;
        } catch (...) {
            unread = std::current_exception();
        }
        if (unread) {
            UtilisateurCreation unknown;
            unknown.write.status = WriteStatus::unknown;
            unknown.write.failure = unread;
            unknown.write.retried = true;
            co_return unknown;
        }
        if (!self)
            co_return UtilisateurCreation {};
        // Either way the earlier attempt is settled: what follows is another intent.
        writes.forget(target);
        if (made) {
            UtilisateurCreation found;
            found.write.status = WriteStatus::found;
            found.write.retried = true;
            found.write.found = true;
            found.write.record = made;
            found.asFirstSent = true;
            QCoro::Task<> reload = loadPage();
            co_await reload;
            co_return found;
        }
    }
    const WriteIntent intent = writes.take(target);
    writes.keep(target, request);
    QCoro::Task<WriteResult<Utilisateur>> writing = writeOnce(
        intent,
        [create = m_create, request](IdempotencyKey key) { return create->call(request, std::move(key)); },
        [get = m_get, request]() { return findInList(get, request); }, ReadAfterDone::whenRetried);
    UtilisateurCreation result;
    result.write = co_await writing;
    if (!intent.isPending())
        writes.forget(target);
    if (self && result.write.isSaved()) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
    co_return result;
}

// A lost answer is settled by the account read back.
QCoro::Task<Utilisateur> UtilisateurController::updateStatus(qint64 id, QString status)
{
    return reloadAfter(this,
        setOnce([change = m_status, id, status] { return change->call(id, status); },
            [get = m_get, id, status] { return withStatus(get, id, status); }));
}

} // namespace zantiro
