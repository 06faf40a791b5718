#pragma once

#include "core/network/request_options.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace zantiro {

class DioClient;

// The longest PDF document taken from the server: a longer answer is refused before it is held.
inline constexpr qint64 kMaxPdfAnswerBytes = 32 * 1024 * 1024;

// Whether the bytes are a PDF file: they start with "%PDF-".
bool isPdf(const QByteArray& bytes);

// The bytes when they are a PDF; else an ApiError saying in French what came instead (nothing,
// or something that is not a PDF), so that no such answer is ever saved, printed or shared.
QByteArray requirePdf(QByteArray bytes);

// A GET of a document's bytes, "Accept: application/pdf", at most kMaxPdfAnswerBytes. An empty
// answer fails with an ApiError that says the document is empty; the type is not checked here.
QCoro::Task<QByteArray> fetchPdfBytes(DioClient& client, QString path, HttpOptions options = {});

// fetchPdfBytes, then requirePdf.
QCoro::Task<QByteArray> fetchPdf(DioClient& client, QString path, HttpOptions options = {});

} // namespace zantiro
