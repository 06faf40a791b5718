/*
 * Passes the label request to the remote data source and returns that source's own task, so a
 * failure reaches the caller unchanged.
 */
#include "features/printing/labels/data/label_repository_impl.h"

#include "features/printing/labels/data/label_print_remote_datasource.h"

namespace zantiro {

LabelRepositoryImpl::LabelRepositoryImpl(std::shared_ptr<LabelPrintRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<QByteArray> LabelRepositoryImpl::generatePdf(LabelPrintRequestDto request)
{
    return m_datasource->generatePdf(std::move(request));
}

} // namespace zantiro
