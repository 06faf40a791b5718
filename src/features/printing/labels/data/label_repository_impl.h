/*
 * Declares the label repository backed by the remote data source, whose ownership it shares so
 * that the source lives as long as it does.
 */
#pragma once

#include "features/printing/labels/domain/label_repository.h"

#include <memory>

namespace zantiro {

class LabelPrintRemoteDatasource;

class LabelRepositoryImpl final : public LabelRepository {
public:
    explicit LabelRepositoryImpl(std::shared_ptr<LabelPrintRemoteDatasource> datasource);

    QCoro::Task<QByteArray> generatePdf(LabelPrintRequestDto request) override;

private:
    std::shared_ptr<LabelPrintRemoteDatasource> m_datasource;
};

} // namespace zantiro
