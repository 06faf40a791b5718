#pragma once

#include "core/state/providers.h"
#include "features/company/users/domain/access_profile.h"

#include <QList>

#include <memory>

namespace zantiro {

class AccessProfileRepository;
class CreateUtilisateurUseCase;
class GetAccessProfileUseCase;
class GetUtilisateursUseCase;
class ResetAccessProfileUseCase;
class RoleRemoteDatasource;
class UpdateAccessProfileUseCase;
class UpdateUtilisateurStatusUseCase;
class UtilisateurController;
class UtilisateurRepository;

extern const Provider<std::shared_ptr<UtilisateurRepository>> utilisateurRepositoryProvider;
extern const Provider<std::shared_ptr<GetUtilisateursUseCase>> getUtilisateursUseCaseProvider;
extern const Provider<std::shared_ptr<CreateUtilisateurUseCase>> createUtilisateurUseCaseProvider;
extern const Provider<std::shared_ptr<UpdateUtilisateurStatusUseCase>> updateUtilisateurStatusUseCaseProvider;
// Made on first read, with one load of its first page; ends with the signed-in user's session.
extern const StateNotifierProvider<UtilisateurController> utilisateurControllerProvider;
// The users list's reload key: every change of a user adds one.
extern const StateProvider<int> utilisateurReloadTriggerProvider;

extern const Provider<std::shared_ptr<RoleRemoteDatasource>> roleRemoteDatasourceProvider;
// Asked again by each dialog that opens after nobody watched it.
extern const FutureProvider<QList<AssignableRole>> assignableRolesProvider;

extern const Provider<std::shared_ptr<AccessProfileRepository>> accessProfileRepositoryProvider;
extern const Provider<std::shared_ptr<GetAccessProfileUseCase>> getAccessProfileUseCaseProvider;
extern const Provider<std::shared_ptr<UpdateAccessProfileUseCase>> updateAccessProfileUseCaseProvider;
extern const Provider<std::shared_ptr<ResetAccessProfileUseCase>> resetAccessProfileUseCaseProvider;

} // namespace zantiro
