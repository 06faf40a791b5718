#pragma once

#include "common/paging/generic_controller.h"
#include "features/depots/public/depot.h"

#include <memory>

namespace zantiro {

class GetAllDepotsUseCase;

// The holder of the warehouse list that every warehouse picker reads.
class DepotController final : public GenericController<Depot> {
public:
    explicit DepotController(std::shared_ptr<GetAllDepotsUseCase> useCase);

    // Records the page asked for as the current one.
    QCoro::Task<Page> fetchPage(int page, int size) override;

private:
    std::shared_ptr<GetAllDepotsUseCase> m_useCase;
};

} // namespace zantiro
