#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/state/providers.h"
#include "core/state/state_notifier.h"
#include "features/reference_catalog/data/reference_models.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

#include <exception>
#include <memory>
#include <optional>

namespace zantiro {

class ReferenceCatalogAdminRemoteDatasource;

struct ReferenceBootstrapState {
    enum class Kind { idle, loadingPreview, previewReady, previewFailed, running, done, executeFailed };
    Kind kind = Kind::idle;
    std::optional<ReferenceBootstrapPreviewModel> preview;
    // done: none when the answer was lost and the preview read again found the bootstrap made.
    std::optional<ReferenceBootstrapResultModel> result;
    std::exception_ptr error;

    bool operator==(const ReferenceBootstrapState&) const = default;
};

// A preview of what the server would add, then the one-shot bootstrap from the current company.
// Neither call fails: a failure becomes the matching state. The bootstrap is one intent under its
// key while its outcome is unknown, kept in the user's unconfirmed writes past the dialog; a lost answer is
// settled by the preview read again (nothing new left to add where there was: done).
class ReferenceBootstrapController final : public StateNotifier<ReferenceBootstrapState> {
public:
    explicit ReferenceBootstrapController(
        std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, UnconfirmedWrites writes = {});

    // Nothing while a preview is asked or the bootstrap runs.
    QCoro::Task<> loadPreview();
    // Nothing while the bootstrap runs.
    QCoro::Task<> execute();

private:
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> m_datasource;
    UnconfirmedWrites m_writes;
};

struct ReferenceImportState {
    enum class Kind { idle, running, done, failed };
    Kind kind = Kind::idle;
    std::optional<ReferenceImportResultModel> result;
    std::exception_ptr error;

    bool operator==(const ReferenceImportState&) const = default;
};

// An import of catalogue products into the current company; a second start while one runs is
// ignored. The same import after an unknown outcome goes under the same key (kept in the user's
// unconfirmed writes, past the dialog), so the server gives
// back what the first attempt did (and skips the products already there in any case); one changed
// since (its prices asked or not) settles that one first, sent again as it was, whose result is
// then shown.
class ReferenceImportController final : public StateNotifier<ReferenceImportState> {
public:
    explicit ReferenceImportController(
        std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, UnconfirmedWrites writes = {});

    QCoro::Task<> runAll(bool includeReferencePrices);
    QCoro::Task<> runSelected(QList<qint64> ids, bool includeReferencePrices);
    void reset();

private:
    QCoro::Task<> run(ReferenceImportRequestModel request);

    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> m_datasource;
    UnconfirmedWrites m_writes;
};

// Released with the dialog that watches them, so each opening starts afresh.
extern const StateNotifierProvider<ReferenceBootstrapController> referenceBootstrapControllerProvider;
extern const StateNotifierProvider<ReferenceImportController> referenceImportControllerProvider;

} // namespace zantiro
