#include "features/real_estate/presentation/contracts/real_estate_contract_pages.h"

#include "core/navigation/feature_context.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/real_estate/data/real_estate_sale_models.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_detail_page.h"
#include "features/real_estate/presentation/contracts/real_estate_contracts_page.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QJsonObject>

namespace zantiro {

void registerRealEstateContractPages(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("realEstateContracts"), [&container](const ShellPageCallbacks&) {
        return std::make_unique<RealEstateContractsPage>(container);
    });
    // The sheet of the contract given; a contract that does not read, or has no id, opens nothing.
    context.addRoute(QString::fromLatin1(kRealEstateContractDetailRoute),
        [&container](const QVariantMap& arguments) -> std::unique_ptr<QWidget> {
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
            if (!contract || !contract->id)
                return nullptr;
            return std::make_unique<RealEstateContractDetailPage>(container, std::move(*contract));
        });
}

} // namespace zantiro
