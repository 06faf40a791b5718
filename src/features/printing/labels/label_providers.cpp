/*
 * Wires the label feature together: the client goes into the data source, that into the
 * repository, then the use case and at last the controller. The inner providers stay private to
 * this unit, so other code reaches them through the controller.
 */
#include "features/printing/labels/label_providers.h"

#include "core/network/dio_client_provider.h"
#include "features/printing/labels/controllers/label_controller.h"
#include "features/printing/labels/data/label_print_remote_datasource.h"
#include "features/printing/labels/data/label_repository_impl.h"
#include "features/printing/labels/domain/label_use_case.h"

namespace zantiro {

namespace {

const Provider<std::shared_ptr<LabelPrintRemoteDatasource>> dsProvider(
    [](Ref& ref) { return std::make_shared<LabelPrintRemoteDatasource>(*ref.watch(dioClientProvider)); });

// The return type is spelled out because make_shared yields a pointer to the implementation, while
// the provider holds one to the interface.
const Provider<std::shared_ptr<LabelRepository>> repoProvider(
    [](Ref& ref) -> std::shared_ptr<LabelRepository> {
        return std::make_shared<LabelRepositoryImpl>(ref.watch(dsProvider));
    });

const Provider<std::shared_ptr<LabelUseCase>> ucProvider(
    [](Ref& ref) { return std::make_shared<LabelUseCase>(ref.watch(repoProvider)); });

} // namespace

const StateNotifierProvider<LabelController> labelControllerProvider(
    userScoped, [](Ref& ref) { return std::make_unique<LabelController>(ref.watch(ucProvider)); });

} // namespace zantiro
