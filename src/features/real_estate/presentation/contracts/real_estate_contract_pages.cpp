/*
 * Registers the contracts page in the shell and two routes, one for a contract's sheet and one for
 * the form of a new contract. Each route builder turns loosely typed navigation arguments into
 * typed values and returns either a page or null when a required argument is missing. Both routes
 * take their access from the page id "realEstateContracts", so that string has to stay equal in
 * the three registrations.
 */
#include "features/real_estate/presentation/contracts/real_estate_contract_pages.h"

#include "core/navigation/feature_context.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/real_estate/data/real_estate_sale_models.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_detail_page.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_form_page.h"
#include "features/real_estate/presentation/contracts/real_estate_contracts_page.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QJsonObject>

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerRealEstateContractPages(FeatureContext& context)
{
    // The lambdas capture this reference by reference, which binds them to the container itself
    // and not to the local name. They stay valid after this function returns, as long as the
    // container lives.
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("realEstateContracts"),
        { .title = QStringLiteral("Contrats de vente") }, [&container](const ShellPageCallbacks&) {
            return std::make_unique<RealEstateContractsPage>(container);
        });
    // The sheet of the contract given; a contract that does not read, or has no id, opens nothing.
    context.addRoute(
        QString::fromLatin1(kRealEstateContractDetailRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            // A typed contract is taken as it is; another valid value goes through the JSON model.
            // A missing key gives an invalid QVariant, which skips both branches and leaves the
            // optional empty.
            const QVariant given = arguments.value(QStringLiteral("contract"));
            std::optional<RealEstateClientContract> contract;
            if (given.metaType() == QMetaType::fromType<RealEstateClientContract>()) {
                contract = given.value<RealEstateClientContract>();
            } else if (given.isValid()) {
                try {
                    contract = RealEstateClientContractModel::fromJson(
                        given.toJsonObject(), *container.read(clockProvider));
                } catch (const std::exception&) {
                    return nullptr;
                }
            }
            // Checked after both paths, since a typed contract can lack an id just as a parsed one
            // can.
            if (!contract || !contract->id)
                return nullptr;
            return std::make_unique<RealEstateContractDetailPage>(container, std::move(*contract));
        },
        RouteAccess::pages({ QStringLiteral("realEstateContracts") }));
    // The form of a new contract of the project given; without a project it opens nothing.
    context.addRoute(
        QString::fromLatin1(kRealEstateContractFormRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
            RealEstateContractFormPage::Arguments args;
            bool ok = false;
            // A missing or unreadable id sets ok to false; 0 and negative numbers convert but are
            // refused below.
            args.projectId = arguments.value(QStringLiteral("projectId")).toLongLong(&ok);
            if (!ok || args.projectId <= 0)
                return nullptr;
            const QString name = arguments.value(QStringLiteral("projectName")).toString();
            if (!name.isEmpty())
                args.projectName = name;
            const QVariant reservation = arguments.value(QStringLiteral("reservation"));
            if (reservation.metaType() == QMetaType::fromType<RealEstateReservation>()) {
                args.reservation = reservation.value<RealEstateReservation>();
            } else if (reservation.isValid()) {
                try {
                    args.reservation = RealEstateReservationModel::fromJson(
                        reservation.toJsonObject(), *container.read(clockProvider));
                } catch (const std::exception&) {
                    // Opened without it: the operator can import it from the form.
                }
            }
            // This call writes ok again, so the project's result does not leak into the test.
            // Without a usable unit id the form still opens, with no unit given.
            const qint64 unitId = arguments.value(QStringLiteral("unitId")).toLongLong(&ok);
            if (ok && unitId > 0)
                args.unitId = unitId;
            return std::make_unique<RealEstateContractFormPage>(container, std::move(args));
        },
        RouteAccess::pages({ QStringLiteral("realEstateContracts") }));
}

} // namespace zantiro
