#pragma once

#include "features/printing/labels/domain/label_dtos.h"

#include <QByteArray>
#include <QCoroTask>

#include <chrono>

namespace zantiro {

class DioClient;

// A sheet of many labels takes the server a while: longer limits than the client's own.
struct LabelPrintTimeouts {
    std::chrono::milliseconds send { 30'000 };
    std::chrono::milliseconds receive { 60'000 };
};

// The label sheet as the server lays it out: one POST answered with the PDF's bytes.
class LabelPrintRemoteDatasource {
public:
    explicit LabelPrintRemoteDatasource(DioClient& client, LabelPrintTimeouts timeouts = {});

    // The body as it came (not looked at); a status other than 200 or 201, a transport failure or
    // a time-out is an ApiError.
    QCoro::Task<QByteArray> generatePdf(LabelPrintRequestDto request);

private:
    DioClient& m_client;
    LabelPrintTimeouts m_timeouts;
};

} // namespace zantiro
