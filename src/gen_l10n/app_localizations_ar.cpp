/*
 * Supplies the Arabic catalogue: its locale name, its right-to-left flag and its table of texts.
 * The table is the shared French one with the Arabic entries merged over it, and together they
 * cover every value of Entry. The Tunisian catalogue starts from this table, so a text changed
 * here also changes there unless Tunisian has its own.
 */
#include "gen_l10n/app_localizations_ar.h"

namespace zantiro {

// The language alone, without a country: this catalogue serves Arabic requests from everywhere but
// Tunisia.
QString AppLocalizationsAr::localeName() const { return QStringLiteral("ar"); }

// textDirection() in the base class reads this, which is what turns the layout right-to-left.
bool AppLocalizationsAr::isArabic() const { return true; }

// Every getter comes through here by way of text(), so the table has to be cheap to reach: it is
// put together on the first call, and later calls only hand out the reference.
const AppLocalizations::Entries& AppLocalizationsAr::entries() const
{
    // Placeholders such as {count} or {pageCount} must stay letter for letter as the getters spell
    // them, or the value is not put in; their place in the sentence is free. An entry left out
    // would not fall back to French, except for those in the shared table: its getter would show
    // the enumerator's name. depotActive and active read the same here but remain separate
    // entries, because the Tunisian table words them differently.
    static const Entries table = merged(sameInEveryLanguage(),
        {
            { Entry::identifier, QStringLiteral("البريد الإلكتروني") },
            { Entry::password, QStringLiteral("كلمة المرور") },
            { Entry::keepMeSignedIn, QStringLiteral("Rester connecté") },
            { Entry::signIn, QStringLiteral("SE CONNECTER") },
            { Entry::cancelSignIn, QStringLiteral("إلغاء") },
            { Entry::welcome, QStringLiteral("مرحبًا {name}") },
            { Entry::companyCodeNotFound,
                QStringLiteral("لم يتم العثور على رمز الشركة. يرجى التحقق من إدخالك.") },
            { Entry::incorrectUsernameOrPassword, QStringLiteral("اسم المستخدم أو كلمة المرور غير صحيحة.") },
            { Entry::loginFailed, QStringLiteral("فشل تسجيل الدخول") },
            { Entry::secureStoreUnavailable,
                QStringLiteral("التخزين الآمن في هذا الحاسوب غير متاح: تعذّر حفظ الجلسة.") },
            { Entry::search, QStringLiteral("بحث") },
            { Entry::totalItems, QStringLiteral("{count} إجمالي العناصر") },
            { Entry::pageOf, QStringLiteral("الصفحة {page} من {pageCount}") },
            { Entry::depotList, QStringLiteral("قائمة المستودعات") },
            { Entry::depotName, QStringLiteral("اسم المستودع") },
            { Entry::creationDate, QStringLiteral("تاريخ الإنشاء") },
            { Entry::depotActive, QStringLiteral("نشط") },
            { Entry::active, QStringLiteral("نشط") },
            { Entry::inactive, QStringLiteral("غير نشط") },
            { Entry::status, QStringLiteral("Statut") },
            { Entry::whereDidMyMoneyGo, QStringLiteral("أين ذهب مالي؟") },
            { Entry::refresh, QStringLiteral("تحديث") },
            { Entry::gapAnalysisDescription,
                QStringLiteral("مقارنة بين الثروة النظرية المتوقعة والأصول الفعلية المكتشفة.") },
            { Entry::calculatedOn, QStringLiteral("تم الحساب بتاريخ {date}") },
            { Entry::expectedWealth, QStringLiteral("الثروة المتوقعة") },
            { Entry::actualAssetsFound, QStringLiteral("الأصول المكتشفة فعليًا") },
            { Entry::rawGap, QStringLiteral("الفجوة الخام") },
            { Entry::totalExplained, QStringLiteral("المجموع المفسَّر") },
            { Entry::remainingUnexplained, QStringLiteral("المتبقي غير المفسَّر") },
            { Entry::partnerContributions, QStringLiteral("مساهمات الشركاء") },
            { Entry::cumulativeEstimatedResult, QStringLiteral("النتيجة التراكمية المقدَّرة") },
            { Entry::validatedDistributions, QStringLiteral("التوزيعات المصادَق عليها") },
            { Entry::certifiedCash, QStringLiteral("السيولة المصادَق عليها") },
            { Entry::stockValuation, QStringLiteral("تقييم المخزون") },
            { Entry::unpaidCustomerReceivables, QStringLiteral("ديون العملاء غير المسددة") },
            { Entry::unpaidSupplierDebts, QStringLiteral("ديون الموردين غير المسددة") },
            { Entry::cashCountAdjustments, QStringLiteral("تسويات جرد الصندوق") },
            { Entry::manualCashAdjustments, QStringLiteral("تسويات يدوية للصندوق") },
            { Entry::noExplanationAvailable, QStringLiteral("لا يوجد تفسير متاح حاليًا.") },
            { Entry::seeAll, QStringLiteral("عرض الكل") },
            { Entry::noAnalysisDataAvailable, QStringLiteral("لا توجد بيانات تحليل متاحة.") },
            { Entry::unableToLoadGapAnalysis, QStringLiteral("تعذر تحميل تحليل الفجوة.") },
            { Entry::cashEvidenceDisclaimer,
                QStringLiteral("يتم إعادة بناء هذه القيمة انطلاقًا من الحركات المسجلة في Zantiro. وهي لا تحل "
                               "محل الجرد الفعلي للصندوق أو التسوية البنكية.") },
            { Entry::partialCoverage,
                QStringLiteral("مراقبة جزئية: السيولة المسجلة وشيكات/كمبيالات الموردين.") },
            { Entry::itemsToCheck, QStringLiteral("{count} عنصر (عناصر) للتحقق") },
            { Entry::noAnomalyDetected, QStringLiteral("لم يتم رصد أي شذوذ ضمن النطاق الخاضع للمراقبة.") },
            { Entry::attentionPointDetected,
                QStringLiteral("توجد نقطة تستوجب الانتباه ضمن النطاق الخاضع للمراقبة.") },
            { Entry::criticalAnomalyDetected,
                QStringLiteral("تم رصد إشارة مالية حرجة ضمن النطاق الخاضع للمراقبة.") },
            { Entry::physicalInventoryDiscrepancies, QStringLiteral("فروقات الجرد الفعلي") },
            { Entry::manufacturingValuation, QStringLiteral("تقييم التصنيع") },
            { Entry::fixedAssets, QStringLiteral("الأصول الثابتة") },
            { Entry::depreciation, QStringLiteral("الاستهلاكات") },
            { Entry::lossesNotRecorded, QStringLiteral("خسائر غير مسجلة في Zantiro") },
            { Entry::theftNotRecorded, QStringLiteral("سرقات أو اختلاسات غير مسجلة في Zantiro") },
            { Entry::analysisScope, QStringLiteral("نطاق التحليل") },
            { Entry::itemsNotCovered, QStringLiteral("عناصر غير مشمولة بهذا التحليل:") },
        });
    // The reference stays valid because the table is static; the Tunisian class copies from it
    // when it builds its own.
    return table;
}

} // namespace zantiro
